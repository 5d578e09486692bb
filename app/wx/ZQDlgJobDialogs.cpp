/*
 * Builds the job dialogs: new version, create job, version history, compare options and the job
 * chooser. Those that take entries work over a presenter: the controls are filled from it, and on
 * OK the entries go back to it for the final decision. Job and template lists can be sorted by the
 * user, so their rows carry the job id as item data and selections are translated back to
 * presenter positions. Fills that select rows in code must not be taken for the user's own
 * choices.
 */
#include "app/wx/ZQDlgJobDialogs.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <wx/listctrl.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "platform/ui/wx/ZQDialogFocus.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return std::string(s.utf8_str()); }

// A limit of 0 leaves the length open. Any style makes the field 60 pixels high, which suits its
// one use here, wxTE_MULTILINE.
wxTextCtrl* AddField(wxWindow* parent, wxFlexGridSizer* grid, int id, const char* label, int limit,
                     const std::string& value, long style = 0) {
  grid->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
  auto* field = new wxTextCtrl(parent, id, W(value), wxDefaultPosition, wxSize(320, style ? 60 : -1), style);
  if (limit > 0) field->SetMaxLength(static_cast<unsigned long>(limit));
  grid->Add(field, 1, wxEXPAND);
  return field;
}

// A dialog that is not running modally only gets its return code, because EndModal is not allowed
// there.
void EndOK(wxDialog* dlg) {
  if (dlg->IsModal()) dlg->EndModal(wxID_OK);
  else dlg->SetReturnCode(wxID_OK);
}

void Focus(wxWindow* dlg, int id) {
  if (wxWindow* w = dlg->FindWindow(id)) w->SetFocus();
}

}  // namespace

// ------------------------------------------------------------- New Version

CZQDlgNewVersion::CZQDlgNewVersion(wxWindow* parent, const std::string& jobName)
    : wxDialog(parent, ZQJobDlgId::NewVersionDialog, "New Job Version Information"),
      m_presenter(jobName, theApp.GetProfile()) {
  auto* grid = new wxFlexGridSizer(2, 6, 6);
  grid->AddGrowableCol(1, 1);
  grid->Add(new wxStaticText(this, wxID_ANY, "Job:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, ZQJobDlgId::Description, W(jobName)), 1, wxEXPAND);
  AddField(this, grid, ZQJobDlgId::ChangedBy, "&Changed by:", CZQNewVersionPresenter::kChangedByLimit,
           m_presenter.changedBy);
  AddField(this, grid, ZQJobDlgId::Comments, "C&omments:", 0, "", wxTE_MULTILINE);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 1, wxEXPAND | wxALL, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
  ZQFocusFirstEmptyWhenShown(this, {ZQJobDlgId::ChangedBy, ZQJobDlgId::Comments});
  // Without a Skip the standard closing on OK does not run, so a refused entry keeps the window
  // open.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoOK(); }, wxID_OK);
}

wxTextCtrl* CZQDlgNewVersion::GetField(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }

bool CZQDlgNewVersion::DoOK() {
  // The presenter checks its own fields, not the controls, so both must be copied before OnOK.
  m_presenter.changedBy = U(GetField(ZQJobDlgId::ChangedBy)->GetValue());
  m_presenter.comments = U(GetField(ZQJobDlgId::Comments)->GetValue());
  int focus = 0;
  if (!m_presenter.OnOK(&focus)) {
    Focus(this, focus);
    return false;
  }
  EndOK(this);
  return true;
}

// ------------------------------------------------------------- Create Job

CZQDlgNewJob::CZQDlgNewJob(wxWindow* parent, bool copyAllowed, bool chooseTemplate, uint8_t openModel)
    : wxDialog(parent, ZQJobDlgId::NewJobDialog, "Create Job"),
      m_presenter(copyAllowed, chooseTemplate, openModel, theApp.GetProfile()) {
  auto* grid = new wxFlexGridSizer(2, 6, 6);
  grid->AddGrowableCol(1, 1);
  AddField(this, grid, ZQJobDlgId::Description, "&Description:", CZQNewJobPresenter::kDescriptionLimit, "");
  AddField(this, grid, ZQJobDlgId::Author, "&Author: ", CZQNewJobPresenter::kAuthorLimit, m_presenter.author);
  AddField(this, grid, ZQJobDlgId::Comments, "C&omments:", 0, "", wxTE_MULTILINE);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Model:"), 0, wxALIGN_CENTER_VERTICAL);
  m_pModels = new wxChoice(this, ZQJobDlgId::ModelList);
  // The position in the choice is the index that SelectModel takes, so the order must stay that of
  // Models().
  for (const auto& m : m_presenter.Models()) m_pModels->Append(W(m.text));
  grid->Add(m_pModels, 0, wxEXPAND);
  m_pCopy = new wxCheckBox(this, ZQJobDlgId::CopyCurrent, "Co&py current job data");
  m_pCopy->Enable(copyAllowed);
  m_pTemplates = new CZQCtlTemplateList(this, ZQJobDlgId::TemplateList);
  m_pTemplates->SetGrowsItsWindow(true);
  m_pTemplates->SetMinSize(wxSize(400, 140));
  m_pTemplates->InitColumns();
  // Both controls are greyed but still filled below, so the user sees which model and template
  // apply.
  if (!chooseTemplate) {
    m_pModels->Disable();
    m_pTemplates->Disable();
  }
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxEXPAND | wxALL, 10);
  top->Add(m_pCopy, 0, wxLEFT | wxRIGHT, 10);
  top->Add(m_pTemplates, 1, wxEXPAND | wxALL, 10);
  m_pReason = new wxStaticText(this, ZQJobDlgId::OKDisabledReason, wxEmptyString);
  // Room for a reason of two lines, so that the dialog keeps its size.
  m_pReason->SetMinSize(wxSize(400, 2 * m_pReason->GetCharHeight() + 4));
  top->Add(m_pReason, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);

  // SetSelection raises no event, hence the direct ShowTemplates. That ends in UpdateOK, which
  // needs the reason text and the OK button, so this comes after all controls are built.
  m_pModels->SetSelection(m_presenter.GetModelSelection());
  ShowTemplates();
  m_pModels->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { SelectModel(m_pModels->GetSelection()); });
  m_pCopy->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    // Stored first, because the two calls below ask the presenter for answers that may depend on
    // it.
    m_presenter.copyCurrent = m_pCopy->GetValue();
    m_pTemplates->Enable(m_presenter.IsTemplateListEnabled());
    UpdateOK();
  });
  m_pTemplates->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { OnTemplateSelected(e.GetIndex()); });
  // Losing the selection clears the template; if another row is selected next, its own event sets
  // the template again.
  m_pTemplates->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OnTemplateSelected(-1); });
  ZQFocusFirstEmptyWhenShown(this, {ZQJobDlgId::Description, ZQJobDlgId::Author, ZQJobDlgId::Comments});
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoOK(); }, wxID_OK);
}

wxTextCtrl* CZQDlgNewJob::GetField(int id) const { return dynamic_cast<wxTextCtrl*>(FindWindow(id)); }

void CZQDlgNewJob::SelectModel(int index) {
  m_presenter.SelectModel(index);
  // Changes nothing after a click by the user, but keeps the choice in step when SelectModel is
  // called from code.
  m_pModels->SetSelection(index);
  ShowTemplates();
}

void CZQDlgNewJob::ShowTemplates() {
  m_pTemplates->DeleteAllRows();
  // Rows in the presenter's order; a header click may sort them, so a row
  // finds its template by its item data.
  for (const auto& row : m_presenter.Templates())
    m_pTemplates->AddRow(static_cast<uint16_t>(row.jobID), {row.agency, row.description, row.language});
  const int selected = m_presenter.GetTemplateSelection();
  // The rows were just added in the presenter's order, so its index can serve as the row number
  // here.
  if (selected >= 0) m_pTemplates->SelectItem(selected, true);
  // SelectItem can raise events that run through OnTemplateSelected. This call settles the
  // presenter on the intended template, also when it is -1 and no row was selected.
  m_presenter.SelectTemplate(selected);
  UpdateOK();
}

void CZQDlgNewJob::OnTemplateSelected(long item) {
  int index = -1;
  // An item of -1 or past the end leaves index at -1, which tells the presenter that no template
  // is chosen.
  if (item >= 0 && item < m_pTemplates->GetItemCount()) {
    // Ids are compared as uint16_t, the form in which they were stored: job -2 is kept as 65534
    // and would not match if it were widened with its sign. With templates 12, 40 and 7, data 40
    // gives index 1 wherever the row now stands.
    const auto data = static_cast<uint32_t>(m_pTemplates->Model().GetRow(static_cast<int>(item)).data);
    const auto& rows = m_presenter.Templates();
    for (size_t i = 0; i < rows.size(); ++i)
      if (static_cast<uint16_t>(rows[i].jobID) == data) index = static_cast<int>(i);
  }
  m_presenter.SelectTemplate(index);
  UpdateOK();
}

void CZQDlgNewJob::UpdateOK() {
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->Enable(m_presenter.IsOKEnabled());
  const wxString reason = W(m_presenter.GetOKDisabledReason());
  // Saves a new layout when the reason is unchanged. A reason that Wrap has broken into lines
  // differs from its source text, so that one is set and wrapped again.
  if (m_pReason->GetLabel() == reason) return;
  m_pReason->SetLabel(reason);
  // Wraps at the list's width but never below 400: a list 520 wide gives 520, one of 300 gives
  // 400.
  m_pReason->Wrap(std::max(400, m_pTemplates->GetSize().GetWidth()));
  Layout();
}

bool CZQDlgNewJob::DoOK() {
  m_presenter.description = U(GetField(ZQJobDlgId::Description)->GetValue());
  m_presenter.author = U(GetField(ZQJobDlgId::Author)->GetValue());
  m_presenter.comments = U(GetField(ZQJobDlgId::Comments)->GetValue());
  // Read again although the checkbox handler stores it, because a value set from code raises no
  // event.
  m_presenter.copyCurrent = m_pCopy->GetValue();
  int focus = 0;
  if (!m_presenter.OnOK(&focus)) {
    // A focus of 0 means the presenter named no field to go back to.
    if (focus) Focus(this, focus);
    return false;
  }
  // Reached only after an accepted OK, so Cancel does not save the column layout.
  m_pTemplates->SaveColumns();
  EndOK(this);
  return true;
}

// ------------------------------------------------------------- Version History

CZQDlgVersionHistory::CZQDlgVersionHistory(wxWindow* parent, int16_t jobID)
    : wxDialog(parent, ZQJobDlgId::VersionHistoryDialog, "Version History", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
  m_pList = new wxListCtrl(this, ZQJobDlgId::HistoryList, wxDefaultPosition, wxSize(640, 220),
                           wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
  const auto& headers = ZQVersionHistoryHeaders();
  for (size_t c = 0; c < headers.size(); ++c)
    m_pList->InsertColumn(static_cast<long>(c), W(ZQLoadString(headers[c])), wxLIST_FORMAT_LEFT);
  const auto rows = ZQVersionHistoryRows(jobID);
  for (size_t r = 0; r < rows.size(); ++r) {
    // InsertItem sets only the first cell, so each row needs at least one; the loop below adds the
    // others at the position it returns.
    const long item = m_pList->InsertItem(static_cast<long>(r), W(rows[r][0]));
    for (size_t c = 1; c < rows[r].size(); ++c) m_pList->SetItem(item, static_cast<long>(c), W(rows[r][c]));
  }
  // Each column as wide as its header and its contents.
  for (size_t c = 0; c < headers.size(); ++c) {
    // The width is measured for the header and then for the contents, and the larger one stays:
    // header 90 with contents 60 gives 90, contents 140 gives 140.
    m_pList->SetColumnWidth(static_cast<int>(c), wxLIST_AUTOSIZE_USEHEADER);
    const int header = m_pList->GetColumnWidth(static_cast<int>(c));
    m_pList->SetColumnWidth(static_cast<int>(c), wxLIST_AUTOSIZE);
    if (m_pList->GetColumnWidth(static_cast<int>(c)) < header) m_pList->SetColumnWidth(static_cast<int>(c), header);
  }
  // The list as wide as its columns (within the screen), so none is cut off.
  int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 8;
  for (size_t c = 0; c < headers.size(); ++c) width += m_pList->GetColumnWidth(static_cast<int>(c));
  const int screen = wxSystemSettings::GetMetric(wxSYS_SCREEN_X);
  // On a screen 1280 wide, columns of 1400 are cut to 1200. GetMetric can return -1 for an unknown
  // size, and then no limit applies.
  if (screen > 0 && width > screen - 80) width = screen - 80;
  // The minimum of 640 is applied last and so wins over the screen limit.
  m_pList->SetMinSize(wxSize(std::max(width, 640), 220));
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_pList, 1, wxEXPAND | wxALL, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
}

// ------------------------------------------------------------- compare options

CZQDlgCompareJobAdv::CZQDlgCompareJobAdv(wxWindow* parent, const ZQCompareOptions& options)
    : wxDialog(parent, ZQChooserId::AdvancedDialog, "Advanced Compare Options"), m_options(options) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  const struct {
    int id;
    const char* label;
    bool value;
  } boxes[] = {{ZQChooserId::Modified, "&Modified", options.changed},
               {ZQChooserId::OnlySecondary, "Present only in &Secondary", options.added},
               {ZQChooserId::OnlyPrimary, "Present only in &Primary", options.deleted}};
  // The order changed, added, deleted is fixed, as GetOptions reads the boxes by index.
  for (int i = 0; i < 3; ++i) {
    m_pBoxes[i] = new wxCheckBox(this, boxes[i].id, boxes[i].label);
    m_pBoxes[i]->SetValue(boxes[i].value);
    top->Add(m_pBoxes[i], 0, wxALL, 6);
  }
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
}

ZQCompareOptions CZQDlgCompareJobAdv::GetOptions() const {
  // Starts from the options passed in, so those without a box here, such as same, come back
  // unchanged.
  ZQCompareOptions o = m_options;
  o.changed = m_pBoxes[0]->GetValue();
  o.added = m_pBoxes[1]->GetValue();
  o.deleted = m_pBoxes[2]->GetValue();
  return o;
}

// ------------------------------------------------------------- job chooser

CZQDlgJobVersion::CZQDlgJobVersion(wxWindow* parent, CZQDatabase* db)
    : wxDialog(parent, ZQChooserId::JobVersionDialog, "Select Job and Version"),
      m_pPresenter(std::make_unique<CZQJobChooserPresenter>(theApp.GetProfile(), db)) {
  Build();
}

CZQDlgJobVersion::CZQDlgJobVersion(wxWindow* parent, CZQJobChooserPresenter presenter)
    : wxDialog(parent, ZQChooserId::CompareDialog, "Select Job to Compare"),
      m_pPresenter(std::make_unique<CZQJobChooserPresenter>(std::move(presenter))) {
  Build();
}

void CZQDlgJobVersion::Build() {
  CZQJobChooserPresenter& p = *m_pPresenter;
  auto* top = new wxBoxSizer(wxVERTICAL);
  // The presenter decides the form: only a comparison shows the primary job, the identical-items
  // box and the advanced options.
  if (p.IsCompare())
    top->Add(new wxStaticText(this, ZQChooserId::PrimaryLine, W(p.GetPrimaryLine())), 0, wxALL, 10);
  m_pJobs = new CZQCtlJobList(this, ZQChooserId::JobList);
  m_pJobs->SetGrowsItsWindow(true);
  m_pJobs->SetMinSize(wxSize(360, 200));
  m_pJobs->InitColumns();
  m_pVersions = new wxListBox(this, ZQChooserId::VersionList, wxDefaultPosition, wxSize(360, 120), 0, nullptr,
                              wxLB_SINGLE | wxLB_HSCROLL);
  top->Add(m_pJobs, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(m_pVersions, 0, wxEXPAND | wxALL, 10);
  if (p.IsCompare()) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Stays null outside a comparison, which is why DoOK tests it before reading.
    m_pSame = new wxCheckBox(this, ZQChooserId::ShowIdentical, "Show &Identical Items");
    m_pSame->SetValue(p.options.same);
    auto* adv = new wxButton(this, ZQChooserId::Advanced, "&Advanced Options...");
    adv->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdvanced(); });
    row->Add(m_pSame, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(adv, 0);
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  }
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);

  // The presenter must load its jobs before either list is shown. The handlers are bound
  // afterwards, so this first fill does not reach SelectJob.
  p.FillJobList();
  ShowJobs();
  ShowVersions();
  m_pJobs->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) {
    // ShowJobs selects a row itself; without this test that would count as a click and choose the
    // job again in the middle of the fill.
    if (!m_bFilling) SelectJob(static_cast<int>(e.GetIndex()));
  });
  m_pVersions->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_pPresenter->SelectVersion(m_pVersions->GetSelection()); });
  m_pVersions->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { DoOK(); });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoOK(); }, wxID_OK);
  // Return in either list presses OK, as it does elsewhere in the dialog
  // (the lists would keep the key for themselves).
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const wxWindow* focus = FindFocus();
    // The focus may lie on an inner window of the job list, so its parent is checked too. A null
    // focus counts as outside the lists.
    const bool inList = focus && (focus == m_pVersions || focus == m_pJobs || focus->GetParent() == m_pJobs);
    if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers() && inList) {
      DoOK();
      // Returning without Skip uses up the key, so the list does not act on it as well.
      return;
    }
    event.Skip();
  });
}

void CZQDlgJobVersion::ShowJobs() {
  m_bFilling = true;
  m_pJobs->DeleteAllRows();
  // Rows in the presenter's order; the list's own sort (on opening and on a
  // header click) moves them, so a row finds its job by its item data.
  for (const auto& job : m_pPresenter->Jobs())
    m_pJobs->AddRow(static_cast<uint16_t>(job.jobID), {job.number, job.description, job.product});
  const int selected = m_pPresenter->GetJobSelection();
  // Must come before the sort, while the presenter's index still equals the row number.
  if (selected >= 0) m_pJobs->SelectItem(selected, true);
  m_pJobs->SortByColumn(m_pPresenter->GetSortColumn(), false);
  // The sort may have moved the selected job, so the focused row is used rather than the old
  // index.
  if (selected >= 0) m_pJobs->EnsureVisible(m_pJobs->Model().GetFocusedRow());
  m_bFilling = false;
}

void CZQDlgJobVersion::SelectJob(int row) {
  int index = -1;
  // Translates a list row to a presenter index: with jobs 5, 9 and 3 and a row holding 3, index is
  // 2. A row out of range gives -1.
  if (row >= 0 && row < m_pJobs->Model().GetRowCount()) {
    const uint32_t data = m_pJobs->Model().GetRow(row).data;
    const auto& jobs = m_pPresenter->Jobs();
    for (size_t i = 0; i < jobs.size(); ++i)
      if (static_cast<uint16_t>(jobs[i].jobID) == data) index = static_cast<int>(i);
  }
  m_pPresenter->SelectJob(index);
  // The versions belong to the chosen job, so they are listed again after the presenter has
  // changed over.
  ShowVersions();
}

void CZQDlgJobVersion::ShowVersions() {
  m_pVersions->Clear();
  for (const auto& v : m_pPresenter->Versions()) m_pVersions->Append(W(v.text));
  if (m_pPresenter->GetVersionSelection() >= 0) m_pVersions->SetSelection(m_pPresenter->GetVersionSelection());
}

void CZQDlgJobVersion::DoAdvanced() {
  CZQDlgCompareJobAdv adv(this, m_pPresenter->options);
  // The dialog works on a copy, so Cancel leaves the options as they were.
  if (adv.ShowModal() == wxID_OK) m_pPresenter->options = adv.GetOptions();
}

void CZQDlgJobVersion::DoOK() {
  if (m_pSame) m_pPresenter->options.same = m_pSame->GetValue();
  // Read from the list once more, since a selection made in code raises no event.
  m_pPresenter->SelectVersion(m_pVersions->GetSelection());
  // A job or version that another program deleted or changed since it was
  // listed is not chosen: the lists show what stands.
  if (!m_pPresenter->ChoiceStands()) {
    // The window stays open and the user chooses again from the refreshed lists.
    ShowJobs();
    ShowVersions();
    return;
  }
  // The column the user last sorted by goes to the presenter; a negative key means none, and the
  // presenter's own column is kept.
  const int sortColumn = m_pJobs->Model().GetSortKey(0);
  m_choice = m_pPresenter->OnOK(sortColumn >= 0 ? sortColumn : m_pPresenter->GetSortColumn());
  m_pJobs->SaveColumns();
  EndOK(this);
}
