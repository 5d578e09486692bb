/*
 * Links circuits to the panel switches that work them, with one page for input circuits and one
 * for output circuits. Switches reach a circuit through manual-control groups and, for outputs,
 * also through the input circuit a switch acts as. The pages turn each switch into the key of its
 * first LED, because rows are LED items, and turn that LED back into a switch when adding or
 * testing an item. AddCorr picks the tables to write from the LED type's assignment category, and
 * ListsItem accepts the same categories, so both must be changed together.
 */
#include "corrpages/ZQPgDevManCtlCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetManCtrlCkts.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "jobmodel/ZQNodeDispAdder.h"

namespace {

using Rows = std::vector<std::vector<int>>;

// Candidate LED types by the selected circuits' common circuit type; an
// empty side is a circuit type that side never has.
struct SCandidateRow {
  // Compared with the host's common process type; the first row that matches is used.
  uint8_t cktType;
  std::vector<uint8_t> input;
  std::vector<uint8_t> output;
};

// Switch types 36 and 46 stand in every filled list, so they are offered whatever the circuit
// type, as long as the side has that type. Circuit type 4 on the input page gives 30, 40, 36 and
// 46; on the output page it gives nothing.
const SCandidateRow kCandidates[] = {
    {0, {36, 46}, {36, 46, 70, 71, 73, 74, 60, 61, 63, 62, 65, 66, 68, 67}},
    {4, {30, 40, 36, 46}, {}},
    {5, {31, 41, 36, 46}, {}},
    {6, {32, 42, 36, 46}, {}},
    {7, {33, 43, 36, 46}, {}},
    {8, {}, {36, 44, 46, 70, 71, 73, 74, 60, 61, 63, 62, 65, 66, 68, 67}},
    {9, {}, {35, 36, 45, 46, 70, 71, 73, 74, 60, 61, 63, 62, 65, 66, 68, 67}},
};

std::vector<uint8_t> Candidates(const CZQPgDevDispCorrs& page, bool output) {
  // Candidates exist only while the Add dialog is open; a call from elsewhere is a programming
  // error and gets an empty list.
  if (!page.GetHost() || !page.GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return {};
  }
  const IZQCorrPageHost* host = page.GetPageHost();
  // A page without a host falls back to type 0, whose row holds the types that do not depend on a
  // circuit type.
  const uint8_t cktType = host ? host->GetCommonProcessType() : 0;
  for (const SCandidateRow& row : kCandidates) {
    if (row.cktType != cktType) continue;
    return output ? row.output : row.input;
  }
  // Circuits of other types have no switches to offer.
  return {};
}

// The keys of switches given as (CPUNo, FrameNo, SwitchNo) rows: the first
// LED of each switch whose LED is in a group with an LED type.
void SwitchKeys(const Rows& switches, const SZQJobVersionKey& job, const CZQPgDevDispCorrs& page,
                std::vector<uint32_t>& keys) {
  const uint8_t kind = page.GetKind();
  for (const auto& s : switches) {
    const int frameType = CZQPgDevDispCorrs::FrameType(job, s[0], s[1]);
    // Frames without a listed adder type are dropped before frameType is narrowed to uint8_t for
    // the switch lookup.
    if (page.ListedAdderType(job, s[0], s[1]) < 0) continue;
    const int led = CSetSYSFrameTypes::GetSwitchLed(static_cast<uint8_t>(frameType), static_cast<uint8_t>(s[2]), 0);
    // A switch whose LED has no group (another program deleted its row) has
    // nothing to show.
    const int ledType = CZQPgDevDispCorrs::LedType(job, s[0], s[1], led);
    // Besides a missing row, this drops a group whose stored LED type is 0.
    if (ledType <= 0) continue;
    // The key takes frame before CPU, the reverse of the order in the switch rows.
    const uint32_t key = ZQDispRowKey(s[1], s[0], led, kind);
    // The caller may pass keys that already hold other switches. A switch reached through two
    // groups, or through a group and an input circuit, must still appear once.
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
}

// The switches of the manual-control groups that hold the circuit in state 1;
// a group worked from the menu alone has none.
void GroupSwitchKeys(const char* table, const char* column, int ckt, const SZQJobVersionKey& job,
                     const CZQPgDevDispCorrs& page, std::vector<uint32_t>& keys) {
  const std::string version = CZQPgDevDispCorrs::VersionTerm(table, job);
  // Reading state 1 alone finds every link the pages add: the categories that also write state 2
  // write state 1 first. Reading both states would visit such a group twice.
  for (const auto& group : CZQPgDevDispCorrs::QueryRows(ZQFormat(
           "SELECT CtrlGrp FROM %s WHERE %s AND State = %i AND %s = %i ORDER BY CtrlGrp", table, version.c_str(), 1,
           column, ckt))) {
    const Rows switches = CZQPgDevDispCorrs::QueryRows(
        ZQFormat("SELECT CPUNo, FrameNo, SwitchNo FROM SwManCtrl WHERE %s AND CtrlGrp = %i",
                 CZQPgDevDispCorrs::VersionTerm("SwManCtrl", job).c_str(), group[0]));
    SwitchKeys(switches, job, page, keys);
  }
}

// Whether a frame of the version has manual-control switches. A frame
// without its CPU row, or whose stored types name no adder of the product
// (another program wrote them), has none here: the pages that list its
// items say so.
bool HasFrames(int16_t jobID, int16_t versionNo) {
  // Only the distinct pairs of CPU and frame type matter, so ten equal frames are tested once. A
  // version without frames gives false.
  const SZQJobVersionKey job{jobID, versionNo};
  const Rows frames = CZQPgDevDispCorrs::QueryRows(ZQFormat(
      "SELECT DISTINCT CPUConfig.CPUType, DisplayFrames.FrameType FROM DisplayFrames, CPUConfig WHERE %s AND "
      "CPUConfig.JobID = DisplayFrames.JobID AND CPUConfig.VersionNo = DisplayFrames.VersionNo AND CPUConfig.CPUNo = "
      "DisplayFrames.CPUNo",
      CZQPgDevDispCorrs::VersionTerm("DisplayFrames", job).c_str()));
  return std::any_of(frames.begin(), frames.end(), [&](const std::vector<int>& f) {
    // The adder test comes first because the stored types are narrowed to uint8_t in the second
    // test; a pair that names no adder must not get that far.
    return CZQPgDevDispCorrs::AdderTypeOf(job, f[0], f[1]) >= 0 &&
           CSetSYSFrameTypes::HasManCtrlSwitches(static_cast<uint8_t>(f[0]), static_cast<uint8_t>(f[1]));
  });
}

// The manual-control group of the item's switch (-1 after an assertion).
int ItemCtrlGrp(const SZQJobVersionKey& job, int cpu, int frame, int led) {
  const int frameType = CZQPgDevDispCorrs::FrameType(job, cpu, frame);
  // A frame that is gone gives 255, the number of an LED without a switch. The query is then
  // expected to find no group, and the item ends in ThrowGone like one whose switch left its
  // group.
  const int sw = frameType < 0 ? 255
                               : CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType),
                                                                 static_cast<uint8_t>(led));
  const int group = CZQPgDevDispCorrs::QueryInt(
      ZQFormat("SELECT CtrlGrp FROM SwManCtrl WHERE %s AND CPUNo = %d AND FrameNo = %d AND SwitchNo = %d",
               CZQPgDevDispCorrs::VersionTerm("SwManCtrl", job).c_str(), cpu, frame, sw));
  // The item was read earlier: another program may have taken its switch
  // out of its manual-control group since.
  if (group < 0) CZQPgBase::ThrowGone(CZQPgDevDispCorrs::LedName(cpu, frame, led));
  return group;
}

// The switch of the item's LED; 255 for an LED without switch.
int ItemSwitch(int frameType, int led) {
  return CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(led));
}

// Whether the item's switch has its manual-control group.
bool HasCtrlGrp(const SZQJobVersionKey& job, const SZQDispRow& r, int frameType) {
  const int sw = ItemSwitch(frameType, r.led);
  // The query runs only for a real switch. Unlike ItemCtrlGrp this answers false for a missing
  // group instead of throwing, because it is asked while items are being listed.
  return sw != 255 && CZQPgDevDispCorrs::QueryInt(ZQFormat("SELECT CtrlGrp FROM SwManCtrl WHERE %s AND CPUNo = %d AND "
                                                           "FrameNo = %d AND SwitchNo = %d",
                                                           CZQPgDevDispCorrs::VersionTerm("SwManCtrl", job).c_str(),
                                                           r.cpu, r.frame, sw)) >= 0;
}

// Takes job, version and output circuit in that order, and forms the second half of the output
// page's GetCountSQL.
const char* const kSwitchInputsCount =
    "SELECT COUNT(*)+1   FROM SwInputs, IOCorrs  WHERE SwInputs.JobID = %d AND SwInputs.VersionNo = %d  AND "
    "SwInputs.JobID = IOCorrs.JobID  AND SwInputs.VersionNo = IOCorrs.VersionNo  AND SwInputs.IptCkt  = "
    "IOCorrs.IptCkt  AND IOCorrs.OptCkt = %i ";

}  // namespace

// ---- input circuits ----

CZQPgDevManCtlIptCorrs::CZQPgDevManCtlIptCorrs(CZQPgParent* host, unsigned caption)
    : CZQPgDevDispCorrs(host, caption, ZQ_KIND_DISP_SWITCH) {}

bool CZQPgDevManCtlIptCorrs::HasManCtrlSwitchFrames(int16_t jobID, int16_t versionNo) {
  return HasFrames(jobID, versionNo);
}

bool CZQPgDevManCtlIptCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                       bool compared) {
  theApp.Trace("CZQPgDevManCtlIptCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  for (uint32_t sel : selection) {
    // A fresh list for each circuit, so that TakeItemKeys can tell the switches of one circuit
    // from those of the next.
    std::vector<uint32_t> keys;
    GroupSwitchKeys("ManCtrlIpts", "IptCkt", CircuitOf(sel), job, *this, keys);
    // A false result ends the loop early, but the page has still been shown, so the method returns
    // true.
    if (!TakeItemKeys(keys, compared)) break;
  }
  return true;
}

std::string CZQPgDevManCtlIptCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // Counts links to groups in any state, not switches: a circuit in one group with two switches
  // counts 1 here and gives two rows in GetListSQL.
  return ZQFormat(
      "SELECT COUNT(*) FROM  ManCtrlIpts WHERE ManCtrlIpts.JobId = %d AND ManCtrlIpts.VersionNo = %d AND "
      "ManCtrlIpts.IptCkt = %i ",
      jobID, versionNo, CircuitOf(key));
}

std::string CZQPgDevManCtlIptCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // Goes from the circuit to its groups and from there to each group's switches. A group without
  // switches gives no row.
  return ZQFormat(
      "SELECT CPUNo, FrameNo, SwitchNo   FROM SwManCtrl, ManCtrlGRoups, ManCtrlIpts  WHERE SwManCtrl.JobID = %d AND "
      "SwManCtrl.VersionNo = %d  AND SwManCtrl.JobID = ManCtrlGroups.JobID  AND SwManCtrl.VersionNo = "
      "ManCtrlGroups.VersionNo  AND SwManCtrl.CtrlGrp  = ManCtrlGroups.CtrlGrp  AND SwManCtrl.JobID = "
      "ManCtrlIpts.JobID  AND SwManCtrl.VersionNo = ManCtrlIpts.VersionNo  AND ManCtrlGroups.CtrlGrp = "
      "ManCtrlIpts.CtrlGrp  AND ManCtrlIpts.IptCkt = %i ORDER BY CPUNo, FrameNo, SwitchNo ",
      jobID, versionNo, CircuitOf(key));
}

std::vector<uint8_t> CZQPgDevManCtlIptCorrs::GetCandidateLedTypes() { return Candidates(*this, false); }

void CZQPgDevManCtlIptCorrs::AddGroupIpts(const std::vector<uint32_t>& ckts, int cpu, int frame, int led,
                                          uint8_t state) {
  const SZQJobVersionKey open = OpenJob();
  // The link is stored for the group, not the switch, so the circuit becomes linked to every
  // switch of that group. The group is looked up once, as all circuits share the one item.
  const int group = ItemCtrlGrp(open, cpu, frame, led);
  if (group < 0) return;
  CSetManCtrlIpts set;
  set.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : ckts) {
    const int ckt = CircuitOf(key);
    // Circuit, group and state together identify a link. An existing one is left alone, so adding
    // the same item again writes no second row.
    if (set.FindFirstInt("IptCkt", ckt, "CtrlGrp", group, "State", state)) continue;
    set.AddGroupIpt(static_cast<int16_t>(group), static_cast<int16_t>(ckt), state);
  }
}

bool CZQPgDevManCtlIptCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) {
  theApp.Trace("CZQPgDevManCtlIptCorrs::AddCorr %s to %i Ckt(s)\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const SZQDispRow r = SZQDispRow::FromKey(key);
  // An output item does not belong on this page, and its group would be written to the input
  // table.
  if (ZQIsOutputKind(r.kind)) {
    ZQVERIFY_FAILED();
    return false;
  }
  // The candidate was listed earlier: its LED may have gone since.
  const int ledType = LedType(OpenJob(), r.cpu, r.frame, r.led);
  if (ledType < 0) ThrowGone(LedName(r.cpu, r.frame, r.led));
  const uint8_t category = CZQNodeDispAdder::GetAssignmentCategory(static_cast<uint8_t>(ledType));
  // Refusal has to come before the transaction, while there is nothing to undo.
  if (!CheckLinked(key, category)) return false;
  return AddInTransaction(key, insertRow, [&] {
    // Inputs have only the plain group link, in state 1. The categories that write LED rows or a
    // second state exist on the output page alone.
    if (category == 6 || category == 7)
      AddGroupIpts(selection, r.cpu, r.frame, r.led, 1);
    else
      ThrowUnknown("[LedDefinitions] of " + LedName(r.cpu, r.frame, r.led), ZQFormat("LedType (%d)", ledType));
  });
}

bool CZQPgDevManCtlIptCorrs::ListsItem(const SZQJobVersionKey& job, const SZQDispRow& row, int frameType,
                                       int ledType) const {
  const uint8_t category = CZQNodeDispAdder::GetAssignmentCategory(static_cast<uint8_t>(ledType));
  // The category is tested first to spare the query. The group is required because AddGroupIpts
  // throws for a switch without one.
  return (category == 6 || category == 7) && HasCtrlGrp(job, row, frameType);
}

bool CZQPgDevManCtlIptCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("CZQPgDevManCtlIptCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  return DeleteSelectedRows([&](uint32_t key) {
    const SZQDispRow r = SZQDispRow::FromKey(key);
    ZQASSERT(!ZQIsOutputKind(r.kind));
    // The last argument selects the input side.
    DeleteSwitchCorrs(selection, r.cpu, r.frame, r.led, false);
  });
}

// ---- output circuits ----

CZQPgDevManCtlOptCorrs::CZQPgDevManCtlOptCorrs(CZQPgParent* host, unsigned caption)
    : CZQPgDevDispCorrs(host, caption, ZQ_KIND_DISP_SWITCH_OPT) {}

bool CZQPgDevManCtlOptCorrs::HasManCtrlSwitchFrames(int16_t jobID, int16_t versionNo) {
  return HasFrames(jobID, versionNo);
}

void CZQPgDevManCtlOptCorrs::AddSwitchKeys(const std::vector<std::vector<int>>& switches, const SZQJobVersionKey& job,
                                           std::vector<uint32_t>& keys) const {
  SwitchKeys(switches, job, *this, keys);
}

bool CZQPgDevManCtlOptCorrs::ShowSwCorrs(uint32_t cktKey, std::vector<uint32_t>& keys, const SZQJobVersionKey& job) {
  theApp.Trace("CZQPgDevManCtlOptCorrs::ShowSwCorrs %s for 1 Ckt\n", GetCaption().c_str());
  // Follows the output circuit back through IOCorrs to its input circuits and keeps those of the
  // switch input type. SwInputs then names the switch behind each of them.
  const Rows inputs = QueryRows(ZQFormat(
      "SELECT IOCorrs.IptCkt FROM IOCorrs, InputCircuits WHERE %s AND IOCorrs.OptCkt = %d AND InputCircuits.JobID = "
      "IOCorrs.JobID AND InputCircuits.VersionNo = IOCorrs.VersionNo AND InputCircuits.CktNo = IOCorrs.IptCkt AND "
      "InputCircuits.DevType = %d ORDER BY IOCorrs.IptCkt",
      VersionTerm("IOCorrs", job).c_str(), CircuitOf(cktKey), CSetInputCircuits::kSwitchInputType));
  // Appends to keys without clearing it, so the switches found through groups stay. An input
  // without a SwInputs row adds nothing.
  for (const auto& input : inputs)
    AddSwitchKeys(QueryRows(ZQFormat("SELECT CPUNo, FrameNo, SwitchNo FROM SwInputs WHERE %s AND IptCkt=%i",
                                     VersionTerm("SwInputs", job).c_str(), input[0])),
                  job, keys);
  return true;
}

bool CZQPgDevManCtlOptCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                       bool compared) {
  for (uint32_t sel : selection) {
    theApp.Trace("CZQPgDevManCtlOptCorrs::ShowCorrs %s for 1 Ckt\n", GetCaption().c_str());
    std::vector<uint32_t> keys;
    GroupSwitchKeys("ManCtrlOpts", "OptCkt", CircuitOf(sel), job, *this, keys);
    // Both sources fill one list, and TakeItemKeys gets it once per circuit. Handing them over
    // separately would make one circuit look like two.
    ShowSwCorrs(sel, keys, job);
    if (!TakeItemKeys(keys, compared)) break;
  }
  return true;
}

std::string CZQPgDevManCtlOptCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const int ckt = CircuitOf(key);
  // UNION drops equal rows, so the result has one or two rows, each a count plus 1. Two group
  // links and no switch input give 3 and 1; two of each give the single row 3.
  return ZQFormat(
             "SELECT COUNT(*)+1 FROM  ManCtrlOpts WHERE ManCtrlOpts.JobId = %d AND ManCtrlOpts.VersionNo = %d AND "
             "ManCtrlOpts.OptCkt = %i UNION ",
             jobID, versionNo, ckt) +
         ZQFormat(kSwitchInputsCount, jobID, versionNo, ckt);
}

std::string CZQPgDevManCtlOptCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const int ckt = CircuitOf(key);
  // UNION also removes repeats, so a switch found both through a group and through its input
  // circuit is returned once. The ORDER BY applies to the joined result.
  return ZQFormat(
      "SELECT CPUNo, FrameNo, SwitchNo   FROM SwManCtrl, ManCtrlGroups, ManCtrlOpts  WHERE SwManCtrl.JobID = %d AND "
      "SwManCtrl.VersionNo = %d  AND SwManCtrl.JobID = ManCtrlGroups.JobID  AND SwManCtrl.VersionNo = "
      "ManCtrlGroups.VersionNo  AND SwManCtrl.CtrlGrp  = ManCtrlGroups.CtrlGrp  AND SwManCtrl.JobID = "
      "ManCtrlOpts.JobID  AND SwManCtrl.VersionNo = ManCtrlOpts.VersionNo  AND ManCtrlGroups.CtrlGrp = "
      "ManCtrlOpts.CtrlGrp  AND ManCtrlOpts.OptCkt = %i UNION SELECT CPUNo, FrameNo, SwitchNo   FROM SwInputs, "
      "IOCorrs  WHERE SwInputs.JobID = %d AND SwInputs.VersionNo = %d  AND SwInputs.JobID = IOCorrs.JobID  AND "
      "SwInputs.VersionNo = IOCorrs.VersionNo  AND SwInputs.IptCkt  = IOCorrs.IptCkt  AND IOCorrs.OptCkt = %i ORDER "
      "BY CPUNo, FrameNo, SwitchNo ",
      jobID, versionNo, ckt, jobID, versionNo, ckt);
}

std::vector<uint8_t> CZQPgDevManCtlOptCorrs::GetCandidateLedTypes() { return Candidates(*this, true); }

void CZQPgDevManCtlOptCorrs::AddGroupOpts(const std::vector<uint32_t>& ckts, int cpu, int frame, int led,
                                          uint8_t state, bool turnOn) {
  const SZQJobVersionKey open = OpenJob();
  const int group = ItemCtrlGrp(open, cpu, frame, led);
  if (group < 0) return;
  CSetManCtrlOpts set;
  set.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : ckts) {
    const int ckt = CircuitOf(key);
    // turnOn is not part of the search: a link that already exists for this state keeps the value
    // it was stored with.
    if (set.FindFirstInt("OptCkt", ckt, "CtrlGrp", group, "State", state)) continue;
    set.AddGroupOpt(static_cast<int16_t>(group), static_cast<int16_t>(ckt), state, turnOn);
  }
}

void CZQPgDevManCtlOptCorrs::AddSwitchIOCorrs(const std::vector<uint32_t>& ckts, int cpu, int frame, int led) {
  const SZQJobVersionKey open = OpenJob();
  const int frameType = FrameType(open, cpu, frame);
  // Without a frame there is no switch to look up, so kNone is passed on and the lookup is
  // expected to fail below.
  const int sw = frameType < 0 ? kNone
                               : CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType),
                                                                 static_cast<uint8_t>(led));
  // A switch of this sort acts as an input circuit of its own. Linking it to an output is
  // therefore an ordinary input-to-output correlation, not a group link.
  const int switchInput = SwitchIptCkt(open, cpu, frame, sw);
  if (switchInput < 0) ThrowGone(LedName(cpu, frame, led));
  CSetIOCorrs io;
  io.OpenVersion(open.jobID, open.versionNo);
  for (uint32_t key : ckts) {
    const int ckt = CircuitOf(key);
    // Skips outputs the switch's input is already correlated with, which keeps the pair from being
    // stored twice.
    if (io.FindFirstInt("IptCkt", switchInput, "OptCkt", ckt)) continue;
    // An output of an output zone is refused with a message: the add goes on.
    io.AddCorrelation(static_cast<int16_t>(switchInput), static_cast<int16_t>(ckt));
  }
}

void CZQPgDevManCtlOptCorrs::AddProvingLeds(const std::vector<uint32_t>& ckts, int cpu, int frame, int led,
                                            bool flag) {
  const SZQJobVersionKey open = OpenJob();
  for (uint32_t key : ckts) {
    const int ckt = CircuitOf(key);
    // Decides circuit by circuit, since a selection may mix outputs with and without a proving
    // group.
    const int provingGrp = QueryInt(ZQFormat("SELECT ProvingGrp FROM ProvingCtrl WHERE %s AND OptCkt = %d",
                                             VersionTerm("ProvingCtrl", open).c_str(), ckt));
    if (provingGrp < 0) {
      // Without a proving group the output itself lights the pair, with opposite flags: with flag
      // true, LED 4 gets true and LED 5 gets false.
      AddOptLed({key}, cpu, frame, led, 0, flag);
      AddOptLed({key}, cpu, frame, led, 1, !flag);
      continue;
    }
    // With a proving group the pair follows the group's input circuits instead, using the same
    // opposite flags. The output circuit gets no LED row of its own.
    for (const auto& ipt : QueryRows(ZQFormat("SELECT IptCkt FROM ProvingIpts WHERE %s AND ProvingGrp = %i ORDER BY IptCkt",
                                              VersionTerm("ProvingIpts", open).c_str(), provingGrp))) {
      const std::vector<uint32_t> input = {ZQSelCircuitKey(false, static_cast<uint32_t>(ipt[0]))};
      AddIptLed(input, cpu, frame, led, 0, flag);
      AddIptLed(input, cpu, frame, led, 1, !flag);
    }
    // The third LED of the item stands for the proving group as a whole. For an item starting at
    // LED 4, inputs go to LEDs 4 and 5 and the group is marked on LED 6.
    const int third = LedGroup(open, cpu, frame, led + 2);
    if (third < 0) ThrowGone(LedName(cpu, frame, led + 2));
    CSetLedProvingStat marks;
    marks.OpenVersion(open.jobID, open.versionNo);
    // Two selected outputs can share a proving group; the second one finds the mark already there.
    if (!marks.FindFirstInt("LedGrp", third, "ProvingGrp", provingGrp))
      marks.AddCtrlGrp(static_cast<int16_t>(provingGrp), static_cast<int16_t>(third));
  }
}

bool CZQPgDevManCtlOptCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) {
  theApp.Trace("CZQPgDevManCtlOptCorrs::AddCorr %s to %i Ckt(s)\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const SZQDispRow r = SZQDispRow::FromKey(key);
  // The mirror of the input page's test: the item must be of an output kind.
  if (!ZQIsOutputKind(r.kind)) {
    ZQVERIFY_FAILED();
    return false;
  }
  // The candidate was listed earlier: its LED may have gone since.
  const int ledType = LedType(OpenJob(), r.cpu, r.frame, r.led);
  if (ledType < 0) ThrowGone(LedName(r.cpu, r.frame, r.led));
  const uint8_t category = CZQNodeDispAdder::GetAssignmentCategory(static_cast<uint8_t>(ledType));
  // Asked before any table is touched, so a refusal leaves the version as it was.
  if (!CheckLinked(key, category)) return false;
  return AddInTransaction(key, insertRow, [&] {
    switch (category) {
      // A plain group link in state 1, with turnOn false.
      case 6: case 7:
        AddGroupOpts(selection, r.cpu, r.frame, r.led, 1, false);
        break;
      // The switch works the output through its input circuit, so no group is needed.
      case 8:
        AddSwitchIOCorrs(selection, r.cpu, r.frame, r.led);
        break;
      // As category 8, and the item's first LED also shows the output.
      case 9:
        AddSwitchIOCorrs(selection, r.cpu, r.frame, r.led);
        AddOptLed(selection, r.cpu, r.frame, r.led, 0, true);
        // Two states are written with opposite turnOn values. Type 71 stores false for state 1 and
        // true for state 2, with LED flag false; the other types store true, false and true.
        break;
      case 10:
        AddGroupOpts(selection, r.cpu, r.frame, r.led, 1, ledType != 71);
        AddGroupOpts(selection, r.cpu, r.frame, r.led, 2, ledType == 71);
        AddOptLed(selection, r.cpu, r.frame, r.led, 0, ledType != 71);
        break;
      // The same two states as category 10, with type 74 as the reversed one. The LEDs are left to
      // AddProvingLeds, whose flag is true for type 74 and false otherwise, the opposite of state
      // 1's turnOn.
      case 11:
        AddGroupOpts(selection, r.cpu, r.frame, r.led, 1, ledType != 74);
        AddGroupOpts(selection, r.cpu, r.frame, r.led, 2, ledType == 74);
        AddProvingLeds(selection, r.cpu, r.frame, r.led, ledType == 74);
        break;
      // A stored type that fits no switch category is reported with its number instead of being
      // linked in part.
      default:
        ThrowUnknown("[LedDefinitions] of " + LedName(r.cpu, r.frame, r.led), ZQFormat("LedType (%d)", ledType));
    }
  });
}

bool CZQPgDevManCtlOptCorrs::ListsItem(const SZQJobVersionKey& job, const SZQDispRow& row, int frameType,
                                       int ledType) const {
  // Tests for what AddCorr will need: a manual-control group for the categories that write group
  // links, an input circuit for those that write IOCorrs. Without it the add would throw, so such
  // an item is not listed.
  switch (CZQNodeDispAdder::GetAssignmentCategory(static_cast<uint8_t>(ledType))) {
    case 6: case 7: case 10: case 11: return HasCtrlGrp(job, row, frameType);
    case 8: case 9: return SwitchIptCkt(job, row.cpu, row.frame, ItemSwitch(frameType, row.led)) >= 0;
    default: return false;
  }
}

bool CZQPgDevManCtlOptCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("CZQPgDevManCtlOptCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  return DeleteSelectedRows([&](uint32_t key) {
    const SZQDispRow r = SZQDispRow::FromKey(key);
    ZQASSERT(ZQIsOutputKind(r.kind));
    DeleteSwitchCorrs(selection, r.cpu, r.frame, r.led, true);
    // What the add wrote on the switch's LEDs goes too, so that no LED keeps
    // showing an output the switch no longer acts on.
    DeleteCktLeds(selection, r.cpu, r.frame, r.led, true);
    // For an output with a proving group, AddProvingLeds wrote input rows and a group mark instead
    // of output rows, so the proving side needs its own call.
    DeleteProvingLeds(selection, r.cpu, r.frame, r.led);
  });
}

// Only the caption is taken from the definition; each class fixes its own row kind.
std::unique_ptr<CZQPgBase> ZQMakePgDevManCtlIptCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgDevManCtlIptCorrs>(host, def.caption);
}

std::unique_ptr<CZQPgBase> ZQMakePgDevManCtlOptCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgDevManCtlOptCorrs>(host, def.caption);
}
