// A view acts on what it showed: another program (its own connection on the
// same file) changes the job between the view's fill and the user's action.
// The action then writes nothing, says why, and every view shows the job as
// it stands; on what still stands as shown it goes on as ever.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "jobmodel/ZQNodeParts.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQListViewSteps.h"
#include "views/ZQVwBaseList.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
constexpr const char* kChanged = "Another program has changed this job since it was shown here.";

class ShownGateTest : public ::testing::Test, public CZQShownViewFixture {
protected:
  // Sample job 1 as a version not yet loaded on a panel, so that it takes edits.
  void SetUp() override {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1 AND VersionNo = 1");
    // A view made anew (the tree shows the job as it stands) is filled anew,
    // wherever it lies.
    tree.m_showView = [this, show = tree.m_showView](CZQNodeBase& node, CZQDlgAbort* progress) {
      show(node, progress);
      m_filled = nullptr;
    };
    Open(1, 1);
  }
  std::string Path() const { return copy.JobDbPath(); }
  CZQVwBaseList& ShowList(IZQTreeSink::Item item) {
    tree.Select(item);
    return Listed();
  }
  // The list the selected item shows now, filled as the pane fills it.
  CZQVwBaseList& Listed() {
    auto* list = dynamic_cast<CZQVwBaseList*>(shown.get());
    if (!list) throw std::runtime_error("the item shows no list");
    if (shown.get() != m_filled) {
      list->InitView(nullptr, nullptr);
      m_filled = shown.get();
    }
    return *list;
  }

private:
  const CZQVwBase* m_filled = nullptr;

protected:
  int RowOf(CZQVwBaseList& view, const std::string& text) {
    for (int row = 0; row < view.GetItemCount(); ++row)
      for (const std::string& t : view.List().GetRow(row).texts)
        if (t == text) return row;
    return -1;
  }
  // Another program deletes output zone 0 of sample job 1 as the program
  // does: its correlations go and the later zone moves down to its number.
  void OtherProgramDeletesOutputZoneZero() {
    CZQSqliteDb other(Path());
    other.ExecScript(
        "BEGIN;"
        "DELETE FROM OptZnCorrs WHERE JobID = 1 AND VersionNo = 1 AND OptZnCkt = 0;"
        "DELETE FROM IptOptZnCorrs WHERE JobID = 1 AND VersionNo = 1 AND OptZnCkt = 0;"
        "DELETE FROM StatusOptZnCorrs WHERE JobID = 1 AND VersionNo = 1 AND OptZnCkt = 0;"
        "DELETE FROM OutputZones WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0;"
        "UPDATE OutputZones SET CktNo = 0 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 1;"
        "UPDATE OptZnCorrs SET OptZnCkt = 0 WHERE JobID = 1 AND VersionNo = 1 AND OptZnCkt = 1;"
        "UPDATE IptOptZnCorrs SET OptZnCkt = 0 WHERE JobID = 1 AND VersionNo = 1 AND OptZnCkt = 1;"
        "UPDATE StatusOptZnCorrs SET OptZnCkt = 0 WHERE JobID = 1 AND VersionNo = 1 AND OptZnCkt = 1;"
        "COMMIT;");
  }
};

TEST_F(ShownGateTest, DeleteOfAStaleListRowDeletesNothingSaysWhyAndTheListShowsTheJobAsItStands) {
  CZQVwBaseList& zones = ShowList(FindKind<CZQNodeOptZn>());
  const int evacuation = RowOf(zones, "Evacuation Signals");
  ASSERT_GE(evacuation, 0);
  ZQSelectListRows(zones, {evacuation});
  OtherProgramDeletesOutputZoneZero();
  const CZQVersionSnapshot before(Path(), 1, 1);
  const CZQVersionSnapshot othersBefore(Path(), 1, 1, true);
  prompt.Answer(ZQ_IDYES);
  ZQRunCommand([&] { zones.OnCommand(ZQCmd::DeleteItem); });
  // "Smoke Control", now zone 0, and its correlations stay.
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(Path(), 1, 1)), std::vector<std::string>{});
  EXPECT_EQ(othersBefore.Diff(CZQVersionSnapshot(Path(), 1, 1, true)), std::vector<std::string>{});
  EXPECT_NE(Shown().find(kChanged), std::string::npos) << Shown();

  // The list was filled again: the program goes on with what stands.
  CZQVwBaseList& again = Listed();
  EXPECT_EQ(RowOf(again, "Evacuation Signals"), -1);
  const int smoke = RowOf(again, "Smoke Control");
  ASSERT_GE(smoke, 0);
  ZQSelectListRows(again, {smoke});
  const long long correlations = Count("SELECT COUNT(*) FROM OptZnCorrs WHERE JobID = 1 AND VersionNo = 1");
  ASSERT_GT(correlations, 0);
  prompt.Answer(ZQ_IDYES);
  EXPECT_TRUE(ZQRunCommand([&] { again.OnCommand(ZQCmd::DeleteItem); }));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OutputZones WHERE JobID = 1 AND VersionNo = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OptZnCorrs WHERE JobID = 1 AND VersionNo = 1"), 0);
}

// Another program's change elsewhere (another job) leaves the user's rows as
// they were shown: the command goes on and deletes just the chosen zone.
TEST_F(ShownGateTest, AChangeOfAnotherJobLetsTheCommandGoOn) {
  CZQVwBaseList& zones = ShowList(FindKind<CZQNodeOptZn>());
  const int smoke = RowOf(zones, "Smoke Control");
  ASSERT_GE(smoke, 0);
  ZQSelectListRows(zones, {smoke});
  {
    CZQSqliteDb other(Path());
    other.Exec("UPDATE OutputZones SET Tag = 'Changed elsewhere' WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 0");
  }
  const CZQVersionSnapshot before(Path(), 1, 1);
  prompt.Answer(ZQ_IDYES);
  EXPECT_TRUE(ZQRunCommand([&] { zones.OnCommand(ZQCmd::DeleteItem); }));
  EXPECT_EQ(Shown().find(kChanged), std::string::npos) << Shown();
  const std::vector<std::string> diff = before.Diff(CZQVersionSnapshot(Path(), 1, 1));
  ASSERT_FALSE(diff.empty());
  for (const std::string& line : diff) EXPECT_EQ(line.find("Evacuation Signals"), std::string::npos) << line;
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OutputZones WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Evacuation Signals'"),
            1);
}

}  // namespace
