#include "structs/ZQFPURAU640LedCkts.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "products/ZQProductLimits.h"

ZQ_IMPLEMENT_RUNTIME(CZQFPURAU640LedCkts, CZQCPUStruct)
ZQ_IMPLEMENT_SERIAL(CZQFPU640LedCkts, CZQFPURAU640LedCkts, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQRAU640LedCkts, CZQFPURAU640LedCkts, CZQStruct::SCHEMA)

int CZQFPURAU640LedCkts::Capacity(int limitId) const {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  const int limit = CZQProductLimits::GetProductLimit(limitId, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return STORAGE;
  return std::clamp(limit, 0, STORAGE);
}

int CZQFPU640LedCkts::GetMaxEntries() const { return Capacity(ZQLimit::FPU_MAX_GRP_LED_CKTS_640); }

int CZQRAU640LedCkts::GetMaxEntries() const { return Capacity(ZQLimit::RAU_MAX_GRP_LED_CKTS_640); }

void CZQFPURAU640LedCkts::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  for (auto& word : m_Ckts) PutWord(word, END_OF_LIST);
  EndBuild(1);
}

uint16_t CZQFPURAU640LedCkts::BuildGroupList(int16_t ledGrp, bool output) {
  CheckValid();
  const int max = GetMaxEntries();
  const auto full = [&] {
    return CZQError(355, m_nCPUNo != 0 ? "Remote LED Groups" : "LED Groups", std::string_view());
  };
  const int start = m_nEntries - 1;
  const CDaoParams params = {CDaoVariant(ledGrp)};
  const auto add = [&](auto& set, const int16_t& cktNo, const char* sort) {
    if (!set.OpenVersion(m_nJobID, m_nVersionNo, sort, "LedGrp = ?", params)) return;
    for (; !set.IsEOF(); set.MoveNext()) {
      // Every list keeps the word for its terminator inside the pool: the
      // panel's table holds the entry count's words (the words in use and
      // one more), never more than its capacity.
      if (m_nEntries >= max - 1) throw full();
      PutWord(m_Ckts[m_nEntries - 1], static_cast<uint16_t>(cktNo));
      ++m_nEntries;
    }
  };
  if (output) {
    CSetLedOpts opts;
    add(opts, opts.m_OptCkt, "OptCkt");
  } else {
    CSetLedIpts ipts;
    add(ipts, ipts.m_IptCkt, "IptCkt");
  }
  // The terminator (the preset word behind the list) stays inside the pool.
  if (m_nEntries >= max) throw full();
  ++m_nEntries;
  return static_cast<uint16_t>(start);
}

void CZQFPURAU640LedCkts::ExtractGroupList(uint16_t offset, int16_t grpA, int16_t grpB) const {
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo);
  // The list belongs to a group of circuit LEDs the extraction has written:
  // a list of no such group is data the panel should not have sent.
  bool output = false;
  if (!groups.FindFirstInt("LedGrp", grpA) || groups.m_LedType < 88 || groups.m_LedType > 97)
    throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, static_cast<int>(offset));
  if (groups.m_LedType == 92 || groups.m_LedType == 93) output = true;
  groups.Close();
  const auto walk = [&](auto& set, auto& circuits, const char* column) {
    set.OpenVersion(m_nJobID, m_nVersionNo);
    // The circuits of the version, once read (the circuit tables come
    // first in a read of the whole set).
    const bool read = circuits.OpenVersion(m_nJobID, m_nVersionNo);
    // A list without its end word is never read past the valid words.
    for (int i = offset;; ++i) {
      if (i >= m_nEntries || i > STORAGE) throw CZQError(214, this, static_cast<int>(offset));
      const uint16_t cktNo = GetWord(m_Ckts[i]);
      if (cktNo == END_OF_LIST) break;
      // Each circuit of a list once, and one the version holds: no row can
      // name another.
      if ((read && !circuits.FindFirstInt("CktNo", cktNo)) || set.FindFirstInt(column, cktNo, "LedGrp", grpA))
        throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      set.AddCkt(static_cast<int16_t>(cktNo), grpA, false);
      set.AddCkt(static_cast<int16_t>(cktNo), grpB, false);
    }
  };
  if (output) {
    CSetLedOpts opts;
    CSetOutputCircuits circuits;
    walk(opts, circuits, "OptCkt");
  } else {
    CSetLedIpts ipts;
    CSetInputCircuits circuits;
    walk(ipts, circuits, "IptCkt");
  }
}

void CZQFPURAU640LedCkts::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  // The lists are written back through the group LED lookups.
  CheckValid();
}

void CZQFPURAU640LedCkts::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  const std::string unit = GetUnitName();
  dc << ZQFormat("CFGDFLT WORD g%sLedCktsDfltSz = %i;\n", unit.c_str(), m_nEntries);
  dc << ZQFormat("CFGDFLT CKT_NO g%sGrpLedCktsDflt[%s_MAX_GRP_LED_CKTS_640]\n", unit.c_str(), unit.c_str());
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  const int count = std::min(m_nEntries, STORAGE + 1);
  for (int i = 0; i < count; ++i) {
    uint16_t value;  // as it stands in the image
    std::memcpy(&value, m_Ckts[i], sizeof value);
    dc << ZQFormat("   %5i,   // %5i\n", static_cast<int>(value), i);
  }
  dc << "   };\n";
}
