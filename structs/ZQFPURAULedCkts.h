// The LED circuit lists of the product-type-0 panel, for the main panel
// ("FPU") and its remote annunciator ("RAU"): a pool of lists of 16-bit
// values (input circuits, output circuits, manual-control groups, proving
// groups, common-control statuses), each ended by 0xFFFF and named by the
// index of its first word. Word 0 is the empty list. Identical lists of one
// kind are stored once. The LED list of the unit holds the offsets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "structs/ZQFPURAULedList.h"

class CZQFPURAULedCkts : public CZQFPURAULedTagUser {
  ZQ_DECLARE_RUNTIME(CZQFPURAULedCkts)

public:
  static constexpr int STORAGE = 6000;
  static constexpr uint16_t END_OF_LIST = 0xFFFF;
  enum Kind { INPUTS, OUTPUTS, MAN_CTRL, PROVING, COM_CTRL, KINDS };

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_Words; }

  // Finishes the list written at [entry count, end) and returns its offset
  // (0 for an empty list, the earlier copy's offset for a list of the kind
  // already stored).
  uint16_t AddList(int end, Kind kind);

  uint16_t GetValue(int n) const { return GetWord(m_Words[n]); }
  CZQFPURAULedList* GetLedList() const { return m_pLedList; }

protected:
  CZQFPURAULedCkts() = default;
  CZQFPURAULedCkts(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQFPURAULedList* ledList,
                   CZQFPURAULedTagLookup* tagLookup, uint8_t systemType)
      : CZQFPURAULedTagUser(jobId, versionNo, productType, NO_FIRMWARE, systemType, cpuNo, tagLookup),
        m_pLedList(ledList) {}
  int Capacity(int limitId) const;

private:
  CZQFPURAULedList& LedList() const;

  uint8_t m_Words[STORAGE][2] = {};
  CZQFPURAULedList* m_pLedList = nullptr;
  int32_t m_nLedListIndex = -1;
  // The offsets of the lists of each kind, in the order they were stored;
  // used while building only.
  std::vector<uint16_t> m_Offsets[KINDS];
};

class CZQFPULedCkts : public CZQFPURAULedCkts {
  ZQ_DECLARE_SERIAL(CZQFPULedCkts)

public:
  CZQFPULedCkts() = default;
  CZQFPULedCkts(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQFPURAULedList* ledList,
                CZQFPURAULedTagLookup* tagLookup, uint8_t systemType)
      : CZQFPURAULedCkts(jobId, versionNo, productType, cpuNo, ledList, tagLookup, systemType) {}
  std::string GetName() const override { return "gFPULedCkts"; }
  CFG_ID GetCfgID() const override { return 89; }
  int GetMaxEntries() const override;
  std::string GetUnitName() const override { return "FPU"; }
};

class CZQRAULedCkts : public CZQFPURAULedCkts {
  ZQ_DECLARE_SERIAL(CZQRAULedCkts)

public:
  CZQRAULedCkts() = default;
  CZQRAULedCkts(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, CZQFPURAULedList* ledList,
                CZQFPURAULedTagLookup* tagLookup, uint8_t systemType)
      : CZQFPURAULedCkts(jobId, versionNo, productType, cpuNo, ledList, tagLookup, systemType) {}
  std::string GetName() const override { return "gRAULedCkts"; }
  CFG_ID GetCfgID() const override { return 98; }
  int GetMaxEntries() const override;
  std::string GetUnitName() const override { return "RAU"; }
};
