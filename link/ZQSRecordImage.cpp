/*
 * Motorola S-record text is turned into address-ordered work for a download: checked data records
 * first, then packets of adjoining bytes. Load reads the file and gives its text to Parse, which
 * clears the previous image and passes each line to ParseLine. Plan only reads the stored records,
 * so it can be called repeatedly for different targets. Format errors are thrown as CZQError with
 * the line, and a failed Parse leaves the records before that line in place.
 */
#include "link/ZQSRecordImage.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "core/ZQError.h"
#include "core/ZQInputFile.h"

namespace {

// The values are positional and must follow the order in which MemoryMap declares its fields.
const CZQSRecordImage::MemoryMap kMaps[2] = {
    {0x00023FFF, 0x00050000, 3, 0x00010000, 0x00024000, 0x0003FFFF, 0x000BF000},
    {0x0003F7FF, 0x00090000, 4, 0x00010000, 0x0003F800, 0x0003F800, 0x00090000},
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads `digits` hex digits at `pos`; false when any is missing.
bool ReadHex(const std::string& line, size_t& pos, int digits, uint32_t& value) {
  // Each digit shifts the value by four bits: "1F" gives 1, then 16 + 15 = 31. On failure pos
  // stays at the offending digit and value is partial, so callers must test the result.
  value = 0;
  for (int i = 0; i < digits; ++i, ++pos) {
    if (pos >= line.size()) return false;
    const int d = HexDigit(line[pos]);
    if (d < 0) return false;
    value = (value << 4) | static_cast<uint32_t>(d);
  }
  return true;
}

}  // namespace

const CZQSRecordImage::MemoryMap* CZQSRecordImage::GetMemoryMap(int index) {
  return index == 0 || index == 1 ? &kMaps[index] : nullptr;
}

void CZQSRecordImage::Load(const std::string& path) {
  if (::access(path.c_str(), R_OK) != 0) throw CZQError(10, path, "");
  // No FIFO, device or file past the bound of a record file is read.
  const std::vector<uint8_t> bytes = ZQReadRegularFile(path, kZQSRecordMaxFileSize);
  Parse(std::string(bytes.begin(), bytes.end()), path);
}

void CZQSRecordImage::Parse(const std::string& text, const std::string& path) {
  m_strPath = path;
  m_records.clear();
  m_nStart = -1;
  m_nFileSize = static_cast<long>(text.size());
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find('\n', begin);
    // The offset just past the line and its newline: in "ab\ncd" the two lines get 3 and 5. A
    // final newline yields no extra empty line, which matters because ParseLine rejects empty
    // ones.
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ParseLine(line, static_cast<long>(next));
    begin = next;
  }
}

void CZQSRecordImage::ParseLine(const std::string& line, long filePos) {
  const auto bad = [&] { return CZQError(11, m_strPath, line); };
  if (line.size() > static_cast<size_t>(kMaxLine) || line.size() < 2 || line[0] != 'S') throw bad();
  if (line[1] != '3' && line[1] != '7') return;  // other records are not used
  size_t pos = 2;
  uint32_t count = 0, address = 0, check = 0;
  // The count covers what follows it: four address bytes, the data and one checksum byte, hence at
  // least 5.
  if (!ReadHex(line, pos, 2, count) || count < 5 || !ReadHex(line, pos, 8, address)) throw bad();
  // The checksum is the inverted low byte of this sum. For "S70500010000F9" the sum is 5 + 1 = 6,
  // its inverse is F9, and the start address is 0x10000.
  uint32_t sum = count + (address >> 24) + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
  if (line[1] == '7') {
    if (count != 5 || !ReadHex(line, pos, 2, check) || ((~sum) & 0xFF) != check) throw bad();
    m_nStart = static_cast<long>(address);
    return;
  }
  if (address > kMaxAddress) throw bad();
  Record rec;
  rec.address = address;
  rec.line = line;
  rec.filePos = filePos;
  for (uint32_t i = 0; i < count - 5; ++i) {
    uint32_t b = 0;
    if (!ReadHex(line, pos, 2, b)) throw bad();
    rec.data.push_back(static_cast<uint8_t>(b));
    sum += b;
  }
  if (!ReadHex(line, pos, 2, check) || ((~sum) & 0xFF) != check) throw bad();
  // Stored only once the checksum matches, so a bad line never leaves half a record behind.
  m_records.push_back(std::move(rec));
}

std::vector<CZQSRecordImage::Packet> CZQSRecordImage::Plan(bool intoFlash, bool writeFlash, int memIndex) const {
  const MemoryMap* map = intoFlash ? GetMemoryMap(memIndex) : nullptr;
  if (intoFlash && !map)
    throw CZQError(ZQERR_INVALID_VALUE, "CZQSRecordImage::Plan", "memory map " + std::to_string(memIndex));
  // Without a map the 64-bit maximum can never be exceeded by a 32-bit address, so the branch for
  // passing the limit is not taken.
  uint64_t limit = map ? map->flashLimit : UINT64_MAX;
  uint32_t offset = map ? map->flashBase : 0;
  bool flash = intoFlash || writeFlash;
  bool inWorkMemory = false;

  std::vector<Packet> packets;
  Packet packet;
  uint32_t last = 0;
  auto flush = [&] {
    if (!packet.data.empty()) packets.push_back(packet);
    packet.data.clear();
  };
  for (const Record& rec : m_records) {
    for (size_t i = 0; i < rec.data.size(); ++i) {
      const uint32_t at = rec.address + static_cast<uint32_t>(i);
      // A packet ends at a gap in the addresses, at the limit or when full. Closing it before the
      // switch below keeps flash and work memory out of one packet.
      if (!packet.data.empty() && (at != last + 1 || at > limit || packet.data.size() >= kMaxPacket)) flush();
      if (at > limit) {
        // The first byte past the flash limit moves the plan to work memory, once and for good:
        // later bytes use the work offset whatever their address. Passing the new limit as well is
        // an error.
        if (!map || inWorkMemory) throw CZQError(11, m_strPath, rec.line);
        limit = map->fillEnd;
        offset = map->workBase;
        flash = false;
        inWorkMemory = true;
        if (at > limit) throw CZQError(11, m_strPath, rec.line);
      }
      if (packet.data.empty()) {
        packet.address = at + offset;
        packet.flash = flash;
      }
      packet.data.push_back(rec.data[i]);
      // Overwritten with each byte, so a packet carries the position after the last record it took
      // data from, even if that record continues in the next packet.
      packet.filePos = rec.filePos;
      last = at;
    }
  }
  // The last packet has no following byte to close it.
  flush();
  return packets;
}
