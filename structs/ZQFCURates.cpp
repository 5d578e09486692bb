/*
 * Copies one rate byte each way between a structure and the [Options] row of its job version, with
 * the extract and dump steps shared by the two rate types.
 */
#include "structs/ZQFCURates.h"

#include "core/ZQDumpFile.h"
#include "database/recordsets/SetOptions.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_SERIAL(CZQFCUGARate, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQFCUPSRate, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

// Writes the rate into [Options] of the structure's version.
void ExtractRate(const CZQStruct& s, uint8_t CSetOptions::*column, uint8_t rate) {
  CSetOptions options;
  // The rate is edited into an existing row, never added as a new one, so the version's [Options]
  // must be in place before a rate is extracted.
  if (!options.OpenVersion(s.GetJobID(), s.GetVersionNo())) throw CZQError(201, &s, "Options");
  options.Edit();
  options.*column = rate;
  options.Update();
}

void DumpRate(const CZQStruct& s, CZQDumpFile& dc, const char* global, uint8_t rate) {
  if (!s.IsValid()) {
    dc << "// ****" << s.GetName() << " <invalid>\n";
    return;
  }
  dc << "CFGDFLT BYTE " << global << " = " << static_cast<int>(rate) << ";" << "\n";
}

}  // namespace

void CZQFCUGARate::BuildData() {
  BeginBuild();
  CSetOptions options;
  // Unlike the PS rate, which falls back to 0, this one has no default: a version without
  // [Options] ends the build with error 201.
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(201, this, "");
  m_nRate = options.m_GARate;
  EndBuild(1);
}

void CZQFCUGARate::ExtractData() {
  BeginExtract();
  ExtractRate(*this, &CSetOptions::m_GARate, m_nRate);
}

void CZQFCUGARate::Dump(CZQDumpFile& dc) const { DumpRate(*this, dc, "gFCUGARateDflt", m_nRate); }

void CZQFCUPSRate::BuildData() {
  BeginBuild();
  CSetOptions options;
  m_nRate = options.OpenVersion(m_nJobID, m_nVersionNo) ? options.m_PSRate : 0;
  EndBuild(1);
}

void CZQFCUPSRate::ExtractData() {
  BeginExtract();
  ExtractRate(*this, &CSetOptions::m_PSRate, m_nRate);
}

void CZQFCUPSRate::Dump(CZQDumpFile& dc) const { DumpRate(*this, dc, "gFCUPSRateDflt", m_nRate); }
