// One index record of an archive: where an entry's gzip stream lies in the
// data area (start and end, end inclusive) and what the entry is. Each
// archive type has its own record layouts, selected by the index version
// (equal to the header version).
#pragma once

#include <cstdint>

class CZQArchIdxBase {
public:
  virtual ~CZQArchIdxBase() = default;

  virtual void SetVersion(int version) = 0;
  // The record size of the current version.
  virtual int GetSize() const = 0;
  virtual uint32_t GetStart() const = 0;
  virtual void SetStart(uint32_t start) = 0;
  virtual uint32_t GetEnd() const = 0;
  virtual void SetEnd(uint32_t end) = 0;
  // Makes the record the end record of the index.
  virtual void SetEndMarker() = 0;
  // The record's bytes, GetSize() of them, for reading and writing.
  virtual uint8_t* GetData() = 0;
};
