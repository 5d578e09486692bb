// A firmware image of Motorola S-records, read and checked whole before
// anything reaches a panel, and the packets an upload of it sends: data of
// consecutive S3 records in packets of at most 200 contiguous bytes, placed
// through the panel's memory map when the image goes into flash.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZQFirmwareUtil.h"  // the bounds of a record file

class CZQSRecordImage {
public:
  // One S3 record: its address, data, line text and the file position after it.
  struct Record {
    uint32_t address = 0;
    std::vector<uint8_t> data;
    std::string line;
    long filePos = 0;
  };
  // One write of an upload.
  struct Packet {
    uint32_t address = 0;  // on the panel (offset applied)
    bool flash = false;    // WriteFlash, else WriteMem
    std::vector<uint8_t> data;
    long filePos = 0;      // of the line that completed it
  };
  // A row of the panel's memory map (memory index 0 or 1).
  struct MemoryMap {
    uint32_t flashLimit;
    uint32_t flashBase;
    uint32_t sectors;
    uint32_t sectorSize;
    uint32_t fillStart;
    uint32_t fillEnd;
    uint32_t workBase;
  };
  static constexpr int kMaxLine = static_cast<int>(kZQSRecordMaxLine);
  static constexpr size_t kMaxPacket = 200;
  static constexpr uint32_t kMaxAddress = 0xFFFFF;

  // The map row of `index`; null for an index other than 0 and 1.
  static const MemoryMap* GetMemoryMap(int index);

  // Reads the file: CZQError 10 when it cannot be opened or read, 11 (path,
  // line) for a malformed, out-of-range or unknown record.
  void Load(const std::string& path);
  // Reads the text as the file's content (the path names it in errors).
  void Parse(const std::string& text, const std::string& path);

  // The packets of an upload: into flash through map row `memIndex`, else
  // unplaced to flash (writeFlash) or memory. CZQError 11 for a record the
  // map has no room for.
  std::vector<Packet> Plan(bool intoFlash, bool writeFlash, int memIndex) const;

  const std::vector<Record>& GetRecords() const { return m_records; }
  // The S7 start address, -1 without one.
  long GetStartAddress() const { return m_nStart; }
  long GetFileSize() const { return m_nFileSize; }
  const std::string& GetPath() const { return m_strPath; }

private:
  void ParseLine(const std::string& line, long filePos);

  std::string m_strPath;
  std::vector<Record> m_records;
  long m_nStart = -1;
  long m_nFileSize = 0;
};
