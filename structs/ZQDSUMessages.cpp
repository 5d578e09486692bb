/*
 * Keeps the display texts of a CPU in one pool of NUL-terminated strings and fills the small
 * tables that refer to them by byte offset. The pool must be built before its users, whose
 * BuildData or AddGroup store the offsets that AddMessage returns; on extraction they pass these
 * offsets to GetMessage and write the texts to the database. Equal texts share one offset, so a
 * stored text must not be moved or changed once a table names it. The tables hold only a pointer
 * to the pool, which is saved as an index and restored by Relink.
 */
#include "structs/ZQDSUMessages.h"

#include <algorithm>
#include <cstring>

#include "core/ZQCText.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "database/recordsets/SetSYSTimeFormats.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQDSUMessages, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_RUNTIME(CZQDSUPoolUser, CZQCPUStruct)
ZQ_IMPLEMENT_SERIAL(CZQDSUGrpInfo, CZQDSUPoolUser, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSUCPUDispInfo, CZQDSUPoolUser, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSUStrings, CZQDSUPoolUser, CZQStruct::SCHEMA)

namespace {
constexpr int kIdsInMessage = 3085;  // "in Message:"

// Writes the placeholder for an invalid table and returns true, so that a Dump can stop at once.
bool DumpInvalidTable(const CZQStruct& s, CZQDumpFile& dc) {
  if (s.IsValid()) return false;
  dc << "// " << s.GetName() << "\n <invalid>\n";
  return true;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
}  // namespace

// ---- message pool ----

int CZQDSUMessages::GetMaxEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_DSU_MESSAGES, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  // A product limit can lower the capacity but not raise it above the image size.
  return std::clamp(limit, 0, MAX_ENTRIES);
}

void CZQDSUMessages::BuildData() {
  BeginBuild();
  std::memset(m_Image, 0, sizeof m_Image);
  // The count starts at 1 because the zero byte at offset 0 is already the stored empty text:
  // AddMessage("") finds it and returns 0.
  EndBuild(1);
}

// The pool writes nothing to the database itself; a text gets its place there only through the
// table that names it.
void CZQDSUMessages::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

// Returns the offset of an identical stored text or appends a new one. In a fresh pool "AB" gets
// offset 1 and raises the count to 4, "C" then gets 4, and a second "AB" gets 1 again.
uint16_t CZQDSUMessages::AddMessage(const std::string& text) {
  if (!m_bValid || m_nEntries < 1) throw CZQError(213, this, "");
  const int length = ZQCP1252Length(text);
  // Space is tested before the search, so this applies to a repeated text too. At least one byte
  // stays free: with 5 bytes left a text of 3 characters passes and one of 4 is refused.
  if (length + 1 >= GetMaxEntries() - m_nEntries) throw CZQError(210, this, "");
  char buffer[1024];
  // A negative length or a failed conversion is reported with the text itself, before the pool has
  // been changed.
  if (length < 0 || ZQConvertT2A(buffer, sizeof buffer, text) != 0)
    throw CZQError(223, ZQLoadString(kIdsInMessage), text);
  const size_t size = std::strlen(buffer) + 1;
  for (int offset = 0; offset < m_nEntries;) {
    const char* stored = reinterpret_cast<const char*>(m_Image + offset);
    // The search is limited to the used bytes; the added 1 steps over the NUL to the start of the
    // next text.
    const size_t storedSize = strnlen(stored, static_cast<size_t>(m_nEntries - offset)) + 1;
    if (storedSize == size && std::memcmp(stored, buffer, size) == 0) return static_cast<uint16_t>(offset);
    offset += static_cast<int>(storedSize);
  }
  const int offset = m_nEntries;
  std::memcpy(m_Image + offset, buffer, size);
  m_nEntries += static_cast<int>(size);
  return static_cast<uint16_t>(offset);
}

std::string CZQDSUMessages::GetMessage(int number) const {
  if (!m_bValid) throw CZQError(213, this, "");
  // Checks only the range, not that the number is the start of a text, so callers must pass
  // offsets that came from AddMessage.
  if (number < 0 || number >= m_nEntries || number >= MAX_ENTRIES) throw CZQError(214, this, number);
  const char* text = reinterpret_cast<const char*>(m_Image + number);
  const int size = m_nEntries - number;
  std::string out;
  if (ZQConvertA2T(out, text, size) != 0) throw CZQError(223, ZQLoadString(kIdsInMessage), ZQFieldText(text, size));
  return out;
}

void CZQDSUMessages::Dump(CZQDumpFile& dc) const {
  if (DumpInvalidTable(*this, dc)) return;
  dc << "CFGDFLT WORD gDSUMessagesDfltSz = " << ZQFormat("%d", m_nEntries) << ";\n";
  dc << "CFGDFLT char gDSUMessagesDflt [ MAX_DSU_MESSAGES ]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << "= {\n";
  dc << "//          1         2         3         4         5         6\n";
  dc << "// 123456789012345678901234567890123456789012345678901234567890\n";
  int ordinal = 0;
  for (int offset = 0; offset < m_nEntries; ++ordinal) {
    const std::string text = GetMessage(offset);
    const std::string literal = "\"" + ZQEscapeCString(text) + "\\0\"";
    dc << ZQDumpTextEntry(2, literal, ordinal, offset);
    const char* stored = reinterpret_cast<const char*>(m_Image + offset);
    // Advances by the stored bytes, not by the length of the converted text, because offsets count
    // bytes in the image.
    offset += static_cast<int>(strnlen(stored, static_cast<size_t>(m_nEntries - offset))) + 1;
  }
  dc << "};";
}

// ---- users of the pool ----

void CZQDSUPoolUser::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    // Saves the pool's list index in place of the pointer; after a load Pool() depends on Relink
    // having run.
    ar << m_nMessagesIndex;
  } else {
    ar >> m_nMessagesIndex;
  }
}

void CZQDSUPoolUser::Relink(int flag, const CZQStructList& list) {
  ZQ_RELINK(flag, list, m_pMessages, m_nMessagesIndex, CZQDSUMessages);
}

CZQDSUMessages& CZQDSUPoolUser::Pool() const {
  if (!m_pMessages) throw CZQError(213, this, "");
  return *m_pMessages;
}

// ---- display groups ----

bool CZQDSUGrpInfo::HasImage() const { return m_nProductType == 0 && m_nSystemType <= 1; }

uint8_t* CZQDSUGrpInfo::GetImage() {
  // The image exists only for product type 0 with system type 0 or 1; BuildData uses the null
  // result to reject other combinations.
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQDSUGrpInfo::GetMaxEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_DSU_GROUPS, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit, 0, MAX_ENTRIES);
}

void CZQDSUGrpInfo::BuildData() {
  BeginBuild();
  if (m_nSystemType == NO_SYSTEM || !GetImage()) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  }
  std::memset(m_Image, 0xFF, sizeof m_Image);
  // The count starts at 1 with no group yet, so it always runs one ahead of the number of groups
  // added, and the last counted entry is still 0xFFFF.
  EndBuild(1);
}

void CZQDSUGrpInfo::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

// The first call writes entry 0, returns 0 and raises the count to 2. Because of the extra entry,
// a table limited to 200 takes 199 groups.
int CZQDSUGrpInfo::AddGroup(uint16_t messageNo) {
  if (!m_bValid || m_nEntries < 1) throw CZQError(213, this, "");
  if (m_nEntries >= GetMaxEntries()) throw CZQError(210, this, "");
  PutWord(m_Image + 2 * (m_nEntries - 1), messageNo);
  return m_nEntries++ - 1;
}

std::string CZQDSUGrpInfo::GetGroupMessage(int group) const {
  if (!m_bValid) throw CZQError(213, this, "");
  if (group < 0 || group >= m_nEntries || group >= MAX_ENTRIES) throw CZQError(214, this, group);
  // The unused last entry passes the range check above, but its 0xFFFF is outside the pool, so
  // GetMessage throws for it.
  return Pool().GetMessage(GetWord(m_Image + 2 * group));
}

void CZQDSUGrpInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalidTable(*this, dc)) return;
  dc << "CFGDFLT WORD gDSUGrpInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT DSU_GRP_INFO_ENTRY gDSUGrpInfoDflt[ MAX_DSU_GROUPS ]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0 } };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    uint16_t v;  // as it stands in the image
    // Copies the raw bytes instead of using GetWord, so the dump shows the word in the byte order
    // of the image.
    std::memcpy(&v, m_Image + 2 * i, sizeof v);
    dc << ZQFormat("   { 0x%04X }", v) << (i + 1 < m_nEntries ? "," : " ") << "  // Grp# " << i << "\n";
  }
  dc << "};\n";
}

// ---- CPU display texts ----

void CZQDSUCPUDispInfo::BuildData() {
  BeginBuild();
  // Presets each entry to 0xFFFF, which remains for CPU numbers without a row or with a blank tag.
  std::memset(m_Image, 0xFF, sizeof m_Image);
  CSetCPUConfig cpus;
  if (cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo")) {
    for (; !cpus.IsEOF(); cpus.MoveNext()) {
      if (cpus.m_CPUNo >= MAX_ENTRIES) throw CZQError(210, this, "");
      const std::string tag = TrimRight(cpus.m_Tag);
      if (!tag.empty()) PutWord(m_Image + 2 * cpus.m_CPUNo, Pool().AddMessage(tag));
    }
  }
  // The table is indexed by CPU number and counted at full size, however many CPUs the version
  // has.
  EndBuild(MAX_ENTRIES);
}

void CZQDSUCPUDispInfo::ExtractData() {
  if (!m_bValid) throw CZQError(213, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CSetCPUConfig cpus;
  if (!cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo")) return;
  for (; !cpus.IsEOF(); cpus.MoveNext()) {
    // A CPU number beyond the table is passed over here, whereas BuildData throws for it.
    if (cpus.m_CPUNo >= MAX_ENTRIES) continue;
    const uint16_t number = GetEntry(cpus.m_CPUNo);
    // An entry without a text leaves the CPU's present tag as it is instead of clearing it.
    if (number == 0xFFFF) continue;
    const std::string tag = Pool().GetMessage(number);
    cpus.Edit();
    cpus.m_Tag = tag;
    cpus.Update();
  }
}

void CZQDSUCPUDispInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalidTable(*this, dc)) return;
  dc << "CFGDFLT WORD gDSUCPUDispInfoDflt[ MAX_CPUS ]\n";
  dc << " = {\n";
  for (int i = 0; i < MAX_ENTRIES; ++i) {
    uint16_t v;  // as it stands in the image
    std::memcpy(&v, m_Image + 2 * i, sizeof v);
    dc << ZQFormat("  0x%04X ", v) << ",  // CPUNo# " << i << "\n";
  }
  dc << "};\n";
}

// ---- display strings ----

void CZQDSUStrings::BuildData() {
  BeginBuild();
  CSetDisplayConfig display;
  // The CPU must have its display settings row, since the three entries come from it directly or
  // through its time format.
  if (!display.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo)) throw CZQError(201, this, "[DisplayConfig]");
  CZQDSUMessages& pool = Pool();
  // The order is fixed: word 0 is the normal text, word 1 the after-hours text and word 2 the time
  // format. ExtractData reads them back by the same indexes.
  PutWord(m_Image, pool.AddMessage(display.m_SysNormalMsg));
  PutWord(m_Image + 2, pool.AddMessage(display.m_AfterHrsMsg));
  CSetSYSTimeFormats formats;
  // The settings hold only the key of the time format; the pool receives the format string found
  // under it.
  if (!formats.FindFirstInt("TimeFmt", display.m_TimeFmt)) throw CZQError(211, this, display.m_TimeFmt);
  PutWord(m_Image + 4, pool.AddMessage(formats.m_FmtString));
  EndBuild(MAX_ENTRIES);
}

void CZQDSUStrings::ExtractData() {
  if (!m_bValid) throw CZQError(213, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CSetDisplayConfig display;
  if (!display.OpenCPU(m_nJobID, m_nVersionNo, m_nCPUNo)) throw CZQError(201, this, "[DisplayConfig]");
  CZQDSUMessages& pool = Pool();
  // The three texts are fetched and the format is looked up before Edit, so a bad offset or an
  // unknown format throws while the settings row is still untouched.
  const std::string normal = pool.GetMessage(GetEntry(0));
  const std::string afterHours = pool.GetMessage(GetEntry(1));
  const std::string format = pool.GetMessage(GetEntry(2));
  // The panel's text is bound as a value, never put into the criteria.
  CSetSYSTimeFormats formats;
  // Reverses the lookup of BuildData: the format string leads back to its key, and a string
  // without a row in the format table is an error.
  if (!formats.FindFirstStr("FmtString", format)) throw CZQError(211, this, format);
  display.Edit();
  display.m_SysNormalMsg = normal;
  display.m_AfterHrsMsg = afterHours;
  display.m_TimeFmt = formats.m_TimeFmt;
  display.Update();
}

void CZQDSUStrings::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gDSUStringsDflt[ MAX_DSU_STRINGS ]\n";
  dc << "={\n";
  for (int i = 0; i < MAX_ENTRIES; ++i) {
    uint16_t v;  // as it stands in the image
    std::memcpy(&v, m_Image + 2 * i, sizeof v);
    dc << ZQFormat("   0x%04X", v) << (i + 1 < MAX_ENTRIES ? "," : " ") << "\n";
  }
  dc << "};\n";
}
