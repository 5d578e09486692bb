// The reference-database check: comparison with "config-ref.mdb", message
// 171 and the rebuild.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/database/ZQDbTestUtil.h"

namespace fs = std::filesystem;

namespace {

// Runs CheckRefDb on database pairs that match, differ, or have a missing or blocked reference,
// each test on its own CZQDbTestCopy. A run is judged by the return value, the trace text and the
// prompts shown. ZQTestPrompt() is state shared across cases, so an answer is set before the check
// that will ask for it, and old prompts are cleared where a later assertion depends on them.
constexpr int kRebuildQuestion = 171;

TEST(ZQRefDb, ShippedPairMatches) {
  CZQDbTestCopy copy;
  CZQTraceCapture trace;
  EXPECT_TRUE(copy.Db().CheckRefDb());
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  // Only the common prefix is given, so a trace line of any of the differences listed below would
  // fail this.
  EXPECT_FALSE(trace.Has("CZQDatabase::CheckRefDb"));
}

// One change of the reference database each; the check fails with its trace
// line and asks to rebuild (answered No: no reference database is left).
TEST(ZQRefDb, DifferencesFailWithTheirTraceLine) {
  struct Case {
    const char* change;  // SQL run on the reference database
    // Where the text ends in a newline it pins the end of the trace line; the dao exception entry
    // leaves open what follows.
    const char* line;
  };
  // The last case drops one table and adds another: the table count stays equal, so the difference
  // surfaces as an exception instead of a changed count.
  const Case cases[] = {
      {"INSERT INTO [SYSDevTypes] ([Tag], [DevType]) VALUES ('Extra', 4000)",
       "CZQDatabase::CheckRefDb: Table SYSDevTypes record count changed\n"},
      {"UPDATE [SYSProducts] SET [Tag] = 'Other' WHERE [ProductType] = 5",
       "CZQDatabase::CheckRefDb: Table SYSProducts data changed\n"},
      {"UPDATE [SYSProducts] SET [Tag] = lower([Tag]) || 'x' WHERE [ProductType] = 6",
       "CZQDatabase::CheckRefDb: Table SYSProducts data changed\n"},
      {"CREATE INDEX [CPUByType] ON [CPUConfig] ([CPUType])",
       "CZQDatabase::CheckRefDb: Table CPUConfig structure changed\n"},
      {"ALTER TABLE [CPUConfig] RENAME COLUMN [Tag] TO [Label]",
       "CZQDatabase::CheckRefDb: Table CPUConfig structure changed\n"},
      {"ALTER TABLE [Options] ADD COLUMN [Extra] SMALLINT DEFAULT 0",
       "CZQDatabase::CheckRefDb: Table Options structure changed\n"},
      {"CREATE TABLE [SYSExtra] ([A] INTEGER)",
       "CZQDatabase::CheckRefDb: TableDefCount, RelationCount, or QueryDefCount changed\n"},
      {"INSERT INTO [ZQQueryDefs] ([Name], [SQL]) VALUES ('Extra', 'SELECT 1')",
       "CZQDatabase::CheckRefDb: TableDefCount, RelationCount, or QueryDefCount changed\n"},
      {"DROP TABLE [SYSSigRates]; CREATE TABLE [SYSOther] ([A] INTEGER)", "CZQDatabase::CheckRefDb: dao exception"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A new pair for each case, because the check removes the reference file and the changes must
    // not add up.
    CZQDbTestCopy copy;
    CZQDbTestCopy::ExecOn(copy.RefDbPath(), c.change);
    CZQTraceCapture trace;
    // Without this, message 171 from the previous case could satisfy WasShown below.
    ZQTestPrompt().Clear();
    ZQTestPrompt().Answer(ZQ_IDNO);
    EXPECT_FALSE(copy.Db().CheckRefDb());
    EXPECT_TRUE(trace.Has(c.line)) << trace.Text();
    EXPECT_TRUE(ZQTestPrompt().WasShown(kRebuildQuestion));
    EXPECT_FALSE(fs::exists(copy.RefDbPath()));
  }
}

// A missing reference database is rebuilt from the job database without its
// jobs; the rebuilt one then matches.
TEST(ZQRefDb, RebuildRestoresAMatchingReference) {
  CZQDbTestCopy copy;
  // Job 40 gets rows in five tables, so the rebuild has dependent rows to leave out as well as the
  // job itself.
  copy.Db().Execute(
      "INSERT INTO [Jobs] ([JobID], [Description], [ProductType]) VALUES (40, 'To be left out', 5);"
      "INSERT INTO [JobVersions] ([JobID], [VersionNo]) VALUES (40, 1);"
      "INSERT INTO [Options] ([JobID], [VersionNo]) VALUES (40, 1);"
      "INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo]) VALUES (40, 1, 0);"
      "INSERT INTO [IOCorrs] ([JobID], [VersionNo], [IptCkt], [OptCkt]) VALUES (40, 1, 0, 0);");
  fs::remove(copy.RefDbPath());
  {
    CZQTraceCapture trace;
    ZQTestPrompt().Answer(ZQ_IDYES);
    EXPECT_TRUE(copy.Db().CheckRefDb());
    EXPECT_TRUE(trace.Has("CZQDatabase::CheckRefDb: Ref Db missing or inaccessable\n"));
    // The rebuild drops jobs through DeleteJob, which leaves this trace.
    EXPECT_TRUE(trace.Has("CSetJob::DeleteJob: Job 40\n"));
    EXPECT_TRUE(ZQTestPrompt().WasShown(kRebuildQuestion));
  }
  ASSERT_TRUE(fs::exists(copy.RefDbPath()));
  {
    CZQDatabase ref;
    ref.Open(copy.RefDbPath());
    // The counts cover whole tables, so no job at all may remain, not just job 40.
    EXPECT_EQ(ref.GetValue("SELECT count(*) FROM [Jobs]").AsInt(), 0);
    EXPECT_EQ(ref.GetValue("SELECT count(*) FROM [JobVersions]").AsInt(), 0);
    EXPECT_EQ(ref.GetValue("SELECT count(*) FROM [InputCircuits]").AsInt(), 0);
    EXPECT_EQ(ref.GetDbVersion(), 154);
  }
  // The job database keeps its jobs, and the two now match.
  EXPECT_EQ(copy.Count("SELECT count(*) FROM [InputCircuits] WHERE [JobID] = 40"), 1);
  // The question answered above would otherwise still be listed and fail the empty check.
  ZQTestPrompt().Clear();
  EXPECT_TRUE(copy.Db().CheckRefDb());
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
}

TEST(ZQRefDb, AFolderInPlaceOfTheReferenceIsRebuiltOnlyWhenItCanBeRemoved) {
  CZQDbTestCopy copy;
  fs::remove(copy.RefDbPath());
  // The inner folder keeps the directory non-empty, so a non-recursive remove fails on it.
  fs::create_directories(copy.RefDbPath() + "/inside");
  CZQTraceCapture trace;
  EXPECT_FALSE(copy.Db().CheckRefDb());
  EXPECT_TRUE(trace.Has("Ref Db missing or inaccessable"));
  // The delete failed: nothing is asked.
  EXPECT_FALSE(ZQTestPrompt().WasShown(kRebuildQuestion));
}

}  // namespace
