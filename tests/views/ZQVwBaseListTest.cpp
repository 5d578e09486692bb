/*
 * Runs the list view base CZQVwBaseList against a fake window, drawing surface and correlations
 * pane, so that commands, timers and printed pages can be checked as plain values. SampleList
 * gives the answers the base asks for, most of them from public fields that a test sets first. In
 * the correlation reports, GetCorrsPageCount fills the layout with page start words, and
 * PrintCorrsPage then reads that layout and uses the same pane. SampleList owns the real pane and
 * hands out a proxy, so the recorded calls can still be read afterwards. Several tests declare a
 * document without passing it on; the view follows its flags all the same.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/ZQError.h"
#include "jobmodel/ZQClipboard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "tests/views/ZQFakeViewWindow.h"
#include "tests/views/ZQRecordingSurface.h"
#include "views/ZQVwBaseList.h"

namespace {

// Columns 0 and 1 are printed under their headings, column 2 is not. The 75 is the width column 0
// has while nothing changes it. kEdits and GetColumnCount() must keep the length of this table,
// entry for entry.
const ListColumnInfo kColumns[] = {
    {608, 0, 75, 10},  // "Name"
    {609, 0, 60, 10},  // "Value"
    {0, 1, 0, 0},      // hidden key
};
const CellEditInfo kEdits[] = {{ZQCellNone, 0}, {ZQCellText, 20}, {ZQCellNone, 0}};

// Hands every call to a pane that outlives it.
class CZQPaneProxy : public IZQCorrsPane {
public:
  explicit CZQPaneProxy(IZQCorrsPane& pane) : m_pane(pane) {}
  void DisplayCorrs(int f, const std::vector<uint32_t>& i, bool k, int m) override { m_pane.DisplayCorrs(f, i, k, m); }
  bool SetSelection(int f, const std::vector<uint32_t>& i) override { return m_pane.SetSelection(f, i); }
  bool IsSelectionValid() const override { return m_pane.IsSelectionValid(); }
  bool CompareCorrs(int f, uint32_t a, uint32_t b) override { return m_pane.CompareCorrs(f, a, b); }
  void PasteCorrs(const std::vector<uint32_t>& keys) override { m_pane.PasteCorrs(keys); }
  void ShowCorrDlg() override { m_pane.ShowCorrDlg(); }
  void RemoveAllPages() override { m_pane.RemoveAllPages(); }
  int GetTabCount() override { return m_pane.GetTabCount(); }
  int GetPageCorrCount(int page) override { return m_pane.GetPageCorrCount(page); }
  int GetTotalCorrCount() override { return m_pane.GetTotalCorrCount(); }
  int PrintCorrsForDevice(IZQDrawSurface& dc, const ZQRect& area, int page, int firstRow, int line,
                          int endRow) override {
    return m_pane.PrintCorrsForDevice(dc, area, page, firstRow, line, endRow);
  }

private:
  // Not owned: destroying the proxy leaves the pane and its records in place.
  IZQCorrsPane& m_pane;
};

// A list view with scripted answers; rows are added straight to its list.
class SampleList : public CZQVwBaseList {
public:
  const char* GetClassName() const override { return "SampleList"; }
  const ListColumnInfo* GetColumns() const override { return kColumns; }
  int GetColumnCount() const override { return 3; }
  // A null table makes the list read-only: Modify is disabled and no cell is editable.
  const CellEditInfo* GetEditInfo() const override { return editable ? kEdits : nullptr; }
  bool CanDelete() const override { return canDelete; }
  bool CanAdd() const override { return canAdd; }
  int GetCopyFormat() const override { return copyFormat; }
  void SelectChanged() override { ++selectChanges; }
  bool IsPrintedWithCorrs(int report, uint32_t key) const override { return report == 1 && key != 99; }
  uint32_t GetBack2ndaryData(uint32_t key) const override { return key + 1000; }
  // The view's print pane, made once for its print run; the test keeps it
  // to look at it afterwards.
  std::unique_ptr<IZQCorrsPane> CreatePrintPane() override {
    // The tab counts are handed over when the pane is made, so a test fills paneTabs before its
    // first page count.
    auto pane = std::make_unique<CZQFakeCorrsPane>();
    pane->tabs = paneTabs;
    lastPane = pane.get();
    panes.push_back(std::move(pane));
    return std::make_unique<CZQPaneProxy>(*lastPane);
  }

  void AddRows(int count, int image = 0) {
    for (int i = 0; i < count; ++i) {
      // The key is the row count so far, so in a list filled only by AddRows the key equals the
      // row index, across several calls too: row 100 holds key 100 and "n100".
      const uint32_t key = static_cast<uint32_t>(List().GetRowCount());
      List().InsertRow(-1, key, {"n" + std::to_string(key), "v" + std::to_string(key), std::to_string(key)}, image);
    }
  }

  bool editable = false;
  bool canDelete = false;
  bool canAdd = false;
  int copyFormat = 0;
  int selectChanges = 0;
  // Row key to the number of correlations on each of its tabs: {2, {12}} is one tab of twelve for
  // key 2. A missing key adds no pages.
  std::map<uint32_t, std::vector<int>> paneTabs;
  CZQFakeCorrsPane* lastPane = nullptr;
  std::vector<std::unique_ptr<CZQFakeCorrsPane>> panes;
};

CZQCmdUI Query(CZQVwBaseList& view, int id) {
  CZQCmdUI ui;
  ui.id = id;
  // EXPECT and not ASSERT, because the ASSERT macros of gtest need a function that returns void.
  EXPECT_TRUE(view.OnUpdateCmdUI(ui));
  return ui;
}

ZQPrintInfo PageInfo() {
  ZQPrintInfo info;
  info.draw = {0, 0, 4800, 6000};
  return info;
}

}  // namespace

// A page here holds vertRes / 100 lines less ten: 6000 gives 60 - 10 = 50, so 120 rows need three
// pages and 100 rows exactly two. 900 would give 9 - 10 = -1, which is raised to 1. An empty list
// has no pages.
TEST(VwBaseList, LinesPerPageAndPageCount) {
  struct Case {
    int vertRes, rows, lines, pages;
  } cases[] = {
      {6000, 120, 50, 3}, {6000, 100, 50, 2}, {6000, 0, 50, 0}, {6000, 1, 50, 1},
      // A page shorter than its ten reserved lines still holds one line.
      {900, 5, 1, 5},
  };
  for (const Case& c : cases) {
    CZQRecordingSurface dc;
    dc.vertRes = c.vertRes;
    SampleList view;
    view.AddRows(c.rows);
    ZQPrintInfo info = PageInfo();
    EXPECT_EQ(CZQVwBaseList::LinesPerPage(dc), c.lines);
    EXPECT_EQ(view.GetPageCount(dc, info), c.pages) << c.rows;
  }
}

// A form printed as a list has blank lines among its rows ("x" a row with
// text, "." a blank one). A page begins with a row that prints something,
// and blank rows at the end print nothing: no page holds headings alone.
TEST(VwBaseList, PrintedPagesBeginWithARowThatPrints) {
  struct Case {
    const char* rows;
    int lines;
    std::vector<std::pair<int, int>> pages;
  } cases[] = {
      {"xxxxx", 2, {{0, 2}, {2, 4}, {4, 5}}},
      {"xx..x", 2, {{0, 2}, {4, 5}}},
      {"xxx...", 3, {{0, 3}}},
      {"..x.x..", 2, {{2, 4}, {4, 5}}},
      {"x.....x", 3, {{0, 3}, {6, 7}}},
      {"...", 2, {}},
  };
  for (const Case& c : cases) {
    SampleList view;
    for (const char* r = c.rows; *r; ++r) {
      const uint32_t key = static_cast<uint32_t>(view.List().GetRowCount());
      const std::string text = *r == 'x' ? "n" + std::to_string(key) : std::string();
      view.List().InsertRow(-1, key, {text, "", ""}, 0);
    }
    EXPECT_EQ(view.GetPrintedPages(c.lines), c.pages) << c.rows;
  }
}

// Copy needs a selection and a non-zero format, Delete a selection and canDelete, Modify a
// selection and an edit table.
TEST(VwBaseList, CommandsFollowTheirEnableRules) {
  struct Case {
    bool selected, editable, canDelete, canAdd;
    int format;
    bool copy, del, modify, add;
  } cases[] = {
      {true, true, true, true, 1, true, true, true, true},
      {false, true, true, true, 1, false, false, false, true},  // Add needs no selection
      {true, false, false, false, 0, false, false, false, false},  // read-only list: no Modify
      {true, false, true, false, 2, true, true, false, false},
  };
  for (const Case& c : cases) {
    SampleList view;
    view.AddRows(3);
    if (c.selected) view.List().SelectItem(1, true);
    view.editable = c.editable;
    view.canDelete = c.canDelete;
    view.canAdd = c.canAdd;
    view.copyFormat = c.format;
    EXPECT_EQ(Query(view, ZQCmd::Copy).enabled, c.copy);
    EXPECT_EQ(Query(view, ZQCmd::DeleteItem).enabled, c.del);
    EXPECT_EQ(Query(view, ZQCmd::ModifyItem).enabled, c.modify);
    EXPECT_EQ(Query(view, ZQCmd::AddItem).enabled, c.add);
  }
}

TEST(VwBaseList, CopyPutsTheSelectedKeysOnTheClipboard) {
  CZQTestNodeDoc doc;
  SampleList view;
  view.copyFormat = 2;
  view.AddRows(4);
  view.List().SelectItem(1, true);
  view.List().SelectItem(3, false);
  EXPECT_TRUE(view.OnCommand(ZQCmd::Copy));
  EXPECT_TRUE(doc.memClipboard.Offers(2));
  std::vector<uint8_t> data;
  ASSERT_TRUE(doc.memClipboard.GetData(2, data));
  EXPECT_FALSE(data.empty());
}

TEST(VwBaseList, ModifyOpensTheEditorOnlyWhenTheJobMayChange) {
  CZQTestNodeDoc doc;
  // Declared before the view, so it is destroyed after the view that uses it.
  CZQFakeViewWindow window;
  SampleList view;
  view.AttachWindow(&window, nullptr);
  view.editable = true;
  view.AddRows(2);
  view.List().SelectItem(0, true);
  doc.editable = false;
  view.OnCommand(ZQCmd::ModifyItem);
  EXPECT_TRUE(window.edits.empty());
  doc.editable = true;
  view.OnCommand(ZQCmd::ModifyItem);
  EXPECT_EQ(window.edits, (std::vector<int>{-1}));
}

// The qualified calls run the base versions and beep once each, which makes 2. The key adds
// nothing without a selection; with row 0 selected it makes 3, although canDelete is still false.
TEST(VwBaseList, DeleteAndAddOfTheBaseOnlyBeep) {
  CZQFakeViewWindow window;
  SampleList view;
  view.AttachWindow(&window, nullptr);
  view.CZQVwBaseList::DeleteItems();
  view.CZQVwBaseList::AddItems();
  // The Delete key, as the Delete command, only with a row selected.
  view.AddRows(1);
  view.OnKeyDelete();
  EXPECT_EQ(window.beeps, 2);
  view.List().SelectItem(0, true);
  view.OnKeyDelete();
  EXPECT_EQ(window.beeps, 3);
}

// Only a row that becomes selected starts the timer, so twelve changes give ten starts. They share
// one id, and on Windows a new start replaces the pending one: a quick walk through the list ends
// in one SelectChanged(), 125 ms after the last row.
TEST(VwBaseList, SelectionChangesRestartOneTimerAndReactOnce) {
  CZQFakeViewWindow window;
  SampleList view;
  view.AttachWindow(&window, nullptr);
  for (int i = 0; i < 10; ++i) view.OnItemChanged(true, true);
  view.OnItemChanged(true, false);   // a row that was selected already
  view.OnItemChanged(false, true);   // a row losing its selection
  ASSERT_EQ(window.timers.size(), 10u);
  for (const auto& t : window.timers) {
    EXPECT_EQ(t.id, kZQSelectTimer);
    EXPECT_EQ(t.ms, 125);
  }
  EXPECT_EQ(view.selectChanges, 0);
  view.OnTimer(2);
  EXPECT_EQ(view.selectChanges, 0);
  view.OnTimer(kZQSelectTimer);
  EXPECT_EQ(view.selectChanges, 1);
  // A Windows timer repeats until it is killed; without this, SelectChanged() would run again
  // every 125 ms.
  EXPECT_EQ(window.killed, (std::vector<int>{kZQSelectTimer}));
  // The context menu shows the current selection first.
  EXPECT_FALSE(view.PrepareContextMenu().empty());
  EXPECT_EQ(view.selectChanges, 2);
}

// Three conditions must hold together: the column has an edit kind, it is at least 5 pixels wide,
// and the job may change. Column 3 is one past the last entry of kEdits, so it has to be refused
// before the table is read there.
TEST(VwBaseList, CellsAreEditableByTableWidthAndJob) {
  CZQTestNodeDoc doc;
  SampleList view;
  view.AddRows(1);
  EXPECT_FALSE(view.IsItemEditable(0, 1));  // no edit table
  view.editable = true;
  EXPECT_TRUE(view.IsItemEditable(0, 1));
  EXPECT_FALSE(view.IsItemEditable(0, 0));  // edit kind 0
  EXPECT_FALSE(view.IsItemEditable(0, 3));  // past the columns
  view.List().SetWidth(1, 4);
  EXPECT_FALSE(view.IsItemEditable(0, 1));  // narrowed to 4 pixels
  view.List().SetWidth(1, 5);
  EXPECT_TRUE(view.IsItemEditable(0, 1));
  doc.editable = false;
  EXPECT_FALSE(view.IsItemEditable(0, 1));
}

// Keys are unsigned but are ordered as signed numbers, so 0x80000000 comes before 1. Comparing by
// subtraction would fail at the ends of the range: INT_MAX - INT_MIN overflows, and wrapped to 32
// bits it is -1, the wrong sign.
TEST(VwBaseList, RowKeysCompareAsSignedNumbersWithoutOverflow) {
  SampleList view;
  EXPECT_EQ(view.CompareKeys(5, 5), 0);
  EXPECT_LT(view.CompareKeys(1, 2), 0);
  EXPECT_GT(view.CompareKeys(0x7FFFFFFF, 0x80000000u), 0);  // INT_MAX against INT_MIN
  EXPECT_LT(view.CompareKeys(0x80000000u, 1), 0);
  EXPECT_EQ(view.CompareDetails(1, 2), 0);
}

// The loop gives each row an image equal to its index, and its key is the same number. Image 3
// adds the key from GetBack2ndaryData(), 3 + 1000; image 5 adds 6, the key of the row below.
// Outside difference mode row 1 falls back from mode 2 to 0.
TEST(VwBaseList, RowImagesChooseTheCorrelationsShown) {
  CZQTestNodeDoc doc;
  doc.diffMode = true;
  SampleList view;
  for (int image : {0, 1, 2, 3, 4, 5, 6}) view.AddRows(1, image);
  struct Case {
    int row;
    bool show;
    int mode;
    std::vector<uint32_t> keys;
  } cases[] = {
      {0, true, 0, {0}},       {1, true, 2, {1}},    {2, true, 1, {2}}, {3, true, 3, {3, 1003}},
      {4, true, 0, {4}},       {5, true, 3, {5, 6}}, {6, false, 0, {}},
  };
  for (const Case& c : cases) {
    const ZQRowCorrs corrs = view.CorrsOfRow(c.row);
    EXPECT_EQ(corrs.show, c.show) << c.row;
    EXPECT_EQ(corrs.mode, c.mode) << c.row;
    EXPECT_EQ(corrs.keys, c.keys) << c.row;
  }
  doc.diffMode = false;
  EXPECT_EQ(view.CorrsOfRow(1).mode, 0);
}

// Strings are recorded in drawing order, and a row's mark comes before its cells. So texts[2] is
// the mark of row 0, texts[3] its "n0", and texts[5] the mark of row 1, one line of 100 lower. The
// ZQImgNone row has no mark and adds two strings only.
TEST(VwBaseList, DifferencesPrintMarksShareTheRowsLine) {
  CZQTestNodeDoc doc;
  doc.diffMode = true;
  SampleList view;
  view.AddRows(1, ZQImgChanged);
  view.AddRows(1, ZQImgChangedTo);
  view.AddRows(1, ZQImgDetails);
  view.AddRows(1, ZQImgNone);
  CZQRecordingSurface dc;
  ZQPrintInfo info = PageInfo();
  view.PrintPage(dc, info, "path", 0);
  // Headings, then each row: its mark and its cells on one line.
  const std::vector<std::string> expected{"Name", "Value", "<--", "n0", "v0", "-->", "n1", "v1",
                                          "* ", "n2", "v2", "n3", "v3"};
  EXPECT_EQ(dc.Strings(), expected);
  EXPECT_EQ(dc.texts[2].y, dc.texts[3].y);
  EXPECT_EQ(dc.texts[5].y, dc.texts[3].y + 100);
  // Column 0 leaves room for the mark.
  EXPECT_EQ(dc.texts[3].x, 60);
}

// Page indexes start at 0. At fifty lines a page, index 2 begins at row 2 * 50 = 100 and 20 rows
// are left, with two printed cells each after the two headings.
TEST(VwBaseList, PrintedPageHoldsItsShareOfTheRows) {
  SampleList view;
  view.AddRows(120);
  CZQRecordingSurface dc;
  ZQPrintInfo info = PageInfo();
  view.PrintPage(dc, info, "path", 2);
  const std::vector<std::string> texts = dc.Strings();
  ASSERT_EQ(texts.size(), 2u + 20 * 2);
  EXPECT_EQ(texts[2], "n100");
  EXPECT_EQ(texts.back(), "v119");
}

// Shares one view and one layout between counting and printing. A test that needs another page
// height sets dc.vertRes before it counts, since the layout depends on it.
class CorrsReportTest : public ::testing::Test {
protected:
  void SetUp() override { dc.vertRes = 2000; }  // ten lines a page
  CZQRecordingSurface dc;
  ZQPrintInfo info = PageInfo();
  SampleList view;
  std::vector<uint32_t> layout;
};

// The layout still gets its first start word, so the returned count, not the size of the layout,
// tells how many pages there are.
TEST_F(CorrsReportTest, NoCorrelationsAddNoPages) {
  view.AddRows(3);
  EXPECT_EQ(view.GetCorrsPageCount(dc, info, 1, 1, layout, nullptr), 0);
  EXPECT_EQ(layout, (std::vector<uint32_t>{0}));
}

TEST_F(CorrsReportTest, RowsBreakBeforeAFullPageAndLongTabsSplit) {
  view.AddRows(4);
  view.paneTabs = {{0, {3}}, {1, {2}}, {2, {12}}, {3, {0}}};
  EXPECT_EQ(view.GetCorrsPageCount(dc, info, 1, 1, layout, nullptr), 4);
  EXPECT_EQ(layout, (std::vector<uint32_t>{0, 0x10000, 0x20000, 0x20007}));
  // The pane is asked without activating a page.
  ASSERT_NE(view.lastPane, nullptr);
  EXPECT_TRUE(view.lastPane->shown.front().keep);
  EXPECT_EQ(view.lastPane->shown.front().format, 1);
}

TEST_F(CorrsReportTest, RowsOutsideTheReportAreLeftOut) {
  view.AddRows(1);
  view.List().InsertRow(-1, 99, {"x", "y", "99"});  // not in report 1
  // Key 99 does have correlations, so a count of 0 comes from IsPrintedWithCorrs() and not from an
  // empty pane.
  view.paneTabs = {{99, {4}}};
  EXPECT_EQ(view.GetCorrsPageCount(dc, info, 1, 1, layout, nullptr), 0);
  EXPECT_EQ(view.GetCorrsPageCount(dc, info, 2, 1, layout, nullptr), 0);
}

TEST_F(CorrsReportTest, PagesTooShortForTheLayoutAreRefused) {
  view.AddRows(1);
  view.paneTabs = {{0, {1}}};
  dc.vertRes = 1500;  // five lines
  EXPECT_THROW(view.GetCorrsPageCount(dc, info, 1, 1, layout, nullptr), CZQError);
  dc.vertRes = 1600;  // six lines
  EXPECT_EQ(view.GetCorrsPageCount(dc, info, 1, 1, layout, nullptr), 1);
}

// Index 2 is page 3. A page runs from its own layout word to the next one; the last page has no
// next word, so its end row is INT_MAX. The count has to come first, because it fills the layout.
TEST_F(CorrsReportTest, PagesPrintFromTheirStartWordToTheNext) {
  view.AddRows(4);
  view.paneTabs = {{0, {3}}, {1, {2}}, {2, {12}}, {3, {0}}};
  ASSERT_EQ(view.GetCorrsPageCount(dc, info, 1, 1, layout, nullptr), 4);

  // Page 3 starts with row 2's heading and ends at line 7 of its tab: the
  // title and rows 0 to 5 fill lines 4 to 10 of the ten.
  CZQRecordingSurface page3;
  page3.vertRes = 2000;
  // Empties the pane's records, so that prints[0] and shown.front() belong to the next printed
  // page and not to the count.
  const auto printed = [&] {
    view.lastPane->prints.clear();
    view.lastPane->shown.clear();
  };
  printed();
  view.PrintCorrsPage(page3, info, "path", 1, 1, 2, layout);
  ASSERT_EQ(view.lastPane->prints.size(), 1u);
  const auto p = view.lastPane->prints[0];
  EXPECT_EQ((std::vector<int>{p.page, p.firstRow, p.line, p.endRow}), (std::vector<int>{0, 0, 3, 6}));
  EXPECT_EQ(page3.Strings(), (std::vector<std::string>{"Name", "Value", "n2", "v2"}));

  // Page 4 goes on inside row 2's correlations without its heading, from
  // row 6 under the tab's title.
  CZQRecordingSurface page4;
  page4.vertRes = 2000;
  printed();
  view.PrintCorrsPage(page4, info, "path", 1, 1, 3, layout);
  ASSERT_EQ(view.lastPane->prints.size(), 1u);
  const auto q = view.lastPane->prints[0];
  EXPECT_EQ((std::vector<int>{q.page, q.firstRow, q.line, q.endRow}), (std::vector<int>{0, 6, 0, INT_MAX}));
  // The fake pane adds no text to the surface, so an empty list shows that the heading was not
  // repeated.
  EXPECT_TRUE(page4.Strings().empty());
  EXPECT_FALSE(view.lastPane->shown.front().keep);

  // Page 1 holds row 0 only; a page index past the layout prints nothing.
  CZQRecordingSurface page1;
  printed();
  view.PrintCorrsPage(page1, info, "path", 1, 1, 0, layout);
  EXPECT_EQ(view.lastPane->prints.size(), 1u);
  // Counting and printing the pages used one pane.
  EXPECT_EQ(view.panes.size(), 1u);
  const size_t panes = view.panes.size();
  CZQExpectAsserts traps;
  view.PrintCorrsPage(page1, info, "path", 1, 1, 9, layout);
  EXPECT_EQ(view.panes.size(), panes);
  EXPECT_EQ(traps.Count(), 1);
}

// The two rows need 5 + 1 + 5 = 11 lines, one more than the fixture's ten, hence the taller page.
TEST_F(CorrsReportTest, SecondRowOnAPageIsSeparatedByABlankLine) {
  view.AddRows(2);
  view.paneTabs = {{0, {1}}, {1, {1}}};
  dc.vertRes = 3000;  // twenty lines: both rows on page 1
  ASSERT_EQ(view.GetCorrsPageCount(dc, info, 1, 1, layout, nullptr), 1);
  CZQRecordingSurface page;
  page.vertRes = 3000;
  view.PrintCorrsPage(page, info, "path", 1, 1, 0, layout);
  const auto& prints = view.lastPane->prints;
  ASSERT_EQ(prints.size(), 2u);
  EXPECT_EQ(prints[0].line, 3);
  // 3 heading lines, 1 row and its title, a blank line, 3 heading lines.
  EXPECT_EQ(prints[1].line, 3 + 2 + 1 + 3);
}

// The profile entry is named after GetClassName() and the column number, so two views of one class
// share it. The first view is gone before the second is made, which therefore has to take its
// columns from the profile.
TEST(VwBaseList, ColumnWidthsAndOrderPersistPerViewClass) {
  theApp.GetProfile().SetProfileName("views-columns");
  {
    SampleList first;
    first.CreateOffScreen(nullptr);
    first.List().SetWidth(1, 33);
    ASSERT_TRUE(first.List().SetOrder({1, 0, 2}));
    first.SaveColumns();
  }
  EXPECT_EQ(theApp.GetProfile().GetInt("Columns", "SampleList_Col_01_Width"), 33);
  SampleList second;
  second.CreateOffScreen(nullptr);
  EXPECT_EQ(second.List().GetWidth(1), 33);
  EXPECT_EQ(second.List().GetOrder(), (std::vector<int>{1, 0, 2}));
  EXPECT_EQ(second.List().GetWidth(0), 75);
}
