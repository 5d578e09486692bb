/*
 * Carries out in wxWidgets what a view model asks of its window, and hands timer, help and context
 * menu events back to it. The model knows controls and timers only by number: FindControl turns an
 * id into a window, and m_timers keeps one timer per id. Control contents pass as UTF-8 text, with
 * "1" and "0" for check boxes and radio buttons. The model is attached in the constructor and
 * detached in the destructor, before it is freed.
 */
#include "views/wx/ZQVwBaseWx.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "platform/ui/wx/ZQWxMenus.h"

CZQVwBaseWx::CZQVwBaseWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                         CZQNodeBase* node)
    : CZQView(parent, target), m_pModel(std::move(model)) {
  // Uses m_pModel because the parameter is empty after the move. Derived windows do not exist yet
  // at this point, so a virtual call coming back from the model would end in this class.
  m_pModel->AttachWindow(this, node);
  Bind(wxEVT_CONTEXT_MENU, &CZQVwBaseWx::OnContextMenuEvent, this);
  Bind(wxEVT_HELP, &CZQVwBaseWx::OnHelpEvent, this);
  Bind(wxEVT_TIMER, &CZQVwBaseWx::OnTimerEvent, this);
}

CZQVwBaseWx::~CZQVwBaseWx() {
  // Timers stop first, so that none fires for a model that has lost its window.
  for (auto& [id, timer] : m_timers) timer->Stop();
  m_pModel->DetachWindow();
}

void CZQVwBaseWx::Beep() { wxBell(); }

// The timer fires once; for a steady tick the model has to start it again. Starting a running id
// begins its time anew: 500 ms started twice, 300 ms apart, fires once, 800 ms after the first
// call.
void CZQVwBaseWx::StartTimer(int id, int milliseconds) {
  std::unique_ptr<wxTimer>& timer = m_timers[id];
  if (!timer) timer = std::make_unique<wxTimer>(this, id);
  timer->StartOnce(milliseconds);
}

// The stopped timer stays in the map for the next StartTimer; an unknown id is ignored.
void CZQVwBaseWx::KillTimer(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) it->second->Stop();
}

void CZQVwBaseWx::OnTimerEvent(wxTimerEvent& event) { OnModelTimer(event.GetId()); }

wxWindow* CZQVwBaseWx::FindControl(int controlId) const {
  // FindWindow also searches nested windows, such as the controls inside a static box, and it
  // tests the window itself, which is no control of the form.
  wxWindow* found = FindWindow(controlId);
  return found && found != this ? found : nullptr;
}

bool CZQVwBaseWx::IsChildControl(int controlId) const { return FindControl(controlId) != nullptr; }

// The combo box must be tested before the choice, because wxComboBox derives from wxChoice on
// common ports and its typed text would be missed. Anything not listed gives its label, and a
// missing control gives an empty string.
std::string CZQVwBaseWx::GetControlText(int controlId) const {
  wxWindow* control = FindControl(controlId);
  if (!control) return std::string();
  if (auto* text = dynamic_cast<wxTextCtrl*>(control)) return std::string(text->GetValue().utf8_str());
  if (auto* combo = dynamic_cast<wxComboBox*>(control)) return std::string(combo->GetValue().utf8_str());
  if (auto* choice = dynamic_cast<wxChoice*>(control)) return std::string(choice->GetStringSelection().utf8_str());
  if (auto* list = dynamic_cast<wxListBox*>(control)) return std::string(list->GetStringSelection().utf8_str());
  if (auto* check = dynamic_cast<wxCheckBox*>(control)) return check->GetValue() ? "1" : "0";
  if (auto* radio = dynamic_cast<wxRadioButton*>(control)) return radio->GetValue() ? "1" : "0";
  return std::string(control->GetLabel().utf8_str());
}

void CZQVwBaseWx::SetControlText(int controlId, const std::string& text) {
  wxWindow* control = FindControl(controlId);
  if (!control) return;
  const wxString value = wxString::FromUTF8(text);
  if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) {
    // ChangeValue sends no text event, so a value set by the model is not taken for typing by the
    // user.
    edit->ChangeValue(value);
  } else if (auto* combo = dynamic_cast<wxComboBox*>(control)) {
    // The search respects case: an entry of the list is selected, other text is put into the edit
    // field.
    const int index = combo->FindString(value, true);
    if (index != wxNOT_FOUND) combo->SetSelection(index);
    else combo->ChangeValue(value);
  } else if (auto* choice = dynamic_cast<wxChoice*>(control)) {
    // A text that is not among the entries leaves the selection as it was.
    choice->SetStringSelection(value);
  } else if (auto* list = dynamic_cast<wxListBox*>(control)) {
    list->SetStringSelection(value);
  } else if (auto* check = dynamic_cast<wxCheckBox*>(control)) {
    // Only the exact text "1" sets the mark; an empty text or "0" clears it.
    check->SetValue(text == "1");
  } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
    radio->SetValue(text == "1");
  } else {
    control->SetLabel(value);
  }
}

void CZQVwBaseWx::FocusControl(int controlId) {
  // The focus goes back once the focus change that is running has ended.
  wxWeakRef<wxWindow> control = FindControl(controlId);
  // The control may be destroyed before the call runs; the weak reference is null then and nothing
  // happens.
  if (control) CallAfter([control] {
      if (control) control->SetFocus();
    });
}

// Climbs from the focused window towards this view, because the focus may lie in an inner part of
// a control. Ids that wxWidgets hands out itself are negative and are passed over. 0 means that
// the focus is outside the view or on no numbered control.
int CZQVwBaseWx::GetFocusedControl() const {
  for (const wxWindow* w = wxWindow::FindFocus(); w && w != this; w = w->GetParent()) {
    if (w->IsTopLevel()) return 0;
    if (w->GetId() > 0 && FindControl(w->GetId()) == w) return w->GetId();
  }
  return 0;
}

// Locks nest: after two locks and one unlock the window is still frozen. An unlock without a lock
// is ignored, since Thaw must match a Freeze.
void CZQVwBaseWx::LockRedraw(bool lock) {
  if (lock) {
    ++m_nRedrawLocks;
    Freeze();
  } else if (m_nRedrawLocks > 0) {
    --m_nRedrawLocks;
    Thaw();
    Refresh();
  }
}

bool CZQVwBaseWx::ShowContextMenu(const wxPoint& screenPoint) {
  if (!CanPopupContextMenu()) return false;
  const std::vector<ZQMenuItem> items = m_pModel->GetContextMenu();
  if (items.empty()) return false;
  const wxPoint origin = ClientToScreen(wxPoint(0, 0));
  const ZQPoint at = CZQVwBase::ContextMenuPoint({screenPoint.x, screenPoint.y}, {origin.x, origin.y});
  std::unique_ptr<wxMenu> menu(ZQCreateWxMenu(items));
  // The chosen command travels up to the main window, which routes it.
  return PopupContextMenu(*menu, ScreenToClient(wxPoint(at.x, at.y)));
}

void CZQVwBaseWx::OnContextMenuEvent(wxContextMenuEvent& event) {
  const wxPoint pos = event.GetPosition();
  ShowContextMenu(pos == wxDefaultPosition ? wxPoint(-1, -1) : pos);
}

// The event is not skipped, so help requested in a child control ends here and does not climb on
// to the parent windows.
void CZQVwBaseWx::OnHelpEvent(wxHelpEvent& event) { m_pModel->ShowHelp(); }
