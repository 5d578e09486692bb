// zq_mkdb builds a database from SQL sources beside its target and replaces
// the target only with a complete, checked file.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ZQJobFixture.h"

// POSIX leaves this declaration to the program; passing it on gives the child the test's
// environment.
extern char** environ;

namespace {

// Takes the arguments by value because the program's path goes in front as argv[0]. The pointers
// refer into these strings, so args must not change once they are collected. A failed spawn or a
// death by signal gives -1, which matches no status expected below.
int RunMkdb(std::vector<std::string> args) {
  args.insert(args.begin(), ZQ_MKDB);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, ZQ_MKDB, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// tool starts.
void Write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A missing file reads as an empty text.
std::string Read(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

int FilesIn(const std::string& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

TEST(Mkdb, BuildsADatabaseFromSourcesInOrder) {
  CZQTempDir dir;
  Write(dir.File("a.sql"), "CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT);");
  Write(dir.File("b.sql"), "INSERT INTO T VALUES (1, 'one'), (2, 'two');");
  // The second source fills the table that the first creates, so success depends on their order.
  ASSERT_EQ(RunMkdb({dir.File("out.mdb"), dir.File("a.sql"), dir.File("b.sql")}), 0);
  CZQSqliteDb db(dir.File("out.mdb"), true);
  EXPECT_EQ(db.Rows("SELECT B FROM T ORDER BY A"), (std::vector<std::vector<std::string>>{{"one"}, {"two"}}));
  EXPECT_EQ(db.Rows("PRAGMA journal_mode")[0][0], "delete");
  // Two sources and the target: no temporary or journal file is left.
  EXPECT_EQ(FilesIn(dir.Path()), 3);
}

// A failing source, a broken reference or a missing file leaves the old
// target as it was and no partial file beside it.
TEST(Mkdb, AFailedBuildKeepsTheOldTarget) {
  CZQTempDir dir;
  Write(dir.File("schema.sql"),
        "CREATE TABLE P (K INTEGER PRIMARY KEY);"
        "CREATE TABLE C (K INTEGER, FOREIGN KEY (K) REFERENCES P (K));");
  // The first INSERT is valid, so the build fails after it has already written a row.
  Write(dir.File("bad-syntax.sql"), "INSERT INTO P VALUES (1); INSERT INTO nowhere VALUES (2);");
  // P is empty, so 5 has no parent row although the statement itself is well formed.
  Write(dir.File("bad-reference.sql"), "INSERT INTO C VALUES (5);");
  struct Case {
    const char* name;
    std::vector<std::string> sources;
  } cases[] = {
      {"syntax", {"schema.sql", "bad-syntax.sql"}},
      {"reference", {"schema.sql", "bad-reference.sql"}},
      {"missing file", {"schema.sql", "absent.sql"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, so that no case depends on what the one before left.
    Write(dir.File("out.mdb"), "previous contents");
    const int before = FilesIn(dir.Path());
    std::vector<std::string> args{dir.File("out.mdb")};
    for (const auto& s : c.sources) args.push_back(dir.File(s));
    EXPECT_EQ(RunMkdb(args), 1);
    EXPECT_EQ(Read(dir.File("out.mdb")), "previous contents");
    EXPECT_EQ(FilesIn(dir.Path()), before);
  }
}

// Status 2 tells a wrong call from a failed build, which gives 1.
TEST(Mkdb, UsageErrorWithoutSources) { EXPECT_EQ(RunMkdb({"only-output.mdb"}), 2); }

}  // namespace
