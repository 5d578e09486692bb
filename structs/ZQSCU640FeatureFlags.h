// The feature-flag word of the ZQ-640 and ZQ-6400 families: always the
// 32-bit word, with its own bit assignments from bit 17 on.
#pragma once

#include "structs/ZQSCUFeatureFlags.h"

class CZQSCU640FeatureFlags : public CZQSCUFeatureFlags {
  ZQ_DECLARE_SERIAL(CZQSCU640FeatureFlags)

public:
  CZQSCU640FeatureFlags();
  CZQSCU640FeatureFlags(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion)
      : CZQSCUFeatureFlags(jobId, versionNo, 1, cpuNo, firmwareVersion) {}

  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  // The 32-bit layout of its own, whatever the product type and firmware.
  void CheckRecordHeader() const override {}

protected:
  bool IsLongWord() const override { return true; }
};
