// The job document on a version that is gone from the job database: deleted
// by a second program on the same file (its own connection), or purged by a
// backup that keeps only the latest versions. Every document command that
// reads the open version refuses with the version's "not found" message and
// the window moves to a version that exists; the whole-file operations
// (compaction, purge) refresh the document through its own view updater.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "core/ZQConfigApp.h"
#include "core/ZQGUID.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

const char* const kVersion1Gone = "Job ID 5, Version 1 not found in database.\n";

// Job 5 with two versions, made from sample job 3, open on version 1; the
// second program has a connection of its own to the same file.
class GoneVersionTest : public ::testing::Test, public CZQJobDocFixture {
protected:
  void SetUp() override {
    ASSERT_EQ(copy.Db().CreateJob("Second program's job", 0, "First", "tester", CZQGUID(), CZQGUID(), 5, 1, 3, 2), 5);
    ASSERT_EQ(copy.Db().CreateJobVersion(5, 0, CZQGUID(), "Second", "tester", 1), 2);
    Open(5, 1);
    other.Open(copy.JobDbPath());
    prompt.Clear();
  }
  void DeleteInTheOtherProgram(int16_t job, int16_t version) {
    CDaoTransaction trans(other);
    other.DeleteJobVersion(job, version);
    trans.Commit();
  }
  // Every row of every job and version.
  std::vector<std::string> AllRows() {
    std::vector<std::string> rows;
    const CZQVersionSnapshot all(copy.JobDbPath(), -32768, -32768, true);
    for (const auto& [table, texts] : all.Tables())
      for (const std::string& row : texts) rows.push_back(table + " " + row);
    return rows;
  }

  CZQDatabase other;
};

// Each command of the document that reads the open version, given every
// answer it would need to go on, is refused: the message names the version,
// the document opens the job's other version, and nothing is written, built,
// printed or chosen.
TEST_F(GoneVersionTest, EveryCommandOnTheOpenVersionRefusesAVersionAnotherProgramDeleted) {
  const struct {
    const char* what;
    int id;
  } commands[] = {
      {"New Job (a copy of the open version)", ZQCmd::NewJob},
      {"Send Job", ZQCmd::SendJob},
      {"Validate Job", ZQCmd::ValidateJob},
      {"New Version", ZQCmd::NewVersion},
      {"Edit Job", ZQCmd::EditJob},
      {"Delete Job Version", ZQCmd::DeleteJobVersion},
      {"Version History", ZQCmd::VersionHistory},
      {"Compare Job Versions", ZQCmd::CompareJobs},
      {"Build Job", ZQCmd::BuildJob},
      {"Build Job (old versions)", ZQCmd::BuildOldVersions},
      {"Convert Job", ZQCmd::ConvertJob},
      {"Export Job", ZQCmd::ExportJob},
      {"Export Tags", ZQCmd::ExportTags},
      {"Import Tags", ZQCmd::ImportTags},
      {"Correlate All", ZQCmd::CorrelateAll},
      {"Print", ZQCmd::Print},
      {"Print Preview", ZQCmd::PrintPreview},
  };
  CZQTempDir out;
  shell.linkUp = true;
  shell.newJob = ZQNewJobResult{"Copy", "tester", "", true};
  shell.newVersion = ZQNewVersionResult{"tester", "next"};
  shell.compare = ZQCompareChoice{ZQJobChoice{3, 1}, ZQCompareOptions{}};
  shell.convert = ZQConvertResult{1, "", "tester"};
  shell.buildType = ZQBuildChoice{};
  shell.file = ZQFileChoice{out.File("out.zq7job"), 1};
  DeleteInTheOtherProgram(5, 1);
  for (const auto& c : commands) {
    SCOPED_TRACE(c.what);
    // A version of the job opened in the window goes in the other program.
    const int16_t version = copy.Db().CreateJobVersion(5, 0, CZQGUID(), "Again", "tester", 2);
    ASSERT_GT(version, 2);
    Open(5, version);
    DeleteInTheOtherProgram(5, version);
    const std::vector<std::string> rows = AllRows();
    prompt.Clear();
    prompt.Answer(ZQ_IDYES);
    const size_t files = shell.fileRequests.size(), prints = shell.prints.size(), warnings = shell.warnings.size();
    EXPECT_TRUE(doc.OnCommand(c.id));
    EXPECT_EQ(Shown(), "Job ID 5, Version " + std::to_string(version) + " not found in database.\n");
    EXPECT_EQ(doc.GetOpenJobID(), 5);
    EXPECT_EQ(doc.GetOpenVersionNo(), 2);
    EXPECT_NE(doc.GetTitle().find("Job5-02"), std::string::npos) << doc.GetTitle();
    EXPECT_FALSE(doc.IsDifferencesMode());
    EXPECT_EQ(shell.fileRequests.size(), files);
    EXPECT_EQ(shell.prints.size(), prints);
    EXPECT_EQ(shell.warnings.size(), warnings);
    EXPECT_EQ(shell.history, (std::pair<int16_t, int16_t>{}));
    EXPECT_EQ(AllRows(), rows);
  }
}

// A whole job another program deleted (its last version with it): the
// document says so and opens the nearest job below.
TEST_F(GoneVersionTest, AJobAnotherProgramDeletedMovesTheWindowToTheJobBelow) {
  DeleteInTheOtherProgram(5, 2);
  DeleteInTheOtherProgram(5, 1);
  EXPECT_TRUE(doc.OnCommand(ZQCmd::ValidateJob));
  EXPECT_EQ(Shown(), kVersion1Gone);
  EXPECT_EQ(doc.GetOpenJobID(), 4);
  EXPECT_EQ(doc.GetOpenVersionNo(), 1);
}

// The version compared with in differences mode deleted by the other
// program: the next command says so and leaves differences mode on the
// open version; the command itself does not run.
TEST_F(GoneVersionTest, AComparedVersionAnotherProgramDeletedEndsDifferencesMode) {
  Open(3, 2);
  doc.SetSecondaryJob(5, 1);
  doc.RefreshAll();
  ASSERT_TRUE(doc.IsDifferencesMode());
  DeleteInTheOtherProgram(5, 1);
  prompt.Clear();
  shell.buildType = ZQBuildChoice{};
  EXPECT_TRUE(doc.OnCommand(ZQCmd::BuildJob));
  EXPECT_EQ(Shown(), kVersion1Gone);
  EXPECT_FALSE(doc.IsDifferencesMode());
  EXPECT_EQ(doc.GetOpenJobID(), 3);
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(Count("SELECT [Status] FROM [JobVersions] WHERE [JobID] = 3 AND [VersionNo] = 2"), 0) << "built";
}

// Compare Job Versions when the open version goes while the chooser is up:
// the refresh after the choice says so; the tree is built for a version that
// exists (no trap building the two trees).
TEST_F(GoneVersionTest, TheOpenVersionGoneWhileComparingIsSaidAndTheTreeIsBuiltForOneThatExists) {
  DeleteInTheOtherProgram(5, 2);
  // The chooser answers only after the other program deleted the open version.
  shell.compare = ZQCompareChoice{ZQJobChoice{3, 1}, ZQCompareOptions{}};
  DeleteInTheOtherProgram(5, 1);
  doc.OnVersCompare();
  EXPECT_EQ(Shown(), kVersion1Gone);
  EXPECT_FALSE(doc.IsDifferencesMode());
  EXPECT_EQ(doc.GetOpenJobID(), 4);
  ASSERT_NE(tree.GetModel(), nullptr);
  EXPECT_NE(tree.GetModel()->GetFirstChild(nullptr), nullptr);
}

// An edit of the open version after the other program deleted it: the
// delete of a tree item (as Delete in the tree does) and the edit check of
// every view ask CheckEditable, which refuses, says once that another
// program deleted the version, and (after the event) moves the window to the
// job's other version; no row of any job changes.
TEST_F(GoneVersionTest, AnEditOfAVersionAnotherProgramDeletedIsRefusedWithItsName) {
  CZQTreeModel& model = *tree.GetModel();
  std::function<IZQTreeSink::Item(IZQTreeSink::Item)> deletable = [&](IZQTreeSink::Item parent) {
    for (IZQTreeSink::Item item = model.GetFirstChild(parent); item; item = model.GetNextSibling(item)) {
      tree.Select(item);
      if (tree.CanDeleteSelection()) return item;
      if (IZQTreeSink::Item found = deletable(item)) return found;
    }
    return IZQTreeSink::Item{};
  };
  const IZQTreeSink::Item item = deletable(nullptr);
  ASSERT_NE(item, nullptr) << "no item of job 5 can be deleted";
  DeleteInTheOtherProgram(5, 1);
  const std::vector<std::string> rows = AllRows();
  prompt.Clear();
  prompt.Answer(ZQ_IDYES);
  EXPECT_FALSE(ZQRunCommand([&] { tree.OnDelete(); }));
  EXPECT_EQ(Shown(), "Another program has deleted the open job version Job5-01.\nIt has been closed.\n");
  EXPECT_EQ(AllRows(), rows);
  EXPECT_EQ(doc.GetOpenJobID(), 5);
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
}

// Compact Database closes and reopens the file: the document's own updater
// reads the open version again, so that Build Job marks it through the
// document's record sets.
TEST_F(GoneVersionTest, CompactRefreshesTheDocumentThroughItsOwnUpdater) {
  CZQTempDir out;
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", out.Path());
  copy.Db().Compact();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(doc.GetOpenJobID(), 5);
  EXPECT_EQ(doc.GetOpenVersionNo(), 1);
  EXPECT_EQ(doc.GetJobInfo().m_setJob.GetDescription(), "Second program's job");
  EXPECT_TRUE(doc.OnCommand(ZQCmd::BuildJob));
  EXPECT_TRUE(prompt.GetShownButLabelCuts().empty()) << Shown();
  EXPECT_EQ(Count("SELECT [Status] FROM [JobVersions] WHERE [JobID] = 5 AND [VersionNo] = 1"), 1);
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
}

// A purge that removes the open version (a backup keeping only the latest
// versions): the updater says so and the document opens the job's latest.
TEST_F(GoneVersionTest, APurgeOfTheOpenVersionMovesTheDocumentToTheJobsLatest) {
  copy.Db().PurgeOldVersions();
  EXPECT_EQ(Shown(), kVersion1Gone);
  EXPECT_EQ(doc.GetOpenJobID(), 5);
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 5"), 1);
}

}  // namespace
