#include "structs/ZQTMU640TimerInfo.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "database/recordsets/SetOptions.h"
#include "products/ZQProductLimits.h"

ZQ_IMPLEMENT_SERIAL(CZQTMU640TimerInfo, CZQTMUTimerInfo, CZQStruct::SCHEMA)

int CZQTMU640TimerInfo::GetMaxEntries() const {
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_CONFIG_TIMERS, m_nProductType, m_nSystemType,
                                                      m_nFirmwareVersion);
  // The image never holds more than its array.
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_TIMERS;
  return std::clamp(limit, 0, static_cast<int>(MAX_TIMERS));
}

void CZQTMU640TimerInfo::BuildData() {
  BeginBuild();
  Preset(NO_OWNER, NO_VALUE);

  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Options]");
  CheckTimers(options.m_AutoGATm, options.m_AutoSigSilTm, options.m_SigSilInhibTm);

  const auto owner = static_cast<uint8_t>(CZQProductLimits::GetProductLimit(
      ZQLimit::TMU_TIMER_OWNER, m_nProductType, m_nSystemType, m_nFirmwareVersion));
  const int16_t values[] = {options.m_AutoGATm,         options.m_AutoSigSilTm, options.m_SigSilInhibTm,
                            options.m_PowerfailDelayTm, options.m_SubsAlarmTm,  options.m_AutoSuiteResoundTm};
  for (int n = 1; n <= 6; ++n) SetEntry(n, owner, static_cast<uint16_t>(values[n - 1]));
  for (int n = FIRST_OPT_DELAY; n <= LAST_OPT_DELAY; ++n) SetEntry(n, owner, NO_VALUE);
  EndBuild(GetMaxEntries());
}

void CZQTMU640TimerInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();

  CSetOptions options;
  options.Open();
  options.AddNew();
  options.m_JobID = m_nJobID;
  options.m_VersionNo = m_nVersionNo;
  options.m_SystemType = m_nSystemType;
  options.m_AutoGATm = static_cast<int16_t>(GetValue(1));
  options.m_AutoSigSilTm = static_cast<int16_t>(GetValue(2));
  options.m_SigSilInhibTm = static_cast<int16_t>(GetValue(3));
  options.m_PowerfailDelayTm = static_cast<int16_t>(GetValue(4));
  // The build sends these two as timers 5 and 6: a job read from the panel
  // keeps them as the panel holds them, also an Auto Resound outside the
  // minutes the form offers, so that the version sends the panel's own
  // time again rather than another one the user never chose.
  options.m_SubsAlarmTm = static_cast<int16_t>(GetValue(5));
  options.m_AutoSuiteResoundTm = static_cast<int16_t>(GetValue(6));
  options.Update();
}

void CZQTMU640TimerInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  DumpEntries(dc, "gTMUCfgTimerInfoDflt[ MAX_CONFIG_TIMERS ] =\n", m_nEntries);
}

int CZQTMU640TimerInfo::AddOptDelay(uint16_t value) {
  // Only timers 10 to 25 serve as output delays, whatever the capacity.
  const int end = std::min(GetMaxEntries(), LAST_OPT_DELAY + 1);
  for (int n = FIRST_OPT_DELAY; n < end; ++n) {
    if (GetValue(n) != NO_VALUE) continue;
    SetValue(n, value);
    return n & 0xFF;
  }
  return NO_TIMER;
}

uint16_t CZQTMU640TimerInfo::GetOptDelay(int timer) const {
  theApp.Trace("*** CCZQTMU640TimerInfo::GetOptDelay \"%d\"\n", timer);
  if (timer < FIRST_OPT_DELAY || timer > LAST_OPT_DELAY) {
    ZQVERIFY_FAILED();
    return NO_VALUE;
  }
  return GetValue(timer);
}

void CZQTMU640TimerInfo::FreeOptDelay(int timer) {
  if (timer < FIRST_OPT_DELAY || timer > LAST_OPT_DELAY) {
    ZQVERIFY_FAILED();
    return;
  }
  SetValue(timer, NO_VALUE);
}
