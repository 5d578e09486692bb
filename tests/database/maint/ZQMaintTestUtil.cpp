/*
 * Turns SQLite files into sorted or keyed text, so that a test can compare two states of a
 * database with a plain ==, and runs code under restrictions in a forked child. Each reading
 * function opens its own connection and closes it on return. The two restricting functions change
 * the whole process and nothing here undoes them, so they belong inside the body given to the
 * child runner. Progress windows write into a log that the test owns and that must outlive them.
 */
#include "tests/database/maint/ZQMaintTestUtil.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/ZQConfigApp.h"
#include "database/maintenance/ZQJobTables.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// With from = 2 the row {7, 1, A, B} becomes "A|B"; a row with no column at or after from gives an
// empty text.
std::string Join(const std::vector<std::string>& row, size_t from = 0) {
  std::string text;
  for (size_t i = from; i < row.size(); ++i) {
    if (i > from) text += "|";
    text += row[i];
  }
  return text;
}

std::vector<std::string> TableNames(CZQSqliteDb& db) {
  std::vector<std::string> names;
  for (const auto& row : db.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
    names.push_back(row[0]);
  return names;
}

}  // namespace

std::vector<std::string> ZQTableRows(const std::string& dbPath, const std::string& table, int jobID, int versionNo) {
  CZQSqliteDb db(dbPath, true);
  std::vector<std::string> rows;
  // The default job number selects the whole table, key columns included; versionNo is then
  // ignored.
  if (jobID == -32768) {
    for (const auto& row : db.Rows("SELECT * FROM [" + table + "]")) rows.push_back(Join(row));
  } else {
    // The key columns come first in every job table.
    for (const auto& row :
         db.Rows("SELECT * FROM [" + table + "] WHERE JobID = ?1 AND VersionNo = ?2",
                 {static_cast<long long>(jobID), static_cast<long long>(versionNo)}))
      rows.push_back(Join(row, 2));
  }
  // A SELECT without ORDER BY promises no order, so sorting makes results comparable. Duplicate
  // rows stay and count.
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::map<std::string, std::vector<std::string>> ZQVersionRows(const std::string& dbPath, int jobID, int versionNo) {
  std::map<std::string, std::vector<std::string>> rows;
  // A table without rows still gets an entry, so the maps of two versions have the same keys.
  for (const SZQJobTable& table : ZQJobTables())
    rows[table.m_pszName] = ZQTableRows(dbPath, table.m_pszName, jobID, versionNo);
  return rows;
}

std::map<std::string, std::vector<std::string>> ZQDatabaseRows(const std::string& dbPath) {
  std::map<std::string, std::vector<std::string>> rows;
  std::vector<std::string> names;
  {
    // The block ends this connection before ZQTableRows opens one of its own for each table.
    CZQSqliteDb db(dbPath, true);
    names = TableNames(db);
  }
  for (const std::string& name : names) rows[name] = ZQTableRows(dbPath, name);
  return rows;
}

std::set<std::pair<int, int>> ZQVersions(const std::string& dbPath) {
  CZQSqliteDb db(dbPath, true);
  std::set<std::pair<int, int>> versions;
  for (const auto& row : db.Rows("SELECT JobID, VersionNo FROM JobVersions"))
    versions.emplace(std::stoi(row[0]), std::stoi(row[1]));
  return versions;
}

std::set<int> ZQJobs(const std::string& dbPath) {
  CZQSqliteDb db(dbPath, true);
  std::set<int> jobs;
  for (const auto& row : db.Rows("SELECT JobID FROM Jobs")) jobs.insert(std::stoi(row[0]));
  return jobs;
}

std::string ZQIntegrity(const std::string& dbPath) {
  CZQSqliteDb db(dbPath, true);
  std::string found;
  // A sound file gives the single row "ok", hence the text "ok;"; otherwise the problems are
  // returned, each ended by a semicolon.
  for (const auto& row : db.Rows("PRAGMA integrity_check")) found += Join(row) + ";";
  if (found != "ok;") return found;
  // The integrity check does not cover foreign keys. The first column here names the table that
  // holds the broken row.
  const auto broken = db.Rows("PRAGMA foreign_key_check");
  if (!broken.empty()) return "foreign key broken in " + broken[0][0];
  return "ok";
}

long long ZQQueryInt(const std::string& dbPath, const std::string& sql) {
  CZQSqliteDb db(dbPath, true);
  return db.Int(sql);
}

std::vector<std::string> ZQQueryRows(const std::string& dbPath, const std::string& sql) {
  CZQSqliteDb db(dbPath, true);
  std::vector<std::string> rows;
  for (const auto& row : db.Rows(sql)) rows.push_back(Join(row));
  return rows;
}

int ZQRunInChild(const std::function<int()>& body) {
  // Output still buffered at the fork would be copied into the child and written twice.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int code = 99;
    try {
      code = body();
    } catch (...) {
      // An exception must not leave this block, or the child would go on running the parent's
      // tests.
      code = 98;
    }
    std::fflush(nullptr);
    // Skips the exit handlers and static destructors inherited from the parent; it flushes no
    // streams either, hence the flush before it.
    _exit(code);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  // Only the low eight bits survive: a body that returns 256 reads as 0.
  return WEXITSTATUS(status);
}

bool ZQDropFileOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  // Version 3 of the capability interface spreads the bits over two 32-bit words.
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    // Capability 1 is bit 1 of word 0. Clearing the permitted bit as well keeps the process from
    // raising the capability again.
    data[cap / 32].effective &= ~(1u << (cap % 32));
    data[cap / 32].permitted &= ~(1u << (cap % 32));
  }
  return syscall(SYS_capset, &header, data) == 0;
}

void ZQLimitFileSize(long bytes) {
  signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
  // The hard limit falls with the soft one, so an unprivileged process cannot raise it again.
  rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  setrlimit(RLIMIT_FSIZE, &limit);
}

namespace {

class CTestProgress : public IZQProgressWindow {
public:
  explicit CTestProgress(SZQProgressLog& log) : m_log(log) {}
  void Start(const std::string& text, int, int, int, bool) override { m_log.texts.push_back(text); }
  void SetText(const std::string& text) override { m_log.texts.push_back(text); }
  void SetPos(int) override {}
  void StepIt(int) override {}
  bool PumpAndCheckCancel() override {
    ++m_log.checks;
    // With cancelAt = 3 the first two checks answer false, the third and later ones true. The
    // count lives in the log, so it runs on across windows.
    return m_log.cancelAt > 0 && m_log.checks >= m_log.cancelAt;
  }

private:
  SZQProgressLog& m_log;
};

}  // namespace

std::unique_ptr<IZQProgressWindow> CZQTestWindows::CreateProgress(wxWindow*) {
  return std::make_unique<CTestProgress>(m_log);
}

wxWindow* CZQTestWindows::Parent() {
  // Only the address matters: it gives a parent that is not null.
  static int window;
  return reinterpret_cast<wxWindow*>(&window);
}

CZQTraceCapture::CZQTraceCapture() {
  static int serial = 0;
  // The process number and the serial keep captures apart, both between test processes and within
  // one.
  m_path = std::string(std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "/tmp") + "/maint-trace-" +
           std::to_string(getpid()) + "-" + std::to_string(++serial) + ".log";
  theApp.OpenTraceFile(m_path);
}

CZQTraceCapture::~CZQTraceCapture() {
  theApp.OpenTraceLog(false);
  unlink(m_path.c_str());
}

std::string CZQTraceCapture::Text() const {
  std::ifstream in(m_path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int CZQTraceCapture::Count(const std::string& part) const {
  const std::string text = Text();
  int count = 0;
  // Matches do not overlap: "aa" is found twice in "aaaa". The part must not be empty, since the
  // search advances by its length.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}
