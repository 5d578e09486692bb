#include "structs/ZQSCUStatProcessInfo.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetStatusFlags.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUStatProcessInfo, CZQStruct, CZQStruct::SCHEMA)

int CZQSCUStatProcessInfo::GetMaxEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_STAT, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit, 0, MAX_ENTRIES);
}

void CZQSCUStatProcessInfo::BuildData() {
  BeginBuild();
  const int max = GetMaxEntries();
  std::memset(m_Entries, 0, sizeof m_Entries);
  CSetStatusFlags flags;
  if (flags.OpenVersion(m_nJobID, m_nVersionNo, "Status")) {
    for (; !flags.IsEOF(); flags.MoveNext()) {
      if (flags.m_Status >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, flags.m_Status);
      uint8_t& e = m_Entries[flags.m_Status];
      if (flags.m_Silenceable) e |= SILENCEABLE;
      if (flags.m_2ndStage) e |= SECOND_STAGE;
      if (flags.m_EnableRqd) e |= ENABLE_RQD;
    }
  }
  EndBuild(max);
}

void CZQSCUStatProcessInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  std::set<int> written;
  {
    CSetStatusFlags flags;
    flags.OpenVersion(m_nJobID, m_nVersionNo);
    const auto add = [&](int status, bool second, bool silenceable, bool enableRqd) {
      flags.AddNew();
      flags.m_JobID = m_nJobID;
      flags.m_VersionNo = m_nVersionNo;
      flags.m_Status = static_cast<uint8_t>(status);
      flags.m_2ndStage = second;
      flags.m_Silenceable = silenceable;
      flags.m_EnableRqd = enableRqd;
      ZQMarkFieldsSet(flags, flags.m_JobID, flags.m_VersionNo, flags.m_Status, flags.m_2ndStage,
                      flags.m_Silenceable, flags.m_EnableRqd);
      flags.Update();
      written.insert(status);
    };
    for (int n = 0; n < m_nEntries && n < MAX_ENTRIES; ++n) {
      const uint8_t e = m_Entries[n];
      if (e == 0) continue;
      add(n, (e & SECOND_STAGE) != 0, (e & SILENCEABLE) != 0, (e & ENABLE_RQD) != 0);
    }
    CSetSYSStatusTypes types;
    std::set<int> statuses;
    if (types.OpenFiltered())
      for (; !types.IsEOF(); types.MoveNext()) statuses.insert(types.m_Status);
    for (int status : statuses)
      if (!written.count(status) && !IsInternalStatus(status)) add(status, false, true, false);
  }
}

void CZQSCUStatProcessInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT SCU_PROCESS_INFO_ENTRY gSCUStatProcessInfoDflt[ MAX_STAT ] = \n";
  dc << "{\n";
  for (int n = 0; n < m_nEntries && n < MAX_ENTRIES; ++n) dc << ZQFormat(" 0x%02X,  // %d\n", m_Entries[n], n);
  dc << "  };\n";
}
