#include "structs/ZQALUAgencyInfo.h"

#include <cstring>

#include "core/ZQDumpFile.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSDevLevels.h"

ZQ_IMPLEMENT_SERIAL(CZQALUAgencyInfo, CZQCPUStruct, CZQStruct::SCHEMA)

void CZQALUAgencyInfo::BuildData() {
  BeginBuild();
  CSetOptions options;
  // A version without options sends parameter type 0.
  options.OpenVersion(m_nJobID, m_nVersionNo);
  // A parameter type without sensitivity levels (a row another program
  // wrote) would make an image whose loop tables no reader can take back:
  // refused here, before anything is written.
  try {
    CSetSYSDevLevels levels;
    levels.OpenLevels(options.m_DevParamType, options.m_DriftComp);
  } catch (const CZQError& e) {
    if (e.GetCode() != ZQERR_NO_JOB_RECORDS) throw;
    throw CZQError(ZQERR_NO_JOB_RECORDS, this, "SYSDevLevels");
  }
  PutWord(m_Image, options.m_DevParamType);
  EndBuild(1);
}

void CZQALUAgencyInfo::ExtractData() {
  BeginExtract();
  // The type is a byte of the row: a wider word is refused, never cut.
  const uint8_t type = GetByteWord(m_Image, "ALUAgencyInfo.DevParamType");
  // A type without sensitivity levels is one no build can send again.
  bool levels = false;
  for (const bool drift : {false, true}) {
    try {
      CSetSYSDevLevels set;
      levels = levels || set.OpenLevels(type, drift);
    } catch (const CZQError& e) {
      if (e.GetCode() != ZQERR_NO_JOB_RECORDS) throw;
    }
  }
  if (!levels) throw CZQError(ZQERR_INVALID_VALUE, this, "ALUAgencyInfo.DevParamType");
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  options.Edit();
  options.m_DevParamType = type;
  options.Update();
}

void CZQALUAgencyInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  uint16_t value;  // as it stands in the image
  std::memcpy(&value, m_Image, sizeof value);
  dc << "CFGDFLT ALU_AGENCY_INFO gALUAgencyInfo = " << static_cast<int>(value) << ";" << "\n";
}
