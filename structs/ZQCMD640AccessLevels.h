// The access level (0 to 4) the display's command unit asks for before each
// display command: the 14-entry ZQ-640 table, one 16-bit word per command,
// from the [DisplayConfig] row of the display CPU (CPUNo + 8).
#pragma once

#include <cstdint>
#include <string>

#include "database/recordsets/SetDisplayConfig.h"
#include "structs/ZQStruct.h"

class CZQCMD640AccessLevels : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQCMD640AccessLevels)
public:
  static constexpr int MAX_AL_ZQ640 = 14;
  static constexpr uint16_t MAX_LEVEL = CSetDisplayConfig::kMaxAccessLevel;

  CZQCMD640AccessLevels() = default;
  CZQCMD640AccessLevels(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion,
                        uint8_t systemType);

  std::string GetName() const override { return "gCMDAccessLevels"; }
  CFG_ID GetCfgID() const override { return 57; }  // CMD_ACCESS_LEVELS
  void BuildData() override;
  void ExtractData() override;
  void Dump(CZQDumpFile& dc) const override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return MAX_AL_ZQ640; }
  int GetLeastEntries() const override { return GetMaxEntries(); }
  int GetEntrySize() const override { return 2; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

private:
  uint8_t m_image[MAX_AL_ZQ640 * 2] = {};
};
