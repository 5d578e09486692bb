// System messages and blocking requests: records the panel sends, the one
// pending system record and time change this node has to send, and the eight
// blocking-request slots.
#pragma once

#include <array>
#include <atomic>
#include <optional>

#include "link/ZQProto2.h"

class CZQProto3 : public CZQProto2 {
public:
  using Record = std::array<uint8_t, ZQ_RECORD_SIZE>;

  enum SlotState : uint8_t { SLOT_FREE = 0, SLOT_RESERVED = 1, SLOT_QUEUED = 2, SLOT_SENT = 3 };

  CZQProto3();

  // Stores the record as the pending system record (header bytes filled in);
  // false while one is pending. Null clears the pending record (true).
  virtual bool SetSystemMsg(const Record* record);
  // The time goes out in the next reply to a query.
  virtual void SetTimeChange(uint32_t time);
  // A pending time change that has not gone out stays with the program.
  void DropTimeChange() { m_nTimeChange = -1; }
  virtual void ProcessSystemMsg(const Record& record) = 0;
  // Frees every slot and drops the pending record and time change.
  virtual void ResetBlockingSlots();
  // Queues a request: the slot number, or -1 when no slot is free or the data
  // is longer than 200 bytes.
  virtual int SendBlockingMsg(const Record& record, uint8_t node, size_t length, const uint8_t* data);
  // The panel's reply to the request of `slot` (whose record is given): `data`
  // holds `available` bytes of the frame, `length` is the reply's own count.
  virtual void BlockingMsgReply(int slot, const Record& record, const uint8_t* data, size_t length,
                                size_t available) = 0;
  virtual void BlockingMsgFail(int slot, const Record& record) = 0;
  virtual void OnSystemMsgSent() {}
  // The pending time change went out to the panel.
  virtual void OnTimeChangeSent() {}

  SlotState GetSlotState(int slot) const { return m_slots[slot].state; }
  bool HasPendingSystemMsg() const { return m_bSysMsgPending; }

protected:
  bool HandleSystemMsg() override;
  bool HandleRAMsg() override;
  bool HandleBlockingReply() override;

private:
  struct Slot {
    uint8_t ownAddr = 0;
    uint8_t node = 0;
    SlotState state = SLOT_FREE;
    Record record{};
    uint16_t length = 0;
    std::array<uint8_t, ZQ_BLOCK_DATA_MAX> data{};
  };

  bool MakeQueryReply();
  bool GetNextBlockingRequest();
  void FailSlotsOfNode(uint8_t node);
  void TraceRecord(const char* prefix, const Record& record);
  void FillHeader(Record& record) const;

  Record m_sysRecord{};
  bool m_bSysMsgPending = false;
  // Set and dropped by the handler's commands, taken by the worker.
  std::atomic<int64_t> m_nTimeChange{-1};
  std::array<Slot, ZQ_BLOCKING_SLOTS> m_slots{};
};
