// The database object: version and its gates, copies, the private temporary
// copy and the installation of the shipped files.
#include <sys/stat.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "core/ZQError.h"
#include "database/recordsets/SetSYSDBVersion.h"
#include "tests/database/ZQDbTestUtil.h"

namespace fs = std::filesystem;

namespace {

// Returns the permission bits alone, without the file type, or -1 when the path cannot be read, so
// a missing file fails the comparison with an expected mode.
int Mode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

TEST(ZQDatabase, ShippedDatabaseHasVersion154WithGUIDAndProductColumns) {
  CZQDbTestCopy copy;
  CDaoDateTime date;
  // Starting at -1 makes the check below prove that GetDbVersion wrote the revision.
  int revision = -1;
  EXPECT_EQ(copy.Db().GetDbVersion(&date, &revision), 154);
  EXPECT_GE(revision, 0);
  EXPECT_TRUE(date.IsValid());
  EXPECT_TRUE(copy.Db().HasGUIDColumns());
  EXPECT_TRUE(copy.Db().HasProductColumns());
}

TEST(ZQDatabase, VersionSetsBindTheirColumns) {
  CZQDbTestCopy copy;
  CSetSYSDBVersion all;
  // The descending sort puts the highest version on the first row, the one whose fields the open
  // loads. It has to be set before OpenFiltered.
  all.m_strSort = "VersionNo DESC, IncrVersion DESC";
  ASSERT_TRUE(all.OpenFiltered());
  EXPECT_EQ(all.GetFieldCount(), 5);
  EXPECT_EQ(all.m_VersionNo, 154);
  EXPECT_FALSE(all.m_By.empty());
  CSetSYSDBVersion1 one;
  one.m_strSort = "VersionNo DESC";
  ASSERT_TRUE(one.OpenFiltered());
  EXPECT_EQ(one.GetFieldCount(), 1);
  EXPECT_EQ(one.m_VersionNo, 154);
}

// The version is the highest (VersionNo, IncrVersion); the gates hang on it.
// Each case rewrites [SYSDBVersion] of an open database, so the answer must
// also follow changes of the data.
TEST(ZQDatabase, VersionAndItsGates) {
  struct Case {
    const char* rows;  // VALUES list, empty for none
    int version, revision;
    bool guid, product;
  };
  // Pairs compare by version first, so (132, 0) beats (131, 25). The product columns are missing
  // at (121, 4) and there at (122, 0). The GUID columns begin at (131, 21): revision 20 of version
  // 131 is still without them. An empty table gives -1 and closes both gates.
  const Case cases[] = {
      {"(154, 3), (154, 7), (153, 9)", 154, 7, true, true},
      {"", -1, 0, false, false},
      {"(131, 20)", 131, 20, false, true},
      {"(131, 21)", 131, 21, true, true},
      {"(132, 0), (131, 25)", 132, 0, true, true},
      {"(121, 4)", 121, 4, false, false},
      {"(122, 0)", 122, 0, false, true},
  };
  CZQDbTestCopy copy;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    copy.Db().Execute("DELETE FROM [SYSDBVersion]");
    if (*c.rows)
      copy.Db().Execute(std::string("INSERT INTO [SYSDBVersion] ([VersionNo], [IncrVersion]) VALUES ") + c.rows);
    int revision = -1;
    EXPECT_EQ(copy.Db().GetDbVersion(nullptr, &revision), c.version);
    // With no version row only the -1 counts; what becomes of the revision is left open.
    if (c.version >= 0) {
      EXPECT_EQ(revision, c.revision);
    }
    EXPECT_EQ(copy.Db().GetDbVersion(), c.version);
    EXPECT_EQ(copy.Db().HasGUIDColumns(), c.guid);
    EXPECT_EQ(copy.Db().HasProductColumns(), c.product);
  }
}

// A change made through another connection shows once this one has read.
TEST(ZQDatabase, VersionFollowsOtherConnections) {
  CZQDbTestCopy copy;
  // Reading first gives the object a chance to remember 154, so a stale answer would be noticed
  // below.
  ASSERT_EQ(copy.Db().GetDbVersion(), 154);
  CZQDbTestCopy::ExecOn(copy.JobDbPath(), "INSERT INTO [SYSDBVersion] ([VersionNo], [IncrVersion]) VALUES (160, 0)");
  copy.Count("SELECT count(*) FROM [Jobs]");
  EXPECT_EQ(copy.Db().GetDbVersion(), 160);
}

// A read error ends as -1, the same value as for an empty table, and not as an exception; the
// message goes to the prompt service.
TEST(ZQDatabase, UnreadableVersionIsMinusOneAndShown) {
  CZQDbTestCopy copy;
  copy.Db().Execute("DROP TABLE [SYSDBVersion]");
  EXPECT_EQ(copy.Db().GetDbVersion(), -1);
  EXPECT_FALSE(ZQTestPrompt().GetShown().empty());
}

TEST(ZQDatabase, CopiesArePrivateAndComplete) {
  CZQDbTestCopy copy;
  const long long jobs = copy.Count("SELECT count(*) FROM [Jobs]");
  for (bool compact : {false, true}) {
    // Each pass needs its own name, because CopyTo refuses a file that exists.
    const std::string target = copy.Dir().File(compact ? "compact.mdb" : "plain.mdb");
    copy.Db().CopyTo(target, compact);
    EXPECT_EQ(Mode(target), 0600);
    CZQDatabase other;
    other.Open(target);
    EXPECT_EQ(other.GetValue("SELECT count(*) FROM [Jobs]").AsInt(), jobs);
    EXPECT_EQ(other.GetDbVersion(), 154);
  }
}

// Whatever happens to the copy, the database stays open and usable, and a
// file that was there before is left alone.
TEST(ZQDatabase, FailedCopyLeavesTheDatabaseOpen) {
  CZQDbTestCopy copy;
  const std::string existing = copy.Dir().File("existing.mdb");
  { std::ofstream(existing) << "keep"; }
  const std::string missingFolder = copy.Dir().File("no/such/folder/x.mdb");
  for (bool compact : {false, true}) {
    for (const std::string& target : {existing, missingFolder}) {
      SCOPED_TRACE(target);
      // Four combinations run, plain and compact against both targets, and the database is used
      // again after each throw.
      EXPECT_THROW(copy.Db().CopyTo(target, compact), CDaoException);
      EXPECT_TRUE(copy.Db().IsOpen());
      EXPECT_EQ(copy.Db().GetDbVersion(), 154);
      EXPECT_GE(copy.Count("SELECT count(*) FROM [SYSProducts]"), 7);
    }
  }
  std::ifstream in(existing);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "keep");
  EXPECT_FALSE(fs::exists(missingFolder));
}

TEST(ZQDatabase, TempCopyLivesInAPrivateFolderOfTheObject) {
  CZQDbTestCopy copy;
  std::string folder;
  {
    CZQDatabase db;
    db.Open(copy.JobDbPath(), true);
    const std::string first = db.MakeTempCopy(false);
    EXPECT_EQ(fs::path(first).filename(), kZQTempDbName);
    folder = fs::path(first).parent_path().string();
    EXPECT_EQ(Mode(folder), 0700);
    // The next call replaces the copy.
    EXPECT_EQ(db.MakeTempCopy(true), first);
    CZQDatabase temp;
    temp.Open(first);
    EXPECT_EQ(temp.GetDbVersion(), 154);
    temp.Close();
    EXPECT_TRUE(db.DeleteTempCopy());
    EXPECT_FALSE(fs::exists(first));
    // Makes the copy once more so that the destructor, run at the end of this block, has a file
    // and a folder to remove. The folder name was kept outside for the check that follows.
    db.MakeTempCopy(false);
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST(ZQDatabase, ReopenKeepsFileAndAccess) {
  CZQDbTestCopy copy;
  CZQDatabase db;
  db.Open(copy.JobDbPath(), true);
  db.Reopen();
  EXPECT_TRUE(db.IsOpen());
  EXPECT_EQ(db.GetPath(), copy.JobDbPath());
  EXPECT_EQ(db.GetDbVersion(), 154);
  // The write must still fail: a Reopen that lost the read-only access would delete the rows
  // instead.
  EXPECT_THROW(db.Execute("DELETE FROM [Jobs]"), CDaoException);
}

TEST(ZQDatabase, RefDbPathFollowsTheProfile) {
  CZQDbTestCopy copy;
  EXPECT_EQ(copy.Db().GetRefDbPath(), copy.RefDbPath());
  // The path follows the profile on the next call, so the change shows without reopening. The
  // trailing slash of the folder is not doubled.
  theApp.GetProfile().WriteString("Database", "DbPath", "/some/folder/");
  EXPECT_EQ(copy.Db().GetRefDbPath(), "/some/folder/config-ref.mdb");
}

TEST(ZQDatabase, InstallDefaultCopiesOnlyWhatIsMissing) {
  CZQTempDir dir;
  const std::string target = dir.File("user/ZQConfig");
  const std::string job = CZQDatabase::InstallDefault(ZQ_TEST_DATA_DIR, target);
  EXPECT_EQ(job, target + "/" + kZQJobDbName);
  EXPECT_EQ(Mode(target), 0700);
  EXPECT_EQ(Mode(job), 0600);
  EXPECT_TRUE(fs::exists(target + "/" + kZQRefDbName));
  {
    CZQDatabase db;
    db.Open(job);
    EXPECT_EQ(db.GetDbVersion(), 154);
    db.Execute("INSERT INTO [Jobs] ([JobID], [Description]) VALUES (900, 'mine')");
  }
  // Only the reference file is removed, so the second install must bring that back and leave the
  // job database with row 900 as it is.
  fs::remove(target + "/" + kZQRefDbName);
  CZQDatabase::InstallDefault(ZQ_TEST_DATA_DIR, target);
  EXPECT_TRUE(fs::exists(target + "/" + kZQRefDbName));
  CZQDatabase db;
  db.Open(job);
  EXPECT_EQ(db.GetValue("SELECT [Description] FROM [Jobs] WHERE [JobID] = 900").AsText(), "mine");
}

TEST(ZQDatabase, InstallDefaultFromAMissingFolderLeavesNothing) {
  CZQTempDir dir;
  const std::string target = dir.File("ZQConfig");
  try {
    CZQDatabase::InstallDefault(dir.File("no-data"), target);
    FAIL() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 13);
  }
  // is_empty throws for a path that does not exist, so this also requires that the target folder
  // was made before the copy failed.
  EXPECT_TRUE(fs::is_empty(target));
}

TEST(ZQDatabase, OpeningAMissingFileCreatesNothing) {
  CZQTempDir dir;
  CZQDatabase db;
  // SQLite creates a missing file on a plain open, so the existence check matters here: a wrong
  // path has to give an error, not a new empty database.
  EXPECT_THROW(db.Open(dir.File(kZQJobDbName)), CDaoException);
  EXPECT_FALSE(db.IsOpen());
  EXPECT_FALSE(fs::exists(dir.File(kZQJobDbName)));
}

}  // namespace
