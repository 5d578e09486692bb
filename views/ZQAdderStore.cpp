/*
 * Supplies the choices for the editable cells of a display adder's list and writes one edited cell
 * back to the records. The numbers paired with the entry texts are the values ZQStoreAdderEdit
 * expects in `chosen`. It picks the target by column first, then by category, and passes switch
 * edits on to helpers. The records handed in are a snapshot that serves to find groups, circuits
 * and statuses, while the writes open their own record sets on the open version. An edit that fits
 * no target ends in an exception.
 */
#include "views/ZQAdderStore.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetStatusFlags.h"
#include "database/recordsets/SetSYSLedTypes.h"
#include "database/recordsets/SetSYSStatusTypes.h"
#include "database/recordsets/SetSYSSwitchTypes.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "resources/ZQErrorCodes.h"
#include "views/ZQTagLines.h"
#include "views/ZQVwSysStatus.h"
#include "database/recordsets/ZQShownGate.h"

using namespace ZQAdderCol;

namespace {

constexpr uint8_t kAuxResetSwitch = 12;
constexpr uint8_t kCommonStatusSwType = 64;

bool In(int c, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), c) != set.end(); }

// The item's rows, read now, are not those of the item the editor opened on:
// another program deleted them or gave the item another kind since.
[[noreturn]] void Refuse(const char* what) {
  // Because this throws, callers may use an iterator right after their end check without a return
  // in between.
  throw CZQShownGate::Refusal(ZQFormat("The display item's %s", what));
}

int16_t GroupOf(const SZQAdderRecords& records, int frame, int led) {
  const auto it = records.leds.find({frame, led});
  if (it == records.leds.end()) Refuse("LED lookup");
  return it->second.group;
}

// Changes what a LED shows within its category. Three combinations only change the type of the
// existing LED group; all others delete the item and assign it anew.
void StoreAssignment(CZQNodeDispAdder& node, const SZQAdderRecords& records, const SZQAdderEdit& e) {
  if (e.chosen == e.value) return;
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  const bool inPlace = (e.category == ZQ_DK_IPT_ZONE && e.chosen == 1) ||
                       (e.category == ZQ_DK_BYP_ZONE && e.chosen == 36) ||
                       (e.category == ZQ_DK_BYP_ZONE_LED && e.chosen == 46);
  if (inPlace) {
    CSetLedDefinitions groups;
    groups.OpenVersion(open.jobID, open.versionNo);
    const int16_t group = GroupOf(records, e.frame, e.led);
    // Both groups are looked up before the first change, so a missing neighbour LED is refused
    // while nothing has been written yet.
    const int16_t next = e.category == ZQ_DK_BYP_ZONE_LED ? GroupOf(records, e.frame, e.led + 1) : 0;
    groups.ChangeGroup(group, static_cast<uint8_t>(e.chosen));
    // This category spans two LEDs: when the first group becomes 46, the group of the next LED
    // must become 56 with it.
    if (e.category == ZQ_DK_BYP_ZONE_LED) groups.ChangeGroup(next, 56);
    return;
  }
  // The old item has to go before the new one is assigned to the same frame and LED.
  CZQNodeDispAdder::DeleteItems({e.key}, nullptr);
  node.AssignItem(e.frame, e.led, static_cast<uint8_t>(e.category), static_cast<uint8_t>(e.chosen));
}

void StoreManCtrl(const SZQAdderEdit& e) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetSwManCtrl switches;
  switches.OpenCPU(open.jobID, open.versionNo, e.cpuNo);
  const bool on = e.chosen != 0;
  switch (e.column) {
    case F1: switches.SetFlags(e.frame, e.sw, CSetManCtrlGroups::FLAG_MANENABLE, on); break;
    case F2:
      if (on) {
        // The question comes up only when the flag is being switched on and the version has no
        // auxiliary reset switch. Any answer but yes throws before SetFlags, so the flag keeps its
        // value.
        CZQJobInfo info(open.jobID, open.versionNo);
        if (!info.HasAuxResetSwitch() && theApp.MessageBoxId(621, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES)
          throw CZQError(ZQERR_ABORTED, "", "");
      }
      switches.SetFlags(e.frame, e.sw, CSetManCtrlGroups::FLAG_AUXRESET, on);
      break;
    case F3: switches.SetFlags(e.frame, e.sw, CSetManCtrlGroups::FLAG_SYSRESET, on); break;
    case Tag: switches.SetTag(e.frameType, e.frame, e.sw, e.text); break;
    default: Refuse("column of a manual-control switch");
  }
}

void StoreSwInput(const SZQAdderRecords& records, const SZQAdderEdit& e) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetSwInputs switches;
  switches.OpenCPU(open.jobID, open.versionNo, e.cpuNo);
  const bool on = e.chosen != 0;
  switch (e.column) {
    case Code: {
      // The code belongs to the input circuit, not to the switch. The snapshot supplies the
      // circuit number: a switch with ckt 17 opens the circuits with "CktNo = 17".
      const auto input = records.swInputs.find({e.frame, e.sw});
      if (input == records.swInputs.end()) Refuse("switch input");
      CSetInputCircuits circuits;
      if (!circuits.OpenVersion(open.jobID, open.versionNo, "", ZQFormat("CktNo = %i", input->second.ckt)))
        Refuse("input circuit");
      circuits.SetCodeCount(e.text);
      break;
    }
    case F1: switches.SetFlags(e.frame, e.sw, CSetSwInputs::FLAG_ENABLERQD, on); break;
    // Choosing the entry numbered 1 means not silenceable, hence the negation.
    case F2: switches.SetFlags(e.frame, e.sw, CSetSwInputs::FLAG_SILENCEABLE, !on); break;
    case F3: switches.SetFlags(e.frame, e.sw, CSetSwInputs::FLAG_2NDSTAGE, on); break;
    case Tag:
    case Tag2: {
      // Two cells share one stored tag, so the line that was not edited must be joined back in or
      // it would be lost. Editing Tag2 to "EAST" with other line "LEVEL 1" joins "LEVEL 1" and
      // "EAST", in that order.
      const std::string first = e.column == Tag ? e.text : e.otherLine;
      const std::string second = e.column == Tag2 ? e.text : e.otherLine;
      ZQCheckTagLine(e.text);
      switches.SetTag(e.frameType, e.frame, e.sw, ZQJoinTagLines(first, second));
      break;
    }
    default: Refuse("column of a zone switch");
  }
}

}  // namespace

std::vector<ZQAdderEntry> ZQAdderTypeEntries(uint8_t cpuType, uint8_t frameType, uint8_t led, int category) {
  std::vector<ZQAdderEntry> entries;
  // Custom is listed only for an item that is custom already, so the current value can be shown
  // but not newly chosen.
  if (category == ZQ_DK_CUSTOM) entries.emplace_back(ZQAdderCategoryText(ZQ_DK_CUSTOM), ZQ_DK_CUSTOM);
  entries.emplace_back(ZQAdderCategoryText(0), 0);
  for (int c = 1; c <= 17; ++c)
    if (CZQNodeDispAdder::IsAssignmentAllowed(cpuType, static_cast<uint8_t>(c), frameType, led))
      entries.emplace_back(ZQAdderCategoryText(c), c);
  return entries;
}

std::vector<ZQAdderEntry> ZQAdderAssignmentEntries(int category, int productType) {
  std::vector<ZQAdderEntry> entries;
  if (category == ZQ_DK_COMMON_CTRL) {
    CSetSYSSwitchTypes types;
    // Switches of the common status type keep their own number, while the auxiliary reset switch
    // of another type is offset by 0x80: 12 becomes 140.
    if (types.OpenFiltered())
      for (; !types.IsEOF(); types.MoveNext())
        if (types.m_SwType == kCommonStatusSwType || types.m_Switch == kAuxResetSwitch)
          entries.emplace_back(types.m_Tag, types.m_SwType == kCommonStatusSwType ? types.m_Switch
                                                                                  : types.m_Switch + 0x80u);
  } else if (category == ZQ_DK_SYSTEM_LED) {
    CSetSYSStatusTypes types;
    if (types.OpenFiltered())
      for (; !types.IsEOF(); types.MoveNext())
        if (CZQVwSysStatus::IsStatusOffered(types.m_Status, productType))
          entries.emplace_back(types.m_Tag, types.m_Status);
  } else {
    // The remaining categories offer the LED types that GetAssignmentCategory maps to them,
    // numbered by LED type.
    CSetSYSLedTypes types;
    if (types.OpenFiltered())
      for (; !types.IsEOF(); types.MoveNext())
        if (CZQNodeDispAdder::GetAssignmentCategory(types.m_LedType) == category)
          entries.emplace_back(types.m_Description, types.m_LedType);
  }
  return entries;
}

// The numbers 1 and 0 are what the store functions test as on and off; the blank text is the off
// choice.
std::vector<ZQAdderEntry> ZQAdderFlagEntries(int column, int category) {
  const bool autoMan = category == ZQ_DK_AUTOMAN_PUSH;
  int id = 365;
  if (column == F2) id = autoMan ? 363 : 361;
  if (column == F3) id = autoMan ? 366 : 364;
  return {{ZQLoadString(id), 1}, {" ", 0}};
}

void ZQStoreAdderEdit(CZQNodeDispAdder& node, const SZQAdderRecords& records, const SZQAdderEdit& e) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  if (e.column == Type) {
    if (e.chosen == e.category) return;
    // An unassigned LED has no item to delete. Choosing 0 therefore ends after the deletion, with
    // nothing assigned.
    if (e.category != ZQ_DK_UNASSIGNED) CZQNodeDispAdder::DeleteItems({e.key}, nullptr);
    if (e.chosen != 0) node.AssignItem(e.frame, e.led, static_cast<uint8_t>(e.chosen), 255);
    return;
  }
  if (e.column == Assignment) {
    StoreAssignment(node, records, e);
    return;
  }
  const int c = e.category;
  if (c == ZQ_DK_COMMON_CTRL) {
    const auto sw = records.comCtrl.find({e.frame, e.sw});
    // The flag belongs to the status, not to the switch, so the change shows on every common
    // control of the version with the same status. Status 0 means none and has no flag to set.
    if (e.column != F1 || sw == records.comCtrl.end() || sw->second.statusLed == 0) Refuse("column of a common control");
    CSetStatusFlags flags;
    flags.OpenVersion(open.jobID, open.versionNo);
    flags.SetFlag(sw->second.statusLed, CSetStatusFlags::FLAG_ENABLERQD, e.chosen != 0);
  } else if (In(c, {3, 4, 5, 15, 16, 17})) {
    if (e.column != Tag) Refuse("column of a zone LED");
    CSetLedLookup lookup;
    lookup.OpenCPU(open.jobID, open.versionNo, e.cpuNo);
    lookup.SetLedTag(e.frame, e.led, e.text);
  } else if (In(c, {6, 7, 10, 11, 14})) {
    StoreManCtrl(e);
  } else if (In(c, {8, 9})) {
    StoreSwInput(records, e);
  } else if (c == ZQ_DK_PHONE_SEL) {
    if (e.column != Tag) Refuse("column of a phone selector");
    CSetSwInputs switches;
    switches.OpenCPU(open.jobID, open.versionNo, e.cpuNo);
    // The tag is kept in two places. The switch's copy is written only if the snapshot has a
    // switch input, the LED's copy in either case.
    if (records.swInputs.count({e.frame, e.sw})) switches.SetTag(e.frameType, e.frame, e.sw, e.text);
    CSetLedLookup lookup;
    lookup.OpenCPU(open.jobID, open.versionNo, e.cpuNo);
    lookup.SetLedTag(e.frame, e.led, e.text);
  } else {
    // Categories that reach this point can be edited through their Type and Assignment columns
    // only.
    Refuse("category");
  }
}
