// What a configuration structure needs of the panel link and of the
// structure display dialog: the link moves table images to and from a
// panel CPU; the text sink receives the hexadecimal lines of HexDump.
#pragma once

#include <cstdint>
#include <string>

class CZQDlgAbort;

// The one-byte configuration structure id under which a table travels.
using CFG_ID = uint8_t;

class IZQStructLink {
public:
  virtual ~IZQStructLink() = default;
  // Sends `entries` entries of `entrySize` bytes from `data`, starting at
  // panel entry `firstEntry`; the panel's capacity for the id must cover
  // `entriesToCheck` (negative: not tested). Blocks; errors are CZQError.
  virtual void SendData(int cpu, CFG_ID id, const uint8_t* data, int entries, int entrySize,
                        int entriesToCheck, int firstEntry, CZQDlgAbort* dlg) = 0;
  // Reads up to `maxEntries` entries from panel entry `firstEntry` on into
  // `buffer`; `count` receives the number of entries read. Blocks; errors
  // are CZQError.
  virtual void GetData(int cpu, CFG_ID id, uint8_t* buffer, int maxEntries, int entrySize,
                       int& count, int firstEntry, CZQDlgAbort* dlg) = 0;
};

class IZQTextSink {
public:
  virtual ~IZQTextSink() = default;
  virtual void AppendText(const std::string& text) = 0;
};
