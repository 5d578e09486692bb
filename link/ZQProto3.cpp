/*
 * Holds what this node wants to tell the panel until the panel asks for it. A query takes out one
 * item: a time change first, then the system record, then a queued blocking request, and failing
 * all these an empty message. A blocking request's slot goes from free to queued to sent, and is
 * freed again by the panel's reply or failure message, by its node going offline, or by a reset.
 * The outcome reaches the layer above through BlockingMsgReply or BlockingMsgFail.
 */
#include "link/ZQProto3.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"

CZQProto3::CZQProto3() = default;

// Overwrites whatever the caller put in these bytes. The source matters: HandleSystemMsg uses it
// to recognise this node's own records.
void CZQProto3::FillHeader(Record& record) const {
  record[0] = 0;
  record[1] = 0;
  record[REC_TASK] = ZQ_TASK_HOST;
  record[REC_SOURCE] = static_cast<uint8_t>(GetNodeAddr());
}

void CZQProto3::TraceRecord(const char* prefix, const Record& record) {
  std::string line = ZQFormat("%s%02x", prefix, record[REC_TYPE]);
  for (size_t i = 5; i <= 14; ++i) line += ZQFormat(",%02x", record[i]);
  theApp.Trace("%s\n", line.c_str());
}

bool CZQProto3::SetSystemMsg(const Record* record) {
  if (!record) {
    m_bSysMsgPending = false;
    return true;
  }
  if (m_bSysMsgPending) return false;
  m_sysRecord = *record;
  FillHeader(m_sysRecord);
  m_bSysMsgPending = true;
  return true;
}

void CZQProto3::SetTimeChange(uint32_t time) { m_nTimeChange = time; }

// Frees slots without calling BlockingMsgFail, so whoever waits for a request must be told
// beforehand, as CZQProto4::CPUOnline does.
void CZQProto3::ResetBlockingSlots() {
  for (auto& slot : m_slots) slot.state = SLOT_FREE;
  m_bSysMsgPending = false;
  m_nTimeChange = -1;
}

int CZQProto3::SendBlockingMsg(const Record& record, uint8_t node, size_t length, const uint8_t* data) {
  TraceRecord("CZQProto3::SendBlockingMsg Queuing: ", record);
  // The limit also keeps the message length within its single byte: 24 + 200 = 224.
  if (length > ZQ_BLOCK_DATA_MAX) return -1;
  for (int i = 0; i < ZQ_BLOCKING_SLOTS; ++i) {
    Slot& slot = m_slots[i];
    if (slot.state != SLOT_FREE) continue;
    slot.ownAddr = static_cast<uint8_t>(GetNodeAddr());
    slot.node = node;
    slot.length = static_cast<uint16_t>(length);
    slot.record = record;
    FillHeader(slot.record);
    if (length > 0 && data) std::memcpy(slot.data.data(), data, length);
    slot.state = SLOT_QUEUED;
    return i;
  }
  return -1;
}

// Takes the lowest queued slot, which need not be the oldest request. The slot number travels in
// byte 1, and the panel's answer is matched by it. Ten data bytes give a message of 34.
bool CZQProto3::GetNextBlockingRequest() {
  for (int i = 0; i < ZQ_BLOCKING_SLOTS; ++i) {
    Slot& slot = m_slots[i];
    if (slot.state != SLOT_QUEUED) continue;
    uint8_t* reply = TxMsg();
    reply[0] = MSG_BLKREQ;
    reply[1] = static_cast<uint8_t>(i);
    std::memcpy(reply + 2, slot.record.data(), ZQ_RECORD_SIZE);
    ZQPutBE16(reply + 22, slot.length);
    std::memcpy(reply + 24, slot.data.data(), slot.length);
    SetTxMsgLen(24 + slot.length);
    slot.state = SLOT_SENT;
    TraceRecord("CZQProto3::GetNextBlockingRequest: Sending Msg: ", slot.record);
    return true;
  }
  return false;
}

void CZQProto3::FailSlotsOfNode(uint8_t node) {
  for (int i = 0; i < ZQ_BLOCKING_SLOTS; ++i) {
    Slot& slot = m_slots[i];
    if ((slot.state != SLOT_QUEUED && slot.state != SLOT_SENT) || slot.node != node) continue;
    // The record is copied and the slot freed before the callback, which thus finds the slot ready
    // for use. A request queued under another own address is dropped without a callback.
    const Record record = slot.record;
    const bool own = slot.ownAddr == static_cast<uint8_t>(GetNodeAddr());
    slot.state = SLOT_FREE;
    if (own) BlockingMsgFail(i, record);
  }
}

bool CZQProto3::MakeQueryReply() {
  uint8_t* reply = TxMsg();
  // Taking and clearing the time in one step means it goes out once, and a DropTimeChange from
  // another thread either comes first or finds nothing left. Since -1 means none, time 0 is still
  // valid.
  if (const int64_t pending = m_nTimeChange.exchange(-1); pending >= 0) {
    const uint32_t time = static_cast<uint32_t>(pending);
    reply[0] = MSG_TIMECHG;
    ZQPutBE32(reply + 1, time);
    SetTxMsgLen(5);
    theApp.Trace("CZQProto3::MakeTimeChangeMsg - Timestamp 0x%lx\n", static_cast<unsigned long>(time));
    OnTimeChangeSent();
    return true;
  }
  if (m_bSysMsgPending) {
    reply[0] = MSG_SENDMSG;
    std::memcpy(reply + 1, m_sysRecord.data(), ZQ_RECORD_SIZE);
    SetTxMsgLen(1 + ZQ_RECORD_SIZE);
    m_bSysMsgPending = false;
    theApp.Trace("CZQProto3::MakeSystemSendMsg - MsgType %i\n", m_sysRecord[REC_TYPE]);
    OnSystemMsgSent();
    return true;
  }
  if (GetNextBlockingRequest()) return true;
  reply[0] = MSG_SENDMSG;
  SetTxMsgLen(1);
  return true;
}

bool CZQProto3::HandleSystemMsg() {
  const uint8_t* msg = RxMsg();
  const size_t len = RxMsgLen();
  switch (msg[0]) {
    case MSG_SENDMSG:
    case MSG_BUSYSEND: {
      // Only whole records count: a record cut by the message end is dropped.
      for (size_t off = 1; off + ZQ_RECORD_SIZE <= len; off += ZQ_RECORD_SIZE) {
        Record record;
        std::memcpy(record.data(), msg + off, ZQ_RECORD_SIZE);
        if (record[REC_SOURCE] == static_cast<uint8_t>(GetNodeAddr())) continue;
        // Requests to a node that went offline fail before the layer above sees the record.
        if (record[REC_TYPE] == RECTYPE_CPUOFFLINE && record[6] != 0) FailSlotsOfNode(record[REC_NODE]);
        ProcessSystemMsg(record);
      }
      SetTxMsgLen(0);
      return true;
    }
    case MSG_QUERYMSG:
    case MSG_BUSYQUERY:
      return MakeQueryReply();
    default:
      return false;
  }
}

bool CZQProto3::HandleRAMsg() { return false; }

bool CZQProto3::HandleBlockingReply() {
  const uint8_t* msg = RxMsg();
  const size_t len = RxMsgLen();
  switch (msg[0]) {
    case MSG_BLKREQ:
      // This program serves no requests.
      TxMsg()[0] = MSG_BLKFAIL;
      TxMsg()[1] = len >= 2 ? msg[1] : 0;
      SetTxMsgLen(2);
      return true;
    case MSG_BLKREPLY: {
      if (len >= 2 + ZQ_RECORD_SIZE) {
        Record shown;
        std::memcpy(shown.data(), msg + 2, ZQ_RECORD_SIZE);
        TraceRecord("CZQProto3::HandleBlockingReply: Msg: ", shown);
      }
      SetTxMsgLen(0);
      const int slotNo = len >= 2 ? msg[1] : -1;
      // A number out of range, or a slot not in the sent state, is acknowledged but otherwise
      // ignored; this covers a repeated reply, as the first one freed the slot.
      if (slotNo >= 0 && slotNo < ZQ_BLOCKING_SLOTS && m_slots[slotNo].state == SLOT_SENT) {
        Slot& slot = m_slots[slotNo];
        // The two counts may differ: a message of 34 bytes claiming 50 gives length 50 and
        // available 10. The receiver must not read past available.
        const size_t length = len >= 24 ? ZQGetBE16(msg + 22) : 0;
        const size_t available = len > 24 ? len - 24 : 0;
        const Record record = slot.record;
        slot.state = SLOT_FREE;
        BlockingMsgReply(slotNo, record, msg + 24, length, available);
      }
      return true;
    }
    case MSG_BLKFAIL: {
      SetTxMsgLen(0);
      const int slotNo = len >= 2 ? msg[1] : -1;
      if (slotNo >= 0 && slotNo < ZQ_BLOCKING_SLOTS && m_slots[slotNo].state == SLOT_SENT) {
        const Record record = m_slots[slotNo].record;
        m_slots[slotNo].state = SLOT_FREE;
        BlockingMsgFail(slotNo, record);
      }
      return true;
    }
    default:
      return false;
  }
}
