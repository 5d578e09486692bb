#include "tests/app/ZQFailedWriteFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"

namespace {

// How long the second program holds the write lock: a moment, and longer
// than the engine's wait of two seconds by a margin on either side, so that
// the command's first wait runs out and a wait of it begun later does not.
constexpr int kMomentMs = 300;
constexpr int kLongerThanTheWaitMs = 3000;

const char* FaultText(EDbFault fault) {
  switch (fault) {
    case EDbFault::ReadOnly: return " on a read-only database";
    case EDbFault::Locked: return " on a locked database";
    case EDbFault::LockedExclusive: return " on a database locked for reading too";
    case EDbFault::FailsMidway: return " failing midway";
    case EDbFault::LockedAMoment: return " while another program writes for a moment";
    case EDbFault::LockedLongerThanTheWait: return " while another program writes for longer than the wait";
  }
  return "";
}

const char* FaultName(EDbFault fault) {
  switch (fault) {
    case EDbFault::ReadOnly: return "_ReadOnly";
    case EDbFault::Locked: return "_Locked";
    case EDbFault::LockedExclusive: return "_LockedExclusive";
    case EDbFault::FailsMidway: return "_FailingMidway";
    case EDbFault::LockedAMoment: return "_OtherProgramWritesAMoment";
    case EDbFault::LockedLongerThanTheWait: return "_OtherProgramWritesLongerThanTheWait";
  }
  return "";
}

// The second program's own table, which it makes and writes to.
constexpr const char* kOtherProgramTable = "OtherProgram";

// Texts of a failure the user is shown.
bool SaysItFailed(const std::string& text) {
  for (const char* word : {"locked", "busy", "Database error", "disk I/O", "readonly", "Unknown error"})
    if (text.find(word) != std::string::npos) return true;
  return false;
}

// The list filled again from the database, with the rows selected that
// were (by their keys); the pane keeps the page and rows the user chose.
void ReadAgain(CZQVwBaseList& list) {
  std::vector<uint32_t> selected;
  for (int r = 0; r < list.List().GetRowCount(); ++r)
    if (list.List().GetRow(r).selected) selected.push_back(list.List().GetRow(r).data);
  list.FillList();
  for (int r = 0; r < list.List().GetRowCount(); ++r)
    list.List().GetRow(r).selected =
        std::find(selected.begin(), selected.end(), list.List().GetRow(r).data) != selected.end();
}

// The tree's part of ShownItems().
std::string ShownTree(const std::string& shown) { return shown.substr(0, shown.find("--- list")); }

}  // namespace

void PrintTo(const SFaultCase& c, std::ostream* os) { *os << c.command.name << FaultText(c.fault); }

FailedWriteTest::FailedWriteTest() {
  // A job of its own that Delete Job Version may take (jobs 0-4 are samples).
  Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (9, 'Nine', 1, 6)");
  Exec("INSERT INTO JobVersions (JobID, VersionNo, Description, Status) VALUES (9, 1, 'a', 0), (9, 2, 'b', 0)");
  theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
  theApp.ReadBrand();
  theApp.ReadProductMask(std::string("127"));
  Open(2, 1);
}


std::vector<std::string> FailedWriteTest::Tables() {
  CZQSqliteDb file(copy.JobDbPath(), true);
  std::vector<std::string> names;
  for (const auto& row : file.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
    if (row[0] != kOtherProgramTable) names.push_back(row[0]);
  return names;
}


// Every row of every table of the file, as text, in table and row order.
std::string FailedWriteTest::AllRows() {
  const std::vector<std::string> tables = Tables();
  CZQSqliteDb file(copy.JobDbPath(), true);
  std::string rows;
  for (const std::string& table : tables) {
    rows += "[" + table + "]\n";
    for (const auto& row : file.Rows("SELECT * FROM [" + table + "] ORDER BY rowid")) {
      for (const std::string& value : row) rows += value + '|';
      rows += '\n';
    }
  }
  return rows;
}

std::string FailedWriteTest::ShownItems() {
  std::string shown;
  const std::function<void(IZQTreeSink::Item, int)> items = [&](IZQTreeSink::Item parent, int depth) {
    CZQTreeModel* m = tree.GetModel();
    if (!m) return;
    for (IZQTreeSink::Item item = m->GetFirstChild(parent); item; item = m->GetNextSibling(item)) {
      shown += std::string(static_cast<size_t>(depth) * 2, ' ') + m->GetText(item) + '\n';
      items(item, depth + 1);
    }
  };
  items(nullptr, 0);
  for (CZQVwBaseList* list : shownLists) {
    shown += "--- list\n";
    for (int r = 0; r < list->List().GetRowCount(); ++r) {
      for (int c = 0; c < list->List().GetColumnCount(); ++c) shown += list->List().GetText(r, c) + '|';
      shown += '\n';
    }
  }
  return shown;
}


// The database fails every write from now on.
void FailedWriteTest::Fail(EDbFault fault) {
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
  if (fault == EDbFault::LockedAMoment || fault == EDbFault::LockedLongerThanTheWait) {
    m_other = std::make_unique<CZQOtherProgram>(copy.JobDbPath(), CZQOtherProgram::ELock::Write,
                                                fault == EDbFault::LockedAMoment ? kMomentMs : kLongerThanTheWaitMs);
    EXPECT_TRUE(m_other->TookLock());
    return;
  }
  // Another program holds the write lock; waiting for it would only make
  // the test slow, the refusal is the same.
  Exec("PRAGMA busy_timeout = 20");
  m_locker = std::make_unique<CZQSqliteDb>(copy.JobDbPath());
  m_locker->Exec(fault == EDbFault::LockedExclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
}

void FailedWriteTest::Mend() {
  if (m_locker) m_locker->Exec("ROLLBACK");
  m_locker.reset();
  if (m_other) {
    // The other program's work is kept: its row is committed beside ours.
    EXPECT_TRUE(m_other->Finish());
    m_other.reset();
    EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM [") + kOtherProgramTable + "]"), 1);
  }
  Exec("PRAGMA query_only = OFF");
  for (const std::string& table : Tables())
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
      Exec(std::string("DROP TRIGGER IF EXISTS temp.[zq_fail_") + op + "_" + table + "]");
  Exec("DROP TABLE IF EXISTS temp.zq_first");
}


void FailedWriteTest::CheckWrite(const std::function<void()>& command, bool keepsRows) {
  const std::string before = AllRows();
  const int asserts = theApp.GetAssertCount();
  const int depth = CDaoWorkspace::GetDefault().GetTransactionDepth();
  prompt.Clear();
  for (int i = 0; i < 4; ++i) prompt.Answer(ZQ_IDYES);
  Fail(EDbFault::LockedAMoment);
  bool ranThrough = false;
  EXPECT_NO_THROW(ranThrough = ZQRunCommand(command));
  Mend();
  EXPECT_TRUE(ranThrough);
  for (const auto& s : prompt.GetShown()) EXPECT_FALSE(SaysItFailed(s.text)) << s.text;
  EXPECT_EQ(AllRows() == before, keepsRows) << "the rows the command wrote";
  EXPECT_EQ(CDaoWorkspace::GetDefault().GetTransactionDepth(), depth);
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

void FailedWriteTest::CheckFailedWrite() {
  const SFaultCase& c = GetParam();
  const std::function<void()> command = c.command.prepare(*this);
  if (c.fault == EDbFault::LockedAMoment) {
    CheckWrite(command, c.command.keepsRows);
    return;
  }
  const bool otherProgram = c.fault == EDbFault::LockedLongerThanTheWait;
  const std::string shownBefore = ShownItems();
  const std::string before = AllRows();
  const int16_t job = doc.GetOpenJobID(), version = doc.GetOpenVersionNo();
  const bool wasProtected = doc.IsWriteProtected(), wasLocked = doc.IsLocked();
  shell.suspends.clear();
  const int asserts = theApp.GetAssertCount();
  const int depth = CDaoWorkspace::GetDefault().GetTransactionDepth();
  prompt.Clear();
  for (int i = 0; i < 4; ++i) prompt.Answer(ZQ_IDYES);  // every question of the command: go on

  Fail(c.fault);
  if (otherProgram) {
    // The user clicks what the command works on while the other program
    // writes: the lists are read again, with the same rows selected. A read
    // goes on beside another program's write.
    for (CZQVwBaseList* list : shownLists) EXPECT_TRUE(ZQRunCommand([list] { ReadAgain(*list); }));
    EXPECT_EQ(prompt.ShownTexts(), "");
  }
  bool ranThrough = true;
  EXPECT_NO_THROW(ranThrough = ZQRunCommand(command));
  // The document still shows the version it showed, as it showed it, and
  // the form edits it suspended are resumed.
  EXPECT_EQ(doc.GetOpenJobID(), job);
  EXPECT_EQ(doc.GetOpenVersionNo(), version);
  EXPECT_EQ(doc.IsWriteProtected(), wasProtected);
  EXPECT_EQ(doc.IsLocked(), wasLocked);
  EXPECT_EQ(ProposedExportName(), CZQJobInfo::FormatJobName(job, version));
  EXPECT_EQ(std::count(shell.suspends.begin(), shell.suspends.end(), true),
            std::count(shell.suspends.begin(), shell.suspends.end(), false));
  // The tree shows what it showed: no row changed.
  if (otherProgram) {
    EXPECT_EQ(ShownTree(ShownItems()), ShownTree(shownBefore));
  }
  Mend();

  // A message names what is wrong, in words.
  const char* cause = c.fault == EDbFault::ReadOnly      ? "readonly database"
                      : c.fault == EDbFault::FailsMidway ? "disk I/O error"
                                                         : "database is locked";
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

  // The document goes on: the open version is read again as before, Export
  // Job proposes its name, and a write now goes through.
  doc.RefreshAll();
  EXPECT_EQ(doc.GetOpenJobID(), job);
  EXPECT_EQ(doc.GetOpenVersionNo(), version);
  EXPECT_EQ(ProposedExportName(), CZQJobInfo::FormatJobName(job, version));
  EXPECT_NO_THROW(Exec("UPDATE JobVersions SET Description = 'after' WHERE JobID = 9 AND VersionNo = 1"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM JobVersions WHERE JobID = 9 AND Description = 'after'"), 1);
}

std::string FailedWriteTest::ProposedExportName() {
  shell.file.reset();
  shell.fileRequests.clear();
  doc.OnCommand(ZQCmd::ExportJob);
  return shell.fileRequests.empty() ? std::string("(no dialog)") : shell.fileRequests.back().defaultName;
}

std::vector<SFaultCase> FailedWriteCases(std::span<const SWriteCommand> commands) {
  std::vector<SFaultCase> cases;
  for (const SWriteCommand& c : commands)
    for (EDbFault fault : {EDbFault::ReadOnly, EDbFault::Locked, EDbFault::LockedExclusive, EDbFault::FailsMidway,
                           EDbFault::LockedAMoment, EDbFault::LockedLongerThanTheWait})
      if (fault != EDbFault::FailsMidway || c.severalTables)
        cases.push_back({c, fault});
  return cases;
}

std::string FailedWriteCaseName(const ::testing::TestParamInfo<SFaultCase>& info) {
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
  return name + FaultName(info.param.fault);
}

