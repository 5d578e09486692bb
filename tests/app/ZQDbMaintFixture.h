// The maintenance commands' tests on a copy of the sample job database:
// the window's document open on a job that only the database holds (job 9),
// a backup of the database as it was before that job, and the rows of every
// job table of both, to tell "restored" from "as it was".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/jobdoc/ZQDbMaintCommands.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQVersionSnapshot.h"

using JobRows = std::map<std::string, std::vector<std::string>>;

// Every row of every job table of every job and version of the file.
inline JobRows AllJobRows(const std::string& path) { return CZQVersionSnapshot(path, -32768, -32768, true).Tables(); }

// The files beside the job database, other than the databases themselves.
inline std::vector<std::string> Leftovers(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name != kZQJobDbName && name != kZQRefDbName) names.push_back(name);
  }
  return names;
}

class CZQDbMaintTest : public ::testing::Test, public CZQJobDocFixture {
public:
  CZQDbMaintTest() {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    // The backup: the sample database as it is now. Then the database gets
    // a job that only it holds, and the window opens a version of it.
    std::filesystem::copy_file(copy.JobDbPath(), Backup());
    AddJob9();
    Open(9, 1);
    prompt.Clear();
    m_before = AllJobRows(copy.JobDbPath());
    m_backup = AllJobRows(Backup());
    EXPECT_NE(m_before, m_backup);
  }
  std::string Backup() const { return m_backupDir.File("2026-12-16.mdb"); }

  // Job 9, a copy of job 1 that only the database holds.
  void AddJob9() {
    Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (9, 'Only here', 1, 0)");
    Exec("INSERT INTO JobVersions (JobID, VersionNo, Description, Status) VALUES (9, 1, 'kept until a restore', 0)");
    copy.Db().CopyJobData(9, 1, 1, 1, nullptr, false);
  }

  // Restore as the window runs it, with `atStep` run at that step of it.
  bool Restore(const std::string& path, std::function<void(const std::string&)> atStep = nullptr) {
    if (atStep) copy.Db().SetMaintenanceHook([atStep](const char* step) { atStep(step); });
    const bool restored = ZQRestoreDatabase(copy.Db(), &doc, path);
    copy.Db().SetMaintenanceHook(nullptr);
    return restored;
  }

  // Restored: every job of the backup, said with 199, the window on the
  // default job; not restored: the database as it was, said so, the window
  // where it was. Both: no file of the restore is left, edits resume.
  void ExpectOutcome(bool restored) {
    EXPECT_TRUE(copy.Db().IsOpen());
    EXPECT_EQ(AllJobRows(copy.JobDbPath()), restored ? m_backup : m_before);
    EXPECT_EQ(prompt.WasShown(199), restored) << Shown();
    const bool saidNotRestored = Shown().find("The database was not restored.") != std::string::npos;
    EXPECT_EQ(saidNotRestored, !restored) << Shown();
    if (!restored) {
      EXPECT_NE(Shown().find("holds the jobs it held before the restore"), std::string::npos) << Shown();
      EXPECT_EQ(doc.GetOpenJobID(), 9);
      EXPECT_EQ(doc.GetOpenVersionNo(), 1);
    } else {
      EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = 9"), 0);
      EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = " + std::to_string(doc.GetOpenJobID()) +
                           " AND VersionNo = " + std::to_string(doc.GetOpenVersionNo())),
                1);
    }
    EXPECT_EQ(Leftovers(copy.Dir().Path()), std::vector<std::string>{});
    ASSERT_FALSE(shell.suspends.empty());
    EXPECT_FALSE(shell.suspends.back());
  }

  CZQTempDir m_backupDir;
  JobRows m_before, m_backup;
};


