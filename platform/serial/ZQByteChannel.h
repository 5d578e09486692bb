// A byte stream with deadlines: what the panel protocol needs of a serial line.
#pragma once

#include <cstddef>
#include <cstdint>

class IZQByteChannel {
public:
  virtual ~IZQByteChannel() = default;
  // Reads what has arrived, up to `n` bytes, waiting at most `timeoutMs` for
  // the first byte. Returns the number of bytes read; 0 after the time-out.
  virtual size_t Read(uint8_t* buf, size_t n, int timeoutMs) = 0;
  // Writes `n` bytes, giving up after `timeoutMs`. Returns the bytes written.
  virtual size_t Write(const uint8_t* buf, size_t n, int timeoutMs) = 0;
  // Discards everything received and not yet read, and everything not yet sent.
  virtual void Purge() = 0;
};
