// Times a Send Job of the largest sample job version (by the bytes its
// tables carry) to the simulated panel on a pseudo-terminal whose line is
// paced at 19200 baud, and the time the bytes on the line alone take at that
// speed. The last line gives the ratio (goal: at most 1.5).
//
//   bench_send [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/ZQBenchPanel.h"
#include "bench/support/ZQBenchPrompt.h"
#include "bench/support/ZQBenchRun.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQRecordset.h"
#include "database/recordsets/SetJobVersion.h"
#include "jobmodel/ZQJobData.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQJobTransfer.h"
#include "tests/support/ZQPanelSim.h"
#include "tests/support/ZQPanelSimJob.h"

namespace {

constexpr int kBaud = 19200;

struct SVersion {
  int16_t job;
  int16_t version;
};

// The sample job versions of the products with a structure set.
std::vector<SVersion> SampleVersions(const std::string& dbPath) {
  std::vector<SVersion> versions;
  CZQDatabase db;
  db.Open(dbPath);
  theApp.SetDatabase(&db);
  {
    CSetJobVersion rows;
    rows.m_strFilter = "JobId > 0";
    rows.m_strSort = "JobId, VersionNo";
    if (rows.OpenFiltered()) {
      for (; !rows.IsEOF(); rows.MoveNext()) {
        const int product = CZQJobData::GetProductType(rows.m_JobID);
        if (CZQJobData::HasStructureSet(product)) versions.push_back({rows.m_JobID, rows.m_VersionNo});
      }
    }
  }
  theApp.SetDatabase(nullptr);
  db.Close();
  return versions;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  namespace fs = std::filesystem;
  return ZQRunBench("bench_send", false, [&](const fs::path& dir, CZQBenchPrompt&) {
    // A private copy of the generated job database.
    const fs::path dbPath = dir / "razodozudezi.mdb";
    fs::copy_file(fs::path(ZQ_DATA_DIR) / "razodozudezi.mdb", dbPath);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));

    // The largest version: the most bytes in its tables.
    SVersion largest{0, 0};
    long long most = -1;
    for (const SVersion& v : SampleVersions(dbPath.string())) {
      CZQPanelSim probe;
      const ZQPanelSimJobInfo info = ZQLoadPanelForJob(probe, dbPath.string(), v.job, v.version);
      if (info.bytes > most) {
        most = info.bytes;
        largest = v;
      }
    }
    if (most < 0) throw CZQError(201, "[JobVersions]", "");
    std::printf("job %d, version %d: %lld bytes of tables\n", largest.job, largest.version, most);

    ZQPanelSimOptions options;
    options.wireBaud = kBaud;
    CZQBenchPanel panel(dbPath.string(), largest.job, largest.version, options);

    double total = 0, wire = 0;
    for (int r = 0; r < rounds; ++r) {
      CZQJobData data;
      CZQJobDataTransfer source(data);
      const uint64_t bytesBefore = panel.sim.GetStats().wireBytes;
      const auto start = std::chrono::steady_clock::now();
      CZQJobTransfer::SendData(largest.job, largest.version, panel.link, source);
      const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const double wireSecs = static_cast<double>(panel.sim.GetStats().wireBytes - bytesBefore) * 10.0 / kBaud;
      std::printf("round %d: send %.2f s, bytes on the line %.2f s\n", r + 1, secs, wireSecs);
      total += secs;
      wire += wireSecs;
    }
    std::printf("send: %.2f s\n", total / rounds);
    std::printf("bytes alone at %d baud: %.2f s\n", kBaud, wire / rounds);
    std::printf("ratio send / line: %.2f\n", wire > 0 ? total / wire : 0.0);
  });
}
