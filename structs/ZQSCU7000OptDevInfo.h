// The output device table of product type 0.
#pragma once

#include "structs/ZQSCUOptDevInfo.h"

// Fixes the product type at 0 and hands the caller's process table on to its base class, where the
// 640 variant passes a null pointer.
class CZQSCU7000OptDevInfo : public CZQSCUOptDevInfo {
  ZQ_DECLARE_SERIAL(CZQSCU7000OptDevInfo)

public:
  CZQSCU7000OptDevInfo() = default;
  CZQSCU7000OptDevInfo(int16_t jobId, int16_t versionNo, CZQSCUOptProcessInfo* processInfo, int32_t firmwareVersion,
                       uint8_t systemType)
      : CZQSCUOptDevInfo(jobId, versionNo, 0, processInfo, firmwareVersion, systemType) {}
};
