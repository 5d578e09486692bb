// Speed of the job database maintenance against plain SQLite statements on
// the same files:
//   - copying the largest sample job version through
//     CZQDatabase::CopyJobData, and through one INSERT ... SELECT per job
//     table in one transaction per copy;
//   - compacting a database of about 50 MB through CZQDatabase::Compact, and
//     through VACUUM INTO a new file, written out and renamed over the
//     database.
// The two sides run in interleaved pairs on the same data, so that what the
// machine does meanwhile weighs on both alike. Which side goes first
// alternates; two pairs in a row (one of each order) make a round, whose
// ratio (ours / plain) is free of the order's effect. The median ratio of the
// rounds is printed as the last lines.
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQGUID.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQJobTables.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCopyRounds = 21;
constexpr int kCopiesPerSide = 3;  // copies of each side in one pair
constexpr int kCopies = kCopyRounds * 2 * kCopiesPerSide;
constexpr long kCompactBytes = 50L * 1024 * 1024;
constexpr int kCompactRounds = 15;

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs `a` and `b` once each, `a` first in even pairs; returns {seconds of
// a, seconds of b}.
std::pair<double, double> Pair(int pair, const std::function<void()>& a, const std::function<void()>& b) {
  double ta = 0, tb = 0;
  if (pair % 2 == 0) {
    ta = Seconds(a);
    tb = Seconds(b);
  } else {
    tb = Seconds(b);
    ta = Seconds(a);
  }
  return {ta, tb};
}

// The ratio of a round: the two pairs' seconds of a over those of b.
struct CRounds {
  double a = 0, b = 0;  // totals
  std::vector<double> ratios;
  double roundA = 0, roundB = 0;
  void Add(int pair, std::pair<double, double> t) {
    a += t.first;
    b += t.second;
    roundA += t.first;
    roundB += t.second;
    if (pair % 2 == 0) return;
    ratios.push_back(roundA / roundB);
    roundA = roundB = 0;
  }
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_maintenance: %s\n", what.c_str());
  std::exit(1);
}

// Writes the file's data out, so that the next step does not pay for it.
void SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("cannot open " + path);
  ::fsync(fd);
  ::close(fd);
}

class CRaw {
public:
  explicit CRaw(const std::string& path) {
    if (sqlite3_open(path.c_str(), &m_db) != SQLITE_OK) Fail("cannot open " + path);
    Exec("PRAGMA foreign_keys = ON");
  }
  ~CRaw() { sqlite3_close(m_db); }
  void Exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) Fail(sql + ": " + (err ? err : "?"));
  }
  long long Int(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(sql);
    long long v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return v;
  }
  std::vector<std::string> Columns(const std::string& table) {
    std::vector<std::string> cols;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(m_db, ("SELECT name FROM pragma_table_info('" + table + "')").c_str(), -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
      const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      if (name != "JobID" && name != "VersionNo") cols.push_back("[" + name + "]");
    }
    sqlite3_finalize(st);
    return cols;
  }
  sqlite3* Get() { return m_db; }

private:
  sqlite3* m_db = nullptr;
};

// The plain copy: one INSERT ... SELECT per job table, prepared once.
class CPlainCopy {
public:
  explicit CPlainCopy(CRaw& db) : m_db(db) {
    for (const SZQJobTable& t : ZQJobTables()) {
      std::string cols;
      for (const std::string& c : db.Columns(t.m_pszName)) cols += ", " + c;
      const std::string sql = std::string("INSERT INTO [") + t.m_pszName + "] ([JobID], [VersionNo]" + cols +
                              ") SELECT ?1, ?2" + cols + " FROM [" + t.m_pszName +
                              "] WHERE [JobID] = ?3 AND [VersionNo] = ?4";
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db.Get(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail(sql);
      m_statements.push_back(st);
    }
  }
  ~CPlainCopy() {
    for (sqlite3_stmt* st : m_statements) sqlite3_finalize(st);
  }
  // One transaction per copy unless the caller holds one.
  void Copy(int tj, int tv, int sj, int sv, bool ownTransaction = true) {
    if (ownTransaction) m_db.Exec("BEGIN");
    for (sqlite3_stmt* st : m_statements) {
      sqlite3_bind_int(st, 1, tj);
      sqlite3_bind_int(st, 2, tv);
      sqlite3_bind_int(st, 3, sj);
      sqlite3_bind_int(st, 4, sv);
      if (sqlite3_step(st) != SQLITE_DONE) Fail("plain copy");
      sqlite3_reset(st);
    }
    if (ownTransaction) m_db.Exec("COMMIT");
  }

private:
  CRaw& m_db;
  std::vector<sqlite3_stmt*> m_statements;
};

// The sample version with the most rows in the job tables.
std::pair<int, int> LargestVersion(CRaw& db, long long& rows) {
  std::pair<int, int> best{0, 0};
  rows = -1;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db.Get(), "SELECT JobID, VersionNo FROM JobVersions WHERE JobID > 0", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) {
    const int j = sqlite3_column_int(st, 0), v = sqlite3_column_int(st, 1);
    long long n = 0;
    for (const SZQJobTable& t : ZQJobTables())
      n += db.Int(std::string("SELECT count(*) FROM [") + t.m_pszName + "] WHERE JobID = " + std::to_string(j) +
                  " AND VersionNo = " + std::to_string(v));
    if (n > rows) {
      rows = n;
      best = {j, v};
    }
  }
  sqlite3_finalize(st);
  return best;
}

void AddVersions(CRaw& db, int job, int first, int count) {
  db.Exec("BEGIN");
  for (int v = first; v < first + count; ++v)
    db.Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (" + std::to_string(job) + ", " +
            std::to_string(v) + ", 'bench')");
  db.Exec("COMMIT");
}

long FileSize(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return static_cast<long>(st.st_size);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("zqbench-maint-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string dbPath = (dir / "razodozudezi.mdb").string();
  fs::copy_file(std::string(ZQ_DATA_DIR) + "/razodozudezi.mdb", dbPath);

  // ---- copies of the largest sample version ----
  long long rows = 0;
  std::pair<int, int> source;
  {
    CRaw raw(dbPath);
    source = LargestVersion(raw, rows);
    // Target versions of a job of their own.
    raw.Exec("INSERT INTO Jobs (JobID, Description) VALUES (100, 'ours'), (101, 'plain')");
    AddVersions(raw, 100, 1, kCopies);
    AddVersions(raw, 101, 1, kCopies);
  }
  std::printf("largest sample version: Job%d-%02d, %lld rows in the job tables\n", source.first, source.second,
              rows);

  CRounds copies;
  {
    CZQDatabase db;
    db.Open(dbPath);
    theApp.SetDatabase(&db);
    CRaw raw(dbPath);
    CPlainCopy plainCopy(raw);
    // The disk's syncs at each commit are the same on both sides and vary
    // with what else writes to the disk: left out, so that the ratio weighs
    // the work of each side.
    db.GetDaoDatabase().Execute("PRAGMA synchronous = OFF");
    raw.Exec("PRAGMA synchronous = OFF");
    for (int pair = 0; pair < 2 * kCopyRounds; ++pair) {
      const int first = pair * kCopiesPerSide + 1;
      copies.Add(pair, Pair(
                           pair,
                           [&] {
                             for (int v = first; v < first + kCopiesPerSide; ++v)
                               db.CopyJobData(100, static_cast<int16_t>(v), static_cast<int16_t>(source.first),
                                              static_cast<int16_t>(source.second), nullptr, false);
                           },
                           [&] {
                             for (int v = first; v < first + kCopiesPerSide; ++v)
                               plainCopy.Copy(101, v, source.first, source.second);
                           }));
    }
    theApp.SetDatabase(nullptr);
  }
  std::printf("copy x%d in %d rounds: CopyJobData %.3f s, INSERT ... SELECT %.3f s\n", kCopies, kCopyRounds,
              copies.a, copies.b);

  // ---- compaction of a database of about 50 MB ----
  {
    CRaw raw(dbPath);
    raw.Exec("PRAGMA foreign_keys = OFF");
    CPlainCopy copier(raw);
    int version = kCopies;
    while (FileSize(dbPath) < kCompactBytes) {
      AddVersions(raw, 100, version + 1, 50);
      raw.Exec("BEGIN");
      for (int i = 1; i <= 50; ++i) copier.Copy(100, version + i, source.first, source.second, false);
      raw.Exec("COMMIT");
      version += 50;
    }
    // Free pages for the compaction to squeeze out: every fourth version goes.
    raw.Exec("PRAGMA foreign_keys = ON");
    raw.Exec("DELETE FROM JobVersions WHERE JobID = 100 AND VersionNo % 4 = 0");
  }
  const std::string oursPath = (dir / "ours.mdb").string();
  const std::string plainPath = (dir / "plain.mdb").string();
  const std::string temp = (dir / "plain.tmp").string();
  std::printf("database to compact: %.1f MB\n", FileSize(dbPath) / 1048576.0);

  // Each pair compacts two fresh copies of the same database.
  CRounds compactions;
  long oursSize = 0, plainSize = 0;
  for (int pair = 0; pair < 2 * kCompactRounds; ++pair) {
    fs::copy_file(dbPath, oursPath, fs::copy_options::overwrite_existing);
    fs::copy_file(dbPath, plainPath, fs::copy_options::overwrite_existing);
    SyncFile(oursPath);
    SyncFile(plainPath);
    CZQDatabase db;
    db.Open(oursPath);
    theApp.SetDatabase(&db);
    auto raw = std::make_unique<CRaw>(plainPath);
    compactions.Add(pair, Pair(
                              pair, [&] { db.Compact(); },
                              [&] {
                                raw->Exec("VACUUM INTO '" + temp + "'");
                                SyncFile(temp);  // as durable as ours before it replaces the file
                                raw.reset();
                                if (std::rename(temp.c_str(), plainPath.c_str()) != 0) Fail("rename");
                                raw = std::make_unique<CRaw>(plainPath);
                              }));
    theApp.SetDatabase(nullptr);
    oursSize = FileSize(oursPath);
    plainSize = FileSize(plainPath);
  }
  std::printf("compact x%d in %d rounds: Compact %.3f s (%.1f MB), VACUUM INTO + fsync + rename %.3f s (%.1f MB)\n",
              2 * kCompactRounds, kCompactRounds, compactions.a, oursSize / 1048576.0, compactions.b,
              plainSize / 1048576.0);

  fs::remove_all(dir);
  std::printf("copy ratio (CopyJobData / INSERT ... SELECT, median of %d rounds): %.2f\n", kCopyRounds,
              Median(copies.ratios));
  std::printf("compact ratio (Compact / VACUUM INTO + fsync + rename, median of %d rounds): %.2f\n", kCompactRounds,
              Median(compactions.ratios));
  return 0;
}
