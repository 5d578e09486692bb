/*
 * Keeps the links between output circuits and their proving inputs, together with the switch LEDs
 * that depend on them. ShowCorrs loads the links for the page, and the two SQL builders count and
 * list them by the same join. AddCorr and DeleteCorrs turn a list row and the selected circuits
 * into input and output pairs for AddProvCorrs and DeleteProvCorrs, which change the proving rows
 * first and the LED rows after. Both ask ProvingSwitches which switches are affected, so their LED
 * steps must stay mirror images. Group numbers are read afresh for each pair, because deleting a
 * group renumbers later ones.
 */
#include "corrpages/ZQPgProvDevCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPgDispDevCorrs.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetProvingCtrl.h"
#include "database/recordsets/SetProvingIpts.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/ZQRecordset.h"

namespace {

// The two types differ here only in the flag stored with the circuits of the first two LEDs: type
// 73 gives false then true, type 74 gives true then false.
constexpr int kLedTypeProving = 73;
constexpr int kLedTypeProvingChk = 74;
constexpr const char* kInputProvesOther =
    "The input circuit already proves another output circuit.\nIt was not added.";

// Reads the first field of the first row. The fallback covers only a result without rows, so a
// COUNT query that finds nothing yields 0 by itself.
int QueryInt(const std::string& sql, int fallback = -1) {
  CZQRecordset set;
  set.OpenSQL(sql);
  return set.IsEOF() ? fallback : set.GetFieldValue(0).AsInt();
}

// Reads the whole result into memory, so the recordset is gone before the caller runs further
// queries for each row. The column count must not exceed the number of selected columns.
std::vector<std::vector<int>> QueryRows(const std::string& sql, int columns) {
  std::vector<std::vector<int>> rows;
  CZQRecordset set;
  set.OpenSQL(sql);
  for (; !set.IsEOF(); set.MoveNext()) {
    std::vector<int> row;
    for (int c = 0; c < columns; ++c) row.push_back(set.GetFieldValue(c).AsInt());
    rows.push_back(row);
  }
  return rows;
}

// The proving group of an output (-1: none) and the group an input proves.
int OutputGroup(const SZQJobVersionKey& job, int optCkt) {
  // Callers test for a negative result, so group 0 would count as a real group.
  return QueryInt(ZQFormat("SELECT ProvingGrp FROM ProvingCtrl WHERE JobID = %d AND VersionNo = %d AND OptCkt = %d",
                           job.jobID, job.versionNo, optCkt));
}
// Only the first row is read, which relies on an input having at most one row in ProvingIpts.
int InputGroup(const SZQJobVersionKey& job, int iptCkt) {
  return QueryInt(ZQFormat("SELECT ProvingGrp FROM ProvingIpts WHERE JobID = %d AND VersionNo = %d AND IptCkt = %d",
                           job.jobID, job.versionNo, iptCkt));
}

// A switch for a message: "Node 2 Frame 1 Sw 3".
std::string SwitchName(int cpu, int frame, int sw) {
  return ZQFormat("%s %d %s %d %s %d", ZQLoadString(370).c_str(), cpu, ZQLoadString(352).c_str(), frame,
                  ZQLoadString(354).c_str(), sw);
}

}  // namespace

CZQPgProvDevCorrs::CZQPgProvDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDeviceCorrs(host, type, caption, ZQ_KIND_PROVING_IPT) {}

// Walks the switches of control groups that hold the output with State 1, and keeps those whose
// first LED belongs to a group of type 73 or 74. Switches that are not proving switches are
// skipped silently, while a proving switch with incomplete data raises an error, so callers can
// rely on the second and third groups being present.
std::vector<CZQPgProvDevCorrs::SProvingSwitch> CZQPgProvDevCorrs::ProvingSwitches(const SZQJobVersionKey& job,
                                                                                  int optCkt) {
  std::vector<SProvingSwitch> switches;
  // Each row holds the control group, node, frame and switch number in columns 0 to 3, which is
  // how r is indexed below.
  const auto rows = QueryRows(
      ZQFormat("SELECT SwManCtrl.CtrlGrp, SwManCtrl.CPUNo, SwManCtrl.FrameNo, SwManCtrl.SwitchNo FROM ManCtrlOpts, "
               "ManCtrlGroups, SwManCtrl WHERE ManCtrlOpts.JobID = %d AND ManCtrlOpts.VersionNo = %d AND "
               "ManCtrlOpts.OptCkt = %i AND ManCtrlOpts.State = 1 AND ManCtrlGroups.JobID = ManCtrlOpts.JobID AND "
               "ManCtrlGroups.VersionNo = ManCtrlOpts.VersionNo AND ManCtrlGroups.CtrlGrp = ManCtrlOpts.CtrlGrp AND "
               "ManCtrlGroups.CtrlType = 0 AND SwManCtrl.JobID = ManCtrlGroups.JobID AND SwManCtrl.VersionNo = "
               "ManCtrlGroups.VersionNo AND SwManCtrl.CtrlGrp = ManCtrlGroups.CtrlGrp ORDER BY SwManCtrl.CtrlGrp, "
               "SwManCtrl.CPUNo, SwManCtrl.FrameNo, SwManCtrl.SwitchNo",
               job.jobID, job.versionNo, optCkt),
      4);
  for (const auto& r : rows) {
    const int frameType = CZQPgDispDevCorrs::FrameType(job, r[1], r[2]);
    // Must come before the narrowing to uint8_t, where -1 would turn into 255 and look like a
    // frame type.
    if (frameType < 0) ThrowMissing("[DisplayFrames]", SwitchName(r[1], r[2], r[3]));
    const uint8_t ft = static_cast<uint8_t>(frameType);
    const uint8_t first = CSetSYSFrameTypes::GetSwitchLed(ft, static_cast<uint8_t>(r[3]), 0);
    // 255 stands for no LED at this position, so such a switch cannot be a proving switch.
    if (first == 255) continue;
    const int group = CZQPgDispDevCorrs::LedGroup(job, r[1], r[2], first);
    // Without a group for the first LED there is no LED type to test, so the switch is passed over
    // rather than reported.
    if (group < 0) continue;
    // A group without a definition gives 0, which matches neither proving type and drops the
    // switch in the next test.
    const int ledType = QueryInt(ZQFormat("SELECT LedType FROM LedDefinitions WHERE JobID = %d AND VersionNo = %d AND "
                                          "LedGrp = %d",
                                          job.jobID, job.versionNo, group),
                                 0);
    if (ledType != kLedTypeProving && ledType != kLedTypeProvingChk) continue;
    // A proving switch owns three LEDs: another frame type stored with the
    // LED type is a value this program never writes.
    if (CSetSYSFrameTypes::GetLedsPerSwitch(ft, first) != 3)
      ThrowUnknown("[DisplayFrames] of " + SwitchName(r[1], r[2], r[3]), ZQFormat("FrameType (%d)", frameType));
    SProvingSwitch sw;
    sw.ctrlGrp = r[0];
    sw.ledType = ledType;
    for (int i = 0; i < 3; ++i) {
      const uint8_t led = CSetSYSFrameTypes::GetSwitchLed(ft, static_cast<uint8_t>(r[3]), static_cast<uint8_t>(i));
      // Turns the 255 marker into -1, so that a missing LED and an LED without a group are caught
      // by the same test after the loop.
      sw.groups[i] = led == 255 ? -1 : CZQPgDispDevCorrs::LedGroup(job, r[1], r[2], led);
    }
    // The first LED was checked above. The other two are required, because callers write to their
    // groups without testing them.
    if (sw.groups[1] < 0 || sw.groups[2] < 0) ThrowMissing("[LedLookup]", SwitchName(r[1], r[2], r[3]));
    switches.push_back(sw);
  }
  return switches;
}

// Looks up the circuits on the other side of the proving link for each selected circuit. The
// result is true even when merging stops early.
bool CZQPgProvDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                  bool compared) {
  theApp.Trace("CZQPgProvDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  // The next line reads the first element, which must not be done on an empty vector.
  if (selection.empty()) return true;
  // The first item decides the direction for the whole selection, so inputs and outputs must not
  // be mixed in one call.
  const bool selOutput = ZQSelIsOutput(selection.front());
  for (uint32_t item : selection) {
    // For a selected output 5 the query reads IptCkt where OptCkt = 5; for a selected input 5 the
    // two columns change places. The names carry no table prefix, so each may exist in only one of
    // the two joined tables.
    const char* mine = selOutput ? "OptCkt" : "IptCkt";
    const char* other = selOutput ? "IptCkt" : "OptCkt";
    std::vector<uint32_t> keys;
    for (const auto& r : QueryRows(ZQFormat("SELECT %s FROM ProvingCtrl, ProvingIpts WHERE ProvingCtrl.JobID = %d AND "
                                            "ProvingCtrl.VersionNo = %d AND ProvingIpts.JobID = ProvingCtrl.JobID AND "
                                            "ProvingIpts.VersionNo = ProvingCtrl.VersionNo AND ProvingIpts.ProvingGrp = "
                                            "ProvingCtrl.ProvingGrp AND %s = %d ORDER BY %s",
                                            other, job.jobID, job.versionNo, mine,
                                            static_cast<int>(ZQSelCktNo(item)), other),
                                   1))
      if (HasCircuit(static_cast<uint32_t>(r[0]))) keys.push_back(CircuitKey(static_cast<uint32_t>(r[0])));
    // Items for comparison are appended as they come, circuit after circuit, without going through
    // MergeItems. On the normal path, a false result from MergeItems makes further circuits
    // pointless and ends the loop.
    if (compared)
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
    else if (!MergeItems(keys, GetKind()))
      break;
  }
  return true;
}

// Joins the opposite circuit table and its process type, so that only circuits whose LedCktType
// equals the page type are counted. The joins and conditions must match those in GetListSQL, or
// the count and the listed rows would disagree.
std::string CZQPgProvDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const int ckt = static_cast<int>(ZQSelCktNo(key));
  if (ZQSelIsOutput(key))
    return ZQFormat(
        "SELECT COUNT(*) FROM  ProvingCtrl, ProvingIpts,InputCircuits,SYSProcTypes WHERE ProvingCtrl.JobId = %d AND "
        "ProvingCtrl.VersionNo = %d AND ProvingCtrl.JobId = ProvingIpts.JobId AND ProvingCtrl.VersionNo = "
        "ProvingIpts.VersionNo AND ProvingCtrl.ProvingGrp = ProvingIpts.ProvingGrp AND ProvingCtrl.JobId = "
        "InputCircuits.JobId AND ProvingCtrl.VersionNo = InputCircuits.VersionNo AND ProvingCtrl.OptCkt = %i AND "
        "ProvingIpts.IptCkt = InputCircuits.CktNo AND InputCircuits.ProcessType = SYSProcTypes.ProcessType AND "
        "SYSProcTypes.LedCktType = %i ",
        jobID, versionNo, ckt, GetType());
  // The key is an input here, so the outputs it proves are counted.
  return ZQFormat(
      "SELECT COUNT(*) FROM  ProvingCtrl, ProvingIpts,OutputCircuits,SYSProcTypes WHERE ProvingCtrl.JobId = %d AND "
      "ProvingCtrl.VersionNo = %d AND ProvingCtrl.JobId = ProvingIpts.JobId AND ProvingCtrl.VersionNo = "
      "ProvingIpts.VersionNo AND ProvingCtrl.ProvingGrp = ProvingIpts.ProvingGrp AND ProvingCtrl.JobId = "
      "OutputCircuits.JobId AND ProvingCtrl.VersionNo = OutputCircuits.VersionNo AND ProvingIpts.IptCkt = %i AND "
      "ProvingCtrl.OptCkt = OutputCircuits.CktNo AND OutputCircuits.ProcessType = SYSProcTypes.ProcessType AND "
      "SYSProcTypes.LedCktType = %i ",
      jobID, versionNo, ckt, GetType());
}

// Selects loop and address of the circuits that GetCountSQL counts, sorted by loop and then by
// address.
std::string CZQPgProvDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const int ckt = static_cast<int>(ZQSelCktNo(key));
  if (ZQSelIsOutput(key))
    return ZQFormat(
        "SELECT InputCircuits.LoopNo, InputCircuits.DevAddr FROM  ProvingCtrl, ProvingIpts,InputCircuits,SYSProcTypes "
        "WHERE ProvingCtrl.JobId = %d AND ProvingCtrl.VersionNo = %d AND ProvingCtrl.JobId = ProvingIpts.JobId AND "
        "ProvingCtrl.VersionNo = ProvingIpts.VersionNo AND ProvingCtrl.ProvingGrp = ProvingIpts.ProvingGrp AND "
        "ProvingCtrl.JobId = InputCircuits.JobId AND ProvingCtrl.VersionNo = InputCircuits.VersionNo AND "
        "ProvingCtrl.OptCkt = %i AND ProvingIpts.IptCkt = InputCircuits.CktNo AND InputCircuits.ProcessType = "
        "SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i ORDER BY InputCircuits.LoopNo, "
        "InputCircuits.DevAddr ",
        jobID, versionNo, ckt, GetType());
  // For an input key the same chain is followed from ProvingIpts back to the outputs.
  return ZQFormat(
      "SELECT OutputCircuits.LoopNo, OutputCircuits.DevAddr FROM  ProvingCtrl, ProvingIpts,OutputCircuits,SYSProcTypes "
      "WHERE ProvingCtrl.JobId = %d AND ProvingCtrl.VersionNo = %d AND ProvingCtrl.JobId = ProvingIpts.JobId AND "
      "ProvingCtrl.VersionNo = ProvingIpts.VersionNo AND ProvingCtrl.ProvingGrp = ProvingIpts.ProvingGrp AND "
      "ProvingCtrl.JobId = OutputCircuits.JobId AND ProvingCtrl.VersionNo = OutputCircuits.VersionNo AND "
      "ProvingIpts.IptCkt = %i AND ProvingCtrl.OptCkt = OutputCircuits.CktNo AND OutputCircuits.ProcessType = "
      "SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i ORDER BY OutputCircuits.LoopNo, "
      "OutputCircuits.DevAddr ",
      jobID, versionNo, ckt, GetType());
}

// Handles each pair in turn: it finds or makes the proving group, adds the input to it, then moves
// the LEDs of the output's proving switches over to the input. An input already in the right group
// adds no proving row, but its LED rows are still completed.
bool CZQPgProvDevCorrs::AddProvCorrs(const std::vector<uint32_t>& selection, int cktNo, bool outputKey) {
  const SZQJobVersionKey open = OpenJob();
  CSetProvingCtrl groups;
  CSetProvingIpts inputs;
  CSetLedIpts ledIpts;
  CSetLedOpts ledOpts;
  CSetLedProvingStat marks;
  groups.OpenVersion(open.jobID, open.versionNo);
  inputs.OpenVersion(open.jobID, open.versionNo);
  ledIpts.OpenVersion(open.jobID, open.versionNo);
  ledOpts.OpenVersion(open.jobID, open.versionNo);
  marks.OpenVersion(open.jobID, open.versionNo);
  bool added = false;
  bool refused = false;
  for (uint32_t item : selection) {
    // With outputKey set, cktNo 5 and selected inputs 11 and 12 give the pairs 11 to 5 and 12 to
    // 5. Without it, cktNo is the input and the selection supplies the outputs.
    const int ipt = outputKey ? static_cast<int>(ZQSelCktNo(item)) : cktNo;
    const int opt = outputKey ? cktNo : static_cast<int>(ZQSelCktNo(item));
    // Read inside the loop so that a second input for the same output finds the group made for the
    // first one.
    int group = OutputGroup(open, opt);
    const int proved = InputGroup(open, ipt);
    if (proved >= 0 && proved != group) {
      // The input proves another output: it stays there, and this output
      // gets no group it would not use.
      refused = true;
      continue;
    }
    if (proved < 0) {
      if (group < 0) {
        // Makes sure the output still exists before a group is created for it.
        if (QueryInt(ZQFormat("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = %d AND VersionNo = %d AND CktNo = %d",
                              open.jobID, open.versionNo, opt),
                     0) == 0)
          ThrowGone(CircuitName(static_cast<uint32_t>(opt)));
        // The returned number is needed at once for the input row and for the mark of the third
        // LED.
        group = groups.AddNewProvingGrp(static_cast<int16_t>(opt));
      }
      inputs.AddProvingIpt(static_cast<int16_t>(ipt), static_cast<int16_t>(group), true);
      // Set only by a new proving row; completing LED rows alone does not count as an addition.
      added = true;
    }
    // Runs for inputs that were already linked as well, hence the lookups before each insert.
    for (const SProvingSwitch& sw : ProvingSwitches(open, opt)) {
      const bool chk74 = sw.ledType == kLedTypeProvingChk;
      if (sw.groups[0] >= 0) {
        // Several switches may share an LED group, and the input may be there already, so the
        // lookup prevents a second row.
        if (!ledIpts.FindFirstInt("IptCkt", ipt, "LedGrp", sw.groups[0]))
          ledIpts.AddCkt(static_cast<int16_t>(ipt), static_cast<int16_t>(sw.groups[0]), chk74);
        // Runs again for each further input of the same output, so DeleteCkt has to accept an
        // output that has already left the group.
        ledOpts.DeleteCkt(static_cast<int16_t>(opt), static_cast<int16_t>(sw.groups[0]));
      }
      // The second LED takes the opposite flag of the first.
      if (!ledIpts.FindFirstInt("IptCkt", ipt, "LedGrp", sw.groups[1]))
        ledIpts.AddCkt(static_cast<int16_t>(ipt), static_cast<int16_t>(sw.groups[1]), !chk74);
      ledOpts.DeleteCkt(static_cast<int16_t>(opt), static_cast<int16_t>(sw.groups[1]));
      // The third LED is tied to the proving group and not to an input, so one mark serves all
      // inputs of that group.
      if (!marks.FindFirstInt("ProvingGrp", group, "LedGrp", sw.groups[2]))
        marks.AddCtrlGrp(static_cast<int16_t>(group), static_cast<int16_t>(sw.groups[2]));
    }
  }
  // Shown once after the loop, however many inputs were refused; the other pairs have been handled
  // by then.
  if (refused) theApp.MessageBox(kInputProvesOther);
  return added;
}

// Passes AddInTransaction the write step and a test that tells for one selected circuit whether
// its link is now stored. The result of AddProvCorrs is not used, because the test also covers
// inputs that were refused.
bool CZQPgProvDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool active) {
  theApp.Trace("CZQPgProvDevCorrs::AddCorr %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const int ckt = static_cast<int>(ZQRowNumber(key));
  const bool outputKey = ZQIsOutputKind(ZQRowKind(key));
  const SZQJobVersionKey open = OpenJob();
  return AddInTransaction(
      selection, key, active, [&] { AddProvCorrs(selection, ckt, outputKey); },
      [&](uint32_t item) {
        const int ipt = outputKey ? static_cast<int>(ZQSelCktNo(item)) : ckt;
        const int opt = outputKey ? ckt : static_cast<int>(ZQSelCktNo(item));
        const int group = OutputGroup(open, opt);
        // The check for a negative group matters: an output without a group and an input without
        // one both give -1 and would otherwise compare as linked.
        return group >= 0 && InputGroup(open, ipt) == group;
      });
}

// Undoes AddProvCorrs pair by pair. The output returns to the first two LEDs only when its last
// proving input goes. With inputs 11 and 12, deleting 11 leaves the LEDs to 12, and deleting 12 as
// well brings the output back and removes the group.
void CZQPgProvDevCorrs::DeleteProvCorrs(const std::vector<uint32_t>& selection, int cktNo, bool outputKey) {
  theApp.Trace("CZQVwCorrs::DeleteProvCorrs: %s CktNo = %i\n", outputKey ? "Output" : "Input", cktNo);
  const SZQJobVersionKey open = OpenJob();
  CSetProvingCtrl groups;
  CSetProvingIpts inputs;
  CSetLedIpts ledIpts;
  CSetLedOpts ledOpts;
  CSetLedProvingStat marks;
  groups.OpenVersion(open.jobID, open.versionNo);
  inputs.OpenVersion(open.jobID, open.versionNo);
  ledIpts.OpenVersion(open.jobID, open.versionNo);
  ledOpts.OpenVersion(open.jobID, open.versionNo);
  marks.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t item : selection) {
    const int ipt = outputKey ? static_cast<int>(ZQSelCktNo(item)) : cktNo;
    const int opt = outputKey ? cktNo : static_cast<int>(ZQSelCktNo(item));
    // Must be read for each pair, since deleting a group in an earlier pass moves later numbers:
    // after group 2 goes, the former group 3 is group 2.
    const int group = OutputGroup(open, opt);
    // The proving input the row showed: another program may have removed it since.
    if (group < 0 || !inputs.FindFirstInt("ProvingGrp", group, "IptCkt", ipt))
      ThrowGone(CircuitName(static_cast<uint32_t>(ipt)));
    // Deletes the row that FindFirstInt has just found, so no other search may come between. It
    // also has to precede the count below, which would otherwise find this same link and keep the
    // input's LEDs.
    inputs.Delete();
    // Searches again after the deletion; no match means that the group has lost its last input.
    const bool gone = !inputs.FindFirstInt("ProvingGrp", group);
    for (const SProvingSwitch& sw : ProvingSwitches(open, opt)) {
      const bool chk74 = sw.ledType == kLedTypeProvingChk;
      // Whether the input still proves another output of the switch's group.
      const bool still =
          QueryInt(ZQFormat("SELECT COUNT(*) FROM  ManCtrlOpts,                ProvingCtrl,                ProvingIpts "
                            " WHERE ManCtrlOpts.JobId = %d AND ManCtrlOpts.VersionNo = %d   AND ManCtrlOpts.CtrlGrp = %i "
                            "  AND ManCtrlOpts.JobId = ProvingCtrl.JobId   AND ManCtrlOpts.VersionNo = "
                            "ProvingCtrl.VersionNo   AND ManCtrlOpts.OptCkt = ProvingCtrl.OptCkt   AND ProvingCtrl.JobId "
                            "= ProvingIpts.JobId   AND ProvingCtrl.VersionNo = ProvingIpts.VersionNo   AND "
                            "ProvingCtrl.ProvingGrp = ProvingIpts.ProvingGrp   AND ProvingIpts.IptCkt = %i",
                            open.jobID, open.versionNo, sw.ctrlGrp, ipt),
                   0) > 0;
      if (sw.groups[0] >= 0) {
        // The input keeps its LED while it still proves an output of the same control group.
        if (!still) ledIpts.DeleteCkt(static_cast<int16_t>(ipt), static_cast<int16_t>(sw.groups[0]));
        // The output comes back with the flag that the input had on this LED. The lookup avoids a
        // second row when two switches share the LED group.
        if (gone && !ledOpts.FindFirstInt("OptCkt", opt, "LedGrp", sw.groups[0]))
          ledOpts.AddCkt(static_cast<int16_t>(opt), static_cast<int16_t>(sw.groups[0]), chk74);
      }
      if (!still) ledIpts.DeleteCkt(static_cast<int16_t>(ipt), static_cast<int16_t>(sw.groups[1]));
      if (gone) {
        if (!ledOpts.FindFirstInt("OptCkt", opt, "LedGrp", sw.groups[1]))
          ledOpts.AddCkt(static_cast<int16_t>(opt), static_cast<int16_t>(sw.groups[1]), !chk74);
        // Removed under the group's present number, which is valid only until the group itself is
        // deleted.
        marks.DeleteCtrlGrp(static_cast<int16_t>(group), static_cast<int16_t>(sw.groups[2]));
      }
    }
    // The group goes last: the later groups move down one number with it,
    // so its marks must be gone before.
    if (gone) groups.DeleteProvingGrp(static_cast<int16_t>(group));
  }
}

// The kind of the row key tells which side the row is on; the selection is taken as the opposite
// side.
bool CZQPgProvDevCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("CZQPgProvDevCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  return DeleteSelectedRows(selection, [&](uint32_t key) {
    DeleteProvCorrs(selection, static_cast<int>(ZQRowNumber(key)), ZQIsOutputKind(ZQRowKind(key)));
  });
}

// One class serves both directions, with the type and caption of the page definition telling the
// pages apart.
std::unique_ptr<CZQPgBase> ZQMakePgProvDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgProvDevCorrs>(host, def.type, def.caption);
}
