/*
 * Builds and reads back three linked tables for manual control groups: a group table, a lookup
 * with nine list starts per group, and a pool of circuit lists that groups can share. The group
 * table drives the work: its BuildData clears the lookup and calls AddGroup for each group, which
 * appends lists to the pool and keeps their starts. The pool must be built before that, since it
 * throws while not valid. Extraction follows the same path from the group table down, so
 * ExtractData of the other two only traces.
 */
#include "structs/ZQFCUManCtrl.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetManCtrlCkts.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"
#include "products/ZQSystemTypes.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQ7000Tables.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQFCUManCtrlCkts, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQFCUManCtrlLookup, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQFCUManCtrlInfo, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {
constexpr uint16_t kEnd = 0xFFFF;

// The tables exist for a known system type of a layout the firmware serves:
// a record of another shape read from an archive is refused.
bool HasSystem(const CZQStruct& s) {
  return s.GetSystemType() != CZQStruct::NO_SYSTEM && ZQLimitsAnswerFor(s.GetProductType(), s.GetSystemType()) &&
         ZQ7000LayoutServed(s);
}

void RequireSystem(const CZQStruct& s) {
  // HasImage merely answers the question; builds and extraction need an exception, so that no
  // table is filled for a system without a layout.
  if (!HasSystem(s)) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, &s, "");
  }
}
}  // namespace

// ---- circuit pool ----

bool CZQFCUManCtrlCkts::HasImage() const { return HasSystem(*this); }

uint8_t* CZQFCUManCtrlCkts::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQFCUManCtrlCkts::GetMaxEntries() const {
  return ZQ7000LimitEntries(*this, ZQLimit::MAX_MAN_CTRL_CKTS, MAX_ENTRIES);
}

void CZQFCUManCtrlCkts::BuildData() {
  BeginBuild();
  RequireSystem(*this);
  // Each unused word then reads as 0xFFFF, the mark that ends a list.
  std::memset(m_Image, 0xFF, sizeof m_Image);
  // Starts from an earlier build would point at words that have just been overwritten.
  m_InputStarts.clear();
  m_OutputStarts.clear();
  // Word 0 is taken from the outset, so the first list starts at 1 and a start of 0 can mean that
  // there is no list.
  EndBuild(1);
}

// A list in the pool does not say which group or state it belongs to, so the lookup has to ask for
// each one by its start.
void CZQFCUManCtrlCkts::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

// Writes the list and its end mark after the used words first, then looks for an equal list. With
// 1 word used, {4, 9} fills words 1 to 3, returns 1 and leaves 4 used. The same list again is
// written to words 4 to 6, is found at 1, and the count stays 4, so the next list overwrites the
// copy. A throw for lack of room also leaves the count unchanged.
uint16_t CZQFCUManCtrlCkts::AddList(const std::vector<int16_t>& ckts, std::vector<uint16_t>& starts) {
  if (ckts.empty()) return 0;
  const int max = GetMaxEntries();
  int i = m_nEntries;
  for (int16_t c : ckts) {
    if (i >= max) throw CZQError(210, this, "");
    PutWord(m_Image + 2 * i++, static_cast<uint16_t>(c));
  }
  if (i >= max) throw CZQError(210, this, "");
  PutWord(m_Image + 2 * i, kEnd);
  // The order of the circuits matters: {4, 9} and {9, 4} are stored apart. Inputs and outputs keep
  // separate starts, so an input list does not share words with an output list of the same
  // numbers.
  for (uint16_t start : starts)
    if (ReadList(start) == ckts) return start;
  const auto start = static_cast<uint16_t>(m_nEntries);
  m_nEntries = i + 1;
  starts.push_back(start);
  return start;
}

std::vector<int16_t> CZQFCUManCtrlCkts::ReadList(uint16_t start) const {
  return ZQ7000ReadList(*this, m_Image, start, GetMaxEntries());
}

uint16_t CZQFCUManCtrlCkts::AddInputList(int ctrlGrp, int state) {
  // AddList appends at the current count, which has a meaning only once the pool has been built.
  if (!m_bValid) throw CZQError(213, this, "");
  RequireSystem(*this);
  std::vector<int16_t> ckts;
  CSetManCtrlIpts rows;
  if (rows.OpenVersion(m_nJobID, m_nVersionNo, "CtrlGrp", "CtrlGrp = ? AND State = ?",
                       {CDaoVariant(ctrlGrp), CDaoVariant(state)}))
    for (; !rows.IsEOF(); rows.MoveNext()) ckts.push_back(rows.m_IptCkt);
  return AddList(ckts, m_InputStarts);
}

uint16_t CZQFCUManCtrlCkts::AddOutputList(int ctrlGrp, int state, bool turnOn) {
  if (!m_bValid) throw CZQError(213, this, "");
  RequireSystem(*this);
  std::vector<int16_t> ckts;
  CSetManCtrlOpts rows;
  if (rows.OpenVersion(m_nJobID, m_nVersionNo, "CtrlGrp", "CtrlGrp = ? AND State = ? AND TurnOn = ?",
                       {CDaoVariant(ctrlGrp), CDaoVariant(state), CDaoVariant(turnOn ? 1 : 0)}))
    for (; !rows.IsEOF(); rows.MoveNext()) ckts.push_back(rows.m_OptCkt);
  return AddList(ckts, m_OutputStarts);
}

void CZQFCUManCtrlCkts::ExtractInputs(int ctrlGrp, int state, uint16_t start) {
  if (!m_bValid) throw CZQError(213, this, "");
  // This is what AddList returned for an empty list, so there are no rows to add.
  if (start == 0) return;
  const std::vector<int16_t> ckts = ReadList(start);
  CSetManCtrlIpts rows;
  rows.OpenGroup(m_nJobID, m_nVersionNo, static_cast<int16_t>(ctrlGrp));
  for (int16_t c : ckts) rows.AddInput(c, static_cast<uint8_t>(state));
}

void CZQFCUManCtrlCkts::ExtractOutputs(int ctrlGrp, int state, uint16_t start, bool turnOn) {
  if (!m_bValid) throw CZQError(213, this, "");
  if (start == 0) return;
  const std::vector<int16_t> ckts = ReadList(start);
  CSetManCtrlOpts rows;
  rows.OpenGroup(m_nJobID, m_nVersionNo, static_cast<int16_t>(ctrlGrp));
  for (int16_t c : ckts) rows.AddOutput(c, static_cast<uint8_t>(state), turnOn);
}

void CZQFCUManCtrlCkts::Dump(CZQDumpFile& dc) const {
  if (ZQ7000DumpInvalid(*this, dc)) return;
  dc << "CFGDFLT WORD gFCUManCtrlCktsDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT CKT_NO gFCUManCtrlCktsDflt[ MAX_MAN_CTRL_CKTS ]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = { \n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    uint16_t v;  // as it stands in the image
    std::memcpy(&v, m_Image + 2 * i, sizeof v);
    // The end mark shows as 65535, since the word is printed unsigned.
    dc << ZQFormat("  %4i ", v) << ",     // " << i << "\n";
  }
  dc << "};\n";
}

// ---- lookup ----

void CZQFCUManCtrlLookup::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    // A pointer would mean nothing after loading, so the archive carries an index for Relink to
    // work with. It must stay after the base data in both directions.
    ar << m_nCktsIndex;
  } else {
    ar >> m_nCktsIndex;
  }
}

void CZQFCUManCtrlLookup::Relink(int flag, const CZQStructList& list) {
  ZQ_RELINK(flag, list, m_pCkts, m_nCktsIndex, CZQFCUManCtrlCkts);
}

CZQFCUManCtrlCkts& CZQFCUManCtrlLookup::Ckts() const {
  if (!m_pCkts) throw CZQError(213, this, "");
  return *m_pCkts;
}

bool CZQFCUManCtrlLookup::HasImage() const { return HasSystem(*this); }

uint8_t* CZQFCUManCtrlLookup::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQFCUManCtrlLookup::GetMaxEntries() const {
  return ZQ7000LimitEntries(*this, ZQLimit::MAX_MAN_CTRL, MAX_ENTRIES);
}

void CZQFCUManCtrlLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d\n", GetName().c_str(), m_nCPUNo);
  RequireSystem(*this);
  m_bValid = 0;
  m_nEntries = 0;
  // Start 0 means no list, so groups that are not added have nine empty lists. The pool is not
  // reset here.
  std::memset(m_Image, 0, sizeof m_Image);
  m_bValid = 1;
}

void CZQFCUManCtrlLookup::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQFCUManCtrlLookup::AddGroup(int ctrlGrp) {
  // Keeps room beyond the last group: with 10 entries the highest group is 7, which brings the
  // count to 9.
  if (ctrlGrp < 0 || ctrlGrp >= GetMaxEntries() - 2) throw CZQError(210, this, "");
  CZQFCUManCtrlCkts& ckts = Ckts();
  uint8_t* e = m_Image + ENTRY_SIZE * ctrlGrp;
  // Words 0 to 2 are the outputs turned on in states 0 to 2, words 3 to 5 the outputs with TurnOn
  // 0, and words 6 to 8 the inputs. ExtractGroup and the dump rely on this order.
  for (int s = 0; s < 3; ++s) {
    PutWord(e + 2 * s, ckts.AddOutputList(ctrlGrp, s, true));
    PutWord(e + 2 * (3 + s), ckts.AddOutputList(ctrlGrp, s, false));
    PutWord(e + 2 * (6 + s), ckts.AddInputList(ctrlGrp, s));
  }
  // Counts one zeroed entry after the group: group 4 makes 6 entries, 0 to 5. The maximum keeps a
  // lower group added later from shrinking the count.
  m_nEntries = std::max(m_nEntries, ctrlGrp + 2);
}

void CZQFCUManCtrlLookup::ExtractGroup(int ctrlGrp) {
  if (!m_bValid) throw CZQError(213, this, "");
  // The check is against the array itself, as GetStart is about to read this group's entry.
  if (ctrlGrp < 0 || ctrlGrp >= MAX_ENTRIES) throw CZQError(210, this, "");
  CZQFCUManCtrlCkts& ckts = Ckts();
  for (int s = 0; s < 3; ++s) {
    ckts.ExtractOutputs(ctrlGrp, s, GetStart(ctrlGrp, s), true);
    ckts.ExtractOutputs(ctrlGrp, s, GetStart(ctrlGrp, 3 + s), false);
    ckts.ExtractInputs(ctrlGrp, s, GetStart(ctrlGrp, 6 + s));
  }
}

void CZQFCUManCtrlLookup::Dump(CZQDumpFile& dc) const {
  if (ZQ7000DumpInvalid(*this, dc)) return;
  dc << "CFGDFLT WORD gFCUManCtrlLookupDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FCU_MAN_CTRL_LOOKUP_ENTRY gFCUManCtrlLookupDflt[ MAX_MAN_CTRL ]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0, 0,   0, 0, 0,   0, 0, 0 } };\n";
    return;
  }
  dc << " = { \n";
  dc << "//     OnOutputs       Bypassed Opts     Bypassed Ipts  \n";
  dc << "//    -----------      -------------     -------------- \n";
  dc << "//    0    1    2      0    1    2       0    1    2    \n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    uint16_t w[9];  // as they stand in the image
    std::memcpy(w, m_Image + ENTRY_SIZE * i, sizeof w);
    dc << ZQFormat("    { %3i,%3i,%3i,   %3i,%3i,%3i,     %3i,%3i,%3i }", w[0], w[1], w[2], w[3], w[4], w[5], w[6],
                   w[7], w[8])
       << ",     // " << i << "\n";
  }
  dc << "};\n";
}

// ---- group table ----

void CZQFCUManCtrlInfo::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nLookupIndex;
    // The value printed as a pointer is the stored index, not an address.
    theApp.Trace("Stored %p for ths %p\n", reinterpret_cast<void*>(static_cast<intptr_t>(m_nLookupIndex)),
                 static_cast<void*>(this));
  } else {
    ar >> m_nLookupIndex;
    theApp.Trace("Loaded %p for ths %p\n", reinterpret_cast<void*>(static_cast<intptr_t>(m_nLookupIndex)),
                 static_cast<void*>(this));
  }
}

void CZQFCUManCtrlInfo::Relink(int flag, const CZQStructList& list) {
  ZQ_RELINK(flag, list, m_pLookup, m_nLookupIndex, CZQFCUManCtrlLookup);
}

bool CZQFCUManCtrlInfo::HasImage() const { return HasSystem(*this); }

uint8_t* CZQFCUManCtrlInfo::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQFCUManCtrlInfo::GetMaxEntries() const {
  // The lookup takes the same limit, as a group number is the entry index in both tables.
  return ZQ7000LimitEntries(*this, ZQLimit::MAX_MAN_CTRL, MAX_ENTRIES);
}

void CZQFCUManCtrlInfo::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d\n", GetName().c_str(), m_nCPUNo);
  // Any throw further down leaves the table not valid and with 0 entries.
  m_bValid = 0;
  m_nEntries = 0;
  RequireSystem(*this);
  if (!m_pLookup) throw CZQError(213, this, "");
  for (int i = 0; i < MAX_ENTRIES; ++i) {
    // Type 0xFF marks an entry without a group, and extraction stops at the first one.
    m_Image[ENTRY_SIZE * i] = 0xFF;
    m_Image[ENTRY_SIZE * i + 1] = 0;
    m_Image[ENTRY_SIZE * i + 2] = 0xFF;
  }
  // Drops the starts of an earlier build before groups are added; the pool must already have been
  // built by its own call.
  m_pLookup->BuildData();
  const int max = GetMaxEntries();
  CSetManCtrlGroups groups;
  int i = 0;
  if (groups.OpenVersion(m_nJobID, m_nVersionNo, "CtrlGrp")) {
    CSetSwManCtrl switches;
    switches.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo");
    for (; !groups.IsEOF(); groups.MoveNext(), ++i) {
      // The entry index is the group number, so groups must run from 0 without gaps or repeats: 0,
      // 1, 3 fails at the third row.
      if (groups.m_CtrlGrp != i) throw CZQError(7, "[ManCtrlGroups]", "CtrlGrp");
      if (i >= max - 2) throw CZQError(210, this, "");
      uint8_t* e = m_Image + ENTRY_SIZE * i;
      e[0] = groups.m_CtrlType;
      // A group of type 0 must have exactly one switch row, whose CPU goes into the entry; none or
      // several stop the build. Other types carry 0xFF there.
      if (groups.m_CtrlType == 0) {
        CSetSwManCtrl sw;
        const bool any = sw.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo", "CtrlGrp = ?", {CDaoVariant(i)});
        if (!any || ZQCountRows(sw) != 1) throw CZQError(200, this, "CPU");
        e[2] = sw.m_CPUNo;
      } else {
        e[2] = 0xFF;
      }
      uint8_t flags = 0;
      if (groups.m_SysReset) flags |= CSetManCtrlGroups::FLAG_SYSRESET;
      if (groups.m_AuxReset) flags |= CSetManCtrlGroups::FLAG_AUXRESET;
      if (groups.m_IptDelay) flags |= CSetManCtrlGroups::FLAG_IPTDELAY;
      if (groups.m_OptDelay) flags |= CSetManCtrlGroups::FLAG_OPTDELAY;
      if (groups.m_ManEnable) flags |= CSetManCtrlGroups::FLAG_MANENABLE;
      e[1] = flags;
      m_pLookup->AddGroup(i);
    }
  }
  // Counts the entry after the last group, still of type 0xFF, as the end of the table: 3 groups
  // give 4 entries, no groups give 1.
  EndBuild(i + 1);
}

void CZQFCUManCtrlInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(213, this, "");
  RequireSystem(*this);
  if (!m_pLookup) throw CZQError(213, this, "");
  const int max = GetMaxEntries();
  CSetManCtrlGroups groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo);
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    const uint8_t* e = m_Image + ENTRY_SIZE * i;
    // Tested before the limit, so an end entry just past the last permitted group is not an error.
    if (e[0] == 0xFF) break;
    if (i >= max) throw CZQError(210, this, "");
    groups.AddGroup(static_cast<int16_t>(i), e[0], e[1]);
    m_pLookup->ExtractGroup(i);
  }
}

void CZQFCUManCtrlInfo::Dump(CZQDumpFile& dc) const {
  if (ZQ7000DumpInvalid(*this, dc)) return;
  dc << "CFGDFLT WORD gFCUManCtrlInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FCU_MAN_CTRL_INFO_ENTRY gFCUManCtrlInfoDflt[ MAX_MAN_CTRL ]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  dc << "//    TYPE      FLAGS        CPU \n";
  dc << "//    ----      -----        --- \n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    const uint8_t* e = m_Image + ENTRY_SIZE * i;
    dc << ZQFormat("  { %5i,     0x%02X,     %4i }", e[0], e[1], e[2]) << ",     // " << i << "\n";
  }
  dc << "};\n";
}
