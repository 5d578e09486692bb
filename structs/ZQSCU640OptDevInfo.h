// The output device table of product types 1 to 6: 12-bit addresses and one
// end entry after the circuits.
#pragma once

#include "structs/ZQSCUOptDevInfo.h"

class CZQSCU640OptDevInfo : public CZQSCUOptDevInfo {
  ZQ_DECLARE_SERIAL(CZQSCU640OptDevInfo)

public:
  CZQSCU640OptDevInfo() { m_b640 = true; }
  CZQSCU640OptDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                      uint8_t systemType)
      : CZQSCUOptDevInfo(jobId, versionNo, productType, nullptr, firmwareVersion, systemType) {
    m_b640 = true;
  }

  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  bool HasImage() const override { return true; }
  int GetMaxEntries() const override;
};
