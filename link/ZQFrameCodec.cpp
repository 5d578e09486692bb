/*
 * Turns a stream of line bytes into checked frames, builds the line bytes of a frame, and looks
 * for two known frame shapes in raw bytes. Feed undoes the ESC doubling and passes the data bytes
 * to Store, which takes the message length from byte 2 and reports when the last checksum byte is
 * in. The checksum width should change only between frames, since Store reads it both when the
 * header completes and at the end.
 */
#include "link/ZQFrameCodec.h"

#include "core/ZQConfigApp.h"

void CZQFrameDecoder::Reset() {
  m_bInFrame = false;
  m_bEscape = false;
  m_nPos = 0;
  m_nChkPos = ZQ_FRAME_SIZE;
  m_nEnd = ZQ_FRAME_SIZE;
}

void CZQFrameDecoder::StartFrame(uint8_t c) {
  m_bInFrame = true;
  m_bEscape = false;
  m_nPos = 0;
  m_nChkPos = ZQ_FRAME_SIZE;
  m_nEnd = ZQ_FRAME_SIZE;
  m_nSum = 0;
  Store(c);
}

CZQFrameDecoder::Result CZQFrameDecoder::Store(uint8_t c) {
  if (m_nPos >= ZQ_FRAME_SIZE) {  // cannot happen: the end mark lies inside
    Reset();
    return MORE;
  }
  // The running sum stops at the checksum. Until the header is complete m_nChkPos is
  // ZQ_FRAME_SIZE, so the header bytes are summed too.
  if (m_nPos < m_nChkPos) m_nSum = static_cast<uint16_t>(m_nSum + c);
  m_buf[m_nPos++] = c;
  if (m_nPos == ZQ_FRAME_HEADER) {
    m_nChkPos = ZQ_FRAME_HEADER + m_buf[2];
    m_nEnd = m_bLong ? m_nChkPos + 1 : m_nChkPos;
  }
  // m_nEnd is the index of the last checksum byte: with byte 2 = 5 and the Short checksum it is
  // header + 5, and the frame is complete once header + 6 bytes are stored.
  if (m_nPos <= m_nEnd) return MORE;

  m_bInFrame = false;
  m_bEscape = false;
  m_nCalcSum = static_cast<uint16_t>(0u - m_nSum);
  m_nRecvSum = m_buf[m_nChkPos];
  if (m_bLong) m_nRecvSum = static_cast<uint16_t>(m_nRecvSum | (m_buf[m_nChkPos + 1] << 8));
  // A sum of 0x0123 gives 0xFEDD, of which Short compares only 0xDD.
  const uint16_t calc = m_bLong ? m_nCalcSum : static_cast<uint16_t>(m_nCalcSum & 0xFF);
  if (calc == m_nRecvSum) return FRAME_OK;
  theApp.Trace("CZQProto0::HandleRxChar: Chksum error: Msg  %#06x, calculated %#06x\n", m_nRecvSum, calc);
  return FRAME_BAD_CHECKSUM;
}

CZQFrameDecoder::Result CZQFrameDecoder::Feed(uint8_t c) {
  if (!m_bInFrame) {
    if (!m_bEscape) {
      m_bEscape = (c == ZQ_ESC);
      return MORE;
    }
    StartFrame(c);
    return MORE;
  }
  if (!m_bEscape) {
    if (c == ZQ_ESC) {
      m_bEscape = true;
      return MORE;
    }
    return Store(c);
  }
  if (c == ZQ_ESC) {
    m_bEscape = false;
    return Store(c);
  }
  // ESC followed by anything else: the frame is abandoned, a new one starts.
  StartFrame(c);
  return MORE;
}

uint16_t ZQFrameChecksum(const uint8_t* frame) {
  const size_t n = ZQ_FRAME_HEADER + frame[2];
  uint16_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum = static_cast<uint16_t>(sum + frame[i]);
  return static_cast<uint16_t>(0u - sum);
}

std::vector<uint8_t> ZQEncodeFrame(const uint8_t* frame, bool txLong) {
  const size_t n = ZQ_FRAME_HEADER + frame[2];
  const uint16_t sum = ZQFrameChecksum(frame);
  std::vector<uint8_t> out;
  out.reserve(2 * (n + 2) + 1);
  out.push_back(ZQ_ESC);
  // The leading ESC skips put: doubled, it would read as a data byte inside a running frame.
  auto put = [&out](uint8_t b) {
    out.push_back(b);
    if (b == ZQ_ESC) out.push_back(b);
  };
  for (size_t i = 0; i < n; ++i) put(frame[i]);
  put(static_cast<uint8_t>(sum & 0xFF));
  if (txLong) put(static_cast<uint8_t>(sum >> 8));
  return out;
}

namespace {

constexpr int ANY = -1;

// Walks the data once; see ZQFindBaudPattern.
bool FindPattern(const uint8_t* data, size_t n, const int* pattern, size_t length) {
  size_t pos = 0;
  uint16_t sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = data[i];
    if (pattern[pos] != ANY && pattern[pos] != c) {
      pos = 0;
      sum = 0;
      continue;
    }
    if (pos > 0) sum = static_cast<uint16_t>(sum + c);
    if (++pos < length) continue;
    // Both checksum bytes must lie inside the data. The sum leaves out the ESC: after ESC 01 02 00
    // it is 3, so the next two bytes must be FD FF.
    if (i + 2 < n) {
      const uint16_t check = static_cast<uint16_t>(data[i + 1] | (data[i + 2] << 8));
      if (static_cast<uint16_t>(check + sum) == 0) return true;
    }
    pos = 0;
    sum = 0;
  }
  return false;
}

}  // namespace

int ZQFindBaudPattern(const uint8_t* data, size_t n) {
  static constexpr int kSpv[] = {ZQ_ESC, ANY, ANY, 0x00};
  static constexpr int kCmdQry[] = {ZQ_ESC, ANY, ANY, 0x01, ANY};
  if (FindPattern(data, n, kSpv, std::size(kSpv))) return 1;
  if (FindPattern(data, n, kCmdQry, std::size(kCmdQry))) return 2;
  return 0;
}
