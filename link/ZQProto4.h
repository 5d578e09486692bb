// Ties blocking requests to the messages that wait for them, follows the
// panel's system mode, and handles the panel coming online and going offline.
#pragma once

#include <atomic>
#include <mutex>

#include "link/ZQProto3.h"

class CZQMsgBlocking;

class CZQProto4 : public CZQProto3 {
public:
  CZQProto4();

  // Queues the message's request; false while the panel is offline or when
  // it cannot be queued. The message becomes the pending one.
  bool SendBlockingRequest(CZQMsgBlocking* msg);
  // Makes a configuration request (0 enter, 1 leave saving, 2 leave
  // discarding) the pending system record.
  bool SendCfgRequest(int request);

  virtual void SetSystemMode(int mode);
  virtual int GetSystemMode() const { return m_nSystemMode; }

  void CPUOnline(bool commsUp, int systemMode) override;
  void ProcessSystemMsg(const Record& record) override;
  void BlockingMsgReply(int slot, const Record& record, const uint8_t* data, size_t length,
                        size_t available) override;
  void BlockingMsgFail(int slot, const Record& record) override;

protected:
  // The pending request completed (true) or failed (false).
  virtual void OnBlockingDone(bool success) = 0;
  // Forgets the pending message: nothing is written into it any more. Safe
  // from any thread.
  void DetachPendingMsg();

private:
  std::atomic<int> m_nSystemMode{SYSMODE_OFFLINE};
  // The request in flight and its slot; guarded by m_pendingLock, since the
  // caller may give up on it from its own thread.
  std::mutex m_pendingLock;
  CZQMsgBlocking* m_pPending = nullptr;
  int m_nPendingSlot = -1;
};
