/*
 * Numbers the labels of a version's circuits and serves the tag reads and writes behind them.
 * BuildData first counts the tagged circuits of the preceding kinds, then gives this kind's tagged
 * circuits the numbers that follow. The derived classes supply only the table, the limit and the
 * count of preceding kinds. Extraction stores nothing here; the tags go back through
 * ZQWriteCktTag.
 */
#include "structs/ZQDSU640CktInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetOutputZones.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_RUNTIME(CZQDSU640CktInfo, CZQCPUStruct)
ZQ_IMPLEMENT_SERIAL(CZQDSU640IptCktInfo, CZQDSU640CktInfo, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSU640OptCktInfo, CZQDSU640CktInfo, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSU900OptZnCktInfo, CZQDSU640CktInfo, CZQStruct::SCHEMA)

namespace {

// The order sets the label numbering: PrecedingKinds() counts how many of these, from the front,
// come before a kind.
const char* const kKinds[] = {"InputCircuits", "OutputCircuits", "OutputZones"};

template <class TSet>
std::vector<SZQCktTag> ReadTags(int16_t jobId, int16_t versionNo) {
  std::vector<SZQCktTag> tags;
  TSet set;
  // A recordset that does not open gives an empty list, the same result as a version without
  // circuits.
  if (set.OpenVersion(jobId, versionNo, "CktNo"))
    for (; !set.IsEOF(); set.MoveNext()) tags.push_back({set.m_CktNo, set.m_Tag});
  return tags;
}

template <class TSet>
void WriteTag(int16_t jobId, int16_t versionNo, int16_t cktNo, const std::string& tag) {
  TSet set;
  // The one circuit, found through the key: a whole version's tags are
  // written one by one.
  if (!set.OpenVersion(jobId, versionNo, "", "CktNo = ?", CDaoParams{CDaoVariant(static_cast<int>(cktNo))})) return;
  set.Edit();
  set.m_Tag = tag;
  set.Update();
}

}  // namespace

// The name is compared by its text and picks the recordset class; an unknown name trips the check
// and yields an empty list.
std::vector<SZQCktTag> ZQReadCktTags(int16_t jobId, int16_t versionNo, const char* table) {
  const std::string t = table;
  if (t == "InputCircuits") return ReadTags<CSetInputCircuits>(jobId, versionNo);
  if (t == "OutputCircuits") return ReadTags<CSetOutputCircuits>(jobId, versionNo);
  if (t == "OutputZones") return ReadTags<CSetOutputZones>(jobId, versionNo);
  ZQVERIFY_FAILED();
  return {};
}

void ZQWriteCktTag(int16_t jobId, int16_t versionNo, const char* table, int16_t cktNo, const std::string& tag) {
  const std::string t = table;
  if (t == "InputCircuits") return WriteTag<CSetInputCircuits>(jobId, versionNo, cktNo, tag);
  if (t == "OutputCircuits") return WriteTag<CSetOutputCircuits>(jobId, versionNo, cktNo, tag);
  if (t == "OutputZones") return WriteTag<CSetOutputZones>(jobId, versionNo, cktNo, tag);
  ZQVERIFY_FAILED();
}

CZQDSU640CktInfo::CZQDSU640CktInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                   int32_t firmwareVersion, uint8_t systemType)
    : CZQCPUStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
  m_nCPUNo = cpuNo;
  // A virtual call from a constructor runs this class's own Clear, even while a derived object is
  // being built.
  Clear();
}

int CZQDSU640IptCktInfo::LimitId() const { return ZQLimit::MAX_IPT_CKTS; }
int CZQDSU640OptCktInfo::LimitId() const { return ZQLimit::MAX_OPT_CKTS; }
// Zones are bounded by the same product limit as output circuits.
int CZQDSU900OptZnCktInfo::LimitId() const { return ZQLimit::MAX_OPT_CKTS; }

// A limit of 100 circuits gives 101 entries; one of 960 or more is held to the 960 the array has.
int CZQDSU640CktInfo::GetMaxEntries() const {
  const int limit = CZQProductLimits::GetProductLimit(LimitId(), m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  // One entry per circuit and the end entry.
  return std::clamp(limit + 1, 0, MAX_ENTRIES);
}

void CZQDSU640CktInfo::Clear() {
  for (int i = 0; i < MAX_ENTRIES - 1; ++i) m_Entries[i] = NO_LABEL;
  m_Entries[MAX_ENTRIES - 1] = 0;
}

int CZQDSU640CktInfo::GetLabelCount() const {
  int labels = 0;
  // The end entry is itself NO_LABEL, so it adds nothing to the count.
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i)
    if (m_Entries[i] != NO_LABEL) ++labels;
  return labels;
}

uint16_t CZQDSU640CktInfo::GetLabelIndex(int index) const {
  if (index < 0 || index >= MAX_ENTRIES) return NO_LABEL;
  // Entries are stored with PutWord, so they are read back with GetWord and not as plain integers.
  return GetWord(reinterpret_cast<const uint8_t*>(&m_Entries[index]));
}

void CZQDSU640CktInfo::BuildData() {
  BeginBuild();
  Clear();
  // Numbering goes on across kinds: with 3 tagged inputs, the first tagged output gets label 3.
  // Untagged circuits use up no number.
  int label = 0;
  for (int k = 0; k < PrecedingKinds(); ++k)
    for (const SZQCktTag& c : ZQReadCktTags(m_nJobID, m_nVersionNo, kKinds[k]))
      if (!c.tag.empty()) ++label;
  const std::vector<SZQCktTag> rows = ZQReadCktTags(m_nJobID, m_nVersionNo, GetTable());
  // The circuits and the end entry within the table.
  if (rows.size() + 1 > static_cast<size_t>(MAX_ENTRIES)) throw CZQError(210, this, "");
  for (size_t i = 0; i < rows.size(); ++i) {
    // The circuit keeps its position and the NO_LABEL that Clear put there. Inputs tagged "A", ""
    // and "B" give 0, 0xFFFF, 1 and then the end entry.
    if (rows[i].tag.empty()) continue;
    PutWord(reinterpret_cast<uint8_t*>(&m_Entries[i]), static_cast<uint16_t>(label++));
  }
  // Needed even after Clear, which leaves 0 in the last entry: with 959 circuits the end entry is
  // that very one.
  m_Entries[rows.size()] = NO_LABEL;
  EndBuild(static_cast<int>(rows.size()) + 1);
}

void CZQDSU640CktInfo::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQDSU640CktInfo::Dump(CZQDumpFile& dc) const {
  const std::string name = GetName();
  if (!m_bValid) {
    dc << "// " << name << "\n <invalid>\n";
    return;
  }
  dc << ZQFormat("CFGDFLT DSU_CKT_INFO_ENTRY %sDflt[ %i ]\n", name.c_str(), m_nEntries);
  dc << " ={\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) dc << ZQFormat("  %d, \n", m_Entries[i]);
  dc << "  };\n";
}
