/*
 * Stores the switches that drive manual-control groups and keeps the groups and LEDs around them
 * in step. The three methods that add a whole switch first make a control group, then write the
 * switch row with the group's number, then add an LED row for each LED position the frame type
 * has. The set must already be open on one CPU, because job, version and CPU for new rows come
 * from its filter. Deleting works the other way round and drops a group with its last switch. A
 * second, joined set reads switches and groups together.
 */
#include "database/recordsets/SetSwManCtrl.h"

#include <cstdio>

#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/ZQSetHelpers.h"

namespace {

// Control types of the groups the switches make.
constexpr uint8_t kCtrlTypeSlide = 0;
constexpr uint8_t kCtrlTypeBypass = 1;
constexpr uint8_t kCtrlTypePush = 2;
constexpr uint8_t kCtrlTypePushReset = 3;

// LED types of the further LEDs of manual-control switches.
constexpr uint8_t kLedTypeManualOn = 72;  // second LED of a push switch
constexpr uint8_t kLedTypeBypassActive = 74;
constexpr uint8_t kLedTypeManualOff = 75;
constexpr uint8_t kLedTypeSlideOn = 76;
constexpr uint8_t kLedTypeAutoPosition = 77;

}  // namespace

CSetSwManCtrl::CSetSwManCtrl(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

void CSetSwManCtrl::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Short(pFX, "[CtrlGrp]", m_CtrlGrp);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
}

bool CSetSwManCtrl::OpenFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo) {
  char filter[32];
  // The text is at most "FrameNo = 255", 13 characters, so it fits the buffer with room to spare.
  std::snprintf(filter, sizeof filter, "FrameNo = %i", frameNo);
  return OpenCPU(jobID, versionNo, cpuNo, "SwitchNo", filter);
}

// Writes only the switch row. The group ctrlGrp is not looked up here, so the caller has to make
// it first.
void CSetSwManCtrl::AddSwitch(uint8_t frameNo, uint8_t switchNo, int16_t ctrlGrp) {
  theApp.Trace("CSetSwManCtrl::AddSwitch: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  ZQASSERT_CPUKEY(*this);
  ZQEnsureOpen(*this);
  AddNew();
  // The key comes from the open filter and not from the caller, so the new row belongs to the CPU
  // this set is open on.
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CPUNo = m_nFilterCPUNo;
  m_FrameNo = frameNo;
  m_SwitchNo = switchNo;
  m_CtrlGrp = ctrlGrp;
  Update();
}

// The group comes first because its number goes into the switch row and later into the LED link.
void CSetSwManCtrl::AddAutoManPshSw(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t ledType,
                                    uint8_t flags) {
  theApp.Trace("CSetSwManCtrl::AddAutoManPshSw: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  ZQASSERT_CPUKEY(*this);
  CSetManCtrlGroups groups(GetZQDatabase());
  groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  // Either reset flag is enough for type 3. With both clear, for instance only FLAG_IPTDELAY
  // given, the group gets type 2. The flags are passed on to the group unchanged in both cases.
  const bool reset = (flags & (CSetManCtrlGroups::FLAG_SYSRESET | CSetManCtrlGroups::FLAG_AUXRESET)) != 0;
  const int16_t ctrlGrp = groups.AddGroup(reset ? kCtrlTypePushReset : kCtrlTypePush, flags);
  AddSwitch(frameNo, switchNo, ctrlGrp);

  CSetLedLookup leds(GetZQDatabase());
  leds.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  // GetSwitchLed answers 255 when the switch has no LED at that index. Each LED index is tested on
  // its own here, so a missing first LED does not stop the second.
  const uint8_t led0 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 0);
  if (led0 != 255) leds.AddLedNewGroup(frameNo, led0, ledType, std::string());
  const uint8_t led1 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 1);
  if (led1 != 255) {
    // Only this second LED is linked to the control group. The first one gets an LED group of its
    // own with the caller's type and no link.
    const int16_t ledGrp = leds.AddLedNewGroup(frameNo, led1, kLedTypeManualOn, std::string());
    CSetLedManCtrlStat links(GetZQDatabase());
    links.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
    links.AddCtrlGrp(ctrlGrp, ledGrp);
  }
}

void CSetSwManCtrl::AddAutoManSldSw(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t ledType) {
  theApp.Trace("CSetSwManCtrl::AddAutoManSldSw: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  ZQASSERT_CPUKEY(*this);
  CSetManCtrlGroups groups(GetZQDatabase());
  groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  // A slide switch has no flags at first; SetFlags can add them to the group later.
  const int16_t ctrlGrp = groups.AddGroup(kCtrlTypeSlide, 0);
  AddSwitch(frameNo, switchNo, ctrlGrp);

  CSetLedLookup leds(GetZQDatabase());
  leds.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  const uint8_t led0 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 0);
  // Without a first LED the further ones are not tried, unlike for a push switch. The group and
  // the switch row are already stored by then and stay.
  if (led0 == 255) return;
  leds.AddLedNewGroup(frameNo, led0, ledType, std::string());
  const uint8_t led1 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 1);
  // The second LED's type follows from the first: ledType 74 gives 76, and every other value gives
  // 75.
  if (led1 != 255)
    leds.AddLedNewGroup(frameNo, led1, ledType == kLedTypeBypassActive ? kLedTypeSlideOn : kLedTypeManualOff,
                        std::string());
  const uint8_t led2 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 2);
  if (led2 != 255) leds.AddLedNewGroup(frameNo, led2, kLedTypeAutoPosition, std::string());
}

void CSetSwManCtrl::AddBypSw(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, uint8_t ledType, uint8_t ledType2) {
  theApp.Trace("CSetSwManCtrl::AddBypSw: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  ZQASSERT_CPUKEY(*this);
  CSetManCtrlGroups groups(GetZQDatabase());
  groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  // Both delay flags are set from the start; SetFlags can clear them later.
  const int16_t ctrlGrp =
      groups.AddGroup(kCtrlTypeBypass, CSetManCtrlGroups::FLAG_IPTDELAY | CSetManCtrlGroups::FLAG_OPTDELAY);
  AddSwitch(frameNo, switchNo, ctrlGrp);

  CSetLedLookup leds(GetZQDatabase());
  leds.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  CSetLedManCtrlStat links(GetZQDatabase());
  links.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  const uint8_t led0 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 0);
  if (led0 == 255) return;
  // Every LED of a bypass switch is linked to the control group, the first as well as the second.
  // AddLedNewGroup returns the LED group number that the link needs.
  links.AddCtrlGrp(ctrlGrp, leds.AddLedNewGroup(frameNo, led0, ledType, std::string()));
  const uint8_t led1 = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, 1);
  // A ledType2 of 0 means the caller wants no second LED, even where the frame type has one.
  if (ledType2 != 0 && led1 != 255)
    links.AddCtrlGrp(ctrlGrp, leds.AddLedNewGroup(frameNo, led1, ledType2, std::string()));
}

void CSetSwManCtrl::DeleteSwitch(uint8_t frameNo, uint8_t switchNo) {
  ZQASSERT_CPUKEY(*this);
  // The find moves this set to the switch, and the overload without arguments then works on that
  // current row. An address that is not found changes nothing.
  if (FindFirstInt("FrameNo", frameNo, "SwitchNo", switchNo)) DeleteSwitch();
}

void CSetSwManCtrl::DeleteSwitch() {
  theApp.Trace("CSetSwManCtrl::DeleteSwitch: FrameNo %i, SwNo %i\n", m_FrameNo, m_SwitchNo);
  // The key and group are copied before Delete, since the members must not be relied on for the
  // deleted row afterwards.
  const int16_t jobID = m_JobID;
  const int16_t versionNo = m_VersionNo;
  const int16_t ctrlGrp = m_CtrlGrp;
  Delete();
  char filter[32];
  std::snprintf(filter, sizeof filter, "CtrlGrp = %i", ctrlGrp);
  CSetSwManCtrl others(GetZQDatabase());
  // The search covers the whole version and not just this CPU, because a group is keyed by job,
  // version and CtrlGrp and switches of other CPUs may share it. If two switches drive group 5,
  // deleting the first finds the other and keeps the group; deleting the second finds none and
  // removes it.
  if (!others.OpenVersion(jobID, versionNo, std::string(), filter))
    CSetManCtrlGroups::DeleteGroup(jobID, versionNo, ctrlGrp, GetZQDatabase());
}

void CSetSwManCtrl::SetFlags(uint8_t frameNo, uint8_t switchNo, uint8_t flags, bool bSet) {
  theApp.Trace("CSetSwManCtrl::SetFlags: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  ZQASSERT_CPUKEY(*this);
  if (flags == 0 || !FindFirstInt("FrameNo", frameNo, "SwitchNo", switchNo)) return;
  CSetManCtrlGroups groups(GetZQDatabase());
  groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  // The flags belong to the group, so the change reaches every switch with the same CtrlGrp.
  groups.SetFlags(m_CtrlGrp, flags, bSet);
}

void CSetSwManCtrl::SetTag(uint8_t frameType, uint8_t frameNo, uint8_t switchNo, const std::string& tag) {
  theApp.Trace("CSetSwManCtrl::SetTag: FrameNo %i, SwNo %i\n", frameNo, switchNo);
  ZQASSERT_CPUKEY(*this);
  if (!FindFirstInt("FrameNo", frameNo, "SwitchNo", switchNo)) return;
  CSetLedLookup leds(GetZQDatabase());
  leds.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  // Three is the highest number of LEDs the methods above give a switch, at indexes 0 to 2.
  // Indexes the frame type does not use are skipped.
  for (uint8_t i = 0; i < 3; ++i) {
    const uint8_t led = CSetSYSFrameTypes::GetSwitchLed(frameType, switchNo, i);
    if (led != 255) leds.SetLedTag(frameNo, led, tag);
  }
}

// A snapshot is enough because the joined rows are only read.
CSetSwManCtrlGroups::CSetSwManCtrlGroups(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  m_nDefaultType = dbOpenSnapshot;
}

std::string CSetSwManCtrlGroups::GetJoinSQL() const {
  // All three key columns have to match. Without one of them a switch would also pair with groups
  // of the same number in other jobs or versions.
  return " SwManCtrl.JobID         = ManCtrlGroups.JobID  AND SwManCtrl.VersionNo    = ManCtrlGroups.VersionNo  AND "
         "SwManCtrl.CtrlGrp      = ManCtrlGroups.CtrlGrp";
}

void CSetSwManCtrlGroups::DoFieldExchange(CDaoFieldExchange* pFX) {
  // JobID, VersionNo and CtrlGrp exist in both tables, so they need the table name in front to be
  // unambiguous. The other columns are bound by their bare names.
  DFX_Short(pFX, "[ManCtrlGroups].[JobID]", m_ManCtrlGroupsJobID);
  DFX_Short(pFX, "[ManCtrlGroups].[VersionNo]", m_ManCtrlGroupsVersionNo);
  DFX_Short(pFX, "[ManCtrlGroups].[CtrlGrp]", m_ManCtrlGroupsCtrlGrp);
  DFX_Byte(pFX, "[CtrlType]", m_CtrlType);
  DFX_Bool(pFX, "[SysReset]", m_SysReset);
  DFX_Bool(pFX, "[AuxReset]", m_AuxReset);
  DFX_Bool(pFX, "[IptDelay]", m_IptDelay);
  DFX_Bool(pFX, "[OptDelay]", m_OptDelay);
  DFX_Bool(pFX, "[ManEnable]", m_ManEnable);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[SwitchNo]", m_SwitchNo);
  DFX_Short(pFX, "[SwManCtrl].[CtrlGrp]", m_SwManCtrlCtrlGrp);
  DFX_Short(pFX, "[SwManCtrl].[JobID]", m_SwManCtrlJobID);
  DFX_Short(pFX, "[SwManCtrl].[VersionNo]", m_SwManCtrlVersionNo);
}
