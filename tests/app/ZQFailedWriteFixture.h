// A write that fails never ends the program: the fixture of the tables of
// writing commands. Each command runs, as the window runs its handlers
// (through ZQRunCommand), on a copy of the sample job database that cannot
// be written: read-only, locked by another connection that holds its write
// lock, or failing midway. The command ends, a message names what is wrong,
// the transaction levels it began are rolled back, no row of the database
// changed, and the document goes on working.
//
// A table of commands is a list of SWriteCommand; each test file runs its
// own table:
//   class MyWriteTest : public FailedWriteTest {};
//   TEST_P(MyWriteTest, IsRolledBackAndShownAndTheProgramGoesOn) { CheckFailedWrite(); }
//   INSTANTIATE_TEST_SUITE_P(Name, MyWriteTest, ::testing::ValuesIn(FailedWriteCases(kMine)), FailedWriteCaseName);
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "corrpages/ZQVwCorrs.h"
#include "tests/support/ZQOtherProgram.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "jobmodel/ZQNodeBase.h"
#include "views/ZQVwBase.h"
#include "views/ZQVwBaseList.h"

// A read-only database; a database locked by another program that holds
// its write lock; one that another program holds exclusively, so that it
// cannot even be read; and one in which the writes to the first table a
// command changes go through and the writes to any other table fail, so
// that the command fails midway (as when the disk fails, or the lock is
// taken, between two statements). Then a second program, a process of its
// own, that holds the write lock with a change of its own while the
// command runs with the engine's own wait: for a moment (the command waits
// for it and goes through), or for longer than the wait, letting go soon
// after the command's wait ran out (the command fails, and a write of it
// that came later would go through).
enum class EDbFault { ReadOnly, Locked, LockedExclusive, FailsMidway, LockedAMoment, LockedLongerThanTheWait };

class FailedWriteTest;

// One writing command: `prepare` opens what the user has open before the
// command (a list with its row selected, the pane) while the database can
// still be read, and gives the command as the window would run it.
struct SWriteCommand {
  const char* name;
  std::function<std::function<void()>(FailedWriteTest&)> prepare;
  bool severalTables = false;  // writes to more than one table: it can fail midway
  bool keepsRows = false;      // rewrites the file and leaves every row as it was
};

struct SFaultCase {
  SWriteCommand command;
  EDbFault fault;
};

void PrintTo(const SFaultCase& c, std::ostream* os);

class FailedWriteTest : public ::testing::TestWithParam<SFaultCase>, public CZQJobDocFixture {
public:
  FailedWriteTest();

  // The job database's tables (the other program's own table left out).
  std::vector<std::string> Tables();

  // Every row of every table of the file, as text, in table and row order
  // (the other program's own table left out).
  std::string AllRows();

  // Every item of the job tree, indented by its depth, and every row of the
  // lists the test shows, as the user sees them.
  std::string ShownItems();

  // The database fails every write from now on.
  void Fail(EDbFault fault);
  void Mend();

  // A list of the node with the row whose cell holds `text` selected, and
  // the pane showing that row's correlations.
  template <class Node>
  CZQVwBaseList& ShowList(std::unique_ptr<Node> node, std::unique_ptr<CZQVwBase> (*make)(CZQNodeBase&), int column,
                          const std::string& text) {
    std::unique_ptr<CZQVwBase> view = make(*node);
    auto* list = dynamic_cast<CZQVwBaseList*>(view.get());
    EXPECT_NE(list, nullptr);
    list->SetNode(node.get());
    list->InitView(&pane, nullptr);
    int row = -1;
    for (int r = 0; r < list->List().GetRowCount(); ++r)
      if (column >= 0 && list->List().GetText(r, column) == text) row = r;
    EXPECT_TRUE(column < 0 || row >= 0) << "no row " << text;
    for (int r = 0; r < list->List().GetRowCount(); ++r) list->List().GetRow(r).selected = r == row;
    list->SelectChanged();
    shownLists.push_back(list);
    m_nodes.push_back(std::move(node));
    m_views.push_back(std::move(view));
    return *list;
  }

  // Runs the case's command as the window runs its handlers on a database
  // that fails every write, and checks that the command was rolled back and
  // shown, that the document still shows the version it showed, and that
  // the document goes on.
  void CheckFailedWrite();

  // The Export Job dialog's proposed name for the open version (the dialog
  // is cancelled).
  std::string ProposedExportName();

  CZQVwCorrs pane;
  // The lists the test shows, which ShownItems() reads, and what keeps
  // them for the test's life.
  std::vector<CZQVwBaseList*> shownLists;
  std::vector<std::shared_ptr<void>> keptViews;

private:
  // A command that goes through under another program's lock of a moment:
  // it writes and says no failure.
  void CheckWrite(const std::function<void()>& command, bool keepsRows);
  std::unique_ptr<CZQSqliteDb> m_locker;
  std::unique_ptr<CZQOtherProgram> m_other;
  std::vector<std::unique_ptr<CZQNodeBase>> m_nodes;
  std::vector<std::unique_ptr<CZQVwBase>> m_views;
};

template <class Node, class... Args>
std::unique_ptr<Node> MakeNode(Args... args) {
  return std::make_unique<Node>(args...);
}

// Each command on a read-only database, on one locked for writing and on
// one locked for reading too, and failing midway where it writes to more
// than one table.
std::vector<SFaultCase> FailedWriteCases(std::span<const SWriteCommand> commands);

// "delete an output zone" on a locked database: DeleteAnOutputZone_Locked.
std::string FailedWriteCaseName(const ::testing::TestParamInfo<SFaultCase>& info);
