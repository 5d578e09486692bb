// The code version of a panel CPU: product name, firmware version and
// hardware variant of the CPU board. The panel link reads it first on every
// connection; the job data makes one per structure set.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUCodeVersion : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQSCUCodeVersion)

public:
  static constexpr CFG_ID SCU_ROM_VERSION = 32;
  // The record without the fields of V2.3 on, and with them.
  static constexpr int SHORT_SIZE = 60;
  static constexpr int FULL_SIZE = 67;

  // The link's object (CPU 255), made by name when an archive is loaded.
  CZQSCUCodeVersion();
  CZQSCUCodeVersion(uint8_t cpuNo, uint16_t productType, int16_t jobId, int16_t versionNo);

  void Serialize(CZQObjArchive& ar) override;
  void Dump(CZQDumpFile& dc) const override;
  std::string GetName() const override { return "gSCUCodeVersion"; }
  CFG_ID GetCfgID() const override { return SCU_ROM_VERSION; }
  void BuildData() override;
  void ExtractData() override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1; }
  int GetEntrySize() const override;
  size_t GetImageCapacity() const override { return sizeof m_image; }
  void SendData(IZQStructLink& link, int cpu = NO_CPU, CZQDlgAbort* dlg = nullptr) override;
  using CZQStruct::ReceiveData;
  void ReceiveData(IZQStructLink& link, int firstEntry, int maxEntries, CZQDlgAbort* dlg) override;

  // ---- the panel's record; each throws CZQError ZQERR_NO_VALID_DATA without valid data ----
  std::string GetProductName() const;
  // 0 to 6 by the product name (without regard to case); 0xFF for another name.
  uint16_t GetProductType() const;
  int32_t GetRawVersion() const;
  // The raw version when the panel reports one (above 0xFFFF), else the
  // default firmware of the product type (the raw version for a product
  // without one).
  int32_t GetFirmwareVersion() const;
  // The build variant of the CPU board, the display language of the
  // firmware and the converter revision; 0 on a ZQ-7000 below V2.3.
  uint8_t GetMasterRev() const;
  uint8_t GetLCDRev() const;
  uint8_t GetConvRev() const;
  // 0 on a ZQ-7000 of V2.2 or below.
  int32_t GetSecondVersion() const;

private:
  // The byte at `offset`, 0 on a ZQ-7000 below V2.3.
  uint8_t GetRevision(int offset) const;
  bool IsEarly7000() const;

  uint8_t m_image[FULL_SIZE] = {};
};
