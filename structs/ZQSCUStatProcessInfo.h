// How the panel processes each system status: one byte per status number
// with the version's [StatusFlags] (bit 4 Silenceable, bit 5 2ndStage,
// bit 7 EnableRqd). A status the job's product offers that has no row has
// the default flags (CSetStatusFlags::DEFAULT_FLAGS), any other status 0.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUStatProcessInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUStatProcessInfo)

public:
  static constexpr CFG_ID SCU_STAT_PROC_INF = 38;
  static constexpr int MAX_ENTRIES = 56;
  static constexpr uint8_t SILENCEABLE = 0x10;
  static constexpr uint8_t SECOND_STAGE = 0x20;
  static constexpr uint8_t ENABLE_RQD = 0x80;

  CZQSCUStatProcessInfo() = default;
  CZQSCUStatProcessInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                        uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gSCUStatProcessInfo"; }
  CFG_ID GetCfgID() const override { return SCU_STAT_PROC_INF; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Entries; }
  int GetMaxEntries() const override;
  // A byte per status the product counts.
  int GetLeastEntries() const override { return GetMaxEntries(); }
  void CheckRecordHeader() const override { RequireLimits(m_nSystemType); }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

private:
  // The statuses of [SYSStatusTypes] that the job's product offers.
  std::set<int> OfferedStatuses() const;

  uint8_t m_Entries[MAX_ENTRIES] = {};
};
