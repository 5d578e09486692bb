// The window of a settings form: its controls are built in code inside a
// scrolled area, and it follows the model's lists, enabled and shown
// controls, typing limits and spin ranges (IZQFormControls). The windows of
// the dialer and display forms build their controls with its helpers.
#pragma once

#include <wx/colour.h>

#include <map>
#include <string>

#include "views/ZQVwSettingsForm.h"
#include "views/wx/ZQVwBaseFormWx.h"

class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxScrolledWindow;
class wxSizer;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class CZQVwSettingsFormWx : public CZQVwBaseFormWx, public IZQFormControls {
public:
  CZQVwSettingsFormWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model, CZQNodeBase* node);
  ~CZQVwSettingsFormWx() override;

  CZQVwSettingsForm& Settings() const { return static_cast<CZQVwSettingsForm&>(Model()); }

  // ---- IZQFormControls ----
  void OnListChanged(int controlId) override;
  void OnStateChanged(int controlId) override;
  int GetListSelection(int controlId) const override;

  // The background of a control that holds a value the form does not store.
  static wxColour FlagColour();

protected:
  // The area the controls go into.
  wxScrolledWindow* Area() const { return m_pArea; }
  wxStaticText* Label(wxWindow* parent, const char* text, int id = -1);
  wxTextCtrl* Edit(wxWindow* parent, int id, int width = 60);
  wxCheckBox* Check(wxWindow* parent, int id, const char* label);
  wxRadioButton* Radio(wxWindow* parent, int id, const char* label, bool first);
  wxChoice* Choice(wxWindow* parent, int id, int width = 120);
  // An edit with its spin button beside it: the spin steps the edit's
  // number within the model's range for the spin.
  wxSizer* SpinEdit(wxWindow* parent, int editId, int spinId, int width = 40);
  // An edit of a message line, in a fixed-pitch font.
  wxTextCtrl* MessageEdit(wxWindow* parent, int id);
  // A row "label: control" of a two-column grid.
  void Row(wxSizer* grid, wxWindow* parent, const char* label, wxWindow* control, int labelId = -1);
  void Row(wxSizer* grid, wxWindow* parent, const char* label, wxSizer* control, int labelId = -1);
  // Ends the building: the area's sizer, the edit checks, and the model's
  // state of every control.
  void Finish(wxSizer* top);

private:
  void ApplyState(wxWindow* window);
  // Shows or clears the mark of a control (CZQVwSettingsForm::FlagControl).
  void ApplyFlag(wxWindow* control, const std::string& flag);

  wxScrolledWindow* m_pArea = nullptr;
  std::map<int, std::string> m_flags;
};
