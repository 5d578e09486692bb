// A write that fails never ends the program. Each writing command of the
// views, the correlations pane, the nodes and the job document runs, as the
// window runs its handlers (through ZQRunCommand), on a copy of the sample
// job database that cannot be written: read-only, or locked by another
// connection that holds its write lock. The command ends, a message names
// what is wrong, the transaction levels it began are rolled back, no row of
// the database changed, and the document goes on working.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/support/ZQJobFixture.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwBypGrp.h"
#include "views/ZQVwCustomMessages.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwHazardZone.h"
#include "views/ZQVwOptZn.h"

namespace {

// A read-only database; a database locked by another program; and one in
// which the writes to the first table a command changes go through and the
// writes to any other table fail, so that the command fails midway (as when
// the disk fails, or the lock is taken, between two statements).
enum class EDbFault { ReadOnly, Locked, FailsMidway };

class FailedWriteTest;

// One writing command: `prepare` opens what the user has open before the
// command (a list with its row selected, the pane) while the database can
// still be read, and gives the command as the window would run it.
struct SWriteCommand {
  const char* name;
  std::function<std::function<void()>(FailedWriteTest&)> prepare;
  bool severalTables = false;  // writes to more than one table: it can fail midway
};

struct SFaultCase {
  SWriteCommand command;
  EDbFault fault;
};

void PrintTo(const SFaultCase& c, std::ostream* os) {
  *os << c.command.name << (c.fault == EDbFault::ReadOnly  ? " on a read-only database"
                            : c.fault == EDbFault::Locked ? " on a locked database"
                                                          : " failing midway");
}

class FailedWriteTest : public ::testing::TestWithParam<SFaultCase>, public CZQJobDocFixture {
public:
  FailedWriteTest() {
    // A job of its own that Delete Job Version may take (jobs 0-4 are samples).
    Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (9, 'Nine', 1, 6)");
    Exec("INSERT INTO JobVersions (JobID, VersionNo, Description, Status) VALUES (9, 1, 'a', 0), (9, 2, 'b', 0)");
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("127"));
    Open(2, 1);
  }

  std::vector<std::string> Tables() {
    CZQSqliteDb file(copy.JobDbPath(), true);
    std::vector<std::string> names;
    for (const auto& row : file.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
      names.push_back(row[0]);
    return names;
  }

  // Every row of every table of the file, as text, in table and row order.
  std::string AllRows() {
    CZQSqliteDb file(copy.JobDbPath(), true);
    std::string rows;
    for (const auto& table : file.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
      rows += "[" + table[0] + "]\n";
      for (const auto& row : file.Rows("SELECT * FROM [" + table[0] + "] ORDER BY rowid")) {
        for (const std::string& value : row) rows += value + '|';
        rows += '\n';
      }
    }
    return rows;
  }

  // The database fails every write from now on.
  void Fail(EDbFault fault) {
    if (fault == EDbFault::ReadOnly) {
      Exec("PRAGMA query_only = ON");
      return;
    }
    if (fault == EDbFault::FailsMidway) {
      Exec("CREATE TEMP TABLE zq_first (name TEXT)");
      for (const std::string& table : Tables())
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
          Exec(std::string("CREATE TEMP TRIGGER [zq_fail_") + op + "_" + table + "] BEFORE " + op + " ON main.[" +
               table + "] BEGIN INSERT INTO zq_first SELECT '" + table +
               "' WHERE NOT EXISTS (SELECT 1 FROM zq_first); SELECT RAISE(ABORT, 'disk I/O error') WHERE (SELECT "
               "name FROM zq_first) <> '" + table + "'; END");
      return;
    }
    // Another program holds the write lock; waiting for it would only make
    // the test slow, the refusal is the same.
    Exec("PRAGMA busy_timeout = 20");
    m_locker = std::make_unique<CZQSqliteDb>(copy.JobDbPath());
    m_locker->Exec("BEGIN IMMEDIATE");
  }
  void Mend() {
    Exec("PRAGMA query_only = OFF");
    for (const std::string& table : Tables())
      for (const char* op : {"INSERT", "UPDATE", "DELETE"})
        Exec(std::string("DROP TRIGGER IF EXISTS temp.[zq_fail_") + op + "_" + table + "]");
    Exec("DROP TABLE IF EXISTS temp.zq_first");
    if (m_locker) m_locker->Exec("ROLLBACK");
    m_locker.reset();
  }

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
    m_nodes.push_back(std::move(node));
    m_views.push_back(std::move(view));
    return *list;
  }

  CZQVwCorrs pane;

private:
  std::unique_ptr<CZQSqliteDb> m_locker;
  std::vector<std::unique_ptr<CZQNodeBase>> m_nodes;
  std::vector<std::unique_ptr<CZQVwBase>> m_views;
};

template <class Node, class... Args>
std::unique_ptr<Node> MakeNode(Args... args) {
  return std::make_unique<Node>(args...);
}

const SWriteCommand kCommands[] = {
    {"delete an output zone",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeOptZn>(false), &ZQMakeVwOptZn, 4, "All Signals");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::DeleteItem); });
     },
     true},
    {"delete a custom message",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v =
           t.ShowList(MakeNode<CZQNodeCustomMessages>(1, false), &ZQMakeVwCustomMessages, 3, "Doors released");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::DeleteItem); });
     },
     true},
    {"move a custom message by drag and drop",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v =
           t.ShowList(MakeNode<CZQNodeCustomMessages>(1, false), &ZQMakeVwCustomMessages, 3, "Doors released");
       const uint32_t key = v.List().GetRow(v.List().GetSelectedRows().at(0)).data;
       auto* node = dynamic_cast<CZQNodeCustomMessages*>(v.GetNode());
       return std::function<void()>([node, key] { node->PasteDataMessages({key}, ZQ_PASTE_MOVE); });
     },
     true},
    {"delete a bypass group",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeBypGrp>(false), &ZQMakeVwBypGrp, 1, "Lab Bypass");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::DeleteItem); });
     }},
    {"add a bypass group",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeBypGrp>(false), &ZQMakeVwBypGrp, -1, "");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::AddItem); });
     }},
    {"store a bypass group's tag",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeBypGrp>(false), &ZQMakeVwBypGrp, 1, "Lab Bypass");
       const int row = v.List().GetSelectedRows().at(0);
       return std::function<void()>([&v, row] { v.UpdateItemData(row, 1, 0, "Renamed"); });
     }},
    {"delete a hazard zone",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeHazardZone>(false), &ZQMakeVwHazardZone, 1, "Lab Suppression");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::DeleteItem); });
     }},
    {"add a hazard zone",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v = t.ShowList(MakeNode<CZQNodeHazardZone>(false), &ZQMakeVwHazardZone, -1, "");
       return std::function<void()>([&v] { v.OnCommand(ZQCmd::AddItem); });
     }},
    {"store a loop device's tag",
     [](FailedWriteTest& t) {
       CZQVwBaseList& v =
           t.ShowList(MakeNode<CZQNodeLoop>(0, 1, 8, false), &ZQMakeVwDevLoop, ZQLoopCol::Tag1, "Waiting Room Smoke");
       const int row = v.List().GetSelectedRows().at(0);
       return std::function<void()>([&v, row] { v.UpdateItemData(row, ZQLoopCol::Tag1, 0, "Renamed"); });
     }},
    {"delete a correlation in the pane",
     [](FailedWriteTest& t) {
       t.ShowList(MakeNode<CZQNodeOptZn>(false), &ZQMakeVwOptZn, 4, "All Signals");
       CZQPgBase* page = t.pane.GetActiveCorrPage();
       EXPECT_NE(page, nullptr);
       if (page) page->List().Model().SelectItem(0, true);
       return std::function<void()>([&t] { t.pane.OnCommand(ZQCmd::DeleteItem); });
     }},
    {"new job version",
     [](FailedWriteTest& t) {
       t.shell.newVersion = ZQNewVersionResult{"Ann", "Loop 2 moved"};
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::NewVersion); });
     }},
    {"new job",
     [](FailedWriteTest& t) {
       ZQNewJobResult r;
       r.description = "Depot";
       r.author = "Ann";
       r.comments = "First";
       r.templateJobID = 2;
       t.shell.newJob = r;
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::NewJob); });
     }},
    {"delete a job version",
     [](FailedWriteTest& t) {
       t.doc.SetActiveJob(9, 2);
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::DeleteJobVersion); });
     }},
    {"import tags",
     [](FailedWriteTest& t) {
       const std::string path = t.copy.Dir().File("tags.csv");
       {
         std::FILE* f = std::fopen(path.c_str(), "w");
         std::fputs("Loop, Addr, SubAddr, Tag1, Tag2, DevType,\n1, 1, 1, New, Tag, X\n", f);
         std::fclose(f);
       }
       t.shell.file = ZQFileChoice{path, 1};
       return std::function<void()>([&t] { t.doc.OnCommand(ZQCmd::ImportTags); });
     }},
};

std::vector<SFaultCase> AllCases() {
  std::vector<SFaultCase> cases;
  for (const SWriteCommand& c : kCommands)
    for (EDbFault fault : {EDbFault::ReadOnly, EDbFault::Locked, EDbFault::FailsMidway})
      if (fault != EDbFault::FailsMidway || c.severalTables) cases.push_back({c, fault});
  return cases;
}

TEST_P(FailedWriteTest, IsRolledBackAndShownAndTheProgramGoesOn) {
  const SFaultCase& c = GetParam();
  const std::function<void()> command = c.command.prepare(*this);
  const std::string before = AllRows();
  const int asserts = theApp.GetAssertCount();
  const int depth = CDaoWorkspace::GetDefault().GetTransactionDepth();
  prompt.Clear();
  for (int i = 0; i < 4; ++i) prompt.Answer(ZQ_IDYES);  // every question of the command: go on

  Fail(c.fault);
  bool ranThrough = true;
  EXPECT_NO_THROW(ranThrough = ZQRunCommand(command));
  Mend();

  // A message names what is wrong, in words.
  const char* cause = c.fault == EDbFault::ReadOnly  ? "readonly database"
                      : c.fault == EDbFault::Locked ? "database is locked"
                                                    : "disk I/O error";
  bool named = false;
  std::string shown;
  for (const auto& s : prompt.GetShown()) {
    named = named || s.text.find(cause) != std::string::npos;
    shown += s.text + "\n---\n";
    EXPECT_EQ(s.text.find("Unknown error"), std::string::npos) << s.text;
  }
  EXPECT_TRUE(named) << "shown:\n" << shown << "ran through: " << ranThrough;
  EXPECT_EQ(CDaoWorkspace::GetDefault().GetTransactionDepth(), depth);
  EXPECT_EQ(AllRows(), before);
  EXPECT_EQ(theApp.GetAssertCount(), asserts);

  // The document goes on: the open version is read again as before, and a
  // write now goes through.
  doc.RefreshAll();
  EXPECT_NO_THROW(Exec("UPDATE JobVersions SET Description = 'after' WHERE JobID = 9 AND VersionNo = 1"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = 9 AND Description = 'after'"), 1);
}

// "delete an output zone" on a locked database: DeleteAnOutputZone_Locked.
std::string CaseName(const ::testing::TestParamInfo<SFaultCase>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.command.name; *p; ++p) {
    if (!std::isalnum(static_cast<unsigned char>(*p))) {
      upper = true;
      continue;
    }
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*p))) : *p;
    upper = false;
  }
  return name + (info.param.fault == EDbFault::ReadOnly  ? "_ReadOnly"
                 : info.param.fault == EDbFault::Locked ? "_Locked"
                                                        : "_FailingMidway");
}

INSTANTIATE_TEST_SUITE_P(EveryWritingCommand, FailedWriteTest, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
