/*
 * Ties the panel commands to one link and answers that link's questions while it connects. Install
 * registers the handlers; their menu-state lambdas ask the link and the open document afresh at
 * each update. OnConnect clears the flags of the previous connection and passes control to
 * RunConnect. From then on the host methods carry the state: Dial stores the choice of modify
 * mode, RunModifyMode notes whether a scratch job 0 was opened, and OnConnectFailed uses that note
 * to remove it. The document is fetched through m_doc for each use and may be null.
 */
#include "app/panel/wx/ZQPanelShell.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <ctime>

#include "app/panel/wx/ZQDlgChangeTime.h"
#include "app/panel/wx/ZQDlgDispStruct.h"
#include "app/panel/wx/ZQDlgEventLog.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/panel/ZQPanelCommands.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDialerConfig.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetSYSProdBrand.h"
#include "platform/dao/DaoException.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQCmdRouter.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobDbFile.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQPasswordCode.h"
#include "structs/ZQSCUHWInfo.h"

namespace {

constexpr int kLogSend = 32840;
constexpr int kLogGet = 32838;

}  // namespace

CZQPanelShell::CZQPanelShell() {
  m_link.SetHost(this);
  m_link.GetHandler().SetLinkEvents(this);
  m_link.SetPasscodePrompt(&m_passcodes);
  // No dialog exists yet; Dial creates one for each call and hands it over then.
  m_modem.SetDialog(nullptr);
}

CZQPanelShell::~CZQPanelShell() {
  try {
    // An exception that leaves a destructor ends the program, so a CZQError from stopping the link
    // is dropped here.
    m_link.SetLinkActive(false);
  } catch (const CZQError&) {
  }
  // The events are detached after the link was told to stop, and before the members go, so the
  // handler keeps no pointer to a destroyed shell.
  m_link.GetHandler().SetLinkEvents(nullptr);
  ZQPasswordCode::Wipe(m_strCfgPassword);
}

void CZQPanelShell::Install(CZQCmdMap& commands, std::function<wxWindow*()> frame) {
  m_frame = std::move(frame);
  // The lambda is copied into several commands and reads the link status when a menu is updated,
  // not at registration.
  auto linkUp = [this](CZQCmdUI& ui) { ui.Enable(m_link.GetLinkStatus() != 0); };
  commands.On(ZQCmd::Connect, [this] { OnConnect(); }, [this](CZQCmdUI& ui) {
    ui.Enable(CZQLink::IsPortConfigured());
    // Checked while the link runs for a job of product type 2 to 6.
    CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
    bool check = false;
    if (m_link.IsConnected() && doc && doc->IsJobOpen()) {
      const int product = doc->GetJobInfo().m_setJob.GetProduct();
      check = product >= 2 && product <= 6;
    }
    ui.SetCheck(check);
  });
  commands.On(ZQCmd::EventLog, [this] { OnEventLog(); }, linkUp);
  commands.On(ZQCmd::PanelInfo, [this] { OnPanelInfo(); }, linkUp);
  commands.On(ZQCmd::LinkStatistics, [this] { m_link.GetHandler().ShowStatistics(); });
  commands.On(ZQCmd::ExternalBus, [this] { m_link.GetHandler().SetExternalBus(!m_link.GetHandler().IsExternalBus()); },
              [this](CZQCmdUI& ui) { ui.SetCheck(m_link.GetHandler().IsExternalBus()); });
  commands.On(ZQCmd::LogComms, [this] { OnLogComms(); },
              [this](CZQCmdUI& ui) { ui.SetCheck(m_link.GetCommsLog().IsLogging()); });
  commands.On(ZQCmd::Trace, [] { theApp.OpenTraceLog(!theApp.IsTraceOn()); },
              [](CZQCmdUI& ui) { ui.SetCheck(theApp.IsTraceOn()); });
  // The quick updates: a panel in modify mode (the open job is job 0).
  auto modifyMode = [this](CZQCmdUI& ui) {
    CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
    ui.Enable(m_link.GetLinkStatus() != 0 && doc && doc->IsJobOpen() && doc->GetOpenJobID() == 0);
  };
  // The handler captures id by value, since the loop variable is gone by the time a command runs.
  for (int id : {ZQCmd::UpdateCorrelations, ZQCmd::UpdateOptions, ZQCmd::UpdateProcessTypes, ZQCmd::UpdateTags})
    commands.On(id, [this, id] { OnQuickUpdate(id); }, modifyMode);
  commands.On(ZQCmd::DisplayStructure, [this] { OnDisplayStructure(); }, linkUp);
  commands.On(kLogSend, [] { ZQPanelCommands::ToggleProfileSwitch("DumpSend"); },
              [](CZQCmdUI& ui) { ui.SetCheck(ZQPanelCommands::IsProfileSwitchOn("DumpSend")); });
  commands.On(kLogGet, [] { ZQPanelCommands::ToggleProfileSwitch("DumpGet"); },
              [](CZQCmdUI& ui) { ui.SetCheck(ZQPanelCommands::IsProfileSwitchOn("DumpGet")); });
}

void CZQPanelShell::OnConnect() {
  CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
  wxBusyCursor wait;
  try {
    // The connection goes through the modem when the open version has a
    // dialer configuration.
    bool viaModem = false;
    // The modem is used when a dialer record exists and belongs to the open job. With job 12 open,
    // a record whose m_JobID is 12 gives true; no record, or one of another job, gives false.
    // IsEOF is tested before m_JobID because there is no current record at the end of the set.
    if (doc && doc->IsJobOpen()) {
      CSetDialerConfig dialer(theApp.GetDatabase());
      viaModem = dialer.OpenVersion(doc->GetOpenJobID(), doc->GetOpenVersionNo()) && !dialer.IsEOF() &&
                 dialer.m_JobID == doc->GetOpenJobID();
    }
    std::function<void()> leaveModifyMode;
    // Stays empty unless job 0 is open. The lambda holds a plain pointer, so the document must
    // live until RunConnect is done with it.
    if (doc && doc->IsJobOpen() && doc->GetOpenJobID() == 0) leaveModifyMode = [doc] { doc->LeaveModifyMode(); };
    // Only the connection dialog of this connection chooses modify mode.
    m_bModifyChosen = false;
    // Left set from an earlier connection, this flag would make a failure of the new one delete a
    // job 0 that it did not make.
    m_bScratchMade = false;
    ZQPanelCommands::RunConnect(m_link, viaModem, leaveModifyMode, std::time(nullptr), [this] {
      CZQDlgChangeTime dlg(GetMainWindow(), m_link);
      dlg.ShowModal();
    });
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

void CZQPanelShell::OnEventLog() {
  try {
    const int product = m_link.GetCodeVersion().GetProductType();
    CSetSYSProdBrand brands(theApp.GetDatabase());
    // The brand table decides which access check applies. Neither result is looked at, so a
    // refusal keeps the dialog closed only by throwing CZQError.
    if (brands.CheckProduct(static_cast<uint8_t>(product), static_cast<uint8_t>(theApp.GetBrand())))
      m_link.CheckPanelAccess();
    else
      m_link.RequireAccessLevel(0, 1);
    CZQDlgEventLog dlg(GetMainWindow(), m_link);
    dlg.ShowModal();
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

void CZQPanelShell::OnLogComms() {
  CZQProtoLog& log = m_link.GetCommsLog();
  if (!log.IsLogging()) {
    // Logging is switched on before StartLog and taken back if the file is in use, so the menu's
    // check mark ends up showing the true state.
    log.SetLogging(true);
    if (log.StartLog() == CZQProtoLog::Start::InUse) {
      // Another program is logging into the record file: its records stay
      // its own, and this program logs nothing.
      log.SetLogging(false);
      theApp.MessageBox(ZQFormat("The comms log \"%s\" is in use by another program.\nComms logging stays off.",
                                 log.GetPath().c_str()),
                        ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    }
    return;
  }
  // Switching off: up to EndLog nothing of the log is touched, so a cancelled chooser or a refused
  // file can simply return with logging still on.
  const auto path = ZQChooseFile(nullptr, {ZQChooserRequest::SaveFile, "", theApp.GetProfile().GetString("Folders", "BuildFilePath"),
                                           "proto.log", "All Files (*.*)|*.*", "log"});
  if (!path) return;  // logging goes on
  try {
    ZQRefuseJobDbFile(*path);
  } catch (const CZQError& e) {
    e.ReportError();
    return;  // logging goes on
  }
  // The log is closed before the dump. If the dump fails or throws, StartLog below opens it again;
  // logging is switched off only once the text has been written.
  log.EndLog();
  // The link's log holds its records until they are dumped.
  bool dumped = false;
  try {
    dumped = log.Dump(*path);
    if (!dumped) theApp.MessageBox(CZQError::File(*path, "").GetErrorMessage());
  } catch (const CZQError& e) {
    e.ReportError();
  }
  if (!dumped) {
    // Logging goes on after the kept records: nothing of the session is lost.
    log.StartLog();
    return;
  }
  log.SetLogging(false);
}

void CZQPanelShell::OnQuickUpdate(int commandId) {
  CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
  if (!doc) return;
  // The lambda fetches the job data when RunQuickUpdate calls it, not when the command starts, so
  // the document must stay open until then.
  ZQPanelCommands::RunQuickUpdate(
      m_link, commandId,
      [doc, commandId](CZQLink& link) { ZQPanelCommands::SendQuickUpdatePart(link, commandId, doc->GetJobData()); },
      std::time(nullptr));
}

void CZQPanelShell::OnDisplayStructure() {
  try {
    m_link.CheckPanelAccess();
    // The dialog shows the wait cursor while it reads the panel, and the
    // normal one while the user works in it.
    CZQDlgDispStruct dlg(GetMainWindow(), m_link);
    if (dlg.Open()) dlg.ShowModal();
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

void CZQPanelShell::OnPanelInfo() {
  try {
    CZQDlgPanelInfo dlg(GetMainWindow(), m_link);
    dlg.ShowModal();
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

bool CZQPanelShell::IsProductTypeEnabled(int productType) {
  return theApp.IsProductTypeEnabled(productType, theApp.GetBrand());
}

uint8_t CZQPanelShell::GetModel(int productType, int systemType, const CZQSCUHWInfo& hardware) {
  return CZQJobDataTransfer::PanelModel(productType, systemType, hardware);
}

// Returns 1 to go on and 0 to give up. Direct serial gives 1 with fd -1; a connected modem with
// handle 7 gives 1 with fd 7; a chosen modem without a connection, or a dialog result other than
// 1, gives 0. The modify-mode choice is stored before the modem is tested, so both routes set it.
int CZQPanelShell::Dial(int& fd) {
  // Made for each call: the main window it is parented to may have been
  // replaced since the last one.
  m_pConnectDialog = std::make_unique<CZQWxModemConnectDialog>(GetMainWindow());
  m_modem.SetDialog(m_pConnectDialog.get());
  m_modem.SetParent(GetMainWindow());
  if (m_modem.Dial() != 1) return 0;
  m_bModifyChosen = m_modem.IsDirectModification();
  fd = -1;
  // Direct serial: the link opens the configured port itself.
  if (!m_modem.IsModemChosen()) return 1;
  if (!m_modem.IsConnected()) return 0;
  fd = m_modem.GetCommHandle();
  return fd >= 0 ? 1 : 0;
}

void CZQPanelShell::RunModifyMode() {
  CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
  if (!doc) return;
  // A job 0 that was already open is not counted as made here, so a failed connection leaves it
  // alone.
  const bool scratchBefore = doc->IsJobOpen() && doc->GetOpenJobID() == 0;
  doc->OnModifyMode();
  m_bScratchMade = !scratchBefore && doc->IsJobOpen() && doc->GetOpenJobID() == 0;
}

void CZQPanelShell::OnConnectFailed() {
  if (!m_bScratchMade) return;
  // Cleared before the work starts, so a second failure report does nothing even if the deletion
  // throws.
  m_bScratchMade = false;
  CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
  try {
    CSetJob scratch(theApp.GetDatabase());
    if (scratch.OpenVersion(0, ZQ_NO_VERSION)) scratch.DeleteJob();
    scratch.Close();
    if (doc) {
      // The document moves to the last selected job after the scratch job is deleted and its
      // recordset closed. Without a stored selection it gets ZQ_NO_JOB.
      doc->SetActiveJob(static_cast<int16_t>(theApp.GetProfile().GetInt("Jobs", "LastSelected", ZQ_NO_JOB)),
                        ZQ_NO_VERSION);
      doc->RefreshAll();
    }
  } catch (const CZQError& e) {
    e.ReportError();
  } catch (const CDaoException& e) {
    CZQError::Database(e.GetError(), e.GetSource(), e.GetDescription()).ReportError();
  }
}

void CZQPanelShell::OnLinkDropped(const CZQError& error) {
  // The error is copied into the lambda because the caller's reference may be gone when the
  // user-interface thread runs it. With no application object there is nobody to show it to, and
  // it is dropped.
  if (wxTheApp) wxTheApp->CallAfter([error] { error.ReportError(); });
}

// ---- the open job's configuration password ----

std::string CZQPanelShell::GetCfgPassword() const {
  CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
  return doc ? doc->GetJobInfo().m_strCfgPassword : m_strCfgPassword;
}

void CZQPanelShell::SetCfgPassword(const std::string& text) {
  CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
  // Chooses the same string that GetCfgPassword reads. The old text is wiped first, since a plain
  // assignment could leave its characters in memory.
  std::string& kept = doc ? doc->GetJobInfo().m_strCfgPassword : m_strCfgPassword;
  ZQPasswordCode::Wipe(kept);
  kept = text;
}

bool CZQPanelShell::IsMasterReset() const {
  CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
  return doc ? doc->GetJobInfo().m_bMasterReset : m_bMasterReset;
}

// The conditional yields the flag itself, not a copy, so the assignment reaches the document's
// flag or the shell's own.
void CZQPanelShell::SetMasterReset(bool reset) {
  CZQJobDoc* doc = m_doc ? m_doc() : nullptr;
  (doc ? doc->GetJobInfo().m_bMasterReset : m_bMasterReset) = reset;
}
