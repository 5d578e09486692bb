#include "structs/ZQSCUCPUTypes.h"

#include <cstring>
#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "structs/ZQJobProduct.h"
#include "resources/ZQStringIds.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUCPUTypes, CZQStruct, CZQStruct::SCHEMA)

CZQSCUCPUTypes::CZQSCUCPUTypes() { std::memset(m_types, NO_CPU_TYPE, sizeof m_types); }

CZQSCUCPUTypes::CZQSCUCPUTypes(int16_t jobId, int16_t versionNo, uint16_t productType)
    : CZQStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {
  std::memset(m_types, NO_CPU_TYPE, sizeof m_types);
}

void CZQSCUCPUTypes::BuildData() {
  BeginBuild();
  std::memset(m_types, NO_CPU_TYPE, sizeof m_types);

  // The ZQ-640 packs its CPUs in CPU-type order.
  const bool packed = ZQGetStructJobProduct(*this) == 1;
  CSetCPUConfigSYS cpus;
  const bool any = cpus.OpenVersion(m_nJobID, m_nVersionNo, packed ? "CPUConfig.CPUType" : "CPUNo");
  // A CPU whose type the reference does not know (a row another program
  // wrote) drops out of the join: the table would go to the panel or into
  // an archive without it. Refused, naming the row.
  std::set<int> joined;
  for (; any && !cpus.IsEOF(); cpus.MoveNext()) joined.insert(cpus.m_CPUNo);
  {
    CSetCPUConfig rows;
    if (rows.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo"))
      for (; !rows.IsEOF(); rows.MoveNext())
        if (!joined.count(rows.m_CPUNo))
          throw CZQError(ZQERR_CLASS_DATA, this,
                         ZQFormat("[CPUConfig] 'CPUType' of CPUNo %d is a type [SYSCPUTypes] does not hold.",
                                  rows.m_CPUNo));
  }
  if (!any) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  cpus.MoveFirst();

  int position = 0;
  for (; !cpus.IsEOF(); cpus.MoveNext(), ++position) {
    const int n = cpus.m_CPUNo;
    if (cpus.m_ExternalBus) {
      if (n < CPUNO_EXT_MIN || n > CPUNO_EXT_MAX)
        throw CZQError(ZQERR_CLASS_DATA, this,
                       ZQFormat("[CPUConfig] 'CPUNo' = %d is an invalid number for \n\nEXTERNAL BUS. The "
                                "following must be true:\n\nCPUNO_EXT_MIN (%d) =< 'CPUNo' <= CPUNO_EXT_MAX (%d)",
                                n, CPUNO_EXT_MIN, CPUNO_EXT_MAX));
    } else if (n > CPUNO_INT_MAX) {
      throw CZQError(ZQERR_CLASS_DATA, this,
                     ZQFormat("[CPUConfig] 'CPUNo' = %d is an invalid number for \n\nINTERNAL BUS. The "
                              "following must be true:\n\n'CPUNo' <= CPUNO_INT_MAX (%d)",
                              n, CPUNO_INT_MAX));
    }
    if (n != 0 && cpus.m_MasterCPU)
      throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat(ZQLoadString(ZQ_IDS_CPU_CANNOT_BE_MASTER).c_str(), n));
    if (n == 0 && !cpus.m_MasterCPU) throw CZQError(ZQERR_CLASS_DATA, this, ZQLoadString(ZQ_IDS_CPU0_NOT_MASTER));

    const int index = packed ? position : n;
    if (index >= MAX_CPUS) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, "");
    // 0xFF is the table's mark of no CPU: a CPU of that type (the reference's
    // wildcard, a row another program wrote) would reach the panel or an
    // archive as no CPU at all, while its frames and circuits went along.
    if (cpus.m_CPUConfigCPUType == NO_CPU_TYPE)
      throw CZQError(ZQERR_CLASS_DATA, this,
                     ZQFormat("[CPUConfig] 'CPUType' of CPUNo %d is %d, which the CPU type table holds as no CPU.", n,
                              NO_CPU_TYPE));
    m_types[index] = cpus.m_CPUConfigCPUType;
    SetEntryCount(GetEntryCount() + 1);
  }
  EndBuild(MAX_CPUS);
}

void CZQSCUCPUTypes::ExtractData() {
  BeginExtract();
  CSetCPUConfig rows;
  rows.OpenVersion(m_nJobID, m_nVersionNo);
  // Every CPU the build can send comes back: the internal bus and the
  // external bus.
  const int last = m_nEntries - 1 < CPUNO_EXT_MAX ? m_nEntries - 1 : CPUNO_EXT_MAX;
  for (int n = 0; n <= last; ++n) {
    if (m_types[n] == NO_CPU_TYPE || (n > CPUNO_INT_MAX && n < CPUNO_EXT_MIN)) continue;
    rows.AddNew();
    rows.m_JobID = m_nJobID;
    rows.m_VersionNo = m_nVersionNo;
    rows.m_CPUNo = static_cast<uint8_t>(n);
    rows.m_CPUType = m_types[n];
    rows.m_Printer = false;
    rows.m_ReportFF = false;
    rows.m_ManEnableMenu = false;
    ZQMarkFieldsSet(rows, rows.m_JobID, rows.m_VersionNo, rows.m_CPUNo, rows.m_CPUType, rows.m_Printer,
                    rows.m_ReportFF, rows.m_ManEnableMenu);
    rows.Update();
  }
}

void CZQSCUCPUTypes::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT CPU_TYPE  gSCUCPUTypesDflt[ MAX_CPUS ] =\n";
  dc << "  {\n";
  for (int i = 0; i < MAX_CPUS; ++i) {
    dc << ZQFormat("  0x%02X", m_types[i]);
    dc << (i < MAX_CPUS - 1 ? "," : " ");
    dc << ZQFormat("  // %d", i);
    dc << "\n";
  }
  dc << "  };\n";
}
