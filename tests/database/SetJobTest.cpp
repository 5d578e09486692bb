// [Jobs] and [JobVersions]: the version gates of their columns and the
// deletes of jobs and versions.
#include <gtest/gtest.h>

#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetJob.h"
#include "database/recordsets/SetJobVersion.h"
#include "tests/database/ZQDbTestUtil.h"

namespace {

// Checks the job and version record sets on scratch copies of the database: which columns they
// read at which database version, how GUID texts are parsed, and which rows the deletes take. Each
// test that needs a database makes its own copy, so dropped columns and deleted rows do not reach
// the next test. The version tests first write the version row and only then construct the record
// sets, whose bound column count depends on it. The two GUID constants serve both as stored text
// and as the expected result of Format, so they must keep the exact braces and capitals that
// Format writes.
const char* const kGUID = "{guid {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}}";
const char* const kVersionGUID = "{guid {11111111-2222-3333-4444-555555555555}}";

// A job of product type 5, brand 2, with one version carrying both GUIDs.
void AddGUIDJob(CZQDatabase& db) {
  // The GUID texts are pasted into the SQL between single quotes, so they must not contain a quote
  // themselves.
  db.Execute(std::string("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType], [JobGUID]) "
                         "VALUES (30, 'Job thirty', 2, 5, '") + kGUID + "');"
             "INSERT INTO [JobVersions] ([JobID], [VersionNo], [VersionGUID]) VALUES (30, 1, '" + kVersionGUID + "')");
}

// Replaces the version row instead of adding one, so the table holds exactly one row however often
// a test calls this.
void SetVersion(CZQDatabase& db, int version, int revision) {
  db.Execute("DELETE FROM [SYSDBVersion]");
  db.Execute("INSERT INTO [SYSDBVersion] ([VersionNo], [IncrVersion]) VALUES (?1, ?2)",
             {CDaoVariant(version), CDaoVariant(revision)});
}

TEST(SetJob, ReadsTheColumnsOfTheCurrentRow) {
  CZQDbTestCopy copy;
  AddGUIDJob(copy.Db());
  CSetJob job;
  // The job row is keyed by JobID alone, so no version number is given here.
  ASSERT_TRUE(job.OpenVersion(30, ZQ_NO_VERSION));
  EXPECT_EQ(job.GetJobID(), 30);
  EXPECT_EQ(job.GetDescription(), "Job thirty");
  EXPECT_EQ(job.GetBrand(), 2);
  EXPECT_EQ(job.GetProduct(), 5);
  EXPECT_EQ(job.GetJobGUID().Format(), kGUID);
  CSetJobVersion version;
  ASSERT_TRUE(version.OpenVersion(30, 1));
  // Eight columns include VersionGUID; below the GUID gate the count is seven, as the later tests
  // expect.
  EXPECT_EQ(version.GetBoundColumnCount(), 8);
  EXPECT_EQ(version.GetVersionGUID().Format(), kVersionGUID);
}

// Before version 122 Brand and ProductType are not read at all, and before
// 131 revision 21 neither GUID column: the columns are dropped here, so any
// read of them would fail.
TEST(SetJob, OlderDatabasesHaveNoProductOrGUIDColumns) {
  CZQDbTestCopy copy;
  AddGUIDJob(copy.Db());
  // The index is dropped first, since a column that an index still uses cannot be dropped.
  copy.Db().Execute(
      "DROP INDEX [VersionGUID];"
      "ALTER TABLE [Jobs] DROP COLUMN [Brand]; ALTER TABLE [Jobs] DROP COLUMN [ProductType];"
      "ALTER TABLE [Jobs] DROP COLUMN [JobGUID]; ALTER TABLE [JobVersions] DROP COLUMN [VersionGUID];");
  // Version 121 lies below both gates, 122 for the product columns and 131 revision 21 for the
  // GUIDs.
  SetVersion(copy.Db(), 121, 0);
  CZQTraceCapture trace;
  CSetJob job;
  ASSERT_TRUE(job.OpenVersion(30, ZQ_NO_VERSION));
  // Columns that are not read leave their members at 0 or the null GUID, and opening the row still
  // succeeds.
  EXPECT_EQ(job.GetProduct(), 0);
  EXPECT_EQ(job.GetBrand(), 0);
  EXPECT_TRUE(job.GetJobGUID().IsNull());
  job.Edit();
  // On an old database the setter only traces its message. The Update that follows must not name
  // the dropped column, or it would fail.
  job.SetJobGUID(CZQGUID());
  job.Update();
  EXPECT_TRUE(trace.Has("CSetJob::SetJobGUID Attempt to set JobGUID for pre V131 DB\n"));

  CSetJobVersion version;
  // The count is already right before the open, so the set of columns does not depend on a row
  // being found.
  EXPECT_EQ(version.GetBoundColumnCount(), 7);
  ASSERT_TRUE(version.OpenVersion(30, 1));
  EXPECT_TRUE(version.GetVersionGUID().IsNull());
  version.Edit();
  version.SetVersGUID(CZQGUID());
  // A second change in the same edit shows that the refused GUID does not stop the other columns
  // from being written.
  version.m_Description = "changed";
  version.Update();
  EXPECT_TRUE(trace.Has("CSetJobVersion::SetVersGUID Attempt to set VersGUID for pre V131(21) DB\n"));
  EXPECT_EQ(copy.Count("SELECT count(*) FROM [JobVersions] WHERE [Description] = 'changed'"), 1);
}

TEST(SetJob, GUIDColumnsCountFromVersion131Revision21) {
  CZQDbTestCopy copy;
  // The columns exist and are filled in all three cases, so a null GUID below can only come from
  // the version check, not from missing data.
  AddGUIDJob(copy.Db());
  struct Case {
    int version, revision;
    bool guids;
  };
  // Version and revision count as a pair: 131/20 is too old and 131/21 is enough, while 132/0
  // passes although its revision is below 21.
  for (const Case& c : {Case{131, 20, false}, Case{131, 21, true}, Case{132, 0, true}}) {
    // Labels a failure with one number, for example 13121 for version 131 revision 21.
    SCOPED_TRACE(c.version * 100 + c.revision);
    SetVersion(copy.Db(), c.version, c.revision);
    CSetJob job;
    ASSERT_TRUE(job.OpenVersion(30, ZQ_NO_VERSION));
    EXPECT_EQ(job.GetJobGUID().IsNull(), !c.guids);
    CSetJobVersion version;
    EXPECT_EQ(version.GetBoundColumnCount(), c.guids ? 8 : 7);
    ASSERT_TRUE(version.OpenVersion(30, 1));
    EXPECT_EQ(version.GetVersionGUID().IsNull(), !c.guids);
  }
}

// Texts of a GUID column that are not the database form give the null GUID
// or, for the braced form older copies wrote, the GUID; never an assertion.
TEST(SetJob, GUIDTextsAreReadTolerantly) {
  struct Case {
    const char* text;
    const char* guid;  // database form, nullptr: the null GUID
  };
  // The texts cover an empty column, the all-zero GUID, the plain braced form in small letters,
  // the database form with blanks around it, free text, and a database form whose last group is
  // one digit short.
  const Case cases[] = {
      {"", nullptr},
      {"{00000000-0000-0000-0000-000000000000}", nullptr},
      {"{0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9}", kGUID},
      {"  {guid {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F9}} ", kGUID},
      {"not a guid", nullptr},
      {"{guid {0A1B2C3D-4E5F-6071-8293-A4B5C6D7E8F}}", nullptr},
  };
  // Taken before the loop and compared after it, so an assertion raised by any of the texts fails
  // the test.
  const int asserts = theApp.GetAssertCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CZQGUID guid = ZQParseGUIDColumn(c.text, "test");
    if (c.guid)
      EXPECT_EQ(guid.Format(), c.guid);
    else
      EXPECT_TRUE(guid.IsNull());
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

// Job 7 with versions 1 to 3 goes with all its rows; job 8 stays whole.
TEST(SetJob, DeleteJobTakesEveryVersionAndRowOfTheJobOnly) {
  CZQDbTestCopy copy;
  CZQDatabase& db = copy.Db();
  // Both jobs get the same rows under the same version numbers, so a delete that forgot the JobID
  // condition would show up in the counts of job 8.
  for (int job : {7, 8}) {
    db.Execute("INSERT INTO [Jobs] ([JobID], [Description]) VALUES (?1, 'x')", {CDaoVariant(job)});
    for (int version = 1; version <= 3; ++version) {
      // One parameter list serves all the inserts below, which use ?1 for the job and ?2 for the
      // version.
      const CDaoParams keys{CDaoVariant(job), CDaoVariant(version)};
      db.Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo]) VALUES (?1, ?2)", keys);
      db.Execute("INSERT INTO [Options] ([JobID], [VersionNo]) VALUES (?1, ?2)", keys);
      db.Execute("INSERT INTO [InputCircuits] ([JobID], [VersionNo], [CktNo]) VALUES (?1, ?2, 0)", keys);
      db.Execute("INSERT INTO [IOCorrs] ([JobID], [VersionNo], [IptCkt], [OptCkt]) VALUES (?1, ?2, 0, 0)", keys);
      db.Execute("INSERT INTO [IptOptZnCorrs] ([JobID], [VersionNo], [IptCkt], [OptZnCkt]) VALUES (?1, ?2, 0, 0)",
                 keys);
      db.Execute("INSERT INTO [OptZnCorrs] ([JobID], [VersionNo], [OptCkt], [OptZnCkt]) VALUES (?1, ?2, 0, 0)", keys);
    }
  }
  CZQTraceCapture trace;
  CSetJob job;
  ASSERT_TRUE(job.OpenVersion(7, ZQ_NO_VERSION));
  job.DeleteJob();
  EXPECT_TRUE(trace.Has("CSetJob::DeleteJob: Job 7\n"));
  // The job delete must go through DeleteJobVersion for each version, which is seen from one trace
  // line per version. Their order is not checked.
  for (int version = 1; version <= 3; ++version)
    EXPECT_TRUE(trace.Has(ZQFormat("CSetJobVersion::DeleteJobVersion: Job 7 / Version %i\n", version)));
  for (const char* table :
       {"Jobs", "JobVersions", "Options", "InputCircuits", "IOCorrs", "IptOptZnCorrs", "OptZnCorrs"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(copy.Count(std::string("SELECT count(*) FROM [") + table + "] WHERE [JobID] = 7"), 0);
    // Jobs has one row per job, the other tables one row for each of the three versions.
    EXPECT_EQ(copy.Count(std::string("SELECT count(*) FROM [") + table + "] WHERE [JobID] = 8"),
              std::string(table) == "Jobs" ? 1 : 3);
  }
}

TEST(SetJob, DeleteJobVersionTakesOnlyThatVersion) {
  CZQDbTestCopy copy;
  AddGUIDJob(copy.Db());
  // AddGUIDJob made version 1; this adds version 2 and gives each version one IOCorrs row, so the
  // counts below show which one went.
  copy.Db().Execute(
      "INSERT INTO [JobVersions] ([JobID], [VersionNo]) VALUES (30, 2);"
      "INSERT INTO [IOCorrs] ([JobID], [VersionNo], [IptCkt], [OptCkt]) VALUES (30, 1, 0, 0), (30, 2, 0, 0);");
  CSetJobVersion version;
  ASSERT_TRUE(version.OpenVersion(30, 2));
  version.DeleteJobVersion();
  EXPECT_EQ(copy.Count("SELECT count(*) FROM [JobVersions] WHERE [JobID] = 30"), 1);
  EXPECT_EQ(copy.Count("SELECT count(*) FROM [IOCorrs] WHERE [JobID] = 30 AND [VersionNo] = 1"), 1);
  // The job row itself stays when one of its versions is deleted.
  EXPECT_EQ(copy.Count("SELECT count(*) FROM [Jobs] WHERE [JobID] = 30"), 1);
}

}  // namespace
