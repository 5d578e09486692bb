// Job databases of every older layout the converters take, through Import
// Job and Restore Database as the window runs them, on a copy of the sample
// job database: the jobs come in whole, with the brand this program runs
// with where the database is older than the brand column (so that the
// window opens them), the tables whose layout has not changed since come in
// row for row, and no row of any other job changes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQDbMaintCommands.h"
#include "core/ZQStrings.h"
#include "database/maintenance/ZQJobTables.h"
#include "tests/app/ZQDbMaintFixture.h"
#include "tests/app/ZQOlderJobDb.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

std::set<std::string> Columns(CZQSqliteDb& db, const std::string& table) {
  std::set<std::string> columns;
  for (const auto& c : db.Rows("PRAGMA table_info([" + table + "])")) columns.insert(c[1]);
  return columns;
}

// Import Job of the version `choice` from the database at `path`, with the
// answers the user gives; what it may change is kept before it runs: the
// number the new job takes, the count of jobs and every row outside the new
// job.
struct SImportRun {
  SImportRun(CZQDbMaintTest& t, const std::string& path, ZQJobChoice choice)
      : next(static_cast<int16_t>(t.copy.Count("SELECT MAX(JobID) FROM Jobs") + 1)),
        jobs(t.copy.Count("SELECT COUNT(*) FROM Jobs")),
        others(t.copy.JobDbPath(), next, 1, true) {
    t.shell.chooser = choice;
    t.shell.newVersion = ZQNewVersionResult{"Ann", "From an older database"};
    t.doc.ImportJobFile(path);
  }
  // No row outside the new job changed.
  void ExpectOthersKept(CZQDbMaintTest& t) const {
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(t.copy.JobDbPath(), next, 1, true)), std::vector<std::string>{});
  }

  const int16_t next;
  const long long jobs;
  const CZQVersionSnapshot others;
};

class OlderDbChainTest : public CZQDbMaintTest, public ::testing::WithParamInterface<int> {
protected:
  OlderDbChainTest() {
    m_old = m_dir.File("older.mdb");
    ZQWriteOlderJobDb(GetParam(), m_old);
  }

  // The source version's rows against the target's, table by table along
  // the job-table list: a table whose layout dates from the source's
  // version or before comes in row for row (but for a device type of one
  // byte, which is widened on the way), every other one with at least the
  // source's rows (the display messages of the first layout as the tags of
  // their circuits).
  void ExpectWhole(int16_t sourceJob, int16_t sourceVersion, int16_t job, int16_t version) {
    const int older = GetParam();
    CZQSqliteDb source(m_old, true), target(copy.JobDbPath(), true);
    for (const SZQJobTable& row : ZQJobTables()) {
      const std::string table = row.m_pszName;
      SCOPED_TRACE(table);
      const std::set<std::string> has = Columns(source, table);
      if (has.empty()) continue;
      const std::string where = " WHERE JobID = ?1 AND VersionNo = ?2";
      const long long from = source.Int("SELECT COUNT(*) FROM [" + table + "]" + where, {sourceJob, sourceVersion});
      const long long to = target.Int("SELECT COUNT(*) FROM [" + table + "]" + where, {job, version});
      if (older < 42 && table == "Messages") {
        // The display messages of the first layout become the tags of
        // their input circuits.
        EXPECT_EQ(to, 0);
        EXPECT_EQ(target.Rows("SELECT Tag FROM InputCircuits WHERE JobID = ?1 AND VersionNo = ?2 AND CktNo = 0",
                              {job, version}),
                  (std::vector<std::vector<std::string>>{{"Hall smoke"}}));
        continue;
      }
      if (older < row.m_nVersion) {
        EXPECT_GE(to, from);
        continue;
      }
      // (A device type of one byte is widened on the way: it is compared by
      // the converters' own tests.)
      std::vector<std::string> columns;
      for (const std::string& c : Columns(target, table))
        if (c != "JobID" && c != "VersionNo" && has.count(c) && !(older < 152 && c == "DevType"))
          columns.push_back(c);
      EXPECT_EQ(ZQVersionRowTexts(target, table, columns, job, version),
                ZQVersionRowTexts(source, table, columns, sourceJob, sourceVersion));
    }
  }

  CZQTempDir m_dir;
  std::string m_old;
};

// Import Job of version 2 of job 1: a new job of this program's brand, open
// in the window, that holds the old version whole; no other row changes.
TEST_P(OlderDbChainTest, ImportJobBringsTheVersionWholeAndChangesNothingElse) {
  const SImportRun run(*this, m_old, ZQJobChoice{1, 2});
  const int16_t next = run.next;
  EXPECT_TRUE(prompt.WasShown(149)) << Shown();
  ASSERT_EQ(copy.Count("SELECT COUNT(*) FROM Jobs"), run.jobs + 1) << Shown();
  ASSERT_EQ(copy.Count("SELECT MAX(JobID) FROM Jobs"), next);
  EXPECT_NE(Shown().find(ZQFormat("job number %i, version 1", next)), std::string::npos) << Shown();
  EXPECT_EQ(copy.Count(ZQFormat("SELECT Brand FROM Jobs WHERE JobID = %i", next)), 1);
  EXPECT_EQ(doc.GetOpenJobID(), next);
  EXPECT_EQ(doc.GetOpenVersionNo(), 1);
  ExpectWhole(1, 2, next, 1);
  run.ExpectOthersKept(*this);
}

// Restore of the older database: every job and version of it, of this
// program's brand, each of which the window opens, each whole.
TEST_P(OlderDbChainTest, RestoreBringsEveryJobWholeAndTheWindowOpensThem) {
  EXPECT_TRUE(ZQRestoreDatabase(copy.Db(), &doc, m_old));
  EXPECT_TRUE(prompt.WasShown(199)) << Shown();
  EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM Jobs WHERE JobID > 0"), 2);
  EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM JobVersions WHERE JobID > 0"), 3);
  EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM Jobs WHERE JobID > 0 AND Brand <> 1"), 0);
  const struct {
    int16_t job, version;
  } versions[] = {{1, 1}, {1, 2}, {2, 1}};
  for (const auto& v : versions) {
    SCOPED_TRACE(ZQFormat("job %i, version %i", v.job, v.version));
    EXPECT_EQ(copy.Count(ZQFormat("SELECT COUNT(*) FROM JobVersions WHERE JobID = %i AND VersionNo = %i AND "
                                  "Description = 'Version %i'",
                                  v.job, v.version, v.version)),
              1);
    ExpectWhole(v.job, v.version, v.job, v.version);
    prompt.Clear();
    Open(v.job, v.version);
    EXPECT_EQ(doc.GetOpenJobID(), v.job) << Shown();
    EXPECT_EQ(doc.GetOpenVersionNo(), v.version) << Shown();
  }
}

// A job of the first layouts whose remote annunciator (its frames in
// [RAFrames]) becomes a CPU of a type the job's product has no display for:
// Import Job refuses it, naming the table and the annunciator's frame, and
// writes nothing.
TEST_F(CZQDbMaintTest, AnOlderJobWhoseAnnunciatorItsProductCannotShowIsRefusedNamingItsFrame) {
  const std::string old = std::string(ZQ_MAINT_FIXTURES) + "/v040.mdb";
  const SImportRun run(*this, old, ZQJobChoice{1, 1});
  EXPECT_FALSE(prompt.WasShown(149)) << Shown();
  EXPECT_NE(Shown().find("[DisplayFrames]"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find("CPU 33, Frame 0"), std::string::npos) << Shown();
  EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM Jobs"), run.jobs);
  run.ExpectOthersKept(*this);
  EXPECT_EQ(doc.GetOpenJobID(), 9);
}

INSTANTIATE_TEST_SUITE_P(Versions, OlderDbChainTest, ::testing::ValuesIn(ZQOlderDbVersions()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "V" + std::to_string(info.param);
                         });

}  // namespace
