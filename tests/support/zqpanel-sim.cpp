// zqpanel-sim: the simulated panel on a pseudo-terminal, for a trial of the
// program by hand (not installed):
//
//   zqpanel-sim [--password-mode N] --db FILE JOB VERSION
//
// Loads the panel with the tables of the job version as Send Job leaves them
// (a panel that holds the job), prints the path of the port to give the
// program as its serial port, and serves until SIGINT or SIGTERM. SIGUSR1,
// and the end, print what the panel holds: its configuration password record
// (code and mode), the records and requests the program sent, and the
// protocol violations seen. --password-mode sets the mode byte of the
// password record (default 255: no password handling; 1: a panel that takes
// a configuration password). Exit 0; 1 when the job cannot be loaded or a
// violation was seen; 2 for a bad command line.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <pthread.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "platform/dao/DaoException.h"
#include "tests/support/ZQPanelSim.h"
#include "tests/support/ZQPanelSimJob.h"
#include "tests/support/ZQToolArgs.h"
#include "tests/support/ZQToolExit.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zqpanel-sim [--password-mode N] --db FILE JOB VERSION\n");
  return 2;
}

constexpr uint8_t kPasswordCfg = 170;  // the password record of CPU 0: mode byte, code, mode

struct SArgs {
  std::string db;
  int16_t job = 0, version = 0;
  int passwordMode = 0xFF;
};

bool Parse(int argc, char** argv, SArgs& a) {
  int i = 1;
  for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
    const std::string opt = argv[i];
    if (opt == "--db" && i + 1 < argc) {
      a.db = argv[++i];
    } else if (opt == "--password-mode" && i + 1 < argc) {
      int16_t mode = 0;
      if (!ZQParseToolKey(argv[++i], mode) || mode < 0 || mode > 0xFF) return false;
      a.passwordMode = mode;
    } else {
      return false;
    }
  }
  return !a.db.empty() && argc - i == 2 && ZQParseToolKey(argv[i], a.job) && ZQParseToolKey(argv[i + 1], a.version);
}

void Report(const CZQPanelSim& sim) {
  if (const auto pw = sim.GetTable(0, kPasswordCfg); pw && pw->bytes.size() > 5) {
    int32_t code = 0;
    std::memcpy(&code, pw->bytes.data() + 1, sizeof code);
    std::printf("password code %08x mode %u\n", static_cast<uint32_t>(code), pw->bytes[5]);
  }
  const CZQPanelSim::Stats s = sim.GetStats();
  std::printf("online %d starts %d mode %d cfg requests %d (last %d) system records %zu blocks %d/%d\n",
              s.online ? 1 : 0, s.starts, s.mode, s.cfgRequests, s.lastCfgRequest, s.systemRecords.size(),
              s.blockRequests, s.blockReplies);
  for (const auto& e : s.errors) std::printf("violation: %s\n", e.c_str());
  std::fflush(stdout);
}

int RunTool(int argc, char** argv) {
  SArgs a;
  if (!Parse(argc, argv, a)) return Usage();

  // The signals are taken by this thread only: the panel's thread, started
  // below, inherits the mask.
  sigset_t signals;
  sigemptyset(&signals);
  for (int s : {SIGINT, SIGTERM, SIGUSR1}) sigaddset(&signals, s);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  CZQPanelSim sim;
  try {
    const ZQPanelSimJobInfo info = ZQLoadPanelForJob(sim, a.db, a.job, a.version, 0x0201000C, true);
    std::fprintf(stderr, "job %d version %d: %d CPUs, %d tables\n", a.job, a.version, info.nodes, info.tables);
  } catch (const CDaoException& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const CZQError& e) {
    std::fprintf(stderr, "%s\n", e.GetErrorMessage().c_str());
    return 1;
  }
  auto pw = *sim.GetTable(0, kPasswordCfg);
  pw.bytes[5] = static_cast<uint8_t>(a.passwordMode);
  sim.SetTable(0, kPasswordCfg, pw);
  sim.Start();
  std::printf("%s\n", sim.SlavePath().c_str());
  std::fflush(stdout);

  for (;;) {
    int sig = 0;
    if (sigwait(&signals, &sig) != 0) break;
    if (sig != SIGUSR1) break;
    Report(sim);
  }
  sim.Stop();
  Report(sim);
  return sim.GetStats().errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return ZQToolExitStatus(RunTool(argc, argv)); }
