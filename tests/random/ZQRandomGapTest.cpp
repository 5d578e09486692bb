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

}  // namespace
