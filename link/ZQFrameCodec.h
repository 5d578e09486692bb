// Framing of the panel's serial protocol: ESC-started frames with doubled ESC
// bytes and a 16-bit two's-complement checksum, sent whole (Long) or as its
// low byte (Short).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/ZQLinkDefs.h"

// The receive state machine, fed one line byte at a time.
class CZQFrameDecoder {
public:
  // Leaves any frame; the next ESC + byte starts one.
  void Reset();
  void SetLongChecksum(bool rxLong) { m_bLong = rxLong; }
  bool IsLongChecksum() const { return m_bLong; }

  enum Result { MORE, FRAME_OK, FRAME_BAD_CHECKSUM };
  Result Feed(uint8_t c);

  // The frame buffer: header, message, checksum bytes as received.
  const uint8_t* Frame() const { return m_buf.data(); }
  uint8_t* Frame() { return m_buf.data(); }
  // Checksum of the last completed frame: as received and as calculated
  // (only the low bytes count with the Short checksum).
  uint16_t ReceivedChecksum() const { return m_nRecvSum; }
  uint16_t CalculatedChecksum() const { return m_nCalcSum; }

private:
  void StartFrame(uint8_t c);
  Result Store(uint8_t c);

  std::array<uint8_t, ZQ_FRAME_SIZE> m_buf{};
  bool m_bLong = false;
  bool m_bInFrame = false;
  bool m_bEscape = false;
  size_t m_nPos = 0;
  size_t m_nChkPos = ZQ_FRAME_SIZE;
  size_t m_nEnd = ZQ_FRAME_SIZE;
  uint16_t m_nSum = 0;
  uint16_t m_nRecvSum = 0;
  uint16_t m_nCalcSum = 0;
};

// The checksum of a frame's header and message: sum + checksum = 0 mod 65536.
uint16_t ZQFrameChecksum(const uint8_t* frame);

// The line bytes of the frame in `frame` (header and message; the checksum is
// calculated): ESC, then every byte with 0x1B doubled, the checksum's low byte
// and, when `txLong`, its high byte.
std::vector<uint8_t> ZQEncodeFrame(const uint8_t* frame, bool txLong);

// Searches bytes read at a candidate speed for a whole frame the panel sends
// while it looks for nodes. Returns 1 for a poll (SPV) frame, 2 for a query
// command, 0 when neither is there.
int ZQFindBaudPattern(const uint8_t* data, size_t n);
