// Convert Job of a ZQ-7000 job to a Large Build, on a copy of the job
// database: the new version's main CPU is of CPU type 6 and keeps its main
// display (a common-control frame and a zone LED frame on CPU 0, as a new job
// of the product gets them), whose LEDs the common system statuses drive.
// The status list's correlations pane lists the same LEDs in the converted
// version as in the original, and Compare Job Versions of the two finds the
// statuses unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/ZQGUID.h"
#include "database/recordsets/SetLedLookup.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQPgDevDispCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQNodeParts.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/views/ZQListRowOf.h"
#include "views/ZQVwSysStatus.h"

namespace {

constexpr unsigned kStatusLedPage = 650;  // "Display"

struct ConvertStatusLedsTest : ::testing::Test, CZQJobDocFixture {
  ConvertStatusLedsTest() {
    // A new ZQ-7000 job: the template job's main display with its standard
    // switches and status LEDs. Its status LEDs 2, 3 and 7 of the common-
    // control frame are no display items; the installer gives status 5
    // ("Signals Silenced") the item of LED 14 as well, which has no switch,
    // as the "Display" page's Add does.
    job = copy.Db().CreateJob("Tower West", 0, "first", "Ann", CZQGUID::Null(), CZQGUID::Null(), 0, 1, -1, 1);
    CSetLedLookup leds;
    leds.OpenCPU(job, 1, 0);
    leds.AddComCtrlStat(0, kItemLed, kStatus);
    leds.Close();
    Open(job, 1);
  }

  // Convert Job as the menu runs it, with the dialog's answers.
  void ConvertToLargeBuild() {
    shell.convert = ZQConvertResult{1, "to large", "Ann"};
    doc.OnConvertJob();
  }

  // The keys of the LEDs the "Display" page lists for each status the
  // status list shows, each selected alone as a click does and the page's
  // tab opened.
  std::map<std::string, std::vector<uint32_t>> LedsOfStatuses() {
    std::map<std::string, std::vector<uint32_t>> leds;
    CZQNodeSysStatus node(false);
    CZQVwCorrs pane;
    std::unique_ptr<CZQVwBase> made = ZQMakeVwSysStatus(node);
    auto* view = dynamic_cast<CZQVwBaseList*>(made.get());
    if (!view) {
      ADD_FAILURE() << "no status list";
      return leds;
    }
    view->SetNode(&node);
    view->InitView(&pane, nullptr);
    for (int row = 0; row < view->List().GetRowCount(); ++row) {
      for (int r = 0; r < view->List().GetRowCount(); ++r) view->List().GetRow(r).selected = r == row;
      view->SelectChanged();
      for (int i = 0; i < pane.GetPageCount(); ++i)
        if (pane.GetPage(i)->GetCaptionId() == kStatusLedPage) {
          pane.ActivatePageAt(i);
          leds[view->List().GetText(row, 0)] = pane.GetPage(i)->Items();
        }
    }
    return leds;
  }

  static constexpr uint8_t kItemLed = 14;
  static constexpr uint8_t kStatus = 5;
  int16_t job = ZQ_NO_JOB;
};

TEST_F(ConvertStatusLedsTest, TheStatusLedsOfTheMainDisplayStayWithTheLargeBuild) {
  ASSERT_NE(job, ZQ_NO_JOB);
  const std::map<std::string, std::vector<uint32_t>> before = LedsOfStatuses();
  ASSERT_EQ(before.count(std::to_string(kStatus)), 1u);
  EXPECT_EQ(before.at(std::to_string(kStatus)),
            (std::vector<uint32_t>{ZQDispRowKey(0, 0, kItemLed, ZQ_KIND_DISP_LED)}));

  ConvertToLargeBuild();
  ASSERT_EQ(doc.GetOpenVersionNo(), 2);
  ASSERT_EQ(Count("SELECT CPUType FROM CPUConfig WHERE JobID = " + std::to_string(job) +
                  " AND VersionNo = 2 AND CPUNo = 0"),
            6);
  // The converted version's page lists each status's LEDs as the original's did.
  EXPECT_EQ(LedsOfStatuses(), before);

  // Compare Job Versions of the converted version with the original: the
  // statuses are unchanged, and nothing is shown.
  shell.compare = ZQCompareChoice{{job, 1}, {true, false, true, false}};
  doc.OnVersCompare();
  ASSERT_TRUE(doc.IsDifferencesMode());
  const IZQTreeSink::Item statusItem = Find("Common System Status");
  ASSERT_NE(statusItem, nullptr);
  EXPECT_EQ(tree.GetModel()->GetImage(statusItem), 4);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
