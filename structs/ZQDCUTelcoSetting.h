// The dialer's telephone-line settings: five 16-bit words from the
// version's [DialerConfig] row.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

// Offers the telephone-line settings as a single 10-byte entry stored in the object itself. Object
// identity is just job and version; product, firmware and system are passed as "none". The largest
// and least entry counts are both 1.
class CZQDCUTelcoSetting : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQDCUTelcoSetting)
public:
  static constexpr int ENTRY_SIZE = 10;

  CZQDCUTelcoSetting() = default;
  CZQDCUTelcoSetting(int16_t jobId, int16_t versionNo)
      : CZQStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {}

  std::string GetName() const override { return "gDCUTelcoSetting"; }
  CFG_ID GetCfgID() const override { return 203; }  // DCU_TELCO_DATA
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // The values are word positions: MAX_RETRY is 4, so its word starts at byte 8. The coded words
  // must stay first and together, since the loops run from 0 to LINE2_DIALTONE.
  enum Word { LINE1_DIAL, LINE2_DIAL, LINE1_DIALTONE, LINE2_DIALTONE, MAX_RETRY, WORDS };

private:
  uint8_t m_image[ENTRY_SIZE] = {};
};
