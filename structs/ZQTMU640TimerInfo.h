// The timer table of the ZQ-640 products: timers 1 to 6 from the version's
// options, timers 10 to 25 kept for the output delays.
#pragma once

#include "structs/ZQTMUTimerInfo.h"

class CZQTMU640TimerInfo : public CZQTMUTimerInfo {
  ZQ_DECLARE_SERIAL(CZQTMU640TimerInfo)

public:
  static constexpr int FIRST_OPT_DELAY = 10;
  static constexpr int LAST_OPT_DELAY = 25;
  static constexpr uint8_t NO_TIMER = 0xFF;

  CZQTMU640TimerInfo() = default;
  CZQTMU640TimerInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                     uint8_t systemType)
      : CZQTMUTimerInfo(jobId, versionNo, productType, firmwareVersion, systemType) {}

  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  int GetMaxEntries() const override;
  // Its size comes from the product's limits: they must answer for the
  // record's product and system type as well.
  void CheckRecordHeader() const override {
    CZQTMUTimerInfo::CheckRecordHeader();
    RequireLimits(m_nSystemType);
  }

  // Reserves the first free output delay timer for `value`; its number, or
  // NO_TIMER when none is free.
  int AddOptDelay(uint16_t value);
  // The value of output delay timer `timer` (10 to 25).
  uint16_t GetOptDelay(int timer) const;
  // Frees output delay timer `timer` (10 to 25).
  void FreeOptDelay(int timer);
};
