/*
 * Carries the strobe type of a version's options as a single 16-bit word, written by the build and
 * stored back by extraction.
 */
#include "structs/ZQIOUStrobesType.h"

#include <cstring>

#include "core/ZQDumpFile.h"
#include "database/recordsets/SetOptions.h"

ZQ_IMPLEMENT_SERIAL(CZQIOUStrobesType, CZQCPUStruct, CZQStruct::SCHEMA)

void CZQIOUStrobesType::BuildData() {
  BeginBuild();
  CSetOptions options;
  // A version without options sends strobe type 0.
  const uint16_t type = options.OpenVersion(m_nJobID, m_nVersionNo) ? static_cast<uint16_t>(options.m_StrobeType) : 0;
  PutWord(m_Image, type);
  EndBuild(1);
}

void CZQIOUStrobesType::ExtractData() {
  BeginExtract();
  CSetOptions options;
  // Extraction needs an existing options row to edit, so it throws where the build falls back to
  // 0.
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Options]");
  options.Edit();
  // The cast restores the sign: -1 is built as 0xFFFF and comes back as -1.
  options.m_StrobeType = static_cast<int16_t>(GetWord(m_Image));
  options.Update();
}

void CZQIOUStrobesType::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  uint16_t value;  // as it stands in the image
  std::memcpy(&value, m_Image, sizeof value);
  dc << "CFGDFLT WORD gIOUStrobesType = " << static_cast<int>(value) << ";" << "\n";
}
