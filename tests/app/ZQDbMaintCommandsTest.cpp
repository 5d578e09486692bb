// Backup Database and Restore Database from where the user starts them
// (after the question and the file choice) on a copy of the sample job
// database, with the document open on a version. Restore ends with every job
// of the backup, or with the database exactly as it was, and says which;
// Backup's text names only what was done, and what happened to the window.
// Another program on the same file (a process of its own) holds its lock for
// a moment or for longer than the engine waits; a version that cannot be
// imported; a backup of a database older than the brand column.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQDbMaintCommands.h"
#include "app/model/ZQDbCommands.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "tests/app/ZQDbMaintFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQOtherProgram.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// Another program takes the file's lock at a step of the restore. A moment
// is waited for; a lock held longer than the engine waits leaves the
// database as it was. While the restore's change is under way the other
// program cannot take the write lock at all (its own refusal); its reads go
// on beside it. What the other program wrote is kept in every case.
struct SLockCase {
  const char* name;
  const char* step;
  CZQOtherProgram::ELock lock;
  int holdMs;
  bool tookLock;
  bool restored;
};

const SLockCase kLockCases[] = {
    {"WritesBrieflyAsTheChangeBegins", "restore.saved", CZQOtherProgram::ELock::Write, 300, true, true},
    {"WritesLongerThanTheWaitAsTheChangeBegins", "restore.saved", CZQOtherProgram::ELock::Write, 3000, true, false},
    {"WouldWriteWhileTheVersionsComeIn", "restore.version", CZQOtherProgram::ELock::Write, 300, false, true},
    {"ReadsBrieflyAsTheRestoreCommits", "restore.imported", CZQOtherProgram::ELock::Read, 300, true, true},
    {"ReadsLongerThanTheWaitAsTheRestoreCommits", "restore.imported", CZQOtherProgram::ELock::Read, 3000, true,
     false},
};

class RestoreUnderLockTest : public CZQDbMaintTest, public ::testing::WithParamInterface<SLockCase> {};

TEST_P(RestoreUnderLockTest, AMomentIsWaitedForElseTheDatabaseStaysAsItWas) {
  const SLockCase& c = GetParam();
  std::unique_ptr<CZQOtherProgram> other;
  const bool restored = Restore(Backup(), [&](const std::string& step) {
    if (step == c.step && !other) other = std::make_unique<CZQOtherProgram>(copy.JobDbPath(), c.lock, c.holdMs);
  });
  ASSERT_TRUE(other);
  EXPECT_EQ(other->TookLock(), c.tookLock);
  EXPECT_EQ(other->Finish(), c.tookLock);
  EXPECT_EQ(restored, c.restored);
  ExpectOutcome(c.restored);
  if (c.lock == CZQOtherProgram::ELock::Write && c.tookLock) {
    EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM [OtherProgram]"), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AnotherProgram, RestoreUnderLockTest, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<SLockCase>& info) { return std::string(info.param.name); });

// A version that cannot be imported: OK to question 259 goes on with the
// other versions, Cancel stops; either way the database is as it was and the
// message names the version that could not be imported.
TEST_F(CZQDbMaintTest, AVersionThatCannotBeImportedLeavesTheDatabaseAsItWas) {
  for (const int answer : {ZQ_IDOK, ZQ_IDCANCEL}) {
    SCOPED_TRACE(answer == ZQ_IDOK ? "OK: go on" : "Cancel");
    prompt.Clear();
    shell.suspends.clear();
    prompt.Answer(ZQ_IDOK);  // the error
    prompt.Answer(answer);   // question 259
    int versions = 0;
    const bool restored = Restore(Backup(), [&](const std::string& step) {
      if (step == "restore.version" && ++versions == 2) throw CZQError(13, "test", "disk I/O error");
    });
    EXPECT_FALSE(restored);
    EXPECT_TRUE(prompt.WasShown(259));
    // Versions come in by job, the latest first: the second is job 2's.
    EXPECT_NE(Shown().find("These versions could not be imported:\n\nJob 2, Version 1"), std::string::npos)
        << Shown();
    ExpectOutcome(false);
    if (answer == ZQ_IDOK) EXPECT_GT(versions, 2);  // it went on
    else EXPECT_EQ(versions, 2);
  }
  // And without a failure the same backup is restored.
  prompt.Clear();
  shell.suspends.clear();
  EXPECT_TRUE(Restore(Backup()));
  ExpectOutcome(true);
}

// Jobs of a job database older than the brand column (version 100 and 120)
// take the brand the program runs with, whether they come in by Restore or
// by Import Job: the window then opens them.
TEST_F(CZQDbMaintTest, JobsOfADatabaseOlderThanTheBrandColumnCanBeOpened) {
  for (const char* fixture : {"v100.mdb", "v120.mdb"}) {
    SCOPED_TRACE(fixture);
    const std::string old = std::string(ZQ_MAINT_FIXTURES) + "/" + fixture;
    CZQDatabase source;
    source.Open(old, true);
    ASSERT_LT(source.GetDbVersion(), 122);
    const long long latest = CZQSqliteDb(old, true).Int("SELECT MAX(VersionNo) FROM JobVersions WHERE JobID = 1");
    source.Close();

    // Import Job of the old job 1, version 1: a new job of this program's
    // brand, open in the window.
    Open(9, 1);
    prompt.Clear();
    const long long jobs = copy.Count("SELECT COUNT(*) FROM Jobs");
    shell.chooser = ZQJobChoice{1, 1};
    shell.newVersion = ZQNewVersionResult{"Ann", "From an old database"};
    doc.ImportJobFile(old);
    EXPECT_TRUE(prompt.WasShown(149)) << Shown();
    EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM Jobs"), jobs + 1);
    const int16_t imported = static_cast<int16_t>(copy.Count("SELECT MAX(JobID) FROM Jobs"));
    EXPECT_EQ(copy.Count("SELECT Brand FROM Jobs WHERE JobID = " + std::to_string(imported)), 1);
    EXPECT_EQ(doc.GetOpenJobID(), imported);
    EXPECT_EQ(doc.GetOpenVersionNo(), 1);
    EXPECT_NE(Shown().find(ZQFormat("job number %i, version 1", imported)), std::string::npos) << Shown();

    // Restore of the old database: its job, of this program's brand, open
    // in the window on its latest version.
    prompt.Clear();
    EXPECT_TRUE(ZQRestoreDatabase(copy.Db(), &doc, old));
    EXPECT_TRUE(prompt.WasShown(199)) << Shown();
    EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM Jobs WHERE JobID > 0"), 1);
    EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM Jobs WHERE JobID > 0 AND Brand <> 1"), 0);
    EXPECT_EQ(doc.GetOpenJobID(), 1);
    EXPECT_EQ(doc.GetOpenVersionNo(), latest);

    // The next fixture starts from the sample database again.
    prompt.Clear();
    EXPECT_TRUE(ZQRestoreDatabase(copy.Db(), &doc, Backup()));
    AddJob9();
  }
}

// Backup with Misc/KeepLatestVer 1 and the window on an older version of job
// 3: a purge that goes through says so and says that the window now shows
// the job's latest version (no "not found" message); a purge that fails
// (another program keeps the write lock for longer than the wait) is shown,
// the text says only that the backup was made, every version is still
// there and the window is back on the version it showed.
TEST_F(CZQDbMaintTest, BackupSaysOnlyWhatWasDoneAndWhereTheWindowIs) {
  struct Case {
    const char* what;
    int holdMs;  // another program's write lock from the end of the copy on; 0: none
    bool purged;
  };
  const Case cases[] = {
      {"the purge goes through", 0, true},
      {"another program keeps the write lock through the purge", 3000, false},
  };
  theApp.GetProfile().WriteInt("Misc", "KeepLatestVer", 1);
  const std::string text378 = ZQLoadString(378), text148 = ZQLoadString(148);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(3, 1);
    prompt.Clear();
    const JobRows before = AllJobRows(copy.JobDbPath());
    const long long versions = copy.Count("SELECT COUNT(*) FROM JobVersions");
    const std::string target = m_backupDir.File(std::string(c.purged ? "purged" : "kept") + ".mdb");
    std::unique_ptr<CZQOtherProgram> other;
    if (c.holdMs)
      copy.Db().SetMaintenanceHook([&](const char* step) {
        if (std::string(step) == "backup.copied" && !other)
          other = std::make_unique<CZQOtherProgram>(copy.JobDbPath(), CZQOtherProgram::ELock::Write, c.holdMs);
      });
    EXPECT_TRUE(ZQBackupDatabase(copy.Db(), &doc, target));
    copy.Db().SetMaintenanceHook(nullptr);
    if (other) {
      EXPECT_TRUE(other->TookLock());
      EXPECT_TRUE(other->Finish());
    }
    EXPECT_EQ(AllJobRows(target), before);
    // The result text, last of what was shown; nothing says a version is
    // missing.
    ASSERT_FALSE(prompt.GetShown().empty());
    const std::string result = prompt.GetShown().back().text;
    EXPECT_EQ(Shown().find("not found in database"), std::string::npos) << Shown();
    if (c.purged) {
      EXPECT_LT(copy.Count("SELECT COUNT(*) FROM JobVersions"), versions);
      EXPECT_EQ(result, text378 + text148 +
                            "\n\nJob 3, Version 1, which the window showed, is no longer in the current database: "
                            "the window shows Job 3, Version 2.");
      EXPECT_EQ(doc.GetOpenVersionNo(), 2);
    } else {
      EXPECT_NE(Shown().find("database is locked"), std::string::npos) << Shown();
      EXPECT_EQ(result, text378);
      EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM JobVersions"), versions);
      EXPECT_EQ(AllJobRows(copy.JobDbPath()), before);
      EXPECT_EQ(doc.GetOpenVersionNo(), 1);
    }
    EXPECT_EQ(doc.GetOpenJobID(), 3);
    // Put the purged versions back for the next case.
    if (c.purged) {
      prompt.Clear();
      ASSERT_TRUE(ZQRestoreDatabase(copy.Db(), &doc, target));
    }
  }
  theApp.GetProfile().Remove("Misc", "KeepLatestVer");
}

// This program's settings under a profile file of their own, which a second
// profile (another program on the same file) changes too.
class CZQTwoProfilePrograms {
public:
  explicit CZQTwoProfilePrograms(const std::string& name) : m_ownName(programA.GetProfileName()) {
    programA.SetProfileName(name);
    std::filesystem::remove(programA.GetPath());
    programA.Reload();
    programB.SetProfileName(name);
  }
  ~CZQTwoProfilePrograms() {
    std::filesystem::remove(programA.GetPath());
    programA.SetProfileName(m_ownName);
  }
  CZQTwoProfilePrograms(const CZQTwoProfilePrograms&) = delete;
  CZQTwoProfilePrograms& operator=(const CZQTwoProfilePrograms&) = delete;

  CZQProfile& programA = theApp.GetProfile();
  CZQProfile programB;

private:
  const std::string m_ownName;
};

// Another program on the same settings file changes "Keep Only Latest
// Versions After Backup" while this one runs: Backup purges, or keeps every
// version, by what the file holds when the user starts it, not by what this
// program read before. The backup file holds every version in both cases.
TEST_F(CZQDbMaintTest, BackupPurgesByTheSettingAnotherProgramStoredSince) {
  CZQTwoProfilePrograms programs("backup-beside-another-program");
  const std::string text378 = ZQLoadString(378), text148 = ZQLoadString(148);
  const struct Case {
    int thisProgram, otherProgram;  // what this program stored, then the other one
    bool purged;
  } cases[] = {{0, 1, true}, {1, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.purged ? "the other program asks for the purge" : "the other program turned it off");
    Open(3, 2);  // which this program stores as the job last selected
    programs.programA.WriteInt("Misc", "KeepLatestVer", c.thisProgram);
    ASSERT_EQ(programs.programA.GetInt("Misc", "KeepLatestVer"), c.thisProgram);
    // Nothing of this program is stored after the other program's value.
    programs.programB.WriteInt("Misc", "KeepLatestVer", c.otherProgram);
    prompt.Clear();
    const JobRows before = AllJobRows(copy.JobDbPath());
    const long long oldVersions = copy.Count(
        "SELECT COUNT(*) FROM JobVersions v WHERE VersionNo < (SELECT MAX(VersionNo) FROM JobVersions w "
        "WHERE w.JobID = v.JobID)");
    ASSERT_GT(oldVersions, 0);
    const std::string target = m_backupDir.File(c.purged ? "purged.mdb" : "kept.mdb");
    EXPECT_TRUE(ZQBackupDatabase(copy.Db(), &doc, target));
    EXPECT_EQ(AllJobRows(target), before);
    ASSERT_FALSE(prompt.GetShown().empty());
    EXPECT_EQ(prompt.GetShown().back().text, c.purged ? text378 + text148 : text378) << Shown();
    EXPECT_EQ(doc.GetOpenJobID(), 3);
    EXPECT_EQ(doc.GetOpenVersionNo(), 2);
    if (c.purged) {
      // Only the older versions went: job 3, version 1 among them.
      EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM JobVersions v WHERE VersionNo < (SELECT MAX(VersionNo) FROM "
                           "JobVersions w WHERE w.JobID = v.JobID)"),
                0);
      EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = 3 AND VersionNo = 1"), 0);
      EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = 3 AND VersionNo = 2"), 1);
      EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM JobVersions"),
                copy.Count("SELECT COUNT(DISTINCT JobID) FROM JobVersions"));
      prompt.Clear();
      ASSERT_TRUE(ZQRestoreDatabase(copy.Db(), &doc, target));
    } else {
      EXPECT_EQ(AllJobRows(copy.JobDbPath()), before);
    }
  }
}

}  // namespace
