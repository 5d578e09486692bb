#include "tests/random/ZQRandomKnown.h"

#include <cstring>
#include <vector>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomStep.h"

namespace {

// A known fault: the oracle that finds it (empty: any), a text its site or
// detail holds, the steps one of which comes before it in its sequences
// (none: any sequence; "verb" or "verb:key=value", blank-separated), and
// where it is tracked.
struct SKnownFault {
  const char* oracle;
  const char* text;
  const char* after;
  const char* point;
};

// ---- known faults, not mended yet and tracked where the last column says:
// a run counts them apart from new failures; remove each row once its mend is
// merged ----
const std::vector<SKnownFault> kKnown = {
    // Get Job of panel images no version writes: an image it accepts but
    // does not give back (a lookup past its data, a definition from range 0,
    // a table past its limit or all zero, read without a word), and a
    // refusal that does not name the table.
    {"image-build-back", "", "image", "Get Job: image accepted but not carried"},
    {"image-refusal", "", "image", "Get Job: refusal without the table's name"},
    // A tags file a spreadsheet saved in Windows-1252 with CR line ends: an
    // edited tag neither stored nor its line named.
    {"tags-refused-unnamed", "", "spreadsheet-tags:charset=windows-1252", "Import Tags: a Windows-1252 tag unnamed"},
    // Printed pages: a stored text past its field's length runs into the
    // next column.
    {"pages", "runs into", "unseen-value", "Printing: a text past its field runs into the next column"},
};

bool After(const std::vector<SZQStep>& steps, const char* after) {
  if (!*after) return true;
  std::string list = after;
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(' ', start);
    if (end == std::string::npos) end = list.size();
    const std::string token = list.substr(start, end - start);
    start = end + 1;
    const size_t colon = token.find(':');
    const std::string verb = token.substr(0, colon);
    const size_t eq = colon == std::string::npos ? std::string::npos : token.find('=', colon);
    for (const SZQStep& s : steps) {
      if (s.verb != verb) continue;
      if (colon == std::string::npos) return true;
      if (eq != std::string::npos && s.Get(token.substr(colon + 1, eq - colon - 1)) == token.substr(eq + 1)) return true;
    }
  }
  return false;
}

}  // namespace

std::string ZQKnownFaultOf(const SZQFinding& f, const std::vector<SZQStep>& steps) {
  for (const SKnownFault& k : kKnown) {
    if (*k.oracle && f.oracle != k.oracle) continue;
    if (f.site.find(k.text) == std::string::npos && f.detail.find(k.text) == std::string::npos) continue;
    if (After(steps, k.after)) return k.point;
  }
  return std::string();
}
