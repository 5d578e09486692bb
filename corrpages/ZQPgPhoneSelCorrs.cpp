/*
 * Connects and disconnects phone-select switches and phone control circuits, seen from either end:
 * one page starts from the circuit, the other from the switch. Both AddCorr methods check and
 * refuse first, then change the tables through AddInTransaction. There AddPhoneSwitch ties the
 * switch to an input circuit correlated with the phone circuit, and WritePhoneLeds adds the LED
 * rows afterwards, because joining an existing connection moves the switch's LEDs to other groups.
 * Both DeleteCorrs methods pass their rows to Disconnect, which takes the connection apart. The
 * helpers share no state but the database and look up groups and circuits there by number.
 */
#include "corrpages/ZQPgPhoneSelCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSwInputs.h"

namespace {

using D = CZQPgDevDispCorrs;

constexpr int kDevTypePhone = 268;
constexpr int kProcTypeSwitchInput = 7;
constexpr int kLedTypePhoneSelect = 83;
constexpr int kLedTypePhone = 85;
constexpr int kFrameTypePhone = 9;
constexpr int kPhoneFrameLed = 16;
// Subtracted from the phone circuit's device address: a phone circuit on loop 2 at address 112 is
// paired with the input circuit on loop 2 at address 12.
constexpr int kPairedOffset = 100;

// The %d takes the phone circuit number. CheckPairedInput shows this text before a connection is
// made, Disconnect before one is ended.
const char* const kNoPairedInput =
    "Phone control circuit %d has no input circuit at its device address minus 100.\nThe phone connection cannot be "
    "changed.";
const char* const kNoPhoneLed = "The phone select switch has no phone LED.\nThe phone connection cannot be made.";
const char* const kOnePhoneCircuit = "Select one phone control circuit to change its phone select switches.";

// The input circuit paired with a phone circuit: on its loop at its device
// address minus 100; -1 when there is none (or no such phone circuit).
int PairedInput(const SZQJobVersionKey& job, int phoneCkt) {
  const auto phone = D::QueryRows(ZQFormat("SELECT LoopNo, DevAddr FROM OutputCircuits WHERE %s AND CktNo = %d",
                                           D::VersionTerm("OutputCircuits", job).c_str(), phoneCkt));
  // Without this return, phone[0] below would index an empty result.
  if (phone.empty()) return -1;
  return D::QueryInt(ZQFormat("SELECT CktNo FROM InputCircuits WHERE %s AND LoopNo = %d AND DevAddr = %d",
                              D::VersionTerm("InputCircuits", job).c_str(), phone[0][0],
                              phone[0][1] - kPairedOffset));
}

// The group of the LED with (phone) or without (the switch's own) LED type 85.
int LedGroupOfType(const SZQJobVersionKey& job, int cpu, int frame, int led, bool phone) {
  // One LED can have several LedLookup rows, one for each group it is in, so the LED type decides
  // which group is meant. Group numbers belong to a job version, hence the join on JobID and
  // VersionNo as well as LedGrp. The sort keeps the answer stable when several groups match.
  // Callers take a negative result as no such group.
  return D::QueryInt(ZQFormat(
      "SELECT LedLookup.LedGrp FROM LedLookup, LedDefinitions WHERE %s AND LedLookup.CPUNo = %d AND LedLookup.FrameNo "
      "= %d AND LedLookup.LedNo = %d AND LedDefinitions.JobID = LedLookup.JobID AND LedDefinitions.VersionNo = "
      "LedLookup.VersionNo AND LedDefinitions.LedGrp = LedLookup.LedGrp AND LedDefinitions.LedType %s %d ORDER BY "
      "LedLookup.LedGrp",
      D::VersionTerm("LedLookup", job).c_str(), cpu, frame, led, phone ? "=" : "<>", kLedTypePhone));
}

// The switches connected with the phone circuit (CPUNo, FrameNo, SwitchNo,
// IptCkt), on one CPU or (-1) on any.
std::vector<std::vector<int>> PhoneSwitches(const SZQJobVersionKey& job, int phoneCkt, int cpu = -1) {
  // The column order is a contract: JoinConnection reads the CPU, frame, switch and input circuit
  // of a row by index 0 to 3. The sort puts the lowest CPU, frame and switch first, and that is
  // the row both AddPhoneSwitch methods join. The temporary string behind c_str() lives until the
  // whole expression is evaluated.
  return D::QueryRows(ZQFormat(
      "SELECT SwInputs.CPUNo, SwInputs.FrameNo, SwInputs.SwitchNo, SwInputs.IptCkt FROM SwInputs, IOCorrs WHERE %s AND "
      "IOCorrs.JobID = SwInputs.JobID AND IOCorrs.VersionNo = SwInputs.VersionNo AND IOCorrs.IptCkt = "
      "SwInputs.IptCkt AND IOCorrs.OptCkt = %d%s ORDER BY SwInputs.CPUNo, SwInputs.FrameNo, SwInputs.SwitchNo",
      D::VersionTerm("SwInputs", job).c_str(), phoneCkt,
      cpu >= 0 ? ZQFormat(" AND SwInputs.CPUNo = %d", cpu).c_str() : ""));
}

// Whether the switch drives an input circuit that drives any output.
bool IsSwitchConnected(const SZQJobVersionKey& job, int cpu, int frame, int sw) {
  // The join drops switches whose input circuit has no [IOCorrs] row, so a switch with an
  // uncorrelated input circuit counts as not connected and can still be offered as a candidate.
  return D::QueryInt(ZQFormat("SELECT COUNT(*) FROM SwInputs, IOCorrs WHERE %s AND IOCorrs.JobID = SwInputs.JobID AND "
                              "IOCorrs.VersionNo = SwInputs.VersionNo AND IOCorrs.IptCkt = SwInputs.IptCkt AND "
                              "SwInputs.CPUNo = %d AND SwInputs.FrameNo = %d AND SwInputs.SwitchNo = %d",
                              D::VersionTerm("SwInputs", job).c_str(), cpu, frame, sw),
                     0) > 0;
}

// Returns false so that a check can show its message and fail in one expression, as in "return
// found || Refuse(text)".
bool Refuse(const std::string& text) {
  theApp.MessageBox(text, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
  return false;
}

// The parts a connection needs; a missing part is shown and refuses.
bool CheckPairedInput(const SZQJobVersionKey& job, int phoneCkt) {
  // The message appears only when the lookup fails, since || skips its right side otherwise.
  // Called before the transaction starts, so a refusal leaves the tables untouched.
  return PairedInput(job, phoneCkt) >= 0 || Refuse(ZQFormat(kNoPairedInput, phoneCkt));
}

bool CheckPhoneLed(const SZQJobVersionKey& job, int cpu, int frame, int led) {
  return LedGroupOfType(job, cpu, frame, led, true) >= 0 || Refuse(kNoPhoneLed);
}

// The refusal of a second select switch of the circuit on the CPU.
bool RefuseSecondSwitch(IZQCorrPageHost* host, int phoneCkt) {
  // Set before the error is shown; the refusal of a second phone circuit in
  // CZQPgPhoneSelDevCorrs::AddCorr keeps the same order.
  if (host) host->SetLinkedItemsConfirmed(true);
  CZQError(ZQERR_PHONE_SELECT_EXISTS, std::to_string(phoneCkt), "").ReportError();
  return false;
}

void AddLedIpt(const SZQJobVersionKey& job, int ckt, int group) {
  CSetLedIpts set;
  set.OpenVersion(job.jobID, job.versionNo);
  // A pair of circuit and group is stored once. The check matters because WritePhoneLeds also runs
  // for a switch that has just joined another switch's groups, whose rows may already exist.
  if (!set.FindFirstInt("IptCkt", ckt, "LedGrp", group))
    set.AddCkt(static_cast<int16_t>(ckt), static_cast<int16_t>(group), true);
}

void AddLedOpt(const SZQJobVersionKey& job, int ckt, int group) {
  CSetLedOpts set;
  set.OpenVersion(job.jobID, job.versionNo);
  // The same rule as in AddLedIpt, for the output side: a phone circuit that already lights the
  // group gets no second row.
  if (!set.FindFirstInt("OptCkt", ckt, "LedGrp", group))
    set.AddCkt(static_cast<int16_t>(ckt), static_cast<int16_t>(group), true);
}

// The LED rows of a connection: the phone circuit lights the switch's LED,
// the paired input its second LED (when it has one) and its phone LED.
void WritePhoneLeds(const SZQJobVersionKey& job, int cpu, int frame, int led, int phoneCkt, bool withPhoneLed = true) {
  // All the lookups but the second LED's come before the first write. They must run after
  // AddPhoneSwitch, because JoinConnection may have changed the groups of these LEDs.
  const int paired = PairedInput(job, phoneCkt);
  const int own = LedGroupOfType(job, cpu, frame, led, false);
  // 0 stands for "not wanted": it passes the check for a negative group below and is not written,
  // as the last line tests withPhoneLed again.
  const int phone = withPhoneLed ? LedGroupOfType(job, cpu, frame, led, true) : 0;
  const int frameType = D::FrameType(job, cpu, frame);
  // Checked before the write began: what is missing now went since the
  // switch and the circuit were shown.
  if (paired < 0) CZQPgBase::ThrowGone(CZQPgDeviceCorrs::CircuitName(static_cast<uint32_t>(phoneCkt)));
  if (own < 0 || phone < 0 || frameType < 0) CZQPgBase::ThrowGone(D::LedName(cpu, frame, led));
  AddLedOpt(job, phoneCkt, own);
  // With two LEDs per switch and led = 5, the phone circuit lights the group of LED 5 and the
  // paired input the group of LED 6. A switch with a single LED skips this, since LED 6 would then
  // not be its own.
  if (CSetSYSFrameTypes::GetLedsPerSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(led)) > 1) {
    const int second = D::LedGroup(job, cpu, frame, led + 1);
    if (second < 0) CZQPgBase::ThrowGone(D::LedName(cpu, frame, led + 1));
    AddLedIpt(job, paired, second);
  }
  if (withPhoneLed) AddLedIpt(job, paired, phone);
}

// Moves one LED row from a group to another.
void MoveLed(const SZQJobVersionKey& job, int cpu, int frame, int led, int from, int to) {
  theApp.Trace("Changing Frame %d, Led %d, Grp %d to Grp %d\n", frame, led, from, to);
  CSetLedLookup set;
  set.OpenCPU(job.jobID, job.versionNo, static_cast<uint8_t>(cpu));
  // The old group is part of the search because an LED can have more than one row; frame and LED
  // number alone could find the row of its other group.
  if (!set.FindFirstInt("FrameNo", frame, "LedNo", led, "LedGrp", from))
    CZQPgBase::ThrowGone(D::LedName(cpu, frame, led));
  // The field must be set between Edit and Update, which stores the changed row.
  set.Edit();
  set.m_LedGrp = static_cast<int16_t>(to);
  set.Update();
}

std::vector<std::vector<int>> SwitchLeds(const SZQJobVersionKey& job, int cpu, int frame, int first, int count,
                                         const char* sort) {
  // The range is half open: first = 5 and count = 2 give LEDs 5 and 6, with one row for each group
  // an LED is in. The sort text goes into ORDER BY as it stands, so it must be a list of column
  // names.
  return D::QueryRows(ZQFormat(
      "SELECT LedNo, LedGrp FROM LedLookup WHERE %s AND CPUNo = %d AND FrameNo = %i AND LedNo >= %i AND LedNo < %i "
      "ORDER BY %s",
      D::VersionTerm("LedLookup", job).c_str(), cpu, frame, first, first + count, sort));
}

// The switch joins a connection of another switch (a row of PhoneSwitches):
// its LEDs take the groups of the other switch's LEDs, and it drives the
// other switch's input circuit.
void JoinConnection(const SZQJobVersionKey& job, int cpu, int frame, int led, int frameType, int sw,
                    const std::vector<int>& other) {
  theApp.MessageBoxId(425, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
  const uint8_t ft = static_cast<uint8_t>(frameType);
  // The other switch is known by its switch number, but the LED rows are found by LED number, so
  // its first LED is worked out here.
  const int first = CSetSYSFrameTypes::GetSwitchLed(ft, static_cast<uint8_t>(other[2]), 0);
  const int count = CSetSYSFrameTypes::GetLedsPerSwitch(ft, static_cast<uint8_t>(first));
  const auto theirs = SwitchLeds(job, other[0], other[1], first, count, "LedNo, LedGrp");
  const auto mine = SwitchLeds(job, cpu, frame, led, count, "LedNo, LedGrp");
  // Rows are paired by position, which is why both lists use the same sort. If theirs is (5,40),
  // (6,42) and mine is (9,70), (10,42), LED 9 moves from group 70 to 40 and LED 10 stays, being in
  // group 42 already. Rows beyond the shorter list are left alone.
  for (size_t i = 0; i < theirs.size() && i < mine.size(); ++i)
    if (mine[i][1] != theirs[i][1]) MoveLed(job, cpu, frame, mine[i][0], mine[i][1], theirs[i][1]);
  CSetSwInputs inputs;
  inputs.OpenCPU(job.jobID, job.versionNo, static_cast<uint8_t>(cpu));
  // A switch that already has an input row keeps it. No [IOCorrs] row is written here, because the
  // other switch's input circuit is already correlated with the phone circuit; that is how
  // PhoneSwitches found it.
  if (!inputs.FindFirstInt("FrameNo", frame, "SwitchNo", sw))
    inputs.AddSwitch(static_cast<uint8_t>(frame), static_cast<uint8_t>(sw), static_cast<int16_t>(other[3]));
}

// A new switch input circuit for the switch, tagged like its LED, that
// lights LED 16 of every phone control frame.
int NewSwitchInput(const SZQJobVersionKey& job, int cpu, int frame, int led) {
  // Creates the circuit first because its tag and LED rows are stored under the number AddCircuit
  // returns. The caller still has to enter the switch in [SwInputs] and correlate the circuit with
  // the phone circuit.
  CSetInputCircuits circuits;
  circuits.OpenVersion(job.jobID, job.versionNo);
  const int16_t ckt = circuits.AddCircuit(0, 0, CSetInputCircuits::kSwitchInputType, kProcTypeSwitchInput, 0, 0, -1, true, false,
                                          false, 255, 255, 0, 0, "", false, false, -1, -1, false);
  CZQRecordset tag;
  tag.OpenSQL(ZQFormat("SELECT LedDefinitions.Tag FROM LedLookup, LedDefinitions WHERE %s AND LedLookup.CPUNo = %d AND "
                       "LedLookup.FrameNo = %d AND LedLookup.LedNo = %d AND LedDefinitions.JobID = LedLookup.JobID AND "
                       "LedDefinitions.VersionNo = LedLookup.VersionNo AND LedDefinitions.LedGrp = LedLookup.LedGrp "
                       "ORDER BY LedDefinitions.LedGrp",
                       D::VersionTerm("LedLookup", job).c_str(), cpu, frame, led));
  // No row means the LED has lost its group or definition since it was shown, so there is no tag
  // to copy and the connection stops here.
  if (tag.IsEOF()) CZQPgBase::ThrowGone(D::LedName(cpu, frame, led));
  circuits.AddTag(tag.GetFieldValue(0).AsText(), static_cast<uint16_t>(ckt));
  // The query has no CPU condition, so it covers the phone control frames on all CPUs of the job
  // version, not just those on the switch's CPU.
  for (const auto& f : D::QueryRows(ZQFormat("SELECT CPUNo, FrameNo FROM DisplayFrames WHERE %s AND (FrameType = %i )",
                                             D::VersionTerm("DisplayFrames", job).c_str(), kFrameTypePhone))) {
    // Every phone control frame has its LED 16 in the stored data.
    const int group = D::LedGroup(job, f[0], f[1], kPhoneFrameLed);
    if (group < 0) CZQPgBase::ThrowMissing("[LedLookup]", D::LedName(f[0], f[1], kPhoneFrameLed));
    AddLedIpt(job, ckt, group);
  }
  return ckt;
}

// Ends the connection of the switch with the phone circuit: the switch's
// input (and its circuit when no other switch drives it) goes, and its LEDs
// leave the connection's rows. LEDs whose groups it shares with a switch
// that stays connected get groups of their own; the shared groups keep
// their rows.
void Disconnect(const SZQJobVersionKey& job, int cpu, int frame, int led, int phoneCkt) {
  const int frameType = D::FrameType(job, cpu, frame);
  if (frameType < 0) CZQPgBase::ThrowGone(D::LedName(cpu, frame, led));
  // Checked before anything is deleted, because the paired circuit's number is needed later to
  // find its LED rows.
  if (PairedInput(job, phoneCkt) < 0) {
    Refuse(ZQFormat(kNoPairedInput, phoneCkt));
    // Disconnect has no result, so an exception is what stops the deletion. It carries no text, as
    // the reason has just been shown.
    throw CZQError(ZQERR_ABORTED, "", "");
  }
  const uint8_t ft = static_cast<uint8_t>(frameType);
  const int count = CSetSYSFrameTypes::GetLedsPerSwitch(ft, static_cast<uint8_t>(led));
  const int sw = CSetSYSFrameTypes::GetLedSwitch(ft, static_cast<uint8_t>(led));
  CSetSwInputs inputs;
  inputs.OpenCPU(job.jobID, job.versionNo, static_cast<uint8_t>(cpu));
  // The connection the row showed: another program may have ended it since.
  if (!inputs.FindFirstInt("FrameNo", frame, "SwitchNo", sw)) CZQPgBase::ThrowGone(D::LedName(cpu, frame, led));
  inputs.DeleteSwitch();
  // Circuit numbers may have moved with a deleted switch input circuit.
  const int paired = PairedInput(job, phoneCkt);
  // Also read after the deletion, so this switch no longer counts; what remains are other switches
  // joined to the same phone circuit.
  const bool stillConnected = !PhoneSwitches(job, phoneCkt).empty();
  CSetLedIpts ipts;
  CSetLedOpts opts;
  ipts.OpenVersion(job.jobID, job.versionNo);
  opts.OpenVersion(job.jobID, job.versionNo);
  // Three outcomes for each LED row. A group that holds just this LED loses its circuit rows and
  // the LED stays in it. A shared group with the phone circuit still connected keeps its rows and
  // the LED moves to a new group. A shared group without a remaining connection loses its rows and
  // the LED moves as well.
  for (const auto& l : SwitchLeds(job, cpu, frame, led, count, "LedGrp")) {
    // Counted anew on each pass, so moves made earlier in the loop are taken into account.
    const bool shared = D::GroupLedCount(job, l[1]) > 1;
    if (!shared || !stillConnected) {
      ipts.DeleteCkt(static_cast<int16_t>(paired), static_cast<int16_t>(l[1]));
      opts.DeleteCkt(static_cast<int16_t>(phoneCkt), static_cast<int16_t>(l[1]));
    }
    if (!shared) continue;
    // The new group takes over the old group's LED type. Otherwise the LED would no longer be
    // found as a phone-select LED (83) or phone LED (85), and the switch could not be connected
    // again.
    const int type = D::QueryInt(ZQFormat("SELECT LedType FROM LedDefinitions WHERE %s AND LedGrp = %d",
                                          D::VersionTerm("LedDefinitions", job).c_str(), l[1]));
    if (type < 0) CZQPgBase::ThrowMissing("[LedDefinitions]", ZQFormat("LedGrp %d", l[1]));
    CSetLedDefinitions groups;
    groups.OpenVersion(job.jobID, job.versionNo);
    const int16_t group = groups.AddGroup(static_cast<uint8_t>(type));
    MoveLed(job, cpu, frame, l[0], l[1], group);
  }
  CSetLedDefinitions::DeleteUnused(job.jobID, job.versionNo);
}

// The LED type of the switch's own group (not its phone LED's); -1 without one.
int OwnLedType(const SZQJobVersionKey& job, const SZQDispRow& r) {
  // An LED in both a type 83 and a type 85 group gives 83 here, since the phone LED's group is
  // left out. The -1 for a missing group equals no LED type the callers compare with, so such a
  // switch is simply not a phone-select switch.
  const int own = LedGroupOfType(job, r.cpu, r.frame, r.led, false);
  return own < 0 ? -1
                 : D::QueryInt(ZQFormat("SELECT LedType FROM LedDefinitions WHERE %s AND LedGrp = %d",
                                        D::VersionTerm("LedDefinitions", job).c_str(), own));
}

}  // namespace

// ---- phone circuit to switches ----

CZQPgDevPhoneConnectCorrs::CZQPgDevPhoneConnectCorrs(CZQPgParent* host, unsigned caption)
    : CZQPgDevManCtlOptCorrs(host, caption) {}

// A failed ShowSwCorrs makes the whole call fail, while a false from TakeItemKeys just ends the
// loop early and the call still succeeds.
bool CZQPgDevPhoneConnectCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                          bool compared) {
  for (uint32_t sel : selection) {
    std::vector<uint32_t> keys;
    if (!ShowSwCorrs(sel, keys, job)) return false;
    if (!TakeItemKeys(keys, compared)) break;
  }
  return true;
}

// Counts the same joined rows that GetListSQL returns. A change to the conditions of one must be
// made in the other, or count and list will disagree.
std::string CZQPgDevPhoneConnectCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT COUNT(*)   FROM SwInputs, IOCorrs  WHERE SwInputs.JobID = %d AND SwInputs.VersionNo = %d  AND "
      "SwInputs.JobID = IOCorrs.JobID  AND SwInputs.VersionNo = IOCorrs.VersionNo  AND SwInputs.IptCkt  = "
      "IOCorrs.IptCkt  AND IOCorrs.OptCkt = %i ",
      jobID, versionNo, CircuitOf(key));
}

std::string CZQPgDevPhoneConnectCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT CPUNo, FrameNo, SwitchNo   FROM SwInputs, IOCorrs  WHERE SwInputs.JobID = %d AND SwInputs.VersionNo = %d "
      " AND SwInputs.JobID = IOCorrs.JobID  AND SwInputs.VersionNo = IOCorrs.VersionNo  AND SwInputs.IptCkt  = "
      "IOCorrs.IptCkt  AND IOCorrs.OptCkt = %i ORDER BY CPUNo, FrameNo, SwitchNo ",
      jobID, versionNo, CircuitOf(key));
}

// Each item adds its CPU and a comma, and the last comma is removed: items on CPUs 0 and 3 build
// "0,3," and return "0,3". Two items on one CPU would repeat its number, which does no harm in an
// SQL IN list. No items give an empty text.
std::string CZQPgDevPhoneConnectCorrs::GetExcludeList() {
  std::string text;
  for (uint32_t key : Items()) text += ZQFormat("%d,", SZQDispRow::FromKey(key).cpu);
  if (!text.empty()) text.pop_back();
  return text;
}

// Fills the list of the Add dialog with candidate switches; called on a page outside that dialog,
// it changes nothing. The query narrows by LED type and CPU, and the loop then drops what SQL does
// not test here: LEDs that are not item LEDs, switches already connected and LEDs already listed.
void CZQPgDevPhoneConnectCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  CZQListModel& rows = List().Model();
  rows.DeleteAllRows();
  std::string filter = ZQFormat(" LedDefinitions.LedType IN (%d)", kLedTypePhoneSelect);
  const IZQCorrPageHost* host = GetPageHost();
  const std::string exclusion = host ? host->GetExclusionList(GetKind()) : std::string();
  // An empty list must add no condition, because "NOT IN ( )" is not valid SQL.
  if (!exclusion.empty()) filter += " AND CPUNo NOT IN ( " + exclusion + " )";
  const SZQJobVersionKey open = OpenJob();
  SelectJob(open);
  try {
    for (const auto& l : QueryRows(ZQFormat(
             "SELECT LedLookup.CPUNo, LedLookup.FrameNo, LedLookup.LedNo FROM LedLookup, LedDefinitions WHERE %s AND "
             "LedDefinitions.JobID = LedLookup.JobID AND LedDefinitions.VersionNo = LedLookup.VersionNo AND "
             "LedDefinitions.LedGrp = LedLookup.LedGrp AND %s ORDER BY LedDefinitions.LedGrp",
             VersionTerm("LedLookup", open).c_str(), filter.c_str()))) {
      const int frameType = FrameType(open, l[0], l[1]);
      const int adderType = ListedAdderType(open, l[0], l[1]);
      if (adderType < 0) continue;
      if (!IsItemLed(frameType, adderType, l[2])) continue;
      const int sw = CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(l[2]));
      if (IsSwitchConnected(open, l[0], l[1], sw)) continue;
      const uint32_t key = ZQDispRowKey(l[1], l[0], l[2], GetKind());
      // The row key is built from frame, CPU, LED and kind but not the group, so an LED found in
      // two matching groups would otherwise appear twice.
      if (rows.FindItemData(key) >= 0) continue;
      const int row =
          rows.InsertRow(rows.GetRowCount(), key, std::vector<std::string>(static_cast<size_t>(rows.GetColumnCount())));
      FillOptRow(row, key);
    }
  } catch (const CZQError& e) {
    // This code goes on to the caller; other errors are reported here, and the rows added so far
    // stay in the list and are still sorted.
    if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
    e.ReportError();
  }
  rows.SortByColumn(-1, rows.IsDescending());
}

// For each circuit the switch either joins the connection of a switch already there or gets its
// own input circuit and correlation. Joining adds no [IOCorrs] row, so it does not set the result
// to true. Expects to run inside the caller's transaction, as it writes to several tables.
bool CZQPgDevPhoneConnectCorrs::AddPhoneSwitch(const std::vector<uint32_t>& ckts, int cpu, int frame, int led) {
  const SZQJobVersionKey open = OpenJob();
  bool added = false;
  for (uint32_t key : ckts) {
    const int phoneCkt = CircuitOf(key);
    const int frameType = FrameType(open, cpu, frame);
    if (frameType < 0) ThrowGone(LedName(cpu, frame, led));
    const int sw = CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(led));
    const auto others = PhoneSwitches(open, phoneCkt);
    if (!others.empty()) {
      JoinConnection(open, cpu, frame, led, frameType, sw, others.front());
      continue;
    }
    // An input circuit the switch already drives is used again; a new one is created only when
    // there is none, so the switch does not end up with two.
    int input = SwitchIptCkt(open, cpu, frame, sw);
    if (input < 0) {
      input = NewSwitchInput(open, cpu, frame, led);
      CSetSwInputs inputs;
      inputs.OpenCPU(open.jobID, open.versionNo, static_cast<uint8_t>(cpu));
      inputs.AddSwitch(static_cast<uint8_t>(frame), static_cast<uint8_t>(sw), static_cast<int16_t>(input));
    }
    CSetIOCorrs io;
    io.OpenVersion(open.jobID, open.versionNo);
    // The search comes first so that the same input and output are not correlated twice.
    if (!io.FindFirstInt("IptCkt", input, "OptCkt", phoneCkt) &&
        io.AddCorrelation(static_cast<int16_t>(input), static_cast<int16_t>(phoneCkt)))
      added = true;
  }
  return added;
}

// The frame type and LED type passed in are ignored; the type is read from the database through
// the LED's own group.
bool CZQPgDevPhoneConnectCorrs::ListsItem(const SZQJobVersionKey& job, const SZQDispRow& row, int, int) const {
  return OwnLedType(job, row) == kLedTypePhoneSelect;
}

// The selection holds the phone circuit and key names the switch to add. The checks run from cheap
// to specific and all come before the transaction, so a refusal needs nothing undone.
bool CZQPgDevPhoneConnectCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) {
  theApp.Trace("CZQPgDevPhoneConnectCorrs::AddCorr %s to %i Ckt(s)\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const SZQDispRow r = SZQDispRow::FromKey(key);
  const SZQJobVersionKey open = OpenJob();
  if (!ZQIsOutputKind(r.kind) || selection.empty() || (GetHost() && GetHost()->IsAddDialog())) {
    ZQVERIFY_FAILED();
    return false;
  }
  // The candidate was listed as a phone-select switch: one no longer is
  // changed since.
  if (OwnLedType(open, r) != kLedTypePhoneSelect) ThrowGone(LedName(r.cpu, r.frame, r.led));
  // A switch connects to one phone circuit: several selected circuits are
  // refused rather than connected one after the other.
  if (selection.size() != 1) return Refuse(kOnePhoneCircuit);
  if (!CheckLinked(key, 13)) return false;
  const int phoneCkt = CircuitOf(selection.front());
  // Looks at this switch's CPU alone. A switch on another CPU is no obstacle: AddPhoneSwitch then
  // joins its connection.
  if (!PhoneSwitches(open, phoneCkt, r.cpu).empty()) return RefuseSecondSwitch(GetPageHost(), phoneCkt);
  if (!CheckPairedInput(open, phoneCkt) || !CheckPhoneLed(open, r.cpu, r.frame, r.led)) return false;
  // The order inside matters. AddPhoneSwitch may move the LEDs to another switch's groups,
  // WritePhoneLeds then writes rows for the groups they are in now, and DeleteUnused comes last to
  // clear groups the moves have emptied.
  return AddInTransaction(key, insertRow, [&] {
    AddPhoneSwitch(selection, r.cpu, r.frame, r.led);
    WritePhoneLeds(open, r.cpu, r.frame, r.led, phoneCkt);
    CSetLedDefinitions::DeleteUnused(open.jobID, open.versionNo);
  });
}

bool CZQPgDevPhoneConnectCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("CZQPgDevPhoneConnectCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  if (GetHost() && GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return false;
  }
  // Disconnect works on one phone circuit and the rows name only switches, so the circuit has to
  // be unambiguous.
  if (selection.size() != 1) return Refuse(kOnePhoneCircuit);
  const int phoneCkt = CircuitOf(selection.front());
  return DeleteSelectedRows([&](uint32_t key) {
    const SZQDispRow r = SZQDispRow::FromKey(key);
    Disconnect(OpenJob(), r.cpu, r.frame, r.led, phoneCkt);
  });
}

// ---- phone-select switch to phone circuits ----

CZQPgPhoneSelDevCorrs::CZQPgPhoneSelDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgZoneDevCorrs(host, type, caption) {}

std::string CZQPgPhoneSelDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const SZQDispItem item = SZQDispItem::FromKey(key);
  const SZQJobVersionKey job{jobID, versionNo};
  // Without an input circuit there is nothing the base class query could be built on, so a fixed
  // result is returned in place of a query.
  if (SwitchIptCkt(job, item.cpu, item.frame, ItemSwitch(job, item)) < 0) return "=0";
  return CZQPgZoneDevCorrs::GetCountSQL(jobID, versionNo, key);
}

std::string CZQPgPhoneSelDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const SZQDispItem item = SZQDispItem::FromKey(key);
  const SZQJobVersionKey job{jobID, versionNo};
  // The condition 0 = 1 matches no row, so the caller still gets a valid query with a CktNo column
  // and an empty list.
  if (SwitchIptCkt(job, item.cpu, item.frame, ItemSwitch(job, item)) < 0)
    return "SELECT CktNo FROM OutputCircuits WHERE 0 = 1";
  return CZQPgZoneDevCorrs::GetListSQL(jobID, versionNo, key);
}

void CZQPgPhoneSelDevCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  // A switch takes one phone circuit. Once the exclusion list has an entry, no candidates are
  // offered and old rows are cleared.
  if (!HostExclusionList().empty()) {
    List().Model().DeleteAllRows();
    return;
  }
  FillCandidates(GetCircuitFilter() + ZQFormat(" AND [OutputCircuits].DevType = %d", kDevTypePhone));
}

// Works from the first selected switch; other selected switches get an input row only if their LED
// shares its group. Returns false after joining an existing connection, because no correlation was
// added, so false does not mean failure.
bool CZQPgPhoneSelDevCorrs::AddPhoneSwitch(const std::vector<uint32_t>& switches, int phoneCkt) {
  if (switches.empty()) return false;
  const SZQJobVersionKey open = OpenJob();
  const SZQDispItem item = SZQDispItem::FromKey(switches.front());
  const int frameType = FrameType(open, item.cpu, item.frame);
  if (frameType < 0) ThrowGone(D::LedName(item.cpu, item.frame, item.led));
  const int sw = CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), item.led);
  const auto others = PhoneSwitches(open, phoneCkt);
  if (!others.empty()) {
    JoinConnection(open, item.cpu, item.frame, item.led, frameType, sw, others.front());
    // JoinConnection may have moved the LEDs out of their old groups, so groups left without LEDs
    // are removed before returning.
    CSetLedDefinitions::DeleteUnused(open.jobID, open.versionNo);
    return false;
  }
  const int input = NewSwitchInput(open, item.cpu, item.frame, item.led);
  // Every switch whose LED shares the group of this switch's LED drives the
  // new circuit.
  const int group = LedGroupOfType(open, item.cpu, item.frame, item.led, false);
  if (group < 0) ThrowGone(D::LedName(item.cpu, item.frame, item.led));
  for (const auto& l : D::QueryRows(ZQFormat("SELECT CPUNo, FrameNo, LedNo FROM LedLookup WHERE %s AND LedGrp = %i",
                                             D::VersionTerm("LedLookup", open).c_str(), group))) {
    const int ft = FrameType(open, l[0], l[1]);
    const int s = ft < 0 ? D::kNone : CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(ft), static_cast<uint8_t>(l[2]));
    // Skips LEDs that belong to no switch and frames whose type is not found.
    if (s == D::kNone) continue;
    CSetSwInputs inputs;
    inputs.OpenCPU(open.jobID, open.versionNo, static_cast<uint8_t>(l[0]));
    // The rows include the first switch itself, and one switch may appear through several LEDs.
    // The search keeps it to one input row and leaves a switch that already drives another circuit
    // as it is.
    if (!inputs.FindFirstInt("FrameNo", l[1], "SwitchNo", s))
      inputs.AddSwitch(static_cast<uint8_t>(l[1]), static_cast<uint8_t>(s), static_cast<int16_t>(input));
  }
  CSetIOCorrs io;
  io.OpenVersion(open.jobID, open.versionNo);
  // One correlation serves all the switches entered above, since they drive the same input
  // circuit.
  return io.AddCorrelation(static_cast<int16_t>(input), static_cast<int16_t>(phoneCkt));
}

// The roles are reversed from the other page: the selection holds the switches and key names the
// phone circuit. The CPU, paired input and phone LED checks use the first selected switch, which
// is also the one AddPhoneSwitch connects.
bool CZQPgPhoneSelDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) {
  theApp.Trace("CZQPgPhoneSelDevCorrs::AddCorr %s to %d Disp Items\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  if (!ZQIsOutputKind(ZQRowKind(key)) || selection.empty() || (GetHost() && GetHost()->IsAddDialog())) {
    ZQVERIFY_FAILED();
    return false;
  }
  const SZQJobVersionKey open = OpenJob();
  const SZQDispItem item = SZQDispItem::FromKey(selection.front());
  const int phoneCkt = static_cast<int>(ZQRowNumber(key));
  if (!PhoneSwitches(open, phoneCkt, item.cpu).empty()) return RefuseSecondSwitch(GetPageHost(), phoneCkt);
  // A switch that already shows a phone circuit is refused a second one, before the transaction
  // starts.
  if (GetCorrCount() >= 1) {
    if (IZQCorrPageHost* host = GetPageHost()) host->SetLinkedItemsConfirmed(true);
    theApp.MessageBoxId(424, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
    return false;
  }
  if (!CheckPairedInput(open, phoneCkt) || !CheckPhoneLed(open, item.cpu, item.frame, item.led)) return false;
  return AddInTransaction(
      selection, key, insertRow,
      [&] {
        AddPhoneSwitch(selection, phoneCkt);
        // Every selected switch shows the phone circuit on its own LEDs; the
        // phone LED is the first switch's.
        for (size_t i = 0; i < selection.size(); ++i) {
          const SZQDispItem sw = i == 0 ? item : SZQDispItem::FromKey(selection[i]);
          // With three switches selected, each gets the rows for its own LEDs, but only index 0
          // passes true and so needs and writes the phone LED row.
          WritePhoneLeds(open, sw.cpu, sw.frame, sw.led, phoneCkt, i == 0);
        }
      },
      [](uint32_t) { return true; });
}

// Here the switch is fixed by the selection and each deleted row supplies the circuit, the reverse
// of the other page. The empty check protects the front() call below.
bool CZQPgPhoneSelDevCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("CZQPgPhoneSelDevCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  if (selection.empty()) return false;
  const SZQDispItem item = SZQDispItem::FromKey(selection.front());
  return DeleteSelectedRows(selection, [&](uint32_t key) {
    Disconnect(OpenJob(), item.cpu, item.frame, item.led, static_cast<int>(ZQRowNumber(key)));
  });
}

std::unique_ptr<CZQPgBase> ZQMakePgDevPhoneConnectCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgDevPhoneConnectCorrs>(host, def.caption);
}

// This page is given its type from the page definition, while the other page is built from the
// caption alone. The caller owns the returned page.
std::unique_ptr<CZQPgBase> ZQMakePgPhoneSelDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgPhoneSelDevCorrs>(host, def.type, def.caption);
}
