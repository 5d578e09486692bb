// System messages: sent as the pending system record in the reply to a query.
#pragma once

#include "link/ZQMsg.h"

class CZQMsgCfgRequest : public CZQMsg {
public:
  // 0 enter configuration mode, 1 leave saving to flash, 2 leave discarding.
  explicit CZQMsgCfgRequest(uint8_t request);
  uint8_t GetRequest() const { return Byte(5); }
};

class CZQMsgMemSet : public CZQMsg {
public:
  CZQMsgMemSet(uint8_t node, uint32_t address, uint32_t length, uint8_t fill);
};

class CZQMsgWipeFlash : public CZQMsg {
public:
  CZQMsgWipeFlash(uint8_t node, uint32_t address);
};

class CZQMsgExec : public CZQMsg {
public:
  CZQMsgExec(uint8_t node, uint32_t address, uint16_t flags);
};
