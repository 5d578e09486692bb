// The paste side of the display adder: display items placed into a block of
// free items of the adder, as new items (full copy: the assignment, tag,
// flags and correlations) or as reference copies that share the source's
// LED groups and switch rows; and the copy of a whole adder onto another CPU.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetCorrJoins.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetDisplayFramesMove.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetLedLookupJoins.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "jobmodel/ZQDispAdderMove.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeDispAdderLedTracker.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQPasteCopies.h"
#include "jobmodel/ZQVisitorPasteItem.h"
#include "platform/dao/DaoTransaction.h"
#include "resources/ZQErrorCodes.h"

namespace {

// Stands for no LED, no switch and no frame type alike.
constexpr uint8_t kNone = 255;

// The LED that precedes `led` in its frame's LED order: 255 for the first
// LED, `led` itself when it is no item LED.
uint8_t PrecedingLed(uint8_t frameType, uint8_t led, uint8_t adderType) {
  // FindUnusedBlock looks after its start LED, so a paste onto a chosen item has to start from the
  // one before it. With the order 1, 2, 3 and LED 2 chosen, this returns 1 and the search tries 2
  // first.
  uint8_t prev = kNone;
  for (uint8_t l = CSetSYSFrameTypes::GetNextLed(frameType, kNone, adderType); l != kNone;
       l = CSetSYSFrameTypes::GetNextLed(frameType, l, adderType)) {
    if (l == led) return prev;
    prev = l;
  }
  return led;
}

// Writes the flag bits `flags` of `mask` as set and the others as cleared.
template <class Set>
void CopyFlags(Set& set, uint8_t frame, uint8_t sw, uint8_t flags, uint8_t mask) {
  // The row may already hold flags when it is copied to, so the missing bits are cleared as well
  // as the present ones set. With mask 0x13 and flags 0x10, bit 0x10 is set and 0x03 is cleared.
  if (flags) set.SetFlags(frame, sw, flags, true);
  if (mask & ~flags) set.SetFlags(frame, sw, static_cast<uint8_t>(mask & ~flags), false);
}

// A circuit may have one telephone select switch per CPU: the circuits
// correlated with the switch inputs of a telephone-selector frame must have
// none on the target CPU.
void CheckPhoneSelectors(const SZQJobVersionKey& v, uint8_t sourceCPU, uint8_t frameNo, uint8_t targetCPU) {
  // Gathers the circuits first, then asks for the same circuits on the target CPU. If both CPUs
  // are the same, the source's own inputs match and a correlated selector is refused.
  std::vector<int16_t> outputs;
  {
    CSetIOCorrsSwInputs corrs;
    if (corrs.OpenVersion(v.jobID, v.versionNo, "",
                          ZQFormat("SwInputs.CPUNo = %i AND SwInputs.FrameNo = %i", sourceCPU, frameNo)))
      for (; !corrs.IsEOF(); corrs.MoveNext()) outputs.push_back(corrs.m_OptCkt);
  }
  // Without circuits the list below would have no trailing comma to replace, and its opening
  // bracket would be overwritten.
  if (outputs.empty()) return;
  std::string list = " IOCorrs.OptCkt IN (";
  for (int16_t o : outputs) list += std::to_string(o) + ",";
  // Overwrites the last comma, so "12,15," ends as "12,15)".
  list.back() = ')';
  CSetIOCorrsSwInputs onTarget;
  // One match is enough to refuse; the error names the first circuit found.
  if (onTarget.OpenVersion(v.jobID, v.versionNo, "",
                           ZQFormat("[SwInputs].CPUNo = %d ", targetCPU) + " AND ( " + list + " )"))
    throw CZQError(ZQERR_PHONE_SELECT_EXISTS, std::to_string(onTarget.m_OptCkt), "");
}

}  // namespace

// A key holds the item's assignment besides its CPU, frame and LED. Building the key anew and
// comparing it therefore also catches an item that still exists but was given another function.
// PasteOneItem takes kind and value from the key, so this check has to come before it.
void CZQNodeDispAdder::CheckPasteSources(const std::vector<uint32_t>& keys) {
  for (uint32_t key : keys) {
    const SZQDisplayItem item = ZQDecodeDisplayItem(key);
    if (CurrentItemKey(static_cast<uint8_t>(item.cpu), static_cast<uint8_t>(item.frame),
                       static_cast<uint8_t>(item.led)) != key)
      throw CZQError(ZQERR_SOURCE_DELETED, "", "");
  }
}

// Goes from the LED to its group and from the group to the outputs joined to it; one output is
// enough for true. PasteOneItem decides by this whether a telephone selector shares its groups.
bool CZQNodeDispAdder::HasLedOutputs(uint8_t cpuNo, uint8_t frameNo, uint8_t led) {
  const SZQJobVersionKey v = OpenVersion();
  CSetLedLookup lookup;
  lookup.OpenCPU(v.jobID, v.versionNo, cpuNo);
  // The item was checked in the paste's transaction; its LED is there.
  if (!lookup.FindFirstInt("FrameNo", frameNo, "LedNo", led)) throw CZQError(ZQERR_SOURCE_DELETED, "", "");
  CSetLedOpts outputs;
  return outputs.OpenVersion(v.jobID, v.versionNo, "", ZQFormat("LedGrp = %i", lookup.m_LedGrp));
}

// Works in three stages: check the sources, find a free block, then write each copy in a
// transaction of its own. A CZQError raised by a copy is reported here and ends the loop, except
// for ZQERR_CHANGED_ELSEWHERE, which goes on to the caller. Copies committed before the failure
// stay.
void CZQNodeDispAdder::PasteDisplayItems(uint32_t format, const std::vector<uint32_t>& keys, int mode,
                                         int32_t targetKey) {
  ZQASSERT(AreItemSetsOpen());
  if (keys.empty()) return;
  // Items copied earlier may have been deleted, moved or assigned anew since:
  // such a paste writes nothing.
  try {
    CheckPasteSources(keys);
  } catch (const CZQError& e) {
    e.ReportError();
    return;
  }
  const SZQJobVersionKey v = GetJobInfo();
  // The CPU is taken from the first key and used for the whole list, so all keys must come from
  // one CPU.
  const uint8_t sourceCPU = static_cast<uint8_t>(ZQDecodeDisplayItem(keys.front()).cpu);
  RequeryItemSets();
  const int frameCount = FrameCount();

  // Without a target the search covers the whole adder from its first LED and steps over assigned
  // items.
  uint8_t startFrame = m_nFirstFrame;
  uint8_t startLed = kNone;
  // The end frame is exclusive: first frame 2 with three frames gives 5. The cap keeps the sum
  // within the eight bits of a frame number.
  const uint8_t endFrame = static_cast<uint8_t>(std::min(255, m_nFirstFrame + frameCount));
  bool stopAtUsed = false;
  DisplayPasteOptions options;

  int64_t target = targetKey;
  // -1 means that the caller named no target. The item selected in the tree is then used, and
  // without a document or a tree selection the value stays -1.
  if (target == -1) {
    IZQNodeDocument* doc = GetDocument();
    target = doc && IsTreeSelection() ? doc->GetSelectedItemKey(*this) : -1;
  }
  if (target >= 0) {
    const SZQDisplayItem item = ZQDecodeDisplayItem(static_cast<uint32_t>(target));
    startFrame = static_cast<uint8_t>(item.frame);
    // A chosen target asks for the items that follow it directly, so an assigned item ends the
    // search in that frame instead of being stepped over.
    stopAtUsed = true;
    CSetDisplayFrames frames;
    uint8_t frameType = kNone;
    if (frames.OpenCPU(v.jobID, v.versionNo, m_nCPUNo, "FrameNo", ZQFormat("FrameNo = %i", startFrame)))
      frameType = frames.m_FrameType;
    startLed = frameType == kNone ? static_cast<uint8_t>(item.led)
                                  : PrecedingLed(frameType, static_cast<uint8_t>(item.led), m_nAdderType);
  }
  if (mode == ZQ_PASTE_SPECIAL) {
    IZQNodeDocument* doc = GetDocument();
    // Declining the options ends the command here, before anything has been written. The other
    // modes keep the defaults of DisplayPasteOptions.
    if (!doc || !doc->AskDisplayPasteSpecial(format, keys, startFrame, options)) return;
  }
  CZQDlgAbort progress(true, true, nullptr);
  progress.Start(369, 0, static_cast<int>(keys.size()), 1);
  CZQNodeDispAdderLedTracker tracker(*this);
  // The block is sized for one copy; later copies continue with the same tracker. With 10 free
  // items before an assigned one and 3 copies of 4 items, two copies fit, and the third runs out
  // at its third item and is reported as failed.
  if (!tracker.FindUnusedBlock(static_cast<int>(keys.size()), startFrame, startLed, endFrame, stopAtUsed)) {
    CZQError(ZQERR_NO_FREE_DISPLAY_ITEMS, "", "").ReportError();
    return;
  }
  // A count of zero or less still makes one copy.
  const int copies = std::max(1, static_cast<int>(options.copies));
  int made = 0;
  bool failed = false;
  for (int i = 0; i < copies; ++i) {
    try {
      // One transaction per copy: an error in the middle of a list leaves this scope without
      // Commit, while earlier copies are already committed.
      CDaoTransactionOf<CZQConfigApp> trans(theApp);
      // The transaction holds the write lock: the items copied are looked at
      // again here, as another program may have changed them while the
      // paste asked the user or between two copies.
      CheckPasteSources(keys);
      CSetDisplayFrames targetFrames;
      targetFrames.OpenCPU(v.jobID, v.versionNo, m_nCPUNo, "FrameNo");
      PasteItemList(keys, targetFrames, tracker, sourceCPU, options.copyCorrelations != 0,
                    options.referenceCopy != 0);
      // The sources go last and in the same transaction, because PasteOneItem still reads their
      // tags, flags and correlations while it writes the new items.
      if (mode == ZQ_PASTE_MOVE) DeleteItems(keys, nullptr);
      trans.Commit();
      ++made;
      RequeryItemSets();
      progress.Step();
    } catch (const CZQError& e) {
      // The item sets are read again after a failure too, so that they show what is stored and not
      // the abandoned copy.
      RequeryItemSets();
      // Refused before the first copy wrote anything: the command ends in it.
      if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
      e.ReportError();
      failed = true;
      break;
    }
  }
  UpdateAllViews(ZQ_HINT_NODE_CHANGED);
  if (failed) ZQReportCopiesMade(copies, made);
}

// The order of the keys decides the placing: each key takes the next item of the tracker. The
// target frames come from the caller, since PasteFrames has just added to them.
void CZQNodeDispAdder::PasteItemList(const std::vector<uint32_t>& keys, CSetDisplayFrames& targetFrames,
                                     CZQNodeDispAdderLedTracker& tracker, uint8_t sourceCPU, bool copyCorrelations,
                                     bool referenceCopy) {
  const SZQJobVersionKey v = GetJobInfo();
  CSetDisplayFrames sourceFrames;
  sourceFrames.OpenCPU(v.jobID, v.versionNo, sourceCPU, "FrameNo");
  for (uint32_t key : keys)
    PasteOneItem(key, targetFrames, sourceFrames, tracker, sourceCPU, copyCorrelations, referenceCopy);
}

// Takes the next target item, refuses what cannot be placed there, then either joins the target to
// the source's groups and switch (reference) or makes a new assignment and carries over tag, flags
// and correlations (full copy). Refusals are thrown, so one bad item ends the whole list.
void CZQNodeDispAdder::PasteOneItem(uint32_t key, CSetDisplayFrames& targetFrames, CSetDisplayFrames& sourceFrames,
                                    CZQNodeDispAdderLedTracker& tracker, uint8_t sourceCPU, bool copyCorrelations,
                                    bool referenceCopy) {
  const SZQJobVersionKey v = GetJobInfo();
  const SZQDisplayItem item = ZQDecodeDisplayItem(key);
  // The kind is the high byte and the value the low byte: 0x0402 is kind 4 with value 2.
  const uint16_t assignment = KeyAssignment(key);
  const uint8_t kind = static_cast<uint8_t>(assignment >> 8);
  const uint8_t value = static_cast<uint8_t>(assignment & 0xFF);
  const uint8_t frame = static_cast<uint8_t>(item.frame);
  const uint8_t led = static_cast<uint8_t>(item.led);
  theApp.Trace("Processing Source Led %d of type %d on frame %d\n", led, kind, frame);

  if (!tracker.HasBlock()) throw CZQError(ZQERR_NO_FREE_DISPLAY_ITEMS, "", "");
  uint8_t tf = 0;
  uint8_t tl = 0;
  // The target item is taken before the kind is looked at. An unassigned source thus uses up a
  // position too, and the items after it keep their distance.
  const bool next = tracker.NextFreeItem(tf, tl);
  ZQASSERT(next);
  if (!next) throw CZQError(ZQERR_NO_FREE_DISPLAY_ITEMS, "", "");
  // A frame that is not found gives 255, and the check further down then refuses the item.
  const uint8_t tft = targetFrames.FindFirstInt("FrameNo", tf) ? targetFrames.m_FrameType : kNone;
  const uint8_t sft = sourceFrames.FindFirstInt("FrameNo", frame) ? sourceFrames.m_FrameType : kNone;

  if (kind == ZQ_DK_UNASSIGNED) return;  // the position stays a gap
  if (kind == ZQ_DK_CUSTOM) {
    theApp.Trace("Incompatible DispType %d\n", kind);
    throw CZQError(ZQERR_CUSTOM_LED_COPY, "", "");
  }
  // Whether a kind fits depends on the CPU type of the target, the frame type and the LED
  // position, so an item valid on its source can be refused here.
  if (tft == kNone || !IsAssignmentAllowed(GetCPUType(), kind, tft, tl)) {
    theApp.Trace("Incompatible DispType %d\n", kind);
    throw CZQError(ZQERR_FRAME_INCOMPATIBLE, "", "");
  }
  bool reference = referenceCopy;
  if (kind == ZQ_DK_PHONE_SEL) {
    // A correlated telephone selector always shares its groups.
    const bool correlated = HasLedOutputs(sourceCPU, frame, led);
    // For this kind the correlation decides and not the option: a reference copy of an
    // uncorrelated selector is refused, and a correlated one becomes a reference even when a full
    // copy was asked for.
    if (!correlated && referenceCopy) throw CZQError(ZQERR_REFERENCE_UNCORRELATED_PHONE, "", "");
    reference = correlated;
  }

  const int ledsOfSource = CSetSYSFrameTypes::GetLedsPerSwitch(sft, led);
  const int ledsOfTarget = CSetSYSFrameTypes::GetLedsPerSwitch(tft, tl);
  const uint8_t srcSw = CSetSYSFrameTypes::GetLedSwitch(sft, led);
  const uint8_t tgtSw = CSetSYSFrameTypes::GetLedSwitch(tft, tl);
  CSetLedLookup sourceLeds;
  // Reads the LED rows of the source item alone: an item at LED 5 with two LEDs gives rows 5 and
  // 6. The flag remembers whether there were any, as the loops and MoveFirst below depend on it.
  const bool anyLeds =
      sourceLeds.OpenCPU(v.jobID, v.versionNo, sourceCPU, "LedNo",
                         ZQFormat("FrameNo = %i AND LedNo >= %i AND LedNo < %i", frame, led, led + ledsOfSource));
  CSetLedLookup lookup;
  lookup.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);

  if (reference) {
    // These refusals stand before the first AddLed, so the item is turned down before any of its
    // rows are written.
    if (kind == ZQ_DK_AUTOMAN_SLIDE) throw CZQError(ZQERR_REFERENCE_SLIDE_SWITCH, "", "");
    if (kind == ZQ_DK_PHONE_SEL && sourceCPU == m_nCPUNo) throw CZQError(ZQERR_PHONE_SAME_CPU, "", "");
    if (kind >= ZQ_DK_IPT_ZONE_6400 && kind <= ZQ_DK_BYP_ZONE_6400) throw CZQError(ZQERR_REFERENCE_PANEL_LEDS, "", "");
    for (bool more = anyLeds; more && !sourceLeds.IsEOF(); sourceLeds.MoveNext()) {
      theApp.Trace("Frame %d, Led %d, Grp %d\n", sourceLeds.m_FrameNo, sourceLeds.m_LedNo, sourceLeds.m_LedGrp);
      // The target LED joins the source's group number instead of getting a new group, and each
      // LED keeps its offset within the item: source LED 6 of an item at 5 goes to tl + 1.
      lookup.AddLed(tf, static_cast<uint8_t>(tl + (sourceLeds.m_LedNo - led)), sourceLeds.m_LedGrp);
    }
    // An item without a switch is complete once its LEDs are joined.
    if (srcSw == kNone) return;
    theApp.Trace("Sw = %d\n", srcSw);
    theApp.Trace("NewSw = %d\n", tgtSw);
    // The source switch is looked for in three tables in turn, and the first one with a row
    // decides what is written. The filter names the source frame and switch; the rows added use
    // the target's.
    const std::string at = ZQFormat("FrameNo = %i AND SwitchNo = %i", frame, srcSw);
    CSetSwComCtrl commons;
    if (commons.OpenCPU(v.jobID, v.versionNo, sourceCPU, "", at)) {
      theApp.Trace("ADD Common Ctl switch %d\n", tgtSw);
      CSetSwComCtrl add;
      add.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      add.AddSwitch(tf, tgtSw, commons.m_SwType, commons.m_Switch);
      return;
    }
    CSetSwInputs inputs;
    if (inputs.OpenCPU(v.jobID, v.versionNo, sourceCPU, "", at)) {
      theApp.Trace("ADD Input Ctl switch %d\n", tgtSw);
      CSetSwInputs add;
      add.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      // The new switch row names the same input circuit, so both switches work one input and no
      // circuit is created.
      add.AddSwitch(tf, tgtSw, inputs.m_IptCkt);
      return;
    }
    CSetSwManCtrl controls;
    if (controls.OpenCPU(v.jobID, v.versionNo, sourceCPU, "", at)) {
      theApp.Trace("ADD Man Ctl switch %d\n", tgtSw);
      CSetSwManCtrl add;
      add.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      // The control group is shared in the same way; AssignItem, in contrast, adds a new one for a
      // master telephone.
      add.AddSwitch(tf, tgtSw, controls.m_CtrlGrp);
    }
    return;
  }

  // Full copy.
  AssignItem(tf, tl, kind, value);
  // AssignItem has just written the rows of the new item, and what follows adds what the source
  // carries beyond its kind and value. The tag stays empty if the source LED has no row.
  std::string tag;
  {
    CSetLedLookupDefs defs;
    if (defs.OpenCPU(v.jobID, v.versionNo, sourceCPU, "FrameNo, LedNo", ZQFormat("FrameNo >= %i", frame)) &&
        defs.FindFirstInt("FrameNo", frame, "LedNo", led))
      tag = defs.m_Tag;
  }
  switch (kind) {
    case ZQ_DK_COMMON_CTRL: case ZQ_DK_SYSTEM_LED: case ZQ_DK_MAN_ENABLE: case ZQ_DK_MASTER_PHONE:
      break;
    // A ZQ-6400 bypass zone item shows the tag of its LED as the zone items
    // do: a full copy carries it.
    case ZQ_DK_IPT_ZONE: case ZQ_DK_OPT_ZONE: case ZQ_DK_ZONE_TRB: case ZQ_DK_IPT_ZONE_6400:
    case ZQ_DK_OPT_ZONE_6400: case ZQ_DK_BYP_ZONE_6400: {
      CSetLedLookup assigned;  // read after the assignment wrote the item's LEDs
      assigned.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      assigned.SetLedTag(tf, tl, tag);
      break;
    }
    case ZQ_DK_BYP_ZONE: case ZQ_DK_BYP_ZONE_LED: case ZQ_DK_AUTOMAN_PUSH: case ZQ_DK_AUTOMAN_SLIDE: {
      // These kinds cannot be copied without their switch row, as the flags are read from it; a
      // missing row ends the copy with an error.
      CSetSwManCtrlGroups source;
      // A bypass item whose LEDs are stored without their switch row.
      if (!source.OpenCPU(v.jobID, v.versionNo, sourceCPU) || !source.FindFirstInt("FrameNo", frame, "SwitchNo", srcSw))
        throw CZQError(ZQERR_LOOKUP, "[SwManCtrl]",
                       ZQFormat("CPU %i frame %i switch %i", sourceCPU, frame, srcSw));
      // Packs the three flags into the bits that mask 0x13 covers. Manual enable with system reset
      // gives 0x11, so CopyFlags sets those two and clears 0x02.
      const uint8_t flags = static_cast<uint8_t>((source.m_ManEnable ? 0x10 : 0) | (source.m_AuxReset ? 0x02 : 0) |
                                                 (source.m_SysReset ? 0x01 : 0));
      CSetSwManCtrl targetSw;
      targetSw.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      CopyFlags(targetSw, tf, tgtSw, flags, 0x13);
      // For these kinds the tag read from the source LED is stored through the target's switch.
      targetSw.SetTag(tft, tf, tgtSw, tag);
      break;
    }
    case ZQ_DK_ZONE_SW: case ZQ_DK_ZONE_SW_LED: case ZQ_DK_PHONE_SEL: {
      CSetSwInputsCkts source;
      // A missing switch row is tolerated here: the new item just keeps the flags and tag it was
      // assigned with.
      if (!source.OpenCPU(v.jobID, v.versionNo, sourceCPU) || !source.FindFirstInt("FrameNo", frame, "SwitchNo", srcSw))
        break;
      // The three bits together make up mask 0xB0. Bit 0x10 means silenceable in this set but
      // manual enable in the control set above, so the two masks must not be exchanged.
      const uint8_t flags = static_cast<uint8_t>((source.m_EnableRqd ? 0x80 : 0) | (source.m_Silenceable ? 0x10 : 0) |
                                                 (source.m_2ndStage ? 0x20 : 0));
      CSetSwInputs targetSw;
      targetSw.OpenCPU(v.jobID, v.versionNo, m_nCPUNo);
      CopyFlags(targetSw, tf, tgtSw, flags, 0xB0);
      // The tag comes from the source's input row and not from the LED row read earlier.
      targetSw.SetTag(tft, tf, tgtSw, source.m_Tag);
      break;
    }
    // A new kind that passes the checks above ends up here until it gets a case of its own in this
    // switch.
    default: ZQVERIFY_FAILED(); break;
  }
  // The master telephone is left out because AssignItem has already joined its groups to the
  // telephone circuits.
  if (!copyCorrelations || kind == ZQ_DK_MASTER_PHONE) return;
  const bool zone = kind == ZQ_DK_IPT_ZONE || kind == ZQ_DK_OPT_ZONE;
  bool first = true;
  for (bool more = anyLeds; more && !sourceLeds.IsEOF(); sourceLeds.MoveNext()) {
    // Going on would write the second LED's correlations to tl + 1, which is outside a one-LED
    // target item.
    if (!first && zone && ledsOfTarget == 1 && ledsOfSource == 2) break;  // only the first LED fits
    sourceLeds.CopyLedCorrs(m_nCPUNo, tf, static_cast<uint8_t>(tl + (sourceLeds.m_LedNo - led)));
    // The opposite mismatch: the single source LED supplies both LEDs of the target, so the second
    // one follows the same circuits.
    if (first && zone && ledsOfTarget == 2 && ledsOfSource == 1)
      sourceLeds.CopyLedCorrs(m_nCPUNo, tf, static_cast<uint8_t>(tl + 1));
    first = false;
  }
  // The loop above has moved the set off its first row, so it is rewound before the switch
  // correlations are copied. An item without LED rows has no row to rewind to and is skipped.
  if (srcSw != kNone && anyLeds) {
    theApp.Trace("Source Sw = %d\n", srcSw);
    sourceLeds.MoveFirst();
    sourceLeds.CopySwCorrs(srcSw, m_nCPUNo, tf, tgtSw);
  }
}

// Adds the frames first, then pastes the items onto them as one list. The order matters: the
// tracker knows just the frames stored when it is built. No transaction is opened here, so undoing
// frames already added when an item is refused rests with the caller. Failures are thrown; the
// result is true on every normal return.
bool CZQNodeDispAdder::PasteFrames(const CZQNodeDispAdder& sourceNode, int copyCorrelations, int referenceCopy) {
  theApp.Trace("CZQNodeDispAdder::PasteFrames From CPU %i frame %i to CPU %i frame %i\n", sourceNode.GetCPUNo(),
               sourceNode.GetFirstFrame(), m_nCPUNo, m_nFirstFrame);
  // A node of its own is made for the source, as its item sets have to be opened and the one
  // passed in is const.
  CZQNodeDispAdder source(sourceNode.GetCPUNo(), sourceNode.GetAdderType(), sourceNode.GetFirstFrame(), false);
  OpenItemSets();
  source.OpenItemSets();
  const int count = FrameCount();
  const SZQJobVersionKey v = GetJobInfo();
  const uint8_t sourceCPU = source.GetCPUNo();
  CSetDisplayFrames sourceFrames;
  sourceFrames.OpenCPU(v.jobID, v.versionNo, sourceCPU, "FrameNo");
  CSetDisplayFrames targetFrames;
  targetFrames.OpenCPU(v.jobID, v.versionNo, m_nCPUNo, "FrameNo");
  // The limit is exclusive: on CPU type 16 the last usable frame number is 4, on other types 13.
  const int limit = GetCPUType() == 16 ? 5 : 14;
  int nextFrame = m_nFirstFrame;
  std::vector<uint32_t> keys;
  for (int i = 0; i < count; ++i) {
    const int sf = source.GetFirstFrame() + i;
    // The count is that of the target adder, so the loop stops early if the source has fewer
    // frames stored.
    if (!sourceFrames.FindFirstInt("FrameNo", sf)) break;
    const uint8_t sft = sourceFrames.m_FrameType;
    if (sft == 8) CheckPhoneSelectors(v, sourceCPU, static_cast<uint8_t>(sf), m_nCPUNo);
    if (nextFrame >= limit) {
      CloseItemSets();
      throw CZQError(ZQERR_MAX_DISPLAY_ADDERS, "", "");
    }
    targetFrames.AddFrame(static_cast<uint8_t>(nextFrame), sft);
    ++nextFrame;
    // Unassigned LEDs get a key as well. The list then has one entry for each item position, and
    // every item lands at the same place on the new frame.
    for (uint8_t led = CSetSYSFrameTypes::GetNextLed(sft, kNone, m_nAdderType); led != kNone;
         led = CSetSYSFrameTypes::GetNextLed(sft, led, m_nAdderType)) {
      const uint8_t frame = static_cast<uint8_t>(sf);
      const std::optional<uint32_t> key = MakeItemKey(sourceCPU, frame, led, source.GetItemAssignment(sft, frame, led));
      // A source stored on a CPU or frame number no item key holds.
      if (!key)
        throw CZQError(ZQERR_INVALID_VALUE, ZQFormat("[DisplayFrames] of CPU %d, frame %d", sourceCPU, frame),
                       "CPUNo, FrameNo");
      keys.push_back(*key);
    }
  }
  // Both the item sets and the frame set must see the new frames before the tracker is built and
  // PasteOneItem looks up frame types.
  RequeryItemSets();
  targetFrames.Requery();
  CZQNodeDispAdderLedTracker tracker(*this);
  const bool found = tracker.FindUnusedBlock(static_cast<int>(keys.size()), m_nFirstFrame, kNone,
                                             static_cast<uint8_t>(m_nFirstFrame + count), false);
  // No keys means no block, because FindUnusedBlock refuses a count of 0; that case is expected
  // and pastes nothing.
  ZQASSERT(found || keys.empty());
  if (found) PasteItemList(keys, targetFrames, tracker, sourceCPU, copyCorrelations != 0, referenceCopy != 0);
  CloseItemSets();
  return true;
}

// Runs in two passes: the first checks every frame and item, the second writes. A refused move is
// therefore thrown before the first frame is added. Unlike PasteFrames it hands each frame's items
// to ZQMoveFrameItems instead of assigning them anew.
void ZQMoveAdderFrames(const CZQNodeDispAdder& sourceNode, CZQNodeDispAdder& target) {
  theApp.Trace("ZQMoveAdderFrames From CPU %i frame %i to CPU %i frame %i\n", sourceNode.GetCPUNo(),
               sourceNode.GetFirstFrame(), target.GetCPUNo(), target.GetFirstFrame());
  const SZQJobVersionKey v = CZQNodeBase::OpenVersion();
  const uint8_t sourceCPU = sourceNode.GetCPUNo();
  const uint8_t targetCPU = target.GetCPUNo();
  std::vector<uint8_t> frameTypes;
  if (!CSetSYSAdderTypes::GetAdderFrames(sourceNode.GetAdderType(), frameTypes)) {
    ZQVERIFY_FAILED();
    return;
  }
  CZQNodeDispAdder source(sourceCPU, sourceNode.GetAdderType(), sourceNode.GetFirstFrame(), false);
  source.OpenItemSets();
  CSetDisplayFrames sourceFrames;
  sourceFrames.OpenCPU(v.jobID, v.versionNo, sourceCPU, "FrameNo");
  CSetDisplayFrames targetFrames;
  targetFrames.OpenCPU(v.jobID, v.versionNo, targetCPU, "FrameNo");
  const int limit = target.GetCPUType() == 16 ? 5 : 14;
  // The checks of a paste first: the frame limit, a telephone selector per
  // circuit and CPU, and items the target CPU takes.
  std::vector<std::pair<uint8_t, uint8_t>> frames;  // source frame, its type
  // Stops at the first frame the source does not have, so the frames after a gap are not moved.
  for (size_t i = 0; i < frameTypes.size(); ++i) {
    const int sf = source.GetFirstFrame() + static_cast<int>(i);
    if (!sourceFrames.FindFirstInt("FrameNo", sf)) break;
    const uint8_t sft = sourceFrames.m_FrameType;
    if (sft == 8) CheckPhoneSelectors(v, sourceCPU, static_cast<uint8_t>(sf), targetCPU);
    // Nothing has been added yet, so the future frame number is worked out from the index. With
    // target frame 12 and limit 14, two frames pass and a third, at 14, is refused.
    if (target.GetFirstFrame() + static_cast<int>(i) >= limit) throw CZQError(ZQERR_MAX_DISPLAY_ADDERS, "", "");
    for (uint8_t led = CSetSYSFrameTypes::GetNextLed(sft, kNone, sourceNode.GetAdderType()); led != kNone;
         led = CSetSYSFrameTypes::GetNextLed(sft, led, sourceNode.GetAdderType())) {
      const uint8_t kind = static_cast<uint8_t>(source.GetItemAssignment(sft, static_cast<uint8_t>(sf), led) >> 8);
      // Empty positions need no check and no placeholder, as no list of keys is placed here.
      if (kind == ZQ_DK_UNASSIGNED) continue;
      if (kind == ZQ_DK_CUSTOM) {
        theApp.Trace("Incompatible DispType %d\n", kind);
        throw CZQError(ZQERR_CUSTOM_LED_COPY, "", "");
      }
      // The source's frame type and LED number can be used for the target, because the new frame
      // gets the same type.
      if (!CZQNodeDispAdder::IsAssignmentAllowed(target.GetCPUType(), kind, sft, led)) {
        theApp.Trace("Incompatible DispType %d\n", kind);
        throw CZQError(ZQERR_FRAME_INCOMPATIBLE, "", "");
      }
    }
    frames.emplace_back(static_cast<uint8_t>(sf), sft);
  }
  source.CloseItemSets();
  // Then the frames, and the items on them as they stand.
  uint8_t next = target.GetFirstFrame();
  for (const auto& [sf, sft] : frames) {
    // The frame is added before its items are moved onto it. The numbers run in the order of the
    // first pass, so they are the ones checked against the limit.
    targetFrames.AddFrame(next, sft);
    ZQMoveFrameItems(v.jobID, v.versionNo, sourceCPU, sf, targetCPU, next);
    ++next;
  }
}
