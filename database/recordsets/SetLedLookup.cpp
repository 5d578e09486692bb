/*
 * Places the LEDs of display frames on LED groups and takes them off again, so that placements and
 * groups stay in step. A placing method looks for a group that already fits, adds one through
 * CSetLedDefinitions when there is none, and then writes the row through AddLed. The copy methods
 * start from the current row and merge the members of one group into another, while deleting goes
 * row by row through DeleteLed, so that a group goes with its last LED. Placing and deleting rely
 * on the filter keys the set was opened with, but copying reads the keys of the current row. The
 * joined set and the two old-table sets at the end read LED data in other shapes.
 */
#include "database/recordsets/SetLedLookup.h"

#include <cstdio>
#include <set>
#include <string>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookupJoins.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetManCtrlCkts.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSYSQueueStat.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "database/recordsets/ZQShownGate.h"

namespace {

// The queue statuses of type 44 come in pairs (acknowledged, waiting); a group
// of either shows both, and the first three pairs a common-control status too.
constexpr uint8_t kQueuePairType = 44;
// One pair of queue statuses that share a group. The statuses are single bits, and the waiting bit
// is twice the acknowledged one.
struct QueuePair {
  uint8_t acknowledged;
  uint8_t waiting;
  int comCtrlStatus;  // -1: none
};
// Status 8 matches the second entry, so its group shows 4, 8 and common-control status 3. Status
// 64 matches the last entry and brings no common-control status.
constexpr QueuePair kQueuePairs[] = {{1, 2, 2}, {4, 8, 3}, {16, 32, 4}, {64, 128, -1}};

// The format must hold exactly one int conversion: "LedGrp = %i" with 12 gives "LedGrp = 12". A
// result beyond 63 characters would be cut without notice; the longest format used here stays near
// 30.
std::string Filter(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Serves only the texts of errors and refusals, never a search.
std::string ItemName(int cpuNo, int frameNo, int ledNo) {
  return ZQFormat("CPU %i frame %i LED %i", cpuNo, frameNo, ledNo);
}
std::string SwitchName(int cpuNo, int frameNo, int swNo) {
  return ZQFormat("CPU %i frame %i switch %i", cpuNo, frameNo, swNo);
}

}  // namespace

CSetLedLookup::CSetLedLookup(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// AddLed fills all six of these fields before Update, so a new row leaves none of them at the
// value of an earlier row.
void CSetLedLookup::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  DFX_Short(pFX, "[LedGrp]", m_LedGrp);
}

// Searches by frame, LED and group together, so an LED can get a second group but not the same one
// twice. The set must be open on a job, version and CPU, because the search covers only its rows
// and the new row takes its keys from the filter.
void CSetLedLookup::AddLed(uint8_t frameNo, uint8_t ledNo, int16_t ledGrp) {
  theApp.Trace("CSetLedLookup::AddLed: FrameNo %i, LedNo %i, Grp %i\n", frameNo, ledNo, ledGrp);
  ZQASSERT_CPUKEY(*this);
  if (FindFirstInt("FrameNo", frameNo, "LedNo", ledNo, "LedGrp", ledGrp)) return;
  AddNew();
  // The filter keys are there even when the set has no rows yet, which a current row would not be.
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CPUNo = m_nFilterCPUNo;
  m_FrameNo = frameNo;
  m_LedNo = ledNo;
  m_LedGrp = ledGrp;
  Update();
}

// Job and version come from the filter but the CPU from the caller, so one set can fill several
// CPUs. As nothing is searched first, the caller has to keep duplicates out.
void CSetLedLookup::AddLed(uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo, int16_t ledGrp) {
  theApp.Trace("CSetLedLookup::AddLed: CPUNo %i, FrameNo %i, LedNo %i, Grp %i\n", cpuNo, frameNo, ledNo, ledGrp);
  ZQEnsureOpen(*this);
  AddNew();
  m_JobID = m_nFilterJobID;
  m_VersionNo = m_nFilterVersionNo;
  m_CPUNo = cpuNo;
  m_FrameNo = frameNo;
  m_LedNo = ledNo;
  m_LedGrp = ledGrp;
  Update();
}

// Makes a new group on every call, even if one of the same type and tag exists. The group set has
// to be open on the version first, since AddGroup takes the next number from it.
int16_t CSetLedLookup::AddLedNewGroup(uint8_t frameNo, uint8_t ledNo, uint8_t ledType, const std::string& tag) {
  CSetLedDefinitions groups(GetZQDatabase());
  groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  const int16_t ledGrp = groups.AddGroup(ledType, tag);
  AddLed(frameNo, ledNo, ledGrp);
  return ledGrp;
}

// Plain LEDs share one group: the first of the default type that is found, or a new one the first
// time it is needed.
void CSetLedLookup::AddDefaultLed(uint8_t frameNo, uint8_t ledNo) {
  CSetLedDefinitions groups(GetZQDatabase());
  groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  // A successful find leaves the set on the matching row, so m_LedGrp is then the number of the
  // group found.
  const int16_t ledGrp =
      groups.FindFirstInt("LedType", kDefaultLedType) ? groups.m_LedGrp : groups.AddGroup(kDefaultLedType);
  AddLed(frameNo, ledNo, ledGrp);
}

// Follows m_LinkedStatus from status to status and places the LED on one group for each. If status
// 5 linked to 7 and 7 back to 5, the LED would get the groups of 5 and 7, and the loop would end
// when 5 cannot be inserted a second time.
void CSetLedLookup::AddComCtrlStat(uint8_t frameNo, uint8_t ledNo, uint8_t status) {
  theApp.Trace("CSetLedLookup::AddComCtrlStat: FrameNo %i, LedNo %i, Status %i\n", frameNo, ledNo, status);
  CSetLedComCtrlStat statuses(GetZQDatabase());
  statuses.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  CSetLedDefinitions groups(GetZQDatabase());
  groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);

  // A chain of linked statuses ends at a status it has placed already.
  std::set<int> visited;
  for (int current = status; visited.insert(current).second;) {
    CSetSYSStatusTypes type(GetZQDatabase());
    if (!type.OpenStatus(static_cast<uint8_t>(current)))
      throw CZQError(ZQERR_LOOKUP, "[SYSStatusTypes].Status", std::to_string(current));

    // Opened anew in each round because it is a snapshot, which would not show groups and LEDs
    // added in the round before. It joins through [LedLookup], so it finds only groups that some
    // LED shows.
    CSetLedComCtrlStatLookup shown(GetZQDatabase());
    shown.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
    int16_t ledGrp;
    // The LED type must agree as well: a group of this status whose type has been changed is
    // passed over, and the LED gets a new group of the status's own type.
    if (shown.FindFirstInt("LedComCtlStat.Status", current, "LedDefinitions.LedType", type.m_LedType)) {
      ledGrp = shown.m_LedComCtlStatLedGrp;
    } else {
      ledGrp = groups.AddGroup(type.m_LedType, type.m_Tag);
      // This row ties the new group to the status. Without it the next call for the same status
      // would not find the group and would add another.
      statuses.AddStat(static_cast<uint8_t>(current), ledGrp);
    }
    AddLed(frameNo, ledNo, ledGrp);

    // The null test comes before the link is used, since a null link names no status to go on to.
    if (type.IsFieldNull(&type.m_LinkedStatus)) break;
    current = type.m_LinkedStatus;
  }
}

// Reuses a group only when queue type, status and LED type all agree. Otherwise it adds a group
// with the LED type and tag of the reference row and records what the group shows: one status for
// most types, a pair for type 44.
void CSetLedLookup::AddQueueStat(uint8_t frameNo, uint8_t ledNo, uint8_t statType, uint8_t status) {
  theApp.Trace("CSetLedLookup::AddQueueStat: FrameNo %i, LedNo %i, StatType %i, Status %i\n", frameNo, ledNo, statType,
               status);
  CSetLedQueueStat queues(GetZQDatabase());
  queues.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  CSetLedComCtrlStat statuses(GetZQDatabase());
  statuses.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  CSetLedDefinitions groups(GetZQDatabase());
  groups.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);
  CSetLedQueueStatLookup shown(GetZQDatabase());
  shown.OpenVersion(m_nFilterJobID, m_nFilterVersionNo);

  CSetSYSQueueStat type(GetZQDatabase());
  // The reference row comes first because its LED type is part of the search below.
  if (!type.FindFirstInt("Type", statType, "Status", status))
    throw CZQError(ZQERR_LOOKUP, "[SYSQueueStat].Status", std::to_string(status));

  if (shown.FindFirstInt("LedQueueStat.Type", statType, "LedQueueStat.Status", status, "LedDefinitions.LedType",
                         type.m_LedType)) {
    AddLed(frameNo, ledNo, shown.m_LedDefinitionsLedGrp);
    return;
  }
  const int16_t ledGrp = groups.AddGroup(type.m_LedType, type.m_Tag);
  AddLed(frameNo, ledNo, ledGrp);
  // Outside type 44 a status stands alone, so a single row ties it to the group.
  if (statType != kQueuePairType) {
    queues.AddStat(status, statType, ledGrp);
    return;
  }
  // Both statuses of a pair are stored whichever one was asked for, so a later call for the
  // partner finds this group if its LED type is the same. Status 32 matches the third entry: rows
  // for 32 and 16 are added, then common-control status 4.
  for (const QueuePair& pair : kQueuePairs) {
    if (status != pair.acknowledged && status != pair.waiting) continue;
    queues.AddStat(pair.waiting, kQueuePairType, ledGrp);
    queues.AddStat(pair.acknowledged, kQueuePairType, ledGrp);
    if (pair.comCtrlStatus >= 0) statuses.AddStat(static_cast<uint8_t>(pair.comCtrlStatus), ledGrp);
    return;
  }
  // A paired status the reference holds but the pairs above do not know.
  throw CZQError(ZQERR_LOOKUP, "[SYSQueueStat].Status", ZQFormat("Type %i Status %i", statType, status));
}

// Merges the outputs, inputs, manual-control groups and proving groups of the current row's group
// into the group of the target LED. The target keeps what it has, and common-control and queue
// statuses are not copied. As members belong to the group, every other LED on the target group
// shows the additions too.
void CSetLedLookup::CopyLedCorrs(uint8_t cpuNo, uint8_t frameNo, uint8_t ledNo) {
  theApp.Trace("CSetLedLookup::CopyLedCorrs: CPUNo %i, FrameNo %i, LedNo %i\n", cpuNo, frameNo, ledNo);
  const int16_t jobID = m_JobID;
  const int16_t versionNo = m_VersionNo;
  const int16_t sourceGrp = m_LedGrp;
  CSetLedLookup target(GetZQDatabase());
  target.OpenCPU(jobID, versionNo, cpuNo);
  // The target item was assigned just before; an LED it lacks (the frame
  // holds fewer LEDs per item than the source's) has nothing to copy to.
  if (!target.FindFirstInt("FrameNo", frameNo, "LedNo", ledNo))
    throw CZQError(ZQERR_LOOKUP, "[LedLookup]", ItemName(cpuNo, frameNo, ledNo));
  const int16_t targetGrp = target.m_LedGrp;
  // Two LEDs of one group (the default group, a status group) have nothing
  // to copy between them.
  if (targetGrp == sourceGrp) return;
  const std::string filter = Filter("LedGrp = %i", sourceGrp);

  // A member the target group holds already is not added a second time.
  {
    // Two sets are needed: the search and the additions move the position of the copy set, which
    // would upset the walk through the source rows if one set did both.
    CSetLedOpts source(GetZQDatabase()), copy(GetZQDatabase());
    copy.OpenVersion(jobID, versionNo);
    // The result of OpenVersion guards the loop, so a source group without outputs is skipped
    // before any row is read.
    for (bool any = source.OpenVersion(jobID, versionNo, std::string(), filter); any && !source.IsEOF();
         source.MoveNext())
      if (!copy.FindFirstInt("LedGrp", targetGrp, "OptCkt", source.m_OptCkt))
        copy.AddCkt(source.m_OptCkt, targetGrp, source.m_ChkActive);
  }
  {
    // Inputs carry their ChkActive flag along as outputs do. A circuit the target has already
    // keeps its own flag, since the search compares only group and circuit.
    CSetLedIpts source(GetZQDatabase()), copy(GetZQDatabase());
    copy.OpenVersion(jobID, versionNo);
    for (bool any = source.OpenVersion(jobID, versionNo, std::string(), filter); any && !source.IsEOF();
         source.MoveNext())
      if (!copy.FindFirstInt("LedGrp", targetGrp, "IptCkt", source.m_IptCkt))
        copy.AddCkt(source.m_IptCkt, targetGrp, source.m_ChkActive);
  }
  {
    // A manual-control member is just a group number, so there is no flag to carry over.
    CSetLedManCtrlStat source(GetZQDatabase()), copy(GetZQDatabase());
    copy.OpenVersion(jobID, versionNo);
    for (bool any = source.OpenVersion(jobID, versionNo, std::string(), filter); any && !source.IsEOF();
         source.MoveNext())
      if (!copy.FindFirstInt("LedGrp", targetGrp, "CtrlGrp", source.m_CtrlGrp))
        copy.AddCtrlGrp(source.m_CtrlGrp, targetGrp);
  }
  {
    // The adding method is called AddCtrlGrp here too, but it is given the number of a proving
    // group.
    CSetLedProvingStat source(GetZQDatabase()), copy(GetZQDatabase());
    copy.OpenVersion(jobID, versionNo);
    for (bool any = source.OpenVersion(jobID, versionNo, std::string(), filter); any && !source.IsEOF();
         source.MoveNext())
      if (!copy.FindFirstInt("LedGrp", targetGrp, "ProvingGrp", source.m_ProvingGrp))
        copy.AddCtrlGrp(source.m_ProvingGrp, targetGrp);
  }
}

// Works out the switch that belongs to the current LED and leaves the copying to CopySwCorrs,
// which expects the same current row for its source CPU and frame.
void CSetLedLookup::CopyLedSwCorrs(uint8_t cpuNoDest, uint8_t frameNoDest, uint8_t swNoDest) {
  CSetDisplayFrames frames(GetZQDatabase());
  frames.OpenCPU(m_JobID, m_VersionNo, m_CPUNo);
  // The link from LED to switch depends on the frame type, so nothing can be copied once the frame
  // is gone.
  if (!frames.FindFirstInt("FrameNo", m_FrameNo))
    throw CZQShownGate::Refusal(ZQFormat("CPU %i frame %i", m_CPUNo, m_FrameNo));
  const uint8_t sw = CSetSYSFrameTypes::GetLedSwitch(frames.m_FrameType, m_LedNo);
  CopySwCorrs(sw, cpuNoDest, frameNoDest, swNoDest);
}

// Works in two independent halves, first the control group of the switch and then its input. A
// half is skipped when the source switch has no row in its table, but when it has one the
// destination must have one too, or ZQERR_LOOKUP is thrown.
void CSetLedLookup::CopySwCorrs(uint8_t swNoSrc, uint8_t cpuNoDest, uint8_t frameNoDest, uint8_t swNoDest) {
  theApp.Trace("CSetLedLookup::CopySwCorrs: Source Sw %i, CPUNoDest %i, FrameNoDest %i, SwNoDest %i\n", swNoSrc,
               cpuNoDest, frameNoDest, swNoDest);
  const int16_t jobID = m_JobID;
  const int16_t versionNo = m_VersionNo;
  char source[96], dest[96];
  // With every number at 255 the text is 48 characters long, well within the buffers.
  std::snprintf(source, sizeof source, "CPUNo = %i AND FrameNo = %i AND SwitchNo = %i", m_CPUNo, m_FrameNo, swNoSrc);
  std::snprintf(dest, sizeof dest, "CPUNo = %i AND FrameNo = %i AND SwitchNo = %i", cpuNoDest, frameNoDest, swNoDest);

  CSetSwManCtrlGroups controls(GetZQDatabase());
  if (controls.OpenVersion(jobID, versionNo) && controls.FindFirst(source)) {
    // Kept in a local because the search for the destination moves the same set off the source
    // row.
    const int16_t sourceGrp = controls.m_SwManCtrlCtrlGrp;
    if (!controls.FindFirst(dest))
      throw CZQError(ZQERR_LOOKUP, "[SwManCtrl]", SwitchName(cpuNoDest, frameNoDest, swNoDest));
    const int16_t targetGrp = controls.m_SwManCtrlCtrlGrp;
    // Switches of one control group have nothing to copy between them; a
    // member the target group holds already is not added a second time.
    if (targetGrp != sourceGrp) {
      const std::string filter = Filter("CtrlGrp = %i", sourceGrp);
      // An output counts as held only in the same State: output 5 in State 1 is added even if the
      // target has output 5 in State 2. TurnOn is not compared, so an output already held keeps
      // its own value.
      CSetManCtrlOpts outputs(GetZQDatabase()), outputCopy(GetZQDatabase());
      outputCopy.OpenVersion(jobID, versionNo);
      for (bool any = outputs.OpenVersion(jobID, versionNo, "OptCkt", filter); any && !outputs.IsEOF();
           outputs.MoveNext())
        if (!outputCopy.FindFirstInt("CtrlGrp", targetGrp, "State", outputs.m_State, "OptCkt", outputs.m_OptCkt))
          outputCopy.AddGroupOpt(targetGrp, outputs.m_OptCkt, outputs.m_State, outputs.m_TurnOn);
      // Inputs are matched by State and circuit in the same way, but have no further value to
      // copy.
      CSetManCtrlIpts inputs(GetZQDatabase()), inputCopy(GetZQDatabase());
      inputCopy.OpenVersion(jobID, versionNo);
      for (bool any = inputs.OpenVersion(jobID, versionNo, "IptCkt", filter); any && !inputs.IsEOF(); inputs.MoveNext())
        if (!inputCopy.FindFirstInt("CtrlGrp", targetGrp, "State", inputs.m_State, "IptCkt", inputs.m_IptCkt))
          inputCopy.AddGroupIpt(targetGrp, inputs.m_IptCkt, inputs.m_State);
    }
  }

  CSetSwInputs switches(GetZQDatabase());
  if (switches.OpenVersion(jobID, versionNo) && switches.FindFirst(source)) {
    // Saved before the next search, which moves the set to the destination switch.
    const int16_t sourceIpt = switches.m_IptCkt;
    if (!switches.FindFirst(dest))
      throw CZQError(ZQERR_LOOKUP, "[SwInputs]", SwitchName(cpuNoDest, frameNoDest, swNoDest));
    const int16_t targetIpt = switches.m_IptCkt;
    // A correlation the target input has already is kept, not added again
    // (which the database would refuse as a duplicate).
    if (targetIpt != sourceIpt) {
      // If the source input is tied to outputs 3 and 4 and the target input to 4 already, only the
      // pair of target input and output 3 is added.
      CSetIOCorrs corrs(GetZQDatabase()), copy(GetZQDatabase());
      copy.OpenVersion(jobID, versionNo);
      for (bool any = corrs.OpenVersion(jobID, versionNo, std::string(), Filter("IptCkt = %i", sourceIpt));
           any && !corrs.IsEOF(); corrs.MoveNext())
        if (!copy.FindFirstInt("IptCkt", targetIpt, "OptCkt", corrs.m_OptCkt))
          copy.AddCorrelation(targetIpt, corrs.m_OptCkt);
    }
  }
}

// Treats an item as a run of LEDs from ledNo upwards with one switch. The frame type gives the
// length of the run and the switch, so ledNo should be the item's first LED: with three LEDs per
// switch, LED 6 takes 6, 7 and 8 with it.
void CSetLedLookup::DeleteItem(uint8_t frameNo, uint8_t ledNo) {
  theApp.Trace("CSetLedLookup::DeleteItem: FrameNo %i, LedNo %i\n", frameNo, ledNo);
  ZQASSERT_CPUKEY(*this);
  CSetSwComCtrl commons(GetZQDatabase());
  commons.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  CSetSwInputs inputs(GetZQDatabase());
  inputs.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  CSetSwManCtrl controls(GetZQDatabase());
  controls.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  CSetDisplayFrames frames(GetZQDatabase());
  frames.OpenCPU(m_nFilterJobID, m_nFilterVersionNo, m_nFilterCPUNo);
  // The item was shown on a frame another program may have deleted since.
  if (!frames.FindFirstInt("FrameNo", frameNo)) throw CZQShownGate::Refusal(ItemName(m_nFilterCPUNo, frameNo, ledNo));
  const uint8_t frameType = frames.m_FrameType;

  const int leds = CSetSYSFrameTypes::GetLedsPerSwitch(frameType, ledNo);
  for (int i = 0; i < leds; ++i) {
    // An LED has one row for each group it shows, hence the repeated search; each DeleteLed
    // removes the row just found, so the search runs out. The sum is an int and cannot wrap round
    // at 255.
    const int led = ledNo + i;
    while (FindFirstInt("FrameNo", frameNo, "LedNo", led)) DeleteLed();
  }
  const uint8_t sw = CSetSYSFrameTypes::GetLedSwitch(frameType, ledNo);
  // 255 means that no switch belongs to the LED. The LEDs are deleted by then and the switch
  // tables stay as they are.
  if (sw == 255) return;
  // Nothing here tells which of the three tables names the switch, so it is deleted from each.
  commons.DeleteSwitch(frameNo, sw);
  inputs.DeleteSwitch(frameNo, sw);
  controls.DeleteSwitch(frameNo, sw);
}

// Deletes the row first and then asks whether another row still shows the group. DeleteGroup
// renumbers the later groups, so group numbers a caller has kept may be out of date afterwards:
// when group 4 goes, group 5 becomes 4.
void CSetLedLookup::DeleteLed() {
  theApp.Trace("CSetLedLookup::DeleteLed: FrameNo %i, LedNo %i\n", m_FrameNo, m_LedNo);
  // A set opened without filter keys falls back on the keys of the row. These and the group number
  // are read before Delete, after which the row can no longer be read.
  const int16_t jobID = ZQHasKeys(*this) ? m_nFilterJobID : m_JobID;
  const int16_t versionNo = ZQHasKeys(*this) ? m_nFilterVersionNo : m_VersionNo;
  const int16_t ledGrp = m_LedGrp;
  Delete();
  // Opened on the whole version and not on one CPU, because an LED of another CPU may show the
  // same group. Opening it after Delete keeps the deleted row out of the count.
  CSetLedLookup others(GetZQDatabase());
  if (!others.OpenVersion(jobID, versionNo, std::string(), Filter("LedGrp = %i", ledGrp)))
    CSetLedDefinitions::DeleteGroup(jobID, versionNo, ledGrp, GetZQDatabase());
}

// The sort column goes in before the extra filter; swapping these two strings would still compile.
bool CSetLedLookup::OpenFrame(int16_t jobID, int16_t versionNo, uint8_t cpuNo, uint8_t frameNo) {
  return OpenCPU(jobID, versionNo, cpuNo, "LedNo", Filter("FrameNo = %i", frameNo));
}

// The tag belongs to the group, so every LED on that group gets it. When the LED has no row or its
// group cannot be opened, nothing changes and nobody is told.
void CSetLedLookup::SetLedTag(uint8_t frameNo, uint8_t ledNo, const std::string& tag) {
  ZQASSERT_CPUKEY(*this);
  if (!FindFirstInt("FrameNo", frameNo, "LedNo", ledNo)) return;
  CSetLedDefinitions group(GetZQDatabase());
  if (!group.OpenGroup(m_nFilterJobID, m_nFilterVersionNo, m_LedGrp)) return;
  // Edit must come before the assignment, as Update writes only what was changed after it.
  group.Edit();
  group.m_Tag = tag;
  group.Update();
}

// ---- LEDs with their definitions ----

CSetLedLookupDefs::CSetLedLookupDefs(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {
  // A snapshot is a fixed picture of the joined rows; later changes show only when the set is
  // opened again.
  m_nDefaultType = dbOpenSnapshot;
}

// Gives one row for each LED on a group. Groups that no LED shows drop out, as do groups whose LED
// type is missing from [SYSLedTypes].
std::string CSetLedLookupDefs::GetJoinSQL() const {
  return " LedLookup.JobID         = LedDefinitions.JobID  AND LedLookup.VersionNo    = LedDefinitions.VersionNo  AND "
         "LedLookup.LedGrp       = LedDefinitions.LedGrp AND LedDefinitions.LedType = SYSLedTypes.LedType";
}

// The nine states are bound twice, once as the group holds them and once as its LED type defines
// them, so their column names need the table in front. IsTypeConsistent compares the two sets.
void CSetLedLookupDefs::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[LedDefinitions].[JobID]", m_LedDefinitionsJobID);
  DFX_Short(pFX, "[LedDefinitions].[VersionNo]", m_LedDefinitionsVersionNo);
  DFX_Short(pFX, "[LedDefinitions].[LedGrp]", m_LedDefinitionsLedGrp);
  DFX_Byte(pFX, "[LedDefinitions].[LedType]", m_LedDefinitionsLedType);
  DFX_Byte(pFX, "[LedDefinitions].[AllActive]", m_LedDefinitionsAllActive);
  DFX_Byte(pFX, "[LedDefinitions].[Alert]", m_LedDefinitionsAlert);
  DFX_Byte(pFX, "[LedDefinitions].[SomeActive]", m_LedDefinitionsSomeActive);
  DFX_Byte(pFX, "[LedDefinitions].[PreAlarm]", m_LedDefinitionsPreAlarm);
  DFX_Byte(pFX, "[LedDefinitions].[Unbypass]", m_LedDefinitionsUnbypass);
  DFX_Byte(pFX, "[LedDefinitions].[ManCtrl0]", m_LedDefinitionsManCtrl0);
  DFX_Byte(pFX, "[LedDefinitions].[ManCtrl1]", m_LedDefinitionsManCtrl1);
  DFX_Byte(pFX, "[LedDefinitions].[ManCtrl2]", m_LedDefinitionsManCtrl2);
  DFX_Byte(pFX, "[LedDefinitions].[Trouble]", m_LedDefinitionsTrouble);
  DFX_Text(pFX, "[Tag]", m_Tag);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  DFX_Text(pFX, "[Description]", m_Description);
  DFX_Byte(pFX, "[SYSLedTypes].[Alert]", m_SYSLedTypesAlert);
  DFX_Byte(pFX, "[SYSLedTypes].[AllActive]", m_SYSLedTypesAllActive);
  DFX_Byte(pFX, "[SYSLedTypes].[ManCtrl0]", m_SYSLedTypesManCtrl0);
  DFX_Byte(pFX, "[SYSLedTypes].[ManCtrl1]", m_SYSLedTypesManCtrl1);
  DFX_Byte(pFX, "[SYSLedTypes].[ManCtrl2]", m_SYSLedTypesManCtrl2);
  DFX_Byte(pFX, "[SYSLedTypes].[PreAlarm]", m_SYSLedTypesPreAlarm);
  DFX_Byte(pFX, "[SYSLedTypes].[SomeActive]", m_SYSLedTypesSomeActive);
  DFX_Byte(pFX, "[SYSLedTypes].[Trouble]", m_SYSLedTypesTrouble);
  DFX_Byte(pFX, "[SYSLedTypes].[Unbypass]", m_SYSLedTypesUnbypass);
  DFX_Short(pFX, "[LedLookup].[JobID]", m_LedLookupJobID);
  DFX_Short(pFX, "[LedLookup].[LedGrp]", m_LedLookupLedGrp);
  DFX_Short(pFX, "[LedLookup].[VersionNo]", m_LedLookupVersionNo);
  DFX_Byte(pFX, "[SYSLedTypes].[LedType]", m_SYSLedTypesLedType);
}

// Looks for a first and then a second row of the group. The search moves the set, and on success
// it stands on the second LED, so a caller that needs its old row must find it again.
bool CSetLedLookupDefs::FindGroupLeds(int16_t ledGrp) {
  const std::string criteria = Filter("[LedDefinitions].LedGrp = %d", ledGrp);
  // A group no LED shows (another program took its LEDs) has not two.
  return FindFirst(criteria) && FindNext(criteria);
}

// Compares the group's own copy of the nine states with the current ones of its type; a single
// difference is enough for false.
bool CSetLedLookupDefs::IsTypeConsistent() const {
  // The states of type 0 are set by hand, so there is nothing they would have to match.
  if (m_LedDefinitionsLedType == 0) return true;
  return m_LedDefinitionsAllActive == m_SYSLedTypesAllActive && m_LedDefinitionsAlert == m_SYSLedTypesAlert &&
         m_LedDefinitionsSomeActive == m_SYSLedTypesSomeActive && m_LedDefinitionsPreAlarm == m_SYSLedTypesPreAlarm &&
         m_LedDefinitionsUnbypass == m_SYSLedTypesUnbypass && m_LedDefinitionsManCtrl0 == m_SYSLedTypesManCtrl0 &&
         m_LedDefinitionsManCtrl1 == m_SYSLedTypesManCtrl1 && m_LedDefinitionsManCtrl2 == m_SYSLedTypesManCtrl2 &&
         m_LedDefinitionsTrouble == m_SYSLedTypesTrouble;
}

// ---- tables of the oldest databases ----

CSetLedLookupP1::CSetLedLookupP1(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// These rows name no LED group: type, index and tag stand at the LED itself.
void CSetLedLookupP1::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  DFX_Byte(pFX, "[Type]", m_Type);
  DFX_Short(pFX, "[Index]", m_Index);
  DFX_Text(pFX, "[Tag]", m_Tag);
}

CSetRALedLookupP1::CSetRALedLookupP1(CZQDatabase* pDatabase) : CZQRecordset(pDatabase) {}

// Like the set above but without a CPU column, so a row is placed by frame and LED alone.
void CSetRALedLookupP1::DoFieldExchange(CDaoFieldExchange* pFX) {
  DFX_Short(pFX, "[JobID]", m_JobID);
  DFX_Short(pFX, "[VersionNo]", m_VersionNo);
  DFX_Byte(pFX, "[FrameNo]", m_FrameNo);
  DFX_Byte(pFX, "[LedNo]", m_LedNo);
  DFX_Byte(pFX, "[Type]", m_Type);
  DFX_Short(pFX, "[Index]", m_Index);
  DFX_Text(pFX, "[Tag]", m_Tag);
}
