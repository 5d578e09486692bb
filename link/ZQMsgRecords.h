// Records other nodes send, decoded for the comms-log dump.
#pragma once

#include "link/ZQMsg.h"

// Each getter reads its field from the message bytes when called; nothing is decoded beforehand.
class CZQMsgIPEvent : public CZQMsg {
public:
  using CZQMsg::CZQMsg;
  uint8_t GetCktType() const { return Byte(5); }
  uint16_t GetCktNo() const { return Word(6); }
};

// Starts with the same two fields as CZQMsgIPEvent and adds words at 8 and 10.
class CZQMsgIPStat : public CZQMsg {
public:
  using CZQMsg::CZQMsg;
  uint8_t GetCktType() const { return Byte(5); }
  uint16_t GetCktNo() const { return Word(6); }
  uint16_t GetStatus() const { return Word(8); }
  uint16_t GetMask() const { return Word(10); }
};

// Carries the old and the new state together, so a dump needs no earlier record to show the
// change.
class CZQMsgStatChg : public CZQMsg {
public:
  using CZQMsg::CZQMsg;
  uint8_t GetCktType() const { return Byte(5); }
  uint16_t GetCktNo() const { return Word(6); }
  uint16_t GetOldState() const { return Word(8); }
  uint16_t GetNewState() const { return Word(10); }
  uint8_t GetProcType() const { return Byte(12); }
};

class CZQMsgTrouble : public CZQMsg {
public:
  using CZQMsg::CZQMsg;
  uint8_t GetCode() const { return Byte(5); }
  // Any nonzero byte counts as active, not just 1.
  bool IsActive() const { return Byte(6) != 0; }
  uint8_t GetSeverity() const { return Byte(7); }
  uint32_t GetInfo() const { return Long(8); }
  uint8_t GetNodeNo() const { return Byte(12); }
};

class CZQMsgCPUState : public CZQMsg {
public:
  using CZQMsg::CZQMsg;
};
