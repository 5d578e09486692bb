/*
 * Shows, adds and deletes the links between circuits and the LEDs and switches of display frames,
 * for four page classes over one shared base. An item key is decoded into its LED, frame and CPU;
 * the LED pages go from there through LedLookup to an LED group, the switch pages through the
 * frame type to a switch and through SwManCtrl to a control group, and the link rows hang on these
 * groups. Showing filters what it reads with HasCircuit, so SelectJob must have run for the same
 * job version. Adding picks the rows from the category of the first selected item and writes them
 * in one transaction, while deleting is shared by the four pages and clears LED, switch and
 * proving links alike. Single lookups answer -1 for a missing row, which callers must test before
 * they narrow the number or use it as a group.
 */
#include "corrpages/ZQPgDispDevCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrLinkedItems.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPgDevDispCorrs.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetManCtrlCkts.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/ZQRecordset.h"
#include "jobmodel/ZQNodeKeys.h"

namespace {

// GetLedSwitch's answer for an LED without a switch, as DeleteSwitchCkt tests it.
constexpr int kNone = 255;

// The first column of the first row of a query as a number; fallback when
// there is no row.
int QueryInt(const std::string& sql, int fallback = -1) {
  // The default of -1 lets callers tell a missing row from a stored number with a plain "< 0"
  // test, so it only suits columns that hold no negative numbers. COUNT(*) queries pass 0 instead.
  CZQRecordset set;
  set.OpenSQL(sql);
  return set.IsEOF() ? fallback : set.GetFieldValue(0).AsInt();
}

// Every value of the first column of a query.
std::vector<int> QueryInts(const std::string& sql) {
  // The whole column is read before the function returns, so callers can write to tables while
  // they walk the values without a query still open.
  std::vector<int> values;
  CZQRecordset set;
  set.OpenSQL(sql);
  for (; !set.IsEOF(); set.MoveNext()) values.push_back(set.GetFieldValue(0).AsInt());
  return values;
}

// The columns carry the table name because the joined queries read several tables that each have
// JobID and VersionNo. For LedLookup, job 12 and version 3 the term is "LedLookup.JobID = 12 AND
// LedLookup.VersionNo = 3".
std::string VersionTerm(const char* table, const SZQJobVersionKey& job) {
  return ZQFormat("%s.JobID = %d AND %s.VersionNo = %d", table, job.jobID, table, job.versionNo);
}

}  // namespace

// The type of the LED comes from the key's value field, and the category is derived from the key's
// kind. Each part is narrowed to 8 bits, so an item can be used for queries without reading the
// database, but says nothing about whether its frame still exists.
SZQDispItem SZQDispItem::FromKey(uint32_t key) {
  const SZQDisplayItem d = ZQDecodeDisplayItem(key);
  SZQDispItem item;
  item.led = static_cast<uint8_t>(d.led);
  item.frame = static_cast<uint8_t>(d.frame);
  item.cpu = static_cast<uint8_t>(d.cpu);
  item.ledType = static_cast<uint8_t>(d.value);
  item.category = static_cast<uint8_t>(ZQDisplayCategoryOfKind(d.kind));
  return item;
}

CZQPgDispDevCorrs::CZQPgDispDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption, uint8_t kind)
    : CZQPgDeviceCorrs(host, type, caption, kind) {}

// ---- reads ----

int CZQPgDispDevCorrs::FrameType(const SZQJobVersionKey& job, int cpu, int frame) {
  // Gives -1 when the frame is not in this job version; ItemSwitch and ItemLedCount turn that into
  // an error.
  return QueryInt(ZQFormat("SELECT FrameType FROM DisplayFrames WHERE %s AND CPUNo = %d AND FrameNo = %d",
                           VersionTerm("DisplayFrames", job).c_str(), cpu, frame));
}

int CZQPgDispDevCorrs::LedGroup(const SZQJobVersionKey& job, int cpu, int frame, int led) {
  // The link tables know an LED only by this group number, and several LEDs may share one. An LED
  // without a row gives -1, which the adding code treats as an error and the deleting code as
  // nothing to do.
  return QueryInt(ZQFormat("SELECT LedGrp FROM LedLookup WHERE %s AND CPUNo = %d AND FrameNo = %d AND LedNo = %d",
                           VersionTerm("LedLookup", job).c_str(), cpu, frame, led));
}

int CZQPgDispDevCorrs::SwitchCtrlGrp(const SZQJobVersionKey& job, int cpu, int frame, int sw) {
  // Gives -1 for a switch without a control group. Reads then show no circuits for it, while
  // WrittenCtrlGrp throws.
  return QueryInt(ZQFormat("SELECT CtrlGrp FROM SwManCtrl WHERE %s AND CPUNo = %i AND FrameNo = %i AND SwitchNo = %i",
                           VersionTerm("SwManCtrl", job).c_str(), cpu, frame, sw));
}

int CZQPgDispDevCorrs::SwitchIptCkt(const SZQJobVersionKey& job, int cpu, int frame, int sw) {
  // The input circuit that stands for the switch itself. DeleteSwitchCkt needs it to find links
  // that run directly from that input to an output circuit.
  return QueryInt(ZQFormat("SELECT IptCkt FROM SwInputs WHERE %s AND CPUNo = %i AND FrameNo = %i AND SwitchNo = %i",
                           VersionTerm("SwInputs", job).c_str(), cpu, frame, sw));
}

int CZQPgDispDevCorrs::ItemSwitch(const SZQJobVersionKey& job, const SZQDispItem& item) {
  // The selected item was read earlier: another program may have deleted
  // or renumbered its frame since.
  const int frameType = FrameType(job, item.cpu, item.frame);
  // The test must come before the cast below: -1 narrowed to 8 bits would be 255 and pass for a
  // real frame type.
  if (frameType < 0) ThrowGone(CZQPgDevDispCorrs::LedName(item.cpu, item.frame, item.led));
  return CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), item.led);
}

// How many LEDs belong to the switch of the item's LED on this type of frame. Callers use it as
// the bound of the offsets counted from the item's first LED: with 2, the offsets 0 and 1 exist.
int CZQPgDispDevCorrs::ItemLedCount(const SZQJobVersionKey& job, const SZQDispItem& item) {
  const int frameType = FrameType(job, item.cpu, item.frame);
  if (frameType < 0) ThrowGone(CZQPgDevDispCorrs::LedName(item.cpu, item.frame, item.led));
  return CSetSYSFrameTypes::GetLedsPerSwitch(static_cast<uint8_t>(frameType), item.led);
}

// Supplies the group for the count and list queries of the switch pages. A missing frame throws in
// ItemSwitch, but a missing group passes as -1.
int16_t CZQPgDispDevCorrs::GetSwitchCtrlGrp(int16_t jobID, int16_t versionNo, uint32_t itemKey) {
  const SZQJobVersionKey job{jobID, versionNo};
  const SZQDispItem item = SZQDispItem::FromKey(itemKey);
  const int sw = ItemSwitch(job, item);
  // A switch without its group (another program took it away) counts no
  // circuits in either version.
  return static_cast<int16_t>(SwitchCtrlGrp(job, item.cpu, item.frame, sw));
}

// ---- writes ----

bool CZQPgDispDevCorrs::AddLedCkt(const std::vector<uint32_t>& items, int cktNo, uint8_t ledOffset, bool chkActive,
                                  bool output) {
  // Must precede the call of front() below, which is undefined on an empty vector.
  if (items.empty()) return false;
  const SZQJobVersionKey open = OpenJob();
  const uint8_t cpu = SZQDispItem::FromKey(items.front()).cpu;
  CSetLedIpts ipts;
  CSetLedOpts opts;
  ipts.OpenVersion(open.jobID, open.versionNo);
  opts.OpenVersion(open.jobID, open.versionNo);
  bool added = false;
  for (uint32_t key : items) {
    const SZQDispItem item = SZQDispItem::FromKey(key);
    // One add is meant for the items of a single CPU; the first item sets which one.
    ZQASSERT(item.cpu == cpu);
    // An offset the item does not have is passed over without an error, so AddCorr can ask for
    // offset 1 on every item. With one LED per switch, offset 1 fails the test 1 >= 1 and nothing
    // is written for that item.
    if (ledOffset >= ItemLedCount(open, item)) continue;
    const int group = LedGroup(open, item.cpu, item.frame, item.led + ledOffset);
    // The LED should exist by its frame type, so a missing row means the data changed since the
    // item was read. The throw leaves the loop with earlier items already written; the transaction
    // around the add rolls those back.
    if (group < 0) ThrowGone(CZQPgDevDispCorrs::LedName(item.cpu, item.frame, item.led + ledOffset));
    if (output) {
      // A circuit already linked to the group is left untouched, so its stored flag stays even if
      // chkActive differs now. Such an item does not count as added.
      if (opts.FindFirstInt("OptCkt", cktNo, "LedGrp", group)) continue;
      opts.AddCkt(static_cast<int16_t>(cktNo), static_cast<int16_t>(group), chkActive);
    } else {
      if (ipts.FindFirstInt("IptCkt", cktNo, "LedGrp", group)) continue;
      ipts.AddCkt(static_cast<int16_t>(cktNo), static_cast<int16_t>(group), chkActive);
    }
    added = true;
  }
  // True when at least one item got a new row, not when all did. AddProvingLeds decides by this
  // result whether to go on to the second LED.
  return added;
}

bool CZQPgDispDevCorrs::AddLedIptCkt(const std::vector<uint32_t>& items, int cktNo, uint8_t ledOffset, bool chkActive) {
  return AddLedCkt(items, cktNo, ledOffset, chkActive, false);
}

bool CZQPgDispDevCorrs::AddLedOptCkt(const std::vector<uint32_t>& items, int cktNo, uint8_t ledOffset, bool chkActive) {
  return AddLedCkt(items, cktNo, ledOffset, chkActive, true);
}

// Removes the circuit from every LED of each item's switch, whatever offsets the add had used.
// Unlike the add, it does not need to know the item's category.
void CZQPgDispDevCorrs::DeleteLedCkt(const std::vector<uint32_t>& items, int cktNo, bool output) {
  const SZQJobVersionKey open = OpenJob();
  CSetLedIpts ipts;
  CSetLedOpts opts;
  ipts.OpenVersion(open.jobID, open.versionNo);
  opts.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : items) {
    const SZQDispItem item = SZQDispItem::FromKey(key);
    const int count = ItemLedCount(open, item);
    for (int offset = 0; offset < count; ++offset) {
      const int group = LedGroup(open, item.cpu, item.frame, item.led + offset);
      // A missing LED has no links left to remove, so the rest of the delete goes on. A missing
      // frame still throws, in ItemLedCount.
      if (group < 0) continue;
      if (output)
        opts.DeleteCkt(static_cast<int16_t>(cktNo), static_cast<int16_t>(group));
      else
        ipts.DeleteCkt(static_cast<int16_t>(cktNo), static_cast<int16_t>(group));
    }
  }
}

void CZQPgDispDevCorrs::DeleteSwitchCkt(const std::vector<uint32_t>& items, int cktNo, bool output) {
  const SZQJobVersionKey open = OpenJob();
  CSetManCtrlIpts ipts;
  CSetManCtrlOpts opts;
  CSetIOCorrs io;
  ipts.OpenVersion(open.jobID, open.versionNo);
  opts.OpenVersion(open.jobID, open.versionNo);
  io.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : items) {
    const SZQDispItem item = SZQDispItem::FromKey(key);
    const int sw = ItemSwitch(open, item);
    // An LED without a switch can have no switch links; looking up switch 255 would serve no
    // purpose.
    if (sw == kNone) continue;
    const int group = SwitchCtrlGrp(open, item.cpu, item.frame, sw);
    if (group >= 0) {
      if (!output) {
        ipts.DeleteCkt(static_cast<int16_t>(group), static_cast<int16_t>(cktNo), 255);
        // Input circuits end here, because the links removed further down have an output circuit
        // on their far side.
        continue;
      }
      opts.DeleteCkt(static_cast<int16_t>(group), static_cast<int16_t>(cktNo), 255);
    }
    if (!output) continue;
    // This runs even when the switch has no control group, since the direct link from the switch's
    // own input to the output circuit does not depend on one. Without it, the output would stay
    // tied to the switch after the delete.
    const int switchInput = SwitchIptCkt(open, item.cpu, item.frame, sw);
    if (switchInput >= 0) io.DeleteCorr(static_cast<int16_t>(switchInput), static_cast<int16_t>(cktNo));
  }
}

// Undoes what AddProvingLeds writes for an output circuit with a proving group: the links of the
// group's input circuits to the items' LEDs and the proving marks. The output's own LED links are
// the work of DeleteLedCkt.
void CZQPgDispDevCorrs::DeleteProvingLeds(const std::vector<uint32_t>& items, int optCkt) {
  const SZQJobVersionKey open = OpenJob();
  const int provingGrp = QueryInt(
      ZQFormat("SELECT ProvingGrp FROM ProvingCtrl WHERE %s AND OptCkt = %d", VersionTerm("ProvingCtrl", open).c_str(),
               optCkt));
  // An output circuit without a proving group has neither group inputs nor marks, so this is the
  // normal end for ordinary outputs.
  if (provingGrp < 0) return;
  for (int ipt : QueryInts(ZQFormat("SELECT IptCkt FROM ProvingIpts WHERE %s AND ProvingGrp = %d ORDER BY IptCkt",
                                    VersionTerm("ProvingIpts", open).c_str(), provingGrp)))
    DeleteLedCkt(items, ipt, false);
  CSetLedProvingStat marks;
  marks.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : items) {
    const SZQDispItem item = SZQDispItem::FromKey(key);
    const int count = ItemLedCount(open, item);
    for (int offset = 0; offset < count; ++offset) {
      // The add places the mark on one LED only, but here each offset of the switch is tried, so
      // the position need not be known.
      const int group = LedGroup(open, item.cpu, item.frame, item.led + offset);
      if (group >= 0) marks.DeleteCtrlGrp(static_cast<int16_t>(provingGrp), static_cast<int16_t>(group));
    }
  }
}

bool CZQPgDispDevCorrs::CheckLinked(const std::vector<uint32_t>& items) {
  // The Add dialog's pages only offer candidates; linking is done by the page that shows the
  // items, so a call from there is a programming error.
  if (GetHost() && GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return false;
  }
  theApp.Trace("CZQPgDispDevCorrs::CheckLinked %s to %d Disp Items\n", GetCaption().c_str(),
               static_cast<int>(items.size()));
  IZQCorrPageHost* host = GetPageHost();
  // An earlier confirmation, kept by the page host, spares the user the same question on further
  // adds.
  if (host && host->IsLinkedItemsConfirmed()) return true;
  const SZQJobVersionKey open = OpenJob();
  for (uint32_t key : items) {
    const SZQDispItem item = SZQDispItem::FromKey(key);
    const int group = LedGroup(open, item.cpu, item.frame, item.led);
    if (group < 0) continue;
    // The circuit is linked to the group and not to a single LED, so with more than one LED in the
    // group the add also reaches LEDs the user may not have selected. If LEDs 4 and 20 share a
    // group, adding to LED 4 changes LED 20 too.
    const int leds = QueryInt(ZQFormat("SELECT COUNT(*) FROM LedLookup WHERE %s AND LedGrp = %d",
                                       VersionTerm("LedLookup", open).c_str(), group),
                              0);
    if (leds > 1 && !ZQAskLinkedItems(items)) return false;
  }
  // Reached only when nothing was refused. A refusal returns earlier and leaves the host
  // unconfirmed, so the next add asks again.
  if (host) host->SetLinkedItemsConfirmed(true);
  return true;
}

// ---- the shared page work ----

bool CZQPgDispDevCorrs::CollectItem(const std::string& sql, bool compared, bool skipEmpty) {
  // The link tables hold circuits of all types, and the queries given here do not filter them.
  // HasCircuit keeps those of the page's side and type, and CircuitKey turns each number into a
  // row key. A page of another type drops the same circuit.
  std::vector<uint32_t> keys;
  for (int ckt : QueryInts(sql))
    if (HasCircuit(static_cast<uint32_t>(ckt))) keys.push_back(CircuitKey(static_cast<uint32_t>(ckt)));
  // Circuits of the compared job version are gathered in a list of their own and are not merged
  // with the items of the open one. The result is true, so the caller's loop goes on to the next
  // item.
  if (compared) {
    ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
    return true;
  }
  // With skipEmpty an item without circuits of this type has no say in the merge; otherwise it
  // goes in as an empty list. The input LED page passes true, the other three pages false.
  if (keys.empty() && skipEmpty) return true;
  return MergeItems(keys, GetKind());
}

bool CZQPgDispDevCorrs::AddForItems(const std::vector<uint32_t>& selection, uint32_t key, bool active,
                                    const std::function<void()>& work) {
  // The linked-items question comes before AddInTransaction, so no transaction stays open while
  // the user decides. The empty test also guarantees the work functions a first item, which they
  // read with front().
  if (selection.empty() || !CheckLinked(selection)) return false;
  // The work covers each selected item or throws, so after the commit the correlation is taken as
  // held by all of them, without reading it back.
  return AddInTransaction(selection, key, active, work, [](uint32_t) { return true; });
}

// Serves the LED and the switch pages alike: deleting a row on either kind of page removes the
// circuit from both the LEDs and the switches of the selected items.
bool CZQPgDispDevCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("CZQPgDispDevCorrs::DeleteCorrs %s from %d Disp Items\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  return DeleteSelectedRows(selection, [&](uint32_t key) {
    // Number and side come from the row key itself. For circuit 6, page type 2 and kind 0x85 the
    // key is 0x60285: the number is 6, and the set bit 7 of the kind makes it an output.
    const int ckt = static_cast<int>(ZQRowNumber(key));
    const bool output = ZQIsOutputKind(ZQRowKind(key));
    DeleteLedCkt(selection, ckt, output);
    DeleteSwitchCkt(selection, ckt, output);
    if (output) DeleteProvingLeds(selection, ckt);
  });
}

// ---- LED pages ----

namespace {

std::string LedCircuitsSQL(const char* table, const char* column, const SZQJobVersionKey& job,
                           const SZQDispItem& item) {
  // Goes from the item's LED to its group and from there to the circuits. Only the item's own LED
  // is looked up, so a circuit linked just to the second LED of the switch does not show. Tying
  // JobID and VersionNo of both tables keeps equal group numbers of other versions out.
  return ZQFormat("SELECT %s.%s FROM %s, LedLookup WHERE %s AND LedLookup.CPUNo = %i AND LedLookup.FrameNo = %i AND "
                  "LedLookup.LedNo = %i AND %s.JobID = LedLookup.JobID AND %s.VersionNo = LedLookup.VersionNo AND "
                  "%s.LedGrp = LedLookup.LedGrp ORDER BY %s.%s",
                  table, column, table, VersionTerm("LedLookup", job).c_str(), item.cpu, item.frame, item.led, table,
                  table, table, table, column);
}

// The LED group of an item's first LED in a job version; the item was read
// earlier, and another program may have deleted its LED since.
int ItemLedGroup(int16_t jobID, int16_t versionNo, uint32_t key) {
  // The count and list queries call this while their text is built, so asking for the text already
  // reads the database and can throw.
  const SZQDispItem item = SZQDispItem::FromKey(key);
  const int group = CZQPgDispDevCorrs::LedGroup({jobID, versionNo}, item.cpu, item.frame, item.led);
  if (group < 0) CZQPgBase::ThrowGone(CZQPgDevDispCorrs::LedName(item.cpu, item.frame, item.led));
  return group;
}

}  // namespace

CZQPgDispIptDevCorrs::CZQPgDispIptDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDispDevCorrs(host, type, caption, ZQ_KIND_INPUT_CKTS) {}

bool CZQPgDispIptDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                     bool compared) {
  theApp.Trace("CZQPgDispIptDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  // The loop ends early when CollectItem reports false from the merge; the page counts as shown
  // all the same.
  for (uint32_t key : selection)
    if (!CollectItem(LedCircuitsSQL("LedIpts", "IptCkt", job, SZQDispItem::FromKey(key)), compared, true)) break;
  return true;
}

std::string CZQPgDispIptDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // Counts by the process type's LedCktType, which is the page type, so each page counts its own
  // circuits in the item's LED group.
  return ZQFormat(
      "SELECT COUNT(*) FROM  LEDIpts, InputCircuits, SYSProcTypes WHERE LEDIpts.JobId = %d AND LEDIpts.VersionNo = %d "
      "AND LEDIpts.JobId = InputCircuits.JobId AND LEDIpts.VersionNo = InputCircuits.VersionNo AND LEDIpts.LedGrp = "
      "%i AND LEDIpts.IptCkt = InputCircuits.CktNo AND InputCircuits.ProcessType = SYSProcTypes.ProcessType AND "
      "SYSProcTypes.LedCktType = %i",
      jobID, versionNo, ItemLedGroup(jobID, versionNo, key), GetType());
}

std::string CZQPgDispIptDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // Gives loop and address rather than the circuit number, which a renumbering can change between
  // two job versions. The fixed order lets equal sets of devices come out as equal lists.
  return ZQFormat(
      "SELECT InputCircuits.LoopNo, InputCircuits.DevAddr FROM  LEDIpts, InputCircuits, SYSProcTypes WHERE "
      "LEDIpts.JobId = %d AND LEDIpts.VersionNo = %d AND LEDIpts.JobId = InputCircuits.JobId AND LEDIpts.VersionNo = "
      "InputCircuits.VersionNo AND LEDIpts.LedGrp = %i AND LEDIpts.IptCkt = InputCircuits.CktNo AND "
      "InputCircuits.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i ORDER BY "
      "InputCircuits.LoopNo, InputCircuits.DevAddr",
      jobID, versionNo, ItemLedGroup(jobID, versionNo, key), GetType());
}

bool CZQPgDispIptDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  ZQASSERT(!ZQIsOutputKind(ZQRowKind(key)));
  theApp.Trace("CZQPgDispIptDevCorrs::AddCorr %s to %d Disp Items\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const int ckt = static_cast<int>(ZQRowNumber(key));
  return AddForItems(selection, key, active, [&] {
    // The first item's category decides for the whole selection, so the items are expected to be
    // of one category.
    const SZQDispItem first = SZQDispItem::FromKey(selection.front());
    switch (first.category) {
      case 3: case 15:
        // The first LED's flag is off only for LED type 6; the second LED is always written with
        // the flag on. For type 6 the two offsets thus get false and true, for other types true
        // and true.
        AddLedIptCkt(selection, ckt, 0, first.ledType != 6);
        AddLedIptCkt(selection, ckt, 1, true);
        break;
      case 5:
        AddLedIptCkt(selection, ckt, 0, true);
        break;
      case 17:
        AddLedIptCkt(selection, ckt, 0, true);
        AddLedIptCkt(selection, ckt, 1, true);
        break;
      default:
        ZQVERIFY_FAILED();
        break;
    }
  });
}

// The input kind is right here too: the base class replaces bit 7 of the kind with the Output flag
// of the page type's process types. That is what makes the assertion on an output kind in AddCorr
// hold.
CZQPgDispOptDevCorrs::CZQPgDispOptDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDispDevCorrs(host, type, caption, ZQ_KIND_INPUT_CKTS) {}

bool CZQPgDispOptDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                     bool compared) {
  theApp.Trace("CZQPgDispOptDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  for (uint32_t key : selection)
    if (!CollectItem(LedCircuitsSQL("LedOpts", "OptCkt", job, SZQDispItem::FromKey(key)), compared, false)) break;
  return true;
}

std::string CZQPgDispOptDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT COUNT(*) FROM  LEDOpts, OutputCircuits, SYSProcTypes WHERE LEDOpts.JobId = %d AND LEDOpts.VersionNo = "
      "%d AND LEDOpts.JobId = OutputCircuits.JobId AND LEDOpts.VersionNo = OutputCircuits.VersionNo AND "
      "LEDOpts.LedGrp = %i AND LEDOpts.OptCkt = OutputCircuits.CktNo AND OutputCircuits.ProcessType = "
      "SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i",
      jobID, versionNo, ItemLedGroup(jobID, versionNo, key), GetType());
}

std::string CZQPgDispOptDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT OutputCircuits.LoopNo, OutputCircuits.DevAddr   FROM  LEDOpts, OutputCircuits, SYSProcTypes WHERE "
      "LEDOpts.JobId = %d AND LEDOpts.VersionNo = %d AND LEDOpts.JobId = OutputCircuits.JobId AND LEDOpts.VersionNo = "
      "OutputCircuits.VersionNo AND LEDOpts.LedGrp = %i AND LEDOpts.OptCkt = OutputCircuits.CktNo AND "
      "OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i ORDER BY "
      "OutputCircuits.LoopNo, OutputCircuits.DevAddr ",
      jobID, versionNo, ItemLedGroup(jobID, versionNo, key), GetType());
}

bool CZQPgDispOptDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  ZQASSERT(ZQIsOutputKind(ZQRowKind(key)));
  theApp.Trace("CZQPgDispOptDevCorrs::AddCorr %s to %d Disp Items\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const int ckt = static_cast<int>(ZQRowNumber(key));
  return AddForItems(selection, key, active, [&] {
    const SZQDispItem first = SZQDispItem::FromKey(selection.front());
    switch (first.category) {
      case 4: case 16:
        // Mirrors the input page, with LED type 9 as the one that turns the first LED's flag off.
        AddLedOptCkt(selection, ckt, 0, first.ledType != 9);
        AddLedOptCkt(selection, ckt, 1, true);
        break;
      case 5:
        AddLedOptCkt(selection, ckt, 0, true);
        break;
      case 17:
        AddLedOptCkt(selection, ckt, 0, true);
        AddLedOptCkt(selection, ckt, 1, true);
        break;
      default:
        ZQVERIFY_FAILED();
        break;
    }
  });
}

// ---- switch pages ----

namespace {

std::string GroupCircuitsSQL(const char* table, const char* column, const SZQJobVersionKey& job, int group) {
  // Only rows of state 1 are read. An output of category 10 or 11 is stored once for state 1 and
  // once for state 2, and reading both would list the circuit twice.
  return ZQFormat("SELECT %s FROM %s WHERE %s AND State = %i AND CtrlGrp = %i ORDER BY %s", column, table,
                  VersionTerm(table, job).c_str(), 1, group, column);
}

// The manual-control group of an item's switch; -1 when it has none (another
// program took it away): the switch then shows no circuits.
int ItemCtrlGrp(const SZQJobVersionKey& job, uint32_t key) {
  const SZQDispItem item = SZQDispItem::FromKey(key);
  return CZQPgDispDevCorrs::SwitchCtrlGrp(job, item.cpu, item.frame, CZQPgDispDevCorrs::ItemSwitch(job, item));
}

// The same for a write: an item without its group is not as shown.
int WrittenCtrlGrp(const SZQJobVersionKey& job, uint32_t key) {
  const int group = ItemCtrlGrp(job, key);
  // Throwing here, inside the add's transaction, undoes the rows already written for earlier
  // items. Reads use ItemCtrlGrp instead and simply leave such an item out.
  if (group < 0) {
    const SZQDispItem item = SZQDispItem::FromKey(key);
    CZQPgBase::ThrowGone(CZQPgDevDispCorrs::LedName(item.cpu, item.frame, item.led));
  }
  return group;
}

}  // namespace

CZQPgManCtlIptDevCorrs::CZQPgManCtlIptDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDispDevCorrs(host, type, caption, ZQ_KIND_INPUT_CKTS) {}

bool CZQPgManCtlIptDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                       bool compared) {
  theApp.Trace("CZQPgManCtlIptDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  for (uint32_t key : selection) {
    const int group = ItemCtrlGrp(job, key);
    // A switch without a group is skipped altogether and not merged as an item with an empty list.
    if (group < 0) continue;
    if (!CollectItem(GroupCircuitsSQL("ManCtrlIpts", "IptCkt", job, group), compared, false)) break;
  }
  return true;
}

std::string CZQPgManCtlIptDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT COUNT(*) FROM  ManCtrlIpts, InputCircuits, SYSProcTypes WHERE ManCtrlIpts.JobId = %d AND "
      "ManCtrlIpts.VersionNo = %d AND ManCtrlIpts.JobId = InputCircuits.JobId AND ManCtrlIpts.VersionNo = "
      "InputCircuits.VersionNo AND ManCtrlIpts.CtrlGrp = %i AND ManCtrlIpts.IptCkt = InputCircuits.CktNo AND "
      "InputCircuits.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i",
      jobID, versionNo, GetSwitchCtrlGrp(jobID, versionNo, key), GetType());
}

std::string CZQPgManCtlIptDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT InputCircuits.LoopNo, InputCircuits.DevAddr FROM  ManCtrlIpts, InputCircuits, SYSProcTypes WHERE "
      "ManCtrlIpts.JobId = %d AND ManCtrlIpts.VersionNo = %d AND ManCtrlIpts.JobId = InputCircuits.JobId AND "
      "ManCtrlIpts.VersionNo = InputCircuits.VersionNo AND ManCtrlIpts.CtrlGrp = %i AND ManCtrlIpts.IptCkt = "
      "InputCircuits.CktNo AND InputCircuits.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i "
      "ORDER BY InputCircuits.LoopNo, InputCircuits.DevAddr ",
      jobID, versionNo, GetSwitchCtrlGrp(jobID, versionNo, key), GetType());
}

bool CZQPgManCtlIptDevCorrs::AddManCtlIpt(const std::vector<uint32_t>& items, int cktNo, uint8_t state) {
  const SZQJobVersionKey open = OpenJob();
  CSetManCtrlIpts set;
  set.OpenVersion(open.jobID, open.versionNo);
  bool added = false;
  for (uint32_t key : items) {
    const int group = WrittenCtrlGrp(open, key);
    // Circuit, group and state together identify a link, so repeating an add writes nothing new.
    if (set.FindFirstInt("IptCkt", cktNo, "CtrlGrp", group, "State", state)) continue;
    set.AddGroupIpt(static_cast<int16_t>(group), static_cast<int16_t>(cktNo), state);
    added = true;
  }
  return added;
}

bool CZQPgManCtlIptDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  ZQASSERT(!ZQIsOutputKind(ZQRowKind(key)));
  theApp.Trace("CZQPgManCtlIptDevCorrs::AddCorr %s to %d Disp Items\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const int ckt = static_cast<int>(ZQRowNumber(key));
  return AddForItems(selection, key, active, [&] {
    const SZQDispItem first = SZQDispItem::FromKey(selection.front());
    if (first.category == 6 || first.category == 7)
      AddManCtlIpt(selection, ckt, 1);
    else
      ZQVERIFY_FAILED();
  });
}

// As on the output LED page, the base class sets the output bit from the page type.
CZQPgManCtlOptDevCorrs::CZQPgManCtlOptDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDispDevCorrs(host, type, caption, ZQ_KIND_INPUT_CKTS) {}

bool CZQPgManCtlOptDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                       bool compared) {
  theApp.Trace("CZQPgManCtlOptDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  for (uint32_t key : selection) {
    const int group = ItemCtrlGrp(job, key);
    if (group < 0) continue;
    if (!CollectItem(GroupCircuitsSQL("ManCtrlOpts", "OptCkt", job, group), compared, false)) break;
  }
  return true;
}

std::string CZQPgManCtlOptDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT COUNT(*) FROM  ManCtrlOpts, OutputCircuits, SYSProcTypes WHERE ManCtrlOpts.JobId = %d AND "
      "ManCtrlOpts.VersionNo = %d AND ManCtrlOpts.JobId = OutputCircuits.JobId AND ManCtrlOpts.VersionNo = "
      "OutputCircuits.VersionNo AND ManCtrlOpts.CtrlGrp = %i AND ManCtrlOpts.OptCkt = OutputCircuits.CktNo AND "
      "OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i",
      jobID, versionNo, GetSwitchCtrlGrp(jobID, versionNo, key), GetType());
}

std::string CZQPgManCtlOptDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT OutputCircuits.LoopNo, OutputCircuits.DevAddr FROM  ManCtrlOpts, OutputCircuits, SYSProcTypes WHERE "
      "ManCtrlOpts.JobId = %d AND ManCtrlOpts.VersionNo = %d AND ManCtrlOpts.JobId = OutputCircuits.JobId AND "
      "ManCtrlOpts.VersionNo = OutputCircuits.VersionNo AND ManCtrlOpts.CtrlGrp = %i AND ManCtrlOpts.OptCkt = "
      "OutputCircuits.CktNo AND OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = "
      "%i ORDER BY OutputCircuits.LoopNo, OutputCircuits.DevAddr ",
      jobID, versionNo, GetSwitchCtrlGrp(jobID, versionNo, key), GetType());
}

bool CZQPgManCtlOptDevCorrs::AddManCtlOpt(const std::vector<uint32_t>& items, int cktNo, uint8_t state, bool turnOn) {
  const SZQJobVersionKey open = OpenJob();
  CSetManCtrlOpts set;
  set.OpenVersion(open.jobID, open.versionNo);
  bool added = false;
  for (uint32_t key : items) {
    const int group = WrittenCtrlGrp(open, key);
    // The state is part of the match, so one circuit can have a row for state 1 and one for state
    // 2 in the same group. turnOn is not: an existing row keeps the value it has.
    if (set.FindFirstInt("OptCkt", cktNo, "CtrlGrp", group, "State", state)) continue;
    set.AddGroupOpt(static_cast<int16_t>(group), static_cast<int16_t>(cktNo), state, turnOn);
    added = true;
  }
  return added;
}

// Links the LEDs that go with an output circuit of category 11. With a proving group, the group's
// input circuits take the first two LEDs and the third gets the proving mark; without one, the
// output circuit itself takes the first two.
void CZQPgManCtlOptDevCorrs::AddProvingLeds(const std::vector<uint32_t>& items, int optCkt, bool chk) {
  const SZQJobVersionKey open = OpenJob();
  const int provingGrp = QueryInt(
      ZQFormat("SELECT ProvingGrp FROM ProvingCtrl WHERE %s AND OptCkt = %d", VersionTerm("ProvingCtrl", open).c_str(),
               optCkt));
  if (provingGrp < 0) {
    // The second LED follows only if the first call wrote a row for some item. Its flag is the
    // opposite of the first one's.
    if (AddLedOptCkt(items, optCkt, 0, chk)) AddLedOptCkt(items, optCkt, 1, !chk);
    return;
  }
  for (int ipt : QueryInts(ZQFormat("SELECT IptCkt FROM ProvingIpts WHERE %s AND ProvingGrp = %i ORDER BY IptCkt",
                                    VersionTerm("ProvingIpts", open).c_str(), provingGrp))) {
    // For an item at LED 10 with chk false, each input of the group gets LED 10 with the flag off
    // and LED 11 with the flag on, and the mark below goes to the group of LED 12.
    AddLedIptCkt(items, ipt, 0, chk);
    AddLedIptCkt(items, ipt, 1, !chk);
  }
  CSetLedProvingStat marks;
  marks.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : items) {
    const SZQDispItem item = SZQDispItem::FromKey(key);
    const int group = LedGroup(open, item.cpu, item.frame, item.led + 2);
    // The third LED is required once there is a proving group: if it is missing, the whole add is
    // rolled back, including the input links just written.
    if (group < 0) ThrowGone(CZQPgDevDispCorrs::LedName(item.cpu, item.frame, item.led + 2));
    if (!marks.FindFirstInt("ProvingGrp", provingGrp, "LedGrp", group))
      marks.AddCtrlGrp(static_cast<int16_t>(provingGrp), static_cast<int16_t>(group));
  }
}

bool CZQPgManCtlOptDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  ZQASSERT(ZQIsOutputKind(ZQRowKind(key)));
  theApp.Trace("CZQPgManCtlOptDevCorrs::AddCorr %s to %d Disp Items\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const int ckt = static_cast<int>(ZQRowNumber(key));
  return AddForItems(selection, key, active, [&] {
    const SZQDispItem first = SZQDispItem::FromKey(selection.front());
    switch (first.category) {
      case 6: case 7:
        AddManCtlOpt(selection, ckt, 1, false);
        break;
      case 10: {
        // The two states always get opposite turnOn values. LED type 71 gives off for state 1 and
        // on for state 2, with the LED's flag off; other types give on, off and a set flag.
        const bool g = first.ledType != 71;
        AddManCtlOpt(selection, ckt, 1, g);
        AddManCtlOpt(selection, ckt, 2, !g);
        AddLedOptCkt(selection, ckt, 0, g);
        break;
      }
      case 11: {
        const bool j = first.ledType != 74;
        AddManCtlOpt(selection, ckt, 1, j);
        AddManCtlOpt(selection, ckt, 2, !j);
        // The LED flag runs against state 1 here, unlike in category 10. LED type 74 gives off for
        // state 1, on for state 2 and chk true; other types give on, off and chk false.
        AddProvingLeds(selection, ckt, !j);
        break;
      }
      default:
        ZQVERIFY_FAILED();
        break;
    }
  });
}

// ---- makers ----

std::unique_ptr<CZQPgBase> ZQMakePgDispIptDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  // The page definition supplies only type and caption; the kind is fixed by each page class and
  // completed by the base class.
  return std::make_unique<CZQPgDispIptDevCorrs>(host, def.type, def.caption);
}

std::unique_ptr<CZQPgBase> ZQMakePgDispOptDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgDispOptDevCorrs>(host, def.type, def.caption);
}

std::unique_ptr<CZQPgBase> ZQMakePgManCtlIptDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgManCtlIptDevCorrs>(host, def.type, def.caption);
}

std::unique_ptr<CZQPgBase> ZQMakePgManCtlOptDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgManCtlOptDevCorrs>(host, def.type, def.caption);
}
