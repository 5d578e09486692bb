/*
 * Builds the map of point numbers in three steps: a fixed table is chosen by product, system type
 * and firmware, the counts that depend on the job replace those of the table, and the result is
 * written to the image in the panel's byte order. GetMaxEntries decides how much of it is sent and
 * must agree with the table chosen in BuildData. GetTypeCount and GetTypeStart read the image back
 * once it is valid.
 */
#include "structs/ZQSCUPartitionMap.h"

#include <cstring>
#include <span>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetHazardZones.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/ZQSetHelpers.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUPartitionMap, CZQStruct, CZQStruct::SCHEMA)

namespace {

// First point number and number of points of one kind.
struct SPartition {
  uint16_t first;
  uint16_t count;
};

// The fixed tables of entries 32 on (entries 0 to 31 are zero in all).
// Table A: 47 entries.
constexpr SPartition kTableA[] = {{0,0}, {500,0}, {1000,63}, {1063,63}, {1126,50}, {1176,32}, {1208,1}, {1209,1}, {1210,3}, {1213,1}, {1214,8}, {1222,32}, {1254,32}, {1286,64}, {1350,8}};
// Table B: 47 entries.
constexpr SPartition kTableB[] = {{0,0}, {500,0}, {1000,63}, {1063,63}, {1126,50}, {1176,32}, {1208,1}, {1209,1}, {1210,3}, {1213,1}, {1214,3}, {1217,32}, {1249,32}, {1281,64}, {1345,8}};
// Table C: 48 entries.
constexpr SPartition kTableC[] = {{0,0}, {1000,0}, {1300,125}, {1425,38}, {1463,200}, {1663,48}, {1711,1}, {1712,0}, {1712,3}, {1715,0}, {1715,3}, {1718,32}, {1750,32}, {1782,64}, {1846,9}, {1855,75}};
// Table D: 48 entries.
constexpr SPartition kTableD[] = {{0,500}, {500,150}, {650,63}, {713,19}, {732,100}, {832,48}, {880,1}, {881,0}, {881,3}, {884,0}, {884,3}, {887,32}, {919,32}, {951,64}, {1015,7}, {1022,25}};
// Table E: 48 entries.
constexpr SPartition kTableE[] = {{0,500}, {500,150}, {650,63}, {713,19}, {732,100}, {832,56}, {888,1}, {889,0}, {889,3}, {892,0}, {892,3}, {895,32}, {927,32}, {959,64}, {1023,7}, {1030,25}};
// Table F: 48 entries.
constexpr SPartition kTableF[] = {{0,1500}, {1500,300}, {1800,188}, {1988,38}, {2026,300}, {2326,48}, {2374,1}, {2375,0}, {2375,3}, {2378,0}, {2378,3}, {2381,32}, {2413,32}, {2445,64}, {2509,32}, {2541,75}};
// Table G: 48 entries.
constexpr SPartition kTableG[] = {{0,1500}, {1500,300}, {1800,188}, {1988,38}, {2026,300}, {2326,56}, {2382,1}, {2383,0}, {2383,3}, {2386,0}, {2386,3}, {2389,32}, {2421,32}, {2453,64}, {2517,32}, {2549,75}};
// Table H: 60 entries.
constexpr SPartition kTableH[] = {{0,378}, {378,382}, {760,48}, {808,48}, {856,0}, {856,56}, {912,2}, {914,1}, {915,3}, {918,1}, {919,0}, {919,1}, {920,1}, {921,64}, {985,4}, {989,0}, {989,0}, {989,0}, {989,0}, {989,0}, {989,0}, {995,4}, {999,0}, {999,14}, {1013,0}, {1013,1}, {1014,8}, {1022,65}};
// Table I: 60 entries.
constexpr SPartition kTableI[] = {{0,126}, {126,130}, {256,16}, {272,17}, {289,0}, {289,56}, {345,2}, {347,1}, {348,3}, {351,1}, {352,0}, {352,1}, {353,1}, {354,64}, {418,2}, {420,0}, {420,0}, {420,0}, {420,0}, {420,0}, {420,0}, {426,4}, {430,0}, {430,14}, {444,32}, {476,1}, {477,8}, {485,65}};
// Table J: 60 entries.
constexpr SPartition kTableJ[] = {{0,0}, {60,4}, {124,16}, {140,17}, {157,0}, {157,56}, {213,2}, {215,1}, {216,3}, {219,1}, {220,0}, {220,1}, {221,1}, {222,64}, {286,2}, {288,0}, {288,0}, {288,0}, {288,0}, {288,0}, {288,0}, {294,4}, {298,0}, {298,14}, {312,32}, {344,1}, {345,8}, {353,0}};
// Table K: 60 entries.
constexpr SPartition kTableK[] = {{0,0}, {600,4}, {904,75}, {979,38}, {1017,0}, {1017,56}, {1073,2}, {1075,1}, {1076,3}, {1079,1}, {1080,3}, {1083,1}, {1084,1}, {1085,64}, {1149,4}, {1153,0}, {1153,0}, {1153,0}, {1153,0}, {1153,0}, {1153,0}, {1159,4}, {1163,0}, {1163,14}, {1177,0}, {1177,1}, {1178,8}, {1186,0}};
// Table L: 60 entries.
constexpr SPartition kTableL[] = {{0,0}, {954,4}, {1435,120}, {1555,61}, {1616,0}, {1616,56}, {1672,2}, {1674,1}, {1675,7}, {1682,1}, {1683,3}, {1686,1}, {1687,1}, {1688,64}, {1752,4}, {1756,0}, {1756,0}, {2011,0}, {2011,0}, {2011,0}, {2011,0}, {2017,4}, {2021,0}, {2021,14}, {2035,0}, {2035,1}, {2036,9}, {2045,0}};

// Row 0 of a table lands at entry 32, so 15 rows end the map at 47 entries, 16 at 48 and 28 at 60.
// A row added or dropped moves the kinds after it and needs a matching length in GetMaxEntries.
constexpr int kFirstTableEntry = 32;

// Firmware versions by their upper half (major, minor).
constexpr int32_t kV0_8 = 0x0008;
constexpr int32_t kV1_0 = 0x0100;
constexpr int32_t kV2_0 = 0x0200;
constexpr int32_t kV2_5 = 0x0205;
constexpr int32_t kV2_A = 0x02A0;

// The number of rows of a version's table.
template <class TSet>
long CountRows(int16_t jobId, int16_t versionNo, const char* sort) {
  // Rows are counted, not numbers: zones 0, 1 and 5 give 3 here, where CircuitSpan would give 6.
  TSet set;
  set.OpenVersion(jobId, versionNo, sort);
  return ZQCountRows(set);
}

// The highest circuit number + 1 of a version's circuits, 0 without circuits.
template <class TSet>
uint16_t CircuitSpan(int16_t jobId, int16_t versionNo) {
  TSet set;
  // The descending sort puts the highest number in the first row, so one read is enough. Circuits
  // 0, 3 and 41 give 42, because unused numbers in between still take up points.
  if (!set.OpenVersion(jobId, versionNo, "CktNo DESC") || set.IsEOF()) return 0;
  return static_cast<uint16_t>(set.m_CktNo + 1);
}

}  // namespace

CZQSCUPartitionMap::CZQSCUPartitionMap(int16_t jobId, int16_t versionNo, uint16_t productType,
                                       int32_t firmwareVersion, uint8_t systemType)
    : CZQStruct(jobId, versionNo, productType, firmwareVersion, systemType) {}

int CZQSCUPartitionMap::GetMaxEntries() const {
  // Only the upper half takes part in the comparisons: 0x02051234 becomes 0x0205, which equals
  // kV2_5.
  const int32_t fw = m_nFirmwareVersion >> 16;
  switch (m_nProductType) {
    case 0:
      if (fw >= kV2_A) ZQVERIFY_FAILED();
      // Below V0.8 and before V2.0 the map ends at entry 46.
      if (m_nSystemType == 0) return fw < kV0_8 || fw < kV2_0 ? 47 : 48;
      if (m_nSystemType == 1) return 48;
      break;
    case 1:
      if (m_nSystemType <= 2) return 60;
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      if (m_nSystemType >= 3 && m_nSystemType <= 7) return 60;
      break;
    default:
      break;
  }
  // If execution goes on past the failed check, a length of 0 keeps BuildData from writing an
  // entry.
  ZQVERIFY_FAILED();
  return 0;
}

// The bound is the array, not the length of the map. In a built map of 48 entries the kinds 48 to
// 59 read as 0, because BuildData clears the whole array first.
uint16_t CZQSCUPartitionMap::GetTypeCount(uint8_t entry) const {
  if (!m_bValid || entry >= MAX_CIRCUIT_TYPES) return 0;
  return GetWord(reinterpret_cast<const uint8_t*>(&m_entries[entry].Points));
}

// A start can be non-zero for a kind without points: table C has {1712,0} at entry 43. Use
// GetTypeCount to tell whether the kind has points.
uint16_t CZQSCUPartitionMap::GetTypeStart(uint8_t entry) const {
  if (!m_bValid || entry >= MAX_CIRCUIT_TYPES) return 0;
  return GetWord(reinterpret_cast<const uint8_t*>(&m_entries[entry].FirstPoint));
}

void CZQSCUPartitionMap::BuildData() {
  BeginBuild();
  if (m_nProductType == NO_PRODUCT) ZQVERIFY_FAILED();
  // The copy loop below starts at entry 32 and stops at the map's length, so only this clears the
  // entries outside that range when the struct is built again.
  std::memset(m_entries, 0, sizeof m_entries);

  const int32_t fw = m_nFirmwareVersion >> 16;
  std::span<const SPartition> table;
  switch (m_nProductType) {
    case 0:
      if (m_nFirmwareVersion == NO_FIRMWARE || m_nSystemType == NO_SYSTEM) ZQVERIFY_FAILED();
      if (m_nSystemType == 1) {
        if (fw >= kV2_A) ZQVERIFY_FAILED();
        table = fw < kV2_A ? std::span<const SPartition>(kTableF) : std::span<const SPartition>(kTableG);
      } else if (fw < kV0_8) {
        table = kTableA;
      } else if ((m_nFirmwareVersion >> 24) < 2) {
        // Testing the top byte below 2 is the same as testing fw below 0x0200.
        table = kTableB;
      } else if (fw < kV2_5) {
        table = kTableC;
      } else if (fw < kV2_A) {
        table = kTableD;
      } else {
        ZQVERIFY_FAILED();
        table = kTableE;
      }
      break;
    case 1:
      if (m_nSystemType == 2)
        table = kTableH;
      else if (m_nSystemType == 1)
        table = kTableI;
      else if (m_nSystemType == 0)
        table = kTableJ;
      else
        ZQVERIFY_FAILED();
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
      if (m_nSystemType == 3)
        table = kTableK;
      else if (m_nSystemType >= 4 && m_nSystemType <= 7)
        table = kTableL;
      else
        ZQVERIFY_FAILED();
      break;
    default:
      ZQVERIFY_FAILED();
      break;
  }
  // The map is put together in the PC's byte order, so counts can be replaced before PutWord
  // stores them. Without a chosen table it stays zero apart from those counts.
  SPartition map[MAX_CIRCUIT_TYPES] = {};
  for (size_t i = 0; i < table.size() && kFirstTableEntry + i < MAX_CIRCUIT_TYPES; ++i)
    map[kFirstTableEntry + i] = table[i];

  // The count replaces the one from the table and the first point stays: table H has {1022,65} at
  // entry 59, which becomes {1022,12} with 12 groups. Firmware 1.0 itself does not pass the test
  // and gets 0.
  if (m_nProductType == 1)
    map[BYPASS_GROUPS].count =
        fw > kV1_0 ? static_cast<uint16_t>(CountRows<CSetBypGrp>(m_nJobID, m_nVersionNo, "BypGrpNo")) : 0;
  // System type 3 is left out and keeps the 0 points that table K gives these three kinds.
  if (m_nProductType >= 2 && m_nProductType <= 6 && m_nSystemType >= 4 && m_nSystemType <= 7) {
    // A job whose product has no hazard zones sends none.
    if (CSetHazardZones::IsPartOfJob(m_nJobID))
      map[HAZARD_ZONES].count = static_cast<uint16_t>(CountRows<CSetHazardZones>(m_nJobID, m_nVersionNo, "ZoneNo"));
    map[BYPASS_GROUPS].count = static_cast<uint16_t>(CountRows<CSetBypGrp>(m_nJobID, m_nVersionNo, "BypGrpNo"));
    // Table L starts this kind at 1756 and the next at 2011, so 255 zones fit before the ranges
    // meet.
    map[OUTPUT_ZONES].count = static_cast<uint16_t>(CountRows<CSetOutputZones>(m_nJobID, m_nVersionNo, "CktNo"));
  }
  // These two counts come from the job for every product. With a highest input circuit of 119,
  // {0,500} in table D becomes {0,120}; output circuits still start at 500, so adding an input
  // does not renumber the kinds after it.
  map[INPUT_CIRCUITS].count = CircuitSpan<CSetInputCircuits>(m_nJobID, m_nVersionNo);
  map[OUTPUT_CIRCUITS].count = CircuitSpan<CSetOutputCircuits>(m_nJobID, m_nVersionNo);

  const int count = GetMaxEntries();
  for (int i = kFirstTableEntry; i < count; ++i) {
    PutWord(reinterpret_cast<uint8_t*>(&m_entries[i].FirstPoint), map[i].first);
    PutWord(reinterpret_cast<uint8_t*>(&m_entries[i].Points), map[i].count);
  }
  // The length includes the 32 zero entries at the front, since a kind is found by its position in
  // the map.
  EndBuild(count);
}

void CZQSCUPartitionMap::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQSCUPartitionMap::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  const int entries = m_nEntries < MAX_CIRCUIT_TYPES ? m_nEntries : MAX_CIRCUIT_TYPES;
  dc << "CFGDFLT SCU_PARTITION_ENTRY gSCUPartitionMapDflt[ MAX_CIRCUIT_TYPES ] = \n";
  dc << "{\n";
  // The words are printed as they stand in the image, without the conversion GetWord does.
  for (int i = 0; i < entries; ++i)
    dc << ZQFormat("  { %4i, %4i },  // %i \n", static_cast<int>(m_entries[i].FirstPoint),
                   static_cast<int>(m_entries[i].Points), i);
  dc << "};";
}
