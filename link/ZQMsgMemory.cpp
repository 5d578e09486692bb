/*
 * Lays out the memory messages with the node at byte 5, the address at 6 and the length at 14.
 * Writing flash and writing memory differ only in the record type.
 */
#include "link/ZQMsgMemory.h"

CZQMsgWriteMem::CZQMsgWriteMem(uint8_t node, uint32_t address, const uint8_t* data, uint16_t length)
    : CZQMsgWriteMem(RECTYPE_WRITEMEM, node, address, data, length) {}

// Keeps the pointer, not the bytes, so the caller's data must stay valid until sent.
CZQMsgWriteMem::CZQMsgWriteMem(uint8_t type, uint8_t node, uint32_t address, const uint8_t* data,
                               uint16_t length)
    : CZQMsgBlocking(type), m_pData(data) {
  PutByte(5, node);
  PutLong(6, address);
  PutWord(14, length);
}

CZQMsgWriteFlash::CZQMsgWriteFlash(uint8_t node, uint32_t address, const uint8_t* data, uint16_t length)
    : CZQMsgWriteMem(RECTYPE_WRITEFLASH, node, address, data, length) {}

CZQMsgReadMem::CZQMsgReadMem(uint8_t node, uint32_t address, uint8_t* buffer, uint16_t length)
    : CZQMsgBlocking(RECTYPE_READMEM), m_pBuffer(buffer) {
  PutByte(5, node);
  PutLong(6, address);
  PutWord(14, length);
}
