// The product-type-0 feature-flag word with the product type fixed.
#pragma once

#include "structs/ZQSCUFeatureFlags.h"

class CZQSCU7000FeatureFlags : public CZQSCUFeatureFlags {
  ZQ_DECLARE_SERIAL(CZQSCU7000FeatureFlags)

public:
  CZQSCU7000FeatureFlags() = default;
  CZQSCU7000FeatureFlags(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion)
      : CZQSCUFeatureFlags(jobId, versionNo, 0, cpuNo, firmwareVersion) {}
};
