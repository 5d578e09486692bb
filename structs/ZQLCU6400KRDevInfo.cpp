/*
 * Converts one loop's device table between the job database and its packed image, in which the
 * entry index is the device address. A build presets the entries, then places the loop's input and
 * output circuits, with the linked device-parameter table turning their parameters into positions.
 * Extraction goes the other way: it finds circuit rows by the number held in each entry and
 * updates them. The link to the parameter table is archived as a list index, so a loaded object
 * must be relinked before it can resolve parameters.
 */
#include "structs/ZQLCU6400KRDevInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetAdvProperties.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQLCUDevCfgParam.h"

ZQ_IMPLEMENT_SERIAL(CZQLCU6400KRDevInfo, CZQLCUDevInfo, CZQStruct::SCHEMA)

namespace {

// The family is the high byte of a device type, so 9 covers the types 2304 to 2559 (0x0900 to
// 0x09FF).
constexpr int kFamilyKR = 9;
constexpr uint16_t kNoValue = 0xFFFF;

// Type 2318 is 0x090E and gives 9. A negative type gives 128 to 255, so it cannot match the
// family.
int Family(int16_t devType) { return (static_cast<uint16_t>(devType) >> 8) & 0xFF; }

}  // namespace

CZQLCU6400KRDevInfo::CZQLCU6400KRDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                                         uint8_t loopIndex, uint8_t loopNo, int32_t firmwareVersion,
                                         CZQLCUDevCfgParam* devParam)
    : CZQLCUDevInfo(jobId, versionNo, productType, cpuNo, loopIndex, loopNo, firmwareVersion),
      m_pDevParam(devParam) {
  ZQASSERT(devParam != nullptr);
}

// The index is archived in place of the pointer, whose address would mean nothing after loading.
// Relink with a nonzero flag must run before storing, or the index written is still -1 or out of
// date.
void CZQLCU6400KRDevInfo::Serialize(CZQObjArchive& ar) {
  CZQLCUDevInfo::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nDevParamIndex;
  } else {
    ar >> m_nDevParamIndex;
  }
}

void CZQLCU6400KRDevInfo::Relink(int flag, const CZQStructList& list) {
  if (flag) {
    m_nDevParamIndex = RelinkIndex(m_pDevParam, list);
    ZQASSERT(m_nDevParamIndex >= 0);
  } else {
    // The cast gives null when the structure at that position is of another type, which the check
    // below refuses. A negative index passes that check, and DevParam then throws if the pointer
    // is null when first needed.
    m_pDevParam = dynamic_cast<CZQLCUDevCfgParam*>(RelinkPointer(m_nDevParamIndex, list));
    // A stored position that names no device-parameter table.
    if (m_nDevParamIndex >= 0 && !m_pDevParam) throw CZQArchiveException(CZQArchiveException::badIndex, GetName());
  }
}

CZQLCUDevCfgParam& CZQLCU6400KRDevInfo::DevParam() const {
  if (!m_pDevParam) {
    ZQVERIFY_FAILED();
    throw CZQError(ZQERR_NO_VALID_DATA, this, "gLCUDevCfgParamTbl");
  }
  return *m_pDevParam;
}

// The index is not checked here: n must lie in 0 to STORAGE_KR - 1.
void CZQLCU6400KRDevInfo::SetEntry(int n, uint16_t circuitWord, uint16_t one, uint16_t zero, uint16_t day,
                                   uint16_t night, uint8_t classA, uint16_t last) {
  LCU_DEVINFO_ENTRY_KR& e = m_EntriesKR[n];
  PutWord(e.m_CktNo, circuitWord);
  PutWord(e.m_One, one);
  PutWord(e.m_Zero, zero);
  PutWord(e.m_DayParam, day);
  PutWord(e.m_NightParam, night);
  e.m_ClassA = classA;
  PutWord(e.m_Last, last);
}

void CZQLCU6400KRDevInfo::BuildData() {
  TraceBuild();
  // The table is marked invalid before anything can throw, so ExtractData refuses one whose build
  // broke off at a missing record or parameter table.
  SetValid(false);
  SetEntryCount(0);
  const int maxEntries = GetMaxEntries();
  // An address without a device keeps this preset. It must be written before the circuits are
  // placed, because the address check is handed the circuit words already in the table.
  for (int n = 0; n < maxEntries; ++n) SetEntry(n, NO_CIRCUIT, kNoValue, kNoValue, kNoValue, kNoValue, 0, kNoValue);

  CSetOptions options;
  // No option is read: opening the recordset only proves that the job version has its record.
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  const auto checkAddr = [&](int16_t devAddr) {
    CheckDeviceAddr(devAddr, maxEntries, [&](int n) { return GetCircuitWord(n); });
  };

  CSetInputCircuits inputs;
  inputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !inputs.IsEOF(); inputs.MoveNext()) {
    if (Family(inputs.m_DevType) != kFamilyKR) continue;
    // The address becomes an array index in SetEntry, so the check comes first.
    checkAddr(inputs.m_DevAddr);
    // Masking keeps the circuit number out of the bits that carry flags such as LED_OFF.
    const auto word = static_cast<uint16_t>((inputs.m_CktNo & CIRCUIT_MASK) | (inputs.m_LEDOff ? LED_OFF : 0));
    // The words 1, 0 and the closing 1 are the same for every device placed, while a free entry
    // holds 0xFFFF in all three.
    SetEntry(inputs.m_DevAddr, word, 1, 0,
             DevParam().GetPropertyPosition(static_cast<uint16_t>(inputs.m_AdvDayParamIdx)),
             DevParam().GetPropertyPosition(static_cast<uint16_t>(inputs.m_AdvNightParamIdx)),
             inputs.m_ClassA ? 1 : 0, 1);
  }
  CSetOutputCircuits outputs;
  outputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !outputs.IsEOF(); outputs.MoveNext()) {
    if (Family(outputs.m_DevType) != kFamilyKR) continue;
    checkAddr(outputs.m_DevAddr);
    const auto word =
        static_cast<uint16_t>((outputs.m_CktNo & CIRCUIT_MASK) | OUTPUT | (outputs.m_LEDOff ? LED_OFF : 0));
    // An output's parameter is found by loop and address, not through its row, and the one value
    // fills both the day and the night word.
    const uint16_t param = DevParam().GetOutputParamIndex(m_nLoopNo, static_cast<uint16_t>(outputs.m_DevAddr));
    SetEntry(outputs.m_DevAddr, word, 1, 0, param, param, outputs.m_ClassA ? 1 : 0, 1);
  }
  EndBuild(maxEntries);
}

void CZQLCU6400KRDevInfo::ExtractData() {
  if (!IsValid()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  CSetAdvProperties properties;
  properties.OpenVersion(m_nJobID, m_nVersionNo);

  CSetInputCircuits inputs;
  // The whole version is opened, not just this loop, and an entry finds its row by circuit number
  // alone.
  inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  CSetOutputCircuits outputs;
  outputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  const int entries = std::min(m_nEntries, STORAGE_KR);
  for (int i = 0; i < entries; ++i) {
    const LCU_DEVINFO_ENTRY_KR& e = m_EntriesKR[i];
    const uint16_t word = GetCircuitWord(i);
    if ((word & CIRCUIT_MASK) == NO_CIRCUIT) continue;
    const int cktNo = word & CIRCUIT_MASK;
    // The OUTPUT bit decides which recordset is searched for the circuit number. A number with no
    // row there ends the extraction with an error that carries the entry index.
    if (word & OUTPUT) {
      if (!outputs.FindFirstInt("CktNo", cktNo)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      outputs.Edit();
      outputs.m_LEDOff = (word & LED_OFF) != 0;
      outputs.Update();
      continue;
    }
    if (!inputs.FindFirstInt("CktNo", cktNo)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
    // This reverses the GetPropertyPosition step of the build: the stored position becomes a
    // property index again.
    const auto dayIndex = static_cast<int16_t>(DevParam().FindPropertyIndex(GetWord(e.m_DayParam)));
    const auto nightIndex = static_cast<int16_t>(DevParam().FindPropertyIndex(GetWord(e.m_NightParam)));
    uint8_t daySens = inputs.m_DaySens, nightSens = inputs.m_NightSens;
    // A sensitivity is replaced by the property's threshold only when the index is positive and
    // its row exists. Otherwise the value already in the circuit row is written back unchanged.
    if (dayIndex > 0 && properties.FindIndex(dayIndex)) daySens = properties.m_Threshold;
    if (nightIndex > 0 && properties.FindIndex(nightIndex)) nightSens = properties.m_Threshold;
    inputs.Edit();
    inputs.m_AdvDayParamIdx = dayIndex;
    inputs.m_AdvNightParamIdx = nightIndex;
    inputs.m_DaySens = daySens;
    inputs.m_NightSens = nightSens;
    inputs.m_ClassA = e.m_ClassA != 0;
    inputs.m_LEDOff = (word & LED_OFF) != 0;
    inputs.Update();
  }
}

void CZQLCU6400KRDevInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  DumpHead(dc, "CFGDFLT LCU_DEVINFO_ENTRY_KR gLCUDevInfoKRDflt", "[LCU_MAX_DEVICES_KR] =\n");
  // The dump runs to the device limit, not the entry count, so free addresses are printed too.
  const int maxEntries = GetMaxEntries();
  std::string line;
  for (int i = 0; i < maxEntries; ++i) {
    const LCU_DEVINFO_ENTRY_KR& e = m_EntriesKR[i];
    // Entries are 13 bytes long, so entry 1 starts at an odd offset and its words are copied out,
    // not read in place. The signed types make a preset of 0xFFFF print as -1.
    uint16_t word;  // the values as they stand in the image
    int16_t one, zero, day, night, last;
    std::memcpy(&word, e.m_CktNo, sizeof word);
    std::memcpy(&one, e.m_One, sizeof one);
    std::memcpy(&zero, e.m_Zero, sizeof zero);
    std::memcpy(&day, e.m_DayParam, sizeof day);
    std::memcpy(&night, e.m_NightParam, sizeof night);
    std::memcpy(&last, e.m_Last, sizeof last);
    // "{ 0x%04X, %2d,  %2d, %2d,  %2d, %d, %2d  }"
    line = "{ 0x";
    ZQAppendHex(line, word, 4);
    line += ", ";
    ZQAppendInt(line, one, 2);
    line += ",  ";
    ZQAppendInt(line, zero, 2);
    line += ", ";
    ZQAppendInt(line, day, 2);
    line += ",  ";
    ZQAppendInt(line, night, 2);
    line += ", ";
    ZQAppendInt(line, e.m_ClassA);
    line += ", ";
    ZQAppendInt(line, last, 2);
    line += i + 1 < maxEntries ? "  }," : "  } ";
    AppendEntryComment(line, i);
    line += '\n';
    dc << line;
  }
  dc << "};";
}

// A table with no entries also counts as holding no circuit.
bool CZQLCU6400KRDevInfo::HoldsNoCircuit() const {
  for (int n = 0; n < m_nEntries && n < STORAGE_KR; ++n)
    if ((GetCircuitWord(n) & CIRCUIT_MASK) != NO_CIRCUIT) return false;
  return true;
}
