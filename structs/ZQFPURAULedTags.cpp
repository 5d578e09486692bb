/*
 * Keeps the tag texts of a unit's LEDs as zero-terminated strings in a byte pool, next to a lookup
 * that gives each LED its group and the offset of its text. AddTag fills both: it has the pool
 * append the text and then writes the entry, so BuildData must have run on both tables. ExtractTag
 * goes back from an entry to its text and creates or checks the LED group. HasTypedEntries decides
 * which of two entry layouts is in force, one with a LED type and one without. The LED list and
 * LED states follow this numbering through GetLedGrp.
 */
#include "structs/ZQFPURAULedTags.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQCText.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_RUNTIME(CZQFPURAULedTags, CZQCPUStruct)
ZQ_IMPLEMENT_SERIAL(CZQFPULedTags, CZQFPURAULedTags, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQRAULedTags, CZQFPURAULedTags, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_RUNTIME(CZQFPURAULedTagLookup, CZQCPUStruct)
ZQ_IMPLEMENT_SERIAL(CZQFPULedTagLookup, CZQFPURAULedTagLookup, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQRAULedTagLookup, CZQFPURAULedTagLookup, CZQStruct::SCHEMA)

namespace {

// From V2.5 the panel keeps the tags only for system types 0 and 1.
constexpr int FW_TAGS_BY_SYSTEM = 0x0205;
// The most bytes GetText passes to the conversion for one tag.
constexpr int TEXT_BUFFER = 1024;
constexpr uint16_t NO_TAG = CZQFPURAULedTags::NO_TAG;

std::string TagLocation() { return ZQLoadString(3086); }

}  // namespace

// ---- tags ----

int CZQFPURAULedTags::Capacity(int limitId) const {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  const int limit = CZQProductLimits::GetProductLimit(limitId, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  // Without a product limit the storage is the bound; a limit above it is cut down to it and a
  // negative one becomes 0.
  if (CZQProductLimits::IsNoLimit(limit)) return STORAGE;
  return std::clamp(limit, 0, STORAGE);
}

int CZQFPULedTags::GetMaxEntries() const { return Capacity(ZQLimit::MAX_FPU_TAGS); }

int CZQRAULedTags::GetMaxEntries() const { return Capacity(ZQLimit::MAX_RAU_TAGS); }

bool CZQFPURAULedTags::HasImage() const {
  // Without a firmware version and a system type the rule below cannot be decided, so there is no
  // image.
  if (m_nFirmwareVersion == NO_FIRMWARE || m_nSystemType == NO_SYSTEM) return false;
  return ZQFirmwareBelow(m_nFirmwareVersion, FW_TAGS_BY_SYSTEM) || m_nSystemType <= 1;
}

uint8_t* CZQFPURAULedTags::GetImage() {
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE && m_nSystemType != NO_SYSTEM);
  if (HasImage()) return m_Text;
  ZQVERIFY_FAILED();
  return nullptr;
}

void CZQFPURAULedTags::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  // The zero at byte 0 makes offset 0 an empty text, and added texts start behind it.
  std::memset(m_Text, 0, 4);
  EndBuild(1);
}

// Appends the text without searching for an equal one, so two LEDs with the same tag take two
// copies. The pool must be valid, that is, built before.
uint16_t CZQFPURAULedTags::AddText(const std::string& text) {
  ZQASSERT(m_bValid);
  CheckValid();
  const int max = GetMaxEntries();
  const int length = ZQCP1252Length(text);
  // Counts the closing zero and keeps one more byte free. With 10 bytes left a text of 8 fits, as
  // 9 is below 10, while a text of 9 gives error 210. A negative length passes by here and is
  // reported as a text error below.
  if (length >= 0 && length + 1 >= max - m_nEntries) throw CZQError(210, this, "");
  if (length < 0 || ZQConvertT2A(m_Text + m_nEntries, max - m_nEntries, text) != 0)
    throw CZQError(223, TagLocation(), text);
  const int offset = m_nEntries;
  // Moved on after the conversion has succeeded, so a text that fails leaves the count as it was.
  // The extra 1 is the closing zero.
  m_nEntries += length + 1;
  return static_cast<uint16_t>(offset);
}

std::string CZQFPURAULedTags::GetText(int offset) const {
  CheckValid();
  const int end = std::min(m_nEntries, STORAGE);
  // An offset outside the bytes in use, such as one from a lookup that does not belong to this
  // pool, gives error 214.
  if (offset < 0 || offset >= end) throw CZQError(214, this, offset);
  std::string text;
  // Never past the bytes in use.
  if (ZQConvertA2T(text, m_Text + offset, std::min(TEXT_BUFFER, end - offset)) != 0)
    throw CZQError(223, TagLocation(), text);
  return text;
}

// Writes no rows itself; the lookup's ExtractTag fetches each text by its offset when it handles
// the LED.
void CZQFPURAULedTags::ExtractData() { theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str()); }

void CZQFPURAULedTags::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  const std::string unit = GetUnitName();
  dc << ZQFormat("CFGDFLT WORD g%sLedTagsDfltSz = %i;\n", unit.c_str(), m_nEntries);
  dc << ZQFormat("CFGDFLT char g%sLedTagsDflt [ MAX_%s_TAGS ]\n", unit.c_str(), unit.c_str());
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  const int end = std::min(m_nEntries, STORAGE);
  int number = 0;
  for (int offset = 0; offset < end; ++number) {
    const std::string text = GetText(offset);
    const std::string quoted = "\"" + ZQEscapeCString(text) + "\\0\"";
    dc << ZQDumpTextEntry(3, quoted, number, offset);
    const void* nul = std::memchr(m_Text + offset, 0, static_cast<size_t>(end - offset));
    // The next text starts behind the zero byte found in the pool, which does not depend on the
    // length of the converted string. A last text without a zero sets offset to end, so the loop
    // still finishes.
    offset = nul ? static_cast<int>(static_cast<const uint8_t*>(nul) - m_Text) + 1 : end;
  }
  dc << "   };";
}

// ---- tag lookup ----

int CZQFPULedTagLookup::GetMaxEntries() const {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_FPU_LED_LOOKUP, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  return CZQProductLimits::IsNoLimit(limit) ? STORAGE : std::clamp(limit, 0, STORAGE);
}

void CZQFPURAULedTagLookup::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  if (ar.IsStoring()) {
    // The archive holds this index instead of the pointer to the tag pool; Relink restores m_pTags
    // from it.
    ar << m_nTagsIndex;
  } else {
    ar >> m_nTagsIndex;
  }
}

void CZQFPURAULedTagLookup::Relink(int flag, const CZQStructList& list) {
  ZQRelinkRequired(*this, flag, list, m_pTags, m_nTagsIndex);
}

bool CZQFPURAULedTagLookup::HasImage() const {
  // The layout without a LED type has an image for any known system type, the typed one for system
  // types 0 and 1.
  return m_nSystemType != NO_SYSTEM && (!HasTypedEntries() || m_nSystemType <= 1);
}

uint8_t* CZQFPURAULedTagLookup::GetImage() {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  if (!HasTypedEntries()) return reinterpret_cast<uint8_t*>(m_EntriesA);
  if (m_nSystemType <= 1) return reinterpret_cast<uint8_t*>(m_EntriesB);
  ZQVERIFY_FAILED();
  return nullptr;
}

// Has to follow the same choice of layout as GetImage, otherwise the image would be divided at the
// wrong places.
int CZQFPURAULedTagLookup::GetEntrySize() const {
  if (!HasTypedEntries()) return sizeof(LED_TAG_LOOKUP_ENTRY_A);
  if (m_nSystemType <= 1) return sizeof(LED_TAG_LOOKUP_ENTRY_B);
  ZQVERIFY_FAILED();
  return 0;
}

size_t CZQFPURAULedTagLookup::GetImageCapacity() const {
  return HasTypedEntries() ? sizeof m_EntriesB : sizeof m_EntriesA;
}

int CZQFPURAULedTagLookup::GetLedLimit() const {
  // The entry after the last LED stays inside the images (and inside the
  // LED lists and LED states that follow this numbering).
  return std::min(GetMaxEntries() + 2, STORAGE - 1);
}

void CZQFPURAULedTagLookup::BuildData() {
  theApp.Trace("Building Data for \"%s\"\n", GetName().c_str());
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE && m_nSystemType != NO_SYSTEM);
  // Both layouts are preset, whichever is in force. An index that AddTag skips, and the entry
  // behind the last LED, thus read as group 0 without a tag.
  for (auto& e : m_EntriesA) {
    PutWord(e.LedGrp, 0);
    PutWord(e.TagOffset, NO_TAG);
  }
  for (auto& e : m_EntriesB) {
    e.LedType = 0;
    PutWord(e.LedGrp, 0);
    PutWord(e.TagOffset, NO_TAG);
  }
  EndBuild(1);
}

void CZQFPURAULedTagLookup::AddTag(int16_t ledGrp, int index, uint8_t ledType, const std::string& tag) {
  CheckValid();
  // Checked before the text is added, so a rejected index takes no space in the tag pool.
  if (index < 0 || index >= GetLedLimit()) throw CZQError(210, this, "");
  std::string text = tag;
  // For a tag of nothing but white space the search gives npos, and npos + 1 is 0, so the whole
  // text is erased and the entry keeps NO_TAG.
  text.erase(text.find_last_not_of(" \t\r\n\f\v") + 1);
  uint16_t offset = NO_TAG;
  if (!text.empty()) {
    if (!m_pTags) {
      ZQVERIFY_FAILED();
      throw CZQError(213, this, "");
    }
    offset = m_pTags->AddText(text);
  }
  // The typed entry is written in either case; the one without a type is added when that layout is
  // in force, because GetLedGrp and ExtractTag then read from it.
  LED_TAG_LOOKUP_ENTRY_B& b = m_EntriesB[index];
  b.LedType = ledType;
  PutWord(b.LedGrp, static_cast<uint16_t>(ledGrp));
  PutWord(b.TagOffset, offset);
  if (!HasTypedEntries()) {
    PutWord(m_EntriesA[index].LedGrp, static_cast<uint16_t>(ledGrp));
    PutWord(m_EntriesA[index].TagOffset, offset);
  }
  // The count is the highest index plus the end entry: index 0 gives 2, index 4 gives 6. Taking
  // the maximum lets LEDs arrive in any order.
  m_nEntries = std::max(m_nEntries, index + 2);
}

int CZQFPURAULedTagLookup::GetLedGrp(int index) const {
  // The last LED stands at m_nEntries - 2, as the last counted entry is the end entry. Right after
  // BuildData the count is 1, so index 0 already gives -1.
  if (index < 0 || index > m_nEntries - 2 || index >= STORAGE) return -1;
  // A table of the 4-byte layout (read from a panel or an archive) has
  // only its group words.
  if (!HasTypedEntries()) return GetWord(m_EntriesA[index].LedGrp);
  return GetWord(m_EntriesB[index].LedGrp);
}

int CZQFPURAULedTagLookup::ExtractTag(int index, int16_t& ledGrp) const {
  CheckValid();
  if (index < 0 || index >= std::min(m_nEntries, STORAGE)) throw CZQError(214, this, index);
  // Stays 0 for the layout without a type, and that 0 is then compared with the group or stored in
  // it.
  uint8_t ledType = 0;
  uint16_t offset;
  if (HasTypedEntries()) {
    ledType = m_EntriesB[index].LedType;
    ledGrp = static_cast<int16_t>(GetWord(m_EntriesB[index].LedGrp));
    offset = GetWord(m_EntriesB[index].TagOffset);
  } else {
    ledGrp = static_cast<int16_t>(GetWord(m_EntriesA[index].LedGrp));
    offset = GetWord(m_EntriesA[index].TagOffset);
  }
  std::string tag;
  if (offset != NO_TAG) {
    if (!m_pTags) throw CZQError(213, this, "");
    tag = m_pTags->GetText(offset);
  }
  CSetLedDefinitions groups;
  groups.OpenVersion(m_nJobID, m_nVersionNo);
  if (groups.FindFirstInt("LedGrp", ledGrp)) {
    // Another LED may have brought the group already. Its tag and type must then agree with this
    // entry, otherwise error 200 names the field that differs.
    if (groups.m_Tag != tag) throw CZQError(200, this, "LedTag");
    if (groups.m_LedType != ledType) throw CZQError(200, this, "LedType");
    return 0;
  }
  // The result tells the caller what happened: 1 for a group added here, 0 for one that was
  // present and matched.
  groups.AddGroupNo(ledGrp, ledType, tag);
  return 1;
}

// Adds no groups; that is done one LED at a time through ExtractTag.
void CZQFPURAULedTagLookup::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
}

void CZQFPURAULedTagLookup::Dump(CZQDumpFile& dc) const {
  if (!m_bValid) {
    dc << "// " << GetName() << "\n <invalid>\n";
    return;
  }
  const std::string unit = GetUnitName();
  dc << ZQFormat("CFGDFLT WORD g%sLedTagLookupDfltSz = %i;\n", unit.c_str(), m_nEntries);
  dc << ZQFormat("CFGDFLT %s_LED_TAG_LOOKUP_ENTRY g%sLedTagLookupDflt[MAX_%s_LED_LOOKUP]\n", unit.c_str(),
                 unit.c_str(), unit.c_str());
  if (m_nEntries == 0) {
    dc << " = { { 0 } };\n";
    return;
  }
  dc << " = {\n";
  // The end entry is printed as well, since it is part of the count.
  const int count = std::min(m_nEntries, STORAGE);
  for (int i = 0; i < count; ++i) {
    uint16_t grp, offset;  // as they stand in the image
    if (HasTypedEntries()) {
      std::memcpy(&grp, m_EntriesB[i].LedGrp, sizeof grp);
      std::memcpy(&offset, m_EntriesB[i].TagOffset, sizeof offset);
      dc << ZQFormat("   { %5i, %5i, 0x%04X }, //%5i", m_EntriesB[i].LedType, grp, offset, i) << "\n";
    } else {
      std::memcpy(&grp, m_EntriesA[i].LedGrp, sizeof grp);
      std::memcpy(&offset, m_EntriesA[i].TagOffset, sizeof offset);
      dc << ZQFormat("   { %5i, 0x%04X }, //%5i", grp, offset, i) << "\n";
    }
  }
  dc << "   };\n";
}
