// What a job archive does not carry: Export Job names, before it writes an
// archive, what of the version will not come back, and writes nothing on
// Cancel; a version that holds none of it is written without a question.
// The list is the round trip's: every sample version exported and imported
// again differs from its source only where the list says it holds a loss.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQArchiveLosses.h"
#include "core/ZQConfigApp.h"
#include "database/maintenance/ZQJobTables.h"
#include "jobmodel/ZQJobArchive.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionCompare.h"

namespace fs = std::filesystem;

namespace {

// What an import gives back in another form than it went out, without
// losing what the user entered: rows the extraction adds or numbers anew,
// and values the panel holds in another encoding. The group LEDs of the
// main panel and the status flags are the panel round trip's own concern.
const std::set<std::string> kChangedNotLost = {
    // the standard switches of each annunciator frame type are added
    "SwComCtrl",
    // LED groups are numbered anew; statuses get a row each
    "LedDefinitions", "LedLookup", "LedIpts", "LedOpts", "LedComCtlStat", "LedQueueStat", "StatusFlags",
    "BypGrps.LEDGrp",
    // the printer flag of the main CPU comes back from the port protocol,
    // which the job details form sets it from
    "CPUConfig.Printer",
    // the AP family: device types and parameter indexes come back in the
    // table that carries their values
    "AdvProperties.DevType", "InputCircuits.AdvDayParamIdx", "InputCircuits.AdvNightParamIdx",
};

TEST(ArchiveLosses, EverySampleVersionLosesOnlyWhatTheListNames) {
  CZQDbTestCopy copy;
  CZQTempDir dir;
  const auto versions = ZQKrSampleVersions(copy.JobDbPath());
  ASSERT_GE(versions.size(), 5u);
  std::set<std::string> seen;
  for (const auto& [job, version] : versions) {
    SCOPED_TRACE("job " + std::to_string(job) + " version " + std::to_string(version));
    const auto held = ZQArchiveLossesOf(static_cast<int16_t>(job), static_cast<int16_t>(version));
    std::set<std::string> ignored = kChangedNotLost;
    for (const ZQArchiveLoss* loss : held) {
      seen.insert(loss->text);
      ignored.insert(loss->columns.begin(), loss->columns.end());
    }
    std::vector<std::string> tables;
    std::set<std::string> ignoredColumns;
    for (const std::string& name : ignored)
      if (name.find('.') != std::string::npos) ignoredColumns.insert(name);
    for (const SZQJobTable& t : ZQJobTables()) {
      const std::string name = t.m_pszName;
      if (name != "Jobs" && name != "JobVersions" && !ignored.count(name)) tables.push_back(name);
    }

    CZQConsoleWarningsPrompt console(stderr);
    CZQJobData data;
    data.SetWarningsPrompt(&console);
    const std::string archive = dir.File("J" + std::to_string(job) + "-" + std::to_string(version) + ".zq7Job");
    ASSERT_TRUE(ZQExportJobArchiveFile(data, static_cast<int16_t>(job), static_cast<int16_t>(version), archive));
    const ZQJobArchiveResult imported = ZQImportJobArchiveFile(data, archive, {});
    ASSERT_TRUE(imported.imported);
    const std::vector<std::string> diffs =
        ZQCompareVersions(copy.JobDbPath(), job, version, imported.versionNo, tables, ignoredColumns);
    std::string all;
    for (size_t i = 0; i < diffs.size() && i < 30; ++i) all += diffs[i] + "\n";
    EXPECT_TRUE(diffs.empty()) << all;

    // Each loss the version holds really is missing from the import.
    const auto after = ZQArchiveLossesOf(imported.jobID, imported.versionNo);
    for (const ZQArchiveLoss* loss : after)
      EXPECT_EQ(std::count(held.begin(), held.end(), loss), 1) << loss->text << " appeared";
  }
  // The sample jobs hold the losses the issue names.
  for (const char* text : {"the names of the CPUs and displays", "the class A flag of outputs"})
    EXPECT_TRUE(seen.count(text)) << text;
}

struct ExportAsks : ::testing::Test {
  ExportAsks() { theApp.GetProfile().WriteString("Folders", "JobFilePath", out.Path()); }
  ~ExportAsks() override { theApp.GetProfile().Remove("Folders", "JobFilePath"); }
  CZQDbTestCopy copy;
  CZQTempDir out;
  CZQTestDocShell shell;
};

// Export Job of sample job 1: the question names what the archive lacks and
// that a job database export carries everything; Cancel writes no file, OK
// writes the archive. A job database export asks nothing.
TEST_F(ExportAsks, CancelWritesNothingAndOkWritesTheArchive) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(1, 1);
  const std::string path = out.File("Job1-01.zq7job");
  shell.file = ZQFileChoice{path, 1};
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDCANCEL);
  EXPECT_TRUE(doc.OnCommand(ZQCmd::ExportJob));
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  const CZQScriptedPrompt::Shown asked = ZQTestPrompt().GetShown()[0];
  EXPECT_EQ(asked.style & ZQ_MB_TYPEMASK, static_cast<unsigned>(ZQ_MB_OKCANCEL));
  EXPECT_NE(asked.text.find("Job1-01"), std::string::npos) << asked.text;
  EXPECT_NE(asked.text.find("- the names of the CPUs and displays\n"), std::string::npos) << asked.text;
  EXPECT_NE(asked.text.find("A job database export (.mdb) carries everything."), std::string::npos) << asked.text;
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::is_empty(out.Path()));

  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDOK);
  EXPECT_TRUE(doc.OnCommand(ZQCmd::ExportJob));
  EXPECT_EQ(ZQTestPrompt().GetShownButLabelCuts().size(), 1u);
  EXPECT_TRUE(fs::exists(path));

  ZQTestPrompt().Clear();
  EXPECT_TRUE(doc.ExportOpenVersion(out.File("Job1-01.mdb"), 2));
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
}

// A version that holds nothing an archive lacks is written without a
// question; the same version with one CPU name asks again.
TEST_F(ExportAsks, AVersionWithNothingLostAsksNothing) {
  CZQDatabase& db = copy.Db();
  for (const char* sql : {
           "UPDATE CPUConfig SET Tag = '', ManEnableMenu = 0, IncrLampTest = 0 WHERE JobID = 4",
           "UPDATE DisplayConfig SET Tag = '', TimeFmt = 0, ALAutoProgram = 0, ALManualEnable = 0 WHERE JobID = 4",
           "UPDATE Options SET ProvingCktTm = 0 WHERE JobID = 4",
           "UPDATE InputCircuits SET Code = 0, CodeCycles = 0, PosAlmSeq = 0, RemoteSw = 0 WHERE JobID = 4",
           // its heat detector's levels, which no device table carries
           "UPDATE InputCircuits SET DaySens = 0, NightSens = 0 WHERE JobID = 4 AND DevType = 2326",
           "UPDATE OutputCircuits SET NonCoded = 0, ClassA = 0 WHERE JobID = 4",
           "UPDATE LedDefinitions SET Tag = substr(Tag, 1, 15) WHERE JobID = 4",
           "UPDATE CPUConfig SET Printer = 1 WHERE JobID = 4 AND CPUNo = 0"})
    db.Execute(sql);
  ASSERT_TRUE(ZQArchiveLossesOf(4, 1).empty()) << ZQArchiveLossLines(ZQArchiveLossesOf(4, 1));
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(4, 1);
  ZQTestPrompt().Clear();
  EXPECT_TRUE(doc.ExportOpenVersion(out.File("a.zq7job"), 1));
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  EXPECT_TRUE(fs::exists(out.File("a.zq7job")));

  db.Execute("UPDATE CPUConfig SET Tag = 'Main' WHERE JobID = 4 AND VersionNo = 1 AND CPUNo = 0");
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDCANCEL);
  EXPECT_FALSE(doc.ExportOpenVersion(out.File("b.zq7job"), 1));
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQArchiveLossLines(ZQArchiveLossesOf(4, 1)), "- the names of the CPUs and displays\n");
  EXPECT_FALSE(fs::exists(out.File("b.zq7job")));
}

}  // namespace
