// The configuration information of a panel CPU: which job version the
// panel holds, when and by which program it was configured. The panel
// link reads the panel's record; the job data builds the job's own and
// sends it with the job. Three layouts, by product and firmware.
#pragma once

#include <cstdint>
#include <string>

#include "core/ZQGUID.h"
#include "structs/ZQStruct.h"

class IZQPanelLinkState;

class CZQSCUConfigInfo : public CZQCPUStruct {
  ZQ_DECLARE_SERIAL(CZQSCUConfigInfo)

public:
  static constexpr CFG_ID SCU_CONFIG_INFO = 33;
  // The version of this program that the record names.
  static constexpr uint32_t PROGRAM_VERSION = 0x02010005;
  static constexpr uint8_t CONFIGURATOR_TYPE = 1;
  static constexpr int JOB_NAME_SIZE = 51;

  // The panel-side form (also the form an archive makes by name).
  explicit CZQSCUConfigInfo(uint8_t cpuNo = 0);
  // The job's record.
  CZQSCUConfigInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                   int32_t firmwareVersion, uint8_t systemType);

  void Dump(CZQDumpFile& dc) const override;
  std::string GetName() const override { return "gSCUConfigInfo"; }
  CFG_ID GetCfgID() const override { return SCU_CONFIG_INFO; }
  void BuildData() override;
  void ExtractData() override;
  uint8_t* GetImage() override { return m_image; }
  int GetMaxEntries() const override { return 1; }
  // 59, 84 or 113 bytes by the layout.
  int GetEntrySize() const override;
  size_t GetImageCapacity() const override { return sizeof m_image; }

  // The application's panel link; BuildData asks it whether the panel is
  // password protected, BuildDataSpecial reads its record.
  void SetLinkState(const IZQPanelLinkState* link) { m_pLink = link; }
  // Builds layout 3 from the record the link read from the panel, for a
  // send that changes only part of the panel's configuration: the next
  // version no of the panel's job. The flag concerns only the reserved
  // fields, which this program leaves 0 in every record.
  void BuildDataSpecial(int flag);

  // 1, 2 or 3 (needs a firmware version).
  int GetLayout() const;

  // ---- the record; each needs a firmware version ----
  uint8_t GetRazodozudeziType() const;  // 0xFF without valid data
  int GetVersionNo() const;             // 0 without valid data
  int32_t GetTimeStamp() const;         // -1 without valid data
  // Empty without valid data; a name that does not convert: CZQError ZQERR_INVALID_TEXT.
  std::string GetJobName() const;
  // The null GUID without valid data or before layout 3.
  CZQGUID GetJobGUID() const;
  CZQGUID GetVersionGUID() const;
  // -1 without valid data or in layout 1.
  int32_t GetProgramVersion() const;
  int32_t GetTimeStamp2() const;
  int GetIncVersion() const;  // 0 without valid data or in layout 1

  // The offsets of the fields in a layout; -1: not in the layout.
  struct Layout {
    int size;
    int systemType;
    int timeStamp;
    int jobName;
    int jobGUID;
    int versionGUID;
    int programVersion;
    int timeStamp2;
    int incVersion;
    int checksum;
    int reserved4[3];  // 32-bit reserved fields (-1 after the last)
    int reserved1;     // the one-byte reserved field
  };
  static const Layout& GetLayoutOffsets(int layout);

private:
  // An accessor's start: the layout, after the firmware version check.
  const Layout& AccessLayout() const;
  // The common start of both builds: zeroed record with the presets.
  void Preset();
  void PutStampNow(int offset);
  void PutGUID(int offset, const CZQGUID& guid);
  // The job name in the image as text; CZQError ZQERR_INVALID_TEXT when it does not convert.
  std::string ReadJobName(int offset) const;
  // The job name into the image; CZQError ZQERR_INVALID_TEXT when it does not fit.
  void WriteJobName(int offset, const std::string& name);

  const IZQPanelLinkState* m_pLink = nullptr;
  uint8_t m_image[113] = {};
};
