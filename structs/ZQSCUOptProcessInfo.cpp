#include "structs/ZQSCUOptProcessInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetProvingCtrl.h"
#include "database/recordsets/SetSYSProcTypes.h"
#include "products/ZQProductLimits.h"
#include "structs/ZQSCUIptProcessInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUOptProcessInfo, CZQStruct, CZQStruct::SCHEMA)

bool CZQSCUOptProcessInfo::HasImage() const { return ZQSystemTypeFits(m_nProductType, m_nFirmwareVersion, m_nSystemType); }

uint8_t* CZQSCUOptProcessInfo::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Entries;
}

int CZQSCUOptProcessInfo::GetMaxEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_OPT_CKTS, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit, 0, static_cast<int>(MAX_ENTRIES));
}

uint8_t CZQSCUOptProcessInfo::GetProcessType(int index) const {
  ZQASSERT(m_bValid && index >= 0 && index < m_nEntries);
  if (index < 0 || index >= MAX_ENTRIES) return NO_ENTRY & PROCESS_TYPE;
  return m_Entries[index] & PROCESS_TYPE;
}

void CZQSCUOptProcessInfo::BuildData() {
  BeginBuild();
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  const int max = GetMaxEntries();
  std::memset(m_Entries, NO_ENTRY, sizeof m_Entries);
  int count = 0;
  // The proving mark only for a product with proving groups: another
  // product's panel has no proving table, so the mark could never come
  // back from it.
  const bool provingGroups = !CZQProductLimits::IsNoLimit(CZQProductLimits::GetProductLimit(
      ZQLimit::MAX_PROVING_CKTS, m_nProductType, m_nSystemType, m_nFirmwareVersion));
  CSetProvingCtrl proving;
  const bool anyProving = provingGroups && proving.OpenVersion(m_nJobID, m_nVersionNo, "OptCkt");
  CSetOutputCircuits ckts;
  if (ckts.OpenVersion(m_nJobID, m_nVersionNo, "CktNo")) {
    for (; !ckts.IsEOF(); ckts.MoveNext()) {
      if (ckts.m_CktNo < 0 || ckts.m_CktNo >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, ckts.m_CktNo);
      // The panel's field holds process types 0-15: a wider one would reach
      // the panel as another process, so it is refused.
      if (ckts.m_ProcessType > PROCESS_TYPE) throw CZQError(ZQERR_BAD_OUTPUT_CIRCUIT, "ProcessType", ckts.m_CktNo);
      uint8_t e = ckts.m_ProcessType;
      if (ckts.m_Silenceable) e |= SILENCEABLE;
      if (options.m_CodedSystem && ckts.m_NonCoded) e |= NON_CODED;
      if (ckts.m_AuxReset) e |= AUX_RESET;
      if (anyProving && proving.FindFirstInt("OptCkt", ckts.m_CktNo)) e |= PROVING;
      m_Entries[ckts.m_CktNo] = e;
      count = ckts.m_CktNo + 1;
    }
  }
  if (EndEntries() && count >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, count);
  EndBuild(count + EndEntries());
}

void CZQSCUOptProcessInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  bool nonCoded = false;
  // Without proving groups for the product no build marks an output as
  // proving: a mark the panel holds is one no row can send again. The limit
  // is asked only of a table that holds a mark.
  const auto provingGroups = [&] {
    return !CZQProductLimits::IsNoLimit(CZQProductLimits::GetProductLimit(
        ZQLimit::MAX_PROVING_CKTS, m_nProductType, m_nSystemType, m_nFirmwareVersion));
  };
  {
    CSetOutputCircuits ckts;
    ckts.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
    CSetSYSProcTypes processes;
    for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
      const uint8_t e = m_Entries[i];
      if (e == NO_ENTRY) continue;
      // An entry holds what a row of the version can send again: an output
      // process of a circuit the device table holds.
      if (!ckts.FindFirstInt("CktNo", i) || !processes.HoldsProcess(e & PROCESS_TYPE, true) ||
          ((e & PROVING) && !provingGroups()))
        throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      if (e & NON_CODED) nonCoded = true;
      ckts.Edit();
      ckts.m_ProcessType = e & PROCESS_TYPE;
      ckts.m_Silenceable = (e & SILENCEABLE) != 0;
      ckts.m_NonCoded = (e & NON_CODED) != 0;
      ckts.m_AuxReset = (e & AUX_RESET) != 0;
      ckts.Update();
    }
    // Every circuit of the device table has its process, and an entry past
    // them or an end entry of a process holds what no row can send again.
    RequireCircuitEntries<CSetOutputCircuits>(m_Entries, MAX_ENTRIES, EndEntries(), NO_ENTRY);
  }
  // The not-coded mark is built only for a coded system: an output that
  // carries it makes the version one, whatever its inputs' codes.
  if (!nonCoded) return;
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  if (options.m_CodedSystem) return;
  options.Edit();
  options.m_CodedSystem = true;
  options.Update();
}

void CZQSCUOptProcessInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gSCUOptProcessInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT SCU_PROCESS_INFO_ENTRY gSCUOptProcessInfoDflt[ MAX_OPT_CKTS ]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) dc << ZQFormat("   0x%02X,  // %d\n", m_Entries[i], i);
  dc << "   };\n";
}
