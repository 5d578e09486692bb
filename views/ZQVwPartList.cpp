/*
 * Fills a part list, keeps its selection through refills and passes the selection to the
 * correlations pane. A subclass supplies the rows through AddVersionRows; FillList calls it once,
 * or twice in differences mode when the node has a partner, and then merges the two sets into
 * pairs. The image the merge leaves on a row later tells SelectChanged which version or versions
 * the pane has to show. Deletes run in one transaction and end in a refill, so row numbers must
 * not be kept across them, while keys may be looked up again.
 */
#include "views/ZQVwPartList.h"

#include <algorithm>

#include "core/ZQConfigApp.h"
#include "core/ZQPanelText.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdIds.h"
#include "views/ZQCorrsPane.h"

CZQVwPartList::CZQVwPartList(int kind) : m_nKind(kind) {}

// The pane and the progress window have to be set before the fill, because CompareDetails uses
// both when the merge compares pairs.
void CZQVwPartList::InitView(IZQCorrsPane* pane, CZQDlgAbort* progress) {
  SetCorrsPane(pane);
  NoteShown();
  m_pProgress = progress;
  FillList();
  SelectOnly(0);
}

SZQJobVersionKey CZQVwPartList::NodeVersion() const {
  return GetNode() ? GetNode()->GetJobInfo() : CZQNodeBase::OpenVersion();
}

void CZQVwPartList::SortRows() { List().SortByColumn(0, false); }

void CZQVwPartList::FillList() {
  // One read transaction for the whole fill: a loop of many multi-point
  // devices reads each point's primary, and each read alone would take and
  // give back the database's lock.
  CDaoTransactionOf<CZQConfigApp> reading(theApp, kDaoReadsOnly);
  LockRedraw(true);
  SetCompareFill(false);
  List().DeleteAllRows();
  CZQNodeBase* node = GetNode();
  IZQNodeDocument* doc = GetDocument();
  if (!IsDiffMode()) {
    // Outside differences mode the rows carry no compare image.
    AddVersionRows(NodeVersion(), ZQImgNone);
    SortRows();
  } else if (!node || node->IsSecondary()) {
    // A part of the compared job that the open job lacks.
    AddVersionRows(NodeVersion(), ZQImgAdded);
    SortRows();
  } else {
    // Rows of the open version start as deleted and those of the partner as added; the merge then
    // pairs them. Without a partner they stay marked as deleted.
    AddVersionRows(NodeVersion(), ZQImgDeleted);
    if (node->GetPartner()) {
      SetCompareFill(true);
      AddVersionRows(doc->GetJobVersion(true), ZQImgAdded);
      // The merge works on sorted rows, so sorting and the ordering of ties come first.
      SortRows();
      OrderTiesForMerge();
      const bool differs = List().MergeCompareItems(*this, doc->ShowIdenticalItems(), doc->ShowModifiedItems(),
                                                    doc->ShowComparedOnlyItems(), doc->ShowOpenOnlyItems());
      // The count is just a flag, 0 or 1. Without a pane CompareDetails reports no difference, so
      // the result would not cover correlations and is not noted.
      if (GetCorrsPane()) node->SetDiffCount(differs ? 1 : 0);
    } else {
      SortRows();
    }
  }
  LockRedraw(false);
  reading.Commit();
}

void CZQVwPartList::OnUpdate(long hint) {
  if (hint == ZQ_HINT_NODE_CHANGED) RefillAndReselect();
}

// Keys are collected before the fill, which deletes the rows. If the list held keys 1, 2, 3 and
// now holds 1 to 4, the row of key 4 is selected.
void CZQVwPartList::RefillAndReselect() {
  std::vector<uint32_t> before;
  for (int row = 0; row < List().GetRowCount(); ++row) before.push_back(List().GetRow(row).data);
  const std::vector<uint32_t> selected = SelectedKeys();
  FillList();
  // binary_search below needs the keys in order.
  std::sort(before.begin(), before.end());
  auto selectWhere = [this](auto&& wanted) {
    bool any = false;
    for (int row = 0; row < List().GetRowCount(); ++row) {
      if (!wanted(List().GetRow(row).data)) continue;
      // The first match replaces the selection and later matches extend it.
      List().SelectItem(row, !any);
      any = true;
    }
    return any;
  };
  // The rows a paste (or any other change) brought are selected; else the
  // rows that were selected; else the first one. The pane follows.
  const bool chosen =
      selectWhere([&](uint32_t key) {
        // For a list that was empty before, every row would count as new; the test on before skips
        // this step, so that the first row is chosen instead.
        return !before.empty() && !std::binary_search(before.begin(), before.end(), key);
      }) ||
      selectWhere([&](uint32_t key) { return std::find(selected.begin(), selected.end(), key) != selected.end(); });
  if (!chosen && List().GetRowCount() > 0) List().SelectItem(0, true);
  LockRedraw(false);
  if (List().GetRowCount() == 0) {
    if (GetCorrsPane()) GetCorrsPane()->RemoveAllPages();
    return;
  }
  SelectChanged();
}

// An empty selection leaves the pane as it is. For a changed pair the pane gets two keys, the open
// version's first, whichever of the two rows is selected.
void CZQVwPartList::SelectChanged() {
  if (const char* trace = SelectTrace()) theApp.Trace("%s", trace);
  std::vector<uint32_t> keys = SelectedKeys();
  IZQCorrsPane* pane = GetCorrsPane();
  if (!pane || keys.empty()) return;
  int mode = ZQCorrsMode::Open;
  if (IsDiffMode()) {
    // Differences mode keeps one row selected: its image decides.
    const int row = FirstSelectedRow();
    const CZQListModel& list = List();
    switch (row < 0 ? ZQImgNone : list.GetRow(row).image) {
      case ZQImgAdded: mode = ZQCorrsMode::Compared; break;
      case ZQImgDeleted: mode = ZQCorrsMode::OpenMarked; break;
      case ZQImgDetails:
        // One row stands for both versions here, so the second key has to be looked up.
        keys = {keys.front(), DetailsPartnerKey(keys.front())};
        mode = ZQCorrsMode::Both;
        break;
      case ZQImgChanged:
        // The partner of a changed row is the next row: selecting row 4 or row 5 of such a pair
        // sends the keys of rows 4 and 5. At the end of the list the single key goes out in mode
        // Open.
        if (row + 1 < list.GetRowCount()) {
          keys = {keys.front(), list.GetRow(row + 1).data};
          mode = ZQCorrsMode::Both;
        }
        break;
      case ZQImgChangedTo:
        if (row > 0) {
          keys = {list.GetRow(row - 1).data, list.GetRow(row).data};
          mode = ZQCorrsMode::Both;
        }
        break;
      default: break;
    }
  }
  pane->DisplayCorrs(m_nKind, keys, false, mode);
}

// The earlier progress text is put into the new line and set back afterwards, so that lines do not
// pile up from pair to pair. CompareCorrs returns true for equal correlations, hence the negation.
int CZQVwPartList::CompareDetails(uint32_t a, uint32_t b) const {
  IZQCorrsPane* pane = GetCorrsPane();
  if (!pane) return 0;
  std::string previous;
  const int progressId = CompareProgressId();
  if (m_pProgress && progressId >= 0) {
    m_pProgress->CheckCancel();
    m_pProgress->Step(0);
    previous = m_pProgress->GetText();
    m_pProgress->SetText(ZQFormat(ZQLoadString(progressId).c_str(), previous.c_str(), static_cast<int>(a)));
  }
  const bool differ = !pane->CompareCorrs(m_nKind, a, b);
  if (m_pProgress && progressId >= 0) m_pProgress->SetText(previous);
  return differ ? 1 : 0;
}

// Without a commit function there is no editor text to store and the view may close.
bool CZQVwPartList::CanClose() {
  if (!m_commitEdit || m_commitEdit()) return true;
  CZQError(kZQErrFieldValidation, "", "").ReportError();
  return false;
}

int CZQVwPartList::FirstSelectedRow() const {
  const std::vector<int> rows = List().GetSelectedRows();
  return rows.empty() ? -1 : rows.front();
}

void CZQVwPartList::SelectOnly(int row) {
  if (row < 0 || row >= List().GetRowCount()) return;
  List().SelectItem(row, true);
  LockRedraw(false);
}

// May throw, so code after the call is not certain to run; DeleteSelected then leaves without its
// Reselect.
void CZQVwPartList::ReportStoreError(const CZQError& e) {
  // Another program changed what the list showed: the command ends in the
  // refusal, and the window shows the job as it stands before it says so.
  if (e.GetCode() == ZQERR_CHANGED_ELSEWHERE) throw e;
  if (e.GetCode() != ZQERR_ABORTED) e.ReportError();
}

bool CZQVwPartList::AcceptLabel(const std::string& text, size_t limit) {
  switch (ZQFitPanelText(text, limit)) {
    case EZQTextFit::Fits: return true;
    case EZQTextFit::TooLong: theApp.MessageBox(ZQFormat("Max Length is %d chars!", static_cast<int>(limit)), ZQ_MB_OK); break;
    case EZQTextFit::NotShown: theApp.MessageBox(ZQNotShownMessage(text), ZQ_MB_OK); break;
  }
  return false;
}

void CZQVwPartList::DeleteSelected(const std::string& question,
                                   const std::function<void(const std::vector<uint32_t>&)>& erase) {
  IZQNodeDocument* doc = GetDocument();
  if (!doc || !doc->CheckEditable()) return;
  if (theApp.MessageBox(question, ZQ_MB_YESNO | ZQ_MB_ICONQUESTION) != ZQ_IDYES) return;
  const std::vector<uint32_t> keys = SelectedKeys();
  try {
    CDaoTransactionOf<CZQConfigApp> trans(theApp);
    erase(keys);
    trans.Commit();
  } catch (const CZQError& e) {
    ReportStoreError(e);
  }
  // The argument is worked out before Reselect refills, so it is the row position from before the
  // delete.
  Reselect(std::max(0, FirstSelectedRow()));
}

void CZQVwPartList::Reselect(int index) {
  FillList();
  const int count = List().GetRowCount();
  if (count == 0) {
    if (GetCorrsPane()) GetCorrsPane()->RemoveAllPages();
    return;
  }
  // When the last of five rows, index 4, is deleted, four remain and index 3 is selected.
  SelectOnly(index < count ? index : count - 1);
}
