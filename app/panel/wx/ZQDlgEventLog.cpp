/*
 * Shows the panel's alarm and general logs on two tabs while the presenter collects their records.
 * A timer calls Deliver ten times a second, which takes up pending records, redraws the lists
 * whose version changed and sets the status text and buttons. Stop and a tab change call Deliver
 * themselves. DoClose and the destructor both end the presenter's work, and IsClosed keeps that
 * from happening twice.
 */
#include "app/panel/wx/ZQDlgEventLog.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <wx/notebook.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQDialogFocus.h"

CZQDlgEventLog::CZQDlgEventLog(wxWindow* parent, CZQLink& link, int idleMs)
    : wxDialog(parent, ZQEventLogId::Dialog, "Event Log", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_presenter(link),
      m_timer(this) {
  m_pTabs = new wxNotebook(this, ZQEventLogId::Tabs);
  // The index is shared throughout: 0 is the alarm log and 1 the general log, for the lists, the
  // tabs and the presenter alike.
  const int ids[2] = {ZQEventLogId::AlarmList, ZQEventLogId::GeneralList};
  for (int log = 0; log < 2; ++log) {
    m_pLists[log] = new CZQCtlEventList(m_pTabs, ids[log], log);
    m_pLists[log]->SetMinSize(wxSize(760, 300));
    m_pLists[log]->InitColumns();
    m_pTabs->AddPage(m_pLists[log], wxString::FromUTF8(CZQEventLogPresenter::TabText(log)));
  }
  m_pStatus = new wxStaticText(this, ZQEventLogId::Status, "");
  m_pStop = new wxButton(this, ZQEventLogId::Stop, "Stop");
  m_pRefresh = new wxButton(this, ZQEventLogId::Refresh, "Refresh");
  auto* exportBtn = new wxButton(this, ZQEventLogId::Export, "Export...");
  auto* close = new wxButton(this, ZQEventLogId::Close, "Close");

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(m_pStatus, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  for (wxButton* b : {m_pStop, m_pRefresh, exportBtn, close}) buttons->Add(b, 0, wxLEFT, 6);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_pTabs, 1, wxEXPAND | wxALL, 10);
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
  // Turns off the built-in Escape handling, so that the key hook below sends Escape through
  // DoClose.
  SetEscapeId(wxID_NONE);

  m_pStop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    wxBusyCursor wait;
    m_presenter.OnStop();
    Deliver();
  });
  // Needs no Deliver of its own: the next tick, at most about 100 ms later, shows the new state.
  m_pRefresh->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_presenter.OnRefresh(); });
  exportBtn->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoExport(); });
  close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClose(); });
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { DoClose(); });
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE)
      DoClose();
    else
      e.Skip();
  });
  m_pTabs->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& e) {
    // The notebook can still report a page change after the presenter has closed.
    if (m_presenter.IsClosed()) return;
    wxBusyCursor wait;
    m_presenter.ShowTab(e.GetSelection());
    Deliver();
  });
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Deliver(); });

  // Comes after the controls are built and bound, because Deliver writes to them.
  m_presenter.Open(idleMs);
  m_timer.Start(100);
  Deliver();
}

// Covers a dialog destroyed without DoClose; after DoClose the presenter is already closed.
CZQDlgEventLog::~CZQDlgEventLog() {
  m_timer.Stop();
  if (!m_presenter.IsClosed()) m_presenter.OnClose();
}

void CZQDlgEventLog::Deliver() {
  if (m_presenter.IsClosed()) return;
  // Must come first: the versions, status and button states read below depend on what it takes up.
  m_presenter.DeliverPending();
  for (int log = 0; log < 2; ++log) ShowRows(log);
  const wxString status = wxString::FromUTF8(m_presenter.GetStatusText());
  // The label is set only on a change, which spares a redraw on each tick.
  if (m_pStatus->GetLabel() != status) m_pStatus->SetLabel(status);
  // The keyboard goes from the button disabled to the one enabled.
  ZQEnableButtons({{m_pStop, m_presenter.IsStopEnabled()}, {m_pRefresh, m_presenter.IsRefreshEnabled()}});
}

// Redraws a list only when its version differs from the one shown last: shown 3 and now 3 returns,
// shown 3 and now 4 redraws. Both start at 0, so version 0 counts as already shown.
void CZQDlgEventLog::ShowRows(int log) {
  const unsigned version = m_presenter.GetRowsVersion(log);
  if (version == m_nShownVersion[log]) return;
  m_pLists[log]->ShowRows(m_presenter.GetRows(log));
  m_nShownVersion[log] = version;
}

void CZQDlgEventLog::DoExport() {
  const std::string tab = CZQEventLogPresenter::TabText(m_presenter.GetTab());
  const auto path = ZQChooseFile(
      this, {ZQChooserRequest::SaveFile, ZQFormat(ZQLoadString(453).c_str(), tab.c_str()),
             theApp.GetProfile().GetString("Misc", "EventFilePath"), m_presenter.ExportFileName(), ZQLoadString(280), "csv"});
  if (!path) return;
  try {
    // The rows as the user sees them: a sort by a header click holds.
    m_presenter.Export(*path, m_pLists[m_presenter.GetTab() & 1]->GetShownRows());
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

// The Close button, Escape and the window's close box all end here, and a second call does
// nothing. The timer stops before the presenter closes, and the status text is set first so that
// it stands during the closing.
void CZQDlgEventLog::DoClose() {
  if (m_presenter.IsClosed()) return;
  wxBusyCursor wait;
  m_timer.Stop();
  m_pStatus->SetLabel(wxString::FromUTF8(ZQLoadString(454)));
  m_presenter.OnClose();
  // Column layouts are saved on this path, not in the destructor.
  for (CZQCtlEventList* list : m_pLists) list->SaveColumns();
  // EndModal is valid only for a modal dialog; a modeless one is hidden and its object lives on.
  if (IsModal())
    EndModal(wxID_CANCEL);
  else
    Hide();
}
