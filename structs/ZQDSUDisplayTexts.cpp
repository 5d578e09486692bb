#include "structs/ZQDSUDisplayTexts.h"

#include <cstring>

#include "core/ZQCText.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_SERIAL(CZQDSULanguage, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_RUNTIME(CZQDSUBannerMsg, CZQCPUStruct)
ZQ_IMPLEMENT_SERIAL(CZQDSUSysNormalMsg, CZQDSUBannerMsg, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSUSysOffHourMsg, CZQDSUBannerMsg, CZQStruct::SCHEMA)

namespace {
constexpr int kIdsInMessage = 3085;  // "in Message:"

// The invalid-data refusal of the three extractions, then the trace line.
void BeginTextExtract(const CZQStruct& s) {
  const std::string name = s.GetName();
  if (!s.IsValid())
    throw CZQError(202, &s, ZQFormat("Cannot ExtractData() from \"%s\"\n\nData is not valid!", name.c_str()));
  theApp.Trace("Extracting Data from \"%s\"\n", name.c_str());
}

// The text column of the [DisplayConfig] row.
std::string& Column(CSetDisplayConfig& set, const std::string& column) {
  return column == "SysNormalMsg" ? set.m_SysNormalMsg : set.m_AfterHrsMsg;
}
}  // namespace

// ---- language ----

void CZQDSULanguage::BuildData() {
  BeginBuild();
  CSetCPUConfig cpus;
  if (!cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo")) throw CZQError(201, this, "[CPUConfig]");
  m_nLanguage = cpus.m_Language;
  EndBuild(1);
}

void CZQDSULanguage::ExtractData() {
  BeginTextExtract(*this);
  CSetCPUConfig cpus;
  if (!cpus.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo")) throw CZQError(201, this, "[CPUConfig]");
  cpus.Edit();
  cpus.m_Language = m_nLanguage;
  cpus.Update();
}

void CZQDSULanguage::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT LANG_TYPE gDSUStrLanguage = " << ZQFormat("%d;", m_nLanguage) << "\n";
}

// ---- banner texts ----

std::string CZQDSUBannerMsg::GetText() const {
  const uint8_t* image = m_Image;
  const int size = GetEntrySize();
  std::string text;
  if (ZQConvertA2T(text, image, size) != 0)
    throw CZQError(223, ZQLoadString(kIdsInMessage), ZQFieldText(reinterpret_cast<const char*>(image), size));
  return text;
}

void CZQDSUBannerMsg::BuildData() {
  BeginBuild();
  CSetDisplayConfig display;
  if (!display.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo")) throw CZQError(201, this, "[DisplayConfig]");
  const std::string& text = Column(display, GetColumn());
  // The panel shows nothing sensible for a text of one character or less
  // (the forms store every line of a message; another program may not): the
  // refusal names the message and says what it lacks.
  if (const int chars = ZQCP1252Length(text); chars >= 0 && chars <= 1) {
    const int lines = CSetDisplayConfig::MessageLines(GetProductType(), GetMessage());
    throw CZQError(ZQERR_CLASS_DATA, this,
                   ZQFormat("The %s message of the display of CPU %d holds %s: it is shorter than its %s of %zu "
                            "characters, and the panel cannot show it. Type the message into its %s on the "
                            "display's form.",
                            ZQLoadString(GetMessage() == CSetDisplayConfig::EMessage::SysNormal ? 3044 : 3045).c_str(),
                            display.m_CPUNo, chars == 0 ? "no character" : "1 character",
                            lines == 1 ? "line" : ZQFormat("%d lines", lines).c_str(),
                            CSetDisplayConfig::kMessageLineChars, lines == 1 ? "line" : "lines"));
  }
  uint8_t* image = GetImage();
  std::memset(image, 0, GetImageCapacity());
  if (ZQConvertT2A(image, GetEntrySize(), text) != 0) throw CZQError(223, ZQLoadString(kIdsInMessage), text);
  EndBuild(1);
}

void CZQDSUBannerMsg::ExtractData() {
  BeginTextExtract(*this);
  // The text and its NUL fill at most the field: one that runs to the
  // field's end is a character longer than any build sends back.
  const int size = GetEntrySize();
  if (!std::memchr(m_Image, 0, static_cast<size_t>(size)))
    throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("the message (no end within %d characters)", size - 1));
  const std::string text = GetText();
  CSetDisplayConfig display;
  if (!display.OpenVersion(m_nJobID, m_nVersionNo, "CPUNo")) throw CZQError(201, this, "[DisplayConfig]");
  display.Edit();
  Column(display, GetColumn()) = text;
  display.Update();
}

void CZQDSUBannerMsg::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << GetDeclaration() << ZQFormat("\n  \"%s\";", ZQEscapeCString(GetText()).c_str()) << "\n";
}
