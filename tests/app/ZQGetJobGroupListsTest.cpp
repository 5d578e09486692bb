// Get Job of remote annunciator group LEDs (lookup 219, circuit lists 220)
// that no version can hold: a circuit list the lookup places past the lists
// the panel sent (the two tables disagree, and the refusal names both), an
// LED past every frame of its annunciator, a bypass pair of a bypass group
// not sent, an entry of no annunciator. No version is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/app/ZQGetJobImagesFixture.h"

namespace {

class GetJobGroupListsTest : public CZQGetJobImagesTest {
protected:
  // The first entry of the annunciators' group LED lookup whose kind `is`
  // takes; the entry count - 1 when there is none.
  static size_t FirstEntry(const CZQPanelSim::Table& lookup, bool (*is)(uint8_t kind)) {
    size_t entry = 0;
    while (entry + 1 < lookup.active && !is(lookup.bytes[entry * 7])) ++entry;
    return entry;
  }
  static bool IsGroupLed(uint8_t kind) { return kind >= 1 && kind <= 6; }  // these point into the lists
};

TEST_F(GetJobGroupListsTest, AnAnnunciatorGroupLedListPastTheListsIsRefusedNamingBothTables) {
  const auto lookup = *sim.GetTable(0, 219);
  const auto lists = *sim.GetTable(0, 220);
  const size_t entry = FirstEntry(lookup, IsGroupLed);
  ASSERT_LT(entry + 1, lookup.active) << "job 1 has group LEDs on its annunciators";
  for (const int offset : {static_cast<int>(lists.active), 0x7FFF}) {
    SCOPED_TRACE(offset);
    auto held = lookup;
    held.bytes[entry * 7 + 5] = static_cast<uint8_t>(offset >> 8);
    held.bytes[entry * 7 + 6] = static_cast<uint8_t>(offset);
    ExpectGetRefused(219, held, {"gRAU640GrpLedLookup", "gRAU640GrpLedCkts"}, {1214});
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
  const size_t entry = FirstEntry(lookup, IsGroupLed);
  ASSERT_LT(entry + 1, lookup.active) << "job 1 has group LEDs on its annunciators";
  auto held = lookup;
  // Positions 1000 and 1001 (bits 0-9), the entry's annunciator code kept.
  const int code = lookup.bytes[entry * 7 + 1] >> 2;
  for (const int at : {1, 3}) {
    const int word = code << 10 | (at == 1 ? 1000 : 1001);
    held.bytes[entry * 7 + static_cast<size_t>(at)] = static_cast<uint8_t>(word >> 8);
    held.bytes[entry * 7 + static_cast<size_t>(at) + 1] = static_cast<uint8_t>(word);
  }
  ExpectGetRefused(219, held, {"gRAU640GrpLedLookup", "LedIdx"}, {1200});
}

// A bypass zone LED pair of an annunciator (kind 8) names its bypass group
// by number - 1; a group past those the bypass groups' lookup (212) sent,
// or a lookup holding no group at all, means the two tables disagree: the
// refusal names the bypass groups' lookup with the table of the pair.
TEST_F(GetJobGroupListsTest, AnnunciatorBypassPairsOfGroupsNotReceivedAreRefusedNamingTheBypassGroups) {
  const auto lookup = *sim.GetTable(0, 219);
  const auto groups = *sim.GetTable(0, 212);
  const size_t entry = FirstEntry(lookup, [](uint8_t kind) { return kind == 8; });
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
    CZQPanelSim::Table held;
    const char* pairs;  // the table of the pair named with the groups
  } cases[] = {
      {"a pair of bypass group 41", 219, pastGroups, "gRAU640GrpLedLookup"},
      {"a lookup of no bypass group", 212, noGroups, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectGetRefused(c.id, c.held, {"gSCU640GrpBypLookup", c.pairs});
  }
}

// An entry carries the code of the annunciator it belongs to (bits 10-15 of
// its LED words): 0 for CPU 8, 2 for an annunciator whose first frame is of
// type 4, else 1. Entries of a code no annunciator of the frame list has
// would be read by none and lost: refused naming the lookup.
TEST_F(GetJobGroupListsTest, EntriesOfNoAnnunciatorTheFrameListHoldsAreRefusedNamingTheLookup) {
  const auto lookup = *sim.GetTable(0, 219);
  ASSERT_GT(lookup.active, 1);
  auto zeros = lookup;  // code 0: job 1 has no CPU 8; the free end entry kept
  std::fill(zeros.bytes.begin(), zeros.bytes.begin() + 7 * (lookup.active - 1), 0);
  auto code5 = lookup;
  code5.bytes[1] = static_cast<uint8_t>(5 << 2 | (lookup.bytes[1] & 3));
  code5.bytes[3] = static_cast<uint8_t>(5 << 2 | (lookup.bytes[3] & 3));
  for (const auto& held : {zeros, code5}) {
    ExpectGetRefused(219, held, {"gRAU640GrpLedLookup", "annunciator code"}, {1200});
  }
}

}  // namespace
