// Get Job of panel tables this program never writes, laid out here from
// the panel's own table formats: an interval definition that starts at
// range 0, and bypass circuit lists that end without their end word or
// that a lookup entry points past. What the panel holds comes back as rows
// of the new version; a table that cannot be read is refused naming it, and
// nothing is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "jobmodel/ZQJobData.h"
#include "structs/ZQStruct.h"
#include "tests/app/ZQGetJobImagesFixture.h"
#include "tests/support/ZQBuildCompare.h"

namespace {

using Bytes = std::vector<uint8_t>;
using GetJobImagesTest = CZQGetJobImagesTest;
using GetJobLoopDevicesTest = CZQGetJobLoopDevicesTest;
using GetJobDevicesTest = CZQGetJobDevicesTest;
using Rows = CZQGetJobImagesTest::Rows;
using Table = CZQPanelSim::Table;

// A date/time range of the ZQ-640 form: a start and an end group of nine
// words (leading field, minute, hour, day, month, year, day of week, two
// trailing fields); -1 is any value.
struct SRange {
  int start[6];  // minute, hour, day, month, year, day of week
  int end[6];
};
const SRange kAny = {{-1, -1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1}};

Bytes RangeTable(const std::vector<SRange>& ranges) {
  Bytes out;
  for (int n = 0; n < 20; ++n) {
    const SRange& r = n < static_cast<int>(ranges.size()) ? ranges[static_cast<size_t>(n)] : kAny;
    for (const int* group : {r.start, r.end}) {
      ZQPutPanelWord(out, -1);
      for (int f = 0; f < 6; ++f) ZQPutPanelWord(out, group[f]);
      ZQPutPanelWord(out, -1);
      ZQPutPanelWord(out, -1);
    }
  }
  return out;
}

// Interval definitions: owner, first range, range count of types 0 to 4.
Bytes DefinitionTable(const std::vector<std::vector<int>>& defs) {
  Bytes out;
  for (const auto& d : defs) {
    out.push_back(static_cast<uint8_t>(d[0]));
    ZQPutPanelWord(out, d[1]);
    ZQPutPanelWord(out, d[2]);
  }
  return out;
}

// Each definition brings back the ranges it names as rows of its type,
// also when it starts at range 0; a type that points at range 0 alone, left
// at its default as a build leaves it, has no row.
TEST_F(GetJobImagesTest, IntervalDefinitionsFromRangeZeroComeBackAsRows) {
  const SRange christmas = {{0, 0, 25, 12, -1, -1}, {59, 23, 26, 12, -1, -1}};
  const SRange newYear = {{0, 18, 31, 12, -1, -1}, {0, 6, 1, 1, -1, -1}};
  const SRange office = {{30, 8, -1, -1, -1, 1}, {0, 17, -1, -1, -1, 5}};
  const struct {
    const char* what;
    std::vector<SRange> ranges;
    std::vector<std::vector<int>> defs;
    Rows rows;  // Type, then the twelve fields, in IntervalNo order
  } cases[] = {
      {"type 0 from range 0 on, type 2 on range 0 alone",
       {christmas, newYear, office},
       {{24, 0, 2}, {24, 2, 1}, {24, 0, 1}, {24, 0, 0}, {24, 0, 0}},
       {{0, 0, 0, 25, 12, -1, -1, 59, 23, 26, 12, -1, -1},
        {0, 0, 18, 31, 12, -1, -1, 0, 6, 1, 1, -1, -1},
        {1, 30, 8, -1, -1, -1, 1, 0, 17, -1, -1, -1, 5},
        {2, 0, 0, 25, 12, -1, -1, 59, 23, 26, 12, -1, -1}}},
      {"every type without rows at the default range 0",
       {kAny, office},
       {{24, 1, 1}, {24, 0, 1}, {24, 0, 1}, {24, 0, 1}, {24, 0, 1}},
       {{0, 30, 8, -1, -1, -1, 1, 0, 17, -1, -1, -1, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetTable(0, 222, RangeTable(c.ranges), 20);
    SetTable(0, 51, DefinitionTable(c.defs), 5);
    doc->SetActiveJob(1, 1);
    ASSERT_TRUE(Get()) << Shown();
    const int version = doc->GetOpenVersionNo();
    ASSERT_GT(version, 1);
    EXPECT_EQ(Query("SELECT Type, StartMin, StartHr, StartDay, StartMon, StartYr, StartDow, EndMin, EndHr, EndDay, "
                    "EndMon, EndYr, EndDow FROM Intervals WHERE JobID = 1 AND VersionNo = " +
                        std::to_string(version) + " ORDER BY IntervalNo"),
              c.rows);
  }
}

// The bypass circuit lists (structure 213, one circuit number a word, 0xFFFF
// ends a list) and the lookup (212, per group the index of its input list
// and of its output list), of two groups as job 1's bypass LEDs name. A list is read within the entries received: one
// that runs to their end without its end word, or that the lookup places
// past them, is refused naming the list table, and no version is written.
TEST_F(GetJobImagesTest, BypassListsAreReadWithinTheReceivedEntries) {
  constexpr int kEnd = 0xFFFF;
  const struct {
    const char* what;
    std::vector<int> circuits;
    std::vector<int> lookup;  // input and output index of each entry
    int refused;              // the message of the refusal; 0: accepted
    std::vector<const char*> names;  // the tables the refusal names
    Rows inputs, outputs;  // group (1 for the first), circuit
  } cases[] = {
      {"two groups", {5, 9, kEnd, 3, kEnd, kEnd, 4, kEnd, kEnd}, {0, 3, 5, 6, kEnd, kEnd}, 0, {},
       {{1, 5}, {1, 9}}, {{1, 3}, {2, 4}}},
      {"an output list without its end word", {5, 9, kEnd, 3}, {0, 3, kEnd, kEnd}, 1214, {"gSCU640GrpBypCkts"}, {}, {}},
      {"a list without any end word", {5, 9}, {0, 0, kEnd, kEnd}, 1214, {"gSCU640GrpBypCkts"}, {}, {}},
      // A list the lookup places past the lists: the two tables disagree.
      {"an output list past the data", {5, kEnd, kEnd}, {0, 7, kEnd, kEnd}, 1214,
       {"gSCU640GrpBypLookup", "gSCU640GrpBypCkts"}, {}, {}},
      {"an input list at the received count", {kEnd, 4, kEnd}, {3, 1, kEnd, kEnd}, 1214,
       {"gSCU640GrpBypLookup", "gSCU640GrpBypCkts"}, {}, {}},
      // A circuit twice would come back once; one the version lacks, as a
      // row naming no circuit.
      {"an input list naming a circuit twice", {5, 9, 5, kEnd, 3, kEnd, kEnd}, {0, 4, kEnd, kEnd}, 1216,
       {"gSCU640GrpBypCkts"}, {}, {}},
      {"an output list naming a circuit the version lacks", {5, kEnd, 3, 999, kEnd, kEnd}, {0, 2, kEnd, kEnd}, 1216,
       {"gSCU640GrpBypCkts"}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes circuits, lookup;
    for (int v : c.circuits) ZQPutPanelWord(circuits, v);
    for (int v : c.lookup) ZQPutPanelWord(lookup, v);
    SetTable(0, 213, circuits, static_cast<int>(c.circuits.size()));
    SetTable(0, 212, lookup, static_cast<int>(c.lookup.size() / 2));
    if (c.refused) {
      ExpectGetRefused(c.names, {c.refused});
      continue;
    }
    doc->SetActiveJob(1, 1);
    ASSERT_TRUE(Get()) << Shown();
    const std::string version = std::to_string(doc->GetOpenVersionNo());
    const auto listed = [&](const char* table) {
      return Query(std::string("SELECT (SELECT COUNT(*) FROM BypGrps g WHERE g.JobID = c.JobID AND g.VersionNo = "
                               "c.VersionNo AND g.BypGrpNo <= c.BypGrpNo), c.CktNo FROM ") +
                       table + " c WHERE c.JobID = 1 AND c.VersionNo = " + version + " ORDER BY 1, 2");
    };
    EXPECT_EQ(listed("BypIptCkts"), c.inputs);
    EXPECT_EQ(listed("BypOptCkts"), c.outputs);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM BypGrps WHERE JobID = 1 AND VersionNo = " + version),
              static_cast<long long>(c.lookup.size() / 2 - 1));
  }
}

// An interval definition of more ranges than the panel sent names nothing
// the version can hold as rows: Get Job refuses it naming the definitions,
// and no version is written.
TEST_F(GetJobImagesTest, IntervalDefinitionsPastTheRangesAreRefused) {
  const SRange office = {{30, 8, -1, -1, -1, 1}, {0, 17, -1, -1, -1, 5}};
  const struct {
    const char* what;
    std::vector<std::vector<int>> defs;
  } cases[] = {
      {"every definition at range 0 with the largest count",
       {{24, 0, 0xFFFF}, {24, 0, 0xFFFF}, {24, 0, 0xFFFF}, {24, 0, 0xFFFF}, {24, 0, 0xFFFF}}},
      {"a definition running past the ranges", {{24, 1, 20}, {24, 0, 1}, {24, 0, 1}, {24, 0, 1}, {24, 0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetTable(0, 222, RangeTable({kAny, office}), 20);
    SetTable(0, 51, DefinitionTable(c.defs), 5);
    ExpectGetRefused({"gTMUIntvlDefs"}, {1216});
  }
}

// A panel whose table holds entries past the capacity this program reads
// would come back cut: Get Job refuses it naming the table, and no version
// is written. A table full to that capacity is read whole.
TEST_F(GetJobImagesTest, TablesWithEntriesPastOurCapacityAreRefusedNamingThem) {
  const struct {
    int id;
    const char* name;
  } tables[] = {{245, "gDSULanguage"}, {132, "gIOUConfigAdders"}, {152, "gLCUDevInfoCP"}};
  for (const auto& t : tables) {
    const int node = NodeOf(t.id);
    ASSERT_GE(node, 0) << t.name;
    const auto sent = *sim.GetTable(static_cast<uint8_t>(node), static_cast<uint8_t>(t.id));
    for (const int past : {0, 2, 341}) {
      SCOPED_TRACE(std::string(t.name) + " with " + std::to_string(past) + " entries past the capacity");
      const auto widen = [&](Table& held) {
        const size_t used = size_t{sent.entrySize} * sent.active;
        held.maxEntries = static_cast<uint16_t>(sent.maxEntries + past);
        held.bytes.resize(size_t{held.entrySize} * held.maxEntries);
        // The entries past those in use repeat the last one in use, as a
        // larger table of the same kind holds them.
        for (size_t at = used; at < held.bytes.size(); ++at)
          held.bytes[at] =
              used >= sent.entrySize ? sent.bytes[used - sent.entrySize + (at - used) % sent.entrySize] : 0;
        if (past > 0) held.active = held.maxEntries;
      };
      if (past == 0)
        EXPECT_TRUE(GetWith(t.id, widen)) << Shown();
      else
        ExpectGetRefused(t.id, widen, {t.name}, {1214});
    }
  }
}

// Tables whose entries say what no version can hold, so that a build of
// the version Get Job would write sends other bytes: a loop device table
// whose entries name devices away from their loop and address (all zero:
// circuit 0 at every address) or leave a device of the loop unpolled,
// circuit labels that name circuits by an empty text, and AP start addresses
// of loops that are no AP loops. Get Job refuses each
// naming the table, and no version is written. The CP table of the AP loop
// shares its id with the CP loop's: the panel's one table names the CP
// loop's devices and comes back for both.
TEST_F(GetJobLoopDevicesTest, TablesNoVersionCanHoldAreRefusedNamingThem) {
  using Damage = std::function<void(std::vector<uint8_t>&)>;
  // The first entry of a CP loop table that names a device.
  const auto firstDevice = [](const std::vector<uint8_t>& b) {
    for (size_t at = 0; at + 4 <= b.size(); at += 4)
      if ((b[at] << 8 | b[at + 1]) != 0x3FFF) return at;
    return b.size();
  };
  const struct {
    const char* what;
    int id;
    const char* name;
    int code;
    Damage damage;
  } cases[] = {
      {"a loop device table all zero", 152, "gLCUDevInfoCP", 1216,
       [](std::vector<uint8_t>& b) { std::fill(b.begin(), b.end(), 0); }},
      {"a device one address up", 152, "gLCUDevInfoCP", 1216,
       [&](std::vector<uint8_t>& b) {
         const size_t at = firstDevice(b);
         ASSERT_LT(at + 8, b.size());
         std::swap_ranges(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + 4),
                          b.begin() + static_cast<long>(at + 4));
       }},
      {"a device of the loop left out", 152, "gLCUDevInfoCP", 1216,
       [&](std::vector<uint8_t>& b) {
         const size_t at = firstDevice(b);
         ASSERT_LT(at, b.size());
         b[at] = 0x3F;
         b[at + 1] = 0xFF;
       }},
      {"a device of the AP loop named in the CP table", 152, "gLCUDevInfoCP", 1216,
       [&](std::vector<uint8_t>& b) {
         // Input 0, the AP loop's device at address 1.
         b[4] = 0;
         b[5] = 0;
       }},
      {"an address without a device with its LED flag set", 152, "gLCUDevInfoCP", 1216,
       [](std::vector<uint8_t>& b) {
         const size_t last = b.size() - 4;
         ASSERT_EQ(b[last] << 8 | b[last + 1], 0x3FFF);
         b[last] = 0x7F;
       }},
      {"circuit labels all zero", 206, "gDSUCktLabels", 1216,
       [](std::vector<uint8_t>& b) { std::fill(b.begin(), b.end(), 0); }},
      // The AP start addresses (121), a word per loop number from 1: only an
      // AP loop has one.
      {"an AP start address of the CP loop", 121, "gLCUAddrStartAP", 1216,
       [](std::vector<uint8_t>& b) { b[3] = 5; }},
      {"an AP start address of a loop number without a loop", 121, "gLCUAddrStartAP", 1216,
       [](std::vector<uint8_t>& b) { b[5] = 5; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGetRefusedBytes(c.id, c.damage, {c.name}, {c.code});
  }
  // The panel as sent still comes back, its CP devices with their
  // sensitivities.
  doc->SetActiveJob(job, version);
  ASSERT_TRUE(Get()) << Shown();
  const std::string sens = "SELECT CktNo, DevAddr, DaySens, NightSens FROM InputCircuits WHERE JobID = 3 AND LoopNo = 2 "
                           "AND VersionNo = ";
  EXPECT_EQ(Query(sens + std::to_string(doc->GetOpenVersionNo()) + " ORDER BY CktNo"),
            Query(sens + std::to_string(version) + " ORDER BY CktNo"));
}

// A range that a definition names, with a field around minute to day of
// week set, holds what no row of the version can: refused naming the range
// table. The same range with those fields "any value" comes back as a row.
TEST_F(GetJobImagesTest, RangesWithFieldsNoRowHoldsAreRefusedNamingTheRangeTable) {
  const SRange office = {{30, 8, -1, -1, -1, 1}, {0, 17, -1, -1, -1, 5}};
  for (const int word : {0, 7, 8, 9, 16, 17}) {  // leading and trailing fields of both groups
    SCOPED_TRACE("field word " + std::to_string(word));
    Bytes ranges = RangeTable({kAny, office});
    const size_t at = 36 + 2 * static_cast<size_t>(word);
    ranges[at] = 0;
    ranges[at + 1] = 3;
    SetTable(0, 222, ranges, 20);
    SetTable(0, 51, DefinitionTable({{24, 1, 1}, {24, 0, 1}, {24, 0, 1}, {24, 0, 1}, {24, 0, 1}}), 5);
    ExpectGetRefused({"gTMU640IntvlRanges"}, {1216});
  }
  SetTable(0, 222, RangeTable({kAny, office}), 20);
  doc->SetActiveJob(1, 1);
  EXPECT_TRUE(Get()) << Shown();
}

// Tables whose entries the version cannot hold: an adder code of no adder
// type. Get Job refuses them naming the table, and writes no version.
TEST_F(GetJobDevicesTest, EntriesTheVersionCannotHoldAreRefusedNamingTheirTable) {
  const struct {
    const char* what;
    int id;
    const char* name;
    int code;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"an adder code of no adder type", 132, "gIOUConfigAdders", 1200,
       [](std::vector<uint8_t>& b) {
         b[0] = 0;
         b[1] = 2;
       }},
      {"an adder after loop 0's base adder, whose circuits the circuit table cannot place", 132,
       "gIOUConfigAdders", 1216,
       [](std::vector<uint8_t>& b) {
         b[0] = 0;
         b[1] = 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGetRefusedBytes(c.id, c.damage, {c.name}, {c.code});
  }
}

// The group LED lookup (217: a kind byte, then the words of its two LEDs and
// of its circuit list) names LEDs by their index in the LED lookup (62: a
// frame byte, 0 for the own display, and an LED number). A group LED past
// the LEDs received is refused naming the group LED lookup; an LED of no
// frame of the display is refused naming the LED lookup; no version is
// written either way.
TEST_F(GetJobImagesTest, GroupLedsOfLedsTheDisplayDoesNotHoldAreRefusedNamingTheTable) {
  const auto groups = *sim.GetTable(0, 217);
  const auto leds = *sim.GetTable(0, 62);
  ASSERT_GT(groups.active, 1) << "job 1 has group LEDs on CPU 0";
  const int first = groups.bytes[1] << 8 | groups.bytes[2];
  ASSERT_LT(first, leds.active);
  const struct {
    const char* what;
    int id;
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"a group LED past every LED", 217, "gFPU640GrpLedLookup",
       [](std::vector<uint8_t>& b) {
         b[1] = 0x7F;
         b[2] = 0xFF;
       }},
      {"a group LED at the count of LEDs received", 217, "gFPU640GrpLedLookup",
       [&](std::vector<uint8_t>& b) {
         b[1] = static_cast<uint8_t>(leds.active >> 8);
         b[2] = static_cast<uint8_t>(leds.active);
       }},
      {"the group LED's LED on no frame", 62, "gFPULedLookup",
       [&](std::vector<uint8_t>& b) { b[size_t(first) * 2] = 0xFE; }},
      {"the group LED's LED on the own display", 62, "gFPULedLookup",
       [&](std::vector<uint8_t>& b) { b[size_t(first) * 2] = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGetRefusedBytes(c.id, c.damage, {c.name}, {1200});
  }
}

// The bypass LED lookup (216: per bypass group the LED indexes of its pair,
// 0xFFFF for none) names LEDs of the LED lookup (62). A pair whose LED is
// a built-in LED of the own display is refused naming both tables; a pair
// with a second LED and no first is refused naming the bypass LED lookup.
// No version is written.
TEST_F(GetJobImagesTest, BypassPairsNoBypassGroupCanShowAreRefusedNamingTheTable) {
  const auto bypass = *sim.GetTable(0, 216);
  ASSERT_GT(bypass.active, 1) << "job 1 has a bypass group";
  ASSERT_NE(bypass.bytes[0] << 8 | bypass.bytes[1], 0xFFFF) << "its first bypass group has its LED pair";
  const struct {
    const char* what;
    int code;
    std::vector<const char*> names;
    std::vector<uint8_t> pair;  // the first entry's two words
  } cases[] = {
      {"a bypass LED on the own display", 1200, {"gFPULedLookup", "gFPU640BypLedLookup"}, {0, 0, 0, 1}},
      {"a second LED without a first", 1213, {"gFPU640BypLedLookup"}, {0xFF, 0xFF, bypass.bytes[2], bypass.bytes[3]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGetRefused(216, [&](Table& held) { std::copy(c.pair.begin(), c.pair.end(), held.bytes.begin()); }, c.names,
                     {c.code});
  }

  // A pair past the bypass groups received (the table at its count limit, as
  // a panel of more groups holds it), and pairs cut short of the groups (a
  // group without its entry, or no entry at all): the pairs and the groups
  // disagree, and the refusal names the pairs' table with the groups', not
  // the LED lookup they point into.
  auto past = bypass;
  past.active = past.maxEntries;
  const size_t groups = bypass.active - 1u;
  for (size_t e = groups; e + 1 < past.active; ++e)
    std::copy(bypass.bytes.begin(), bypass.bytes.begin() + 4, past.bytes.begin() + static_cast<std::ptrdiff_t>(e * 4));
  auto fewer = bypass;
  fewer.active = static_cast<uint16_t>(bypass.active - 1);
  auto none = bypass;
  none.active = 0;
  for (const auto* held : {&past, &fewer, &none}) {
    SCOPED_TRACE(std::to_string(held->active) + " pair entries for " + std::to_string(groups) + " bypass groups");
    ExpectGetRefused(216, *held, {"gFPU640BypLedLookup", "gSCU640GrpBypLookup"}, {1200});
  }
}

// Timer 6 of the timer table (49: an owner byte and a value word per timer)
// is the Auto Resound in seconds. A panel holding a time outside the form's
// 5 to 12 minutes comes back with that time, so that the version builds the
// panel's table again instead of sending another time the user never chose.
TEST_F(GetJobImagesTest, AutoResoundOutsideTheFormsMinutesComesBackAsThePanelHoldsIt) {
  for (const int seconds : {780, 0, 330, -1, 600}) {
    SCOPED_TRACE(seconds);
    auto timers = *sim.GetTable(0, 49);
    ASSERT_GE(timers.active, 7);
    timers.bytes[6 * 3 + 1] = static_cast<uint8_t>(static_cast<uint16_t>(seconds) >> 8);
    timers.bytes[6 * 3 + 2] = static_cast<uint8_t>(seconds);
    sim.SetTable(0, 49, timers);
    doc->SetActiveJob(1, 1);
    ASSERT_TRUE(Get()) << Shown();
    const int16_t got = doc->GetOpenVersionNo();
    EXPECT_EQ(Int("SELECT AutoSuiteResoundTm FROM Options WHERE JobID = 1 AND VersionNo = " + std::to_string(got)),
              seconds);
    CZQJobData data;
    ZQBuildForCompare(data, 1, got, kPanelFirmware);
    const CZQStruct* built = nullptr;
    for (const CZQStruct* st : data.GetStructList())
      if (st && st->GetCfgID() == 49) built = st;
    ASSERT_NE(built, nullptr);
    const size_t size = static_cast<size_t>(built->GetEntrySize()) * static_cast<size_t>(built->GetEntryCount());
    const uint8_t* image = const_cast<CZQStruct*>(built)->GetImage();
    EXPECT_EQ(std::vector<uint8_t>(image, image + size),
              std::vector<uint8_t>(timers.bytes.begin(), timers.bytes.begin() + static_cast<long>(size)));
  }
}

// Texts end at their NUL: bytes a panel holds after it (in a bypass group
// label, the end entry of the LED group labels, the account ID) are no data
// of the job. Get Job takes the panel, each text comes back as it stands
// before its NUL, and the new version builds the tables as sent, with zeros
// after each text.
TEST_F(GetJobImagesTest, BytesAfterATextsEndAreNoDataAndTheTextsComeBack) {
  struct SText {
    int id;
    size_t at;  // a byte after the text's NUL
  };
  auto labels = *sim.GetTable(0, 241), leds = *sim.GetTable(0, 223), account = *sim.GetTable(0, 200);
  ASSERT_GE(labels.active, 2) << "the job has bypass groups";
  const std::string label(reinterpret_cast<const char*>(labels.bytes.data()));
  ASSERT_LT(label.size(), 15u);
  const std::string id(reinterpret_cast<const char*>(account.bytes.data()));
  ASSERT_LT(id.size(), 7u);
  const SText texts[] = {{241, 15}, {223, 16 * (leds.active - 1u) + 5}, {200, 7}};
  std::vector<std::pair<int, std::vector<uint8_t>>> sent;
  for (const SText& t : texts) {
    auto table = *sim.GetTable(0, static_cast<uint8_t>(t.id));
    sent.emplace_back(t.id, std::vector<uint8_t>(table.bytes.begin(),
                                                 table.bytes.begin() + table.entrySize * table.active));
    table.bytes[t.at] = 0x80;
    sim.SetTable(0, static_cast<uint8_t>(t.id), table);
  }
  doc->SetActiveJob(1, 1);
  ASSERT_TRUE(Get()) << Shown();
  const std::string got = std::to_string(doc->GetOpenVersionNo());
  EXPECT_EQ(db.GetValue("SELECT Tag FROM BypGrps WHERE JobID = 1 AND BypGrpNo = 1 AND VersionNo = " + got).AsText(),
            label);
  EXPECT_EQ(db.GetValue("SELECT AccountID1 FROM DialerConfig WHERE JobID = 1 AND VersionNo = " + got).AsText(), id);
  CZQJobData data;
  ZQBuildForCompare(data, 1, static_cast<int16_t>(doc->GetOpenVersionNo()), kPanelFirmware);
  for (const auto& [tableId, bytes] : sent) {
    SCOPED_TRACE(tableId);
    const CZQStruct* built = nullptr;
    for (const CZQStruct* st : data.GetStructList())
      if (st && st->GetCfgID() == tableId && (st->GetCPUNo() == 0 || st->GetCPUNo() == CZQStruct::NO_CPU)) built = st;
    ASSERT_NE(built, nullptr);
    const uint8_t* image = const_cast<CZQStruct*>(built)->GetImage();
    EXPECT_EQ(std::vector<uint8_t>(image, image + built->GetEntrySize() * built->GetEntryCount()), bytes);
  }
}

// The display's system-normal and after-hours messages fill a field of
// their own; a panel whose message runs to the field's end without its NUL
// (a byte past the text set, as a damaged panel holds it) holds a text one
// character longer than any build can send back. Get Job refused it with
// the build's "Invalid text detected in Message:", which named no table:
// it is refused naming the table, and no version is written.
TEST_F(GetJobImagesTest, DisplayMessagesWithoutTheirEndAreRefusedNamingTheTable) {
  for (const auto& [id, name] : {std::pair<int, const char*>{244, "gSTRDSUSysNormal"}, {246, "gSTRDSUSysOffHours"}}) {
    SCOPED_TRACE(name);
    ExpectGetRefused(
        id,
        [](Table& t) {
          ASSERT_GE(t.active, 1);
          std::fill(t.bytes.begin(), t.bytes.begin() + t.entrySize, static_cast<uint8_t>('M'));
          t.bytes[t.entrySize - 1] = 0x80;
        },
        {name, "no end"}, {1200});
  }
  doc->SetActiveJob(job, version);
  EXPECT_TRUE(Get()) << Shown();
}

// Tables that every build fills to a fixed number of entries (the clock
// adjustment, the daylight-saving switch, the AP start addresses, the
// interval definitions, the annunciator frame list, a loop's device table
// with an entry per address, the feature-flag word, the status process
// table with a byte per status, the interval ranges, whose definitions
// point into them): a panel holding fewer entries, or none, holds
// no value for those it lacks. Get Job refuses it naming the table, and no
// version is written; the table as sent still comes back.
TEST_F(GetJobImagesTest, FixedTablesHoldingFewerEntriesAreRefusedNamingThem) {
  const struct {
    int id;
    const char* name;
  } tables[] = {{199, "gTMUClkAdjust"}, {198, "gTMUDaylightSave"},  {121, "gLCUAddrStartAP"},
                {51, "gTMUIntvlDefs"},  {80, "gRAUConfigFrameList"}, {144, "gLCUDevInfoAP"},
                {152, "gLCUDevInfoCP"}, {35, "gSCUFeatureFlags"},    {38, "gSCUStatProcessInfo"},
                {222, "gTMU640IntvlRanges"}, {49, "gTMUCfgTimerInfo"}};
  for (const auto& t : tables) {
    const int node = NodeOf(t.id);
    ASSERT_GE(node, 0) << t.name;
    const auto sent = *sim.GetTable(static_cast<uint8_t>(node), static_cast<uint8_t>(t.id));
    ASSERT_GT(sent.active, 0) << t.name;
    for (const int held : {0, sent.active - 1}) {
      SCOPED_TRACE(std::string(t.name) + " holding " + std::to_string(held) + " of its " +
                   std::to_string(sent.active) + " entries");
      ExpectGetRefused(t.id, [&](Table& fewer) { fewer.active = static_cast<uint16_t>(held); }, {t.name}, {1214});
    }
  }
  doc->SetActiveJob(1, 1);
  EXPECT_TRUE(Get()) << Shown();
}

// The process tables of the inputs (36) and outputs (37): a byte per
// circuit, the process type in bits 0-3, 0xFF for none and as the end
// entry. An entry whose process is not one of its circuit's kind, an entry
// for a circuit the device table does not hold, a circuit without its
// entry, and an input's two-stage
// mark on a panel that runs neither two-stage operation nor positive alarm
// sequence hold what no circuit row can send again: Get Job refuses them
// naming the table (where a build of the version refused the process type
// without naming it), and no version is written.
TEST_F(GetJobImagesTest, ProcessEntriesNoCircuitRowCanHoldAreRefusedNamingTheTable) {
  const struct {
    const char* what;
    int id;
    const char* name;
    std::function<void(std::vector<uint8_t>&, size_t active)> damage;
  } cases[] = {
      {"an input with an output process", 36, "gSCUIptProcessInfo",
       [](std::vector<uint8_t>& b, size_t) { b[0] = static_cast<uint8_t>((b[0] & 0xF0) | 13); }},
      {"an input's two-stage mark", 36, "gSCUIptProcessInfo",
       [](std::vector<uint8_t>& b, size_t) { b[0] = static_cast<uint8_t>(b[0] | 0x20); }},
      {"a process at the end entry, for no input", 36, "gSCUIptProcessInfo",
       [](std::vector<uint8_t>& b, size_t active) { b[active - 1] = 1; }},
      {"an output with an input process", 37, "gSCUOptProcessInfo",
       [](std::vector<uint8_t>& b, size_t) { b[0] = static_cast<uint8_t>(b[0] & 0xF0); }},
      {"a process at the end entry, for no output", 37, "gSCUOptProcessInfo",
       [](std::vector<uint8_t>& b, size_t active) { b[active - 1] = 13; }},
      {"an input without its process", 36, "gSCUIptProcessInfo",
       [](std::vector<uint8_t>& b, size_t) { b[0] = 0xFF; }},
      {"an output without its process", 37, "gSCUOptProcessInfo",
       [](std::vector<uint8_t>& b, size_t) { b[0] = 0xFF; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sent = *sim.GetTable(0, static_cast<uint8_t>(c.id));
    ASSERT_GT(sent.active, 1);
    ASSERT_EQ(sent.bytes[sent.active - 1], 0xFF) << "the end entry";
    ExpectGetRefusedBytes(c.id, [&](std::vector<uint8_t>& b) { c.damage(b, sent.active); }, {c.name}, {1216, 1214});
  }
  doc->SetActiveJob(1, 1);
  EXPECT_TRUE(Get()) << Shown();
}

// The device tables of the inputs (39) and outputs (40): per circuit its
// device type word and an address word (loop number in bits 12-15, address
// in bits 0-11), ended by the empty entry FF FF 00 00. A device of no type
// of its kind, at an address its type does not take, or a table without its
// end entry holds what no circuit row can send again: Get Job refuses it
// naming the table (where a later check refused it without naming it, or
// named another table), and no version is written.
TEST_F(GetJobImagesTest, DevicesNoCircuitRowCanHoldAreRefusedNamingTheTable) {
  const auto outputs = *sim.GetTable(0, 40);
  const struct {
    const char* what;
    int id;
    const char* name;
    std::function<void(CZQPanelSim::Table&)> damage;
  } cases[] = {
      {"an input of device type 0", 39, "gSCUIptDevInfo", [](auto& t) { t.bytes[0] = t.bytes[1] = 0; }},
      {"an input of an output type", 39, "gSCUIptDevInfo",
       [&](auto& t) { std::copy(outputs.bytes.begin(), outputs.bytes.begin() + 2, t.bytes.begin()); }},
      {"an input past its type's addresses", 39, "gSCUIptDevInfo", [](auto& t) { t.bytes[3] = 0xFF; }},
      {"inputs without their end entry", 39, "gSCUIptDevInfo", [](auto& t) { --t.active; }},
      {"an output of an input type", 40, "gSCUOptDevInfo", [](auto& t) { t.bytes[0] = t.bytes[1] = 0; }},
      {"outputs without their end entry", 40, "gSCUOptDevInfo", [](auto& t) { t.active = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGetRefused(c.id, c.damage, {c.name}, {1217, 1214});
  }
  doc->SetActiveJob(1, 1);
  EXPECT_TRUE(Get()) << Shown();
}

// An AP loop's device table (144: 9-byte entries, the circuit word with bit
// 15 for an output, the Class A byte at offset 6). An output's Class A comes
// back as an input's does, so that a version read from the panel, or
// imported from an archive, sends it again; a Class A byte other than 0 or 1
// holds what no row's flag can, and is refused naming the table.
TEST_F(GetJobImagesTest, ClassAOfAnApOutputComesBackAndAnyOtherByteIsRefused) {
  const int node = NodeOf(144);
  ASSERT_GE(node, 0);
  const auto sent = *sim.GetTable(static_cast<uint8_t>(node), 144);
  size_t at = 0;
  while (at + 9 <= sent.bytes.size() && (sent.bytes[at] & 0x80) == 0) at += 9;
  ASSERT_LT(at + 9, sent.bytes.size()) << "the AP loop has an output";
  const int cktNo = (sent.bytes[at] << 8 | sent.bytes[at + 1]) & 0x3FFF;
  for (const uint8_t classA : {1, 2, 0xFF}) {
    SCOPED_TRACE(classA);
    const auto setClassA = [&](Table& held) { held.bytes[at + 6] = classA; };
    if (classA > 1) {
      ExpectGetRefused(144, setClassA, {"gLCUDevInfoAP"});
      continue;
    }
    ASSERT_TRUE(GetWith(144, setClassA)) << Shown();
    EXPECT_EQ(Int("SELECT ClassA FROM OutputCircuits WHERE JobID = 1 AND VersionNo = " +
                  std::to_string(doc->GetOpenVersionNo()) + " AND CktNo = " + std::to_string(cktNo)),
              1);
  }
}

// Tables whose entries the rows cannot hold, or that a build always sends
// whole, read from a panel that holds them otherwise: a single record with
// no entry, a fixed array cut short, a ring count word of more than one
// bit, a remote switch entry naming an input that is no remote switch, a
// circuit pointing past the labels, a group LED whose circuit list lies
// past the lists (or lists with no entry), more group LEDs than LEDs, a
// circuit list naming a circuit the version lacks or one circuit twice, a
// frame of no frame type or after the frames end, a device parameter type
// without sensitivity levels. Get Job refuses each naming the table that
// holds the fault (both tables where two disagree), and writes no version;
// the panel as sent is still taken.
TEST_F(GetJobImagesTest, TablesNoRowsCanHoldAreRefusedNamingTheTableAtFault) {
  using Table = CZQPanelSim::Table;
  const auto word = [](std::vector<uint8_t>& b, size_t at, int w) {
    b[at] = static_cast<uint8_t>(w >> 8);
    b[at + 1] = static_cast<uint8_t>(w);
  };
  const struct {
    const char* what;
    int id;
    const char* name;
    std::function<void(Table&)> damage;
  } cases[] = {
      {"the agency word without its entry", 194, "gALUAgencyInfo", [](Table& t) { t.active = 0; }},
      {"the dialer's time record without its entry", 202, "gDCUTimeOper", [](Table& t) { t.active = 0; }},
      {"the ring count without its entry", 205, "gDCURingDetNum", [](Table& t) { t.active = 0; }},
      {"an account ID of seven characters", 200, "gDCUAccnt",
       [](Table& t) {
         std::fill(t.bytes.begin(), t.bytes.begin() + 7, '1');
         t.bytes[7] = 0;
       }},
      {"a telephone number of twenty characters", 200, "gDCUAccnt",
       [](Table& t) { std::fill(t.bytes.begin() + 8, t.bytes.begin() + 28, '5'); }},
      {"the display language without its entry", 245, "gDSULanguage", [](Table& t) { t.active = 0; }},
      // The advanced device properties, an entry and a separator each: a
      // property the same as the one before it is one row of the version.
      {"an advanced property the same as the one before it", 176, "gLCUDevCfgParamTbl",
       [](Table& t) {
         ASSERT_GE(t.active, 5) << "the job has two properties";
         ASSERT_EQ(t.bytes[0], t.bytes[8]) << "of one mode";
         t.bytes[8 + 3] = t.bytes[3];
       }},
      // A property entry is a mode naming its device type, 0 and the
      // threshold, and a separator follows it; the table ends in an empty
      // entry.
      {"an advanced property of a mode that names no device type", 176, "gLCUDevCfgParamTbl",
       [](Table& t) { t.bytes[0] = 0; }},
      {"an advanced property entry that holds no threshold", 176, "gLCUDevCfgParamTbl",
       [](Table& t) { t.bytes[2] = 13; }},
      {"an advanced property entry in place of its separator", 176, "gLCUDevCfgParamTbl",
       [](Table& t) { std::copy(t.bytes.begin(), t.bytes.begin() + 4, t.bytes.begin() + 4); }},
      {"the advanced properties cut before their end entry", 176, "gLCUDevCfgParamTbl",
       [](Table& t) {
         ASSERT_GE(t.active, 3);
         t.active -= 2;
       }},
      {"the advanced properties without any entry", 176, "gLCUDevCfgParamTbl", [](Table& t) { t.active = 0; }},
      // A property entry and its separator each, and the end entry after
      // the last: cut right after a separator, with a second end entry, or
      // with an empty entry where a property stands, the version would send
      // another count or its properties at other places.
      {"the advanced properties cut right after a separator", 176, "gLCUDevCfgParamTbl",
       [](Table& t) {
         ASSERT_GE(t.active, 5) << "the job has two properties";
         t.active -= 3;
       }},
      {"the advanced properties with a second end entry", 176, "gLCUDevCfgParamTbl",
       [](Table& t) {
         ASSERT_LT(t.active, t.maxEntries);
         std::fill(t.bytes.begin() + 4 * t.active, t.bytes.begin() + 4 * (t.active + 1), 0xFF);
         ++t.active;
       }},
      {"a separator of the advanced properties holding a byte", 176, "gLCUDevCfgParamTbl",
       [](Table& t) {
         ASSERT_GE(t.active, 3) << "the job has a property";
         t.bytes[7] = 127;
       }},
      {"an empty entry where an advanced property stands", 176, "gLCUDevCfgParamTbl",
       [](Table& t) {
         ASSERT_GE(t.active, 5) << "the job has two properties";
         std::fill(t.bytes.begin(), t.bytes.begin() + 4, 0xFF);
       }},
      // The alarm increments hold an entry for each of the 40 sensitivity
      // levels in every build.
      {"the alarm increments of one listing without an entry", 118, "gLCUAlarmIncrementULI_AP",
       [](Table& t) { t.active = 0; }},
      {"the alarm increments of the other listing cut short", 119, "gLCUAlarmIncrementULC_AP",
       [](Table& t) { t.active = 39; }},
      {"a ring count word of two bits", 205, "gDCURingDetNum", [&](Table& t) { word(t.bytes, 0, 0x0300); }},
      {"a daylight saving word of other than 0 or 1", 198, "gTMUDaylightSave", [&](Table& t) { word(t.bytes, 0, 0x0080); }},
      {"the access levels cut short", 57, "gCMDAccessLevels", [](Table& t) { t.active = 5; }},
      {"the frame list without its entries", 59, "gFPUConfigFrameList", [](Table& t) { t.active = 0; }},
      {"the input circuit table without its end entry", 207, "gDSUIptCktInfo", [](Table& t) { t.active = 0; }},
      {"an input circuit whose label lies past the labels", 207, "gDSUIptCktInfo",
       [&](Table& t) { word(t.bytes, 0, 0x7F00); }},
      // The group label tables: 16 bytes a label, an empty end entry.
      {"bypass group labels more than the bypass groups", 241, "gDSUBypassGrpLabels",
       [](Table& t) {
         ASSERT_LT(t.active, t.maxEntries);
         const std::string extra = "Extra Zone";
         std::copy(extra.begin(), extra.end(), t.bytes.begin() + 16 * (t.active - 1));
         ++t.active;
       }},
      {"a bypass group label of sixteen characters", 241, "gDSUBypassGrpLabels",
       [](Table& t) {
         ASSERT_GE(t.active, 2) << "the job has bypass groups";
         std::fill(t.bytes.begin(), t.bytes.begin() + 16, 'B');
       }},
      {"bypass group labels whose end entry holds a label", 241, "gDSUBypassGrpLabels",
       [](Table& t) { t.bytes[16 * (t.active - 1)] = 'X'; }},
      // The bypass groups are those of their lookup: one without an entry
      // leaves the labels more than the groups.
      {"the bypass group lookup without an entry", 212, "gSCU640GrpBypLookup",
       [](Table& t) {
         t.active = 0;
         std::fill(t.bytes.begin(), t.bytes.end(), 0);
       }},
      {"LED group labels whose end entry holds a label", 223, "gDSULedGrpLabels",
       [](Table& t) { t.bytes[16 * (t.active - 1)] = 'X'; }},
      {"LED group labels fewer than the group LEDs", 223, "gDSULedGrpLabels",
       [](Table& t) {
         ASSERT_GE(t.active, 2) << "the job has group LEDs";
         t.active = 1;
         std::fill(t.bytes.begin(), t.bytes.begin() + 16, 0);
       }},
      {"a group LED whose circuit list lies past the lists", 217, "gFPU640GrpLedLookup",
       [&](Table& t) { word(t.bytes, 5, 0x7F00); }},
      {"group LED circuit lists without an entry", 218, "gFPU640GrpLedCkts", [](Table& t) { t.active = 0; }},
      // The group LED lookups end in a free entry: cut before it, the last
      // group LED would be lost with its circuits.
      {"the group LED lookup cut before its end entry", 217, "gFPU640GrpLedLookup",
       [](Table& t) {
         ASSERT_GE(t.active, 2) << "the display has a group LED";
         --t.active;
       }},
      {"the annunciators' group LED lookup cut before its end entry", 219, "gRAU640GrpLedLookup",
       [](Table& t) {
         ASSERT_GE(t.active, 2) << "an annunciator has a group LED";
         --t.active;
       }},
      {"more group LEDs than LEDs", 217, "gFPU640GrpLedLookup",
       [](Table& t) {
         // Every entry a group LED of a kind, past the LEDs received.
         t.active = t.maxEntries;
         t.bytes.assign(size_t{t.entrySize} * t.maxEntries, 0x01);
       }},
      {"a group LED list naming a circuit the version lacks", 218, "gFPU640GrpLedCkts",
       [&](Table& t) { word(t.bytes, 0, 0x7F00); }},
      {"a group LED list naming its circuit twice", 218, "gFPU640GrpLedCkts",
       [&](Table& t) {
         // The first list's circuit again in place of its end word; the
         // word after it ends the list.
         ASSERT_GE(t.active, 3);
         ASSERT_NE(t.bytes[0] << 8 | t.bytes[1], 0xFFFF) << "the first list holds a circuit";
         word(t.bytes, 2, t.bytes[0] << 8 | t.bytes[1]);
         word(t.bytes, 4, 0xFFFF);
       }},
      {"a frame of no frame type", 59, "gFPUConfigFrameList", [](Table& t) { t.bytes[1] = 0x80; }},
      {"a frame after the frames end", 59, "gFPUConfigFrameList",
       [](Table& t) {
         ASSERT_NE(t.bytes[1], 0xFF) << "the display has a frame";
         t.bytes[2] = t.bytes[1];
         t.bytes[1] = 0xFF;
       }},
      // The list starts with the CPU's own display; without it the list
      // ends at once, and the display's frames stand after its end.
      {"frames after a list without the CPU's own display", 59, "gFPUConfigFrameList",
       [](Table& t) {
         ASSERT_NE(t.bytes[1], 0xFF) << "the display has a frame";
         t.bytes[0] = 0xFF;
       }},
      // Frames of known types that form no whole adder: the display's
      // two-frame zone LED adder cut to its first frame, an annunciator's
      // 96 LED frame turned to the first frame of a two-frame remote LED
      // adder.
      {"display frames of known types that form no adder", 59, "gFPUConfigFrameList",
       [](Table& t) {
         ASSERT_EQ(t.bytes[1], 0) << "the display has a zone LED adder";
         ASSERT_EQ(t.bytes[2], 0);
         t.bytes[2] = 0xFF;
       }},
      {"annunciator frames of known types that form no adder", 80, "gRAUConfigFrameList",
       [](Table& t) {
         ASSERT_EQ(t.bytes[5], 12) << "annunciator CPU 1 has its LCD frame";
         ASSERT_EQ(t.bytes[6], 13);
         ASSERT_EQ(t.bytes[7], 0xFF);
         t.bytes[6] = 7;
       }},
      // The annunciators' frame list: a row of five frame types per CPU,
      // the rows of annunciator CPUs 1 and 2 in use.
      {"annunciator frames on the main CPU's row", 80, "gRAUConfigFrameList",
       [](Table& t) {
         ASSERT_EQ(t.bytes[0], 0xFF);
         t.bytes[0] = 12;
       }},
      {"annunciator frames on the row of a CPU the job has not", 80, "gRAUConfigFrameList",
       [](Table& t) {
         ASSERT_EQ(t.bytes[15], 0xFF);
         t.bytes[15] = 12;
       }},
      {"an annunciator frame after its row's frames end", 80, "gRAUConfigFrameList",
       [](Table& t) {
         ASSERT_EQ(t.bytes[6], 13) << "annunciator CPU 1 has a second frame";
         t.bytes[6] = 0xFF;
         t.bytes[7] = 13;
       }},
      // The correlation list: blocks of 1277 cells of 4 bytes, cell i the
      // outputs input i goes to.
      {"a correlation of an input the version lacks", 214, "gFCU900Corrs",
       [](Table& t) {
         ASSERT_GE(t.bytes.size(), 4u * 900 + 4);
         t.bytes[4 * 900 + 3] = 0x01;
       }},
      {"a correlation with an output past the version's outputs", 214, "gFCU900Corrs",
       [](Table& t) { t.bytes[0] |= 0x80; }},
      {"a remote switch entry naming an input that is no remote switch", 48, "gFCURemSw",
       [&](Table& t) {
         // Input 0 with switch function 1, in place of the end entry.
         word(t.bytes, 0, 0);
         word(t.bytes, 2, 1);
       }},
      {"a remote switch end entry with a switch word", 48, "gFCURemSw",
       [&](Table& t) {
         ASSERT_EQ(t.bytes[0], 0xFF) << "the job has no remote switch";
         t.bytes[2] = 0;
       }},
      {"remote switches without their end entry", 48, "gFCURemSw", [](Table& t) { t.active = 0; }},
      {"remote switch entries counted after the end entry", 48, "gFCURemSw",
       [](Table& t) {
         // Every entry past the switches is all ones, as a build leaves them.
         ASSERT_EQ(t.active, 1) << "the job has no remote switch";
         t.active = t.maxEntries;
       }},
      {"a device parameter type without sensitivity levels", 194, "gALUAgencyInfo",
       [&](Table& t) { word(t.bytes, 0, 0x00FE); }},
      {"the zone correlations cut inside their block", 124, "gFCUZnCorrs", [](Table& t) { t.active = 2; }},
      {"the zone correlations without a block", 124, "gFCUZnCorrs", [](Table& t) { t.active = 0; }},
      {"the zone correlations with a block more than the zones take", 124, "gFCUZnCorrs",
       [](Table& t) {
         ASSERT_LE(t.active + 1277, t.maxEntries);
         t.active += 1277;
         t.bytes.resize(size_t{t.entrySize} * t.active, 0);
       }},
      {"the correlations cut inside their last block", 214, "gFCU900Corrs",
       [](Table& t) { t.active = static_cast<uint16_t>(t.active - 1); }},
      {"output delays fewer than the output circuits", 243, "gSCUOptDlyInfo",
       [](Table& t) {
         ASSERT_GE(t.active, 2) << "the job has outputs";
         t.active = static_cast<uint16_t>(t.active - 1);
       }},
      {"output delays past the end entry", 243, "gSCUOptDlyInfo",
       [](Table& t) {
         // One more entry of no delay.
         ASSERT_LT(t.active, t.maxEntries);
         t.bytes[t.active] = 0xFF;
         t.active = static_cast<uint16_t>(t.active + 1);
       }},
      {"the output delays' end entry naming a delay timer", 243, "gSCUOptDlyInfo",
       [](Table& t) { t.bytes[t.active - 1u] = 10; }},
      {"input processes without their end entry", 36, "gSCUIptProcessInfo",
       [](Table& t) { t.active = static_cast<uint16_t>(t.active - 1); }},
      {"output processes with an entry past their end entry", 37, "gSCUOptProcessInfo",
       [](Table& t) {
         ASSERT_LT(t.active, t.maxEntries);
         t.bytes[t.active] = 0xFF;
         t.active = static_cast<uint16_t>(t.active + 1);
       }},
      {"output zones without their end entry", 126, "gSCUOptZnInfo", [](Table& t) { t.active = 0; }},
      {"output zone processes without an entry", 125, "gSCUOptZnProcessInfo", [](Table& t) { t.active = 0; }},
      {"output zone processes without their end entry", 125, "gSCUOptZnProcessInfo",
       [](Table& t) { t.active = static_cast<uint16_t>(t.active - 1); }},
      {"output zone processes with an entry past their end entry", 125, "gSCUOptZnProcessInfo",
       [](Table& t) {
         ASSERT_LT(t.active, t.maxEntries);
         t.bytes[t.active] = 0xFF;
         t.active = static_cast<uint16_t>(t.active + 1);
       }},
      {"output zone processes whose end entry names a process", 125, "gSCUOptZnProcessInfo",
       [](Table& t) { t.bytes[t.active - 1u] = 0x01; }},
      // A zone's entry holds its process (bits 0-3), silenceable (bit 4) and
      // auxiliary reset (bit 6): bits 5 and 7 no zone row holds.
      {"an output zone process with bit 5 set", 125, "gSCUOptZnProcessInfo",
       [](Table& t) {
         ASSERT_GE(t.active, 2) << "the job has output zones";
         ASSERT_NE(t.bytes[0], 0xFF);
         t.bytes[0] |= 0x20;
       }},
      {"an output zone process with bit 7 set", 125, "gSCUOptZnProcessInfo",
       [](Table& t) {
         ASSERT_GE(t.active, 2) << "the job has output zones";
         t.bytes[0] = static_cast<uint8_t>((t.bytes[0] | 0x80) & 0xFE);
       }},
      {"an output zone of a device type", 126, "gSCUOptZnInfo",
       [&](Table& t) {
         ASSERT_GE(t.active, 2) << "the job has output zones";
         word(t.bytes, 0, 0x0101);
       }},
      {"an output zone off the zones' pseudo loop", 126, "gSCUOptZnInfo",
       [&](Table& t) { word(t.bytes, 2, (t.bytes[2] << 8 | t.bytes[3]) & 0x0FFF); }},
      {"output zones whose end entry names an address", 126, "gSCUOptZnInfo",
       [&](Table& t) { word(t.bytes, size_t{t.entrySize} * (t.active - 1u) + 2, 0xF001); }},
      {"bypass group labels fewer than the bypass groups", 241, "gDSUBypassGrpLabels",
       [](Table& t) {
         ASSERT_GE(t.active, 2) << "the job has bypass groups";
         t.active = 1;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGetRefused(c.id, c.damage, {c.name});
  }
  doc->SetActiveJob(job, version);
  EXPECT_TRUE(Get()) << Shown();
}

}  // namespace
