// The tables of fixed thresholds and drift increments per obscuration step
// of the ion (1251, 1551) and photo detectors: 40 words, one per step, from
// the reference thresholds of the version's device parameter type. Fixed
// thresholds are pulse widths in timer ticks, drift increments are stored
// as they are.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CSetSYSDevThresholds;

using LCU_PW = uint8_t[2];

class CZQLCUObscurationTable : public CZQCPUStruct {
  ZQ_DECLARE_RUNTIME(CZQLCUObscurationTable)

public:
  static constexpr int LCU_MAX_OBSCURATION = 40;

  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return &m_Entries[0][0]; }
  int GetMaxEntries() const override { return LCU_MAX_OBSCURATION; }
  int GetEntrySize() const override { return sizeof(LCU_PW); }
  size_t GetImageCapacity() const override { return sizeof m_Entries; }

  // The word of an obscuration step in the PC's order.
  uint16_t GetValue(int step) const { return GetWord(m_Entries[step]); }
  // The reference column this table holds, as stored in the table.
  uint16_t ConvertRow(const CSetSYSDevThresholds& row) const;
  // Whether the column holds fixed thresholds (converted to ticks).
  virtual bool IsFixedThreshold() const = 0;

protected:
  CZQLCUObscurationTable() = default;
  CZQLCUObscurationTable(int16_t jobId, int16_t versionNo, uint8_t cpuNo)
      : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
  }
  // The table's reference column of the row.
  virtual int16_t GetColumn(const CSetSYSDevThresholds& row) const = 0;

private:
  LCU_PW m_Entries[LCU_MAX_OBSCURATION] = {};
};
