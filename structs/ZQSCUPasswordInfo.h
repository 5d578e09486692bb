// The configuration-password record of a panel CPU: the code of the
// configuration password and the mode it is sent in.
#pragma once

#include <cstdint>
#include <string>

#include "structs/ZQStruct.h"

class CZQSCUPasswordInfo : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQSCUPasswordInfo)

public:
  static constexpr CFG_ID SCU_PASSWORD_INFO = 170;
  static constexpr int ENTRY_SIZE = 12;
  static constexpr int32_t NO_PASSWORD = -1;
  // Modes: the configuration password (every send of this program), none.
  static constexpr uint8_t MODE_CONFIG_PASSWORD = 1;
  static constexpr uint8_t MODE_NONE = 0xFF;

  // The panel-side form.
  explicit CZQSCUPasswordInfo(uint8_t cpuNo = 0);
  // The job's record: the code of the configuration password (NO_PASSWORD:
  // none) and the mode byte.
  CZQSCUPasswordInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo, int32_t passwordCode,
                     uint8_t mode);

  void Dump(CZQDumpFile& dc) const override;
  std::string GetName() const override { return "gSCUPasswordInfo"; }
  CFG_ID GetCfgID() const override { return SCU_PASSWORD_INFO; }
  void BuildData() override;
  void ExtractData() override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1; }
  int GetEntrySize() const override { return ENTRY_SIZE; }
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // The mode byte (read without a validity check).
  uint8_t GetMode() const;
  // The code of the configuration password (read without a validity
  // check); NO_PASSWORD when none is set.
  int32_t GetPasswordCode() const;
  // The time stamp of the build.
  int32_t GetTimeStamp() const;

private:
  int32_t m_nPasswordCode = NO_PASSWORD;
  uint8_t m_nMode = MODE_NONE;
  uint8_t m_image[ENTRY_SIZE] = {};
};
