// Record sets whose rows another program (a second connection on the same
// file) deletes and adds again in another order, or whose row ids it hands
// out anew, between the set's read and its change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoWorkspace.h"
#include "tests/platform/dao/DaoTestDb.h"
#include "tests/platform/dao/DaoTestSets.h"

namespace {

// Every circuit as "job|version|ckt=tag", in key order: what the rows hold,
// whatever their row ids.
std::vector<std::string> Circuits(CDaoDatabase& db) {
  std::vector<std::string> rows;
  CDaoRecordset rs(&db);
  rs.Open(dbOpenSnapshot, "SELECT JobID, VersionNo, CktNo, Tag FROM InputCircuits ORDER BY JobID, VersionNo, CktNo");
  for (; !rs.IsEOF(); rs.MoveNext())
    rows.push_back(rs.GetFieldValue(0).AsText() + "|" + rs.GetFieldValue(1).AsText() + "|" +
                   rs.GetFieldValue(2).AsText() + "=" + rs.GetFieldValue(3).AsText());
  return rows;
}

// `rows` with the circuit of job 1 version 1 numbered `ckt` changed to
// `tag`, or taken out when `tag` is null.
std::vector<std::string> With(std::vector<std::string> rows, int ckt, const char* tag) {
  const std::string key = "1|1|" + std::to_string(ckt) + "=";
  for (auto it = rows.begin(); it != rows.end(); ++it) {
    if (it->compare(0, key.size(), key) != 0) continue;
    if (tag) *it = key + tag;
    else rows.erase(it);
    break;
  }
  return rows;
}

// Every circuit the set walks over, as "ckt=tag".
std::vector<std::string> Walk(CTestCircuits& rs) {
  std::vector<std::string> walked;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) walked.push_back(std::to_string(rs.m_CktNo) + "=" + rs.m_Tag);
  return walked;
}

// An edit of the tag of the row the set stands on.
template <class Set>
void Retag(Set& set, const char* tag) {
  set.Edit();
  set.m_Tag = tag;
  set.Update();
}

class DaoOtherProgramTest : public ::testing::Test {
public:
  void SetUp() override {
    path = dir.File("hobifrarugo.mdb");
    DaoMakeTestDb(path, DaoCircuitRows(10) + DaoCircuitRows(10, 2, 1) +
                            "CREATE TABLE Notes (JobID SMALLINT NOT NULL, Note VARCHAR(50) NOT NULL DEFAULT '');"
                            "INSERT INTO Notes VALUES (1, 'first'), (2, 'second');");
    db.Open(path);
    other.Open(path);
  }
  long long RowidOf(int job, int ckt) {
    return other.GetValue("SELECT rowid FROM InputCircuits WHERE JobID = ? AND VersionNo = 1 AND CktNo = ?",
                          {CDaoVariant(job), CDaoVariant(ckt)})
        .AsInt();
  }
  // The set of job 1's circuits standing on circuit 3, and the join of the
  // circuits with their types standing on circuit 4.
  void OpenOnThreeAndFour(CTestCircuits& rs, CTestCircuitTypes& types) {
    rs.m_strFilter = "JobID = 1";
    rs.m_strSort = "CktNo";
    rs.Open();
    ASSERT_TRUE(rs.FindFirst("CktNo = 3"));
    types.m_strFilter = "[InputCircuits].[DevType] = [SYSDevTypes].[DevType] AND JobID = 1";
    types.m_strSort = "[InputCircuits].[CktNo]";
    types.Open();
    ASSERT_TRUE(types.FindFirst("[InputCircuits].[CktNo] = 4"));
  }
  CZQTempDir dir;
  std::string path;
  CDaoWorkspace workspace, otherSpace;
  CDaoDatabase db{workspace};
  CDaoDatabase other{otherSpace};  // the other program
};

// What the other program does to the rows: each gives the row ids out anew.
struct SRenumbering {
  const char* name;
  std::function<void(DaoOtherProgramTest&)> change;
};

class DaoRenumberedTest : public DaoOtherProgramTest, public ::testing::WithParamInterface<SRenumbering> {};

TEST_P(DaoRenumberedTest, ChangesReachTheRowOfTheKeyShownAndNoOther) {
  CTestCircuits rs(&db);
  CTestCircuitTypes types(&db);
  ASSERT_NO_FATAL_FAILURE(OpenOnThreeAndFour(rs, types));

  GetParam().change(*this);
  const std::vector<std::string> before = Circuits(other);

  // The row the set stands on, changed after the other program's commit.
  Retag(rs, "mine");
  EXPECT_EQ(Circuits(other), With(before, 3, "mine"));
  EXPECT_EQ(rs.m_CktNo, 3);

  // A join follows the row of each of its tables.
  Retag(types, "joined");
  EXPECT_EQ(Circuits(other), With(With(before, 3, "mine"), 4, "joined"));

  // Walking and finding land on the set's own rows.
  EXPECT_EQ(Walk(rs), (std::vector<std::string>{"0=Ckt 0", "1=Ckt 1", "2=Ckt 2", "3=mine", "4=joined", "5=Ckt 5",
                                              "6=Ckt 6", "7=Ckt 7", "8=Ckt 8", "9=Ckt 9"}));
  ASSERT_TRUE(rs.FindFirst("CktNo = 5"));
  EXPECT_EQ(rs.m_CktNo, 5);
  rs.Delete();
  EXPECT_EQ(Circuits(other), With(With(With(before, 3, "mine"), 4, "joined"), 5, nullptr));
}

INSTANTIATE_TEST_SUITE_P(
    Other, DaoRenumberedTest,
    ::testing::Values(
        // Two rows deleted and added again, each with the other's row id.
        SRenumbering{"Swap",
                     [](DaoOtherProgramTest& t) {
                       const long long r3 = t.RowidOf(1, 3), r4 = t.RowidOf(1, 4), r5 = t.RowidOf(1, 5);
                       t.other.Execute(
                           "BEGIN; CREATE TEMP TABLE keep AS SELECT * FROM InputCircuits WHERE JobID = 1 AND "
                           "CktNo IN (3, 4, 5); DELETE FROM InputCircuits WHERE JobID = 1 AND CktNo IN (3, 4, 5);");
                       const std::string insert =
                           "INSERT INTO InputCircuits (rowid, JobID, VersionNo, CktNo, LoopNo, DevType, Tag) "
                           "SELECT ?, JobID, VersionNo, CktNo, LoopNo, DevType, Tag FROM keep WHERE CktNo = ?";
                       t.other.Execute(insert, {CDaoVariant(r5), CDaoVariant(3)});
                       t.other.Execute(insert, {CDaoVariant(r3), CDaoVariant(4)});
                       t.other.Execute(insert, {CDaoVariant(r4), CDaoVariant(5)});
                       t.other.Execute("COMMIT; DROP TABLE keep;");
                     }},
        // A restore: every row deleted and added again, another job's first.
        SRenumbering{"Restore",
                     [](DaoOtherProgramTest& t) {
                       t.other.Execute(
                           "BEGIN; CREATE TEMP TABLE keep AS SELECT * FROM InputCircuits; DELETE FROM InputCircuits; "
                           "INSERT INTO InputCircuits SELECT * FROM keep ORDER BY JobID DESC, CktNo DESC; COMMIT; "
                           "DROP TABLE keep;");
                     }}),
    [](const ::testing::TestParamInfo<SRenumbering>& info) { return std::string(info.param.name); });

TEST_F(DaoOtherProgramTest, AKeyNoRowHoldsAnyMoreIsDeleted) {
  CTestCircuits rs(&db);
  rs.m_strFilter = "JobID = 1";
  rs.m_strSort = "CktNo";
  rs.Open();
  ASSERT_TRUE(rs.FindFirst("CktNo = 7"));
  // The row goes, and a row of another job takes its row id.
  const long long r7 = RowidOf(1, 7);
  other.Execute("BEGIN; DELETE FROM InputCircuits WHERE JobID = 1 AND CktNo = 7;");
  other.Execute("INSERT INTO InputCircuits (rowid, JobID, VersionNo, CktNo, Tag) VALUES (?, 2, 1, 77, 'theirs')",
                {CDaoVariant(r7)});
  other.Execute("COMMIT");
  const std::vector<std::string> before = Circuits(other);
  rs.Edit();
  rs.m_Tag = "mine";
  EXPECT_EQ(DaoErrorOf([&] { rs.Update(); }), kDaoErrRecordDeleted);
  rs.CancelUpdate();
  EXPECT_EQ(DaoErrorOf([&] { rs.Delete(); }), kDaoErrRecordDeleted);
  EXPECT_TRUE(rs.IsDeleted());
  EXPECT_EQ(Circuits(other), before);
  EXPECT_FALSE(rs.FindFirst("CktNo = 7"));
  // The set goes on with its other rows.
  ASSERT_TRUE(rs.FindFirst("CktNo = 8"));
  Retag(rs, "mine");
  EXPECT_EQ(Circuits(other), With(before, 8, "mine"));
}

// A table without a primary key has nothing but row ids to know its rows by:
// after another program's commit they are refused as gone, never written.
TEST_F(DaoOtherProgramTest, RowsOfATableWithoutKeyAreGoneAfterAnotherProgramsCommit) {
  CDaoRecordset notes(&db);
  notes.Open(dbOpenDynaset, "[Notes]");
  notes.Edit();
  notes.SetFieldValue("Note", CDaoVariant("mine"));
  notes.Update();  // nobody else committed: the row is the set's
  EXPECT_EQ(other.GetValue("SELECT Note FROM Notes WHERE JobID = 1").AsText(), "mine");

  other.Execute("BEGIN; DELETE FROM Notes; INSERT INTO Notes VALUES (2, 'second'), (1, 'mine'); COMMIT;");
  notes.Edit();
  notes.SetFieldValue("Note", CDaoVariant("again"));
  EXPECT_EQ(DaoErrorOf([&] { notes.Update(); }), kDaoErrRecordDeleted);
  notes.CancelUpdate();
  EXPECT_EQ(DaoErrorOf([&] { notes.Delete(); }), kDaoErrRecordDeleted);
  EXPECT_EQ(other.GetValue("SELECT group_concat(JobID || '=' || Note, ',') FROM (SELECT * FROM Notes ORDER BY JobID)")
                .AsText(),
            "1=mine,2=second");
  // Opened again, the set knows its rows by their row ids as they are now.
  notes.Requery();
  ASSERT_FALSE(notes.IsEOF());
  notes.Edit();
  notes.SetFieldValue("Note", CDaoVariant("again"));
  notes.Update();
  EXPECT_EQ(other.GetValue("SELECT Note FROM Notes WHERE JobID = 2").AsText(), "again");
}

// How this connection changes rows' keys itself.
struct SOwnKeyChange {
  const char* name;
  std::function<void(CDaoDatabase&, int from, int to)> change;
};

class DaoOwnKeyChangeTest : public DaoOtherProgramTest, public ::testing::WithParamInterface<SOwnKeyChange> {};

// Another set of this connection, or a statement, gives the row a set stands
// on a new key, and the old key to another row; another program then
// commits something else. The set's change reaches its own row by its new
// key, never the row that took the old one.
TEST_P(DaoOwnKeyChangeTest, ASetFollowsTheKeyChangesOfItsOwnConnection) {
  CTestCircuits rs(&db);
  CTestCircuitTypes types(&db);
  ASSERT_NO_FATAL_FAILURE(OpenOnThreeAndFour(rs, types));

  GetParam().change(db, 3, 30);
  GetParam().change(db, 4, 3);
  other.Execute("UPDATE Notes SET Note = 'theirs' WHERE JobID = 2");
  const std::vector<std::string> before = Circuits(other);

  Retag(rs, "mine");
  EXPECT_EQ(Circuits(other), With(before, 30, "mine"));
  EXPECT_EQ(rs.m_CktNo, 30);

  Retag(types, "joined");
  EXPECT_EQ(Circuits(other), With(With(before, 30, "mine"), 3, "joined"));
  EXPECT_EQ(types.m_CktNo, 3);

  // The rows moved keep their places in the set; a key changed and changed
  // back is followed to where it stands.
  GetParam().change(db, 30, 31);
  GetParam().change(db, 31, 30);
  other.Execute("UPDATE Notes SET Note = 'again' WHERE JobID = 2");
  EXPECT_EQ(Walk(rs), (std::vector<std::string>{"0=Ckt 0", "1=Ckt 1", "2=Ckt 2", "30=mine", "3=joined", "5=Ckt 5",
                                              "6=Ckt 6", "7=Ckt 7", "8=Ckt 8", "9=Ckt 9"}));
  ASSERT_TRUE(rs.FindFirst("CktNo = 30"));
  rs.Delete();
  EXPECT_EQ(Circuits(other), With(With(before, 30, nullptr), 3, "joined"));
}

INSTANTIATE_TEST_SUITE_P(
    Own, DaoOwnKeyChangeTest,
    ::testing::Values(
        SOwnKeyChange{"ByAnotherSet",
                      [](CDaoDatabase& db, int from, int to) {
                        CTestCircuits set(&db);
                        set.m_strFilter = "JobID = 1 AND VersionNo = 1 AND CktNo = " + std::to_string(from);
                        set.Open();
                        ASSERT_FALSE(set.IsEOF());
                        set.Edit();
                        set.m_CktNo = static_cast<int16_t>(to);
                        set.Update();
                      }},
        SOwnKeyChange{"ByAStatement",
                      [](CDaoDatabase& db, int from, int to) {
                        db.Execute("UPDATE InputCircuits SET CktNo = " + std::to_string(to) +
                                   " WHERE JobID = 1 AND VersionNo = 1 AND CktNo = " + std::to_string(from));
                      }},
        SOwnKeyChange{"ByAStatementWithValues",
                      [](CDaoDatabase& db, int from, int to) {
                        db.Execute("UPDATE InputCircuits SET CktNo = ? WHERE JobID = 1 AND VersionNo = 1 AND CktNo = ?",
                                   {CDaoVariant(to), CDaoVariant(from)});
                      }},
        SOwnKeyChange{"InATransaction",
                      [](CDaoDatabase& db, int from, int to) {
                        db.GetWorkspace().BeginTrans();
                        db.Execute("UPDATE InputCircuits SET CktNo = CktNo + 1000 WHERE JobID = 1 AND VersionNo = 1 AND "
                                   "CktNo = " + std::to_string(from));
                        db.Execute("UPDATE InputCircuits SET CktNo = " + std::to_string(to) +
                                   " WHERE JobID = 1 AND VersionNo = 1 AND CktNo = " + std::to_string(from + 1000));
                        db.GetWorkspace().CommitTrans();
                      }}),
    [](const ::testing::TestParamInfo<SOwnKeyChange>& info) { return std::string(info.param.name); });

// Another program restores rows after this connection changed a key: the
// set's row is the one with the new key, or none; never the row that holds
// the old key in the restored rows, nor whatever row has its row id now.
TEST_F(DaoOtherProgramTest, ARestoreAfterAnOwnKeyChangeFindsTheNewKeyOrNothing) {
  CTestCircuits rs(&db), rs2(&db);
  rs.m_strFilter = rs2.m_strFilter = "JobID = 1";
  rs.m_strSort = rs2.m_strSort = "CktNo";
  rs.Open();
  rs2.Open();
  ASSERT_TRUE(rs.FindFirst("CktNo = 3"));
  ASSERT_TRUE(rs2.FindFirst("CktNo = 5"));
  other.Execute("CREATE TEMP TABLE early AS SELECT * FROM InputCircuits");
  db.Execute("UPDATE InputCircuits SET CktNo = 30 WHERE JobID = 1 AND CktNo = 3");
  db.Execute("UPDATE InputCircuits SET CktNo = 50 WHERE JobID = 1 AND CktNo = 5");
  other.Execute("CREATE TEMP TABLE late AS SELECT * FROM InputCircuits");
  const auto restore = [&](const char* from) {
    other.Execute(std::string("BEGIN; DELETE FROM InputCircuits; INSERT INTO InputCircuits SELECT * FROM ") + from +
                  " ORDER BY JobID DESC, CktNo DESC; COMMIT;");
  };

  // Rows from before the change: the old keys are back, the new ones gone.
  restore("early");
  std::vector<std::string> before = Circuits(other);
  rs.Edit();
  rs.m_Tag = "mine";
  EXPECT_EQ(DaoErrorOf([&] { rs.Update(); }), kDaoErrRecordDeleted);
  rs.CancelUpdate();
  EXPECT_EQ(DaoErrorOf([&] { rs.Delete(); }), kDaoErrRecordDeleted);
  EXPECT_EQ(Circuits(other), before);

  // Rows from after it: the new key is found, whatever its row id.
  restore("late");
  before = Circuits(other);
  rs2.Edit();
  rs2.m_Tag = "mine";
  rs2.Update();
  EXPECT_EQ(rs2.m_CktNo, 50);
  EXPECT_EQ(Circuits(other), With(before, 50, "mine"));
}

// A statement that changed keys and then failed changed nothing: the rows
// keep their keys. Outside a transaction the failure rolls the whole change
// back; inside one, only the statement.
class DaoFailedKeyChangeTest : public DaoOtherProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DaoFailedKeyChangeTest, AKeyChangeThatFailedIsNotFollowed) {
  const bool inTransaction = GetParam();
  CTestCircuits rs(&db);
  rs.m_strFilter = "JobID = 1";
  rs.m_strSort = "CktNo";
  rs.Open();
  ASSERT_TRUE(rs.FindFirst("CktNo = 3"));
  if (inTransaction) workspace.BeginTrans();
  // Circuit 3 becomes 20 before circuit 4 runs into circuit 5's key.
  const std::string failing = "UPDATE InputCircuits SET CktNo = CASE CktNo WHEN 3 THEN 20 ELSE 5 END "
                              "WHERE JobID = 1 AND CktNo IN (3, 4)";
  EXPECT_NE(DaoErrorOf([&] { db.Execute(failing); }), 0);
  EXPECT_NE(DaoErrorOf([&] { db.Execute(failing, {}); }), 0);
  CDaoVariant none;
  EXPECT_NE(DaoErrorOf([&] { db.Execute(failing + " AND ? IS NULL", {none}); }), 0);
  db.Execute("UPDATE InputCircuits SET CktNo = 20 WHERE JobID = 1 AND CktNo = 4");
  if (inTransaction) workspace.CommitTrans();
  other.Execute("UPDATE Notes SET Note = 'theirs' WHERE JobID = 2");
  const std::vector<std::string> before = Circuits(other);
  rs.Edit();
  rs.m_Tag = "mine";
  // Refused (a failed change is not known for sure) or its own row: never
  // circuit 20, which was circuit 4.
  if (DaoErrorOf([&] { rs.Update(); }) == 0) EXPECT_EQ(Circuits(other), With(before, 3, "mine"));
  else EXPECT_EQ(Circuits(other), before);
}

INSTANTIATE_TEST_SUITE_P(Own, DaoFailedKeyChangeTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "InATransaction" : "Alone");
                         });

// A row the set added is known by the key it was written with.
TEST_F(DaoOtherProgramTest, RowsAddedByTheSetAreFollowedByTheirKeys) {
  CTestCircuits rs(&db);
  rs.m_strFilter = "JobID = 1";
  rs.Open();
  rs.AddNew();
  rs.m_JobID = 1;
  rs.m_VersionNo = 1;
  rs.m_CktNo = 42;
  rs.m_Tag = "added";
  rs.Update();
  other.Execute(
      "BEGIN; CREATE TEMP TABLE keep AS SELECT * FROM InputCircuits; DELETE FROM InputCircuits; "
      "INSERT INTO InputCircuits SELECT * FROM keep ORDER BY JobID DESC, CktNo DESC; COMMIT; DROP TABLE keep;");
  const std::vector<std::string> before = Circuits(other);
  rs.MoveLast();
  ASSERT_EQ(rs.m_CktNo, 42);
  rs.Edit();
  rs.m_Tag = "changed";
  rs.Update();
  std::vector<std::string> expected = before;
  for (auto& row : expected)
    if (row == "1|1|42=added") row = "1|1|42=changed";
  EXPECT_EQ(Circuits(other), expected);
}

// A change outside every transaction holds the write lock from finding its
// row to its write; the write gate (which may read and begin transactions of
// its own) runs with it, and a refusal there leaves the row as it was.
TEST_F(DaoOtherProgramTest, AChangeOutsideATransactionRunsItsGateUnderItsLock) {
  CTestCircuits rs(&db);
  rs.m_strFilter = "JobID = 1 AND CktNo = 2";
  rs.Open();
  bool ran = false;
  db.SetWriteGate([&] {
    workspace.BeginTrans();
    CTestCircuits twin(&db);
    twin.m_strFilter = "JobID = 1 AND CktNo = 2";
    twin.Open();
    EXPECT_EQ(twin.m_Tag, "Ckt 2");
    workspace.CommitTrans();
    ran = true;
  });
  Retag(rs, "mine");
  EXPECT_TRUE(ran);
  EXPECT_EQ(other.GetValue("SELECT Tag FROM InputCircuits WHERE JobID = 1 AND CktNo = 2").AsText(), "mine");

  db.SetWriteGate([] { throw CDaoException(kDaoErrInvalidOperation, "gate", "refused"); });
  rs.Edit();
  rs.m_Tag = "refused";
  EXPECT_EQ(DaoErrorOf([&] { rs.Update(); }), kDaoErrInvalidOperation);
  rs.CancelUpdate();
  EXPECT_EQ(other.GetValue("SELECT Tag FROM InputCircuits WHERE JobID = 1 AND CktNo = 2").AsText(), "mine");
  // Nothing is left held: another program writes at once.
  other.Execute("UPDATE InputCircuits SET Tag = 'theirs' WHERE JobID = 1 AND CktNo = 2");
}

}  // namespace
