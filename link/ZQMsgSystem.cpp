/*
 * Builds system messages from fixed byte positions. Each field starts where the last one ends: the
 * four-byte address at 6 puts the length at 10, and that puts the fill byte at 14.
 */
#include "link/ZQMsgSystem.h"

CZQMsgCfgRequest::CZQMsgCfgRequest(uint8_t request) : CZQMsg(RECTYPE_CFGREQ) { PutByte(5, request); }

CZQMsgMemSet::CZQMsgMemSet(uint8_t node, uint32_t address, uint32_t length, uint8_t fill)
    : CZQMsg(RECTYPE_MEMSET) {
  PutByte(5, node);
  PutLong(6, address);
  PutLong(10, length);
  PutByte(14, fill);
}

CZQMsgWipeFlash::CZQMsgWipeFlash(uint8_t node, uint32_t address) : CZQMsg(RECTYPE_WIPEFLASH) {
  PutByte(5, node);
  PutLong(6, address);
}

CZQMsgExec::CZQMsgExec(uint8_t node, uint32_t address, uint16_t flags) : CZQMsg(RECTYPE_EXEC) {
  PutByte(5, node);
  PutLong(6, address);
  PutWord(10, flags);
}
