/*
 * Shows one CPU's messages as two editable lines and carries edits and deletions to the database.
 * Filling, adding and the refresh after a deletion share SetMessageRow, which turns the current
 * record into cells and a key held as row data. Later commands decode the message number from that
 * key and look the record up again, because it may have gone in the meantime. Text is split into
 * lines for display and joined again for storing and for comparing versions.
 */
#include "views/ZQVwCustomMessages.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQFields.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetMessages.h"
#include "database/recordsets/ZQShownGate.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/dao/DaoTransaction.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQDeleteProgress.h"
#include "views/ZQTagLines.h"

namespace {

const ListColumnInfo kColumns[] = {
    {577, 0, 40, 10},  // "Type"
    {578, 1, 0, 0},    // "ID", hidden
    {350, 1, 0, 0},    // "CPU", hidden
    {550, 0, 90, 20},  // "Tag (Line1)"
    {551, 0, 90, 20},  // "Tag (Line2)"
};
const CellEditInfo kEdits[] = {
    {ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellText, 20}, {ZQCellText, 20},
};

// Positions in kColumns and kEdits; these two columns are the editable ones and the ones joined
// into a message.
constexpr int kLine1 = 3;
constexpr int kLine2 = 4;

CZQVwCustomMessages::AddDialog& AddDialogRunner() {
  // Built on first use, so SetAddDialog can be called before other statics of this unit are
  // needed. The one runner serves all views of this class.
  static CZQVwCustomMessages::AddDialog run;
  return run;
}

}  // namespace

CZQVwCustomMessages::CZQVwCustomMessages() : CZQVwPartList(32) {}

const ListColumnInfo* CZQVwCustomMessages::GetColumns() const { return kColumns; }
const CellEditInfo* CZQVwCustomMessages::GetEditInfo() const { return kEdits; }

void CZQVwCustomMessages::SetAddDialog(AddDialog run) { AddDialogRunner() = std::move(run); }

// The CPU number falls back to 0 without a node, so the node must be set before the list is
// filled.
uint8_t CZQVwCustomMessages::CpuNo() const { return GetNode() ? GetNode()->GetCPUNo() : 0; }

std::string CZQVwCustomMessages::JoinLines(const std::string& line1, const std::string& line2) {
  return ZQMessageText(line1, line2);
}

std::pair<std::string, std::string> CZQVwCustomMessages::SplitLines(const std::string& message) {
  return ZQSplitTagLines(message);
}

// Needs an existing row; callers that add a message insert an empty one with data 0 first. After
// false the row number is no longer valid for this message. The key's CPU comes from the node, not
// the record, so the set must be opened for that CPU.
bool CZQVwCustomMessages::SetMessageRow(int row, const CSetMessages& m) {
  const auto key = ZQEncodeMessageItem({CpuNo(), static_cast<uint32_t>(m.m_MsgType), static_cast<uint32_t>(m.m_MsgNo)});
  CZQListModel& list = List();
  if (!key) {
    // A message whose numbers no item key holds (another release or a
    // damaged file stored them) has no row: no command may act on it by a
    // key that names another message.
    theApp.Trace("CZQVwCustomMessages: message %i of type %i left out\n", m.m_MsgNo, m.m_MsgType);
    list.DeleteRow(row);
    return false;
  }
  list.GetRow(row).data = *key;
  const auto [line1, line2] = SplitLines(m.m_Message);
  list.SetText(row, 0, ZQLoadField(505, m.m_MsgType));
  list.SetText(row, 1, std::to_string(m.m_MsgNo));
  list.SetText(row, 2, std::to_string(CpuNo()));
  list.SetText(row, kLine1, line1);
  list.SetText(row, kLine2, line2);
  return true;
}

void CZQVwCustomMessages::AddVersionRows(const SZQJobVersionKey& version, int image) {
  CSetMessages messages;
  // The compared version is read with the CPU number of this view's own node too.
  if (!messages.OpenCPU(version.jobID, version.versionNo, CpuNo(), "MsgNo")) return;
  for (; !messages.IsEOF(); messages.MoveNext())
    SetMessageRow(List().InsertRow(-1, 0, std::vector<std::string>(5), image), messages);
}

void CZQVwCustomMessages::SortRows() {
  // Type, line 1, line 2, then the number; in differences mode rows of equal
  // text stay together whatever their numbers, the open job's first.
  const bool pairing = IsDiffMode() && GetNode() && GetNode()->GetPartner();
  // With equal text, open messages 3 and 9 and compared message 5 would sort as 3, 5, 9 by number,
  // splitting the open job's rows. The -1 leaves the number out while pairing.
  const int keys[4] = {0, kLine1, kLine2, pairing ? -1 : 1};
  List().Sort(keys, false);
}

void CZQVwCustomMessages::InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) {
  const int none[4] = {-1, -1, -1, -1};
  List().Sort(none, false);
  CZQVwPartList::InitView(pane, progress);
}

int CZQVwCustomMessages::CompareKeys(uint32_t a, uint32_t b) const {
  // Keys hold CPU, type and number but no text, so the text is fetched from the rows, which must
  // still be in the list. The type takes no part in the comparison.
  const CZQListModel& list = List();
  const int rowA = list.FindCompareItem(a, 1);
  const int rowB = list.FindCompareItem(b, 0);
  // A key without a row must not give 0, which would count as a pair.
  if (rowA < 0 || rowB < 0) return rowA < 0 ? -1 : 1;
  const std::string textA = JoinLines(list.GetText(rowA, kLine1), list.GetText(rowA, kLine2));
  const std::string textB = JoinLines(list.GetText(rowB, kLine1), list.GetText(rowB, kLine2));
  return textA.compare(textB) < 0 ? -1 : textA == textB ? 0 : 1;
}

bool CZQVwCustomMessages::IsPrintedWithCorrs(int report, uint32_t key) const {
  switch (ZQDecodeMessageItem(key).msgType) {
    case 1: return report == ZQCorrReport::OutputsWithInputs;
    case 0: return report == ZQCorrReport::InputsWithOutputs;
    default: return false;  // manual control
  }
}

// The base class is asked only when exactly one message is selected.
bool CZQVwCustomMessages::CanAddCorrs() const { return SelectedKeys().size() == 1 && CZQVwPartList::CanAddCorrs(); }

void CZQVwCustomMessages::AddMessageItem(int32_t msgNo) {
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetMessages messages;
  // The message added goes in its row; one another program deleted as soon
  // as it was added has none.
  if (!messages.OpenCPU(open.jobID, open.versionNo, CpuNo(), "MsgNo") || !messages.FindFirstInt("MsgNo", msgNo)) return;
  LockRedraw(true);
  const int row = List().InsertRow(-1, 0, std::vector<std::string>(5));
  if (!SetMessageRow(row, messages)) {
    LockRedraw(false);
    return;
  }
  // Sorting moves rows, so the new one is found again by its key, not by its old index.
  const uint32_t key = List().GetRow(row).data;
  SortRows();
  SelectOnly(List().FindItemData(key));
  LockRedraw(false);
}

void CZQVwCustomMessages::AddItems() {
  IZQNodeDocument* doc = GetDocument();
  if (!doc || !doc->CheckEditable()) return;
  if (AddDialogRunner()) AddDialogRunner()(*this, CpuNo());
}

void CZQVwCustomMessages::DeleteItems() {
  IZQNodeDocument* doc = GetDocument();
  auto* node = dynamic_cast<CZQNodeCustomMessages*>(GetNode());
  if (!doc || !node || !doc->CheckEditable()) return;
  if (theApp.MessageBoxId(799, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return;
  // Taken before anything is deleted, as the keys are needed again for the clipboard check below.
  const std::vector<uint32_t> keys = SelectedKeys();
  // Several messages: a progress window whose Cancel undoes the whole delete.
  std::unique_ptr<CZQDlgAbort> progress = ZQDeleteProgress(keys.size(), GetProgressParent());
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    // Messages go one at a time so that the window can advance and Cancel is noticed between them.
    // The single Commit follows the loop: if the third of five fails, the first two are not
    // committed either.
    for (uint32_t key : keys) {
      node->DeleteMessages({key});
      if (progress) {
        progress->Step();
        progress->CheckCancel();
      }
    }
    trans.Commit();
  } catch (const CZQError& e) {
    // The progress window closes before the error is shown. The early return leaves rows and
    // selection as they were.
    progress.reset();
    e.ReportError();
    return;
  }
  progress.reset();
  // Copied keys of deleted messages can no longer be pasted.
  if (IZQClipboard* clipboard = doc->GetClipboard();
      clipboard && CZQOleDataSource::GetClipboardSourceNode(*clipboard) == node) {
    std::vector<uint32_t> copied;
    try {
      CZQOleDataSource::ReadClipboard(*clipboard, ZQ_CF_CUSTOM_MESSAGES, copied);
    } catch (const CZQError&) {
      copied.clear();  // already marked
    }
    // One deleted message among the copied ones is enough to mark the whole clipboard source.
    for (uint32_t key : copied)
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
        CZQOleDataSource::SetDataSourceDeleted(*clipboard, node);
        break;
      }
  }
  // The rows of messages that remain are kept, the others go.
  const int first = std::max(0, FirstSelectedRow());
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  CSetMessages messages;
  // If the set cannot be opened, this is false and the loop below removes all rows.
  const bool any = messages.OpenCPU(open.jobID, open.versionNo, CpuNo(), "MsgNo");
  LockRedraw(true);
  // Runs from the bottom up, because deleting a row shifts those after it; the rows still to visit
  // keep their numbers. SetMessageRow may delete its row as well.
  for (int row = List().GetRowCount() - 1; row >= 0; --row) {
    const auto msgNo = static_cast<int>(ZQDecodeMessageItem(List().GetRow(row).data).msgNo);
    if (any && messages.FindFirstInt("MsgNo", msgNo))
      SetMessageRow(row, messages);
    else
      List().DeleteRow(row);
  }
  LockRedraw(false);
  if (List().GetRowCount() == 0) {
    if (GetCorrsPane()) GetCorrsPane()->RemoveAllPages();
  } else {
    // The selection stays near the deleted rows: removing rows 3 and 4 of five leaves three rows,
    // so the smaller of 3 and 2 selects row 2.
    SelectOnly(std::min(first, List().GetRowCount() - 1));
  }
}

bool CZQVwCustomMessages::UpdateItemData(int item, int column, int, const std::string& text) {
  if ((column != kLine1 && column != kLine2) || item < 0 || item >= List().GetRowCount()) {
    ZQVERIFY_FAILED();
    return false;
  }
  const SZQJobVersionKey open = CZQNodeBase::OpenVersion();
  const auto msgNo = static_cast<int>(ZQDecodeMessageItem(List().GetRow(item).data).msgNo);
  try {
    CSetMessages messages;
    // A message another program deleted since the list showed it.
    if (!messages.OpenVersion(open.jobID, open.versionNo) || !messages.FindFirstInt("MsgNo", msgNo))
      throw CZQShownGate::Refusal(ZQFormat("Message %d", msgNo));
    // A line longer than its half of the message, or with a character the
    // panel cannot show, would move or spoil the other line: refused.
    ZQCheckTagLine(text);
    // Starts after the lookup and the line check, so a refused edit opens no transaction.
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    // Both lines are stored as one text, so the line not being edited is taken from its cell and
    // joined with the new one.
    const std::string line1 = column == kLine1 ? text : List().GetText(item, kLine1);
    const std::string line2 = column == kLine2 ? text : List().GetText(item, kLine2);
    const std::string message = JoinLines(line1, line2);
    // Clearing one line is allowed while the other has text. The throw skips Commit and reaches
    // the user through the same report as a database error.
    if (message.empty()) throw CZQError(kZQErrMessageTextRequired, "", "");
    messages.Edit();
    messages.m_Message = message;
    messages.Update();
    trans.Commit();
    return true;
  } catch (const CZQError& e) {
    ReportStoreError(e);
    return false;
  }
}

std::unique_ptr<CZQVwBase> ZQMakeVwCustomMessages(CZQNodeBase& node) {
  auto view = std::make_unique<CZQVwCustomMessages>();
  // Set at once because the CPU number, and with it the choice of messages, is read from the node.
  view->SetNode(&node);
  return view;
}
