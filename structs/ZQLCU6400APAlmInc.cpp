#include "structs/ZQLCU6400APAlmInc.h"

#include <cstring>
#include <map>
#include <utility>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSDevLevels.h"

ZQ_IMPLEMENT_SERIAL(CZQLCU6400APAlmInc, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

// The device type of each pair of an entry, in the entry's order.
constexpr int kPairTypes[] = {2050, 2049, 2054, 2048};
constexpr int kAcclimatePair = 3;
constexpr int kDefaultRedaveraLevel = 22;
constexpr int kTopRedaveraLevel = 29;

}  // namespace

CZQLCU6400APAlmInc::CZQLCU6400APAlmInc(int16_t jobId, int16_t versionNo, uint8_t cpuNo, int32_t firmwareVersion,
                                       uint8_t systemType, uint8_t paramType)
    : CZQCPUStruct(jobId, versionNo, 3, firmwareVersion, systemType), m_nParamType(paramType) {
  m_nCPUNo = cpuNo;
}

void CZQLCU6400APAlmInc::BuildData() {
  BeginBuild();
  ZQASSERT(m_nSystemType != NO_SYSTEM && m_nFirmwareVersion != NO_FIRMWARE);
  ZQASSERT(m_nSystemType >= 4 && m_nSystemType <= 7);
  {
    CSetOptions options;
    if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  }
  // The reference levels (drift off) of the four detector types, read in
  // one walk: (DevType, Level) -> increment and value (the key is the
  // table's own, so one row each).
  std::map<std::pair<int, int>, std::pair<int, int>> rows;
  {
    CSetSYSDevLevels levels;
    bool any = true;
    try {
      levels.OpenLevelsOf(m_nParamType, false, kPairTypes);
    } catch (const CZQError&) {
      any = false;  // none of the types has rows: reported below as a missing level
    }
    for (; any && !levels.IsEOF(); levels.MoveNext())
      rows.emplace(std::pair{int{levels.m_DevType}, int{levels.m_Level}},
                   std::pair{int{levels.m_Increment}, int{levels.m_Value}});
  }
  for (int level = 0; level < LCU_MAX_INCREMENTS; ++level) {
    for (int pair = 0; pair < 4; ++pair) {
      const auto it = rows.find({kPairTypes[pair], level});
      if (it == rows.end()) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "SYSDevLevels");
      LCU_ALARM_INCREMENT_PAIR_AP& p = m_Entries[level].m_Pair[pair];
      p.m_Increment = static_cast<uint8_t>(it->second.first);
      PutWord(p.m_Value, static_cast<uint16_t>(it->second.second));
    }
  }
  if (m_Entries[kDefaultRedaveraLevel].m_Pair[kAcclimatePair].m_Increment >=
      m_Entries[kTopRedaveraLevel].m_Pair[kAcclimatePair].m_Increment)
    throw CZQError(ZQERR_INVALID_VALUE, this, "LCU_DFLT_REDAVERAR_LEVEL");
  EndBuild(LCU_MAX_INCREMENTS);
}

void CZQLCU6400APAlmInc::ExtractData() {
  // The increments come from the reference data: nothing goes back.
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
}

void CZQLCU6400APAlmInc::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT LCU_ALARM_INCREMENT_ENTRY_AP " << GetName() << "_Dflt[ LCU_MAX_INCREMENTS ] = \n"
     << "//\n"
     << "//   Ion   Idx  Pho   Idx  PhoH  Idx  Accl  Idx \n"
     << "//   ----  ---  ----  ---  ----  ---  ----  --- \n"
     << "  {\n";
  for (int level = 0; level < LCU_MAX_INCREMENTS; ++level) {
    const LCU_ALARM_INCREMENT_PAIR_AP* p = m_Entries[level].m_Pair;
    uint16_t v[4];  // as they stand in the image
    for (int n = 0; n < 4; ++n) std::memcpy(&v[n], p[n].m_Value, sizeof v[n]);
    dc << ZQFormat("  { %4hu, %4hu, %4hu, %4hu, %4hu, %3u, %4hu, %3u },  //   %2i\n",
                   static_cast<unsigned short>(p[0].m_Increment), v[0], static_cast<unsigned short>(p[1].m_Increment),
                   v[1], static_cast<unsigned short>(p[2].m_Increment), static_cast<unsigned>(v[2]),
                   static_cast<unsigned short>(p[3].m_Increment), static_cast<unsigned>(v[3]), level);
  }
  dc << "  };\n";
}
