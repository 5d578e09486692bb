// The LED lists and LED states of the product-type-0 panel, for the main
// panel ("FPU") and its remote annunciator ("RAU"): one entry per LED of the
// unit, in the order of the unit's LED tag lookup. A LED list entry points
// into the unit's LED circuit lists for the LED's group and carries the
// group's queue-status bits; a LED state entry holds the group's nine state
// settings. The entry after the last LED is all zero.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFPURAULedTagLookup;

struct LED_LIST_ENTRY {
  uint8_t Words[8][2];
};
static_assert(sizeof(LED_LIST_ENTRY) == 16);

struct LED_STATE_ENTRY {
  uint8_t States[9];
};
static_assert(sizeof(LED_STATE_ENTRY) == 9);

// A structure that walks the LEDs of its unit's tag lookup.
class CZQFPURAULedTagUser : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQFPURAULedTagUser)

public:
  virtual std::string GetUnitName() const = 0;
  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  CZQFPURAULedTagLookup* GetTagLookup() const { return m_pTagLookup; }

protected:
  CZQFPURAULedTagUser() = default;
  CZQFPURAULedTagUser(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                      uint8_t systemType, uint8_t cpuNo, CZQFPURAULedTagLookup* tagLookup)
      : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pTagLookup(tagLookup) {
    m_nCPUNo = cpuNo;
  }
  CZQFPURAULedTagLookup& TagLookup() const;
  // The group of LED i, -1 past the last LED.
  int LedGrp(int i) const;
  // The highest LED index the image takes plus one (the entry after the
  // last LED stays inside the image).
  int LedLimit(int storage) const { return std::min(GetMaxEntries() + 2, storage - 1); }

  CZQFPURAULedTagLookup* m_pTagLookup = nullptr;
  int32_t m_nTagLookupIndex = -1;
};

class CZQFPURAULedList : public CZQFPURAULedTagUser {
  ZQ_DECLARE_RUNTIME(CZQFPURAULedList)

public:
  static constexpr int STORAGE = 450;
  static constexpr int OFFSET_WORDS = 7;

  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetEntrySize() const override { return sizeof(LED_LIST_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  void SetListOffsets(int index, const std::array<uint16_t, OFFSET_WORDS>& offsets);
  uint16_t GetListOffset(int index, int word) const;
  uint16_t GetWordAt(int index, int word) const { return GetWord(m_Entries[index].Words[word]); }

protected:
  CZQFPURAULedList() = default;
  CZQFPURAULedList(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQFPURAULedTagLookup* tagLookup)
      : CZQFPURAULedTagUser(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM, cpuNo, tagLookup) {}

private:
  LED_LIST_ENTRY m_Entries[STORAGE] = {};
};

class CZQFPULedList : public CZQFPURAULedList {
  ZQ_DECLARE_SERIAL(CZQFPULedList)

public:
  CZQFPULedList() = default;
  CZQFPULedList(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQFPURAULedTagLookup* tagLookup)
      : CZQFPURAULedList(jobId, versionNo, cpuNo, tagLookup) {}
  std::string GetName() const override { return "gFPULedList"; }
  CFG_ID GetCfgID() const override { return 88; }
  int GetMaxEntries() const override { return 450; }
  std::string GetUnitName() const override { return "FPU"; }
};

class CZQRAULedList : public CZQFPURAULedList {
  ZQ_DECLARE_SERIAL(CZQRAULedList)

public:
  CZQRAULedList() = default;
  CZQRAULedList(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQFPURAULedTagLookup* tagLookup)
      : CZQFPURAULedList(jobId, versionNo, cpuNo, tagLookup) {}
  std::string GetName() const override { return "gRAULedList"; }
  CFG_ID GetCfgID() const override { return 97; }
  int GetMaxEntries() const override { return 430; }
  std::string GetUnitName() const override { return "RAU"; }
};

class CZQFPURAULedState : public CZQFPURAULedTagUser {
  ZQ_DECLARE_RUNTIME(CZQFPURAULedState)

public:
  static constexpr int STORAGE = 450;

  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetEntrySize() const override { return sizeof(LED_STATE_ENTRY); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  const LED_STATE_ENTRY& GetEntry(int i) const { return m_Entries[i]; }

protected:
  CZQFPURAULedState() = default;
  CZQFPURAULedState(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQFPURAULedTagLookup* tagLookup)
      : CZQFPURAULedTagUser(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM, cpuNo, tagLookup) {}

private:
  LED_STATE_ENTRY m_Entries[STORAGE] = {};
};

class CZQFPULedState : public CZQFPURAULedState {
  ZQ_DECLARE_SERIAL(CZQFPULedState)

public:
  CZQFPULedState() = default;
  CZQFPULedState(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQFPURAULedTagLookup* tagLookup)
      : CZQFPURAULedState(jobId, versionNo, cpuNo, tagLookup) {}
  std::string GetName() const override { return "gFPULedState"; }
  CFG_ID GetCfgID() const override { return 87; }
  int GetMaxEntries() const override { return 450; }
  std::string GetUnitName() const override { return "FPU"; }
};

class CZQRAULedState : public CZQFPURAULedState {
  ZQ_DECLARE_SERIAL(CZQRAULedState)

public:
  CZQRAULedState() = default;
  CZQRAULedState(int16_t jobId, int16_t versionNo, uint8_t cpuNo, CZQFPURAULedTagLookup* tagLookup)
      : CZQFPURAULedState(jobId, versionNo, cpuNo, tagLookup) {}
  std::string GetName() const override { return "gRAULedState"; }
  CFG_ID GetCfgID() const override { return 96; }
  int GetMaxEntries() const override { return 430; }
  std::string GetUnitName() const override { return "RAU"; }
};
