/*
 * Converts between the circuit rows of one loop and a table of 128 entries indexed by device
 * address. A build frees all entries, places the input circuits and then the output circuits, so
 * both kinds compete for the same addresses. Extraction goes the other way for inputs alone and
 * returns just their two sensitivities, finding each row by the circuit number in the entry. The
 * dump prints the table as a C initializer.
 */
#include "structs/ZQHLUDevInfo.h"

#include <algorithm>
#include <cstring>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "structs/ZQLCUDevInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQHLUDevInfo, CZQLoopStruct, CZQStruct::SCHEMA)

namespace {

constexpr int kIonDetector = 769;
// The two ranges adjoin without overlapping, and BuildData skips rows whose device type lies
// outside the range for their table.
constexpr int kFirstInput = 769, kLastInput = 773;
constexpr int kFirstOutput = 774, kLastOutput = 776;

bool IsPhotoDetector(int devType) { return devType == 770 || devType == 772; }

}  // namespace

// The loop index selects the configuration ID, so index 2 gives 144 + 2 = 146, while the loop
// number selects the circuit rows in BuildData.
CZQHLUDevInfo::CZQHLUDevInfo(int16_t jobId, int16_t versionNo, uint8_t cpuNo, uint8_t loopIndex, uint8_t loopNo)
    : CZQLoopStruct(jobId, versionNo, NO_PRODUCT, NO_FIRMWARE, NO_SYSTEM) {
  m_nCPUNo = cpuNo;
  m_nLoopIndex = loopIndex;
  m_nLoopNo = loopNo;
}

void CZQHLUDevInfo::SetEntry(int n, uint16_t circuitWord, uint8_t day, uint8_t night) {
  PutWord(m_Entries[n].m_CktNo, circuitWord);
  m_Entries[n].m_DaySens = day;
  m_Entries[n].m_NightSens = night;
}

// Validity is cleared before the first row is read, so an error partway leaves the table marked
// invalid and ExtractData refuses it.
void CZQHLUDevInfo::BuildData() {
  theApp.Trace("Building Data for \"%s\"  CPUNo = %d, LoopIndex = %d, LoopNo = %d\n", GetName().c_str(),
               m_nCPUNo, m_nLoopIndex, m_nLoopNo);
  SetValid(false);
  SetEntryCount(0);
  // Zero would read as circuit 0, so free entries need the explicit NO_CIRCUIT word for the
  // occupancy tests below and the skip in ExtractData.
  for (int n = 0; n < HLU_MAX_DEVICES; ++n) SetEntry(n, NO_CIRCUIT, 0, 0);

  CSetInputCircuits inputs;
  inputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !inputs.IsEOF(); inputs.MoveNext()) {
    const int cktNo = inputs.m_CktNo;
    // This limit is tested before the device type, so a row of a foreign type with address 128 or
    // more also stops the build.
    if (inputs.m_DevAddr >= HLU_MAX_DEVICES)
      throw CZQError(ZQERR_CLASS_DATA, this,
                     ZQFormat("[InputCircuits], 'CktNo' = %d:\n\n 'DevAddr' must be less than HLU_MAX_CKTS = %d",
                              cktNo, HLU_MAX_DEVICES));
    const int devType = inputs.m_DevType;
    if (devType < kFirstInput || devType > kLastInput) continue;
    // No entry below 0 exists.
    if (inputs.m_DevAddr < 0) throw CZQError(ZQERR_INVALID_VALUE, this, "DevAddr");
    // An address counts as taken when its masked word differs from 0x7FFF. The test must precede
    // SetEntry, which overwrites without checking.
    ZQRequireFreeAddress(this, inputs.m_DevAddr, (GetCircuitWord(inputs.m_DevAddr) & CIRCUIT_MASK) != NO_CIRCUIT);
    // Both bounds are inclusive: a photo detector with sensitivity 39 passes and one with 40 is
    // refused.
    const auto checkRange = [&](int value, const char* column, const char* kind, int low, int high) {
      if (value < low || value > high)
        throw CZQError(ZQERR_CLASS_DATA, this,
                       ZQFormat("[InputCircuits], 'CktNo' = %d:\n\n '%s' for %s detector must be  %d  to  %d",
                                cktNo, column, kind, low, high));
    };
    // Types 771 and 773 match neither branch, so their sensitivities are stored without a range
    // check.
    if (devType == kIonDetector) {
      checkRange(inputs.m_DaySens, "DaySens", "ION", 50, 100);
      checkRange(inputs.m_NightSens, "NightSens", "ION", 50, 100);
    } else if (IsPhotoDetector(devType)) {
      checkRange(inputs.m_DaySens, "DaySens", "PHOTO", 9, 39);
      checkRange(inputs.m_NightSens, "NightSens", "PHOTO", 9, 39);
    }
    SetEntry(inputs.m_DevAddr, static_cast<uint16_t>(cktNo & CIRCUIT_MASK), inputs.m_DaySens, inputs.m_NightSens);
  }

  CSetOutputCircuits outputs;
  outputs.OpenLoop(m_nJobID, m_nVersionNo, m_nLoopNo, "CktNo");
  for (; !outputs.IsEOF(); outputs.MoveNext()) {
    if (outputs.m_DevAddr >= HLU_MAX_DEVICES)
      throw CZQError(ZQERR_CLASS_DATA, this,
                     ZQFormat("[OutputCircuits], 'CktNo' = %d:\n\n 'DevAddr' must be < HLU_MAX_CKTS = %d",
                              outputs.m_CktNo, HLU_MAX_DEVICES));
    if (outputs.m_DevType < kFirstOutput || outputs.m_DevType > kLastOutput) continue;
    if (outputs.m_DevAddr < 0) throw CZQError(ZQERR_INVALID_VALUE, this, "DevAddr");
    // Input circuits are already in the table, so this also catches an output that shares an
    // address with an input.
    ZQRequireFreeAddress(this, outputs.m_DevAddr, (GetCircuitWord(outputs.m_DevAddr) & CIRCUIT_MASK) != NO_CIRCUIT);
    // Bit 15 marks an output: circuit 5 is stored as 0x8005, where an input would hold 0x0005.
    // Outputs have no sensitivities, hence the zeros.
    SetEntry(outputs.m_DevAddr, static_cast<uint16_t>((outputs.m_CktNo & CIRCUIT_MASK) | OUTPUT), 0, 0);
  }
  // The entry count is the full table, however few devices the loop has, because the position of
  // an entry is its address.
  EndBuild(HLU_MAX_DEVICES);
}

void CZQHLUDevInfo::ExtractData() {
  // An image that holds no valid data is never written into the job.
  if (!IsValid()) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  CSetInputCircuits inputs;
  // The whole version is opened, not just this loop, so rows are matched by circuit number alone.
  inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo");
  // The count is capped at the array size so that the loop cannot read past m_Entries.
  const int entries = std::min(m_nEntries, static_cast<int>(HLU_MAX_DEVICES));
  for (int i = 0; i < entries; ++i) {
    const uint16_t word = GetCircuitWord(i);
    // Masking first drops the output bit, so 0xFFFF counts as free just as 0x7FFF does.
    if ((word & CIRCUIT_MASK) == NO_CIRCUIT || (word & OUTPUT)) continue;
    // A circuit number without an input row is an error naming the entry; no row is created for
    // it.
    if (!inputs.FindFirstInt("CktNo", word & CIRCUIT_MASK))
      throw CZQError(ZQERR_EXTRACT_INVALID_OFFSET, this, i);
    inputs.Edit();
    inputs.m_DaySens = m_Entries[i].m_DaySens;
    inputs.m_NightSens = m_Entries[i].m_NightSens;
    inputs.Update();
  }
}

void CZQHLUDevInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << ZQFormat("// CPUNo = %d, LoopIdx = %d, LoopNo = %d", m_nCPUNo, m_nLoopIndex, m_nLoopNo) << "\n";
  dc << "CFGDFLT HLU_DEVINFO_ENTRY gHLUDevInfoDflt" << ZQFormat("%d", m_nLoopIndex) << "[HLU_MAX_DEVICES] =\n"
     << "{\n";
  for (int i = 0; i < HLU_MAX_DEVICES; ++i) {
    uint16_t word;  // as it stands in the image
    std::memcpy(&word, m_Entries[i].m_CktNo, sizeof word);
    dc << ZQFormat("{ 0x%04X, %2d,  %2d }", word, m_Entries[i].m_DaySens, m_Entries[i].m_NightSens)
       << (i + 1 < HLU_MAX_DEVICES ? "," : " ")
       << (i == 0 ? std::string("  // Hochiki Devices are addressed 01 - 127 (0 is invalid) ")
                  : ZQFormat("  // Sensor %d", i))
       << "\n";
  }
  dc << "};";
}
