/*
 * Builds, reads back and prints blocks of 1022 cells in which bit n of a 4-byte cell ties the
 * cell's input, status or hazard position to the block's output n. BuildData sets the bits from
 * the version's rows through the base class and ExtractData writes rows from the bits. Both stop
 * with an error when product type and system type do not fit. Building and dumping take the block
 * count from the partition map, while extraction takes it from the stored entry count.
 */
#include "structs/ZQFCU6400Corrs.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "database/recordsets/SetHazCkts.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_SERIAL(CZQFCU6400Corrs, CZQFCUCorrList, CZQStruct::SCHEMA)

namespace {
// An input of a hazard zone needs no output of its own.
bool InHazardZone(CZQFCUCorrList& corrs, int16_t cktNo) {
  CSetHazIptCkts haz;
  return haz.OpenVersion(corrs.GetJobID(), corrs.GetVersionNo(), std::string(), "CktNo = ?",
                         {CDaoVariant(static_cast<int>(cktNo))});
}
bool Served(uint16_t productType, uint8_t systemType) {
  return productType >= 2 && productType <= 6 && systemType >= 3 && systemType <= 5;
}
}  // namespace

int CZQFCU6400Corrs::GetBlockUnits() const {
  if (!Served(m_nProductType, m_nSystemType)) {
    ZQVERIFY_FAILED();
    return 0;
  }
  return BLOCK_UNITS;
}

bool CZQFCU6400Corrs::HasImage() const { return Served(m_nProductType, m_nSystemType); }

uint8_t* CZQFCU6400Corrs::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

void CZQFCU6400Corrs::BuildData() {
  BeginBuild();
  if (GetBlockUnits() == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  std::memset(m_Image, 0, sizeof m_Image);
  // This only adds warnings, so an input without an output does not stop the build.
  CheckUncorrelatedInputs(InHazardZone, 234);
  BuildInputsAndStatuses();
  BuildHazards();
  // Entries are counted in cells, not blocks: 40 output circuits take 2 blocks, hence 2044
  // entries.
  EndBuild(BLOCK_UNITS * BlocksInUse());
}

void CZQFCU6400Corrs::ExtractData() {
  BeginExtract();
  if (GetBlockUnits() == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  const int highestIpt = ZQHighestCktNo(m_nJobID, m_nVersionNo, "InputCircuits");
  const int highestOpt = ZQHighestCktNo(m_nJobID, m_nVersionNo, "OutputCircuits");
  // With no output circuits highestOpt is -1, so lastOpt is -1 too and the loops over outputs do
  // not run.
  const int lastOpt = std::min(highestOpt, RequireBlocks(highestOpt + 1) * 32 - 1);
  ExtractInputsAndStatuses(std::min(highestIpt, InputCells() - 1), lastOpt);
  ExtractHazards(lastOpt);
}

void CZQFCU6400Corrs::Dump(CZQDumpFile& dc) const {
  if (!m_bValid || GetBlockUnits() == 0) return;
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
    dc << "}\n";
    dc << "    { ";
    // A line length of 1000 is more than the cells printed, so the hazard cells stay on one line.
    DumpCells(dc, b, HAZARD3_CELL, HAZARD_POSITIONS, 1000);
    dc << "}\n";
    dc << "    { ";
    DumpCells(dc, b, HAZARD4_CELL, HAZARD_POSITIONS, 1000);
    dc << "}\n";
    dc << "  },";
  }
  dc << "  };\n";
}
