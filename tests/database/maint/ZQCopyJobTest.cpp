// Copies of job data, new jobs and versions, and the deletion of versions.
#include "tests/database/maint/ZQMaintTestBase.h"

#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "database/recordsets/SetJob.h"
#include "database/maintenance/ZQJobTables.h"

namespace {

int16_t NewUserJob(CZQDatabase& db, int16_t templateJob = ZQ_NO_JOB, int16_t templateVersion = ZQ_NO_VERSION) {
  return db.CreateJob("New job", 0, "First version", "tester", CZQGUID::Null(), CZQGUID::Null(), 0, 1, templateJob,
                      templateVersion);
}

size_t RowCount(const std::map<std::string, std::vector<std::string>>& rows) {
  size_t n = 0;
  for (const auto& [table, list] : rows) n += list.size();
  return n;
}

}  // namespace

TEST(ZQJobTables, ListHoldsTheTablesInCopyOrder) {
  const auto tables = ZQJobTables();
  ASSERT_EQ(tables.size(), 45u);
  EXPECT_STREQ(tables.front().m_pszName, "Options");
  EXPECT_STREQ(tables.back().m_pszName, "StatusOptZnCorrs");
  // Converters read what earlier rows wrote: options, CPUs and loops before
  // the circuits, input circuits before the LED lookup.
  auto index = [&](const char* name) { return ZQFindJobTable(name) - tables.data(); };
  EXPECT_LT(index("Options"), index("InputCircuits"));
  EXPECT_LT(index("LoopConfig"), index("InputCircuits"));
  EXPECT_LT(index("InputCircuits"), index("LedLookup"));
  EXPECT_EQ(ZQFindJobTable("ledlookup")->m_nVersion, 51);
  EXPECT_EQ(ZQImportableTable("jobversions"), std::string("JobVersions"));
  EXPECT_EQ(ZQImportableTable("SYSDBVersion"), nullptr);
  EXPECT_EQ(ZQImportableTable("sqlite_master"), nullptr);
}

TEST_F(ZQMaintTest, CreateJobFromTemplateCopiesTheTemplateVersion) {
  const auto before = ZQVersionRows(Path(), 2, 1);
  ASSERT_GT(RowCount(before), 50u);
  const int16_t job = NewUserJob(m_db, 2, ZQ_NO_VERSION);
  EXPECT_EQ(job, 5);
  EXPECT_EQ(ZQVersionRows(Path(), job, 1), before);
  // Product type and brand come from the template job.
  EXPECT_EQ(ZQQueryRows(Path(), "SELECT Description, ProductType, Brand FROM Jobs WHERE JobID = 5"),
            std::vector<std::string>{"New job|6|1"});
  EXPECT_EQ(ZQQueryRows(Path(), "SELECT VersionNo, Type, Status, Description, ChangedBy FROM JobVersions "
                                "WHERE JobID = 5"),
            std::vector<std::string>{"1|0|0|First version|tester"});
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
}

TEST_F(ZQMaintTest, CreateJobNumbersAndTemplates) {
  // Without a template: the given product type and brand, no rows.
  const int16_t plain = m_db.CreateJob("Plain", 0, "v", "me", CZQGUID::Null(), CZQGUID::Null(), 5, 2);
  EXPECT_EQ(plain, 5);
  EXPECT_EQ(ZQQueryRows(Path(), "SELECT ProductType, Brand FROM Jobs WHERE JobID = 5"),
            std::vector<std::string>{"5|2"});
  EXPECT_EQ(RowCount(ZQVersionRows(Path(), 5, 1)), 0u);

  // The scratch job is job 0, version 0, never filled from a template.
  m_db.DeleteJobVersion(0, 0);
  EXPECT_EQ(m_db.CreateJob("Modify", 2, "N/A", "N/A", CZQGUID::Null(), CZQGUID::Null(), 5, 1, 1, 1), 0);
  EXPECT_EQ(ZQQueryRows(Path(), "SELECT VersionNo, Type FROM JobVersions WHERE JobID = 0"),
            std::vector<std::string>{"0|2"});
  EXPECT_EQ(RowCount(ZQVersionRows(Path(), 0, 0)), 0u);

  // A missing template version: 301, and no job is left behind.
  try {
    NewUserJob(m_db, 3, 7);
    FAIL() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 301);
  }
  EXPECT_EQ(ZQJobs(Path()), (std::set<int>{-104, -103, -102, -101, -1, 0, 1, 2, 3, 4, 5}));

  // In a database whose only job is the template, a user's job is job 1,
  // never the scratch job's number.
  for (int id : {0, 1, 2, 3, 4, 5}) {
    CSetJob jobs(&m_db);
    jobs.m_strFilter = "JobID = " + std::to_string(id);
    if (jobs.OpenFiltered()) jobs.DeleteJob();
  }
  EXPECT_EQ(NewUserJob(m_db), 1);
}

TEST_F(ZQMaintTest, CreateJobVersionNumbersCopiesAndGUIDs) {
  // Job 3 holds versions 1 and 2; a version from version 1 gets number 3.
  const auto source = ZQVersionRows(Path(), 3, 1);
  EXPECT_EQ(m_db.CreateJobVersion(3, 0, CZQGUID::Null(), "copy", "tester", 1), 3);
  EXPECT_EQ(ZQVersionRows(Path(), 3, 3), source);

  // With versions 1 and 3 (2 deleted) the next is 4; the scratch type makes 0.
  m_db.DeleteJobVersion(3, 2);
  EXPECT_EQ(m_db.CreateJobVersion(3, 0, CZQGUID::Null(), "next", "tester"), 4);
  EXPECT_EQ(m_db.CreateJobVersion(3, 2, CZQGUID::Null(), "scratch", "tester"), 0);

  // A version GUID gives Status 1; the same GUID again is refused with 812.
  const CZQGUID guid("{guid {0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9}}", true);
  EXPECT_EQ(m_db.CreateJobVersion(3, 1, guid, "from panel", "tester"), 5);
  EXPECT_EQ(ZQQueryRows(Path(), "SELECT Status, VersionGUID FROM JobVersions WHERE JobID = 3 AND VersionNo = 5"),
            std::vector<std::string>{"1|" + guid.Format()});
  try {
    m_db.CreateJobVersion(3, 1, guid, "again", "tester");
    FAIL() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 812);
    EXPECT_EQ(e.GetLocation(), guid.Format());
  }
  // Missing job, missing template version: 301; nothing is added.
  for (auto [job, version] : {std::pair<int16_t, int16_t>{42, ZQ_NO_VERSION}, {3, 9}}) {
    const auto versions = ZQVersions(Path());
    try {
      m_db.CreateJobVersion(job, 0, CZQGUID::Null(), "x", "tester", version);
      FAIL() << "no error for job " << job;
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 301);
    }
    EXPECT_EQ(ZQVersions(Path()), versions);
  }
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
}

TEST_F(ZQMaintTest, DeleteJobVersionTakesTheJobWithItsLastVersion) {
  const auto job1 = ZQVersionRows(Path(), 1, 1);
  m_db.DeleteJobVersion(3, 1);
  EXPECT_EQ(ZQJobs(Path()).count(3), 1u);
  EXPECT_EQ(RowCount(ZQVersionRows(Path(), 3, 1)), 0u);
  EXPECT_GT(RowCount(ZQVersionRows(Path(), 3, 2)), 0u);

  m_db.DeleteJobVersion(3, 2);
  EXPECT_EQ(ZQJobs(Path()).count(3), 0u);
  EXPECT_EQ(ZQQueryInt(Path(), "SELECT count(*) FROM JobVersions WHERE JobID = 3"), 0);
  // Other jobs keep their rows; a missing version changes nothing.
  EXPECT_EQ(ZQVersionRows(Path(), 1, 1), job1);
  m_db.DeleteJobVersion(1, 9);
  EXPECT_EQ(ZQJobs(Path()).count(1), 1u);
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
}

TEST_F(ZQMaintTest, CopyInsideOneDatabaseGoesTableByTable) {
  const int16_t job = NewUserJob(m_db);
  CZQTraceCapture trace;
  m_db.CopyJobData(job, 1, 1, 1);
  EXPECT_EQ(trace.Count("CZQDatabase::CopyJobData: Importing Job 1-01 as Job 5-01"), 1);
  EXPECT_EQ(trace.Count("CZQDatabase::CopyJobTable: copying "), 45);
  EXPECT_EQ(trace.Count("CZQDatabase::ImportTable"), 0);
  EXPECT_EQ(ZQVersionRows(Path(), job, 1), ZQVersionRows(Path(), 1, 1));
}

TEST_F(ZQMaintTest, CopyBetweenDatabasesOfOneVersionImportsWholeTables) {
  // A second database of the same version: job 1 of it lands as job 1 here.
  CZQJobFixture other;
  const auto rows = ZQVersionRows(other.Path(), 1, 1);
  other.CloseDb();
  CZQDatabase source;
  source.Open(other.Path(), true);
  m_db.DeleteJobVersion(1, 1);
  ASSERT_EQ(NewUserJob(m_db), 5);
  m_fx.Db().Exec("UPDATE Jobs SET JobID = 1 WHERE JobID = 5");
  m_fx.CloseDb();

  CZQTraceCapture trace;
  m_db.CopyJobData(1, 1, 1, 1, &source);
  EXPECT_EQ(trace.Count("CZQDatabase::CopyJobTable"), 0);
  EXPECT_EQ(trace.Count("CZQDatabase::ImportTable: importing "), 45);
  EXPECT_EQ(ZQVersionRows(Path(), 1, 1), rows);

  // Under other keys the same source goes table by table.
  const int16_t job = NewUserJob(m_db);
  m_db.CopyJobData(job, 1, 1, 1, &source);
  EXPECT_EQ(ZQVersionRows(Path(), job, 1), rows);
  EXPECT_EQ(trace.Count("CZQDatabase::CopyJobTable: copying "), 45);
}

TEST_F(ZQMaintTest, CopyInsideACallersTransactionReadsRowByRow) {
  // No attachment can be made inside a transaction: the rows still come.
  CZQJobFixture other;
  const auto rows = ZQVersionRows(other.Path(), 2, 1);
  other.CloseDb();
  CZQDatabase source;
  source.Open(other.Path(), true);
  const int16_t job = NewUserJob(m_db);
  theApp.BeginTrans();
  m_db.CopyJobData(job, 1, 2, 1, &source);
  theApp.CommitTrans();
  EXPECT_EQ(ZQVersionRows(Path(), job, 1), rows);
}

TEST_F(ZQMaintTest, AFailedCopyLeavesNothingBehind) {
  const int16_t job = NewUserJob(m_db);
  m_db.SetMaintenanceHook([](const char* step) {
    if (std::string(step) == "copy.tables") throw CZQError(2, "test", "injected");
  });
  EXPECT_THROW(m_db.CopyJobData(job, 1, 1, 1), CZQError);
  EXPECT_EQ(RowCount(ZQVersionRows(Path(), job, 1)), 0u);

  // Cancel in the progress window: CZQError 3, nothing copied.
  m_db.SetMaintenanceHook(nullptr);
  UseProgressWindows(10);
  try {
    m_db.CopyJobData(job, 1, 1, 1);
    FAIL() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 3);
  }
  EXPECT_EQ(m_progress.texts.front(), "Copying job data...");
  EXPECT_EQ(RowCount(ZQVersionRows(Path(), job, 1)), 0u);
}

TEST_F(ZQMaintTest, SourcesOutsideVersions16To154AreRefused) {
  struct Case {
    const char* what;
    std::string sql;  // run on a copy of the v152 fixture
  } cases[] = {
      {"version 15", "DELETE FROM SYSDBVersion; INSERT INTO SYSDBVersion (VersionNo, IncrVersion) VALUES (15, 0)"},
      {"version 155", "INSERT INTO SYSDBVersion (VersionNo, IncrVersion) VALUES (155, 0)"},
      {"no version row", "DELETE FROM SYSDBVersion"},
      {"no version table", "DROP TABLE SYSDBVersion"},
  };
  const int16_t job = NewUserJob(m_db);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZQJobFixture copy(ZQMaintFixture("v152.mdb"), "old.mdb");
    copy.Db().ExecScript(c.sql);
    copy.CloseDb();
    CZQDatabase source;
    source.Open(copy.Path(), true);
    try {
      m_db.CopyJobData(job, 1, 1, 1, &source);
      FAIL() << "no error";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 6);
    }
    try {
      m_db.ImportTable("Jobs", copy.Path(), "JobID = 1");
      FAIL() << "no error";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 6);
    }
    EXPECT_EQ(RowCount(ZQVersionRows(Path(), job, 1)), 0u);
  }
}

TEST_F(ZQMaintTest, ImportTableNamesOnlyJobTablesAndBindsThePath) {
  // A source path with a quote and blanks: bound, never part of the SQL.
  CZQTempDir dir;
  const std::string odd = dir.File("it's a \"job\" db.mdb");
  CZQJobFixture other(ZQMaintFixture("v152.mdb"), "x.mdb");
  other.CloseDb();
  ZQCopyFile(other.Path(), odd);
  m_fx.Db().Exec("DELETE FROM Jobs WHERE JobID = 1");
  m_fx.CloseDb();
  m_db.ImportTable("Jobs", odd, "JobID = 1");
  EXPECT_EQ(ZQQueryRows(Path(), "SELECT JobID, Description, ProductType, Brand FROM Jobs WHERE JobID = 1"),
            std::vector<std::string>{"1|Airport 2012|0|1"});

  for (const char* table : {"SYSDBVersion", "sqlite_master", "Jobs; DROP TABLE Jobs"}) {
    try {
      m_db.ImportTable(table, odd);
      FAIL() << table;
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 2);
    }
  }
  // A source whose job table is a view is refused.
  {
    CZQSqliteDb raw(odd);
    raw.ExecScript("DROP TABLE LoopConfig; CREATE VIEW LoopConfig AS SELECT * FROM CPUConfig;");
  }
  EXPECT_THROW(m_db.ImportTable("LoopConfig", odd, "JobID = 1"), CZQError);
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
}

TEST_F(ZQMaintTest, ImportTableResetsTheVersionGUID) {
  m_fx.Db().Exec("DELETE FROM Jobs WHERE JobID = 1");
  m_fx.CloseDb();
  const std::string source = ZQMaintFixture("v152.mdb");
  m_db.ImportTable("Jobs", source, "JobID = 1");
  m_db.ImportTable("JobVersions", source, "JobID = 1 AND VersionNo = 1", true);
  EXPECT_EQ(ZQQueryRows(Path(), "SELECT Description, VersionGUID FROM JobVersions WHERE JobID = 1"),
            std::vector<std::string>{"Status flags|" + CZQGUID::Null().Format()});
}

// Two source files attached one after the other may carry the same schema
// cookie: each import reads the columns of the file it imports from.
TEST_F(ZQMaintTest, ImportTableReadsTheColumnsOfEachSource) {
  CZQJobFixture older(ZQMaintFixture("v120.mdb"), "older.mdb");  // [Jobs] without ProductType and Brand
  CZQJobFixture newer(ZQMaintFixture("v152.mdb"), "newer.mdb");
  newer.Db().Exec("UPDATE Jobs SET ProductType = 3, Brand = 2 WHERE JobID = 1");
  const long long cookie =
      std::max(older.Db().Int("PRAGMA schema_version"), newer.Db().Int("PRAGMA schema_version")) + 1;
  for (CZQJobFixture* fx : {&older, &newer}) {
    fx->Db().Exec("PRAGMA schema_version = " + std::to_string(cookie));
    fx->CloseDb();
  }
  m_fx.Db().Exec("DELETE FROM Jobs WHERE JobID = 1");
  m_fx.CloseDb();
  const std::string query = "SELECT Description, ProductType, Brand FROM Jobs WHERE JobID = 1";

  m_db.ImportTable("Jobs", older.Path(), "JobID = 1");
  EXPECT_EQ(ZQQueryRows(Path(), query), std::vector<std::string>{"Hotel 2004|0|0"});
  m_db.Execute("DELETE FROM Jobs WHERE JobID = 1");
  m_db.ImportTable("Jobs", newer.Path(), "JobID = 1");
  EXPECT_EQ(ZQQueryRows(Path(), query), std::vector<std::string>{"Airport 2012|3|2"});
  m_db.Execute("DELETE FROM Jobs WHERE JobID = 1");
  m_db.ImportTable("Jobs", older.Path(), "JobID = 1");
  EXPECT_EQ(ZQQueryRows(Path(), query), std::vector<std::string>{"Hotel 2004|0|0"});
}

TEST_F(ZQMaintTest, ANewJobFromATemplateWithoutAutoResoundGetsTheShortestTime) {
  // Sample jobs of older databases held 0; a legal time is copied as it stands.
  const struct {
    int16_t templateJob;
    int stored;
    const char* copied;
  } cases[] = {{3, 0, "300"}, {4, 600, "600"}, {2, 13 * 60, "300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.templateJob);
    m_db.Execute("UPDATE Options SET AutoSuiteResoundTm = " + std::to_string(c.stored) +
                 " WHERE JobID = " + std::to_string(c.templateJob));
    const int16_t job = NewUserJob(m_db, c.templateJob, ZQ_NO_VERSION);
    EXPECT_EQ(ZQQueryRows(Path(), "SELECT AutoSuiteResoundTm FROM Options WHERE JobID = " + std::to_string(job)),
              std::vector<std::string>{c.copied});
  }
}
