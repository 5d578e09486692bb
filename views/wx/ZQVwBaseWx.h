// The window of a view model in a pane: a pane view (CZQView) that owns the
// model, takes its commands and context menu from it, opens help at its help
// context, and does for it what it asks of its window (IZQViewWindow).
#pragma once

#include <map>
#include <memory>

#include <wx/timer.h>

#include "platform/ui/wx/ZQView.h"
#include "views/ZQViewWindow.h"
#include "views/ZQVwBase.h"

class CZQVwBaseWx : public CZQView, public IZQViewWindow {
public:
  // `target`: the view's node as command target (may be null); `node`: the
  // job node whose part the model shows (may be null).
  CZQVwBaseWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model, CZQNodeBase* node);
  ~CZQVwBaseWx() override;

  CZQVwBase& Model() const { return *m_pModel; }

  // ---- pane view ----
  void OnInitialUpdate() override { m_pModel->OnInitialUpdate(); }
  std::vector<ZQMenuItem> GetContextMenu() const override { return m_pModel->GetContextMenu(); }
  bool OnCommand(int id) override { return m_pModel->OnCommand(id); }
  bool OnUpdateCmdUI(CZQCmdUI& ui) override { return m_pModel->OnUpdateCmdUI(ui); }

  // ---- IZQViewWindow ----
  void EnableWindow(bool enable) override { Enable(enable); }
  bool IsWindowEnabled() const override { return IsThisEnabled(); }
  void Beep() override;
  void StartTimer(int id, int milliseconds) override;
  void KillTimer(int id) override;
  bool IsChildControl(int controlId) const override;
  std::string GetControlText(int controlId) const override;
  void SetControlText(int controlId, const std::string& text) override;
  void FocusControl(int controlId) override;
  int GetFocusedControl() const override;
  void LockRedraw(bool lock) override;

  // Opens the context menu at a point on the screen (negative: the menu
  // key); the chosen command goes to the main window's routing. Returns
  // whether a menu opened.
  virtual bool ShowContextMenu(const wxPoint& screenPoint);

protected:
  // A timer of the model fired.
  virtual void OnModelTimer(int id) {}
  void OnContextMenuEvent(wxContextMenuEvent& event);
  void OnHelpEvent(wxHelpEvent& event);
  wxWindow* FindControl(int controlId) const;

private:
  void OnTimerEvent(wxTimerEvent& event);

  std::unique_ptr<CZQVwBase> m_pModel;
  std::map<int, std::unique_ptr<wxTimer>> m_timers;
  int m_nRedrawLocks = 0;
};
