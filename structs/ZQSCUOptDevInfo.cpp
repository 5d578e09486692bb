/*
 * Converts between the output circuit rows of a job version and the panel's table of device type
 * and address words, in both directions. BuildData checks each joined row and packs it at the
 * index equal to its CktNo; ExtractData unpacks the entries, checks them and adds a row for each.
 * In the 640 form a closing empty entry follows the devices, and the addresses on some loops are
 * shifted by one. Extraction relies on data that must be in place first: the loop rows, the input
 * circuits for dual-address devices and, for old firmware, a valid process table.
 */
#include "structs/ZQSCUOptDevInfo.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "database/recordsets/SetSYSDevTypes.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQSCUIptDevInfo.h"
#include "structs/ZQSCUIptProcessInfo.h"
#include "structs/ZQSCUOptProcessInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUOptDevInfo, CZQStruct, CZQStruct::SCHEMA)

namespace {

// The second address of a dual-address output; its input partner.
constexpr int kDualOutput = 268;
constexpr int kDualInput = 267;
// Before firmware V0.8 the panel knows type 263 as 262.
constexpr int kNewType = 263;
// Stored low byte first, 262 (0x0106) becomes the bytes 06 01.
constexpr int kOldType = 262;
// Extraction turns 262 back into 263 only where the process table gives this process type for the
// same circuit; any other 262 stays as it is.
constexpr int kOldTypeProcess = 15;
// The ZQ-640 panel counts the addresses of every output on a loop of type 5
// from 0: the build stores DevAddr - 1 there and the extraction adds the 1
// back, both by the loop's type (the loop table is extracted first).
constexpr int kZeroBasedLoopType = 5;

// The upper 16 bits are compared: 0x0007FFFF gives 7 and counts as before, 0x00080000 gives 8 and
// does not. The unsigned cast keeps a negative version from passing as an old one.
bool IsBeforeV08(int32_t firmwareVersion) {
  return (static_cast<uint32_t>(firmwareVersion) >> 16) < 8;
}

}  // namespace

// The process table is archived as an index, not as a pointer, so Relink must run before storing
// and again after loading. m_bFromPanel is not archived.
void CZQSCUOptDevInfo::Serialize(CZQObjArchive& ar) {
  CZQStruct::Serialize(ar);
  if (ar.IsStoring()) {
    ar << m_nProcessInfoIndex;
  } else {
    ar >> m_nProcessInfoIndex;
  }
}

// The mark is set only once the base class has returned from receiving; it makes ExtractData check
// each device's loop against the loop rows.
void CZQSCUOptDevInfo::ReceiveData(IZQStructLink& link, int firstEntry, int maxEntries, CZQDlgAbort* dlg) {
  CZQStruct::ReceiveData(link, firstEntry, maxEntries, dlg);
  m_bFromPanel = true;
}

// A nonzero flag turns the pointer into an index, zero turns the index back into the pointer. An
// index of -1 stands for no process table and is accepted; any other index that does not lead to a
// CZQSCUOptProcessInfo is refused as a bad archive.
void CZQSCUOptDevInfo::Relink(int flag, const CZQStructList& list) {
  if (flag) {
    m_nProcessInfoIndex = m_pProcessInfo ? RelinkIndex(m_pProcessInfo, list) : -1;
    ZQASSERT(!m_pProcessInfo || m_nProcessInfoIndex >= 0);
  } else {
    m_pProcessInfo = dynamic_cast<CZQSCUOptProcessInfo*>(RelinkPointer(m_nProcessInfoIndex, list));
    if (m_nProcessInfoIndex >= 0 && !m_pProcessInfo) throw CZQArchiveException(CZQArchiveException::badIndex, GetName());
  }
}

bool CZQSCUOptDevInfo::HasImage() const { return ZQSystemTypeFits(m_nProductType, m_nFirmwareVersion, m_nSystemType); }

uint8_t* CZQSCUOptDevInfo::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return reinterpret_cast<uint8_t*>(m_Entries);
}

// Without a product limit the whole array may be used; otherwise the limit is held within 0 to
// 959, so no caller can index past m_Entries.
int CZQSCUOptDevInfo::LimitEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_OPT_CKTS, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  return std::clamp(limit, 0, static_cast<int>(MAX_ENTRIES));
}

int CZQSCUOptDevInfo::GetMaxEntries() const { return LimitEntries(); }

void CZQSCUOptDevInfo::BuildData() {
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE && m_nSystemType != NO_SYSTEM);
  BeginBuild();
  const int max = GetMaxEntries();
  // Clearing up to max also prepares the 640 end entry: the build later only counts it and never
  // writes it.
  for (int i = 0; i < max; ++i) {
    PutWord(m_Entries[i].m_DevType, ZQ_NO_DEV_TYPE);
    PutWord(m_Entries[i].m_Addr, 0);
  }
  const bool byteLayout = !Is640() && ZQDevAddrByteLayout(m_nFirmwareVersion);
  CSetInputCircuits inputs;
  inputs.OpenVersion(m_nJobID, m_nVersionNo);
  CSetOutputCircuitsSYS ckts;
  int i = 0;
  if (ckts.OpenVersion(m_nJobID, m_nVersionNo, "CktNo")) {
    for (; !ckts.IsEOF(); ckts.MoveNext(), ++i) {
      const int cktNo = ckts.m_CktNo;
      const int devType = ckts.m_OutputCircuitsDevType;
      const int loopNo = ckts.m_OutputCircuitsLoopNo;
      int devAddr = ckts.m_DevAddr;
      if (cktNo != i) {
        // A jump in the numbers has two causes. If circuit i exists but the join dropped it, the
        // error names the field that failed to join; otherwise the number itself is missing.
        std::string field;
        if (ZQUnjoinedCircuit(*ckts.GetZQDatabase(), true, m_nJobID, m_nVersionNo, i, field) == i)
          throw CZQError(ZQERR_BAD_OUTPUT_CIRCUIT, field, i);
        throw CZQError(ZQERR_NOT_SEQUENTIAL, "[OutputCircuits]", "CktNo");
      }
      if (cktNo >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, cktNo);
      if (!ckts.m_SYSDevTypesOutput) throw CZQError(ZQERR_BAD_OUTPUT_CIRCUIT, "DeviceType", cktNo);
      if (!ckts.m_SYSProcTypesOutput) throw CZQError(ZQERR_BAD_OUTPUT_CIRCUIT, "ProcessType", cktNo);
      if (ckts.m_SYSLoopTypesLoopType != ckts.m_LoopConfigLoopType)
        throw CZQError(ZQERR_BAD_OUTPUT_CIRCUIT, "LoopType", cktNo);
      if (devAddr < ckts.m_MinAddress || devAddr > ckts.m_MaxAddress)
        throw CZQError(ZQERR_BAD_OUTPUT_CIRCUIT, "DevAddr", cktNo);
      // The partner is looked up on the same loop, 200 addresses lower for the 640 and 100 lower
      // otherwise: output 210 needs input 10 on a 640, output 110 needs input 10 elsewhere.
      if (devType == kDualOutput &&
          !inputs.FindFirstInt("LoopNo", loopNo, "DevAddr", devAddr - (Is640() ? 200 : 100), "DevType", kDualInput))
        throw CZQError(ZQERR_SECOND_ADDRESS_MISSING, loopNo, devAddr);
      if (Is640()) {
        // This must stay below the range and partner checks, which work on the address as the
        // database holds it.
        if (ckts.m_LoopConfigLoopType == kZeroBasedLoopType) --devAddr;
        PutWord(m_Entries[i].m_DevType, static_cast<uint16_t>(devType));
      } else if (devType == kNewType && IsBeforeV08(m_nFirmwareVersion)) {
        // Written least significant byte first whatever the byte order.
        m_Entries[i].m_DevType[0] = static_cast<uint8_t>(kOldType & 0xFF);
        m_Entries[i].m_DevType[1] = static_cast<uint8_t>(kOldType >> 8);
      } else {
        PutWord(m_Entries[i].m_DevType, static_cast<uint16_t>(devType));
      }
      PutWord(m_Entries[i].m_Addr, ZQDevAddrWord(loopNo, devAddr, byteLayout));
    }
  }
  // The last circuits may be the ones the join left out.
  std::string field;
  // The search starts at i, the first number the loop did not reach, so it also covers a join that
  // returned no rows at all. The input set serves here only for its database handle.
  if (const int left = ZQUnjoinedCircuit(*inputs.GetZQDatabase(), true, m_nJobID, m_nVersionNo, i, field); left >= 0)
    throw CZQError(ZQERR_BAD_OUTPUT_CIRCUIT, field, left);
  // The end entry needs a place of its own: with a max of 100, a 640 takes 99 circuits and refuses
  // 100, while the other form takes all 100.
  if (Is640()) {
    if (i >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, i);
    ++i;
  }
  EndBuild(i);
}

void CZQSCUOptDevInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  const bool byteLayout = !Is640() && ZQDevAddrByteLayout(m_nFirmwareVersion);
  // The 640 end entry is counted in m_nEntries but is no device, so it must not become a row.
  const int count = Is640() ? m_nEntries - 1 : m_nEntries;
  std::set<int> zeroBasedLoops;
  if (Is640()) {
    CSetLoopConfig loops;
    if (loops.OpenVersion(m_nJobID, m_nVersionNo))
      for (; !loops.IsEOF(); loops.MoveNext())
        if (loops.m_LoopType == kZeroBasedLoopType) zeroBasedLoops.insert(loops.m_LoopNo);
  }
  // The 640 form ends with its empty end entry.
  if (Is640()) {
    // Requiring one entry first keeps the end index below from becoming -1 on an empty table.
    RequireEntries(1);
    const int end = std::min(m_nEntries, MAX_ENTRIES) - 1;
    if (GetDevType(end) != ZQ_NO_DEV_TYPE || GetAddrWord(end) != 0) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, end);
  }
  CSetOutputCircuits ckts;
  ckts.OpenVersion(m_nJobID, m_nVersionNo);
  CSetSYSDevTypes types;
  CSetLoopConfig loops;
  loops.OpenVersion(m_nJobID, m_nVersionNo);
  for (int i = 0; i < count && i < MAX_ENTRIES; ++i) {
    int devType = GetDevType(i);
    const uint16_t word = GetAddrWord(i);
    int devAddr = ZQDevAddrAddr(word, byteLayout);
    if (Is640()) {
      // Every counted entry of the 640 form is a device: one without a
      // type is a damaged table.
      if (devType == ZQ_NO_DEV_TYPE) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, i);
      // The loop number is taken from the packed word, and the 1 is added before HoldsDevice sees
      // the address, so the check uses the same numbering as the database.
      if (zeroBasedLoops.count(ZQDevAddrLoop(word, byteLayout))) ++devAddr;
    } else if (IsBeforeV08(m_nFirmwareVersion) && m_Entries[i].m_DevType[0] == (kOldType & 0xFF) &&
               m_Entries[i].m_DevType[1] == (kOldType >> 8) && m_pProcessInfo &&
               m_pProcessInfo->GetProcessType(i) == kOldTypeProcess) {
      devType = kNewType;
    }
    // A device of an output type at one of its addresses: what a build sends.
    if (!types.HoldsDevice(devType, true, devAddr)) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, i);
    // This applies only to a table received from a panel.
    if (m_bFromPanel) ZQRequirePanelLoop(this, loops, i, devType, ZQDevAddrLoop(word, byteLayout));
    if (!Is640()) theApp.Trace("OutputCircuits.m_DevType = %i\n", devType);
    ckts.AddNew();
    ckts.m_JobID = m_nJobID;
    ckts.m_VersionNo = m_nVersionNo;
    ckts.m_CktNo = static_cast<int16_t>(i);
    ckts.m_DevType = static_cast<int16_t>(devType);
    ckts.m_LoopNo = static_cast<uint8_t>(ZQDevAddrLoop(word, byteLayout));
    ckts.m_DevAddr = static_cast<int16_t>(devAddr);
    // Process type and silenceable are provisional here. CZQSCUOptProcessInfo::ExtractData finds
    // these rows by CktNo and overwrites both, so it has to run after this extraction.
    ckts.m_ProcessType = 255;
    ckts.m_Silenceable = true;
    ZQMarkFieldsSet(ckts, ckts.m_JobID, ckts.m_VersionNo, ckts.m_CktNo, ckts.m_DevType, ckts.m_LoopNo,
                    ckts.m_DevAddr, ckts.m_ProcessType, ckts.m_Silenceable);
    ckts.Update();
  }
  CheckDualAddresses();
}

// Works on the database rows rather than on m_Entries, so the addresses compared already have the
// zero-based shift undone. The error carries the CktNo of the circuit whose partner was not found.
void CZQSCUOptDevInfo::CheckDualAddresses() const {
  // A dual-address device is an input and an output of the same device: a
  // build needs both, and where one table lacks its part the two tables
  // disagree, so the refusal names both.
  const std::string both = CZQError::SourceLocation(this) + " and gSCUIptDevInfo";
  CSetInputCircuits inputs;
  CSetOutputCircuits outputs;
  if (outputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo"))
    for (; !outputs.IsEOF(); outputs.MoveNext())
      if (outputs.m_DevType == kDualOutput) {
        inputs.OpenVersion(m_nJobID, m_nVersionNo);
        if (!inputs.FindFirstInt("LoopNo", outputs.m_LoopNo, "DevAddr", outputs.m_DevAddr - (Is640() ? 200 : 100),
                                 "DevType", kDualInput))
          throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, both, outputs.m_CktNo);
      }
  if (inputs.OpenVersion(m_nJobID, m_nVersionNo, "CktNo"))
    for (; !inputs.IsEOF(); inputs.MoveNext())
      if (inputs.m_DevType == kDualInput) {
        CSetOutputCircuits partner;
        partner.OpenVersion(m_nJobID, m_nVersionNo);
        if (!partner.FindFirstInt("LoopNo", inputs.m_LoopNo, "DevAddr", inputs.m_DevAddr + 200, "DevType", kDualOutput))
          throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, both, inputs.m_CktNo);
      }
}

void CZQSCUOptDevInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gSCUOptDevInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT SCU_DEV_INFO_ENTRY gSCUOptDevInfoDflt[ MAX_OPT_CKTS ]\n";
  // An empty table still gets one zero pair, so that the dumped array has an initializer.
  if (m_nEntries == 0) {
    dc << " = { { 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    uint16_t devType, addr;  // as they stand in the image
    std::memcpy(&devType, m_Entries[i].m_DevType, sizeof devType);
    std::memcpy(&addr, m_Entries[i].m_Addr, sizeof addr);
    dc << ZQFormat("   { 0x%04X, 0x%04X },  // %d\n", devType, addr, i);
  }
  dc << "   };";
}
