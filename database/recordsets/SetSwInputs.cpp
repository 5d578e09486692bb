/*
 * Ties display switches to input circuits and keeps the two in step. AddSwCkt makes the circuit,
 * then the switch row that refers to it, then the LED groups, and last enters the circuit in a
 * group. Flags and the full tag live on the circuit, so SetFlags and SetTag first find the switch
 * row and go on from its circuit number. Deleting a switch also deletes its circuit once no other
 * switch uses it. The set must be opened for a CPU first, as job, version and CPU come from its
 * filter members.
 */
#include "database/recordsets/SetSwInputs.h"

#include <cstdio>

#include "core/ZQConvert.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/ZQSetHelpers.h"

namespace {

// The process type of a switch input by the LED type of its switch.
struct LedTypeProcess {
  uint8_t ledType;
  uint8_t processType;
};
// Several LED types share a process type: 60 and 65 both give 1, while 63, 68 and the indicator 83
// give 7.
constexpr LedTypeProcess kSwitchInputTypes[] = {
    {60, 1}, {65, 1}, {61, 4}, {66, 4}, {62, 6}, {67, 6}, {63, 7}, {68, 7}, {83, 7},
};
// A switch indicator: its LED shows the switch, not the input.
constexpr uint8_t kLedTypeIndicator = 83;
// The LED groups of a switch input take at most this many characters of a tag.
constexpr size_t kLedTagLength = 20;

}  // namespace

CSetSwInputs::CSetSwInputs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSwInputs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
}

// Searches the table from the start; each LED type stands there once, so the order of the entries
// doesn't matter.
uint8_t CSetSwInputs::GetProcessType(uint8_t ledType) {
  for (const LedTypeProcess& t : kSwitchInputTypes)
    if (t.ledType == ledType) return t.processType;
  ZQVERIFY_FAILED();
  return 255;
}

bool CSetSwInputs::OpenFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo) {
  char filter[32];
  std::snprintf(filter, sizeof filter, "FrameNo = %i", frameNo);
  return OpenCPU(jobID, versionNo, cpuNo, "SwitchNo", filter);
}

void CSetSwInputs::AddSwCkt(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t ledType, uint8_t ledType2) {
  theApp.Trace("CSetSwInputs::AddSwCkt: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  ZQASSERT_CPUKEY(*this);
  const uint8_t processType = GetProcessType(ledType);

  CSetInputCircuits circuits(GetZQDatabase());
  circuits.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  // The circuit comes first because its number is needed both for the switch row and for the LED
  // group entry below.
  const int16_t cktNo = circuits.AddCircuit(0, 0, CSetInputCircuits::kSwitchInputType, processType, 0, 0, -1, true, false, false, 255,
                                            255, 0, 0, "", false, false, -1, -1, false);
  AddSwitch(frameNo, switchNo, cktNo);

  CSetLedLookup leds(GetZQDatabase());
  leds.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  // Stays -1 when the switch has no LED, and then no group entry is made for the input.
  int ledGrp = -1;
  const uint8_t led0 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 0);
  if (led0 != 255) {
    ledGrp = leds.AddLedNewGroup(frameNo, led0, ledType, std::string());
    const uint8_t led1 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 1);
    // When a second LED is wanted and present, its group replaces the first, so the input is
    // entered in the second LED's group. With ledType2 of 0 the first group stays.
    if (ledType2 != 0 && led1 != 255) ledGrp = leds.AddLedNewGroup(frameNo, led1, ledType2, std::string());
  }
  if (ledType != kLedTypeIndicator && ledGrp >= 0) {
    CSetLedIpts members(GetZQDatabase());
    members.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
    members.AddCkt(cktNo, static_cast<int16_t>(ledGrp), true);
  }
}

void CSetSwInputs::AddSwitch(uint8_t frameNo, uint8_t switchNo, int16_t iptCkt) {
  theApp.Trace("CSetSwInputs::AddSwitch: CPUNo %i, FrameNo %i, SwNo %i\n", m_nFilterCPUNo, frameNo, switchNo);
  // The set must be open before AddNew can begin a row.
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CPUNo = m_nFilterCPUNo;
  m_FrameNo = frameNo;
  m_SwitchNo = switchNo;
  m_IptCkt = iptCkt;
  Update();
}

void CSetSwInputs::DeleteSwitch(uint8_t frameNo, uint8_t switchNo) {
  ZQASSERT_CPUKEY(*this);
  // The search makes the found row the current one, which is what the form without arguments
  // deletes.
  if (FindFirstInt("FrameNo", frameNo, "SwitchNo", switchNo)) DeleteSwitch();
}

void CSetSwInputs::DeleteSwitch() {
  theApp.Trace("CSetSwInputs::DeleteSwitch: FrameNo %i, SwNo %i\n", m_FrameNo, m_SwitchNo);
  // Copied before Delete, because the deleted row can no longer be relied on for its values.
  const int16_t jobID = m_JobID;
  const int16_t versionNo = m_VersionNo;
  const int16_t iptCkt = m_IptCkt;
  Delete();
  char filter[32];
  std::snprintf(filter, sizeof filter, "IptCkt = %i", iptCkt);
  CSetSwInputs others(GetZQDatabase());
  // The search runs after the Delete, so it can't find the switch just removed. It covers the
  // whole job version and not just this CPU, since a switch on another CPU may use the same
  // circuit.
  if (!others.OpenVersion(jobID, versionNo, std::string(), filter))
    CSetInputCircuits::DeleteCircuit(jobID, versionNo, iptCkt, GetZQDatabase());
}

void CSetSwInputs::SetFlags(uint8_t frameNo, uint8_t switchNo, uint8_t flags, bool bSet) {
  theApp.Trace("CSetSwInputs::SetFlags: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  ZQASSERT_CPUKEY(*this);
  // An empty mask or an unknown switch ends here, so no circuit is opened for nothing.
  if (flags == 0 || !FindFirstInt("FrameNo", frameNo, "SwitchNo", switchNo)) return;
  CSetInputCircuits circuits(GetZQDatabase());
  circuits.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  // Edit needs a current row, so a missing circuit ends the call first.
  if (!circuits.FindFirstInt("CktNo", m_IptCkt)) return;
  circuits.Edit();
  // Several bits may be given at once, and flags not named stay as they are: 0x90 with bSet false
  // clears Silenceable and EnableRqd and leaves 2ndStage alone.
  if (flags & FLAG_SILENCEABLE) circuits.m_Silenceable = bSet;
  if (flags & FLAG_2NDSTAGE) circuits.m_2ndStage = bSet;
  if (flags & FLAG_ENABLERQD) circuits.m_EnableRqd = bSet;
  circuits.Update();
}

void CSetSwInputs::SetTag(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, const std::string& tag) {
  theApp.Trace("CSetSwInputs::SetTag: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  ZQASSERT_CPUKEY(*this);
  if (!FindFirstInt("FrameNo", frameNo, "SwitchNo", switchNo)) return;
  const int16_t iptCkt = m_IptCkt;
  // A tag of 25 characters is cut to 20 for the LEDs, while the circuit below gets all 25.
  const std::string ledTag = ZQFirstChars(tag, kLedTagLength);
  CSetLedLookup leds(GetZQDatabase());
  leds.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  // Two positions are enough, as AddSwCkt makes groups for no more than two LEDs.
  for (uint8_t i = 0; i < 2; ++i) {
    const uint8_t led = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, i);
    if (led != 255) leds.SetLedTag(frameNo, led, ledTag);
  }
  CSetInputCircuits circuits(GetZQDatabase());
  circuits.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  circuits.AddTag(tag, static_cast<uint16_t>(iptCkt));
}

CSetSwInputsCkts::CSetSwInputsCkts(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  // A snapshot serves here because the joined rows are only read.
  m_nDefaultType = dbOpenSnapshot;
}

std::string CSetSwInputsCkts::GetJoinSQL() const {
  // Circuit numbers are looked up within a job version, so job and version must match too; the
  // number alone could pair a switch with a circuit of another version.
  return " SwInputs.JobID         = InputCircuits.JobID  AND SwInputs.VersionNo    = InputCircuits.VersionNo  AND "
         "SwInputs.IptCkt      = InputCircuits.CktNo";
}

void CSetSwInputsCkts::DoFieldExchange(CDaoFieldExchange* pFX) {
  // JobID and VersionNo are in both tables and need the table name. The join makes both copies
  // equal in each row, as it does CktNo and IptCkt.
  DFX_Short(pFX, "[InputCircuits].[JobID]", m_InputCircuitsJobID);
  DFX_Short(pFX, "[InputCircuits].[VersionNo]", m_InputCircuitsVersionNo);
  DFX_Short(pFX, "[CktNo]", m_CktNo);
  DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
  DFX_Short(pFX, "[DevAddr]", m_DevAddr);
  DFX_Short(pFX, "[DevType]", m_DevType);
  DFX_Byte(pFX, "[ProcessType]", m_ProcessType);
  DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
  DFX_Bool(pFX, "[2ndStage]", m_2ndStage);
  DFX_Bool(pFX, "[EnableRqd]", m_EnableRqd);
  DFX_Byte(pFX, "[DaySens]", m_DaySens);
  DFX_Byte(pFX, "[NightSens]", m_NightSens);
  DFX_Short(pFX, "[Code]", m_Code);
  DFX_Byte(pFX, "[CodeCycles]", m_CodeCycles);
  DFX_Short(pFX, "[RemoteSw]", m_RemoteSw);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  DFX_Short(pFX, "[IptCkt]", m_IptCkt);
  DFX_Short(pFX, "[SwInputs].[JobID]", m_SwInputsJobID);
  DFX_Short(pFX, "[SwInputs].[VersionNo]", m_SwInputsVersionNo);
}
