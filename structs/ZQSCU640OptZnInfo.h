// The output-zone table of the ZQ-6400 family: zones on loop 15 with a
// 12-bit address, closed by one end entry.
#pragma once

#include "structs/ZQSCUOptZnInfo.h"

class CZQSCU640OptZnInfo : public CZQSCUOptZnInfo {
  ZQ_DECLARE_SERIAL(CZQSCU640OptZnInfo)

public:
  CZQSCU640OptZnInfo() = default;
  CZQSCU640OptZnInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                     uint8_t systemType)
      : CZQSCUOptZnInfo(jobId, versionNo, productType, firmwareVersion, systemType) {}

  int GetMaxEntries() const override;

protected:
  uint16_t AddrWord(int16_t devAddr) const override { return static_cast<uint16_t>(0xF000 | (devAddr & 0x0FFF)); }
  int16_t AddrOf(uint16_t word) const override { return static_cast<int16_t>(word & 0x0FFF); }
  int EndEntries() const override { return 1; }
};
