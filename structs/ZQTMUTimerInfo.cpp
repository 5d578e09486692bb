/*
 * Builds the timer table from two sources and writes part of it back. BuildData clears every
 * entry, loads owner and duration from the [SYSTimers] rows, then overwrites some durations with
 * the job's [Options] values, so those timers keep the owner loaded before. ExtractData reverses
 * only the [Options] part, into a new row. The firmware version decides the table size and which
 * entries hold the proving circuit and power-fail times, so it must be set before either runs.
 */
#include "structs/ZQTMUTimerInfo.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSTimers.h"
#include "resources/ZQStringIds.h"

ZQ_IMPLEMENT_SERIAL(CZQTMUTimerInfo, CZQStruct, CZQStruct::SCHEMA)

namespace {

// The highest timer number a [SYSTimers] row may name.
constexpr int kLastTimerNo = 42;
// Below V2.1 the proving circuit timer is timer 28.
constexpr int kOldProvingTimer = 28;

}  // namespace

bool CZQTMUTimerInfo::IsFromV21() const {
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
  return m_nFirmwareVersion >= FIRMWARE_V21;
}

// The array always has room for 43 entries; below V2.1 only the first 33 count as the table.
int CZQTMUTimerInfo::GetMaxEntries() const { return IsFromV21() ? MAX_TIMERS : MAX_TIMERS_PRE_V21; }

void CZQTMUTimerInfo::Preset(uint8_t owner, uint16_t value) {
  for (int n = 0; n < MAX_TIMERS; ++n) SetEntry(n, owner, value);
}

void CZQTMUTimerInfo::SetEntry(int n, uint8_t owner, uint16_t value) {
  m_Entries[n].m_Owner = owner;
  PutWord(m_Entries[n].m_Value, value);
}

// -1 means unset. Without a silence time there is nothing to compare. Otherwise the inhibit time
// may equal it but not exceed it, and the GA time must be shorter: with a silence time of 600, an
// inhibit time of 600 passes and a GA time of 600 is refused.
void CZQTMUTimerInfo::CheckTimers(int16_t autoGATm, int16_t autoSigSilTm, int16_t sigSilInhibTm) const {
  if (autoSigSilTm == -1) return;
  if (sigSilInhibTm != -1 && sigSilInhibTm > autoSigSilTm)
    throw CZQError(ZQERR_INVALID_VALUE, this, "AutoSigSilTm > SigSilInhibTm");
  if (autoGATm != -1 && autoGATm >= autoSigSilTm) throw CZQError(ZQERR_INVALID_VALUE, this, "AutoSigSilTm > AutoGATm");
}

void CZQTMUTimerInfo::BuildData() {
  BeginBuild();
  // Fills all 43 entries whatever the firmware, so a timer without a row has no owner and duration
  // 0, not NO_VALUE.
  Preset(NO_OWNER, 0);
  const int capacity = GetMaxEntries();

  CSetSYSTimers timers;
  timers.m_strFilter = "VersionFlag = 1";
  if (!timers.OpenFiltered()) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[SYSTimers]");
  for (; !timers.IsEOF(); timers.MoveNext()) {
    // 42 is the last index of the array. The limit is the same below V2.1, where rows 33 to 42 are
    // stored beyond the 33 entries passed to EndBuild.
    if (timers.m_TimerNo > kLastTimerNo) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, timers.m_TimerNo);
    SetEntry(timers.m_TimerNo, timers.m_Owner, static_cast<uint16_t>(timers.m_Duration));
  }

  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Options]");
  CheckTimers(options.m_AutoGATm, options.m_AutoSigSilTm, options.m_SigSilInhibTm);
  // SetValue leaves the owner alone, so this must follow the [SYSTimers] loop, whose SetEntry
  // would overwrite the duration. An unset option of -1 is stored as 0xFFFF, which is NO_VALUE.
  SetValue(1, static_cast<uint16_t>(options.m_AutoGATm));
  SetValue(2, static_cast<uint16_t>(options.m_AutoSigSilTm));
  SetValue(3, static_cast<uint16_t>(options.m_SigSilInhibTm));
  SetValue(5, static_cast<uint16_t>(options.m_SubsAlarmTm));
  SetValue(6, static_cast<uint16_t>(options.m_AutoSuiteResoundTm));
  if (IsFromV21()) {
    SetValue(0, static_cast<uint16_t>(options.m_ProvingCktTm));
    SetValue(4, static_cast<uint16_t>(options.m_PowerfailDelayTm));
  } else {
    // Below V2.1 timers 0 and 4 keep what [SYSTimers] gave them, and the power-fail delay is not
    // taken from the options.
    SetValue(kOldProvingTimer, static_cast<uint16_t>(options.m_ProvingCktTm));
  }
  EndBuild(capacity);
}

void CZQTMUTimerInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  const bool fromV21 = IsFromV21();

  CSetOptions options;
  options.Open();
  options.AddNew();
  options.m_JobID = m_nJobID;
  options.m_VersionNo = m_nVersionNo;
  options.m_SystemType = m_nSystemType;
  uint16_t autoGA = GetValue(1);
  const uint16_t autoSigSil = GetValue(2);
  // A GA timer that does not run out before the signal silence timer is
  // refused by the build: the job keeps the silence timer and loses the GA
  // timer, and the user is told. The values compare as the panel holds
  // them, so an unset silence timer (0xFFFF) never disables the GA timer,
  // as the build accepts any GA timer then.
  if (autoGA != NO_VALUE && autoGA >= autoSigSil) {
    theApp.MessageBox(ZQFormat(ZQLoadString(ZQ_IDS_AUTO_GA_DISABLED).c_str(), static_cast<int16_t>(autoGA),
                               static_cast<int16_t>(autoSigSil)),
                      ZQ_MB_OK, ZQ_IDS_AUTO_GA_DISABLED);
    autoGA = NO_VALUE;
  }
  // The cast turns NO_VALUE back into the row's -1.
  options.m_AutoGATm = static_cast<int16_t>(autoGA);
  options.m_AutoSigSilTm = static_cast<int16_t>(autoSigSil);
  options.m_SigSilInhibTm = static_cast<int16_t>(GetValue(3));
  // Must mirror the firmware branch in BuildData. Below V2.1 the table has no entry for the
  // power-fail delay, so the row gets 0.
  options.m_ProvingCktTm = static_cast<int16_t>(GetValue(fromV21 ? 0 : kOldProvingTimer));
  options.m_PowerfailDelayTm = fromV21 ? static_cast<int16_t>(GetValue(4)) : 0;
  options.m_SubsAlarmTm = static_cast<int16_t>(GetValue(5));
  options.m_AutoSuiteResoundTm = static_cast<int16_t>(GetValue(6));
  options.Update();
}

// The values are printed as unsigned words in stored byte order; an unset one shows as 65535
// either way, since both its bytes are 0xFF.
void CZQTMUTimerInfo::DumpEntries(CZQDumpFile& dc, const char* heading, int count) const {
  dc << "CFGDFLT TMU_TIMER_INFO_ENTRY " << heading << "{\n";
  for (int n = 0; n < count && n < MAX_TIMERS; ++n) {
    uint16_t value;  // as it stands in the image
    std::memcpy(&value, m_Entries[n].m_Value, sizeof value);
    dc << ZQFormat("{ %3d,  %6d },   // %i\n", m_Entries[n].m_Owner, value, n);
  }
  dc << "};";
}

void CZQTMUTimerInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  const bool fromV21 = IsFromV21();
  DumpEntries(dc,
              fromV21 ? "gTMUCfgTimerInfoDflt[ MAX_CONFIG_TIMERS ] =\n" : "gTMUTimerInfoDflt[ MAX_TIMERS ] =\n",
              GetMaxEntries());
}
