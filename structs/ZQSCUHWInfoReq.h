// The optional hardware a job version needs, in the form of the panel's
// hardware record. Made by the job data to compare with the panel's record;
// never sent, never archived.
#pragma once

#include "structs/ZQSCUHWInfo.h"

class CZQSCUHWInfoReq : public CZQSCUHWInfo {
public:
  CZQSCUHWInfoReq(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
                  uint8_t systemType);

  // Fills the request from the job version; always in the PC's byte order.
  void BuildData() override;
  // The request is built from a job version, and is no panel's record.
  bool IsPanelState() const override { return false; }
};
