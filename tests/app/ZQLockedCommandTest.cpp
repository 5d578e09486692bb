// Another program, a process of its own, writes to the job database for
// longer than the engine waits while the user clicks an item of the job
// tree (its list is shown) and runs a command on it. The command fails and
// says so, no row of any table changes, the tree and the list show the
// database as it is, the other program's work is kept; once it has let go
// the same command goes through and writes its own rows and no others.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/jobdoc/ZQAddDev.h"
#include "core/ZQConfigApp.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQFailedWriteFixture.h"
#include "tests/support/ZQOtherProgram.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwDevLoop.h"

namespace {

// Longer than the engine's wait of two seconds, and short enough that a
// wait of the command begun after its first one ran out sees it let go.
constexpr int kLongerThanTheWaitMs = 3000;

// The lines of AllRows() that one text has and the other lacks, with the
// table each is in.
std::vector<std::string> Lacking(const std::string& of, const std::string& in) {
  std::multiset<std::string> have;
  std::istringstream inLines(in);
  std::string table, line;
  while (std::getline(inLines, line))
    if (line.empty() || line.front() != '[') have.insert(line);
  std::vector<std::string> lacking;
  std::istringstream ofLines(of);
  while (std::getline(ofLines, line)) {
    if (!line.empty() && line.front() == '[') {
      table = line;
      continue;
    }
    const auto at = have.find(line);
    if (at != have.end())
      have.erase(at);
    else
      lacking.push_back(table + " " + line);
  }
  return lacking;
}

class LockedCommandTest : public FailedWriteTest {
public:
  LockedCommandTest() {
    // The sample versions on a panel may be changed here.
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID BETWEEN 1 AND 4");
  }
  ~LockedCommandTest() override {
    CZQVwDevLoop::SetAddDialog(nullptr);
    tree.SetShownList(nullptr);
  }

  // The user clicks the tree item: it is selected and its view shown, as
  // the window shows it (a list with the correlations pane below).
  void Click(const std::vector<std::string>& path) {
    ZQRunCommand([&] {
      IZQTreeSink::Item item = nullptr;
      for (const std::string& text : path) item = Find(text, item);
      ASSERT_NE(item, nullptr) << path.back();
      tree.Select(item);
      CZQNodeBase* node = tree.GetModel()->GetNode(item);
      tree.SetShownList(nullptr);
      shownLists.clear();
      m_view = ZQFindNodeView(*node)->make(*node);
      auto* list = dynamic_cast<CZQVwBaseList*>(m_view.get());
      ASSERT_NE(list, nullptr);
      list->SetNode(node);
      list->InitView(&pane, nullptr);
      tree.SetShownList(list);
      shownLists.push_back(list);
    });
  }
  CZQVwBaseList& List() { return dynamic_cast<CZQVwBaseList&>(*m_view); }

  // What the tree and list show now, and what they show when filled afresh
  // from the database.
  std::string ShownAfresh(const std::vector<std::string>& path) {
    doc.RefreshAll();
    Click(path);
    return ShownItems();
  }

  // Runs the command while another program writes for longer than the wait;
  // checks that it failed and said so, that no row changed and that the
  // other program's row is kept.
  void RunUnderTheLock(const std::vector<std::string>& path, const std::function<void()>& command) {
    const std::string before = AllRows();
    const int depth = CDaoWorkspace::GetDefault().GetTransactionDepth();
    prompt.Clear();
    for (int i = 0; i < 4; ++i) prompt.Answer(ZQ_IDYES);
    {
      CZQOtherProgram other(copy.JobDbPath(), CZQOtherProgram::ELock::Write, kLongerThanTheWaitMs);
      ASSERT_TRUE(other.TookLock());
      Click(path);
      // The list is read while the other program writes.
      EXPECT_EQ(Shown(), "");
      EXPECT_EQ(shownLists.size(), 1u);
      ZQRunCommand(command);
      EXPECT_TRUE(other.Finish());
    }
    bool locked = false;
    for (const auto& s : prompt.GetShown()) locked = locked || s.text.find("database is locked") != std::string::npos;
    EXPECT_TRUE(locked) << Shown();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [OtherProgram]"), 1);
    EXPECT_EQ(CDaoWorkspace::GetDefault().GetTransactionDepth(), depth);
    EXPECT_EQ(Lacking(AllRows(), before), std::vector<std::string>{});
    EXPECT_EQ(Lacking(before, AllRows()), std::vector<std::string>{});
  }

private:
  std::unique_ptr<CZQVwBase> m_view;
};

// List Add of the devices list of a loop: two devices from address 17.
TEST_F(LockedCommandTest, ListAddChangesNothingUnderALongerLockThenAddsItsDevices) {
  const std::vector<std::string> loop = {"Base I/O", "Loop 1"};
  CZQVwDevLoop::SetAddDialog([](CZQVwDevLoop& owner, bool) {
    CZQAddDev dialog(owner);
    for (size_t i = 0; i < dialog.DevTypes().entries.size(); ++i)
      if (dialog.DevTypes().entries[i].data == 2305) dialog.SelectDevType(static_cast<int>(i));
    for (size_t i = 0; i < dialog.Addresses().size(); ++i)
      if (dialog.Addresses()[i] == 17) dialog.SelectAddress(static_cast<int>(i));
    dialog.Add(2);
  });
  Click(loop);
  const std::string shownBefore = ShownItems();
  const std::string before = AllRows();
  const auto add = [this] { List().OnCommand(ZQCmd::AddItem); };

  RunUnderTheLock(loop, add);
  // The list shows the loop's devices as they are.
  EXPECT_EQ(ShownItems(), shownBefore);
  EXPECT_EQ(ShownAfresh(loop), shownBefore);

  // The other program has let go: the same Add writes its two devices.
  prompt.Clear();
  EXPECT_TRUE(ZQRunCommand(add));
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Lacking(before, AllRows()), std::vector<std::string>{});
  const std::vector<std::string> added = Lacking(AllRows(), before);
  std::set<std::string> tables;
  for (const std::string& row : added) tables.insert(row.substr(0, row.find(' ')));
  EXPECT_EQ(tables, (std::set<std::string>{"[InputCircuits]"})) << ::testing::PrintToString(added);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1 AND "
                  "DevAddr IN (17, 18) AND DevType = 2305"),
            2);
  // The list shows them, as the database holds them.
  const std::string shown = ShownItems();
  EXPECT_EQ(ShownAfresh(loop), shown);
  EXPECT_NE(shown, shownBefore);
}

// Tree Delete of a loop whose devices hold correlations: loop 2 of job 1.
TEST_F(LockedCommandTest, TreeDeleteChangesNothingUnderALongerLockThenDeletesItsItem) {
  Open(1, 1);
  const std::vector<std::string> loop = {"Loop 2"};
  const char* correlated =
      "SELECT COUNT(*) FROM IOCorrs c JOIN InputCircuits i ON i.JobID = c.JobID AND i.VersionNo = c.VersionNo AND "
      "i.CktNo = c.IptCkt WHERE c.JobID = 1 AND c.VersionNo = 1 AND i.LoopNo = 2";
  ASSERT_GT(Count(correlated), 0);
  Click(loop);
  const std::string shownBefore = ShownItems();
  const std::string before = AllRows();
  const auto deleteLoop = [this] { tree.OnDelete(); };

  RunUnderTheLock(loop, deleteLoop);
  // The tree still shows the loop, with its devices.
  EXPECT_EQ(ShownItems(), shownBefore);
  EXPECT_EQ(ShownAfresh(loop), shownBefore);

  // The other program has let go: the same delete takes the loop, and rows
  // of job 1 version 1 only.
  prompt.Clear();
  prompt.Answer(ZQ_IDYES);
  EXPECT_TRUE(ZQRunCommand(deleteLoop));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 2"), 0);
  EXPECT_EQ(Count(correlated), 0);
  for (const std::string& row : Lacking(before, AllRows()))
    EXPECT_EQ(row.find("] 1|1|"), row.find(']')) << "a row of another version: " << row;
  EXPECT_EQ(Lacking(AllRows(), before), std::vector<std::string>{});
  EXPECT_EQ(Find("Loop 2"), nullptr);
}

}  // namespace
