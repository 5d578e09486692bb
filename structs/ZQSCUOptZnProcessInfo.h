// The output-zone process table: one byte per output zone (index = the
// zone's CktNo) with its process type in bits 0-3, 0x10 when silenceable and
// 0x40 with auxiliary reset; 0xFF for no zone. The ZQ-640-family form adds
// one 0xFF end entry after the last zone.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUOptZnProcessInfo : public CZQStruct {
  ZQ_DECLARE_SERIAL(CZQSCUOptZnProcessInfo)

public:
  static constexpr CFG_ID SCU_OPT_ZN_PROCESS_INFO = 125;
  static constexpr int MAX_ENTRIES = 256;
  static constexpr uint8_t PROCESS_BITS = 0x0F;
  static constexpr uint8_t SILENCEABLE = 0x10;
  static constexpr uint8_t AUX_RESET = 0x40;

  CZQSCUOptZnProcessInfo() = default;
  CZQSCUOptZnProcessInfo(int16_t jobId, int16_t versionNo, uint16_t productType, int32_t firmwareVersion,
                         uint8_t systemType)
      : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {}

  std::string GetName() const override { return "gSCUOptZnProcessInfo"; }
  CFG_ID GetCfgID() const override { return SCU_OPT_ZN_PROCESS_INFO; }
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override;
  bool HasImage() const override;
  int GetMaxEntries() const override;
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_Image; }

  uint8_t GetEntry(int index) const { return m_Image[index]; }

protected:
  // The entries that follow the zones: the 640 form's end entry.
  virtual int EndEntries() const { return 0; }
  int LimitEntries(int extra) const;

  uint8_t m_Image[MAX_ENTRIES] = {};
};

class CZQSCU640OptZnProcessInfo : public CZQSCUOptZnProcessInfo {
  ZQ_DECLARE_SERIAL(CZQSCU640OptZnProcessInfo)

public:
  CZQSCU640OptZnProcessInfo() = default;
  using CZQSCUOptZnProcessInfo::CZQSCUOptZnProcessInfo;

  int GetMaxEntries() const override { return LimitEntries(1); }

protected:
  int EndEntries() const override { return 1; }
};
