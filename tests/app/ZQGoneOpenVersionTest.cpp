// Another program (its own connection on the same file) deletes the job
// version this program shows, or the whole job with it. The states of the
// commands, asked on every idle, neither throw nor say anything; Add
// Devices and Delete of the loop's list say once that another program
// deleted the open version, write nothing, and the window goes on with a
// version that exists.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/jobdoc/ZQAddDev.h"
#include "core/ZQChangedElsewhere.h"
#include "core/ZQError.h"
#include "core/ZQGUID.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQCmdRouter.h"
#include "resources/ZQErrorCodes.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQListViewSteps.h"
#include "views/ZQVwDevLoop.h"

namespace {

const char* const kVersion1Deleted = "Another program has deleted the open job version Job5-01.\nIt has been closed.\n";

class GoneOpenVersionTest : public ::testing::Test, public CZQShownViewFixture {
protected:
  // Job 5, a copy of sample job 2 with a second version, open on version 1
  // and shown as the window shows it: the work after an event waits for its end.
  void SetUp() override {
    ASSERT_EQ(copy.Db().CreateJob("Shared job", 0, "First", "tester", CZQGUID(), CZQGUID(), 6, 1, 2, 1), 5);
    ASSERT_EQ(copy.Db().CreateJobVersion(5, 0, CZQGUID(), "Second", "tester", 1), 2);
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 5");
    shell.afterEvents = true;
    Open(5, 1);
    other.Open(copy.JobDbPath());
    router.SetTarget(CZQCmdRouter::ActiveView, [this]() -> IZQCmdTarget* { return shown.get(); });
    router.SetTarget(CZQCmdRouter::Document, [this]() -> IZQCmdTarget* { return &doc; });
    CZQVwDevLoop::SetAddDialog([this](CZQVwDevLoop& owner, bool) {
      ++addDialogs;
      CZQAddDev dialog(owner);
      dialog.SelectDevType(0);
      dialog.Add(1);
    });
    prompt.Clear();
  }
  void TearDown() override { CZQVwDevLoop::SetAddDialog(nullptr); }
  void DeleteInTheOtherProgram(int16_t job, int16_t version) {
    CDaoTransaction trans(other);
    other.DeleteJobVersion(job, version);
    trans.Commit();
  }
  // The list of the addressable loop 1, filled as the pane fills it.
  CZQVwDevLoop& ShowLoop1() {
    CZQTreeModel& m = *tree.GetModel();
    std::function<IZQTreeSink::Item(IZQTreeSink::Item)> find = [&](IZQTreeSink::Item parent) {
      for (IZQTreeSink::Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
        if (const auto* loop = dynamic_cast<const CZQNodeLoop*>(m.GetNode(item)); loop && loop->GetLoopNo() == 1)
          return item;
        if (IZQTreeSink::Item found = find(item)) return found;
      }
      return IZQTreeSink::Item{};
    };
    tree.Select(find(nullptr));
    auto* list = dynamic_cast<CZQVwDevLoop*>(shown.get());
    if (!list) throw std::runtime_error("loop 1 shows no list");
    list->InitView(nullptr, nullptr);
    return *list;
  }
  // Every row of every job and version.
  std::vector<std::string> AllRows() {
    std::vector<std::string> rows;
    const CZQVersionSnapshot all(copy.JobDbPath(), -32768, -32768, true);
    for (const auto& [table, texts] : all.Tables())
      for (const std::string& row : texts) rows.push_back(table + " " + row);
    return rows;
  }
  // The state of a command as the window asks it on idle, three times.
  bool Enabled(int id) {
    bool enabled = false;
    for (int idle = 0; idle < 3; ++idle) {
      CZQCmdUI ui;
      ui.id = id;
      enabled = router.UpdateUI(ui) && ui.enabled;
    }
    return enabled;
  }
  // The user's command as the window runs it: the event, then what waits for its end.
  void Run(int id) {
    ZQRunCommand([&] { router.Route(id); });
    shell.EndEvent();
  }

  CZQDatabase other;
  CZQCmdRouter router;
  int addDialogs = 0;
};

// The version went and the job has another: Add Devices says so once, opens
// no dialog, writes nothing, and the window shows the job's other version.
TEST_F(GoneOpenVersionTest, AddDevicesOnAVersionAnotherProgramDeletedSaysSoOnceAndShowsAnother) {
  ShowLoop1();
  DeleteInTheOtherProgram(5, 1);
  const std::vector<std::string> rows = AllRows();
  EXPECT_TRUE(Enabled(ZQCmd::AddItem));
  EXPECT_EQ(Shown(), "");
  Run(ZQCmd::AddItem);
  EXPECT_EQ(addDialogs, 0);
  EXPECT_EQ(Shown(), kVersion1Deleted);
  EXPECT_EQ(doc.GetOpenJobID(), 5);
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(AllRows(), rows);
  // The program goes on: the same command on the version shown now adds.
  prompt.Clear();
  prompt.Answer(ZQ_IDYES);
  const long long devices = Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 5 AND VersionNo = 2");
  ShowLoop1();
  EXPECT_TRUE(ZQRunCommand([&] { router.Route(ZQCmd::AddItem); })) << Shown();
  shell.EndEvent();
  EXPECT_EQ(addDialogs, 1);
  EXPECT_GT(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 5 AND VersionNo = 2"), devices);
}

// The whole job went with its last version: the states of Add and Delete
// asked on idle are off and say nothing; the Add Devices presenter is
// refused as a change elsewhere (not "No job records found"); Add and Delete
// say once that the version went, and the window opens the job below.
TEST_F(GoneOpenVersionTest, TheWholeJobAnotherProgramDeletedDisablesTheCommandsAndIsSaidOnce) {
  for (const int command : {ZQCmd::AddItem, ZQCmd::DeleteItem}) {
    SCOPED_TRACE(command);
    CZQVwDevLoop& list = ShowLoop1();
    ZQSelectListRows(list, {0});
    DeleteInTheOtherProgram(5, 2);
    DeleteInTheOtherProgram(5, 1);
    const std::vector<std::string> rows = AllRows();
    EXPECT_FALSE(Enabled(ZQCmd::AddItem));
    EXPECT_FALSE(Enabled(ZQCmd::DeleteItem));
    EXPECT_EQ(Shown(), "");
    try {
      CZQAddDev presenter(list);
      ADD_FAILURE() << "the presenter was made for a job that is gone";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), ZQERR_CHANGED_ELSEWHERE);
    }
    prompt.Answer(ZQ_IDYES);
    Run(command);
    EXPECT_EQ(addDialogs, 0);
    EXPECT_EQ(Shown(), kVersion1Deleted);
    EXPECT_EQ(doc.GetOpenJobID(), 4);
    EXPECT_EQ(AllRows(), rows);
    // Again, for the next command: job 5 as it was.
    prompt.Clear();
    ASSERT_EQ(copy.Db().CreateJob("Shared job", 0, "First", "tester", CZQGUID(), CZQGUID(), 6, 1, 2, 1), 5);
    ASSERT_EQ(copy.Db().CreateJobVersion(5, 0, CZQGUID(), "Second", "tester", 1), 2);
    Open(5, 1);
  }
}

// Delete of a loop device on a version another program deleted: said once,
// nothing deleted, another version shown. (Delete in the tree of such a
// version: the job document's gone-version tests.)
TEST_F(GoneOpenVersionTest, DeleteInTheListOfAVersionAnotherProgramDeletedSaysSoOnce) {
  CZQVwDevLoop& list = ShowLoop1();
  ZQSelectListRows(list, {0});
  DeleteInTheOtherProgram(5, 1);
  const std::vector<std::string> rows = AllRows();
  prompt.Answer(ZQ_IDYES);
  Run(ZQCmd::DeleteItem);
  EXPECT_EQ(Shown(), kVersion1Deleted);
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(AllRows(), rows);
}

// The user waits at a question or in the Add Devices dialog while another
// program deletes the open version, then answers No or closes the dialog:
// nothing is written, and the window does not stay on the version that went:
// it says so once the command has ended and shows the job's latest version.
TEST_F(GoneOpenVersionTest, ACommandCancelledWhileAnotherProgramDeletedTheVersionSaysSo) {
  struct Case {
    const char* name;
    int command;
    bool inDialog;  // else at the first question
  };
  for (const Case c : {Case{"Delete, answered No", ZQCmd::DeleteItem, false},
                       Case{"Add Devices, its dialog closed", ZQCmd::AddItem, true}}) {
    SCOPED_TRACE(c.name);
    // A copy of version 2, open, which the other program deletes.
    const int16_t open = copy.Db().CreateJobVersion(5, 0, CZQGUID(), "Copy", "tester", 2);
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 5");
    Open(5, open);
    CZQVwDevLoop& list = ShowLoop1();
    ZQSelectListRows(list, {0});
    prompt.Clear();
    std::vector<std::string> rows;
    const auto otherDeletes = [&] {
      DeleteInTheOtherProgram(5, open);
      rows = AllRows();
    };
    if (c.inDialog) {
      // The dialog's own loop waits on the user, as the window's does.
      CZQVwDevLoop::SetAddDialog([&](CZQVwDevLoop&, bool) {
        ++addDialogs;
        ZQNoteUserWaited();
        otherDeletes();
      });
    } else {
      prompt.onQuestion = otherDeletes;
      prompt.Answer(ZQ_IDNO);
    }
    Run(c.command);
    ASSERT_FALSE(rows.empty()) << "the other program did not get its turn: " << Shown();
    // The question, if any, then the one message.
    const std::vector<CZQScriptedPrompt::Shown> shown = prompt.GetShown();
    ASSERT_EQ(shown.size(), c.inDialog ? 1u : 2u) << Shown();
    EXPECT_EQ(shown.back().text, "Another program has deleted the open job version " +
                                     CZQJobInfo::FormatJobName(5, open) + ".\nIt has been closed.");
    EXPECT_EQ(addDialogs, c.inDialog ? 1 : 0);
    EXPECT_EQ(doc.GetOpenJobID(), 5);
    EXPECT_EQ(doc.GetOpenVersionNo(), 2);
    EXPECT_EQ(AllRows(), rows);
    CZQVwDevLoop::SetAddDialog(nullptr);
    addDialogs = 0;
  }
}

// Without another program, a command the user cancels says nothing more.
TEST_F(GoneOpenVersionTest, ACommandCancelledWithoutAnotherProgramSaysNothingMore) {
  CZQVwDevLoop& list = ShowLoop1();
  ZQSelectListRows(list, {0});
  const std::vector<std::string> rows = AllRows();
  prompt.Answer(ZQ_IDNO);
  Run(ZQCmd::DeleteItem);
  EXPECT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_EQ(doc.GetOpenVersionNo(), 1);
  EXPECT_EQ(AllRows(), rows);
}

}  // namespace
