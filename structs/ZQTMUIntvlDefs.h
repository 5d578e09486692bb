// The interval definitions of the panel's timer unit: for each of the five
// interval types, the owning task and which ranges of the range table make
// the interval up. Built after the range table, which it fills.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQTMUIntvlRanges;

// One interval type: owner (0xFF = the product has no such type), first
// range and range count (byte-swap rule).
struct STMUIntvlDefEntry {
  uint8_t m_Owner;
  uint8_t m_FirstRange[2];
  uint8_t m_RangeCount[2];
};
static_assert(sizeof(STMUIntvlDefEntry) == 5);

class CZQTMUIntvlDefs : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQTMUIntvlDefs)

public:
  static constexpr CFG_ID TMU_INTVL_DEFS = 51;
  static constexpr int MAX_INTERVALS = 5;

  CZQTMUIntvlDefs() = default;
  CZQTMUIntvlDefs(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                  uint8_t systemType, CZQTMUIntvlRanges* ranges)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType), m_pRanges(ranges) {}

  void Serialize(CZQObjArchive& ar) override;
  void Relink(int flag, const CZQStructList& list) override;
  std::string GetName() const override { return "gTMUIntvlDefs"; }
  CFG_ID GetCfgID() const override { return TMU_INTVL_DEFS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  int GetMaxEntries() const override { return MAX_INTERVALS; }
  int GetLeastEntries() const override { return MAX_INTERVALS; }
  int GetEntrySize() const override { return sizeof(STMUIntvlDefEntry); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  CZQTMUIntvlRanges* GetRanges() const { return m_pRanges; }
  uint8_t GetOwner(int n) const { return m_Entries[n].m_Owner; }
  uint16_t GetFirstRange(int n) const { return GetWord(m_Entries[n].m_FirstRange); }
  uint16_t GetRangeCount(int n) const { return GetWord(m_Entries[n].m_RangeCount); }

private:
  // The owner of an interval type the product offers.
  uint8_t GetTypeOwner(uint8_t sysOwner) const;
  CZQTMUIntvlRanges& Ranges() const;

  STMUIntvlDefEntry m_Entries[MAX_INTERVALS] = {};
  CZQTMUIntvlRanges* m_pRanges = nullptr;
  // The range table's position in the structure list while it is archived.
  int32_t m_nRangesIndex = -1;
};
