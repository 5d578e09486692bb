// Get Job of remote annunciator group LEDs (lookup 219, circuit lists 220)
// that no version can hold: a circuit list the lookup places past the lists
// the panel sent (the two tables disagree, and the refusal names both), an
// LED past every frame of its annunciator. No version is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/ZQPanelDocTest.h"

namespace {

class GetJobGroupListsTest : public CZQPanelDocTest {
protected:
  void SetUp() override {
    Start(1, 1);
    ASSERT_TRUE(Send()) << Shown();
  }
  long long Versions() { return Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 1"); }
};

TEST_F(GetJobGroupListsTest, AnAnnunciatorGroupLedListPastTheListsIsRefusedNamingBothTables) {
  const auto lookup = *sim.GetTable(0, 219);
  const auto lists = *sim.GetTable(0, 220);
  // The first group LED of the annunciators (kinds 1-6 point into the lists).
  size_t entry = 0;
  while (entry + 1 < lookup.active && !(lookup.bytes[entry * 7] >= 1 && lookup.bytes[entry * 7] <= 6)) ++entry;
  ASSERT_LT(entry + 1, lookup.active) << "job 1 has group LEDs on its annunciators";
  for (const int offset : {static_cast<int>(lists.active), 0x7FFF}) {
    SCOPED_TRACE(offset);
    auto held = lookup;
    held.bytes[entry * 7 + 5] = static_cast<uint8_t>(offset >> 8);
    held.bytes[entry * 7 + 6] = static_cast<uint8_t>(offset);
    sim.SetTable(0, 219, held);
    const long long versions = Versions();
    doc->SetActiveJob(1, 1);
    EXPECT_FALSE(Get());
    sim.SetTable(0, 219, lookup);
    EXPECT_EQ(Versions(), versions);
    EXPECT_TRUE(ZQTestPrompt().WasShown(1214)) << Shown();
    EXPECT_NE(Shown().find("gRAU640GrpLedLookup"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find("gRAU640GrpLedCkts"), std::string::npos) << Shown();
  }
  // The panel as sent comes back.
  doc->SetActiveJob(1, 1);
  EXPECT_TRUE(Get()) << Shown();
}

// A group LED at a position past every frame of its annunciator would come
// back as an LED group without an LED, which a build leaves out: refused
// naming the lookup.
TEST_F(GetJobGroupListsTest, AnAnnunciatorGroupLedPastEveryFrameIsRefusedNamingTheLookup) {
  const auto lookup = *sim.GetTable(0, 219);
  size_t entry = 0;
  while (entry + 1 < lookup.active && !(lookup.bytes[entry * 7] >= 1 && lookup.bytes[entry * 7] <= 6)) ++entry;
  ASSERT_LT(entry + 1, lookup.active) << "job 1 has group LEDs on its annunciators";
  auto held = lookup;
  // Positions 1000 and 1001 (bits 0-9), the entry's annunciator code kept.
  const int code = lookup.bytes[entry * 7 + 1] >> 2;
  for (const int at : {1, 3}) {
    const int word = code << 10 | (at == 1 ? 1000 : 1001);
    held.bytes[entry * 7 + static_cast<size_t>(at)] = static_cast<uint8_t>(word >> 8);
    held.bytes[entry * 7 + static_cast<size_t>(at) + 1] = static_cast<uint8_t>(word);
  }
  sim.SetTable(0, 219, held);
  const long long versions = Versions();
  doc->SetActiveJob(1, 1);
  EXPECT_FALSE(Get());
  sim.SetTable(0, 219, lookup);
  EXPECT_EQ(Versions(), versions);
  EXPECT_TRUE(ZQTestPrompt().WasShown(1200)) << Shown();
  EXPECT_NE(Shown().find("gRAU640GrpLedLookup"), std::string::npos) << Shown();
  EXPECT_NE(Shown().find("LedIdx"), std::string::npos) << Shown();
}

// A bypass zone LED pair of an annunciator (kind 8) names its bypass group
// by number - 1; a group past those the bypass groups' lookup (212) sent,
// or a lookup holding no group at all, means the two tables disagree: the
// refusal names the bypass groups' lookup with the table of the pair.
TEST_F(GetJobGroupListsTest, AnnunciatorBypassPairsOfGroupsNotReceivedAreRefusedNamingTheBypassGroups) {
  const auto lookup = *sim.GetTable(0, 219);
  const auto groups = *sim.GetTable(0, 212);
  size_t entry = 0;
  while (entry + 1 < lookup.active && lookup.bytes[entry * 7] != 8) ++entry;
  ASSERT_LT(entry + 1, lookup.active) << "job 1 has a bypass zone LED pair on an annunciator";
  auto pastGroups = lookup;
  pastGroups.bytes[entry * 7 + 5] = 0;
  pastGroups.bytes[entry * 7 + 6] = 40;
  auto noGroups = groups;
  std::fill(noGroups.bytes.begin(), noGroups.bytes.end(), 0);
  noGroups.active = 0;
  const struct {
    const char* what;
    uint8_t id;
    CZQPanelSim::Table held, sent;
    const char* pairs;  // the table of the pair named with the groups
  } cases[] = {
      {"a pair of bypass group 41", 219, pastGroups, lookup, "gRAU640GrpLedLookup"},
      {"a lookup of no bypass group", 212, noGroups, groups, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    sim.SetTable(0, c.id, c.held);
    const long long versions = Versions();
    doc->SetActiveJob(1, 1);
    EXPECT_FALSE(Get());
    sim.SetTable(0, c.id, c.sent);
    EXPECT_EQ(Versions(), versions);
    EXPECT_NE(Shown().find("gSCU640GrpBypLookup"), std::string::npos) << Shown();
    EXPECT_NE(Shown().find(c.pairs), std::string::npos) << Shown();
  }
}

}  // namespace
