/*
 * Shows validation messages in a list and turns the user's answer into go on or stop for the
 * operation that raised them. ShowWarnings wraps the model in a presenter for the open job, runs
 * the dialog on it and maps the modal result to ZQ_IDOK or ZQ_IDCANCEL. The dialog takes its rows,
 * message line and set of buttons from the presenter, which it holds by reference, so the
 * presenter must outlive it.
 */
#include "app/wx/ZQDlgWarningsList.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"


#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/ui/wx/ZQChoosers.h"

CZQDlgWarningsList::CZQDlgWarningsList(wxWindow* parent, IZQWarningsPresenter& presenter)
    : wxDialog(parent, ZQWarnId::Dialog, "Validation Errors and Warnings List", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_presenter(presenter) {
  m_pList = new wxListCtrl(this, ZQWarnId::List, wxDefaultPosition, wxSize(620, 260),
                           wxLC_REPORT | wxLC_HRULES | wxLC_VRULES | wxLC_SINGLE_SEL);
  m_pList->InsertColumn(0, wxString::FromUTF8(ZQLoadString(1562)));
  m_pList->InsertColumn(1, wxString::FromUTF8(ZQLoadString(1563)));
  for (int row = 0; row < presenter.GetRowCount(); ++row) {
    const long item = m_pList->InsertItem(row, wxString::FromUTF8(presenter.GetKindText(row)));
    m_pList->SetItem(item, 1, wxString::FromUTF8(presenter.GetMessage(row)));
  }
  for (int c = 0; c < 2; ++c) {
    m_pList->SetColumnWidth(c, wxLIST_AUTOSIZE_USEHEADER);
    const int header = m_pList->GetColumnWidth(c);
    m_pList->SetColumnWidth(c, wxLIST_AUTOSIZE);
    if (m_pList->GetColumnWidth(c) < header) m_pList->SetColumnWidth(c, header);
  }

  auto* message = new wxStaticText(this, ZQWarnId::MessageLine, wxString::FromUTF8(presenter.GetMessageLine()));
  auto* ok = new wxButton(this, ZQWarnId::OK, "OK");
  auto* yes = new wxButton(this, ZQWarnId::Yes, "&Yes");
  auto* no = new wxButton(this, ZQWarnId::No, "&No");
  auto* save = new wxButton(this, ZQWarnId::SaveList, "&Save List...");
  const bool warningsOnly = presenter.IsWarningsOnly();
  // Warnings alone let the user choose Yes or No; otherwise OK is the only answer. This is settled
  // before SetSizerAndFit, as a sizer gives hidden buttons no room.
  ok->Show(!warningsOnly);
  yes->Show(warningsOnly);
  no->Show(warningsOnly);
  (warningsOnly ? yes : ok)->SetDefault();

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(save, 0, wxRIGHT, 20);
  buttons->AddStretchSpacer();
  buttons->Add(yes, 0, wxRIGHT, 6);
  buttons->Add(no, 0, wxRIGHT, 6);
  buttons->Add(ok, 0);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_pList, 1, wxEXPAND | wxALL, 10);
  top->Add(message, 0, wxLEFT | wxRIGHT, 10);
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
  // Escape presses the button that stops the operation: No beside Yes, else OK.
  SetEscapeId(warningsOnly ? ZQWarnId::No : ZQWarnId::OK);

  // OK only acknowledges the messages, so it ends with wxID_CANCEL just as No does.
  ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
  no->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
  yes->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    // The presenter's action runs before the dialog ends, while its window is still up.
    m_presenter.OnYes();
    EndModal(wxID_OK);
  });
  save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoSaveList(); });
}

// Saving does not end the dialog, so the question still has to be answered. A cancelled chooser
// writes nothing.
void CZQDlgWarningsList::DoSaveList() {
  const auto path = ZQChooseFile(this, {ZQChooserRequest::SaveFile, ZQLoadString(1570), m_presenter.GetInitialFolder(),
                                        m_presenter.GetDefaultFileName() + ".txt", "Text File(*.txt)|*.txt", "txt"});
  if (!path) return;
  // A write error leaves the dialog to its opener.
  m_presenter.SaveList(*path);
}

int CZQWxWarningsPrompt::ShowWarnings(const CZQWarningsListModel& model) {
  // The open job names the saved list.
  const IZQJobContext& job = theApp.GetJob();
  // Stays empty when no job is selected or its record is not valid; the warnings are shown all the
  // same.
  std::string description;
  if (job.IsJobSelected()) {
    CZQJobInfo info(job.GetJobID(), job.GetVersionNo());
    if (info.IsValid()) description = info.m_setJob.GetDescription();
  }
  // Declared before the dialog, so it is destroyed after the dialog that refers to it.
  CZQWarningsList presenter(model, job.GetJobID(), job.GetVersionNo(), description);
  presenter.m_onYes = m_onYes;
  CZQDlgWarningsList dialog(m_parent ? m_parent() : nullptr, presenter);
  return dialog.ShowModal() == wxID_OK ? ZQ_IDOK : ZQ_IDCANCEL;
}
