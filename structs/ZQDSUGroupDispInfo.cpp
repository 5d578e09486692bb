/*
 * Builds, reads back and dumps two display tables of a CPU, one for manual control groups and one
 * for proving groups, whose entries hold message numbers instead of texts. A build takes a group's
 * custom text for the CPU or, without one, derives a text from the tag tokens of the CPU's
 * language, adds it to the pool that Pool() returns and stores the number. Extraction looks the
 * numbers up in that pool, so its messages must be there first, and derives the texts again to
 * leave out those that match. Both directions must derive and trim alike, or standard texts would
 * come back as custom rows.
 */
#include "structs/ZQDSUGroupDispInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayCktLists.h"
#include "database/recordsets/SetDisplayGroupTags.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetMessages.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetProvingCtrl.h"
#include "database/recordsets/SetSYSTagTokens.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQTagToken.h"

ZQ_IMPLEMENT_SERIAL(CZQDSUManCtrlDispInfo, CZQDSUPoolUser, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSUProvingDispInfo, CZQDSUPoolUser, CZQStruct::SCHEMA)

namespace {

// Marks a line without text. All its bits are set, so the 0xFF fill at the start of both builds
// gives this value to each entry that no group writes.
constexpr uint16_t kEmpty = 0xFFFF;
constexpr int kTokens = 7;  // IDs 1 to 6
// The most characters of a circuit's text that DerivedText puts into token 6.
constexpr size_t kProvingSourceChars = 20;

// Removes spaces only, not tabs or line ends. A text of nothing but spaces becomes empty, and the
// builds then store kEmpty for it.
std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Decides for both tables whether they have an image. The upper 16 bits of the firmware version
// count: 0x0204FFFF gives 0x0204 and is served for each known system type, while 0x02050000 gives
// 0x0205 and is served only for system types 0 and 1. An unset firmware version or system type is
// refused first, so neither marker is compared as a real value.
bool LayoutServed(const CZQStruct& s) {
  if (s.GetFirmwareVersion() == CZQStruct::NO_FIRMWARE || s.GetSystemType() == CZQStruct::NO_SYSTEM) return false;
  return (static_cast<uint32_t>(s.GetFirmwareVersion()) >> 16) < 0x0205 || s.GetSystemType() <= 1;
}

// Turns a product limit into an entry count that fits the image: no limit means the full capacity,
// a larger limit is cut to it, and a negative one becomes 0.
int LimitEntries(const CZQStruct& s, int limitId, int capacity) {
  const int limit = CZQProductLimits::GetProductLimit(limitId, s.GetProductType(), s.GetSystemType(),
                                                      s.GetFirmwareVersion());
  if (CZQProductLimits::IsNoLimit(limit)) return capacity;
  return std::clamp(limit, 0, capacity);
}

// Returns true when it has written the invalid mark, and the caller must then stop without
// printing entries.
bool DumpInvalidTable(const CZQStruct& s, CZQDumpFile& dc) {
  if (s.IsValid()) return false;
  dc << "// " << s.GetName() << "\n <invalid>\n";
  return true;
}

// The three pattern lines of a manual-control group with the LED tag `tag`.
std::vector<std::string> PatternLines(const CZQStruct& s, const std::vector<std::string>& tokens, uint8_t ctrlType,
                                      const std::string& tag) {
  // Type 1 uses tokens 1 and 2 and leaves the third line empty; the other types use tokens 3, 4
  // and 5. There are three lines either way, because BuildData indexes them and ExtractData
  // compares the whole vector.
  if (ctrlType == 1)
    return {TrimRight(ZQApplyTagToken(s, tokens, 1, tag)), TrimRight(ZQApplyTagToken(s, tokens, 2, tag)), ""};
  return {TrimRight(ZQApplyTagToken(s, tokens, 3, tag)), TrimRight(ZQApplyTagToken(s, tokens, 4, tag)),
          TrimRight(ZQApplyTagToken(s, tokens, 5, tag))};
}

}  // namespace

// Reads the tokens in the language of the CPU's own row, so that row is needed first; error 201 if
// either set does not open.
std::vector<std::string> ZQReadTagTokens(const CZQStruct& s) {
  CSetCPUConfig cpu;
  if (!cpu.OpenCPU(s.GetJobID(), s.GetVersionNo(), static_cast<uint8_t>(s.GetCPUNo())))
    throw CZQError(201, &s, "[CPUConfig]");
  CSetSYSTagTokens rows;
  rows.m_strFilter = ZQFormat("Language = %d", cpu.m_Language);
  if (!rows.OpenFiltered()) throw CZQError(201, &s, "[SYSTagTokens]");
  // The ID is the index, so slot 0 stays unused. An ID without a row leaves an empty token, and
  // rows with IDs outside 1 to 6 are passed over.
  std::vector<std::string> tokens(kTokens);
  for (; !rows.IsEOF(); rows.MoveNext())
    if (rows.m_ID > 0 && rows.m_ID < kTokens) tokens[static_cast<size_t>(rows.m_ID)] = rows.m_Text;
  return tokens;
}

// The id must lie within the token vector, or at() throws std::out_of_range. A token that cannot
// be formatted with the text ends in error 200, which names the token.
std::string ZQApplyTagToken(const CZQStruct& s, const std::vector<std::string>& tokens, int id,
                            const std::string& text) {
  const std::string& token = tokens.at(static_cast<size_t>(id));
  std::string out;
  if (!ZQFormatTagToken(token, text, out)) throw CZQError(200, &s, token);
  return out;
}

// ---- manual control ----

bool CZQDSUManCtrlDispInfo::HasImage() const { return LayoutServed(*this); }

uint8_t* CZQDSUManCtrlDispInfo::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQDSUManCtrlDispInfo::GetMaxEntries() const { return LimitEntries(*this, ZQLimit::MAX_MAN_CTRL, MAX_ENTRIES); }

void CZQDSUManCtrlDispInfo::BuildData() {
  BeginBuild();
  // A layout that is not served stops here, before any message is added to the pool.
  if (!GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  std::memset(m_Image, 0xFF, sizeof m_Image);
  const std::vector<std::string> tokens = ZQReadTagTokens(*this);
  CZQDSUMessages& pool = Pool();
  const int max = GetMaxEntries();
  CSetManCtrlGroups groups;
  int entry = 0;
  if (groups.OpenVersion(m_nJobID, m_nVersionNo, "CtrlGrp")) {
    for (; !groups.IsEOF(); groups.MoveNext(), ++entry) {
      // The group number and the row position are both held below the limit; the second test keeps
      // the writes below inside the image.
      if (groups.m_CtrlGrp < 0 || groups.m_CtrlGrp >= max || entry >= max) throw CZQError(210, this, "");
      std::vector<std::string> lines;
      CSetDisplayManCtrlGrps custom;
      // A custom row replaces all three lines together, even where some of its tags are empty.
      if (custom.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, std::string(), "CtrlGrp = ?",
                         {CDaoVariant(static_cast<int>(groups.m_CtrlGrp))})) {
        lines = {custom.m_Tag0, custom.m_Tag1, custom.m_Tag2};
      } else {
        std::string tag;
        if (!groups.GetLedTag(tag)) {
          theApp.Trace("CZQDSUManCtrlDispInfo::BuildData WARNING: No Custom Message and no LedTag found\n");
          theApp.Trace("CZQDSUManCtrlDispInfo::BuildData WARNING: CPU %d / CtrlGrp %i\n", m_nCPUNo, groups.m_CtrlGrp);
          // The build goes on without an LED tag: the pattern lines are then formed with an empty
          // text.
          tag.clear();
        }
        lines = PatternLines(*this, tokens, groups.m_CtrlType, tag);
      }
      for (int l = 0; l < 3; ++l) {
        const std::string line = TrimRight(lines[static_cast<size_t>(l)]);
        // Entries follow the order of the rows, not the group numbers: groups 0, 2 and 5 fill
        // entries 0, 1 and 2. The third line of entry 1 starts at byte ENTRY_SIZE + 4.
        PutWord(m_Image + ENTRY_SIZE * entry + 2 * l, line.empty() ? kEmpty : pool.AddMessage(line));
      }
    }
  }
  EndBuild(entry);
}

namespace {

// Finds the first custom row of the group on the CPU whose three texts are
// these, compared as the derived texts are: letter case counts, where the
// database ignores it. Rows of other groups and CPUs are never found.
bool FindTextsExactly(CSetDisplayManCtrlGrps& custom, int cpuNo, int ctrlGrp, const std::vector<std::string>& texts) {
  // The three texts are read without a check, so the caller must pass at least three.
  ZQEnsureOpen(custom);
  return custom.FindFirst(
      "CPUNo = ? AND CtrlGrp = ? AND Tag0 = ? COLLATE BINARY AND Tag1 = ? COLLATE BINARY AND Tag2 = ? COLLATE BINARY",
      {CDaoVariant(cpuNo), CDaoVariant(ctrlGrp), CDaoVariant(texts[0]), CDaoVariant(texts[1]), CDaoVariant(texts[2])});
}

}  // namespace

void CZQDSUManCtrlDispInfo::ExtractData() {
  if (!m_bValid) throw CZQError(213, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  const std::vector<std::string> tokens = ZQReadTagTokens(*this);
  CZQDSUMessages& pool = Pool();
  CSetManCtrlGroups groups;
  if (!groups.OpenVersion(m_nJobID, m_nVersionNo, "CtrlGrp")) return;
  CSetDisplayManCtrlGrps custom;
  custom.OpenVersion(m_nJobID, m_nVersionNo);
  // Keeps the reads inside the image, whatever entry count the table carries.
  const int count = std::min(m_nEntries, MAX_ENTRIES);
  // Pairs entry k with the k-th group, so the sort order must be the one BuildData uses. The
  // continue below still advances both.
  for (int entry = 0; !groups.IsEOF() && entry < count; groups.MoveNext(), ++entry) {
    std::vector<std::string> texts(3);
    for (int l = 0; l < 3; ++l) {
      const uint16_t number = GetLine(entry, l);
      if (number != kEmpty) texts[static_cast<size_t>(l)] = pool.GetMessage(number);
    }
    std::string tag;
    // The comparison is exact and covers all three lines. A group without an LED tag is not
    // compared and gets a custom row whatever its texts are.
    if (groups.GetLedTag(tag) && texts == PatternLines(*this, tokens, groups.m_CtrlType, tag)) {
      // Derived texts: no custom row stands for them.
      while (FindTextsExactly(custom, m_nCPUNo, groups.m_CtrlGrp, texts)) custom.Delete();
      continue;
    }
    ZQEnsureOpen(custom);
    custom.AddNew();
    custom.m_JobID = m_nJobID;
    custom.m_VersionNo = m_nVersionNo;
    custom.m_CPUNo = m_nCPUNo;
    custom.m_CtrlGrp = groups.m_CtrlGrp;
    custom.m_Tag0 = texts[0];
    custom.m_Tag1 = texts[1];
    custom.m_Tag2 = texts[2];
    ZQMarkFieldsSet(custom, custom.m_JobID, custom.m_VersionNo, custom.m_CPUNo, custom.m_CtrlGrp);
    custom.Update();
  }
}

void CZQDSUManCtrlDispInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalidTable(*this, dc)) return;
  dc << "CFGDFLT WORD gDSUManCtrlDispInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT DSU_MAN_CTRL_DISP_INFO_ENTRY gDSUManCtrlDispInfoDflt[ MAX_MAN_CTRL ]\n";
  // C before C23 has no empty initializer list, so an empty table is written with one zero entry.
  if (m_nEntries == 0) {
    dc << " = { { 0, 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    uint16_t w[3];  // as they stand in the image
    // The image is a byte array; copying the words out avoids reading it through a pointer of
    // another type.
    std::memcpy(w, m_Image + ENTRY_SIZE * i, sizeof w);
    dc << ZQFormat("  { 0x%04X, 0x%04X, 0x%04X },  // %i\n", w[0], w[1], w[2], i);
  }
  dc << "};\n";
}

// ---- proving ----

bool CZQDSUProvingDispInfo::HasImage() const { return LayoutServed(*this); }

uint8_t* CZQDSUProvingDispInfo::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQDSUProvingDispInfo::GetMaxEntries() const {
  return LimitEntries(*this, ZQLimit::MAX_PROVING_CKTS, MAX_ENTRIES);
}

// Takes the message that the CPU's display row names for the circuit, or the output circuit's tag
// when there is no such row. A message or circuit that cannot be found is error 201, not an empty
// text.
std::string CZQDSUProvingDispInfo::DerivedText(const std::vector<std::string>& tokens, int16_t provingGrp,
                                               int16_t optCkt) const {
  (void)provingGrp;
  std::string source;
  CSetDisplayOptCkts display;
  if (display.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, std::string(), "CktNo = ?",
                      {CDaoVariant(static_cast<int>(optCkt))})) {
    CSetMessages messages;
    if (!messages.OpenVersion(m_nJobID, m_nVersionNo, std::string(), "MsgNo = ?",
                              {CDaoVariant(static_cast<int>(display.m_MsgNo))}))
      throw CZQError(201, this, "[Messages]");
    source = messages.m_Message;
  } else {
    CSetOutputCircuits outputs;
    if (!outputs.OpenVersion(m_nJobID, m_nVersionNo, std::string(), "CktNo = ?",
                             {CDaoVariant(static_cast<int>(optCkt))}))
      throw CZQError(201, this, "[OutputCircuits]");
    source = outputs.m_Tag;
  }
  // Trimming comes first so that padding does not end up inside the token's text: "Fan 1" with
  // trailing spaces goes in as "Fan 1". A source of 24 characters is cut to its first 20. The last
  // trim matches the one BuildData gives custom texts.
  return TrimRight(ZQApplyTagToken(*this, tokens, 6, ZQFirstChars(TrimRight(source), kProvingSourceChars)));
}

void CZQDSUProvingDispInfo::BuildData() {
  BeginBuild();
  if (!GetImage()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  std::memset(m_Image, 0xFF, sizeof m_Image);
  const std::vector<std::string> tokens = ZQReadTagTokens(*this);
  CZQDSUMessages& pool = Pool();
  const int max = GetMaxEntries();
  CSetProvingCtrl groups;
  int count = 0;
  if (groups.OpenVersion(m_nJobID, m_nVersionNo, "ProvingGrp")) {
    for (; !groups.IsEOF(); groups.MoveNext()) {
      const int g = groups.m_ProvingGrp;
      if (g < 0 || g >= max) throw CZQError(210, this, "");
      std::string text;
      CSetDisplayProvingCtrl custom;
      if (custom.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo, std::string(), "ProvingGrp = ?", {CDaoVariant(g)}))
        text = TrimRight(custom.m_Tag);
      else
        text = DerivedText(tokens, groups.m_ProvingGrp, groups.m_OptCkt);
      // Here the group number itself is the index, unlike in the manual control table.
      PutWord(m_Image + 2 * g, text.empty() ? kEmpty : pool.AddMessage(text));
      // The rows come in rising group order, so the last one sets the count: groups 0 and 3 give 4
      // entries, with 1 and 2 left at kEmpty.
      count = g + 1;
    }
  }
  EndBuild(count);
}

void CZQDSUProvingDispInfo::ExtractData() {
  if (!m_bValid) throw CZQError(213, this, "");
  theApp.Trace("\n Extracting Data from \"%s\"\n", GetName().c_str());
  const std::vector<std::string> tokens = ZQReadTagTokens(*this);
  CZQDSUMessages& pool = Pool();
  CSetProvingCtrl groups;
  if (!groups.OpenVersion(m_nJobID, m_nVersionNo, "ProvingGrp")) return;
  CSetDisplayProvingCtrl custom;
  custom.OpenVersion(m_nJobID, m_nVersionNo);
  for (; !groups.IsEOF(); groups.MoveNext()) {
    const int g = groups.m_ProvingGrp;
    // The range tests must stand before GetEntry, which would otherwise be asked for an entry
    // outside the table. A group with an empty entry gets no row.
    if (g < 0 || g >= m_nEntries || g >= MAX_ENTRIES || GetEntry(g) == kEmpty) continue;
    const std::string text = pool.GetMessage(GetEntry(g));
    // A text equal to the derived one needs no custom row, since the next build derives it again
    // from the same data.
    if (text == DerivedText(tokens, groups.m_ProvingGrp, groups.m_OptCkt)) continue;
    ZQEnsureOpen(custom);
    custom.AddNew();
    custom.m_JobID = m_nJobID;
    custom.m_VersionNo = m_nVersionNo;
    custom.m_CPUNo = m_nCPUNo;
    custom.m_ProvingGrp = groups.m_ProvingGrp;
    custom.m_Tag = text;
    ZQMarkFieldsSet(custom, custom.m_JobID, custom.m_VersionNo, custom.m_CPUNo, custom.m_ProvingGrp);
    custom.Update();
  }
}

void CZQDSUProvingDispInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalidTable(*this, dc)) return;
  dc << "CFGDFLT WORD gDSUProvingDispInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT WORD gDSUProvingDispInfoDflt[ MAX_PROVING_CKTS ]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    uint16_t v;  // as it stands in the image
    // Each entry is a single word, so entry i starts at byte 2 * i.
    std::memcpy(&v, m_Image + 2 * i, sizeof v);
    dc << ZQFormat("  0x%04X ", v) << ",     // " << i << "\n";
  }
  dc << "};\n";
}
