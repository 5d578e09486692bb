// The LED tags and LED tag lookups of the product-type-0 panel, for the
// main panel (unit "FPU") and its remote annunciator (unit "RAU"). The tags
// are a store of NUL-terminated texts named by their offsets; the tag
// lookup holds per LED (the index of the unit's LED lookup) its LED group,
// LED type and tag offset, and is the list of LEDs that the LED lists, LED
// states and LED circuit lists walk.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

// Firmware versions are compared by their upper 16 bits (major.minor).
constexpr bool ZQFirmwareBelow(int32_t firmwareVersion, int majorMinor) {
  return (firmwareVersion >> 16) < majorMinor;
}

class CZQFPURAULedTags : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQFPURAULedTags)

public:
  static constexpr int STORAGE = 9452;
  static constexpr uint16_t NO_TAG = 0xFFFF;

  virtual std::string GetUnitName() const = 0;

  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Text; }

  // Appends a text and returns its offset; CZQError 210 when it does not
  // fit (one byte always stays free), 223 for a text without a panel form.
  uint16_t AddText(const std::string& text);
  // The text at an offset.
  std::string GetText(int offset) const;

protected:
  CZQFPURAULedTags() = default;
  CZQFPURAULedTags(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                   uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
    m_nCPUNo = cpuNo;
  }
  int Capacity(int limitId) const;

private:
  uint8_t m_Text[STORAGE] = {};
};

class CZQFPULedTags : public CZQFPURAULedTags {
  ZQ_DECLARE_SERIAL(CZQFPULedTags)

public:
  CZQFPULedTags() = default;
  CZQFPULedTags(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                uint8_t systemType)
      : CZQFPURAULedTags(jobId, versionNo, productType, cpuNo, firmwareVersion, systemType) {}
  std::string GetName() const override { return "gFPULedTags"; }
  CFG_ID GetCfgID() const override { return 105; }
  int GetMaxEntries() const override;
  std::string GetUnitName() const override { return "FPU"; }
};

class CZQRAULedTags : public CZQFPURAULedTags {
  ZQ_DECLARE_SERIAL(CZQRAULedTags)

public:
  CZQRAULedTags() = default;
  CZQRAULedTags(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                uint8_t systemType)
      : CZQFPURAULedTags(jobId, versionNo, productType, cpuNo, firmwareVersion, systemType) {}
  std::string GetName() const override { return "gRAULedTags"; }
  CFG_ID GetCfgID() const override { return 113; }
  int GetMaxEntries() const override;
  std::string GetUnitName() const override { return "RAU"; }
};

struct LED_TAG_LOOKUP_ENTRY_A {
  uint8_t LedGrp[2];
  uint8_t TagOffset[2];
};
static_assert(sizeof(LED_TAG_LOOKUP_ENTRY_A) == 4);

struct LED_TAG_LOOKUP_ENTRY_B {
  uint8_t LedType;
  uint8_t LedGrp[2];
  uint8_t TagOffset[2];
};
static_assert(sizeof(LED_TAG_LOOKUP_ENTRY_B) == 5);

class CZQFPURAULedTagLookup : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQFPURAULedTagLookup)

public:
  static constexpr int STORAGE = 450;
  // The firmware from which the panel holds the 5-byte entries, V2.1.
  static constexpr int FW_TYPED_ENTRIES = 0x0201;

  virtual std::string GetUnitName() const = 0;

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetEntrySize() const override;
  size_t GetImageCapacity() const override;

  // Sets LED `index` to group `ledGrp` of type `ledType` with the tag text.
  void AddTag(int16_t ledGrp, int index, uint8_t ledType, const std::string& tag);
  // The LED group of LED `index`, -1 past the last LED.
  int GetLedGrp(int index) const;
  // Makes LED `index`'s group in the job version unless it is there (then
  // its tag and type must agree: CZQError 200); 1 when it was added.
  int ExtractTag(int index, int16_t& ledGrp) const;
  // The highest LED index plus one that the images take (the entry after
  // the last LED closes the table).
  int GetLedLimit() const;

  CZQFPURAULedTags* GetTags() const { return m_pTags; }
  bool HasTypedEntries() const { return !ZQFirmwareBelow(m_nFirmwareVersion, FW_TYPED_ENTRIES); }

protected:
  CZQFPURAULedTagLookup() = default;
  CZQFPURAULedTagLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                        CZQFPURAULedTags* tags, int32_t firmwareVersion, uint8_t systemType)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pTags(tags) {
    m_nCPUNo = cpuNo;
  }

private:
  LED_TAG_LOOKUP_ENTRY_A m_EntriesA[STORAGE] = {};
  LED_TAG_LOOKUP_ENTRY_B m_EntriesB[STORAGE] = {};
  CZQFPURAULedTags* m_pTags = nullptr;
  int32_t m_nTagsIndex = -1;
};

class CZQFPULedTagLookup : public CZQFPURAULedTagLookup {
  ZQ_DECLARE_SERIAL(CZQFPULedTagLookup)

public:
  CZQFPULedTagLookup() = default;
  CZQFPULedTagLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQFPURAULedTags* tags,
                     int32_t firmwareVersion, uint8_t systemType)
      : CZQFPURAULedTagLookup(jobId, versionNo, productType, cpuNo, tags, firmwareVersion, systemType) {}
  std::string GetName() const override { return "gFPULedTagLookup"; }
  CFG_ID GetCfgID() const override { return 104; }
  int GetMaxEntries() const override;
  std::string GetUnitName() const override { return "FPU"; }
};

class CZQRAULedTagLookup : public CZQFPURAULedTagLookup {
  ZQ_DECLARE_SERIAL(CZQRAULedTagLookup)

public:
  CZQRAULedTagLookup() = default;
  CZQRAULedTagLookup(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQFPURAULedTags* tags,
                     int32_t firmwareVersion, uint8_t systemType)
      : CZQFPURAULedTagLookup(jobId, versionNo, productType, cpuNo, tags, firmwareVersion, systemType) {}
  std::string GetName() const override { return "gRAULedTagLookup"; }
  CFG_ID GetCfgID() const override { return 112; }
  int GetMaxEntries() const override { return 430; }
  std::string GetUnitName() const override { return "RAU"; }
};
