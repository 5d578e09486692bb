// The bounds of a fuzz run, from the environment: ZQ_FUZZ_CASES (at most so
// many cases), ZQ_FUZZ_SECONDS (no new case after so many seconds) and
// ZQ_FUZZ_SEED (the seed a run's damage starts from).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>

inline long ZQEnvNumber(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 0) : fallback;
}

// The seed of a run: ZQ_FUZZ_SEED (45 unless set) plus the run's own offset.
inline uint64_t ZQFuzzSeed(uint64_t offset) { return static_cast<uint64_t>(ZQEnvNumber("ZQ_FUZZ_SEED", 45)) + offset; }

struct SZQFuzzBounds {
  long cases;
  long minimum;
  std::chrono::steady_clock::time_point end;
  // `minimumCases` run whatever the time (unless ZQ_FUZZ_CASES asks for
  // fewer): a slow build (the sanitizers) or a busy machine runs them all,
  // only the cases past them are left to the time bound.
  SZQFuzzBounds(long defaultCases, long defaultSeconds, long minimumCases = 0)
      : cases(ZQEnvNumber("ZQ_FUZZ_CASES", defaultCases)),
        minimum(std::min(cases, minimumCases)),
        end(std::chrono::steady_clock::now() + std::chrono::seconds(ZQEnvNumber("ZQ_FUZZ_SECONDS", defaultSeconds))) {}
  // Whether a case follows the `done` ones.
  bool More(long done) const {
    return done < minimum || (done < cases && std::chrono::steady_clock::now() < end);
  }
};
