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
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQPgDeviceCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "tests/corrpages/ZQCircuitPageTestUtil.h"
#include "tests/corrpages/ZQCorrTestEnv.h"
#include "tests/views/ZQRecordingSurface.h"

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
  Tags Print(uint32_t output, int mode = ZQCorrsMode::Open) {
    hidden->DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {SelOut(output)}, true, mode);
    hidden->GetTotalCorrCount();
    CZQRecordingSurface dc;
    hidden->PrintCorrsForDevice(dc, {0, 0, 4000, 6000}, 0, 0, 0, INT_MAX);
    Tags tags;
    for (const auto& t : dc.texts)
      if (t.text.rfind("In ", 0) == 0 || t.text.rfind("IN ", 0) == 0 || t.text.rfind("Hall ", 0) == 0)
        tags.push_back(t.text);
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

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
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
  const std::string before = FileText(profile.GetPath());
  ASSERT_FALSE(before.empty());

  // A print run over every output, each page filled and printed.
  for (uint32_t output : {1, 2, 3, 4, 1}) Print(output);
  for (int page = 0; page < pane->GetPageCount(); ++page) pane->ActivatePageAt(page);
  EXPECT_EQ(pane->GetPage(0)->List().Model().GetWidth(CZQPgDeviceCorrs::ColTag), 120);
  hidden.reset();
  EXPECT_EQ(FileText(profile.GetPath()), before);
  EXPECT_EQ(profile.GetInt("Columns", key), 120);
  profile.SetProfileName("");
}

}  // namespace
