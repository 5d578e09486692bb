// The ion 1551 detectors' fixed alarm thresholds per obscuration step.
#pragma once

#include <string>

#include "structs/ZQLCUObscurationTable.h"

// Tells the base table which column to read and that its values need scaling; the base class holds
// the words and does the building and dumping.
class CZQLCUIon1551FixedThreshold : public CZQLCUObscurationTable {
  ZQ_DECLARE_SERIAL(CZQLCUIon1551FixedThreshold)

public:
  static constexpr CFG_ID LCU_ION1551FIX = 71;

  CZQLCUIon1551FixedThreshold() = default;
  CZQLCUIon1551FixedThreshold(int16_t jobId, int16_t versionNo, uint8_t cpuNo) : CZQLCUObscurationTable(jobId, versionNo, cpuNo) {}

  std::string GetName() const override { return "gLCUIon1551FixedThreshold"; }
  CFG_ID GetCfgID() const override { return LCU_ION1551FIX; }
  // True selects the tick conversion in ConvertRow: 3000 gives 1572, as the fraction of 1572.864
  // is dropped.
  bool IsFixedThreshold() const override { return true; }

protected:
  int16_t GetColumn(const CSetSYSDevThresholds& row) const override;
};
