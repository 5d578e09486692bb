// The correlation page base: the intersection over a selection, the display
// modes, the comparison of one item's correlations between two job versions,
// activation and keys, and the placeholder page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgNoCorrs.h"
#include "corrpages/ZQCorrPageHost.h"
#include "tests/corrpages/ZQCorrTestEnv.h"
#include "tests/corrpages/ZQTestCorrPage.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

std::vector<uint32_t> Numbers(const std::vector<uint32_t>& keys) {
  std::vector<uint32_t> n;
  for (uint32_t k : keys) n.push_back(ZQRowNumber(k));
  return n;
}

uint32_t Out(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, 100 + ckt); }

// A host that records what its pages tell it.
class CTestHost : public CZQPgParent, public IZQCorrPageHost {
public:
  explicit CTestHost(bool dialog = false) : dialog(dialog) {}
  ZQRect GetPageRect() const override { return {0, 0, 300, 120}; }
  bool IsAddDialog() const override { return dialog; }
  void OnPageActivated(CZQPgBase& page) override { ++activations; }
  void DeleteItems() override { ++deletes; }
  void OnAdd() override { ++adds; }
  bool dialog;
  int activations = 0;
  int deletes = 0;
  int adds = 0;
};

TEST(CorrPageMerge, IntersectsTheSelectedItemsInAnyReadOrder) {
  struct Case {
    const char* name;
    std::vector<std::vector<uint32_t>> perItem;  // row CktNos of each selected item, in read order
    std::vector<uint32_t> expected;
    bool result;
  };
  const Case cases[] = {
      {"three items share 4 and 7", {{1, 4, 7}, {4, 7, 9}, {2, 4, 7}}, {4, 7}, true},
      {"lists read in descending order", {{7, 4, 1}, {9, 7, 4}, {7, 4, 2}}, {4, 7}, true},
      {"unordered lists", {{4, 1, 7}, {9, 4, 7}}, {4, 7}, true},
      {"nothing shared", {{1, 2}, {3, 4}}, {}, false},
      {"an item without correlations", {{1, 4, 7}, {}}, {}, false},
      {"one item", {{9, 2, 5}}, {2, 5, 9}, true},
      {"items left over at the end", {{1, 4, 7, 9}, {1, 4}}, {1, 4}, true},
  };
  CZQTestCorrPage page(nullptr, 640, 4);
  for (const Case& c : cases) {
    page.Items().clear();
    bool result = false;
    for (const auto& item : c.perItem) {
      std::vector<uint32_t> keys;
      for (uint32_t n : item) keys.push_back(ZQCircuitRowKey(n, 4, 0));
      result = page.MergeItems(keys, 0);
    }
    EXPECT_EQ(Numbers(page.Items()), c.expected) << c.name;
    EXPECT_EQ(result, c.result) << c.name;
  }
}

class CorrPageTest : public ::testing::Test {
protected:
  CZQCorrTestEnv env;
  CTestHost host;
};

TEST_F(CorrPageTest, ShowsTheSharedCorrelationsAndStopsAtAnEmptyIntersection) {
  CZQTestCorrPage page(&host, 640, 4);
  EXPECT_TRUE(page.SetItems({Out(1), Out(2), Out(3)}, ZQ_CORRMODE_OPEN));
  EXPECT_EQ(Numbers(page.Items()), (std::vector<uint32_t>{4, 7}));
  EXPECT_EQ(page.GetCorrCount(), 2);

  EXPECT_FALSE(page.SetItems({Out(1), Out(4), Out(2)}, ZQ_CORRMODE_OPEN));
  EXPECT_TRUE(page.Items().empty());
  EXPECT_EQ(page.readItems, 2);
}

TEST_F(CorrPageTest, FillsRowsWithTheImagesOfTheDisplayMode) {
  env.CompareWithVersion2();
  struct Case {
    int mode;
    std::vector<uint32_t> selection;
    bool showIdentical;
    std::vector<std::pair<std::string, int>> rows;  // CktNo text, image
  };
  const Case cases[] = {
      {ZQ_CORRMODE_OPEN, {Out(2)}, true, {{"4", 0}, {"7", 0}, {"9", 0}}},
      {ZQ_CORRMODE_OPEN_MARKED, {Out(2)}, true, {{"4", 2}, {"7", 2}, {"9", 2}}},
      {ZQ_CORRMODE_COMPARED, {Out(2)}, true, {{"4", 1}, {"7", 1}}},
      {ZQ_CORRMODE_BOTH, {Out(2), Out(2)}, true, {{"4", 0}, {"7", 0}, {"9", 2}}},
      {ZQ_CORRMODE_BOTH, {Out(2), Out(2)}, false, {{"9", 2}}},
      {ZQ_CORRMODE_BOTH, {Out(1), Out(1)}, false, {{"1", 5}, {"---", 6}}},  // equal cells marked
  };
  for (const Case& c : cases) {
    env.doc.showIdentical = c.showIdentical;
    CZQTestCorrPage page(&host, 640, 4);
    page.OnSetActive();  // columns and sort
    page.SetItems(c.selection, c.mode);
    page.FillList();
    const CZQListModel& list = page.List().Model();
    std::vector<std::pair<std::string, int>> rows;
    for (int r = 0; r < list.GetRowCount(); ++r) rows.emplace_back(list.GetText(r, 0), list.GetRow(r).image);
    EXPECT_EQ(rows, c.rows) << "mode " << c.mode << " identical " << c.showIdentical;
    EXPECT_EQ(page.GetCorrCount(), static_cast<int>(c.rows.size())) << "mode " << c.mode;
  }
}

TEST_F(CorrPageTest, CountsRowsOfModeThreeWithoutAnActivation) {
  env.CompareWithVersion2();
  env.doc.showIdentical = false;
  CZQTestCorrPage page(&host, 640, 4);
  page.SetItems({Out(2), Out(2)}, ZQ_CORRMODE_BOTH);
  EXPECT_EQ(page.GetCorrCount(), 1);
}

TEST_F(CorrPageTest, ComparesOneItemsCorrelationsBetweenTwoVersions) {
  env.CompareWithVersion2();
  struct Case {
    const char* name;
    uint8_t type;
    uint32_t ckt;
    bool equal;
  };
  const Case cases[] = {
      {"same rows and texts", 4, 3, true},
      {"a row fewer", 4, 2, false},
      {"a tag differing only in letter case", 4, 1, false},
      {"fixed count =0 on both sides", 5, 1, true},
      {"no correlations on both sides", 4, 4, true},
  };
  for (const Case& c : cases) {
    CZQTestCorrPage page(&host, 640, c.type);
    EXPECT_EQ(page.CorrsEqual(Out(c.ckt), Out(c.ckt)), c.equal) << c.name;
  }
}

// A page whose count query of the open side returns one count per joined table.
class CSummedCountPage : public CZQTestCorrPage {
public:
  using CZQTestCorrPage::CZQTestCorrPage;
  std::string GetCountSQL(int16_t, int16_t versionNo, uint32_t) override {
    return versionNo == 1 ? "SELECT 2 UNION ALL SELECT 3" : "=5";
  }
  std::string GetListSQL(int16_t, int16_t, uint32_t) override { return "SELECT 1, 'a'"; }
};

TEST_F(CorrPageTest, SumsACountQueryOfSeveralRows) {
  env.CompareWithVersion2();
  CSummedCountPage page(&host, 640, 4);
  EXPECT_TRUE(page.CorrsEqual(Out(1), Out(1)));
}

TEST_F(CorrPageTest, ActivationFillsThePaneAndListsCandidatesInTheDialog) {
  CZQTestCorrPage page(&host, 640, 4);
  page.SetItems({Out(1)}, ZQ_CORRMODE_OPEN);
  page.OnSetActive();
  EXPECT_TRUE(page.IsColumnsSetUp());
  EXPECT_EQ(page.List().Model().GetRowCount(), 3);
  EXPECT_EQ(host.activations, 1);
  EXPECT_EQ(page.List().GetRect(), (ZQRect{8, 8, 292, 112}));

  // While the pane removes its pages an activation does nothing of its own.
  page.SetClosing(true);
  page.Items().clear();
  page.OnSetActive();
  EXPECT_EQ(page.List().Model().GetRowCount(), 3);
  EXPECT_EQ(host.activations, 1);

  CTestHost dialog(true);
  CZQTestCorrPage candidates(&dialog, 640, 4);
  candidates.OnSetActive();
  EXPECT_EQ(candidates.List().Model().GetRowCount(), 9);
  EXPECT_EQ(dialog.activations, 1);
}

TEST_F(CorrPageTest, ColumnWidthsSurviveTheNextActivation) {
  {
    CZQTestCorrPage page(&host, 640, 4);
    page.OnSetActive();
    page.List().Model().SetWidth(1, 222);
    page.OnKillActive();
  }
  CZQTestCorrPage again(&host, 641, 5);
  again.OnSetActive();
  EXPECT_EQ(again.GetSettingsKey(), "CZQTestCorrPage");
  EXPECT_EQ(again.List().Model().GetWidth(1), 222);
}

TEST_F(CorrPageTest, KeysDependOnTheHost) {
  CTestHost dialog(true);
  CZQTestCorrPage inPane(&host, 640, 4);
  CZQTestCorrPage inDialog(&dialog, 640, 4);
  inPane.OnKeyDown(46);
  inDialog.OnKeyDown(46);
  inPane.OnDoubleClick();
  inDialog.OnDoubleClick();
  EXPECT_EQ(host.deletes, 1);
  EXPECT_EQ(host.adds, 0);
  EXPECT_EQ(dialog.deletes, 0);
  EXPECT_EQ(dialog.adds, 1);
  inPane.OnKeyDown(112);
  EXPECT_EQ(inPane.GetLastHelpId(), 0x28001);
}

TEST_F(CorrPageTest, ACopyPutsTheSelectedRowKeysOnTheClipboard) {
  CZQTestCorrPage page(&host, 640, 4);
  page.SetItems({Out(1)}, ZQ_CORRMODE_OPEN);
  page.OnSetActive();
  EXPECT_FALSE(page.List().CopyItems(*env.doc.clipboard));  // nothing selected
  page.List().Model().SelectItem(1, true);
  ASSERT_TRUE(page.List().CopyItems(*env.doc.clipboard));
  std::vector<uint32_t> keys;
  ASSERT_EQ(CZQOleDataSource::ReadClipboard(*env.doc.clipboard, 8, keys), 1u);
  EXPECT_EQ(keys[0], ZQCircuitRowKey(4, 4, 0));
}

TEST_F(CorrPageTest, ThePlaceholderNeitherListsNorAcceptsAnything) {
  CZQPgNoCorrs page(&host);
  EXPECT_EQ(page.GetCaptionId(), 652u);
  EXPECT_EQ(page.GetCaption(), " ");
  EXPECT_EQ(page.GetKind(), 127);
  EXPECT_TRUE(page.OnSetActive());
  EXPECT_EQ(page.List().GetRect(), (ZQRect{0, 0, 0, 0}));
  EXPECT_EQ(page.List().Model().GetRowCount(), 0);
  EXPECT_EQ(host.activations, 0);
  EXPECT_EQ(page.GetKeyColumns()[0], -1);
  EXPECT_EQ(page.GetSettingsKey(), "CZQPgNoCorrs");

  CZQExpectAsserts traps;
  EXPECT_FALSE(page.ShowCorrs({Out(1)}, env.doc.open, false));
  EXPECT_FALSE(page.AddCorr({Out(1)}, 0, true));
  EXPECT_FALSE(page.DeleteCorrs({Out(1)}));
  EXPECT_EQ(page.GetExcludeList(), "");
  EXPECT_EQ(page.GetCountSQL(30, 1, 0), "");
  EXPECT_EQ(page.GetListSQL(30, 1, 0), "");
  EXPECT_EQ(traps.Count(), 6);
}

}  // namespace
