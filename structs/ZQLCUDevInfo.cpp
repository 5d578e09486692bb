#include "structs/ZQLCUDevInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetSYSDevLevels.h"
#include "products/ZQProductLimits.h"
#include "resources/ZQStringIds.h"

ZQ_IMPLEMENT_SERIAL(CZQLCUDevInfo, CZQLoopStruct, CZQStruct::SCHEMA)

namespace {

constexpr int kFamilyCP = 1;
constexpr int kLowestLevel = 10;
constexpr int kHighestLevel = 29;

int Family(int16_t devType) { return (static_cast<uint16_t>(devType) >> 8) & 0xFF; }

}  // namespace

CZQLCUDevInfo::CZQLCUDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t cpuNo,
                             uint8_t loopIndex, uint8_t loopNo, int32_t firmwareVersion)
    : CZQLoopStruct(jobId, versionNo, productType, firmwareVersion, NO_SYSTEM) {
  m_nCPUNo = cpuNo;
  m_nLoopIndex = loopIndex;
  m_nLoopNo = loopNo;
}

int CZQLCUDevInfo::GetDeviceLimit(int storage) const {
  const int limit = CZQProductLimits::GetProductLimit(ZQLimit::LCU_MAX_DEVICES_KR, m_nProductType,
                                                      theApp.GetJob().GetSystemType(), m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit) || limit > storage) return storage;
  return std::max(limit, 0);
}

int CZQLCUDevInfo::GetMaxEntries() const { return GetDeviceLimit(STORAGE); }

void CZQLCUDevInfo::CheckRecordHeader() const { RequireLimits(theApp.GetJob().GetSystemType()); }

void CZQLCUDevInfo::SetEntry(int n, uint16_t circuitWord, uint8_t day, uint8_t night) {
  PutWord(m_Entries[n].m_CktNo, circuitWord);
  m_Entries[n].m_DaySens = day;
  m_Entries[n].m_NightSens = night;
}

void CZQLCUDevInfo::TraceBuild() const {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d, LoopIndex = %d, LoopNo = %d\n", GetName().c_str(),
               m_nCPUNo, m_nLoopIndex, m_nLoopNo);
}

void ZQRequireFreeAddress(const CZQStruct* table, int devAddr, bool taken) {
  if (taken) throw CZQError(ZQERR_INVALID_VALUE, table, ZQFormat("DevAddr %d of two devices", devAddr));
}

void CZQLCUDevInfo::CheckDeviceAddr(int16_t devAddr, int entries,
                                    const std::function<uint16_t(int)>& circuitWord) const {
  // A negative address names no entry: refused like one past the table.
  if (devAddr < 0 || devAddr >= entries) throw CZQError(ZQERR_INVALID_VALUE, this, "DevAddr");
  ZQRequireFreeAddress(this, devAddr, (circuitWord(devAddr) & CIRCUIT_MASK) != NO_CIRCUIT);
}

void CZQLCUDevInfo::BuildData() {
  TraceBuild();
  SetValid(false);
  SetEntryCount(0);
  const int maxEntries = GetMaxEntries();
  for (int n = 0; n < maxEntries; ++n) SetEntry(n, NO_CIRCUIT, 0, 0);

  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  if (m_nLoopNo == 1) CheckClipScanTime();

  const auto checkAddr = [&](int16_t devAddr) {
    CheckDeviceAddr(devAddr, maxEntries, [&](int n) { return GetCircuitWord(n); });
  };
  CSetInputCircuits inputs;
  inputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !inputs.IsEOF(); inputs.MoveNext()) {
    if (Family(inputs.m_DevType) != kFamilyCP) continue;
    checkAddr(inputs.m_DevAddr);
    uint8_t day = 0, night = 0;
    if (inputs.HasDevLevelsInVersion(inputs.m_DevType, m_nJobID, m_nVersionNo)) {
      day = inputs.m_DaySens;
      night = inputs.m_NightSens;
      if (day < kLowestLevel || day > kHighestLevel || night < kLowestLevel || night > kHighestLevel)
        throw CZQError(ZQERR_INVALID_VALUE, this, "DaySens/NightSens");
    }
    const auto word = static_cast<uint16_t>((inputs.m_CktNo & CIRCUIT_MASK) | (inputs.m_LEDOff ? LED_OFF : 0));
    SetEntry(inputs.m_DevAddr, word, day, night);
  }
  CSetOutputCircuits outputs;
  outputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !outputs.IsEOF(); outputs.MoveNext()) {
    if (Family(outputs.m_DevType) != kFamilyCP) continue;
    checkAddr(outputs.m_DevAddr);
    const auto word =
        static_cast<uint16_t>((outputs.m_CktNo & CIRCUIT_MASK) | OUTPUT | (outputs.m_LEDOff ? LED_OFF : 0));
    SetEntry(outputs.m_DevAddr, word, 0, 0);
  }
  EndBuild(maxEntries);
}

void CZQLCUDevInfo::CheckClipScanTime() {
  theApp.Trace("Checking DAVO Device Scan time...\n");
  CSetLoopConfig loops;
  loops.OpenVersion(m_nJobID, m_nVersionNo, "LoopNo");
  for (; !loops.IsEOF(); loops.MoveNext()) {
    if ((loops.m_LoopType != 7 && loops.m_LoopType != 8) || loops.m_APStartAddr <= 0) continue;
    if (CalcClipPollConstant(loops.m_LoopNo, loops.m_APStartAddr) > MAX_POLL_CONSTANT) {
      theApp.MessageBoxId(ZQ_IDS_TOO_MANY_DAVO, ZQ_MB_OK);
      return;
    }
  }
}

double CZQLCUDevInfo::CalcClipPollConstant(uint8_t loopNo, int16_t apStartAddr) {
  theApp.Trace("Calcuating DAVO Device Poll constant for \"%s\"  CPUNo = %d, LoopIndex = %d, LoopNo = %d",
               GetName().c_str(), m_nCPUNo, m_nLoopIndex, loopNo);
  double sum = 0.0;
  int devices = 0;
  CSetInputCircuits inputs;
  inputs.OpenLoop(m_nJobID, m_nVersionNo, loopNo, "CktNo");
  for (; !inputs.IsEOF(); inputs.MoveNext()) {
    if (Family(inputs.m_DevType) != kFamilyCP) continue;
    ++devices;
    switch (inputs.m_ProcessType) {
      case 2: case 8: case 9: case 10: sum += 1.0 / 3.0; break;
      case 5: sum += 0.2; break;
      case 0: case 1: case 3: case 4: case 6: case 7: sum += 0.125; break;
      // A process type without a weight of its own (tamper, heat alarm) is a
      // device the user may put on the loop: counted, nothing added.
      default:
        theApp.Trace("CalcClipPollConstant: CktNo %d, no weight for input ProcessType %d\n", inputs.m_CktNo,
                     inputs.m_ProcessType);
        break;
    }
  }
  CSetOutputCircuits outputs;
  outputs.OpenLoop(m_nJobID, m_nVersionNo, loopNo, "CktNo");
  for (; !outputs.IsEOF(); outputs.MoveNext()) {
    if (Family(outputs.m_DevType) != kFamilyCP) continue;
    ++devices;
    if (outputs.m_ProcessType >= 12 && outputs.m_ProcessType <= 15) {
      sum += 0.0125;
    } else {
      theApp.Trace("CalcClipPollConstant: CktNo %d, no weight for output ProcessType %d\n", outputs.m_CktNo,
                   outputs.m_ProcessType);
    }
  }
  const double constant = ((2.0 * apStartAddr - devices) / 120.0 + sum) * 80.0;
  theApp.Trace(" Polling costant = %.5f\n", constant);
  return constant;
}

void CZQLCUDevInfo::ExtractData() {
  if (!IsValid()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CSetOptions options;
  if (!options.OpenVersion(m_nJobID, m_nVersionNo)) throw CZQError(ZQERR_NO_JOB_RECORDS, this, "Options");
  CSetSYSDevLevels levels;
  levels.OpenLevels(options.m_DevParamType, options.m_DriftComp);
  const bool direct = m_nProductType >= 2 && m_nProductType <= 6;

  CSetInputCircuits inputs;
  inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  CSetOutputCircuits outputs;
  outputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  const int entries = std::min(m_nEntries, STORAGE);
  const uint8_t owner = OwnerLoop(entries, inputs, outputs);
  // An entry is the device at its address: it names a device of this
  // protocol that stands on the table's loop at that address, as a build
  // of the version places it. Any other circuit (the same one at two
  // addresses, one of another loop) would be sent back elsewhere or not
  // at all.
  const auto isHere = [&](uint8_t loopNo, int16_t devAddr, int16_t devType, int i) {
    return loopNo == owner && devAddr == i && Family(devType) == kFamilyCP;
  };
  for (int i = 0; i < entries; ++i) {
    const uint16_t word = GetCircuitWord(i);
    // An address without a device holds the preset alone: a build gives
    // nothing else.
    if ((word & CIRCUIT_MASK) == NO_CIRCUIT) {
      if (word != NO_CIRCUIT || m_Entries[i].m_DaySens != 0 || m_Entries[i].m_NightSens != 0)
        throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      continue;
    }
    const int cktNo = word & CIRCUIT_MASK;
    if (word & OUTPUT) {
      if (!outputs.FindFirstInt("CktNo", cktNo)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      if (!isHere(outputs.m_LoopNo, outputs.m_DevAddr, outputs.m_DevType, i)) throw Disagreement(true, i);
      // An output has no sensitivity: a build sends 0 for both.
      if (m_Entries[i].m_DaySens != 0 || m_Entries[i].m_NightSens != 0)
        throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      outputs.Edit();
      outputs.m_LEDOff = (word & LED_OFF) != 0;
      outputs.Update();
      continue;
    }
    if (!inputs.FindFirstInt("CktNo", cktNo)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
    if (!isHere(inputs.m_LoopNo, inputs.m_DevAddr, inputs.m_DevType, i)) throw Disagreement(false, i);
    // The levels a build sends: 10 to 29 for a device type with levels,
    // 0 for one without. Any other byte would be held by the row and never
    // sent again, or make a version no build takes. The type came from the
    // circuit table, so the refusal names both.
    if (direct) {
      const uint8_t day = m_Entries[i].m_DaySens, night = m_Entries[i].m_NightSens;
      const bool sent = inputs.HasDevLevelsInVersion(inputs.m_DevType, m_nJobID, m_nVersionNo)
                            ? day >= kLowestLevel && day <= kHighestLevel && night >= kLowestLevel &&
                                  night <= kHighestLevel
                            : day == 0 && night == 0;
      if (!sent) throw Disagreement(false, i);
    }
    inputs.Edit();
    if (direct) {
      inputs.m_DaySens = m_Entries[i].m_DaySens;
      inputs.m_NightSens = m_Entries[i].m_NightSens;
      inputs.m_LEDOff = (word & LED_OFF) != 0;
    } else {
      inputs.m_DaySens = levels.GetMaxLevel(inputs.m_DevType, m_Entries[i].m_DaySens * 10);
      inputs.m_NightSens = levels.GetMaxLevel(inputs.m_DevType, m_Entries[i].m_NightSens * 10);
    }
    inputs.Update();
  }
  CheckPolled(owner, kFamilyCP, entries, [&](int n) { return GetCircuitWord(n); });
}

void CZQLCUDevInfo::CheckPolled(uint8_t loopNo, int family, int entries,
                                const std::function<uint16_t(int)>& circuitWord) const {
  // A table that does not name a device of the loop at its address polls no
  // device there, and a build of the version would.
  const auto check = [&](int16_t devAddr, int cktNo, bool output) {
    if (devAddr < 0 || devAddr >= entries) throw Disagreement(output, devAddr, ZQERR_PAST_END);
    const uint16_t word = circuitWord(devAddr);
    if ((word & CIRCUIT_MASK) != cktNo || ((word & OUTPUT) != 0) != output) throw Disagreement(output, devAddr);
  };
  CSetInputCircuits inputs;
  inputs.OpenLoop(m_nJobID, m_nVersionNo, loopNo, "CktNo");
  for (; !inputs.IsEOF(); inputs.MoveNext())
    if (Family(inputs.m_DevType) == family) check(inputs.m_DevAddr, inputs.m_CktNo, false);
  CSetOutputCircuits outputs;
  outputs.OpenLoop(m_nJobID, m_nVersionNo, loopNo, "CktNo");
  for (; !outputs.IsEOF(); outputs.MoveNext())
    if (Family(outputs.m_DevType) == family) check(outputs.m_DevAddr, outputs.m_CktNo, true);
}

CZQError CZQLCUDevInfo::Disagreement(bool output, int at, int code) const {
  return CZQError(code, CZQError::SourceLocation(this) + " and " + (output ? "gSCUOptDevInfo" : "gSCUIptDevInfo"), at);
}

uint8_t CZQLCUDevInfo::OwnerLoop(int entries, CSetInputCircuits& inputs, CSetOutputCircuits& outputs) const {
  const auto hasDevices = [&](uint8_t loopNo) {
    CSetInputCircuits i;
    i.OpenLoop(m_nJobID, m_nVersionNo, loopNo, "CktNo");
    for (; !i.IsEOF(); i.MoveNext())
      if (Family(i.m_DevType) == kFamilyCP) return true;
    CSetOutputCircuits o;
    o.OpenLoop(m_nJobID, m_nVersionNo, loopNo, "CktNo");
    for (; !o.IsEOF(); o.MoveNext())
      if (Family(o.m_DevType) == kFamilyCP) return true;
    return false;
  };
  if (hasDevices(m_nLoopNo)) return m_nLoopNo;
  // A loop without devices of this protocol shares its table's id with a
  // loop of another type on its CPU, whose table the panel kept under the
  // id and gave to both: the table is that loop's, named by the loop of
  // the first device it names, on this CPU.
  for (int i = 0; i < entries; ++i) {
    const uint16_t word = GetCircuitWord(i);
    if ((word & CIRCUIT_MASK) == NO_CIRCUIT) continue;
    const int cktNo = word & CIRCUIT_MASK;
    const bool found = (word & OUTPUT) ? outputs.FindFirstInt("CktNo", cktNo) : inputs.FindFirstInt("CktNo", cktNo);
    if (!found) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
    const uint8_t loopNo = (word & OUTPUT) ? outputs.m_LoopNo : inputs.m_LoopNo;
    CSetLoopConfig loops;
    loops.OpenVersion(m_nJobID, m_nVersionNo, "LoopNo");
    if (!loops.FindFirstInt("LoopNo", loopNo) || loops.m_CPUNo != m_nCPUNo)
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
    return loopNo;
  }
  return m_nLoopNo;
}

void CZQLCUDevInfo::DumpHead(CZQDumpFile& dc, const char* declaration, const char* bound) const {
  dc << ZQFormat("// CPUNo = %d, LoopIdx = %d, LoopNo = %d", m_nCPUNo, m_nLoopIndex, m_nLoopNo) << "\n";
  // Named by the loop number: loops of different kinds on one CPU share
  // loop indexes, and every table of the file needs a name of its own.
  dc << declaration << ZQFormat("%d", m_nLoopNo) << bound << "{\n";
}

void CZQLCUDevInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  DumpHead(dc, "CFGDFLT LCU_DEVINFO_ENTRY_CP gLCUDevInfoCPDflt", "[LCU_MAX_DEVICES_AP] =\n");
  const int maxEntries = GetMaxEntries();
  std::string line;
  for (int i = 0; i < maxEntries; ++i) {
    uint16_t word;  // as it stands in the image
    std::memcpy(&word, m_Entries[i].m_CktNo, sizeof word);
    // "{ 0x%04X, %2d,  %2d }"
    line = "{ 0x";
    ZQAppendHex(line, word, 4);
    line += ", ";
    ZQAppendInt(line, m_Entries[i].m_DaySens, 2);
    line += ",  ";
    ZQAppendInt(line, m_Entries[i].m_NightSens, 2);
    line += i + 1 < maxEntries ? " }," : " } ";
    AppendEntryComment(line, i);
    line += '\n';
    dc << line;
  }
  dc << "};";
}

bool CZQLCUDevInfo::HoldsNoCircuit() const {
  for (int n = 0; n < m_nEntries && n < STORAGE; ++n)
    if ((GetCircuitWord(n) & CIRCUIT_MASK) != NO_CIRCUIT) return false;
  return true;
}
