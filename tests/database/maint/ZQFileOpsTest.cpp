// Export, backup, compaction, purge and restore of whole job database files.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "tests/database/maint/ZQMaintTestBase.h"

#include "core/ZQError.h"
#include "tests/support/ZQHostileFiles.h"
#include "core/ZQGUID.h"

namespace {

// Tells whether a path still names the same file: rewriting a file's content keeps its inode
// number, while renaming a new file over it brings another. A failed stat leaves the zeroed
// struct, so the result is then 0.
ino_t Inode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

// lstat does not follow symbolic links, so a link whose target is gone still counts as existing.
bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// Files of a folder other than the given ones (leftovers of an operation).
std::vector<std::string> OtherFiles(const std::string& folder, std::set<std::string> known) {
  // Holds bare names in the order readdir gives them. A folder that cannot be opened yields an
  // empty list, the same result as a folder without leftovers.
  std::vector<std::string> other;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      // readdir also lists the folder itself and its parent, which are no leftovers. `known` is
      // matched against bare names, so callers pass file names without a folder.
      if (name != "." && name != ".." && !known.count(name)) other.push_back(name);
    }
    closedir(dir);
  }
  return other;
}

}  // namespace

TEST_F(ZQMaintTest, ExportWritesOneVersionIntoANewFileThatImportsBack) {
  CZQTempDir out;
  const std::string target = out.File("Job3-02.mdb");
  // Taken before the export, these rows are the yardstick twice: for the exported file and for the
  // version imported back from it.
  const auto rows = ZQVersionRows(Path(), 3, 2);
  m_db.ExportJob(3, 2, target);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty()) << ZQTestPrompt().ShownTexts();
  ASSERT_TRUE(Exists(target));
  EXPECT_EQ(ZQIntegrity(target), "ok");
  EXPECT_EQ(ZQJobs(target), (std::set<int>{3}));
  // The database also holds version 3-1, so this fails if the export takes the whole job instead
  // of the one version.
  EXPECT_EQ(ZQVersions(target), (std::set<std::pair<int, int>>{{3, 2}}));
  EXPECT_EQ(ZQVersionRows(target, 3, 2), rows);
  EXPECT_EQ(ZQTableRows(target, "SYSDevTypes"), ZQTableRows(Path(), "SYSDevTypes"));
  EXPECT_EQ(OtherFiles(out.Path(), {"Job3-02.mdb"}), std::vector<std::string>{});

  // Back into a new version of the job.
  CZQDatabase exported;
  exported.Open(target, true);
  // The new version gets its number from the call. CopyJobData then takes the target job and
  // version first, followed by the job and version to read from `exported`.
  const int16_t version = m_db.CreateJobVersion(3, 0, CZQGUID::Null(), "imported", "tester");
  m_db.CopyJobData(3, version, 3, 2, &exported);
  EXPECT_EQ(ZQVersionRows(Path(), 3, version), rows);
}

TEST_F(ZQMaintTest, ExportNeverWritesIntoAnExistingFile) {
  CZQTempDir out;
  const std::string target = out.File("Job1-01.mdb");
  // The occupied target is itself a readable job database, so a write into it would show up in the
  // row comparison below.
  ZQCopyFile(ZQMaintFixture("v100.mdb"), target);
  const auto before = ZQDatabaseRows(target);
  m_db.ExportJob(1, 1, target);
  // The refusal is a single message and a normal return; an exception here would end the test.
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 1013);
  EXPECT_EQ(ZQDatabaseRows(target), before);
  EXPECT_EQ(OtherFiles(out.Path(), {"Job1-01.mdb"}), std::vector<std::string>{});
}

TEST_F(ZQMaintTest, BackupWritesACompactedCopy) {
  CZQTempDir out;
  const std::string target = out.File("backup.mdb");
  const auto rows = ZQDatabaseRows(Path());
  // Must come before the operation, since the texts checked afterwards are collected in m_progress
  // while it runs.
  UseProgressWindows();
  m_db.Backup(target);
  EXPECT_EQ(m_progress.texts.front(), "Backing up database...");
  EXPECT_EQ(ZQIntegrity(target), "ok");
  EXPECT_EQ(ZQDatabaseRows(target), rows);
  EXPECT_TRUE(m_db.IsOpen());
  // The engine refuses an existing target; it stays as it was.
  EXPECT_THROW(m_db.Backup(target), CZQError);
  EXPECT_EQ(ZQDatabaseRows(target), rows);
  EXPECT_EQ(OtherFiles(out.Path(), {"backup.mdb"}), std::vector<std::string>{});
}

// The file is compacted in place: a program that has it open goes on with
// the same file.
TEST_F(ZQMaintTest, CompactRebuildsTheFileInPlaceAndReopensIt) {
  // Leave free pages behind.
  m_db.DeleteJobVersion(1, 1);
  // Read after the deletion, so that the comparison at the end covers the compaction alone.
  const auto rows = ZQDatabaseRows(Path());
  // page_count includes free pages. Those left by the deleted version are what lets the count
  // drop; without them the strict comparison below could fail.
  const long long pagesBefore = ZQQueryInt(Path(), "PRAGMA page_count");
  const ino_t inode = Inode(Path());
  UseProgressWindows();
  int viewUpdates = 0;
  theApp.SetViewUpdater([&](const void*, long, const void*) { ++viewUpdates; });
  m_db.Compact();
  // The updater holds a reference to the local viewUpdates, so it is removed before that variable
  // goes out of scope.
  theApp.SetViewUpdater(nullptr);
  EXPECT_EQ(viewUpdates, 1);
  EXPECT_EQ(m_progress.texts.front(), "Compacting database...");
  EXPECT_TRUE(m_db.IsOpen());
  EXPECT_EQ(Inode(Path()), inode);
  EXPECT_LT(ZQQueryInt(Path(), "PRAGMA page_count"), pagesBefore);
  EXPECT_EQ(ZQDatabaseRows(Path()), rows);
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
  EXPECT_EQ(m_db.GetDbVersion(), 154);
  EXPECT_EQ(OtherFiles(m_fx.Folder(), {"razodozudezi.mdb", "config-ref.mdb"}), std::vector<std::string>{});
}

TEST_F(ZQMaintTest, PurgeKeepsTheHighestVersionOfEveryJob) {
  m_db.CreateJobVersion(1, 0, CZQGUID::Null(), "v2", "tester", 1);
  m_db.CreateJobVersion(1, 0, CZQGUID::Null(), "v3", "tester", 1);
  // Version 1-1 is itself purged, so its rows are read beforehand. Version 1-3 was created from
  // 1-1 and has to show the same rows after the purge.
  const auto job1 = ZQVersionRows(Path(), 1, 1);
  UseProgressWindows();
  m_db.PurgeOldVersions();
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  EXPECT_EQ(m_progress.texts.front(), "Purging old versions from database...");
  EXPECT_TRUE(m_db.IsOpen());
  // Job 1 goes from versions 1, 2 and 3 to 3 alone, and job 3 from 1 and 2 to 2. Jobs with a
  // single version keep it, whatever its number.
  EXPECT_EQ(ZQVersions(Path()),
            (std::set<std::pair<int, int>>{
                {-104, 1}, {-103, 2}, {-102, 1}, {-101, 1}, {-1, 1}, {0, 0}, {1, 3}, {2, 1}, {3, 2}, {4, 1}}));
  EXPECT_EQ(ZQVersionRows(Path(), 1, 3), job1);
  // The purge has to clear the version's rows in dependent tables too, not just its entry in the
  // list of versions.
  EXPECT_EQ(ZQQueryInt(Path(), "SELECT count(*) FROM InputCircuits WHERE JobID = 3 AND VersionNo = 1"), 0);
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
  EXPECT_EQ(OtherFiles(m_fx.Folder(), {"razodozudezi.mdb", "config-ref.mdb"}), std::vector<std::string>{});
}

TEST_F(ZQMaintTest, RestoreReplacesTheJobsAboveZero) {
  // The source: another copy whose job 2 is gone and job 3 has a third version.
  CZQJobFixture other;
  other.Db().ExecScript("DELETE FROM Jobs WHERE JobID = 2;");
  other.CloseDb();
  {
    // The block ends the life of `source` before the file is read below and used for the restore.
    CZQDatabase source;
    source.Open(other.Path());
    source.CreateJobVersion(3, 0, CZQGUID::Null(), "third", "tester", 2);
  }
  const auto expected = ZQVersionRows(other.Path(), 3, 3);
  // Job 0 is not above zero, so the restore must leave its rows as they are.
  const auto scratch = ZQVersionRows(Path(), 0, 0);
  m_db.CreateJobVersion(4, 0, CZQGUID::Null(), "gone after the restore", "tester", 1);

  UseProgressWindows();
  EXPECT_TRUE(m_db.Restore(other.Path()));
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
  // Equality needs three changes at once: 2-1 is gone, 3-3 has arrived, and 4-2, which existed in
  // the target alone, has been removed.
  EXPECT_EQ(ZQVersions(Path()), ZQVersions(other.Path()));
  EXPECT_EQ(ZQVersionRows(Path(), 3, 3), expected);
  EXPECT_EQ(ZQVersionRows(Path(), 0, 0), scratch);
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
  EXPECT_EQ(m_progress.texts[0], "Wiping current data...");
  EXPECT_NE(std::find(m_progress.texts.begin(), m_progress.texts.end(), "Importing Job 3, Version 3 ..."),
            m_progress.texts.end());
  EXPECT_EQ(OtherFiles(m_fx.Folder(), {"razodozudezi.mdb", "config-ref.mdb"}), std::vector<std::string>{});
}

TEST_F(ZQMaintTest, RestoreFromAnOlderDatabaseConvertsItsTables) {
  const auto before = ZQVersions(Path());
  EXPECT_TRUE(m_db.Restore(ZQMaintFixture("v152.mdb")));
  // The source brings 1-1 as the one job above zero, so jobs 2, 3 and 4 disappear while job 0 and
  // the negative ones stay.
  EXPECT_EQ(ZQVersions(Path()), (std::set<std::pair<int, int>>{
                                    {-104, 1}, {-103, 2}, {-102, 1}, {-101, 1}, {-1, 1}, {0, 0}, {1, 1}}));
  EXPECT_EQ(ZQQueryRows(Path(), "SELECT Status FROM StatusFlags WHERE JobID = 1 ORDER BY Status"),
            (std::vector<std::string>{"1", "45", "52", "53", "54"}));
  // The version's GUID is kept as the source stored it.
  EXPECT_EQ(ZQQueryRows(Path(), "SELECT VersionGUID FROM JobVersions WHERE JobID = 1"),
            std::vector<std::string>{"{guid {3B4C5D6E-7F80-4192-A3B4-C5D6E7F8091A}}"});
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
}

TEST_F(ZQMaintTest, RestoreRefusesWhatIsNoJobSource) {
  CZQTempDir dir;
  const std::string text = dir.File("notes.mdb");
  std::FILE* f = std::fopen(text.c_str(), "w");
  std::fputs("not a database", f);
  std::fclose(f);
  CZQJobFixture newer(ZQMaintFixture("v152.mdb"), "newer.mdb");
  // 155 is one above the 154 that the current database reports, which makes this source too new to
  // restore from.
  newer.Db().Exec("INSERT INTO SYSDBVersion (VersionNo, IncrVersion) VALUES (155, 0)");
  newer.CloseDb();
  CZQJobFixture empty(ZQMaintFixture("v152.mdb"), "empty.mdb");
  // This source opens normally but has no job to bring, hence a message of its own (196) in the
  // table below.
  empty.Db().Exec("DELETE FROM Jobs");
  empty.CloseDb();

  const auto before = ZQDatabaseRows(Path());
  struct Case {
    std::string path;
    int shown;
  };
  std::vector<Case> cases = {{text, 1006}, {dir.File("missing.mdb"), 1006}, {newer.Path(), 1006}, {empty.Path(), 196}};
  // What is no file at all is refused as such, at once (a FIFO would block).
  CZQHostileFiles hostile;
  for (const SZQHostileFile& f : hostile.NotRegular()) cases.push_back({f.path, 1013});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Clears the messages of the previous case; the count of exactly one below depends on it.
    ZQTestPrompt().Clear();
    EXPECT_FALSE(m_db.Restore(c.path));
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, c.shown);
    // Checked after each refusal: the source has to be rejected before the wiping of current data
    // has any lasting effect.
    EXPECT_EQ(ZQDatabaseRows(Path()), before);
    EXPECT_TRUE(m_db.IsOpen());
  }
}

TEST_F(ZQMaintTest, RestoreGoesOnAfterAFailedVersionWhenToldAndKeepsTheOldJobs) {
  // Version 3-1 fails; OK goes on with the other versions, and since the
  // restore cannot bring every version the database keeps the jobs it held.
  const auto before = ZQDatabaseRows(Path());
  CZQJobFixture other;
  other.CloseDb();
  int imported = 0;
  m_db.SetMaintenanceHook([&](const char* step) {
    // The step name is tested first, so the counter moves on version steps alone. 1-1, 2-1 and 3-2
    // make it 3, 3-1 makes it 4 and throws, and 4-1 brings it to 5.
    if (std::string(step) == "restore.version" && ++imported == 4) throw CZQError(2, "test", "injected");
  });
  // Answers are queued before the restore and used in the order the prompts appear: the error
  // message, then the question.
  ZQTestPrompt().Answer(ZQ_IDOK);  // the error
  ZQTestPrompt().Answer(ZQ_IDOK);  // question 259: go on
  EXPECT_FALSE(m_db.Restore(other.Path()));
  EXPECT_TRUE(ZQTestPrompt().WasShown(259));
  // Versions in the order 1-1, 2-1, 3-2, 3-1, 4-1: 3-1 failed, 4-1 came after it.
  EXPECT_EQ(imported, 5);
  // The closing message has to name the version that failed, so that the user knows why the old
  // jobs were kept.
  EXPECT_NE(ZQTestPrompt().ShownTexts().find("could not be imported:\n\nJob 3, Version 1"), std::string::npos)
      << ZQTestPrompt().ShownTexts();
  EXPECT_EQ(ZQDatabaseRows(Path()), before);
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
  EXPECT_EQ(OtherFiles(m_fx.Folder(), {"razodozudezi.mdb", "config-ref.mdb"}), std::vector<std::string>{});
}

TEST_F(ZQMaintTest, RestoreBringsTheOldJobsBackAfterCancel) {
  const auto before = ZQDatabaseRows(Path());
  CZQJobFixture other(ZQMaintFixture("v152.mdb"), "other.mdb");
  other.CloseDb();
  // A failed version, then Cancel on question 259.
  m_db.SetMaintenanceHook([](const char* step) {
    // Throws at the first version step, when the current jobs are already wiped, so the restore
    // has to bring them back.
    if (std::string(step) == "restore.version") throw CZQError(2, "test", "injected");
  });
  ZQTestPrompt().Answer(ZQ_IDOK);
  ZQTestPrompt().Answer(ZQ_IDCANCEL);
  EXPECT_FALSE(m_db.Restore(other.Path()));
  EXPECT_TRUE(ZQTestPrompt().WasShown(259));
  EXPECT_TRUE(ZQTestPrompt().WasShown(1003));  // "Operation aborted."
  EXPECT_TRUE(m_db.IsOpen());
  // Compares the rows of the whole database, so a job that came back incomplete would fail here as
  // well.
  EXPECT_EQ(ZQDatabaseRows(Path()), before);
  EXPECT_EQ(ZQIntegrity(Path()), "ok");
  EXPECT_EQ(OtherFiles(m_fx.Folder(), {"razodozudezi.mdb", "config-ref.mdb"}), std::vector<std::string>{});
}

TEST_F(ZQMaintTest, RestoreOfTheDatabaseFromItselfKeepsItsJobs) {
  const auto before = ZQVersions(Path());
  const auto rows = ZQVersionRows(Path(), 1, 1);
  // Source and target are one file. Wiping the current jobs would also empty the source, so the
  // restore has to import from data that outlasts the wipe.
  EXPECT_TRUE(m_db.Restore(Path()));
  EXPECT_EQ(ZQVersions(Path()), before);
  EXPECT_EQ(ZQVersionRows(Path(), 1, 1), rows);
}
