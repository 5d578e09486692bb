/*
 * Reads what the LED positions of one display adder show, turns each into a 16-bit assignment and
 * deletes items, frames or the adder itself. Database rows are first gathered into in-memory maps,
 * which the assignment lookup then searches, so GetItemAssignment needs OpenItemSets before it.
 * PasteData opens them itself, while CurrentItemKey reads a private copy for one frame. The
 * base-adder and deletable flags are kept apart from the maps and decide what the tree offers.
 * Removing an adder renumbers the later frames of its CPU, so clipboard copies that name them are
 * invalidated after the commit.
 */
#include "jobmodel/ZQNodeDispAdder.h"

#include <map>
#include <utility>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetLedLookupJoins.h"
#include "database/recordsets/SetOptions.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSYSModelFeatures.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQDispRowKey.h"
#include "jobmodel/ZQNodeDocument.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"
#include "resources/ZQErrorCodes.h"

// The adder's items as the sets read them: switches by (frame, switch) with
// their type and code, the first LED group of each LED with its LED type,
// and the system status each status group shows.
struct CZQNodeDispAdder::SItemSets {
  // Tells sets that were read and found empty from sets never read; GetItemAssignment asserts it.
  bool open = false;
  std::map<std::pair<int, int>, std::pair<int, int>> switches;
  std::map<std::pair<int, int>, std::pair<int, int>> leds;
  // Keyed by LED group, not by LED: a lookup goes from the LED to its group in leds, then from the
  // group to its status.
  std::map<int, int> statusOfGroup;
};

namespace {

bool IsAnnunciatorCPU(uint8_t cpuType) {
  return cpuType == 16 || cpuType == 17 || cpuType == 19 || cpuType == 20 || cpuType == 255;
}

// The job's panel model; 255 without a job or options row.
uint8_t JobModel(const SZQJobVersionKey& v) {
  if (!v.IsValid()) return 255;
  CSetOptions options;
  return options.OpenVersion(v.jobID, v.versionNo) ? options.m_Model : 255;
}

// The result of GetLedSwitch for an LED position that has no switch.
constexpr uint8_t kNoSwitch = 255;

}  // namespace

CZQNodeDispAdder::CZQNodeDispAdder(uint8_t cpuNo, uint8_t adderType, uint8_t firstFrame, bool secondary)
    : CZQNodeBase(cpuNo, secondary),
      m_nAdderType(adderType),
      m_nFirstFrame(firstFrame),
      m_pSets(std::make_unique<SItemSets>()) {
  ReadFlags();
}

// Defined here because the unique_ptr needs the complete SItemSets to destroy it, and the header
// only declares that type.
CZQNodeDispAdder::~CZQNodeDispAdder() = default;

void CZQNodeDispAdder::SetKeys(uint8_t cpuNo, uint8_t cpuType, uint8_t adderType, uint8_t firstFrame) {
  // Unchanged keys leave open item sets and attached views alone.
  if (m_nCPUNo == cpuNo && m_nCPUType == cpuType && m_nAdderType == adderType && m_nFirstFrame == firstFrame) return;
  m_nCPUNo = cpuNo;
  m_nCPUType = cpuType;
  m_nAdderType = adderType;
  m_nFirstFrame = firstFrame;
  // Cleared first because ReadFlags returns early without a valid job or an adder type row, which
  // would leave the old adder's flags standing.
  m_bBaseAdder = false;
  m_bDeletable = false;
  ReadFlags();
  CloseItemSets();
  DetachViews();
}

int CZQNodeDispAdder::Compare(const CZQNodeBase& other) const {
  const auto* adder = dynamic_cast<const CZQNodeDispAdder*>(&other);
  if (!adder) return -1;
  // On annunciator CPUs the base order is skipped, so adders of different CPUs mix and sort by
  // frame alone, then by type.
  if (!IsAnnunciatorCPU(GetCPUType())) {
    const int byCPU = CZQNodeBase::Compare(other);
    if (byCPU != 0) return byCPU;
  }
  const int byFrame = ZQCompareInts(m_nFirstFrame, adder->m_nFirstFrame);
  return byFrame != 0 ? byFrame : ZQCompareInts(m_nAdderType, adder->m_nAdderType);
}

std::string CZQNodeDispAdder::GetLabel(int16_t, int16_t) const {
  CSetSYSAdderTypes type;
  type.m_strFilter = "AdderType = " + std::to_string(m_nAdderType);
  if (!type.OpenFiltered()) {
    ZQVERIFY_FAILED();
    return std::string();
  }
  // LEDs are numbered 16 to a frame. With first frame 3, first is 48: types 13, 16 and 19 show
  // 48-79 (two frames), types 14, 17 and 20 show 48-95 (three frames).
  const int first = m_nFirstFrame * 16;
  switch (m_nAdderType) {
    case 13: case 16: case 19: return ZQFormat("LEDs (%3d-%3d)", first, first + 31);
    case 14: case 17: case 20: return ZQFormat("LEDs (%3d-%3d)", first, first + 47);
    case 21: case 22: case 24: return ZQLoadString(301);
    default: return type.m_BaseAdder ? ZQLoadString(301) : type.m_Tag;
  }
}

// The copy is a primary node whatever this one is. Its constructor reads the flags anew, and its
// item sets start closed.
std::unique_ptr<CZQNodeBase> CZQNodeDispAdder::Clone() const {
  return std::make_unique<CZQNodeDispAdder>(m_nCPUNo, m_nAdderType, m_nFirstFrame, false);
}

void CZQNodeDispAdder::Accept(CSetVisitor& visitor) {
  theApp.Trace("CZQNodeDispAdder::Accept\n");
  const SZQJobVersionKey open = OpenVersion();
  CSetDisplayFrames frames;
  // Opened for the whole CPU, not just this adder, because the visitor gets the recordset itself;
  // the search below only places it on this adder's first frame. If that frame is gone, nothing is
  // visited.
  if (!frames.OpenCPU(open.jobID, open.versionNo, m_nCPUNo, "FrameNo")) return;
  if (frames.FindFirstInt("FrameNo", m_nFirstFrame)) frames.Accept(visitor);
}

uint32_t CZQNodeDispAdder::GetPasteFormats() const { return ZQ_CF_DISPLAY_ITEMS | ZQ_CF_CORRELATIONS; }

// ---- item sets ----

void CZQNodeDispAdder::ReadFlags() {
  // Without a valid job or a row for this adder type on this CPU type, both flags keep the values
  // they had.
  const SZQJobVersionKey v = GetJobInfo();
  if (!v.IsValid()) return;
  CSetSYSAdderTypes type;
  if (!type.OpenAdderType(m_nAdderType, GetCPUType())) return;
  m_bBaseAdder = type.m_BaseAdder;
  if (m_bBaseAdder) {
    m_bDeletable = false;
  } else if (m_nCPUNo == 8 || m_nAdderType == 11 || m_nAdderType == 15 || m_nAdderType == 18) {
    // On CPU 8, and for these three adder types on any CPU, deleting depends on whether the job's
    // model lets feature 2 be adjusted. Other adders that are not base adders can be deleted.
    CSetSYSModelFeatures features;
    m_bDeletable = features.IsAdjustable(JobModel(v), 2);
  } else {
    m_bDeletable = true;
  }
}

int CZQNodeDispAdder::FrameCount() const {
  // An adder whose CPU another program deleted or gave a type the adder does
  // not have has no frames to act on: the command is refused.
  CSetSYSAdderTypes type;
  if (!type.OpenAdderType(m_nAdderType, GetCPUType()))
    throw CZQError(ZQERR_INVALID_VALUE, "[SYSAdderTypes]",
                   ZQFormat("AdderType %i of CPU %i (CPUType %i)", m_nAdderType, m_nCPUNo, GetCPUType()));
  return type.m_FrameCount;
}

void CZQNodeDispAdder::OpenItemSets() {
  CSetSYSAdderTypes type;
  const bool found = type.OpenAdderType(m_nAdderType, GetCPUType());
  ZQASSERT(found);
  ReadFlags();
  // Without a type row the frame count is 0, which makes the range empty: the sets count as open
  // but hold nothing.
  ReadItemSets(GetJobInfo(), m_nCPUNo, m_nFirstFrame, found ? type.m_FrameCount : 0, *m_pSets);
}

void CZQNodeDispAdder::ReadItemSets(const SZQJobVersionKey& v, uint8_t cpuNo, uint8_t firstFrame, int frames,
                                    SItemSets& sets) {
  // The column is qualified with its table because the recordsets join several. First frame 4 with
  // 3 frames gives FrameNo >= 4 AND < 7.
  auto rangeOf = [&](const char* table) {
    return ZQFormat("[%s].FrameNo >= %i AND [%s].FrameNo < %i", table, firstFrame, table, firstFrame + frames);
  };
  // Old content goes first, since emplace never overwrites an existing key.
  sets = SItemSets();
  sets.open = true;
  CSetLedLookupDefs leds;
  // Sorting by group within an LED matters: emplace keeps the first row, so an LED in several
  // groups is represented by its lowest group number.
  if (leds.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo, LedNo, [LedDefinitions].LedGrp", rangeOf("LedLookup")))
    for (; !leds.IsEOF(); leds.MoveNext())
      sets.leds.emplace(std::make_pair(leds.m_FrameNo, leds.m_LedNo),
                        std::make_pair(leds.m_LedDefinitionsLedGrp, leds.m_LedDefinitionsLedType));
  CSetLedComCtrlStatLookup status;
  if (status.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo, LedNo", rangeOf("LedLookup")))
    for (; !status.IsEOF(); status.MoveNext())
      sets.statusOfGroup.emplace(status.m_LedLookupLedGrp, status.m_LedComCtlStatStatus);
  CSetSwComCtrlSYS switches;
  if (switches.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo, SwitchNo", rangeOf("SwComCtrl")))
    for (; !switches.IsEOF(); switches.MoveNext())
      sets.switches.emplace(std::make_pair(switches.m_FrameNo, switches.m_SwitchNo),
                            std::make_pair(switches.m_SwComCtrlSwType, switches.m_SwComCtrlSwitch));
}

void CZQNodeDispAdder::RequeryItemSets() { OpenItemSets(); }

void CZQNodeDispAdder::CloseItemSets() { *m_pSets = SItemSets(); }

bool CZQNodeDispAdder::AreItemSetsOpen() const { return m_pSets->open; }

uint16_t CZQNodeDispAdder::GetItemAssignment(uint8_t frameType, uint8_t frameNo, uint8_t led) const {
  ZQASSERT(m_pSets->open);
  return AssignmentIn(*m_pSets, frameType, frameNo, led);
}

std::optional<uint32_t> CZQNodeDispAdder::CurrentItemKey(uint8_t cpuNo, uint8_t frameNo, uint8_t led) {
  const SZQJobVersionKey v = OpenVersion();
  CSetDisplayFrames frames;
  // The frame type is needed to find the LED's switch, so without the frame there is no key.
  if (!frames.OpenCPU(v.jobID, v.versionNo, cpuNo, "FrameNo", ZQFormat("FrameNo = %i", frameNo))) return std::nullopt;
  SItemSets sets;
  // Reads one frame straight from the database into local sets, so the result does not depend on
  // any node's possibly outdated sets.
  ReadItemSets(v, cpuNo, frameNo, 1, sets);
  return MakeItemKey(cpuNo, frameNo, led, AssignmentIn(sets, frames.m_FrameType, frameNo, led));
}

uint16_t CZQNodeDispAdder::AssignmentIn(const SItemSets& sets, uint8_t frameType, uint8_t frameNo, uint8_t led) {
  // A switch takes precedence over the LED rows. An LED with no switch, or whose switch has no
  // row, falls through to its LED group.
  const uint8_t sw = CSetSYSFrameTypes::GetLedSwitch(frameType, led);
  if (sw != kNoSwitch) {
    const auto it = sets.switches.find({frameNo, sw});
    if (it != sets.switches.end()) {
      const auto [swType, code] = it->second;
      // This one code of type 65 is a kind of its own, 12 with value 0, and must be tested before
      // the general switch formula.
      if (swType == 65 && code == 13) return 0x0C00;
      // Kind 1 with the code in the low seven bits and bit 0x80 marking type 65: code 5 gives
      // 0x185 for type 65 and 0x105 for another type. The mask keeps a large code from spilling
      // into the kind byte.
      return static_cast<uint16_t>(0x100 + (code & 0x7F) + (swType == 65 ? 0x80 : 0));
    }
  }
  const auto it = sets.leds.find({frameNo, led});
  if (it == sets.leds.end()) return 0;
  const auto [group, ledType] = it->second;
  const auto status = sets.statusOfGroup.find(group);
  // A status found for the group wins over the group's LED type; status 7 gives 0x207.
  if (status != sets.statusOfGroup.end()) return static_cast<uint16_t>(0x200 + (status->second & 0xFF));
  // The LED type itself is the value: type 30 falls in category 6 and gives 0x061E.
  return static_cast<uint16_t>((GetAssignmentCategory(static_cast<uint8_t>(ledType)) << 8) + ledType);
}

// Types in the gaps between the ranges, such as 11 or 64, count as custom. Kinds 1, 2 and 12 never
// come from here; AssignmentIn derives them from switch and status rows.
uint8_t CZQNodeDispAdder::GetAssignmentCategory(uint8_t t) {
  if (t >= 1 && t <= 6) return ZQ_DK_IPT_ZONE;
  if (t >= 7 && t <= 9) return ZQ_DK_OPT_ZONE;
  if (t == 10) return ZQ_DK_ZONE_TRB;
  if (t >= 30 && t <= 36) return ZQ_DK_BYP_ZONE;
  if (t >= 40 && t <= 46) return ZQ_DK_BYP_ZONE_LED;
  if (t >= 60 && t <= 63) return ZQ_DK_ZONE_SW;
  if (t >= 65 && t <= 68) return ZQ_DK_ZONE_SW_LED;
  if (t == 70 || t == 71) return ZQ_DK_AUTOMAN_PUSH;
  if (t == 73 || t == 74) return ZQ_DK_AUTOMAN_SLIDE;
  if (t == 83) return ZQ_DK_PHONE_SEL;
  if (t == 86 || t == 87) return ZQ_DK_MASTER_PHONE;
  if (t >= 88 && t <= 91) return ZQ_DK_IPT_ZONE_6400;
  if (t == 92 || t == 93) return ZQ_DK_OPT_ZONE_6400;
  if (t == 94) return ZQ_DK_BYP_ZONE_6400;
  return ZQ_DK_CUSTOM;
}

bool CZQNodeDispAdder::IsAssignmentAllowed(uint8_t cpuType, uint8_t kind, uint8_t frameType, uint8_t led) {
  const bool hasSwitch = CSetSYSFrameTypes::GetLedSwitch(frameType, led) != kNoSwitch;
  auto in = [kind](std::initializer_list<int> kinds) {
    for (int k : kinds)
      if (k == kind) return true;
    return false;
  };
  // The CPU type picks the table and the frame type the row. Kinds 0 and 255 appear in no row and
  // are therefore refused everywhere. Where hasSwitch is asked, the kind needs a switch at this
  // LED: on CPU type 0 and frame type 3, kind 8 passes only with one.
  const bool byFrame = [&] {
    switch (cpuType) {
      case 0: case 1: case 6: case 17:
        switch (frameType) {
          case 1: return in({1, 2, 3, 4, 5, 7, 9, 10});
          case 2: case 5: return in({11, 12});
          case 3: case 4: return in({2, 3, 4, 5}) || (hasSwitch && in({1, 6, 8}));
          case 8: return kind == 13;
          case 9: return kind == 14;
          case 0: case 6: case 7: return in({2, 3, 4, 5});
          default: return false;
        }
      case 7: case 8: case 9:
        if (frameType == 0) return in({15, 16, 17});
        if (frameType == 14 || frameType == 15) return kind == 17;
        return false;
      case 16: case 19: case 20: case 255:
        switch (frameType) {
          case 0: case 13: return in({2, 15, 16, 17});
          case 4: case 12: return in({2, 15, 16, 17}) || (hasSwitch && kind == 1);
          case 14: case 15: return kind == 17;
          default: return false;
        }
      default:
        ZQVERIFY_FAILED();
        return false;
    }
  }();
  // A group LED and a bypass zone LED pair of the 640 family light the two
  // LEDs of their item (the second of type 10 or 95): an item of one LED
  // cannot show them.
  const bool pair = kind == ZQ_DK_IPT_ZONE_6400 || kind == ZQ_DK_OPT_ZONE_6400 || kind == ZQ_DK_BYP_ZONE_6400;
  return byFrame && (!pair || CSetSYSFrameTypes::GetLedsPerSwitch(frameType, led) >= 2);
}

// ---- keys ----

std::optional<uint32_t> CZQNodeDispAdder::MakeItemKey(uint8_t cpuNo, uint8_t frameNo, uint8_t led,
                                                      uint16_t assignment) {
  // The key has its own numbering of kinds, so the high byte is converted on the way in and
  // KeyAssignment converts it back; the low byte travels unchanged.
  return ZQEncodeDisplayItem({led, frameNo, cpuNo, ZQDisplayKindOfCategory(assignment >> 8u),
                              static_cast<uint32_t>(assignment & 0xFF)});
}

uint16_t CZQNodeDispAdder::KeyAssignment(uint32_t key) {
  const SZQDisplayItem item = ZQDecodeDisplayItem(key);
  return static_cast<uint16_t>((ZQDisplayCategoryOfKind(item.kind) << 8) | item.value);
}

// ---- deletes ----

void CZQNodeDispAdder::DeleteItems(const std::vector<uint32_t>& keys, CZQDlgAbort* progress) {
  theApp.Trace("CZQNodeDispAdder::DeleteItems nItems = %i\n", static_cast<int>(keys.size()));
  if (keys.empty()) return;
  // The first key decides the CPU, and the lookup is opened once for it, so the keys must not mix
  // CPUs.
  const uint32_t cpu = ZQDecodeDisplayItem(keys.front()).cpu;
  theApp.Trace("CZQNodeDispAdder::DeleteItems CPU_NO = %i\n", static_cast<int>(cpu));
  const SZQJobVersionKey v = OpenVersion();
  CSetLedLookup lookup;
  lookup.OpenCPU(v.jobID, v.versionNo, static_cast<uint8_t>(cpu));
  for (uint32_t key : keys) {
    const SZQDisplayItem item = ZQDecodeDisplayItem(key);
    ZQASSERT(item.cpu == cpu);
    // Unassigned items have nothing to delete but still advance the progress below.
    if (item.kind != 0) {
      lookup.DeleteItem(static_cast<uint8_t>(item.frame), static_cast<uint8_t>(item.led));
      // Value 12 lacks bit 0x80, so it is code 12 of a switch type other than 65. The question
      // comes after the delete so that the job is examined without this switch. Declining throws,
      // and undoing the deletes is left to the caller's transaction, as none is opened here.
      if (item.kind == ZQ_DK_COMMON_CTRL && item.value == 12) {
        CZQJobInfo info(v.jobID, v.versionNo);
        if (!info.HasAuxResetSwitch() && info.HasAuxResetRelay() &&
            theApp.MessageBoxId(622, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES)
          throw CZQError(ZQERR_ABORTED, "", "");
      }
    }
    if (progress) progress->Step();
  }
}

void CZQNodeDispAdder::DeleteFrames(CZQDlgAbort* progress) {
  // Throws when the adder type does not fit the CPU, before anything is deleted.
  const int count = FrameCount();
  // One step per frame plus one for the group cleanup.
  if (progress) progress->Start(276, 0, count + 1, 1);
  const SZQJobVersionKey v = GetJobInfo();
  for (int i = 0; i < count; ++i) {
    // Each delete moves the later frames down: the next frame of the adder
    // takes the first frame's number.
    CSetDisplayFrames frames;
    // With first frame 4 and three frames, frame 4 is deleted three times; counting the number up
    // would skip frames and hit the next adder.
    if (frames.OpenCPU(v.jobID, v.versionNo, m_nCPUNo, "FrameNo", ZQFormat("FrameNo = %i", m_nFirstFrame)))
      frames.DeleteThisFrame();
    if (progress) progress->Step();
  }
  CSetLedDefinitions groups;
  groups.OpenVersion(v.jobID, v.versionNo, "LedGrp");
  // Runs after the last frame is gone, when the groups that only these frames showed have become
  // unused.
  groups.DeleteUnusedGroups();
  if (progress) progress->Step();
}

void CZQNodeDispAdder::DeleteNode() {
  if (!CanDelete()) return;
  const SZQJobVersionKey v = GetJobInfo();
  const uint8_t cpuType = GetCPUType();
  if (cpuType == 7 || cpuType == 8 || cpuType == 9) {
    CSetSYSModelFeatures features;
    features.m_strFilter = ZQFormat("Model = %i AND Feature = 2", JobModel(v));
    if (features.OpenFiltered()) {
      int frames = 0;
      CSetDisplayFrames last;
      // Frame numbers start at 0, so the highest one plus 1 is the number of frames on the CPU.
      if (last.OpenCPU(v.jobID, v.versionNo, m_nCPUNo, "FrameNo DESC")) frames = last.m_FrameNo + 1;
      // The minimum counts pairs of frames. With a minimum of 3, a CPU of 6 frames keeps its adder
      // and message 828 names the limit; with 8 frames the delete goes on.
      if (features.m_Min * 2 >= frames) {
        theApp.MessageBox(ZQFormat(ZQLoadString(828).c_str(), static_cast<int>(features.m_Min)), ZQ_MB_OK, 828);
        return;
      }
    }
  }
  if (m_bBaseAdder) return;
  if (!CheckEditable() || !AskYes(284)) return;
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    CZQDlgAbort progress(true, true, nullptr);
    DeleteFrames(&progress);
    trans.Commit();
    // Done only after the commit: if the delete fails, no frame has moved and a copied item stays
    // valid.
    ForgetMovedItemCopies();
    UpdateAllViews(ZQ_HINT_NODE_REMOVED);
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

void CZQNodeDispAdder::ForgetMovedItemCopies() const {
  const IZQNodeDocument* doc = GetDocument();
  IZQClipboard* clipboard = doc ? doc->GetClipboard() : nullptr;
  if (!clipboard) return;
  for (uint32_t key : CZQOleDataSource::PeekClipboard(*clipboard, ZQ_CF_DISPLAY_ITEMS)) {
    const SZQDisplayItem item = ZQDecodeDisplayItem(key);
    // Covers both the deleted frames and those that moved down. If frames 4 to 6 went, an item
    // copied on frame 8 now sits on frame 5, while one on frame 2 keeps its name. A single
    // affected key invalidates the whole copy.
    if (item.cpu == m_nCPUNo && item.frame >= m_nFirstFrame) {
      CZQOleDataSource::SetDataInvalid(*clipboard);
      return;
    }
  }
  // Rows of the correlation pages name their LEDs and switches by frame too.
  for (uint32_t key : CZQOleDataSource::PeekClipboard(*clipboard, ZQ_CF_CORRELATIONS)) {
    const SZQDispRow row = SZQDispRow::FromKey(key);
    // The kind is tested first because the frame comparison only makes sense for rows that name a
    // display item.
    if (ZQIsDispKind(row.kind) && row.cpu == m_nCPUNo && row.frame >= m_nFirstFrame) {
      CZQOleDataSource::SetDataInvalid(*clipboard);
      return;
    }
  }
}

// ---- paste entry ----

void CZQNodeDispAdder::PasteData(uint32_t format, const std::vector<uint32_t>& keys, int mode, int32_t targetKey) {
  theApp.Trace("CZQNodeDispAdder::PasteData With %i items\n", static_cast<int>(keys.size()));
  if (!CheckEditable()) return;
  // Read again on every paste, so that it starts from the assignments as they stand in the
  // database now.
  OpenItemSets();
  // Display items win when the format carries both bits; the correlation keys are then not looked
  // at.
  if (format & ZQ_CF_DISPLAY_ITEMS) {
    PasteDisplayItems(ZQ_CF_DISPLAY_ITEMS, keys, mode, targetKey);
    return;
  }
  if (!(format & ZQ_CF_CORRELATIONS)) {
    ZQVERIFY_FAILED();
    return;
  }
  PasteCorrelationKeys(keys, 368);
}
