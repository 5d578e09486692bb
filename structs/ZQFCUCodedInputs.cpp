/*
 * Converts between the input circuits' code columns and a table of 3-byte entries, where the
 * circuit number is the index. BuildData walks the rows in circuit order and ExtractData looks
 * each index up again to update its row. The entry count follows the highest circuit number, not
 * the number of coded inputs.
 */
#include "structs/ZQFCUCodedInputs.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOptions.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCUIptProcessInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQFCUCodedInputs, CZQCPUStruct, CZQStruct::SCHEMA)

bool CZQFCUCodedInputs::HasImage() const { return ZQSystemTypeFits(m_nProductType, m_nFirmwareVersion, m_nSystemType); }

uint8_t* CZQFCUCodedInputs::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

// The product limit can only lower the capacity: with no limit, or one above 1500, the result is
// 1500, and a negative limit gives 0.
int CZQFCUCodedInputs::GetMaxEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_IPT_CKTS, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit, 0, MAX_ENTRIES);
}

void CZQFCUCodedInputs::BuildData() {
  BeginBuild();
  if (m_nSystemType == NO_SYSTEM) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  }
  uint8_t* image = GetImage();
  if (!image) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  std::memset(image, 0, sizeof m_Image);
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(201, this, "OptionsSet");
  const int max = GetMaxEntries();
  CSetInputCircuits inputs;
  int count = 0;
  if (inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo")) {
    for (; !inputs.IsEOF(); inputs.MoveNext()) {
      const int ckt = inputs.m_CktNo;
      // Keeps the write below inside the image, since the circuit number is used directly as the
      // index.
      if (ckt < 0 || ckt >= max) throw CZQError(210, this, "");
      // Set before the skip below so that inputs without a code count as well. Rows come sorted,
      // so circuits 0, 1 and 4 give 5 entries, with 2 and 3 left zero.
      count = ckt + 1;
      if (!options.m_CodedSystem || inputs.m_Code == 0) continue;
      if (inputs.m_CodeCycles < 1 || inputs.m_CodeCycles > 15) throw CZQError(203, this, ckt);
      // Circuit 5 takes bytes 15 and 16 for the code and byte 17 for the cycles.
      PutWord(image + ENTRY_SIZE * ckt, static_cast<uint16_t>(inputs.m_Code));
      image[ENTRY_SIZE * ckt + 2] = inputs.m_CodeCycles;
    }
  }
  EndBuild(count);
}

void CZQFCUCodedInputs::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(213, this, "");
  const uint8_t* image = GetImage();
  if (!image) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  CSetInputCircuits inputs;
  inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  for (int i = 0; i < m_nEntries; ++i) {
    // Each index below the entry count needs an input row; the first one missing ends the
    // extraction.
    if (!inputs.FindFirstInt("CktNo", i)) throw CZQError(216, this, i);
    inputs.Edit();
    // The cast restores the sign, so 0x8001 is stored as -32767.
    inputs.m_Code = static_cast<int16_t>(GetWord(image + ENTRY_SIZE * i));
    inputs.m_CodeCycles = image[ENTRY_SIZE * i + 2];
    inputs.Update();
  }
}

void CZQFCUCodedInputs::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gFCUCodedInputsDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FCU_CODED_INPUTS_ENTRY gFCUCodedInputsDflt[ MAX_IPT_CKTS ]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries; ++i) {
    uint16_t code;  // as it stands in the image
    // Copied rather than read through a pointer, because 3-byte entries put every second code on
    // an odd offset from the image's start.
    std::memcpy(&code, m_Image + ENTRY_SIZE * i, sizeof code);
    dc << ZQFormat("   { 0x%04X, %d }%s // %i\n", code, m_Image[ENTRY_SIZE * i + 2], i + 1 < m_nEntries ? "," : " ", i);
  }
  dc << "   };\n";
}
