// Convert Job: the loop tables of a product-0 version before and after the
// large and the compact conversion, and a walk that cannot finish.
#include <gtest/gtest.h>

#include "app/jobdoc/ZQBuildDlgPresenters.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQCmdRouter.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

using Loops = std::vector<std::vector<std::string>>;  // LoopNo, LoopType, CPUNo

struct ConvertTest : ::testing::Test {
  CZQDbTestCopy copy;
  CZQTestDocShell shell;

  // Job 20, product type 0, version 1 with the given CPUs and loops.
  void MakeJob(int systemType, std::vector<std::pair<int, int>> cpus, std::vector<std::vector<int>> loops) {
    CZQDatabase& db = copy.Db();
    db.Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (20, 'P0', 1, 0)");
    db.Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description]) VALUES (20, 1, 'v')");
    db.Execute("INSERT INTO [Options] ([JobID], [VersionNo], [SystemType], [Model]) VALUES (20, 1, ?, ?)",
               {CDaoVariant(systemType), CDaoVariant(systemType == 0 ? 3 : 4)});
    for (auto [no, type] : cpus)
      db.Execute("INSERT INTO [CPUConfig] ([JobID], [VersionNo], [CPUNo], [CPUType]) VALUES (20, 1, ?, ?)",
                 {CDaoVariant(no), CDaoVariant(type)});
    for (const auto& l : loops)
      db.Execute("INSERT INTO [LoopConfig] ([JobID], [VersionNo], [LoopNo], [LoopType], [CPUNo]) VALUES (20, 1, ?, ?, ?)",
                 {CDaoVariant(l[0]), CDaoVariant(l[1]), CDaoVariant(l[2])});
  }
  Loops LoopTable(int version) {
    Loops rows;
    for (int loop = 0; loop < 16; ++loop) {
      if (copy.Count("SELECT COUNT(*) FROM [LoopConfig] WHERE [JobID] = 20 AND [VersionNo] = " + std::to_string(version) +
                     " AND [LoopNo] = " + std::to_string(loop)) == 0)
        continue;
      const std::string where =
          " FROM [LoopConfig] WHERE [JobID] = 20 AND [VersionNo] = " + std::to_string(version) + " AND [LoopNo] = " +
          std::to_string(loop);
      rows.push_back({std::to_string(loop), std::to_string(copy.Count("SELECT [LoopType]" + where)),
                      std::to_string(copy.Count("SELECT [CPUNo]" + where))});
    }
    return rows;
  }
  long long Value(const std::string& sql) { return copy.Count(sql); }
};

TEST_F(ConvertTest, LargeBuildWithoutCircuitsOnTheHighestLoopAddsNoCpu) {
  MakeJob(0, {{0, 0}}, {{0, 5, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}});
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(20, 1);
  doc.ConvertToLargeBuild("to large", "Ann");
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(LoopTable(1), (Loops{{"0", "5", "0"}, {"1", "1", "0"}, {"2", "1", "0"}, {"3", "1", "0"}}));
  EXPECT_EQ(LoopTable(2), (Loops{{"0", "5", "0"}, {"1", "1", "0"}, {"2", "1", "0"}}));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM [CPUConfig] WHERE [JobID] = 20 AND [VersionNo] = 2"), 1);
  EXPECT_EQ(Value("SELECT [CPUType] FROM [CPUConfig] WHERE [JobID] = 20 AND [VersionNo] = 2 AND [CPUNo] = 0"), 6);
  EXPECT_EQ(Value("SELECT [SystemType] FROM [Options] WHERE [JobID] = 20 AND [VersionNo] = 2"), 1);
  EXPECT_EQ(Value("SELECT [Model] FROM [Options] WHERE [JobID] = 20 AND [VersionNo] = 2"), 4);
  EXPECT_EQ(Value("SELECT [ChangedBy] = 'Ann' FROM [JobVersions] WHERE [JobID] = 20 AND [VersionNo] = 2"), 1);
}

TEST_F(ConvertTest, LargeBuildMovesALoopBehindTheOnesOfAnotherType) {
  MakeJob(0, {{0, 0}}, {{0, 5, 0}, {1, 1, 0}, {2, 1, 0}, {3, 5, 0}});
  copy.Db().Execute("INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo], [LoopNo], [DevAddr], [DevType], "
                    "[Tag]) VALUES (20, 1, 0, 3, 1, 2304, 'On loop 3')");
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(20, 1);
  doc.ConvertToLargeBuild("to large", "Ann");
  ASSERT_EQ(doc.GetOpenVersionNo(), 2);
  const long long cpu = Value("SELECT MAX([CPUNo]) FROM [CPUConfig] WHERE [JobID] = 20 AND [VersionNo] = 2");
  ASSERT_GT(cpu, 0);
  EXPECT_EQ(Value("SELECT [CPUType] FROM [CPUConfig] WHERE [JobID] = 20 AND [VersionNo] = 2 AND [CPUNo] = " +
                  std::to_string(cpu)),
            2);
  const std::string c = std::to_string(cpu);
  EXPECT_EQ(LoopTable(2), (Loops{{"0", "5", "0"}, {"1", "1", "0"}, {"2", "5", "0"}, {"3", "1", c}, {"4", "1", c}}));
  // The circuit went with its loop.
  EXPECT_EQ(Value("SELECT [LoopNo] FROM [InputCircuits] WHERE [JobID] = 20 AND [VersionNo] = 2"), 2);
}

TEST_F(ConvertTest, AWalkThatCannotFinishLeavesNothing) {
  MakeJob(0, {{0, 0}}, {{0, 5, 0}, {1, 1, 0}, {2, 5, 0}});
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(20, 1);
  doc.ConvertToLargeBuild("to large", "Ann");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 20"), 1);
  EXPECT_EQ(doc.GetOpenVersionNo(), 1);
  // A layout the walk cannot place is refused as such, naming the loop, not
  // shown as a database fault.
  EXPECT_TRUE(ZQTestPrompt().WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_CLASS_DATA)));
  EXPECT_FALSE(ZQTestPrompt().WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_DATABASE)));
  EXPECT_NE(ZQTestPrompt().ShownTexts().find("cannot be rearranged: no loop after loop 2 is of its type"),
            std::string::npos)
      << ZQTestPrompt().ShownTexts();
  EXPECT_EQ(LoopTable(1), (Loops{{"0", "5", "0"}, {"1", "1", "0"}, {"2", "5", "0"}}));
}

// Large Build of a conventional loop 0 and a loop 1 of another type adds an
// addressable loop 2 on a new CPU; Compact Build of that version gives loop 2
// to CPU 0 and would add its own addressable loop 2 beside it. It is refused
// naming the loop; no version is made and the large version stays open as it
// was.
TEST_F(ConvertTest, CompactBuildWhoseNewLoopIsTakenIsRefusedAndLeavesNothing) {
  MakeJob(0, {{0, 0}}, {{0, 0, 0}, {1, 3, 0}});
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(20, 1);
  shell.convert = ZQConvertResult{1, "to large", "Ann"};
  doc.OnConvertJob();
  ASSERT_EQ(doc.GetOpenVersionNo(), 2);
  const std::string cpu =
      std::to_string(Value("SELECT MAX([CPUNo]) FROM [CPUConfig] WHERE [JobID] = 20 AND [VersionNo] = 2"));
  ASSERT_NE(cpu, "0");
  const Loops large{{"0", "0", "0"}, {"1", "3", "0"}, {"2", "1", cpu}};
  ASSERT_EQ(LoopTable(2), large);

  ZQTestPrompt().Clear();
  shell.convert = ZQConvertResult{0, "to compact", "Ann"};
  doc.OnConvertJob();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 20"), 2);
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(LoopTable(2), large);
  EXPECT_TRUE(ZQTestPrompt().WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_CLASS_DATA)));
  EXPECT_NE(ZQTestPrompt().ShownTexts().find("the addressable loop 2 it adds is there already"), std::string::npos)
      << ZQTestPrompt().ShownTexts();
}

TEST_F(ConvertTest, CompactBuildWithoutOddAddressableLoopsAddsLoop2OnCpu0) {
  MakeJob(1, {{0, 6}, {1, 2}}, {{0, 5, 0}, {1, 1, 0}, {2, 5, 1}});
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(20, 1);
  shell.convert = ZQConvertResult{0, "to compact", "Ann"};
  doc.OnConvertJob();
  ASSERT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(LoopTable(2), (Loops{{"0", "5", "0"}, {"1", "1", "0"}, {"2", "1", "0"}, {"3", "5", "1"}}));
  EXPECT_EQ(Value("SELECT [CPUType] FROM [CPUConfig] WHERE [JobID] = 20 AND [VersionNo] = 2 AND [CPUNo] = 0"), 0);
  EXPECT_EQ(Value("SELECT [SystemType] FROM [Options] WHERE [JobID] = 20 AND [VersionNo] = 2"), 0);
  EXPECT_EQ(Value("SELECT [Model] FROM [Options] WHERE [JobID] = 20 AND [VersionNo] = 2"), 3);
}

TEST_F(ConvertTest, CompactBuildBumpsAnAddressableLoopBelowOthers) {
  MakeJob(1, {{0, 6}, {1, 2}}, {{0, 5, 0}, {1, 1, 0}, {2, 5, 1}, {3, 5, 1}, {4, 1, 1}, {5, 1, 1}});
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(20, 1);
  doc.ConvertToCompactBuild("to compact", "Ann");
  ASSERT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(LoopTable(2), (Loops{{"0", "5", "0"},
                                 {"1", "1", "0"},
                                 {"2", "1", "0"},
                                 {"3", "5", "1"},
                                 {"4", "5", "1"},
                                 {"5", "1", "1"},
                                 {"6", "1", "1"}}));
}

// Convert Job is offered for a job of the oldest product only, also after
// one was open: Modify Mode's scratch job 0 (of the panel's product) opened
// after it does not offer it, where Convert Job ran on it and trapped.
TEST_F(ConvertTest, ConvertJobIsOfferedForJobsOfTheOldestProductOnly) {
  MakeJob(0, {{0, 0}}, {{0, 5, 0}, {1, 1, 0}});
  CZQJobDoc doc(&shell);
  const auto offered = [&] {
    CZQCmdUI ui;
    ui.id = ZQCmd::ConvertJob;
    doc.OnUpdateCmdUI(ui);
    return ui.enabled;
  };
  doc.SetActiveJob(20, 1);
  EXPECT_TRUE(offered());
  doc.SetActiveJob(0, 0);
  ASSERT_TRUE(doc.IsJobOpen());
  EXPECT_FALSE(offered());
  doc.SetActiveJob(1, 1);
  EXPECT_FALSE(offered());
}

// What the Convert dialog takes reaches the new version's row whole: 255
// accented characters of comments and a user name of 15, the user names'
// rule; one more is refused by the dialog and no version is made.
TEST_F(ConvertTest, TheDialogsTextsReachTheNewVersionUpToWhatItsRowHolds) {
  MakeJob(0, {{0, 0}}, {{0, 5, 0}, {1, 1, 0}});
  CZQProfile profile;
  profile.SetProfileName("convert-texts");
  profile.WriteString("User", "UserName", "Ann");
  std::string accented, name;
  for (int i = 0; i < 255; ++i) accented += "\xC3\xBC";
  for (int i = 0; i < 15; ++i) name += "\xC3\xBC";
  for (const bool over : {true, false}) {
    SCOPED_TRACE(over);
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(20, 1);
    CZQConvertPresenter p("P0", 0, profile);
    p.convertedBy = over ? name + "\xC3\xBC" : name;
    p.comments = over ? accented + "\xC3\xBC" : accented;
    if (!p.OnOK()) {
      EXPECT_TRUE(over);
      EXPECT_EQ(Value("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 20"), 1);
      continue;
    }
    ASSERT_FALSE(over);
    shell.convert = ZQConvertResult{p.GetTargetSystemType(), p.comments, p.convertedBy};
    doc.OnConvertJob();
    ASSERT_EQ(doc.GetOpenVersionNo(), 2);
    EXPECT_EQ(copy.Db()
                  .GetValue("SELECT [Description] = ? AND [ChangedBy] = ? FROM [JobVersions] WHERE [JobID] = 20 AND "
                            "[VersionNo] = 2",
                            {CDaoVariant(accented), CDaoVariant(name)})
                  .AsInt(),
              1);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 20 AND [VersionNo] = 1 AND "
                    "[Description] = 'v'"),
              1);
  }
}

// Convert Job started on a version of another product (the command reached
// without its menu item, as a key or a script may) is refused when its
// dialog is taken, saying why: no version is made, no row of any job changes and the
// version stays open. It used to trap and build a version the other
// commands could not read.
TEST_F(ConvertTest, ConvertJobOfAnotherProductIsRefusedAndWritesNothing) {
  const std::string path = copy.JobDbPath();
  for (const uint8_t target : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(static_cast<int>(target));
    ZQTestPrompt().Clear();
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(1, 1);
    ASSERT_TRUE(doc.IsJobOpen());
    ASSERT_NE(doc.GetJobInfo().GetProduct(), 0);
    const long long versions = Value("SELECT COUNT(*) FROM [JobVersions]");
    const CZQVersionSnapshot mine(path, 1, 1), others(path, 1, 1, true);
    shell.convert = ZQConvertResult{target, "converted", "Ann"};
    EXPECT_TRUE(doc.OnCommand(ZQCmd::ConvertJob));
    EXPECT_EQ(Value("SELECT COUNT(*) FROM [JobVersions]"), versions);
    EXPECT_EQ(mine.Diff(CZQVersionSnapshot(path, 1, 1)), std::vector<std::string>{});
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(path, 1, 1, true)), std::vector<std::string>{});
    EXPECT_EQ(doc.GetOpenJobID(), 1);
    EXPECT_EQ(doc.GetOpenVersionNo(), 1);
    EXPECT_NE(ZQTestPrompt().ShownTexts().find("Only jobs of product type 0 can be converted"), std::string::npos)
        << ZQTestPrompt().ShownTexts();
  }
}

}  // namespace
