// zq_mkdb: builds a job database file from SQL source files.
//
//   zq_mkdb OUTPUT SOURCE.sql...
//
// The sources run in the given order inside one transaction on a new file
// beside OUTPUT; the file must then pass SQLite's integrity and foreign-key
// checks. Only a complete, checked file is renamed over OUTPUT, so a failed
// build never leaves a partial database behind.
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CBuildError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One SQLite connection, closed on scope exit.
class CConnection {
public:
  explicit CConnection(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
      sqlite3_close(m_db);
      throw CBuildError("cannot create " + path + ": " + msg);
    }
  }
  ~CConnection() { sqlite3_close(m_db); }
  CConnection(const CConnection&) = delete;
  CConnection& operator=(const CConnection&) = delete;

  void Exec(const std::string& sql, const std::string& what) {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : sqlite3_errmsg(m_db);
      sqlite3_free(err);
      throw CBuildError(what + ": " + msg);
    }
  }

  // Runs a checking statement; every row it returns is a finding.
  std::vector<std::string> Rows(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      throw CBuildError(sql + ": " + sqlite3_errmsg(m_db));
    std::vector<std::string> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        if (i) row += " | ";
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw CBuildError(sql + ": " + sqlite3_errmsg(m_db));
    return rows;
  }

private:
  sqlite3* m_db = nullptr;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw CBuildError("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A temporary file beside the target, removed unless it was renamed.
class CTempBeside {
public:
  explicit CTempBeside(const std::string& target) : m_path(target + ".build-XXXXXX") {
    int fd = mkstemp(m_path.data());
    if (fd < 0) throw CBuildError("cannot create a file beside " + target + ": " + std::strerror(errno));
    close(fd);
    // SQLite makes its own file; an empty one is fine to open.
  }
  ~CTempBeside() {
    if (!m_kept) {
      std::remove(m_path.c_str());
      std::remove((m_path + "-journal").c_str());
    }
  }
  const std::string& Path() const { return m_path; }
  void RenameTo(const std::string& target) {
    int fd = open(m_path.c_str(), O_RDONLY);
    if (fd >= 0) {
      fsync(fd);
      // mkstemp made the file private; the database is ordinary build output.
      mode_t mask = umask(0);
      umask(mask);
      fchmod(fd, 0666 & ~mask);
      close(fd);
    }
    if (std::rename(m_path.c_str(), target.c_str()) != 0)
      throw CBuildError("cannot rename to " + target + ": " + std::strerror(errno));
    m_kept = true;
  }

private:
  std::string m_path;
  bool m_kept = false;
};

void Build(const std::string& output, const std::vector<std::string>& sources) {
  CTempBeside temp(output);
  {
    CConnection db(temp.Path());
    db.Exec("PRAGMA journal_mode=DELETE; PRAGMA foreign_keys=ON;", "settings");
    db.Exec("BEGIN", "begin");
    for (const std::string& source : sources) db.Exec(ReadFile(source), source);
    db.Exec("COMMIT", "commit");

    std::vector<std::string> findings = db.Rows("PRAGMA foreign_key_check");
    if (!findings.empty()) throw CBuildError("foreign key check failed: " + findings.front());
    findings = db.Rows("PRAGMA integrity_check");
    if (findings.size() != 1 || findings.front() != "ok")
      throw CBuildError("integrity check failed: " + (findings.empty() ? std::string("?") : findings.front()));
  }
  temp.RenameTo(output);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT SOURCE.sql...\n", argv[0]);
    return 2;
  }
  try {
    Build(argv[1], std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zq_mkdb: %s\n", e.what());
    return 1;
  }
  return 0;
}
