/*
 * Converts one loop's devices between the database's circuit rows and a table of entries indexed
 * by device address. Building clears the table, then places the loop's input circuits and after
 * them its output circuits, each at its address minus one. Extracting goes the other way: it finds
 * each entry's row by circuit number and writes back only sensitivities and options. Both
 * directions rely on the same circuit word, where the OUTPUT flag tells which recordset the number
 * belongs to.
 */
#include "structs/ZQALUDevInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "products/ZQProductLimits.h"
#include "structs/ZQLCUDevInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQALUDevInfo, CZQLoopStruct, CZQStruct::SCHEMA)

namespace {

constexpr int kFamilyALU = 6;
constexpr int kRateOfRiseType = 0x603;
constexpr int kLowestLevel = 10;
constexpr int kHighestLevel = 29;

// The family is the high byte of the device type: 0x603 gives 6.
int Family(int16_t devType) { return (static_cast<uint16_t>(devType) >> 8) & 0xFF; }
bool TakesClassA(int devType) { return devType == 0x605 || devType == 0x606; }

}  // namespace

CZQALUDevInfo::CZQALUDevInfo(int16_t jobId, int16_t versionNo, uint16_t productType, uint8_t systemType,
                             uint8_t cpuNo, uint8_t loopIndex, uint8_t loopNo, int32_t firmwareVersion)
    : CZQLoopStruct(jobId, versionNo, productType, firmwareVersion, systemType) {
  m_nCPUNo = cpuNo;
  m_nLoopIndex = loopIndex;
  m_nLoopNo = loopNo;
}

int CZQALUDevInfo::GetMaxEntries() const {
  ZQASSERT(m_nSystemType != NO_SYSTEM);
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE);
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::ALU_MAX_DEVICES, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  // NO_LIMIT is -1, which the max below would turn into an empty table, so it has to be caught
  // first.
  if (CZQProductLimits::IsNoLimit(limit) || limit > STORAGE) return STORAGE;
  return std::max(limit, 0);
}

void CZQALUDevInfo::SetEntry(int n, uint16_t circuitWord, uint8_t day, uint8_t night, uint8_t options) {
  PutWord(m_Entries[n].m_CktNo, circuitWord);
  m_Entries[n].m_DaySens = day;
  m_Entries[n].m_NightSens = night;
  m_Entries[n].m_Options = options;
}

void CZQALUDevInfo::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d, LoopIndex = %d, LoopNo = %d\n", GetName().c_str(),
               m_nCPUNo, m_nLoopIndex, m_nLoopNo);
  // Marked invalid first, so a throw part-way through does not leave a half-filled table looking
  // valid.
  SetValid(false);
  SetEntryCount(0);
  const int maxEntries = GetMaxEntries();
  // Every entry must start as NO_CIRCUIT, because the duplicate address check below takes anything
  // else as occupied.
  for (int n = 0; n < maxEntries; ++n) SetEntry(n, NO_CIRCUIT, 0, 0, 0);

  const auto checkDevice = [&](int16_t devType, int16_t devAddr) {
    if (Family(devType) != kFamilyALU) throw CZQError(ZQERR_INVALID_VALUE, this, "DevType");
    // Address 0 and negative addresses name no entry: refused like one past the table.
    if (devAddr < 1 || devAddr > maxEntries) throw CZQError(ZQERR_INVALID_VALUE, this, "DevAddr");
    // Inputs and outputs share one address range, so this also catches an output placed on an
    // input's address.
    ZQRequireFreeAddress(this, devAddr, (GetCircuitWord(devAddr - 1) & CIRCUIT_MASK) != NO_CIRCUIT);
  };
  CSetInputCircuits inputs;
  inputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !inputs.IsEOF(); inputs.MoveNext()) {
    checkDevice(inputs.m_DevType, inputs.m_DevAddr);
    uint8_t day = 0, night = 0;
    // A device type without levels in this version keeps 0 for both sensitivities and skips the
    // range check; otherwise both must lie within 10 to 29.
    if (inputs.HasDevLevelsInVersion(inputs.m_DevType, m_nJobID, m_nVersionNo)) {
      day = inputs.m_DaySens;
      night = inputs.m_NightSens;
      if (day < kLowestLevel || day > kHighestLevel || night < kLowestLevel || night > kHighestLevel)
        throw CZQError(ZQERR_INVALID_VALUE, this, "DaySens/NightSens");
    }
    uint8_t options = 0;
    // The options byte depends on the device type: rate of rise for 0x603, class A for 0x605 and
    // 0x606, and 0 for the rest.
    if (inputs.m_DevType == kRateOfRiseType) options = inputs.m_RateOfRise ? 1 : 0;
    else if (TakesClassA(inputs.m_DevType)) options = inputs.m_ClassA ? 1 : 0;
    SetEntry(inputs.m_DevAddr - 1, static_cast<uint16_t>(inputs.m_CktNo & CIRCUIT_MASK), day, night, options);
  }
  CSetOutputCircuits outputs;
  outputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !outputs.IsEOF(); outputs.MoveNext()) {
    checkDevice(outputs.m_DevType, outputs.m_DevAddr);
    // Outputs have no sensitivities, and their class A setting is stored whatever the device type.
    SetEntry(outputs.m_DevAddr - 1, static_cast<uint16_t>((outputs.m_CktNo & CIRCUIT_MASK) | OUTPUT), 0, 0,
             outputs.m_ClassA ? 1 : 0);
  }
  EndBuild(maxEntries);
}

void CZQALUDevInfo::ExtractData() {
  if (!IsValid()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CSetInputCircuits inputs;
  // Rows are opened for the whole version, not just this loop, since entries are matched by
  // circuit number alone.
  inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  CSetOutputCircuits outputs;
  outputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  // Bounded by the storage as well, so a larger entry count cannot read past m_Entries.
  const int entries = std::min(m_nEntries, STORAGE);
  for (int i = 0; i < entries; ++i) {
    const uint16_t word = GetCircuitWord(i);
    if ((word & CIRCUIT_MASK) == NO_CIRCUIT) continue;
    const int cktNo = word & CIRCUIT_MASK;
    const ALU_DEVINFO_ENTRY& e = m_Entries[i];
    if (word & OUTPUT) {
      // An entry naming a circuit the version does not have stops the extraction, reporting the
      // entry's index.
      if (!outputs.FindFirstInt("CktNo", cktNo)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
      outputs.Edit();
      outputs.m_ClassA = e.m_Options != 0;
      outputs.Update();
      continue;
    }
    if (!inputs.FindFirstInt("CktNo", cktNo)) throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
    inputs.Edit();
    inputs.m_DaySens = e.m_DaySens;
    inputs.m_NightSens = e.m_NightSens;
    // The image holds no device type, so the row's own type decides what the options byte means;
    // for other types it is ignored.
    if (inputs.m_DevType == kRateOfRiseType) inputs.m_RateOfRise = e.m_Options != 0;
    else if (TakesClassA(inputs.m_DevType)) inputs.m_ClassA = e.m_Options != 0;
    inputs.Update();
  }
}

void CZQALUDevInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << ZQFormat("// CPUNo = %d, LoopIdx = %d, LoopNo = %d", m_nCPUNo, m_nLoopIndex, m_nLoopNo) << "\n";
  dc << "CFGDFLT ALU_DEVINFO_ENTRY gALUDevInfoDflt" << ZQFormat("%d", m_nLoopIndex) << "[ALU_MAX_DEVICES] =\n"
     << "{\n";
  const int maxEntries = GetMaxEntries();
  for (int i = 0; i < maxEntries; ++i) {
    uint16_t word;  // as it stands in the image
    std::memcpy(&word, m_Entries[i].m_CktNo, sizeof word);
    const ALU_DEVINFO_ENTRY& e = m_Entries[i];
    // The printed number is the zero-based index: address 1 appears as Sensor 0 and address 101 as
    // Module 100. The last row gets a space in place of the comma.
    dc << ZQFormat("{ 0x%04X, %2d,  %2d, 0x%02X }", word, e.m_DaySens, e.m_NightSens, e.m_Options)
       << (i + 1 < maxEntries ? "," : " ") << ZQFormat(i < 100 ? "  // Sensor %d" : "  // Module %d", i) << "\n";
  }
  dc << "};";
}
