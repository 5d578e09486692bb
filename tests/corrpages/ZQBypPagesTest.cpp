// The bypass group pages: the circuits and the LED of the selected groups,
// their add and delete on the job database, the Add dialog's candidates and
// the comparison of two versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <string>
#include <vector>

#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQKeptLookups.h"
#include "corrpages/ZQPgBypCorrs.h"
#include "corrpages/ZQPgBypLedCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "tests/corrpages/ZQZonePageTestEnv.h"

namespace {

using Strings = std::vector<std::string>;

// The circuit numbers a page lists for a selection of groups.
Strings Shown(CZQPgBase& page, const std::vector<uint32_t>& groups) {
  // The selection has to be set first, since FillList lists what these groups hold; column 4 is
  // the circuit number.
  page.SetItems(groups, ZQ_CORRMODE_OPEN);
  page.FillList();
  return ZQPageColumn(page, 4);
}

uint32_t InKey(int ckt, uint8_t type = 4) { return ZQCircuitRowKey(static_cast<uint32_t>(ckt), type, 0); }

using BypPagesTest = CZQZonePageTest;

// A page lists the intersection of the selected groups. Group 1 holds inputs 3 and 5, group 2
// holds 5 and 8, so both together show 5 in either order of selection. Once group 3, with 1 and 9,
// joins them nothing is shared, and the page stays empty whatever follows.
TEST_F(BypPagesTest, CircuitPagesListWhatEverySelectedGroupHolds) {
  // Process type 3 takes circuit 8 off the page of type 4 and puts it on the page of type 5; this
  // is why group 2 lists 8 there.
  env.Exec("UPDATE InputCircuits SET ProcessType = 3 WHERE JobID = 30 AND CktNo = 8");
  // Circuit 9 is inserted before 1, so the expected order 1, 9 shows that the list does not follow
  // the order of insertion.
  env.Exec("INSERT INTO BypIptCkts VALUES (30, 1, 3, 9), (30, 1, 3, 1)");
  struct Case {
    const char* name;
    bool output;
    uint8_t type;
    std::vector<uint32_t> groups;
    Strings ckts;
  } cases[] = {
      {"one group", false, 4, {1}, {"3", "5"}},
      {"two groups share 5", false, 4, {1, 2}, {"5"}},
      {"order of the selection", false, 4, {2, 1}, {"5"}},
      {"rows read out of order", false, 4, {3}, {"1", "9"}},
      {"the supervisory page has 8 only", false, 5, {2}, {"8"}},
      {"an empty group empties the page", false, 4, {1, 3, 2}, {}},
      {"relay outputs", true, 9, {2}, {"1", "2"}},
      {"relay outputs of both", true, 9, {1, 2}, {"1"}},
      {"no signal outputs", true, 8, {2}, {}},
  };
  for (const Case& c : cases) {
    if (c.output) {
      CZQPgBypOptCorrs page(nullptr, c.type, 645, 0);
      EXPECT_EQ(Shown(page, c.groups), c.ckts) << c.name;
      // The kind goes with the page class and not with the circuit type: both output types give
      // 128, both input types 0.
      EXPECT_EQ(page.GetKind(), 128) << c.name;
    } else {
      CZQPgBypIptCorrs page(nullptr, c.type, 640, 0);
      EXPECT_EQ(Shown(page, c.groups), c.ckts) << c.name;
      EXPECT_EQ(page.GetKind(), 0) << c.name;
    }
  }
}

TEST_F(BypPagesTest, CircuitRowsShowTheCircuit) {
  env.Exec("UPDATE InputCircuits SET Tag = 'Pull  station   east', Silenceable = 0, [2ndStage] = 1 WHERE JobID = 30 "
           "AND CktNo = 3");
  env.Exec("UPDATE InputCircuits SET Silenceable = 1 WHERE JobID = 30 AND CktNo = 5");
  env.Exec("UPDATE Options SET TwoStage = 1 WHERE JobID = 30");
  CZQPgBypIptCorrs page(nullptr, 4, 640, 0);
  Shown(page, {1});
  const CZQListModel& rows = page.List().Model();
  ASSERT_EQ(rows.GetRowCount(), 2);
  const int row = rows.FindItemData(InKey(3));
  // Rows are looked up by circuit key, so the checks do not depend on the list order.
  ASSERT_GE(row, 0);
  EXPECT_EQ(rows.GetText(row, 0), "Waterflow");
  EXPECT_EQ(rows.GetText(row, 1), "0");
  EXPECT_EQ(rows.GetText(row, 2), "1");
  EXPECT_FALSE(rows.GetText(row, 3).empty());
  // Circuit 3 is not silenceable and shows NS; circuit 5, set silenceable above, leaves this
  // column empty.
  EXPECT_EQ(rows.GetText(row, 6), "NS");
  EXPECT_EQ(rows.GetText(row, 7), "GA");
  // Each run of spaces in the stored tag is shown as one space.
  EXPECT_EQ(rows.GetText(row, 9), "Pull station east");
  const int other = rows.FindItemData(InKey(5));
  EXPECT_EQ(rows.GetText(other, 6), "");
  EXPECT_EQ(rows.GetText(other, 7), "");
  // The listed circuits as a comma-separated text, the same form the Add dialog's exclusion takes
  // in a later test.
  EXPECT_EQ(page.GetExcludeList(), "3,5");
  // The key is the class name, so pages of one class share it whatever circuit type they show.
  EXPECT_EQ(page.GetSettingsKey(), "CZQPgBypIptCorrs");
}

TEST(BypPagesAddTest, AddWritesARowForEveryGroupWithoutOne) {
  struct Case {
    const char* name;
    std::vector<uint32_t> groups;
    int ckt;
    long long rowsOfGroup1, rowsOfGroup2;
    Strings listed;
  } cases[] = {
      // Group 2 holds 8 already: only group 1 gains a row, and both hold it.
      {"8 to groups 1 and 2", {1, 2}, 8, 3, 2, {"5", "8"}},
      {"a circuit group 1 holds", {1}, 3, 2, 2, {"3", "5"}},
      {"a new circuit to both", {1, 2}, 7, 3, 3, {"5", "7"}},
  };
  for (const Case& c : cases) {
    // Every case gets its own environment; otherwise rows added by one case would change the
    // counts of the next.
    CZQZonePageTestEnv fresh;
    CZQPgBypIptCorrs page(nullptr, 4, 640, 0);
    Shown(page, c.groups);
    EXPECT_TRUE(page.AddCorr(c.groups, InKey(c.ckt), true)) << c.name;
    // Both groups start with two rows. Adding 8 to both gives 3 and 2, because group 2 has it
    // already; adding 7 gives 3 and 3.
    EXPECT_EQ(fresh.Count("BypIptCkts", "BypGrpNo = 1"), c.rowsOfGroup1) << c.name;
    EXPECT_EQ(fresh.Count("BypIptCkts", "BypGrpNo = 2"), c.rowsOfGroup2) << c.name;
    EXPECT_EQ(fresh.Count("BypIptCkts", "BypGrpNo = 1", 2), 2) << c.name << ": the other version";
    // Read before the page is filled again, so this shows what AddCorr itself did to the list. It
    // is sorted because the place of the new row is not under test.
    Strings listed = ZQPageColumn(page, 4);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, c.listed) << c.name;
    // The page filled again lists the same.
    EXPECT_EQ(Shown(page, c.groups), c.listed) << c.name;
  }
}

TEST_F(BypPagesTest, DeleteRemovesTheCircuitFromEverySelectedGroup) {
  CZQPgBypOptCorrs page(nullptr, 9, 645, 0);
  Shown(page, {1, 2});
  // The only row is circuit 1, the one relay output both groups hold.
  page.List().Model().SelectItem(0, true);
  EXPECT_TRUE(page.DeleteCorrs({1, 2}));
  EXPECT_EQ(env.Count("BypOptCkts", "CktNo = 1"), 0);
  // Circuit 2 belongs to group 2 alone and was not listed for the two groups, so its row has to
  // survive.
  EXPECT_EQ(env.Count("BypOptCkts", "CktNo = 2"), 1);
  EXPECT_EQ(env.Count("BypOptCkts", "CktNo = 1", 2), 2);
  EXPECT_EQ(page.List().Model().GetRowCount(), 0);
  EXPECT_TRUE(page.Items().empty());

  CZQPgBypIptCorrs inputs(nullptr, 4, 640, 0);
  Shown(inputs, {1});
  // Marks both rows, so that a single call has to delete more than one circuit.
  for (int i = 0; i < 2; ++i) inputs.List().Model().GetRow(i).selected = true;
  EXPECT_TRUE(inputs.DeleteCorrs({1}));
  EXPECT_EQ(env.Count("BypIptCkts", "BypGrpNo = 1"), 0);
  // Group 2 was not passed to the call and keeps both rows, including circuit 5, which group 1 has
  // just lost.
  EXPECT_EQ(env.Count("BypIptCkts", "BypGrpNo = 2"), 2);
}

TEST_F(BypPagesTest, AddDialogOffersTheCircuitsOfThePageTypeNotListed) {
  // Circuits 8 and 9 leave the page's type and the exclusion removes 3 and 5, so 1, 2, 4, 6 and 7
  // remain of the nine inputs.
  env.Exec("UPDATE InputCircuits SET ProcessType = 3 WHERE JobID = 30 AND CktNo IN (8, 9)");
  CZQFakeAddDlgHost dialog;
  dialog.exclusion = "3,5";
  CZQPgBypIptCorrs page(&dialog, 4, 640, 0);
  // With a dialog host the page offers candidates: it needs no selection and asks the host which
  // circuits to leave out.
  page.RefreshList();
  Strings offered = ZQPageColumn(page, 4);
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (Strings{"1", "2", "4", "6", "7"}));
  // The host is asked exactly once, with the page's own kind, 0 for inputs.
  EXPECT_EQ(dialog.asked, std::vector<uint8_t>{0});
}

TEST_F(BypPagesTest, ComparisonCountsCircuitsOfThePageTypeButNotSwitchInputs) {
  env.CompareWithVersion2();
  CZQPgBypIptCorrs page(nullptr, 4, 640, 0);
  // The first number is the group in the open version, the second the group in the compared one.
  // Group 1 holds 3 and 5 in both versions, while group 2 holds 5 and 8.
  EXPECT_TRUE(page.CorrsEqual(1, 1));
  EXPECT_FALSE(page.CorrsEqual(1, 2));
  // A switch-input circuit in group 1 of version 1 only: listed, not compared.
  env.Exec("UPDATE InputCircuits SET DevType = 1024 WHERE JobID = 30 AND CktNo = 9");
  env.Exec("INSERT INTO BypIptCkts VALUES (30, 1, 1, 9)");
  EXPECT_TRUE(page.CorrsEqual(1, 1));
  EXPECT_EQ(Shown(page, {1}), (Strings{"3", "5", "9"}));
  // A moved circuit is a change.
  env.Exec("UPDATE InputCircuits SET DevAddr = 40 WHERE JobID = 30 AND VersionNo = 2 AND CktNo = 5");
  // Both versions still have circuit 5 in group 1; only its address differs, so the comparison
  // must look at the circuit's data and not just its number.
  EXPECT_FALSE(page.CorrsEqual(1, 1));
}

// ---- the LED page ----

TEST_F(BypPagesTest, LedPageShowsTheLedEverySelectedGroupShares) {
  // Group 3 now points to the LED group of group 1, so these two share LED 4.
  env.Exec("UPDATE BypGrps SET LEDGrp = 11 WHERE JobID = 30 AND VersionNo = 1 AND BypGrpNo = 3");
  struct Case {
    const char* name;
    std::vector<uint32_t> groups;
    Strings leds;
  } cases[] = {
      {"the group's LED", {1}, {"4"}},
      {"a group without LED", {2}, {}},
      {"one with and one without", {1, 2}, {}},
      {"two sharing the LED", {1, 3}, {"4"}},
  };
  for (const Case& c : cases) {
    CZQPgBypLedCorrs page(nullptr, 650);
    page.SetItems(c.groups, ZQ_CORRMODE_OPEN);
    page.FillList();
    EXPECT_EQ(ZQPageColumn(page, 6), c.leds) << c.name;
  }
  CZQPgBypLedCorrs page(nullptr, 650);
  page.SetItems({1}, ZQ_CORRMODE_OPEN);
  page.FillList();
  const CZQListModel& rows = page.List().Model();
  ASSERT_EQ(rows.GetRowCount(), 1);
  // The row key is made of CPU 0, frame 0 and LED 4, the same three numbers the exclusion
  // condition below names.
  EXPECT_EQ(rows.GetRow(0).data, CZQPgBypLedCorrs::LedKey(0, 0, 4));
  EXPECT_EQ(rows.GetText(0, 0), "0");
  EXPECT_EQ(rows.GetText(0, 3), "Zone LED Frame");
  EXPECT_EQ(rows.GetText(0, 2), "0");
  EXPECT_EQ(rows.GetText(0, 4), "2");
  EXPECT_EQ(rows.GetText(0, 5), "0");
  EXPECT_EQ(rows.GetText(0, 7), "11");
  EXPECT_EQ(rows.GetText(0, 8), "Bypass Zone");
  EXPECT_EQ(rows.GetText(0, 9), "Bypass Zone");
  // Unlike the circuit pages, this page gives an SQL condition, true for every LED but the one
  // shown. The parts are joined by OR because only all three numbers together identify an LED: LED
  // 4 of another frame must still pass.
  EXPECT_EQ(page.GetExcludeList(), "(CPUNo <> 0 OR FrameNo <> 0 OR LedNo <> 4)");
}

// A version got from a panel or an archive may hold a bypass group whose
// LED group has no LED: the page shows that group without LED, and the
// pane does not stop on it.
TEST_F(BypPagesTest, LedPageShowsNoLedForALedGroupWithoutLed) {
  // LED group 15 gets a definition but no row in LedLookup, so no LED belongs to it. Group 2 then
  // has an LED group number other than -1 and still nothing to show.
  env.Exec("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, LedType, Tag) VALUES (30, 1, 15, 94, '')");
  env.Exec("UPDATE BypGrps SET LEDGrp = 15 WHERE JobID = 30 AND VersionNo = 1 AND BypGrpNo = 2");
  struct Case {
    const char* name;
    std::vector<uint32_t> groups;
    Strings leds;
  } cases[] = {
      {"the group alone", {2}, {}},
      {"with a group that has its LED", {1, 2}, {}},
      {"after a group that has its LED", {2, 1}, {}},
  };
  for (const Case& c : cases) {
    // Groups 1 and 2 are tried in both orders, since the group without an LED may be read first or
    // last.
    CZQPgBypLedCorrs page(nullptr, 650);
    page.SetItems(c.groups, ZQ_CORRMODE_OPEN);
    page.FillList();
    EXPECT_EQ(ZQPageColumn(page, 6), c.leds) << c.name;
  }
  CZQVwCorrs pane;
  pane.DisplayCorrs(ZQ_CORRFMT_BYPASS_GROUPS, {2}, false, ZQ_CORRMODE_OPEN);
  ASSERT_EQ(pane.GetPageCount(), 7);
  // The LED page is the last of the seven, at index 6.
  pane.ActivatePageAt(6);
  EXPECT_EQ(pane.GetPage(6)->List().Model().GetRowCount(), 0);
}

TEST(BypPagesAddTest, LedPageAddsOneLedToOneGroup) {
  struct Case {
    const char* name;
    std::vector<uint32_t> groups;
    int led;
    bool added;
    int refusal;  // message id, 0: none
    int ledGrpOf1, ledGrpOf2;
  } cases[] = {
      {"to a group without LED", {2}, 6, true, 0, 11, 12},
      {"to a group with a LED", {1}, 6, false, 2032, 11, -1},
      {"to two groups", {2, 3}, 6, false, 0, 11, -1},
  };
  for (const Case& c : cases) {
    CZQZonePageTestEnv fresh;
    CZQPgBypLedCorrs page(nullptr, 650);
    page.SetItems(c.groups, ZQ_CORRMODE_OPEN);
    // LED 6 stands for LED group 12, so a successful add writes 12 to the group. A group has room
    // for one LED, and -1 in LEDGrp means none.
    EXPECT_EQ(page.AddCorr(c.groups, CZQPgBypLedCorrs::LedKey(0, 0, c.led), true), c.added) << c.name;
    // Only a group that already has an LED brings up message 2032; an add to two groups is refused
    // without it.
    EXPECT_EQ(fresh.prompt.WasShown(2032), c.refusal == 2032) << c.name;
    EXPECT_EQ(fresh.Value("SELECT LEDGrp FROM BypGrps WHERE JobID = 30 AND VersionNo = 1 AND BypGrpNo = 1"),
              c.ledGrpOf1)
        << c.name;
    EXPECT_EQ(fresh.Value("SELECT LEDGrp FROM BypGrps WHERE JobID = 30 AND VersionNo = 1 AND BypGrpNo = 2"),
              c.ledGrpOf2)
        << c.name;
    // FillList was not called, so the one row after a successful add was put there by AddCorr. For
    // the same reason the LED of group 1 is not counted in the refused case.
    EXPECT_EQ(page.List().Model().GetRowCount(), c.added ? 1 : 0) << c.name;
  }
}

TEST_F(BypPagesTest, LedPageDeleteClearsTheGroupsLed) {
  // Changes version 1 only; in version 2 group 1 remains the single group with LED group 11.
  env.Exec("UPDATE BypGrps SET LEDGrp = 11 WHERE JobID = 30 AND VersionNo = 1 AND BypGrpNo = 3");
  CZQPgBypLedCorrs page(nullptr, 650);
  page.SetItems({1, 3}, ZQ_CORRMODE_OPEN);
  page.FillList();
  page.List().Model().SelectItem(0, true);
  EXPECT_TRUE(page.DeleteCorrs({1, 3}));
  // One row was selected, but it stands for both groups, so both must go back to -1.
  EXPECT_EQ(env.Count("BypGrps", "LEDGrp <> -1"), 0);
  EXPECT_EQ(env.Count("BypGrps", "LEDGrp = 11", 2), 1);
  EXPECT_EQ(page.List().Model().GetRowCount(), 0);
}

TEST_F(BypPagesTest, LedPageOffersUnusedBypassLeds) {
  // Gives group 2 the LED group of LED 8, which takes that LED out of the offer.
  env.Exec("UPDATE BypGrps SET LEDGrp = 13 WHERE JobID = 30 AND VersionNo = 1 AND BypGrpNo = 2");
  CZQFakeAddDlgHost dialog;
  CZQPgBypLedCorrs page(&dialog, 650);
  page.RefreshList();
  Strings offered = ZQPageColumn(page, 6);
  std::sort(offered.begin(), offered.end());
  // LEDs 4 and 8 show groups, LED 10 is no bypass LED.
  EXPECT_EQ(offered, (Strings{"2", "6"}));
  EXPECT_EQ(ZQPageColumn(page, 7).size(), 2u);
}

TEST_F(BypPagesTest, LedPageComparesTheLedGroupNumbers) {
  env.CompareWithVersion2();
  CZQPgBypLedCorrs page(nullptr, 650);
  struct Case {
    const char* name;
    const char* change;
    uint32_t open, compared;
    bool equal;
  } cases[] = {
      {"same LED group", "", 1, 1, true},
      {"no LED in either", "", 2, 2, true},
      {"LED in one only", "", 1, 2, false},
      {"different LED groups",
       "UPDATE BypGrps SET LEDGrp = 12 WHERE JobID = 30 AND VersionNo = 2 AND BypGrpNo = 1", 1, 1, false},
  };
  // The cases share one database and a change is not undone, so the case that alters version 2 has
  // to come last.
  for (const Case& c : cases) {
    if (*c.change) env.Exec(c.change);
    EXPECT_EQ(page.CorrsEqual(c.open, c.compared), c.equal) << c.name;
  }
}

// The same LED may stand for a different LED group in the compared version
// (a second program moved it, or a later edit): each side of the comparison
// reads the LED's row in its own version's group.
TEST_F(BypPagesTest, LedPageComparesALedThatChangedItsGroup) {
  env.CompareWithVersion2();
  // In version 2 LED 4 moves to LED group 12 and bypass group 1 follows it, so each version is
  // consistent in itself. Reading the LED with the other version's group number would find the
  // wrong row or none.
  env.Exec("UPDATE LedLookup SET LedGrp = 12 WHERE JobID = 30 AND VersionNo = 2 AND LedNo = 4");
  env.Exec("UPDATE BypGrps SET LEDGrp = 12 WHERE JobID = 30 AND VersionNo = 2 AND BypGrpNo = 1");
  CZQVwCorrs pane;
  // The two items are group 1 of the open version and group 1 of the compared one.
  pane.DisplayCorrs(ZQ_CORRFMT_BYPASS_GROUPS, {1, 1}, false, ZQ_CORRMODE_BOTH);
  ASSERT_EQ(pane.GetPageCount(), 7);
  pane.ActivatePageAt(6);
  // One LED on both sides: one row, with the open version's group.
  EXPECT_EQ(ZQPageColumn(*pane.GetPage(6), 6), (Strings{"4"}));
  EXPECT_EQ(ZQPageColumn(*pane.GetPage(6), 7), (Strings{"11"}));
}

TEST_F(BypPagesTest, PaneBuildsTheSevenPagesOfBypassGroups) {
  CZQVwCorrs pane;
  pane.DisplayCorrs(ZQ_CORRFMT_BYPASS_GROUPS, {1}, false, ZQ_CORRMODE_OPEN);
  ASSERT_EQ(pane.GetPageCount(), 7);
  const char* keys[] = {"CZQPgBypIptCorrs", "CZQPgBypIptCorrs", "CZQPgBypIptCorrs", "CZQPgBypIptCorrs",
                        "CZQPgBypOptCorrs", "CZQPgBypOptCorrs", "CZQPgBypLedCorrs"};
  // The highlighted pages are those with something to list for group 1: inputs 3 and 5 on the
  // first, relay output 1 on the sixth and LED 4 on the last.
  const bool highlighted[] = {true, false, false, false, false, true, true};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(pane.GetPage(i)->GetSettingsKey(), keys[i]) << i;
    EXPECT_EQ(pane.IsHighlighted(i), highlighted[i]) << i;
  }
  EXPECT_EQ(pane.GetPage(6)->GetKind(), 7);
}

// The pane makes its pages afresh for every selection; the circuits the
// group pages read stay with the pane for the next selection, and are taken
// again only while the database holds the same data.
TEST_F(BypPagesTest, PaneShowsWhatChangedBetweenTwoSelections) {
  // One pane serves the whole test, because the kept circuits live in it; a new pane per step
  // would have nothing stale to show.
  CZQVwCorrs pane;
  // Selects group 1 again on each call, which makes the pages anew, and returns the tags from
  // column 9 in sorted order.
  const auto alarmTags = [&pane] {
    pane.DisplayCorrs(ZQ_CORRFMT_BYPASS_GROUPS, {1}, false, ZQ_CORRMODE_OPEN);
    EXPECT_EQ(pane.GetPage(0)->GetCaptionId(), 640u);
    Strings tags = ZQPageColumn(*pane.GetPage(0), 9);
    std::sort(tags.begin(), tags.end());
    return tags;
  };
  const auto tagInput = [this](int ckt, const std::string& tag) {
    env.Exec("UPDATE InputCircuits SET Tag = '" + tag + "' WHERE JobID = 30 AND VersionNo = 1 AND CktNo = " +
             std::to_string(ckt));
  };
  EXPECT_EQ(alarmTags(), (Strings{"In 3", "In 5"}));
  // Nothing changed: the next selection's pages take what was read.
  const size_t found = pane.GetKeptLookups()->GetFound();
  EXPECT_EQ(alarmTags(), (Strings{"In 3", "In 5"}));
  // The count of lookups met from the kept circuits has to grow; the equal tags alone would not
  // show that anything was reused.
  EXPECT_GT(pane.GetKeptLookups()->GetFound(), found);

  struct Step {
    const char* name;
    std::function<void()> change;
    Strings tags;
  };
  // The steps build on each other in this order: each expects the tags left by the earlier ones,
  // such as Hall 3 until another connection writes Stair 3.
  const Step steps[] = {
      {"a tag renamed", [&] { tagInput(3, "Hall 3"); }, {"Hall 3", "In 5"}},
      {"a rename rolled back",
       [&] {
         theApp.BeginTrans();
         tagInput(5, "Gone 5");
         // Reading inside the transaction lets the pane pick up the uncommitted tag, so the check
         // after the rollback proves that it was dropped again.
         EXPECT_EQ(alarmTags(), (Strings{"Gone 5", "Hall 3"}));
         theApp.Rollback();
       },
       {"Hall 3", "In 5"}},
      {"a commit of another connection",
       [&] {
         // This commit does not pass through the environment's own connection, so the pane has to
         // notice it from the database.
         CZQDatabase other;
         other.Open(env.fx.Path());
         other.Execute("UPDATE InputCircuits SET Tag = 'Stair 3' WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 3");
       },
       {"In 5", "Stair 3"}},
      {"the database changed while closed and opened again",
       [&] {
         env.db.Close();
         {
           // The inner block ends this connection before the environment opens the database again.
           CZQDatabase other;
           other.Open(env.fx.Path());
           other.Execute("UPDATE InputCircuits SET Tag = 'Lobby 5' WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 5");
         }
         env.db.Open(env.fx.Path());
       },
       {"Lobby 5", "Stair 3"}},
      {"a circuit of another type now", [&] {
         // Process type 3 moves circuit 5 off the first page, so the kept circuits must be renewed
         // for a change of type as well as of tag.
         env.Exec("UPDATE InputCircuits SET ProcessType = 3 WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 5");
       }, {"Stair 3"}},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(alarmTags(), step.tags) << step.name;
  }
}

}  // namespace
