/*
 * Builds, extracts and dumps two linked tables: the proving groups and the pool of 0xFFFF-ended
 * input lists they point into. The pool must be built first, since building the groups calls its
 * AddList twice per group and stores the returned starts. Extraction runs the same way: the group
 * table walks its entries and has ExtractList turn each start back into rows. Both tables give an
 * image only under the one test in HasProduct.
 */
#include "structs/ZQFCUProving.h"

#include <cstring>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetProvingCtrl.h"
#include "database/recordsets/SetProvingIpts.h"
#include "products/ZQProductLimits.h"
#include "products/ZQSystemTypes.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQ7000Tables.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQFCUProvingIpts, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQFCUProvingCtrl, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
constexpr uint16_t kEnd = 0xFFFF;
constexpr uint32_t kV2_3 = 0x0203;

// The tables exist for a known system type and firmware of a layout the
// firmware serves: a record of another shape read from an archive is refused.
bool HasProduct(const CZQStruct& s) {
  return s.GetSystemType() != CZQStruct::NO_SYSTEM && s.GetFirmwareVersion() != CZQStruct::NO_FIRMWARE &&
         ZQLimitsAnswerFor(s.GetProductType(), s.GetSystemType()) && ZQ7000LayoutServed(s);
}

void RequireProduct(const CZQStruct& s) {
  if (!HasProduct(s)) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, &s, "");
  }
}
}  // namespace

// ---- input lists ----

bool CZQFCUProvingIpts::HasImage() const { return HasProduct(*this); }

uint8_t* CZQFCUProvingIpts::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQFCUProvingIpts::GetMaxEntries() const {
  return ZQ7000LimitEntries(*this, ZQLimit::MAX_PROVING_IPTS, MAX_ENTRIES);
}

void CZQFCUProvingIpts::BuildData() {
  BeginBuild();
  RequireProduct(*this);
  // All ones makes entry 0 a terminator, which is the empty list. EndBuild(1) counts it, so the
  // first real list starts at 1 and start 0 can mean no inputs.
  std::memset(m_Image, 0xFF, sizeof m_Image);
  EndBuild(1);
}

// Writes no rows: the pool does not hold which group or match state a list belongs to, so
// CZQFCUProvingCtrl::ExtractData calls ExtractList with them.
void CZQFCUProvingIpts::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

// Writes the list at the end of the pool, then looks for an equal one before it. After a build,
// circuits 5 and 9 fill entries 1 to 3 (5, 9, 0xFFFF) and return 1, with m_nEntries now 4. The
// same list again is written at 4 to 6, matches at 1 and returns 1; m_nEntries stays 4, so the
// next list overwrites the copy.
uint16_t CZQFCUProvingIpts::AddList(int provingGrp, bool matchState) {
  if (!m_bValid) throw CZQError(213, this, "");
  const int max = GetMaxEntries();
  CSetProvingIpts rows;
  if (!rows.OpenVersion(m_nJobID, m_nVersionNo, "IptCkt", "ProvingGrp = ? AND MatchState = ?",
                        {CDaoVariant(provingGrp), CDaoVariant(matchState ? 1 : 0)}))
    return 0;
  const int first = m_nEntries;
  int i = first;
  for (; !rows.IsEOF(); rows.MoveNext()) {
    // Leaves room for the terminator and one more entry: with max 250 the last circuit can stand
    // at 247 and its terminator at 248.
    if (i >= max - 2) throw CZQError(210, this, "");
    PutWord(m_Image + 2 * i++, static_cast<uint16_t>(rows.m_IptCkt));
  }
  PutWord(m_Image + 2 * i, kEnd);
  const int length = i - first + 1;  // the terminator included
  // An earlier list equal word for word, never a tail of a longer one.
  for (int j = 1; j + length <= first; ++j) {
    // A list can start only right after a terminator. With 5, 9, 0xFFFF stored at 1, a list of 9
    // alone does not match at 2, because entry 1 is 5.
    if (GetWord(m_Image + 2 * (j - 1)) != kEnd) continue;
    if (std::memcmp(m_Image + 2 * j, m_Image + 2 * first, static_cast<size_t>(2 * length)) == 0)
      return static_cast<uint16_t>(j);
  }
  m_nEntries = first + length;
  return static_cast<uint16_t>(first);
}

void CZQFCUProvingIpts::ExtractList(int provingGrp, bool matchState, uint16_t start) {
  if (!m_bValid) throw CZQError(213, this, "");
  if (start == 0) return;
  const std::vector<int16_t> ckts = ZQ7000ReadList(*this, m_Image, start, GetMaxEntries());
  CSetProvingIpts rows;
  rows.OpenGroup(m_nJobID, m_nVersionNo, static_cast<int16_t>(provingGrp), matchState);
  for (int16_t c : ckts) rows.AddProvingIpts(c);
}

void CZQFCUProvingIpts::Dump(CZQDumpFile& dc) const {
  if (ZQ7000DumpInvalid(*this, dc)) return;
  dc << "CFGDFLT WORD gFCUProvingIptsDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT CKT_NO gFCUProvingIptsDflt[ MAX_PROVING_IPTS ]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    uint16_t v;  // as it stands in the image
    std::memcpy(&v, m_Image + 2 * i, sizeof v);
    dc << ZQFormat("  0x%04X ", v) << ",     // " << i << "\n";
  }
  dc << "};\n";
}

// ---- proving groups ----

void CZQFCUProvingCtrl::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    // Only the index is archived, so in a newly loaded object m_pIpts stays null until it is
    // relinked, and a build or extraction that reaches a group throws 213.
    ar << m_nIptsIndex;
  } else {
    ar >> m_nIptsIndex;
  }
}

void CZQFCUProvingCtrl::Relink(int flag, const CZQStructList& list) {
  ZQ_RELINK(flag, list, m_pIpts, m_nIptsIndex, CZQFCUProvingIpts);
}

bool CZQFCUProvingCtrl::HasImage() const { return HasProduct(*this); }

uint8_t* CZQFCUProvingCtrl::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQFCUProvingCtrl::GetMaxEntries() const {
  return ZQ7000LimitEntries(*this, ZQLimit::MAX_PROVING_CKTS, MAX_ENTRIES);
}

void CZQFCUProvingCtrl::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d\n", GetName().c_str(), m_nCPUNo);
  RequireProduct(*this);
  m_bValid = 0;
  m_nEntries = 0;
  for (int i = 0; i < MAX_ENTRIES; ++i) {
    PutWord(m_Image + ENTRY_SIZE * i, kEnd);
    PutWord(m_Image + ENTRY_SIZE * i + 2, 0);
    PutWord(m_Image + ENTRY_SIZE * i + 4, 0);
  }
  const int max = GetMaxEntries();
  CSetProvingCtrl groups;
  int count = 0;
  if (groups.OpenVersion(m_nJobID, m_nVersionNo, "ProvingGrp")) {
    // Checked only when the version has groups, so older firmware still builds an empty table. The
    // upper 16 bits decide: 0x02020005 gives 0x0202 and is refused, 0x02030000 passes.
    if ((static_cast<uint32_t>(m_nFirmwareVersion) >> 16) < kV2_3) throw CZQError(221, "", "");
    if (!m_pIpts) throw CZQError(213, this, "");
    for (; !groups.IsEOF(); groups.MoveNext()) {
      const int g = groups.m_ProvingGrp;
      // The last entry stays free: with max 75 the groups may be 0 to 73.
      if (g < 0 || g >= max - 1) throw CZQError(210, this, "");
      const auto relay = static_cast<uint16_t>(groups.m_OptCkt);
      for (int k = 0; k < g; ++k)
        if (GetWordOf(k, 0) == relay) throw CZQError(200, this, "OptCkt");
      uint8_t* e = m_Image + ENTRY_SIZE * g;
      PutWord(e, relay);
      PutWord(e + 2, m_pIpts->AddList(g, true));
      PutWord(e + 4, m_pIpts->AddList(g, false));
      // The count follows the highest group number, not the number of rows: groups 0 and 3 give 4,
      // and entries 1 and 2 keep relay 0xFFFF with both starts 0.
      count = g + 1;
    }
  }
  EndBuild(count);
}

void CZQFCUProvingCtrl::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  RequireProduct(*this);
  if (!m_bValid) throw CZQError(213, this, "");
  CSetProvingCtrl groups;
  // Groups are only added below, so a version that already has some is refused before anything is
  // written.
  if (groups.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(215, this, "[ProvingCtrl]");
  if (m_nEntries > GetMaxEntries()) throw CZQError(210, this, "");
  const bool old = (static_cast<uint32_t>(m_nFirmwareVersion) >> 16) < kV2_3;
  for (int i = 0; i < m_nEntries; ++i) {
    const uint16_t relay = GetWordOf(i, 0);
    if (relay == kEnd) {
      // Below 2.3 the first unused entry ends the table; from 2.3 on it is a gap in the group
      // numbers, and groups after it still count.
      if (old) break;
      continue;
    }
    if (!m_pIpts) throw CZQError(213, this, "");
    groups.AddProvingGrp(static_cast<int16_t>(i), static_cast<int16_t>(relay));
    m_pIpts->ExtractList(i, true, GetWordOf(i, 1));
    m_pIpts->ExtractList(i, false, GetWordOf(i, 2));
  }
}

void CZQFCUProvingCtrl::Dump(CZQDumpFile& dc) const {
  if (ZQ7000DumpInvalid(*this, dc)) return;
  dc << "CFGDFLT WORD gFCUProvingCtrlDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FCU_PROVING_CTRL_ENTRY gFCUProvingCtrlDflt[ MAX_PROVING_CKTS ]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  dc << "//  RELAY  OnIpts  OffIpts \n";
  dc << "//  -----  ------  ------- \n";
  // The count is also held to MAX_ENTRIES, so a larger one cannot read past m_Image.
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    uint16_t w[3];  // as they stand in the image
    std::memcpy(w, m_Image + ENTRY_SIZE * i, sizeof w);
    dc << ZQFormat("  { 0x%04X, 0x%04X, 0x%04X }", w[0], w[1], w[2]) << ",     // " << i << "\n";
  }
  dc << "};\n";
}
