// Another program gives rows out anew between a view's fill and the user's
// store: a restore deletes rows and adds them again, so a row id the view's
// record set read may now be another job's row. What the view shows still
// stands, so the store goes on; it reaches the row of the item shown and no
// other.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/ZQShownChangeFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/views/ZQFakeFormWindow.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwDialer.h"
#include "views/ZQViewWindow.h"

namespace {

using Lines = std::vector<std::string>;

// The form of the tree item with the text, shown in its window as the main
// window shows it (null when the item is not there).
struct CShownFormFixture : CZQShownChangeFixture {
  CZQVwBaseForm* ShowForm(const std::string& text) {
    const IZQTreeSink::Item item = Find(text);
    if (!item) return nullptr;
    tree.Select(item);
    CZQNodeBase* node = tree.GetModel()->GetNode(item);
    form = ZQFindNodeView(*node)->make(*node);
    form->AttachWindow(&window, node);
    form->OnInitialUpdate();
    return dynamic_cast<CZQVwBaseForm*>(form.get());
  }
  std::unique_ptr<CZQVwBase> form;
  CZQFakeFormWindow window;
};

struct ShownRenumberedTest : ::testing::Test, CShownFormFixture {
  // Sample job 4 with a dialer (job 1's settings under an account of its
  // own), added last as Add Dialer adds it: its row has the highest row id.
  ShownRenumberedTest() {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 4");
    Exec("CREATE TEMP TABLE dialer AS SELECT * FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1;"
         "UPDATE dialer SET JobID = 4, AccountID1 = '5190';"
         "INSERT INTO DialerConfig SELECT * FROM dialer; DROP TABLE dialer;");
    Open(4, 1);
  }
  std::string RowidOfJob(int job) {
    CZQSqliteDb db(copy.JobDbPath(), true);
    const auto rows = db.Rows("SELECT rowid FROM DialerConfig WHERE JobID = ?1 AND VersionNo = 1", {static_cast<long long>(job)});
    return rows.empty() ? std::string() : rows[0][0];
  }
  std::string JobOfRowid(const std::string& rowid) {
    CZQSqliteDb db(copy.JobDbPath(), true);
    const auto rows = db.Rows("SELECT JobID FROM DialerConfig WHERE rowid = " + rowid);
    return rows.empty() ? std::string() : rows[0][0];
  }
};

TEST_F(ShownRenumberedTest, TheDialerFormStoresIntoItsOwnJobsRowAfterAnotherProgramsRestore) {
  ASSERT_NE(ShowForm("Dialer"), nullptr);
  const std::string account = window.texts[CZQVwDialer::IDC_ACCOUNT1];

  ASSERT_EQ(account, "5190");

  // The other program restores the dialer rows: every one deleted and added
  // again in the opposite order, so job 4's row id is now job 1's.
  const std::string rowid = RowidOfJob(4);
  {
    CZQSqliteDb other(copy.JobDbPath());
    other.ExecScript(
        "BEGIN; CREATE TEMP TABLE keep AS SELECT * FROM DialerConfig; DELETE FROM DialerConfig;"
        "INSERT INTO DialerConfig SELECT * FROM keep ORDER BY rowid DESC; COMMIT;");
  }
  ASSERT_NE(RowidOfJob(4), rowid);
  ASSERT_EQ(JobOfRowid(rowid), "1");
  const CZQVersionSnapshot before = Snapshot(4), others = Outside(4);

  // The user clears "Wait for dial tone" on line 2 (set, as in job 1).
  ASSERT_EQ(window.texts[CZQVwDialer::IDC_WAIT2], "1");
  const bool ran = User([&] {
    window.texts[CZQVwDialer::IDC_WAIT2] = "0";
    dynamic_cast<CZQVwBaseForm&>(*form).OnControlCommand(CZQVwDialer::IDC_WAIT2, ZQCtlNotify::Clicked);
  });
  // No other job's row changed; job 4's dialer took the change (or the
  // store was refused and nothing changed).
  EXPECT_EQ(others.Diff(Outside(4)), Lines{});
  const Lines changed = before.Diff(Snapshot(4));
  if (!ran || Refused()) {
    EXPECT_TRUE(Refused()) << Shown();
    EXPECT_EQ(changed, Lines{});
  } else {
    EXPECT_EQ(changed, ZQRenumberedRows(before, "Wait2", 1, 0));
    EXPECT_FALSE(changed.empty());
  }
  EXPECT_EQ(Count("SELECT Wait2 FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1"), 1);

  // The program goes on: the next store reaches job 4's row.
  window.texts[CZQVwDialer::IDC_WAIT2] = "0";
  EXPECT_TRUE(User([&] {
    dynamic_cast<CZQVwBaseForm&>(*form).OnControlCommand(CZQVwDialer::IDC_WAIT2, ZQCtlNotify::Clicked);
  }));
  EXPECT_EQ(others.Diff(Outside(4)), Lines{});
  EXPECT_EQ(Count("SELECT Wait2 FROM DialerConfig WHERE JobID = 4 AND VersionNo = 1"), 0);
}

// The user ticks "Class A loop" on the job details form, which showed it
// clear; meanwhile another program ticked it. The form compares what it
// loaded, not what the user clicked, with the job as it stands: the store
// is refused and says why, though the box the user wanted ticked is.
struct ShownFormValueTest : ::testing::Test, CShownFormFixture {
  ShownFormValueTest() {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2");
    Open(2, 1);
  }
};

TEST_F(ShownFormValueTest, ACheckBoxAnotherProgramSetAsTheUserWantsIsRefused) {
  ASSERT_NE(dynamic_cast<CZQVw640JobDetails*>(ShowForm("Job Details: ZQ-5190-KR")), nullptr);
  ASSERT_EQ(window.texts[CZQVw640JobDetails::IDC_CLASSALOOP], "0");
  OtherProgram([](CZQDatabase& db) { db.Execute("UPDATE Options SET ClassALoop = 1 WHERE JobID = 2 AND VersionNo = 1"); });
  const CZQVersionSnapshot before = Snapshot(2), others = Outside(2);
  User([&] {
    window.texts[CZQVw640JobDetails::IDC_CLASSALOOP] = "1";
    dynamic_cast<CZQVwBaseForm&>(*form).OnControlCommand(CZQVw640JobDetails::IDC_CLASSALOOP, ZQCtlNotify::Clicked);
  });
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot(2)), Lines{});
  EXPECT_EQ(others.Diff(Outside(2)), Lines{});
}

}  // namespace
