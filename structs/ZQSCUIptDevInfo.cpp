/*
 * Converts between a version's input circuit rows and the panel's device table, where the entry
 * index is the circuit number. BuildData walks a joined set in CktNo order, checks each row
 * against the reference data and packs its type and address; ExtractData unpacks the entries,
 * checks them again and adds one row for each. AddrWord and SplitAddr are the two halves of the
 * address packing and have to change together. ReceiveData marks the table as a panel's, which
 * makes the extraction also demand that each device's loop exists.
 */
#include "structs/ZQSCUIptDevInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetOutputCircuits.h"
#include "database/recordsets/SetSYSDevTypes.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "products/ZQProductLimits.h"
#include "structs/ZQSCUIptProcessInfo.h"

ZQ_IMPLEMENT_SERIAL(CZQSCUIptDevInfo, CZQStruct, CZQStruct::SCHEMA)

namespace {

// The switch inputs of the panel itself: no loop, numbered on a pseudo loop.
constexpr int kPanelSwitch = CSetInputCircuits::kSwitchInputType;

// The second address of a dual-address input device: its device type, the
// partner's offset, device type and table.
struct SDualAddress {
  int devType;
  int offset;
  int partnerType;
  bool partnerIsOutput;
};
// The partner is looked for on the same loop at the device's address plus the offset. An input of
// type 265 at address 210 needs an input of type 264 at 10, and one of type 267 at 5 needs an
// output of type 268 at 205. The rule runs one way: a partner type has no row here, so it may
// stand alone.
constexpr SDualAddress kDualAddresses[] = {
    {265, -200, 264, false},
    {2062, -200, 2048, false},
    {267, 200, 268, true},
    {2058, -1, 2057, false},
};

}  // namespace

bool CZQSCUIptDevInfo::HasImage() const { return ZQSystemTypeFits(m_nProductType, m_nFirmwareVersion, m_nSystemType); }

uint8_t* CZQSCUIptDevInfo::GetImage() {
  if (!HasImage()) {
    ZQVERIFY_FAILED();
    return nullptr;
  }
  return reinterpret_cast<uint8_t*>(m_Entries);
}

int CZQSCUIptDevInfo::LimitEntries() const {
  const int limit =
      CZQProductLimits::GetProductLimit(ZQLimit::MAX_IPT_CKTS, m_nProductType, m_nSystemType, m_nFirmwareVersion);
  if (CZQProductLimits::IsNoLimit(limit)) return MAX_ENTRIES;
  // The clamp keeps every index below the limit inside m_Entries; a negative limit gives a table
  // of no entries.
  return std::clamp(limit, 0, static_cast<int>(MAX_ENTRIES));
}

int CZQSCUIptDevInfo::GetMaxEntries() const { return LimitEntries(); }

uint16_t CZQSCUIptDevInfo::AddrWord(int devType, int loopNo, int devAddr) const {
  if (Is640()) {
    if (m_nProductType < 2 || m_nProductType > 6) {
      ZQVERIFY_FAILED();
      return 0;
    }
    return ZQDevAddrWord(loopNo, devAddr, false);
  }
  // A switch input is on no loop, so the product's pseudo loop number replaces the row's own
  // before packing. SplitAddr turns it back into loop 0.
  if (devType == kPanelSwitch)
    loopNo = CZQProductLimits::GetProductLimit(ZQLimit::LOOP_NO_SWITCH, m_nProductType, m_nSystemType,
                                               m_nFirmwareVersion) & 0xFF;
  return ZQDevAddrWord(loopNo, devAddr, ZQDevAddrByteLayout(m_nFirmwareVersion));
}

void ZQRequirePanelLoop(const CZQStruct* table, CSetLoopConfig& loops, int entry, int devType, int loopNo) {
  if (devType != kPanelSwitch && !loops.FindFirstInt("LoopNo", loopNo))
    throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, table, entry);
}

void CZQSCUIptDevInfo::ReceiveData(IZQStructLink& link, int firstEntry, int maxEntries, CZQDlgAbort* dlg) {
  CZQStruct::ReceiveData(link, firstEntry, maxEntries, dlg);
  // Set after the base call returns, so a transfer that ends in an exception does not mark the
  // table as read from a panel.
  m_bFromPanel = true;
}

void CZQSCUIptDevInfo::SplitAddr(int devType, uint16_t word, int& loopNo, int& devAddr) const {
  // Must choose the same layout as AddrWord, or a table would come back with other loops and
  // addresses than it was built from.
  const bool byteLayout = !Is640() && ZQDevAddrByteLayout(m_nFirmwareVersion);
  loopNo = ZQDevAddrLoop(word, byteLayout);
  devAddr = ZQDevAddrAddr(word, byteLayout);
  if (!Is640() && devType == kPanelSwitch) loopNo = 0;
}

// Works in two steps: one query finds the lowest circuit that fails at least one reference test,
// then the tests run singly on that circuit to name the field at fault. The result can lie well
// beyond `fromCktNo`, so a caller asking about one circuit has to compare the number.
int ZQUnjoinedCircuit(CZQDatabase& db, bool output, int16_t jobID, int16_t versionNo, int fromCktNo,
                      std::string& field) {
  const std::string table = output ? "[OutputCircuits]" : "[InputCircuits]";
  const CDaoParams keys = {CDaoVariant(jobID), CDaoVariant(versionNo), CDaoVariant(fromCktNo)};
  // Each reference of the join, in the order the message names them.
  const struct {
    const char* field;
    const char* test;
  } refs[] = {
      {"LoopNo", "EXISTS (SELECT 1 FROM [LoopConfig] l WHERE l.[JobID] = c.[JobID] AND l.[VersionNo] = c.[VersionNo] "
                 "AND l.[LoopNo] = c.[LoopNo])"},
      {"LoopType", "EXISTS (SELECT 1 FROM [LoopConfig] l JOIN [SYSLoopTypes] t ON t.[LoopType] = l.[LoopType] WHERE "
                   "l.[JobID] = c.[JobID] AND l.[VersionNo] = c.[VersionNo] AND l.[LoopNo] = c.[LoopNo])"},
      {"DeviceType", "EXISTS (SELECT 1 FROM [SYSDevTypes] d WHERE d.[DevType] = c.[DevType])"},
      {"ProcessType", "EXISTS (SELECT 1 FROM [SYSProcTypes] p WHERE p.[ProcessType] = c.[ProcessType])"},
      {"RemoteSw", output ? "1" : "EXISTS (SELECT 1 FROM [SYSSwitchTypes] w WHERE w.[Switch] = c.[RemoteSw] AND "
                                  "w.[SwType] = 64)"},
  };
  std::string joined;
  for (const auto& r : refs) joined += std::string(joined.empty() ? "" : " AND ") + r.test;
  const CDaoVariant first = db.GetValue("SELECT MIN(c.[CktNo]) FROM " + table +
                                            " c WHERE c.[JobID] = ? AND c.[VersionNo] = ? AND c.[CktNo] >= ? AND "
                                            "NOT (" + joined + ")",
                                        keys);
  // MIN over no rows gives NULL, which here means that each circuit from `fromCktNo` on passes all
  // the tests.
  if (first.IsNull()) return -1;
  const int cktNo = static_cast<int>(first.AsInt());
  for (const auto& r : refs) {
    const CDaoParams one = {CDaoVariant(jobID), CDaoVariant(versionNo), CDaoVariant(cktNo)};
    if (db.GetValue("SELECT COUNT(*) FROM " + table + " c WHERE c.[JobID] = ? AND c.[VersionNo] = ? AND c.[CktNo] = ? "
                    "AND " + r.test,
                    one)
            .AsInt() == 0) {
      field = r.field;
      return cktNo;
    }
  }
  // The fallback when no single test fails for the circuit, so that the caller still has a field
  // to name.
  field = "CktNo";
  return cktNo;
}

void CZQSCUIptDevInfo::BuildData() {
  ZQASSERT(m_nFirmwareVersion != NO_FIRMWARE && m_nSystemType != NO_SYSTEM);
  BeginBuild();
  const int max = GetMaxEntries();
  // Every entry gets the empty form first. The 640 end entry relies on this, as nothing writes to
  // it later.
  for (int i = 0; i < max; ++i) {
    PutWord(m_Entries[i].m_DevType, ZQ_NO_DEV_TYPE);
    PutWord(m_Entries[i].m_Addr, 0);
  }
  CSetInputCircuits inputs;
  CSetOutputCircuits outputs;
  inputs.OpenVersion(m_nJobID, m_nVersionNo);
  outputs.OpenVersion(m_nJobID, m_nVersionNo);
  CSetInputCircuitsSYS ckts;
  int i = 0;
  if (ckts.OpenVersion(m_nJobID, m_nVersionNo, "CktNo")) {
    for (; !ckts.IsEOF(); ckts.MoveNext(), ++i) {
      const int cktNo = ckts.m_CktNo;
      const int devType = ckts.m_InputCircuitsDevType;
      const int loopNo = ckts.m_InputCircuitsLoopNo;
      const int devAddr = ckts.m_DevAddr;
      // The row counter and the circuit number must run together. With circuits 0, 1 and 3 in the
      // set, the third row has i = 2 and cktNo = 3: if circuit 2 exists but the join dropped it,
      // its bad reference is named; otherwise the numbering has a gap.
      if (cktNo != i) {
        std::string field;
        if (ZQUnjoinedCircuit(*ckts.GetZQDatabase(), false, m_nJobID, m_nVersionNo, i, field) == i)
          throw CZQError(ZQERR_BAD_INPUT_CIRCUIT, field, i);
        throw CZQError(ZQERR_NOT_SEQUENTIAL, "[InputCircuits]", "CktNo");
      }
      // From here on cktNo equals i, so this check also guards the writes to m_Entries[i] below.
      if (cktNo >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, cktNo);
      if (ckts.m_SYSDevTypesOutput) throw CZQError(ZQERR_BAD_INPUT_CIRCUIT, "DeviceType", cktNo);
      if (ckts.m_SYSProcTypesOutput) throw CZQError(ZQERR_BAD_INPUT_CIRCUIT, "ProcessType", cktNo);
      // A panel switch is on no loop and so has no loop type to compare.
      if (!Is640() && devType != kPanelSwitch && ckts.m_SYSDevTypesLoopType != ckts.m_LoopConfigLoopType)
        throw CZQError(ZQERR_BAD_INPUT_CIRCUIT, "LoopType", cktNo);
      if (devAddr < ckts.m_MinAddress || devAddr > ckts.m_MaxAddress)
        throw CZQError(ZQERR_BAD_INPUT_CIRCUIT, "DevAddr", cktNo);
      const bool panelSwitch = !Is640() && devType == kPanelSwitch;
      // The major version is the top byte: 0x01090000 gives 1 and is refused, 0x02000000 gives 2
      // and passes. The cast to unsigned makes the shift fill with zeros.
      if (panelSwitch && (static_cast<uint32_t>(m_nFirmwareVersion) >> 24) < 2)
        throw CZQError(ZQERR_BAD_INPUT_CIRCUIT, "m_DevType", cktNo);
      if (!panelSwitch) {
        for (const SDualAddress& d : kDualAddresses) {
          if (d.devType != devType) continue;
          // The search moves `inputs` or `outputs`, sets of their own, so the walk through `ckts`
          // keeps its place.
          CZQRecordset& partners = d.partnerIsOutput ? static_cast<CZQRecordset&>(outputs) : inputs;
          if (!partners.FindFirstInt("LoopNo", loopNo, "DevAddr", devAddr + d.offset, "DevType", d.partnerType))
            throw CZQError(ZQERR_SECOND_ADDRESS_MISSING, loopNo, devAddr);
        }
      }
      PutWord(m_Entries[i].m_DevType, static_cast<uint16_t>(devType));
      PutWord(m_Entries[i].m_Addr, AddrWord(devType, loopNo, devAddr));
    }
  }
  // The last circuits may be the ones the join left out.
  std::string field;
  // The loop notices a dropped circuit only when a later row follows it. With circuits 0 to 4 and
  // circuit 4 dropped, it ends quietly at i = 4, and this call then gives 4. With no joined rows
  // at all, i is 0 and the whole version is searched.
  if (const int left = ZQUnjoinedCircuit(*inputs.GetZQDatabase(), false, m_nJobID, m_nVersionNo, i, field); left >= 0)
    throw CZQError(ZQERR_BAD_INPUT_CIRCUIT, field, left);
  if (Is640()) {
    // The end entry keeps the empty form and must still fit the table.
    if (i >= max) throw CZQError(ZQERR_STRUCT_OVERFLOW, this, i);
    ++i;
  }
  EndBuild(i);
}

// Rows are stored as the loop goes and the partner check comes after the last one, so an exception
// can follow rows already written; undoing them is up to the caller.
void CZQSCUIptDevInfo::ExtractData() {
  theApp.Trace("Extracting Data from \"%s\"\n", GetName().c_str());
  if (!m_bValid) throw CZQError(ZQERR_NO_VALID_DATA, this, "");
  const int count = Is640() ? m_nEntries - 1 : m_nEntries;
  // The 640 form ends with its empty end entry.
  if (Is640()) {
    RequireEntries(1);
    const int end = std::min(m_nEntries, MAX_ENTRIES) - 1;
    if (GetDevType(end) != ZQ_NO_DEV_TYPE || GetAddrWord(end) != 0) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, end);
  }
  CSetInputCircuits ckts;
  ckts.OpenVersion(m_nJobID, m_nVersionNo);
  CSetSYSDevTypes types;
  CSetLoopConfig loops;
  loops.OpenVersion(m_nJobID, m_nVersionNo);
  struct SDevice {
    int loopNo, devAddr, devType;
  };
  // Collected so that the partner check can see the whole table: a partner may stand before or
  // after its device.
  std::vector<SDevice> devices;
  for (int i = 0; i < count && i < MAX_ENTRIES; ++i) {
    const uint16_t devType = GetDevType(i);
    // Every counted entry of the 640 form is a device: one without a type
    // is a damaged table.
    if (Is640() && devType == ZQ_NO_DEV_TYPE) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, i);
    int loopNo = 0, devAddr = 0;
    SplitAddr(devType, GetAddrWord(i), loopNo, devAddr);
    // A device of an input type at one of its addresses: what a build sends.
    if (!types.HoldsDevice(devType, false, devAddr)) throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, i);
    if (m_bFromPanel) ZQRequirePanelLoop(this, loops, i, devType, loopNo);
    devices.push_back({loopNo, devAddr, devType});
    ckts.AddNew();
    ckts.m_JobID = m_nJobID;
    ckts.m_VersionNo = m_nVersionNo;
    ckts.m_CktNo = static_cast<int16_t>(i);
    ckts.m_DevType = static_cast<int16_t>(devType);
    ckts.m_DevAddr = static_cast<int16_t>(devAddr);
    ckts.m_LoopNo = static_cast<uint8_t>(loopNo);
    // Type 255 is a placeholder that CZQSCUIptProcessInfo::ExtractData replaces when it finds this
    // row by its CktNo. The device table therefore has to be extracted before the process table,
    // whose build refuses a process type above 15.
    ckts.m_ProcessType = 255;
    ckts.m_Silenceable = true;
    ckts.m_2ndStage = false;
    ckts.m_DaySens = 0;
    ckts.m_NightSens = 0;
    ckts.m_RemoteSw = 0;
    ckts.m_Tag.clear();
    ckts.m_PosAlmSeq = false;
    ZQMarkFieldsSet(ckts, ckts.m_JobID, ckts.m_VersionNo, ckts.m_CktNo, ckts.m_DevType, ckts.m_DevAddr,
                    ckts.m_LoopNo, ckts.m_ProcessType, ckts.m_Silenceable, ckts.m_2ndStage, ckts.m_DaySens,
                    ckts.m_NightSens, ckts.m_RemoteSw, ckts.m_Tag, ckts.m_PosAlmSeq);
    ckts.Update();
  }
  // The second address of a dual-address device among the inputs, as a
  // build needs it (the output partner is checked with the outputs).
  for (size_t i = 0; i < devices.size(); ++i)
    for (const SDualAddress& d : kDualAddresses) {
      // An output partner is not in this table and cannot be judged here. The index into `devices`
      // is also the entry number, as the loop above adds exactly one device per entry, so the
      // error names the right entry.
      if (d.devType != devices[i].devType || d.partnerIsOutput) continue;
      if (std::none_of(devices.begin(), devices.end(), [&](const SDevice& p) {
            return p.loopNo == devices[i].loopNo && p.devAddr == devices[i].devAddr + d.offset &&
                   p.devType == d.partnerType;
          }))
        throw CZQError(ZQERR_EXTRACT_INVALID_ENTRY, this, static_cast<int>(i));
    }
}

void CZQSCUIptDevInfo::Dump(CZQDumpFile& dc) const {
  if (DumpInvalid(dc)) return;
  dc << "CFGDFLT WORD gSCUIptDevInfoDfltSz = " << m_nEntries << ";\n";
  dc << "CFGDFLT SCU_DEV_INFO_ENTRY gSCUIptDevInfoDflt[ MAX_IPT_CKTS ]\n";
  if (m_nEntries == 0) {
    dc << " = { { 0, 0 } };\n";
    return;
  }
  dc << " = {\n";
  // The count takes in the 640 end entry, so it appears in the dump as the last line.
  for (int i = 0; i < m_nEntries && i < MAX_ENTRIES; ++i) {
    uint16_t devType, addr;  // as they stand in the image
    std::memcpy(&devType, m_Entries[i].m_DevType, sizeof devType);
    std::memcpy(&addr, m_Entries[i].m_Addr, sizeof addr);
    dc << ZQFormat("   { 0x%04X, 0x%04X },  // %d \n", devType, addr, i);
  }
  dc << "};";
}
