/*
 * Lists, adds and deletes the front-panel positions that follow a selected common-system status,
 * either as common-control switches or as system LEDs. ShowCorrs turns each selected status into
 * row keys made of frame, CPU, LED and kind, and the row fillers unpack those keys to look up the
 * texts. In the add dialog RefreshList offers free positions instead, and AddCorr or DeleteCorrs
 * then writes to the open job version through the recordset classes. The row fillers read the
 * selected job, so SelectJob has to come before rows are filled.
 */
#include "corrpages/ZQPgStatusDispCorrs.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageTable.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDispAdder.h"

namespace {

// ShowCorrs lists this switch code whatever its SwType, and DeleteCorrs compares with it to decide
// whether the user must be asked.
constexpr int kAuxResetSwitch = 12;
// The SwType that AddCorr writes and ShowCorrs looks for. CZQVwCorrs::StatusCell has the same 64
// in the query that decides whether the switch page appears, so the two must change together.
constexpr int kCommonStatusSwType = 64;

// Keeps the low 8 bits of the selection's number, so status codes must stay below 256: 261 would
// come out as 5.
uint8_t StatusOf(uint32_t key) { return static_cast<uint8_t>(ZQSelNumber(key)); }

}  // namespace

// ---- common part ----

CZQPgStatusDispCorrs::CZQPgStatusDispCorrs(CZQPgParent* host, unsigned caption, uint8_t kind)
    : CZQPgDevDispCorrs(host, caption, kind) {}

// These pages hold panel items alone, so a request to fill an output circuit row is an internal
// error.
void CZQPgStatusDispCorrs::FillOptRow(int, uint32_t) { ZQVERIFY_FAILED(); }

bool CZQPgStatusDispCorrs::HasComCtrlSwitch(const SZQJobVersionKey& job, int cpu, int frame, int sw) {
  return QueryInt(ZQFormat("SELECT COUNT(*) FROM SwComCtrl WHERE %s AND CPUNo = %d AND FrameNo = %d AND SwitchNo = %d",
                           VersionTerm("SwComCtrl", job).c_str(), cpu, frame, sw),
                  0) > 0;
}

// Fills the add dialog's list with the free LED positions of the open version. A position passes
// three tests in turn: the assignment rule for its CPU and frame type, no LED group yet, and the
// page's own IsCandidate. Outside an add dialog the call is an internal error and leaves the list
// untouched.
void CZQPgStatusDispCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  CZQListModel& rows = List().Model();
  rows.DeleteAllRows();
  const SZQJobVersionKey open = OpenJob();
  // FillIptRow below looks up its texts in the selected job, which must therefore be the open one
  // before the first row goes in.
  SelectJob(open);
  try {
    for (const auto& f : QueryRows(ZQFormat("SELECT CPUNo, FrameNo, FrameType FROM DisplayFrames WHERE %s ORDER BY "
                                            "CPUNo, FrameNo",
                                            VersionTerm("DisplayFrames", open).c_str()))) {
      const int cpu = f[0];
      const int frame = f[1];
      const int frameType = f[2];
      const int cpuType = CpuType(open, cpu);
      const int adderType = ListedAdderType(open, cpu, frame);
      if (adderType < 0) continue;
      const uint8_t ft = static_cast<uint8_t>(frameType);
      const uint8_t at = static_cast<uint8_t>(adderType);
      // kNone both starts the walk and ends it, so a frame whose first LED is already kNone adds
      // no rows.
      for (uint8_t led = CSetSYSFrameTypes::GetNextLed(ft, kNone, at); led != kNone;
           led = CSetSYSFrameTypes::GetNextLed(ft, led, at)) {
        if (!CZQNodeDispAdder::IsAssignmentAllowed(static_cast<uint8_t>(cpuType), AssignmentKind(), ft, led)) continue;
        // A group number of 0 or more means the LED is in use; a negative one means it is free.
        if (LedGroup(open, cpu, frame, led) >= 0) continue;
        if (!IsCandidate(open, cpu, frame, frameType, led)) continue;
        // The key takes the frame before the CPU, the reverse of the order used by the lookups
        // here: CPU 1, frame 2, LED 5 is ZQDispRowKey(2, 1, 5, kind).
        const uint32_t key = ZQDispRowKey(frame, cpu, led, GetKind());
        // The row starts with one empty text per column, which FillIptRow then overwrites where it
        // has something to show.
        const int row = rows.InsertRow(rows.GetRowCount(), key,
                                       std::vector<std::string>(static_cast<size_t>(rows.GetColumnCount())));
        FillIptRow(row, key);
      }
    }
  } catch (const CZQError& e) {
    // A change by another program goes up to the caller, which has to refuse the command and
    // refill its views. Other errors are reported here, and the rows inserted so far stay and are
    // sorted.
    if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw;
    e.ReportError();
  }
  rows.SortByColumn(-1, rows.IsDescending());
}

// ---- common-control switches ----

CZQPgStatusComCtlIptCorrs::CZQPgStatusComCtlIptCorrs(CZQPgParent* host, unsigned caption)
    : CZQPgStatusDispCorrs(host, caption, ZQ_KIND_DISP_SWITCH) {}

// The switch table is keyed by switch number, so the LED is translated to its switch first. A
// position whose switch has a common control already is held back even if its LED has no group.
bool CZQPgStatusComCtlIptCorrs::IsCandidate(const SZQJobVersionKey& job, int cpu, int frame, int frameType, int led) {
  const int sw = CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(led));
  return sw == kNone || !HasComCtrlSwitch(job, cpu, frame, sw);
}

// Reads the switches status by status and hands each status's keys to TakeItemKeys, which combines
// them with those before. For status 5 the query takes the switches whose type has StatusLed 5 and
// which have SwType 64 or Switch 12.
bool CZQPgStatusComCtlIptCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                          bool compared) {
  theApp.Trace("CZQPgStatusComCtlIptCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  for (uint32_t sel : selection) {
    std::vector<uint32_t> keys;
    const auto switches = QueryRows(ZQFormat(
        "SELECT SwComCtrl.CPUNo, SwComCtrl.FrameNo, SwComCtrl.SwitchNo FROM SwComCtrl, SYSSwitchTypes WHERE %s AND "
        "SwComCtrl.Switch = SYSSwitchTypes.Switch AND SwComCtrl.SwType = SYSSwitchTypes.SwType AND ( SwComCtrl.SwType "
        "= %i OR SwComCtrl.Switch = %i) AND StatusLed = %i ORDER BY SwComCtrl.SwitchNo",
        VersionTerm("SwComCtrl", job).c_str(), kCommonStatusSwType, kAuxResetSwitch, StatusOf(sel)));
    for (const auto& s : switches) {
      const int frameType = FrameType(job, s[0], s[1]);
      // Frames with a negative adder type are left out just as in RefreshList, so assigned rows
      // and candidates cover the same frames.
      if (ListedAdderType(job, s[0], s[1]) < 0) continue;
      const int led = CSetSYSFrameTypes::GetSwitchLed(static_cast<uint8_t>(frameType), static_cast<uint8_t>(s[2]), 0);
      const uint32_t key = ZQDispRowKey(s[1], s[0], led, GetKind());
      // Keys name LEDs, not switches, so two switches that map to one LED must give a single row.
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    // A false result ends the loop, because the remaining statuses need not be read; the method
    // still returns true.
    if (!TakeItemKeys(keys, compared)) break;
  }
  return true;
}

// Serves both assigned rows and the candidates of RefreshList. A position without an LED group
// gets the text for a free one and no assignment; otherwise the assignment is the tag of the
// switch type stored there.
void CZQPgStatusComCtlIptCorrs::FillIptRow(int row, uint32_t key) {
  const SZQDispRow r = SZQDispRow::FromKey(key);
  FillItemPlace(row, r.cpu, r.frame, r.led);
  CZQListModel& rows = List().Model();
  rows.GetRow(row).data = key;
  const SZQJobVersionKey& job = GetSelectedJob();
  if (LedGroup(job, r.cpu, r.frame, r.led) < 0) {
    rows.SetText(row, ColType, ZQLoadString(311));
    return;
  }
  rows.SetText(row, ColType, ZQLoadString(312));
  const int frameType = FrameType(job, r.cpu, r.frame);
  // A negative frame type must not reach the cast: -1 would become 255 and be looked up as if it
  // were a frame type.
  const int sw = frameType < 0 ? kNone
                               : CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), r.led);
  CZQRecordset set;
  set.OpenSQL(ZQFormat("SELECT SYSSwitchTypes.Tag FROM SwComCtrl, SYSSwitchTypes WHERE %s AND SwComCtrl.CPUNo = %d AND "
                       "SwComCtrl.FrameNo = %d AND SwComCtrl.SwitchNo = %d AND SwComCtrl.Switch = "
                       "SYSSwitchTypes.Switch AND SwComCtrl.SwType = SYSSwitchTypes.SwType",
                       VersionTerm("SwComCtrl", job).c_str(), r.cpu, r.frame, sw));
  if (!set.IsEOF()) rows.SetText(row, ColAssignment, set.GetFieldValue(0).AsText());
}

// Uses the same joins and filter as GetListSQL, so the count equals the number of rows listed for
// the same version and status. Change both together.
std::string CZQPgStatusComCtlIptCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT COUNT(*) FROM  SwComCtrl, SYSSwitchTypes WHERE SwComCtrl.JobId = %d AND SwComCtrl.VersionNo = %d AND "
      "SwComCtrl.Switch = SYSSwitchTypes.Switch AND SwComCtrl.SwType = SYSSwitchTypes.SwType AND "
      "SYSSwitchTypes.StatusLed = %i ",
      jobID, versionNo, StatusOf(key));
}

// Sorting by CPU, frame and switch makes the same set of switches come back in the same sequence
// whatever order the rows were stored in.
std::string CZQPgStatusComCtlIptCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  return ZQFormat(
      "SELECT CPUno, FrameNo, SwitchNo FROM  SwComCtrl, SYSSwitchTypes WHERE SwComCtrl.JobId = %d AND "
      "SwComCtrl.VersionNo = %d AND SwComCtrl.Switch = SYSSwitchTypes.Switch AND SwComCtrl.SwType = "
      "SYSSwitchTypes.SwType AND SYSSwitchTypes.StatusLed = %i ORDER BY CPUno, FrameNo, SwitchNo ",
      jobID, versionNo, StatusOf(key));
}

// Takes a candidate key from RefreshList and writes one switch row per selected status, all at the
// position's CPU. The work runs as a callback of AddInTransaction, so the errors thrown in it are
// left to that method.
bool CZQPgStatusComCtlIptCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) {
  theApp.Trace("CZQPgStatusComCtlIptCorrs::AddCorr %s to %i Ckt(s)\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const SZQDispRow r = SZQDispRow::FromKey(key);
  if (ZQIsOutputKind(r.kind)) {
    ZQVERIFY_FAILED();
    return false;
  }
  return AddInTransaction(key, insertRow, [&] {
    const SZQJobVersionKey open = OpenJob();
    CSetSwComCtrl switches;
    switches.OpenCPU(open.jobID, open.versionNo, r.cpu);
    for (uint32_t sel : selection) {
      // The candidate was listed earlier: its frame may have gone since.
      const int frameType = FrameType(open, r.cpu, r.frame);
      if (frameType < 0) ThrowGone(LedName(r.cpu, r.frame, r.led));
      const uint8_t sw = CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), r.led);
      // Several switch codes can carry one status, and the ordering makes the choice repeatable:
      // with codes 3 and 7 for the status, 3 is stored.
      const int code = QueryInt(ZQFormat("SELECT Switch FROM SYSSwitchTypes WHERE SwType = %d AND StatusLed = %d ORDER BY Switch",
                                         kCommonStatusSwType, StatusOf(sel)));
      // StatusCell offers the page just when a switch type for the status exists, so a missing
      // code is an internal error. That status is passed over and the loop goes on with the next.
      if (code < 0) {
        ZQVERIFY_FAILED();
        continue;
      }
      switches.AddSwitchLed(static_cast<uint8_t>(frameType), r.frame, sw, kCommonStatusSwType,
                            static_cast<uint8_t>(code));
    }
  });
}

// Runs once for each selected row, working from the row key alone. The frame and the switch are
// read again first, and either being gone raises an error instead of deleting something else at
// that place.
bool CZQPgStatusComCtlIptCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("CZQPgStatusComCtlIptCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  return DeleteSelectedRows([&](uint32_t key) {
    const SZQDispRow r = SZQDispRow::FromKey(key);
    ZQASSERT(!ZQIsOutputKind(r.kind));
    const SZQJobVersionKey open = OpenJob();
    // The row's switch was read earlier: its frame or its common control
    // may have gone since.
    const int frameType = FrameType(open, r.cpu, r.frame);
    if (frameType < 0) ThrowGone(LedName(r.cpu, r.frame, r.led));
    const int sw = CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), r.led);
    // Read before DeleteItem, because the code decides on the question below and can no longer be
    // looked up once the item is deleted.
    const int code =
        QueryInt(ZQFormat("SELECT Switch FROM SwComCtrl WHERE %s AND CPUNo = %d AND FrameNo = %d AND SwitchNo = %d",
                          VersionTerm("SwComCtrl", open).c_str(), r.cpu, r.frame, sw));
    if (code < 0) ThrowGone(LedName(r.cpu, r.frame, r.led));
    CSetLedLookup lookup;
    lookup.OpenCPU(open.jobID, open.versionNo, r.cpu);
    lookup.DeleteItem(r.frame, r.led);
    // The job is examined after the delete, so HasAuxResetSwitch tells whether another such switch
    // remains. If none does and a relay still needs one, answering anything but Yes throws
    // ZQERR_ABORTED, which takes back this row's delete.
    if (code == kAuxResetSwitch) {
      CZQJobInfo info(open.jobID, open.versionNo);
      if (!info.HasAuxResetSwitch() && info.HasAuxResetRelay() &&
          theApp.MessageBoxId(622, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES)
        throw CZQError(ZQERR_ABORTED, "", "");
    }
  });
}

// ---- system LEDs ----

CZQPgStatusSysLedCorrs::CZQPgStatusSysLedCorrs(CZQPgParent* host, unsigned caption)
    : CZQPgStatusDispCorrs(host, caption, ZQ_KIND_DISP_LED) {}

// Goes from the status to its LED groups in LedComCtlStat and from each group to its positions in
// LedLookup. One group may have several LEDs, and each becomes a row of its own.
bool CZQPgStatusSysLedCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job,
                                       bool compared) {
  theApp.Trace("CZQPgStatusSysLedCorrs::ShowCorrs %s for %d Status\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  for (uint32_t sel : selection) {
    std::vector<uint32_t> keys;
    const auto leds = QueryRows(ZQFormat(
        "SELECT LedLookup.CPUNo, LedLookup.FrameNo, LedLookup.LedNo FROM LedComCtlStat, LedLookup WHERE %s AND "
        "LedComCtlStat.Status = %i AND LedLookup.JobID = LedComCtlStat.JobID AND LedLookup.VersionNo = "
        "LedComCtlStat.VersionNo AND LedLookup.LedGrp = LedComCtlStat.LedGrp ORDER BY LedComCtlStat.LedGrp, "
        "LedLookup.CPUNo, LedLookup.FrameNo, LedLookup.LedNo",
        VersionTerm("LedComCtlStat", job).c_str(), StatusOf(sel)));
    for (const auto& l : leds) {
      const int frameType = FrameType(job, l[0], l[1]);
      const int adderType = ListedAdderType(job, l[0], l[1]);
      if (adderType < 0) continue;
      if (!IsItemLed(frameType, adderType, l[2])) continue;
      const int sw = CSetSYSFrameTypes::GetLedSwitch(static_cast<uint8_t>(frameType), static_cast<uint8_t>(l[2]));
      // A position whose switch is a common control belongs to the switch page, so it is not
      // listed here a second time.
      if (HasComCtrlSwitch(job, l[0], l[1], sw)) continue;
      const uint32_t key = ZQDispRowKey(l[1], l[0], l[2], GetKind());
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    if (!TakeItemKeys(keys, compared)) break;
  }
  return true;
}

// An LED group can hold several statuses but the column shows one tag, that of the lowest status:
// a group with 3 and 7 shows the tag of 3.
void CZQPgStatusSysLedCorrs::FillIptRow(int row, uint32_t key) {
  const SZQDispRow r = SZQDispRow::FromKey(key);
  FillItemPlace(row, r.cpu, r.frame, r.led);
  CZQListModel& rows = List().Model();
  rows.GetRow(row).data = key;
  const SZQJobVersionKey& job = GetSelectedJob();
  const int group = LedGroup(job, r.cpu, r.frame, r.led);
  if (group < 0) {
    rows.SetText(row, ColType, ZQLoadString(311));
    return;
  }
  rows.SetText(row, ColType, ZQLoadString(313));
  CZQRecordset set;
  set.OpenSQL(ZQFormat("SELECT SYSStatusTypes.Tag FROM LedComCtlStat, SYSStatusTypes WHERE %s AND LedComCtlStat.LedGrp "
                       "= %d AND SYSStatusTypes.Status = LedComCtlStat.Status ORDER BY LedComCtlStat.Status",
                       VersionTerm("LedComCtlStat", job).c_str(), group));
  if (!set.IsEOF()) rows.SetText(row, ColAssignment, set.GetFieldValue(0).AsText());
}

// This page's count and list SQL are the constant "=0" and cannot tell two statuses apart, so both
// item lists are built with ShowCorrs and compared. The lists are cleared first because ShowCorrs
// adds to what they hold. The page is left on the compared job.
bool CZQPgStatusSysLedCorrs::CorrsEqual(uint32_t keyOpen, uint32_t keyCompared) {
  const IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  if (!doc || !doc->IsDiffMode()) ZQVERIFY_FAILED();
  Items().clear();
  ComparedItems().clear();
  SelectJob(OpenJob());
  ShowCorrs({keyOpen}, OpenJob(), false);
  SelectJob(ComparedJob());
  ShowCorrs({keyCompared}, ComparedJob(), true);
  return Items() == ComparedItems();
}

// Assigns all selected statuses to the one LED position in the key, within a single transaction.
bool CZQPgStatusSysLedCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool insertRow) {
  theApp.Trace("CZQPgStatusSysLedCorrs::AddCorr %s to %d Comm Sys Stats\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  const SZQDispRow r = SZQDispRow::FromKey(key);
  if (ZQIsOutputKind(r.kind)) {
    ZQVERIFY_FAILED();
    return false;
  }
  return AddInTransaction(key, insertRow, [&] {
    const SZQJobVersionKey open = OpenJob();
    CSetLedLookup lookup;
    lookup.OpenCPU(open.jobID, open.versionNo, r.cpu);
    for (uint32_t sel : selection) lookup.AddComCtrlStat(r.frame, r.led, StatusOf(sel));
  });
}

// Just the frame and LED are passed on, not the selected status, so the position is cleared as a
// whole.
bool CZQPgStatusSysLedCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  theApp.Trace("CZQPgStatusSysLedCorrs::DeleteCorrs %s from %d Ckts\n", GetCaption().c_str(),
               static_cast<int>(selection.size()));
  return DeleteSelectedRows([&](uint32_t key) {
    const SZQDispRow r = SZQDispRow::FromKey(key);
    ZQASSERT(!ZQIsOutputKind(r.kind));
    const SZQJobVersionKey open = OpenJob();
    CSetLedLookup lookup;
    lookup.OpenCPU(open.jobID, open.versionNo, r.cpu);
    lookup.DeleteItem(r.frame, r.led);
  });
}

// Only the caption is taken from the cell; the item kind is fixed by the constructor.
std::unique_ptr<CZQPgBase> ZQMakePgStatusComCtlIptCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgStatusComCtlIptCorrs>(host, def.caption);
}

std::unique_ptr<CZQPgBase> ZQMakePgStatusSysLedCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgStatusSysLedCorrs>(host, def.caption);
}
