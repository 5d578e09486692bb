#include "views/wx/ZQVwBaseFormWx.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "core/ZQConfigApp.h"
#include "core/ZQScopedValue.h"
#include "platform/ui/ZQCmdGuard.h"

namespace {

// While it lives, the messages that only inform (an OK box) are held rather
// than shown; questions are asked at once.
class CZQHeldNotices : public IZQPrompt {
public:
  struct Notice {
    std::string text;
    unsigned style;
    int stringId;
  };
  CZQHeldNotices() : m_pBefore(theApp.GetPrompt()) { theApp.SetPrompt(this); }
  ~CZQHeldNotices() override { theApp.SetPrompt(m_pBefore); }
  CZQHeldNotices(const CZQHeldNotices&) = delete;
  CZQHeldNotices& operator=(const CZQHeldNotices&) = delete;

  int MessageBox(const std::string& text, unsigned style, int stringId) override {
    if ((style & ZQ_MB_TYPEMASK) != ZQ_MB_OK) return m_pBefore->MessageBox(text, style, stringId);
    m_held.push_back({text, style, stringId});
    return ZQ_IDOK;
  }
  std::vector<Notice> Take() { return std::move(m_held); }

private:
  IZQPrompt* m_pBefore;
  std::vector<Notice> m_held;
};

}  // namespace

CZQVwBaseFormWx::CZQVwBaseFormWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBaseForm> model,
                                 CZQNodeBase* node)
    : CZQVwBaseWx(parent, target, std::move(model), node) {
  // The controls' ids are the form's own: the frame's command routing must
  // not enable or disable them by its commands of the same numbers.
  Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent&) {});
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    PlaceShield();
  });
  Bind(wxEVT_MOVE, [this](wxMoveEvent& e) {
    e.Skip();
    PlaceShield();
  });
  Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
    e.Skip();
    if (m_pShield) m_pShield->Show(e.IsShown() && !IsThisEnabled());
  });
}

CZQVwBaseFormWx::~CZQVwBaseFormWx() {
  if (m_pShield) m_pShield->Destroy();
}

void CZQVwBaseFormWx::DoEnable(bool enable) {
  if (wxWindow* controls = GetControlsWindow())
    controls->Enable(enable);
  else
    CZQVwBaseWx::DoEnable(enable);
  if (enable) {
    if (m_pShield) m_pShield->Hide();
    return;
  }
  if (!m_pShield && GetParent()) {
    m_pShield = new wxWindow();
    m_pShield->SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
    m_pShield->Create(GetParent(), wxID_ANY, GetPosition(), GetSize(), wxTRANSPARENT_WINDOW | wxBORDER_NONE);
    m_pShield->Bind(wxEVT_PAINT, [](wxPaintEvent&) {});
    m_pShield->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
      e.Skip();
      if (!IsThisEnabled()) Form().EnableForEdit();
    });
    m_pShield->Bind(wxEVT_MOUSEWHEEL, &CZQVwBaseFormWx::OnShieldWheel, this);
  }
  PlaceShield();
  if (m_pShield) {
    m_pShield->Show(IsShown());
    m_pShield->Raise();
  }
}

void CZQVwBaseFormWx::PlaceShield() {
  if (!m_pShield) return;
  wxScrolledWindow* area = GetScrolledArea();
  if (!area || !m_pShield->GetParent()) {
    m_pShield->SetSize(GetRect());
    return;
  }
  // The visible part of the area, without its scroll bars. The toolkit may
  // lay its scroll bars over the edges of the area: those edges stay free.
  // Summed up the chain of windows rather than through the screen: before the
  // main window is first shown the screen knows no place for either.
  wxPoint origin = area->GetClientAreaOrigin();
  for (wxWindow* w = area; w && w != m_pShield->GetParent(); w = w->GetParent()) {
    origin += w->GetPosition();
    if (w->GetParent() && w->GetParent() != m_pShield->GetParent()) origin += w->GetParent()->GetClientAreaOrigin();
  }
  wxSize size = area->GetClientSize();
  const wxSize virt = area->GetVirtualSize();
  auto bar = [&](wxSystemMetric metric) { return std::max(12, wxSystemSettings::GetMetric(metric, area)); };
  if (virt.x > size.x) size.y -= bar(wxSYS_HSCROLL_Y);
  if (virt.y > area->GetClientSize().y) size.x -= bar(wxSYS_VSCROLL_X);
  m_pShield->SetSize(wxRect(origin, wxSize(std::max(0, size.x), std::max(0, size.y))));
}

void CZQVwBaseFormWx::OnShieldWheel(wxMouseEvent& event) {
  // The wheel over the shield scrolls the area below it, as it would
  // scroll the form itself.
  wxScrolledWindow* area = GetScrolledArea();
  if (!area || event.GetWheelDelta() == 0) return;
  const int lines = -event.GetWheelRotation() / event.GetWheelDelta() * std::max(1, event.GetLinesPerAction());
  int x = 0, y = 0;
  area->GetViewStart(&x, &y);
  if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL)
    area->Scroll(std::max(0, x - lines), -1);
  else
    area->Scroll(-1, std::max(0, y + lines));
  int nx = 0, ny = 0;
  area->GetViewStart(&nx, &ny);
}

void CZQVwBaseFormWx::BindEditChecks() {
  Bind(wxEVT_BUTTON, &CZQVwBaseFormWx::OnButtonCommand, this);
  Bind(wxEVT_CHECKBOX, &CZQVwBaseFormWx::OnButtonCommand, this);
  Bind(wxEVT_RADIOBUTTON, &CZQVwBaseFormWx::OnButtonCommand, this);
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      BindControl(child);
      walk(child);
    }
  };
  walk(this);
}

bool CZQVwBaseFormWx::LeaveCheckOf(wxWindow* control, unsigned& code, bool& notify) {
  notify = false;
  if (control->GetId() <= 0) return false;
  if (dynamic_cast<wxComboBox*>(control) || dynamic_cast<wxChoice*>(control)) code = ZQCtlNotify::ComboKillFocus;
  else if (dynamic_cast<wxListBox*>(control)) code = ZQCtlNotify::ListKillFocus;
  else if (dynamic_cast<wxTextCtrl*>(control)) code = ZQCtlNotify::EditKillFocus;
  else if (dynamic_cast<wxButton*>(control) || dynamic_cast<wxCheckBox*>(control) ||
           dynamic_cast<wxRadioButton*>(control))
    return false;  // their clicks come as commands
  else if (control->AcceptsFocus()) {
    code = 0;
    notify = true;  // other controls report their focus loss as a notification
  } else
    return false;
  return true;
}

bool CZQVwBaseFormWx::CheckFocusedControl() {
  wxWindow* focus = wxWindow::FindFocus();
  unsigned code = 0;
  bool notify = false;
  if (!focus || focus == this || !IsDescendant(focus) || !LeaveCheckOf(focus, code, notify)) return false;
  const int id = focus->GetId();
  CheckLeftControl(id, code, notify);
  return m_nWaiting == id && focus->IsEnabled() && focus->IsShownOnScreen();
}

void CZQVwBaseFormWx::BindControl(wxWindow* control) {
  unsigned code = 0;
  bool notify = false;
  if (!LeaveCheckOf(control, code, notify)) return;
  const int id = control->GetId();
  control->Bind(wxEVT_KILL_FOCUS, [this, id, code, notify](wxFocusEvent& event) {
    event.Skip();
    CheckLeftControl(id, code, notify);
  });
}

void CZQVwBaseFormWx::CheckLeftControl(int id, unsigned code, bool notify) {
  // The focus went to the message of an earlier check, or to that of the
  // close check, which has checked the whole form.
  if (m_bShowingNotices || Form().IsAnsweringClose()) return;
  // The window is going: the close check has left the field the user was
  // in, and a field without a typed value is not checked again, so that no
  // question or refusal comes after the window has gone. So is a form that
  // another node's view replaces (it is hidden first): the click on the tree
  // that chose the node has checked the field.
  wxWindow* top = wxGetTopLevelParent(this);
  const bool going = IsBeingDeleted() || !IsShown() ||
                     (top && (top->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(top)));
  if (going && !Form().HoldsTypedValue(id)) return;
  // A refused control gets the focus back: the focus losses on the way there
  // start no check, which reads the whole form and would refuse the same
  // value again.
  if (m_nWaiting != 0 && m_nWaiting != id) {
    const wxWindow* waiting = FindControl(m_nWaiting);
    if (waiting && waiting->IsEnabled() && waiting->IsShownOnScreen()) return;
  }
  m_nWaiting = 0;
  // The check runs at once, so that the value is stored before whatever took
  // the focus acts (a click in the tree replaces this view). Its messages
  // wait until the toolkit has moved the focus: a box opened in the middle
  // of the move takes the focus from the control the move is going to, and
  // that control's check, which reads the whole form, asks again.
  // The check stores: it runs as a command, so that a refusal because
  // another program changed the job fills the views again (and its message
  // is held with the others), whichever event the focus left in.
  std::vector<CZQHeldNotices::Notice> notices;
  {
    CZQHeldNotices held;
    {
      const CZQScopedValue<bool> checking(m_bCheckingLeft, true);
      ZQRunCommand([&] {
        if (notify) Form().OnControlNotify(static_cast<unsigned>(id), ZQCtlNotify::KillFocus);
        else Form().OnControlCommand(static_cast<unsigned>(id), code);
      });
    }
    notices = held.Take();
  }
  if (notices.empty()) return;
  // Shown even when this view is gone by then; the refused control has been
  // given the focus back (CZQVwBaseWx::FocusControl) before.
  wxWeakRef<CZQVwBaseFormWx> self(this);
  wxTheApp->CallAfter([self, notices] {
    if (self) self->m_bShowingNotices = true;
    // Straight to the prompt: each was counted as told when it was held
    // (a refusal's views are filled again once, by the check's command).
    for (const CZQHeldNotices::Notice& n : notices) theApp.GetPrompt()->MessageBox(n.text, n.style, n.stringId);
    if (self) self->m_bShowingNotices = false;
  });
}

void CZQVwBaseFormWx::FocusControl(int controlId) {
  if (m_bCheckingLeft) m_nWaiting = controlId;
  CZQVwBaseWx::FocusControl(controlId);
}

void CZQVwBaseFormWx::OnButtonCommand(wxCommandEvent& event) {
  // A click stores at once: as a command, so that a refusal because another
  // program changed the job fills the views again.
  const unsigned id = static_cast<unsigned>(event.GetId());
  ZQRunCommand([&] { Form().OnControlCommand(id, ZQCtlNotify::Clicked); });
  event.Skip();
}
