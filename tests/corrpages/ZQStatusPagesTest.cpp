// The status condition pages: the statuses that drive selected output
// circuits and the outputs that selected statuses drive, their add and delete
// on [StatusCorrs], the Add dialog's statuses and the comparison of versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgStatusCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "tests/corrpages/ZQZonePageTestEnv.h"

namespace {

using Strings = std::vector<std::string>;

// The last key part is 100 plus the circuit number, so output 2 is built from 2 and 102.
uint32_t Out(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, 100 + ckt); }
// The row key of a status, used to find its row by FindItemData, so that no check depends on the
// sort order of the list.
uint32_t StatusKey(int status) { return ZQValueRowKey(static_cast<uint32_t>(status), ZQ_KIND_STATUS); }

// Both versions: output 1 follows statuses 3 and 7, output 2 statuses 7 and 9,
// output 3 status 9; status 3 has flags (silenceable, second stage), status 7
// a row without flags, 9 none.
void AddStatusCorrs(CZQZonePageTestEnv& env) {
  // Each version gets the same five rows. The totals expected below start from 5, and a change to
  // one version can be checked against the untouched other.
  for (int v : {1, 2}) {
    const std::string jv = "(30, " + std::to_string(v) + ", ";
    env.Exec("INSERT INTO StatusCorrs (JobID, VersionNo, Status, OptCkt) VALUES " + jv + "3, 1), " + jv + "7, 1), " +
             jv + "7, 2), " + jv + "9, 2), " + jv + "9, 3)");
    // Status 7 gets a row of zeros while 9 gets no row at all, because the page shows the two
    // cases differently.
    env.Exec("INSERT INTO StatusFlags (JobID, VersionNo, Status, [2ndStage], Silenceable) VALUES " + jv + "3, 1, 1), " +
             jv + "7, 0, 0)");
  }
}

class StatusPagesTest : public CZQZonePageTest {
public:
  // The environment belongs to the base fixture and so exists before this body runs.
  StatusPagesTest() { AddStatusCorrs(env); }
};

// With several outputs selected the page lists the intersection: {3, 7} for output 1 and {7, 9}
// for output 2 leave only 7.
TEST_F(StatusPagesTest, OutputsListTheStatusesThatDriveAllOfThem) {
  struct Case {
    const char* name;
    std::vector<uint32_t> outputs;
    Strings statuses;
  } cases[] = {
      {"one output", {Out(1)}, {"3", "7"}},
      {"two outputs share 7", {Out(1), Out(2)}, {"7"}},
      {"nothing in common", {Out(1), Out(3)}, {}},
      {"an output without status", {Out(4)}, {}},
  };
  for (const Case& c : cases) {
    // A new page for each case keeps rows of the case before out of the result.
    CZQPgDevStatusCorrs page(nullptr, 648);
    EXPECT_EQ(ZQPageShows(page, c.outputs, 3), c.statuses) << c.name;
  }
  CZQPgDevStatusCorrs page(nullptr, 648);
  // The same page first shows three outputs with no common status, then output 2 alone. The row
  // count of 2 proves that the second selection replaces the first instead of being merged with
  // it.
  ZQPageShows(page, {Out(1), Out(2), Out(3)}, 3);
  ZQPageShows(page, {Out(2)}, 3);
  // A reference, so the checks further down see the rows of whichever selection the page shows by
  // then.
  const CZQListModel& rows = page.List().Model();
  ASSERT_EQ(rows.GetRowCount(), 2);
  const int seven = rows.FindItemData(StatusKey(7));
  const int nine = rows.FindItemData(StatusKey(9));
  ASSERT_GE(seven, 0);
  ASSERT_GE(nine, 0);
  EXPECT_FALSE(rows.GetText(seven, 0).empty());
  // Not silenceable: "NS", no "GA". A status without flags row shows what
  // the build sends for it: silenceable when the product offers it.
  EXPECT_EQ(rows.GetText(seven, 1), "NS");
  EXPECT_EQ(rows.GetText(seven, 2), "");
  EXPECT_EQ(rows.GetText(nine, 1), "");
  EXPECT_EQ(rows.GetText(nine, 2), "");
  ZQPageShows(page, {Out(1)}, 3);
  const int three = rows.FindItemData(StatusKey(3));
  // Status 3 is the reverse of 7: its flags 1 and 1 leave the silence column blank and put "GA" in
  // the next one.
  EXPECT_EQ(rows.GetText(three, 1), "");
  EXPECT_EQ(rows.GetText(three, 2), "GA");
  // The list follows the rows now shown, those of output 1, not those of earlier selections.
  EXPECT_EQ(page.GetExcludeList(), "3,7");

  // A product that keeps status 30 to itself: without a row it has no flags.
  env.Exec("UPDATE Jobs SET ProductType = 4 WHERE JobID = 30");
  env.Exec("INSERT INTO StatusCorrs (JobID, VersionNo, Status, OptCkt) VALUES (30, 1, 30, 3), (30, 2, 30, 3)");
  // "30" stands before "9", so the numbers are not expected in numeric order.
  EXPECT_EQ(ZQPageShows(page, {Out(3)}, 3), (Strings{"30", "9"}));
  // Neither 9 nor 30 has a flags row, yet only 30 gets "NS": the default depends on the status as
  // well as on the product.
  EXPECT_EQ(rows.GetText(rows.FindItemData(StatusKey(9)), 1), "");
  EXPECT_EQ(rows.GetText(rows.FindItemData(StatusKey(30)), 1), "NS");
}

TEST_F(StatusPagesTest, StatusesListTheOutputsOfThePageType) {
  // Process type 13 moves output 2 to the signal page (type 8) in both versions; outputs 1 and 3
  // stay relays.
  env.Exec("UPDATE OutputCircuits SET ProcessType = 13 WHERE JobID = 30 AND CktNo = 2");
  struct Case {
    const char* name;
    uint8_t type;
    std::vector<uint32_t> statuses;
    Strings outputs;
  } cases[] = {
      {"relays of status 7", 9, {7}, {"1"}},
      {"signals of status 7", 8, {7}, {"2"}},
      {"relays of statuses 3 and 7", 9, {3, 7}, {"1"}},
      {"relays of 7 and 9", 9, {7, 9}, {}},
  };
  // Type and selection both filter. Statuses 7 and 9 share only output 2, which is a signal, so
  // the relay page stays empty for them.
  for (const Case& c : cases) {
    CZQPgStatusDevCorrs page(nullptr, c.type, c.type == 8 ? 644 : 645);
    EXPECT_EQ(ZQPageShows(page, c.statuses, 4), c.outputs) << c.name;
    EXPECT_EQ(page.GetKind(), 134) << c.name;
  }
}

// A plain TEST, since each case builds its own environment and must start from the unchanged five
// rows.
TEST(StatusPagesAddTest, AddWritesTheMissingPairs) {
  struct Case {
    const char* name;
    bool statusSide;  // the page of statuses (else of outputs)
    std::vector<uint32_t> selection;
    int item;  // the candidate: an output or a status
    std::vector<std::pair<int, int>> pairs;  // (status, output) rows afterwards
    // Rows of version 1 afterwards. Status 9 already drives output 2, so only (9, 1) is new and 5
    // becomes 6; output 4 gains two pairs, which makes 7.
    long long total;
    bool listed;
  } cases[] = {
      {"status 9 to outputs 1 and 2", false, {Out(1), Out(2)}, 9, {{9, 1}, {9, 2}}, 6, true},
      {"a status both outputs have", false, {Out(1), Out(2)}, 7, {{7, 1}, {7, 2}}, 5, true},
      {"output 4 to statuses 3 and 7", true, {3, 7}, 4, {{3, 4}, {7, 4}}, 7, true},
  };
  for (const Case& c : cases) {
    CZQZonePageTestEnv env;
    AddStatusCorrs(env);
    // The counter belongs to the application object, which outlives the case, so only its growth
    // is checked.
    const int asserts = theApp.GetAssertCount();
    uint32_t key = 0;
    std::unique_ptr<CZQPgBase> page;
    if (c.statusSide) {
      page = std::make_unique<CZQPgStatusDevCorrs>(nullptr, 9, 645);
      // Type 9 and kind 134 must be those of the page, or the row would not be found by this key
      // after the add.
      key = ZQCircuitRowKey(static_cast<uint32_t>(c.item), 9, 134);
    } else {
      page = std::make_unique<CZQPgDevStatusCorrs>(nullptr, 648);
      key = StatusKey(c.item);
    }
    // The page has to hold the selection and its rows before the add, as it does when a user adds
    // to a page on view.
    page->SetItems(c.selection, ZQ_CORRMODE_OPEN);
    page->FillList();
    // Adding a pair that is already there also counts as success; the second case writes nothing.
    EXPECT_TRUE(page->AddCorr(c.selection, key, true)) << c.name;
    for (const auto& [status, output] : c.pairs)
      EXPECT_EQ(env.Count("StatusCorrs", "Status = " + std::to_string(status) + " AND OptCkt = " + std::to_string(output)),
                1)
          << c.name;
    EXPECT_EQ(env.Count("StatusCorrs", "1 = 1"), c.total) << c.name;
    EXPECT_EQ(env.Count("StatusCorrs", "1 = 1", 2), 5) << c.name << ": the other version";
    // The new item is listed because every selected item now has it, which is what the
    // intersection asks for.
    EXPECT_EQ(page->List().Model().FindItemData(key) >= 0, c.listed) << c.name;
    EXPECT_EQ(theApp.GetAssertCount(), asserts) << c.name;
  }
}

TEST_F(StatusPagesTest, AnOutputOfAnOutputZoneIsRefusedByTheRules) {
  env.Exec("INSERT INTO OptZnCorrs (JobID, VersionNo, OptCkt, OptZnCkt) VALUES (30, 1, 4, 0)");
  CZQPgDevStatusCorrs page(nullptr, 648);
  page.SetItems({Out(4)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  // The result is true although the rules refuse the pair. The refusal shows only in the prompt
  // and in the missing row, so callers can't take true to mean that a row was written.
  EXPECT_TRUE(page.AddCorr({Out(4)}, StatusKey(5), true));
  EXPECT_FALSE(env.prompt.GetShown().empty());
  EXPECT_EQ(env.Count("StatusCorrs", "OptCkt = 4"), 0);
  EXPECT_EQ(page.List().Model().GetRowCount(), 0);
}

TEST_F(StatusPagesTest, DeleteRemovesThePairsOfEverySelectedItem) {
  CZQPgDevStatusCorrs page(nullptr, 648);
  ZQPageShows(page, {Out(1), Out(2)}, 3);
  // Status 7 is the only common row, so row 0 is the one to delete. Its pairs with both outputs
  // go, which leaves 3 of 5.
  page.List().Model().SelectItem(0, true);
  EXPECT_TRUE(page.DeleteCorrs({Out(1), Out(2)}));
  EXPECT_EQ(env.Count("StatusCorrs", "Status = 7"), 0);
  EXPECT_EQ(env.Count("StatusCorrs", "1 = 1"), 3);
  EXPECT_EQ(env.Count("StatusCorrs", "Status = 7", 2), 2);

  // The other direction works on what is left: status 9 loses outputs 2 and 3, and only the pair
  // of status 3 and output 1 remains.
  CZQPgStatusDevCorrs outputs(nullptr, 9, 645);
  ZQPageShows(outputs, {9}, 4);
  for (int i = 0; i < outputs.List().Model().GetRowCount(); ++i) outputs.List().Model().GetRow(i).selected = true;
  EXPECT_TRUE(outputs.DeleteCorrs({9}));
  EXPECT_EQ(env.Count("StatusCorrs", "Status = 9"), 0);
  EXPECT_EQ(env.Count("StatusCorrs", "Status = 3"), 1);
}

TEST_F(StatusPagesTest, AddDialogOffersTheStatusesOutputsMayFollow) {
  // The refused numbers are tested together with close neighbours that are offered, such as 23 and
  // 25 around 24, to pin the edges.
  for (int status : {0, 24, 30, 37, 44, 46}) EXPECT_FALSE(CZQPgDevStatusCorrs::IsStatusOffered(status)) << status;
  for (int status : {1, 23, 25, 29, 45, 47}) EXPECT_TRUE(CZQPgDevStatusCorrs::IsStatusOffered(status)) << status;
  CZQFakeAddDlgHost dialog;
  dialog.exclusion = "3,7";
  CZQPgDevStatusCorrs page(&dialog, 648);
  // With a host the page lists candidates instead of the correlations of a selection. 3 and 7 drop
  // out through the host's exclusion list, the other absent numbers through IsStatusOffered.
  page.RefreshList();
  const Strings offered = ZQPageColumn(page, 3);
  EXPECT_FALSE(offered.empty());
  for (const char* absent : {"0", "3", "7", "24", "30", "44", "46"})
    EXPECT_EQ(std::count(offered.begin(), offered.end(), absent), 0) << absent;
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "45"), 1);
  // The host is asked exactly once, and for the kind of the rows, not of the selected outputs.
  EXPECT_EQ(dialog.asked, std::vector<uint8_t>{ZQ_KIND_STATUS});
}

TEST_F(StatusPagesTest, VersionsCompareByTheStatusNumbers) {
  env.CompareWithVersion2();
  CZQPgDevStatusCorrs page(nullptr, 648);
  CZQPgStatusDevCorrs outputs(nullptr, 9, 645);
  EXPECT_TRUE(page.CorrsEqual(Out(1), Out(1)));
  // Both outputs have two statuses, {3, 7} and {7, 9}, so comparing the counts alone would not
  // tell them apart.
  EXPECT_FALSE(page.CorrsEqual(Out(1), Out(2)));
  EXPECT_TRUE(outputs.CorrsEqual(7, 7));
  // One missing pair must show from both sides: output 1 loses a status and status 7 loses a
  // relay.
  env.Exec("DELETE FROM StatusCorrs WHERE JobID = 30 AND VersionNo = 2 AND Status = 7 AND OptCkt = 1");
  EXPECT_FALSE(page.CorrsEqual(Out(1), Out(1)));
  EXPECT_FALSE(outputs.CorrsEqual(7, 7));
}

TEST_F(StatusPagesTest, PaneGivesStatusesTheirOutputPages) {
  CZQVwCorrs pane;
  pane.DisplayCorrs(ZQ_CORRFMT_STATUS, {7}, false, ZQ_CORRMODE_OPEN);
  // An assertion, because the lines below index pages 0 and 1.
  ASSERT_GE(pane.GetPageCount(), 2);
  EXPECT_EQ(pane.GetPage(0)->GetSettingsKey(), "CZQPgStatusDevCorrs");
  EXPECT_EQ(pane.GetPage(1)->GetCaptionId(), 645u);
  // Status 7 drives relay output 1, so the relay tab has a row to highlight.
  EXPECT_TRUE(pane.IsHighlighted(1));
}

}  // namespace
