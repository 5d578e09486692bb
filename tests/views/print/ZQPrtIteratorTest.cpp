// The print job of the job tree on a surface that records what is drawn:
// the print font's height and its fallback, which items print, the page
// numbers of every item and pass (continuous, reports after the node
// pages), which node prints a page, and the header and footer.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeModel.h"
#include "tests/views/ZQCancelFlagWindows.h"
#include "tests/views/ZQRecordingSurface.h"
#include "views/ZQVwBaseList.h"
#include "views/print/ZQPrtIterator.h"

namespace {

using Item = IZQTreeSink::Item;

// A node of no job part, named by its item's text.
class CTestNode : public CZQNodeBase {
public:
  explicit CTestNode(std::string name) : CZQNodeBase(255, false), name(std::move(name)) {}
  void Accept(CSetVisitor&) override {}
  std::string name;
};

// Scripted page counts per node and pass; records the pages printed.
class CScriptedPrinter : public CZQNodePrinter {
public:
  int GetPageCount(CZQNodeBase& node, IZQDrawSurface&, ZQPrintInfo&) override { return Pages(node, 0); }
  void PrintPage(CZQNodeBase& node, IZQDrawSurface& dc, ZQPrintInfo&, const std::string& path, int page) override {
    printed.push_back(Name(node) + " 0 " + std::to_string(page) + " " + path);
    fonts.push_back(dc.GetFont());
  }
  int GetComparePageCount(CZQNodeBase& node, IZQDrawSurface&, ZQPrintInfo&, int pass, std::vector<uint32_t>& starts,
                          CZQDlgAbort* progress) override {
    EXPECT_NE(progress, nullptr);
    if (progress && Name(node) == cancelAt && pressCancel) {
      cancelled = *pressCancel = true;
      progress->CheckCancel();
    }
    const int n = Pages(node, pass);
    starts.assign(static_cast<size_t>(n), 100u * static_cast<uint32_t>(pass));
    return n;
  }
  void PrintComparePage(CZQNodeBase& node, IZQDrawSurface&, ZQPrintInfo&, const std::string& path, int pass, int page,
                        const std::vector<uint32_t>& starts) override {
    printed.push_back(Name(node) + " " + std::to_string(pass) + " " + std::to_string(page) + " " + path + " #" +
                      std::to_string(starts.size()));
  }
  static std::string Name(CZQNodeBase& node) { return static_cast<CTestNode&>(node).name; }
  int Pages(CZQNodeBase& node, int pass) {
    auto it = pages.find(Name(node) + "/" + std::to_string(pass));
    return it == pages.end() ? 0 : it->second;
  }
  std::map<std::string, int> pages;
  std::vector<std::string> printed;
  std::vector<ZQFontDesc> fonts;
  std::string cancelAt;
  bool* pressCancel = nullptr;
  bool cancelled = false;
};

TEST(PrintFontTest, TenPointsShrunkForPaperNarrowerThan85Inches) {
  struct Case {
    int dpi, physicalWidth, height;
  };
  // Letter and A4 portrait have 8 whole inches: 941/1000 of the height;
  // landscape keeps it.
  for (const Case& c : {Case{600, 5100, -78}, Case{600, 4960, -78}, Case{600, 6600, -83}, Case{300, 2550, -39},
                        Case{72, 612, -9}, Case{600, 2400, -39}})
    EXPECT_EQ(ZQPrintFontHeight(c.dpi, c.physicalWidth), c.height) << c.dpi << " " << c.physicalWidth;
  EXPECT_EQ(ZQMulDiv(-83, 941, 1000), -78);
  EXPECT_EQ(ZQMulDiv(-78, 85, 100), -66);
  EXPECT_EQ(ZQMulDiv(5, 1, 2), 3);
  EXPECT_EQ(ZQMulDiv(5, 1, -2), -3);
  EXPECT_EQ(ZQMulDiv(5, 1, 0), -1);
}

struct PrtIteratorTest : ::testing::Test {
  // A (2 pages) with children A1 (1) and A2 (none), then B (1).
  PrtIteratorTest() {
    a = Add("A", nullptr);
    a1 = Add("A1", a);
    a2 = Add("A2", a);
    b = Add("B", nullptr);
    printer.pages = {{"A/0", 2}, {"A1/0", 1}, {"B/0", 1}, {"A1/1", 2}, {"B/1", 1}, {"A2/3", 1}};
    dc.physicalWidth = 5100;
  }
  Item Add(const std::string& name, Item parent) {
    return tree.InsertNode(parent, {}, std::make_unique<CTestNode>(name), name, 4);
  }
  CZQNodeBase& Node(Item item) { return *tree.GetNode(item); }
  std::unique_ptr<CZQPrtIterator> Make(Item selected = nullptr) {
    auto it = std::make_unique<CZQPrtIterator>(dc, tree, selected, options, "Job2-01: Clinic", printer);
    it->SetDate("Sunday, December 13, 2026");
    return it;
  }
  ZQPrintInfo Info(int page, int total) {
    ZQPrintInfo info;
    info.draw = {0, 0, dc.horzRes, dc.vertRes};
    info.page = page;
    info.maxPage = total;
    return info;
  }

  CZQTreeModel tree;
  Item a, a1, a2, b;
  CScriptedPrinter printer;
  CZQRecordingSurface dc;
  PrintOptions options = kZQDefaultPrintOptions;
};

TEST_F(PrtIteratorTest, TheFontIsArialNarrowAndShrinksWhenThePrinterLacksIt) {
  EXPECT_EQ(Make()->GetFont(), (ZQFontDesc{"Arial Narrow", -78, 400, false}));
  dc.realFace = "Liberation Sans Narrow";
  EXPECT_EQ(Make()->GetFont(), (ZQFontDesc{"Arial Narrow", -66, 400, false}));
  dc.realFace.clear();
  dc.physicalWidth = 6600;
  EXPECT_EQ(Make()->GetFont().height, -83);
}

TEST_F(PrtIteratorTest, TheCompleteJobRunsNodePagesThenTheReportPagesOfEveryItemThatHasAny) {
  options = {1, 0, 1, 0, 0, 1};  // complete job with subnodes, outputs with input correlations
  auto it = Make();
  ZQPrintInfo info = Info(1, 0);
  ASSERT_EQ(it->Paginate(dc, info), 7);
  struct Pages {
    Item item;
    int pass, first, last;
  };
  for (const Pages& p : {Pages{a, 0, 1, 2}, Pages{a1, 0, 3, 3}, Pages{a2, 0, 0, 0}, Pages{b, 0, 4, 4},
                         Pages{a, 1, 0, 0}, Pages{a1, 1, 5, 6}, Pages{b, 1, 7, 7}, Pages{a2, 3, 0, 0}}) {
    EXPECT_EQ(Node(p.item).GetFirstPage(p.pass), p.first) << tree.GetText(p.item) << " pass " << p.pass;
    EXPECT_EQ(Node(p.item).GetLastPage(p.pass), p.last) << tree.GetText(p.item) << " pass " << p.pass;
  }
  // The report's page starts stay with the node for printing.
  EXPECT_EQ(Node(a1).PageLayout(1).size(), 2u);

  // Every page belongs to one node and pass; the report's header path ends
  // in its title; the footer has the grand total.
  for (int page = 1; page <= 7; ++page) {
    ZQPrintInfo pageInfo = Info(page, 7);
    ASSERT_TRUE(it->PrintPage(dc, pageInfo)) << page;
  }
  EXPECT_EQ(printer.printed,
            (std::vector<std::string>{"A 0 0 A", "A 0 1 A", "A1 0 0 A / A1", "B 0 0 B",
                                      "A1 1 0 A / A1 / Outputs with Input Correlations #2",
                                      "A1 1 1 A / A1 / Outputs with Input Correlations #2",
                                      "B 1 0 B / Outputs with Input Correlations #1"}));
  const std::vector<std::string> strings = dc.Strings();
  EXPECT_NE(std::find(strings.begin(), strings.end(), "Page 7 of 7 "), strings.end());
  EXPECT_NE(std::find(strings.begin(), strings.end(), "A / A1 / Outputs with Input Correlations"), strings.end());
  // The body prints in the print font.
  for (const ZQFontDesc& font : printer.fonts) EXPECT_EQ(font, it->GetFont());
  // A page nobody has prints nothing.
  ZQPrintInfo outside = Info(8, 7);
  EXPECT_FALSE(it->PrintPage(dc, outside));
}

TEST_F(PrtIteratorTest, TheCurrentNodePrintsAloneOrWithItsSubnodes) {
  options = {0, 1, 0, 1, 0, 0};  // the current node; display correlations
  ZQPrintInfo info = Info(1, 0);
  EXPECT_EQ(Make(a)->Paginate(dc, info), 2);
  EXPECT_EQ(Node(a2).GetFirstPage(3), 0);
  options = {0, 0, 1, 1, 0, 0};  // with subnodes: A2's display report counts
  EXPECT_EQ(Make(a)->Paginate(dc, info), 4);
  EXPECT_EQ(Node(a2).GetFirstPage(3), 4);
  int pass = -1;
  EXPECT_EQ(Make(a)->FindItemForPage(4, pass), a2);
  EXPECT_EQ(pass, 3);
  // Nothing selected: nothing to print.
  EXPECT_EQ(Make(nullptr)->Paginate(dc, info), 0);
}

TEST_F(PrtIteratorTest, EmptyPassesAndCancelGiveNoPages) {
  printer.pages.clear();
  ZQPrintInfo info = Info(1, 0);
  options = {1, 0, 1, 1, 1, 1};
  EXPECT_EQ(Make()->Paginate(dc, info), 0);

  // Cancel while a report is counted: no pages.
  CZQCancelFlagWindows factory;
  theApp.SetWindowFactory(&factory);
  printer.pages = {{"A/0", 2}, {"B/1", 1}};
  printer.cancelAt = "B";
  printer.pressCancel = &factory.cancel;
  EXPECT_EQ(Make()->Paginate(dc, info), 0);
  EXPECT_TRUE(printer.cancelled);
  theApp.SetWindowFactory(nullptr);
}

TEST_F(PrtIteratorTest, HeaderAndFooterSitAQuarterInchFromTheEdges) {
  auto it = Make();
  ZQPrintInfo info = Info(3, 9);
  it->PrintHeader(dc, info, "Job2-01: Clinic", "A / A1");
  // y0 = 600 / 4; the path one line (plus internal leading) lower; the rule
  // a tenth of an inch and one more line below; the body starts there.
  ASSERT_EQ(dc.texts.size(), 3u);
  EXPECT_EQ((std::vector<int>{dc.texts[0].x, dc.texts[0].y}), (std::vector<int>{0, 150}));
  EXPECT_EQ(dc.texts[1].text, "Sunday, December 13, 2026");
  EXPECT_EQ(dc.texts[1].align, ZQTextAlign::Right);
  EXPECT_EQ((std::vector<int>{dc.texts[1].x, dc.texts[1].y}), (std::vector<int>{4800, 150}));
  EXPECT_EQ((std::vector<int>{dc.texts[2].x, dc.texts[2].y}), (std::vector<int>{0, 260}));
  ASSERT_EQ(dc.lines.size(), 1u);
  EXPECT_EQ((std::vector<int>{dc.lines[0].x1, dc.lines[0].y1, dc.lines[0].x2, dc.lines[0].y2}),
            (std::vector<int>{0, 420, 4800, 420}));
  EXPECT_EQ(info.draw.top, 420);
  EXPECT_EQ(dc.texts[0].font, it->GetFont());

  it->PrintFooter(dc, info, "Job2-01: Clinic", 3, 9);
  ASSERT_EQ(dc.texts.size(), 5u);
  EXPECT_EQ((std::vector<int>{dc.texts[3].x, dc.texts[3].y}), (std::vector<int>{0, 5750}));
  EXPECT_EQ(dc.texts[4].text, "Page 3 of 9 ");
  EXPECT_EQ((std::vector<int>{dc.texts[4].x, dc.texts[4].y}), (std::vector<int>{4800, 5750}));
  EXPECT_EQ(dc.lines[1].y1, 5690);

  // A page gets the left margin of 0.6 inch; the font is restored after.
  options = {1, 0, 1, 0, 0, 0};
  ZQPrintInfo pageInfo = Info(1, 0);
  ASSERT_GT(it->Paginate(dc, pageInfo), 0);
  pageInfo.maxPage = 4;
  const ZQFontDesc before = dc.GetFont();
  ASSERT_TRUE(it->PrintPage(dc, pageInfo));
  EXPECT_EQ(pageInfo.draw.left, 360);
  EXPECT_EQ(dc.GetFont(), before);
}

}  // namespace

namespace {

const ListColumnInfo kCountedColumns[] = {{608, 0, 80, 12}, {609, 0, 80, 20}};

// A list of 120 rows that counts its fills.
class CCountedList : public CZQVwBaseList {
public:
  explicit CCountedList(int& fills) : m_fills(fills) {}
  const ListColumnInfo* GetColumns() const override { return kCountedColumns; }
  int GetColumnCount() const override { return 2; }
  void InitView(IZQCorrsPane*, CZQDlgAbort*) override {
    ++m_fills;
    List().DeleteAllRows();
    for (uint32_t i = 0; i < 120; ++i) List().InsertRow(-1, i, {"Device " + std::to_string(i), "Zone 1"});
  }

private:
  int& m_fills;
};

}  // namespace

// A print run makes and fills each node's view once, however many pages it
// counts and prints of it; the next run makes them again.
TEST(NodePrinterTest, APrintRunFillsEachNodesViewOnce) {
  CZQTreeModel tree;
  for (const char* name : {"Loop 1", "Loop 2"}) tree.InsertNode(nullptr, {}, std::make_unique<CTestNode>(name), name, 4);
  std::map<std::string, int> made, fills;
  CZQNodePrinter printer([&](CZQNodeBase& node) -> std::unique_ptr<CZQVwBase> {
    const std::string name = static_cast<CTestNode&>(node).name;
    ++made[name];
    return std::make_unique<CCountedList>(fills[name]);
  });
  CZQRecordingSurface dc;
  dc.vertRes = 3000;  // 20 lines of 100 a page: 6 pages a list
  const PrintOptions options = kZQDefaultPrintOptions;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    CZQPrtIterator iterator(dc, tree, nullptr, options, "Job2-01", printer);
    ZQPrintInfo info;
    info.draw = {0, 0, dc.horzRes, dc.vertRes};
    const int total = iterator.Paginate(dc, info);
    EXPECT_EQ(total, 12);
    for (int page = 1; page <= total; ++page) {
      ZQPrintInfo pageInfo;
      pageInfo.draw = info.draw;
      pageInfo.page = page;
      pageInfo.maxPage = total;
      EXPECT_TRUE(iterator.PrintPage(dc, pageInfo));
    }
    EXPECT_EQ(made, (std::map<std::string, int>{{"Loop 1", run}, {"Loop 2", run}}));
    EXPECT_EQ(fills, made);
  }
}
