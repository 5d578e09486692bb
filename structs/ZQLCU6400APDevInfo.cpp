#include "structs/ZQLCU6400APDevInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetSYSCktLevels.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQLCUDevCfgParam.h"
#include "structs/ZQDumpText.h"

ZQ_IMPLEMENT_SERIAL(CZQLCU6400APDevInfo, CZQLCUDevInfo, CZQStruct::SCHEMA)

namespace {

constexpr int kFamilyAP = 9;
constexpr int kRawSensType = 2317;
constexpr uint16_t kNoValue = 0xFFFF;

int Family(int16_t devType) { return (static_cast<uint16_t>(devType) >> 8) & 0xFF; }

bool TakesLevels(int devType) {
  switch (devType) {
    case 2304: case 2305: case 2312: case 2321: case 2324: case 2325: return true;
    default: return false;
  }
}

bool TakesClassAOption(int devType) { return devType == 2309 || devType == 2310 || devType == 2315; }

}  // namespace

CZQLCU6400APDevInfo::CZQLCU6400APDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                         uint8_t loopIndex, uint8_t loopNo, int32_t firmwareVersion,
                                         CZQLCUDevCfgParam* devParam)
    : CZQLCUDevInfo(jobId, versionNo, productType, cpuNo, loopIndex, loopNo, firmwareVersion),
      m_pDevParam(devParam) {
  ZQASSERT(devParam != nullptr);
}

void CZQLCU6400APDevInfo::Serialize(CZQObjArchive& ar) {
  CZQLCUDevInfo::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nDevParamIndex;
  } else {
    ar >> m_nDevParamIndex;
  }
}

void CZQLCU6400APDevInfo::Relink(int flag, const CZQStructList& list) {
  if (flag) {
    m_nDevParamIndex = RelinkIndex(m_pDevParam, list);
    ZQASSERT(m_nDevParamIndex >= 0);
  } else {
    m_pDevParam = dynamic_cast<CZQLCUDevCfgParam*>(RelinkPointer(m_nDevParamIndex, list));
    // A stored position that names no device-parameter table.
    if (m_nDevParamIndex >= 0 && !m_pDevParam) throw CZQArchiveException(CZQArchiveException::badIndex, GetName());
  }
}

CZQLCUDevCfgParam& CZQLCU6400APDevInfo::DevParam() const {
  if (!m_pDevParam) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "gLCUDevCfgParamTbl");
  }
  return *m_pDevParam;
}

int CZQLCU6400APDevInfo::GetMaxEntries() const {
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::LCU_MAX_DEVICES_AP, m_nProductType,
                                                      theApp.GetJob().GetSystemType(), m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit) || limit > STORAGE_AP) return STORAGE_AP;
  return std::max(limit, 0);
}

void CZQLCU6400APDevInfo::SetEntry(int n, uint16_t circuitWord, uint16_t day, uint16_t night, uint8_t classA,
                                   uint16_t primDevAddr) {
  LCU_DEVINFO_ENTRY_AP& e = m_EntriesAP[n];
  PutWord(e.m_CktNo, circuitWord);
  PutWord(e.m_DaySens, day);
  PutWord(e.m_NightSens, night);
  e.m_ClassA = classA;
  PutWord(e.m_PrimDevAddr, primDevAddr);
}

void CZQLCU6400APDevInfo::BuildData() {
  TraceBuild();
  SetValid(false);
  SetEntryCount(0);
  const int maxEntries = GetMaxEntries();
  for (int n = 0; n < maxEntries; ++n) SetEntry(n, NO_CIRCUIT, kNoValue, kNoValue, 0, kNoValue);

  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  CSetSYSCktLevels levels;
  const auto checkAddr = [&](int16_t devAddr) {
    CheckDeviceAddr(devAddr, maxEntries, [&](int n) { return GetCircuitWord(n); });
  };
  // Only the sensitivities of the devices that have them are sent: those
  // the extraction reads back (a value stored for another device, which no
  // view shows, would reach the panel and never come back).
  const auto sensValue = [&](int devType, uint8_t sens) -> uint16_t {
    if (sens == 0) return kNoValue;
    if (devType == kRawSensType) return sens;
    if (!TakesLevels(devType)) return kNoValue;
    return static_cast<uint16_t>(levels.GetValue(sens));
  };

  CSetInputCircuits inputs;
  inputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !inputs.IsEOF(); inputs.MoveNext()) {
    if (Family(inputs.m_DevType) != kFamilyAP) continue;
    checkAddr(inputs.m_DevAddr);
    const auto word = static_cast<uint16_t>((inputs.m_CktNo & CIRCUIT_MASK) | (inputs.m_LEDOff ? LED_OFF : 0));
    SetEntry(inputs.m_DevAddr, word, sensValue(inputs.m_DevType, inputs.m_DaySens),
             sensValue(inputs.m_DevType, inputs.m_NightSens), inputs.m_ClassA ? 1 : 0,
             static_cast<uint16_t>(inputs.m_PrimDevAddr));
  }
  CSetOutputCircuits outputs;
  outputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !outputs.IsEOF(); outputs.MoveNext()) {
    if (Family(outputs.m_DevType) != kFamilyAP) continue;
    checkAddr(outputs.m_DevAddr);
    const auto word =
        static_cast<uint16_t>((outputs.m_CktNo & CIRCUIT_MASK) | OUTPUT | (outputs.m_LEDOff ? LED_OFF : 0));
    const uint16_t param = DevParam().GetOutputParamIndex(m_nLoopNo, static_cast<uint16_t>(outputs.m_DevAddr));
    SetEntry(outputs.m_DevAddr, word, param, param, outputs.m_ClassA ? 1 : 0,
             static_cast<uint16_t>(outputs.m_PrimDevAddr));
  }
  EndBuild(maxEntries);
}

void CZQLCU6400APDevInfo::ExtractData() {
  if (!IsValid()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  CSetSYSCktLevels levels;

  CSetInputCircuits inputs;
  inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  CSetOutputCircuits outputs;
  outputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  const int entries = std::min(m_nEntries, STORAGE_AP);
  // An entry is the device at its address: it names a device of this
  // protocol that stands at that address, as a build places it. Its loop is
  // not asked: the panel keeps one table under the id of two loops of
  // other types on one CPU, and the build of the version refuses those.
  const auto isHere = [&](int16_t devAddr, int16_t devType, int i) {
    return devAddr == i && Family(devType) == kFamilyAP;
  };
  // A sensitivity word a build sends for an input of the type: "no value",
  // or the value of a level (the raw value 1 to 255 for the raw type).
  const auto isSent = [&](int devType, uint16_t value) {
    if (value == kNoValue) return true;
    if (devType == kRawSensType) return value >= 1 && value <= 255;
    if (!TakesLevels(devType)) return false;
    try {
      return static_cast<uint16_t>(levels.GetValue(levels.GetLevel(value))) == value;
    } catch (const CZQError&) {
      return false;
    }
  };
  for (int i = 0; i < entries; ++i) {
    const LCU_DEVINFO_ENTRY_AP& e = m_EntriesAP[i];
    const uint16_t word = GetCircuitWord(i);
    // An address without a device holds the preset alone: a build gives
    // nothing else.
    if ((word & CIRCUIT_MASK) == NO_CIRCUIT) {
      if (word != NO_CIRCUIT || GetWord(e.m_DaySens) != kNoValue || GetWord(e.m_NightSens) != kNoValue ||
          e.m_ClassA != 0 || GetWord(e.m_PrimDevAddr) != kNoValue)
        throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      continue;
    }
    const int cktNo = word & CIRCUIT_MASK;
    const auto primDevAddr = static_cast<int16_t>(GetWord(e.m_PrimDevAddr));
    // The Class A byte is a flag of the circuit row: a build sends 0 or 1.
    if (e.m_ClassA > 1) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
    if (word & OUTPUT) {
      if (outputs.FindFirstInt("CktNo", cktNo) && !isHere(outputs.m_DevAddr, outputs.m_DevType, i))
        throw Disagreement(true, i);
      // An output's two words are the parameter index the device-parameter
      // table holds for its address.
      const uint16_t param = DevParam().GetOutputParamIndex(m_nLoopNo, static_cast<uint16_t>(i));
      if (GetWord(e.m_DaySens) != param || GetWord(e.m_NightSens) != param)
        throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      if (!outputs.FindFirstInt("CktNo", cktNo)) {
        theApp.Trace("CktNo = %i, MaxEntries = \n", cktNo);
        theApp.Trace("CFGDFLT LCU_DEVINFO_ENTRY_AP gLCUDevInfoAPDflt[LCU_MAX_DEVICES_AP] =\n");
        theApp.Trace("{\n");
        for (int n = 0; n < entries; ++n)
          theApp.Trace("%s%s\n", EntryText(n).c_str(), ZQFormat(EntryComment(n), n).c_str());
        theApp.Trace("};");
        throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      }
      outputs.Edit();
      outputs.m_PrimDevAddr = primDevAddr;
      outputs.m_LEDOff = (word & LED_OFF) != 0;
      // A build sends an output's Class A as it sends an input's: it comes
      // back the same way, or an output wired Class A would lose it.
      outputs.m_ClassA = e.m_ClassA != 0;
      outputs.Update();
      const int devType = outputs.m_DevType;
      if (devType >= 2318 && devType <= 2320 &&
          inputs.FindFirstInt("LoopNo", outputs.m_LoopNo, "DevAddr", primDevAddr)) {
        inputs.Edit();
        inputs.m_DevOptions = static_cast<uint8_t>(devType - 2317);
        inputs.Update();
      }
      continue;
    }
    if (!inputs.FindFirstInt("CktNo", cktNo)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
    if (!isHere(inputs.m_DevAddr, inputs.m_DevType, i)) throw Disagreement(false, i);
    const uint16_t day = GetWord(e.m_DaySens), night = GetWord(e.m_NightSens);
    const int devType = inputs.m_DevType;
    // The type came from the circuit table: where it takes no such word,
    // either table may be at fault.
    if (!isSent(devType, day) || !isSent(devType, night)) throw Disagreement(false, i);
    uint8_t daySens = inputs.m_DaySens, nightSens = inputs.m_NightSens;
    if (TakesLevels(devType)) {
      // A detector without a sensitivity (0) is sent as "no value", which
      // reads back as 0: no level stands for it.
      daySens = day == kNoValue ? 0 : levels.GetLevel(day);
      nightSens = night == kNoValue ? 0 : levels.GetLevel(night);
    } else if (devType == kRawSensType) {
      daySens = static_cast<uint8_t>(day);
      nightSens = static_cast<uint8_t>(night);
    }
    inputs.Edit();
    inputs.m_DaySens = daySens;
    inputs.m_NightSens = nightSens;
    inputs.m_ClassA = e.m_ClassA != 0;
    if (TakesClassAOption(devType) && e.m_ClassA != 0) inputs.m_DevOptions = 1;
    inputs.m_PrimDevAddr = primDevAddr;
    inputs.m_LEDOff = (word & LED_OFF) != 0;
    inputs.Update();
  }
  // Every device of the protocol on the table's loop is at its address.
  CheckPolled(m_nLoopNo, kFamilyAP, entries, [&](int n) { return GetCircuitWord(n); });
}

std::string CZQLCU6400APDevInfo::EntryText(int n) const {
  const LCU_DEVINFO_ENTRY_AP& e = m_EntriesAP[n];
  uint16_t word, prim;  // as they stand in the image
  int16_t day, night;
  std::memcpy(&word, e.m_CktNo, sizeof word);
  std::memcpy(&day, e.m_DaySens, sizeof day);
  std::memcpy(&night, e.m_NightSens, sizeof night);
  std::memcpy(&prim, e.m_PrimDevAddr, sizeof prim);
  // "{ 0x%04X, %2d,  %2d, %d, 0x%04X }"
  std::string text = "{ 0x";
  ZQAppendHex(text, word, 4);
  text += ", ";
  ZQAppendInt(text, day, 2);
  text += ",  ";
  ZQAppendInt(text, night, 2);
  text += ", ";
  ZQAppendInt(text, e.m_ClassA);
  text += ", 0x";
  ZQAppendHex(text, prim, 4);
  text += " }";
  return text;
}

void CZQLCU6400APDevInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  DumpHead(dc, "CFGDFLT LCU_DEVINFO_ENTRY_AP gLCUDevInfoAPDflt", "[LCU_MAX_DEVICES_AP] =\n");
  const int maxEntries = GetMaxEntries();
  std::string line;
  for (int i = 0; i < maxEntries; ++i) {
    line = EntryText(i);
    line += i + 1 < maxEntries ? "," : " ";
    AppendEntryComment(line, i);
    line += '\n';
    dc << line;
  }
  dc << "};";
}

bool CZQLCU6400APDevInfo::HoldsNoCircuit() const {
  for (int n = 0; n < m_nEntries && n < STORAGE_AP; ++n)
    if ((GetCircuitWord(n) & CIRCUIT_MASK) != NO_CIRCUIT) return false;
  return true;
}
