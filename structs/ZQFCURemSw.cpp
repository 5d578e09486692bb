#include "structs/ZQFCURemSw.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetSYSSwitchTypes.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCUIptProcessInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQFCURemSw, CZQCPUStruct, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQFCU7000RemSw, CZQFCURemSw, CZQStruct::SCHEMA)
ZQ_IMPLEMENT_SERIAL(CZQFCU640RemSw, CZQFCURemSw, CZQStruct::SCHEMA)

bool CZQFCURemSw::HasImage() const { return ZQSystemTypeFits(m_nProductType, m_nFirmwareVersion, m_nSystemType); }

uint8_t* CZQFCURemSw::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return m_Image;
}

int CZQFCURemSw::GetMaxEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_REM_SW, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit, 0, MAX_ENTRIES);
}

int CZQFCURemSw::GetUsableEntries() const {
  ZQVERIFY_FAILED();
  return 0;
}

void CZQFCURemSw::BuildData() {
  BeginBuild();
  if (m_nSystemType == NO_SYSTEM || m_nFirmwareVersion == NO_FIRMWARE) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  }
  uint8_t* image = GetImage();
  if (!image) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  const int max = GetMaxEntries();
  const int usable = GetUsableEntries();
  for (int i = 0; i < max; ++i) {
    PutWord(image + ENTRY_SIZE * i, 0xFFFF);
    PutWord(image + ENTRY_SIZE * i + 2, 0xFFFF);
  }
  CSetInputCircuits inputs;
  int count = 0;
  if (inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo", "ProcessType = ?", {static_cast<int>(REMOTE_SWITCH)})) {
    for (; !inputs.IsEOF(); inputs.MoveNext(), ++count) {
      if (count >= usable) throw CZQError(214, this, count);
      PutWord(image + ENTRY_SIZE * count, static_cast<uint16_t>(inputs.m_CktNo));
      PutWord(image + ENTRY_SIZE * count + 2, static_cast<uint16_t>(inputs.m_RemoteSw));
    }
  }
  // The end entry: always in the 640 form, in the 7000 form when there is room.
  if (count < max) ++count;
  EndBuild(count);
}

namespace {
// Whether the value is a switch function an input can have (a [SYSSwitchTypes]
// row of SwType 64).
bool IsSwitchFunction(int16_t value) {
  if (value < 0 || value > 255) return false;
  CSetSYSSwitchTypes types;
  types.m_strFilter = ZQFormat("SwType = 64 AND Switch = %d", static_cast<int>(value));
  return types.OpenFiltered() && !types.IsEOF();
}
}  // namespace

void CZQFCURemSw::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(213, this, "");
  const uint8_t* image = GetImage();
  if (!image) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  CSetInputCircuits inputs;
  inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  // A build ends the switches with an end entry unless they fill the table:
  // a shorter list without it is no table of a build.
  bool ended = false;
  for (int i = 0; i < m_nEntries; ++i) {
    const uint16_t ckt = GetWord(image + ENTRY_SIZE * i);
    if (ckt == 0xFFFF) {
      // The end entry is all ones, as a build writes it: a switch word there
      // would be a value no row holds.
      if (GetWord(image + ENTRY_SIZE * i + 2) != 0xFFFF)
        throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("end entry %d with a switch word", i));
      // A build counts the end entry last: entries counted after it are
      // none that a version holds.
      if (i + 1 < m_nEntries)
        throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("%d entries after the end entry", m_nEntries - i - 1));
      ended = true;
      break;
    }
    // A switch whose input is missing changes no other row.
    if (!inputs.FindFirstInt("CktNo", ckt)) throw CZQError(216, this, i);
    // Only a remote-switch input has a switch value a build sends; another
    // input named here would keep a value no build gives back.
    if (inputs.m_ProcessType != REMOTE_SWITCH)
      throw CZQError(ZQERR_INVALID_VALUE, this, ZQFormat("input %d is no remote switch", static_cast<int>(ckt)));
    inputs.Edit();
    inputs.m_RemoteSw = static_cast<int16_t>(GetWord(image + ENTRY_SIZE * i + 2));
    // The word names the input's switch function: a value that is none is
    // refused as it stands, never taken for another function.
    if (const int16_t value = inputs.m_RemoteSw; !IsSwitchFunction(value)) {
      inputs.CancelUpdate();
      throw CZQError(ZQERR_INVALID_VALUE, this,
                     ZQFormat("RemoteSw %d of input %d", static_cast<int>(static_cast<uint16_t>(value)),
                              static_cast<int>(ckt)));
    }
    inputs.Update();
  }
  if (!ended && m_nEntries < GetMaxEntries()) throw CZQError(ZQERR_INVALID_VALUE, this, "no end entry");
}

void CZQFCURemSw::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gFCURemSwDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT FCU_REMSW_ENTRY gFCURemSwDflt[ MAX_REM_SW ]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries; ++i) {
    uint16_t ckt, value;  // as they stand in the image
    std::memcpy(&ckt, m_Image + ENTRY_SIZE * i, sizeof ckt);
    std::memcpy(&value, m_Image + ENTRY_SIZE * i + 2, sizeof value);
    dc << ZQFormat("   { 0x%04X, %6d },  // %d\n", ckt, value, i);
  }
  dc << "   };";
}
