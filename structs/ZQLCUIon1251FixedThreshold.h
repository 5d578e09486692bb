// The ion 1251 detectors' fixed alarm thresholds per obscuration step.
#pragma once

#include <string>

#include "structs/ZQLCUObscurationTable.h"

// Selects the column, id and name for a table that the base class builds, stores and dumps; the
// kind of value chosen here decides whether the column is scaled.
class CZQLCUIon1251FixedThreshold : public CZQLCUObscurationTable {
  ZQ_DECLARE_SERIAL(CZQLCUIon1251FixedThreshold)

public:
  static constexpr CFG_ID LCU_ION1251FIX = 69;

  CZQLCUIon1251FixedThreshold() = default;
  CZQLCUIon1251FixedThreshold(int16_t jobId, int16_t versionNo, uint8_t cpuNo) : CZQLCUObscurationTable(jobId, versionNo, cpuNo) {}

  std::string GetName() const override { return "gLCUIon1251FixedThreshold"; }
  CFG_ID GetCfgID() const override { return LCU_ION1251FIX; }
  // True sends the value through ConvertRow's scaling: 2000 is stored as 2000 * 524288 / 1000000 =
  // 1048.
  bool IsFixedThreshold() const override { return true; }

protected:
  int16_t GetColumn(const CSetSYSDevThresholds& row) const override;
};
