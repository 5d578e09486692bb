/*
 * Carries the display's fourteen access levels between a [DisplayConfig] row and a table of 16-bit
 * words. One array of member pointers fixes which column belongs to which word, and both
 * directions walk it, so build and extraction keep the same order. BuildData reads an existing
 * row, while ExtractData adds a new one after the whole table has passed its checks. Both find the
 * row number as CPUNo + 8.
 */
#include "structs/ZQCMD640AccessLevels.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "database/recordsets/SetDisplayConfig.h"

ZQ_IMPLEMENT_SERIAL(CZQCMD640AccessLevels, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
constexpr int kDisplayCPUOffset = 8;

// The [DisplayConfig] column of each entry, in table order.
using LevelMember = uint8_t CSetDisplayConfig::*;
// A column's position is its word's index: m_ALSetTimeDate is entry 2 and fills bytes 4 and 5.
// Swapping two columns would give both commands the wrong level, and a build followed by an
// extraction would not show it.
constexpr LevelMember kColumns[CZQCMD640AccessLevels::MAX_AL_ZQ640] = {
    &CSetDisplayConfig::m_ALReports,     &CSetDisplayConfig::m_ALDiallerTest,
    &CSetDisplayConfig::m_ALSetTimeDate, &CSetDisplayConfig::m_ALAuxBypass,
    &CSetDisplayConfig::m_ALDevBypass,   &CSetDisplayConfig::m_ALGroupBypass,
    &CSetDisplayConfig::m_ALLoopBypass,  &CSetDisplayConfig::m_ALWalkTest,
    &CSetDisplayConfig::m_ALDaylightAndClock, &CSetDisplayConfig::m_ALSetAfterHrs,
    &CSetDisplayConfig::m_ALClrEventLog, &CSetDisplayConfig::m_ALClrVerifCnt,
    &CSetDisplayConfig::m_ALDiallerConfig, &CSetDisplayConfig::m_ALPanelConfig,
};
}  // namespace

CZQCMD640AccessLevels::CZQCMD640AccessLevels(int16_t jobId, int16_t versionNo, uint8_t cpuNo,
                                             int32_t firmwareVersion, uint8_t systemType)
    : CZQCPUStruct(jobId, versionNo, 1, firmwareVersion, systemType) {
  m_nCPUNo = cpuNo;
}

void CZQCMD640AccessLevels::BuildData() {
  BeginBuild();
  // Until the row is read each word holds the highest level, so a missing row leaves neither zeros
  // nor old levels in the image.
  for (int i = 0; i < MAX_AL_ZQ640; ++i) PutWord(m_image + 2 * i, MAX_LEVEL);

  CSetDisplayConfig set;
  if (!set.OpenCPU(m_nJobID, m_nVersionNo, static_cast<uint8_t>(m_nCPUNo + kDisplayCPUOffset)))
    throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  for (int i = 0; i < MAX_AL_ZQ640; ++i) PutWord(m_image + 2 * i, set.*kColumns[i]);
  // A level of 5 throws here, before EndBuild is reached.
  for (int i = 0; i < MAX_AL_ZQ640; ++i)
    if (GetWord(m_image + 2 * i) > MAX_LEVEL) throw CZQError(ZQERR_MAX_ACCESS_LEVEL, this, MAX_LEVEL);
  EndBuild(MAX_AL_ZQ640);
}

void CZQCMD640AccessLevels::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  // Each level is a byte of the row: a wider word is refused, never cut; a
  // level the build would refuse is refused here too, so that what comes back
  // is what the main display form shows and stores.
  uint8_t levels[MAX_AL_ZQ640];
  for (int i = 0; i < MAX_AL_ZQ640; ++i) {
    levels[i] = GetByteWord(m_image + 2 * i, "CMD640AccessLevels.Level");
    if (levels[i] > MAX_LEVEL) throw CZQError(ZQERR_MAX_ACCESS_LEVEL, this, MAX_LEVEL);
  }

  CSetDisplayConfig set;
  set.Open();
  // CZQCMD640Passcodes::ExtractData edits the row with this same key and throws when there is
  // none, so the row has to be added before that runs.
  set.AddNew();
  set.m_JobID = m_nJobID;
  set.m_VersionNo = m_nVersionNo;
  set.m_CPUNo = static_cast<uint8_t>(m_nCPUNo + kDisplayCPUOffset);
  for (int i = 0; i < MAX_AL_ZQ640; ++i) set.*kColumns[i] = levels[i];
  set.Update();
}

void CZQCMD640AccessLevels::Dump(CZQDumpFile& dc) const {
  if (!IsValid()) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  dc << "CFGDFLT ACCESS_LEVEL gCMDAccessLevelsDflt[ MAX_AL_ZQ640 ]\n";
  dc << " ={\n";
  for (int i = 0; i < m_nEntries && i < MAX_AL_ZQ640; ++i) {
    uint16_t word;  // as it stands in the image
    // Copied without GetWord, so the printed number follows the byte order of the machine that
    // dumps.
    std::memcpy(&word, m_image + 2 * i, sizeof word);
    dc << "  " << static_cast<unsigned>(word) << ", \n";
  }
  dc << "  };\n";
}
