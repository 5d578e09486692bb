// Event-log messages: open a log, seek in it, read event texts.
#pragma once

#include <array>
#include <string>

#include "link/ZQMsg.h"

// Opens log `log` of the panel; the reply tells how many events it holds.
class CZQMsgInitLog : public CZQMsgBlocking {
public:
  static constexpr size_t kReplyLen = 6;

  CZQMsgInitLog(uint8_t node, uint8_t log);

  uint8_t GetNode() const override { return 0; }
  uint8_t* GetRecvBuffer() override { return m_reply.data(); }
  size_t GetRecvLen() const override { return kReplyLen; }

  uint16_t GetWord0() const { return ZQGetBE16(&m_reply[0]); }
  uint16_t GetLogCount() const { return ZQGetBE16(&m_reply[2]); }
  // 0: success; the preset 0xFFFF stays when no reply came.
  uint16_t GetStatus() const { return ZQGetBE16(&m_reply[4]); }
  // Whether the panel's reply reached the status word (a shorter one is a
  // failure, whatever the zero-filled buffer reads).
  bool HasStatus() const { return GetReplyLength() >= kReplyLen; }

protected:
  CZQMsgInitLog(uint8_t type, uint8_t node, uint8_t log);

private:
  std::array<uint8_t, kReplyLen> m_reply{0, 0, 0, 0, 0xFF, 0xFF};
};

// Moves the log's read position to event `index`.
class CZQMsgSeekLog : public CZQMsgInitLog {
public:
  CZQMsgSeekLog(uint8_t node, uint8_t log, uint16_t index);
};

// Reads event texts: `direction` 0 next, 1 previous.
class CZQMsgGetLogTxt : public CZQMsgBlocking {
public:
  static constexpr size_t kReplyLen = 134;
  static constexpr size_t kTextLen = 128;

  CZQMsgGetLogTxt(uint8_t node, uint8_t log, uint8_t count, uint8_t direction);

  uint8_t GetNode() const override { return 0; }
  uint8_t* GetRecvBuffer() override { return m_reply.data(); }
  size_t GetRecvLen() const override { return kReplyLen; }
  void OnReceived(size_t length) override;

  int GetEvents() const { return m_nEvents; }
  uint16_t GetStatus() const { return ZQGetBE16(&m_reply[4]); }
  bool HasStatus() const { return GetReplyLength() >= 6; }
  // The 128 text bytes as the panel sent them.
  const uint8_t* GetTextBytes() const { return m_reply.data() + 6; }
  // The event text: the 128 text bytes up to the first zero byte (8-bit
  // characters as the panel sent them).
  std::string GetText() const;

private:
  std::array<uint8_t, kReplyLen> m_reply{};
  int m_nEvents = 0;
};
