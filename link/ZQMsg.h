// Panel messages: one 20-byte application record the program sends, and for
// blocking messages the buffer the panel's reply goes into. Multi-byte fields
// of the record are big-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "link/ZQLinkDefs.h"

class CZQMsg {
public:
  using Record = std::array<uint8_t, ZQ_RECORD_SIZE>;

  // A record of `type`, every other byte 0.
  explicit CZQMsg(uint8_t type);
  // A copy of a record received from the panel.
  explicit CZQMsg(const Record& received) : m_rec(received) {}
  virtual ~CZQMsg() = default;

  const Record& GetRecord() const { return m_rec; }
  uint8_t GetType() const { return m_rec[REC_TYPE]; }

protected:
  void PutByte(size_t at, uint8_t v) { m_rec[at] = v; }
  void PutWord(size_t at, uint16_t v) { ZQPutBE16(&m_rec[at], v); }
  void PutLong(size_t at, uint32_t v) { ZQPutBE32(&m_rec[at], v); }
  uint8_t Byte(size_t at) const { return m_rec[at]; }
  uint16_t Word(size_t at) const { return ZQGetBE16(&m_rec[at]); }
  uint32_t Long(size_t at) const { return ZQGetBE32(&m_rec[at]); }

  Record m_rec{};
};

// A request the panel answers with a blocking reply (types 0x80 and above).
// The object and the buffers it names must outlive the command that sends it.
class CZQMsgBlocking : public CZQMsg {
public:
  using CZQMsg::CZQMsg;

  // The node the request is for (its requests fail when that CPU goes offline).
  virtual uint8_t GetNode() const { return Byte(REC_NODE); }
  // The data sent after the record.
  virtual const uint8_t* GetSendData() const { return nullptr; }
  virtual size_t GetSendLen() const { return 0; }
  // Where the reply goes and how many bytes it may hold.
  virtual uint8_t* GetRecvBuffer() { return nullptr; }
  virtual size_t GetRecvLen() const { return 0; }
  // Called after `length` reply bytes have been copied.
  virtual void OnReceived(size_t length) {}
  // How many reply bytes the panel really sent (set before OnReceived;
  // replies of a forced length are zero-filled beyond it).
  void SetReplyLength(size_t received) { m_nReplyLen = received; }
  size_t GetReplyLength() const { return m_nReplyLen; }

private:
  size_t m_nReplyLen = 0;
};
