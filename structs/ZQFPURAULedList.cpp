/*
 * Provides the walk over a unit's LEDs and two tables that run parallel to it, one with list
 * offsets and queue bits, one with state settings. Both take their numbering from the tag lookup
 * through LedGrp, so the lookup must be filled before either BuildData runs. The LED list is
 * completed in two steps: its BuildData sets the queue word, then the LED circuit pool supplies
 * the offsets through SetListOffsets. Extraction uses the same numbering to find the group that a
 * table entry belongs to.
 */
#include "structs/ZQFPURAULedList.h"

#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedStats.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQFPURAULedTags.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_RUNTIME(CZQFPURAULedTagUser, CZQCPUStruct)
ZQ_IMPLEMENT_RUNTIME(CZQFPURAULedList, CZQFPURAULedTagUser)
ZQ_IMPLEMENT_SERIAL(CZQFPULedList, CZQFPURAULedList, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQRAULedList, CZQFPURAULedList, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_RUNTIME(CZQFPURAULedState, CZQFPURAULedTagUser)
ZQ_IMPLEMENT_SERIAL(CZQFPULedState, CZQFPURAULedState, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQRAULedState, CZQFPURAULedState, CZQStruct::SCHEMA)

namespace {

// The Type of a queue row selects its byte in word 7: 43 the upper one, 44 the lower one, when
// building and extracting alike.
constexpr uint8_t QUEUE_HIGH = 43;
constexpr uint8_t QUEUE_LOW = 44;

}  // namespace

// ---- the walk over the tag lookup ----

void CZQFPURAULedTagUser::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    // Stored in place of the lookup pointer, which Relink restores from it.
    ar << m_nTagLookupIndex;
  } else {
    ar >> m_nTagLookupIndex;
  }
}

void CZQFPURAULedTagUser::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pTagLookup, m_nTagLookupIndex);
}

CZQFPURAULedTagLookup& CZQFPURAULedTagUser::TagLookup() const {
  if (!m_pTagLookup) {
    ZQVERIFY_FAILED();
    throw CZQError(213, this, "");
  }
  return *m_pTagLookup;
}

// The build loops take -1 as the end of the LEDs. The extract loops go by their own entry count
// and treat it as an error.
int CZQFPURAULedTagUser::LedGrp(int i) const { return TagLookup().GetLedGrp(i); }

// ---- LED lists ----

void CZQFPURAULedList::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  // This also sets the seven offsets to 0, the empty list, so the LED circuit pool has to be built
  // again afterwards.
  std::memset(m_Entries, 0, sizeof m_Entries);
  m_bValid = 0;
  m_nEntries = 1;
  CSetLedQueueStat queue;
  queue.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  const std::string criteria = "LedGrp = ? AND Type = ?";
  // Merges the status bits of the group's queue rows of one Type into a byte; a group without such
  // rows gives 0.
  const auto orOf = [&](int g, uint8_t type) {
    uint8_t bits = 0;
    const CDaoParams params = {CDaoVariant(g), CDaoVariant(type)};
    for (bool found = queue.FindFirst(criteria, params); found; found = queue.FindNext(criteria, params))
      bits |= queue.m_Status;
    return bits;
  };
  int i = 0;
  for (int g; (g = LedGrp(i)) != -1; ++i) {
    // For the main panel LedLimit is min(452, 449) = 449, so the last LED may have index 448 and
    // entry 449 remains for the end. For the annunciator it is min(432, 449) = 432.
    if (i >= LedLimit(STORAGE)) throw CZQError(210, this, "");
    // Status 0x04 of Type 43 and status 0x01 of Type 44 give 0x0401.
    const uint16_t word = static_cast<uint16_t>(orOf(g, QUEUE_HIGH) << 8 | orOf(g, QUEUE_LOW));
    PutWord(m_Entries[i].Words[7], word);
  }
  // The zero entry behind the last LED is counted: three LEDs give 4, no LED gives 1.
  EndBuild(i + 1);
}

// The LED circuit pool calls this for each LED once BuildData has made the list valid. Words 0 to
// 6 are replaced and the queue bits in word 7 stay.
void CZQFPURAULedList::SetListOffsets(int index, const std::array<uint16_t, OFFSET_WORDS>& offsets) {
  ZQASSERT(m_bValid && index >= 0 && index < m_nEntries && index < STORAGE);
  if (!m_bValid || index < 0 || index >= std::min(m_nEntries, STORAGE)) throw CZQError(214, this, index);
  for (int w = 0; w < OFFSET_WORDS; ++w) PutWord(m_Entries[index].Words[w], offsets[static_cast<size_t>(w)]);
}

uint16_t CZQFPURAULedList::GetListOffset(int index, int word) const {
  if (word < 6) ZQASSERT(m_bValid);
  if (index < 0 || index >= std::min(m_nEntries, STORAGE)) throw CZQError(214, this, index);
  return GetWord(m_Entries[index].Words[word]);
}

void CZQFPURAULedList::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  CSetLedQueueStat queue;
  queue.OpenVersion(m_nJobID, m_nVersionNo);
  const int count = std::min(m_nEntries, STORAGE);
  // The last counted entry is the end entry and belongs to no LED. With a count of 0 the loop does
  // not run.
  for (int i = 0; i < count - 1; ++i) {
    const int g = LedGrp(i);
    // The list holds more LEDs than the lookup, so this entry has no group to be written to.
    if (g < 0) throw CZQError(214, this, i);
    // LEDs can share a group; rows that are already there would otherwise be added twice.
    if (queue.FindFirstInt("LedGrp", g)) continue;
    const uint16_t word = GetWord(m_Entries[i].Words[7]);
    // One row is added per set bit: 0x0401 gives status 1 with Type 44 here and status 4 with Type
    // 43 in the loop below.
    for (int bit = 1; bit <= 128; bit <<= 1)
      if (word & bit) queue.AddStat(static_cast<uint8_t>(bit), QUEUE_LOW, static_cast<int16_t>(g));
    for (int bit = 1; bit <= 128; bit <<= 1)
      if ((word >> 8) & bit) queue.AddStat(static_cast<uint8_t>(bit), QUEUE_HIGH, static_cast<int16_t>(g));
  }
}

void CZQFPURAULedList::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  const std::string unit = GetUnitName();
  dc << ZQFormat("CFGDFLT WORD g%sLedListDfltSz = %i;\n", unit.c_str(), m_nEntries);
  dc << ZQFormat("CFGDFLT %s_LED_LIST_ENTRY g%sLedListDflt[MAX_%s_LED_LOOKUP]\n", unit.c_str(), unit.c_str(),
                 unit.c_str());
  if (m_nEntries == 0) {
    dc << " = { { 0, 0, 0, 0, 0, 0, 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  const int count = std::min(m_nEntries, STORAGE);
  for (int i = 0; i < count; ++i) {
    uint16_t w[8];  // as they stand in the image
    std::memcpy(w, m_Entries[i].Words, sizeof w);
    dc << ZQFormat("   { %5d,%5d,%5d,%5d,%5d,%5d,%5d, 0x%04X }, //%5i", w[0], w[1], w[2], w[3], w[4], w[5], w[6],
                   w[7], i)
       << "\n";
  }
  dc << "   };\n";
}

// ---- LED states ----

void CZQFPURAULedState::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  std::memset(m_Entries, 0, sizeof m_Entries);
  m_bValid = 0;
  m_nEntries = 1;
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  int i = 0;
  for (int g; (g = LedGrp(i)) != -1; ++i) {
    if (i >= LedLimit(STORAGE)) throw CZQError(210, this, "");
    if (!groups.FindFirstInt("LedGrp", g)) throw CZQError(201, this, "[LedDefinitions]");
    // The position in this array is the position in the image. ExtractData assigns the fields by
    // the same indexes, so both must change together.
    const uint8_t states[9] = {groups.m_AllActive, groups.m_Alert,    groups.m_SomeActive,
                               groups.m_PreAlarm,  groups.m_Unbypass, groups.m_ManCtrl0,
                               groups.m_ManCtrl1,  groups.m_ManCtrl2, groups.m_Trouble};
    std::memcpy(m_Entries[i].States, states, sizeof states);
  }
  EndBuild(i + 1);
}

void CZQFPURAULedState::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo, "LedGrp");
  const int count = std::min(m_nEntries, STORAGE);
  for (int i = 0; i < count - 1; ++i) {
    const int g = LedGrp(i);
    if (g < 0) throw CZQError(214, this, i);
    // The states go into an existing group row. ExtractTag of the tag lookup adds the rows of new
    // groups, so it has to run before this.
    if (!groups.FindFirstInt("LedGrp", g)) throw CZQError(201, this, "[LedDefinitions]");
    const uint8_t* s = m_Entries[i].States;
    // LEDs of the same group write the same row in turn, so the last of them decides its states.
    groups.Edit();
    groups.m_AllActive = s[0];
    groups.m_Alert = s[1];
    groups.m_SomeActive = s[2];
    groups.m_PreAlarm = s[3];
    groups.m_Unbypass = s[4];
    groups.m_ManCtrl0 = s[5];
    groups.m_ManCtrl1 = s[6];
    groups.m_ManCtrl2 = s[7];
    groups.m_Trouble = s[8];
    groups.Update();
  }
}

void CZQFPURAULedState::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  const std::string unit = GetUnitName();
  dc << ZQFormat("CFGDFLT WORD g%sLedStateDfltSz = %i;\n", unit.c_str(), m_nEntries);
  dc << ZQFormat("CFGDFLT %s_LED_STATE_ENTRY g%sLedStateDflt[MAX_%s_LED_LOOKUP]\n", unit.c_str(), unit.c_str(),
                 unit.c_str());
  if (m_nEntries == 0) {
    dc << " = { { 0, 0, 0, 0, 0, 0, 0, 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  const int count = std::min(m_nEntries, STORAGE);
  for (int i = 0; i < count; ++i) {
    const uint8_t* s = m_Entries[i].States;
    dc << ZQFormat(
              "   { 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X,   }, //%5i", s[0],
              s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], i)
       << "\n";
  }
  dc << "   };\n";
}
