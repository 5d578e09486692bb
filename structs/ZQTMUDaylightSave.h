// The panel's daylight-saving switch: 1 when the version's options ask for
// daylight saving, else 0 (one word, byte-swap rule).
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQTMUDaylightSave : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQTMUDaylightSave)

public:
  static constexpr CFG_ID TMU_DAYLIGHTSAVE = 198;

  CZQTMUDaylightSave() = default;
  // The CPU number is an inherited member, so it is assigned in the body; an initializer list
  // cannot name it.
  CZQTMUDaylightSave(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo)
      : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {
    m_nCPUNo = cpuNo;
  }

  std::string GetName() const override { return "gTMUDaylightSave"; }
  CFG_ID GetCfgID() const override { return TMU_DAYLIGHTSAVE; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_Image; }
  int GetMaxEntries() const override { return 1; }
  // Least and most are both 1, matching the EndBuild(1) in BuildData.
  int GetLeastEntries() const override { return 1; }
  int GetEntrySize() const override { return sizeof m_Image; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  // Returns the word unchecked; only ExtractData refuses values above 1.
  uint16_t GetValue() const { return GetWord(m_Image); }

private:
  // Entry size and capacity both follow from this array's size, 2 bytes.
  uint8_t m_Image[2] = {};
};
