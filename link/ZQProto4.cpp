/*
 * Connects a waiting message object with the slot its request was queued in. SendBlockingRequest
 * notes the pair, and a matching reply or failure clears it and reports through OnBlockingDone.
 * The message and slot change together under m_pendingLock, because a caller may give up from
 * another thread. The system mode follows the panel's records and CPUOnline, and requests are
 * refused while it is offline.
 */
#include "link/ZQProto4.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "link/ZQMsg.h"
#include "link/ZQMsgSystem.h"

CZQProto4::CZQProto4() = default;

void CZQProto4::SetSystemMode(int mode) {
  theApp.Trace("System Mode Changed: %#02x\n", mode);
  m_nSystemMode = mode;
}

// Keeps only a pointer, so the message must outlive the request or be detached first. If queueing
// fails, the pending pair stays as it was.
bool CZQProto4::SendBlockingRequest(CZQMsgBlocking* msg) {
  if (m_nSystemMode == SYSMODE_OFFLINE || !msg) return false;
  std::lock_guard<std::mutex> lock(m_pendingLock);
  const int slot = SendBlockingMsg(msg->GetRecord(), msg->GetNode(), msg->GetSendLen(), msg->GetSendData());
  if (slot < 0) return false;
  m_pPending = msg;
  m_nPendingSlot = slot;
  return true;
}

bool CZQProto4::SendCfgRequest(int request) {
  if (m_nSystemMode == SYSMODE_OFFLINE) return false;
  theApp.Trace("CZQProto4::SendCfgRequest CfgReq: %i\n", request);
  CZQMsgCfgRequest msg(static_cast<uint8_t>(request));
  return SetSystemMsg(&msg.GetRecord());
}

// Waits for a reply being copied, as BlockingMsgReply writes under the same lock.
void CZQProto4::DetachPendingMsg() {
  std::lock_guard<std::mutex> lock(m_pendingLock);
  m_pPending = nullptr;
  m_nPendingSlot = -1;
}

void CZQProto4::ProcessSystemMsg(const Record& record) {
  switch (record[REC_TYPE]) {
    case RECTYPE_STARTUP:
    case RECTYPE_SYSUPDATE:
      SetSystemMode(SYSMODE_NORMAL);
      break;
    case RECTYPE_CFGACTIVE:
      SetSystemMode(SYSMODE_CONFIG);
      break;
    default:
      break;
  }
}

void CZQProto4::BlockingMsgReply(int slot, const Record& record, const uint8_t* data, size_t length,
                                 size_t available) {
  {
    std::lock_guard<std::mutex> lock(m_pendingLock);
    CZQMsgBlocking* msg = m_pPending;
    // Only the reply to the request in flight counts: a late reply to a
    // request its caller gave up on must not reach the next one.
    if (!msg || slot != m_nPendingSlot || msg->GetRecord()[REC_TYPE] != record[REC_TYPE]) return;
    // With room 40, length 50 and 10 bytes available, an ordinary request uses 10. An event-log
    // request uses 40: 10 copied and 30 zeroed.
    const size_t room = msg->GetRecvLen();
    const uint8_t type = record[REC_TYPE];
    size_t used;
    if (type == RECTYPE_INITLOG || type == RECTYPE_GETLOGTXT || type == RECTYPE_SEEKLOG)
      used = room;  // the event-log requests always take their whole buffer
    else
      // A length field beyond the frame is not believed: only the bytes
      // that came count (a read of entries would otherwise gain zero ones).
      used = std::min({length, room, available});
    uint8_t* buffer = msg->GetRecvBuffer();
    if (buffer && used > 0) {
      // Copy what the frame holds; anything short of it is zero.
      const size_t copy = std::min(used, available);
      if (copy > 0) std::memcpy(buffer, data, copy);
      if (used > copy) std::memset(buffer + copy, 0, used - copy);
    }
    // Not limited by the buffer: 60 bytes received into room for 40 report 60 here, but 40 to
    // OnReceived.
    msg->SetReplyLength(std::min(length, available));
    msg->OnReceived(used);
    m_pPending = nullptr;
    m_nPendingSlot = -1;
  }
  // Called after the lock is released, since the handler's OnBlockingDone may call
  // DetachPendingMsg, which takes it again.
  OnBlockingDone(true);
}

void CZQProto4::BlockingMsgFail(int slot, const Record& record) {
  theApp.Trace("CZQProto4::BlockingMsgFail Type: %#02x, From task: %#02x, CPU: %#02x\n", record[REC_TYPE],
               record[REC_TASK], record[REC_SOURCE]);
  {
    std::lock_guard<std::mutex> lock(m_pendingLock);
    if (!m_pPending || slot != m_nPendingSlot || m_pPending->GetRecord()[REC_TYPE] != record[REC_TYPE]) return;
    m_pPending = nullptr;
    m_nPendingSlot = -1;
  }
  OnBlockingDone(false);
}

void CZQProto4::CPUOnline(bool commsUp, int systemMode) {
  theApp.Trace("CZQProto4::CPUOnline: bComms: %#02x, SysMode: %#02x\n", commsUp ? 1 : 0, systemMode);
  if (commsUp) {
    // Further time stamps while online must not reset requests under way.
    if (m_nSystemMode != SYSMODE_OFFLINE) return;
    int slot = -1;
    Record record{};
    {
      std::lock_guard<std::mutex> lock(m_pendingLock);
      if (m_pPending) {
        slot = m_nPendingSlot;
        record = m_pPending->GetRecord();
      }
    }
    // The old request fails before the reset, which would free its slot silently. This runs
    // outside the lock because BlockingMsgFail takes it.
    if (slot >= 0) BlockingMsgFail(slot, record);
    ResetBlockingSlots();
    SetSystemMode(systemMode);
  } else if (m_nSystemMode != SYSMODE_OFFLINE) {
    SetSystemMode(SYSMODE_OFFLINE);
  }
}
