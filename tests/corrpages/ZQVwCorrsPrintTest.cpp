// The correlations of an item as the correlation reports print them: the
// rows of a page from a row on, the compare marks of differences mode, and
// the hidden pane made for a print run.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "tests/corrpages/ZQCorrTestEnv.h"
#include "tests/corrpages/ZQTestCorrPage.h"
#include "tests/views/ZQRecordingSurface.h"

namespace {

uint32_t Out(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, 100 + ckt); }

class CorrPrintTest : public ::testing::Test {
protected:
  // The texts drawn at the left edge of the area (the marks) and in the rows.
  static int Count(const CZQRecordingSurface& dc, const std::string& text) {
    return static_cast<int>(std::count_if(dc.texts.begin(), dc.texts.end(),
                                          [&](const CZQRecordingSurface::Text& t) { return t.text == text; }));
  }

  CZQCorrTestEnv env;
  CZQTestCorrPage::Registration testPage;
  CZQVwCorrs pane;
};

TEST_F(CorrPrintTest, PrintsThePageRowsWithTheirMarks) {
  env.CompareWithVersion2();
  env.doc.showIdentical = true;
  pane.DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(2), Out(2)}, true, ZQ_CORRMODE_BOTH);
  ASSERT_EQ(pane.GetPageCorrCount(0), 3);  // 4 and 7 in both, 9 only in the open job

  CZQRecordingSurface dc;
  const ZQRect area{100, 200, 4000, 6000};
  EXPECT_EQ(pane.PrintCorrsForDevice(dc, area, 0, 0, 3, INT_MAX), 3);
  EXPECT_EQ(Count(dc, "<--"), 1);
  EXPECT_EQ(Count(dc, "-->"), 0);
  for (const char* text : {"4", "7", "9", "In 4", "In 7", "In 9"}) EXPECT_EQ(Count(dc, text), 1) << text;
  // The mark stands at the area's left edge, on the row of circuit 9.
  const auto mark = std::find_if(dc.texts.begin(), dc.texts.end(), [](const auto& t) { return t.text == "<--"; });
  const auto nine = std::find_if(dc.texts.begin(), dc.texts.end(), [](const auto& t) { return t.text == "9"; });
  EXPECT_EQ(mark->x, 100);
  EXPECT_EQ(mark->y, nine->y);
  // Rows start below `line` lines and the headings.
  EXPECT_GT(nine->y, 200 + 3 * dc.lineHeight);

  // A range from row 1 to 2 prints one row; an empty range prints nothing.
  CZQRecordingSurface part;
  EXPECT_EQ(pane.PrintCorrsForDevice(part, area, 0, 1, 0, 2), 1);
  EXPECT_EQ(Count(part, "7"), 1);
  EXPECT_EQ(Count(part, "4"), 0);
  CZQRecordingSurface none;
  EXPECT_EQ(pane.PrintCorrsForDevice(none, area, 0, 2, 0, 2), 0);
  EXPECT_TRUE(none.texts.empty());
}

TEST_F(CorrPrintTest, ChangedRowsArePrintedWithBothMarks) {
  env.CompareWithVersion2();
  env.doc.showIdentical = false;
  pane.DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(1), Out(1)}, true, ZQ_CORRMODE_BOTH);
  CZQRecordingSurface dc;
  EXPECT_EQ(pane.PrintCorrsForDevice(dc, {0, 0, 4000, 6000}, 0, 0, 0, INT_MAX), 2);
  EXPECT_EQ(Count(dc, "<--"), 1);
  EXPECT_EQ(Count(dc, "-->"), 1);
}

TEST_F(CorrPrintTest, OutsideDifferencesModeRowsHaveNoMarks) {
  pane.DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  CZQRecordingSurface dc;
  EXPECT_EQ(pane.PrintCorrsForDevice(dc, {0, 0, 4000, 6000}, 0, 0, 0, INT_MAX), 3);
  EXPECT_EQ(Count(dc, "<--") + Count(dc, "-->"), 0);
  EXPECT_EQ(pane.GetTotalCorrCount(), 3);
}

TEST_F(CorrPrintTest, TheListViewsGetAHiddenPaneForTheirPrintRuns) {
  CZQVwCorrs::InstallHiddenPane();
  std::unique_ptr<IZQCorrsPane> hidden = IZQCorrsPane::CreateHidden(nullptr);
  ASSERT_NE(hidden, nullptr);
  hidden->DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {Out(3)}, true, ZQCorrsMode::Open);
  EXPECT_TRUE(hidden->IsSelectionValid());
  EXPECT_EQ(hidden->GetPageCorrCount(0), 3);
  IZQCorrsPane::SetHiddenFactory(nullptr);
}

}  // namespace
