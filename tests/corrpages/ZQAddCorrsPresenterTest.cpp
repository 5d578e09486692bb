// The Add Correlations dialog's sheet over the correlations pane and the
// test page: the blank page of a selection without correlations, the tab kept
// across rebuilds, activations mirrored without echo, Add, and the window's
// placement from the profile.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/addcorrs/ZQAddCorrsPresenter.h"
#include "core/ZQProfile.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQPgNoCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "tests/corrpages/ZQCorrTestEnv.h"
#include "tests/corrpages/ZQTestCorrPage.h"

namespace {

uint32_t Out(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, 100 + ckt); }
uint32_t In(uint32_t ckt) { return ZQSelCircuitKey(false, ckt, 1, ckt); }

// The dialog as the pane drives it, without a window.
class CPlainAddDlg : public IZQAddCorrsDlg {
public:
  explicit CPlainAddDlg(CZQVwCorrs& pane) : sheet(pane) { sheet.SetPageRect({0, 0, 400, 300}); }
  void RebuildPages() override {
    ++rebuilds;
    sheet.RebuildPages();
  }
  void RefreshCandidates() override { sheet.RefreshCandidates(); }
  void ActivatePage(uint8_t kind, unsigned caption) override {
    ++activations;
    sheet.ActivatePage(kind, caption);
  }
  CZQAddCorrsPresenter sheet;
  int rebuilds = 0;
  int activations = 0;
};

class AddCorrsTest : public ::testing::Test {
public:
  AddCorrsTest() {
    env.doc.editable = true;
    CZQVwCorrs::SetAddDialogMaker([](CZQVwCorrs& p) { return std::make_unique<CPlainAddDlg>(p); });
  }
  ~AddCorrsTest() override { CZQVwCorrs::SetAddDialogMaker(nullptr); }
  CPlainAddDlg& Dialog() {
    auto* dlg = dynamic_cast<CPlainAddDlg*>(pane.GetAddDialog());
    EXPECT_NE(dlg, nullptr);
    return *dlg;
  }
  std::vector<unsigned> Captions(const CZQAddCorrsPresenter& sheet) {
    std::vector<unsigned> c;
    for (int i = 0; i < sheet.GetPageCount(); ++i) c.push_back(sheet.GetPage(i)->GetCaptionId());
    return c;
  }
  long long IOCorrs(int optCkt) {
    return env.Value("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND OptCkt = " +
                     std::to_string(optCkt));
  }

  CZQCorrTestEnv env;
  // The input-to-output page is the test page; the pane's pages of classes
  // without a maker are placeholders (caption 652).
  CZQTestCorrPage::Registration testPage;
  CZQVwCorrs pane;
};

TEST_F(AddCorrsTest, ASelectionWithoutCorrelationsShowsTheBlankPageAndNoAdd) {
  struct Case {
    const char* name;
    std::vector<uint32_t> selection;
    bool blank;
  };
  const Case cases[] = {
      {"input and output mixed", {In(1), Out(1)}, true},
      {"one output", {Out(1)}, false},
  };
  for (const Case& c : cases) {
    pane.DisplayCorrs(1, c.selection, false, ZQ_CORRMODE_OPEN);
    pane.ShowCorrDlg();
    CZQAddCorrsPresenter& sheet = Dialog().sheet;
    EXPECT_EQ(sheet.IsAddEnabled(), !c.blank) << c.name;
    if (c.blank) {
      ASSERT_EQ(sheet.GetPageCount(), 1) << c.name;
      EXPECT_EQ(sheet.GetActivePage()->GetKind(), 127) << c.name;
      EXPECT_EQ(sheet.GetActivePage()->GetCaptionId(), CZQPgNoCorrs::kCaption) << c.name;
      // Add on the blank page does nothing.
      sheet.OnAdd();
    } else {
      EXPECT_EQ(Captions(sheet), (std::vector<unsigned>{640, 641, 642, 643, 648, 650, 664})) << c.name;
      EXPECT_EQ(sheet.GetActiveIndex(), 0) << c.name;
      // The active page in the dialog lists the candidates: the nine inputs
      // less those the output is correlated with already.
      EXPECT_EQ(IOCorrs(1), 3) << c.name;
      EXPECT_EQ(sheet.GetActivePage()->List().Model().GetRowCount(), 9 - 3) << c.name;
    }
    pane.CloseCorrDlg();
  }
}

TEST_F(AddCorrsTest, ARebuildKeepsTheTabOfTheSameTypeAtTheSameIndex) {
  pane.DisplayCorrs(1, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  pane.ShowCorrDlg();
  CZQAddCorrsPresenter& sheet = Dialog().sheet;
  sheet.ActivatePageAt(2);
  ASSERT_EQ(sheet.GetActivePage()->GetCaptionId(), 642u);
  // Another output: the same pages, tab 2 stays.
  pane.DisplayCorrs(1, {Out(2)}, false, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(Dialog().rebuilds, 2);
  EXPECT_EQ(sheet.GetActiveIndex(), 2);
  EXPECT_EQ(sheet.GetActivePage()->GetCaptionId(), 642u);
  // An input: other pages, the first tab.
  pane.DisplayCorrs(1, {In(1)}, false, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(Captions(sheet), (std::vector<unsigned>{644, 645, 650, 664}));
  EXPECT_EQ(sheet.GetActiveIndex(), 0);
}

TEST_F(AddCorrsTest, TabActivationsAreMirroredWithoutEcho) {
  pane.DisplayCorrs(1, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  pane.ShowCorrDlg();
  CPlainAddDlg& dlg = Dialog();
  // In the dialog: the pane follows and does not call back.
  dlg.activations = 0;
  dlg.sheet.ActivatePageAt(3);
  EXPECT_EQ(pane.GetActiveCorrPage()->GetCaptionId(), 643u);
  EXPECT_EQ(dlg.activations, 0);
  // In the pane: the dialog follows once.
  pane.ActivatePageAt(1);
  EXPECT_EQ(dlg.activations, 1);
  EXPECT_EQ(dlg.sheet.GetActivePage()->GetCaptionId(), 641u);
  EXPECT_EQ(pane.GetActiveCorrPage()->GetCaptionId(), 641u);
}

TEST_F(AddCorrsTest, AddCorrelatesTheChosenCandidatesAndKeepsTheFirstLeftSelected) {
  pane.DisplayCorrs(1, {Out(4)}, false, ZQ_CORRMODE_OPEN);
  pane.ShowCorrDlg();
  CZQAddCorrsPresenter& sheet = Dialog().sheet;
  EXPECT_EQ(sheet.GetExclusionList(0), "");
  CZQListModel& rows = sheet.GetActivePage()->List().Model();
  ASSERT_EQ(rows.GetRowCount(), 9);
  // The test page lists in circuit order: rows 1, 2 and 5 are circuits 2, 3 and 6.
  for (int row : {1, 2, 5}) rows.GetRow(row).selected = true;
  CZQTestCorrPage::s_refuseKey = ZQCircuitRowKey(3, 4, 0);
  sheet.OnAdd();
  CZQTestCorrPage::s_refuseKey = 0;
  EXPECT_EQ(IOCorrs(4), 1);
  const std::vector<int> left = sheet.GetActivePage()->List().Model().GetSelectedRows();
  ASSERT_EQ(left.size(), 1u);

  sheet.OnAdd();
  EXPECT_EQ(IOCorrs(4), 2);
  EXPECT_EQ(sheet.GetExclusionList(0), "2,3");
  // The candidates are offered again without the circuits now correlated.
  std::vector<std::string> offered;
  const CZQListModel& after = sheet.GetActivePage()->List().Model();
  for (int row = 0; row < after.GetRowCount(); ++row) offered.push_back(after.GetText(row, 0));
  EXPECT_EQ(offered, (std::vector<std::string>{"1", "4", "5", "6", "7", "8", "9"}));
  // A locked version takes nothing.
  env.doc.editable = false;
  sheet.GetActivePage()->List().Model().GetRow(0).selected = true;
  sheet.OnAdd();
  EXPECT_EQ(IOCorrs(4), 2);
}

TEST_F(AddCorrsTest, CloseAsksThePaneToCloseTheDialog) {
  pane.DisplayCorrs(1, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  pane.ShowCorrDlg();
  Dialog().sheet.OnClose();
  EXPECT_EQ(pane.GetAddDialog(), nullptr);
}

TEST(AddCorrsPlacement, ASavedPlaceInsideTheDesktopAndASizeNotBelowTheMinimum) {
  struct Case {
    int x, y, width, height;
    bool centre;
    int expectWidth, expectHeight;
  };
  const Case cases[] = {
      {-1, -1, -1, -1, true, 300, 200},     // nothing saved
      {100, 50, 500, 400, false, 500, 400},  // inside, larger
      {0, 50, 500, 400, true, 500, 400},     // x not above 0
      {2000, 50, 280, 400, true, 300, 200},  // outside; too narrow
      {100, 1024, 300, 199, true, 300, 200}, // y at the desktop's height; too low
  };
  CZQProfile profile;
  profile.SetProfileName("addcorrs-placement");
  for (const Case& c : cases) {
    CZQAddCorrsPresenter::SavePlace(profile, c.x, c.y, c.width, c.height);
    const ZQAddCorrsPlacement p = CZQAddCorrsPresenter::Place(profile, 1280, 1024, 300, 200);
    EXPECT_EQ(p.centre, c.centre) << c.x << "," << c.y;
    if (!c.centre) {
      EXPECT_EQ(std::make_pair(p.x, p.y), std::make_pair(c.x, c.y));
    }
    EXPECT_EQ(p.width, c.expectWidth) << c.width;
    EXPECT_EQ(p.height, c.expectHeight) << c.height;
  }
}

}  // namespace
