// Every writing maintenance command from where the user starts it, with
// another program on the job database (a process of its own) at each step.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQDbMaintCommands.h"
#include "app/model/ZQCompactCommand.h"
#include "app/model/ZQDbCommands.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "tests/app/ZQDbMaintFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQOtherProgram.h"

namespace {

// Every writing maintenance command with another program on the file at
// each of its steps: writing (a change of its own) or reading, for 0.3 s and
// for longer than the engine waits. Nothing of the jobs and nothing the
// other program committed is lost; a command says it did only what is in
// the database; the database is whole and open afterwards.
struct SSweepCommand {
  const char* name;
  std::vector<const char*> steps;
  // Runs the command from where the user starts it; true when it said that
  // it did its work (what it says then must be in the database).
  std::function<bool(CZQDbMaintTest&)> run;
  // Whether the database now holds the command's work (for a command that
  // changes no job data: whether the job data is unchanged).
  std::function<bool(CZQDbMaintTest&)> done;
};

// The versions that are not the latest of their job.
long long OlderVersions(CZQDbMaintTest& t) {
  return t.copy.Count(
      "SELECT COUNT(*) FROM JobVersions v WHERE VersionNo < (SELECT MAX(VersionNo) FROM JobVersions w WHERE "
      "w.JobID = v.JobID)");
}

std::vector<SSweepCommand> SweepCommands() {
  return {
      {"Backup",
       {"backup.copied", "purge.deleted", "compact.started", "compact.closed"},
       [](CZQDbMaintTest& t) {
         theApp.GetProfile().WriteInt("Misc", "KeepLatestVer", 1);
         ZQBackupDatabase(t.copy.Db(), &t.doc, t.m_backupDir.File("sweep.mdb"));
         theApp.GetProfile().Remove("Misc", "KeepLatestVer");
         const std::string result = t.prompt.GetShown().empty() ? "" : t.prompt.GetShown().back().text;
         return result.find(ZQLoadString(148)) != std::string::npos;
       },
       [](CZQDbMaintTest& t) { return OlderVersions(t) == 0; }},
      {"Compact",
       {"compact.started", "compact.compacted", "compact.closed"},
       [](CZQDbMaintTest& t) {
         // As the window runs it: the document's form edits suspended around it.
         ZQCompactDatabase(
             t.copy.Db(), [&t] { t.doc.Shell().SuspendFormEdits(true); },
             [&t] { t.doc.Shell().SuspendFormEdits(false); });
         return t.Shown().empty();
       },
       [](CZQDbMaintTest& t) { return AllJobRows(t.copy.JobDbPath()) == t.m_before; }},
      {"Restore",
       {"restore.saved", "restore.wiped", "restore.version", "restore.imported"},
       [](CZQDbMaintTest& t) { return ZQRestoreDatabase(t.copy.Db(), &t.doc, t.Backup()) && t.prompt.WasShown(199); },
       [](CZQDbMaintTest& t) { return AllJobRows(t.copy.JobDbPath()) == t.m_backup; }},
      {"Import Job",
       {"copy.tables"},
       [](CZQDbMaintTest& t) {
         t.shell.chooser = ZQJobChoice{1, 1};
         t.shell.newVersion = ZQNewVersionResult{"Ann", "Swept"};
         t.doc.ImportJobFile(t.Backup());
         return t.prompt.WasShown(149);
       },
       [](CZQDbMaintTest& t) { return t.copy.Count("SELECT COUNT(*) FROM JobVersions WHERE Description = 'Swept'") == 1; }},
      {"Convert Job",
       {"copy.tables"},
       [](CZQDbMaintTest& t) {
         // Job 9 (a copy of sample job 1) to the large build: a new version,
         // open in the window.
         t.shell.convert = ZQConvertResult{1, "Swept", "Ann"};
         t.doc.OnConvertJob();
         return t.doc.GetOpenJobID() == 9 && t.doc.GetOpenVersionNo() == 2;
       },
       [](CZQDbMaintTest& t) {
         return t.copy.Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = 9 AND VersionNo = 2 AND "
                             "Description = 'Swept'") == 1;
       }},
  };
}

struct SSweepCase {
  std::string command;
  std::string step;
  CZQOtherProgram::ELock lock;
  int holdMs;
};

std::vector<SSweepCase> SweepCases() {
  std::vector<SSweepCase> cases;
  for (const SSweepCommand& c : SweepCommands())
    for (const char* step : c.steps)
      for (CZQOtherProgram::ELock lock : {CZQOtherProgram::ELock::Write, CZQOtherProgram::ELock::Read})
        for (int ms : {300, 3000}) cases.push_back({c.name, step, lock, ms});
  return cases;
}

class MaintenanceSweepTest : public CZQDbMaintTest, public ::testing::WithParamInterface<SSweepCase> {};

TEST_P(MaintenanceSweepTest, NothingIsLostAndNothingIsSaidDoneThatWasNot) {
  const SSweepCase& c = GetParam();
  SSweepCommand command;
  for (const SSweepCommand& s : SweepCommands())
    if (c.command == s.name) command = s;
  std::unique_ptr<CZQOtherProgram> other;
  copy.Db().SetMaintenanceHook([&](const char* step) {
    if (c.step == step && !other) other = std::make_unique<CZQOtherProgram>(copy.JobDbPath(), c.lock, c.holdMs);
  });
  const bool said = command.run(*this);
  copy.Db().SetMaintenanceHook(nullptr);
  ASSERT_TRUE(other) << "the step was not reached:\n" << Shown();
  const bool committed = other->Finish();
  EXPECT_TRUE(copy.Db().IsOpen());
  EXPECT_EQ(CZQSqliteDb(copy.JobDbPath(), true).Rows("PRAGMA integrity_check"),
            (std::vector<std::vector<std::string>>{{"ok"}}));
  // What the other program committed is there.
  if (c.lock == CZQOtherProgram::ELock::Write && other->TookLock() && committed) {
    EXPECT_EQ(CZQSqliteDb(copy.JobDbPath(), true).Int("SELECT COUNT(*) FROM [OtherProgram]"), 1) << Shown();
  }
  // Said done only when done; not done: the jobs as they were.
  const bool done = command.done(*this);
  if (said) {
    EXPECT_TRUE(done) << Shown();
  }
  if (!done) {
    EXPECT_EQ(AllJobRows(copy.JobDbPath()), m_before) << Shown();
  }
}

INSTANTIATE_TEST_SUITE_P(AnotherProgram, MaintenanceSweepTest, ::testing::ValuesIn(SweepCases()),
                         [](const ::testing::TestParamInfo<SSweepCase>& info) {
                           std::string name = info.param.command + "_" + info.param.step;
                           name += info.param.lock == CZQOtherProgram::ELock::Write ? "_Writes" : "_Reads";
                           name += info.param.holdMs > 2000 ? "LongerThanTheWait" : "Briefly";
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
