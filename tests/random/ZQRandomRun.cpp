#include "tests/random/ZQRandomRun.h"

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <set>
#include <sstream>

#include "tests/random/ZQRandomKnown.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"

namespace {

// The state machine's model: the steps draw their choices as numbers that
// they resolve against the session when they run, so the model holds
// nothing.
struct SModel {};
using CZQCommand = rc::state::Command<SModel, CZQRandomSession>;

// What one run keeps across the property's test cases and the shrink.
struct SRunState {
  const SZQRunOptions* options = nullptr;
  std::string target;  // the fault the shrink follows
  std::chrono::steady_clock::time_point metAt;  // when the run met it
  SZQRunFinding shrunk;
  std::vector<SZQRunFinding> others;
  std::map<std::string, int> known;
  std::map<std::string, std::pair<long long, long long>> verbs;
  std::map<std::string, long long> tallies;
  // Where the time went: a session's start, its steps, its end checks.
  std::map<std::string, double> seconds;
  // The contents of the versions whose end checks passed, and of those
  // whose pages did.
  std::set<size_t> checked;
  std::set<size_t> paged;
  int sequences = 0;
  long long steps = 0;
};

SRunState* g_run = nullptr;

// The process's clock and its steps over all runs: a run's log says how
// long the process ran before it met each fault.
struct SProcess {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  long long steps = 0;
};
SProcess& Process() {
  static SProcess process;
  return process;
}

// Judges the findings of a step or of the end of a sequence: a known fault
// ends the sequence quietly; the fault the shrink follows fails the test
// case; another fault is kept and ends the sequence.
void Judge(CZQRandomSession& session, const std::vector<SZQFinding>& found) {
  for (SZQFinding f : found) {
    f.known = ZQKnownFaultOf(f, session.Log());
    session.SetEnded();
    if (!f.known.empty() && g_run->options->skipKnown) {
      ++g_run->known[f.known];
      return;
    }
    if (g_run->target.empty()) {
      g_run->target = f.Signature();
      g_run->metAt = std::chrono::steady_clock::now();
      std::printf("met %s after %.0f s and %lld steps of the process\n", g_run->target.c_str(),
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - Process().start).count(),
                  Process().steps);
      std::fflush(stdout);
    }
    if (f.Signature() == g_run->target) {
      g_run->shrunk.finding = f;
      g_run->shrunk.steps = session.Log();
      RC_FAIL(f.Signature());
    }
    const bool seen = std::any_of(g_run->others.begin(), g_run->others.end(),
                                  [&](const SZQRunFinding& o) { return o.finding.Signature() == f.Signature(); });
    if (!seen) g_run->others.push_back({f, session.Log(), false, g_run->options->seed});
    return;
  }
}

// A step drawn by the generators: its kind by the kinds' weights, then its
// choices.
class CZQRandomCommand : public CZQCommand {
public:
  CZQRandomCommand() {
    const std::vector<SZQStepKind>& kinds = ZQStepKinds();
    int total = 0;
    for (const SZQStepKind& k : kinds) total += k.weight;
    int pick = ZQDraw::Int(0, total - 1);
    size_t i = 0;
    while (pick >= kinds[i].weight) pick -= kinds[i++].weight;
    m_step.verb = kinds[i].verb;
    kinds[i].draw(m_step);
  }
  void run(const SModel&, CZQRandomSession& session) const override {
    if (session.IsEnded()) return;
    ++g_run->steps;
    ++Process().steps;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<SZQFinding> found = session.Step(m_step);
    g_run->seconds["verb " + m_step.verb] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto& verb = g_run->verbs[m_step.verb];
    ++verb.first;
    if (session.LastRan()) ++verb.second;
    for (const std::string& t : session.LastTally()) ++g_run->tallies[t];
    Judge(session, found);
  }
  void show(std::ostream& os) const override { os << m_step.Text(); }

private:
  SZQStep m_step;
};

}  // namespace

SZQRunResult ZQRunRandom(const SZQRunOptions& options) {
  Process();  // the clock starts with the first run
  SRunState state;
  state.options = &options;
  state.shrunk.seed = options.seed;
  SRunState* const before = g_run;
  g_run = &state;
  const auto start = std::chrono::steady_clock::now();

  const auto property = [&options] {
    const auto now = std::chrono::steady_clock::now();
    if (now > options.deadline) return;
    if (!g_run->target.empty() && now - g_run->metAt > options.shrinkFor) return;
    ++g_run->sequences;
    const auto start = std::chrono::steady_clock::now();
    CZQRandomUser user;
    SZQSessionOptions sessionOptions = options.session;
    sessionOptions.checked = &g_run->checked;
    sessionOptions.paged = &g_run->paged;
    sessionOptions.seconds = &g_run->seconds;
    CZQRandomSession session(user, sessionOptions);
    // Every sequence is drawn at the run's full size: its length is even
    // from one step to the longest (RapidCheck would grow the size from
    // nothing over the test cases, and most sequences would end after a few
    // steps, the cost of a session's start and end checks on each).
    const auto commands = *rc::gen::resize(
        options.steps, rc::state::gen::commands(SModel{}, [](const SModel&) {
          return rc::gen::exec([] { return std::shared_ptr<const CZQCommand>(std::make_shared<CZQRandomCommand>()); });
        }));
    const auto started = std::chrono::steady_clock::now();
    g_run->seconds["start"] += std::chrono::duration<double>(started - start).count();
    rc::state::runAll(commands, SModel{}, session);
    const auto played = std::chrono::steady_clock::now();
    g_run->seconds["steps"] += std::chrono::duration<double>(played - started).count();
    // While a fault met at a step is shrunk, the end checks are left out:
    // the shrink looks for the fewest steps that meet it.
    const bool shrinkingAStep = !g_run->target.empty() && g_run->shrunk.finding.step >= 0;
    if (!session.IsEnded() && !shrinkingAStep) Judge(session, session.End());
    g_run->seconds["end"] += std::chrono::duration<double>(std::chrono::steady_clock::now() - played).count();
  };
  rc::detail::TestParams params;
  params.seed = options.seed;
  params.maxSuccess = options.sequences;
  params.maxSize = options.steps;
  params.disableShrinking = !options.shrink;
  rc::detail::TestMetadata metadata;
  metadata.id = "random user, seed " + std::to_string(options.seed);
  metadata.description = metadata.id;
  const rc::detail::TestResult outcome = rc::detail::checkTestable(property, metadata, params);

  SZQRunResult result;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.sequences = state.sequences;
  result.steps = state.steps;
  result.known = state.known;
  result.verbs = state.verbs;
  result.tallies = state.tallies;
  result.time = state.seconds;
  if (!outcome.template is<rc::detail::SuccessResult>() && !state.shrunk.finding.oracle.empty()) {
    state.shrunk.shrunk = options.shrink;
    result.findings.push_back(state.shrunk);
  } else if (!outcome.template is<rc::detail::SuccessResult>()) {
    // The property failed outside the oracles (the session could not start).
    std::ostringstream what;
    rc::detail::printResultMessage(outcome, what);
    result.findings.push_back({{"harness", "property", what.str()}, {}, false, options.seed});
  }
  for (SZQRunFinding& other : state.others)
    if (other.finding.Signature() != state.target) result.findings.push_back(other);
  g_run = before;
  return result;
}

SZQFinding ZQReplaySteps(const std::vector<SZQStep>& steps, const SZQSessionOptions& options,
                         std::vector<SZQStep>* log) {
  CZQRandomUser user;
  CZQRandomSession session(user, options);
  SZQFinding first;
  for (const SZQStep& step : steps) {
    const std::vector<SZQFinding> found = session.Step(step);
    if (!found.empty()) {
      first = found.front();
      break;
    }
  }
  if (first.oracle.empty()) {
    const std::vector<SZQFinding> found = session.End();
    if (!found.empty()) first = found.front();
  }
  first.known = first.oracle.empty() ? std::string() : ZQKnownFaultOf(first, session.Log());
  if (log) *log = session.Log();
  return first;
}

std::string ZQReproducerText(const SZQRunFinding& f) {
  std::string text = "# A sequence of the random user (tests/random) that finds a fault.\n";
  text += "# oracle: " + f.finding.oracle + "\n# site: " + f.finding.site + "\n";
  if (!f.finding.known.empty()) text += "# known: " + f.finding.known + "\n";
  text += "# seed: " + std::to_string(f.seed) + (f.shrunk ? ", shrunk" : ", not shrunk") + "\n";
  text += "# at step: " + (f.finding.step < 0 ? std::string("the end of the sequence") : std::to_string(f.finding.step + 1)) +
          "\n";
  std::istringstream detail(f.finding.detail);
  for (std::string line; std::getline(detail, line);) text += "#   " + line + "\n";
  for (const SZQStep& step : f.steps) text += step.Text(true) + "\n";
  return text;
}

std::string ZQReproducerName(const SZQRunFinding& f) {
  std::string name = f.finding.oracle + "-" + f.finding.site;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') c = '_';
  if (name.size() > 80) name.resize(80);
  return name + "-" + std::to_string(f.seed) + ".steps";
}
