// What the oracles of the steps in the gap read: the job database kept and
// put back (which the program takes for another program's commit), the rows
// two states differ in (without what two runs of one command write apart by
// design), a list's rows found again by the texts they showed, and whether
// the panes show the job as it stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/recordsets/ZQShownGate.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQListModel.h"
#include "tests/random/ZQRandomGap.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQJobFixture.h"
#include "views/ZQVwBaseList.h"

namespace {

using Item = CZQRandomUser::Item;

class RandomGap : public ::testing::Test {
protected:
  void SetUp() override {
    SZQStep open;
    open.verb = "open";
    open.Set("job", "1 " + Description(1));
    open.Set("version", "1");
    ZQRunStepNow(u, open);
    ASSERT_TRUE(u.doc.IsJobOpen());
    ASSERT_EQ(u.doc.GetOpenJobID(), 1);
  }
  std::string Description(int job) {
    CZQSqliteDb db(u.copy.JobDbPath(), true);
    return db.Rows("SELECT Description FROM Jobs WHERE JobID = ?1", {job}).at(0).at(0);
  }
  // Shows the output zones of the open version.
  CZQVwBaseList* ShowZones() {
    for (Item i : u.Items())
      if (dynamic_cast<CZQNodeOptZn*>(u.NodeOf(i))) {
        ZQRunCommand([&] { u.Select(i); });
        return u.UpperList();
      }
    return nullptr;
  }
  std::string Path() const { return u.copy.JobDbPath(); }
  // Opens version 1 of job 2 (not loaded on a panel: it takes edits).
  void OpenJob2() {
    SZQStep open;
    open.verb = "open";
    open.Set("job", "2 " + Description(2));
    open.Set("version", "1");
    ZQRunStepNow(u, open);
    ASSERT_EQ(u.doc.GetOpenJobID(), 2);
  }
  // The path of the (last) output zone item of the tree (empty: none).
  std::string OutputZonePath() {
    std::string path;
    for (Item i : u.Items())
      if (dynamic_cast<CZQNodeOptZn*>(u.NodeOf(i))) path = u.PathOf(i);
    return path;
  }
  // The output zones of a version, by number: their process types and tags.
  std::vector<std::vector<std::string>> Zones(int job, int version) {
    CZQSqliteDb db(Path(), true);
    return db.Rows("SELECT ProcessType, Tag FROM OutputZones WHERE JobID = ?1 AND VersionNo = ?2 ORDER BY CktNo",
                   {job, version});
  }

  CZQRandomUser u;
};

TEST_F(RandomGap, RowChangesLeaveOutWhatTwoRunsOfACommandWriteApart) {
  const std::string before = u.File("before.db");
  ZQSaveDatabase(Path(), before);
  {
    CZQSqliteDb other(Path());
    other.Exec("UPDATE JobVersions SET CreationDate = '2031-01-02 03:04:05', "
               "VersionGUID = '{guid {11111111-1111-1111-1111-111111111111}}' WHERE JobID = 1 AND VersionNo = 1");
    other.Exec("UPDATE Jobs SET JobGUID = '{guid {22222222-2222-2222-2222-222222222222}}' WHERE JobID = 1");
  }
  EXPECT_EQ(ZQRowChanges(before, Path()), std::vector<std::string>{});
  {
    CZQSqliteDb other(Path());
    other.Exec("UPDATE OutputZones SET Tag = 'Changed elsewhere' WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0");
  }
  const std::vector<std::string> changes = ZQRowChanges(before, Path());
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_NE(changes[0].find("[OutputZones]"), std::string::npos) << changes[0];
  EXPECT_NE(changes[0].find("Changed elsewhere"), std::string::npos) << changes[0];
}

// The copy put back is a write of another connection: the program's mark of
// what it showed no longer holds, and the rows are those saved.
TEST_F(RandomGap, AStatePutBackIsAnotherProgramsCommitWithTheRowsSaved) {
  const std::string saved = u.File("saved.db");
  ZQSaveDatabase(Path(), saved);
  {
    CZQSqliteDb other(Path());
    other.Exec("DELETE FROM OutputZones WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0");
  }
  ASSERT_FALSE(ZQRowChanges(saved, Path()).empty());
  const SZQShownMark shown = SZQShownMark::Now();
  ASSERT_TRUE(ZQPutBackDatabase(saved, Path()));
  EXPECT_EQ(ZQRowChanges(saved, Path()), std::vector<std::string>{});
  EXPECT_FALSE(shown.Unchanged());
}

TEST(RandomGapRows, RowsAreFoundAgainByTheirTextsEachTheSameOfItsEquals) {
  const ListColumnInfo columns[] = {{-1, 0, 40, 10}, {-1, 0, 40, 10}};
  CZQListModel shown(columns, 2), now(columns, 2);
  // Two rows read alike; the user chose the second of them and "C".
  shown.InsertRow(0, 1, {"A", "x"});
  shown.InsertRow(1, 2, {"B", "y"});
  shown.InsertRow(2, 3, {"B", "y"});
  shown.InsertRow(3, 4, {"C", "z"});
  std::vector<std::vector<std::string>> texts;
  std::vector<int> ordinals;
  ZQRowTexts(shown, {2, 3}, texts, ordinals);
  ASSERT_EQ(ordinals, (std::vector<int>{1, 0}));
  // Another program deleted "A": the rows moved up, their keys changed.
  now.InsertRow(0, 1, {"B", "y"});
  now.InsertRow(1, 2, {"B", "y"});
  now.InsertRow(2, 3, {"C", "z"});
  EXPECT_EQ(ZQRowsByTexts(now, texts, ordinals), (std::vector<int>{1, 2}));
  // Then one of the two "B": the second is gone, whatever row is left.
  now.DeleteRow(0);
  EXPECT_FALSE(ZQRowsByTexts(now, texts, ordinals).has_value());
}

TEST_F(RandomGap, PanesThatShowWhatAnotherProgramDeletedAreToldUntilFilledAgain) {
  CZQVwBaseList* zones = ShowZones();
  ASSERT_TRUE(zones);
  ASSERT_GT(zones->List().GetRowCount(), 1);
  EXPECT_EQ(ZQPanesNotAsItStands(u), std::vector<std::string>{});
  {
    CZQSqliteDb other(Path());
    other.ExecScript(
        "BEGIN;"
        "DELETE FROM OptZnCorrs WHERE JobID = 1 AND VersionNo = 1 AND OptZnCkt = 0;"
        "DELETE FROM IptOptZnCorrs WHERE JobID = 1 AND VersionNo = 1 AND OptZnCkt = 0;"
        "DELETE FROM StatusOptZnCorrs WHERE JobID = 1 AND VersionNo = 1 AND OptZnCkt = 0;"
        "DELETE FROM OutputZones WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0;"
        "COMMIT;");
  }
  const std::vector<std::string> stale = ZQPanesNotAsItStands(u);
  ASSERT_EQ(stale.size(), 1u);
  EXPECT_NE(stale[0].find("CZQVwOptZn"), std::string::npos) << stale[0];
  ZQRunCommand([&] { u.doc.RefreshAll(); });
  EXPECT_EQ(ZQPanesNotAsItStands(u), std::vector<std::string>{});
}

// The output zone list's Add runs its dialog as the window does: the type
// and the number of zones chosen are added after the zones there.
TEST_F(RandomGap, TheOutputZoneListsAddAddsTheZonesChosenInItsDialog) {
  ASSERT_NO_FATAL_FAILURE(OpenJob2());
  const std::string path = OutputZonePath();
  ASSERT_FALSE(path.empty());
  const std::vector<std::vector<std::string>> before = Zones(2, 1);
  ASSERT_EQ(before.size(), 1u);
  SZQStep add;
  add.verb = "list-add";
  add.Set("item", path);
  add.Set("sort", "none");
  add.Set("rows", "none");
  add.Set("type", "Relay");
  add.Set("count", "2");
  add.Set("answers", "yyyy");
  const SZQStepOutcome out = ZQRunStepNow(u, add);
  EXPECT_TRUE(out.found.empty());
  const std::vector<std::vector<std::string>> after = Zones(2, 1);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after.front(), before.front());
  for (size_t z = 1; z < 3; ++z) EXPECT_EQ(after[z].at(0), "15") << "zone " << z;
  ASSERT_TRUE(u.UpperList());
  EXPECT_EQ(u.UpperList()->List().GetRowCount(), 3);
}

// A step in the gap on a list draws the kind of list first; where its list
// shows fewer than three rows, the other program adds rows before the fill,
// so that its change can leave the user's row stale while the list still
// shows it (a row before the user's to delete, one after it to take its
// number). Job 2 has one output zone: the draw that lands on the output
// zone list shows three, and the step holds the other program's Add to
// replay it.
TEST_F(RandomGap, AListOfOneRowDrawnForTheGapGetsAnotherProgramsRowFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenJob2());
  ASSERT_EQ(Zones(2, 1).size(), 1u);
  bool met = false;
  for (int drawn = 1; drawn < 80 && !met; ++drawn) {
    if (drawn % 4 == 0) continue;
    SZQStep s;
    s.verb = "gap-list-delete";
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
             {"item", "#" + std::to_string(drawn)}, {"sort", "none"}, {"rows", "#1"}, {"answers", "n"},
             {"by", "menu"}, {"version", "none"}, {"at", "before"}, {"change", "compact"}, {"seed", "7"}})
      s.Set(k, v);
    const SZQStepOutcome out = ZQRunStepNow(u, s);
    ASSERT_TRUE(out.found.empty()) << s.Text(true);
    if (s.Get("item").find("Output Zone") == std::string::npos) continue;
    met = true;
    EXPECT_EQ(s.Get("grow"), "list-add");
    EXPECT_EQ(s.Get("grow.item"), s.Get("item"));
    EXPECT_TRUE(s.Has("grow.type"));
    EXPECT_EQ(s.Get("grow.count"), "2");
    EXPECT_EQ(Zones(2, 1).size(), 3u);
    ASSERT_TRUE(u.UpperList());
    EXPECT_EQ(u.UpperList()->List().GetRowCount(), 3);
  }
  EXPECT_TRUE(met) << "no draw landed on the output zone list";
}

// The other program's renumbering delete takes the row before the user's,
// and its delete the user's own; the row after the user's then takes its
// number: a choice drawn from the list's first row (for the renumbering
// delete) or its last starts one row later or earlier. (The user then
// declines the Delete.)
TEST_F(RandomGap, ARenumberingDeleteInTheGapLeavesARowBeforeAndAfterTheUsersRow) {
  ASSERT_NO_FATAL_FAILURE(OpenJob2());
  const std::string path = OutputZonePath();
  ASSERT_FALSE(path.empty());
  for (const char* change : {"renumber", "delete"}) {
    SZQStep s;
    s.verb = "gap-list-delete";
    for (const auto& [k, v] : std::vector<std::pair<std::string, std::string>>{
             {"item", path}, {"sort", "none"}, {"rows", change == std::string("renumber") ? "#0" : "#3"},
             {"answers", "n"}, {"by", "menu"}, {"version", "none"}, {"at", "before"}, {"change", change},
             {"seed", "7"}, {"grow", "list-add"}, {"grow.count", change == std::string("renumber") ? "3" : "1"}})
      s.Set(k, v);
    const SZQStepOutcome out = ZQRunStepNow(u, s);
    ASSERT_TRUE(out.found.empty()) << s.Text(true);
    EXPECT_EQ(s.Get("other"), "list-delete") << change;
    if (change == std::string("renumber")) {
      EXPECT_EQ(s.Get("rows"), "1") << s.Text(true);
      EXPECT_EQ(s.Get("other.rows"), "0") << s.Text(true);
    } else {
      // Four zones again, the last one drawn: the one before it, and the
      // other program deletes it.
      EXPECT_EQ(s.Get("rows"), "2") << s.Text(true);
      EXPECT_EQ(s.Get("other.rows"), "2") << s.Text(true);
    }
  }
}

}  // namespace
