// The hazard-zone information table of the older ZQ-6400 panels: up to six
// hazard zones with their label, settings and two special input circuits,
// then one free entry (type word 0xFFFF) that ends the list. Only structure
// archives hold it.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQFCUZoneHazardInfo : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQFCUZoneHazardInfo)

public:
  static constexpr CFG_ID FCU_HAZARD_INFOS = 211;
  static constexpr int MAX_ENTRIES = 7;
  static constexpr int ENTRY_SIZE = 55;
  static constexpr int LABEL_SIZE = 41;
  // Offsets inside an entry.
  static constexpr int TYPE = 41, CROSS_ZONE_TYPE = 43, ABORT_TYPE = 44, DELAY = 45, SOAK_DELAY = 46,
                       MAN_RELEASE_DELAY = 48, CORR5_CKT = 50, CORR6_CKT = 52, MAN_OVER_ABORT = 54;

  CZQFCUZoneHazardInfo() = default;
  CZQFCUZoneHazardInfo(int16_t jobId, int16_t versionNo, uint16_t productType)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {}

  std::string GetName() const override { return "gFCUZoneHazardInfos"; }
  CFG_ID GetCfgID() const override { return FCU_HAZARD_INFOS; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Image; }
  int GetMaxEntries() const override { return MAX_ENTRIES; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  const uint8_t* GetEntry(int index) const { return m_Image + ENTRY_SIZE * index; }

private:
  void ClearEntry(int index);

  uint8_t m_Image[MAX_ENTRIES * ENTRY_SIZE] = {};
};
