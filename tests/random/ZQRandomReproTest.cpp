// The step lists of the faults the random user found, kept in
// tests/random/repro/ once mended: each replays with every oracle on (after
// every step and at the end of the sequence) and none finds anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/random/ZQRandomRun.h"

namespace {

std::vector<std::string> KeptStepLists() {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(ZQ_RANDOM_REPRO_DIR))
    if (entry.path().extension() == ".steps") paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  return paths;
}

class RandomRepro : public ::testing::TestWithParam<std::string> {};

TEST_P(RandomRepro, ReplaysWithEveryOracleHolding) {
  std::vector<SZQStep> log;
  const SZQFinding f = ZQReplaySteps(ZQReadSteps(GetParam()), {}, &log);
  std::string steps;
  for (const SZQStep& step : log) steps += step.Text(true) + "\n";
  EXPECT_TRUE(f.oracle.empty()) << f.oracle << " at " << f.site << " ("
                                << (f.step < 0 ? std::string("the end") : "step " + std::to_string(f.step + 1)) << ")\n"
                                << f.detail << "\nsteps:\n" << steps;
}

INSTANTIATE_TEST_SUITE_P(Kept, RandomRepro, ::testing::ValuesIn(KeptStepLists()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = std::filesystem::path(info.param).stem().string();
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
