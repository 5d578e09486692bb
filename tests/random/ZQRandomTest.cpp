// The random user's runs. RandomUser: the fixed seeds of CI, each a few
// sequences with every oracle on; a seed that fails prints its shrunk
// reproducer. RandomTool: the entries of scripts/random-user.sh, not
// registered with CTest:
//   ZQ_RANDOM_SECONDS=1800 ZQ_RANDOM_OUT=dir test_random --gtest_filter=RandomTool.Run
//     plays runs of random seeds until the time is up and writes the
//     reproducers and a summary into the folder;
//   ZQ_RANDOM_REPLAY=file.steps test_random --gtest_filter=RandomTool.Replay
//     plays a step list with every oracle and prints what each step did.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

#include "tests/random/ZQRandomKnown.h"
#include "tests/random/ZQRandomRun.h"
#include "tests/random/ZQRandomSteps.h"

namespace {

struct SSeed {
  uint64_t seed;
  int sequences;
  int steps;
};

void PrintTo(const SSeed& s, std::ostream* os) { *os << "seed " << s.seed; }

// The seeds of CI: together well inside two minutes on two cores.
const SSeed kSeeds[] = {
    {11, 8, 25},
    {23, 8, 25},
    {37, 8, 25},
    {41, 8, 25},
};

class RandomUser : public ::testing::TestWithParam<SSeed> {};

TEST_P(RandomUser, PlaysItsSequencesWithEveryOracleHolding) {
  SZQRunOptions options;
  options.seed = GetParam().seed;
  options.sequences = GetParam().sequences;
  options.steps = GetParam().steps;
  options.session.endVersions = 2;
  const SZQRunResult result = ZQRunRandom(options);
  std::printf("seed %llu: %d sequences, %lld steps in %.1f s (%.1f steps/s)\n",
              static_cast<unsigned long long>(options.seed), result.sequences, result.steps, result.seconds,
              result.seconds > 0 ? static_cast<double>(result.steps) / result.seconds : 0.0);
  for (const auto& [point, count] : result.known) std::printf("known fault %s met %d times\n", point.c_str(), count);
  for (const SZQRunFinding& f : result.findings) ADD_FAILURE() << ZQReproducerText(f);
}

INSTANTIATE_TEST_SUITE_P(Ci, RandomUser, ::testing::ValuesIn(kSeeds),
                         [](const ::testing::TestParamInfo<SSeed>& info) { return "Seed" + std::to_string(info.param.seed); });

std::string Env(const char* name, const std::string& fallback = std::string()) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// A timed run of random seeds; its reproducers and a summary go into the
// folder. The summary's lines are "key value" for the script to add up.
TEST(RandomTool, Run) {
  const std::string seconds = Env("ZQ_RANDOM_SECONDS");
  if (seconds.empty()) GTEST_SKIP() << "ZQ_RANDOM_SECONDS is not set";
  const std::filesystem::path out = Env("ZQ_RANDOM_OUT", ".");
  std::filesystem::create_directories(out);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::stol(seconds));
  std::mt19937_64 seeds(std::stoull(Env("ZQ_RANDOM_SEED", std::to_string(std::random_device{}()))));
  SZQRunOptions options;
  options.sequences = std::stoi(Env("ZQ_RANDOM_SEQUENCES", "20"));
  options.steps = std::stoi(Env("ZQ_RANDOM_STEPS", "120"));
  options.deadline = until;
  options.session.endVersions = std::stoi(Env("ZQ_RANDOM_END_VERSIONS", "2"));
  // Without the shrink a fault is reported with the sequence that met it.
  options.shrink = Env("ZQ_RANDOM_SHRINK", "1") != "0";
  int runs = 0, sequences = 0;
  long long steps = 0;
  double busy = 0;
  std::map<std::string, int> byOracle, bySite, known;
  std::map<std::string, std::pair<long long, long long>> verbs;
  std::map<std::string, long long> tallies;
  std::map<std::string, double> time;
  std::map<std::string, bool> written;
  const std::string summary = (out / ("summary-" + std::to_string(getpid()) + ".txt")).string();
  const auto writeSummary = [&] {
    std::ofstream s(summary);
    s << "runs " << runs << "\nsequences " << sequences << "\nsteps " << steps << "\nseconds " << busy << "\n";
    for (const auto& [k, n] : byOracle) s << "oracle " << k << " " << n << "\n";
    for (const auto& [k, n] : bySite) s << "site " << k << "\t" << n << "\n";
    for (const auto& [k, n] : known) s << "known " << k << " " << n << "\n";
    for (const auto& [k, n] : time) s << "time " << k << "\t" << n << "\n";
    // Every verb, drawn or not.
    std::map<std::string, std::pair<long long, long long>> all = verbs;
    for (const SZQStepKind& kind : ZQStepKinds()) all.emplace(kind.verb, std::pair<long long, long long>{0, 0});
    for (const auto& [k, n] : all) s << "verb " << k << " " << n.first << " " << n.second << "\n";
    for (const auto& [k, n] : tallies) s << "tally " << k << "\t" << n << "\n";
  };
  while (std::chrono::steady_clock::now() < until) {
    options.seed = seeds();
    const SZQRunResult r = ZQRunRandom(options);
    ++runs;
    sequences += r.sequences;
    steps += r.steps;
    busy += r.seconds;
    for (const auto& [k, n] : r.known) known[k] += n;
    for (const auto& [k, n] : r.time) time[k] += n;
    for (const auto& [k, n] : r.tallies) tallies[k] += n;
    for (const auto& [k, n] : r.verbs) {
      verbs[k].first += n.first;
      verbs[k].second += n.second;
    }
    for (const SZQRunFinding& f : r.findings) {
      ++byOracle[f.finding.oracle];
      ++bySite[f.finding.Signature()];
      // One reproducer per fault: the first shrunk one, else the first.
      const std::string key = f.finding.Signature();
      if (written.count(key) && (written[key] || !f.shrunk)) continue;
      written[key] = f.shrunk;
      std::ofstream(out / ZQReproducerName(f)) << ZQReproducerText(f);
    }
    writeSummary();
  }
  writeSummary();
}

// Plays a step list with every oracle on and prints each step as it ran.
TEST(RandomTool, Replay) {
  const std::string path = Env("ZQ_RANDOM_REPLAY");
  if (path.empty()) GTEST_SKIP() << "ZQ_RANDOM_REPLAY is not set";
  std::vector<SZQStep> log;
  const SZQFinding f = ZQReplaySteps(ZQReadSteps(path), {}, &log);
  for (const SZQStep& step : log) std::printf("%s\n", step.Text(true).c_str());
  // A run counts a known or judged fault apart; a replay still fails on it,
  // and says which it is.
  const std::string known = f.oracle.empty() ? std::string() : ZQKnownFaultOf(f, log);
  EXPECT_TRUE(f.oracle.empty()) << f.oracle << " at " << f.site << " (step " << f.step + 1 << ")\n"
                                << f.detail << (known.empty() ? "" : "\nknown or judged: " + known);
}

}  // namespace
