#include "structs/ZQSCU640GrpBypCkts.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetBypCkts.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "products/ZQProductLimits.h"

ZQ_IMPLEMENT_SERIAL(CZQSCU640GrpBypCkts, CZQCPUStruct, CZQStruct::SCHEMA)

int CZQSCU640GrpBypCkts::GetMaxEntries() const {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_GRP_BYP_CKTS, m_nProductType, m_nSystemType,
                                                      m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return STORAGE;
  // The lists are never written past the table's storage.
  return std::clamp(limit, 0, STORAGE);
}

void CZQSCU640GrpBypCkts::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  const int max = GetMaxEntries();
  for (int i = 0; i < max; ++i) PutWord(m_Ckts[i].CktNo, END_OF_LIST);
  EndBuild(1);
}

void CZQSCU640GrpBypCkts::CheckRoom() const {
  if (m_nEntries >= GetMaxEntries() - 1)
    throw CZQError(ZQERR_BYPASS_GROUP_LIMIT, std::string_view(), std::string_view());
}

template <class Set>
int CZQSCU640GrpBypCkts::AddCkts(int16_t bypGrpNo) {
  const int start = m_nEntries - 1;
  Set ckts;
  if (ckts.OpenVersion(m_nJobID, m_nVersionNo, "BypGrpNo", "BypGrpNo = ?", {CDaoVariant(bypGrpNo)})) {
    for (; !ckts.IsEOF(); ckts.MoveNext()) {
      CheckRoom();
      PutWord(m_Ckts[m_nEntries - 1].CktNo, static_cast<uint16_t>(ckts.m_CktNo));
      ++m_nEntries;
    }
  }
  // The end entry keeps its preset.
  CheckRoom();
  ++m_nEntries;
  return start;
}

int CZQSCU640GrpBypCkts::AddIptCkts(int16_t bypGrpNo) { return AddCkts<CSetBypIptCkts>(bypGrpNo); }

int CZQSCU640GrpBypCkts::AddOptCkts(int16_t bypGrpNo) { return AddCkts<CSetBypOptCkts>(bypGrpNo); }

template <class Set, class Circuits>
void CZQSCU640GrpBypCkts::ExtractCkts(int16_t bypGrpNo, int index) const {
  CheckValid();
  // A list starts and ends within the entries received: one that starts
  // past them or runs to their end without its end entry is no list of the
  // panel's, and nothing of it is written.
  const int received = std::clamp(m_nEntries, 0, STORAGE);
  int end = index;
  while (end >= 0 && end < received && GetWord(m_Ckts[end].CktNo) != END_OF_LIST) ++end;
  if (index < 0 || end >= received) throw CZQError(ZQERR_PAST_END, this, end);
  Set ckts;
  ckts.OpenVersion(m_nJobID, m_nVersionNo);
  Circuits circuits;
  // The circuits of the version, once read (the circuit tables come first
  // in a read of the whole set).
  const bool read = circuits.OpenVersion(m_nJobID, m_nVersionNo);
  for (int i = index; i < end; ++i) {
    const int16_t cktNo = static_cast<int16_t>(GetWord(m_Ckts[i].CktNo));
    // Each circuit of a list once, and one the version holds: no row can
    // name another, and a circuit twice would come back once.
    if ((read && !circuits.FindFirstInt("CktNo", cktNo)) || !ckts.AddCkt(bypGrpNo, cktNo))
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
  }
}

void CZQSCU640GrpBypCkts::ExtractIptCkts(int16_t bypGrpNo, int index) const {
  ExtractCkts<CSetBypIptCkts, CSetInputCircuits>(bypGrpNo, index);
}

void CZQSCU640GrpBypCkts::ExtractOptCkts(int16_t bypGrpNo, int index) const {
  ExtractCkts<CSetBypOptCkts, CSetOutputCircuits>(bypGrpNo, index);
}

void CZQSCU640GrpBypCkts::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  // The lists are written back through the groups' lookup table.
  CheckValid();
}

void CZQSCU640GrpBypCkts::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  dc << ZQFormat("CFGDFLT WORD gSCUGrpBypCktstSz = %i;\n", m_nEntries);
  dc << "CFGDFLT CKT_NO gSCUGrpBypCktsDflt[MAX_GRP_BYP_CKTS]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  const int count = std::min(m_nEntries, STORAGE);
  for (int i = 0; i < count; ++i) {
    uint16_t value;  // as it stands in the image
    std::memcpy(&value, m_Ckts[i].CktNo, sizeof value);
    dc << ZQFormat("   %5i,   // %5i\n", static_cast<int>(value), i);
  }
  dc << "   };\n";
}
