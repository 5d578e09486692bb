/*
 * Builds the messages that open an event log, seek in it and read its texts. A text reply is a
 * six-byte head, ending in the status word, followed by the text.
 */
#include "link/ZQMsgLog.h"

#include <algorithm>

CZQMsgInitLog::CZQMsgInitLog(uint8_t node, uint8_t log) : CZQMsgInitLog(RECTYPE_INITLOG, node, log) {}

CZQMsgInitLog::CZQMsgInitLog(uint8_t type, uint8_t node, uint8_t log) : CZQMsgBlocking(type) {
  PutByte(5, node);
  PutByte(6, log);
}

CZQMsgSeekLog::CZQMsgSeekLog(uint8_t node, uint8_t log, uint16_t index)
    : CZQMsgInitLog(RECTYPE_SEEKLOG, node, log) {
  PutWord(7, index);
}

CZQMsgGetLogTxt::CZQMsgGetLogTxt(uint8_t node, uint8_t log, uint8_t count, uint8_t direction)
    : CZQMsgBlocking(RECTYPE_GETLOGTXT) {
  PutByte(5, node);
  PutByte(6, log);
  PutByte(7, count);
  PutByte(8, direction);
  m_reply[4] = 0xFF;
  m_reply[5] = 0xFF;
}

void CZQMsgGetLogTxt::OnReceived(size_t length) {
  // The length test keeps the unsigned subtraction from wrapping. A full 134-byte reply gives 1
  // event, a shorter one 0.
  m_nEvents = length >= 6 ? static_cast<int>((length - 6) / kTextLen) : 0;
}

std::string CZQMsgGetLogTxt::GetText() const {
  const auto begin = m_reply.begin() + 6;
  const auto end = std::find(begin, m_reply.end(), uint8_t{0});
  return std::string(begin, end);
}
