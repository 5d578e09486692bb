/*
 * Fills the alarm increment table, one entry per level with a word for each of five detector
 * types, from the reference levels of one parameter type. The build and MatchesParamType read
 * those levels through the same helper and walk the same column list, so the comparison covers
 * exactly the words a build writes. Extraction changes no data.
 */
#include "structs/ZQLCUAlarmIncrement.h"

#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSDevLevels.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUAlarmIncrement, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

// The device type read into each word of an entry.
struct SIncrementColumn {
  int devType;
  int word;
};
// The words are not in type order: 257 goes to word 1 and 258 to word 0. Together the rows fill
// words 0 to 4 once each, which the dump relies on.
constexpr SIncrementColumn kColumns[] = {{257, 1}, {258, 0}, {259, 2}, {264, 3}, {266, 4}};
constexpr int kRedaveraWord = 3;
constexpr int kDefaultRedaveraLevel = 22;
constexpr int kTopRedaveraLevel = 29;

// The increments of the reference levels (drift off) of the table's
// detector types, read in one walk: (DevType, Level) -> Increment (the key
// is the table's own, so one row each). A type without rows leaves its
// levels out.
std::map<std::pair<int, int>, int> ReadIncrements(uint8_t paramType) {
  std::map<std::pair<int, int>, int> rows;
  std::vector<int> types;
  for (const SIncrementColumn& c : kColumns) types.push_back(c.devType);
  CSetSYSDevLevels levels;
  try {
    levels.OpenLevelsOf(paramType, false, types);
  } catch (const CZQError&) {
    // A failed open gives an empty map. Both callers then miss their first lookup and throw an
    // error that names the table.
    return rows;
  }
  for (; !levels.IsEOF(); levels.MoveNext())
    rows.emplace(std::pair{int{levels.m_DevType}, int{levels.m_Level}}, int{levels.m_Increment});
  return rows;
}

}  // namespace

CZQLCUAlarmIncrement::CZQLCUAlarmIncrement(int16_t jobId, int16_t versionNo, uint8_t cpuNo,
                                           int32_t firmwareVersion, uint8_t systemType, uint8_t paramType)
    : CZQCPUStruct(jobId, versionNo, NO_PRODUCT, firmwareVersion, systemType), m_nParamType(paramType) {
  // A base class member cannot stand in the initializer list, so the CPU number is set here.
  m_nCPUNo = cpuNo;
}

void CZQLCUAlarmIncrement::BuildData() {
  BeginBuild();
  ZQASSERT(m_nSystemType != NO_SYSTEM && m_nFirmwareVersion != NO_FIRMWARE);
  ZQASSERT(m_nSystemType >= 4 && m_nSystemType <= 7);
  {
    // The block closes the options recordset before the levels are read; it serves only to prove
    // that the job version has its record.
    CSetOptions options;
    if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  }
  const std::map<std::pair<int, int>, int> levels = ReadIncrements(m_nParamType);
  for (int level = 0; level < LCU_MAX_INCREMENTS; ++level) {
    for (const SIncrementColumn& c : kColumns) {
      // Every type needs a row for every level, and one gap fails the build. The row (257, 5), for
      // example, fills word 1 of entry 5.
      const auto it = levels.find({c.devType, level});
      if (it == levels.end()) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "SYSDevLevels");
      PutWord(m_Entries[level].m_Increment[c.word], static_cast<uint16_t>(it->second));
    }
  }
  // This reads back the words just stored, so it must follow the loop. The increment at level 22
  // must be strictly below the one at level 29; equal values are refused.
  if (GetIncrement(kDefaultRedaveraLevel, kRedaveraWord) >= GetIncrement(kTopRedaveraLevel, kRedaveraWord))
    throw CZQError(ZQERR_INVALID_VALUE, this, "LCU_DFLT_REDAVERAR_LEVEL");
  EndBuild(LCU_MAX_INCREMENTS);
}

void CZQLCUAlarmIncrement::ExtractData() {
  // The increments come from the reference data: nothing goes back.
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
}

// The first difference returns false at once, so a reference row missing further on goes
// unnoticed. A missing row met before any difference throws, since nothing can be compared.
bool CZQLCUAlarmIncrement::MatchesParamType(uint8_t paramType) const {
  CheckValid();
  const std::map<std::pair<int, int>, int> levels = ReadIncrements(paramType);
  for (int level = 0; level < LCU_MAX_INCREMENTS; ++level) {
    for (const SIncrementColumn& c : kColumns) {
      const auto it = levels.find({c.devType, level});
      if (it == levels.end()) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "SYSDevLevels");
      // The build stores increments as 16-bit words, so the reference value gets the same cast: -1
      // is stored as 65535 and would not match without it.
      if (GetIncrement(level, c.word) != static_cast<uint16_t>(it->second)) return false;
    }
  }
  return true;
}

void CZQLCUAlarmIncrement::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT LCU_ALARM_INCREMENT_ENTRY " << GetName() << "_Dflt[ LCU_MAX_INCREMENTS ] = \n"
     << "//\n"
     << "//    1551    1251   Photo Redaverar Laser\n"
     << "//    ----    ----   ----- --------- -----\n"
     << "  {\n";
  for (int level = 0; level < LCU_MAX_INCREMENTS; ++level) {
    // The copy takes exactly the five words of kColumns, so the array, the format and the headings
    // must change along with that list.
    uint16_t w[5];  // as they stand in the image
    std::memcpy(w, m_Entries[level].m_Increment, sizeof w);
    dc << ZQFormat("  { %6hu, %6hu, %6hu, %6hu, %6hu },  //   %2i\n", w[0], w[1], w[2], w[3], w[4], level);
  }
  dc << "  };\n";
}
