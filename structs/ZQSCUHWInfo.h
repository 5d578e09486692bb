// The optional hardware of a panel CPU (dialer, display frames, hazard
// support). The panel link reads the panel's record; the job's request
// (CZQSCUHWInfoReq) is compared with it.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUHWInfoReq;

class CZQSCUHWInfo : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQSCUHWInfo)

public:
  static constexpr CFG_ID SCU_HW_INFO = 117;
  static constexpr int SHORT_SIZE = 5;
  static constexpr int FULL_SIZE = 9;
  // The hardware flags.
  static constexpr uint32_t HW_DIALER = 0x1;
  static constexpr uint32_t HW_DISPLAY_FRAMES = 0x2;
  static constexpr uint32_t HW_HAZARD_SUPPORT = 0x4;

  // The panel-side form (also the form an archive makes by name).
  explicit CZQSCUHWInfo(uint8_t cpuNo = 0);
  CZQSCUHWInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t firmwareVersion,
               uint8_t systemType);

  // The panel's record is only read: building, extracting and dumping it
  // are programming errors.
  void Dump(CZQDumpFile& dc) const override;
  void BuildData() override;
  void ExtractData() override;
  bool IsPanelState() const override { return true; }
  std::string GetName() const override { return "gSCUHWInfo"; }
  CFG_ID GetCfgID() const override { return SCU_HW_INFO; }
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1; }
  // 5 bytes on a ZQ-7000 below V2.9, else 9.
  int GetEntrySize() const override;
  size_t GetImageCapacity() const override { return sizeof m_image; }
  void SendData(IZQStructLink& link, int cpu = NO_CPU, CZQDlgAbort* dlg = nullptr) override;

  // The flags; 0 without valid data or in the 5-byte form.
  int HasDialer() const;
  int HasDisplayFrames() const;
  int HasHazardSupport() const;

  // Compares the job's request with this panel's hardware: 1 when the panel
  // suits the job. A mismatch gives 0, or with `strict` CZQError ZQERR_FEATURE_UNSUPPORTED (the
  // panel lacks a feature the job needs) or 226 (the panel has a dialer the
  // job does not program).
  int CheckHardware(const CZQSCUHWInfoReq& request, bool strict) const;

protected:
  int HasFlag(uint32_t flag) const;

  uint8_t m_image[FULL_SIZE] = {};
};
