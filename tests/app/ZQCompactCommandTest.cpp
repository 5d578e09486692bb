// The Compact Database command: a failed compaction is shown and the
// program goes on; only a database that cannot be opened again ends it.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

#include "app/model/ZQCompactCommand.h"
#include "app/model/ZQDbCommands.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/support/ZQJobFixture.h"

namespace {

class CompactCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZQTestPrompt().Clear();
    fx.CloseDb();
    db.Open(fx.Path());
  }
  bool Run() {
    return ZQCompactDatabase(db, [&] { ++suspended; }, [&] { ++resumed; });
  }
  CZQJobFixture fx;
  CZQDatabase db;
  int suspended = 0, resumed = 0;
};

TEST_F(CompactCommandTest, CompactsAndResumesEdits) {
  EXPECT_TRUE(Run());
  EXPECT_TRUE(db.IsOpen());
  EXPECT_EQ(suspended, 1);
  EXPECT_EQ(resumed, 1);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
}

TEST_F(CompactCommandTest, AFailureIsShownAndTheProgramGoesOn) {
  db.SetMaintenanceHook([](const char* step) {
    if (std::string(step) == "compact.compacted") throw CZQError(2, "test", "injected");
  });
  EXPECT_TRUE(Run());
  EXPECT_TRUE(db.IsOpen());
  EXPECT_EQ(resumed, 1);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
}

TEST_F(CompactCommandTest, ADatabaseThatCannotBeReopenedEndsTheProgram) {
  const std::string away = fx.Path() + ".away";
  db.SetMaintenanceHook([&](const char* step) {
    if (std::string(step) == "compact.closed") {
      std::rename(fx.Path().c_str(), away.c_str());
      throw CZQError(2, "test", "injected");
    }
  });
  EXPECT_FALSE(Run());
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(resumed, 0);
  std::rename(away.c_str(), fx.Path().c_str());
}

// Backup: the file offered is named by today's date; Misc/KeepLatestVer 1
// purges the older versions after the backup and says so, 2 does not.
TEST_F(CompactCommandTest, BackupWritesTheCopyAndPurgesOnlyWithKeepLatest1) {
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 12;
  tm.tm_isdst = -1;
  EXPECT_EQ(ZQBackupFileName(std::mktime(&tm)), "2026-03-07.mdb");

  auto versions = [&] { return db.GetValue("SELECT COUNT(*) FROM JobVersions").AsInt(); };
  const long long before = versions();
  const long long jobs = db.GetValue("SELECT COUNT(DISTINCT JobID) FROM JobVersions").AsInt();
  ASSERT_GT(before, jobs);  // some job has older versions
  struct Case {
    int keepLatest;
    bool purged;
  };
  for (const Case c : {Case{2, false}, Case{1, true}}) {
    SCOPED_TRACE(c.keepLatest);
    theApp.GetProfile().WriteInt("Misc", "KeepLatestVer", c.keepLatest);
    const std::string path = fx.Folder() + "/backup.mdb";
    std::FILE* old = std::fopen(path.c_str(), "w");  // an older file is replaced
    ASSERT_TRUE(old);
    std::fclose(old);
    ZQTestPrompt().Clear();
    ASSERT_TRUE(ZQBackupDatabase(db, path));
    ASSERT_FALSE(ZQTestPrompt().GetShown().empty());
    const std::string text = ZQTestPrompt().GetShown().back().text;
    EXPECT_EQ(text.find("Only the latest version") != std::string::npos, c.purged) << text;
    CZQDatabase copy;
    copy.Open(path);
    EXPECT_EQ(copy.GetValue("SELECT COUNT(*) FROM JobVersions").AsInt(), before);
    copy.Close();
    EXPECT_EQ(versions(), c.purged ? jobs : before);
  }
  theApp.GetProfile().Remove("Misc", "KeepLatestVer");
}

// A backup whose file chosen is the open job database itself, by its own
// name, another spelling of it or a link to it, is refused and shown: the
// job database keeps its file, and a change made afterwards is in it.
TEST_F(CompactCommandTest, ABackupOntoTheOpenJobDatabaseItselfIsRefused) {
  const std::string name = fx.Path().substr(fx.Path().rfind('/') + 1);
  const std::string link = fx.Folder() + "/link.mdb";
  ASSERT_EQ(::symlink(fx.Path().c_str(), link.c_str()), 0);
  for (const std::string& path : {fx.Path(), fx.Folder() + "/./" + name, link}) {
    SCOPED_TRACE(path);
    ZQTestPrompt().Clear();
    EXPECT_FALSE(ZQBackupDatabase(db, path));
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_NE(ZQTestPrompt().GetShown().back().text.find("open job database"), std::string::npos);
  }
  db.Execute("UPDATE Jobs SET Description = 'After the backup' WHERE JobID = 1");
  db.Close();
  CZQSqliteDb check(fx.Path(), true);
  const auto rows = check.Rows("SELECT Description FROM Jobs WHERE JobID = 1");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "After the backup");
}

}  // namespace
