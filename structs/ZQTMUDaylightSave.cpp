#include "structs/ZQTMUDaylightSave.h"

#include <cstring>

#include "core/ZQDumpFile.h"
#include "database/recordsets/SetOptions.h"

ZQ_IMPLEMENT_SERIAL(CZQTMUDaylightSave, CZQCPUStruct, CZQStruct::SCHEMA)

void CZQTMUDaylightSave::BuildData() {
  BeginBuild();
  CSetOptions options;
  // Without an options row there is nothing to send: refused like the timer table.
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Options]");
  PutWord(m_Image, options.m_DaylightSaving ? 1 : 0);
  EndBuild(1);
}

void CZQTMUDaylightSave::ExtractData() {
  BeginExtract();
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Options]");
  // The word is the flag of the options row: a build sends 0 or 1, and a
  // panel holding another value holds one the row cannot give back.
  const uint16_t word = GetWord(m_Image);
  if (word > 1) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, 0);
  options.Edit();
  options.m_DaylightSaving = word != 0;
  options.Update();
}

void CZQTMUDaylightSave::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  uint16_t value;  // as it stands in the image
  std::memcpy(&value, m_Image, sizeof value);
  dc << "CFGDFLT WORD gTMUDaylightSave = " << static_cast<int>(value) << ";" << "\n";
}
