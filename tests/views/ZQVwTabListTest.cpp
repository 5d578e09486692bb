/*
 * Drives a tabbed list view with fake pages, a fake sheet and a fake window, and checks what the
 * view asks of them. The view owns its pages and passes commands and resizes to the active one,
 * while the sheet is told of page changes and supplies the page rectangle. OnInitialUpdate adds a
 * placeholder page and makes the layout ready, so tests that need a page of their own remove the
 * placeholder first.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/ZQCmdIds.h"
#include "tests/views/ZQFakeViewWindow.h"
#include "views/ZQVwTabList.h"

namespace {

// Kept outside the page because the view deletes its pages: a test can still read gone and closing
// after a removal. The defaults allow everything, and a case turns off what it needs.
struct PageState {
  bool canCopy = true;
  bool selected = true;
  bool corrPage = true;
  int copies = 0;
  int fits = 0;
  bool closing = false;
  bool gone = false;
};

class FakePage : public IZQTabPage {
public:
  FakePage(std::string caption, PageState& state) : m_caption(std::move(caption)), m_state(state) {}
  ~FakePage() override { m_state.gone = true; }
  std::string GetCaption() const override { return m_caption; }
  bool IsCorrPage() const override { return m_state.corrPage; }
  bool CanCopy() const override { return m_state.canCopy; }
  bool HasSelectedRow() const override { return m_state.selected; }
  void CopyItems() override { ++m_state.copies; }
  void FitToParent() override { ++m_state.fits; }
  void SetClosing(bool closing) override { m_state.closing = closing; }

private:
  std::string m_caption;
  PageState& m_state;
};

class FakeSheet : public IZQSheetWindow {
public:
  void OnPageAdded(int index, IZQTabPage& page) override { log.push_back("add " + std::to_string(index)); }
  void OnPageRemoved(int index) override { log.push_back("remove " + std::to_string(index)); }
  void OnActivePageChanged(int index) override { log.push_back("active " + std::to_string(index)); }
  void SetSheetRedraw(bool redraw) override { log.push_back(redraw ? "redraw on" : "redraw off"); }
  // The view keeps the left and top, 7 and 30, and replaces the right and bottom by its own size
  // less 14: at 500 by 400 they become 486 and 386.
  ZQRect GetActivePageRect() const override { return {7, 30, 100, 100}; }
  std::vector<std::string> log;
};

// The pane's shape: copies format 8 and deletes through its own operation.
class CopyingTabList : public CZQVwTabList {
public:
  int GetCopyFormat() const override { return format; }
  void DeleteItems() override { ++deletes; }
  int format = 8;
  int deletes = 0;
};

CZQCmdUI Query(CZQVwTabList& view, int id) {
  CZQCmdUI ui;
  ui.id = id;
  EXPECT_TRUE(view.OnUpdateCmdUI(ui));
  return ui;
}

}  // namespace

TEST(VwTabList, InitialUpdateAddsThePlaceholderAndStopsDrawing) {
  CZQVwTabList view;
  FakeSheet sheet;
  CZQFakeViewWindow window;
  view.AttachWindow(&window, nullptr);
  view.AttachSheet(&sheet);
  view.SetViewSize(400, 300);
  EXPECT_FALSE(view.IsLayoutReady());
  view.OnInitialUpdate();
  EXPECT_EQ(view.GetTemplateId(), 1552u);
  EXPECT_EQ(view.GetSheetPageCount(), 1);
  EXPECT_EQ(view.GetActiveIndex(), 0);
  EXPECT_TRUE(view.IsLayoutReady());
  EXPECT_EQ(sheet.log, (std::vector<std::string>{"add 0", "active 0", "redraw off"}));
  // The page rectangle already ends where the first resize puts it.
  EXPECT_EQ(view.GetPageRect(), (ZQRect{7, 30, 386, 286}));
  EXPECT_FALSE(view.IsAddDialog());
}

TEST(VwTabList, CopyAndDeleteFollowTheActivePage) {
  // Copy needs a format other than 0, a page, its consent and a selected row. Delete needs just
  // the page and the row, so a missing format or consent leaves it enabled.
  struct Case {
    int format;
    bool hasPage, canCopy, selected;
    bool copy, del;
  } cases[] = {
      {8, true, true, true, true, true},    {0, true, true, true, false, true},
      {8, true, false, true, false, true},  {8, true, true, false, false, false},
      {8, false, true, true, false, false},
  };
  for (const Case& c : cases) {
    CopyingTabList view;
    view.format = c.format;
    view.OnInitialUpdate();
    // Without this the placeholder would still be there, and the case with no page would have one.
    view.RemoveSheetPages();
    PageState state;
    state.canCopy = c.canCopy;
    state.selected = c.selected;
    if (c.hasPage) view.AddPage(std::make_unique<FakePage>("Inputs", state));
    EXPECT_EQ(Query(view, ZQCmd::Copy).enabled, c.copy);
    EXPECT_EQ(Query(view, ZQCmd::DeleteItem).enabled, c.del);
    // The command counts as handled even when it is disabled; the counters below tell whether it
    // did anything.
    EXPECT_TRUE(view.OnCommand(ZQCmd::Copy));
    EXPECT_TRUE(view.OnCommand(ZQCmd::DeleteItem));
    EXPECT_EQ(state.copies, c.copy ? 1 : 0);
    EXPECT_EQ(view.deletes, c.del ? 1 : 0);
  }
}

TEST(VwTabList, DeleteOfTheBaseBeepsAndTheKeyDeletes) {
  CZQVwTabList base;
  CZQFakeViewWindow window;
  base.AttachWindow(&window, nullptr);
  // The key ends in the virtual DeleteItems: the base answers with a beep, the derived list with
  // its own operation.
  base.OnKeyDelete();
  EXPECT_EQ(window.beeps, 1);
  CopyingTabList pane;
  pane.OnKeyDelete();
  EXPECT_EQ(pane.deletes, 1);
}

TEST(VwTabList, RemovingPagesKeepsAnActivePageAndClosesThemFirst) {
  CZQVwTabList view;
  FakeSheet sheet;
  view.AttachSheet(&sheet);
  PageState a, b, c;
  view.AddPage(std::make_unique<FakePage>("a", a));
  view.AddPage(std::make_unique<FakePage>("b", b));
  view.AddPage(std::make_unique<FakePage>("c", c));
  view.SetActivePage(2);
  // Removing the active last page moves the activity to its neighbour, from 2 to 1. Removing a
  // page behind the active one leaves the index at 0.
  view.RemovePage(2);
  EXPECT_TRUE(c.gone);
  EXPECT_EQ(view.GetActiveIndex(), 1);
  view.SetActivePage(0);
  view.RemovePage(1);
  EXPECT_EQ(view.GetActiveIndex(), 0);
  EXPECT_EQ(view.GetActivePage()->GetCaption(), "a");
  view.RemoveSheetPages();
  // The fake's destructor does not set this flag, so it proves that SetClosing was called before
  // the page was deleted.
  EXPECT_TRUE(a.closing);
  EXPECT_TRUE(a.gone);
  EXPECT_EQ(view.GetActiveIndex(), -1);
  EXPECT_EQ(view.GetActivePage(), nullptr);
}

TEST(VwTabList, ResizeRefitsOnlyACorrelationPageAtANormalSize) {
  CZQVwTabList view;
  FakeSheet sheet;
  view.AttachSheet(&sheet);
  PageState state;
  view.OnSize(300, 200);  // before the layout is ready: nothing
  view.OnInitialUpdate();
  view.RemoveSheetPages();
  view.AddPage(std::make_unique<FakePage>("p", state));
  view.OnSize(500, 400, false);  // minimised
  EXPECT_EQ(state.fits, 0);
  view.OnSize(500, 400);
  EXPECT_EQ(state.fits, 1);
  EXPECT_EQ(view.GetPageRect(), (ZQRect{7, 30, 486, 386}));
  // The same page stops being a correlation page, so the next resize must leave the count at 1.
  state.corrPage = false;
  view.OnSize(600, 500);
  EXPECT_EQ(state.fits, 1);
}
