#include "structs/ZQDSU640LEDGrpLabels.h"

#include <algorithm>
#include <cstring>

#include "core/ZQCText.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetBypGrp.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_SERIAL(CZQDSU640LEDGrpLabels, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSU640RemLEDGrpLabels, CZQDSU640LEDGrpLabels, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSU640BypGrpLabels, CZQDSU640LEDGrpLabels, CZQStruct::SCHEMA)

namespace {
constexpr int kIdsInTagName = 3086;  // "in Tag Name:"
}  // namespace

void CZQDSU640LEDGrpLabels::ClearLabels() {
  std::memset(m_Image, 0, sizeof m_Image);
  m_nEntries = 1;
  m_cutLabels.clear();
}

void CZQDSU640LEDGrpLabels::WarnCutLabels(const CZQStructList& structs) {
  std::string lines;
  for (const CZQStruct* s : structs) {
    const auto* table = dynamic_cast<const CZQDSU640LEDGrpLabels*>(s);
    if (!table) continue;
    // A label is named once, not again for every display that shows it.
    for (const SCutLabel& cut : table->GetCutLabels())
      if (theApp.FirstLabelWarning(cut.item, cut.label))
        lines += ZQFormat("%s's label '%s' exceeds the Max Length - %d chars! It will be truncated to '%s'.\n",
                          cut.item.c_str(), cut.label.c_str(), MAX_LABEL, ZQFirstChars(cut.label, MAX_LABEL).c_str());
  }
  if (lines.empty()) return;
  theApp.MessageBox("Warning: the labels below will be automatically truncated once the job is sent to the panel.\n\n" +
                    lines + "\nUser may wish to update labels in Razodozudezi to be within the limit.");
}

void CZQDSU640LEDGrpLabels::AddLabel(const std::string& text, const std::string& item) {
  char buffer[1024];
  if (ZQConvertT2A(buffer, sizeof buffer, text) != 0) throw CZQError(223, ZQLoadString(kIdsInTagName), text);
  const size_t length = std::strlen(buffer);
  if (length > static_cast<size_t>(MAX_LABEL)) m_cutLabels.push_back({item, text});
  // The label and the empty entry after it must fit the panel's table.
  if (m_nEntries < 1 || m_nEntries >= std::min(GetMaxEntries(), static_cast<int>(MAX_ENTRIES)))
    throw CZQError(210, this, "");
  uint8_t* entry = m_Image + ENTRY_SIZE * (m_nEntries - 1);
  std::memset(entry, 0, ENTRY_SIZE);
  std::memcpy(entry, buffer, std::min(length, static_cast<size_t>(MAX_LABEL)));
  m_Image[ENTRY_SIZE * m_nEntries] = 0;
  ++m_nEntries;
}

std::string CZQDSU640LEDGrpLabels::EntryText(int index) const {
  const char* field = reinterpret_cast<const char*>(m_Image + ENTRY_SIZE * index);
  std::string text;
  if (index < 0 || index >= MAX_ENTRIES || ZQConvertA2T(text, field, ENTRY_SIZE) != 0)
    throw CZQError(223, ZQLoadString(kIdsInTagName),
                   index >= 0 && index < MAX_ENTRIES ? ZQFieldText(field, ENTRY_SIZE) : std::string());
  return text;
}

std::string CZQDSU640LEDGrpLabels::GetLabel(int index) const {
  // The labels stand before the end entry: a group whose label index lies
  // at or past it names a label the panel did not send.
  CheckIndex(index, std::min(m_nEntries - 1, static_cast<int>(MAX_ENTRIES)));
  // A label fills at most 15 bytes and its NUL: 16 characters are a text no
  // build sends back (it would be cut).
  if (!std::memchr(m_Image + ENTRY_SIZE * index, 0, MAX_LABEL + 1))
    throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("label %d (no end within %d characters)", index, MAX_LABEL));
  return EntryText(index);
}

void CZQDSU640LEDGrpLabels::CheckEndEntry() const {
  const int end = m_nEntries - 1;
  if (end < 0 || end >= MAX_ENTRIES) throw CZQError(ZQERR_PAST_END, this, std::max(end, 0));
  if (m_Image[ENTRY_SIZE * end] != 0)
    throw CZQError(ZQERR_CLASS_DATA, this,
                   ZQFormat("The end entry %d holds a label that no group shows.", end));
}

void CZQDSU640LEDGrpLabels::BuildData() {
  theApp.Trace("Building Data for \"%s\"(do nothing)\n", GetName().c_str());
  SetValid(true);
}

void CZQDSU640LEDGrpLabels::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\" (do nothing)\n", GetName().c_str());
  // The labels come back with the group LEDs that name them.
  CheckEndEntry();
}

void CZQDSU640LEDGrpLabels::Dump(CZQDumpFile& dc) const {
  const std::string name = GetName();
  if (!m_bValid) {
    dc << "// " << name << "\n <invalid>\n";
    return;
  }
  dc << ZQFormat("CFGDFLT WORD %sDfltSz = %d;\n", name.c_str(), m_nEntries);
  // One fixed-size string per label.
  dc << ZQFormat("CFGDFLT char %sDflt [ %d ][ %d ]\n", name.c_str(), GetMaxEntries(), ENTRY_SIZE);
  dc << "= {\n";
  dc << "//          1         2         3         4         5         6\n";
  dc << "// 123456789012345678901234567890123456789012345678901234567890\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i)
    dc << ZQFormat("  \"%s\",     // %d\n", ZQEscapeCString(EntryText(i)).c_str(), i);
  dc << "};";
}

int CZQDSU640RemLEDGrpLabels::GetMaxEntries() const {
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::DSU_MAX_REM_LED_GRP_LABELS, m_nProductType,
                                                      m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit, 0, static_cast<int>(MAX_ENTRIES));
}

void CZQDSU640BypGrpLabels::BuildData() {
  BeginBuild();
  ClearLabels();
  CSetBypGrp groups;
  if (groups.OpenVersion(m_nJobID, m_nVersionNo, "BypGrpNo"))
    for (; !groups.IsEOF(); groups.MoveNext()) AddLabel(groups.m_Tag, ZQFormat("Bypass Group %d", groups.m_BypGrpNo));
  EndBuild(m_nEntries);
}

void CZQDSU640BypGrpLabels::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\" \n", GetName().c_str());
  CSetBypGrp groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo, "BypGrpNo");
  // Every build gives each bypass group its label and no more: a panel's
  // table with fewer labels than the version has groups holds no text for
  // the others, one with more holds labels no group can keep. The groups
  // are those the bypass group lookup brought: the refusal names both.
  int groupCount = 0;
  for (; !groups.IsEOF(); groups.MoveNext()) ++groupCount;
  RequireEntries(groupCount + 1);
  if (m_nEntries > groupCount + 1)
    throw CZQError(ZQERR_CLASS_DATA, this,
                   ZQFormat("%d labels for the %d bypass groups of gSCU640GrpBypLookup.", m_nEntries - 1,
                            groupCount));
  CheckEndEntry();
  for (int k = 0; k + 1 < m_nEntries && k < MAX_ENTRIES; ++k) {
    const std::string label = GetLabel(k);
    if (!groups.FindFirstInt("BypGrpNo", k + 1))
      throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat("Label %d names no bypass group %d.", k, k + 1));
    groups.ChangeTag(static_cast<int16_t>(k + 1), label);
  }
}
