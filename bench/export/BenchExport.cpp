// Speed of the job exports against the walk of the same job version through
// a record-set visitor that does nothing: for each format, the largest
// sample job version that the format exports is exported kRuns times and
// walked kRuns times; each time is the best of kBatches such batches, the
// walk and the exports taking turns. The question about a version without a
// VersionGUID is answered Yes without being shown. The time of writing the
// exported bytes beside the target and renaming them in is printed as well.
//
// Every XML export starts the XML library's platform and ends it again (a
// writer lives for one export). That start-up is a fixed cost of the library,
// the same for a job of ten circuits as for one of ten thousand, so it is
// also timed alone, and the XML exports are timed a second time while the
// benchmark holds the platform itself: the library counts its
// initialisations, so each export's own start and end then only count, and
// everything else the export does runs as in the program.
//
// The last lines give, per format, the ratio export / walk in full and
// without the platform start-up (goal: at most 3).
//
//   bench_export [xml1|xml2|json ...]
#include <sqlite3.h>
#include <unistd.h>

#include <xercesc/util/PlatformUtils.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetVisitor.h"
#include "database/recordsets/ZQDatabase.h"
#include "export/ZQExportFile.h"
#include "export/ZQExportJob.h"
#include "database/recordsets/ZQJobInfo.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRuns = 50;
constexpr int kBatches = 5;

// Times batches of kRuns runs of each of `runs`, kBatches rounds, the runs
// taking turns within a round so that all of them see the same load of the
// machine; gives each one's best batch in seconds per run. `around` wraps a
// batch of one run (to hold a resource for the batch).
struct STimed {
  std::function<void()> run;
  std::function<void(const std::function<void()>&)> around;
};
std::vector<double> SecondsPerRun(const std::vector<STimed>& timed) {
  std::vector<double> best(timed.size(), 0);
  for (int batch = 0; batch < kBatches; ++batch) {
    for (size_t k = 0; k < timed.size(); ++k) {
      double t = 0;
      const auto batchOf = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRuns; ++i) timed[k].run();
        t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
      };
      if (timed[k].around)
        timed[k].around(batchOf);
      else
        batchOf();
      if (batch == 0 || t < best[k]) best[k] = t;
    }
  }
  return best;
}

// The user who answers Yes to the question about a version without a
// VersionGUID (sample versions have none); the benchmark times the export,
// not the question.
class CYesPrompt : public IZQPrompt {
public:
  int MessageBox(const std::string&, unsigned, int) override { return ZQ_IDYES; }
};

// The XML library's platform held by the benchmark.
class CHeldXmlPlatform {
public:
  CHeldXmlPlatform() { XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize("en_US"); }
  ~CHeldXmlPlatform() { XERCES_CPP_NAMESPACE::XMLPlatformUtils::Terminate(); }
  CHeldXmlPlatform(const CHeldXmlPlatform&) = delete;
  CHeldXmlPlatform& operator=(const CHeldXmlPlatform&) = delete;
};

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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Walk(int jobID, int versionNo) {
  CSetJobVersion version;
  if (!version.OpenVersion(static_cast<int16_t>(jobID), static_cast<int16_t>(versionNo))) Fail("no version");
  CSetVisitor visitor;
  version.Accept(visitor);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path dir = fs::temp_directory_path() / ("zqbench-export-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string dbPath = (dir / "razodozudezi.mdb").string();
  fs::copy_file(std::string(ZQ_DATA_DIR) + "/razodozudezi.mdb", dbPath);
  const std::string out = (dir / "export.out").string();
  CYesPrompt prompt;
  theApp.SetPrompt(&prompt);

  struct SFormat {
    const char* name;
    EZQExportFormat format;
    bool xml;
    bool run;
    double walk, exp, held, file;  // seconds per run
  } formats[] = {{"xml1", EZQExportFormat::Xml1, true, argc == 1, 0, 0, 0, 0},
                 {"xml2", EZQExportFormat::Xml2, true, argc == 1, 0, 0, 0, 0},
                 {"json", EZQExportFormat::Json, false, argc == 1, 0, 0, 0, 0}};
  for (int i = 1; i < argc; ++i) {
    SFormat* f = std::find_if(std::begin(formats), std::end(formats),
                              [&](const SFormat& g) { return std::string(argv[i]) == g.name; });
    if (f == std::end(formats)) Fail(std::string("usage: bench_export [xml1|xml2|json ...]"));
    f->run = true;
  }
  // The start and end of the XML library's platform alone.
  const double platform = SecondsPerRun({{[] {
                                             XERCES_CPP_NAMESPACE::XMLPlatformUtils::Initialize("en_US");
                                             XERCES_CPP_NAMESPACE::XMLPlatformUtils::Terminate();
                                           },
                                           nullptr}})[0];
  {
    CZQDatabase db;
    db.Open(dbPath, true);
    theApp.SetDatabase(&db);
    const auto versions = VersionsBySize(dbPath);
    for (SFormat& f : formats) {
      if (!f.run) continue;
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
      const auto exportOnce = [&] {
        ZQExportJobVersion(static_cast<int16_t>(chosen.first), static_cast<int16_t>(chosen.second), f.format, out,
                           &db);
      };
      // Of the export: writing its file beside the target and renaming it in.
      const std::string bytes = ReadFile(out);
      std::vector<STimed> timed = {
          {[&] { Walk(chosen.first, chosen.second); }, nullptr},
          {exportOnce, nullptr},
          {[&] { ZQWriteExportFile(out, bytes, 10); }, nullptr},
      };
      if (f.xml)
        timed.push_back({exportOnce, [](const std::function<void()>& batch) {
                           CHeldXmlPlatform held;
                           batch();
                         }});
      const std::vector<double> t = SecondsPerRun(timed);
      theApp.SetJobContext(nullptr);
      f.walk = t[0];
      f.exp = t[1];
      f.file = t[2];
      f.held = f.xml ? t[3] : f.exp;
      std::printf("%s: Job%d-%02d, ms per run (best of %d x %d): walk %.3f, export %.3f, export without the "
                  "platform start-up %.3f, of which writing the file (%zu bytes) %.3f\n",
                  f.name, chosen.first, chosen.second, kBatches, kRuns, f.walk * 1e3, f.exp * 1e3, f.held * 1e3,
                  bytes.size(), f.file * 1e3);
    }
    theApp.SetDatabase(nullptr);
    db.Close();
  }
  theApp.SetPrompt(nullptr);
  fs::remove_all(dir);
  std::printf("XML platform start-up and end, once per XML export: %.3f ms\n", platform * 1e3);
  for (const SFormat& f : formats) {
    if (!f.run) continue;
    std::printf("ratio %s export / walk: %.2f in full, %.2f without the platform start-up (goal: at most 3)\n",
                f.name, f.exp / f.walk, f.held / f.walk);
  }
  return 0;
}
