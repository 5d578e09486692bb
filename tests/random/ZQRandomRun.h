// Runs of the random user. A run is a RapidCheck property over a state
// machine of steps (rc::state): each test case opens a fresh copy of the
// sample database, plays a sequence of steps drawn by the generators, with
// the oracles after each and at the end. The first fault a run meets is
// shrunk by RapidCheck (fewer steps, simpler choices) while the same oracle
// finds it at the same site; the last failing sequence of the shrink is the
// reproducer, written as a step list that Replay plays again. Faults of
// another oracle or site met while shrinking are kept as findings of their
// own (with the sequence that met them).
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomSession.h"
#include "tests/random/ZQRandomStep.h"

struct SZQRunOptions {
  uint64_t seed = 1;
  int sequences = 10;     // test cases of the property
  int steps = 30;         // the largest size: the longest sequence
  bool shrink = true;
  bool skipKnown = true;  // findings of the known faults end their sequence without failing
  SZQSessionOptions session;
  // Past it, every test case passes at once: a run (and its shrink) ends
  // with what it has found.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  // The longest a shrink goes on after the fault was met: past it, every
  // test case passes at once and the run keeps the shortest sequence that
  // met the fault so far (a long sequence could take the run's hours).
  std::chrono::seconds shrinkFor{600};
};

// A fault a run found, with the sequence that shows it.
struct SZQRunFinding {
  SZQFinding finding;
  std::vector<SZQStep> steps;  // shrunk when `shrunk`
  bool shrunk = false;
  uint64_t seed = 0;
};

struct SZQRunResult {
  int sequences = 0;  // sequences played, the shrink's included
  long long steps = 0;
  double seconds = 0;
  std::vector<SZQRunFinding> findings;  // new faults, the shrunk one first
  std::map<std::string, int> known;     // known faults met, by point
  // The steps of each verb: how many were drawn, and how many of those ran
  // (the others found nothing to work on, or their command disabled).
  std::map<std::string, std::pair<long long, long long>> verbs;
  // What the steps counted beside their verbs (SZQStepOutcome::tally).
  std::map<std::string, long long> tallies;
  // Seconds spent: "start" (the sessions' starts), "steps", "end" (the end
  // checks), "verb <verb>" for each verb's steps with their checks, and the
  // parts of the steps ("step command", "step rows", ...) and of the end
  // checks ("end build", "end archive", ...).
  std::map<std::string, double> time;
  bool Passed() const { return findings.empty(); }
};

SZQRunResult ZQRunRandom(const SZQRunOptions& options);

// Plays a step list on a fresh session with every oracle: the first
// finding (its oracle empty when none), the steps played and, through `log`,
// the steps with their notes.
SZQFinding ZQReplaySteps(const std::vector<SZQStep>& steps, const SZQSessionOptions& options,
                         std::vector<SZQStep>* log = nullptr);

// A reproducer's text: a header of comments (what was found, where, the
// seed), then the steps, one a line, with their notes.
std::string ZQReproducerText(const SZQRunFinding& finding);
// A file name for the finding: oracle and site in safe characters.
std::string ZQReproducerName(const SZQRunFinding& finding);
