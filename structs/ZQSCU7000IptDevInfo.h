// The input device table of product type 0.
#pragma once

#include "structs/ZQSCUIptDevInfo.h"

// Fixes the product type at 0 for its base class and overrides nothing, so its behaviour is that
// of the base.
class CZQSCU7000IptDevInfo : public CZQSCUIptDevInfo {
  ZQ_DECLARE_SERIAL(CZQSCU7000IptDevInfo)

public:
  CZQSCU7000IptDevInfo() = default;
  CZQSCU7000IptDevInfo(int16_t jobId, int16_t versionNo, int32_t firmwareVersion, uint8_t systemType)
      : CZQSCUIptDevInfo(jobId, versionNo, 0, firmwareVersion, systemType) {}
};
