// Another program, a process of its own, writes to the job database for
// longer than the engine waits while the user clicks an item of the job
// tree (its list or form is shown) and runs a command on it. The command
// fails and says so, no row of any table changes, the tree and the list
// show the database as it is, the other program's work is kept; once it has
// let go the same command goes through and writes its own rows and no
// others.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/jobdoc/ZQAddDev.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeParts.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQCmdRouter.h"
#include "tests/app/ZQFailedWriteFixture.h"
#include "tests/support/ZQOtherProgram.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640JobDetails.h"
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
  // the window shows it (a list with the correlations pane below, or a form).
  void Click(const std::function<IZQTreeSink::Item()>& find) {
    ZQRunCommand([&] {
      const IZQTreeSink::Item item = find();
      ASSERT_NE(item, nullptr);
      tree.Select(item);
      CZQNodeBase* node = tree.GetModel()->GetNode(item);
      ASSERT_NE(node, nullptr);
      tree.SetShownList(nullptr);
      shownLists.clear();
      if (m_view) m_replaced.push_back(std::move(m_view));
      const SZQNodeViewRow* row = ZQFindNodeView(*node);
      ASSERT_NE(row, nullptr);
      m_view = row->make(*node);
      auto* list = dynamic_cast<CZQVwBaseList*>(m_view.get());
      if (!list) {
        m_view->CreateOffScreen(node);
        return;
      }
      list->SetNode(node);
      list->InitView(&pane, nullptr);
      tree.SetShownList(list);
      shownLists.push_back(list);
    });
  }
  void Click(const std::vector<std::string>& path) {
    Click([&] {
      IZQTreeSink::Item item = nullptr;
      for (const std::string& text : path) item = Find(text, item);
      return item;
    });
  }
  CZQVwBaseList& List() { return dynamic_cast<CZQVwBaseList&>(*m_view); }
  template <class Form>
  Form& FormOf() {
    return dynamic_cast<Form&>(*m_view);
  }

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
    RunUnderTheLock([&] { Click(path); }, command);
  }
  void RunUnderTheLock(const std::function<void()>& click, const std::function<void()>& command) {
    const std::string before = AllRows();
    const int depth = CDaoWorkspace::GetDefault().GetTransactionDepth();
    prompt.Clear();
    for (int i = 0; i < 4; ++i) prompt.Answer(ZQ_IDYES);
    {
      CZQOtherProgram other(copy.JobDbPath(), CZQOtherProgram::ELock::Write, kLongerThanTheWaitMs);
      ASSERT_TRUE(other.TookLock());
      click();
      // The view is read while the other program writes, without a word.
      EXPECT_EQ(Shown(), "");
      EXPECT_LE(shownLists.size(), 1u);
      ZQRunCommand(command);
      EXPECT_TRUE(other.Finish());
    }
    ++m_nLocks;
    bool locked = false;
    for (const auto& s : prompt.GetShown()) locked = locked || s.text.find("database is locked") != std::string::npos;
    EXPECT_TRUE(locked) << Shown();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [OtherProgram]"), m_nLocks);
    EXPECT_EQ(CDaoWorkspace::GetDefault().GetTransactionDepth(), depth);
    EXPECT_EQ(Lacking(AllRows(), before), std::vector<std::string>{});
    EXPECT_EQ(Lacking(before, AllRows()), std::vector<std::string>{});
  }

private:
  // A view the test replaced stays until the test ends, as the frame's may.
  std::vector<std::unique_ptr<CZQVwBase>> m_replaced;
  std::unique_ptr<CZQVwBase> m_view;
  long long m_nLocks = 0;  // the other program's rows, one a lock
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

// The job details form clicked while another program holds the job
// database for reading too: its load fails and says so, and the form takes
// no input, since its blank fields are not the version's (the comments typed
// into them would replace a description the user never saw). Clicked again
// once the other program has let go, it shows the version and takes input;
// the comments the user then types change the version's description only.
TEST_F(LockedCommandTest, JobDetailsLoadedUnderAReadLockTakeNoInputUntilShownAgain) {
  using P = CZQVw640JobDetails;
  const auto click = [this] { Click([this] { return FindKind<CZQNode640JobDetails>(); }); };
  const struct {
    const char* name;
    int id;
  } inputs[] = {
      {"comments", P::IDC_COMMENTS},       {"fire drill", P::IDC_FIREDRILL}, {"language", P::IDC_LANGUAGE},
      {"strobes", P::IDC_STROBES},         {"agency", P::IDC_AGENCY},        {"auto resound", P::IDC_RESOUND},
      {"after hours", P::IDC_AUTOAFTHRS},  {"port baud", P::IDC_PORTBAUD},
  };
  const std::string description = copy.Db().GetValue("SELECT Description FROM JobVersions WHERE JobID = 2 AND VersionNo = 1").AsText();
  const long long fireDrill = Count("SELECT FireDrill FROM Options WHERE JobID = 2 AND VersionNo = 1");
  ASSERT_FALSE(description.empty()) << "the sample version has comments";
  const std::string before = AllRows();

  prompt.Clear();
  Fail(EDbFault::LockedExclusive);
  click();
  EXPECT_NE(Shown().find("locked"), std::string::npos) << Shown();
  for (const auto& input : inputs) EXPECT_FALSE(FormOf<P>().IsControlEnabled(input.id)) << input.name;
  Mend();
  EXPECT_EQ(AllRows(), before);

  // The other program has let go.
  prompt.Clear();
  click();
  EXPECT_EQ(Shown(), "");
  P& form = FormOf<P>();
  for (const auto& input : inputs) EXPECT_TRUE(form.IsControlEnabled(input.id)) << input.name;
  EXPECT_EQ(form.GetControlText(P::IDC_COMMENTS), description);
  EXPECT_EQ(form.GetCheck(P::IDC_FIREDRILL), fireDrill != 0);
  form.SetControlText(P::IDC_COMMENTS, "Typed after the lock");
  EXPECT_TRUE(ZQRunCommand([&] { EXPECT_TRUE(form.EditDone(P::IDC_COMMENTS)); }));
  EXPECT_EQ(Shown(), "");
  const std::vector<std::string> added = Lacking(AllRows(), before);
  ASSERT_EQ(added.size(), 1u) << ::testing::PrintToString(added);
  EXPECT_EQ(added[0].rfind("[JobVersions] 2|1|", 0), 0u) << added[0];
  EXPECT_NE(added[0].find("Typed after the lock"), std::string::npos) << added[0];
  EXPECT_EQ(Lacking(before, AllRows()).size(), 1u);
}

// The document reads its version again (as after another program's change)
// while a second program holds the file locked: the read is refused and
// said. Once the lock is gone the version is still the one shown and its
// rows are there to be read: the menu's state (Convert Job asks the job's
// product) and the job's description, where they said that the record set
// was not open.
TEST_F(LockedCommandTest, AVersionReadAgainUnderALockIsReadAsBeforeOnceTheLockEnds) {
  doc.SetActiveJob(2, 1);
  ASSERT_TRUE(doc.IsJobOpen());
  const std::string description = copy.Db().GetValue("SELECT Description FROM Jobs WHERE JobID = 2").AsText();
  const long long product = Count("SELECT ProductType FROM Jobs WHERE JobID = 2");
  const std::string before = AllRows();

  prompt.Clear();
  Fail(EDbFault::LockedExclusive);
  ZQRunCommand([&] { doc.RefreshAll(); });
  EXPECT_NE(Shown().find("locked"), std::string::npos) << Shown();
  Mend();

  prompt.Clear();
  ASSERT_TRUE(doc.IsJobOpen());
  EXPECT_EQ(doc.GetOpenJobID(), 2);
  EXPECT_EQ(doc.GetOpenVersionNo(), 1);
  CZQCmdUI ui;
  ui.id = ZQCmd::ConvertJob;
  ui.enabled = product != 0;
  EXPECT_TRUE(ZQRunCommand([&] { doc.OnUpdateCmdUI(ui); }));
  EXPECT_EQ(ui.enabled, product == 0);
  std::string read;
  EXPECT_TRUE(ZQRunCommand([&] { read = doc.GetJobInfo().m_setJob.GetDescription(); }));
  EXPECT_EQ(read, description);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(AllRows(), before);
}

// ---- tree Delete of the items whose delete takes display frames ----

// A tree item whose delete takes display frames (and a loop controller, a
// CPU without any): the version it is in, made ready, and the item found in
// its tree. The annunciators of the DL-5000 and DLM-6400 kinds are deleted
// from the list of annunciators, not from the tree.
struct SDeletedItem {
  const char* name;
  int16_t job, version;
  std::function<void(LockedCommandTest&)> prepare;
  std::function<IZQTreeSink::Item(LockedCommandTest&)> find;
  const char* framesOf;  // the DisplayFrames rows the delete takes (a WHERE clause)
};

std::function<IZQTreeSink::Item(LockedCommandTest&)> Text(const char* text) {
  return [text](LockedCommandTest& t) { return t.Find(text); };
}
template <class Node>
std::function<IZQTreeSink::Item(LockedCommandTest&)> Kind() {
  return [](LockedCommandTest& t) { return t.FindKind<Node>(); };
}
void Nothing(LockedCommandTest&) {}

// In this order: a case deletes no item of the cases after it.
const SDeletedItem kDeletedItems[] = {
    {"a display adder of a remote annunciator", 2, 1, Nothing, Text("96 LED Frame"),
     "JobID = 2 AND VersionNo = 1 AND CPUNo = 1"},
    {"a display adder of an LED annunciator", 1, 1, Nothing, Text("24 Switch Frame"),
     "JobID = 1 AND VersionNo = 1 AND CPUNo = 2"},
    {"an LED annunciator", 1, 1,
     [](LockedCommandTest& t) {
       t.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 40, 17, 'LED 40')");
       t.Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 40, 0, 4)");
     },
     Kind<CZQNodeLEDAnnun>(), "JobID = 1 AND VersionNo = 1 AND CPUNo = 40"},
    {"an SD annunciator with its display frame", 1, 1,
     [](LockedCommandTest& t) {
       t.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 35, 1, 'Annun 35')");
       t.Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, SysNormalMsg) VALUES (1, 1, 35, 'Lobby')");
       t.Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 35, 0, 3)");
     },
     Kind<CZQNodeSDAnnun>(), "JobID = 1 AND VersionNo = 1 AND CPUNo = 35"},
    {"a loop controller", 3, 2,
     [](LockedCommandTest& t) {
       t.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (3, 2, 1, 4, 'LC')");
       t.Exec("UPDATE LoopConfig SET CPUNo = 1 WHERE JobID = 3 AND VersionNo = 2 AND LoopNo = 1");
     },
     Kind<CZQNodeLoopCont>(), nullptr},
};

// Each item clicked and deleted from the tree under the lock: the delete
// fails and says so, and nothing changes; the tree shows what it showed.
// Once the other program has let go the same delete goes through and
// changes rows of the open version only.
TEST_F(LockedCommandTest, TreeDeleteOfItemsWithDisplayFramesChangesNothingUnderALongerLockThenDeletes) {
  const auto deleteItem = [this] { tree.OnDelete(); };
  for (const SDeletedItem& c : kDeletedItems) {
    SCOPED_TRACE(c.name);
    c.prepare(*this);
    Open(c.job, c.version);
    ASSERT_NE(c.find(*this), nullptr) << "the sample job changed:\n" << ShownItems();
    const auto frames = [&] {
      return c.framesOf ? Count(std::string("SELECT COUNT(*) FROM DisplayFrames WHERE ") + c.framesOf) : 0;
    };
    const long long framesBefore = frames();
    if (c.framesOf) {
      ASSERT_GT(framesBefore, 0) << "the sample job changed";
    }
    const auto click = [&] { Click([&] { return c.find(*this); }); };
    const auto treeShown = [this] {
      const std::string shown = ShownItems();
      return shown.substr(0, shown.find("--- list"));
    };
    const std::string shownBefore = treeShown();

    RunUnderTheLock(click, deleteItem);
    EXPECT_EQ(frames(), framesBefore);
    // The tree shows the item, as a tree built afresh does.
    EXPECT_EQ(treeShown(), shownBefore);
    doc.RefreshAll();
    EXPECT_EQ(treeShown(), shownBefore);

    // The other program has let go: the same delete goes through, and
    // changes rows of the open version only.
    const std::string before = AllRows();
    const CZQVersionSnapshot outside(copy.JobDbPath(), c.job, c.version, true);
    click();
    prompt.Clear();
    for (int i = 0; i < 4; ++i) prompt.Answer(ZQ_IDYES);
    EXPECT_TRUE(ZQRunCommand(deleteItem));
    EXPECT_EQ(Shown().find("locked"), std::string::npos) << Shown();
    EXPECT_TRUE(AllRows() != before) << "the delete changed nothing";
    if (c.framesOf) {
      EXPECT_LT(frames(), framesBefore);
    }
    EXPECT_EQ(outside.Diff(CZQVersionSnapshot(copy.JobDbPath(), c.job, c.version, true)), std::vector<std::string>{});
  }
}

}  // namespace
