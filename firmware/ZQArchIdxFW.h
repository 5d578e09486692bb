// One index record of a firmware archive, 28 bytes, little-endian:
//    0 start (u32)        offset of the entry's first byte in the data area
//    4 end (u32)          offset of its last byte
//    8 entry type (u8)    0 firmware image, 1 download program, 0xFF end of index
//    9 system type (u8)   0 compact build, 1 large build
//   10 language (u8)      0 English, 1 French
//   11 CPU type (u8)      0 to 6, as the CPUType column of [SYSCPUTypes]
//   12 0xFF
//   13 reserved [3]
//   16 firmware version (u32)  major bits 24-31, minor 16-23, build 0-15
//   20 hardware type (u8) 0 base, 1 expansion master
//   21 reserved [3]
//   24 hardware version (u32)
// The identity (offsets 8 to 27) comes from the image file's name.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "database/archive/ZQArchIdxBase.h"

class CZQArchIdxFW : public CZQArchIdxBase {
public:
  static constexpr int kSize = 28;
  enum : uint8_t { kTypeFirmware = 0, kTypeDownload = 1, kTypeEnd = 0xFF, kAny = 0xFF };

  // The '-' separated word lists of the name fields.
  static constexpr const char* kSystemTypes = "zq7000base-zq7000big";
  static constexpr const char* kCPUTypes =
      "s500_master-sd_annun-s500_lc-hoch_lc-convckt_lc-hoch_master-conv_master";
  static constexpr const char* kLanguages = "english-french";
  static constexpr const char* kHardwareTypes = "base-expmaster";

  // One record layout: the version is ignored.
  void SetVersion(int) override {}
  int GetSize() const override { return kSize; }
  uint32_t GetStart() const override;
  void SetStart(uint32_t start) override;
  uint32_t GetEnd() const override;
  void SetEnd(uint32_t end) override;
  // All 28 bytes 0, then the entry type 0xFF.
  void SetEndMarker() override;
  uint8_t* GetData() override { return m_data.data(); }
  const uint8_t* GetData() const { return m_data.data(); }

  uint8_t GetEntryType() const { return m_data[8]; }
  uint8_t GetSystemType() const { return m_data[9]; }
  uint8_t GetLanguage() const { return m_data[10]; }
  uint8_t GetCPUType() const { return m_data[11]; }
  uint32_t GetFirmwareVersion() const;
  uint8_t GetHardwareType() const { return m_data[20]; }
  uint32_t GetHardwareVersion() const;

  // Fills offsets 8 to 27 from an image file name (folder and everything
  // from the first '.' on are ignored). A field that cannot be read is
  // CZQError 15 with the file name and the field's key ("Type",
  // "SYS_TYPE", "CPU_TYPE", "LANG_TYPE", "HWTYPE", "FWVERS", "HWVERS").
  void ParseFileName(const std::string& fileName);
  // The position of field `field` of the name in the '-' separated list;
  // an empty field or one not in the list (exact, case-sensitive) is
  // CZQError 15 with the file name and `key`.
  static int FindListIndex(const std::string& fileName, const std::string& name, int field, const char* list,
                           const char* key);

private:
  std::array<uint8_t, kSize> m_data{};
};

// "V%i.%i.%i" of a version word.
std::string ZQFormatVersion(uint32_t version);
