#include "tests/random/ZQRandomKnown.h"

#include <algorithm>
#include <vector>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomImageLayouts.h"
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
    // Get Job of panel images no version writes, table by table: an image
    // it accepts whose table the version does not give back (a field or
    // count the rows cannot hold, read without a word), and a refusal that
    // names another table than the one changed. The tables rebuilt from
    // other rows by design, the texts, the bit fields and the presets are
    // compared by what they carry and are on neither list.
};

// Tables of a panel image whose bytes are no data of a job: a build makes
// them anew from other data, and Get Job writes nothing of them back. A
// version read from a panel that holds other bytes there builds its own, as
// it should, so the image oracle does not count them.
struct SNotJobData {
  const char* table;
  const char* why;
};

const std::vector<SNotJobData> kNotJobData = {
    // The alarm increments of each sensitivity level come from the reference
    // levels of the device parameter types, both listing variants always.
    {"gLCUAlarmIncrementULI_CP", "alarm increments from the reference levels"},
    {"gLCUAlarmIncrementULC_CP", "alarm increments from the reference levels"},
    {"gLCUAlarmIncrementULI_AP", "alarm increments from the reference levels"},
    {"gLCUAlarmIncrementULC_AP", "alarm increments from the reference levels"},
    // The partition map is a fixed table of the product with the version's
    // counts of circuits, zones and groups filled in.
    {"gSCUPartitionMap", "partition map from the product and the version's counts"},
    // The I/O circuit table of a loop is made from its adders and circuits
    // (the circuit tables carry them back); it writes no row itself.
    {"gIOUDevInfo", "I/O circuit table from the loop's adders and circuits"},
};

const SNotJobData* NotJobData(const std::string& table) {
  for (const SNotJobData& n : kNotJobData)
    if (table == n.table) return &n;
  return nullptr;
}

// The differences of an image finding, in their order: the detail is what
// the step changed, ": ", then one difference a line, each starting with
// its table's name.
struct SDiff {
  std::string table;
  std::string line;
};
std::vector<SDiff> Diffs(const std::string& detail) {
  std::vector<SDiff> diffs;
  for (size_t start = 0; start < detail.size();) {
    size_t end = detail.find('\n', start);
    if (end == std::string::npos) end = detail.size();
    std::string line = detail.substr(start, end - start);
    if (start == 0) {
      const size_t at = line.rfind(": g");
      line = at == std::string::npos ? std::string() : line.substr(at + 2);
    }
    if (!line.empty() && line[0] == 'g') diffs.push_back({line.substr(0, line.find_first_of(" :")), line});
    start = end + 1;
  }
  return diffs;
}

// Whether a difference is one of presets only (the bytes every build writes
// from no row): no job data lost.
bool PresetsOnly(const SDiff& d) {
  const std::string tail = std::string("): ") + kZQOtherPresets;
  return d.line.size() > tail.size() && d.line.compare(d.line.size() - tail.size(), tail.size(), tail) == 0 &&
         ZQImageLayoutOf(d.table);
}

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
  // An image that does not build back: its first table whose bytes are job
  // data and differ in more than presets is the one at fault; none means
  // the version built what it should, and a difference of presets is judged
  // by the point of its table's layout.
  std::string site = f.site;
  if (f.oracle == "image-build-back") {
    const std::vector<SDiff> diffs = Diffs(f.detail);
    const auto data = std::find_if(diffs.begin(), diffs.end(),
                                   [](const SDiff& d) { return !NotJobData(d.table) && !PresetsOnly(d); });
    if (data != diffs.end()) {
      site = data->table;
    } else if (const auto presets = std::find_if(diffs.begin(), diffs.end(), PresetsOnly); presets != diffs.end()) {
      if (After(steps, "image")) return ZQImageLayoutOf(presets->table)->presets;
    } else if (!diffs.empty()) {
      return std::string("not job data: ") + NotJobData(diffs[0].table)->why;
    }
  }
  for (const SKnownFault& k : kKnown) {
    if (*k.oracle && f.oracle != k.oracle) continue;
    if (site.find(k.text) == std::string::npos && f.detail.find(k.text) == std::string::npos) continue;
    if (After(steps, k.after)) return k.point;
  }
  return std::string();
}
