// The photo detectors' fixed alarm thresholds per obscuration step.
#pragma once

#include <string>

#include "structs/ZQLCUObscurationTable.h"

// Supplies the photo column and marks it as one to be scaled; the base class walks the reference
// rows and puts each converted value at its obscuration step.
class CZQLCUPhotoFixedThreshold : public CZQLCUObscurationTable {
  ZQ_DECLARE_SERIAL(CZQLCUPhotoFixedThreshold)

public:
  static constexpr CFG_ID LCU_PHOTOFIX = 73;

  CZQLCUPhotoFixedThreshold() = default;
  CZQLCUPhotoFixedThreshold(int16_t jobId, int16_t versionNo, uint8_t cpuNo) : CZQLCUObscurationTable(jobId, versionNo, cpuNo) {}

  std::string GetName() const override { return "gLCUPhotoFixedThreshold"; }
  CFG_ID GetCfgID() const override { return LCU_PHOTOFIX; }
  // True applies the scaling in ConvertRow: 500 gives 262144000 / 1000000 = 262.
  bool IsFixedThreshold() const override { return true; }

protected:
  int16_t GetColumn(const CSetSYSDevThresholds& row) const override;
};
