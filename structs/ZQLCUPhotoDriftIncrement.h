// The photo detectors' drift increments per obscuration step.
#pragma once

#include <string>

#include "structs/ZQLCUObscurationTable.h"

// Supplies the column, id and name that turn the shared obscuration table into this one; the base
// class owns the 40 words and the code that fills them.
class CZQLCUPhotoDriftIncrement : public CZQLCUObscurationTable {
  ZQ_DECLARE_SERIAL(CZQLCUPhotoDriftIncrement)

public:
  static constexpr CFG_ID LCU_PHOTOINC = 74;

  CZQLCUPhotoDriftIncrement() = default;
  CZQLCUPhotoDriftIncrement(int16_t jobId, int16_t versionNo, uint8_t cpuNo) : CZQLCUObscurationTable(jobId, versionNo, cpuNo) {}

  std::string GetName() const override { return "gLCUPhotoDriftIncrement"; }
  CFG_ID GetCfgID() const override { return LCU_PHOTOINC; }
  // False skips the tick conversion, so a reference value of 25 is stored as 25.
  bool IsFixedThreshold() const override { return false; }

protected:
  int16_t GetColumn(const CSetSYSDevThresholds& row) const override;
};
