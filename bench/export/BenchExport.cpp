// Speed of the job exports against the walk of the same job version through
// a record-set visitor that does nothing: for each format, the largest
// sample job version that the format exports is exported kRuns times and
// walked kRuns times. Prints each ratio (export / walk) as its last lines;
// the goal is at most 3.
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/SetJobVersion.h"
#include "database/SetVisitor.h"
#include "database/ZQDatabase.h"
#include "export/ZQExportJob.h"
#include "jobmodel/ZQJobInfo.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 50;

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_export: %s\n", what.c_str());
  std::exit(1);
}

// The sample job versions, most circuits first.
std::vector<std::pair<int, int>> VersionsBySize(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) Fail("cannot open " + path);
  const char* sql =
      "SELECT v.JobID, v.VersionNo, "
      "(SELECT COUNT(*) FROM InputCircuits i WHERE i.JobID = v.JobID AND i.VersionNo = v.VersionNo) + "
      "(SELECT COUNT(*) FROM OutputCircuits o WHERE o.JobID = v.JobID AND o.VersionNo = v.VersionNo) AS n "
      "FROM JobVersions v WHERE v.JobID > 0 ORDER BY n DESC, v.JobID, v.VersionNo";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) Fail(sqlite3_errmsg(db));
  std::vector<std::pair<int, int>> versions;
  while (sqlite3_step(st) == SQLITE_ROW) versions.emplace_back(sqlite3_column_int(st, 0), sqlite3_column_int(st, 1));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return versions;
}

void Walk(int jobID, int versionNo) {
  CSetJobVersion version;
  if (!version.OpenVersion(static_cast<int16_t>(jobID), static_cast<int16_t>(versionNo))) Fail("no version");
  CSetVisitor visitor;
  version.Accept(visitor);
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / ("zqbench-export-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string dbPath = (dir / "razodozudezi.mdb").string();
  fs::copy_file(std::string(ZQ_DATA_DIR) + "/razodozudezi.mdb", dbPath);
  const std::string out = (dir / "export.out").string();

  struct SFormat {
    const char* name;
    EZQExportFormat format;
    double ratio;
  } formats[] = {{"xml1", EZQExportFormat::Xml1, 0}, {"xml2", EZQExportFormat::Xml2, 0},
                 {"json", EZQExportFormat::Json, 0}};
  {
    CZQDatabase db;
    db.Open(dbPath, true);
    theApp.SetDatabase(&db);
    const auto versions = VersionsBySize(dbPath);
    for (SFormat& f : formats) {
      std::pair<int, int> chosen{-1, -1};
      for (const auto& v : versions) {
        CZQJobInfo info(static_cast<int16_t>(v.first), static_cast<int16_t>(v.second), &db);
        CZQJobInfoContext context(info);
        theApp.SetJobContext(&context);
        try {
          ZQExportJobVersion(static_cast<int16_t>(v.first), static_cast<int16_t>(v.second), f.format, out, &db);
          chosen = v;
          theApp.SetJobContext(nullptr);
          break;
        } catch (const CZQError& e) {
          theApp.SetJobContext(nullptr);
          std::printf("%s: Job%d-%02d not exported: %s\n", f.name, v.first, v.second, e.GetErrorMessage().c_str());
        }
      }
      if (chosen.first < 0) Fail(std::string("no sample version exports as ") + f.name);
      // The export command exports the job open in the application.
      CZQJobInfo info(static_cast<int16_t>(chosen.first), static_cast<int16_t>(chosen.second), &db);
      CZQJobInfoContext context(info);
      theApp.SetJobContext(&context);
      const double walk = Seconds([&] {
        for (int i = 0; i < kRuns; ++i) Walk(chosen.first, chosen.second);
      });
      const double exp = Seconds([&] {
        for (int i = 0; i < kRuns; ++i)
          ZQExportJobVersion(static_cast<int16_t>(chosen.first), static_cast<int16_t>(chosen.second), f.format, out,
                             &db);
      });
      theApp.SetJobContext(nullptr);
      f.ratio = exp / walk;
      std::printf("%s: Job%d-%02d x%d: export %.3f s, walk %.3f s\n", f.name, chosen.first, chosen.second, kRuns, exp,
                  walk);
    }
    theApp.SetDatabase(nullptr);
    db.Close();
  }
  fs::remove_all(dir);
  for (const SFormat& f : formats) std::printf("ratio %s export / walk: %.2f (goal: at most 3)\n", f.name, f.ratio);
  return 0;
}
