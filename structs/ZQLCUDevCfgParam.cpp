#include "structs/ZQLCUDevCfgParam.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetAdvProperties.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUDevCfgParam, CZQCPUStruct, CZQStruct::SCHEMA)

namespace {

// The device types that carry advanced properties.
constexpr int kPropertyTypes[] = {2048, 2049, 2050, 2054, 2062, 2304, 2305, 2306,
                                  2312, 2313, 2314, 2321, 2323, 2324, 2325};

bool IsPropertyType(int devType) {
  return std::find(std::begin(kPropertyTypes), std::end(kPropertyTypes), devType) != std::end(kPropertyTypes);
}

bool IsEmptyEntry(const LCU_AP_DEVPARAM_ENTRY& e) {
  return e.m_Kind == 0xFF && e.m_Reserved == 0xFF && e.m_ParamType == 0xFF && e.m_Value == 0xFF;
}

bool IsGroupEntry(const LCU_AP_DEVPARAM_ENTRY& e) {
  return (e.m_Kind == 9 || e.m_Kind == 10) && e.m_ParamType >= 18 && e.m_ParamType <= 21;
}

}  // namespace

CZQLCUDevCfgParam::CZQLCUDevCfgParam() { Clear(); }

CZQLCUDevCfgParam::CZQLCUDevCfgParam(int16_t jobId, int16_t versionNo, uint16_t productType)
    : CZQCPUStruct(jobId, versionNo, productType, NO_FIRMWARE, NO_SYSTEM) {
  m_nCPUNo = 0;
  Clear();
}

void CZQLCUDevCfgParam::Clear() { std::memset(m_Entries, 0xFF, sizeof m_Entries); }

void CZQLCUDevCfgParam::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d\n", GetName().c_str(), m_nCPUNo);
  SetEntryCount(0);
  SetValid(false);
  Clear();
  m_PropertyMap.clear();
  m_OutputMap.clear();

  int count = 0;
  CSetAdvProperties props;
  if (props.OpenVersion(m_nJobID, m_nVersionNo, "[Index]")) {
    for (; !props.IsEOF() && count < LCU_MAX_AP_DEVPARAM; props.MoveNext()) {
      if (!IsPropertyType(props.m_DevType))
        throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("[AdvProperties].DevType %d", props.m_DevType));
      LCU_AP_DEVPARAM_ENTRY& e = m_Entries[count];
      e.m_Kind = props.m_Mode;
      e.m_Reserved = 0;
      e.m_ParamType = PARAM_THRESHOLD;
      e.m_Value = props.m_Threshold;
      m_PropertyMap[static_cast<uint16_t>(props.m_Index)] = static_cast<uint16_t>(count);
      count += 2;  // the next entry stays empty as the separator
    }
  }
  // The advanced output groups: the correlations of the loops give no group
  // entries, so the table and the output map stay as they are.

  // The closing empty entry; with a full table the last separator closes it.
  SetEntryCount(std::min(count + 1, LCU_MAX_AP_DEVPARAM));
  SetValid(true);
}

void CZQLCUDevCfgParam::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CheckValid();
  m_PropertyMap.clear();

  CSetAdvProperties props;
  props.OpenVersion(m_nJobID, m_nVersionNo, "[Index]");
  bool newProperty = true;
  const int count = std::min(GetEntryCount(), LCU_MAX_AP_DEVPARAM);
  // Every build ends the table with an empty entry: a table cut before it
  // was cut inside its properties, and one without any entry is no table a
  // build writes.
  if (count == 0) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, 0);
  if (!IsEmptyEntry(m_Entries[count - 1])) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, count - 1);
  // A build lays the table out as property, separator, property, separator
  // and so on, closed by one more empty entry (a full table by its last
  // separator); an output-group entry of a panel takes a property's place.
  // A table of another layout, such as one cut right after a separator or
  // holding an empty entry where a property stands, would come back with
  // its properties at other positions or with another count.
  if (count % 2 == 0 && count != LCU_MAX_AP_DEVPARAM) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, count - 1);
  for (int n = 0; n < count; ++n) {
    const LCU_AP_DEVPARAM_ENTRY& e = m_Entries[n];
    const bool propertyPlace = n % 2 == 0 && n != count - 1;
    if (e.m_Kind == 0xFF) {
      // A separator or the end entry is empty all through: a byte it holds
      // is no property's, and no build sends it again.
      if (propertyPlace || !IsEmptyEntry(e)) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, n);
      newProperty = true;
      continue;
    }
    if (!propertyPlace) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, n);
    if (IsGroupEntry(e)) continue;
    // A property is one entry of a mode that names its device type, with
    // its threshold, before a separator: the property rows hold nothing
    // else, and a property they cannot hold would be lost without a word.
    int devType = 0;
    switch (e.m_Kind) {
      case 1: devType = 2050; break;
      case 2: devType = 2049; break;
      case 3: devType = 2048; break;
      case 4: devType = 2054; break;
      default: throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, n);
    }
    if (!newProperty || e.m_Reserved != 0 || e.m_ParamType != PARAM_THRESHOLD)
      throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, n);
    const int16_t index = props.AddProperty(devType, e.m_Kind, e.m_Value);
    // A property the same as one before it comes back as that one's row:
    // the version holds one property where the panel holds two, and every
    // property after it would be sent at another position.
    if (index < 0 || m_PropertyMap.count(static_cast<uint16_t>(index)))
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, n);
    m_PropertyMap[static_cast<uint16_t>(index)] = static_cast<uint16_t>(n);
    newProperty = false;
  }
}

void CZQLCUDevCfgParam::Dump(CZQDumpFile& dc) const {
  dc << "CFGDFLT WORD gLCUDevCfgParamTblDfltSz = " << GetEntryCount() << ";\n";
  dc << "CFGDFLT LCU_AP_DEVPARAM_ENTRY gLCUDevCfgParamTbl[ LCU_MAX_AP_DEVPARAM ]\n";
  if (!IsValid()) {
    dc << "<invalid>\n";
    return;
  }
  if (GetEntryCount() == 0) {
    dc << " = { { } };\n" << "   };\n";
    return;
  }
  dc << " = {\n";
  for (int n = 0; n < GetEntryCount(); ++n) {
    const LCU_AP_DEVPARAM_ENTRY& e = m_Entries[n];
    dc << ZQFormat("   { %3d, %3d, %3d, %3d },  // %4d \n", e.m_Kind, e.m_Reserved, e.m_ParamType, e.m_Value, n);
  }
  dc << "   };\n";
}

uint16_t CZQLCUDevCfgParam::GetPropertyPosition(uint16_t index) const {
  ZQASSERT(IsValid());
  const auto it = m_PropertyMap.find(index);
  return it == m_PropertyMap.end() ? NO_ENTRY : it->second;
}

uint16_t CZQLCUDevCfgParam::FindPropertyIndex(uint16_t position) const {
  ZQASSERT(IsValid());
  for (const auto& [index, pos] : m_PropertyMap)
    if (pos == position) return index;
  return NO_ENTRY;
}

uint16_t CZQLCUDevCfgParam::GetOutputParamIndex(uint8_t loopNo, uint16_t address) const {
  const auto it = m_OutputMap.find(OutputKey(loopNo, address));
  return it == m_OutputMap.end() ? NO_ENTRY : it->second;
}

void CZQLCUDevCfgParam::SetOutputParamIndex(uint8_t loopNo, uint16_t address, uint16_t entry) {
  m_OutputMap[OutputKey(loopNo, address)] = entry;
}
