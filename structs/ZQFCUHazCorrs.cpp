/*
 * Keeps a byte table that ties circuits to hazard zones: the input circuits come first, the output
 * circuits start at GetInputArea, and the system type sets both the split and the total length.
 * BuildData makes one pass over the input rows and one over the output rows, turning each zone
 * number into a bit position through GetHazardZoneIndex. ExtractData walks the two areas and adds
 * a row for each set bit it reads, with CorrType 1 for inputs and 2 for outputs.
 */
#include "structs/ZQFCUHazCorrs.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetHazCkts.h"
#include "database/recordsets/SetHazardZones.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFCUCorrList.h"

ZQ_IMPLEMENT_SERIAL(CZQFCUHazCorrs, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
constexpr int kZoneBits = 7;  // the bits the extraction reads
}

int CZQFCUHazCorrs::Limit(int limitId) const {
  const int limit = CZQProductLimits::GetProductLimit(limitId, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  // A limit reported as unlimited becomes 0, so the build then refuses any circuit of that kind
  // and the dump writes no bytes for it.
  return CZQProductLimits::IsNoLimit(limit) ? 0 : limit;
}

int CZQFCUHazCorrs::GetMaxEntries() const {
  // 904 is 600 input bytes and 304 output bytes; the larger table of 1194 is 954 and 240. The 0
  // for other system types makes BuildData throw.
  if (m_nSystemType == 3) return 904;
  if (m_nSystemType >= 4 && m_nSystemType <= 7) return MAX_ENTRIES;
  ZQVERIFY_FAILED();
  return 0;
}

int CZQFCUHazCorrs::GetInputArea() const { return m_nSystemType == 3 ? 600 : 954; }

int CZQFCUHazCorrs::GetHazardZoneIndex(int zoneNo) {
  if (!m_bHazardZonesRead) {
    // Set before the read, so an empty or failed one is not tried again and gives -1 from then on.
    // With zones 3, 7 and 12, zone 7 is at position 1. Rows changed later do not alter the
    // positions of this object.
    m_bHazardZonesRead = true;
    CSetHazardZones zones;
    if (zones.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo"))
      for (; !zones.IsEOF(); zones.MoveNext()) m_HazardZones.push_back(zones.m_ZoneNo);
  }
  for (size_t i = 0; i < m_HazardZones.size(); ++i)
    if (m_HazardZones[i] == zoneNo) return static_cast<int>(i);
  return -1;
}

void CZQFCUHazCorrs::BuildData() {
  BeginBuild();
  const int max = GetMaxEntries();
  if (max == 0) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  std::memset(m_Image, 0, sizeof m_Image);
  const int inputArea = GetInputArea();
  const int maxIpt = Limit(ZQLimit::MAX_IPT_CKTS);
  const int maxOpt = Limit(ZQLimit::MAX_OPT_CKTS);
  struct Pass {
    uint8_t corrType;
    const char* table;
    int limit;
    const char* limitName;
    int first;
  };
  const Pass passes[] = {{1, "HazIptCkts", maxIpt, "MAX_IPT_CKTS", 0}, {2, "HazOptCkts", maxOpt, "MAX_OPT_CKTS", inputArea}};
  for (const Pass& pass : passes) {
    CSetHazIptCkts ipts;
    CSetHazOptCkts opts;
    // Lets one loop step through either recordset; the circuit and zone must still be read from
    // the one opened for this pass.
    CZQRecordset& set = pass.corrType == 1 ? static_cast<CZQRecordset&>(ipts) : opts;
    const bool any = pass.corrType == 1
                         ? ipts.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo", "CorrType = ?", {CDaoVariant(1)})
                         : opts.OpenVersion(m_nJobID, m_nVersionNo, "ZoneNo", "CorrType = ?", {CDaoVariant(2)});
    if (!any) continue;
    for (; !set.IsEOF(); set.MoveNext()) {
      const int ckt = pass.corrType == 1 ? ipts.m_CktNo : opts.m_CktNo;
      const int zone = pass.corrType == 1 ? ipts.m_ZoneNo : opts.m_ZoneNo;
      if (ckt < 0 || ckt >= pass.limit)
        throw CZQError(202, this,
                       ZQFormat("[%s]: 'CktNo' must be less than %s (%d)", pass.table, pass.limitName, pass.limit));
      // The table holds one byte a circuit: circuits beyond it, and zones
      // that are not among the version's first eight, have no place.
      if (pass.first + ckt >= max)
        throw CZQError(202, this, ZQFormat("[%s]: 'CktNo' must be less than %d", pass.table, max - pass.first));
      const int p = GetHazardZoneIndex(zone);
      if (p < 0 || p >= 8)
        throw CZQError(202, this, ZQFormat("[%s]: 'ZoneNo' %d must be one of the first 8 hazard zones", pass.table, zone));
      // Rows of the same circuit add up. On system type 3, output 5 in the zone at position 2 sets
      // 0x04 in byte 605.
      m_Image[pass.first + ckt] = static_cast<uint8_t>(m_Image[pass.first + ckt] | (1u << p));
    }
  }
  // The whole table counts as used, even when no row set a bit.
  EndBuild(max);
}

void CZQFCUHazCorrs::ExtractData() {
  BeginExtract();
  const int max = GetMaxEntries();
  const int inputArea = GetInputArea();
  const int count = std::min(m_nEntries, max);
  // A short table cuts the outputs first: 700 entries on system type 3 allow inputs to 599 and
  // outputs to 99. With 600 entries or fewer the output limit is negative and that loop does not
  // run.
  const int highestIpt = std::min(ZQHighestCktNo(m_nJobID, m_nVersionNo, "InputCircuits"), std::min(inputArea, count) - 1);
  const int highestOpt = std::min(ZQHighestCktNo(m_nJobID, m_nVersionNo, "OutputCircuits"), count - inputArea - 1);
  CSetHazIptCkts ipts;
  ipts.OpenVersion(m_nJobID, m_nVersionNo);
  for (int i = 0; i <= highestIpt; ++i)
    for (int k = 0; k < kZoneBits; ++k)
      if (m_Image[i] & (1u << k)) ipts.AddCkt(static_cast<int16_t>(k), static_cast<int16_t>(i), 1);
  CSetHazOptCkts opts;
  opts.OpenVersion(m_nJobID, m_nVersionNo);
  for (int j = 0; j <= highestOpt; ++j)
    for (int k = 0; k < kZoneBits; ++k)
      if (m_Image[inputArea + j] & (1u << k)) opts.AddCkt(static_cast<int16_t>(k), static_cast<int16_t>(j), 2);
}

void CZQFCUHazCorrs::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) return;
  dc << "CFGDFLT WORD gFCUHazardCorrsSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FCU_CORR_ENTRY_640 gFCUHazCorrs[MAX_HAZ_CORRS] =\n";
  if (m_nEntries == 0) {
    dc << "  { { 0 }, { 0 } };\n";
    return;
  }
  const int inputArea = GetInputArea();
  // The C text never reads past the table.
  const int inputs = std::min(Limit(ZQLimit::MAX_IPT_CORRS), inputArea);
  // The output text starts at inputArea even when fewer input bytes were written, so its length is
  // measured from there.
  const int outputs = std::min(Limit(ZQLimit::MAX_HAZ_CORRS), static_cast<int>(sizeof m_Image) - inputArea);
  auto bytes = [&](int first, int count) {
    for (int i = 0; i < count; ++i) {
      dc << ZQFormat("0x%02X,", m_Image[first + i]);
      if ((i + 1) % 8 == 0) dc << "\n      ";
    }
  };
  dc << "  {\n";
  dc << "  { { ";
  bytes(0, inputs);
  dc << "},\n\n";
  dc << "    { ";
  bytes(inputArea, outputs);
  dc << "}\n";
  dc << "  },";
  dc << "  };\n";
}
