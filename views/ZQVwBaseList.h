// The base of the list views of a job node: one report list that fills the
// view. The model keeps the rows (a CZQListModel: the window's own list when
// shown, else its own) and what all list views share: the delayed reaction
// to selection changes (125 ms), the Copy, Delete, Modify and Add commands
// with their enable rules, printing of the rows with the compare marks of
// differences mode, the pagination and printing of the three correlation
// reports through a hidden correlations pane, and the default row comparison.
// The wx adapter is views/wx/ZQVwBaseListWx.h.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ZQCellEdit.h"
#include "platform/ui/ZQListModel.h"
#include "views/ZQComparableList.h"
#include "views/ZQLookupStamp.h"
#include "views/ZQVwBase.h"

class CZQDlgAbort;
class IZQClipboard;
class IZQCorrsPane;
struct SZQCorrsPageRows;

// Dialog template of the list views and the id of their list.
inline constexpr unsigned kZQListTemplate = 101;
inline constexpr int kZQListCtrlId = 1008;
// The selection timer and its delay.
inline constexpr int kZQSelectTimer = 1;
inline constexpr int kZQSelectDelay = 125;

// Correlation reports of the job report.
namespace ZQCorrReport {
enum : int { OutputsWithInputs = 1, InputsWithOutputs = 2, Display = 3 };
}

// What a list view asks of its list window beyond IZQViewWindow.
class IZQListWindow {
public:
  virtual ~IZQListWindow() = default;
  // Sets up the list's columns (the saved widths and order) and hands the
  // list's rows to the view (CZQVwBaseList::UseList).
  virtual void InitColumns() = 0;
  // Shows the rows again after the model changed them.
  virtual void RefreshRows() = 0;
  // The shown width of a cell (0 for a hidden column).
  virtual int GetCellWidth(int item, int column) const = 0;
  // Differences mode: single selection and the compare images.
  virtual void SetCompareLayout() = 0;
  // After a store that filled the rows anew: the row the edited item went
  // to, where an edit in place goes on (Tab, Enter).
  virtual void EditGoesOnAt(int row) {}
};

// The correlations to show for a row: the pane's mode and the keys.
struct ZQRowCorrs {
  bool show = false;
  int mode = 0;
  std::vector<uint32_t> keys;
};

class CZQVwBaseList : public CZQVwBase, public CZQComparableList {
public:
  CZQVwBaseList();
  ~CZQVwBaseList() override;
  const char* GetClassName() const override { return "CZQVwBaseList"; }

  // ---- the list views' own operations ----
  // Starts the view in its pane: keeps the correlations pane (nullptr: the
  // lower pane is hidden) and fills the list; a differences fill may show
  // its progress in the progress window (nullptr: none).
  virtual void InitView(IZQCorrsPane* pane, CZQDlgAbort* progress);
  // Clears and fills the list from the records.
  virtual void FillList() {}
  virtual const ListColumnInfo* GetColumns() const = 0;
  virtual int GetColumnCount() const = 0;
  virtual int GetItemCount() const { return List().GetRowCount(); }
  // One CellEditInfo per column; nullptr: a read-only list.
  virtual const CellEditInfo* GetEditInfo() const { return nullptr; }
  virtual void AdjustColumns() {}
  // The height of the rows in pixels; 0: the list's default.
  virtual int GetRowHeight() const { return 0; }
  // Reacts to the current selection (as a rule shows its correlations).
  virtual void SelectChanged() {}
  // Whether Add Correlations (the pane's Add dialog) is offered for the
  // selection: a pane that accepts the selected rows.
  virtual bool CanAddCorrs() const;
  virtual void DeleteItems() { Beep(); }
  virtual void AddItems() { Beep(); }
  virtual bool CanDelete() const { return false; }
  virtual bool CanAdd() const { return false; }
  // The rows' copy-format bit; 0: the rows cannot be copied.
  virtual int GetCopyFormat() const { return 0; }
  // Puts what the selected rows carry (their keys behind the header for the
  // view's node, with the marks of what they showed) into `target` in the
  // copy format: the clipboard for Copy, the data of a drag. Only from rows
  // as shown: when another program changed them since the fill, refused
  // (ZQERR_CHANGED_ELSEWHERE) before anything is taken. False when the list
  // offers no copy or nothing is selected.
  bool PutSelection(IZQClipboard& target);
  virtual bool IsItemEditable(int item, int column);
  // Whether the open job is locked (no job open, or the version was loaded
  // on a panel): an edit of several rows at once then ends without a word.
  static bool IsJobLocked();
  // Fills a drop-down editor's entries (text, item data); the number of
  // entries, 0 or less: the editor does not open.
  virtual int FillCombo(int item, int column, std::vector<std::pair<std::string, uint32_t>>& entries) { return 0; }
  // A fill may name the entry to select (an index into its entries); without
  // one the entry that reads like the cell is selected.
  void SelectComboEntry(int index) { m_nComboSelection = index; }
  int TakeComboSelection() { return std::exchange(m_nComboSelection, -1); }
  // Stores an edited cell; false refuses it (the cell keeps its old text).
  virtual bool UpdateItemData(int item, int column, int value, const std::string& text) { return false; }
  // The user's store of a cell: UpdateItemData through the gate of what the
  // view showed, with the edited row as the row the user chose; the check
  // runs first, as the store looks the row's item up by what it showed.
  bool StoreCell(int item, int column, int value, const std::string& text);
  // Runs a command of the user on one row (a cell store, a drop onto the
  // row) through the gate, the check at once with the row as the user's
  // chosen row; `alsoStands` as RunOnShown's.
  template <class Command>
  auto RunOnShownRow(int row, Command&& command, std::function<bool()> alsoStands = {}) {
    const CZQScopedValue<int> storing(m_nStoreRow, row);
    return RunOnShown(std::forward<Command>(command), true, std::move(alsoStands));
  }
  // The user's start of an edit in the cell (a click, Modify, Tab): when
  // another program has committed since the fill and the row is no longer
  // as shown, refused (ZQERR_CHANGED_ELSEWHERE); else IsItemEditable.
  bool MayEditCell(int item, int column);
  // Whether the row belongs to a correlation report (ZQCorrReport).
  virtual bool IsPrintedWithCorrs(int report, uint32_t key) const { return false; }
  // The key of the same item in the compared job version.
  virtual uint32_t GetBack2ndaryData(uint32_t key) const { return key; }

  // ---- the rows ----
  CZQListModel& List();
  const CZQListModel& List() const { return const_cast<CZQVwBaseList*>(this)->List(); }
  // The window's list takes the place of the view's own.
  void UseList(CZQListModel* list) { m_pShown = list; }
  void AttachListWindow(IZQListWindow* window) { m_pListWindow = window; }
  // Stops (true) and restarts (false) redrawing; fills run between them.
  void LockRedraw(bool lock);
  // A store that filled the rows anew: the edit in place goes on at the row.
  void EditGoesOnAt(int row) {
    if (m_pListWindow) m_pListWindow->EditGoesOnAt(row);
  }
  // Set by derived fills while they read the compared job's rows.
  bool IsCompareFill() const { return m_bCompareFill; }
  void SetCompareFill(bool on) { m_bCompareFill = on; }
  bool IsLayoutReady() const { return m_bLayoutReady; }
  static bool IsDiffMode();

  // The correlations pane of the lower row (nullptr: none); the node sets
  // it when it shows the view, and the pane outlives the view.
  void SetCorrsPane(IZQCorrsPane* pane) { m_pCorrsPane = pane; }
  IZQCorrsPane* GetCorrsPane() const { return m_pCorrsPane; }

  // ---- window events ----
  void OnInitialUpdate() override;
  // A row whose new state is selected or focused and whose old state had
  // neither: the selection timer starts again.
  void OnItemChanged(bool nowSelectedOrFocused, bool wasNone);
  void OnTimer(int id);
  // The Delete key in the list: as the Delete command, only with a row
  // selected (a view without a delete of its own beeps).
  void OnKeyDelete() {
    if (HasSelection()) RunOnShown([&] { DeleteSelection(); });
  }

  // ---- what the list showed ----
  // Besides the node's item, the rows the user chose (the edited row of a
  // cell store, else the selected rows, else every row) are rows a list of
  // its kind shows now: the same item data and texts.
  bool StillAsShown() override;
  // The texts of a row that tell the user which item it is, for the gate's
  // comparison; a view whose rows stand for more than they show adds it.
  virtual std::vector<std::string> ShownRowTexts(int row) const;
  // Before the context menu: the lower pane shows the current selection.
  std::vector<ZQMenuItem> PrepareContextMenu();
  // Close and destroy: the columns' widths and order are saved.
  void SaveColumns();

  // ---- correlations of rows ----
  // The pane's mode and keys for a row (differences mode: by its image).
  ZQRowCorrs CorrsOfRow(int row) const;

  // ---- printing ----
  // Lines per page: the printable height less ten lines, and no more than
  // the room between the page's header and footer holds below the column
  // headings; at least one.
  static int LinesPerPage(const IZQDrawSurface& dc);
  // Whether a row prints nothing: no text in a printed column and, in
  // differences mode, no compare mark.
  bool IsBlankPrintRow(int row) const;
  int GetPageCount(IZQDrawSurface& dc, ZQPrintInfo& info) override;
  void PrintPage(IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& itemPath, int page) override;
  // The rows of each printed page, first and end (excluded): at most
  // `lines` rows, the first of them one that prints something. Blank rows
  // (a form's empty lines) that would begin a page, and those at the end of
  // the list, are left out, so that no page holds its headings alone.
  std::vector<std::pair<int, int>> GetPrintedPages(int lines) const;
  // The pages of a correlation report; appends the page-start words (row
  // << 16 | tab << 12 | line) to layout. 0 when no row has correlations.
  // `line` counts the lines of the tab: its title line is line 0, row r is
  // line r + 1.
  int GetCorrsPageCount(IZQDrawSurface& dc, ZQPrintInfo& info, int report, int itemKind,
                        std::vector<uint32_t>& layout, CZQDlgAbort* progress);
  void PrintCorrsPage(IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& itemPath, int report, int itemKind,
                      int pageIndex, const std::vector<uint32_t>& layout);
  // The rows a correlation report prints, in order, in one read transaction:
  // every row the report includes whose correlations the print pane shows
  // (one at least) is handed to `each` with the pane showing them. Cancel of
  // the progress window (may be null) is checked after every row.
  void ForEachReportRow(int report, int itemKind, CZQDlgAbort* progress,
                        const std::function<void(int row, IZQCorrsPane& pane)>& each);
  // The printed compare mark of a row image ("" for none).
  static std::string CompareMark(int image);

protected:
  // The pane made for one print run: the registered hidden pane.
  virtual std::unique_ptr<IZQCorrsPane> CreatePrintPane();
  // The view's print pane, made on first use and kept while the view
  // lives (a view made for printing lives for one print run), so that the
  // reports' counts and pages of every row share one pane; nullptr: none.
  IZQCorrsPane* PrintPane();
  // Differences mode, after the sort and before the merge: within each run
  // of rows whose sort cells are equal, every open job's row is followed by
  // the compared job's row of the same item (CompareKeys), so that the merge
  // finds the two side by side. Cells such as "30.1" and "30.10" sort as
  // equal numbers and would otherwise keep a pair apart.
  void OrderTiesForMerge();
  // The selected rows' keys.
  std::vector<uint32_t> SelectedKeys() const;
  bool HasSelection() const;

private:
  // Delete of the selected rows: the rows stand as shown before the view
  // asks and looks them up.
  void DeleteSelection();
  // The check of one row as the user's chosen row.
  void CheckRowShown(int row);

  int m_nStoreRow = -1;  // the row a cell store acts on while it runs
  // The row whose edit start passed the check last, and the job's mark then.
  int m_nEditChecked = -1;
  SZQShownMark m_editChecked;
  void PrintRowCells(IZQDrawSurface& dc, class CZQPrtRect& rect, int row);
  void CopySelection();
  void Modify();

  std::unique_ptr<CZQListModel> m_pOwn;
  CZQListModel* m_pShown = nullptr;
  IZQListWindow* m_pListWindow = nullptr;
  IZQCorrsPane* m_pCorrsPane = nullptr;
  std::unique_ptr<IZQCorrsPane> m_pPrintPane;
  // The pages of the report rows the last count of each report (and item
  // kind) took, per row, and when: its pages print them while the database
  // holds the same data.
  struct SReportRows {
    SZQLookupStamp read;
    std::map<int, std::vector<std::shared_ptr<const SZQCorrsPageRows>>> rows;
  };
  std::map<std::pair<int, int>, SReportRows> m_reportRows;
  bool m_bLayoutReady = false;
  int m_nTimerId = 0;
  bool m_bCompareFill = false;
  int m_nComboSelection = -1;
};
