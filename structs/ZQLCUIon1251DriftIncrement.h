// The ion 1251 detectors' drift increments per obscuration step.
#pragma once

#include <string>

#include "structs/ZQLCUObscurationTable.h"

// Plugs one reference column into the shared obscuration table: the base class reads the rows,
// stores the words and dumps them, and asks this class for the id, name, column and kind of value.
class CZQLCUIon1251DriftIncrement : public CZQLCUObscurationTable {
  ZQ_DECLARE_SERIAL(CZQLCUIon1251DriftIncrement)

public:
  static constexpr CFG_ID LCU_ION1251INC = 70;

  CZQLCUIon1251DriftIncrement() = default;
  CZQLCUIon1251DriftIncrement(int16_t jobId, int16_t versionNo, uint8_t cpuNo) : CZQLCUObscurationTable(jobId, versionNo, cpuNo) {}

  std::string GetName() const override { return "gLCUIon1251DriftIncrement"; }
  CFG_ID GetCfgID() const override { return LCU_ION1251INC; }
  // False makes ConvertRow keep the value as it is: 12 stays 12, -1 becomes 0xFFFF.
  bool IsFixedThreshold() const override { return false; }

protected:
  int16_t GetColumn(const CSetSYSDevThresholds& row) const override;
};
