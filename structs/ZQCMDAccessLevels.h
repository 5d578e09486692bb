// The access level (0 to 4) the display's command unit asks for before each
// display command: the 11-entry table of product type 0, one byte per
// command, from the [DisplayConfig] row of the display CPU (CPUNo + 8).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/SetDisplayConfig.h"
#include "structs/ZQStruct.h"

class CZQCMDAccessLevels : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQCMDAccessLevels)
public:
  static constexpr int MAX_AL = 11;
  static constexpr uint8_t MAX_LEVEL = CSetDisplayConfig::kMaxAccessLevel;

  CZQCMDAccessLevels() = default;
  CZQCMDAccessLevels(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                     int32_t firmwareVersion, uint8_t systemType);

  std::string GetName() const override { return "gCMDAccessLevels"; }
  CFG_ID GetCfgID() const override { return 57; }  // CMD_ACCESS_LEVELS
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return MAX_AL; }
  int GetLeastEntries() const override { return GetMaxEntries(); }
  int GetEntrySize() const override { return 1; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

private:
  // [ALManualEnable] is part of the table from firmware major version 2 on.
  bool HasManualEnable() const;

  uint8_t m_image[MAX_AL] = {};
};
