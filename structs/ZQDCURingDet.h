// The dialer's ring-detect count as a 16-bit mask with the bit of
// [RingDetCount] set.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQDCURingDet : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQDCURingDet)
public:
  static constexpr int ENTRY_SIZE = 2;

  CZQDCURingDet() = default;
  CZQDCURingDet(int16_t jobId, int16_t versionNo)
      : CZQStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {}

  std::string GetName() const override { return "gDCURingDetNum"; }
  CFG_ID GetCfgID() const override { return 205; }  // DCU_RINGDET
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1; }
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // The mask of a ring count: bit `count` of 16 bits (none outside 0 to 15).
  static uint16_t CountToMask(int count);
  // The position of the mask's single set bit, 16 when it is no single bit.
  static int16_t MaskToCount(uint16_t mask);

private:
  uint8_t m_image[ENTRY_SIZE] = {};
};
