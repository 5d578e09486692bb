// "/b JOB,VERSION" as a process without a display: the C-source file of
// every sample job version, and the exit codes of a missing version, a
// missing build folder and a job database that cannot be used.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

namespace {

struct SRun {
  int status;
  std::string err;
  std::string out;
};

std::string ReadAndRemove(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "r")) {
    char chunk[4096];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, f)) text.append(chunk, n);
    std::fclose(f);
  }
  std::remove(path.c_str());
  return text;
}

class BatchBuild : public ::testing::Test {
protected:
  void SetUp() override {
    m_fx.CloseDb();
    theApp.SetProfileKey(false);
    CZQProfile& p = theApp.GetProfile();
    p.WriteString("User", "UserName", "Tester");
    p.WriteString("Database", "DbPath", m_fx.Folder());
    p.WriteString("Folders", "BackupPath", m_backup.Path());
    p.WriteString("Folders", "JobFilePath", m_jobs.Path());
    p.WriteString("Folders", "BuildFilePath", m_build.Path());
  }
  void TearDown() override {
    CZQProfile& p = theApp.GetProfile();
    for (const char* v : {"BackupPath", "JobFilePath", "BuildFilePath"}) p.Remove("Folders", v);
    p.Remove("User", "UserName");
    p.Remove("Database", "DbPath");
  }
  // Runs the program without a display; standard error is kept.
  static SRun RunProgram(const std::string& args, const std::string& prefix = std::string()) {
    const std::string base = std::filesystem::temp_directory_path() / ("zqbatch-" + std::to_string(getpid()));
    const std::string command = prefix + "env -u DISPLAY -u WAYLAND_DISPLAY '" + ZQ_CONFIG_PROGRAM + "' " + args +
                                " >'" + base + ".out' 2>'" + base + ".err'";
    const int status = std::system(command.c_str());
    SRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
    r.err = ReadAndRemove(base + ".err");
    r.out = ReadAndRemove(base + ".out");
    return r;
  }

  CZQJobFixture m_fx;
  CZQTempDir m_backup;
  CZQTempDir m_jobs;
  CZQTempDir m_build;
};

TEST_F(BatchBuild, WritesTheCFileOfEverySampleVersion) {
  for (const char* v : {"1,1", "2,1", "3,1", "3,2", "4,1"}) {
    const SRun r = RunProgram(std::string("/b ") + v);
    EXPECT_EQ(r.status, 0) << v << "\n" << r.err;
    const std::string name = std::string("Job") + v[0] + "-0" + v[2] + ".c";
    EXPECT_TRUE(std::filesystem::exists(m_build.File(name))) << name;
    EXPECT_EQ(r.err.find("Error:"), std::string::npos) << r.err;
    // The progress of the build on the console.
    EXPECT_NE(r.out.find(std::string("Building datastructures for Job ") + v[0] + ", Version " + v[2]),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("  100% ("), std::string::npos) << r.out;
  }
  // "-b" and an argument with a blank after the comma
  EXPECT_EQ(RunProgram("-b '1, 1'").status, 0);
}

TEST_F(BatchBuild, FailuresGiveTheirExitCodes) {
  // Every refusal is said.
  const struct {
    const char* args;
    const char* said;
  } refusals[] = {
      {"/b 99,1", "Job 99, Version 1 is not in the job database."},
      {"/b 1", "\"1\" names no job version."},  // no version
      {"/b", "\"\" names no job version."},
      {"'/b ,2'", "\",2\" names no job version."},
  };
  for (const auto& r : refusals) {
    const SRun run = RunProgram(r.args);
    EXPECT_EQ(run.status, 2) << r.args;
    EXPECT_NE(run.err.find(r.said), std::string::npos) << r.args << "\n" << run.err;
  }
  // "/a ARCHIVE,SCRIPT" given as one word is the archive switch: its script
  // is not there, and that is said.
  {
    const SRun r = RunProgram("'/a " + m_build.File("out.zq7") + "," + m_build.File("none.txt") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Unable to open script file"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(m_build.File("Job99-01.c")));
  // A job of a product without a structure set: 1411, exit 2, no file.
  {
    m_fx.Db().Exec("UPDATE Jobs SET ProductType = 2 WHERE JobID = 3");
    m_fx.CloseDb();
    const SRun r = RunProgram("/b 3,1");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Product type"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(m_build.File("Job3-01.c")));
  }
  // A missing build folder says so.
  theApp.GetProfile().Remove("Folders", "BuildFilePath");
  SRun r = RunProgram("/b 1,1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Folders/BuildFilePath"), std::string::npos) << r.err;
}

// With the trace on, a FIFO in the place of the trace log is refused at
// once: the build says once that the log cannot be opened and goes on (the
// bound of the run only ends a start that would wait for ever).
TEST_F(BatchBuild, ATraceLogThatIsAFifoIsSaidOnceAndTheBuildGoesOn) {
  theApp.GetProfile().WriteInt("Test", "Trace", 1);
  const std::string log = m_build.File("ZQConfig.log");
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  const SRun r = RunProgram("/b 1,1", "timeout 600 ");
  theApp.GetProfile().Remove("Test", "Trace");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string said = "Unable to open trace file";
  const size_t at = r.err.find(said);
  EXPECT_NE(at, std::string::npos) << r.err;
  if (at != std::string::npos) {
    EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << r.err;
  }
  EXPECT_TRUE(std::filesystem::exists(m_build.File("Job1-01.c")));
  struct stat st {};
  ASSERT_EQ(::lstat(log.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Two programs with the trace on write one log: the second adds its lines
// to the first's log, and the first goes on writing after them; no line of
// either is lost.
TEST_F(BatchBuild, ASecondProgramWithTheTraceOnKeepsTheFirstProgramsLog) {
  const std::string log = m_build.File("ZQConfig.log");
  {
    std::ofstream old(log);
    old << "a log of an earlier run\n";
  }
  theApp.OpenTraceLog(true);  // this program is the first; it writes Test/Trace 1
  ASSERT_TRUE(theApp.IsTraceOn());
  theApp.Trace("first program's own line\n");
  const SRun r = RunProgram("/b 1,1");
  theApp.Trace("first program goes on\n");
  theApp.OpenTraceLog(false);
  theApp.GetProfile().Remove("Test", "Trace");
  EXPECT_EQ(r.status, 0) << r.err;

  std::ifstream in(log, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The first opening emptied the earlier run's log; the second did not.
  EXPECT_EQ(text.find("a log of an earlier run"), std::string::npos);
  EXPECT_EQ(text.rfind("\n******* ZQConfig.log opened: ", 0), 0u) << text.substr(0, 200);
  const size_t own = text.find("first program's own line\n");
  const size_t second = text.find("\n******* ZQConfig.log opened: ", 1);
  const size_t built = text.find("CZQJobData: Validating Job 1, Version 1\n");
  const size_t goesOn = text.find("first program goes on\n");
  ASSERT_NE(own, std::string::npos) << text.substr(0, 400);
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(built, std::string::npos);
  ASSERT_NE(goesOn, std::string::npos);
  EXPECT_LT(own, second);
  EXPECT_LT(second, built);
  EXPECT_LT(built, goesOn);
  EXPECT_EQ(goesOn + std::string("first program goes on\n").size(), text.size());
  EXPECT_EQ(text.find('\0'), std::string::npos);
}

// Another program building the same version at the same time writes its own
// file beside the target: this build's C-source file holds none of its bytes,
// and the other program's file is left to it.
TEST_F(BatchBuild, ABuildBesideAnotherProgramsBuildOfTheSameVersionKeepsItsOwnBytes) {
  const std::string target = m_build.File("Job1-01.c");
  ASSERT_EQ(RunProgram("/b 1,1").status, 0);
  const uintmax_t alone = std::filesystem::file_size(target);
  std::filesystem::remove(target);

  // The other program is part way through its file when this build starts,
  // under a name beside the target, and writes on after this build has
  // ended.
  const std::vector<std::string> othersFiles = {target + ".part", m_build.File(".Job1-01.c.part")};
  std::vector<std::unique_ptr<std::FILE, int (*)(std::FILE*)>> others;
  for (const std::string& name : othersFiles) {
    others.emplace_back(std::fopen(name.c_str(), "w"), &std::fclose);
    ASSERT_TRUE(others.back()) << name;
    std::fputs("// the other program's first lines\n", others.back().get());
    std::fflush(others.back().get());
  }
  const SRun r = RunProgram("/b 1,1");
  EXPECT_EQ(r.status, 0) << r.err;
  for (auto& other : others) {
    std::fputs("// THE OTHER PROGRAM'S LAST LINES\n", other.get());
    std::fflush(other.get());
  }

  std::ifstream in(target, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("// ZQConfig Version ", 0), 0u) << text.substr(0, 100);
  EXPECT_EQ(text.find("other program"), std::string::npos);
  EXPECT_EQ(text.find("OTHER PROGRAM"), std::string::npos);
  EXPECT_EQ(text.size(), alone);
  for (const std::string& name : othersFiles) {
    std::ifstream o(name, std::ios::binary);
    const std::string mine((std::istreambuf_iterator<char>(o)), std::istreambuf_iterator<char>());
    EXPECT_EQ(mine, "// the other program's first lines\n// THE OTHER PROGRAM'S LAST LINES\n") << name;
  }
}

// A failed assertion during the build is an internal error: the build fails.
TEST_F(BatchBuild, AProcessTypeWithoutPollWeightBuildsWithoutATrap) {
  // A process type outside the poll weights on a loop with analogue
  // addresses: the device is counted, nothing is added, and the build ends
  // without a trap (the batch switch ends with status 2 on a trap).
  m_fx.Db().Exec("UPDATE InputCircuits SET ProcessType = 11 WHERE JobID = 3 AND VersionNo = 2 AND CktNo = 2");
  m_fx.Db().Exec("UPDATE LoopConfig SET LoopType = 8, APStartAddr = 1 WHERE JobID = 3 AND VersionNo = 2 AND LoopNo = 2");
  m_fx.CloseDb();
  const SRun r = RunProgram("/b 3,2");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("Diagnostic error trap!"), std::string::npos) << r.err;
}

// A system type the product does not have is refused by name, before any
// capacity is looked up for it.
TEST_F(BatchBuild, AStoredSystemTypeTheProductLacksIsRefusedByValue) {
  m_fx.Db().Exec("UPDATE Options SET SystemType = 99 WHERE JobID = 3 AND VersionNo = 2");
  m_fx.CloseDb();
  const SRun r = RunProgram("/b 3,2");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Data error in [Options] of Job 3, Version 2\n\nInvalid value in SystemType 99"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Diagnostic error trap!"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Unknown error"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(m_build.File("Job3-02.c")));
}

TEST_F(BatchBuild, DatabaseOfAnotherVersionExitsWith204) {
  m_fx.Db().Exec("DELETE FROM SYSDBVersion WHERE VersionNo >= 154");
  m_fx.Db().Exec("INSERT OR REPLACE INTO SYSDBVersion (VersionNo, [By], [Date], Description, IncrVersion) "
                 "VALUES (153, 'test', '2024-01-01 00:00:00', 'older', 0)");
  m_fx.CloseDb();
  const SRun r = RunProgram("/b 1,1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("The database is incompatible with this version of Config."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Actual DB V153"), std::string::npos) << r.err;
}

// A job database that cannot be used is told as start-up tells it: in words
// that name the file, never with the engine's text; exit code 1, no file.
TEST_F(BatchBuild, AJobDatabaseThatCannotBeUsedIsToldInWordsThatNameIt) {
  struct Case {
    const char* name;
    std::function<void(CZQJobFixture&)> spoil;
    const char* words;
    bool lockedByAnother = false;  // a good database that another program keeps locked
  };
  const Case cases[] = {
      {"locked by another program", [](CZQJobFixture&) {}, "is in use by another program", true},
      {"missing", [](CZQJobFixture& fx) { std::filesystem::remove(fx.Path()); }, "does not exist"},
      {"a folder in its place",
       [](CZQJobFixture& fx) {
         std::filesystem::remove(fx.Path());
         std::filesystem::create_directories(fx.Path());
       },
       "does not exist"},
      {"read-only", [](CZQJobFixture& fx) { ::chmod(fx.Path().c_str(), 0444); }, "cannot be written"},
      {"a text file",
       [](CZQJobFixture& fx) { std::ofstream(fx.Path()) << "these are not the rows you are looking for\n"; },
       "is not a job database"},
      {"an empty file", [](CZQJobFixture& fx) { std::ofstream(fx.Path()).flush(); }, "is not a job database"},
      {"a database without the version table",
       [](CZQJobFixture& fx) {
         fx.Db().Exec("DROP TABLE SYSDBVersion");
         fx.CloseDb();
       },
       "is not a job database"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZQJobFixture fx;
    fx.CloseDb();
    c.spoil(fx);
    std::unique_ptr<CZQSqliteDb> otherProgram;
    if (c.lockedByAnother) {
      otherProgram = std::make_unique<CZQSqliteDb>(fx.Path());
      otherProgram->Exec("BEGIN EXCLUSIVE");
    }
    theApp.GetProfile().WriteString("Database", "DbPath", fx.Folder());
    const SRun r = RunProgram("/b 1,1");
    otherProgram.reset();
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(fx.Path()), std::string::npos) << r.err;
    if (c.lockedByAnother) {
      EXPECT_EQ(r.err.find("not a job database"), std::string::npos) << r.err;
    }
    for (const char* engine : {"SELECT", "sqlite", "SQLite", "pragma", "PRAGMA", "3049", "3260", "not a database"})
      EXPECT_EQ(r.err.find(engine), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(m_build.File("Job1-01.c")));
  }
}

}  // namespace
