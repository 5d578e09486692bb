/*
 * Handles the one-byte form of the correlation list, where a block serves 8 outputs and its size
 * depends on the system type. The table below supplies that size to building, extraction and
 * dumping, so the three agree on where the status cells begin. BuildData clears the image before
 * it sets bits, because the base class only ever adds them.
 */
#include "structs/ZQFCU640Corrs.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQJobProduct.h"

ZQ_IMPLEMENT_SERIAL(CZQFCU640Corrs, CZQFCUCorrList, CZQStruct::SCHEMA)

namespace {
struct Layout {
  int units;
  int inputs;
};
// Indexed by system type. The units are the input cells plus 56 status and 6 spare cells, as in 60
// + 56 + 6 = 122.
constexpr Layout kLayouts[] = {{122, 60}, {188, 126}, {440, 378}};
constexpr int kSpareCells = 6;
}  // namespace

int CZQFCU640Corrs::GetBlockUnits() const {
  if (m_nProductType != 1 || m_nSystemType > 2) {
    ZQVERIFY_FAILED();
    return 0;
  }
  return kLayouts[m_nSystemType].units;
}

// Gives 0 for a system type outside the table instead of reading past its end.
int CZQFCU640Corrs::InputCells() const { return m_nSystemType <= 2 ? kLayouts[m_nSystemType].inputs : 0; }

bool CZQFCU640Corrs::HasImage() const { return m_nProductType == 1 && m_nSystemType <= 2; }

uint8_t* CZQFCU640Corrs::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

void CZQFCU640Corrs::BuildData() {
  BeginBuild();
  if (GetBlockUnits() == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  std::memset(m_Image, 0, sizeof m_Image);
  const uint8_t product = ZQGetStructJobProduct(*this);
  // The null skip function means that no input is exempt; the product only selects the warning's
  // code.
  CheckUncorrelatedInputs(nullptr, product == 4 || product == 6 ? 238 : 234);
  BuildInputsAndStatuses();
  // System type 0 with 20 output circuits takes 3 blocks, which makes 366 entries.
  EndBuild(GetBlockUnits() * BlocksInUse());
}

void CZQFCU640Corrs::ExtractData() {
  BeginExtract();
  const int units = GetBlockUnits();
  if (units == 0 || !GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  const int highestIpt = ZQHighestCktNo(m_nJobID, m_nVersionNo, "InputCircuits");
  const int highestOpt = ZQHighestCktNo(m_nJobID, m_nVersionNo, "OutputCircuits");
  // The spare cells are never read.
  ExtractInputsAndStatuses(std::min(highestIpt, InputCells() - 1), std::min(highestOpt, RequireBlocks(highestOpt + 1) * 8 - 1));
}

void CZQFCU640Corrs::Dump(CZQDumpFile& dc) const {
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
    DumpCells(dc, b, 0, Limit(ZQLimit::MAX_IPT_CORRS), 8);
    dc << "},\n\n";
    dc << "    { ";
    DumpCells(dc, b, InputCells(), Limit(ZQLimit::MAX_STAT_CORRS), 8);
    dc << "}\n";
    dc << "    { ";
    DumpCells(dc, b, InputCells() + Limit(ZQLimit::MAX_STAT_CORRS), kSpareCells, 1000);
    dc << "}\n";
    dc << "  },";
  }
  dc << "  };\n";
}
