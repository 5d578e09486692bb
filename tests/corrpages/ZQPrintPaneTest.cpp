// The hidden correlations pane of a print run with the real circuit pages on
// the correlation job: a print shows one item after another in one pane,
// whose pages stay from item to item. Each item still prints exactly its own
// correlations as the job database holds them at that moment, in the job
// version its mode names, and the run leaves the user's column widths in the
// profile as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPgDevDevCorrs.h"
#include "corrpages/ZQPgDeviceCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "tests/corrpages/ZQCircuitPageTestUtil.h"
#include "tests/corrpages/ZQCorrTestEnv.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/views/ZQRecordingSurface.h"
#include "views/ZQVwBaseList.h"

namespace {

using Tags = std::vector<std::string>;

class PrintPaneTest : public ::testing::Test {
protected:
  PrintPaneTest() {
    CZQVwCorrs::InstallHiddenPane();
    hidden = IZQCorrsPane::CreateHidden(nullptr);
    pane = dynamic_cast<CZQVwCorrs*>(hidden.get());
  }
  ~PrintPaneTest() override { IZQCorrsPane::SetHiddenFactory(nullptr); }

  // Shows an output circuit as a report's page count does, and gives the
  // input tags that the first page ("Alarm") prints for it, in print order.
  Tags Print(uint32_t output, int mode = ZQCorrsMode::Open) { return PrintItem(SelOut(output), mode, true); }

  // The same for any circuit item: the tags its pages print (only the
  // first with `firstPageOnly`).
  Tags PrintItem(uint32_t item, int mode = ZQCorrsMode::Open, bool firstPageOnly = false) {
    hidden->DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {item}, true, mode);
    hidden->GetTotalCorrCount();
    CZQRecordingSurface dc;
    const int pages = firstPageOnly ? 1 : hidden->GetTabCount();
    for (int page = 0; page < pages; ++page) hidden->PrintCorrsForDevice(dc, {0, 0, 4000, 6000}, page, 0, 0, INT_MAX);
    Tags tags;
    for (const auto& t : dc.texts)
      for (const char* start : {"In ", "IN ", "Hall ", "Out ", "Exit "})
        if (t.text.rfind(start, 0) == 0) tags.push_back(t.text);
    return tags;
  }

  CZQCorrTestEnv env;
  std::unique_ptr<IZQCorrsPane> hidden;
  CZQVwCorrs* pane = nullptr;
};

TEST_F(PrintPaneTest, EachItemOfARunPrintsItsOwnCorrelationsAsTheDatabaseHoldsThem) {
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->IsPrintPane());
  struct Step {
    uint32_t output;
    std::vector<const char*> changes;  // SQL run before the item is shown
    Tags tags;
  };
  const Step steps[] = {
      {1, {}, {"In 1", "In 4", "In 7"}},
      {2, {}, {"In 4", "In 7", "In 9"}},
      {3, {}, {"In 2", "In 4", "In 7"}},
      {4, {}, {}},
      // Between two items of the run: a tag renamed, a new input correlated.
      {2, {"UPDATE InputCircuits SET Tag = 'Hall 7' WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 7"},
       {"In 4", "Hall 7", "In 9"}},
      {4,
       {"INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) "
        "VALUES (30, 1, 10, 1, 10, 2304, 2, 'In 10')",
        "INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (30, 1, 10, 4)"},
       {"In 10"}},
      {1, {}, {"In 1", "In 4", "Hall 7"}},
  };
  const CZQPgBase* first = nullptr;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.output);
    for (const char* sql : step.changes) env.Exec(sql);
    EXPECT_EQ(Print(step.output), step.tags);
    EXPECT_EQ(pane->GetPageCorrCount(0), static_cast<int>(step.tags.size()));
    // The outputs share their pages: the run keeps the ones it made first.
    if (!first) first = pane->GetPage(0);
    EXPECT_EQ(pane->GetPage(0), first);
  }
}

// A report over inputs and outputs in turn: the run goes back and forth
// between two sets of pages. A set met again takes back the pages it had,
// and each item still prints its own rows as the database holds them.
TEST_F(PrintPaneTest, ItemsWithOtherPagesBetweenThemGetTheirCellsPagesBack) {
  struct Step {
    uint32_t item;
    const char* change;  // SQL run before the item is shown
    Tags tags;
  };
  const Step steps[] = {
      {SelOut(1), nullptr, {"In 1", "In 4", "In 7"}},
      {SelIn(4), nullptr, {"Out 1", "Out 2", "Out 3"}},
      {SelOut(2), nullptr, {"In 4", "In 7", "In 9"}},
      {SelIn(4), "UPDATE OutputCircuits SET Tag = 'Exit 3' WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 3",
       {"Out 1", "Out 2", "Exit 3"}},
      {SelIn(9), nullptr, {"Out 2"}},
      {SelOut(4), "UPDATE InputCircuits SET Tag = 'Hall 7' WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 7", {}},
      {SelOut(3), nullptr, {"In 2", "In 4", "Hall 7"}},
      {SelIn(5), nullptr, {}},
  };
  // The circuit pages of the run, counted as they are made.
  size_t made = 0;
  ZQRegisterCorrPage("CZQPgDevDevCorrs", [&made](CZQPgParent* host, const SZQPageDef& def) {
    ++made;
    return ZQMakePgDevDevCorrs(host, def);
  });
  struct SUnregister {
    ~SUnregister() { ZQRegisterCorrPage("CZQPgDevDevCorrs", nullptr); }
  } unregister;
  size_t madeByFirstOfASide[2] = {0, 0};
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << step.item);
    if (step.change) env.Exec(step.change);
    const size_t before = made;
    EXPECT_EQ(PrintItem(step.item), step.tags);
    EXPECT_EQ(pane->GetTotalCorrCount(), static_cast<int>(step.tags.size()));
    // The first item of a side makes that side's pages; later ones make none.
    size_t& first = madeByFirstOfASide[ZQSelIsOutput(step.item) ? 1 : 0];
    if (first == 0) {
      first = made - before;
      EXPECT_GT(first, 0u);
    } else {
      EXPECT_EQ(made, before) << "pages made again";
    }
  }
}

TEST_F(PrintPaneTest, ItemsOfBothVersionsPrintTheirOwnVersionsRows) {
  env.CompareWithVersion2();
  // Input 1 is "In 1" in the open version and "IN 1" in the compared one.
  struct Step {
    int mode;
    uint32_t output;
    Tags tags;
  };
  const Step steps[] = {
      {ZQCorrsMode::Open, 1, {"In 1", "In 4", "In 7"}},
      {ZQCorrsMode::Compared, 1, {"IN 1", "In 4", "In 7"}},
      {ZQCorrsMode::Compared, 2, {"In 4", "In 7"}},
      {ZQCorrsMode::OpenMarked, 1, {"In 1", "In 4", "In 7"}},
      {ZQCorrsMode::Open, 2, {"In 4", "In 7", "In 9"}},
      {ZQCorrsMode::Compared, 1, {"IN 1", "In 4", "In 7"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << "mode " << step.mode << ", output " << step.output);
    EXPECT_EQ(Print(step.output, step.mode), step.tags);
  }
}

TEST_F(PrintPaneTest, ARunLeavesTheColumnWidthsOfTheProfileAsTheUserSetThem) {
  CZQProfile& profile = theApp.GetProfile();
  profile.SetProfileName("corr-print-pane");
  std::filesystem::remove(profile.GetPath());
  profile.Reload();
  // The user narrows the tag column of the circuit pages in the window's
  // pane; leaving the page keeps the width.
  CZQVwCorrs window;
  window.DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {SelOut(1)}, false, ZQCorrsMode::Open);
  ASSERT_GT(window.GetPageCount(), 1);
  window.GetPage(0)->List().Model().SetWidth(CZQPgDeviceCorrs::ColTag, 120);
  window.ActivatePageAt(1);
  const std::string key = window.GetPage(0)->GetSettingsKey() + "_Col_10_Width";
  EXPECT_EQ(profile.GetInt("Columns", key), 120);
  const std::string before = ZQReadFileText(profile.GetPath());
  ASSERT_FALSE(before.empty());

  // A print run over every output, each page filled and printed.
  for (uint32_t output : {1, 2, 3, 4, 1}) Print(output);
  for (int page = 0; page < pane->GetPageCount(); ++page) pane->ActivatePageAt(page);
  EXPECT_EQ(pane->GetPage(0)->List().Model().GetWidth(CZQPgDeviceCorrs::ColTag), 120);
  hidden.reset();
  EXPECT_EQ(ZQReadFileText(profile.GetPath()), before);
  EXPECT_EQ(profile.GetInt("Columns", key), 120);
  profile.SetProfileName("");
}

// Hands every call to the hidden pane and counts the items it is shown.
class CCountingPane : public IZQCorrsPane {
public:
  CCountingPane(std::unique_ptr<IZQCorrsPane> pane, int& shown) : m_pane(std::move(pane)), m_shown(shown) {}
  void DisplayCorrs(int f, const std::vector<uint32_t>& i, bool k, int m) override {
    ++m_shown;
    m_pane->DisplayCorrs(f, i, k, m);
  }
  bool SetSelection(int f, const std::vector<uint32_t>& i) override { return m_pane->SetSelection(f, i); }
  bool IsSelectionValid() const override { return m_pane->IsSelectionValid(); }
  bool CompareCorrs(int f, uint32_t a, uint32_t b) override { return m_pane->CompareCorrs(f, a, b); }
  void PasteCorrs(const std::vector<uint32_t>& keys) override { m_pane->PasteCorrs(keys); }
  void ShowCorrDlg() override { m_pane->ShowCorrDlg(); }
  void RemoveAllPages() override { m_pane->RemoveAllPages(); }
  int GetTabCount() override { return m_pane->GetTabCount(); }
  int GetPageCorrCount(int page) override { return m_pane->GetPageCorrCount(page); }
  int GetTotalCorrCount() override { return m_pane->GetTotalCorrCount(); }
  int PrintCorrsForDevice(IZQDrawSurface& dc, const ZQRect& area, int page, int firstRow, int line,
                          int endRow) override {
    return m_pane->PrintCorrsForDevice(dc, area, page, firstRow, line, endRow);
  }
  std::shared_ptr<const SZQCorrsPageRows> TakePrintedPage(int page) override {
    return m_pane->TakePrintedPage(page);
  }

private:
  std::unique_ptr<IZQCorrsPane> m_pane;
  int& m_shown;
};

const ListColumnInfo kOutputColumns[] = {{586, 0, 200, 20}};

// Output circuits 1-3 whose first report prints their input correlations
// through the view's print pane.
class COutputList : public CZQVwBaseList {
public:
  COutputList() {
    for (uint32_t ckt : {1, 2, 3}) List().InsertRow(-1, SelOut(ckt), {"Out " + std::to_string(ckt)});
  }
  const char* GetClassName() const override { return "COutputList"; }
  const ListColumnInfo* GetColumns() const override { return kOutputColumns; }
  int GetColumnCount() const override { return 1; }
  bool IsPrintedWithCorrs(int report, uint32_t) const override { return report == 1; }
  std::unique_ptr<IZQCorrsPane> CreatePrintPane() override {
    return std::make_unique<CCountingPane>(IZQCorrsPane::CreateHidden(nullptr), shown);
  }
  int shown = 0;
};

// A report's pages print the rows its count read while the database holds
// the same data, without showing the items again; after any change they
// show what the database holds when they print.
TEST_F(PrintPaneTest, ReportPagesPrintTheRowsOfTheCountOnlyWhileTheDataIsUnchanged) {
  COutputList view;
  ZQPrintInfo info;
  info.draw = {0, 0, 4800, 60000};
  std::vector<uint32_t> layout;
  const auto count = [&] {
    CZQRecordingSurface dc;
    layout.clear();
    return view.GetCorrsPageCount(dc, info, 1, ZQ_CORRFMT_CIRCUITS, layout, nullptr);
  };
  const auto printAll = [&] {
    CZQRecordingSurface dc;
    for (int page = 0; page < static_cast<int>(layout.size()); ++page)
      view.PrintCorrsPage(dc, info, "path", 1, ZQ_CORRFMT_CIRCUITS, page, layout);
    return dc;
  };
  const auto tags = [](const CZQRecordingSurface& dc) {
    Tags t;
    for (const auto& text : dc.texts)
      for (const char* start : {"In ", "Hall ", "Gone ", "Stair "})
        if (text.text.rfind(start, 0) == 0) t.push_back(text.text);
    return t;
  };
  const auto lines = [](const CZQRecordingSurface& dc) {
    std::vector<std::string> l;
    for (const auto& text : dc.texts) l.push_back(std::to_string(text.x) + "," + std::to_string(text.y) + " " + text.text);
    return l;
  };

  ASSERT_EQ(count(), 1);
  const int counted = view.shown;
  EXPECT_EQ(counted, 3);
  const CZQRecordingSurface kept = printAll();
  EXPECT_EQ(view.shown, counted);
  EXPECT_EQ(tags(kept), (Tags{"In 1", "In 4", "In 7", "In 4", "In 7", "In 9", "In 2", "In 4", "In 7"}));
  // A write that changes no value: the pane shows every item again, and the
  // pages are drawn line for line as from the rows of the count.
  env.Exec("UPDATE InputCircuits SET Tag = Tag WHERE JobID = 30");
  const CZQRecordingSurface shownAgain = printAll();
  EXPECT_EQ(view.shown, counted + 3);
  EXPECT_EQ(lines(shownAgain), lines(kept));

  struct Step {
    const char* name;
    std::function<void()> beforeCount, afterCount;
    Tags tags;
  };
  const auto rename = [](CZQDatabase& db, int ckt, const std::string& tag) {
    db.Execute("UPDATE InputCircuits SET Tag = '" + tag + "' WHERE JobID = 30 AND VersionNo = 1 AND CktNo = " +
               std::to_string(ckt));
  };
  const Step steps[] = {
      {"a tag renamed after the count", nullptr, [&] { rename(env.db, 7, "Hall 7"); },
       {"In 1", "In 4", "Hall 7", "In 4", "Hall 7", "In 9", "In 2", "In 4", "Hall 7"}},
      {"a rename counted, then rolled back",
       [&] {
         theApp.BeginTrans();
         rename(env.db, 4, "Gone 4");
       },
       [] { theApp.Rollback(); },
       {"In 1", "In 4", "Hall 7", "In 4", "Hall 7", "In 9", "In 2", "In 4", "Hall 7"}},
      {"another connection renames after the count", nullptr,
       [&] {
         CZQDatabase other;
         other.Open(env.fx.Path());
         rename(other, 2, "Stair 2");
       },
       {"In 1", "In 4", "Hall 7", "In 4", "Hall 7", "In 9", "Stair 2", "In 4", "Hall 7"}},
  };
  for (const Step& step : steps) {
    if (step.beforeCount) step.beforeCount();
    ASSERT_EQ(count(), 1) << step.name;
    step.afterCount();
    EXPECT_EQ(tags(printAll()), step.tags) << step.name;
  }
}

}  // namespace
