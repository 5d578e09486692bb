// Memory messages: writing working memory or flash of a CPU, reading memory.
#pragma once

#include "link/ZQMsg.h"

// The length is held only in the message word at 14, from which GetSendLen reads it back, so one
// message carries at most 65535 bytes.
class CZQMsgWriteMem : public CZQMsgBlocking {
public:
  CZQMsgWriteMem(uint8_t node, uint32_t address, const uint8_t* data, uint16_t length);

  const uint8_t* GetSendData() const override { return m_pData; }
  size_t GetSendLen() const override { return Word(14); }
  uint32_t GetAddress() const { return Long(6); }

protected:
  // Lets a derived class use the same layout under another record type.
  CZQMsgWriteMem(uint8_t type, uint8_t node, uint32_t address, const uint8_t* data, uint16_t length);

private:
  const uint8_t* m_pData;
};

class CZQMsgWriteFlash : public CZQMsgWriteMem {
public:
  CZQMsgWriteFlash(uint8_t node, uint32_t address, const uint8_t* data, uint16_t length);
};

// Offers the caller's buffer as the receive buffer; it must hold `length` bytes and outlive the
// exchange.
class CZQMsgReadMem : public CZQMsgBlocking {
public:
  CZQMsgReadMem(uint8_t node, uint32_t address, uint8_t* buffer, uint16_t length);

  uint8_t* GetRecvBuffer() override { return m_pBuffer; }
  size_t GetRecvLen() const override { return Word(14); }
  uint32_t GetAddress() const { return Long(6); }

private:
  uint8_t* m_pBuffer;
};
