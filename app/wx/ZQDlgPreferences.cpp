/*
 * Shows the user preferences and passes them between the controls and the presenter, which owns
 * the values and does the testing and storing. ShowFields copies the presenter's fields into the
 * controls and ReadControls copies them back. Browsing and OK both begin with ReadControls, so
 * that the presenter works on what the user has typed. The constructor fills in defaults and ports
 * before it creates the controls, since the port list is built from the presenter's texts.
 */
#include "app/wx/ZQDlgPreferences.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"


#include "core/ZQStrings.h"
#include "platform/ui/wx/ZQChoosers.h"

namespace {

struct FolderRow {
  int id;
  int browse;
  const char* label;
};
// One grid row is built per entry, in this order. The button id, not the edit id, is what DoBrowse
// receives.
const FolderRow kFolders[] = {
    {ZQPrefsId::DbPath, ZQPrefsId::BrowseDb, "&Database Folder:"},
    {ZQPrefsId::BackupPath, ZQPrefsId::BrowseBackup, "&Backup Folder:"},
    {ZQPrefsId::JobPath, ZQPrefsId::BrowseJob, "&Job Edit Folder (.mdb files):"},
    {ZQPrefsId::BuildPath, ZQPrefsId::BrowseBuild, "Job Build &Folder (.c Files):"},
};

// Returns a reference into `f`, so one function serves both reading and writing. The user name is
// the default case: pass only the ids listed in ShowFields and ReadControls, because any other id
// reaches the user name too.
std::string& FieldOf(ZQPrefsFields& f, int id) {
  switch (id) {
    case ZQPrefsId::DbPath: return f.dbPath;
    case ZQPrefsId::BackupPath: return f.backupPath;
    case ZQPrefsId::JobPath: return f.jobPath;
    case ZQPrefsId::BuildPath: return f.buildPath;
    default: return f.userName;
  }
}

}  // namespace

CZQDlgPreferences::CZQDlgPreferences(wxWindow* parent, CZQProfile& profile, IZQMenuHost* host,
                                     const std::string& dataFolder)
    : wxDialog(parent, ZQPrefsId::Dialog, "User Preferences"), m_presenter(profile), m_pHost(host) {
  if (!dataFolder.empty()) m_presenter.ApplyFirstStartDefaults(dataFolder);
  m_presenter.FillPorts(ZQEnumComPorts());

  // Three columns: label, control, browse button. Rows without a button end in an empty spacer;
  // without it the next label would slide into the third column. Only the middle column grows with
  // the window.
  auto* grid = new wxFlexGridSizer(3, 6, 6);
  grid->AddGrowableCol(1, 1);
  for (const FolderRow& row : kFolders) {
    grid->Add(new wxStaticText(this, wxID_ANY, row.label), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(new wxTextCtrl(this, row.id, wxString(), wxDefaultPosition, wxSize(360, -1)), 1, wxEXPAND);
    auto* browse = new wxButton(this, row.browse, "Browse...");
    browse->Bind(wxEVT_BUTTON, [this, id = row.browse](wxCommandEvent&) { DoBrowse(id); });
    grid->Add(browse);
  }
  grid->Add(new wxStaticText(this, wxID_ANY, "&User Name:"), 0, wxALIGN_CENTER_VERTICAL);
  auto* user = new wxTextCtrl(this, ZQPrefsId::UserName, wxString(), wxDefaultPosition, wxSize(160, -1));
  user->SetMaxLength(CZQPrefsPresenter::kUserNameLimit);
  grid->Add(user, 0);
  grid->AddSpacer(0);

  grid->Add(new wxStaticText(this, wxID_ANY, "Serial &Port:"), 0, wxALIGN_CENTER_VERTICAL);
  m_pPort = new wxChoice(this, ZQPrefsId::SerialPort);
  for (const std::string& text : m_presenter.GetPortTexts()) m_pPort->Append(wxString::FromUTF8(text));
  grid->Add(m_pPort, 0, wxEXPAND);
  grid->AddSpacer(0);
  grid->Add(new wxStaticText(this, wxID_ANY, "BD&M Port:"), 0, wxALIGN_CENTER_VERTICAL);
  m_pBdm = new wxChoice(this, ZQPrefsId::BdmPort);
  for (const std::string& text : CZQPrefsPresenter::GetBdmTexts()) m_pBdm->Append(text);
  m_pBdm->Disable();
  grid->Add(m_pBdm, 0);
  grid->AddSpacer(0);

  m_pShowTools = new wxCheckBox(this, ZQPrefsId::ShowTools, "Show &Tools Menu");
  m_pKeepLatest = new wxCheckBox(this, ZQPrefsId::KeepLatest, "&Keep Only Latest Versions After Backup");

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 1, wxEXPAND | wxALL, 10);
  top->Add(m_pShowTools, 0, wxLEFT | wxRIGHT, 10);
  top->Add(m_pKeepLatest, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);

  // The event is not skipped, so the standard OK handling does not run and DoOK alone decides
  // whether the dialog ends.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoOK(); }, wxID_OK);
  // Fills the controls again when the dialog is about to appear, which picks up changes made to
  // the presenter's fields after construction.
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { ShowFields(); });
  ShowFields();
}

// Gives null when the id is unknown or belongs to a control that is not a text field, such as the
// port choice.
wxTextCtrl* CZQDlgPreferences::GetField(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }

void CZQDlgPreferences::ShowFields() {
  ZQPrefsFields& f = m_presenter.Fields();
  for (int id : {ZQPrefsId::DbPath, ZQPrefsId::BackupPath, ZQPrefsId::JobPath, ZQPrefsId::BuildPath,
                 ZQPrefsId::UserName})
    GetField(id)->ChangeValue(wxString::FromUTF8(FieldOf(f, id)));
  m_pShowTools->SetValue(f.showTools);
  m_pKeepLatest->SetValue(f.keepLatest);
  m_pPort->SetSelection(f.portIndex);
  m_pBdm->SetSelection(f.bdmIndex);
}

void CZQDlgPreferences::ReadControls() {
  ZQPrefsFields& f = m_presenter.Fields();
  for (int id : {ZQPrefsId::DbPath, ZQPrefsId::BackupPath, ZQPrefsId::JobPath, ZQPrefsId::BuildPath,
                 ZQPrefsId::UserName})
    FieldOf(f, id) = std::string(GetField(id)->GetValue().utf8_str());
  f.showTools = m_pShowTools->GetValue();
  f.keepLatest = m_pKeepLatest->GetValue();
  // GetSelection gives -1 when nothing is selected, for example with an empty port list; that is
  // stored as index 0.
  f.portIndex = std::max(0, m_pPort->GetSelection());
  f.bdmIndex = std::max(0, m_pBdm->GetSelection());
}

void CZQDlgPreferences::DoBrowse(int buttonId) {
  // ShowFields at the end rewrites all the controls, so edits in the other fields would be lost if
  // they were not read first.
  ReadControls();
  std::string* field = m_presenter.BrowseField(buttonId);
  // No field belongs to this id, so there is nothing to browse for. A cancelled chooser likewise
  // leaves the typed text as it is.
  if (!field) return;
  const auto chosen = ZQChooseFolder(this, ZQLoadString(CZQPrefsPresenter::BrowseTitleId(buttonId)), *field);
  if (!chosen) return;
  *field = *chosen;
  ShowFields();
}

bool CZQDlgPreferences::DoOK() {
  ReadControls();
  int focus = 0;
  if (!m_presenter.OnOK(m_pHost, &focus)) {
    // The presenter reports the control to return to through `focus`.
    if (wxWindow* w = FindWindow(focus)) w->SetFocus();
    return false;
  }
  // EndModal is valid only while the dialog runs modally. Otherwise just the return code is set
  // and the window is not closed here.
  if (IsModal()) EndModal(wxID_OK);
  else SetReturnCode(wxID_OK);
  return true;
}
