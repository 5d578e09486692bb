/*
 * Builds the 26 pulse-width words of the SS500 detectors from one reference row and, in the other
 * direction, finds the reference row a stored table came from. BuildData takes the version's
 * parameter type from Options, looks up its row and converts each value with ToTicks. ExtractData
 * converts each candidate row the same way, compares it along with the linked tables, and writes
 * only the matching parameter type back to Options. Links are archived as list positions, so
 * Relink must run before Serialize stores them, and again after loading, before ExtractData.
 */
#include "structs/ZQLCUConstSS500.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSDevParams.h"
#include "database/recordsets/SetSYSDevThresholds.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQLCUAlarmIncrement.h"
#include "structs/ZQLCUIon1251DriftIncrement.h"
#include "structs/ZQLCUIon1251FixedThreshold.h"
#include "structs/ZQLCUIon1551DriftIncrement.h"
#include "structs/ZQLCUIon1551FixedThreshold.h"
#include "structs/ZQLCUPhotoDriftIncrement.h"
#include "structs/ZQLCUPhotoFixedThreshold.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUConstSS500, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

// The low 16 bits do not count: 0x02000005 shifts to 0x0200 and is V2.0, 0x02010000 is above it.
// The unsigned cast keeps a negative value from passing as a low version.
bool UpToV20(int32_t firmwareVersion) { return (static_cast<uint32_t>(firmwareVersion) >> 16) <= 0x0200; }

// The comment of each word of the dump.
constexpr const char* kComments[CZQLCUConstSS500::LCU_CONST_WORDS] = {
    "MAXIMUM CLEAN AIR PW4 PHOTO",    "NOMINAL CLEAN AIR PW4 PHOTO",   "MINIMUM CLEAN AIR PW4 PHOTO",
    "MAXIMUM AVERAGE PW4 PHOTO",      "MINIMUM AVERAGE PW4 PHOTO",     "MAXIMUM ABSOLUTE PW4 PHOTO",
    "MINIMUM ABSOLUTE PW4 PHOTO",     "MINIMUM TEST PW4 PHOTO",        "MAXIMUM CLEAN AIR PW4 ION 1251",
    "NOMINAL CLEAN AIR PW4 ION 1251", "MINIMUM CLEAN AIR PW4 ION 1251", "MAXIMUM AVERAGE PW4 ION 1251",
    "MINIMUM AVERAGE PW4 ION 1251",   "MAXIMUM ABSOLUTE PW4 ION 1251", "MINIMUM ABSOLUTE PW4 ION 1251",
    "MINIMUM TEST PW4 ION1251",       "MAXIMUM CLEAN AIR PW4 ION 1551", "NOMINAL CLEAN AIR PW4 ION 1551",
    "MINIMUM CLEAN AIR PW4 ION 1551", "MAXIMUM AVERAGE PW4 ION 1551",  "MINIMUM AVERAGE PW4 ION 1551",
    "MAXIMUM ABSOLUTE PW4 ION 1551",  "MINIMUM ABSOLUTE PW4 ION 1551", "MINIMUM TEST PW4 ION 1551",
    "NOMINAL CLEAN AIR PW4 THERMAL",  "MINIMUM TEST PW4 ION"};

}  // namespace

// The linked table is not owned: nothing here deletes it, so it must live as long as this object
// uses it. m_increments stays empty on this path, and IncrementsOf then answers with the linked
// table.
CZQLCUConstSS500::CZQLCUConstSS500(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion,
                                   uint8_t systemType, CZQLCUAlarmIncrement* alarmIncrement)
    : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, firmwareVersion, systemType), m_pAlarmIncrement(alarmIncrement) {
  m_nCPUNo = cpuNo;
  ZQASSERT(!UpToV20(firmwareVersion));
}

// The order of the six pointers fixes their positions in m_nLinkIndex and so in the archive
// record. Relink casts them to their common base class and would not notice two of them swapped.
CZQLCUConstSS500::CZQLCUConstSS500(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion,
                                   uint8_t systemType, CZQLCUIon1251FixedThreshold* ion1251Fixed,
                                   CZQLCUIon1251DriftIncrement* ion1251Drift,
                                   CZQLCUIon1551FixedThreshold* ion1551Fixed,
                                   CZQLCUIon1551DriftIncrement* ion1551Drift, CZQLCUPhotoFixedThreshold* photoFixed,
                                   CZQLCUPhotoDriftIncrement* photoDrift)
    : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, firmwareVersion, systemType),
      m_pTables{ion1251Fixed, ion1251Drift, ion1551Fixed, ion1551Drift, photoFixed, photoDrift} {
  m_nCPUNo = cpuNo;
  ZQASSERT(UpToV20(firmwareVersion));
}

void CZQLCUConstSS500::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (!ar.IsStoring() && !FitsSystem())
    throw CZQArchiveException(CZQArchiveException::badData, GetName() + ": no such table for its system type and CPU");
  for (int32_t& index : m_nLinkIndex) {
    if (ar.IsStoring())
      ar << index;
    else
      ar >> index;
  }
}

// The parameter type is read at each call because the archive record does not hold it: a loaded
// table reports 0 until SetParamType has run. The caller must first check that m_pAlarmIncrement
// is set, since the fallback dereferences it.
const CZQLCUAlarmIncrement& CZQLCUConstSS500::IncrementsOf(uint8_t devParamType) const {
  for (const CZQLCUAlarmIncrement* table : m_increments)
    if (table->GetParamType() == devParamType) return *table;
  return *m_pAlarmIncrement;
}

bool CZQLCUConstSS500::HasLinkedTables() const {
  if (m_pAlarmIncrement) return true;
  for (const CZQLCUObscurationTable* table : m_pTables)
    if (!table) return false;
  return true;
}

void CZQLCUConstSS500::Relink(int flag, const CZQStructList& list) {
  if (flag) {
    for (int n = 0; n < OBSCURATION_TABLES; ++n) {
      m_nLinkIndex[n] = RelinkIndex(m_pTables[n], list);
      ZQASSERT(!m_pTables[n] || m_nLinkIndex[n] >= 0);
    }
    m_nLinkIndex[OBSCURATION_TABLES] = RelinkIndex(m_pAlarmIncrement, list);
    ZQASSERT(!m_pAlarmIncrement || m_nLinkIndex[OBSCURATION_TABLES] >= 0);
  } else {
    for (int n = 0; n < OBSCURATION_TABLES; ++n) {
      m_pTables[n] = dynamic_cast<CZQLCUObscurationTable*>(RelinkPointer(m_nLinkIndex[n], list));
      // A set index that yields no pointer is refused; this includes a position held by a
      // structure of another class, for which dynamic_cast gives null. An index of -1 is an unset
      // link and passes here.
      if (m_nLinkIndex[n] >= 0 && !m_pTables[n]) throw CZQArchiveException(CZQArchiveException::badIndex, GetName());
    }
    m_pAlarmIncrement = dynamic_cast<CZQLCUAlarmIncrement*>(RelinkPointer(m_nLinkIndex[OBSCURATION_TABLES], list));
    if (m_nLinkIndex[OBSCURATION_TABLES] >= 0 && !m_pAlarmIncrement)
      throw CZQArchiveException(CZQArchiveException::badIndex, GetName());
    // Without the tables it goes with, reading it back compares nothing.
    if (!HasLinkedTables()) throw CZQArchiveException(CZQArchiveException::badIndex, GetName() + ": linked to no table");
    // Relinking again must not keep pointers into an earlier list. The linked table is collected
    // too, and the pointers hold only as long as the list's structures live.
    m_increments.clear();
    if (m_pAlarmIncrement)
      for (const CZQStruct* s : list)
        if (const auto* table = dynamic_cast<const CZQLCUAlarmIncrement*>(s))
          if (table->GetCPUNo() == m_pAlarmIncrement->GetCPUNo()) m_increments.push_back(table);
  }
}

uint16_t CZQLCUConstSS500::ToTicks(uint16_t value) const {
  // Timer ticks of 1.907 us before V2.4, of 1.938 us from V2.4 on.
  const uint32_t rate = (static_cast<uint32_t>(m_nFirmwareVersion) >> 16) < 0x0204 ? 524288u : 516096u;
  // The division below truncates: 1000 gives 524 ticks before V2.4 and 516 from then on. With the
  // older rate the product leaves the signed range from 4096 up: 4096 * 524288 becomes
  // -2147483648, then -2147, and is returned as 63389.
  const auto product = static_cast<int32_t>(value * rate);  // wraps as the panel's 32-bit arithmetic
  return static_cast<uint16_t>(product / 1000000);
}

// A value's position in this list is its word number in the image, for building and comparing
// alike, so moving one changes what the panel receives.
void CZQLCUConstSS500::ReadRow(const CSetSYSDevParams& r, int16_t (&v)[LCU_CONST_WORDS]) {
  const int16_t values[LCU_CONST_WORDS] = {
      r.m_MaxCleanPW4Photo,   r.m_NomCleanPW4Photo,   r.m_MinCleanPW4Photo,   r.m_MaxAvgPW4Photo,
      r.m_MinAvgPW4Photo,     r.m_MaxAbsPW4Photo,     r.m_MinAbsPW4Photo,     r.m_MinTestPW4Photo,
      r.m_MaxCleanPW4Ion1251, r.m_NomCleanPW4Ion1251, r.m_MinCleanPW4Ion1251, r.m_MaxAvgPW4Ion1251,
      r.m_MinAvgPW4Ion1251,   r.m_MaxAbsPW4Ion1251,   r.m_MinAbsPW4Ion1251,   r.m_MinTestPW4Ion1251,
      r.m_MaxCleanPW4Ion1551, r.m_NomCleanPW4Ion1551, r.m_MinCleanPW4Ion1551, r.m_MaxAvgPW4Ion1551,
      r.m_MinAvgPW4Ion1551,   r.m_MaxAbsPW4Ion1551,   r.m_MinAbsPW4Ion1551,   r.m_MinTestPW4Ion1551,
      r.m_NomCleanPW4Thermal, r.m_MinTestPW4Thermal};
  std::memcpy(v, values, sizeof v);
}

void CZQLCUConstSS500::CheckSystem() const {
  ZQASSERT(m_nSystemType != NO_SYSTEM && m_nFirmwareVersion != NO_FIRMWARE);
  ZQASSERT(FitsSystem());
}

void CZQLCUConstSS500::BuildData() {
  BeginBuild();
  CheckSystem();
  CSetSYSDevParams params;
  params.Open();
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  // A version whose parameter type has no reference row is refused.
  if (!params.FindFirstInt("DevParamType", options.m_DevParamType))
    throw CZQError(ZQERR_NO_JOB_RECORDS, this, "SYSDevParams");
  int16_t values[LCU_CONST_WORDS];
  ReadRow(params, values);
  // The cast keeps the bits of the signed database field, so -1 would enter the conversion as
  // 65535. MatchesDevParams casts the same way, which the comparison relies on.
  for (int n = 0; n < LCU_CONST_WORDS; ++n) PutWord(m_Entry.m_PW[n], ToTicks(static_cast<uint16_t>(values[n])));
  EndBuild(1);
}

void CZQLCUConstSS500::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  ZQASSERT(FitsSystem());
  CheckValid();
  if (m_pAlarmIncrement) {
    if (!m_pAlarmIncrement->IsValid()) throw CZQError(ZQERR_NO_VALID_DATA, m_pAlarmIncrement, "");
  } else {
    for (const CZQLCUObscurationTable* table : m_pTables) {
      if (!table) {
        ZQVERIFY_FAILED();
        throw CZQError(ZQERR_NO_VALID_DATA, this, "");
      }
      if (!table->IsValid()) throw CZQError(ZQERR_NO_VALID_DATA, table, "");
    }
  }
  CSetSYSDevParams params;
  params.Open();
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  // The first matching row wins. Options is edited only then, so a table that matches no row
  // leaves the version's parameter type as it was.
  for (; !params.IsEOF(); params.MoveNext()) {
    if (!MatchesDevParams(params)) continue;
    options.Edit();
    options.m_DevParamType = params.m_DevParamType;
    options.Update();
    return;
  }
  throw CZQError(ZQERR_EXTRACT_UNKNOWN_PARAMS, this, "");
}

// Rows are compared in ticks because the conversion cannot be undone: before V2.4, 1000 and 1001
// both give 524. The linked tables are compared only once all 26 words agree.
bool CZQLCUConstSS500::MatchesDevParams(const CSetSYSDevParams& row) const {
  int16_t values[LCU_CONST_WORDS];
  ReadRow(row, values);
  for (int n = 0; n < LCU_CONST_WORDS; ++n)
    if (GetValue(n) != ToTicks(static_cast<uint16_t>(values[n]))) return false;
  // The constants are of the row's parameter type: so must the increments
  // be. A set may link the table to the increments of one listing variant
  // only (ULI) and carry those of the other beside them.
  if (m_pAlarmIncrement) return IncrementsOf(row.m_DevParamType).MatchesParamType(row.m_DevParamType);

  for (const CZQLCUObscurationTable* table : m_pTables) {
    if (!table) {
      ZQVERIFY_FAILED();
      return false;
    }
  }
  CSetSYSDevThresholds thresholds;
  thresholds.m_strFilter = ZQFormat("DevParamType = %d", row.m_DevParamType);
  thresholds.m_strSort = "Obscuration";
  // A failed open ends the whole extraction with an error instead of moving on to the next
  // reference row.
  if (!thresholds.OpenFiltered()) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "SYSDevThresholds");
  for (; !thresholds.IsEOF(); thresholds.MoveNext()) {
    const int step = thresholds.m_Obscuration;
    if (step >= CZQLCUObscurationTable::LCU_MAX_OBSCURATION) return false;
    for (const CZQLCUObscurationTable* table : m_pTables) {
      const uint16_t word = table->GetValue(step);
      if (word != table->ConvertRow(thresholds)) return false;
      // In the tables that are not fixed thresholds, a word of 0x8000 or more is refused even when
      // both sides agree, so 32767 is the largest accepted.
      if (!table->IsFixedThreshold() && word >= 0x8000) return false;
    }
  }
  return true;
}

void CZQLCUConstSS500::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  std::string text = "CFGDFLT LCU_CONST_SS500 gLCUConstSS500Dflt =\n  {\n";
  for (int n = 0; n < LCU_CONST_WORDS; ++n) {
    uint16_t value;  // as it stands in the image
    // Copied without GetWord, so the printed number is the image's bytes in host order and can
    // differ from GetValue.
    std::memcpy(&value, m_Entry.m_PW[n], sizeof value);
    text += ZQFormat("  %5d, // ", value);
    text += kComments[n];
    text += "\n";
  }
  text += "  };\n";
  dc << text;
}
