// The input device table of product types 1 to 6: 12-bit addresses and one
// end entry after the circuits.
#pragma once

#include "structs/ZQSCUIptDevInfo.h"

class CZQSCU640IptDevInfo : public CZQSCUIptDevInfo {
  ZQ_DECLARE_SERIAL(CZQSCU640IptDevInfo)

public:
  CZQSCU640IptDevInfo() { m_b640 = true; }
  CZQSCU640IptDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                      uint8_t systemType)
      : CZQSCUIptDevInfo(jobId, versionNo, productType, firmwareVersion, systemType) {
    m_b640 = true;
  }

  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Entries); }
  bool HasImage() const override { return true; }
  int GetMaxEntries() const override;
};
