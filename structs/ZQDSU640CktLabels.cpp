#include "structs/ZQDSU640CktLabels.h"

#include <algorithm>
#include <cstring>

#include "core/ZQCText.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQDSU640CktInfo.h"
#include "structs/ZQStructRelink.h"

ZQ_IMPLEMENT_SERIAL(CZQDSU640CktLabels, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQDSU900CktLabels, CZQDSU640CktLabels, CZQStruct::SCHEMA)

namespace {
constexpr int kIdsInMessage = 3085;  // "in Message:"
constexpr int kMaxTag = 40;
const char* const kKinds[] = {"InputCircuits", "OutputCircuits", "OutputZones"};
}  // namespace

CZQDSU640CktLabels::CZQDSU640CktLabels(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                       uint8_t systemType, CZQDSU640CktInfo* inputs, CZQDSU640CktInfo* outputs,
                                       CZQDSU640CktInfo* zones, int refs)
    : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, systemType), m_pInfo{inputs, outputs, zones} {
  m_nCPUNo = cpuNo;
  if (refs < 3) m_pInfo[2] = nullptr;
}

void CZQDSU640CktLabels::Serialize(CZQObjArchive& ar) {
  CZQCPUStruct::Serialize(ar);
  for (int i = 0; i < RefCount(); ++i) {
    if (ar.IsStoring()) {
      ar << m_nInfoIndex[i];
    } else {
      ar >> m_nInfoIndex[i];
    }
  }
}

void CZQDSU640CktLabels::Relink(int flag, const CZQStructList& list) {
  for (int i = 0; i < RefCount(); ++i) ZQ_RELINK(flag, list, m_pInfo[i], m_nInfoIndex[i], CZQDSU640CktInfo);
}

int CZQDSU640CktLabels::GetMaxEntries() const {
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::MAX_IO_CKTS_640_LARGEST, m_nProductType, m_nSystemType,
                                                      m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit + 1, 0, MAX_ENTRIES);
}

std::string CZQDSU640CktLabels::GetLabel(int index) const {
  const char* field = reinterpret_cast<const char*>(m_Image + ENTRY_SIZE * index);
  std::string text;
  if (ZQConvertA2T(text, field, ENTRY_SIZE) != 0)
    throw CZQError(223, ZQLoadString(kIdsInMessage), ZQFieldText(field, ENTRY_SIZE));
  return text;
}

void CZQDSU640CktLabels::BuildData() {
  BeginBuild();
  std::memset(m_Image, 0, sizeof m_Image);
  const int max = GetMaxEntries();
  int j = 0;
  for (int k = 0; k < RefCount(); ++k) {
    for (const SZQCktTag& c : ZQReadCktTags(m_nJobID, m_nVersionNo, kKinds[k])) {
      if (c.tag.empty()) continue;
      // A label past the table is refused, never written.
      if (j >= max) throw CZQError(210, this, "");
      char text[1024];
      if (ZQConvertT2A(text, sizeof text, c.tag) != 0) throw CZQError(223, ZQLoadString(kIdsInMessage), c.tag);
      if (std::strlen(text) > static_cast<size_t>(kMaxTag)) throw CZQError(200, this, "Tag");
      std::memcpy(m_Image + ENTRY_SIZE * j, text, std::strlen(text) + 1);
      ++j;
    }
  }
  // The end entry follows the last label; a full table has no room for it
  // (the circuit-information tables name every label by its number).
  if (j < max) {
    m_Image[ENTRY_SIZE * j] = 0;
    ++j;
  }
  EndBuild(j);
}

void CZQDSU640CktLabels::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(213, this, "");
  for (int k = 0; k < RefCount(); ++k) {
    const CZQDSU640CktInfo* info = m_pInfo[k];
    if (!info) continue;
    const std::vector<SZQCktTag> rows = ZQReadCktTags(m_nJobID, m_nVersionNo, kKinds[k]);
    // Every build gives each circuit of the kind its entry and ends the
    // table with one "no label" entry: a table holding fewer names no label
    // for the circuits past it, one holding more names labels no circuit
    // has. The circuit table is refused.
    const int circuits = static_cast<int>(rows.size());
    if (info->GetEntryCount() != circuits + 1)
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, info, std::min(info->GetEntryCount(), circuits + 1));
    if (info->GetLabelIndex(circuits) != CZQDSU640CktInfo::NO_LABEL)
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, info, circuits);
    if (info->GetLabelCount() == 0) continue;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].cktNo != static_cast<int>(i)) throw CZQError(7, std::string("[") + kKinds[k] + "]", "CktNo");
      // Entries past the received table carry no label.
      if (static_cast<int>(i) >= info->GetEntryCount()) break;
      const uint16_t label = info->GetLabelIndex(static_cast<int>(i));
      if (label == CZQDSU640CktInfo::NO_LABEL) continue;
      // A circuit whose entry points past the labels received: the circuit
      // table that points there is refused.
      if (label >= m_nEntries || label >= MAX_ENTRIES) throw CZQError(214, info, label);
      // A circuit named by an empty label has a label the version cannot
      // hold: its empty tag is no label, and a build would send none.
      const std::string text = GetLabel(label);
      if (text.empty()) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, label);
      ZQWriteCktTag(m_nJobID, m_nVersionNo, kKinds[k], rows[i].cktNo, text);
    }
  }
}

void CZQDSU640CktLabels::Dump(CZQDumpFile& dc) const {
  const std::string name = GetName();
  if (!m_bValid) {
    dc << "// " << name << "\n <invalid>\n";
    return;
  }
  dc << ZQFormat("CFGDFLT WORD %sDfltSz = %d;\n", name.c_str(), m_nEntries);
  // One fixed-size string per label.
  dc << ZQFormat("CFGDFLT char %sDflt [ MAX_IO_CKTS_640_LARGEST + 1 ][ %d ]\n", name.c_str(), ENTRY_SIZE);
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << "= {\n";
  dc << "//          1         2         3         4         5         6\n";
  dc << "// 123456789012345678901234567890123456789012345678901234567890\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i)
    dc << ZQFormat("  \"%s\",\n", ZQEscapeCString(GetLabel(i)).c_str());
  dc << "};";
}
