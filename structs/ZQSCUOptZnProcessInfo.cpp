#include "structs/ZQSCUOptZnProcessInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetOutputZones.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUOptZnProcessInfo, CZQStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQSCU640OptZnProcessInfo, CZQSCUOptZnProcessInfo, CZQStruct::SCHEMA)

bool CZQSCUOptZnProcessInfo::HasImage() const {
  const bool product = m_nProductType == 2 || m_nProductType == 5 || m_nProductType == 6;
  return product && (m_nSystemType == 6 || m_nSystemType == 7);
}

uint8_t* CZQSCUOptZnProcessInfo::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQSCUOptZnProcessInfo::LimitEntries(int extra) const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::FCU_MAX_OPT_ZN, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit + extra, 0, MAX_ENTRIES);
}

int CZQSCUOptZnProcessInfo::GetMaxEntries() const { return LimitEntries(0); }

void CZQSCUOptZnProcessInfo::BuildData() {
  BeginBuild();
  if (m_nSystemType == NO_SYSTEM) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  }
  uint8_t* image = GetImage();
  if (!image) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  const int max = GetMaxEntries();
  std::memset(image, 0xFF, static_cast<size_t>(max));
  CSetOutputZones zones;
  int count = 0;
  if (zones.OpenVersion(m_nJobID, m_nVersionNo, "CktNo")) {
    for (; !zones.IsEOF(); zones.MoveNext()) {
      const int ckt = zones.m_CktNo;
      if (ckt < 0 || ckt >= max) throw CZQError(210, this, "");
      // The entry holds process types 0-15 beside its flags: a wider one
      // would reach the panel as another process with other flags, so it is
      // refused. 255 is a zone whose process the panel did not give, sent
      // back as it came (no process).
      if (zones.m_ProcessType > PROCESS_BITS && zones.m_ProcessType != 0xFF)
        throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("[OutputZones].ProcessType of output zone %d", ckt));
      uint8_t value = zones.m_ProcessType;
      if (zones.m_Silenceable) value |= SILENCEABLE;
      if (zones.m_AuxReset) value |= AUX_RESET;
      image[ckt] = value;
      count = ckt + 1;
    }
  }
  if (EndEntries()) {
    // The end entry needs its own place.
    if (count >= max) throw CZQError(210, this, "");
    image[count++] = 0xFF;
  }
  EndBuild(count);
}

void CZQSCUOptZnProcessInfo::ExtractData() {
  if (!m_bValid) throw CZQError(213, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  const uint8_t* image = GetImage();
  if (!image) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  CSetOutputZones zones;
  const bool any = zones.OpenVersion(m_nJobID, m_nVersionNo, "CktNo") && !zones.IsEOF();
  // An entry per output zone up to the highest and the end entry of the
  // form, as every build gives the table: fewer leave zones without their
  // process, more or an end entry naming one hold a process no zone row
  // can send again.
  int span = 0;
  if (any) {
    zones.MoveLast();
    span = zones.m_CktNo + 1;
  }
  RequireSpanAndEnd(image, span, EndEntries(), 0xFF);
  for (int i = 0; i < span; ++i) {
    const uint8_t value = image[i];
    if (value == 0xFF) continue;
    // A zone without its row changes no other row; an entry with a bit no
    // zone row holds (other than its process, silenceable and auxiliary
    // reset) is one no build sends again.
    if (!zones.FindFirstInt("CktNo", i) || (value & ~(PROCESS_BITS | SILENCEABLE | AUX_RESET)) != 0)
      throw CZQError(216, this, i);
    zones.Edit();
    zones.m_ProcessType = value & PROCESS_BITS;
    zones.m_Silenceable = (value & SILENCEABLE) != 0;
    zones.m_AuxReset = (value & AUX_RESET) != 0;
    zones.Update();
  }
}

void CZQSCUOptZnProcessInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gSCUOptZnProcessInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT SCU_PROCESS_INFO_ENTRY gSCUOptZnProcessInfoDflt[ FCU_MAX_OPT_ZN + 1 ]\n";
  if (m_nEntries == 0) {
    dc << " = { 0 };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries; ++i) dc << ZQFormat("   0x%02X,  // %d\n", m_Image[i], i);
  dc << "   };\n";
}
