/*
 * Gathers the circuits and statuses of the LED groups from the database into one pool of words,
 * and writes them back from a pool that was read in. Both directions walk the LEDs through the tag
 * lookup and work with the LED list: BuildData stores seven offsets per LED there, and ExtractData
 * follows them back into the pool. The tag lookup and the LED list must therefore be built first,
 * since SetListOffsets rejects a LED list that is not valid. AddList closes a list and decides
 * whether it takes new words or reuses an earlier one.
 */
#include "structs/ZQFPURAULedCkts.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetProvingCtrl.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFPURAULedTags.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_RUNTIME(CZQFPURAULedCkts, CZQFPURAULedTagUser)
ZQ_IMPLEMENT_SERIAL(CZQFPULedCkts, CZQFPURAULedCkts, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQRAULedCkts, CZQFPURAULedCkts, CZQStruct::SCHEMA)

int CZQFPURAULedCkts::Capacity(int limitId) const {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  const int limit = CZQProductLimits::GetProductLimit(limitId, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  // A product without a limit gets the whole storage. Otherwise the limit is forced into 0 to
  // STORAGE, so 8000 becomes 6000 and a write checked against it stays inside m_Words.
  return CZQProductLimits::IsNoLimit(limit) ? STORAGE : std::clamp(limit, 0, STORAGE);
}

int CZQFPULedCkts::GetMaxEntries() const { return Capacity(ZQLimit::MAX_FPU_LED_CKTS); }

int CZQRAULedCkts::GetMaxEntries() const { return Capacity(ZQLimit::MAX_RAU_LED_CKTS); }

bool CZQFPURAULedCkts::HasImage() const { return m_nSystemType <= 1; }

uint8_t* CZQFPURAULedCkts::GetImage() {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  if (m_nSystemType <= 1) return &m_Words[0][0];
  ZQVERIFY_FAILED();
  return nullptr;
}

void CZQFPURAULedCkts::Serialize(CZQObjArchive& ar) {
  // The tag lookup, then the LED list.
  CZQFPURAULedTagUser::Serialize(ar);
  if (ar.IsStoring()) {
    // The archive carries an index in place of the LED list pointer, and Relink uses it to restore
    // m_pLedList. It must stay behind the base class data in both branches.
    ar << m_nLedListIndex;
  } else {
    ar >> m_nLedListIndex;
  }
}

void CZQFPURAULedCkts::Relink(int flag, const CZQStructList& list) {
  CZQFPURAULedTagUser::Relink(flag, list);
  ZQRelinkRequired(*this, flag, list, m_pLedList, m_nLedListIndex);
}

CZQFPURAULedList& CZQFPURAULedCkts::LedList() const {
  // Building and extracting both need the offsets, so an unlinked LED list ends in error 213
  // before the pointer is used.
  if (!m_pLedList) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "");
  }
  return *m_pLedList;
}

// The caller has written the values but not counted them, so a duplicate costs nothing: m_nEntries
// stays put and the next list overwrites the words. With 5 and 9 at words 1 and 2 and the end word
// at 3, m_nEntries is 4. The same list again goes to words 4 to 6, matches offset 1, and 1 is
// returned with m_nEntries still 4.
uint16_t CZQFPURAULedCkts::AddList(int end, Kind kind) {
  if (end == m_nEntries) return 0;
  // The end word needs a place too: with a capacity of 10, the last value may stand at index 8.
  if (end >= GetMaxEntries()) throw CZQError(210, this, "");
  PutWord(m_Words[end], END_OF_LIST);
  const size_t words = static_cast<size_t>(end - m_nEntries + 1);
  std::vector<uint16_t>& offsets = m_Offsets[kind];
  for (uint16_t offset : offsets) {
    // The end word takes part in the comparison, so a list that is just the beginning of a longer
    // one does not match.
    if (std::memcmp(m_Words[offset], m_Words[m_nEntries], words * 2) == 0) return offset;
  }
  const uint16_t offset = static_cast<uint16_t>(m_nEntries);
  offsets.push_back(offset);
  m_nEntries = end + 1;
  return offset;
}

void CZQFPURAULedCkts::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  // Word 0 serves as the shared empty list that AddList returns as offset 0; stored lists begin
  // behind it.
  PutWord(m_Words[0], END_OF_LIST);
  EndBuild(1);
  // Offsets from an earlier build would point at words that are about to be overwritten.
  for (auto& offsets : m_Offsets) offsets.clear();
  const int max = GetMaxEntries();

  CSetLedIpts ipts;
  ipts.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  CSetLedOpts opts;
  opts.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  CSetLedManCtrlStat manCtrl;
  manCtrl.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  CSetLedProvingStat proving;
  proving.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  CSetLedComCtrlStat comCtrl;
  comCtrl.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  CSetProvingCtrl provingCtrl;
  provingCtrl.OpenVersion(m_nJobID, m_nVersionNo);

  // One list: the values of the matching rows written behind the words in use.
  const auto build = [&](auto& set, const auto& value, const std::string& criteria, const CDaoParams& params,
                         Kind kind) -> uint16_t {
    int end = m_nEntries;
    for (bool found = set.FindFirst(criteria, params); found; found = set.FindNext(criteria, params)) {
      if (end >= max) throw CZQError(210, this, "");
      // value refers to the field of the recordset, so it changes with each row found.
      PutWord(m_Words[end++], static_cast<uint16_t>(value));
    }
    return AddList(end, kind);
  };
  CZQFPURAULedList& ledList = LedList();
  for (int i = 0, g; (g = LedGrp(i)) != -1; ++i) {
    const CDaoParams group = {CDaoVariant(g)};
    const CDaoParams inactive = {CDaoVariant(g), CDaoVariant(false)};
    const CDaoParams active = {CDaoVariant(g), CDaoVariant(true)};
    const std::string byGroup = "LedGrp = ?";
    const std::string byCheck = "LedGrp = ? AND ChkActive = ?";
    std::array<uint16_t, CZQFPURAULedList::OFFSET_WORDS> w{};
    // The calls run from word 6 down to word 0, which fixes the order of the lists in the pool;
    // another order would change the offsets. The word numbers must match those in ExtractData.
    w[6] = build(comCtrl, comCtrl.m_Status, byGroup, group, COM_CTRL);
    w[5] = build(proving, proving.m_ProvingGrp, byGroup, group, PROVING);
    w[4] = build(manCtrl, manCtrl.m_CtrlGrp, byGroup, group, MAN_CTRL);
    w[3] = build(opts, opts.m_OptCkt, byCheck, inactive, OUTPUTS);
    w[2] = build(ipts, ipts.m_IptCkt, byCheck, inactive, INPUTS);
    w[1] = build(opts, opts.m_OptCkt, byCheck, active, OUTPUTS);
    w[0] = build(ipts, ipts.m_IptCkt, byCheck, active, INPUTS);
    ledList.SetListOffsets(i, w);
  }
}

void CZQFPURAULedCkts::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  CSetLedIpts ipts;
  ipts.OpenVersion(m_nJobID, m_nVersionNo);
  CSetLedOpts opts;
  opts.OpenVersion(m_nJobID, m_nVersionNo);
  CSetLedManCtrlStat manCtrl;
  manCtrl.OpenVersion(m_nJobID, m_nVersionNo);
  CSetLedProvingStat proving;
  proving.OpenVersion(m_nJobID, m_nVersionNo);
  CSetLedComCtrlStat comCtrl;
  comCtrl.OpenVersion(m_nJobID, m_nVersionNo);
  CSetProvingCtrl provingCtrl;
  provingCtrl.OpenVersion(m_nJobID, m_nVersionNo);

  const int valid = std::min(m_nEntries, STORAGE);
  // The values of the list at `offset`, CZQError 214 when it runs past the valid words.
  const auto values = [&](uint16_t offset) {
    std::vector<uint16_t> out;
    for (int n = offset;; ++n) {
      // A wrong offset or a missing end word stops here instead of reading on beyond the words in
      // use.
      if (n >= valid) throw CZQError(214, this, static_cast<int>(offset));
      const uint16_t v = GetWord(m_Words[n]);
      if (v == END_OF_LIST) return out;
      out.push_back(v);
    }
  };
  const CZQFPURAULedList& ledList = LedList();
  for (int i = 0, g; (g = LedGrp(i)) != -1; ++i) {
    const auto grp = static_cast<int16_t>(g);
    // A group of several LEDs is written back once; inputs and outputs
    // tell the ChkActive values apart.
    const auto circuits = [&](auto& set, int word, bool chkActive) {
      if (set.FindFirstInt("LedGrp", g, "ChkActive", chkActive ? 1 : 0)) return;
      for (uint16_t v : values(ledList.GetListOffset(i, word))) set.AddCkt(static_cast<int16_t>(v), grp, chkActive);
    };
    circuits(ipts, 0, true);
    circuits(opts, 1, true);
    circuits(ipts, 2, false);
    circuits(opts, 3, false);
    // The remaining three sets are keyed by the group alone, so one existing row is enough to skip
    // the list.
    if (!manCtrl.FindFirstInt("LedGrp", g)) {
      for (uint16_t v : values(ledList.GetListOffset(i, 4))) manCtrl.AddCtrlGrp(static_cast<int16_t>(v), grp);
    }
    if (!proving.FindFirstInt("LedGrp", g)) {
      for (uint16_t v : values(ledList.GetListOffset(i, 5))) {
        // A proving group the version does not hold is dropped.
        if (provingCtrl.FindFirstInt("ProvingGrp", v)) proving.AddCtrlGrp(static_cast<int16_t>(v), grp);
      }
    }
    if (!comCtrl.FindFirstInt("LedGrp", g)) {
      // The pool widens a status to a word; the record takes its low byte.
      for (uint16_t v : values(ledList.GetListOffset(i, 6))) comCtrl.AddStat(static_cast<uint8_t>(v & 0xFF), grp);
    }
  }
}

void CZQFPURAULedCkts::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  const std::string unit = GetUnitName();
  dc << ZQFormat("CFGDFLT WORD g%sLedCktsDfltSz = %i;\n", unit.c_str(), m_nEntries);
  dc << ZQFormat("CFGDFLT CKT_NO g%sLedCktsDflt[MAX_%s_LED_CKTS]\n", unit.c_str(), unit.c_str());
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  const int count = std::min(m_nEntries, STORAGE);
  for (int n = 0; n < count; ++n) {
    uint16_t value;  // as it stands in the image
    std::memcpy(&value, m_Words[n], sizeof value);
    dc << ZQFormat("   %5i,   // %5i\n", static_cast<int>(value), n);
  }
  dc << "   };\n";
}
