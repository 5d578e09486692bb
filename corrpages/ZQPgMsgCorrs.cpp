/*
 * Reads, lists, adds and deletes the rows that tie circuits to custom messages, from both ends:
 * the messages of selected circuits, and the circuits of one selected message. Both page classes
 * go through the same two helpers for writing, which choose the input or output table by side and
 * expect the caller to have opened the transaction. Row keys carry the item number, and for
 * messages also the CPU and kind, so later steps work from the key alone. In a pane, ShowCorrs
 * fills Items, and AddCorr and DeleteCorrs keep Items and the visible list in step after the
 * commit. In the Add dialog only RefreshList applies, and it offers what the pane's exclusion list
 * and the tables still allow.
 */
#include "corrpages/ZQPgMsgCorrs.h"

#include <algorithm>
#include <cstdlib>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"
#include "corrpages/ZQCorrPageHost.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPageRows.h"
#include "corrpages/ZQPgDeviceCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/SetDisplayCktLists.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/SetOutputCircuitsSYS.h"
#include "jobmodel/ZQNodeBase.h"

namespace {

// Error raised by AssignMessage when the circuit already shows a message on the CPU; its text
// argument is the circuit number.
constexpr int kMessageExists = 338;

// The pane a page of the pane belongs to (none in the Add dialog).
CZQVwCorrs* PaneOf(const CZQPgBase& page) { return dynamic_cast<CZQVwCorrs*>(page.GetHost()); }

// Once a message page refused an assignment, the rest of the pane's add or
// paste assigns nothing.
bool RefusedBefore(const CZQPgBase& page) {
  // Without a pane there is no flag to read, so the answer is false and the assignment is tried.
  const CZQVwCorrs* pane = PaneOf(page);
  return pane && pane->IsLinkedItemsConfirmed();
}

// Cuts trailing blanks only. For text that is all blanks or empty, find_last_not_of gives npos,
// npos + 1 wraps to 0, and the whole string is erased, which is the wanted empty result.
std::string RightTrimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Shows the message on the CPU for each circuit of a side, in the current
// transaction; a circuit that shows a message on that CPU already fails the
// whole assignment with error 338 (the pane hears of it).
void AssignMessage(CZQPgBase& page, bool output, const SZQJobVersionKey& job, int cpuNo,
                   const std::vector<int>& circuits, int msgNo) {
  // A generic lambda, because the two recordset classes share the search but name their add method
  // differently; the caller passes the matching add. Opening the set for one CPU means the search
  // by CktNo alone finds a message on that CPU, whichever message it is.
  const auto assign = [&](auto& set, auto add) {
    set.OpenCPU(job.jobID, job.versionNo, static_cast<uint8_t>(cpuNo));
    for (int ckt : circuits) {
      // The flag is set before the throw because it has to outlive the exception: the next AddCorr
      // reads it through RefusedBefore and assigns nothing. The throw leaves the loop, so with
      // circuits 4, 7 and 9 and a message already on 7, circuit 9 is not tried and the caller does
      // not reach its commit for 4.
      if (set.FindFirstInt("CktNo", ckt)) {
        if (CZQVwCorrs* pane = PaneOf(page)) pane->SetLinkedItemsConfirmed(true);
        throw CZQError(kMessageExists, ZQFormat("%d", ckt), std::string_view());
      }
      add(set, ckt);
    }
  };
  if (output) {
    CSetDisplayOptCkts set(theApp.GetDatabase());
    assign(set, [&](CSetDisplayOptCkts& s, int ckt) {
      s.AddDisplayOpt(static_cast<uint8_t>(cpuNo), static_cast<int16_t>(ckt), msgNo);
    });
  } else {
    CSetDisplayIptCkts set(theApp.GetDatabase());
    assign(set, [&](CSetDisplayIptCkts& s, int ckt) {
      s.AddDisplayIpt(static_cast<uint8_t>(cpuNo), static_cast<int16_t>(ckt), msgNo);
    });
  }
}

// Deletes the message rows of (CPU, circuit) of a side; every row must exist.
void UnassignMessage(bool output, const SZQJobVersionKey& job, int cpuNo, const std::vector<int>& circuits,
                     int msgNo) {
  // A msgNo of 0 or more must match as well; a negative one leaves MsgNo out, so CPU and circuit
  // alone find the row. That is enough because AssignMessage admits one message per circuit and
  // CPU.
  const auto remove = [&](auto& set) {
    set.OpenVersion(job.jobID, job.versionNo);
    for (int ckt : circuits) {
      // The page lists only what every selected item holds: a row that is
      // gone went after the page was filled.
      if (!(msgNo >= 0 ? set.FindFirstInt("CktNo", ckt, "CPUNo", cpuNo, "MsgNo", msgNo)
                       : set.FindFirstInt("CktNo", ckt, "CPUNo", cpuNo)))
        CZQPgBase::ThrowGone(CZQPgDeviceCorrs::CircuitName(static_cast<uint32_t>(ckt)));
      set.Delete();
    }
  };
  if (output) {
    CSetDisplayOptCkts set(theApp.GetDatabase());
    remove(set);
  } else {
    CSetDisplayIptCkts set(theApp.GetDatabase());
    remove(set);
  }
}

// The CPU of the message whose pane owns the Add dialog: the selected row of
// the custom message list, else the list's CPU.
int DialogMessageCPU() {
  // Gives -1 when there is no document or no tree selection. A negative item key means no list row
  // is selected, and then the CPU of the tree node itself counts.
  IZQNodeDocument* doc = CZQNodeBase::GetDocument();
  CZQNodeBase* node = doc ? doc->GetTreeSelection() : nullptr;
  if (!node) return -1;
  const int64_t key = doc->GetSelectedItemKey(*node);
  return key >= 0 ? static_cast<int>(ZQDecodeMessageItem(static_cast<uint32_t>(key)).cpu) : node->GetCPUNo();
}

// The circuit type ([SYSProcTypes].LedCktType) of an input circuit, -1 when missing.
int InputCircuitType(const SZQJobVersionKey& job, int cktNo) {
  // The process type links the circuit to its LedCktType. The result is also -1 when the circuit
  // exists but its process type has no row in SYSProcTypes, so callers must treat -1 as unknown
  // and not as a type.
  const auto rows = ZQPageRows(ZQFormat("SELECT SYSProcTypes.LedCktType FROM InputCircuits, SYSProcTypes WHERE "
                                        "InputCircuits.JobID = %d AND InputCircuits.VersionNo = %d AND "
                                        "InputCircuits.CktNo = %d AND SYSProcTypes.ProcessType = "
                                        "InputCircuits.ProcessType",
                                        job.jobID, job.versionNo, cktNo));
  return rows.empty() ? -1 : static_cast<int>(rows[0][0].AsInt());
}

// Strips the side from the selection keys and leaves bare circuit numbers, in selection order. The
// callers must therefore pass the side separately, since a number alone does not tell input from
// output.
std::vector<int> CircuitsOf(const std::vector<uint32_t>& selection) {
  std::vector<int> ckts;
  for (uint32_t key : selection) ckts.push_back(static_cast<int>(ZQSelCktNo(key)));
  return ckts;
}

}  // namespace

// ---- the messages of circuits ----

CZQPgDevMsgCorrs::CZQPgDevMsgCorrs(CZQPgParent* host, unsigned caption, bool output)
    : CZQPgBase(host, caption, output ? 133 : 5, 0) {}

// The order is fixed by FillIptRow, which writes by index: CPU number, CPU tag, message type,
// message number, message text. CompareRows reads the text from column 4, so moving a column means
// changing all three.
const ListColumnInfo* CZQPgDevMsgCorrs::GetColumns() const {
  static const ListColumnInfo columns[] = {
      {370, 1, 40, 10}, {579, 0, 80, 20}, {577, 1, 40, 10}, {578, 1, 0, 0}, {586, 0, 150, 30},
  };
  return columns;
}

// CPU number, message type and message text identify a row; -1 ends the list. The message number
// in column 3 stays out because the same message may have another number in another version.
const int* CZQPgDevMsgCorrs::GetKeyColumns() const {
  static const int keys[4] = {0, 2, 4, -1};
  return keys;
}

bool CZQPgDevMsgCorrs::HasMessageCPU(int16_t jobID, int16_t versionNo) {
  return !ZQPageRows(ZQFormat("SELECT CPUNo FROM CPUConfig WHERE JobID = %d AND VersionNo = %d AND CPUType = 1", jobID,
                              versionNo))
              .empty();
}

bool CZQPgDevMsgCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) {
  ZQTrace("CZQPgDevMsgCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(), static_cast<int>(selection.size()));
  if (selection.empty()) {
    ZQVERIFY_FAILED();
    return false;
  }
  // The first circuit decides the table for the whole selection, so a selection must not mix input
  // and output circuits.
  const bool output = ZQSelIsOutput(selection.front());
  for (uint32_t circuit : selection) {
    std::vector<uint32_t> keys;
    for (const auto& row : ZQPageRows(ZQFormat("SELECT MsgNo, CPUNo FROM %s WHERE JobID = %d AND VersionNo = %d AND "
                                               "CktNo = %u ORDER BY MsgNo, CPUNo",
                                               output ? "DisplayOptCkts" : "DisplayIptCkts", job.jobID, job.versionNo,
                                               ZQSelCktNo(circuit))))
      keys.push_back(MessageKey(static_cast<int>(row[0].AsInt()), static_cast<int>(row[1].AsInt()), GetKind()));
    // Compared items are simply collected over all circuits, so a message shown by two of them is
    // entered twice. The page's own items go through MergeItems instead, which keeps what the
    // selected circuits have in common; once it returns false, the remaining circuits are not
    // read.
    if (compared) {
      ComparedItems().insert(ComparedItems().end(), keys.begin(), keys.end());
      continue;
    }
    if (!MergeItems(keys, GetKind())) break;
  }
  return true;
}

// The message of a row key with its CPU's tags (CPUNo, MsgType, Message,
// the CPU's own tag, its type's tag); none when the message or its CPU is gone.
std::vector<std::vector<CDaoVariant>> CZQPgDevMsgCorrs::MessageRows(const SZQJobVersionKey& job, uint32_t key) {
  // The message number alone selects the row; the CPU byte of the key is not compared here, so
  // NamesItem does that itself. The outer joins keep a message whose CPU is missing, with both
  // tags null.
  auto messages = ZQPageRows(ZQFormat("SELECT Messages.CPUNo, Messages.MsgType, Messages.Message, "
                                      "CPUConfig.Tag, SYSCPUTypes.Tag FROM Messages LEFT JOIN CPUConfig ON "
                                      "CPUConfig.JobID = Messages.JobID AND CPUConfig.VersionNo = "
                                      "Messages.VersionNo AND CPUConfig.CPUNo = Messages.CPUNo LEFT JOIN "
                                      "SYSCPUTypes ON SYSCPUTypes.CPUType = CPUConfig.CPUType WHERE "
                                      "Messages.JobID = %d AND Messages.VersionNo = %d AND Messages.MsgNo = %u",
                                      job.jobID, job.versionNo, ZQRowNumber(key)));
  // Both tags null is taken as a missing CPU. A CPU without a tag of its own still passes as long
  // as its type has one.
  if (!messages.empty() && messages[0][3].IsNull() && messages[0][4].IsNull()) messages.clear();
  return messages;
}

// Decides whether a key taken from elsewhere fits this page in the open job. For key 0x000C0305
// (message 12, CPU 3, kind 5) message 12 must exist, still belong to CPU 3 and have MsgType 0. If
// it is on CPU 4 now, the key is refused even though the number exists.
bool CZQPgDevMsgCorrs::NamesItem(uint32_t key) {
  if (ZQRowKind(key) != GetKind()) return false;
  const auto messages = MessageRows(OpenJob(), key);
  // The message of the page's side, on the CPU it was copied from.
  return !messages.empty() && messages[0][0].AsInt() == static_cast<int>((key >> 8) & 0xFF) &&
         messages[0][1].AsInt() == (ZQIsOutputKind(GetKind()) ? 1 : 0);
}

void CZQPgDevMsgCorrs::FillIptRow(int row, uint32_t key) {
  // Without a preceding SelectJob the open job is used. When filling rows of another version,
  // SelectJob must come first, or the number is looked up in the wrong version.
  const SZQJobVersionKey job = m_job.IsValid() ? m_job : OpenJob();
  // The row's key was read earlier: another program may have deleted the
  // message or its CPU since.
  const auto messages = MessageRows(job, key);
  if (messages.empty()) ThrowGone(ZQFormat("%s %u", ZQLoadString(1563).c_str(), ZQRowNumber(key)));
  const auto& m = messages[0];
  const std::string cpuTag = m[3].IsNull() ? std::string() : m[3].AsText();
  CZQListModel& list = List().Model();
  list.SetText(row, 0, std::to_string(m[0].AsInt()));
  // A CPU without its own tag is shown by the tag of its type.
  list.SetText(row, 1, cpuTag.empty() && !m[4].IsNull() ? m[4].AsText() : cpuTag);
  list.SetText(row, 2, ZQLoadField(505, static_cast<int>(m[1].AsInt()), '|'));
  list.SetText(row, 3, std::to_string(ZQRowNumber(key)));
  list.SetText(row, 4, RightTrimmed(m[2].IsNull() ? std::string() : m[2].AsText()));
  // The key stays with the row: DeleteCorrs reads the selected keys from the list, and CompareRows
  // takes the CPU from it.
  list.GetRow(row).data = key;
}

std::string CZQPgDevMsgCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // The side comes from the circuit's key and not from the page kind, as in GetListSQL.
  const char* table = ZQSelIsOutput(key) ? "DisplayOptCkts" : "DisplayIptCkts";
  return ZQFormat("SELECT COUNT(*) FROM  %s WHERE %s.JobId = %d AND %s.VersionNo = %d AND %s.CktNo = %i ", table,
                  table, jobID, table, versionNo, table, static_cast<int>(ZQSelCktNo(key)));
}

std::string CZQPgDevMsgCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  // Lists CPU number and trimmed text. The join needs job, version and message number together,
  // because message numbers repeat between versions.
  const char* t = ZQSelIsOutput(key) ? "DisplayOptCkts" : "DisplayIptCkts";
  return ZQFormat("SELECT %s.CPUNo, RTRIM(Message) FROM  %s, Messages WHERE %s.JobId = %d AND %s.VersionNo = %d AND "
                  "%s.JobId = Messages.JobId AND %s.VersionNo = Messages.VersionNo  AND %s.CktNo = %i AND %s.MsgNo = "
                  "Messages.MsgNo ORDER BY %s.CPUNo, Message",
                  t, t, t, jobID, t, versionNo, t, t, t, static_cast<int>(ZQSelCktNo(key)), t, t);
}

int CZQPgDevMsgCorrs::CompareRows(const CZQListModel& list, int rowA, int rowB) const {
  const uint32_t a = list.GetRow(rowA).data, b = list.GetRow(rowB).data;
  // The low 16 bits hold CPU and kind, with the CPU in the higher byte, so the CPU decides first.
  // Keys 0x000C0305 and 0x00070405 give 0x0305 - 0x0405 = -256, and the first row sorts ahead
  // although its message number is larger. Both operands fit in 16 bits, so the difference cannot
  // overflow.
  const int d = static_cast<int>(a & 0xFFFF) - static_cast<int>(b & 0xFFFF);
  if (d != 0) return d;
  // Both texts are trimmed so that trailing blanks do not keep equal messages from pairing.
  const int c = RightTrimmed(list.GetText(rowA, 4)).compare(RightTrimmed(list.GetText(rowB, 4)));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void CZQPgDevMsgCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  CZQListModel& list = List().Model();
  // Cleared before the early return below, so a page with nothing to offer ends up empty and does
  // not keep old rows.
  list.DeleteAllRows();
  const IZQCorrPageHost* host = GetPageHost();
  const bool output = ZQIsOutputKind(GetKind());
  // Without a page host the common type counts as 0, and an input page then offers nothing.
  const int common = host ? host->GetCommonProcessType() : 0;
  if (!output && common == 0) return;  // input circuits of different types share no message
  std::string filter = ZQFormat("MsgType = %i", output ? 1 : 0);
  // The excluded CPUs come as comma separated numbers and go straight into the filter: "3,4" gives
  // "MsgType = 0 AND CPUNo NOT IN ( 3,4 )" for input circuits. An empty list must add no
  // condition, because "NOT IN ( )" is not valid SQL.
  const std::string excluded = host ? host->GetExclusionList(GetKind()) : std::string();
  ZQTrace("CZQPgDevMsgCorrs::RefreshAvail: %s sExclCPUs=%s\n", GetCaption().c_str(), excluded.c_str());
  if (!excluded.empty()) filter += " AND CPUNo NOT IN ( " + excluded + " )";
  const SZQJobVersionKey open = OpenJob();
  // Sets the job that FillIptRow uses for each row inserted below.
  SelectJob(open);
  for (const auto& m : ZQPageRows(ZQFormat("SELECT MsgNo, CPUNo FROM Messages WHERE JobID = %d AND VersionNo = %d AND "
                                           "%s ORDER BY MsgNo",
                                           open.jobID, open.versionNo, filter.c_str()))) {
    const int msgNo = static_cast<int>(m[0].AsInt());
    if (!output) {
      // A message serves input circuits of one type: that of its first circuit.
      const auto first = ZQPageRows(ZQFormat("SELECT CktNo FROM DisplayIptCkts WHERE JobID = %d AND VersionNo = %d "
                                             "AND MsgNo = %d ORDER BY CktNo",
                                             open.jobID, open.versionNo, msgNo));
      // A message without circuits is open to any type. If the type of its first circuit cannot be
      // found, the result -1 differs from the common type and the message is left out.
      if (!first.empty() && InputCircuitType(open, static_cast<int>(first[0][0].AsInt())) != common) continue;
    }
    const uint32_t key = MessageKey(msgNo, static_cast<int>(m[1].AsInt()), GetKind());
    FillIptRow(list.InsertRow(list.GetRowCount(), key, std::vector<std::string>(5)), key);
  }
  list.SortByColumn(-1, list.IsDescending());
}

bool CZQPgDevMsgCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) {
  if (GetHost() && GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return false;
  }
  // Returns true without writing: after a refusal the remaining items count as handled, and no
  // second error is raised for them.
  if (RefusedBefore(*this)) return true;
  const SZQJobVersionKey open = OpenJob();
  try {
    // One transaction covers all selected circuits, so the message goes to all of them or to none.
    // Items and the list change only after the commit and so never show an assignment that failed.
    theApp.BeginTrans();
    AssignMessage(*this, ZQIsOutputKind(ZQRowKind(key)), open, static_cast<int>((key >> 8) & 0xFF),
                  CircuitsOf(selection), static_cast<int>(ZQRowNumber(key)));
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
  // The key is entered once even if it is added again. With show off, Items still gets the key and
  // only the visible row is left out.
  if (!selection.empty() && std::find(Items().begin(), Items().end(), key) == Items().end()) {
    Items().push_back(key);
    if (show) {
      SelectJob(open);
      CZQListModel& list = List().Model();
      FillIptRow(list.InsertRow(list.GetRowCount(), key, std::vector<std::string>(5)), key);
    }
  }
  return true;
}

bool CZQPgDevMsgCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  ZQTrace("CZQPgDevMsgCorrs::DeleteCorrs %s from %d Msg\n", GetCaption().c_str(), static_cast<int>(selection.size()));
  const SZQJobVersionKey open = OpenJob();
  CZQListModel& list = List().Model();
  // Each selected message has its own transaction. If the third of five fails, the first two stay
  // deleted and are already gone from Items and the list, while the last two are not tried.
  for (uint32_t key : list.GetSelectedItemData()) {
    if (ZQIsOutputKind(ZQRowKind(key)) != ZQIsOutputKind(GetKind())) {
      ZQVERIFY_FAILED();
      continue;
    }
    try {
      theApp.BeginTrans();
      // The message number is passed along here, so a circuit that meanwhile shows another message
      // on that CPU counts as gone and its row is not deleted.
      UnassignMessage(ZQIsOutputKind(GetKind()), open, static_cast<int>((key >> 8) & 0xFF), CircuitsOf(selection),
                      static_cast<int>(ZQRowNumber(key)));
      theApp.CommitTrans();
    } catch (const CZQError& e) {
      return WriteFailed(e);
    }
    Items().erase(std::remove(Items().begin(), Items().end(), key), Items().end());
    // The row is looked up by key each time, because deleting a row shifts the indexes of those
    // below it.
    const int row = list.FindItemData(key);
    if (row >= 0) list.DeleteRow(row);
  }
  list.SelectItem(-1, true);
  return true;
}

// Gives the CPUs of the listed messages, not the message numbers: a CPU that already shows a
// message for the circuits can take no second one. Keys for CPUs 3 and 4 give "3,4"; no items give
// an empty string.
std::string CZQPgDevMsgCorrs::GetExcludeList() {
  std::string text;
  for (uint32_t key : Items()) text += ZQFormat("%d,", static_cast<int>((key >> 8) & 0xFF));
  if (!text.empty()) text.pop_back();
  return text;
}

// ---- the circuits of a message ----

namespace {

// The message of a selection key: its number, CPU and side.
struct SMessage {
  int msgNo;
  int cpuNo;
  bool output;
};

// Message type 1 means the output side. Any other value than 0 or 1 is reported but still goes on
// as an input message.
SMessage MessageOf(uint32_t key) {
  const SZQMessageItem item = ZQDecodeMessageItem(key);
  if (item.msgType != 0 && item.msgType != 1) ZQVERIFY_FAILED();
  return {static_cast<int>(item.msgNo), static_cast<int>(item.cpu), item.msgType == 1};
}

}  // namespace

CZQPgMsgDevCorrs::CZQPgMsgDevCorrs(CZQPgParent* host, uint8_t type, unsigned caption)
    : CZQPgDeviceCorrs(host, type, caption, ZQ_KIND_INPUT_CKTS) {}

// The page works for exactly one message, unlike the message page, so there is nothing to merge
// and the circuits go straight into the list chosen by compared. The query returns circuits of all
// types; HasCircuit then keeps those that belong to this page.
bool CZQPgMsgDevCorrs::ShowCorrs(const std::vector<uint32_t>& selection, const SZQJobVersionKey& job, bool compared) {
  ZQTrace("CZQPgMsgDevCorrs::ShowCorrs %s for %d Ckts\n", GetCaption().c_str(), static_cast<int>(selection.size()));
  if (selection.size() != 1) {
    ZQVERIFY_FAILED();
    return false;
  }
  const SMessage m = MessageOf(selection.front());
  std::vector<uint32_t>& to = compared ? ComparedItems() : Items();
  for (const auto& row : ZQPageRows(ZQFormat("SELECT CktNo FROM %s WHERE JobID = %d AND VersionNo = %d AND CPUNo = %d "
                                             "AND MsgNo = %i ORDER BY CktNo",
                                             m.output ? "DisplayOptCkts" : "DisplayIptCkts", job.jobID,
                                             job.versionNo, m.cpuNo, m.msgNo))) {
    // The cast keeps the number within 16 bits: a CktNo read as -25536 becomes 40000 before it
    // goes into the key.
    const uint32_t ckt = static_cast<uint16_t>(row[0].AsInt());
    if (HasCircuit(ckt)) to.push_back(CircuitKey(ckt));
  }
  return true;
}

// Counts through the circuit table and SYSProcTypes, because the display tables do not hold the
// circuit type and the count must cover this page's type only. An unknown message type yields an
// empty string instead of a statement.
std::string CZQPgMsgDevCorrs::GetCountSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const SZQMessageItem item = ZQDecodeMessageItem(key);
  const int type = static_cast<int>(item.msgType);
  if (type != 0 && type != 1) {
    ZQVERIFY_FAILED();
    return std::string();
  }
  const char* d = type == 1 ? "DisplayOptCkts" : "DisplayIptCkts";
  const char* c = type == 1 ? "OutputCircuits" : "InputCircuits";
  return ZQFormat("SELECT COUNT(*) FROM  %s,%s,SYSProcTypes WHERE %s.JobId = %d AND %s.VersionNo = %d AND %s.JobId = "
                  "%s.JobId AND %s.VersionNo = %s.VersionNo AND %s.MsgNo = %i AND %s.CktNo = %s.CktNo AND "
                  "%s.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i",
                  d, c, d, jobID, d, versionNo, d, c, d, c, d, static_cast<int>(item.msgNo), d, c, c, GetType());
}

// Uses the same joins and type condition as GetCountSQL, so a change to one belongs in the other
// too. The rows are loop and device address, sorted by both.
std::string CZQPgMsgDevCorrs::GetListSQL(int16_t jobID, int16_t versionNo, uint32_t key) {
  const SZQMessageItem item = ZQDecodeMessageItem(key);
  const int type = static_cast<int>(item.msgType);
  if (type != 0 && type != 1) {
    ZQVERIFY_FAILED();
    return std::string();
  }
  const char* d = type == 1 ? "DisplayOptCkts" : "DisplayIptCkts";
  const char* c = type == 1 ? "OutputCircuits" : "InputCircuits";
  return ZQFormat("SELECT %s.LoopNo, %s.DevAddr FROM  %s,%s,SYSProcTypes WHERE %s.JobId = %d AND %s.VersionNo = %d "
                  "AND %s.JobId = %s.JobId AND %s.VersionNo = %s.VersionNo AND %s.MsgNo = %i AND %s.CktNo = %s.CktNo "
                  "AND %s.ProcessType = SYSProcTypes.ProcessType AND SYSProcTypes.LedCktType = %i ORDER BY %s.LoopNo, "
                  "%s.DevAddr ",
                  c, c, d, c, d, jobID, d, versionNo, d, c, d, c, d, static_cast<int>(item.msgNo), d, c, c, GetType(),
                  c, c);
}

void CZQPgMsgDevCorrs::RefreshList() {
  if (!GetHost() || !GetHost()->IsAddDialog()) {
    ZQVERIFY_FAILED();
    return;
  }
  CZQListModel& list = List().Model();
  list.DeleteAllRows();
  const SZQJobVersionKey open = OpenJob();
  const int cpuNo = DialogMessageCPU();
  const bool output = IsOutputPage();
  std::string filter = GetCircuitFilter();
  // Only input circuits are bound to one type per message; output pages skip this check.
  if (!output) {
    const IZQCorrPageHost* host = GetPageHost();
    const std::string listed = host ? host->GetExclusionList(GetKind()) : std::string();
    ZQTrace("Ckts already correlated to this Message %s\n", listed.c_str());
    // A message serves input circuits of one type: that of its circuits.
    if (!listed.empty()) {
      // The list is text such as "12,15", and atoi stops at the comma, so circuit 12 decides. If
      // its type differs from the page's, the list stays empty. An unknown type (-1) does not
      // restrict the page.
      const int type = InputCircuitType(open, std::atoi(listed.c_str()));
      if (type >= 0 && type != GetType()) return;
    }
  }
  // Collects each circuit that shows some message on this CPU, not just the selected one, since
  // AssignMessage would refuse it with error 338. Circuits 12 and 15 extend the filter by "AND
  // CktNo NOT IN ( 12,15 )"; when none are taken, the filter stays as it is.
  std::string taken;
  for (const auto& row : ZQPageRows(ZQFormat("SELECT CktNo FROM %s WHERE JobID = %d AND VersionNo = %d AND CPUNo = %d "
                                             "ORDER BY CktNo",
                                             output ? "DisplayOptCkts" : "DisplayIptCkts", open.jobID, open.versionNo,
                                             cpuNo)))
    taken += ZQFormat("%d,", static_cast<int>(row[0].AsInt()));
  ZQTrace("CZQPgMsgDevCorrs::RefreshList: %s sExclCkts=%s\n", GetCaption().c_str(), taken.c_str());
  if (!taken.empty()) {
    taken.pop_back();
    filter += " AND CktNo NOT IN ( " + taken + " )";
  }
  SelectJob(open);
  if (output) {
    CSetOutputCircuitsSYS& set = OutputCircuits();
    for (set.OpenVersion(open.jobID, open.versionNo, "OutputCircuits.LoopNo, DevAddr", filter); !set.IsEOF();
         set.MoveNext()) {
      const uint32_t key = CircuitKey(static_cast<uint16_t>(set.m_CktNo));
      FillOptRow(list.InsertRow(list.GetRowCount(), key, std::vector<std::string>(ColCount)), key);
    }
  } else {
    CSetInputCircuitsSYS& set = InputCircuits();
    for (set.OpenVersion(open.jobID, open.versionNo, "InputCircuits.LoopNo, DevAddr", filter); !set.IsEOF();
         set.MoveNext()) {
      const uint32_t key = CircuitKey(static_cast<uint16_t>(set.m_CktNo));
      FillIptRow(list.InsertRow(list.GetRowCount(), key, std::vector<std::string>(ColCount)), key);
    }
  }
  list.SortByColumn(-1, list.IsDescending());
}

// The roles are swapped against the message page: the selection holds the message and key names
// the circuit to add. CPU and message number therefore come from the selection, and the side comes
// from the key's kind.
bool CZQPgMsgDevCorrs::AddCorr(const std::vector<uint32_t>& selection, uint32_t key, bool show) {
  if ((GetHost() && GetHost()->IsAddDialog()) || selection.size() != 1) {
    ZQVERIFY_FAILED();
    return false;
  }
  if (RefusedBefore(*this)) return true;
  const SMessage m = MessageOf(selection.front());
  const SZQJobVersionKey open = OpenJob();
  try {
    theApp.BeginTrans();
    AssignMessage(*this, ZQIsOutputKind(ZQRowKind(key)), open, m.cpuNo, {static_cast<int>(ZQRowNumber(key))},
                  m.msgNo);
    theApp.CommitTrans();
  } catch (const CZQError& e) {
    return WriteFailed(e);
  }
  // Reached only after the commit; a circuit already in Items gets no second entry or row.
  if (std::find(Items().begin(), Items().end(), key) == Items().end()) {
    Items().push_back(key);
    if (show) {
      SelectJob(open);
      AppendKeyRow(key);
    }
  }
  return true;
}

bool CZQPgMsgDevCorrs::DeleteCorrs(const std::vector<uint32_t>& selection) {
  ZQTrace("CZQPgMsgDevCorrs::DeleteCorrs %s from %d Msg\n", GetCaption().c_str(), static_cast<int>(selection.size()));
  if (selection.size() != 1) {
    ZQVERIFY_FAILED();
    return false;
  }
  const SMessage m = MessageOf(selection.front());
  const SZQJobVersionKey open = OpenJob();
  // The deletion of one circuit is handed over as a callback, with message and job fixed
  // beforehand. Passing -1 for the message number finds the row by CPU and circuit alone.
  return DeleteSelectedRows(selection, [&](uint32_t key) {
    UnassignMessage(ZQIsOutputKind(ZQRowKind(key)), open, m.cpuNo, {static_cast<int>(ZQRowNumber(key))}, -1);
  });
}

// A side of 1 in the page definition makes the page for output circuits; any other value makes the
// input page.
std::unique_ptr<CZQPgBase> ZQMakePgDevMsgCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgDevMsgCorrs>(host, def.caption, def.side == 1);
}

std::unique_ptr<CZQPgBase> ZQMakePgMsgDevCorrs(CZQPgParent* host, const SZQPageDef& def) {
  return std::make_unique<CZQPgMsgDevCorrs>(host, def.type, def.caption);
}
