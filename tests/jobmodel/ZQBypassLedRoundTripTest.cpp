// The bypass LEDs of a job version after a job archive round trip: every
// sample version exported and imported again (by the code the Import Job
// command uses) shows each bypass group on the LEDs it showed, builds the
// same bypass LED table for the panel, and the bypass group's LED page lists
// the LED without an internal error.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQJobArchive.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQBypassLedsCheck.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

namespace {

using namespace zqtest_bypass;

TEST(BypassLedRoundTrip, ArchiveImportKeepsEveryBypassLed) {
  CZQDbTestCopy copy;
  CZQTempDir dir;
  const auto versions = ZQKrSampleVersions(copy.JobDbPath());
  ASSERT_GE(versions.size(), 5u);
  bool sawMainPanelPair = false;
  for (const auto& [job, version] : versions) {
    SCOPED_TRACE("job " + std::to_string(job) + " version " + std::to_string(version));
    CZQConsoleWarningsPrompt console(stderr);
    CZQJobData data;
    data.SetWarningsPrompt(&console);
    const std::string archive = dir.File("J" + std::to_string(job) + "-" + std::to_string(version) + ".zq7Job");
    ASSERT_TRUE(ZQExportJobArchiveFile(data, job, version, archive));
    const ZQJobArchiveResult imported = ZQImportJobArchiveFile(data, archive, {});
    ASSERT_TRUE(imported.imported);
    ASSERT_EQ(imported.jobID, job);

    // The rows: each bypass group on the LEDs it showed.
    const Lines before = BypassLeds(copy.JobDbPath(), job, version);
    EXPECT_EQ(before, BypassLeds(copy.JobDbPath(), job, imported.versionNo));

    // The panel's table: the same LEDs at every bypass position.
    const Lines sent = BypassTable(job, version);
    EXPECT_EQ(sent, BypassTable(job, imported.versionNo));
    for (size_t j = 1; j < sent.size(); ++j)
      if (sent[j].find('-') == std::string::npos) sawMainPanelPair = true;

    // The LED page of every bypass group of the new version, as the
    // correlations pane opens it for the selected group.
    CZQTestNodeDoc doc;
    doc.open = {imported.jobID, imported.versionNo};
    const Lines afterRows = BypassLeds(copy.JobDbPath(), job, imported.versionNo);
    for (const auto& row : CZQSqliteDb(copy.JobDbPath(), true)
                               .Rows("SELECT BypGrpNo FROM BypGrps WHERE JobID = ?1 AND VersionNo = ?2 ORDER BY 1",
                                     {job, imported.versionNo})) {
      const int group = std::stoi(row[0]);
      SCOPED_TRACE("bypass group " + std::to_string(group));
      CZQVwCorrs pane;
      pane.DisplayCorrs(ZQ_CORRFMT_BYPASS_GROUPS, {static_cast<uint32_t>(group)}, false, ZQ_CORRMODE_OPEN);
      ASSERT_EQ(pane.GetPageCount(), 7);
      pane.ActivatePageAt(6);  // the user picks the LED tab
      CZQPgBase& page = *pane.GetPage(6);
      EXPECT_EQ(page.GetSettingsKey(), "CZQPgBypLedCorrs");
      const CZQListModel& rows = page.List().Model();
      // The page lists the LED the rows give the group (CPU, frame, LED).
      const std::string line = "bypass " + std::to_string(group) + ": ";
      std::string expected = "no LED";
      for (const std::string& l : afterRows)
        if (l.rfind(line, 0) == 0) expected = l.substr(line.size(), l.find(" type") - line.size());
      std::string shown = "no LED";
      if (rows.GetRowCount() == 1)
        shown = rows.GetText(0, 0) + "/" + rows.GetText(0, 5) + "/" + rows.GetText(0, 6);
      EXPECT_LE(rows.GetRowCount(), 1);
      EXPECT_EQ(shown, expected);
    }
  }
  // Sample job 1 shows a bypass group on a pair of the main panel.
  EXPECT_TRUE(sawMainPanelPair);
}

}  // namespace
