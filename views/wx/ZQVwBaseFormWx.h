// The window of a form model: controls built in code with their ids; leaving
// a control or clicking a button runs the model's edit check, and a click on
// the disabled form lets the form ask for edit permission (through the
// splitter of the right-hand pane).
#pragma once

#include "views/ZQVwBaseForm.h"
#include "views/wx/ZQVwBaseWx.h"

class wxScrolledWindow;

class CZQVwBaseFormWx : public CZQVwBaseWx {
public:
  CZQVwBaseFormWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBaseForm> model,
                  CZQNodeBase* node);
  ~CZQVwBaseFormWx() override;

  CZQVwBaseForm& Form() const { return static_cast<CZQVwBaseForm&>(Model()); }
  // Hooks the edit check to every control of the form; derived forms call
  // it after creating their controls and binding their own handlers, so
  // that the check of a button runs before the button's own handler.
  void BindEditChecks();
  // The form gives a control the focus back: after a refused value, the
  // control waits for its correction.
  void FocusControl(int controlId) override;
  // A click outside the form is about to take the keyboard from its control
  // (a click on the job tree, which would show another node): the control's
  // check runs now, while the form is still shown. True when its value was
  // refused: the control keeps the keyboard for its correction, and the
  // click is to do nothing.
  bool CheckFocusedControl();

protected:
  // A disabled window gets no mouse input on this toolkit: while the form is
  // disabled a transparent shield lies over it and takes the clicks.
  void DoEnable(bool enable) override;
  // A form whose controls lie in a scrolled area names the area and the
  // window holding the controls: a disabled form disables only that window
  // and its shield covers only the visible part of the area, so that the
  // form still scrolls (scroll bars and wheel) while its controls are locked.
  virtual wxWindow* GetControlsWindow() const { return nullptr; }
  virtual wxScrolledWindow* GetScrolledArea() const { return nullptr; }
  void PlaceShield();

private:
  void BindControl(wxWindow* control);
  // How leaving a control is checked: the command code of its focus loss,
  // or a notification (`notify`); false for a control that is not checked
  // as it is left.
  static bool LeaveCheckOf(wxWindow* control, unsigned& code, bool& notify);
  void OnButtonCommand(wxCommandEvent& event);
  void OnShieldWheel(wxMouseEvent& event);
  // Runs the edit check of a control that lost the focus (see BindControl).
  void CheckLeftControl(int id, unsigned code, bool notify);

  wxWindow* m_pShield = nullptr;
  bool m_bShowingNotices = false;  // the messages of a check are on the screen
  bool m_bCheckingLeft = false;    // the check of a control that lost the focus runs
  int m_nWaiting = 0;              // the control whose refused value waits for its correction
};
