// Speed of the job data: building the whole structure set of the largest
// sample job version and writing its C-source file, against reading the
// same rows with plain SQLite queries: the version's rows of every job table
// and the reference rows the build reads besides. Prints the build time, the
// share of it spent inside SQLite, the ratio to reading the version's rows
// alone, and the ratio build / plain reading of the same rows (goal: at most
// 3) as its last line. Both sides report the median of their runs, so their
// first runs on a cold cache (file pages, prepared statements) count for
// nothing; an argument sets the number of runs (default 15). A second argument
// names a file that receives the C-source text of the last run, to check
// that a change to the build leaves its output as it was.
#include <sqlite3.h>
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
#include "core/ZQDumpFile.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/maintenance/ZQJobTables.h"
#include "jobmodel/ZQJobData.h"
#include "database/recordsets/ZQJobInfo.h"
#include "products/ZQProductLimits.h"
#include "jobmodel/ZQWarningsList.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDefaultRepeats = 15;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Time spent inside SQLite statements, summed by the profile trace.
unsigned long long g_sqliteNanos = 0;
// Takes what the plain reading reads, so that no read is left out.
volatile long long g_sink = 0;

// Collects the C-source text without a file.
class CNullDump : public CZQDumpFile {
public:
  void Write(const char* text, size_t length) override {
    m_bytes += length;
    if (m_keep) m_text.append(text, length);
  }
  size_t m_bytes = 0;
  bool m_keep = false;
  std::string m_text;
};

// Accepts warnings, stops at errors, prints nothing.
class CQuietWarnings : public IZQWarningsPrompt {
public:
  int ShowWarnings(const CZQWarningsListModel& model) override { return model.CanContinue() ? ZQ_IDOK : ZQ_IDCANCEL; }
};

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRepeats;
  const char* textFile = argc > 2 ? argv[2] : nullptr;
  char pattern[] = "/tmp/zqbenchjobXXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path dir = pattern;
  const fs::path db = dir / kZQJobDbName;
  fs::copy_file(fs::path(ZQ_DATA_DIR) / kZQJobDbName, db);

  int result = 0;
  {
    CZQDatabase main;
    main.Open(db.string());
    theApp.SetDatabase(&main);
    // The plain queries run on a connection of their own to the same file.
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(db.string().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return 1;

    // The largest sample version of a product with a structure set.
    int16_t job = 0, version = 0;
    {
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(raw,
                         "SELECT v.JobID, v.VersionNo, (SELECT COUNT(*) FROM InputCircuits i WHERE i.JobID = v.JobID "
                         "AND i.VersionNo = v.VersionNo) + (SELECT COUNT(*) FROM OutputCircuits o WHERE o.JobID = "
                         "v.JobID AND o.VersionNo = v.VersionNo) AS n FROM JobVersions v JOIN Jobs j ON j.JobID = "
                         "v.JobID WHERE j.ProductType IN (5, 6) AND v.JobID > 0 ORDER BY n DESC LIMIT 1",
                         -1, &st, nullptr);
      if (sqlite3_step(st) == SQLITE_ROW) {
        job = static_cast<int16_t>(sqlite3_column_int(st, 0));
        version = static_cast<int16_t>(sqlite3_column_int(st, 1));
      }
      sqlite3_finalize(st);
    }
    const int product = CZQJobData::GetProductType(job);
    const auto firmware = static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(product));
    const uint8_t systemType = CZQJobData::GetSystemType(job, version);
    CZQJobInfo info(job, version);
    CZQJobInfoContext context(info);
    theApp.SetJobContext(&context);

    main.SetStatementTimeCounter(&g_sqliteNanos);
    std::vector<double> builds, buildOnlys, shares;
    size_t structs = 0, bytes = 0;
    for (int i = 0; i < repeats; ++i) {
      CZQJobData data;
      CQuietWarnings quiet;
      data.SetWarningsPrompt(&quiet);
      g_sqliteNanos = 0;
      CNullDump dump;
      dump.m_keep = textFile && i + 1 == repeats;
      double b = 0;
      const double t = Seconds([&] {
        b = Seconds([&] {
          if (!data.BuildStructs(job, version, firmware, systemType, ZQ_WARN_VALIDATE, false)) std::exit(2);
        });
        data.WriteCFile(dump, job, version, firmware, false, 4, 1, 2, "DATE");
      });
      builds.push_back(t);
      buildOnlys.push_back(b);
      shares.push_back(g_sqliteNanos / 1e9 / t);
      structs = data.GetStructList().size();
      bytes = dump.m_bytes;
      if (dump.m_keep) {
        FILE* out = std::fopen(textFile, "wb");
        if (!out || std::fwrite(dump.m_text.data(), 1, dump.m_text.size(), out) != dump.m_text.size()) return 1;
        std::fclose(out);
      }
    }
    main.SetStatementTimeCounter(nullptr);
    const double build = Median(builds);
    const double buildOnly = Median(buildOnlys);
    const double sqliteShare = Median(shares);

    // The same version's rows read with plain queries.
    auto readAll = [&](const std::string& sql, int binds) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return;
      if (binds > 0) sqlite3_bind_int(st, 1, job);
      if (binds > 1) sqlite3_bind_int(st, 2, version);
      // Each value as what it is stored as, like the record sets read it.
      long long sum = 0;
      while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
          switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: sum += sqlite3_column_int64(st, c); break;
            case SQLITE_FLOAT: sum += static_cast<long long>(sqlite3_column_double(st, c)); break;
            case SQLITE_NULL: break;
            default: sum += sqlite3_column_bytes(st, c) + (sqlite3_column_text(st, c) ? 1 : 0); break;
          }
        }
      }
      g_sink = g_sink + sum;
      sqlite3_finalize(st);
    };
    auto readVersion = [&] {
      for (const SZQJobTable& t : ZQJobTables()) {
        const bool jobs = std::string(t.m_pszName) == "Jobs";
        readAll(std::string("SELECT * FROM [") + t.m_pszName + "] WHERE JobID = ?1" + (jobs ? "" : " AND VersionNo = ?2"),
                jobs ? 1 : 2);
      }
    };
    // The reference rows the build reads besides (as its statements show):
    // the small reference tables whole, and the sensitivity levels of the
    // version's parameter set without drift compensation.
    auto readReference = [&] {
      for (const char* t : {"SYSFrameTypes", "SYSCktLevels", "SYSLoopTypes", "SYSIOAdderTypes", "SYSDevTypes",
                            "SYSProdIntervalTypes", "SYSProcTypes", "SYSSwitchTypes", "SYSCPUTypes"})
        readAll(std::string("SELECT * FROM [") + t + "]", 0);
      readAll("SELECT * FROM SYSDevLevels WHERE DevParamType = (SELECT DevParamType FROM Options WHERE JobID = ?1 "
              "AND VersionNo = ?2) AND DriftEnabled = 0",
              2);
    };
    std::vector<double> plains, withReference;
    for (int i = 0; i < repeats; ++i) {
      plains.push_back(Seconds(readVersion));
      withReference.push_back(Seconds([&] {
        readVersion();
        readReference();
      }));
    }
    const double plain = Median(plains);
    const double plainReference = Median(withReference);
    theApp.SetJobContext(nullptr);
    theApp.SetDatabase(nullptr);
    sqlite3_close(raw);
    main.Close();

    std::printf("Job%d-%02d: %zu structures, C-source file of %zu bytes\n", job, version, structs, bytes);
    std::printf("build and C-source file: %.3f ms (build %.3f ms, C-source text %.3f ms)\n", build * 1e3,
                buildOnly * 1e3, (build - buildOnly) * 1e3);
    std::printf("share inside SQLite: %.0f %%\n", sqliteShare * 100);
    std::printf("plain SQLite reading of the version's rows: %.3f ms (ratio %.2f)\n", plain * 1e3, build / plain);
    std::printf("plain SQLite reading of the same rows (the version's and the reference rows the build reads): "
                "%.3f ms\n",
                plainReference * 1e3);
    std::printf("ratio build / plain reading of the same rows: %.2f (goal: at most 3)\n", build / plainReference);
  }
  fs::remove_all(dir);
  return result;
}
