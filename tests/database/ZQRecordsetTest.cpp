/*
 * Checks how CZQRecordset builds its filter and sort texts, opens, finds, copies and changes rows,
 * and how engine errors reach the caller. Three small sets supply table names, bound fields and a
 * join. The fixture gives each test a fresh file and sets it as the application's database before
 * a set is opened. An open turns its keys into m_strFilter and m_strSort, runs the query and loads
 * the first row into the members. The count of open sets is shared, so tests compare it with the
 * value taken in SetUp.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQRecordset.h"
#include "platform/dao/DaoWorkspace.h"
#include "tests/platform/dao/DaoTestDb.h"

namespace {

class CSetTestCircuits : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetTestCircuits)
public:
  using CZQRecordset::CZQRecordset;
  int16_t m_JobID = 0, m_VersionNo = 0, m_CktNo = 0;
  uint8_t m_LoopNo = 0;
  std::string m_Tag;
  std::string GetDefaultSQL() const override { return "[InputCircuits]"; }
  // Works in both directions: a move fills the members from the row, and Update writes the members
  // to it.
  void DoFieldExchange(CDaoFieldExchange* pFX) override {
    DFX_Short(pFX, "[JobID]", m_JobID);
    DFX_Short(pFX, "[VersionNo]", m_VersionNo);
    DFX_Short(pFX, "[CktNo]", m_CktNo);
    DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
    DFX_Text(pFX, "[Tag]", m_Tag);
  }
};

// A join set as the record-set classes write them.
class CSetTestCircuitTypes : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetTestCircuitTypes)
public:
  using CZQRecordset::CZQRecordset;
  int16_t m_CktNo = 0;
  std::string m_TypeTag;
  std::string GetDefaultSQL() const override { return "[InputCircuits],[SYSDevTypes]"; }
  // Names the table whose key columns the opens filter on, giving InputCircuits.JobId and not a
  // bare JobId.
  std::string GetTableName() const override { return "InputCircuits"; }
  // Goes into the filter as written, with its outer spaces, which is why the expected texts below
  // contain double blanks.
  std::string GetJoinSQL() const override { return " InputCircuits.DevType = SYSDevTypes.DevType "; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override {
    DFX_Short(pFX, "[InputCircuits].[CktNo]", m_CktNo);
    DFX_Text(pFX, "[SYSDevTypes].[Tag]", m_TypeTag);
  }
};

class CSetTestCPUConfig : public CZQRecordset {
  ZQ_DECLARE_RECORDSET(CSetTestCPUConfig)
public:
  using CZQRecordset::CZQRecordset;
  int16_t m_JobID = 0, m_VersionNo = 0;
  uint8_t m_CPUNo = 0, m_CPUType = 0;
  std::string m_Tag;
  std::string GetDefaultSQL() const override { return "[CPUConfig]"; }
  void DoFieldExchange(CDaoFieldExchange* pFX) override {
    DFX_Short(pFX, "[JobID]", m_JobID);
    DFX_Short(pFX, "[VersionNo]", m_VersionNo);
    DFX_Byte(pFX, "[CPUNo]", m_CPUNo);
    DFX_Byte(pFX, "[CPUType]", m_CPUType);
    DFX_Text(pFX, "[Tag]", m_Tag);
  }
};

// The keys of a job information.
struct FakeJobInfo {
  int16_t job, version;
  int16_t GetJobID() { return job; }
  int16_t GetVersionNo() const { return version; }
};

// A fresh database file as the application's main database.
class ZQRecordsetTest : public ::testing::Test {
protected:
  // Version 1 gets circuits 0 to 5, with 2 and 5 on loop 2, and version 2 gets circuits 0 to 2.
  // The last CPU's tag holds both kinds of quotes for the text search.
  void SetUp() override {
    DaoMakeTestDb(dir.File("razodozudezi.mdb"),
                  DaoCircuitRows(6) + DaoCircuitRows(3, 1, 2) +
                      "INSERT INTO CPUConfig VALUES (1, 1, 0, 0, 'Main'), (1, 1, 1, 2, 'Loop ctl'), "
                      "(1, 1, 8, 16, 'it''s a \"CPU\"');");
    db.Open(dir.File("razodozudezi.mdb"));
    theApp.SetDatabase(&db);
    openBefore = CZQRecordset::s_nOpenSets;
  }
  // A test that stops early may leave transactions open in the default workspace, which outlives
  // the test. Each level is rolled back before the database is taken away, so the next test does
  // not start inside one.
  void TearDown() override {
    while (CDaoWorkspace::GetDefault().InTransaction()) CDaoWorkspace::GetDefault().Rollback();
    theApp.SetDatabase(nullptr);
  }
  // Reads from the current row to the end, so the caller must have just opened or requeried the
  // set; afterwards it stands past its last row.
  std::vector<int> Ckts(CSetTestCircuits& rs) {
    std::vector<int> v;
    for (; !rs.IsEOF(); rs.MoveNext()) v.push_back(rs.m_CktNo);
    return v;
  }
  // Declared before db so that it is destroyed after it: the database object goes while its folder
  // still exists.
  CZQTempDir dir;
  CZQDatabase db;
  int openBefore = 0;
};

TEST_F(ZQRecordsetTest, FilterTexts) {
  struct Case {
    const char* what;
    std::function<bool(CZQRecordset&)> open;
    int set;  // 0 circuits, 1 circuits joined with device types, 2 CPUs
    const char* filter;
    const char* sort;
  };
  // Texts are compared exactly, spaces included. Version -32768 (0x8000 as 16 bits) means every
  // version to OpenVersion, which drops the condition, but OpenLoop writes it out, and no row here
  // has it. CPU 255 drops the CPU condition. A null job information gives -32768 for both keys.
  const Case cases[] = {
      {"version", [](CZQRecordset& rs) { return rs.OpenVersion(1, 1, "CktNo"); }, 0, "JobId = 1 and VersionNo = 1 ",
       "CktNo"},
      {"every version", [](CZQRecordset& rs) { return rs.OpenVersion(1, static_cast<int16_t>(0x8000)); }, 0,
       "JobId = 1 ", ""},
      {"extra filter", [](CZQRecordset& rs) { return rs.OpenVersion(1, 2, "", "LoopNo = 1"); }, 0,
       "JobId = 1 and VersionNo = 2  and LoopNo = 1", ""},
      {"cpu", [](CZQRecordset& rs) { return rs.OpenCPU(1, 1, 8, "CPUNo"); }, 2,
       "JobId = 1 and VersionNo = 1 and CPUNo = 8", "CPUNo"},
      {"cpu 255", [](CZQRecordset& rs) { return rs.OpenCPU(1, 1, 255); }, 2, "JobId = 1 and VersionNo = 1 ", ""},
      {"loop", [](CZQRecordset& rs) { return rs.OpenLoop(1, static_cast<int16_t>(0x8000), 2, "", "CktNo > 0"); },
       false, "JobId = 1 and VersionNo = -32768 and LoopNo = 2 and CktNo > 0", ""},
      {"job info", [](CZQRecordset& rs) { FakeJobInfo info{1, 2}; return rs.OpenJobVersion(&info, "CktNo"); }, 0,
       "JobId = 1 and VersionNo = 2 ", "CktNo"},
      {"no job info", [](CZQRecordset& rs) { return rs.OpenJobLoop(static_cast<FakeJobInfo*>(nullptr), 1); }, 0,
       "JobId = -32768 and VersionNo = -32768 and LoopNo = 1", ""},
      {"job info cpu", [](CZQRecordset& rs) { FakeJobInfo info{1, 1}; return rs.OpenJobCPU(&info, 0); }, 2,
       "JobId = 1 and VersionNo = 1 and CPUNo = 0", ""},
      {"join version", [](CZQRecordset& rs) { return rs.OpenVersion(12, 3); }, 1,
       "InputCircuits.JobId = 12 and InputCircuits.VersionNo = 3  and  InputCircuits.DevType = SYSDevTypes.DevType ",
       ""},
      {"join loop", [](CZQRecordset& rs) { return rs.OpenLoop(1, 1, 0); }, 1,
       "InputCircuits.JobId = 1 and InputCircuits.VersionNo = 1 and InputCircuits.LoopNo = 0 and  "
       "InputCircuits.DevType = SYSDevTypes.DevType ",
       ""},
  };
  for (const auto& c : cases) {
    CSetTestCircuits plain;
    CSetTestCircuitTypes joined;
    CSetTestCPUConfig cpus;
    CZQRecordset* sets[] = {&plain, &joined, &cpus};
    CZQRecordset& rs = *sets[c.set];
    // The result is ignored, since some cases, such as job 12 version 3, have no rows; only the
    // texts count.
    c.open(rs);
    EXPECT_EQ(rs.m_strFilter, c.filter) << c.what;
    EXPECT_EQ(rs.m_strSort, c.sort) << c.what;
  }
}

TEST_F(ZQRecordsetTest, OpensSetTheKeysAndSelectRows) {
  CSetTestCircuits rs;
  EXPECT_EQ(rs.m_nFilterJobID, static_cast<int16_t>(0x8000));
  EXPECT_EQ(rs.m_nFilterCPUNo, 255);
  EXPECT_TRUE(rs.OpenVersion(1, static_cast<int16_t>(0x8000), "VersionNo DESC, CktNo"));
  EXPECT_EQ(Ckts(rs), (std::vector<int>{0, 1, 2, 0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(rs.OpenLoop(1, 1, 2));
  EXPECT_EQ(rs.m_nFilterLoopNo, 2);
  // An open by loop leaves the CPU key at 255, and the OpenCPU below sets the loop key back to
  // 255, so the loop of the earlier open does not linger.
  EXPECT_EQ(rs.m_nFilterCPUNo, 255);
  EXPECT_EQ(Ckts(rs), (std::vector<int>{2, 5}));
  EXPECT_TRUE(rs.OpenCPU(1, 2, 255));
  EXPECT_EQ(rs.m_nFilterVersionNo, 2);
  EXPECT_EQ(rs.m_nFilterLoopNo, 255);
  EXPECT_FALSE(rs.OpenVersion(7, 1));
  EXPECT_TRUE(rs.IsOpen());  // empty, but open and counted
  EXPECT_EQ(CZQRecordset::s_nOpenSets, openBefore + 1);

  // The join condition goes into the filter once, however often it opens.
  CSetTestCircuitTypes joined;
  EXPECT_TRUE(joined.OpenVersion(1, 1));
  EXPECT_TRUE(joined.OpenFiltered());
  // Searches for a second SYSDevTypes after the first. The join text names it once, so npos means
  // it was added once, although OpenFiltered ran with a filter that already held it.
  EXPECT_EQ(joined.m_strFilter.find("SYSDevTypes", joined.m_strFilter.find("SYSDevTypes") + 1), std::string::npos);
  EXPECT_EQ(joined.m_TypeTag, "Smoke");
  EXPECT_EQ(joined.GetRecordCount(), 6);
}

TEST_F(ZQRecordsetTest, OpenCounters) {
  const int maxBefore = CZQRecordset::s_nMaxOpenSets;
  {
    CSetTestCircuits a, b;
    a.OpenVersion(1, 1);
    b.OpenVersion(1, 2);
    EXPECT_EQ(CZQRecordset::s_nOpenSets, openBefore + 2);
    // Earlier tests may have pushed the maximum above this test's two sets, so only a lower bound
    // can be checked.
    EXPECT_GE(CZQRecordset::s_nMaxOpenSets, std::max(maxBefore, openBefore + 2));
    a.Close();
    a.Close();
    EXPECT_EQ(CZQRecordset::s_nOpenSets, openBefore + 1);
    b.OpenVersion(1, 1);  // reopening closes first
    EXPECT_EQ(CZQRecordset::s_nOpenSets, openBefore + 1);
  }
  EXPECT_EQ(CZQRecordset::s_nOpenSets, openBefore);  // the destructor closed b
  CSetTestCircuits failing;
  // An open that throws must leave the count as it was, or each failure would add a set that is
  // not open.
  failing.m_strFilter = "NoSuchColumn = 1";
  EXPECT_THROW(failing.OpenFiltered(), CZQError);
  EXPECT_EQ(CZQRecordset::s_nOpenSets, openBefore);
}

TEST_F(ZQRecordsetTest, EngineErrorsBecomeError2NamingTheClass) {
  CSetTestCircuits rs;
  rs.OpenVersion(1, 1);
  rs.AddNew();
  rs.m_JobID = 1;
  rs.m_VersionNo = 1;
  // Circuit 3 of job 1 version 1 is already there, so Update hits the unique key, and DAO's error
  // 3022 for duplicates comes out as the extra value of error 2.
  rs.m_CktNo = 3;
  try {
    rs.Update();
    FAIL() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 2);
    EXPECT_EQ(e.GetLocation(), "CSetTestCircuits");
    EXPECT_EQ(e.GetExtra(), 3022);
    EXPECT_EQ(e.GetErrorMessage().rfind("Database error in CSetTestCircuits\n\n", 0), 0u);
  }
  // The failed Update leaves the new row pending. It has to be cancelled, as the case "cancel
  // without edit" below expects nothing to cancel.
  rs.CancelUpdate();

  // Opens, moves, finds and changes are wrapped ...
  struct Case {
    const char* what;
    std::function<void()> action;
  };
  // The cases share rs and run in this order: the first leaves it past the end, which is what
  // gives edit and delete no current row to work on. The missing table comes last because it
  // reopens the set and fails.
  const Case wrapped[] = {
      {"move past the end", [&] { rs.MoveLast(); rs.MoveNext(); rs.MoveNext(); }},
      {"find with a bad criterion", [&] { rs.FindFirst("NoSuchColumn = 1"); }},
      {"update without edit", [&] { rs.Update(); }},
      {"cancel without edit", [&] { rs.CancelUpdate(); }},
      {"edit without a row", [&] { rs.Edit(); }},
      {"delete without a row", [&] { rs.Delete(); }},
      {"open a missing table", [&] { rs.Open(dbOpenDynaset, "[NoSuchTable]"); }},
  };
  for (const auto& c : wrapped) {
    try {
      c.action();
      ADD_FAILURE() << c.what;
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 2) << c.what;
      EXPECT_EQ(e.GetLocation(), "CSetTestCircuits") << c.what;
      EXPECT_NE(e.GetExtra(), 0) << c.what;
    }
  }
  // ... field access and requery are not.
  rs.OpenVersion(1, 1);
  // Here the engine's own CDaoException reaches the caller, not an error 2 with the class name.
  EXPECT_THROW(rs.GetFieldValue("NoSuchColumn"), CDaoException);
  rs.m_strFilter = "NoSuchColumn = 1";
  EXPECT_THROW(rs.Requery(), CDaoException);
}

TEST_F(ZQRecordsetTest, FindFirstIntOpensAClosedSet) {
  CSetTestCircuits rs;
  // No open is called, so the find has to open the set itself and keep this filter. Circuit 2
  // exists in both versions, and m_VersionNo tells which was found.
  rs.m_strFilter = "VersionNo = 2";
  EXPECT_TRUE(rs.FindFirstInt("CktNo", 2));
  EXPECT_TRUE(rs.IsOpen());
  EXPECT_EQ(rs.m_VersionNo, 2);
  EXPECT_TRUE(rs.FindFirstInt("LoopNo", 1, "CktNo", 1));
  EXPECT_FALSE(rs.FindFirstInt("LoopNo", 1, "CktNo", 2));
  EXPECT_TRUE(rs.FindFirstInt("JobID", 1, "VersionNo", 2, "CktNo", 0));
  EXPECT_FALSE(rs.FindFirstInt("CktNo", 5));  // version 1 only has it
  // The third column counts only with the second.
  EXPECT_TRUE(rs.FindFirstInt("CktNo", 1, "", 0, "LoopNo", 99));
}

// The values are bound, not written into the criteria: they match as the
// same values written as numbers would, whatever the column's type.
TEST_F(ZQRecordsetTest, FindFirstIntMatchesAsAWrittenNumberWould) {
  // The new circuits are numbered 40 to 42, clear of the fixture's 0 to 5. The NULL RemoteSw of
  // circuit 40 is not 0: the search for 0 must pass that row and find 41.
  db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, Tag, Silenceable, RemoteSw) VALUES "
             "(1, 1, 40, 1, '17', 1, NULL), (1, 1, 41, 2, '017', 0, 0), (1, 1, 42, 2, '-3', 1, 17)");
  struct Case {
    const char* column1;
    int value1;
    const char* column2;
    int value2;
    int ckt;  // -1: none
  };
  const Case cases[] = {
      {"Tag", 17, "", 0, 40},  // a text column compares the value as text
      {"Tag", -3, "", 0, 42},          {"Tag", 170, "", 0, -1},        {"RemoteSw", 0, "", 0, 41},
      {"RemoteSw", 17, "", 0, 42},     {"Silenceable", 0, "", 0, 41},  {"[InputCircuits].[CktNo]", 42, "", 0, 42},
      {"LoopNo", 2, "CktNo", 42, 42},  {"LoopNo", 1, "Tag", 17, 40},   {"LoopNo", 1, "Tag", 170, -1},
  };
  CSetTestCircuits rs;
  ASSERT_TRUE(rs.OpenVersion(1, 1, "CktNo"));
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column1) + " " + std::to_string(c.value1) + " " + c.column2);
    // Asks the same question with the numbers written into the criteria; both answers must equal
    // c.ckt.
    std::string written = ZQFormat("%s = %d", c.column1, c.value1);
    if (*c.column2) written += ZQFormat(" AND %s = %d", c.column2, c.value2);
    rs.MoveFirst();
    const bool byText = rs.FindFirst(written);
    const int textCkt = byText ? rs.m_CktNo : -1;
    rs.MoveFirst();
    const bool bound = rs.FindFirstInt(c.column1, c.value1, c.column2, c.value2);
    EXPECT_EQ(bound ? rs.m_CktNo : -1, c.ckt);
    EXPECT_EQ(textCkt, c.ckt);
  }

  // One statement serves every value: no new statement is prepared (the
  // connection's statements as SQLite lists them).
  auto statements = [&] { return db.GetValue("SELECT count(*) FROM sqlite_stmt").AsInt(); };
  // Runs the counting query once so that its own statement, if it is kept, is in both counts. The
  // find for circuit 0 then prepares the statement that the loop reuses for 1 to 5.
  statements();
  ASSERT_TRUE(rs.FindFirstInt("CktNo", 0));
  const int before = statements();
  for (int ckt = 1; ckt < 6; ++ckt) {
    ASSERT_TRUE(rs.FindFirstInt("CktNo", ckt));
    EXPECT_EQ(rs.m_CktNo, ckt);
  }
  EXPECT_EQ(statements(), before);
}

TEST_F(ZQRecordsetTest, FindFirstStrFindsTextsWithQuotes) {
  CSetTestCPUConfig rs;
  rs.OpenVersion(1, 1, "CPUNo");
  EXPECT_TRUE(rs.FindFirstStr("Tag", "it's a \"CPU\""));
  EXPECT_EQ(rs.m_CPUNo, 8);
  // Text matches without regard to case, so LOOP CTL finds "Loop ctl", and the second value is
  // passed as text even for the numeric CPUType column.
  EXPECT_TRUE(rs.FindFirstStr("Tag", "LOOP CTL", "CPUType", "2"));
  EXPECT_EQ(rs.m_CPUNo, 1);
  EXPECT_FALSE(rs.FindFirstStr("Tag", "Tag"));  // a column's name is only text
  EXPECT_FALSE(rs.FindFirstStr("Tag", "x' OR 'a'='a"));
  // A find without a match leaves the fields of the row found before, here CPU 1.
  EXPECT_EQ(rs.m_CPUNo, 1);
}

TEST_F(ZQRecordsetTest, CopyToCPU) {
  CSetTestCPUConfig source, target;
  source.OpenCPU(1, 1, 1);
  target.OpenCPU(1, 1, 5);
  // The row of CPU 1 is added under CPU number 5 with its type and tag kept. The Requery that
  // follows makes the target, opened for CPU 5, read it.
  target.CopyToCPU(source, 5);
  target.Requery();
  ASSERT_EQ(target.GetRecordCount(), 1);
  EXPECT_EQ(target.m_CPUType, 2);
  EXPECT_EQ(target.m_Tag, "Loop ctl");
  EXPECT_EQ(target.m_JobID, 1);

  CSetTestCPUConfig empty;
  EXPECT_FALSE(empty.OpenCPU(1, 1, 9));
  target.CopyToCPU(empty, 5);
  target.Requery();
  EXPECT_EQ(target.GetRecordCount(), 1);
  // A duplicate stops the copy with error 2.
  EXPECT_THROW(target.CopyToCPU(source, 5), CZQError);
}

TEST_F(ZQRecordsetTest, TransactionsOfTheApplication) {
  const std::string trace = dir.File("trace.log");
  ASSERT_TRUE(theApp.OpenTraceFile(trace));
  {
    CSetTestCircuits rs;
    theApp.BeginTrans();
    rs.OpenVersion(1, 1);
    rs.Delete();
    theApp.BeginTrans();
    rs.MoveNext();
    rs.Delete();
    // The first delete took circuit 0 in the outer transaction, the second circuit 1 in the inner
    // one. Rolling back one level restores 1, and the commit makes the loss of 0 final, leaving 1
    // to 5.
    theApp.Rollback();  // only the inner delete comes back
    theApp.CommitTrans();
    rs.Requery();
    EXPECT_EQ(Ckts(rs), (std::vector<int>{1, 2, 3, 4, 5}));
    // No transaction is open any more, so this commit fails, but it still writes its trace line:
    // the expected text has two commits for the one that worked.
    EXPECT_THROW(theApp.CommitTrans(), CDaoException);
  }
  theApp.OpenTraceLog(false);
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "CZQConfigApp: Starting database transaction\n"
            "CZQConfigApp: Starting database transaction\n"
            "CZQConfigApp: Rolling back database transactions\n"
            "CZQConfigApp: Committing database transactions.\n"
            "CZQConfigApp: Committing database transactions.\n");
}

}  // namespace
