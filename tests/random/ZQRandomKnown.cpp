#include "tests/random/ZQRandomKnown.h"

#include <algorithm>
#include <cstdio>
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
    // Get Job of panel images no version writes, table by table: an image
    // it accepts whose table the version does not give back (a field or
    // count the rows cannot hold, read without a word), and a refusal that
    // names another table than the one changed. The LED lookups and the
    // interval ranges are compared by what they carry and are on neither
    // list. Rows whose point says what a table carries are no faults of the
    // program: those tables are rebuilt from other rows by design, and the
    // rows stay until the image step compares what they carry.
    {"image-build-back", "gDSUCktLabels", "image", "Get Job: gDSUCktLabels is rebuilt from the tags (bytes past a label's end and labels no circuit names are no job data)"},
    {"image-build-back", "gDSUIptCktInfo", "image", "Get Job: gDSUIptCktInfo numbers its labels anew from the tags (circuit to label text is what it carries)"},
    {"image-build-back", "gDSUOptCktInfo", "image", "Get Job: gDSUOptCktInfo numbers its labels anew from the tags (circuit to label text is what it carries)"},
    {"image-build-back", "gDSUOptZnCktInfo", "image", "Get Job: gDSUOptZnCktInfo numbers its labels anew from the tags (circuit to label text is what it carries)"},
    {"image-build-back", "gDSURemLedGrpLabels", "image", "Get Job: gDSURemLedGrpLabels accepted but not carried"},
    {"image-build-back", "gFCURemSw", "image", "Get Job: gFCURemSw entries after its end entry are presets of the build, no job data"},
    {"image-build-back", "gHWUPortInfo", "image", "Get Job: gHWUPortInfo beyond port 0's protocol and baud rate holds presets of the build, no job data"},
    {"image-build-back", "gLCUDevInfoAP", "image", "Get Job: gLCUDevInfoAP accepted but not carried"},
    {"image-build-back", "gLCUDevInfoCP", "image", "Get Job: gLCUDevInfoCP accepted but not carried"},
    {"image-build-back", "gSCUIptDevInfo", "image", "Get Job: gSCUIptDevInfo accepted but not carried"},
    {"image-build-back", "gSCUIptProcessInfo", "image", "Get Job: gSCUIptProcessInfo accepted but not carried"},
    {"image-build-back", "gSCUOptDevInfo", "image", "Get Job: gSCUOptDevInfo accepted but not carried"},
    // Unset timers (0xFFFF) the panel holds as other values: a GA timer
    // then no shorter than the silence timer is dropped with its message,
    // and timers past those of the form are presets; not yet judged apart.
    {"image-build-back", "gTMUCfgTimerInfo", "image:image=no-end", "Get Job: gTMUCfgTimerInfo unset timers set to other values not carried"},
    {"image-build-back", "gTMUIntvlDefs", "image", "Get Job: gTMUIntvlDefs accepted but not carried"},
    {"image-refusal", "gFCU900Corrs", "image", "Get Job: gFCU900Corrs refused naming another table"},
    {"image-refusal", "gSCUIptDevInfo", "image", "Get Job: gSCUIptDevInfo refused naming another table"},
    {"image-refusal", "gSCUOptDevInfo", "image", "Get Job: gSCUOptDevInfo refused naming another table"},
};

// Bytes of a table that every build writes from no row: constants, and the
// presets of entries no row fills. A panel's value there is no job data, so
// an image whose only change is such a byte builds back to the job data it
// held; the image step's finding on it is judged, not a fault.
struct SBuildOnlyBytes {
  const char* table;
  size_t entrySize;
  bool (*buildOnly)(size_t entry, size_t offset, unsigned value);
  const char* point;
};
const SBuildOnlyBytes kBuildOnly[] = {
    // The Panel and Chksum words of the dialer's panel operation record are
    // always 1.
    {"gDCUPanelOper", 16, [](size_t, size_t at, unsigned) { return at == 8 || at == 9 || at == 12 || at == 13; },
     "Get Job: gDCUPanelOper's Panel and Chksum words are constants of the build, no job data"},
    // Only port 0's protocol (byte 0) and baud rate (bytes 4-7) come from the
    // options; the rest of port 0 is 0 and ports 1 to 3 keep their presets.
    {"gHWUPortInfo", 16, [](size_t entry, size_t at, unsigned) { return entry > 0 || (at >= 1 && at <= 3) || at >= 8; },
     "Get Job: gHWUPortInfo bytes other than port 0's protocol and baud rate are presets of the build"},
    // Texts end at their NUL: the bytes after it are zero in every build
    // and no row holds them. A byte set inside a text comes back with it and
    // a text without its end is refused, so a byte set after a text's first
    // byte, or a zero that ends a text early, leaves only bytes after a NUL
    // that differ.
    {"gDSULedGrpLabels", 16, [](size_t, size_t at, unsigned v) { return at >= 1 || v == 0; },
     "Get Job: gDSULedGrpLabels bytes after a label's NUL are no job data"},
    {"gDSURemLedGrpLabels", 16, [](size_t, size_t at, unsigned v) { return at >= 1 || v == 0; },
     "Get Job: gDSURemLedGrpLabels bytes after a label's NUL are no job data"},
    {"gDSUBypassGrpLabels", 16, [](size_t, size_t at, unsigned v) { return at >= 1 || v == 0; },
     "Get Job: gDSUBypassGrpLabels bytes after a label's NUL are no job data"},
    // The account ID (bytes 0-7) and the telephone number (8-27).
    {"gDCUAccnt", 30, [](size_t, size_t at, unsigned v) { return at <= 27 && (v == 0 || (at != 0 && at != 8)); },
     "Get Job: gDCUAccnt bytes after the account ID's or telephone number's NUL are no job data"},
    // A ZQ-640 timer entry is an owner byte (the product's timer task, or
    // none) and a value word: only the values of timers 1 to 6 come from the
    // options. Timers 0 and 7 to 9 and those past the output delay timers
    // are presets; an output delay timer (10 to 25) is free until an output's
    // delay takes it, and the build numbers them anew in circuit order.
    {"gTMUCfgTimerInfo", 3, [](size_t entry, size_t at, unsigned) { return at == 0 || entry == 0 || entry >= 7; },
     "Get Job: gTMUCfgTimerInfo owners, preset timers and free delay timers are made by the build, no job data"},
};

// The point of a judged finding of the image step: a byte set in a table
// (the step's note "<table> of CPU <n>: byte <at> set to <v>") that only
// that table does not give back, at a byte no row fills.
std::string BuildOnlyByte(const SZQFinding& f) {
  if (f.oracle != "image-build-back") return std::string();
  for (const SBuildOnlyBytes& b : kBuildOnly) {
    const std::string head = std::string(b.table) + " of CPU ";
    if (f.detail.rfind(head, 0) != 0) continue;
    unsigned cpu = 0, at = 0, value = 0;
    int used = 0;
    if (std::sscanf(f.detail.c_str() + head.size(), "%u: byte %u set to %u: %n", &cpu, &at, &value, &used) != 3 ||
        used == 0)
      continue;
    const std::string diffs = f.detail.substr(head.size() + static_cast<size_t>(used));
    if (diffs != std::string(b.table) + " (CPU " + std::to_string(cpu) + "): other bytes\n") continue;
    if (b.buildOnly(at / b.entrySize, at % b.entrySize, value)) return b.point;
  }
  return std::string();
}

// Tables some of whose bits every build makes from other tables, the rest
// being job data the table carries: an all-zero image of one holds 0 in
// every job-data bit, which the rows take back, so the version builds it
// back but for those bits.
struct SDerivedBits {
  const char* table;
  const char* point;
};
const SDerivedBits kDerivedBits[] = {
    // Bit 6 of the ZQ-640 feature word is the CPU's printer or port
    // protocol 0 or 3 (the port table), never read back; bit 11 is read
    // back only, and the bits no option holds are 0.
    {"gSCUFeatureFlags",
     "Get Job: gSCUFeatureFlags all zero builds back but for the printer bit, which the build makes from the ports"},
};

// The point of a judged all-zero image of such a table (the step's note
// "<table> of CPU <n> all zero") that only that table does not give back.
std::string DerivedBitsOnly(const SZQFinding& f) {
  if (f.oracle != "image-build-back") return std::string();
  for (const SDerivedBits& d : kDerivedBits) {
    const std::string head = std::string(d.table) + " of CPU ";
    if (f.detail.rfind(head, 0) != 0) continue;
    unsigned cpu = 0;
    int used = 0;
    if (std::sscanf(f.detail.c_str() + head.size(), "%u all zero: %n", &cpu, &used) != 1 || used == 0) continue;
    if (f.detail.substr(head.size() + static_cast<size_t>(used)) ==
        std::string(d.table) + " (CPU " + std::to_string(cpu) + "): other bytes\n")
      return d.point;
  }
  return std::string();
}

// Bytes whose bits no row holds but for a few: a value set there with any
// other bit cannot build back, and the bits rows hold are no job data lost.
struct SUnusedBits {
  const char* table;
  uint8_t rowBits;
  const char* point;
};
const SUnusedBits kUnusedBits[] = {
    // A status byte holds Silenceable (bit 4), 2ndStage (bit 5) and
    // EnableRqd (bit 7); the other bits are unused.
    {"gSCUStatProcessInfo", 0xB0, "Get Job: gSCUStatProcessInfo bits other than 4, 5 and 7 are unused, no job data"},
};

// The point of a judged finding of the image step that set a byte of such
// a table to a value with a bit no row holds, that table alone not given back.
std::string UnusedBitsOnly(const SZQFinding& f) {
  if (f.oracle != "image-build-back") return std::string();
  for (const SUnusedBits& u : kUnusedBits) {
    const std::string head = std::string(u.table) + " of CPU ";
    if (f.detail.rfind(head, 0) != 0) continue;
    unsigned cpu = 0, at = 0, value = 0;
    int used = 0;
    if (std::sscanf(f.detail.c_str() + head.size(), "%u: byte %u set to %u: %n", &cpu, &at, &value, &used) != 3 ||
        used == 0)
      continue;
    if (f.detail.substr(head.size() + static_cast<size_t>(used)) ==
            std::string(u.table) + " (CPU " + std::to_string(cpu) + "): other bytes\n" &&
        (value & ~unsigned{u.rowBits}) != 0)
      return u.point;
  }
  return std::string();
}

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

// The tables an image finding's differences name, in their order: the
// detail is what the step changed, ": ", then one difference a line, each
// starting with its table's name.
std::vector<std::string> DiffTables(const std::string& detail) {
  std::vector<std::string> tables;
  for (size_t start = 0; start < detail.size();) {
    size_t end = detail.find('\n', start);
    if (end == std::string::npos) end = detail.size();
    std::string line = detail.substr(start, end - start);
    if (start == 0) {
      const size_t at = line.rfind(": g");
      line = at == std::string::npos ? std::string() : line.substr(at + 2);
    }
    if (!line.empty() && line[0] == 'g') tables.push_back(line.substr(0, line.find_first_of(" :")));
    start = end + 1;
  }
  return tables;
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
  if (std::string judged = BuildOnlyByte(f); !judged.empty() && After(steps, "image")) return judged;
  if (std::string judged = DerivedBitsOnly(f); !judged.empty() && After(steps, "image")) return judged;
  if (std::string judged = UnusedBitsOnly(f); !judged.empty() && After(steps, "image")) return judged;
  // An image that does not build back: its first table whose bytes are job
  // data is the one at fault; none means the version built what it should.
  std::string site = f.site;
  if (f.oracle == "image-build-back") {
    const std::vector<std::string> tables = DiffTables(f.detail);
    const auto data = std::find_if(tables.begin(), tables.end(), [](const std::string& t) { return !NotJobData(t); });
    if (!tables.empty() && data == tables.end()) return std::string("not job data: ") + NotJobData(tables[0])->why;
    if (data != tables.end()) site = *data;
  }
  for (const SKnownFault& k : kKnown) {
    if (*k.oracle && f.oracle != k.oracle) continue;
    if (site.find(k.text) == std::string::npos && f.detail.find(k.text) == std::string::npos) continue;
    if (After(steps, k.after)) return k.point;
  }
  return std::string();
}
