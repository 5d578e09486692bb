// The protocol engine of the panel link: starts and stops the link worker
// thread, which alone reads and writes the port, and hands it one command at a
// time from the caller's thread. Failures come back as CZQError thrown in the
// caller's thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "core/ZQError.h"
#include "link/ZQLinkEvents.h"
#include "link/ZQProto4.h"

class CZQMsg;

class CZQProtoHandler : public CZQProto4 {
public:
  CZQProtoHandler();
  ~CZQProtoHandler() override;

  // Starts the worker on the port of profile value Link/Port (or the one
  // given) and waits until the panel is online in normal mode. Throws the
  // worker's error, or 106 when the panel did not come online in time.
  void StartUp();
  void StartUp(const std::string& portName);
  // Ends the worker: at once (normal), or once the panel falls silent.
  void Stop(bool normal = true);
  // Hands a command to the worker and waits for it. Throws 100 while the link
  // is down, 103 while another command is under way, 104 when the command
  // failed, 105 when it did not complete in time.
  bool SendCmd(int cmd, uint32_t arg = 0);
  // Commands 3 (a blocking message) and 6 (a system message). The message
  // must stay alive until the call returns.
  bool SendCmd(int cmd, CZQMsg& msg);
  // Enters (0) or leaves configuration mode saving (1) or discarding (2).
  void RequestConfig(int request);
  // Forgets a blocking request a failed command left pending, under the
  // engine's lock (the event readers call it after a link error).
  void ClearPendingRequest();
  // Selects the external bus (9600 baud, node 63); only while the link is down.
  void SetExternalBus(bool external);
  void ShowStatistics();
  std::string GetStatisticsText() const;

  int GetStatus() const { return m_nStatus.load(); }
  bool IsRunning() const { return m_bRunning.load(); }
  const std::string& GetPortName() const { return m_strPort; }
  // Where a link that drops while idle is reported (not owned; may be null).
  void SetLinkEvents(IZQLinkEvents* events) { m_pEvents = events; }

protected:
  void OnSystemMsgSent() override;
  void OnTimeChangeSent() override;
  void OnBlockingDone(bool success) override;

private:
  using Lock = std::unique_lock<std::mutex>;

  void Run();
  void CheckCmd();
  void CheckStatus();
  // The rest need m_lock held.
  void CmdDone(int cmd, bool success, bool signal);
  void CancelCmd(int cmd);
  void SetStatus(int status, bool signal);
  bool WaitEvent(Lock& lock, uint64_t gen, int ms);
  uint64_t HandOver(int cmd, uint32_t arg, CZQMsg* msg);
  bool Exchange(int cmd, uint32_t arg, CZQMsg* msg);

  mutable std::mutex m_lock;
  std::condition_variable m_event;
  uint64_t m_nCmdGen = 0;   // hand-over number of the current command
  uint64_t m_nDoneGen = 0;  // hand-over number last completed
  int m_nCmd = LINKCMD_NONE;
  uint32_t m_nArg = 0;
  CZQMsg* m_pMsg = nullptr;
  CZQError m_error;
  CZQError m_failure;           // what ended the worker, once it failed
  bool m_bFailureTaken = false;  // a caller was refused with it

  std::atomic<int> m_nStatus{LINK_OFFLINE};
  std::atomic<bool> m_bRunning{false};
  std::atomic<bool> m_bQuit{false};
  std::atomic<int> m_nLastMode{SYSMODE_OFFLINE};
  std::string m_strPort;
  std::thread m_thread;
  IZQLinkEvents* m_pEvents = nullptr;
};
