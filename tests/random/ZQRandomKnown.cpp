#include "tests/random/ZQRandomKnown.h"

#include <cstring>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomStep.h"

namespace {

// A known fault: the oracle that finds it, a text its site or detail
// holds, the steps one of which comes before it in its sequences (none:
// any sequence), and where it is tracked.
struct SKnownFault {
  const char* oracle;
  const char* text;
  const char* after;
  const char* point;
};

// ---- known faults, being mended in other branches: remove each row once its
// mend is merged ----
const SKnownFault kKnown[] = {
    // After Compact Database or a Backup that purges, the open window's
    // record sets are closed or name a version that is gone.
    {"database-error", "record set is not open", "compact backup", "issue 63 point 5"},
};

bool After(const std::vector<SZQStep>& steps, const char* verbs) {
  if (!*verbs) return true;
  const std::string list = std::string(" ") + verbs + " ";
  for (const SZQStep& s : steps)
    if (list.find(" " + s.verb + " ") != std::string::npos) return true;
  return false;
}

}  // namespace

std::string ZQKnownFaultOf(const SZQFinding& f, const std::vector<SZQStep>& steps) {
  for (const SKnownFault& k : kKnown) {
    if (f.oracle != k.oracle) continue;
    if (f.site.find(k.text) == std::string::npos && f.detail.find(k.text) == std::string::npos) continue;
    if (After(steps, k.after)) return k.point;
  }
  return std::string();
}
