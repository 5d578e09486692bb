/*
 * Stores common-control switches and places their LEDs on LED groups. AddSwitchLed writes the
 * switch row, asks the frame type for the switch's LED and then picks the group by switch type and
 * code: a status, a queue, a new group or the default. Rows take job and version from the set's
 * filter members, so the set must be opened for its CPU before switches are added. A second,
 * joined set reads the same rows together with their switch functions.
 */
#include "database/recordsets/SetSwComCtrl.h"

#include <cstdio>

#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSYSSwitchTypes.h"
#include "database/recordsets/ZQSetHelpers.h"

namespace {

// Switch types of common-control switches.
constexpr uint8_t kSwTypeSystem = 64;   // a system function; its LED may show a status
constexpr uint8_t kSwTypeDisplay = 65;  // a display control (queues, acknowledge/silence/reset)

// The queue statuses shown by the LEDs of the display-control queue switches:
// each the waiting status of its queue, whose name the LED group takes
// ("Monitor Queue", never the acknowledged status's "Monitor Queue
// Acknowledged"); the group shows both statuses of the pair.
struct QueueSwitch {
  uint8_t sw;
  uint8_t status;
};
// Switch 10, for example, stands for the queue whose waiting status is 32.
constexpr QueueSwitch kQueueSwitches[] = {{8, 2}, {9, 8}, {10, 32}, {11, 128}};
constexpr uint8_t kQueueStatType = 44;

// The three LEDs of the acknowledge/silence/reset switch and their LED types.
constexpr uint8_t kSwitchAckSilReset = 13;
// The index is the LED's position on the switch, so the order matters: position 1 gets LED type
// 81.
constexpr uint8_t kAckSilResetLedTypes[] = {80, 81, 82};

}  // namespace

CSetSwComCtrl::CSetSwComCtrl(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSwComCtrl::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Byte(pFX, "[Switch]", m_Switch);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  DFX_Byte(pFX, "[SwType]", m_SwType);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
}

bool CSetSwComCtrl::OpenFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo) {
  // The longest text, "FrameNo = 255", takes 13 characters and the terminator, so it fits.
  char filter[32];
  std::snprintf(filter, sizeof filter, "FrameNo = %i", frameNo);
  return OpenCPU(jobID, versionNo, cpuNo, "SwitchNo", filter);
}

void CSetSwComCtrl::AddSwitch(uint8_t frameNo, uint8_t switchNo, uint8_t swType, uint8_t sw) {
  theApp.Trace("CSetSwComCtrl::AddSwitch: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  AddRow(m_nFilterCPUNo, frameNo, switchNo, swType, sw);
}

void CSetSwComCtrl::AddSwitch(uint8_t cpuNo, uint8_t frameNo, uint8_t switchNo, uint8_t swType, uint8_t sw) {
  theApp.Trace("CSetSwComCtrl::AddSwitch: CPUNo %i, FrameNo %i, SwNo %i\n", cpuNo, frameNo, switchNo);
  AddRow(cpuNo, frameNo, switchNo, swType, sw);
}

// Shared end of both AddSwitch forms. The CPU is an argument because one form may name a CPU other
// than the filter's; job and version come from the filter in both.
void CSetSwComCtrl::AddRow(uint8_t cpuNo, uint8_t frameNo, uint8_t switchNo, uint8_t swType, uint8_t sw) {
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CPUNo = cpuNo;
  m_FrameNo = frameNo;
  m_SwitchNo = switchNo;
  m_SwType = swType;
  m_Switch = sw;
  Update();
}

void CSetSwComCtrl::AddSwitchLed(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t swType, uint8_t sw) {
  theApp.Trace("CSetSwComCtrl::AddSwitchLed: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  // The row is written before any LED is looked up, so a switch without an LED is stored as well.
  AddSwitch(frameNo, switchNo, swType, sw);
  const uint8_t led0 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 0);
  // 255 means that the frame type has no LED at this position.
  if (led0 == 255) return;

  CSetLedLookup leds(GetZQDatabase());
  leds.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);

  if (swType == kSwTypeSystem) {
    CSetSYSSwitchTypes types(GetZQDatabase());
    // A null status has to be asked for separately, since the byte member can't show it. Without a
    // status, or without a matching switch type, the LED goes to the default group.
    if (types.FindFirstInt("SwType", swType, "Switch", sw) && !types.IsFieldNull(&types.m_StatusLed))
      leds.AddComCtrlStat(frameNo, led0, types.m_StatusLed);
    else
      leds.AddDefaultLed(frameNo, led0);
    return;
  }
  if (swType != kSwTypeDisplay) {
    ZQVERIFY_FAILED();
    return;
  }
  for (const QueueSwitch& q : kQueueSwitches) {
    if (q.sw == sw) {
      leds.AddQueueStat(frameNo, led0, kQueueStatType, q.status);
      return;
    }
  }
  if (sw == kSwitchAckSilReset) {
    for (uint8_t i = 0; i < 3; ++i) {
      const uint8_t led = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, i);
      // Each LED gets a group of its own with an empty tag; a position without an LED is left out.
      if (led != 255) leds.AddLedNewGroup(frameNo, led, kAckSilResetLedTypes[i], std::string());
    }
    return;
  }
  // Reached by display controls that are neither a queue switch nor the acknowledge/silence/reset
  // switch.
  leds.AddDefaultLed(frameNo, led0);
}

void CSetSwComCtrl::DeleteSwitch(uint8_t frameNo, uint8_t switchNo) {
  if (FindFirstInt("FrameNo", frameNo, "SwitchNo", switchNo)) {
    theApp.Trace("CSetSwComCtrl::DeleteSwitch: FrameNo %i, SwNo %i\n", frameNo, switchNo);
    Delete();
  }
}

CSetSwComCtrlSYS::CSetSwComCtrlSYS(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  // A DAO snapshot is a fixed copy of the rows, which is enough for a join that is only read.
  m_nDefaultType = dbOpenSnapshot;
}

std::string CSetSwComCtrlSYS::GetJoinSQL() const {
  // Both columns are needed because a switch code has its meaning only within its switch type. A
  // row without a matching type drops out of the result.
  return " SwComCtrl.Switch = SYSSwitchTypes.Switch AND SwComCtrl.SwType = SYSSwitchTypes.SwType";
}

void CSetSwComCtrlSYS::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Byte(pFX, "[StatusLed]", m_StatusLed);
  // Switch and SwType exist in both tables, so they need the table name; without it the column
  // would be ambiguous.
  DFX_Byte(pFX, "[SwComCtrl].[Switch]", m_SwComCtrlSwitch);
  DFX_Byte(pFX, "[SwComCtrl].[SwType]", m_SwComCtrlSwType);
  DFX_Byte(pFX, "[SwFlags]", m_SwFlags);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[SYSSwitchTypes].[Switch]", m_SYSSwitchTypesSwitch);
  DFX_Byte(pFX, "[SYSSwitchTypes].[SwType]", m_SYSSwitchTypesSwType);
}
