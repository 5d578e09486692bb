// Get Job of panel tables this program never writes, laid out here from
// the panel's own table formats: an interval definition that starts at
// range 0, and bypass circuit lists that end without their end word or
// that a lookup entry points past. What the panel holds comes back as rows
// of the new version; a table that cannot be read is refused naming it, and
// nothing is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ZQPanelDocTest.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Rows = std::vector<std::vector<int>>;

class GetJobImagesTest : public CZQPanelDocTest {
protected:
  void SetUp() override {
    Start(1, 1);
    ASSERT_TRUE(Send()) << Shown();
  }
  long long Versions() { return Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 1"); }
  // The rows of a query, read by a connection of its own.
  Rows Query(const std::string& sql) {
    Rows rows;
    CZQSqliteDb raw(fx.Path(), true);
    for (const auto& row : raw.Rows(sql)) {
      std::vector<int> values;
      for (const std::string& v : row) values.push_back(std::stoi(v));
      rows.push_back(values);
    }
    return rows;
  }
};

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
    bool refused;
    Rows inputs, outputs;  // group (1 for the first), circuit
  } cases[] = {
      {"two groups", {5, 9, kEnd, 3, kEnd, kEnd, 4, kEnd, kEnd}, {0, 3, 5, 6, kEnd, kEnd}, false,
       {{1, 5}, {1, 9}}, {{1, 3}, {2, 4}}},
      {"an output list without its end word", {5, 9, kEnd, 3}, {0, 3, kEnd, kEnd}, true, {}, {}},
      {"a list without any end word", {5, 9}, {0, 0, kEnd, kEnd}, true, {}, {}},
      {"an output list past the data", {5, kEnd, kEnd}, {0, 7, kEnd, kEnd}, true, {}, {}},
      {"an input list at the received count", {kEnd, 4, kEnd}, {3, 1, kEnd, kEnd}, true, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes circuits, lookup;
    for (int v : c.circuits) ZQPutPanelWord(circuits, v);
    for (int v : c.lookup) ZQPutPanelWord(lookup, v);
    SetTable(0, 213, circuits, static_cast<int>(c.circuits.size()));
    SetTable(0, 212, lookup, static_cast<int>(c.lookup.size() / 2));
    const long long versions = Versions();
    doc->SetActiveJob(1, 1);
    const bool got = Get();
    if (c.refused) {
      EXPECT_FALSE(got);
      EXPECT_TRUE(ZQTestPrompt().WasShown(1214)) << Shown();
      EXPECT_NE(Shown().find("gSCU640GrpBypCkts"), std::string::npos) << Shown();
      EXPECT_EQ(Versions(), versions);
      continue;
    }
    ASSERT_TRUE(got) << Shown();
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

}  // namespace
