// A firmware archive (type 0, extension "zq7"): every firmware image of one
// firmware release, each described by a CZQArchIdxFW record whose identity
// comes from the image file's name. All images carry the same firmware
// version. The archive is stored encoded (see the .cpp); the container
// reads a plain private copy.
//
// Entry numbers travel in one byte (0xFF meaning none) through the upgrade
// plans, so an archive may hold at most kMaxEntries entries; an index with
// more is refused with CZQError 14, as is any other damage of the index.
#pragma once

#include <cstdint>
#include <string>

#include "database/archive/ZQArchBase.h"
#include "firmware/ZQArchIdxFW.h"

class CZQFirmwareFile : public CZQArchBase {
public:
  static constexpr uint8_t kArchiveType = 0;
  static constexpr int kMaxEntries = 254;

  CZQFirmwareFile() = default;
  // An archive still being written is abandoned: nothing is left under its
  // name (the base's rule). Writers finish with Close.
  ~CZQFirmwareFile() override = default;

  int IndexValidate() override;
  bool IsEnciphered() const override { return true; }
  CZQArchIdxBase* GetIndex() override { return &m_index; }
  uint8_t GetArchiveType() const override { return kArchiveType; }

  // Adds the image file at `path` as the next entry; its identity is parsed
  // from the file name (CZQError 15), file errors are CZQError 13. An image
  // whose firmware version differs from the first entry's, or one past
  // kMaxEntries, is CZQError 13 with the image's path: the archive keeps
  // only entries its reader accepts.
  void AddEntry(const std::string& path);
  // Reads index record n; the record stays valid until the next index read.
  const CZQArchIdxFW& GetEntry(int n);
  // The current index record.
  const CZQArchIdxFW& GetFWIndex() const { return m_index; }
  // The firmware version of entry 0.
  uint32_t GetFirmwareVersion();
  // The first entry that matches every key (0xFF in a byte key, 0xFFFFFFFF
  // as hardware version: any); hardware versions are compared on their upper
  // 16 bits (major and minor). -1 when none matches.
  int FindEntry(uint8_t entryType, uint8_t systemType, uint8_t cpuType, uint8_t language, uint8_t hardwareType,
                uint32_t hardwareVersion);

  // The stored encoding of an archive's bytes: byte i of the file is the
  // plain byte XOR ZQFirmwareArchiveMask(i). Applying it twice gives the
  // plain bytes back.
  static void Encode(uint8_t* data, size_t size, uint64_t offset);

protected:
  CZQPosixFile MakePlainCopy(const std::string& path) override;
  void EncipherInPlace(CZQPosixFile& file) override;

private:
  CZQArchIdxFW m_index;
  uint32_t m_nFirmwareVersion = 0;  // of the first entry written
};
