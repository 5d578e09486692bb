#include "structs/ZQTMUClockAdjust.h"

#include <cstring>

#include "core/ZQDumpFile.h"
#include "database/recordsets/SetOptions.h"

ZQ_IMPLEMENT_SERIAL(CZQTMUClockAdjust, CZQCPUStruct, CZQStruct::SCHEMA)

void CZQTMUClockAdjust::BuildData() {
  BeginBuild();
  CSetOptions options;
  // Without an options row there is nothing to send: refused like the timer table.
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Options]");
  PutWord(m_Image, static_cast<uint16_t>(options.m_ClockAdjust));
  EndBuild(1);
}

void CZQTMUClockAdjust::ExtractData() {
  BeginExtract();
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "[Options]");
  options.Edit();
  options.m_ClockAdjust = static_cast<int16_t>(GetWord(m_Image));
  options.Update();
}

void CZQTMUClockAdjust::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  uint16_t value;  // as it stands in the image
  std::memcpy(&value, m_Image, sizeof value);
  dc << "CFGDFLT WORD gTMUClkAdjust = " << static_cast<int>(value) << ";" << "\n";
}
