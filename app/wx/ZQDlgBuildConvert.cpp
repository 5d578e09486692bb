/*
 * Puts two job dialogs on the screen, one for the build type and one for converting a job to
 * another system type, and leaves the decisions to their presenters. Each constructor fills its
 * controls from a presenter that is already initialised. On OK, DoOK copies the controls back into
 * the presenter and asks it to accept them; only then does the dialog end. A refusal leaves the
 * window open with the user's entries in place.
 */
#include "app/wx/ZQDlgBuildConvert.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include "core/ZQConfigApp.h"
#include "platform/ui/wx/ZQDialogFocus.h"

namespace {
// The presenters hold UTF-8 and the controls hold wxString; W and U convert at that border.
// FromUTF8 gives an empty string for bytes that are not valid UTF-8.
wxString W(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return std::string(s.utf8_str()); }

// EndModal may only be called while the dialog runs modally. Otherwise just the return code is
// set, so DoOK also works on a dialog that was never shown.
void EndOK(wxDialog* dlg) {
  if (dlg->IsModal()) dlg->EndModal(wxID_OK);
  else dlg->SetReturnCode(wxID_OK);
}
}  // namespace

CZQDlgBuild::CZQDlgBuild(wxWindow* parent, int productType)
    : wxDialog(parent, ZQBuildDlgId::BuildDialog, "Select Build Type"), m_presenter(productType) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* fw = new wxStaticBoxSizer(wxHORIZONTAL, this, "Firmware Version:");
  auto* major = new wxTextCtrl(this, ZQBuildDlgId::Major, W(m_presenter.major), wxDefaultPosition, wxSize(40, -1));
  // Typing stops at two characters: "12" fits, a third digit is not taken.
  major->SetMaxLength(2);
  auto* minor = new wxTextCtrl(this, ZQBuildDlgId::Minor, W(m_presenter.minor), wxDefaultPosition, wxSize(40, -1));
  minor->SetMaxLength(2);
  fw->Add(major);
  fw->Add(new wxStaticText(this, wxID_ANY, " . "), 0, wxALIGN_CENTER_VERTICAL);
  fw->Add(minor);
  fw->Add(new wxStaticText(this, wxID_ANY, " . 0"), 0, wxALIGN_CENTER_VERTICAL);
  top->Add(fw, 0, wxEXPAND | wxALL, 10);
  auto* lang = new wxStaticBoxSizer(wxHORIZONTAL, this, "Language:");
  // wxRB_GROUP opens a group that the French button joins, so that choosing one clears the other.
  lang->Add(new wxRadioButton(this, ZQBuildDlgId::English, "&English", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
  m_pFrench = new wxRadioButton(this, ZQBuildDlgId::French, "&French");
  lang->Add(m_pFrench);
  top->Add(lang, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  auto* hw = new wxStaticBoxSizer(wxHORIZONTAL, this, "Hardware Revisions:");
  const struct {
    const char* column;
    int id;
    const char* rev;
  } cols[] = {{"Master:", 1242, "Rev 4"}, {"DLW LCD:", 1246, "Rev 1"}, {"KTLX16:", 1248, "Rev 2"}};
  // Each button opens a group of its own; without wxRB_GROUP the three columns would join the
  // language group and a click in one would clear the others.
  for (const auto& c : cols) {
    auto* col = new wxBoxSizer(wxVERTICAL);
    col->Add(new wxStaticText(this, wxID_ANY, c.column));
    col->Add(new wxRadioButton(this, c.id, c.rev, wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
    hw->Add(col, 1, wxALL, 4);
  }
  top->Add(hw, 0, wxEXPAND | wxALL, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
  // The handler does not call Skip, so the standard OK handling of wxDialog does not close the
  // window when DoOK returns false.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoOK(); }, wxID_OK);
}

wxTextCtrl* CZQDlgBuild::GetField(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }

bool CZQDlgBuild::DoOK() {
  m_presenter.major = U(GetField(ZQBuildDlgId::Major)->GetValue());
  m_presenter.minor = U(GetField(ZQBuildDlgId::Minor)->GetValue());
  m_presenter.language = m_pFrench->GetValue() ? 1 : 0;
  if (!m_presenter.OnOK()) return false;
  EndOK(this);
  return true;
}

CZQDlgConvertJob::CZQDlgConvertJob(wxWindow* parent, const std::string& jobName, uint8_t currentSystemType)
    : wxDialog(parent, ZQBuildDlgId::ConvertDialog, "Convert Job"),
      m_presenter(jobName, currentSystemType, theApp.GetProfile()) {
  auto* grid = new wxFlexGridSizer(2, 6, 6);
  grid->AddGrowableCol(1, 1);
  grid->Add(new wxStaticText(this, wxID_ANY, "Job:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, ZQBuildDlgId::JobName, W(jobName)));
  grid->Add(new wxStaticText(this, wxID_ANY, "From:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, ZQBuildDlgId::FromType, W(m_presenter.GetFromText())));
  grid->Add(new wxStaticText(this, wxID_ANY, "&To:"), 0, wxALIGN_CENTER_VERTICAL);
  m_pTargets = new wxChoice(this, ZQBuildDlgId::ToType);
  // Appended in the order of Targets(), because DoOK hands the bare position back to the
  // presenter.
  for (const auto& t : m_presenter.Targets()) m_pTargets->Append(W(t.text));
  // With no targets nothing is selected, and DoOK then passes wxNOT_FOUND (-1) as the selection.
  if (!m_presenter.Targets().empty()) m_pTargets->SetSelection(0);
  grid->Add(m_pTargets, 1, wxEXPAND);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Converted by:"), 0, wxALIGN_CENTER_VERTICAL);
  auto* by = new wxTextCtrl(this, ZQBuildDlgId::ConvertedBy, W(m_presenter.convertedBy));
  grid->Add(by, 1, wxEXPAND);
  grid->Add(new wxStaticText(this, wxID_ANY, "C&omments:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxTextCtrl(this, ZQBuildDlgId::Comments, "", wxDefaultPosition, wxSize(300, 60), wxTE_MULTILINE), 1,
            wxEXPAND);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 1, wxEXPAND | wxALL, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
  ZQFocusFirstEmptyWhenShown(this, {ZQBuildDlgId::ConvertedBy, ZQBuildDlgId::Comments});
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoOK(); }, wxID_OK);
}

wxTextCtrl* CZQDlgConvertJob::GetField(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }

bool CZQDlgConvertJob::DoOK() {
  m_presenter.convertedBy = U(GetField(ZQBuildDlgId::ConvertedBy)->GetValue());
  m_presenter.comments = U(GetField(ZQBuildDlgId::Comments)->GetValue());
  m_presenter.selection = m_pTargets->GetSelection();
  int focus = 0;
  if (!m_presenter.OnOK(&focus)) {
    // The presenter reports the id of the control to correct; if no window has that id, the focus
    // stays where it is.
    if (wxWindow* w = FindWindow(focus)) w->SetFocus();
    return false;
  }
  EndOK(this);
  return true;
}
