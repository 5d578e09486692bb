// Times Send Job and Get Job of sample job 1 and of the job at the product's
// limits against the simulated panel on a pseudo-terminal (no baud pacing:
// the time is the program's and the protocol's, not the wire's). A get is
// timed in its three parts: the tables read over the line, their rows
// written into the new version, and the check of the written version (a
// build). The panel's statistics show what the line carried: cycles (polls
// and queries), block requests and reply time-outs. The last line gives the
// ratio of the write to the read at the limit (goal: at most 1).
//
//   bench_getjob [--job1-only] [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/support/ZQBenchPanel.h"
#include "bench/support/ZQBenchPrompt.h"
#include "bench/support/ZQBenchRun.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQJobTransfer.h"
#include "tests/support/ZQScaleJob.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class CBenchWarnings : public IZQWarningsPrompt {
public:
  int ShowWarnings(const CZQWarningsListModel&) override { return ZQ_IDOK; }
};

// The transfer source of the job data, noting when the tables are in.
class CTimedSource : public CZQJobDataTransfer {
public:
  using CZQJobDataTransfer::CZQJobDataTransfer;
  void OnReceived() override {
    received = Clock::now();
    CZQJobDataTransfer::OnReceived();
  }
  Clock::time_point received;
};

struct STimes {
  double send = 0, read = 0, write = 0, check = 0;
  CZQPanelSim::Stats sendStats, getStats;
};

CZQPanelSim::Stats Delta(const CZQPanelSim::Stats& a, const CZQPanelSim::Stats& b) {
  CZQPanelSim::Stats d;
  d.cycles = b.cycles - a.cycles;
  d.blockRequests = b.blockRequests - a.blockRequests;
  d.replyTimeouts = b.replyTimeouts - a.replyTimeouts;
  return d;
}

// One send and one get of the version in the database at `path`.
STimes SendAndGet(const std::string& path, int16_t job, int16_t version) {
  CZQBenchPanel panel(path, job, version);
  CZQPanelSim& sim = panel.sim;
  CZQLink& link = panel.link;

  STimes t;
  CBenchWarnings warnings;
  {
    CZQJobData data;
    data.SetWarningsPrompt(&warnings);
    CZQJobDataTransfer source(data);
    const CZQPanelSim::Stats before = sim.GetStats();
    const auto start = Clock::now();
    CZQJobTransfer::SendData(job, version, link, source);
    t.send = Since(start);
    t.sendStats = Delta(before, sim.GetStats());
  }
  {
    // As Get Job does it: a new version, the tables read into it, the
    // version checked by a build.
    CZQJobData data;
    data.SetWarningsPrompt(&warnings);
    CTimedSource source(data);
    const CZQPanelSim::Stats before = sim.GetStats();
    const int16_t got = panel.db.CreateJobVersion(job, 1, CZQGUID::Null(), "bench_getjob", "bench_getjob");
    const auto start = Clock::now();
    CZQJobTransfer::GetData(job, got, link, source);
    const auto written = Clock::now();
    t.getStats = Delta(before, sim.GetStats());
    data.CheckWrittenVersion(job, got, static_cast<uint32_t>(link.GetVersNo()));
    t.read = std::chrono::duration<double>(source.received - start).count();
    t.write = std::chrono::duration<double>(written - source.received).count();
    t.check = Since(written);
  }
  return t;
}

void Print(const char* name, const STimes& t) {
  std::printf("%-6s send %6.2f s (%d cycles, %d blocks, %d time-outs)\n", name, t.send, t.sendStats.cycles,
              t.sendStats.blockRequests, t.sendStats.replyTimeouts);
  std::printf("%-6s get  %6.2f s: read %.2f s (%d cycles, %d blocks, %d time-outs), write %.2f s, check %.2f s\n",
              name, t.read + t.write + t.check, t.read, t.getStats.cycles, t.getStats.blockRequests,
              t.getStats.replyTimeouts, t.write, t.check);
}

}  // namespace

int main(int argc, char** argv) {
  bool job1Only = false;
  int rounds = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--job1-only") == 0)
      job1Only = true;
    else
      rounds = std::max(1, std::atoi(argv[i]));
  }
  return ZQRunBench("bench_getjob", false, [&](const fs::path& dir, CZQBenchPrompt&) {
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    const std::string job1 = (dir / "job1.mdb").string();
    fs::copy_file(fs::path(ZQ_DATA_DIR) / "razodozudezi.mdb", job1);
    std::string limit;
    if (!job1Only) {
      limit = (dir / "limit.mdb").string();
      fs::copy_file(fs::path(ZQ_DATA_DIR) / "razodozudezi.mdb", limit);
      ZQGrowScaleJobFile(limit, kZQScaleLimit);
    }
    STimes last;
    for (int r = 0; r < rounds; ++r) {
      Print("job 1", SendAndGet(job1, 1, 1));
      if (!job1Only) Print("limit", last = SendAndGet(limit, kZQScaleJobID, kZQScaleVersionNo));
    }
    // The rows of a get are written in one transaction: at the limit the
    // write takes less time than the unpaced line takes to read the tables.
    if (!job1Only)
      std::printf("write / read at the limit: %.2f (goal: at most 1)\n", last.read > 0 ? last.write / last.read : 0.0);
  });
}
