// Panel images no version of ours writes: a simulated panel made for the
// open version, whose tables are then changed the way another product, an
// older firmware or a damaged panel holds them, and read by Get Job. The
// changes go by the tables' layouts: the identity of another product and
// firmware -1, a list without its end word, a lookup that points past the
// data, an interval definition that starts at range 0, an all-zero table,
// a count at and past the table's limit, a table that holds fewer entries
// than other tables point into, a field set across its range.
//
// Oracles of the step: a Get Job that accepts the image makes a version that
// builds back what the panel's tables carry, table by table (byte for byte,
// or field by field where a layout says what the bytes carry: texts up to
// their NUL, the bits rows hold, presets apart), unless a message of the
// command named the table it could not carry; a Get Job that refuses the
// image says so, naming the table.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/ZQError.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQJobData.h"
#include "platform/dao/DaoException.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "structs/ZQStruct.h"
#include "tests/random/ZQRandomImageLayouts.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQBuildCompare.h"
#include "tests/support/ZQPanelSim.h"
#include "tests/support/ZQPanelSimIdentity.h"

namespace {

constexpr uint32_t kFirmware = 0x0201000C;

// The identity tables of a CPU, which a connection reads and a Get Job
// writes anew (time stamps, version numbers): no build gives them back.
bool IsIdentity(uint8_t cfgId) {
  for (uint8_t id : {32, 33, 68, 117, 170, 221})
    if (cfgId == id) return true;
  return false;
}

// A table of the built set as the panel holds it.
struct STable {
  uint8_t node = 0;
  uint8_t cfgId = 0;
  std::string name;
};

using Pick = std::function<size_t(size_t)>;

// The tables of the set on the panel: every table of a CPU on that CPU,
// a system-wide table on CPU 0 (where Get Job reads it).
std::vector<STable> TablesOf(const CZQJobData& data, const CZQPanelSim& sim) {
  std::vector<STable> tables;
  for (const CZQStruct* s : data.GetStructList()) {
    if (!s || !s->IsValid() || IsIdentity(static_cast<uint8_t>(s->GetCfgID()))) continue;
    const uint8_t node = s->GetCPUNo() == CZQStruct::NO_CPU ? 0 : static_cast<uint8_t>(s->GetCPUNo());
    if (!sim.GetTable(node, static_cast<uint8_t>(s->GetCfgID()))) continue;
    tables.push_back({node, static_cast<uint8_t>(s->GetCfgID()), s->GetName()});
  }
  return tables;
}

uint16_t Word(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] << 8 | b[at + 1]); }
void PutWord(std::vector<uint8_t>& b, size_t at, uint16_t w) {
  b[at] = static_cast<uint8_t>(w >> 8);
  b[at + 1] = static_cast<uint8_t>(w & 0xFF);
}

// The tables whose name holds `part`.
std::vector<const STable*> Named(const std::vector<STable>& tables, const char* part) {
  std::vector<const STable*> found;
  for (const STable& t : tables)
    if (t.name.find(part) != std::string::npos) found.push_back(&t);
  return found;
}

// One of the tables cut to fewer entries than it holds, the entries past
// its new count left as they were: most tables point into the first
// entries, so a few are kept, or half, or all but the last.
std::string CutCount(CZQPanelSim& sim, const std::vector<const STable*>& data, const Pick& pick) {
  if (data.empty()) return "";
  const STable& t = *data[pick(data.size())];
  auto table = *sim.GetTable(t.node, t.cfgId);
  const uint16_t was = table.active;
  const uint16_t kept[] = {1, 2, 3, static_cast<uint16_t>(was / 2), static_cast<uint16_t>(was - 1)};
  table.active = std::clamp<uint16_t>(kept[pick(std::size(kept))], 1, static_cast<uint16_t>(was - 1));
  sim.SetTable(t.node, t.cfgId, table);
  return t.name + " of CPU " + std::to_string(t.node) + ": " + std::to_string(table.active) + " of its " +
         std::to_string(was) + " entries";
}

// One change of the image: what it changed (empty: nothing of that kind),
// and the table it changed (empty: the identity).
struct SImage {
  const char* name;
  std::string (*apply)(CZQPanelSim& sim, const std::vector<STable>& tables, const Pick& pick, std::string& table);
};

const SImage kImages[] = {
    {"as-sent",
     [](CZQPanelSim&, const std::vector<STable>&, const Pick&, std::string&) -> std::string {
       // The panel as Send Job of the version leaves it: the image builds
       // back to every byte.
       return "the panel as the version leaves it";
     }},
    {"product",
     [](CZQPanelSim& sim, const std::vector<STable>&, const Pick& pick, std::string&) -> std::string {
       // The identity of another product, or of ours with firmware -1.
       static const char* const kProducts[] = {"ZQ-7000", "ZQ-640",     "ZQ-6400",    "ZQ-6400-AP",
                                               "ZQ-5190-AP", "ZQ-6400-KR", "ZQ-5190-KR", "ZQ-9999"};
       static const uint32_t kFirmwares[] = {0xFFFFFFFF, 0, 0x01000000, 0x02010000, kFirmware};
       ZQPanelIdentity id;
       id.product = kProducts[pick(std::size(kProducts))];
       id.firmware = kFirmwares[pick(std::size(kFirmwares))];
       id.systemType = static_cast<uint8_t>(pick(2) ? 1 : 0xFF);
       id.passwordMode = 0xFF;
       ZQLoadPanelIdentity(sim, id, 0);
       char firmware[16];
       std::snprintf(firmware, sizeof firmware, "%08X", id.firmware);
       return "a panel that says it is a " + id.product + " of firmware " + firmware;
     }},
    {"no-end",
     [](CZQPanelSim& sim, const std::vector<STable>& tables, const Pick& pick, std::string& name) -> std::string {
       // A list without its end word: every 0xFFFF word in use becomes
       // another value.
       std::vector<const STable*> lists;
       for (const STable& t : tables) {
         const auto table = sim.GetTable(t.node, t.cfgId);
         const size_t used = size_t{table->entrySize} * table->active;
         for (size_t at = 0; at + 1 < used; at += 2)
           if (Word(table->bytes, at) == 0xFFFF) {
             lists.push_back(&t);
             break;
           }
       }
       if (lists.empty()) return "";
       const STable& t = *lists[pick(lists.size())];
       auto table = *sim.GetTable(t.node, t.cfgId);
       const uint16_t other = pick(2) ? 0x0001 : 0x7FFF;
       const size_t used = size_t{table.entrySize} * table.active;
       for (size_t at = 0; at + 1 < used; at += 2)
         if (Word(table.bytes, at) == 0xFFFF) PutWord(table.bytes, at, other);
       sim.SetTable(t.node, t.cfgId, table);
       name = t.name;
       return t.name + " of CPU " + std::to_string(t.node) + " without its end words";
     }},
    {"past-data",
     [](CZQPanelSim& sim, const std::vector<STable>& tables, const Pick& pick, std::string& name) -> std::string {
       // A lookup whose entry points past the data it looks up.
       std::vector<const STable*> lookups = Named(tables, "Lookup");
       for (const STable* t : Named(tables, "DispInfo")) lookups.push_back(t);
       if (lookups.empty()) return "";
       const STable& t = *lookups[pick(lookups.size())];
       auto table = *sim.GetTable(t.node, t.cfgId);
       if (table.active == 0 || table.entrySize < 2) return "";
       const size_t entry = pick(table.active);
       const size_t at = entry * table.entrySize + 2 * pick(table.entrySize / 2);
       static const uint16_t kPast[] = {0x7FFF, 0xFFFE, 0x8000, 0x1000};
       const uint16_t value = kPast[pick(std::size(kPast))];
       PutWord(table.bytes, at, value);
       sim.SetTable(t.node, t.cfgId, table);
       name = t.name;
       return t.name + " of CPU " + std::to_string(t.node) + ": entry " + std::to_string(entry) + " word at " +
              std::to_string(at % table.entrySize) + " set to " + std::to_string(value);
     }},
    {"range-0",
     [](CZQPanelSim& sim, const std::vector<STable>& tables, const Pick& pick, std::string& name) -> std::string {
       // Interval definitions that start at range 0, with counts around it.
       const std::vector<const STable*> defs = Named(tables, "IntvlDefs");
       if (defs.empty()) return "";
       const STable& t = *defs[pick(defs.size())];
       auto table = *sim.GetTable(t.node, t.cfgId);
       if (table.entrySize < 5) return "";
       static const uint16_t kCounts[] = {0, 1, 2, 0xFFFF};
       const uint16_t count = kCounts[pick(std::size(kCounts))];
       const size_t entries = std::max<size_t>(table.active, 1);
       if (table.active == 0) table.active = 1;
       for (size_t e = 0; e < entries; ++e) {
         table.bytes[e * table.entrySize] = static_cast<uint8_t>(pick(2) ? 0 : 24);
         PutWord(table.bytes, e * table.entrySize + 1, 0);
         PutWord(table.bytes, e * table.entrySize + 3, count);
       }
       sim.SetTable(t.node, t.cfgId, table);
       name = t.name;
       return t.name + " of CPU " + std::to_string(t.node) + ": every definition at range 0, count " +
              std::to_string(count);
     }},
    {"zero",
     [](CZQPanelSim& sim, const std::vector<STable>& tables, const Pick& pick, std::string& name) -> std::string {
       // An all-zero table, its count kept or none.
       if (tables.empty()) return "";
       const STable& t = tables[pick(tables.size())];
       auto table = *sim.GetTable(t.node, t.cfgId);
       std::fill(table.bytes.begin(), table.bytes.end(), 0);
       const bool none = pick(3) == 0;
       if (none) table.active = 0;
       sim.SetTable(t.node, t.cfgId, table);
       name = t.name;
       return t.name + " of CPU " + std::to_string(t.node) + " all zero" + (none ? ", no entry" : "");
     }},
    {"count",
     [](CZQPanelSim& sim, const std::vector<STable>& tables, const Pick& pick, std::string& name) -> std::string {
       // A count at the table's limit, or a table larger than ours, full.
       if (tables.empty()) return "";
       const STable& t = tables[pick(tables.size())];
       auto table = *sim.GetTable(t.node, t.cfgId);
       const int past = static_cast<int>(pick(3));  // 0: at the limit
       table.maxEntries = static_cast<uint16_t>(table.maxEntries + (past == 2 ? 100 : past));
       table.bytes.resize(size_t{table.entrySize} * table.maxEntries, static_cast<uint8_t>(pick(2) ? 0xFF : 0x01));
       table.active = table.maxEntries;
       sim.SetTable(t.node, t.cfgId, table);
       name = t.name;
       return t.name + " of CPU " + std::to_string(t.node) + ": " + std::to_string(table.active) + " entries" +
              (past ? " past the limit" : " at the limit");
     }},
    {"short",
     [](CZQPanelSim& sim, const std::vector<STable>& tables, const Pick& pick, std::string&) -> std::string {
       // A table that other tables point into (ranges, circuit lists,
       // lookups, frame and LED lists) holding fewer entries than they
       // use: its count cut, the entries past it left as they were. A
       // refusal may name the table that points past it.
       std::vector<const STable*> data;
       for (const char* part : {"Ranges", "Ckts", "Lookup", "List"})
         for (const STable* t : Named(tables, part))
           if (sim.GetTable(t->node, t->cfgId)->active > 1) data.push_back(t);
       return CutCount(sim, data, pick);
     }},
    {"short-any",
     [](CZQPanelSim& sim, const std::vector<STable>& tables, const Pick& pick, std::string&) -> std::string {
       // Any counted table holding fewer entries than follow its count:
       // a read that goes by the data rather than by the count reads past
       // it.
       std::vector<const STable*> data;
       for (const STable& t : tables)
         if (sim.GetTable(t.node, t.cfgId)->active > 1) data.push_back(&t);
       return CutCount(sim, data, pick);
     }},
    {"field",
     [](CZQPanelSim& sim, const std::vector<STable>& tables, const Pick& pick, std::string& name) -> std::string {
       // A byte of an entry in use across its range.
       std::vector<const STable*> used;
       for (const STable& t : tables)
         if (sim.GetTable(t.node, t.cfgId)->active > 0) used.push_back(&t);
       if (used.empty()) return "";
       const STable& t = *used[pick(used.size())];
       auto table = *sim.GetTable(t.node, t.cfgId);
       const size_t at = pick(size_t{table.entrySize} * table.active);
       static const uint8_t kValues[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
       const uint8_t value = kValues[pick(std::size(kValues))];
       table.bytes[at] = value;
       sim.SetTable(t.node, t.cfgId, table);
       name = t.name;
       return t.name + " of CPU " + std::to_string(t.node) + ": byte " + std::to_string(at) + " set to " +
              std::to_string(value);
     }},
};

std::vector<std::string> ImageNames() {
  std::vector<std::string> names;
  for (const SImage& i : kImages) names.push_back(i.name);
  return names;
}

// A table's entries in use, as the panel holds them or as a build made them.
struct SImageTable {
  size_t entrySize = 0;
  size_t count = 0;
  std::vector<uint8_t> bytes;  // entrySize x count
  uint16_t WordAt(size_t entry, size_t offset) const {
    const size_t at = entry * entrySize + offset;
    return at + 1 < bytes.size() ? Word(bytes, at) : uint16_t{0xFFFF};
  }
};
using SImageTables = std::map<std::pair<uint8_t, uint8_t>, SImageTable>;  // (node, structure id)

// Tables a build makes anew from the rows a read wrote, by design, in an
// order of its own: what they carry is compared, not their bytes. The LED
// lookup is rebuilt from the display's frames and LED rows; the group and
// bypass LED lookups name LEDs by their index in it, so they are compared
// with each index replaced by the LED (frame byte, LED number) it names.
// The interval ranges are placed anew from range 1 on; the definitions are
// compared as the ranges each one holds (range 0 alone at
// its default, or no range at all, hold none). The circuit lists of the
// group LEDs and of the bypass groups are pools that their lookups point
// into: a build lays each list out anew behind the last, so a lookup is
// compared with each offset replaced by the circuits of the list there, in
// their order, and a list no lookup points at carries nothing. The circuit
// information tables of a display name each circuit's label by its number
// in the circuit label table, which a build numbers anew from the tags: they
// are compared with each number replaced by the label's text, and a label
// no circuit names carries nothing.
constexpr uint8_t kLedLookup = 62, kBypLedLookup = 216, kGrpLedLookup = 217;
constexpr uint8_t kIntvlDefs = 51, kIntvlRanges = 222;
constexpr uint8_t kBypGrpLookup = 212, kBypGrpCkts = 213, kGrpLedCkts = 218, kRemGrpLedLookup = 219,
                  kRemGrpLedCkts = 220;
constexpr uint8_t kCktLabels = 206, kIptCktInfo = 207, kOptCktInfo = 208, kOptZnCktInfo = 127;

bool IsRebuilt(uint8_t cfgId) {
  for (uint8_t id : {kLedLookup, kBypLedLookup, kGrpLedLookup, kIntvlDefs, kIntvlRanges, kBypGrpLookup, kBypGrpCkts,
                     kGrpLedCkts, kRemGrpLedLookup, kRemGrpLedCkts, kCktLabels, kIptCktInfo, kOptCktInfo,
                     kOptZnCktInfo})
    if (cfgId == id) return true;
  return false;
}

// The circuits of the list at `offset` of a pool of circuit lists, up to its
// end word; "past" when the list starts or runs past the pool's count.
std::string CircuitList(const SImageTable* pool, uint16_t offset) {
  if (!pool) return "no lists";
  std::string out = "[";
  for (size_t at = offset;; ++at) {
    if (at >= pool->count) return out + "past]";
    const uint16_t ckt = pool->WordAt(at, 0);
    if (ckt == 0xFFFF) return out + "]";
    out += std::to_string(ckt) + " ";
  }
}

// What a rebuilt table carries, as comparable text; empty when the tables
// it is read with are not there.
std::string Carried(const SImageTables& tables, uint8_t node, uint8_t cfgId) {
  const auto find = [&](uint8_t id) -> const SImageTable* {
    const auto it = tables.find({node, id});
    return it == tables.end() ? nullptr : &it->second;
  };
  const SImageTable* t = find(cfgId);
  if (!t) return std::string();
  std::string out;
  const auto led = [&](uint16_t index) {
    const SImageTable* leds = find(kLedLookup);
    if (index == 0xFFFF) return std::string("none");
    if (!leds || index >= leds->count) return "past " + std::to_string(index);
    return std::to_string(leds->bytes[index * 2]) + "/" + std::to_string(leds->bytes[index * 2 + 1]);
  };
  switch (cfgId) {
    case kLedLookup:
      return "rebuilt";  // carried through the group and bypass LED lookups
    case kBypLedLookup:
      // The entries before the end entry.
      for (size_t e = 0; e + 1 < t->count; ++e)
        out += led(t->WordAt(e, 0)) + "," + led(t->WordAt(e, 2)) + ";";
      return out;
    case kGrpLedLookup:
      for (size_t e = 0; e + 1 < t->count; ++e)
        out += std::to_string(t->bytes[e * t->entrySize]) + ":" + led(t->WordAt(e, 1)) + "," + led(t->WordAt(e, 3)) +
               "," + CircuitList(find(kGrpLedCkts), t->WordAt(e, 5)) + ";";
      return out;
    case kRemGrpLedLookup:
      // Kinds 1-6 point into the circuit lists; the word of the others is
      // a hazard zone, a bypass group or a status.
      for (size_t e = 0; e + 1 < t->count; ++e) {
        const uint8_t kind = t->bytes[e * t->entrySize];
        out += std::to_string(kind) + ":" + std::to_string(t->WordAt(e, 1)) + "," + std::to_string(t->WordAt(e, 3)) +
               "," +
               (kind >= 1 && kind <= 6 ? CircuitList(find(kRemGrpLedCkts), t->WordAt(e, 5))
                                       : std::to_string(t->WordAt(e, 5))) +
               ";";
      }
      return out;
    case kBypGrpLookup:
      // Per bypass group its input list and its output list.
      for (size_t e = 0; e + 1 < t->count; ++e)
        out += CircuitList(find(kBypGrpCkts), t->WordAt(e, 0)) + "/" + CircuitList(find(kBypGrpCkts), t->WordAt(e, 2)) +
               ";";
      return out;
    case kGrpLedCkts:
    case kRemGrpLedCkts:
    case kBypGrpCkts:
      return "rebuilt";  // carried through their lookups
    case kIntvlRanges:
      return "rebuilt";  // carried through the definitions
    case kCktLabels:
      return "rebuilt";  // carried through the circuit information tables
    case kIptCktInfo:
    case kOptCktInfo:
    case kOptZnCktInfo: {
      // Per circuit the text of its label up to its NUL, the end entry
      // included.
      const SImageTable* labels = find(kCktLabels);
      for (size_t e = 0; e < t->count; ++e) {
        const uint16_t label = t->WordAt(e, 0);
        if (label == 0xFFFF) {
          out += "none;";
        } else if (!labels || label >= labels->count) {
          out += "past " + std::to_string(label) + ";";
        } else {
          const char* text = reinterpret_cast<const char*>(labels->bytes.data() + label * labels->entrySize);
          out += "\"" + std::string(text, strnlen(text, labels->entrySize)) + "\";";
        }
      }
      return out;
    }
    case kIntvlDefs: {
      const SImageTable* ranges = find(kIntvlRanges);
      const auto isDefault = [&](size_t r) {
        for (size_t at = 0; at + 1 < ranges->entrySize; at += 2)
          if (ranges->WordAt(r, at) != 0xFFFF) return false;
        return true;
      };
      // The owner byte of a definition is the product's timer task, which
      // every build writes from no row: a preset, not compared.
      for (size_t e = 0; e < t->count; ++e) {
        const size_t first = t->WordAt(e, 1), count = t->WordAt(e, 3);
        out += std::to_string(e) + ":";
        const bool none = !ranges || count == 0 || (first == 0 && count == 1 && isDefault(0));
        if (!none)
          for (size_t r = first; r < first + count; ++r) {
            if (r >= ranges->count) {
              out += "past;";
              break;
            }
            for (size_t at = 0; at + 1 < ranges->entrySize; at += 2) out += std::to_string(ranges->WordAt(r, at)) + " ";
            out += "|";
          }
        out += ";";
      }
      return out;
    }
    default:
      return std::string();
  }
}

// Where what the panel's table carries and what the version's carries part,
// a few entries of each from there, for the finding's detail.
std::string FirstDifference(const std::string& panel, const std::string& version) {
  size_t at = 0;
  while (at < panel.size() && at < version.size() && panel[at] == version[at]) ++at;
  const size_t entry = at == 0 ? std::string::npos : panel.rfind(';', at - 1);
  at = entry == std::string::npos ? 0 : entry + 1;
  return " (panel \"" + panel.substr(at, 60) + "\", version \"" + version.substr(std::min(at, version.size()), 60) +
         "\")";
}

// What a difference says when the version holds ranges or LEDs that a
// table names past the count of the table it points into: the panel sends
// no entry past a count, so the read made them up from past it.
constexpr const char* kPastCount = "entries past the panel's count";

// The tables of the panel that the version built from what Get Job made
// does not give back: byte for byte, or for a table rebuilt by design,
// what it carries.
std::vector<std::string> BuildBack(const CZQPanelSim& sim, int16_t job, int16_t version) {
  std::vector<std::string> diffs;
  CZQJobData data;
  ZQBuildForCompare(data, job, version, kFirmware);
  SImageTables panel, built;
  std::vector<STable> rebuilt;
  for (const STable& t : TablesOf(data, sim)) {
    const CZQStruct* s = nullptr;
    for (const CZQStruct* c : data.GetStructList())
      if (c && c->GetCfgID() == t.cfgId && c->GetName() == t.name &&
          (c->GetCPUNo() == CZQStruct::NO_CPU ? 0 : c->GetCPUNo()) == t.node)
        s = c;
    if (!s || s->IsPanelState()) continue;
    const auto table = sim.GetTable(t.node, t.cfgId);
    const size_t size = static_cast<size_t>(s->GetEntrySize());
    if (size != table->entrySize) {
      diffs.push_back(t.name + ": entries of " + std::to_string(size) + " bytes, the panel's of " +
                      std::to_string(table->entrySize));
      continue;
    }
    const size_t count = static_cast<size_t>(s->GetEntryCount());
    CZQStruct* b = const_cast<CZQStruct*>(s);
    SImageTable& p = panel[{t.node, t.cfgId}];
    p.entrySize = size;
    p.count = table->active;
    p.bytes.assign(table->bytes.begin(),
                   table->bytes.begin() + static_cast<std::ptrdiff_t>(std::min(table->bytes.size(), size * p.count)));
    SImageTable& q = built[{t.node, t.cfgId}];
    q.entrySize = size;
    q.count = count;
    q.bytes.assign(b->GetImage(), b->GetImage() + size * count);
    if (IsRebuilt(t.cfgId)) {
      rebuilt.push_back(t);
      continue;
    }
    if (count != table->active) {
      diffs.push_back(t.name + " (CPU " + std::to_string(t.node) + "): " + std::to_string(table->active) +
                      " entries -> " + std::to_string(count));
      continue;
    }
    // What the fields of the table carry, its presets apart.
    switch (ZQCompareImage(ZQImageLayoutOf(t.name), size, p.bytes, q.bytes)) {
      case EZQImageDiff::Same:
        break;
      case EZQImageDiff::Presets:
        diffs.push_back(t.name + " (CPU " + std::to_string(t.node) + "): " + kZQOtherPresets);
        break;
      case EZQImageDiff::Carried:
        diffs.push_back(t.name + " (CPU " + std::to_string(t.node) + "): other bytes");
        break;
    }
  }
  for (const STable& t : rebuilt) {
    const std::string onPanel = Carried(panel, t.node, t.cfgId), inVersion = Carried(built, t.node, t.cfgId);
    if (onPanel != inVersion)
      diffs.push_back(t.name + " (CPU " + std::to_string(t.node) + "): carries other " +
                      (t.cfgId == kIntvlDefs      ? "ranges"
                       : t.cfgId == kBypGrpLookup ? "circuits"
                       : t.cfgId == kIptCktInfo || t.cfgId == kOptCktInfo || t.cfgId == kOptZnCktInfo ? "labels"
                                                    : "LEDs") +
                      (onPanel.find("past") != std::string::npos && inVersion.find("past") == std::string::npos
                           ? std::string(", ") + kPastCount
                           : "") +
                      FirstDifference(onPanel, inVersion));
  }
  return diffs;
}

}  // namespace

void ZQAddImageSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"image", 5,
                   [](SZQStep& s) {
                     s.Set("image", ZQDraw::Open());
                     s.Set("choice", std::to_string(ZQDraw::Int(0, 9999)));
                     s.Set("description", "From the panel");
                     s.Set("by", "image");
                     s.Set("comments", "from a panel");
                     s.Set("author", "image");
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     if (!u.doc.IsJobOpen() || u.doc.GetOpenJobID() <= 0) return;
                     const int16_t job = u.doc.GetOpenJobID(), version = u.doc.GetOpenVersionNo();
                     const int at = ZQPickEntry(s, "image", ImageNames());
                     if (at < 0) return;
                     const Pick pick = ZQSeededPick(static_cast<unsigned>(s.GetInt("choice")));
                     // The set of the open version names the panel's tables.
                     CZQJobData data;
                     bool built = false;
                     ZQRunCommand([&] {
                       ZQBuildForCompare(data, job, version, kFirmware);
                       built = true;
                     });
                     if (!built) {
                       s.note = "the version cannot be built";
                       return;
                     }
                     std::string what, table;
                     u.panelImage = [&](CZQPanelSim& sim) {
                       what = kImages[at].apply(sim, TablesOf(data, sim), pick, table);
                     };
                     const bool connected = u.ConnectPanel(job, version);
                     u.panelImage = nullptr;
                     if (!connected || what.empty()) {
                       s.note = connected ? "the panel has no table to change that way"
                                          : "no panel takes it (" + what + ")";
                       u.DisconnectPanel();
                       return;
                     }
                     s.note = what;
                     out.ran = true;
                     u.Route(ZQCmd::GetJob);
                     const std::pair<int16_t, int16_t> open{u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo()};
                     const auto& shown = u.prompt.GetShown();
                     if (u.prompt.WasShown(206) && open != std::pair<int16_t, int16_t>{job, version}) {
                       // Accepted: what it carries builds back, or a message named
                       // the table it could not.
                       std::vector<std::string> diffs;
                       ZQRunCommand([&] { diffs = BuildBack(*u.Panel(), open.first, open.second); });
                       // A count cut: the version holds nothing the panel keeps past it.
                       const bool cut = std::string(kImages[at].name).rfind("short", 0) == 0;
                       const std::string cutTable = what.substr(0, what.find(' '));
                       for (const std::string& d : diffs) {
                         if (!cut || d.find(kPastCount) == std::string::npos) continue;
                         bool named = false;
                         for (const auto& m : shown)
                           named = named || m.text.find(cutTable) != std::string::npos ||
                                   m.text.find(d.substr(0, d.find_first_of(" :"))) != std::string::npos;
                         if (!named) {
                           out.found.push_back({"image-past-count", cutTable, what + ": " + d});
                           break;
                         }
                       }
                       for (const std::string& d : diffs) {
                         if (!out.found.empty()) break;
                         const std::string name = d.substr(0, d.find_first_of(" :"));
                         bool named = false;
                         for (const auto& m : shown) named = named || m.text.find(name) != std::string::npos;
                         if (!named) {
                           out.found.push_back(
                               {"image-build-back", name, what + ": " + ZQJoinedDiffs(diffs)});
                           break;
                         }
                       }
                     } else if (!table.empty() && u.prompt.AllAccepted() && !u.shell.cancelled) {
                       // Refused: the refusal names the table.
                       bool named = false;
                       for (const auto& m : shown) named = named || m.text.find(table) != std::string::npos;
                       if (!named)
                         out.found.push_back({"image-refusal", table,
                                                 what + ": " + (shown.empty() ? std::string("nothing said")
                                                                              : shown.back().text)});
                     }
                     u.DisconnectPanel();
                   }});
}
