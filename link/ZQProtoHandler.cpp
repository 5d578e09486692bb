#include "link/ZQProtoHandler.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "link/ZQMsg.h"

namespace {

// The worker serves the panel's polls at once: it asks for real-time
// scheduling, or failing that a raised priority. Neither is required.
void RaiseWorkerPriority() {
  sched_param param{};
  param.sched_priority = sched_get_priority_min(SCHED_FIFO);
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return;
  // Linux keeps the nice value per thread: this raises the worker only.
  if (setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -10) != 0)
    theApp.Trace("CZQProtoHandler: running at normal priority\n");
}

}  // namespace

CZQProtoHandler::CZQProtoHandler() = default;

CZQProtoHandler::~CZQProtoHandler() {
  if (m_thread.joinable()) {
    m_bQuit = true;
    m_thread.join();
  }
}

// ---- caller's thread -------------------------------------------------------

void CZQProtoHandler::StartUp() { StartUp(theApp.GetProfile().GetString("Link", "Port")); }

void CZQProtoHandler::StartUp(const std::string& portName) {
  if (m_bRunning) {
    ZQASSERT(!m_bRunning);
    return;
  }
  if (m_thread.joinable()) m_thread.join();
  m_strPort = portName;
  m_bQuit = false;

  Lock lock(m_lock);
  m_error.Clear();
  m_failure.Clear();
  m_bFailureTaken = false;
  const uint64_t gen = HandOver(LINKCMD_START, 0, nullptr);
  m_bRunning = true;
  m_thread = std::thread(&CZQProtoHandler::Run, this);
  const ZQLinkTimeouts& t = GetTimeoutSets();
  theApp.Trace("CZQProtoHandler::StartUp thread ID: %#08lx, Prority: %i\n",
               static_cast<unsigned long>(m_thread.native_handle()), sched_get_priority_min(SCHED_FIFO));
  const int wait = IsCommsLogging() ? t.startWaitLogging : HasModemHandle() ? t.startWaitModem : t.startWait;
  if (WaitEvent(lock, gen, wait) && m_bRunning) return;
  CancelCmd(LINKCMD_START);
  if (m_error.GetCode() != 0) throw CZQError(m_error);
  throw CZQError(ZQERR_LINK_ESTABLISH, "", "");
}

void CZQProtoHandler::Stop(bool normal) {
  if (m_bRunning) SendCmd(normal ? LINKCMD_STOP : LINKCMD_STOP_TIMEOUT);
  if (!m_bRunning && m_thread.joinable()) m_thread.join();
}

bool CZQProtoHandler::SendCmd(int cmd, uint32_t arg) { return Exchange(cmd, arg, nullptr); }

bool CZQProtoHandler::SendCmd(int cmd, CZQMsg& msg) { return Exchange(cmd, 0, &msg); }

uint64_t CZQProtoHandler::HandOver(int cmd, uint32_t arg, CZQMsg* msg) {
  m_nArg = arg;
  m_pMsg = msg;
  m_nCmd = cmd;
  return ++m_nCmdGen;
}

bool CZQProtoHandler::Exchange(int cmd, uint32_t arg, CZQMsg* msg) {
  theApp.Trace("CZQProtoHandler::SendCmd: %d\n", cmd);
  Lock lock(m_lock);
  // One command at a time: also a command handed over and not yet taken up.
  if (m_nStatus == LINK_BUSY || m_nCmd != LINKCMD_NONE)
    throw CZQError(ZQERR_LINK_BUSY, std::to_string(m_nCmd != LINKCMD_NONE ? m_nCmd : cmd), "");
  const bool stop = (cmd == LINKCMD_STOP || cmd == LINKCMD_STOP_TIMEOUT);
  if (m_nStatus == LINK_OFFLINE && !stop) throw CZQError(ZQERR_LINK_NOT_ACTIVE, "", "");
  if (stop && !m_bRunning) return true;
  // A worker that failed is closing the port: nothing it is handed runs.
  if (!stop && m_failure.GetCode() != 0) {
    m_bFailureTaken = true;
    throw CZQError(m_failure);
  }

  m_error.Clear();
  const uint64_t gen = HandOver(cmd, arg, msg);
  const ZQLinkTimeouts& t = GetTimeoutSets();
  if (WaitEvent(lock, gen, IsCommsLogging() ? t.cmdWaitLogging : t.cmdWait)) {
    if (m_error.GetCode() == 0) return true;
    throw CZQError(m_error);
  }
  CancelCmd(cmd);
  throw CZQError(ZQERR_COMMAND_TIMEOUT, std::to_string(cmd), "");
}

bool CZQProtoHandler::WaitEvent(Lock& lock, uint64_t gen, int ms) {
  theApp.Trace("CZQProtoHandler::WaitEvent WAITING...\n");
  const bool got =
      m_event.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_nDoneGen >= gen; });
  theApp.Trace(got ? "CZQProtoHandler::WaitEvent ... GOT IT!\n" : "CZQProtoHandler::WaitEvent  ... TIMEOUT!\n");
  return got;
}

void CZQProtoHandler::CancelCmd(int cmd) {
  theApp.Trace("CZQProtoHandler::CancelCmd Cmd = %i\n", cmd);
  const bool leaveSaving = (m_nCmd == LINKCMD_CFG_REQUEST && m_nArg == CFGREQ_LEAVE_SAVE);
  // A time the caller gives up on is not set later behind its back.
  if (m_nCmd == LINKCMD_SET_TIME) DropTimeChange();
  SetStatus(-1, false);
  m_nCmd = LINKCMD_NONE;
  m_pMsg = nullptr;
  // The caller gives up: a late reply must not reach its message.
  DetachPendingMsg();
  if (leaveSaving) SetTimeOuts(GetTimeoutSets().normal);
}

void CZQProtoHandler::ClearPendingRequest() {
  std::lock_guard<std::mutex> lock(m_lock);
  DetachPendingMsg();
}

void CZQProtoHandler::RequestConfig(int request) {
  if (request == CFGREQ_LEAVE_SAVE) SetTimeOuts(GetTimeoutSets().leaveSaving);
  try {
    SendCmd(LINKCMD_CFG_REQUEST, static_cast<uint32_t>(request));
  } catch (const CZQError&) {
    if (request == CFGREQ_LEAVE_SAVE) SetTimeOuts(GetTimeoutSets().normal);
    throw;
  }
}

void CZQProtoHandler::SetExternalBus(bool external) {
  if (m_nStatus != LINK_OFFLINE) return;
  theApp.Trace("CZQProtoHandler::SetExternalBus interfacing to %s bus\n", external ? "External" : "Internal");
  SetExternalBusFlag(external);
}

std::string CZQProtoHandler::GetStatisticsText() const {
  const ZQLinkStatistics s = GetStatistics();
  return ZQFormat(
      "Messages sent: \t%d\nMessages rcvd: \t%d\nTX timeouts: \t%d\nRX timeouts: \t%d\nRX char timeouts: "
      "\t%d\nRX msg timeouts: \t%d\nChecksum errors: \t%d\nRX char errors: \t%d\nComms down cnt: \t%d\nlast "
      "offline trb: \t%d\n",
      static_cast<int>(s.msgsSent), static_cast<int>(s.msgsRcvd), s.txTimeouts, s.rxTimeouts, s.rxCharTimeouts,
      s.rxMsgTimeouts, s.checksumErrors, s.rxCharErrors, static_cast<int>(s.commsDownCount), s.lastOfflineCode);
}

void CZQProtoHandler::ShowStatistics() {
  theApp.MessageBox(GetStatisticsText(), ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
}

// ---- shared, m_lock held ---------------------------------------------------

void CZQProtoHandler::SetStatus(int status, bool signal) {
  if (status < 0) {
    const int mode = m_nLastMode;
    status = mode == SYSMODE_CONFIG ? LINK_CONFIG : mode == SYSMODE_NORMAL ? LINK_ONLINE : LINK_OFFLINE;
  }
  theApp.Trace("CZQProtoHandler::SetStatus %i\n", status);
  m_nStatus = status;
  if (signal) {
    theApp.Trace("CZQProtoHandler::SetStatus SIGNALLING...\n");
    m_nDoneGen = m_nCmdGen;
    m_event.notify_all();
  }
}

void CZQProtoHandler::CmdDone(int cmd, bool success, bool signal) {
  theApp.Trace("CZQProtoHandler::CmdDone Cmd %i m_Cmd %i\n", cmd, m_nCmd);
  if (cmd == LINKCMD_CFG_REQUEST && m_nLastMode != SYSMODE_CONFIG) SetTimeOuts(GetTimeoutSets().normal);
  if (m_nStatus != LINK_BUSY || cmd != m_nCmd) {
    theApp.Trace("*** CZQProtoHandler::CmdDone Ignoring Cmd %i waiting for %i\n", cmd, m_nCmd);
    return;
  }
  if (!success) {
    m_error = CZQError(ZQERR_COMMAND_ERROR, std::to_string(cmd), "");
    GoOffline(OFFLINE_CMD_FAILED);
    // The status follows at once: the link is out of step with the panel
    // until it synchronises again.
    m_nLastMode = GetSystemMode();
  }
  // Whatever ended the command, its message is no longer written to.
  if (cmd == LINKCMD_SEND_MSG) DetachPendingMsg();
  m_nCmd = LINKCMD_NONE;
  m_pMsg = nullptr;
  SetStatus(-1, signal);
}

// ---- worker thread ---------------------------------------------------------

void CZQProtoHandler::OnSystemMsgSent() {
  Lock lock(m_lock);
  if (m_nCmd == LINKCMD_SEND_SYSMSG) CmdDone(LINKCMD_SEND_SYSMSG, true, true);
}

void CZQProtoHandler::OnTimeChangeSent() {
  Lock lock(m_lock);
  if (m_nCmd == LINKCMD_SET_TIME) CmdDone(LINKCMD_SET_TIME, true, true);
}

void CZQProtoHandler::OnBlockingDone(bool success) {
  Lock lock(m_lock);
  CmdDone(LINKCMD_SEND_MSG, success, true);
}

void CZQProtoHandler::CheckCmd() {
  Lock lock(m_lock);
  if (m_nStatus == LINK_BUSY || m_nCmd == LINKCMD_NONE) return;
  theApp.Trace("CZQProtoHandler::CheckCmd executing cmd %i\n", m_nCmd);
  SetStatus(LINK_BUSY, false);
  switch (m_nCmd) {
    case LINKCMD_SEND_MSG:
      if (!SendBlockingRequest(dynamic_cast<CZQMsgBlocking*>(m_pMsg))) CmdDone(LINKCMD_SEND_MSG, false, true);
      break;
    case LINKCMD_CFG_REQUEST:
      if (!SendCfgRequest(static_cast<int>(m_nArg & 0xFF))) CmdDone(LINKCMD_CFG_REQUEST, false, true);
      break;
    case LINKCMD_SET_TIME:
      // Done once the time went out to the panel: a link that fails before
      // the panel asks for it has set no clock.
      SetTimeChange(m_nArg);
      break;
    case LINKCMD_SEND_SYSMSG:
      if (!m_pMsg || !SetSystemMsg(&m_pMsg->GetRecord())) CmdDone(LINKCMD_SEND_SYSMSG, false, true);
      break;
    default:
      break;  // stopping: the loop ends it
  }
}

void CZQProtoHandler::CheckStatus() {
  const int mode = GetSystemMode();
  Lock lock(m_lock);
  if (mode == m_nLastMode) return;
  theApp.Trace("CZQProtoHandler::CheckStatus from %#02x to %#02x\n", m_nLastMode.load(), mode);
  m_nLastMode = mode;
  if (m_nStatus != LINK_BUSY) SetStatus(-1, false);
  switch (m_nCmd) {
    case LINKCMD_NONE:
    case LINKCMD_STOP:
    case LINKCMD_STOP_TIMEOUT:
      // Stopping is not failed by the panel's mode: the worker ends anyway.
      break;
    case LINKCMD_CFG_REQUEST: {
      const bool enter = (m_nArg == CFGREQ_ENTER);
      CmdDone(LINKCMD_CFG_REQUEST, enter ? mode == SYSMODE_CONFIG : mode == SYSMODE_NORMAL, true);
      break;
    }
    case LINKCMD_START:
      if (mode == SYSMODE_NORMAL) CmdDone(LINKCMD_START, true, true);
      break;
    default:
      CmdDone(m_nCmd, false, true);
      break;
  }
}

void CZQProtoHandler::Run() {
  theApp.Trace("CZQProtoHandler::Run Starting CZQProtoHandler...\n");
  m_bRunning = true;
  RaiseWorkerPriority();
  bool quiet = false;
  try {
    OpenPort(m_strPort);
    {
      Lock lock(m_lock);
      SetStatus(LINK_BUSY, false);
      m_nLastMode = SYSMODE_OFFLINE;
    }
    if (HasModemHandle())
      SetTimeOuts(GetTimeoutSets().modem);
    else
      DetectBaudRate();
    for (;;) {
      {
        Lock lock(m_lock);
        if (m_nCmd == LINKCMD_STOP || m_bQuit) break;
      }
      const uint16_t flags = ReceiveFrame();
      if (flags & FRAMEERR_RX_TMOUT) {
        theApp.Trace("CZQProtoHandler::Run RX Timeout\n");
        Lock lock(m_lock);
        // A silent line ends a worker that was asked to stop without error.
        if (m_nCmd == LINKCMD_STOP_TIMEOUT || m_nCmd == LINKCMD_STOP || m_bQuit) {
          quiet = true;
          break;
        }
        throw CZQError(ZQERR_COMM_TIMEOUT, "", "");
      }
      ProcessResyncMsg();
      CheckStatus();
      CheckCmd();
    }
    if (!quiet) {
      Lock lock(m_lock);
      quiet = (m_nCmd == LINKCMD_STOP) || m_bQuit;
    }
  } catch (const CZQError& e) {
    Lock lock(m_lock);
    m_error = m_failure = e;
  } catch (const std::exception& e) {
    theApp.Trace("CZQProtoHandler::Run exception: %s\n", e.what());
    Lock lock(m_lock);
    m_error = m_failure = CZQError(ZQERR_LINK_NOT_ACTIVE, "", "");
  }
  ClosePort();

  CZQError dropped;
  bool report = false;
  {
    Lock lock(m_lock);
    const int noted = m_nStatus;
    // Nobody waits for the error when no command was under way (nor when
    // a caller was refused with it).
    report = !quiet && !m_bQuit && noted != LINK_BUSY && m_nCmd == LINKCMD_NONE && !m_bFailureTaken;
    // A command handed over and not completed never ran: its caller gets
    // the worker's error, never a success.
    const bool stopping = m_nCmd == LINKCMD_STOP || m_nCmd == LINKCMD_STOP_TIMEOUT;
    if (m_nCmd != LINKCMD_NONE && !stopping && m_error.GetCode() == 0)
      m_error = m_failure.GetCode() != 0 ? m_failure : CZQError(ZQERR_LINK_NOT_ACTIVE, "", "");
    m_nLastMode = SYSMODE_OFFLINE;
    m_bRunning = false;
    // A command handed over and not completed ends with the worker.
    m_nCmd = LINKCMD_NONE;
    m_pMsg = nullptr;
    DetachPendingMsg();
    SetStatus(LINK_OFFLINE, true);
    if (report) {
      if (m_error.GetCode() == 0) m_error = CZQError(ZQERR_LINK_NOT_ACTIVE, "", "");
      dropped = m_error;
    }
  }
  if (report) {
    theApp.Trace("CZQProtoHandler::Run link dropped: %s\n", dropped.GetErrorMessage().c_str());
    if (m_pEvents) m_pEvents->OnLinkDropped(dropped);
  }
  theApp.Trace("CZQProtoHandler::Run Exiting\n");
}
