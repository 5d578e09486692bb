#include "structs/ZQSCUOptDelayInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQTMU640TimerInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUOptDelayInfo, CZQCPUStruct, CZQStruct::SCHEMA)

void CZQSCUOptDelayInfo::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nTimersIndex;
  } else {
    ar >> m_nTimersIndex;
  }
}

void CZQSCUOptDelayInfo::Relink(int flag, const CZQStructList& list) {
  if (flag) {
    m_nTimersIndex = RelinkIndex(m_pTimers, list);
    ZQASSERT(m_nTimersIndex >= 0);
  } else {
    m_pTimers = dynamic_cast<CZQTMU640TimerInfo*>(RelinkPointer(m_nTimersIndex, list));
    if (!m_pTimers) throw CZQArchiveException(CZQArchiveException::badIndex, GetName());
  }
}

CZQTMU640TimerInfo& CZQSCUOptDelayInfo::Timers() const {
  if (!m_pTimers) {
    // The structure set always makes the timer table first.
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "gTMUTimerInfo");
  }
  return *m_pTimers;
}

int CZQSCUOptDelayInfo::GetMaxEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_OPT_CKTS, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  // One entry per output circuit and the end entry (the panel's table holds
  // MAX_OPT_CKTS + 1 entries).
  return std::clamp(limit + 1, 0, static_cast<int>(MAX_ENTRIES));
}

void CZQSCUOptDelayInfo::BuildData() {
  BeginBuild();
  std::memset(m_Entries, NO_DELAY, sizeof m_Entries);
  CZQTMU640TimerInfo& timers = Timers();
  int count = 0;
  CSetOutputCircuits ckts;
  if (ckts.OpenVersion(m_nJobID, m_nVersionNo, "CktNo")) {
    for (; !ckts.IsEOF(); ckts.MoveNext(), ++count) {
      // The entries are the circuits' numbers: a gap would move every later
      // delay to another circuit.
      if (ckts.m_CktNo != count) throw CZQError(ZQERR_NOT_SEQUENTIAL, "[OutputCircuits]", "CktNo");
      // One entry per circuit and the end entry must stay within the array.
      if (count + 1 >= MAX_ENTRIES) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, count);
      if (ckts.m_Delay <= 0) continue;
      const auto timer = static_cast<uint8_t>(timers.AddOptDelay(static_cast<uint16_t>(ckts.m_Delay)));
      if (timer == CZQTMU640TimerInfo::NO_TIMER) {
        theApp.GetWarnErrList().Add(CZQWarnErrList::Warning,
                                    CZQError(ZQERR_DELAY_TIMERS_EXCEEDED, std::to_string(DELAY_TIMERS), "").GetErrorMessage());
        return;
      }
      m_Entries[count] = timer;
    }
  }
  EndBuild(count + 1);
}

void CZQSCUOptDelayInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  const CZQTMU640TimerInfo& timers = Timers();
  CSetOutputCircuits ckts;
  const bool any = ckts.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  // An entry per output circuit and the end entry, as every build gives the
  // table: an entry more, or an end entry naming a timer, holds a delay no
  // circuit row can send again.
  int outputs = 0;
  for (; any && !ckts.IsEOF(); ckts.MoveNext()) ++outputs;
  RequireSpanAndEnd(m_Entries, outputs, 1, NO_DELAY);
  if (!any) return;
  ckts.MoveFirst();
  for (int n = 0; !ckts.IsEOF() && n < m_nEntries; ckts.MoveNext(), ++n) {
    if (ckts.m_CktNo != n) throw CZQError(ZQERR_NOT_SEQUENTIAL, "[OutputCircuits]", "CktNo");
    if (m_Entries[n] == NO_DELAY) continue;
    // An entry from a panel or an archive that names no delay timer.
    if (m_Entries[n] < CZQTMU640TimerInfo::FIRST_OPT_DELAY || m_Entries[n] > CZQTMU640TimerInfo::LAST_OPT_DELAY)
      throw CZQError(200, this, ZQFormat("SCUOptDelayInfo[%d] = %d", n, m_Entries[n]));
    ckts.Edit();
    ckts.m_Delay = static_cast<int16_t>(timers.GetOptDelay(m_Entries[n]));
    ckts.Update();
  }
}

void CZQSCUOptDelayInfo::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  dc << "CFGDFLT TIMER_NO gSCUOptDlyInfo[ MAX_OPT_CKTS + 1 ]\n";
  dc << " = {\n";
  for (int n = 0; n < m_nEntries && n < MAX_ENTRIES; ++n)
    dc << ZQFormat("  0x%02X ", m_Entries[n]) << ",  // Opt Ckt# " << n << "\n";
  dc << "};\n";
}
