// The job management commands on a copy of the job database: New Job (from a
// template, as a copy, with the model change), New Version, Open Job, Edit
// Job and its unlock (208), Delete Job Version with its fallback walk.
#include <gtest/gtest.h>

#include "app/jobdoc/ZQJobDlgPresenters.h"
#include "core/ZQConfigApp.h"
#include "core/ZQConvert.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQJobInfo.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

const int16_t kLatest = static_cast<int16_t>(0x8000);

struct JobCmdsTest : ::testing::Test {
  CZQDbTestCopy copy;
  CZQTestDocShell shell;

  void AddJob(int job, std::initializer_list<int> versions, int product = 5) {
    copy.Db().Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (?1, ?2, 1, ?3)",
                      {CDaoVariant(job), CDaoVariant("Job " + std::to_string(job)), CDaoVariant(product)});
    for (int v : versions)
      copy.Db().Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description]) VALUES (?1, ?2, 'v')",
                        {CDaoVariant(job), CDaoVariant(v)});
  }
  long long Count(const std::string& sql) { return copy.Count(sql); }
};

TEST_F(JobCmdsTest, EditJobTogglesProtectionAndUnlocksAfter208) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, kLatest);
  ASSERT_TRUE(doc.IsWriteProtected());
  doc.OnEditJob();
  EXPECT_FALSE(doc.IsWriteProtected());
  doc.OnEditJob();
  EXPECT_TRUE(doc.IsWriteProtected());
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());

  doc.SetActiveJob(1, kLatest);
  ASSERT_TRUE(doc.IsLocked());
  ZQTestPrompt().Answer(ZQ_IDNO);
  doc.OnEditJob();
  EXPECT_EQ(ZQTestPrompt().GetShown().back().stringId, 208);
  EXPECT_TRUE(doc.IsLocked());
  EXPECT_TRUE(doc.IsWriteProtected());
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnEditJob();
  EXPECT_FALSE(doc.IsLocked());
  EXPECT_FALSE(doc.IsWriteProtected());
  EXPECT_EQ(Count("SELECT [Status] FROM [JobVersions] WHERE [JobID] = 1 AND [VersionNo] = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 1 AND [VersionGUID] LIKE '%00000000-0000%'"),
            1);
}

// Delete Job Version: the versions present, the one deleted, the one opened after.
struct DeleteCase {
  const char* name;
  std::vector<std::pair<int, std::vector<int>>> jobs;
  int16_t job, version;
  int16_t openJob, openVersion;
  bool jobRemoved;
};

TEST_F(JobCmdsTest, DeleteWalksToTheNextVersionThatExists) {
  const DeleteCase cases[] = {
      {"only version: the job goes, the next lower job opens", {{8, {1}}}, 8, 1, 4, 1, true},
      {"version 3 after version 2 went: version 1 opens", {{10, {1, 3}}}, 10, 3, 10, 1, false},
      {"version 1 with versions 2 and 3 left: the next lower job", {{8, {1}}, {10, {1, 2, 3}}}, 10, 1, 8, 1, false},
      {"version 2 of 3: version 1 opens", {{10, {1, 2, 3}}}, 10, 2, 10, 1, false},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.name);
    copy.Db().Execute("DELETE FROM [Jobs] WHERE [JobID] > 4");
    for (const auto& [job, versions] : c.jobs) {
      copy.Db().Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (?1, 'j', 1, 5)",
                        {CDaoVariant(job)});
      for (int v : versions)
        copy.Db().Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description]) VALUES (?1, ?2, 'v')",
                          {CDaoVariant(job), CDaoVariant(v)});
    }
    ZQTestPrompt().Clear();
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(c.job, c.version);
    ASSERT_EQ(doc.GetOpenVersionNo(), c.version);
    ZQTestPrompt().Answer(ZQ_IDYES);
    doc.OnDeleteJobVersion();
    EXPECT_EQ(doc.GetOpenJobID(), c.openJob);
    EXPECT_EQ(doc.GetOpenVersionNo(), c.openVersion);
    EXPECT_TRUE(doc.IsWriteProtected());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = " + std::to_string(c.job) +
                    " AND [VersionNo] = " + std::to_string(c.version)),
              0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [Jobs] WHERE [JobID] = " + std::to_string(c.job)), c.jobRemoved ? 0 : 1);
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 2u);
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 140);
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].style, ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION | ZQ_MB_DEFBUTTON2);
    EXPECT_EQ(ZQTestPrompt().GetShown()[1].stringId, 141);
  }
}

TEST_F(JobCmdsTest, DeleteRefusesSampleJobsAndStopsOnNo) {
  AddJob(9, {1});
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(9, 1);
  ZQTestPrompt().Answer(ZQ_IDNO);
  doc.OnDeleteJobVersion();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 9"), 1);
  EXPECT_EQ(ZQTestPrompt().GetShown().size(), 1u);

  doc.SetActiveJob(3, 2);
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnDeleteJobVersion();
  EXPECT_EQ(ZQTestPrompt().GetShown().back().text, "Cannot delete Sample Jobs!");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 3"), 2);
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
}

TEST_F(JobCmdsTest, NewVersionCopiesTheOpenVersionAndLeavesItWriteable) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 1);
  doc.OnNewVersion();  // cancelled
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 3"), 2);
  EXPECT_EQ(shell.newVersionJobName, "Riverside Warehouse");

  shell.newVersion = ZQNewVersionResult{"Ann", "Loop 2 moved"};
  doc.OnNewVersion();
  EXPECT_EQ(doc.GetOpenJobID(), 3);
  EXPECT_EQ(doc.GetOpenVersionNo(), 3);
  EXPECT_FALSE(doc.IsWriteProtected());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 3 AND [VersionNo] = 3 AND [ChangedBy] = 'Ann'"
                  " AND [Description] = 'Loop 2 moved' AND [Type] = 0"),
            1);
  // Version 1 was the source: its one loop, not version 2's three.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [LoopConfig] WHERE [JobID] = 3 AND [VersionNo] = 3"), 1);
}

// The texts of New Version count characters: the dialog takes comments of up
// to 255 characters (what the version's row holds) and a user name of up to
// 15 (the rule of user names) whatever their bytes, and refuses one
// character more, naming the limit, or a character without an 8-bit form; a
// refused text makes no version.
TEST_F(JobCmdsTest, NewVersionTextsCountCharactersUpToTheRow) {
  auto repeat = [](const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string e = "\xC3\xA9";
  const std::string tooLong = "\n\nPlease enter no more than 255 characters.";
  struct Case {
    const char* name;
    std::string changedBy, comments;
    int focus;  // 0: taken by the dialog
    std::string message;
  } cases[] = {
      {"15 and 255 accented", repeat(e, 15), repeat(e, 255), 0, ""},
      {"15 plain and 254 accented", repeat("a", 15), repeat(e, 253) + "ab", 0, ""},
      {"16 accented user", repeat(e, 16), "c", ZQJobDlgId::ChangedBy,
       "Invalid text detected in User Name\n\nPlease enter no more than 15 characters."},
      {"256 accented comments", "Ann", repeat(e, 256), ZQJobDlgId::Comments,
       "Invalid text detected in Job Comments" + tooLong},
      {"1023 comments", "Ann", repeat("a", 1023), ZQJobDlgId::Comments,
       "Invalid text detected in Job Comments" + tooLong},
      {"not 8-bit", "Ann", "Loop \xE6\xBC\xA2", ZQJobDlgId::Comments, ""},
  };
  CZQJobDoc doc(&shell);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc.SetActiveJob(3, 1);
    const long long versions = Count("SELECT COUNT(*) FROM [JobVersions]");
    CZQNewVersionPresenter p("Riverside Warehouse", theApp.GetProfile());
    p.changedBy = c.changedBy;
    p.comments = c.comments;
    ZQTestPrompt().Clear();
    int focus = 0;
    const bool ok = p.OnOK(&focus);
    EXPECT_EQ(ok, c.focus == 0);
    EXPECT_EQ(focus, c.focus);
    if (!ok) {
      ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
      EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 1223);
      if (!c.message.empty()) {
        EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, c.message);
      }
      EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions]"), versions);
      continue;
    }
    shell.newVersion = p.Result();
    doc.OnNewVersion();
    EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [JobVersions]"), versions + 1);
    EXPECT_TRUE(copy.Db()
                    .GetValue("SELECT [Description] = ? AND [ChangedBy] = ? FROM [JobVersions] WHERE [JobID] = 3 AND "
                              "[VersionNo] = ?",
                              {CDaoVariant(c.comments), CDaoVariant(c.changedBy), CDaoVariant(doc.GetOpenVersionNo())})
                    .AsInt());
  }
}

TEST_F(JobCmdsTest, NewJobFromATemplateTakesItsProduct) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, kLatest);
  ZQNewJobResult r;
  r.description = "Depot";
  r.author = "Ann";
  r.comments = "First";
  r.templateJobID = 2;  // product type 6
  shell.newJob = r;
  doc.OnNewJob();
  EXPECT_EQ(shell.newJobArgs, std::make_pair(true, true));
  const int16_t job = doc.GetOpenJobID();
  ASSERT_GT(job, 4);
  EXPECT_EQ(doc.GetOpenVersionNo(), 1);
  EXPECT_FALSE(doc.IsWriteProtected());
  EXPECT_EQ(doc.GetTitle(), CZQJobInfo::FormatJobName(job, 1) + ": Depot");
  const std::string key = " WHERE [JobID] = " + std::to_string(job);
  EXPECT_EQ(Count("SELECT [ProductType] FROM [Jobs]" + key), 6);
  EXPECT_EQ(Count("SELECT [Brand] FROM [Jobs]" + key), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [LoopConfig]" + key),
            Count("SELECT COUNT(*) FROM [LoopConfig] WHERE [JobID] = 2 AND [VersionNo] = 1"));
}

// A template is what was shipped. Sample job 2 (the template of the
// ZQ-5190-KR) edited as a user edits it, in place and in a new version with
// one more device: New Job from its template holds every row of the job as
// it was shipped, and of none of the edits; no row of another job changes.
// A database that holds no shipped copy of its templates (made by an earlier
// build) still makes the job, from the template job as it stands.
TEST_F(JobCmdsTest, NewJobFromATemplateCopiesItAsShipped) {
  const CZQVersionSnapshot shipped(copy.JobDbPath(), 2, 1);
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(2, 1);
  copy.Db().Execute("UPDATE [InputCircuits] SET [Tag] = 'Edited in place' WHERE [JobID] = 2 AND [VersionNo] = 1 "
                    "AND [CktNo] = (SELECT MIN([CktNo]) FROM [InputCircuits] WHERE [JobID] = 2 AND [VersionNo] = 1)");
  shell.newVersion = ZQNewVersionResult{"Ann", "more devices"};
  doc.OnNewVersion();
  ASSERT_EQ(doc.GetOpenVersionNo(), 2);
  copy.Db().Execute("INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], "
                    "[ProcessType], [Silenceable], [Tag], [PrimDevAddr]) SELECT 2, 2, MAX([CktNo]) + 1, 1, 99, "
                    "[DevType], [ProcessType], [Silenceable], 'Pasted', -1 FROM [InputCircuits] WHERE [JobID] = 2 "
                    "AND [VersionNo] = 2 AND [LoopNo] = 1");

  const auto newJob = [&](const std::string& description) {
    ZQNewJobResult r;
    r.description = description;
    r.author = "Ann";
    r.comments = "From the template";
    r.templateJobID = 2;
    shell.newJob = r;
    doc.OnNewJob();
    return doc.GetOpenJobID();
  };
  const auto withoutVersionRow = [](const CZQVersionSnapshot& snapshot) {
    auto tables = snapshot.Tables();
    tables.erase("JobVersions");
    return tables;
  };
  const int16_t next = static_cast<int16_t>(Count("SELECT MAX([JobID]) + 1 FROM [Jobs]"));
  const CZQVersionSnapshot others(copy.JobDbPath(), next, 1, true);
  const int16_t job = newJob("Depot");
  ASSERT_EQ(job, next);
  EXPECT_EQ(withoutVersionRow(CZQVersionSnapshot(copy.JobDbPath(), job, 1)), withoutVersionRow(shipped));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [Tag] IN ('Pasted', 'Edited in place') AND [JobID] = " +
                  std::to_string(job)),
            0);
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), job, 1, true)), std::vector<std::string>());

  copy.Db().Execute("DELETE FROM [Jobs] WHERE [JobID] < -1");
  ASSERT_EQ(Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] < -1"), 0);
  const int16_t old = newJob("Older database");
  ASSERT_EQ(old, job + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [InputCircuits] WHERE [Tag] = 'Pasted' AND [JobID] = " + std::to_string(old)),
            1);
}

TEST_F(JobCmdsTest, NewJobCopyChangesTheModel) {
  struct Row {
    uint8_t target;
    int systemType, model, product, loops;
  };
  // Job 3 version 2 has loops 0, 1 and 2 and no loop 3: model 22 drops loop
  // 2 only; model 21 keeps all three.
  for (const Row& row : {Row{21, 6, 21, 5, 3}, Row{22, 7, 22, 6, 2}}) {
    SCOPED_TRACE(row.target);
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(3, 2);
    ZQNewJobResult r;
    r.description = "Copy " + std::to_string(row.target);
    r.author = "Ann";
    r.comments = "c";
    r.copyCurrent = true;
    r.targetModel = row.target;
    r.sourceModel = 0;
    shell.newJob = r;
    doc.OnNewJob();
    const int16_t job = doc.GetOpenJobID();
    ASSERT_GT(job, 4);
    const std::string key = " WHERE [JobID] = " + std::to_string(job);
    EXPECT_EQ(Count("SELECT [SystemType] FROM [Options]" + key), row.systemType);
    EXPECT_EQ(Count("SELECT [Model] FROM [Options]" + key), row.model);
    EXPECT_EQ(Count("SELECT [ProductType] FROM [Jobs]" + key), row.product);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [LoopConfig]" + key), row.loops);
    EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  }
}

// A copy for a model of the ZQ-6400-KR family is made only when the family
// holds the copied displays. A ZQ-7000 job (made from its template: a main
// display of frame types 3 and 0) copied for model 21 or 22 would be a job
// whose display frames are no adders of its product: the copy is refused,
// naming the CPU and frame, and no row of any job is written. A ZQ-6400-KR
// job with displays copied for the other model of the family is made whole.
TEST_F(JobCmdsTest, NewJobCopyForAModelThatCannotHoldItsDisplaysIsRefused) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, kLatest);
  ZQNewJobResult r;
  r.author = "Ann";
  r.comments = "c";
  r.description = "Old panel";
  r.templateJobID = -1;
  shell.newJob = r;
  doc.OnNewJob();
  const int16_t source = doc.GetOpenJobID();
  ASSERT_GT(source, 4);
  ASSERT_EQ(Count("SELECT [ProductType] FROM [Jobs] WHERE [JobID] = " + std::to_string(source)), 0);
  ASSERT_GT(Count("SELECT COUNT(*) FROM [DisplayFrames] WHERE [JobID] = " + std::to_string(source)), 0);

  for (const uint8_t target : {uint8_t{21}, uint8_t{22}}) {
    SCOPED_TRACE(target);
    const CZQVersionSnapshot inside(copy.JobDbPath(), source, 1), outside(copy.JobDbPath(), source, 1, true);
    const size_t told = ZQTestPrompt().GetShown().size();
    r.description = "Copy for " + std::to_string(target);
    r.templateJobID = 0;
    r.copyCurrent = true;
    r.targetModel = target;
    r.sourceModel = 1;
    shell.newJob = r;
    doc.OnNewJob();
    EXPECT_EQ(doc.GetOpenJobID(), source);
    EXPECT_EQ(doc.GetOpenVersionNo(), 1);
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), told + 1);
    const std::string message = ZQTestPrompt().GetShown().back().text;
    EXPECT_NE(message.find("[DisplayFrames] of Job"), std::string::npos) << message;
    EXPECT_NE(message.find("CPU 0, Frame 0, FrameType 3"), std::string::npos) << message;
    EXPECT_EQ(inside.Diff(CZQVersionSnapshot(copy.JobDbPath(), source, 1)), std::vector<std::string>());
    EXPECT_EQ(outside.Diff(CZQVersionSnapshot(copy.JobDbPath(), source, 1, true)), std::vector<std::string>());
  }

  doc.SetActiveJob(1, 1);
  const size_t told = ZQTestPrompt().GetShown().size();
  r.description = "Smaller depot";
  r.targetModel = 22;
  r.sourceModel = 21;
  shell.newJob = r;
  doc.OnNewJob();
  const int16_t made = doc.GetOpenJobID();
  ASSERT_GT(made, source);
  EXPECT_EQ(ZQTestPrompt().GetShown().size(), told);
  EXPECT_EQ(Count("SELECT [ProductType] FROM [Jobs] WHERE [JobID] = " + std::to_string(made)), 6);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM [DisplayFrames] WHERE [JobID] = " + std::to_string(made)),
            Count("SELECT COUNT(*) FROM [DisplayFrames] WHERE [JobID] = 1 AND [VersionNo] = 1"));
}

TEST_F(JobCmdsTest, OpenJobAndVersionHistoryGoThroughTheirDialogs) {
  AddJob(12, {1, 2});
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, kLatest);
  doc.OnOpenJob();  // cancelled
  EXPECT_EQ(doc.GetOpenJobID(), 3);
  shell.chooser = ZQJobChoice{kLatest, kLatest};
  doc.OnOpenJob();  // no job chosen
  EXPECT_EQ(doc.GetOpenJobID(), 3);
  shell.chooser = ZQJobChoice{12, 1};
  doc.OnOpenJob();
  EXPECT_EQ(doc.GetOpenJobID(), 12);
  EXPECT_EQ(doc.GetOpenVersionNo(), 1);
  EXPECT_TRUE(doc.IsWriteProtected());
  EXPECT_TRUE(doc.OnCommand(ZQCmd::VersionHistory));
  EXPECT_EQ(shell.history, std::make_pair(int16_t{12}, int16_t{1}));
}

}  // namespace
