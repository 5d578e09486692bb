#include "tests/app/ZQFailedWriteFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"

void PrintTo(const SFaultCase& c, std::ostream* os) {
  *os << c.command.name << (c.fault == EDbFault::ReadOnly          ? " on a read-only database"
                            : c.fault == EDbFault::Locked          ? " on a locked database"
                            : c.fault == EDbFault::LockedExclusive ? " on a database locked for reading too"
                                                                   : " failing midway");
}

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
    names.push_back(row[0]);
  return names;
}


// Every row of every table of the file, as text, in table and row order.
std::string FailedWriteTest::AllRows() {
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
  // Another program holds the write lock; waiting for it would only make
  // the test slow, the refusal is the same.
  Exec("PRAGMA busy_timeout = 20");
  m_locker = std::make_unique<CZQSqliteDb>(copy.JobDbPath());
  m_locker->Exec(fault == EDbFault::LockedExclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
}

void FailedWriteTest::Mend() {
  if (m_locker) m_locker->Exec("ROLLBACK");
  m_locker.reset();
  Exec("PRAGMA query_only = OFF");
  for (const std::string& table : Tables())
    for (const char* op : {"INSERT", "UPDATE", "DELETE"})
      Exec(std::string("DROP TRIGGER IF EXISTS temp.[zq_fail_") + op + "_" + table + "]");
  Exec("DROP TABLE IF EXISTS temp.zq_first");
}


void FailedWriteTest::CheckFailedWrite() {
  const SFaultCase& c = GetParam();
  const std::function<void()> command = c.command.prepare(*this);
  const std::string before = AllRows();
  const int16_t job = doc.GetOpenJobID(), version = doc.GetOpenVersionNo();
  const bool wasProtected = doc.IsWriteProtected(), wasLocked = doc.IsLocked();
  shell.suspends.clear();
  const int asserts = theApp.GetAssertCount();
  const int depth = CDaoWorkspace::GetDefault().GetTransactionDepth();
  prompt.Clear();
  for (int i = 0; i < 4; ++i) prompt.Answer(ZQ_IDYES);  // every question of the command: go on

  Fail(c.fault);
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
  Mend();

  // A message names what is wrong, in words.
  const char* cause = c.fault == EDbFault::ReadOnly    ? "readonly database"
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
    for (EDbFault fault : {EDbFault::ReadOnly, EDbFault::Locked, EDbFault::LockedExclusive, EDbFault::FailsMidway})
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
  return name + (info.param.fault == EDbFault::ReadOnly          ? "_ReadOnly"
                 : info.param.fault == EDbFault::Locked          ? "_Locked"
                 : info.param.fault == EDbFault::LockedExclusive ? "_LockedExclusive"
                                                                 : "_FailingMidway");
}

