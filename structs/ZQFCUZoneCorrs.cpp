/*
 * Turns the version's input-to-zone and status-to-zone rows into a table of bits, one per pair of
 * cell and output zone, and back into rows. Inputs take the cells from 0, statuses those from
 * InputCells() on, and zones are grouped in blocks of 32. BuildData sets the bits through SetCorr
 * and counts the blocks in use; ExtractData refuses bits that no row could carry before it adds
 * any row. The output correlations must be extracted earlier, because the last check of
 * ExtractData reads their rows.
 */
#include "structs/ZQFCUZoneCorrs.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetIptOptZnCorrs.h"
#include "database/recordsets/SetOptZnCorrs.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/SetStatusOptZnCorrs.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCUPartitionMap.h"

ZQ_IMPLEMENT_SERIAL(CZQFCUZoneCorrs, CZQFCUCorrList, CZQStruct::SCHEMA)

namespace {
constexpr int kZones = 255;  // output zones 0 to 254
}

uint8_t CZQFCUZoneCorrs::CountedKind() const { return CZQSCUPartitionMap::OUTPUT_ZONES; }

// Gives 0 with a failed verification unless the product is 5 or 6 and the system type 6 or 7.
// Callers here take 0 as no table: build and extraction throw, Dump prints nothing. HasImage makes
// the same test quietly, and the two must stay alike.
int CZQFCUZoneCorrs::GetBlockUnits() const {
  const bool product = m_nProductType == 5 || m_nProductType == 6;
  if (!product || (m_nSystemType != 6 && m_nSystemType != 7)) {
    ZQVERIFY_FAILED();
    return 0;
  }
  return BLOCK_UNITS;
}

bool CZQFCUZoneCorrs::HasImage() const {
  return (m_nProductType == 5 || m_nProductType == 6) && (m_nSystemType == 6 || m_nSystemType == 7);
}

uint8_t* CZQFCUZoneCorrs::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

void CZQFCUZoneCorrs::BuildData() {
  BeginBuild();
  if (GetBlockUnits() == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  std::memset(m_Image, 0, sizeof m_Image);
  const int maxIpt = Limit(ZQLimit::MAX_IPT_CKTS);
  const int maxStat = Limit(ZQLimit::MAX_STAT);
  CSetIptOptZnCorrs ipts;
  if (ipts.OpenVersion(m_nJobID, m_nVersionNo, "IptCkt")) {
    for (; !ipts.IsEOF(); ipts.MoveNext()) {
      if (ipts.m_IptCkt < 0 || ipts.m_IptCkt >= maxIpt)
        throw CZQError(202, this, ZQFormat("[IptOptZnCorrs]: 'IptCkt' must be less than MAX_IPT_CKTS (%d)", maxIpt));
      // Zone 254 is the last one taken; 255 is refused, though eight blocks of 32 would have a bit
      // for it.
      if (ipts.m_OptZnCkt < 0 || ipts.m_OptZnCkt >= kZones)
        throw CZQError(202, this,
                       ZQFormat("[IptOptZnCorrs]: 'OptZnCkt' must be less than FCU_MAX_OPT_ZN (%d)", kZones));
      SetCorr(ipts.m_IptCkt, ipts.m_OptZnCkt);
    }
  }
  CSetStatusOptZnCorrs stats;
  if (stats.OpenVersion(m_nJobID, m_nVersionNo, "Status")) {
    for (; !stats.IsEOF(); stats.MoveNext()) {
      if (stats.m_OptZnCkt < 0 || stats.m_OptZnCkt >= kZones)
        throw CZQError(202, this,
                       ZQFormat("[StatusOptZnCorrs]: 'OptZnCkt' must be less than FCU_MAX_OPT_ZN (%d)", kZones));
      if (stats.m_Status >= maxStat)
        throw CZQError(202, this, ZQFormat("[StatusOptZnCorrs]: 'Status' must be less than MAX_STAT (%d)", maxStat));
      // Statuses follow the inputs: with 1000 input cells, status 3 would be cell 1003.
      SetCorr(InputCells() + stats.m_Status, stats.m_OptZnCkt);
    }
  }
  EndBuild(BLOCK_UNITS * BlocksInUse());
}

void CZQFCUZoneCorrs::ExtractData() {
  BeginExtract();
  if (GetBlockUnits() == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  // Capped at the last input cell, so the input loop below never runs into the status cells.
  const int highestIpt = std::min(ZQHighestCktNo(m_nJobID, m_nVersionNo, "InputCircuits"), InputCells() - 1);
  // The blocks count the zones as the partition map and the build do: their
  // rows.
  CSetOutputZones zones;
  zones.OpenVersion(m_nJobID, m_nVersionNo);
  const int blocks = RequireBlocks(static_cast<int>(ZQCountRows(zones)), true);
  // The lowest of three bounds wins: with zones numbered up to 70 but only two blocks it is 63;
  // with eight blocks and zones up to 300 it is 254.
  const int highestZone =
      std::min({ZQHighestCktNo(m_nJobID, m_nVersionNo, "OutputZones"), blocks * 32 - 1, kZones - 1});
  const int statuses = Limit(ZQLimit::MAX_STAT_CORRS);
  // Cells of inputs up to the version's highest and of the statuses stand
  // for rows, zones up to its highest; a bit anywhere else would be dropped.
  RefuseUncarried(
      [&](int cell) { return cell < InputCells() ? cell <= highestIpt : cell < InputCells() + statuses; },
      highestZone);
  CSetIptOptZnCorrs ipts;
  ipts.OpenVersion(m_nJobID, m_nVersionNo);
  for (int i = 0; i <= highestIpt; ++i) {
    for (int z = 0; z <= highestZone; ++z) {
      if (!GetCorr(i, z)) continue;
      ZQEnsureOpen(ipts);
      ipts.AddNew();
      ipts.m_JobID = m_nJobID;
      ipts.m_VersionNo = m_nVersionNo;
      ipts.m_IptCkt = static_cast<int16_t>(i);
      ipts.m_OptZnCkt = static_cast<int16_t>(z);
      ZQMarkFieldsSet(ipts, ipts.m_JobID, ipts.m_VersionNo, ipts.m_IptCkt, ipts.m_OptZnCkt);
      ipts.Update();
    }
  }
  CSetStatusOptZnCorrs stats;
  stats.OpenVersion(m_nJobID, m_nVersionNo);
  for (int s = 0; s < statuses; ++s) {
    for (int z = 0; z <= highestZone; ++z) {
      if (!GetCorr(InputCells() + s, z)) continue;
      ZQEnsureOpen(stats);
      stats.AddNew();
      stats.m_JobID = m_nJobID;
      stats.m_VersionNo = m_nVersionNo;
      stats.m_Status = static_cast<uint8_t>(s);
      stats.m_OptZnCkt = static_cast<int16_t>(z);
      ZQMarkFieldsSet(stats, stats.m_JobID, stats.m_VersionNo, stats.m_Status, stats.m_OptZnCkt);
      stats.Update();
    }
  }
  // An input correlated to an output zone that no output belongs to (the
  // memberships come with the output correlations): the two tables disagree,
  // and no build takes the version. The refusal names both.
  CSetIptOptZnCorrs held;
  // Opened again to read the rows just added along with those the version already had; with none
  // there is nothing to compare.
  if (!held.OpenVersion(m_nJobID, m_nVersionNo)) return;
  CSetOptZnCorrs members;
  members.OpenVersion(m_nJobID, m_nVersionNo);
  // A refusal here comes after the rows were added, and this method does not take them back.
  // Status correlations are not part of the comparison.
  for (; !held.IsEOF(); held.MoveNext())
    if (!members.FindFirstInt("OptZnCkt", held.m_OptZnCkt))
      throw CZQError(ZQERR_CLASS_DATA, ZQFormat("%s and gFCU900Corrs for CPU %d", GetName().c_str(), m_nCPUNo),
                     ZQFormat("Input %d is correlated to output zone %d, which holds no output.", held.m_IptCkt,
                              held.m_OptZnCkt));
}

void CZQFCUZoneCorrs::Dump(CZQDumpFile& dc) const {
  if (!m_bValid || GetBlockUnits() == 0) return;
  dc << "CFGDFLT WORD gFCUZnCorrsSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FCU_ZONE_CORR_ENTRY gFCUZnCorrs[MAX_ZN_CORRS] =\n";
  if (m_nEntries == 0) {
    dc << "  { { 0 }, { 0 } };\n";
    return;
  }
  dc << "  {\n";
  // m_nEntries counts units, BLOCK_UNITS to a block, so the loop takes its bound from
  // BlocksInUse() instead.
  const int blocks = BlocksInUse();
  for (int b = 0; b < blocks; ++b) {
    dc << "  { { ";
    DumpCells(dc, b, 0, Limit(ZQLimit::MAX_IPT_CORRS), 32);
    dc << "},\n\n";
    dc << "    { ";
    DumpCells(dc, b, InputCells(), Limit(ZQLimit::MAX_STAT_CORRS), 32);
    dc << "}\n";
    dc << "  },";
  }
  dc << "  };\n";
}
