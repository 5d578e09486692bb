#include "structs/ZQSCUStatProcessInfo.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetStatusFlags.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUStatProcessInfo, CZQStruct, CZQStruct::SCHEMA)

int CZQSCUStatProcessInfo::GetMaxEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_STAT, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit, 0, MAX_ENTRIES);
}

std::set<int> CZQSCUStatProcessInfo::OfferedStatuses() const {
  // The structure is made for the product family; the job's own product
  // type decides which statuses it offers.
  CSetJob job;
  if (!job.OpenVersion(m_nJobID, NO_JOB)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Job]");
  return CSetStatusFlags::OfferedStatuses(job.GetProduct());
}

void CZQSCUStatProcessInfo::BuildData() {
  BeginBuild();
  const int max = GetMaxEntries();
  std::memset(m_Entries, 0, sizeof m_Entries);
  // A status the product offers has the default flags until its row says
  // otherwise.
  for (int status : OfferedStatuses())
    if (status >= 0 && status < max) m_Entries[status] = CSetStatusFlags::DEFAULT_FLAGS;
  CSetStatusFlags flags;
  if (flags.OpenVersion(m_nJobID, m_nVersionNo, "Status")) {
    for (; !flags.IsEOF(); flags.MoveNext()) {
      if (flags.m_Status >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, flags.m_Status);
      uint8_t& e = m_Entries[flags.m_Status];
      e = 0;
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
  const std::set<int> offered = OfferedStatuses();
  CSetStatusFlags flags;
  flags.OpenVersion(m_nJobID, m_nVersionNo);
  const auto add = [&](int status, uint8_t e) {
    flags.AddNew();
    flags.m_JobID = m_nJobID;
    flags.m_VersionNo = m_nVersionNo;
    flags.m_Status = static_cast<uint8_t>(status);
    flags.m_2ndStage = (e & SECOND_STAGE) != 0;
    flags.m_Silenceable = (e & SILENCEABLE) != 0;
    flags.m_EnableRqd = (e & ENABLE_RQD) != 0;
    ZQMarkFieldsSet(flags, flags.m_JobID, flags.m_VersionNo, flags.m_Status, flags.m_2ndStage, flags.m_Silenceable,
                    flags.m_EnableRqd);
    flags.Update();
  };
  // Every offered status gets the row the System Status list would give
  // it, with the flags the panel holds (none: not silenceable); another
  // status a row only when the panel holds flags for it.
  const int entries = std::min<int>(m_nEntries, MAX_ENTRIES);
  // A status holds only its three flags: another bit is one no row can send
  // again.
  for (int n = 0; n < entries; ++n)
    if (m_Entries[n] & ~(SILENCEABLE | SECOND_STAGE | ENABLE_RQD)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, n);
  for (int n = 0; n < entries; ++n)
    if (m_Entries[n] != 0 || offered.count(n)) add(n, m_Entries[n]);
  for (int status : offered)
    if (status >= entries) add(status, CSetStatusFlags::DEFAULT_FLAGS);
}

void CZQSCUStatProcessInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT SCU_PROCESS_INFO_ENTRY gSCUStatProcessInfoDflt[ MAX_STAT ] = \n";
  dc << "{\n";
  for (int n = 0; n < m_nEntries && n < MAX_ENTRIES; ++n) dc << ZQFormat(" 0x%02X,  // %d\n", m_Entries[n], n);
  dc << "  };\n";
}
