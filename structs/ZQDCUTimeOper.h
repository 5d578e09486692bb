// The dialer's timed operations: four 16-bit words from the version's
// [DialerConfig] row.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

// Offers the timed operations as a single 8-byte entry stored in the object itself, zeroed until
// it is filled. The row is chosen by job and version alone, with no product, firmware or system
// given to the base.
class CZQDCUTimeOper : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQDCUTimeOper)
public:
  static constexpr int ENTRY_SIZE = 8;

  CZQDCUTimeOper() = default;
  CZQDCUTimeOper(int16_t jobId, int16_t versionNo)
      : CZQStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {}

  std::string GetName() const override { return "gDCUTimeOper"; }
  CFG_ID GetCfgID() const override { return 202; }  // DCU_TIMEOPER_DATA
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // The values are word positions, doubled to get byte offsets: TEST_HOUR is 2 and starts at byte
  // 4. Dump prints the words in this same order.
  enum Word { AC_PWR_DELAY, MOBILE_DAY, TEST_HOUR, TEST_MIN, WORDS };

private:
  uint8_t m_image[ENTRY_SIZE] = {};
};
