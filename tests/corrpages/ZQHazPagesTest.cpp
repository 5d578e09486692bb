// The hazard zone pages: the circuits of the selected zones by role, their
// add and delete on the job database with the one-switch rule, the zones of
// selected circuits, and the comparison of two versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "jobmodel/ZQClipboard.h"
#include "corrpages/ZQPgDevHazCorrs.h"
#include "corrpages/ZQPgHazCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "tests/corrpages/ZQZonePageTestEnv.h"

namespace {

using Strings = std::vector<std::string>;

// Outputs 1, 2 release solenoids (type 12), 3, 4 signals (type 8); inputs 1-7
// alarms (type 4), 8 an abort switch (10), 9 a manual release switch (11).
// Zone 0: inputs 1, 4 (alarm), 8 (abort); outputs 1, 2 (release), 3
// (pre-release signal). Zone 1: inputs 4 (alarm), 9 (manual release);
// outputs 2 (release), 3 (release signal), 4 (pre-release signal).
void AddZoneCircuits(CZQZonePageTestEnv& env) {
  // The numbers stored in ProcessType are not the page type numbers: 18 goes with page type 12, 13
  // with 8, and below 9 with 10 and 10 with 11. No VersionNo condition stands here, so a circuit
  // has the same type in both versions.
  env.Exec("UPDATE OutputCircuits SET ProcessType = CASE WHEN CktNo <= 2 THEN 18 ELSE 13 END WHERE JobID = 30");
  env.Exec("UPDATE InputCircuits SET ProcessType = 9 WHERE JobID = 30 AND CktNo = 8");
  env.Exec("UPDATE InputCircuits SET ProcessType = 10 WHERE JobID = 30 AND CktNo = 9");
  // Both versions start with identical rows: the comparison tests begin from equality, and the add
  // and delete tests can check that version 2 kept its 6 output and 5 input rows.
  for (int v : {1, 2}) {
    const std::string jv = "(30, " + std::to_string(v) + ", ";
    // jv opens the parenthesis of each row, and the literals add zone, circuit and role. Output 3
    // stands in zone 0 with role 3 and in zone 1 with role 4, so a query that ignored CorrType
    // would list it on the wrong signal page.
    env.Exec("INSERT INTO HazardOptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES " + jv + "0, 1, 2), " + jv +
             "0, 2, 2), " + jv + "0, 3, 3), " + jv + "1, 2, 2), " + jv + "1, 3, 4), " + jv + "1, 4, 3)");
    env.Exec("INSERT INTO HazardIptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES " + jv + "0, 1, 1), " + jv +
             "0, 4, 1), " + jv + "0, 8, 5), " + jv + "1, 4, 1), " + jv + "1, 9, 6)");
  }
}

// A zone page: input or output, page type, caption and role.
struct SPage {
  // Chooses the page class in MakePage and, in the tests, the table: HazardOptCkts for outputs,
  // HazardIptCkts for inputs.
  bool output;
  uint8_t type;
  unsigned caption;
  // The value of the CorrType column. It is also part of the row key, so keys built in the tests
  // must use the role of the same page.
  uint8_t corrType;
};

// The two signal pages agree in side and page type 8; caption and role alone tell them apart.
constexpr SPage kAlarm{false, 4, 640, 1}, kRelease{true, 12, 655, 2}, kPreRelease{true, 8, 656, 3},
    kReleaseSignal{true, 8, 657, 4}, kManRelease{false, 11, 654, 6}, kAbort{false, 10, 653, 5};

// The caller owns the page, while the host is a plain pointer that stays with the caller. With an
// Add dialog host the page lists candidates; without one it lists the circuits of the selected
// zones.
std::unique_ptr<CZQPgHazCktCorrs> MakePage(const SPage& p, CZQPgParent* host = nullptr) {
  if (p.output) return std::make_unique<CZQPgHazOptCorrs>(host, p.type, p.caption, ZQ_KIND_HAZARD, p.corrType);
  return std::make_unique<CZQPgHazIptCorrs>(host, p.type, p.caption, ZQ_KIND_HAZARD, p.corrType);
}

// Column 4 holds the circuit number. The call also fills the page, and some tests make it just for
// that before they read, add or delete rows.
Strings Shown(CZQPgBase& page, const std::vector<uint32_t>& selection) { return ZQPageShows(page, selection, 4); }

class HazPagesTest : public CZQZonePageTest {
public:
  // gtest builds a new fixture for each test, so a test may change these rows without affecting
  // the next one.
  HazPagesTest() { AddZoneCircuits(env); }
  // The role belongs in the condition because one circuit can stand in the same zone under two
  // roles, as output 3 does in the delete test.
  long long Rows(const char* table, int zone, int ckt, int corrType) {
    return env.Count(table, "ZoneNo = " + std::to_string(zone) + " AND CktNo = " + std::to_string(ckt) +
                                " AND CorrType = " + std::to_string(corrType));
  }
};

TEST_F(HazPagesTest, ZonePagesListTheCircuitsOfTheirRole) {
  struct Case {
    const char* name;
    SPage page;
    // With several zones a page lists what they have in common: zone 0 releases outputs 1 and 2,
    // zone 1 output 2, so {0, 1} gives 2.
    std::vector<uint32_t> zones;
    // Compared as a vector, so the order of the rows counts too.
    Strings ckts;
  } cases[] = {
      {"release outputs", kRelease, {0}, {"1", "2"}},
      {"release outputs both zones hold", kRelease, {0, 1}, {"2"}},
      {"pre-release signal", kPreRelease, {0}, {"3"}},
      {"not a release signal", kReleaseSignal, {0}, {}},
      {"release signal of zone 1", kReleaseSignal, {1}, {"3"}},
      {"alarm inputs", kAlarm, {0}, {"1", "4"}},
      {"alarm inputs both zones hold", kAlarm, {1, 0}, {"4"}},
      {"abort switch", kAbort, {0}, {"8"}},
      {"manual release switch", kManRelease, {1}, {"9"}},
  };
  for (const Case& c : cases) {
    auto page = MakePage(c.page);
    EXPECT_EQ(Shown(*page, c.zones), c.ckts) << c.name;
    // Output kinds are the input kind plus 128: 8 + 128 = 136. Row keys contain the kind, so a
    // page with another kind would not match keys built for it.
    EXPECT_EQ(page->GetKind(), c.page.output ? 136 : 8) << c.name;
  }
  auto page = MakePage(kAlarm);
  EXPECT_EQ(page->GetColumnCount(), 11);
  EXPECT_EQ(page->GetSettingsKey(), "CZQPgHazIptCorrs");
  EXPECT_EQ(MakePage(kRelease)->GetSettingsKey(), "CZQPgHazOptCorrs");
}

TEST_F(HazPagesTest, RowsShowTheCircuitWithSingleBlanks) {
  env.Exec("UPDATE OutputCircuits SET Tag = 'Agent  release   north', Silenceable = 0 WHERE JobID = 30 AND CktNo = 1");
  auto page = MakePage(kRelease);
  Shown(*page, {0});
  const CZQListModel& rows = page->List().Model();
  // The row is looked up by its key, so the test does not depend on the sort order.
  const int row = rows.FindItemData(ZQHazardRowKey(1, 12, kRelease.corrType, 136));
  // A row that is not found gives a negative index, which must not reach the GetText calls below.
  ASSERT_GE(row, 0);
  EXPECT_EQ(rows.GetText(row, 0), "Releasing Solenoid");
  EXPECT_EQ(rows.GetText(row, 2), "1");
  // Output addresses are 100 plus the circuit number here, hence 101 for output 1.
  EXPECT_EQ(rows.GetText(row, 3), "101");
  EXPECT_EQ(rows.GetText(row, 6), "NS");
  EXPECT_EQ(rows.GetText(row, 9), "");
  // The tag was stored with runs of two and three blanks; each run is shown as one.
  EXPECT_EQ(rows.GetText(row, 10), "Agent release north");
  // The listed circuit numbers joined by commas, the same form in which the Add dialog host hands
  // its exclusion to a page.
  EXPECT_EQ(page->GetExcludeList(), "1,2");
}

TEST(HazPagesAddTest, AddLinksTheCircuitWithItsRole) {
  struct Case {
    const char* name;
    SPage page;
    std::vector<uint32_t> zones;
    int ckt;
    bool added;
    int refusal;
    // (zone, ckt, CorrType) rows expected afterwards, and the row count of the table.
    std::vector<std::array<int, 3>> rows;
    // Starts from 6 output or 5 input rows. Output 1 already stands in zone 0, so adding it to
    // zones 0 and 1 writes one row: 6 + 1 = 7. An alarm the zone holds counts as added and leaves
    // 5, whereas a switch the zone holds is refused, even when it is the same circuit.
    long long total;
  } cases[] = {
      {"release output to both zones", kRelease, {0, 1}, 1, true, 0, {{0, 1, 2}, {1, 1, 2}}, 7},
      {"pre-release signal", kPreRelease, {0}, 4, true, 0, {{0, 4, 3}}, 7},
      {"a second abort switch", kAbort, {0, 1}, 8, false, 2033, {}, 5},
      {"the first abort switch of zone 1", kAbort, {1}, 8, true, 0, {{1, 8, 5}}, 6},
      {"a second manual release switch", kManRelease, {1}, 9, false, 2033, {}, 5},
      {"an alarm the zone holds", kAlarm, {0}, 4, true, 0, {{0, 4, 1}}, 5},
  };
  for (const Case& c : cases) {
    // A new database for each case, since the totals assume the starting rows.
    CZQZonePageTestEnv env;
    AddZoneCircuits(env);
    // Taken before the page exists, so an assert while building, filling or adding shows up in the
    // comparison at the end of the case.
    const int asserts = theApp.GetAssertCount();
    auto page = MakePage(c.page);
    Shown(*page, c.zones);
    const uint32_t key = ZQHazardRowKey(static_cast<uint32_t>(c.ckt), c.page.type, c.page.corrType, page->GetKind());
    EXPECT_EQ(page->AddCorr(c.zones, key, true), c.added) << c.name;
    EXPECT_EQ(env.prompt.WasShown(2033), c.refusal == 2033) << c.name;
    const char* table = c.page.output ? "HazardOptCkts" : "HazardIptCkts";
    for (const auto& r : c.rows)
      EXPECT_EQ(env.Count(table, "ZoneNo = " + std::to_string(r[0]) + " AND CktNo = " + std::to_string(r[1]) +
                                     " AND CorrType = " + std::to_string(r[2])),
                1)
          << c.name;
    // The total catches extra rows that the checks of single rows above would miss.
    EXPECT_EQ(env.Count(table, "1 = 1"), c.total) << c.name;
    EXPECT_EQ(env.Count(table, "1 = 1", 2), c.page.output ? 6 : 5) << c.name << ": the other version";
    // After the add every selected zone holds the circuit, so the page must list it without a
    // further fill.
    if (c.added) {
      EXPECT_GE(page->List().Model().FindItemData(key), 0) << c.name;
    }
    EXPECT_EQ(theApp.GetAssertCount(), asserts) << c.name;
  }
}

// Input 6 is a second abort switch, input 7 a second manual release switch:
// a zone that holds one already refuses the other wherever it stands in the
// selection, and the zones before it get nothing either.
TEST(HazPagesAddTest, NoSelectedZoneGetsASecondSwitchOfAKind) {
  struct Case {
    const char* name;
    SPage page;
    std::vector<uint32_t> zones;
    int ckt;
  } cases[] = {
      {"abort switch, zone 0 second", kAbort, {1, 0}, 6},
      {"manual release switch, zone 1 second", kManRelease, {0, 1}, 7},
  };
  for (const Case& c : cases) {
    CZQZonePageTestEnv env;
    AddZoneCircuits(env);
    // Gives the inputs the ProcessType of the existing switches 8 and 9, so the refusal comes from
    // the switch rule and not from a wrong circuit type.
    env.Exec("UPDATE InputCircuits SET ProcessType = 9 WHERE JobID = 30 AND CktNo = 6");
    env.Exec("UPDATE InputCircuits SET ProcessType = 10 WHERE JobID = 30 AND CktNo = 7");
    auto page = MakePage(c.page);
    Shown(*page, c.zones);
    const uint32_t key = ZQHazardRowKey(static_cast<uint32_t>(c.ckt), c.page.type, c.page.corrType, page->GetKind());
    EXPECT_FALSE(page->AddCorr(c.zones, key, true)) << c.name;
    EXPECT_TRUE(env.prompt.WasShown(2033)) << c.name;
    // Neither input stood in a zone before, so a count of 0 shows that the first selected zone,
    // which had no switch, got no row either.
    EXPECT_EQ(env.Count("HazardIptCkts", "CktNo = " + std::to_string(c.ckt)), 0) << c.name;
    // Role 5 (abort) keeps its one row in zone 0 and role 6 (manual release) its one row in zone
    // 1; the other zone stays at 0.
    for (int zone : {0, 1})
      EXPECT_EQ(env.Count("HazardIptCkts", "ZoneNo = " + std::to_string(zone) +
                                               " AND CorrType = " + std::to_string(c.page.corrType)),
                zone == (c.page.corrType == 5 ? 0 : 1) ? 1 : 0)
          << c.name << ", zone " << zone;
    // Just one of the two zones holds a switch, so they have none in common and the list stays
    // empty.
    EXPECT_TRUE(page->Items().empty()) << c.name;
  }
}

TEST_F(HazPagesTest, DeleteRemovesTheRowOfThePagesRoleOnly) {
  // Output 3 also stands in zone 0 as release signal.
  env.Exec("INSERT INTO HazardOptCkts VALUES (30, 1, 0, 3, 4)");
  auto page = MakePage(kPreRelease);
  Shown(*page, {0});
  // Row 0 is output 3, the one pre-release signal of zone 0.
  page->List().Model().SelectItem(0, true);
  EXPECT_TRUE(page->DeleteCorrs({0}));
  EXPECT_EQ(Rows("HazardOptCkts", 0, 3, 3), 0);
  EXPECT_EQ(Rows("HazardOptCkts", 0, 3, 4), 1);
  EXPECT_EQ(Rows("HazardOptCkts", 1, 3, 4), 1);
  EXPECT_EQ(page->List().Model().GetRowCount(), 0);

  auto alarms = MakePage(kAlarm);
  EXPECT_EQ(Shown(*alarms, {0, 1}), Strings{"4"});
  alarms->List().Model().SelectItem(0, true);
  // One selected row stands for the circuit in both zones, so this single delete takes two table
  // rows, while version 2 keeps its two.
  EXPECT_TRUE(alarms->DeleteCorrs({0, 1}));
  EXPECT_EQ(env.Count("HazardIptCkts", "CktNo = 4"), 0);
  EXPECT_EQ(env.Count("HazardIptCkts", "CktNo = 4", 2), 2);
  EXPECT_EQ(env.Count("HazardIptCkts", "CktNo = 1"), 1);
}

TEST_F(HazPagesTest, AddDialogOffersCircuitsOfThePageType) {
  CZQFakeAddDlgHost dialog;
  // The solenoids of page type 12 are outputs 1 and 2; excluding 1 leaves 2 as the one candidate.
  dialog.exclusion = "1";
  // The dialog is declared before the page and so outlives it.
  auto page = MakePage(kRelease, &dialog);
  page->RefreshList();
  EXPECT_EQ(ZQPageColumn(*page, 4), Strings{"2"});
  // The vector has one element: the page asks its host for the exclusion once, with the output
  // kind.
  EXPECT_EQ(dialog.asked, std::vector<uint8_t>{136});
}

TEST_F(HazPagesTest, ComparisonCountsTheRoleAndLeavesSwitchInputsOut) {
  env.CompareWithVersion2();
  auto release = MakePage(kRelease);
  auto preRelease = MakePage(kPreRelease);
  auto alarm = MakePage(kAlarm);
  EXPECT_TRUE(release->CorrsEqual(0, 0));
  // Zone 0 releases outputs 1 and 2, zone 1 only output 2.
  EXPECT_FALSE(release->CorrsEqual(0, 1));
  // A release signal added in version 2 changes only the release signal page.
  env.Exec("INSERT INTO HazardOptCkts VALUES (30, 2, 0, 4, 4)");
  // Zone 0 still has output 3 as its pre-release signal in both versions; the new row has role 4.
  EXPECT_TRUE(preRelease->CorrsEqual(0, 0));
  EXPECT_FALSE(MakePage(kReleaseSignal)->CorrsEqual(0, 0));
  // A switch-input circuit in zone 0 of version 1: listed, not compared.
  env.Exec("UPDATE InputCircuits SET DevType = 1024 WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 7");
  env.Exec("INSERT INTO HazardIptCkts VALUES (30, 1, 0, 7, 1)");
  EXPECT_TRUE(alarm->CorrsEqual(0, 0));
  // The parentheses around Strings keep the macro from splitting its argument at the commas inside
  // the braces.
  EXPECT_EQ(Shown(*alarm, {0}), (Strings{"1", "4", "7"}));
}

// ---- the hazard zone page of circuits ----

uint32_t In(uint32_t ckt) { return ZQSelCircuitKey(false, ckt, 1, ckt); }
// The last argument is 100 plus the circuit number, the same numbering that shows output 1 as 101
// on the release page.
uint32_t Out(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, 100 + ckt); }

TEST_F(HazPagesTest, CircuitPageListsTheZonesOfTheCircuits) {
  struct Case {
    const char* name;
    std::vector<uint32_t> circuits;
    Strings zones;
  } cases[] = {
      {"an input in two zones", {In(4)}, {"0", "1"}},
      {"inputs sharing zone 0", {In(4), In(1)}, {"0"}},
      {"an input in no zone", {In(2)}, {}},
      {"an output in two zones", {Out(3)}, {"0", "1"}},
      {"outputs sharing zone 1", {Out(4), Out(2)}, {"1"}},
  };
  for (const Case& c : cases) {
    // The side is taken from the first circuit, so a case must not mix inputs and outputs.
    CZQPgDevHazCorrs page(nullptr, 658, ZQ_KIND_DEVHAZ, ZQSelIsOutput(c.circuits[0]));
    page.SetItems(c.circuits, ZQ_CORRMODE_OPEN);
    page.FillList();
    EXPECT_EQ(ZQPageColumn(page, 0), c.zones) << c.name;
  }
  CZQPgDevHazCorrs page(nullptr, 658, ZQ_KIND_DEVHAZ, false);
  page.SetItems({In(1)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  const CZQListModel& rows = page.List().Model();
  ASSERT_EQ(rows.GetRowCount(), 1);
  EXPECT_EQ(rows.GetText(0, 1), "Zone 0");
  EXPECT_EQ(rows.GetText(0, 2), "Preaction/Agent release");
  EXPECT_EQ(rows.GetText(0, 3), "Double");
  EXPECT_EQ(rows.GetText(0, 4), "AHJ");
}

TEST_F(HazPagesTest, CircuitPageRefusesChanges) {
  CZQPgDevHazCorrs page(nullptr, 658, ZQ_KIND_DEVHAZ, false);
  page.SetItems({In(4)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  // With a row selected, the refusal cannot be put down to an empty selection.
  page.List().Model().SelectItem(0, true);
  EXPECT_FALSE(page.DeleteCorrs({In(4)}));
  EXPECT_TRUE(env.prompt.WasShown(2103));
  // Without this the message of the delete would satisfy the check after the add.
  env.prompt.Clear();
  EXPECT_FALSE(page.AddCorr({In(4)}, ZQValueRowKey(1, ZQ_KIND_DEVHAZ), true));
  EXPECT_TRUE(env.prompt.WasShown(2103));
  EXPECT_EQ(env.Count("HazardIptCkts", "CktNo = 4"), 2);
  env.CompareWithVersion2();
  EXPECT_TRUE(page.CorrsEqual(In(4), In(4)));
  // Version 2 now has input 4 in zone 0 alone, against zones 0 and 1 in version 1.
  env.Exec("DELETE FROM HazardIptCkts WHERE JobID = 30 AND VersionNo = 2 AND ZoneNo = 1 AND CktNo = 4");
  EXPECT_FALSE(page.CorrsEqual(In(4), In(4)));
}

// "Pre-release Signal" and "Release Signal" share kind and page type: a row
// copied from either page of one zone and pasted onto another zone lands on
// the page it was copied from, with its role, and no other row changes.
TEST_F(HazPagesTest, APastedSignalRowKeepsItsRole) {
  // Every row of a zone table: JobID:VersionNo:ZoneNo:CktNo:CorrType.
  auto table = [this](const char* name) {
    // An entry such as "1:0:3:4" means version 1, zone 0, circuit 3, role 4. A row stored twice
    // adds a second entry ending in "+", so a set comparison still notices duplicates. Zones 0 and
    // 1, circuits 0 to 9 and roles 0 to 6 are scanned; a case outside these needs wider loops.
    std::set<std::string> rows;
    for (int v : {1, 2})
      for (int zone : {0, 1})
        for (int ckt = 0; ckt <= 9; ++ckt)
          for (int role = 0; role <= 6; ++role)
            for (long long n = env.Count(name, ZQFormat("ZoneNo = %d AND CktNo = %d AND CorrType = %d", zone, ckt, role),
                                         v);
                 n > 0; --n)
              rows.insert(ZQFormat("%d:%d:%d:%d", v, zone, ckt, role) + (n > 1 ? "+" : ""));
    return rows;
  };
  struct Case {
    const char* name;
    uint32_t fromZone;
    unsigned caption;  // the page copied from
    int ckt;
    uint32_t toZone;
    int role;  // of the new row
  } cases[] = {
      {"release signal of zone 1 onto zone 0", 1, 657, 3, 0, 4},
      {"pre-release signal of zone 1 onto zone 0", 1, 656, 4, 0, 3},
      {"pre-release signal of zone 0 onto zone 1", 0, 656, 3, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes the paste of the previous case by copying version 2, which the pastes leave as it was
    // set up.
    env.Exec("DELETE FROM HazardOptCkts WHERE JobID = 30 AND VersionNo = 1");
    env.Exec("INSERT INTO HazardOptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) SELECT JobID, 1, ZoneNo, CktNo, "
             "CorrType FROM HazardOptCkts WHERE JobID = 30 AND VersionNo = 2");
    // Read after the reset and before the paste, so the new row is the one permitted difference.
    std::set<std::string> expected = table("HazardOptCkts");
    const std::set<std::string> inputs = table("HazardIptCkts");
    CZQVwCorrs pane;
    pane.DisplayCorrs(ZQ_CORRFMT_HAZARD_ZONES, {c.fromZone}, false, ZQ_CORRMODE_OPEN);
    for (int i = 0; i < pane.GetPageCount(); ++i)
      if (pane.GetPage(i)->GetCaptionId() == c.caption) pane.ActivatePageAt(i);
    CZQPgBase* from = pane.GetActiveCorrPage();
    // The loop above activates nothing if no page has the caption; these two checks stop the case
    // before it copies from another page.
    ASSERT_NE(from, nullptr);
    ASSERT_EQ(from->GetCaptionId(), c.caption);
    CZQListModel& rows = from->List().Model();
    // Sets the flag on every row, which also clears any earlier selection, so exactly one circuit
    // is copied.
    for (int r = 0; r < rows.GetRowCount(); ++r) rows.GetRow(r).selected = rows.GetText(r, 4) == std::to_string(c.ckt);
    ASSERT_TRUE(pane.CopyItems());
    std::vector<uint32_t> keys;
    const uint32_t format = CZQOleDataSource::FindFormat(~0u, env.doc.memClipboard);
    ASSERT_EQ(CZQOleDataSource::ReadData(env.doc.memClipboard, format, keys), 1u);

    // The same pane moves on to the target zone; the source zone is no longer displayed when the
    // paste decides on a page.
    pane.DisplayCorrs(ZQ_CORRFMT_HAZARD_ZONES, {c.toZone}, false, ZQ_CORRMODE_OPEN);
    pane.PasteCorrs(keys);
    EXPECT_FALSE(env.prompt.WasShown(422));
    // In the first case this is "1:0:3:4", next to the existing "1:0:3:3": output 3 then has both
    // signal roles in zone 0.
    expected.insert(ZQFormat("1:%d:%d:%d", static_cast<int>(c.toZone), c.ckt, c.role));
    EXPECT_EQ(table("HazardOptCkts"), expected);
    EXPECT_EQ(table("HazardIptCkts"), inputs);
    // The page of the role lists the circuit, the other signal page does not.
    for (int i = 0; i < pane.GetPageCount(); ++i) {
      CZQPgBase* page = pane.GetPage(i);
      if (page->GetCaptionId() != 656 && page->GetCaptionId() != 657) continue;
      const Strings listed = Shown(*page, {c.toZone});
      const bool own = page->GetCaptionId() == c.caption;
      // Looks up the row for this page's own role. Output 3 in zone 0 was a pre-release signal
      // already, so page 656 lists it as well after the first case; output 4 has no role 4 there,
      // so page 657 must not list it after the second.
      const bool before = expected.count(ZQFormat("1:%d:%d:%d", static_cast<int>(c.toZone), c.ckt,
                                                  page->GetCaptionId() == 656 ? 3 : 4)) > 0;
      EXPECT_EQ(std::count(listed.begin(), listed.end(), std::to_string(c.ckt)), own || before ? 1 : 0)
          << page->GetCaptionId();
    }
  }
}

TEST_F(HazPagesTest, PaneBuildsTheAbortPageForAZoneOfType2) {
  struct Case {
    const char* name;
    int product;
    uint32_t zone;
    // In page order. The abort page, 653, comes last and needs both the zone's type and the
    // product: zone 0 has it with product 2 but not with product 5.
    std::vector<unsigned> captions;
  } cases[] = {
      {"zone of type 2", 2, 0, {640, 655, 656, 657, 654, 653}},
      {"zone of type 1", 2, 1, {640, 655, 656, 657, 654}},
      {"small panel", 5, 0, {640, 655, 656, 657, 654}},
  };
  for (const Case& c : cases) {
    // Each case sets the product itself, before the pane builds its pages, because the job is
    // shared by the whole loop.
    env.Exec("UPDATE Jobs SET ProductType = " + std::to_string(c.product) + " WHERE JobID = 30");
    CZQVwCorrs pane;
    pane.DisplayCorrs(ZQ_CORRFMT_HAZARD_ZONES, {c.zone}, false, ZQ_CORRMODE_OPEN);
    std::vector<unsigned> captions;
    for (int i = 0; i < pane.GetPageCount(); ++i) {
      captions.push_back(pane.GetPage(i)->GetCaptionId());
      EXPECT_NE(pane.GetPage(i)->GetKind(), ZQ_KIND_NONE) << c.name;
    }
    EXPECT_EQ(captions, c.captions) << c.name;
  }
}

}  // namespace
