// The passcodes of access levels 1 to 3 of the product-type-0 display: per
// entry a length byte (at most 20) and the digits 0 to 3 packed four to a
// byte, from [PassCode1] to [PassCode3] of [DisplayConfig].
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQCMDPasscodes : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQCMDPasscodes)
public:
  static constexpr int MAX_PASSCODES = 3;
  static constexpr int ENTRY_SIZE = 6;
  static constexpr int MAX_PASSCODE = 20;

  CZQCMDPasscodes() = default;
  CZQCMDPasscodes(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo);

  std::string GetName() const override { return "gCMDPasscodes"; }
  CFG_ID GetCfgID() const override { return 58; }  // CMD_PASSCODES
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_image; }
  // The plain form serves product type 0 alone; a record of another product
  // read from an archive is refused.
  bool HasImage() const override { return m_nProductType == 0; }
  int GetMaxEntries() const override { return MAX_PASSCODES; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // The passcode of access level n (1 to 3) as digits '0' to '3'.
  std::string GetPasscode(int n) const;

private:
  uint8_t m_image[MAX_PASSCODES * ENTRY_SIZE] = {};
};
