/*
 * Gives the list views of a job node their shared behaviour: commands, delayed selection handling,
 * column storage, the test that rows still match the database, and printing. Everything works on
 * the model that List() returns. A user's change passes through a check that refills an off-screen
 * twin of the view and compares rows before anything is stored, copied or deleted. Correlation
 * reports take two passes that must follow one another: GetCorrsPageCount simulates the page
 * filling and records where each page starts, then PrintCorrsPage prints one page between two of
 * those starts. Both passes count lines by the same rules, so a change to one needs the same
 * change in the other.
 */
#include "views/ZQVwBaseList.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <set>
#include <typeinfo>
#include <utility>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQCopyMarks.h"
#include "jobmodel/ZQNodeBase.h"
#include "views/ZQNodeViewTable.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdIds.h"
#include "views/ZQCorrsPageRows.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQPrtRect.h"
#include "views/ZQViewWindow.h"

namespace {

// The fields of a page-start word of a correlation report.
constexpr uint32_t kMaxLayoutRow = 0xFFFF;
// The tab has four bits of the word and the line twelve, hence the limits 15 and 4095.
constexpr int kMaxLayoutTab = 15;
constexpr int kMaxLayoutLine = 0xFFF;
// A row heading takes up to five lines of a page.
constexpr int kMinCorrsLines = 6;

uint32_t Word(int row, int tab, int line) {
  return (static_cast<uint32_t>(row) << 16) | (static_cast<uint32_t>(tab) << 12) | static_cast<uint32_t>(line);
}

// Throws, so a count that meets a value the word cannot hold is abandoned rather than continued
// with a wrong page start.
[[noreturn]] void RefuseLayout(const char* what) {
  throw CZQError(ZQERR_INVALID_VALUE, "Correlation report", what);
}

}  // namespace

// Each command is registered with its action and its enable rule. Delete, Add and Add Correlations
// test the rule again when they run; Copy and Modify leave that to PutSelection and Modify, which
// return early by themselves.
CZQVwBaseList::CZQVwBaseList() : CZQVwBase(kZQListTemplate) {
  m_commands.On(
      ZQCmd::Copy, [this] { CopySelection(); },
      [this](CZQCmdUI& ui) { ui.Enable(GetCopyFormat() != 0 && HasSelection()); });
  m_commands.On(
      ZQCmd::DeleteItem,
      [this] {
        if (CanDelete() && HasSelection()) DeleteSelection();
      },
      [this](CZQCmdUI& ui) { ui.Enable(CanDelete() && HasSelection()); });
  m_commands.On(
      ZQCmd::ModifyItem, [this] { Modify(); },
      [this](CZQCmdUI& ui) { ui.Enable(GetEditInfo() != nullptr && HasSelection()); });
  m_commands.On(
      ZQCmd::AddItem,
      [this] {
        if (CanAdd()) AddItems();
      },
      [this](CZQCmdUI& ui) { ui.Enable(CanAdd()); });
  m_commands.On(
      ZQCmd::AddCorrelations,
      [this] {
        if (CanAddCorrs()) GetCorrsPane()->ShowCorrDlg();
      },
      [this](CZQCmdUI& ui) { ui.Enable(CanAddCorrs()); });
}

// The pane is tested first because the last call goes through it.
bool CZQVwBaseList::CanAddCorrs() const {
  return GetCorrsPane() && HasSelection() && GetCorrsPane()->IsSelectionValid();
}

CZQVwBaseList::~CZQVwBaseList() = default;

// The window's list wins over the view's own. The own model is made on first use and not in the
// constructor, because the column functions are pure virtual and a derived class has to exist
// before they can be called. Rows are not carried from one model to the other here.
CZQListModel& CZQVwBaseList::List() {
  if (m_pShown) return *m_pShown;
  if (!m_pOwn) m_pOwn = std::make_unique<CZQListModel>(GetColumns(), GetColumnCount(), GetClassName());
  return *m_pOwn;
}

// Without a document there is nothing to compare, so the answer is false.
bool CZQVwBaseList::IsDiffMode() {
  const IZQNodeDocument* doc = GetDocument();
  return doc && doc->IsDiffMode();
}

// Rows are refreshed only on unlocking, after the window has been released. Calls are not counted,
// so the first unlock already refreshes.
void CZQVwBaseList::LockRedraw(bool lock) {
  if (GetWindow()) GetWindow()->LockRedraw(lock);
  if (!lock && m_pListWindow) m_pListWindow->RefreshRows();
}

void CZQVwBaseList::InitView(IZQCorrsPane* pane, CZQDlgAbort*) {
  SetCorrsPane(pane);
  // Noted before the fill: a note made afterwards could cover a change that the rows were read too
  // early to contain.
  NoteShown();
  FillList();
}

void CZQVwBaseList::OnInitialUpdate() {
  CZQVwBase::OnInitialUpdate();
  m_bLayoutReady = true;
  if (m_pListWindow) {
    // The compare layout is set before the columns are initialised.
    if (IsDiffMode()) m_pListWindow->SetCompareLayout();
    m_pListWindow->InitColumns();
  } else {
    // Off screen: the saved widths and order count for printing too.
    List().LoadColumns(theApp.GetProfile());
    AdjustColumns();
  }
}

void CZQVwBaseList::OnItemChanged(bool nowSelectedOrFocused, bool wasNone) {
  // Only the step from neither selected nor focused to one of them counts, so deselecting a row
  // starts nothing.
  if (!nowSelectedOrFocused || !wasNone) return;
  if (GetWindow()) GetWindow()->StartTimer(kZQSelectTimer, kZQSelectDelay);
  m_nTimerId = kZQSelectTimer;
}

void CZQVwBaseList::OnTimer(int id) {
  if (id != kZQSelectTimer) return;
  // The timer is stopped and its id cleared before the reaction, which makes it fire once and lets
  // a selection change made during SelectChanged start it afresh.
  if (GetWindow()) GetWindow()->KillTimer(id);
  m_nTimerId = 0;
  SelectChanged();
}

std::vector<ZQMenuItem> CZQVwBaseList::PrepareContextMenu() {
  // The selection is shown now; the selection timer that the click on the
  // row started would show it once more while the menu is up, and the pane
  // below would build its pages again under the menu.
  if (m_nTimerId == kZQSelectTimer) {
    if (GetWindow()) GetWindow()->KillTimer(kZQSelectTimer);
    m_nTimerId = 0;
  }
  SelectChanged();
  return GetContextMenu();
}

void CZQVwBaseList::SaveColumns() {
  // Without this test List() would create a model just to save its untouched columns.
  if (m_pShown || m_pOwn) List().SaveColumns(theApp.GetProfile());
}

std::vector<uint32_t> CZQVwBaseList::SelectedKeys() const {
  // Asking for the selection must not create a model either; a view without one simply has no
  // selected keys.
  return m_pShown || m_pOwn ? List().GetSelectedItemData() : std::vector<uint32_t>{};
}

bool CZQVwBaseList::HasSelection() const { return !SelectedKeys().empty(); }

void CZQVwBaseList::CopySelection() {
  IZQNodeDocument* doc = GetDocument();
  if (doc && doc->GetClipboard()) PutSelection(*doc->GetClipboard());
}

bool CZQVwBaseList::PutSelection(IZQClipboard& target) {
  const int format = GetCopyFormat();
  if (format == 0 || !HasSelection()) return false;
  // The marks are taken of what the rows hold now: that must be what the
  // user saw (of rows the view showed from an open job database).
  if (GetShown().mark.openSerial != 0) CheckShownNow();
  // The keys are collected after the check, so a refusal leaves the target with what it held.
  const std::vector<uint32_t> keys = SelectedKeys();
  return target.SetData(static_cast<uint32_t>(format), ZQItemsData(static_cast<uint32_t>(format), keys, GetNode()));
}

void CZQVwBaseList::Modify() {
  if (!GetEditInfo() || !HasSelection()) return;
  IZQNodeDocument* doc = GetDocument();
  if (!doc || !doc->CheckEditable()) return;
  if (GetWindow()) GetWindow()->EditItem(-1);
}

bool CZQVwBaseList::IsItemEditable(int item, int column) {
  const CellEditInfo* edit = GetEditInfo();
  // The column range is tested before the edit table is indexed with it.
  if (!edit || column < 0 || column >= GetColumnCount() || edit[column].kind == ZQCellNone) return false;
  const int width = m_pListWindow ? m_pListWindow->GetCellWidth(item, column) : List().GetWidth(column);
  // A column this narrow counts as not editable: width 4 is refused, width 5 passes.
  if (width <= 4) return false;
  IZQNodeDocument* doc = GetDocument();
  return doc && doc->CheckEditable();
}

bool CZQVwBaseList::IsJobLocked() {
  const IZQNodeDocument* doc = GetDocument();
  return !doc || doc->IsLocked();
}

ZQRowCorrs CZQVwBaseList::CorrsOfRow(int row) const {
  ZQRowCorrs out;
  const CZQListModel& list = List();
  // A row outside the list yields show = false, which callers treat as nothing to display.
  if (row < 0 || row >= list.GetRowCount()) return out;
  const ZQListRow& r = list.GetRow(row);
  const uint32_t key = r.data;
  if (!IsDiffMode()) return {true, ZQCorrsMode::Open, {key}};
  switch (r.image) {
    case ZQImgNone:
    case ZQImgCheck: return {true, ZQCorrsMode::Open, {key}};
    case ZQImgAdded: return {true, ZQCorrsMode::Compared, {key}};
    case ZQImgDeleted: return {true, ZQCorrsMode::OpenMarked, {key}};
    // One row stands for both versions here, so the second key is looked up from the first.
    case ZQImgDetails: return {true, ZQCorrsMode::Both, {key, GetBack2ndaryData(r.data)}};
    case ZQImgChanged:
      // A changed item takes two adjacent rows, and the second key is read from the row below.
      // This relies on the merge having left the pair side by side; a last row has no partner and
      // shows its own key alone.
      if (row + 1 < list.GetRowCount())
        return {true, ZQCorrsMode::Both, {key, list.GetRow(row + 1).data}};
      return {true, ZQCorrsMode::OpenMarked, {key}};
    default: return out;  // 6 only with its pair; others are not rows of a list
  }
}

// Rebuilds the row order run by run. Within a run each Deleted row pulls up the first untaken
// Added row with an equal key. Deleted 30.1, Deleted 30.10, Added 30.1, Added 30.10 becomes
// Deleted 30.1, Added 30.1, Deleted 30.10, Added 30.10. The search only looks forward, so it
// counts on Deleted rows standing before their Added partners in the run.
void CZQVwBaseList::OrderTiesForMerge() {
  CZQListModel& list = List();
  const int count = list.GetRowCount();
  // Whether two rows stand equal in the sort, whichever job they come from.
  const auto ties = [&list](int a, int b) {
    // The copy borrows the first row's image, so a difference in image alone cannot split a run.
    ZQListRow other = list.GetRow(b);
    other.image = list.GetRow(a).image;
    return list.CompareRows(list.GetRow(a), other) == 0;
  };
  std::vector<ZQListRow> ordered;
  ordered.reserve(static_cast<size_t>(count));
  for (int start = 0; start < count;) {
    int end = start + 1;
    while (end < count && ties(start, end)) ++end;
    // Flags are indexed from the start of the run, not of the list.
    std::vector<bool> taken(static_cast<size_t>(end - start), false);
    for (int i = start; i < end; ++i) {
      if (taken[static_cast<size_t>(i - start)]) continue;
      taken[static_cast<size_t>(i - start)] = true;
      const ZQListRow& row = list.GetRow(i);
      ordered.push_back(row);
      if (row.image != ZQImgDeleted) continue;
      for (int j = i + 1; j < end; ++j) {
        const ZQListRow& other = list.GetRow(j);
        if (taken[static_cast<size_t>(j - start)] || other.image != ZQImgAdded) continue;
        if (CompareKeys(row.data, other.data) == 0) {
          taken[static_cast<size_t>(j - start)] = true;
          ordered.push_back(other);
          break;
        }
      }
    }
    start = end;
  }
  // Every row was pushed exactly once, at its own turn or as a partner, so the sizes agree.
  // Writing back only now keeps the list unchanged while the runs are searched.
  for (int i = 0; i < count; ++i) list.GetRow(i) = std::move(ordered[static_cast<size_t>(i)]);
}

// The two sides of a changed pair share the marks of Added and Deleted. An empty result means no
// mark, which IsBlankPrintRow and PrintPage test for.
std::string CZQVwBaseList::CompareMark(int image) {
  switch (image) {
    case ZQImgAdded:
    case ZQImgChangedTo: return ZQLoadString(3080);
    case ZQImgDeleted:
    case ZQImgChanged: return ZQLoadString(3081);
    case ZQImgDetails: return "* ";
    default: return std::string();
  }
}

// ---------------------------------------------------------------- printing

int CZQVwBaseList::LinesPerPage(const IZQDrawSurface& dc) {
  const int h = ZQLineHeight(dc);
  if (h <= 0) return 1;
  // Ten lines are kept for the header, the footer and the column headings.
  // Where the header and the footer take more than that (their inches
  // against a small font), the column headings (two lines) and the rows
  // keep to the room between them, ending above the footer's rule.
  const int lines = (dc.GetVertRes() - 10 * h) / h;
  // With a height of 3300, a line of 50, and header and footer of 300 each, the first formula
  // gives 56 lines and this one 54 - 2 = 52, so 52 is used.
  const int between = (dc.GetVertRes() - ZQPageHeaderHeight(dc) - ZQPageFooterHeight(dc)) / h - 2;
  return std::max(1, std::min(lines, between));
}

// The row must exist in the list; it is not checked here.
bool CZQVwBaseList::IsBlankPrintRow(int row) const {
  const ListColumnInfo* columns = GetColumns();
  const CZQListModel& list = List();
  if (IsDiffMode() && !CompareMark(list.GetRow(row).image).empty()) return false;
  for (int c = 0; c < GetColumnCount() && c < list.GetColumnCount(); ++c)
    if (CZQPrtRect::IsColumnPrinted(columns, &list, c) && !list.GetText(row, c).empty()) return false;
  return true;
}

// With 3 lines a page and 8 rows of which 0, 4 and 7 are blank, the pages are 1 to 4 and 5 to 7,
// ends excluded. A blank row in the middle of a page stays and takes its line.
std::vector<std::pair<int, int>> CZQVwBaseList::GetPrintedPages(int lines) const {
  std::vector<std::pair<int, int>> pages;
  const int count = std::min(GetItemCount(), List().GetRowCount());
  int last = count;  // the end of the rows that print something
  while (last > 0 && IsBlankPrintRow(last - 1)) --last;
  for (int first = 0; first < last;) {
    if (IsBlankPrintRow(first)) {
      ++first;
      continue;
    }
    // At least one row is taken, or the loop would not advance when lines is zero or less.
    const int end = std::min(last, first + std::max(1, lines));
    pages.emplace_back(first, end);
    first = end;
  }
  return pages;
}

int CZQVwBaseList::GetPageCount(IZQDrawSurface& dc, ZQPrintInfo& info) {
  // PrintPage divides the rows again in the same way, so page numbers agree only while rows and
  // line height stay the same between the calls.
  return static_cast<int>(GetPrintedPages(LinesPerPage(dc)).size());
}

void CZQVwBaseList::PrintRowCells(IZQDrawSurface& dc, CZQPrtRect& rect, int row) {
  const ListColumnInfo* columns = GetColumns();
  const CZQListModel& list = List();
  // Unprinted columns keep an empty text, so that indexes still match the columns.
  std::vector<std::string> texts(static_cast<size_t>(std::max(0, GetColumnCount())));
  for (int c = 0; c < GetColumnCount(); ++c)
    if (CZQPrtRect::IsColumnPrinted(columns, &list, c)) texts[static_cast<size_t>(c)] = list.GetText(row, c);
  rect.PrintRow(dc, texts);
}

void CZQVwBaseList::PrintPage(IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& itemPath, int page) {
  const std::vector<std::pair<int, int>> pages = GetPrintedPages(LinesPerPage(dc));
  if (page < 0 || page >= static_cast<int>(pages.size())) return;
  const auto [first, end] = pages[static_cast<size_t>(page)];
  const int h = ZQLineHeight(dc);
  const bool diff = IsDiffMode();
  CZQPrtRect rect(info.draw.left, info.draw.top, info.draw.right, info.draw.bottom, "", false);
  rect.SetColumns(dc, GetColumns(), GetColumnCount(), &List(), true, diff, first, end);
  for (int row = first; row < end; ++row) {
    if (diff) {
      const std::string mark = CompareMark(List().GetRow(row).image);
      if (!mark.empty()) {
        rect.PrintLine(dc, mark);
        // Steps back one line so that the cells land beside the mark and not below it.
        rect.SetCurrentLine(rect.GetCurrentLine() - h);
      }
    }
    PrintRowCells(dc, rect, row);
    rect.NewLine(dc);
  }
}

std::unique_ptr<IZQCorrsPane> CZQVwBaseList::CreatePrintPane() { return IZQCorrsPane::CreateHidden(GetNode()); }

IZQCorrsPane* CZQVwBaseList::PrintPane() {
  // A failed creation is not remembered; the next call tries again.
  if (!m_pPrintPane) m_pPrintPane = CreatePrintPane();
  return m_pPrintPane.get();
}

int CZQVwBaseList::GetCorrsPageCount(IZQDrawSurface& dc, ZQPrintInfo& info, int report, int itemKind,
                                     std::vector<uint32_t>& layout, CZQDlgAbort* progress) {
  const int lines = LinesPerPage(dc);
  // A page shorter than a row heading and one line cannot hold the report.
  if (lines < kMinCorrsLines) RefuseLayout("lines per page (the page is too short)");
  layout.push_back(0);
  if (!PrintPane()) return 0;
  int pages = 0;
  int used = 0;
  bool any = false;
  // The rows are kept for the pages; the stamp is taken before they are read.
  SReportRows& kept = m_reportRows[{report, itemKind}];
  kept = SReportRows();
  kept.read.Take(SZQJobVersionKey(), theApp.GetDatabase());
  ForEachReportRow(report, itemKind, progress, [&](int row, IZQCorrsPane& pane) {
    if (static_cast<uint32_t>(row) > kMaxLayoutRow) RefuseLayout("rows (more than 65536)");
    int separator = 0;
    // A row heading is not started near the bottom of a page. With 56 lines a row still starts
    // when 51 are used, but 52 moves it to a new page.
    if (used != 0 && used > lines - 5) {
      ++pages;
      layout.push_back(Word(row, 0, 0));
      used = 0;
    } else if (used != 0) {
      separator = 1;
    }
    // Three lines for the heading, plus a blank one unless the row opens the page. PrintCorrsPage
    // adds the same amount.
    used += separator + 3;
    const int tabs = pane.GetTabCount();
    std::vector<std::shared_ptr<const SZQCorrsPageRows>>& taken = kept.rows[row];
    for (int tab = 0; tab < tabs; ++tab) {
      taken.push_back(pane.TakePrintedPage(tab));
      // With one page absent the kept rows are incomplete, so the stamp is dropped and printing
      // asks the pane again.
      if (!taken.back()) kept.read.Drop();
      const int n = pane.GetPageCorrCount(tab);
      if (n > 0) any = true;
      // The tab's lines: its title line, then a line a row. A tab split over
      // pages goes on under its title again, which the first line of the
      // next page (used = 1) holds.
      int k = n > 0 ? n + 1 : n;
      if (used + k > lines) {
        if (tab > kMaxLayoutTab) RefuseLayout("correlation pages of one item (more than 16)");
        int offset = 0;
        do {
          ++pages;
          const int next = offset + lines - used;
          if (next > kMaxLayoutLine) RefuseLayout("correlations of one page (more than 4095 lines)");
          layout.push_back(Word(row, tab, next));
          k -= next - offset;
          offset = next;
          used = 1;
        } while (k >= lines);
      }
      used += k;
    }
  });
  // Pages counts the breaks, which is one less than the pages.
  return any ? pages + 1 : 0;
}

void CZQVwBaseList::ForEachReportRow(int report, int itemKind, CZQDlgAbort* progress,
                                     const std::function<void(int row, IZQCorrsPane& pane)>& each) {
  IZQCorrsPane* pane = PrintPane();
  if (!pane) return;
  // The rows' correlations are read in one read transaction; it ends with a
  // commit, which leaves what the pane's pages read valid for the next call.
  CDaoTransactionOf<CZQConfigApp> reading(theApp, kDaoReadsOnly);
  const CZQListModel& list = List();
  const int count = std::min(GetItemCount(), list.GetRowCount());
  for (int row = 0; row < count; ++row) {
    const ZQListRow& r = list.GetRow(row);
    // A ChangedTo row is skipped because the Changed row above it already brings the correlations
    // of both versions.
    if (IsPrintedWithCorrs(report, r.data) && r.image != ZQImgChangedTo) {
      const ZQRowCorrs corrs = CorrsOfRow(row);
      if (corrs.show) {
        // The pane is reused for each row, so the callback has to take what it needs before it
        // returns.
        pane->DisplayCorrs(itemKind, corrs.keys, true, corrs.mode);
        if (pane->GetTotalCorrCount() > 0) each(row, *pane);
      }
    }
    if (progress) progress->CheckCancel();
  }
  reading.Commit();
}

void CZQVwBaseList::PrintCorrsPage(IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& itemPath, int report,
                                   int itemKind, int pageIndex, const std::vector<uint32_t>& layout) {
  if (pageIndex < 0 || static_cast<size_t>(pageIndex) >= layout.size()) {
    ZQVERIFY_FAILED();
    return;
  }
  const CZQListModel& list = List();
  const int count = std::min(GetItemCount(), list.GetRowCount());
  const uint32_t start = layout[static_cast<size_t>(pageIndex)];
  // The page covers the positions from start up to but excluding end. The last page has no
  // successor and ends behind the last row.
  const uint32_t end =
      static_cast<size_t>(pageIndex) + 1 < layout.size() ? layout[static_cast<size_t>(pageIndex) + 1] : Word(count, 0, 0);
  const int h = ZQLineHeight(dc);
  const bool diff = IsDiffMode();
  CZQPrtRect rect(info.draw.left, info.draw.top, info.draw.right, info.draw.bottom, "", false);
  IZQCorrsPane* pane = PrintPane();
  if (!pane) return;
  // The rows the count took, unless the data changed since (or the pane
  // gave no page to keep): then the pane shows every row again.
  CDaoDatabase* db = theApp.GetDatabase();
  const auto keptAt = m_reportRows.find({report, itemKind});
  const SReportRows* kept = keptAt != m_reportRows.end() &&
                                    keptAt->second.read.Holds(SZQJobVersionKey(), db, SZQLookupStamp::Now(db))
                                ? &keptAt->second
                                : nullptr;
  CDaoTransactionOf<CZQConfigApp> reading(theApp, kDaoReadsOnly);
  int used = 0;
  int row = static_cast<int>(start >> 16);
  int firstTab = static_cast<int>((start >> 12) & 0xF);
  int firstLine = static_cast<int>(start & 0xFFF);
  // Only the first row can begin at a later tab or line; the loop step resets both for those that
  // follow.
  for (; row < count && Word(row, firstTab, firstLine) < end; ++row, firstTab = 0, firstLine = 0) {
    const ZQListRow& r = list.GetRow(row);
    // A page that begins in the middle of a row prints no row heading, and skips the report test
    // because the row passed it when it was counted.
    const bool inside = firstTab != 0 || firstLine != 0;
    if (!inside && !IsPrintedWithCorrs(report, r.data)) continue;
    if (r.image == ZQImgChangedTo) continue;
    const ZQRowCorrs corrs = CorrsOfRow(row);
    if (!corrs.show) continue;
    const std::vector<std::shared_ptr<const SZQCorrsPageRows>>* taken = nullptr;
    if (kept) {
      const auto at = kept->rows.find(row);
      if (at == kept->rows.end()) continue;  // no correlations when counted
      taken = &at->second;
    } else {
      pane->DisplayCorrs(itemKind, corrs.keys, false, corrs.mode);
      if (pane->GetTotalCorrCount() <= 0) continue;
    }
    const int tabs = taken ? static_cast<int>(taken->size()) : pane->GetTabCount();
    int line = firstLine;
    for (int tab = firstTab; tab < tabs && Word(row, tab, line) < end; ++tab, line = 0) {
      if (!inside && tab == 0) {
        // The row heading: a blank line between rows, the column headings,
        // the row's mark and cells.
        const int separator = used != 0 ? 1 : 0;
        if (separator) rect.NewLine(dc);
        rect.SetColumns(dc, GetColumns(), GetColumnCount(), &list, true, diff, row, row + 1);
        if (diff && (r.image == ZQImgAdded || r.image == ZQImgDeleted || r.image == ZQImgDetails)) {
          rect.PrintLine(dc, CompareMark(r.image));
          rect.SetCurrentLine(rect.GetCurrentLine() - h);
        }
        PrintRowCells(dc, rect, row);
        rect.NewLine(dc);
        used += 3 + separator;
      }
      // The layout counts a tab's lines, its title line first: a page that
      // begins at line `line` of the tab goes on with row line - 1 under the
      // title printed again, and a page that ends at line `last` holds the
      // rows before row last - 1.
      const bool endsHere = static_cast<int>(end >> 16) == row && static_cast<int>((end >> 12) & 0xF) == tab;
      const int firstRow = std::max(0, line - 1);
      const int endRow = endsHere ? static_cast<int>(end & 0xFFF) - 1 : INT32_MAX;
      const int n = taken ? ZQPrintCorrsRows(dc, info.draw, *(*taken)[static_cast<size_t>(tab)], firstRow, used, endRow)
                          : pane->PrintCorrsForDevice(dc, info.draw, tab, firstRow, used, endRow);
      // The rows were drawn without rect, so its position is moved past them and their title by
      // hand. An empty tab adds nothing, just as in the count.
      if (n > 0) {
        used += n + 1;
        rect.SetCurrentLine(rect.GetCurrentLine() + (n + 1) * h);
      }
    }
  }
  reading.Commit();
}

void CZQVwBaseList::DeleteSelection() {
  // The check is needed only when something can be deleted. The Delete key arrives here even
  // without that ability, and DeleteItems then runs unchecked; its default only beeps.
  if (CanDelete()) CheckShownNow();
  DeleteItems();
}

void CZQVwBaseList::CheckRowShown(int row) {
  // An empty command is enough, as only the gate's check is wanted; a refusal leaves as an
  // exception.
  RunOnShownRow(row, [] {});
}

bool CZQVwBaseList::MayEditCell(int item, int column) {
  // After another program's commit the row is read again once, not for
  // every column the editor asks about.
  if (!GetShown().Unchanged()) {
    // Taken before the row is read, so a commit that lands during the check gives a different mark
    // next time and leads to another check.
    const SZQShownMark now = SZQShownMark::Now();
    if (m_nEditChecked != item || !(m_editChecked.mark == now.mark)) {
      CheckRowShown(item);
      // Remembered only after the check passed; a refused row is checked again at the next
      // attempt.
      m_nEditChecked = item;
      m_editChecked = now;
    }
  }
  return IsItemEditable(item, column);
}

bool CZQVwBaseList::StoreCell(int item, int column, int value, const std::string& text) {
  // While this runs m_nStoreRow names the row, so StillAsShown compares that row alone and not the
  // selection.
  return RunOnShownRow(item, [&] { return UpdateItemData(item, column, value, text); });
}

std::vector<std::string> CZQVwBaseList::ShownRowTexts(int row) const {
  const ZQListRow& shown = List().GetRow(row);
  std::vector<std::string> texts = shown.texts;
  // The item data tells apart rows that read the same but belong to different items.
  texts.push_back(std::to_string(shown.data));
  return texts;
}

// Builds a second view of the same node off screen, fills it from the current data and looks for
// the chosen rows in it. Position does not matter, so a row that merely moved still counts as
// unchanged. Failure to build the twin counts as changed.
bool CZQVwBaseList::StillAsShown() {
  if (!CZQVwBase::StillAsShown()) return false;
  CZQNodeBase* node = GetNode();
  const SZQNodeViewRow* viewRow = node ? ZQFindNodeView(*node) : nullptr;
  if (!viewRow) return false;
  std::unique_ptr<CZQVwBase> made = viewRow->make(*node);
  auto* twin = dynamic_cast<CZQVwBaseList*>(made.get());
  // The twin must be of exactly this class, or its rows and texts would not be comparable.
  if (!twin || typeid(*twin) != typeid(*this) || !twin->CreateOffScreen(node)) return false;
  twin->InitView(nullptr, nullptr);
  std::vector<int> chosen;
  if (m_nStoreRow >= 0)
    chosen.push_back(m_nStoreRow);
  else
    chosen = List().GetSelectedRows();
  const bool whole = chosen.empty();
  // When the whole list is compared the counts must agree too, otherwise an additional row would
  // go unnoticed. For chosen rows, additions elsewhere are irrelevant.
  if (whole) {
    if (twin->List().GetRowCount() != List().GetRowCount()) return false;
    for (int row = 0; row < List().GetRowCount(); ++row) chosen.push_back(row);
  }
  std::multiset<std::vector<std::string>> now;
  for (int row = 0; row < twin->List().GetRowCount(); ++row) now.insert(twin->ShownRowTexts(row));
  for (int row : chosen) {
    if (row < 0 || row >= List().GetRowCount()) return false;
    auto it = now.find(ShownRowTexts(row));
    if (it == now.end()) return false;
    // Each match is used up, so duplicates must occur as often as shown: rows A, A against A, B
    // fail at the second A.
    now.erase(it);
  }
  return true;
}
