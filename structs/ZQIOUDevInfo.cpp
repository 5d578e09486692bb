/*
 * Builds the circuit table of one I/O loop by matching the loop's adders with its input and output
 * circuits. BeginBuildCkts presets the entries and loads adders and circuits; each form's
 * BuildData then counts table entries and physical circuits, and FindCkt turns a physical circuit
 * into a circuit number. SetEntry writes without a bounds check, so CheckCktIndex has to run
 * before it. Extraction in the 640 form writes nothing and only compares the entries with the
 * stored circuits.
 */
#include "structs/ZQIOUDevInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetIOUDevInfo.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "resources/ZQStringIds.h"

ZQ_IMPLEMENT_SERIAL(CZQIOUDevInfo, CZQLoopStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQIOU7000DevInfo, CZQIOUDevInfo, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQIOU640DevInfo, CZQIOUDevInfo, CZQStruct::SCHEMA)

namespace {

// The device types of the I/O adders' circuits.
constexpr int DEVTYPE_IO_FIRST = 0x200;
constexpr int DEVTYPE_IO_LAST = 0x2FF;

// Returns pairs of device address and circuit number in the order the set delivers them, or an
// empty list when the loop has no such circuits. Set can be any recordset with these fields, so
// inputs and outputs share the query.
template <class Set>
std::vector<std::pair<int, uint16_t>> LoadCircuits(int16_t jobId, int16_t versionNo, uint8_t loopNo) {
  std::vector<std::pair<int, uint16_t>> ckts;
  Set set;
  if (set.OpenVersion(jobId, versionNo, std::string(), "LoopNo = ? AND DevType >= ? AND DevType <= ?",
                      {CDaoVariant(static_cast<int>(loopNo)), CDaoVariant(DEVTYPE_IO_FIRST),
                       CDaoVariant(DEVTYPE_IO_LAST)}))
    for (; !set.IsEOF(); set.MoveNext()) ckts.emplace_back(set.m_DevAddr, static_cast<uint16_t>(set.m_CktNo));
  return ckts;
}

}  // namespace

std::vector<CZQIOUDevInfo::Adder> CZQIOUDevInfo::BeginBuildCkts() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d, LoopIndex = %d, LoopNo = %d\n", GetName().c_str(), m_nCPUNo,
               m_nLoopIndex, m_nLoopNo);
  // GetMaxEntries is virtual, so this presets 68 entries, or 4 in the 640 form. Entries that no
  // circuit fills later keep NO_KIND and NO_CKT.
  const int max = std::min(GetMaxEntries(), IOU_MAX_CKTS);
  for (int i = 0; i < max; ++i) {
    IOU_DEVINFO_ENTRY& e = m_Entries[i];
    e.Kind = NO_KIND;
    PutWord(e.CktNo, NO_CKT);
    e.Channel = e.Adder = e.Index = 0;
  }
  SetValid(false);
  SetEntryCount(0);

  std::vector<Adder> adders;
  CSetIOUDevInfo set;
  // The conditions join each adder with its type, circuit type and loop type. An adder without a
  // match in one of them yields no row and can show up below as a gap in the numbering.
  const std::string filter =
      "LoopNo = ? AND SYSIOAdderTypes.AdderType = CktAdders.AdderType  AND SYSDevTypes.DevType = "
      "SYSIOAdderTypes.CktType  AND SYSLoopTypes.LoopType = SYSDevTypes.LoopType";
  if (set.OpenVersion(m_nJobID, m_nVersionNo, "AdderNo", filter, {CDaoVariant(static_cast<int>(m_nLoopNo))})) {
    for (; !set.IsEOF(); set.MoveNext()) {
      if (adders.empty() && set.m_AdderNo != 0)
        throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat("[CktAdders]: First 'AdderNo' for 'LoopNo' = %d must be 0", set.m_LoopNo));
      // Comparing with the previous row catches gaps and duplicates alike: 0, 1, 3 fails at 3, and
      // 0, 1, 1 fails at the second 1.
      if (!adders.empty() && set.m_AdderNo != adders.back().adderNo + 1)
        throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat("[CktAdders]: 'AdderNo' must be sequential for 'LoopNo' = %d", set.m_LoopNo));
      adders.push_back({set.m_AdderNo, set.m_Output, set.m_CktCount});
    }
  }
  m_inputs = LoadCircuits<CSetInputCircuits>(m_nJobID, m_nVersionNo, m_nLoopNo);
  m_outputs = LoadCircuits<CSetOutputCircuits>(m_nJobID, m_nVersionNo, m_nLoopNo);
  return adders;
}

// The device address serves as the physical circuit number. If two circuits share an address, the
// first one loaded wins, and ExtractData of the 640 form searches the same way.
uint16_t CZQIOUDevInfo::FindCkt(bool output, int physical) const {
  const auto& ckts = output ? m_outputs : m_inputs;
  for (const auto& [devAddr, cktNo] : ckts)
    if (devAddr == physical) return cktNo;
  throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat(ZQLoadString(ZQ_IDS_NO_CIRCUIT_FOR_PHYSICAL).c_str(), physical, static_cast<int>(m_nLoopNo)));
}

void CZQIOUDevInfo::CheckCktIndex(int index) const {
  const int max = std::min(GetMaxEntries(), IOU_MAX_CKTS);
  // Only the upper end is tested, since callers count up from 0; an index equal to max is already
  // refused.
  if (index < max) return;
  throw CZQError(ZQERR_CLASS_DATA, this, ZQFormat(ZQLoadString(ZQ_IDS_CKTADDERS_INDEX).c_str(), max));
}

void CZQIOUDevInfo::SetEntry(int index, bool output, uint16_t cktNo, int channel, int adderCode, int cktIndex) {
  IOU_DEVINFO_ENTRY& e = m_Entries[index];
  e.Kind = output ? KIND_OUTPUT : KIND_INPUT;
  PutWord(e.CktNo, cktNo);
  e.Channel = static_cast<uint8_t>(channel);
  e.Adder = static_cast<uint8_t>(adderCode);
  e.Index = static_cast<uint8_t>(cktIndex);
}

void CZQIOUDevInfo::BuildData() {
  const std::vector<Adder> adders = BeginBuildCkts();
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "");
  // Input pairing (two inputs on one physical circuit) is an option no
  // column of the options holds: every circuit has its own physical circuit.
  const bool inputPairing = false;

  // Both counters run on across the adders. They part when an adder leaves entries unused, because
  // index then skips ahead and physical does not.
  int index = 0;
  int physical = 0;
  for (const Adder& a : adders) {
    CheckCktIndex(index);
    const bool base = m_nLoopNo == 0 && a.adderNo == 0;
    // On loop 0 this is -1 for the base adder, which takes the branch below and never uses it.
    const int n = m_nLoopNo == 0 ? a.adderNo - 1 : a.adderNo;
    for (int i = 0; i < a.cktCount; ++i) {
      // The circuits of an adder never run past the table.
      CheckCktIndex(index);
      const uint16_t cktNo = FindCkt(a.output, physical);
      if (base) {
        SetEntry(index, a.output, cktNo, i, 0, i);
        ++physical;
        ++index;
        continue;
      }
      // Each adder position spans 12 channels, starting at channel 4, and its code falls by 2. For
      // n = 1 and i = 2 this gives channel 18, adder code 13 and index 2.
      SetEntry(index, a.output, cktNo, 12 * n + 4 + i, 15 - 2 * n, i);
      if (a.output || (i % 2) == 1 || !inputPairing) ++physical;
      // An adder with four circuits still takes up eight entries: starting at entry 4 it fills 4
      // to 7, then the step of 5 leads from 7 to 12, and 8 to 11 keep their presets.
      index += (a.cktCount == 4 && i == 3) ? 5 : 1;
    }
  }
  EndBuild(GetMaxEntries());
}

void CZQIOU640DevInfo::BuildData() {
  const std::vector<Adder> adders = BeginBuildCkts();
  // Other loops skip the filling but still reach EndBuild, so their table is finished with preset
  // entries only.
  if (m_nLoopNo == 0) {
    int index = 0;
    for (const Adder& a : adders) {
      CheckCktIndex(index);
      // The loop holds only its base adder. Rows of another adder get here
      // only when the base adder has fewer circuits than the table (the
      // reference rows of a restored database say so): a data error.
      if (a.adderNo != 0)
        throw CZQError(ZQERR_CLASS_DATA, this,
                       ZQFormat("[CktAdders]: Loop 0 holds only AdderNo 0, not AdderNo %d", a.adderNo));
      // Physical circuits count from 1 here and from 0 in the base form. Entry i therefore holds
      // physical circuit i + 1, which ExtractData relies on.
      int physical = 1;
      for (int i = 0; i < a.cktCount; ++i) {
        CheckCktIndex(index);
        SetEntry(index, a.output, FindCkt(a.output, physical), i, 0, i);
        ++physical;
        ++index;
      }
    }
  }
  EndBuild(GetMaxEntries());
}

void CZQIOU640DevInfo::ExtractData() {
  if (m_nLoopNo != 0 || !IsValid()) return;
  // The circuit lists are otherwise filled only by a build, so they are loaded anew before the
  // comparison.
  m_inputs = LoadCircuits<CSetInputCircuits>(m_nJobID, m_nVersionNo, m_nLoopNo);
  m_outputs = LoadCircuits<CSetOutputCircuits>(m_nJobID, m_nVersionNo, m_nLoopNo);
  const int count = std::min({m_nEntries, GetMaxEntries(), IOU_MAX_CKTS});
  for (int i = 0; i < count; ++i) {
    const IOU_DEVINFO_ENTRY& e = m_Entries[i];
    if (e.Kind != KIND_INPUT && e.Kind != KIND_OUTPUT) continue;
    const bool output = e.Kind == KIND_OUTPUT;
    // The first circuit of the entry's kind at physical circuit i + 1, as
    // a build finds it: the circuit table placed it (or none) there, so
    // where the two part, the refusal names both.
    const auto& ckts = output ? m_outputs : m_inputs;
    const auto at = std::find_if(ckts.begin(), ckts.end(), [&](const auto& c) { return c.first == i + 1; });
    // A missing circuit and a different number are refused alike. Entry 2, for example, must name
    // the circuit at device address 3.
    if (at == ckts.end() || at->second != GetCktNo(i))
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET,
                     CZQError::SourceLocation(this) + " and " + (output ? "gSCUOptDevInfo" : "gSCUIptDevInfo"), i);
  }
}

void CZQIOUDevInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << ZQFormat("// CPUNo = %d, LoopIdx = %d, LoopNo = %d", m_nCPUNo, m_nLoopIndex, m_nLoopNo) << "\n";
  dc << "CFGDFLT IOU_DEVINFO_ENTRY gIOUDevInfoDflt" << ZQFormat("%d", m_nLoopIndex) << "[IOU_MAX_CKTS] =\n"
     << "{\n";
  const int max = std::min(GetMaxEntries(), IOU_MAX_CKTS);
  for (int i = 0; i < max; ++i) {
    const IOU_DEVINFO_ENTRY& e = m_Entries[i];
    uint16_t cktNo;  // as it stands in the image
    std::memcpy(&cktNo, e.CktNo, sizeof cktNo);
    dc << ZQFormat("{ 0x%02X,  %3d,  %4d,  %3d,  %3d }", e.Kind, cktNo, e.Channel, e.Adder, e.Index);
    dc << (i + 1 < max ? "," : " ") << ZQFormat("  // Ckt %d", i) << "\n";
    // The blank lines follow the adder blocks: after entries 3, 11, 19 and so on where loop 0
    // starts with four base circuits, and after 7, 15, 23 on other loops.
    const bool gap = m_nLoopNo == 0 ? (i == 3 || (i > 3 && (i - 3) % 8 == 0)) : (i % 8 == 7);
    if (gap) dc << "\n";
  }
  dc << "};";
}

// A table with an entry count of 0 also counts as holding no circuit.
bool CZQIOUDevInfo::HoldsNoCircuit() const {
  for (int n = 0; n < m_nEntries && n < IOU_MAX_CKTS; ++n)
    if (m_Entries[n].Kind != NO_KIND) return false;
  return true;
}
