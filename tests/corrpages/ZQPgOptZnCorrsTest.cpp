// The output-zone pages over a real job database: the zones of selected
// circuits, the circuits and status conditions of selected zones, their
// intersections, add and delete with their effect on the link tables, the
// Add dialog's candidates and the comparison of two job versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "corrpages/ZQPgOptZnCorrs.h"
#include "tests/corrpages/ZQCircuitPageTestUtil.h"
#include "tests/corrpages/ZQCorrTestEnv.h"

namespace {

using Numbers = std::vector<uint32_t>;

// Zones 0-7 at addresses 10, 11, ... (zone 2: a relay zone, not silenceable,
// aux reset; the others signal zones). Input 1 is linked to zones 2 and 5,
// input 4 to zones 5 and 7, output 4 to zone 3; zone 3 is also linked to
// inputs 2 (alarm) and 10 (trouble).
class OptZnPageTest : public ::testing::Test {
protected:
  // The zones go into both versions with the same numbers and addresses, so a comparison differs
  // only by what a test changes. The input circuit and the links below go into version 1 alone.
  // The tag is stored with two spaces, while the row texts are expected with one.
  OptZnPageTest() {
    for (int v : {1, 2})
      for (int z = 0; z < 8; ++z)
        env.Exec(ZQFormat("INSERT INTO OutputZones (JobID, VersionNo, CktNo, DevAddr, ProcessType, Silenceable, Tag, "
                          "AuxReset) VALUES (30, %d, %d, %d, %d, %d, 'Zone  %d', %d)",
                          v, z, 10 + z, z == 2 ? 15 : 13, z == 2 ? 0 : 1, z, z == 2 ? 1 : 0));
    // Process type 4 makes this the circuit that the trouble page (type 6) lists for zone 3, next
    // to input 2 on the alarm page.
    env.Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) VALUES "
             "(30, 1, 10, 1, 10, 2304, 4, 'Trouble 10')");
    for (auto [in, zone] : {std::pair{1, 2}, {1, 5}, {4, 5}, {4, 7}, {2, 3}, {10, 3}})
      Link("IptOptZnCorrs", "IptCkt", in, zone);
    Link("OptZnCorrs", "OptCkt", 4, 3);
  }
  // The table and column names go into the SQL as they stand, so one helper serves input and
  // output links. A call without a version writes to version 1.
  void Link(const char* table, const char* column, int ckt, int zone, int version = 1) {
    env.Exec(ZQFormat("INSERT INTO %s (JobID, VersionNo, %s, OptZnCkt) VALUES (30, %d, %d, %d)", table, column,
                      version, ckt, zone));
  }
  // Returns the number of matching rows rather than a yes or no, so an expected 1 also shows that
  // an add did not write a second row for the same pair.
  long long Linked(const char* table, const char* column, int ckt, int zone) {
    return env.Value(ZQFormat("SELECT COUNT(*) FROM %s WHERE JobID = 30 AND VersionNo = 1 AND %s = %d AND OptZnCkt = %d",
                              table, column, ckt, zone));
  }

  // Declared ahead of the host, so it is built first and destroyed last; the constructor body
  // already needs it to run its SQL.
  CZQCorrTestEnv env;
  CZQTestPageHost host;
};

// The page shows the intersection of the zones of the selected circuits, so one circuit without
// links empties it.
TEST_F(OptZnPageTest, CircuitsShowTheZonesAllOfThemAreLinkedTo) {
  struct Case {
    std::vector<uint32_t> selection;
    Numbers zones;
  };
  // Input 1 holds {2, 5} and input 4 holds {5, 7}, which leaves 5 in either order of selection.
  // Input 3 has no link, so together with input 1 nothing remains. The last case reads an output's
  // links, which stand in a table of their own.
  const Case cases[] = {
      {{SelIn(1)}, {2, 5}},
      {{SelIn(1), SelIn(4)}, {5}},
      {{SelIn(4), SelIn(1)}, {5}},
      {{SelIn(1), SelIn(3)}, {}},
      {{SelOut(4)}, {3}},
  };
  for (const Case& c : cases) {
    CZQPgDevOptZnCorrs page(&host, 664);
    EXPECT_EQ(page.GetKind(), 137);
    page.SetItems(c.selection, ZQ_CORRMODE_OPEN);
    EXPECT_EQ(RowNumbers(page.Items()), c.zones);
  }
}

TEST_F(OptZnPageTest, ZoneRowTexts) {
  CZQPgDevOptZnCorrs page(&host, 664);
  page.SetItems({SelIn(1)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  // Rows sort by address: zone 2 (address 12), zone 5 (address 15).
  EXPECT_EQ(ColumnTexts(page, CZQPgDevOptZnCorrs::ColZnAddr), (std::vector<std::string>{"12", "15"}));
  // Process type 15 reads as Relay and 13 as Signal.
  EXPECT_EQ(ColumnTexts(page, CZQPgDevOptZnCorrs::ColZnType), (std::vector<std::string>{"Relay", "Signal"}));
  // The mark appears when Silenceable is 0, so the ordinary silenceable zone 5 stays blank. The
  // next column works the other way round: its mark appears when AuxReset is 1.
  EXPECT_EQ(ColumnTexts(page, CZQPgDevOptZnCorrs::ColZnF1), (std::vector<std::string>{"NB", ""}));
  EXPECT_EQ(ColumnTexts(page, CZQPgDevOptZnCorrs::ColZnF2), (std::vector<std::string>{"AR", ""}));
  EXPECT_EQ(ColumnTexts(page, CZQPgDevOptZnCorrs::ColZnTag), (std::vector<std::string>{"Zone 2", "Zone 5"}));
}

TEST_F(OptZnPageTest, AddingAZoneToCircuitsLinksThoseWithoutIt) {
  struct Case {
    const char* name;
    std::vector<uint32_t> selection;
    int zone;
    bool rowShown;
  };
  // Zone 7 is held by input 4 only, zone 2 by input 1 only.
  const Case cases[] = {
      {"first already linked", {SelIn(4), SelIn(2), SelIn(3)}, 7, true},
      {"last already linked", {SelIn(2), SelIn(3), SelIn(1)}, 2, true},
  };
  // The database keeps the rows of the first case. Inputs 2 and 3 therefore enter the second case
  // already holding zone 7, but input 1 does not, so zone 2 is still the only common zone after
  // the add.
  for (const Case& c : cases) {
    CZQPgDevOptZnCorrs page(&host, 664);
    page.SetItems(c.selection, ZQ_CORRMODE_OPEN);
    // The list is filled while the circuits have no zone in common, so the single row counted at
    // the end can only come from the add.
    page.FillList();
    const uint32_t key = page.CircuitKey(static_cast<uint32_t>(c.zone));
    EXPECT_TRUE(page.AddCorr(c.selection, key, true)) << c.name;
    for (uint32_t sel : c.selection)
      EXPECT_EQ(Linked("IptOptZnCorrs", "IptCkt", static_cast<int>(ZQSelCktNo(sel)), c.zone), 1) << c.name;
    // Every selected circuit holds the zone now: it shows.
    EXPECT_EQ(RowNumbers(page.Items()), (Numbers{static_cast<uint32_t>(c.zone)})) << c.name;
    // The page's items and the rows of its list control are checked separately, because an add has
    // to bring both up to date.
    EXPECT_EQ(page.List().Model().GetRowCount(), 1) << c.name;
  }
}

TEST_F(OptZnPageTest, AnOutputDrivenByAnInputIsRefusedAZone) {
  // Output 1 is driven by inputs 1, 4 and 7.
  CZQPgDevOptZnCorrs page(&host, 664);
  page.SetItems({SelOut(1)}, ZQ_CORRMODE_OPEN);
  // A refused zone still returns true, so the result does not tell whether a link was written. The
  // table, the prompt and the page's items show the refusal.
  EXPECT_TRUE(page.AddCorr({SelOut(1)}, page.CircuitKey(6), true));
  EXPECT_EQ(Linked("OptZnCorrs", "OptCkt", 1, 6), 0);
  EXPECT_FALSE(env.prompt.GetShown().empty());
  EXPECT_TRUE(page.Items().empty());
}

TEST_F(OptZnPageTest, DeletingZonesOfCircuits) {
  CZQPgDevOptZnCorrs page(&host, 664);
  page.SetItems({SelIn(1), SelIn(4)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  // The selected rows name the zones to remove, and the argument of DeleteCorrs names the circuits
  // to remove them from.
  SelectRowsOf(page, {5});
  EXPECT_TRUE(page.DeleteCorrs({SelIn(1), SelIn(4)}));
  EXPECT_EQ(Linked("IptOptZnCorrs", "IptCkt", 1, 5), 0);
  EXPECT_EQ(Linked("IptOptZnCorrs", "IptCkt", 4, 5), 0);
  // Zone 2 was not common to both inputs, so it was never listed and the delete must leave it
  // alone.
  EXPECT_EQ(Linked("IptOptZnCorrs", "IptCkt", 1, 2), 1);
  EXPECT_TRUE(page.Items().empty());
}

TEST_F(OptZnPageTest, ZoneCandidatesLeaveOutTheListedZones) {
  CZQTestPageHost dialog(true);
  // The exclusion holds zone numbers, not addresses: zones 2 and 5 drop out, which removes
  // addresses 12 and 15 from the expected texts.
  dialog.exclusion = "2,5";
  CZQPgDevOptZnCorrs page(&dialog, 664);
  page.RefreshList();
  // The page must ask the host for the exclusion under its own kind, the same value that GetKind
  // returns.
  EXPECT_EQ(dialog.lastExclusionKind, 137);
  EXPECT_EQ(RowNumbers(page.List().Model().GetSelectedItemData()), Numbers{});
  std::vector<std::string> addrs = ColumnTexts(page, CZQPgDevOptZnCorrs::ColZnAddr);
  EXPECT_EQ(addrs, (std::vector<std::string>{"10", "11", "13", "14", "16", "17"}));
}

TEST_F(OptZnPageTest, ZonesShowTheirCircuitsOfEachTypeOnItsPage) {
  struct Case {
    uint8_t type;
    unsigned caption;
    std::vector<uint32_t> zones;
    Numbers rows;
  };
  // Zone 3 links inputs 2 and 10 and output 4, so the type alone decides which of them a page
  // shows. In the last case zone 5 has {1, 4} and zone 2 has {1}, which leaves 1.
  const Case cases[] = {
      {4, 640, {3}, {2}},       // alarm inputs
      {6, 642, {3}, {10}},      // trouble inputs
      {5, 641, {3}, {}},
      {9, 806, {3}, {4}},       // outputs
      {4, 640, {5}, {1, 4}},
      {4, 640, {5, 2}, {1}},    // both zones: input 1 only
  };
  for (const Case& c : cases) {
    CZQPgOptZnDevCorrs page(&host, c.type, c.caption);
    page.SetItems(c.zones, ZQ_CORRMODE_OPEN);
    EXPECT_EQ(RowNumbers(page.Items()), c.rows) << c.caption << " " << int(c.type);
    EXPECT_EQ(page.GetKind(), c.caption == 806 ? 137 : 9);
  }
  CZQPgOptZnDevCorrs outputs(&host, 9, 806);
  // The filter is compared as exact text, including the two spaces before 2322, so a change in
  // spacing alone fails here.
  EXPECT_EQ(outputs.GetCircuitFilter(),
            "(LedCktType = 9 OR LedCktType = 8) AND OutputCircuits.LoopNo <> 0 AND OutputCircuits.DevType <>  2322");
}

TEST_F(OptZnPageTest, TheOutputsPageOffersOnlyUndrivenOutputsOnALoop) {
  // Outputs 1-3 are driven by inputs; output 5 by a status condition;
  // output 6 is hard-wired (loop 0); output 7 is of the excluded type.
  env.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (30, 1, 0, 0, 0)");
  env.Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (30, 1, 0, 0, 0)");
  for (auto [ckt, loop, addr, type] : {std::tuple{5, 1, 105, 2308}, {6, 0, 1, 514}, {7, 1, 107, 2322}, {8, 1, 108, 2308}})
    env.Exec(ZQFormat("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) "
                      "VALUES (30, 1, %d, %d, %d, %d, 15, 'Out %d')",
                      ckt, loop, addr, type, ckt));
  // A status condition counts as a driver just as an input does, which takes output 5 off the
  // offer.
  env.Exec("INSERT INTO StatusCorrs (JobID, VersionNo, Status, OptCkt) VALUES (30, 1, 12, 5)");
  CZQTestPageHost dialog(true);
  CZQPgOptZnDevCorrs page(&dialog, 9, 806);
  page.RefreshList();
  // Output 4 is offered although it is already linked to zone 3: a zone link does not count as
  // being driven, and this host was given no exclusion.
  EXPECT_EQ(ColumnTexts(page, CZQPgDeviceCorrs::ColCktNo), (std::vector<std::string>{"4", "8"}));
}

TEST_F(OptZnPageTest, AddingAndDeletingCircuitsOfZones) {
  CZQPgOptZnDevCorrs page(&host, 4, 640);
  page.SetItems({5, 2}, ZQ_CORRMODE_OPEN);
  page.FillList();
  // Input 9 is linked to each selected zone. Zone 5 then has {1, 4, 9} and zone 2 has {1, 9}, so
  // the page shows 1 and 9.
  EXPECT_TRUE(page.AddCorr({5, 2}, page.CircuitKey(9), true));
  EXPECT_EQ(Linked("IptOptZnCorrs", "IptCkt", 9, 5), 1);
  EXPECT_EQ(Linked("IptOptZnCorrs", "IptCkt", 9, 2), 1);
  EXPECT_EQ(RowNumbers(page.Items()), (Numbers{1, 9}));
  EXPECT_EQ(page.List().Model().GetRowCount(), 2);

  SelectRowsOf(page, {1, 9});
  EXPECT_TRUE(page.DeleteCorrs({5, 2}));
  for (int in : {1, 9})
    for (int zone : {5, 2}) EXPECT_EQ(Linked("IptOptZnCorrs", "IptCkt", in, zone), 0) << in << " " << zone;
  // Input 4 is linked to zone 5 only, so it was not in the common list and keeps its link.
  EXPECT_EQ(Linked("IptOptZnCorrs", "IptCkt", 4, 5), 1);
  EXPECT_TRUE(page.Items().empty());
}

TEST_F(OptZnPageTest, StatusConditionsOfZones) {
  for (auto [status, zone] : {std::pair{12, 4}, {17, 4}, {12, 6}})
    env.Exec(ZQFormat("INSERT INTO StatusOptZnCorrs (JobID, VersionNo, Status, OptZnCkt) VALUES (30, 1, %d, %d)", status,
                      zone));
  // Status 17 gets both flags: being silenceable leaves the first flag column blank, and the
  // second stage shows as GA in the other.
  env.Exec("INSERT INTO StatusFlags (JobID, VersionNo, Status, Silenceable, [2ndStage]) VALUES (30, 1, 17, 1, 1)");
  CZQPgOptZnStatusCorrs page(&host, 648);
  page.SetItems({4}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(RowNumbers(page.Items()), (Numbers{12, 17}));
  page.FillList();
  EXPECT_EQ(ColumnTexts(page, CZQPgOptZnStatusCorrs::ColItem), (std::vector<std::string>{"12", "17"}));
  EXPECT_EQ(page.List().Model().GetText(0, CZQPgOptZnStatusCorrs::ColStatus), "Charger Trouble");
  // Status 12 has no flags row: silenceable, as the build sends it.
  EXPECT_EQ(ColumnTexts(page, CZQPgOptZnStatusCorrs::ColStF1), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(ColumnTexts(page, CZQPgOptZnStatusCorrs::ColStF2), (std::vector<std::string>{"", "GA"}));

  CZQPgOptZnStatusCorrs both(&host, 648);
  both.SetItems({4, 6}, ZQ_CORRMODE_OPEN);
  // Zone 4 has {12, 17} and zone 6 has {12}, so only 12 is common.
  EXPECT_EQ(RowNumbers(both.Items()), (Numbers{12}));

  // Adding status 20 to zones 4 and 6, then deleting 12 from both.
  both.FillList();
  // A status is not a circuit, so its row key is built from the value and the status kind instead
  // of through CircuitKey.
  EXPECT_TRUE(both.AddCorr({4, 6}, ZQValueRowKey(20, ZQ_KIND_STATUS), true));
  EXPECT_EQ(env.Value("SELECT COUNT(*) FROM StatusOptZnCorrs WHERE JobID = 30 AND VersionNo = 1 AND Status = 20"), 2);
  EXPECT_EQ(RowNumbers(both.Items()), (Numbers{12, 20}));
  SelectRowsOf(both, {12});
  EXPECT_TRUE(both.DeleteCorrs({4, 6}));
  EXPECT_EQ(env.Value("SELECT COUNT(*) FROM StatusOptZnCorrs WHERE JobID = 30 AND VersionNo = 1 AND Status = 12"), 0);
  // Status 17 belongs to zone 4 alone and was not listed for the pair, so it survives. Zone 4 is
  // left with {17, 20} and zone 6 with {20}.
  EXPECT_EQ(env.Value("SELECT COUNT(*) FROM StatusOptZnCorrs WHERE JobID = 30 AND VersionNo = 1 AND Status = 17"), 1);
  EXPECT_EQ(RowNumbers(both.Items()), (Numbers{20}));
}

TEST_F(OptZnPageTest, StatusCandidatesNeverOfferTheSystemConditions) {
  CZQTestPageHost dialog(true);
  dialog.exclusion = "12";
  CZQPgOptZnStatusCorrs page(&dialog, 648);
  page.RefreshList();
  std::vector<std::string> items = ColumnTexts(page, CZQPgOptZnStatusCorrs::ColItem);
  // The 12 is missing because of the host's exclusion; the other numbers must be left out without
  // being named there.
  for (const char* never : {"0", "24", "30", "37", "44", "46", "12"})
    EXPECT_EQ(std::count(items.begin(), items.end(), never), 0) << never;
  // Several of these are direct neighbours of the numbers left out, such as 23 and 25 around 24,
  // so leaving out a whole range would fail. A count of 1 also rules out duplicates.
  for (const char* offered : {"1", "23", "25", "29", "45", "47", "52"})
    EXPECT_EQ(std::count(items.begin(), items.end(), offered), 1) << offered;
}

TEST_F(OptZnPageTest, VersionsCompareByZoneAddressesAndStatusNumbers) {
  // Version 2: input 1 linked to zones 2 and 5 as well, but zone 5 is
  // renumbered as 6 at the same address; zone 4 has statuses {12, 18}.
  env.Exec("UPDATE OutputZones SET DevAddr = 99 WHERE JobID = 30 AND VersionNo = 2 AND CktNo = 6");
  env.Exec("UPDATE OutputZones SET DevAddr = 15 WHERE JobID = 30 AND VersionNo = 2 AND CktNo = 6");
  // Zone 5 moves away from address 15, so that in version 2 only zone 6 answers to it.
  env.Exec("UPDATE OutputZones SET DevAddr = 98 WHERE JobID = 30 AND VersionNo = 2 AND CktNo = 5");
  Link("IptOptZnCorrs", "IptCkt", 1, 2, 2);
  Link("IptOptZnCorrs", "IptCkt", 1, 6, 2);
  for (auto [status, version] : {std::pair{12, 1}, {17, 1}, {12, 2}, {18, 2}})
    env.Exec(ZQFormat("INSERT INTO StatusOptZnCorrs (JobID, VersionNo, Status, OptZnCkt) VALUES (30, %d, %d, 4)",
                      version, status));
  env.CompareWithVersion2();
  CZQPgDevOptZnCorrs zones(&host, 664);
  // The numbers differ, {2, 5} against {2, 6}, but both sets resolve to addresses 12 and 15, so
  // they are equal.
  EXPECT_TRUE(zones.CorrsEqual(SelIn(1), SelIn(1)));
  EXPECT_FALSE(zones.CorrsEqual(SelIn(4), SelIn(4)));  // version 2 has none
  CZQPgOptZnStatusCorrs status(&host, 648);
  EXPECT_FALSE(status.CorrsEqual(4, 4));
  // The same page object must now give the other answer, so a comparison has to read the database
  // again and not keep an earlier result.
  env.Exec("UPDATE StatusOptZnCorrs SET Status = 17 WHERE JobID = 30 AND VersionNo = 2 AND Status = 18");
  EXPECT_TRUE(status.CorrsEqual(4, 4));
  CZQPgOptZnDevCorrs alarm(&host, 4, 640);
  EXPECT_FALSE(alarm.CorrsEqual(3, 3));  // version 2 has no zone links of inputs but input 1's
  // Zone 0 has no circuits in either version, and two empty sets count as equal.
  EXPECT_TRUE(alarm.CorrsEqual(0, 0));
}

}  // namespace
