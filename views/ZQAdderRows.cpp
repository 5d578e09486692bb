/*
 * Reads what a display adder's list needs into maps and builds the texts of a row from them
 * without touching the database again. ZQReadAdderRecords runs first, and its result goes to
 * ZQAdderRowTexts for each LED. LED data is keyed by frame and LED, switch data by frame and
 * switch, so a row first translates its LED into a switch number. An entry missing from a map is a
 * normal case that leaves texts blank or at their earlier value.
 */
#include "views/ZQAdderRows.h"

#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetLedLookupJoins.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetStatusFlags.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "views/ZQTagLines.h"

namespace {

// Switch number that marks a LED without a switch; its Sw text stays empty.
constexpr uint8_t kNone = 255;

}  // namespace

// `open` depends on the version key and the adder type alone. A table that yields no rows
// afterwards just leaves its map empty.
SZQAdderRecords ZQReadAdderRecords(const SZQJobVersionKey& v, uint8_t cpuNo, uint8_t cpuType, uint8_t adderType,
                                   uint8_t firstFrame) {
  SZQAdderRecords r;
  CSetSYSAdderTypes type;
  if (!v.IsValid() || !type.OpenAdderType(adderType, cpuType)) return r;
  r.open = true;
  r.frameCount = type.m_FrameCount;
  // The end is exclusive: first frame 3 with 2 frames gives end 5, so the filter takes frames 3
  // and 4.
  const int end = firstFrame + r.frameCount;
  auto rangeOf = [&](const char* table) {
    return ZQFormat("[%s].FrameNo >= %i AND [%s].FrameNo < %i", table, firstFrame, table, end);
  };
  CSetDisplayFrames frames;
  if (frames.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo"))
    for (; !frames.IsEOF(); frames.MoveNext()) r.frames[frames.m_FrameNo] = frames.m_FrameType;

  CSetLedLookupDefs leds;
  // The sort puts the lowest LedGrp of a LED first and emplace keeps the entry already there, so a
  // LED with groups 7 and 12 is stored with 7. Changing the order changes the group shown.
  if (leds.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo, LedNo, [LedLookup].LedGrp", rangeOf("LedLookup")))
    for (; !leds.IsEOF(); leds.MoveNext())
      r.leds.emplace(ZQFrameLed(leds.m_FrameNo, leds.m_LedNo),
                     SZQAdderLed{leds.m_LedDefinitionsLedGrp, leds.m_LedDefinitionsLedType, leds.m_Description,
                                 leds.m_Tag});

  // A group shown by a second LED anywhere in the version (another CPU too).
  std::map<int, int> ledsOfGroup;
  CSetLedLookup all;
  // Testing for exactly 2 inserts a group once, at its second row; further rows only raise the
  // count.
  if (all.OpenVersion(v.jobID, v.versionNo))
    for (; !all.IsEOF(); all.MoveNext())
      if (++ledsOfGroup[all.m_LedGrp] == 2) r.sharedGroups.insert(all.m_LedGrp);

  CSetLedComCtrlStatLookup status;
  // Keyed by status, not by LED, because the row looks the tag up with the value part of its
  // assignment. LEDs with the same status share one entry.
  if (status.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo, LedNo", rangeOf("LedLookup")))
    for (; !status.IsEOF(); status.MoveNext())
      r.statusTags.emplace(status.m_LedComCtlStatStatus, status.m_SYSStatusTypesTag);

  CSetStatusFlags flags;
  if (flags.OpenVersion(v.jobID, v.versionNo))
    for (; !flags.IsEOF(); flags.MoveNext()) r.enableRqd[flags.m_Status] = flags.m_EnableRqd;

  CSetSwManCtrlGroups man;
  if (man.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo, SwitchNo", rangeOf("SwManCtrl")))
    for (; !man.IsEOF(); man.MoveNext())
      r.manCtrl.emplace(ZQFrameLed(man.m_FrameNo, man.m_SwitchNo),
                        SZQAdderManCtrl{man.m_ManEnable, man.m_AuxReset, man.m_SysReset});

  CSetSwComCtrlSYS com;
  if (com.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo, SwitchNo", rangeOf("SwComCtrl")))
    for (; !com.IsEOF(); com.MoveNext())
      r.comCtrl.emplace(ZQFrameLed(com.m_FrameNo, com.m_SwitchNo), SZQAdderComCtrl{com.m_Tag, com.m_StatusLed});

  CSetSwInputsCkts inputs;
  if (inputs.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo, SwitchNo", rangeOf("SwInputs")))
    for (; !inputs.IsEOF(); inputs.MoveNext())
      r.swInputs.emplace(ZQFrameLed(inputs.m_FrameNo, inputs.m_SwitchNo),
                         SZQAdderSwInput{inputs.m_IptCkt, CSetInputCircuits::FormatCode(inputs.m_Code, inputs.m_CodeCycles),
                                         inputs.m_Tag, inputs.m_EnableRqd, inputs.m_Silenceable, inputs.m_2ndStage});
  return r;
}

SZQAdderOptions ZQReadAdderOptions(const SZQJobVersionKey& open) {
  SZQAdderOptions o;
  CSetOptions options;
  if (open.IsValid() && options.OpenVersion(open.jobID, open.versionNo)) {
    o.codedSystem = options.m_CodedSystem;
    o.twoStage = options.m_TwoStage;
  }
  return o;
}

// The category is the index into kIds. The last three entries repeat earlier ids, so categories
// 15, 16 and 17 read the same as 3, 4 and 6.
std::string ZQAdderCategoryText(int category) {
  static const int kIds[] = {311, 312, 313, 314, 315, 316, 317, 318, 319,
                             320, 321, 322, 323, 324, 325, 314, 315, 317};
  if (category == ZQ_DK_CUSTOM) return ZQLoadString(310);
  if (category < 0 || category >= static_cast<int>(std::size(kIds))) return std::string();
  return ZQLoadString(kIds[category]);
}

// The LED group's texts are filled in first, then the switch over the category replaces or clears
// those that do not apply. The order matters: a category without a case of its own keeps the
// group's description and tag.
std::vector<std::string> ZQAdderRowTexts(const SZQAdderRecords& r, const SZQAdderRowContext& c, uint8_t frame,
                                         uint8_t frameType, uint8_t led, uint16_t assignment, int index) {
  using namespace ZQAdderCol;
  std::vector<std::string> t(Count);
  // The high byte is the category, the low byte the value: 0x0624 gives category 6 and value 36.
  const int category = assignment >> 8;
  const int value = assignment & 0xFF;
  const uint8_t sw = CSetSYSFrameTypes::GetLedSwitch(frameType, led);
  const ZQFrameLed swKey(frame, sw);
  // Product types 3 to 6 show the row's position in this column, others the LED number.
  t[Idx] = std::to_string(c.productType >= 3 && c.productType <= 6 ? index : led);
  t[CPU] = std::to_string(c.cpuNo);
  t[Frame] = std::to_string(frame);
  t[Led] = std::to_string(led);
  if (sw != kNone) t[Sw] = std::to_string(sw);
  t[Type] = ZQAdderCategoryText(category);
  const auto ledRow = r.leds.find(ZQFrameLed(frame, led));
  if (ledRow != r.leds.end()) {
    if (r.sharedGroups.count(ledRow->second.group)) t[Shared].assign(1, '*');
    t[Grp] = std::to_string(ledRow->second.group);
    t[Assignment] = ledRow->second.description;
    t[Tag] = ledRow->second.tag;
  }
  const std::string er = ZQLoadString(365);
  switch (category) {
    // The text comes from the switch function instead of the LED group. F1 needs a status other
    // than 0, a flag row for that status and the flag set in it.
    case ZQ_DK_COMMON_CTRL: {
      const auto it = r.comCtrl.find(swKey);
      if (it != r.comCtrl.end()) {
        t[Assignment] = it->second.tag;
        const auto flag = r.enableRqd.find(it->second.statusLed);
        if (it->second.statusLed != 0 && flag != r.enableRqd.end() && flag->second) t[F1] = er;
      }
      t[Tag].clear();
      break;
    }
    case ZQ_DK_SYSTEM_LED: {
      const auto it = r.statusTags.find(value);
      if (it != r.statusTags.end()) t[Assignment] = it->second;
      t[Tag].clear();
      break;
    }
    case ZQ_DK_BYP_ZONE:
    case ZQ_DK_BYP_ZONE_LED:
    case ZQ_DK_AUTOMAN_PUSH:
    case ZQ_DK_AUTOMAN_SLIDE: {
      const auto it = r.manCtrl.find(swKey);
      // Without a switch record the group's description and tag stay and the flag columns remain
      // blank.
      if (it == r.manCtrl.end()) break;
      if (it->second.manEnable) t[F1] = er;
      if (category == ZQ_DK_AUTOMAN_SLIDE) break;
      if (it->second.auxReset) t[F2] = ZQLoadString(363);
      if (it->second.sysReset) t[F3] = ZQLoadString(366);
      break;
    }
    case ZQ_DK_ZONE_SW:
    case ZQ_DK_ZONE_SW_LED: {
      const auto it = r.swInputs.find(swKey);
      if (it == r.swInputs.end()) break;
      if (c.codedSystem) t[Code] = it->second.code;
      const auto [first, second] = ZQSplitTagLines(it->second.tag);
      t[Tag] = first;
      t[Tag2] = second;
      if (it->second.enableRqd) t[F1] = er;
      // This flag reads inverted: the text appears when the input is not silenceable. StoreSwInput
      // in the store code inverts it the same way, so both must change together.
      if (!it->second.silenceable) t[F2] = ZQLoadString(361);
      if (it->second.secondStage) t[F3] = ZQLoadString(364);
      break;
    }
    case ZQ_DK_MAN_ENABLE:
      t[Assignment].clear();
      t[Tag].clear();
      break;
    case ZQ_DK_PHONE_SEL: {
      const auto it = r.swInputs.find(swKey);
      // A phone selector shows only the first line of the switch's tag. With no switch input the
      // cell is emptied, not left with the group's tag.
      t[Tag] = it == r.swInputs.end() ? std::string() : ZQSplitTagLines(it->second.tag).first;
      t[Assignment].clear();
      break;
    }
    case ZQ_DK_ZONE_TRB:
    case ZQ_DK_CUSTOM: t[Assignment].clear(); break;
    default: break;
  }
  return t;
}
