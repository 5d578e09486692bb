/*
 * Carries the access levels of the byte-wide display table between a [DisplayConfig] row and an
 * 11-byte image. The order of the columns is written out twice, in the array of BuildData and in
 * the assignments of ExtractData, and the two must stay in step. The last entry depends on the
 * firmware version, which HasManualEnable decides for both directions. Extraction checks the
 * levels first and then adds a new row.
 */
#include "structs/ZQCMDAccessLevels.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "database/recordsets/SetDisplayConfig.h"

ZQ_IMPLEMENT_SERIAL(CZQCMDAccessLevels, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
// The display row of a CPU is the row of CPUNo + 8.
constexpr int kDisplayCPUOffset = 8;
}  // namespace

CZQCMDAccessLevels::CZQCMDAccessLevels(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                       int32_t firmwareVersion, uint8_t systemType)
    : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
  m_nCPUNo = cpuNo;
}

// The major version is the top byte of the firmware number: 0x02000000 gives 2 and has the entry,
// 0x01FF0000 gives 1 and does not.
bool CZQCMDAccessLevels::HasManualEnable() const {
  return ((static_cast<uint32_t>(m_nFirmwareVersion) >> 24) & 0xFF) > 1;
}

void CZQCMDAccessLevels::BuildData() {
  BeginBuild();
  // The version decides whether entry 10 is filled from the row, so the build needs a real one.
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
  // On firmware without the manual-enable entry nothing overwrites byte 10, so it goes out with
  // the highest level.
  std::memset(m_image, MAX_LEVEL, sizeof m_image);

  CSetDisplayConfig set;
  if (!set.OpenCPU(m_nJobID, m_nVersionNo, static_cast<uint8_t>(m_nCPUNo + kDisplayCPUOffset)))
    throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  const uint8_t levels[] = {set.m_ALReports,     set.m_ALAuxBypass,   set.m_ALDevBypass, set.m_ALLoopBypass,
                            set.m_ALWalkTest,    set.m_ALSetAfterHrs, set.m_ALSetTimeDate,
                            set.m_ALClrEventLog, set.m_ALClrVerifCnt, set.m_ALAutoProgram};
  // The array holds ten levels, so this fills entries 0 to 9 and leaves entry 10 alone.
  std::memcpy(m_image, levels, sizeof levels);
  if (HasManualEnable()) m_image[10] = set.m_ALManualEnable;
  for (uint8_t level : m_image)
    if (level > MAX_LEVEL) throw CZQError(ZQERR_MAX_ACCESS_LEVEL, this, MAX_LEVEL);
  EndBuild(MAX_AL);
}

void CZQCMDAccessLevels::ExtractData() {
  theApp.Trace("1Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  // A level the build would refuse is refused here too, so that what comes
  // back is what the display settings form shows and stores.
  // Entry 10 is read only where the table has it.
  const int used = HasManualEnable() ? MAX_AL : MAX_AL - 1;
  for (int i = 0; i < used; ++i)
    if (m_image[i] > MAX_LEVEL) throw CZQError(ZQERR_MAX_ACCESS_LEVEL, this, MAX_LEVEL);

  CSetDisplayConfig set;
  set.Open();
  set.AddNew();
  set.m_JobID = m_nJobID;
  set.m_VersionNo = m_nVersionNo;
  set.m_CPUNo = static_cast<uint8_t>(m_nCPUNo + kDisplayCPUOffset);
  set.m_ALReports = m_image[0];
  set.m_ALAuxBypass = m_image[1];
  set.m_ALDevBypass = m_image[2];
  set.m_ALLoopBypass = m_image[3];
  set.m_ALWalkTest = m_image[4];
  set.m_ALSetAfterHrs = m_image[5];
  set.m_ALSetTimeDate = m_image[6];
  set.m_ALClrEventLog = m_image[7];
  set.m_ALClrVerifCnt = m_image[8];
  set.m_ALAutoProgram = m_image[9];
  // On older firmware the column keeps what AddNew gave it, because entry 10 was left out of the
  // check above.
  if (HasManualEnable()) set.m_ALManualEnable = m_image[10];
  set.Update();
}

void CZQCMDAccessLevels::Dump(CZQDumpFile& dc) const {
  if (!IsValid()) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  dc << "CFGDFLT ACCESS_LEVEL gCMDAccessLevelsDflt[ MAX_AL ]\n";
  dc << " ={\n";
  // The entry count alone sets how far this goes, so entry 10 is printed for older firmware too
  // when the table has 11 entries. The cast hands the stream a number instead of a character type.
  for (int i = 0; i < m_nEntries && i < MAX_AL; ++i) dc << "  " << static_cast<int>(m_image[i]) << ", \n";
  dc << "  };\n";
}
