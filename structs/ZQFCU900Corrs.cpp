/*
 * Keeps the 1277-cell form of the correlation list, which adds output-zone cells behind the input,
 * status and hazard cells. BuildData checks the rows, lets the base class set the common bits and
 * then sets the zone members itself. ExtractData works the other way round, but first refuses a
 * list with bits that the version has no circuit, status or zone for. The partition map must be
 * valid for building and dumping, as it gives the number of blocks.
 */
#include "structs/ZQFCU900Corrs.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetIptOptZnCorrs.h"
#include "database/recordsets/SetOptZnCorrs.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_SERIAL(CZQFCU900Corrs, CZQFCUCorrList, CZQStruct::SCHEMA)

namespace {
// An input correlated to an output zone needs no output of its own.
bool InZone(CZQFCUCorrList& corrs, int16_t cktNo) {
  // OpenVersion's result is the answer: true when the version has a zone row for this input.
  CSetIptOptZnCorrs zones;
  return zones.OpenVersion(corrs.GetJobID(), corrs.GetVersionNo(), std::string(), "IptCkt = ?",
                           {CDaoVariant(static_cast<int>(cktNo))});
}
}  // namespace

int CZQFCU900Corrs::GetBlockUnits() const {
  const bool product = m_nProductType == 5 || m_nProductType == 6;
  if (!product || (m_nSystemType != 6 && m_nSystemType != 7)) {
    ZQVERIFY_FAILED();
    return 0;
  }
  return BLOCK_UNITS;
}

bool CZQFCU900Corrs::HasImage() const {
  return (m_nProductType == 5 || m_nProductType == 6) && (m_nSystemType == 6 || m_nSystemType == 7);
}

uint8_t* CZQFCU900Corrs::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

// Walks the input-to-zone rows and stops at the first one whose zone has no member output. Unlike
// the uncorrelated inputs, which only give warnings, this ends the build.
void CZQFCU900Corrs::CheckEmptyOutputZones() {
  CSetIptOptZnCorrs ipts;
  if (!ipts.OpenVersion(m_nJobID, m_nVersionNo)) return;
  CSetOptZnCorrs members;
  members.OpenVersion(m_nJobID, m_nVersionNo);
  for (; !ipts.IsEOF(); ipts.MoveNext()) {
    if (members.FindFirstInt("OptZnCkt", ipts.m_OptZnCkt)) continue;
    CSetInputCircuitsSYS input;
    // Stays empty when the input's row cannot be found; the error is thrown all the same.
    std::string address;
    if (input.OpenVersion(m_nJobID, m_nVersionNo) && input.FindFirstInt("CktNo", ipts.m_IptCkt))
      address = input.GetAddress();
    throw CZQError(239, address, "");
  }
}

void CZQFCU900Corrs::BuildData() {
  BeginBuild();
  if (GetBlockUnits() == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  std::memset(m_Image, 0, sizeof m_Image);
  CheckUncorrelatedInputs(InZone, 234);
  // Runs before any bit is set, so a zone without outputs ends the build while the image is still
  // all zero.
  CheckEmptyOutputZones();
  BuildInputsAndStatuses();
  BuildHazards();

  const int maxOpt = Limit(ZQLimit::MAX_OPT_CKTS);
  const int maxZones = Limit(ZQLimit::FCU_MAX_OPT_ZN);
  CSetOptZnCorrs zones;
  if (zones.OpenVersion(m_nJobID, m_nVersionNo, "OptCkt")) {
    for (; !zones.IsEOF(); zones.MoveNext()) {
      // SetCorr checks a cell only against the end of the block, so the zone number is tested
      // here, where the error can name the table and the limit.
      if (zones.m_OptZnCkt < 0 || zones.m_OptZnCkt >= maxZones)
        throw CZQError(202, this, ZQFormat("[OptZnCorrsSet]: 'OptZnCkt' must be less than MAX_OPT (%d)", maxZones));
      if (zones.m_OptCkt < 0 || zones.m_OptCkt >= maxOpt)
        throw CZQError(202, this, ZQFormat("[OptZnCorrs]: 'OptCkt' must be less than MAX_OPT_CKTS (%d)", maxOpt));
      // A zone's cell holds its member outputs: output 35 in zone 4 sets bit 3 of cell ZONE_CELL +
      // 4 in the second block.
      SetCorr(ZONE_CELL + zones.m_OptZnCkt, zones.m_OptCkt);
    }
  }
  EndBuild(BLOCK_UNITS * BlocksInUse());
}

// The function passed on tells for each cell whether the version has something it can stand for.
// Its tests run upward through the block, so each one may rely on the earlier ones having failed.
void CZQFCU900Corrs::CheckCarried(int highestIpt, int lastOpt, int highestZone) const {
  const int statuses = Limit(ZQLimit::MAX_STAT_CORRS);
  // A cell stands for a circuit, status, hazard position or output zone of
  // the version only up to the version's highest of each kind.
  RefuseUncarried(
      [&](int cell) {
        if (cell < InputCells()) return cell <= highestIpt;
        if (cell < InputCells() + statuses) return true;
        // Cells between the last status and the first hazard cell, if the status limit leaves a
        // gap, must be empty.
        if (cell < HAZARD3_CELL) return false;
        if (cell < ZONE_CELL) return true;
        return cell - ZONE_CELL <= highestZone;
      },
      lastOpt);
}

void CZQFCU900Corrs::ExtractData() {
  BeginExtract();
  if (GetBlockUnits() == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  const int highestIpt = ZQHighestCktNo(m_nJobID, m_nVersionNo, "InputCircuits");
  const int highestOpt = ZQHighestCktNo(m_nJobID, m_nVersionNo, "OutputCircuits");
  const int highestZone = ZQHighestCktNo(m_nJobID, m_nVersionNo, "OutputZones");
  // RequireBlocks has to come before CheckCarried, which counts on the list being a whole number
  // of blocks.
  const int blocks = RequireBlocks(highestOpt + 1);
  const int lastOpt = std::min(highestOpt, blocks * 32 - 1);
  // Comes before the first AddNew, so a refused list leaves no correlation rows behind.
  CheckCarried(highestIpt, lastOpt, highestZone);
  ExtractInputsAndStatuses(std::min(highestIpt, InputCells() - 1), lastOpt);
  ExtractHazards(lastOpt);
  CSetOptZnCorrs zones;
  zones.OpenVersion(m_nJobID, m_nVersionNo);
  // The second bound keeps the zone cell inside the block when the version has higher zone
  // numbers. With no zones highestZone is -1 and nothing is read.
  for (int z = 0; z <= std::min(highestZone, BLOCK_UNITS - ZONE_CELL - 1); ++z) {
    for (int o = 0; o <= lastOpt; ++o) {
      if (!GetCorr(ZONE_CELL + z, o)) continue;
      ZQEnsureOpen(zones);
      zones.AddNew();
      zones.m_JobID = m_nJobID;
      zones.m_VersionNo = m_nVersionNo;
      zones.m_OptCkt = static_cast<int16_t>(o);
      zones.m_OptZnCkt = static_cast<int16_t>(z);
      ZQMarkFieldsSet(zones, zones.m_JobID, zones.m_VersionNo, zones.m_OptCkt, zones.m_OptZnCkt);
      zones.Update();
    }
  }
}

// The sub-lists of a block are separated by commas, so the compiler takes
// the block as one initializer.
void CZQFCU900Corrs::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) return;
  dc << "CFGDFLT WORD gFCU640CorrsSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FCU_CORR_ENTRY_640 gFCU640Corrs[MAX_FCU_CORRS_640] =\n";
  if (m_nEntries == 0) {
    dc << "  { { 0 }, { 0 } };\n";
    return;
  }
  dc << "  {\n";
  const int blocks = BlocksInUse();
  for (int b = 0; b < blocks; ++b) {
    dc << "  { { ";
    DumpCells(dc, b, 0, Limit(ZQLimit::MAX_IPT_CORRS), 32);
    dc << "},\n\n";
    dc << "    { ";
    DumpCells(dc, b, InputCells(), Limit(ZQLimit::MAX_STAT_CORRS), 32);
    dc << "},\n";
    dc << "    { ";
    DumpCells(dc, b, HAZARD3_CELL, HAZARD_POSITIONS, 1000);
    dc << "},\n";
    dc << "    { ";
    DumpCells(dc, b, HAZARD4_CELL, HAZARD_POSITIONS, 1000);
    dc << "},\n";
    dc << "    { ";
    // The 255 zone cells are wrapped after every 32, and the last line is shorter.
    DumpCells(dc, b, ZONE_CELL, 255, 32);
    dc << "}\n";
    dc << "  },";
  }
  dc << "  };\n";
}
