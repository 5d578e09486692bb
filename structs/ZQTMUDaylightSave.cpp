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
  // The word is a flag: a build sends 1 or 0, and any other value would
  // come back as 1.
  const uint16_t word = GetWord(m_Image);
  if (word > 1) throw CZQError(ZQERR_INVALID_VALUE, this, "DaylightSaving");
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
