#include "views/wx/ZQVwBaseFormWx.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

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

void CZQVwBaseFormWx::BindControl(wxWindow* control) {
  const int id = control->GetId();
  if (id <= 0) return;
  unsigned code;
  bool notify = false;
  if (dynamic_cast<wxComboBox*>(control) || dynamic_cast<wxChoice*>(control)) code = ZQCtlNotify::ComboKillFocus;
  else if (dynamic_cast<wxListBox*>(control)) code = ZQCtlNotify::ListKillFocus;
  else if (dynamic_cast<wxTextCtrl*>(control)) code = ZQCtlNotify::EditKillFocus;
  else if (dynamic_cast<wxButton*>(control) || dynamic_cast<wxCheckBox*>(control) ||
           dynamic_cast<wxRadioButton*>(control))
    return;  // their clicks come as commands
  else if (control->AcceptsFocus()) {
    code = 0;
    notify = true;  // other controls report their focus loss as a notification
  } else
    return;
  control->Bind(wxEVT_KILL_FOCUS, [this, id, code, notify](wxFocusEvent& event) {
    event.Skip();
    if (notify) Form().OnControlNotify(static_cast<unsigned>(id), ZQCtlNotify::KillFocus);
    else Form().OnControlCommand(static_cast<unsigned>(id), code);
  });
}

void CZQVwBaseFormWx::OnButtonCommand(wxCommandEvent& event) {
  Form().OnControlCommand(static_cast<unsigned>(event.GetId()), ZQCtlNotify::Clicked);
  event.Skip();
}
