// The ion 1551 detectors' drift increments per obscuration step.
#pragma once

#include <string>

#include "structs/ZQLCUObscurationTable.h"

// Specialises the shared obscuration table by a column, an id and a name; reading the rows,
// checking their steps and writing the words stay in the base class.
class CZQLCUIon1551DriftIncrement : public CZQLCUObscurationTable {
  ZQ_DECLARE_SERIAL(CZQLCUIon1551DriftIncrement)

public:
  static constexpr CFG_ID LCU_ION1551INC = 72;

  CZQLCUIon1551DriftIncrement() = default;
  CZQLCUIon1551DriftIncrement(int16_t jobId, int16_t versionNo, uint8_t cpuNo) : CZQLCUObscurationTable(jobId, versionNo, cpuNo) {}

  std::string GetName() const override { return "gLCUIon1551DriftIncrement"; }
  // The id is the same for every CPU; the CPU number is held only in m_nCPUNo, which the base
  // constructor sets.
  CFG_ID GetCfgID() const override { return LCU_ION1551INC; }
  bool IsFixedThreshold() const override { return false; }

protected:
  int16_t GetColumn(const CSetSYSDevThresholds& row) const override;
};
