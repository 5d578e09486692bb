// The passcodes of access levels 1 to 3 of the ZQ-640 display: per entry the
// number of digits (16-bit) and up to ten digit bytes, from [PassCode1] to
// [PassCode3] of [DisplayConfig]. The link checks a typed passcode against
// the panel's table through GetPasscode.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQCMD640Passcodes : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQCMD640Passcodes)
public:
  static constexpr int MAX_PASSCODES = 3;
  static constexpr int ENTRY_SIZE = 12;
  static constexpr int MIN_DIGITS = 4;
  static constexpr int MAX_DIGITS = 10;
  // Each digit byte holds the digit's character code less this offset.
  static constexpr uint8_t DIGIT_OFFSET = 0x30;

  CZQCMD640Passcodes() = default;
  CZQCMD640Passcodes(int16_t jobId, int16_t versionNo, uint8_t cpuNo);

  std::string GetName() const override { return "gCMD640Passcodes"; }
  CFG_ID GetCfgID() const override { return 221; }  // CMD640_PASSCODES
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return MAX_PASSCODES; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // The passcode of access level n (1 to 3) as decimal text.
  std::string GetPasscode(int n) const;

private:
  uint8_t m_image[MAX_PASSCODES * ENTRY_SIZE] = {};
};
