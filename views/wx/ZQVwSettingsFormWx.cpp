/*
 * Implements the window side of a settings form: helpers that create controls under the model's
 * ids, and the calls that bring lists, states and flags from the model to those controls. The
 * constructor links the model to this window and makes an empty scrolled area. A derived form
 * fills the area and calls Finish() once, which binds the edit checks and applies the first state.
 * Later changes arrive by control id through OnListChanged() and OnStateChanged().
 */
#include "views/wx/ZQVwSettingsFormWx.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// The models of these windows are settings forms (the window table says so).
std::unique_ptr<CZQVwBaseForm> AsForm(std::unique_ptr<CZQVwBase> model) {
  // A unique_ptr cannot be cast down, so ownership is released and taken up again under the form
  // type.
  return std::unique_ptr<CZQVwBaseForm>(&dynamic_cast<CZQVwSettingsForm&>(*model.release()));
}

}  // namespace

CZQVwSettingsFormWx::CZQVwSettingsFormWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                         CZQNodeBase* node)
    : CZQVwBaseFormWx(parent, target, AsForm(std::move(model)), node) {
  Settings().SetControls(this);
  m_pArea = new wxScrolledWindow(this, wxID_ANY);
  m_pArea->SetScrollRate(8, 8);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pArea, 1, wxEXPAND);
  SetSizer(sizer);
}

// The link is cut here, while the model still exists; the model must not call a window that is
// being destroyed.
CZQVwSettingsFormWx::~CZQVwSettingsFormWx() { Settings().SetControls(nullptr); }

wxStaticText* CZQVwSettingsFormWx::Label(wxWindow* parent, const char* text, int id) {
  return new wxStaticText(parent, id, wxString::FromUTF8(text));
}

wxTextCtrl* CZQVwSettingsFormWx::Edit(wxWindow* parent, int id, int width) {
  return new wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1));
}

wxTextCtrl* CZQVwSettingsFormWx::MessageEdit(wxWindow* parent, int id) {
  wxTextCtrl* edit = Edit(parent, id, 190);
  wxFont font = edit->GetFont();
  // The display's lines are fixed-pitch; any fixed-pitch face will do where
  // the usual one is missing.
  if (!font.SetFaceName("Courier New")) font.SetFamily(wxFONTFAMILY_TELETYPE);
  edit->SetFont(font);
  return edit;
}

wxCheckBox* CZQVwSettingsFormWx::Check(wxWindow* parent, int id, const char* label) {
  return new wxCheckBox(parent, id, wxString::FromUTF8(label));
}

wxRadioButton* CZQVwSettingsFormWx::Radio(wxWindow* parent, int id, const char* label, bool first) {
  // wxRB_GROUP starts a new group, and the radio buttons created after it join that group until
  // the next one marked `first`.
  return new wxRadioButton(parent, id, wxString::FromUTF8(label), wxDefaultPosition, wxDefaultSize,
                           first ? wxRB_GROUP : 0);
}

wxChoice* CZQVwSettingsFormWx::Choice(wxWindow* parent, int id, int width) {
  auto* choice = new wxChoice(parent, id, wxDefaultPosition, wxSize(width, -1));
  // A new selection is left like the control itself: the form checks and stores it.
  choice->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& event) {
    event.Skip();
    Settings().OnControlCommand(static_cast<unsigned>(id), ZQCtlNotify::ComboKillFocus);
  });
  return choice;
}

wxSizer* CZQVwSettingsFormWx::SpinEdit(wxWindow* parent, int editId, int spinId, int width) {
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  wxTextCtrl* edit = Edit(parent, editId, width);
  auto* spin = new wxSpinButton(parent, spinId, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
  // The button steps the edit's number within the range; the button's own
  // value plays no part.
  auto step = [this, edit, spinId](int by) {
    // The range is asked for at each step, so a changed range takes effect at once. With a range
    // of 5 to 10, text that is no number counts as 5: up gives 6, down gives 4, which is raised to
    // 5 again.
    const auto [low, high] = Settings().GetSpinRange(spinId);
    long value = 0;
    if (!edit->GetValue().ToLong(&value)) value = low;
    value += by;
    if (value < low) value = low;
    if (value > high) value = high;
    // ChangeValue() sends no text event, unlike SetValue().
    edit->ChangeValue(wxString::Format("%ld", value));
  };
  // The veto in both handlers keeps the button at 0, well inside this range, so neither arrow ever
  // reaches an end and stops working.
  spin->SetRange(-1000, 1000);
  spin->SetValue(0);
  spin->Bind(wxEVT_SPIN_UP, [step](wxSpinEvent& event) {
    step(1);
    event.Veto();
  });
  spin->Bind(wxEVT_SPIN_DOWN, [step](wxSpinEvent& event) {
    step(-1);
    event.Veto();
  });
  sizer->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
  sizer->Add(spin, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
  return sizer;
}

void CZQVwSettingsFormWx::Row(wxSizer* grid, wxWindow* parent, const char* label, wxWindow* control, int labelId) {
  grid->Add(Label(parent, label, labelId), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
}

void CZQVwSettingsFormWx::Row(wxSizer* grid, wxWindow* parent, const char* label, wxSizer* control, int labelId) {
  grid->Add(Label(parent, label, labelId), 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
  grid->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
}

// Call this once all controls exist. FitInside() sets the scrolling size from the sizer, and the
// walk goes down through the static boxes, because the controls are their children and not direct
// children of the area.
void CZQVwSettingsFormWx::Finish(wxSizer* top) {
  m_pArea->SetSizer(top);
  m_pArea->FitInside();
  BindEditChecks();
  std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
      ApplyState(child);
      walk(child);
    }
  };
  walk(m_pArea);
}

void CZQVwSettingsFormWx::ApplyState(wxWindow* window) {
  const int id = window->GetId();
  // Windows made with wxID_ANY have negative ids and mean nothing to the model.
  if (id <= 0) return;
  if (dynamic_cast<wxChoice*>(window)) OnListChanged(id);
  OnStateChanged(id);
}

void CZQVwSettingsFormWx::OnListChanged(int controlId) {
  auto* choice = dynamic_cast<wxChoice*>(FindControl(controlId));
  if (!choice) return;
  choice->Clear();
  for (const SZQListEntry& entry : Settings().GetListEntries(controlId)) choice->Append(wxString::FromUTF8(entry.text));
  // The entries go in first, as a selection needs an entry to point to. A negative selection from
  // the model shows the choice as blank.
  const int selection = Settings().GetModelSelection(controlId);
  choice->SetSelection(selection < 0 ? wxNOT_FOUND : selection);
}

void CZQVwSettingsFormWx::OnStateChanged(int controlId) {
  wxWindow* control = FindControl(controlId);
  if (!control) return;
  const CZQVwSettingsForm& form = Settings();
  control->Enable(form.IsControlEnabled(controlId));
  const bool shown = form.IsControlShown(controlId);
  if (control->IsShown() != shown) {
    control->Show(shown);
    // Hidden controls take no room in a sizer, so the area is laid out again when the visibility
    // changes.
    if (m_pArea) m_pArea->Layout();
  }
  if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) edit->SetMaxLength(form.GetTextLimit(controlId));
  ApplyFlag(control, form.GetControlFlag(controlId));
}

void CZQVwSettingsFormWx::ApplyFlag(wxWindow* control, const std::string& flag) {
  const int id = control->GetId();
  const auto it = m_flags.find(id);
  // Nothing to do if the control had no flag and gets none, or already has this text.
  if (it == m_flags.end() ? flag.empty() : it->second == flag) return;
  if (flag.empty()) {
    m_flags.erase(id);
    control->SetBackgroundColour(wxNullColour);
    control->UnsetToolTip();
  } else {
    m_flags[id] = flag;
    // A marked field holds a value the form keeps as stored: it stands out,
    // and its tip names it and says why.
    control->SetBackgroundColour(FlagColour());
    control->SetToolTip(wxString::FromUTF8(flag));
  }
  control->Refresh();
}

wxColour CZQVwSettingsFormWx::FlagColour() { return wxColour(255, 190, 190); }

int CZQVwSettingsFormWx::GetListSelection(int controlId) const {
  auto* choice = dynamic_cast<wxChoice*>(FindControl(controlId));
  // Without such a choice in the window, the model's own selection is the answer.
  if (!choice) return Settings().GetModelSelection(controlId);
  const int selection = choice->GetSelection();
  return selection == wxNOT_FOUND ? -1 : selection;
}
