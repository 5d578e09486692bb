// The date/time ranges of the ZQ-640 products: 20 ranges of 9-field groups,
// every field of a default range any value.
#pragma once

#include "structs/ZQTMUIntvlRanges.h"

// A range of the ZQ-640 form: start and end group of 9 fields.
struct STMU640RangeEntry {
  uint8_t m_Start[9][2];
  uint8_t m_End[9][2];
};
static_assert(sizeof(STMU640RangeEntry) == 36);

class CZQTMU640IntvlRanges : public CZQTMUIntvlRanges {
  ZQ_DECLARE_SERIAL(CZQTMU640IntvlRanges)

public:
  static constexpr CFG_ID TMU640_INTVL_RANGES = 222;
  static constexpr int MAX_640_INTVL_RANGES = 20;

  CZQTMU640IntvlRanges() = default;
  CZQTMU640IntvlRanges(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion)
      : CZQTMUIntvlRanges(jobId, versionNo, productType, firmwareVersion) {}

  std::string GetName() const override { return "gTMU640IntvlRanges"; }
  CFG_ID GetCfgID() const override { return TMU640_INTVL_RANGES; }
  uint8_t* GetImage() override { return reinterpret_cast<uint8_t*>(m_Ranges); }
  int GetMaxEntries() const override { return MAX_640_INTVL_RANGES; }
  int GetEntrySize() const override { return sizeof(STMU640RangeEntry); }
  size_t GetImageCapacity() const override { return sizeof m_Ranges; }

protected:
  int GetGroupFields() const override { return 9; }
  void SetDefault(int n) override;
  int16_t ExtractStartYear(int16_t year) const override { return year; }

private:
  STMU640RangeEntry m_Ranges[MAX_640_INTVL_RANGES] = {};
};
