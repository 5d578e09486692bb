/*
 * Holds the group LEDs as a list that grows at its end and keeps a free entry last. BuildData
 * empties it, then the LED lookup appends through AddGroupLed while it numbers the LEDs, and on
 * extraction reads the entries back through GetGroupLedEntry. Labels live in a separate, optional
 * table that shares the entry index.
 */
#include "structs/ZQFPU640GrpLedLookup.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQLedGrpLabelTable.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQFPU640GrpLedLookup, CZQCPUStruct, CZQStruct::SCHEMA)

void CZQFPU640GrpLedLookup::Serialize(CZQObjArchive& ar) {
  // The base class part comes first in both directions, then the label table's index; loading has
  // to read in the order that storing wrote.
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nLabelsIndex;
  } else {
    ar >> m_nLabelsIndex;
  }
}

void CZQFPU640GrpLedLookup::Relink(int flag, const CZQStructList& list) {
  ZQRelinkOptional(*this, flag, list, m_pLabels, m_nLabelsIndex);
}

void CZQFPU640GrpLedLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  for (auto& e : m_Entries) {
    e.Kind = ZQGrpLedKind::FREE;
    PutWord(e.Led1, 0xFFFF);
    PutWord(e.Led2, 0xFFFF);
    PutWord(e.Value, 0xFFFF);
  }
  // The count of 1 stands for the free entry alone.
  EndBuild(1);
}

// Overwrites the free entry and moves the count on, so the next cleared entry becomes the free
// one. With a count of 1 the LED goes to entry 0 and the count becomes 2. At most 64 group LEDs
// fit, since a count of 65 is refused.
void CZQFPU640GrpLedLookup::AddGroupLed(uint8_t ledType, uint16_t ledA, uint16_t ledB, uint16_t cktList,
                                        const std::string& label,
                                        const std::string& item) {
  if (!m_bValid) throw CZQError(213, this, "");
  // The entry and the free entry after it must fit.
  if (m_nEntries < 1 || m_nEntries >= MAX_ENTRIES) throw CZQError(210, this, "");
  const uint8_t kind = ZQGrpLedKind::FromLedType(ledType);
  // Checked before the entry is touched, so a refused LED type leaves the table as it was.
  if (kind < 1 || kind > 6) throw CZQError(200, this, "LedType");
  GRP_LED_LOOKUP_ENTRY_640& e = m_Entries[m_nEntries - 1];
  e.Kind = kind;
  PutWord(e.Led1, ledA);
  PutWord(e.Led2, ledB);
  PutWord(e.Value, cktList);
  ++m_nEntries;
  // The label is added in step with the entry, because GetGroupLedEntry later asks for it by the
  // entry's index. The cast gives null for no label table, and the label is then dropped.
  if (auto* labels = dynamic_cast<IZQLedGrpLabelTable*>(m_pLabels)) labels->AddLabel(label, item);
}

void CZQFPU640GrpLedLookup::GetGroupLedEntry(int index, int16_t& grpA, uint16_t& ledA, int16_t& grpB,
                                             uint16_t& ledB) const {
  CheckIndex(index, std::min(m_nEntries, MAX_ENTRIES));
  const GRP_LED_LOOKUP_ENTRY_640& e = m_Entries[index];
  // Only group LEDs (kinds 1 to 6) stand in this table; another kind read
  // from a panel or an archive is refused before any group is made.
  const uint8_t ledType = e.Kind <= 6 ? ZQGrpLedKind::ToLedType(e.Kind) : 0;
  if (ledType == 0) throw CZQError(200, this, "LedType");
  std::string tag;
  // Without a label table the tag stays empty and the group is still made.
  if (const auto* labels = dynamic_cast<const IZQLedGrpLabelTable*>(m_pLabels)) tag = labels->GetLabel(index);
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo);
  grpA = groups.AddGroup(ledType, tag);
  grpB = groups.AddGroup(10, "");
  ledA = GetWord(e.Led1);
  ledB = GetWord(e.Led2);
}

void CZQFPU640GrpLedLookup::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
  // The last counted entry must be the free one: a count of 4 means three group LEDs and a free
  // entry 3. ExtractLeds relies on this when it takes the count less one as the number of group
  // LEDs. A count of 0 gives -1, which is refused and reported as entry 0.
  const int end = std::min(m_nEntries, MAX_ENTRIES) - 1;
  if (end < 0 || !ZQGrpLedKind::IsFree(m_Entries[end])) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, std::max(end, 0));
}

void CZQFPU640GrpLedLookup::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  dc << ZQFormat("CFGDFLT WORD gFPUGrpLedLookupDfltSz = %i;\n", m_nEntries);
  dc << "CFGDFLT FPU_GRP_LED_LOOKUP_ENTRY_640 gFPUGrpLedLookupDflt[FPU_MAX_GRP_LED_LOOKUP_640]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0 } };\n";
    return;
  }
  dc << " = {\n";
  // Rows include the free entry, and the cap keeps an oversized count from reading past the array.
  const int count = std::min(m_nEntries, MAX_ENTRIES);
  for (int i = 0; i < count; ++i) {
    uint16_t a, b, v;  // as they stand in the image
    std::memcpy(&a, m_Entries[i].Led1, sizeof a);
    std::memcpy(&b, m_Entries[i].Led2, sizeof b);
    std::memcpy(&v, m_Entries[i].Value, sizeof v);
    dc << ZQFormat("   { %5i, 0x%04X, 0x%04X, 0x%04X }, //%5i", m_Entries[i].Kind, a, b, v, i) << "\n";
  }
  dc << "   };\n";
}
