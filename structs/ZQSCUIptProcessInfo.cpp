#include "structs/ZQSCUIptProcessInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSProcTypes.h"
#include "products/ZQProductLimits.h"
#include "structs/ZQSCUFeatureFlags.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUIptProcessInfo, CZQStruct, CZQStruct::SCHEMA)

namespace {
constexpr int16_t kHeatDetector = 260;
// The code "1(1)": one pulse, sounded once.
constexpr int16_t kShortestCode = 0x0001;
constexpr uint8_t kShortestCodeCycles = 1;
}  // namespace

bool ZQSystemTypeFits(uint16_t productType, int32_t firmwareVersion, uint8_t systemType) {
  if (productType == 0) {
    const int version = static_cast<int>(static_cast<uint32_t>(firmwareVersion) >> 16);
    return firmwareVersion == CZQStruct::NO_FIRMWARE || version < 0x0205 || systemType <= 1;
  }
  if (productType == 1) return systemType <= 2;
  if (productType <= 6) return systemType >= 3 && systemType <= 7;
  return true;
}

bool CZQSCUIptProcessInfo::HasImage() const { return ZQSystemTypeFits(m_nProductType, m_nFirmwareVersion, m_nSystemType); }

uint8_t* CZQSCUIptProcessInfo::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Entries;
}

int CZQSCUIptProcessInfo::GetMaxEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_IPT_CKTS, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit, 0, static_cast<int>(MAX_ENTRIES));
}

void CZQSCUIptProcessInfo::BuildData() {
  BeginBuild();
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  const int max = GetMaxEntries();
  std::memset(m_Entries, NO_ENTRY, sizeof m_Entries);
  int count = 0;
  CSetInputCircuits ckts;
  if (ckts.OpenVersion(m_nJobID, m_nVersionNo, "CktNo")) {
    for (; !ckts.IsEOF(); ckts.MoveNext()) {
      if (ckts.m_CktNo < 0 || ckts.m_CktNo >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, ckts.m_CktNo);
      if (ckts.m_DevType == kHeatDetector && ckts.m_ProcessType == 0)
        throw CZQError(ZQERR_HEAT_PROCESS_TYPE, ckts.m_LoopNo, ckts.m_DevAddr);
      // The panel's field holds process types 0-15: a wider one would reach
      // the panel as another process, so it is refused, as for outputs.
      if (ckts.m_ProcessType > PROCESS_TYPE) throw CZQError(ZQERR_BAD_INPUT_CIRCUIT, "ProcessType", ckts.m_CktNo);
      uint8_t e = ckts.m_ProcessType;
      if (ckts.m_Silenceable) e |= SILENCEABLE;
      if ((options.m_TwoStage && ckts.m_2ndStage) || (options.m_PosAlmSeqGlobalFlag && ckts.m_PosAlmSeq))
        e |= SECOND_STAGE;
      if (options.m_CodedSystem && ckts.m_Code != 0) e |= CODED;
      if (ckts.m_EnableRqd) e |= ENABLE_RQD;
      m_Entries[ckts.m_CktNo] = e;
      count = ckts.m_CktNo + 1;
    }
  }
  // The end entry (already 0xFF) must still fit the table.
  if (EndEntries() && count >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, count);
  EndBuild(count + EndEntries());
}

void CZQSCUIptProcessInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  // The structure set always reads the feature flags with this table; a
  // damaged archive may lack them.
  if (!m_pFeatureFlags) throw CZQError(ZQERR_NO_VALID_DATA, this, "gSCUFeatureFlags");
  const bool twoStage = m_pFeatureFlags->IsTwoStage();
  const bool posAlmSeq = m_pFeatureFlags->IsPosAlmSeqGlobal();
  bool coded = false;
  {
    CSetInputCircuits ckts;
    ckts.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
    CSetSYSProcTypes processes;
    for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
      const uint8_t e = m_Entries[i];
      if (e == NO_ENTRY) continue;
      if (e & CODED) coded = true;
      // An entry holds what a row of the version can send again: an input
      // process of a circuit the device table holds, and a two-stage or
      // positive alarm sequence mark only where the panel runs either.
      if (!ckts.FindFirstInt("CktNo", i) || !processes.HoldsProcess(e & PROCESS_TYPE, false) ||
          ((e & SECOND_STAGE) && !twoStage && !posAlmSeq))
        throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      ckts.Edit();
      ckts.m_ProcessType = e & PROCESS_TYPE;
      ckts.m_Silenceable = (e & SILENCEABLE) != 0;
      ckts.m_EnableRqd = (e & ENABLE_RQD) != 0;
      if (e & SECOND_STAGE) {
        ckts.m_2ndStage = twoStage;
        ckts.m_PosAlmSeq = posAlmSeq;
      }
      // The coded mark is all the panel holds of an input's code: a circuit
      // without one takes the shortest code, so that the version marks it
      // coded again. A code the circuit already holds stays.
      if ((e & CODED) && ckts.m_Code == 0) {
        ckts.m_Code = kShortestCode;
        ckts.m_CodeCycles = kShortestCodeCycles;
      }
      ckts.Update();
    }
    // Every circuit of the device table has its process, and an entry past
    // them or an end entry of a process holds what no row can send again.
    RequireCircuitEntries<CSetInputCircuits>(m_Entries, MAX_ENTRIES, EndEntries(), NO_ENTRY);
  }
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  options.Edit();
  options.m_CodedSystem = coded;
  options.Update();
}

void CZQSCUIptProcessInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gSCUIptProcessInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT SCU_PROCESS_INFO_ENTRY gSCUIptProcessInfoDflt[ MAX_IPT_CKTS ]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) dc << ZQFormat("   0x%02X,  // %d\n", m_Entries[i], i);
  dc << "   };\n";
}
