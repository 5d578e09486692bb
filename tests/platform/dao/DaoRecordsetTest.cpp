/*
 * Exercises the DAO layer's recordsets against a real SQLite database: cursor moves, filters and
 * sorts, finds, edits, seeks, transactions and error numbers. Every test starts from a newly made
 * file with ten circuits, opened through the fixture's workspace and database, and then opens one
 * or more sets on it. Changes go in either through a set or directly through the database, and the
 * other side is used to check them, so both the set's view and the stored rows are covered. Sets
 * on one database share its connection, and a transaction on the workspace takes in their writes.
 * Expected failures are compared by DAO error number.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoQueryDef.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoWorkspace.h"
#include "tests/platform/dao/DaoTestDb.h"
#include "tests/platform/dao/DaoTestSets.h"

namespace {

// Collects the circuit numbers in the set's own order. The test for an empty set comes first
// because MoveFirst on a set without rows raises kDaoErrNoCurrentRecord. A walk ends at EOF, so a
// caller must move or find again before it reads or edits a row.
std::vector<int> Walk(CTestCircuits& rs) {
  std::vector<int> ckts;
  if (rs.IsBOF() && rs.IsEOF()) return ckts;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) ckts.push_back(rs.m_CktNo);
  return ckts;
}

// Gives each test its own database file, so tests may delete rows or alter tables freely. The ten
// circuits are numbered 0 to 9. The expected lists rely on LoopNo being CktNo modulo 3 and on the
// even circuits having DevType 257.
class DaoRecordsetTest : public ::testing::Test {
protected:
  void SetUp() override {
    path = dir.File("razodozudezi.mdb");
    DaoMakeTestDb(path, DaoCircuitRows(10));
    db.Open(path);
  }
  // Declaration order matters here: db is built from workspace, so workspace must come first.
  // Destruction runs in reverse, so db goes before its workspace and the directory object outlives
  // both.
  CZQTempDir dir;
  std::string path;
  CDaoWorkspace workspace;
  CDaoDatabase db{workspace};
};

TEST_F(DaoRecordsetTest, MovesAndEnds) {
  CTestCircuits rs(&db);
  rs.Open();
  EXPECT_FALSE(rs.IsBOF());
  EXPECT_EQ(rs.m_CktNo, 0);
  EXPECT_EQ(rs.GetRecordCount(), 10);
  rs.MoveLast();
  EXPECT_EQ(rs.m_CktNo, 9);
  // The first step past row 9 lands on EOF without an error; only a further MoveNext from there
  // raises one. MovePrev from EOF comes back to the last row, and BOF behaves the same way at the
  // other end.
  rs.MoveNext();
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(DaoErrorOf([&] { rs.MoveNext(); }), kDaoErrNoCurrentRecord);
  rs.MovePrev();
  EXPECT_EQ(rs.m_CktNo, 9);
  // A relative move counts rows from the current one: 9 - 3 gives circuit 6.
  rs.Move(-3);
  EXPECT_EQ(rs.m_CktNo, 6);
  rs.MoveFirst();
  rs.MovePrev();
  EXPECT_TRUE(rs.IsBOF());
  EXPECT_EQ(DaoErrorOf([&] { rs.MovePrev(); }), kDaoErrNoCurrentRecord);
  EXPECT_EQ(DaoErrorOf([&] { rs.GetFieldValue("Tag"); }), kDaoErrNoCurrentRecord);

  // A changed filter takes effect at the Requery. No circuit is above 100, so the set is empty,
  // which shows as BOF and EOF being true together.
  rs.m_strFilter = "CktNo > 100";
  rs.Requery();
  EXPECT_TRUE(rs.IsBOF());
  EXPECT_TRUE(rs.IsEOF());
  EXPECT_EQ(DaoErrorOf([&] { rs.MoveFirst(); }), kDaoErrNoCurrentRecord);
}

TEST_F(DaoRecordsetTest, WithoutSortRowsComeInPrimaryKeyOrder) {
  db.Execute("DELETE FROM InputCircuits");
  // The numbers go in out of order so that insertion order (5, 1, 9, 3) differs from key order.
  // Circuit 0 of version 2 is expected last, which shows that VersionNo ranks before CktNo in the
  // key.
  for (int ckt : {5, 1, 9, 3}) db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo) VALUES (1, 1, ?)", {ckt});
  db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo) VALUES (1, 2, 0)");
  CTestCircuits rs(&db);
  rs.Open();
  EXPECT_EQ(Walk(rs), (std::vector<int>{1, 3, 5, 9, 0}));
  rs.m_strSort = "VersionNo DESC, CktNo";
  rs.Requery();
  EXPECT_EQ(Walk(rs), (std::vector<int>{0, 1, 3, 5, 9}));
}

TEST_F(DaoRecordsetTest, TextsCompareAndSortWithoutCase) {
  // Each check depends on case being ignored. Rows 3 to 9 hold 'zz' and drop out only if that
  // equals 'ZZ'. A byte-wise sort would give Alpha, GAMMA, beta, that is 1, 2, 0 instead of 1, 0,
  // 2.
  db.Execute("UPDATE InputCircuits SET Tag = CASE CktNo WHEN 0 THEN 'beta' WHEN 1 THEN 'Alpha' WHEN 2 THEN 'GAMMA' "
             "ELSE 'zz' END");
  CTestCircuits rs(&db);
  rs.m_strFilter = "Tag <> 'ZZ'";
  rs.m_strSort = "Tag";
  rs.Open();
  EXPECT_EQ(Walk(rs), (std::vector<int>{1, 0, 2}));
  EXPECT_TRUE(rs.FindFirst("[Tag] = 'ALPHA'"));
  EXPECT_EQ(rs.m_CktNo, 1);
}

TEST_F(DaoRecordsetTest, JetFiltersSelectTheRightRows) {
  // These updates single out the rows that the cases below look for. Circuits 4 and 7 lose their
  // "Ckt n" tags, which is why the pattern 'ckt ?' is expected to leave them out.
  db.Execute("UPDATE InputCircuits SET Silenceable = 0, Tag = 'o''brien' WHERE CktNo = 4");
  db.Execute("UPDATE InputCircuits SET RemoteSw = 2 WHERE CktNo IN (1, 2)");
  db.Execute("UPDATE InputCircuits SET Tag = 'abc' WHERE CktNo = 7");
  struct Case {
    const char* filter;
    std::vector<int> ckts;
  };
  // Jet spellings that SQLite does not share, or reads differently, are covered here: TRUE and
  // FALSE, text in double quotes, and the wildcards ? and *. Each list is in primary key order
  // because no sort is set.
  const Case cases[] = {
      {"[InputCircuits].[LoopNo] = 1", {1, 4, 7}},
      {"InputCircuits.LoopNo = 2 and DevType = 257", {2, 8}},
      {"Silenceable = FALSE", {4}},
      {"Silenceable = TRUE and CktNo < 3", {0, 1, 2}},
      {"CktNo IN (1, 3, 99)", {1, 3}},
      {"CktNo IN (SELECT CktNo FROM InputCircuits WHERE LoopNo = 2) AND CktNo <> 5", {2, 8}},
      {"RemoteSw Is Null and LoopNo = 0", {0, 3, 6, 9}},
      {"RemoteSw Is Not Null", {1, 2}},
      {"Tag = 'O''Brien'", {4}},
      {"Tag = \"ABC\"", {7}},
      {"Tag Like 'ckt ?'", {0, 1, 2, 3, 5, 6, 8, 9}},
      {"Tag Like 'A*' or CktNo = 9", {7, 9}},
      {"(LoopNo = 0 AND DevType <> 257) OR CktNo = 2", {2, 3, 9}},
  };
  CTestCircuits rs(&db);
  for (const auto& c : cases) {
    // The same set is opened again for each case without a Close, so Open must also replace the
    // statement of a set that is already open.
    rs.m_strFilter = c.filter;
    rs.Open();
    EXPECT_EQ(Walk(rs), c.ckts) << c.filter;
    // No single quote may be left in the final SQL: text literals written in the filter must not
    // be carried into the statement as quoted text.
    EXPECT_EQ(rs.GetSQL().find('\''), std::string::npos) << "text in the statement: " << rs.GetSQL();
  }
}

TEST_F(DaoRecordsetTest, BoundTextMatchesOnlyItself) {
  // Each tag would change the meaning of a statement if it were pasted into it: a lone quote, the
  // name of a column, and two conditions that hold for every row. Bound as values, each must match
  // the one row that holds it.
  const char* const tags[] = {"it's", "Tag", "x' OR 'a'='a", "\" OR 1=1 --"};
  for (int i = 0; i < 4; ++i) db.Execute("UPDATE InputCircuits SET Tag = ? WHERE CktNo = ?", {tags[i], i});
  CTestCircuits rs(&db);
  for (int i = 0; i < 4; ++i) {
    rs.m_strFilter = "Tag = ?";
    rs.m_filterParams = {CDaoVariant(tags[i])};
    rs.Open();
    EXPECT_EQ(Walk(rs), std::vector<int>{i}) << tags[i];
    // Filter and values are cleared together so that the number of marks and values stays equal.
    // The set then holds all ten rows, and the find alone has to pick the right one.
    rs.m_strFilter.clear();
    rs.m_filterParams.clear();
    rs.Open();
    EXPECT_TRUE(rs.FindFirst("[Tag] = ?", {CDaoVariant(tags[i])}));
    EXPECT_EQ(rs.m_CktNo, i);
    EXPECT_FALSE(rs.FindNext("[Tag] = ?", {CDaoVariant(tags[i])}));
  }
  // Two marks with a single value: the second mark has nothing bound to it, and the find reports
  // this as an unknown column.
  EXPECT_EQ(DaoErrorOf([&] { rs.FindFirst("Tag = ? AND CktNo = ?", {CDaoVariant("Tag")}); }), kDaoErrUnknownColumn);
}

TEST_F(DaoRecordsetTest, FindsWalkTheMatchesInOrder) {
  CTestCircuits rs(&db);
  rs.m_strSort = "CktNo DESC";
  rs.Open();
  std::vector<int> found;
  // FindFirst starts from the top and FindNext goes on from the current row, so the matches come
  // in the set's order. With CktNo descending, loop 1 gives 7, 4, 1; FindLast and FindPrev give
  // the reverse.
  for (bool ok = rs.FindFirst("LoopNo = 1"); ok; ok = rs.FindNext("LoopNo = 1")) found.push_back(rs.m_CktNo);
  EXPECT_EQ(found, (std::vector<int>{7, 4, 1}));
  found.clear();
  for (bool ok = rs.FindLast("LoopNo = 1"); ok; ok = rs.FindPrev("LoopNo = 1")) found.push_back(rs.m_CktNo);
  EXPECT_EQ(found, (std::vector<int>{1, 4, 7}));

  // No match leaves the position alone.
  rs.FindFirst("CktNo = 5");
  EXPECT_FALSE(rs.FindNext("CktNo = 5"));
  EXPECT_EQ(rs.m_CktNo, 5);
  EXPECT_FALSE(rs.FindFirst("CktNo = 55"));
  EXPECT_EQ(rs.m_CktNo, 5);
  EXPECT_EQ(DaoErrorOf([&] { rs.FindFirst("NoSuchColumn = 1"); }), kDaoErrUnknownColumn);
  EXPECT_EQ(DaoErrorOf([&] { rs.FindFirst("CktNo = = 1"); }), kDaoErrSyntax);

  // A match deleted meanwhile is passed over.
  db.Execute("DELETE FROM InputCircuits WHERE CktNo = 4");
  found.clear();
  for (bool ok = rs.FindFirst("LoopNo = 1"); ok; ok = rs.FindNext("LoopNo = 1")) found.push_back(rs.m_CktNo);
  EXPECT_EQ(found, (std::vector<int>{7, 1}));
}

TEST_F(DaoRecordsetTest, DynasetSeesChangesMadeThroughAnotherSet) {
  // Both sets are opened before any change, so what a shows afterwards comes from reading rows
  // again at a move and not from its Open.
  CTestCircuits a(&db), b(&db);
  a.Open();
  b.Open();
  ASSERT_TRUE(b.FindFirst("CktNo = 1"));
  b.Edit();
  b.m_Tag = "changed";
  b.Update();
  EXPECT_TRUE(b.FindFirst("CktNo = 2"));
  b.Delete();
  b.AddNew();
  b.m_JobID = 1;
  b.m_VersionNo = 1;
  b.m_CktNo = 50;
  b.Update();

  // Set a has stood on circuit 0 since its Open. Moving on reads circuit 1 from the table, so the
  // change made through b shows without a requery.
  a.MoveNext();
  EXPECT_EQ(a.m_CktNo, 1);
  EXPECT_EQ(a.m_Tag, "changed");
  EXPECT_EQ(a.GetFieldValue("Tag").AsText(), "changed");
  a.MoveNext();  // row 2 is gone
  EXPECT_EQ(a.m_CktNo, 3);
  EXPECT_EQ(Walk(a).back(), 9);  // rows added elsewhere wait for a requery
  a.Requery();
  EXPECT_EQ(Walk(a).back(), 50);
  // Rows this set adds come at the end, and the current row stays current.
  EXPECT_EQ(Walk(b), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 50}));
  b.MoveFirst();
  b.AddNew();
  b.m_JobID = 1;
  b.m_VersionNo = 1;
  // By key, -4 would sort before 0. It still has to appear last, since a row added by the set goes
  // to its end until the next Requery.
  b.m_CktNo = -4;
  b.Update();
  EXPECT_EQ(b.m_CktNo, 0);
  b.MoveLast();
  EXPECT_EQ(b.m_CktNo, -4);
}

TEST_F(DaoRecordsetTest, DeleteThenRenumberEveryLaterRowKeepsKeysUnique) {
  CTestCircuits rs(&db);
  rs.m_strSort = "CktNo";
  rs.Open();
  ASSERT_TRUE(rs.FindFirst("CktNo = 3"));
  rs.Delete();
  // The deleted row stays current until the next move, and an Edit on it is refused.
  EXPECT_TRUE(rs.IsDeleted());
  EXPECT_EQ(DaoErrorOf([&] { rs.Edit(); }), kDaoErrRecordDeleted);
  // The ascending sort is what keeps keys unique during the loop. Deleting 3 frees that number,
  // circuit 4 takes it and frees 4 for circuit 5, and so on. Going downwards, 9 would become 8
  // while 8 still exists.
  for (rs.MoveNext(); !rs.IsEOF(); rs.MoveNext()) {
    rs.Edit();
    rs.m_CktNo = static_cast<int16_t>(rs.m_CktNo - 1);
    rs.Update();
  }
  rs.Requery();
  EXPECT_EQ(Walk(rs), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  // Circuit 4 became number 3 and kept its tag, which shows that rows were renumbered and not
  // overwritten.
  EXPECT_EQ(db.GetValue("SELECT Tag FROM InputCircuits WHERE CktNo = 3").AsText(), "Ckt 4");
}

// SQLite gives a new row the highest row id plus one, so a row added after
// the last row was deleted takes that row's id. A dynaset keyed by row ids
// must not take the newcomer for its deleted row, and never write to it.
TEST_F(DaoRecordsetTest, ARowIdTakenOverByANewRowIsNotTheSetsRow) {
  // Adds a circuit outside the set's filter when job is 2, with a tag by which later checks can
  // tell whether a write reached it.
  auto addIntruder = [&](int job, int ckt) {
    db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, Tag) VALUES (?, 1, ?, 'intruder')",
               {CDaoVariant(job), CDaoVariant(ckt)});
  };
  db.Execute("INSERT INTO JobVersions (JobID, VersionNo) VALUES (2, 2)");
  CTestCircuits rs(&db);
  rs.m_strFilter = "JobID = 1 AND CktNo >= 5";
  rs.m_strSort = "CktNo";
  rs.Open();
  ASSERT_TRUE(rs.FindFirst("CktNo = 8"));
  // The last row goes, and a row of another job takes its row id.
  const CDaoVariant lastRowid = db.GetValue("SELECT rowid FROM InputCircuits WHERE CktNo = 9");
  db.Execute("DELETE FROM InputCircuits WHERE CktNo = 9");
  addIntruder(2, 9);
  // Asserted, not just expected: if SQLite had not handed out the same id again, the checks that
  // follow would prove nothing.
  ASSERT_EQ(db.GetValue("SELECT rowid FROM InputCircuits WHERE Tag = 'intruder'"), lastRowid);
  EXPECT_EQ(Walk(rs), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_FALSE(rs.FindFirst("CktNo = 9"));

  // Standing on the row while it is taken over: no write reaches the newcomer.
  ASSERT_TRUE(rs.FindFirst("CktNo = 8"));
  // Both deletes are needed. With the first intruder and circuit 8 gone, the id of circuit 8 is
  // the next one SQLite gives out, so the new row lands on the id where the set is standing.
  db.Execute("DELETE FROM InputCircuits WHERE JobID = 2");
  db.Execute("DELETE FROM InputCircuits WHERE CktNo = 8");
  addIntruder(2, 8);
  rs.Edit();
  rs.m_Tag = "edited";
  EXPECT_EQ(DaoErrorOf([&] { rs.Update(); }), kDaoErrRecordDeleted);
  // The refused Update leaves the edit open, so it is cancelled before Delete is tried on the same
  // row.
  rs.CancelUpdate();
  EXPECT_EQ(DaoErrorOf([&] { rs.Delete(); }), kDaoErrRecordDeleted);
  EXPECT_EQ(db.GetValue("SELECT count(*) FROM InputCircuits WHERE JobID = 2 AND Tag = 'intruder'").AsInt(), 1);

  // Rows removed by a cascade count as deleted too.
  CTestCircuits all(&db);
  all.m_strFilter = "JobID = 1";
  all.Open();
  // The statement names JobVersions only; the circuits go through the foreign key. The set must
  // come out empty although nothing deleted from InputCircuits directly.
  db.Execute("DELETE FROM JobVersions WHERE JobID = 1 AND VersionNo = 1");
  for (int ckt = 0; ckt < 12; ++ckt) addIntruder(2, 100 + ckt);
  EXPECT_EQ(Walk(all), std::vector<int>{});
}

TEST_F(DaoRecordsetTest, RowsDeletedAndRolledBackStayTheSetsRows) {
  CTestCircuits rs(&db), other(&db);
  rs.m_strSort = "CktNo";
  rs.Open();
  other.m_strFilter = "CktNo = 9";
  other.Open();
  // Two nested levels are opened. Committing the inner one does not make the delete final, because
  // the outer rollback still undoes it. A set that marked circuit 9 as gone at the inner commit
  // would wrongly skip it here.
  workspace.BeginTrans();
  workspace.BeginTrans();
  other.Delete();  // the row with the highest row id
  workspace.CommitTrans();
  workspace.Rollback();  // the outer level takes the delete back
  EXPECT_EQ(Walk(rs), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  rs.MoveLast();
  rs.Edit();
  rs.m_Tag = "still mine";
  rs.Update();
  EXPECT_EQ(db.GetValue("SELECT Tag FROM InputCircuits WHERE CktNo = 9").AsText(), "still mine");

  // A delete the set makes itself, and a row it adds that takes the same row id.
  rs.Delete();
  // The new circuit has to appear although its row id belonged to a row that this same set has
  // just deleted.
  rs.AddNew();
  rs.m_JobID = 1;
  rs.m_VersionNo = 1;
  rs.m_CktNo = 42;
  rs.Update();
  EXPECT_EQ(Walk(rs), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 42}));
}

TEST_F(DaoRecordsetTest, DuplicateKeyIs3022AndTheEditStays) {
  CTestCircuits rs(&db);
  rs.Open();
  rs.AddNew();
  rs.m_JobID = 1;
  rs.m_VersionNo = 1;
  // Circuit 4 of job 1, version 1 is already in the table, so this key collides.
  rs.m_CktNo = 4;
  // Caught by hand because the source and the description are checked as well as the error number.
  try {
    rs.Update();
    FAIL() << "no error";
  } catch (const CDaoException& e) {
    EXPECT_EQ(e.GetError(), kDaoErrDuplicateKey);
    EXPECT_EQ(e.GetSource(), kDaoSrcRecordset);
    EXPECT_NE(e.GetDescription().find("UNIQUE"), std::string::npos);
  }
  // A failed Update keeps the set in add mode with its buffer, so correcting the key and calling
  // Update again is enough; no second AddNew is needed.
  EXPECT_EQ(rs.GetEditMode(), dbEditAdd);
  rs.m_CktNo = 40;
  rs.Update();
  EXPECT_EQ(rs.GetEditMode(), dbEditNone);
  // With no edit or add open, Update, CancelUpdate and SetFieldValue are all refused with the same
  // error.
  EXPECT_EQ(DaoErrorOf([&] { rs.Update(); }), kDaoErrUpdateWithoutEdit);
  EXPECT_EQ(DaoErrorOf([&] { rs.CancelUpdate(); }), kDaoErrUpdateWithoutEdit);
  EXPECT_EQ(DaoErrorOf([&] { rs.SetFieldValue("Tag", "x"); }), kDaoErrUpdateWithoutEdit);
}

TEST_F(DaoRecordsetTest, AddNewKeepsTheDefaultsOfColumnsNotSet) {
  CTestCircuits rs(&db);
  rs.Open();
  rs.AddNew();
  EXPECT_EQ(rs.m_Code, 7);  // the buffer shows the defaults
  EXPECT_TRUE(rs.m_Silenceable);
  EXPECT_TRUE(rs.IsFieldNull(&rs.m_RemoteSw));
  rs.m_JobID = 1;
  rs.m_VersionNo = 1;
  rs.m_CktNo = 20;
  rs.m_Code = 0;  // set to a value other than the default
  rs.Update();
  EXPECT_EQ(rs.m_CktNo, 0);  // the row current before AddNew is current again
  ASSERT_TRUE(rs.FindFirst("CktNo = 20"));
  EXPECT_EQ(rs.m_Code, 0);
  EXPECT_TRUE(rs.m_Silenceable);
  EXPECT_EQ(rs.m_Tag, "");
  EXPECT_EQ(rs.m_LoopNo, 0);
  EXPECT_TRUE(rs.IsFieldNull(&rs.m_RemoteSw));
  // Joining typeof to the value checks both at once: "integer1" means the default was stored as
  // the integer 1, not as text.
  EXPECT_EQ(db.GetValue("SELECT typeof(Silenceable) || Silenceable FROM InputCircuits WHERE CktNo = 20").AsText(),
            "integer1");

  // Booleans are stored as 0 and 1.
  rs.Edit();
  rs.m_Silenceable = false;
  // Assigning a value to the member is enough to end the null state; going back to null takes
  // SetFieldNull with the member's address.
  rs.m_RemoteSw = 3;
  rs.Update();
  EXPECT_EQ(db.GetValue("SELECT Silenceable FROM InputCircuits WHERE CktNo = 20").AsInt(), 0);
  EXPECT_FALSE(rs.IsFieldNull(&rs.m_RemoteSw));
  rs.Edit();
  rs.SetFieldNull(&rs.m_RemoteSw);
  rs.Update();
  EXPECT_TRUE(db.GetValue("SELECT RemoteSw FROM InputCircuits WHERE CktNo = 20").IsNull());
}

TEST_F(DaoRecordsetTest, EditWritesOnlyChangedColumns) {
  CTestCircuits a(&db), b(&db);
  a.Open();
  b.Open();
  a.Edit();
  b.Edit();
  a.m_Tag = "from a";
  b.m_Code = 99;
  // Both edits began on the same row with the same old values. If b wrote every column, it would
  // put the old Tag back over "from a"; writing Code alone leaves "from a/99".
  a.Update();
  b.Update();
  EXPECT_EQ(db.GetValue("SELECT Tag || '/' || Code FROM InputCircuits WHERE CktNo = 0").AsText(), "from a/99");
  b.Edit();
  b.m_Tag = std::string(256, 'x');
  EXPECT_EQ(DaoErrorOf([&] { b.Update(); }), kDaoErrFieldTooSmall);
  b.CancelUpdate();
  // Cancelling reads the row again, so b now shows the tag written by a and not the refused text.
  EXPECT_EQ(b.m_Tag, "from a");

  // The limit counts characters, not the bytes of their UTF-8 form.
  std::string accented;
  // Each character takes two bytes, so the text is 510 bytes long but has 255 characters, just
  // within the limit. One more "x" makes 256 and is refused.
  for (int i = 0; i < 255; ++i) accented += "\xC3\xA9";  // 255 times e acute
  b.Edit();
  b.m_Tag = accented;
  b.Update();
  EXPECT_EQ(db.GetValue("SELECT length(Tag) FROM InputCircuits WHERE CktNo = 0").AsInt(), 255);
  b.Edit();
  b.m_Tag = accented + "x";
  EXPECT_EQ(DaoErrorOf([&] { b.Update(); }), kDaoErrFieldTooSmall);
  b.CancelUpdate();
}

TEST_F(DaoRecordsetTest, RelationsRefuseOrphans) {
  db.Execute("CREATE TABLE Loops (JobID SMALLINT NOT NULL, LoopNo TINYINT NOT NULL, PRIMARY KEY (JobID, LoopNo));"
             "CREATE TABLE Adders (JobID SMALLINT NOT NULL, LoopNo TINYINT NOT NULL, AdderNo TINYINT NOT NULL,"
             " FOREIGN KEY (JobID, LoopNo) REFERENCES Loops (JobID, LoopNo));"
             "INSERT INTO Loops VALUES (1, 0); INSERT INTO Adders VALUES (1, 0, 0);");
  CDaoRecordset loops(&db);
  loops.Open(dbOpenDynaset, "[Loops]");
  // Adder 0 refers to loop (1, 0), so the parent row cannot be deleted.
  EXPECT_EQ(DaoErrorOf([&] { loops.Delete(); }), kDaoErrRelatedRecords);
  loops.AddNew();
  loops.SetFieldValue("JobID", CDaoVariant(2));
  loops.SetFieldValue("LoopNo", CDaoVariant(0));
  loops.Update();
  CDaoRecordset adders(&db);
  adders.Open(dbOpenDynaset, "[Adders]");
  adders.AddNew();
  // Loops has no row for JobID 3. A missing parent has its own error, distinct from the one for
  // deleting a parent still in use.
  adders.SetFieldValue("JobID", CDaoVariant(3));
  EXPECT_EQ(DaoErrorOf([&] { adders.Update(); }), kDaoErrRelatedRecordRequired);
}

TEST_F(DaoRecordsetTest, CancelUpdateRestoresTheRow) {
  CTestCircuits rs(&db);
  rs.Open();
  rs.MoveNext();
  rs.Edit();
  rs.m_Tag = "dropped";
  rs.CancelUpdate();
  EXPECT_EQ(rs.m_Tag, "Ckt 1");
  rs.AddNew();
  rs.m_CktNo = 77;
  rs.CancelUpdate();
  // Cancelling an add returns to the row that was current before AddNew, here circuit 1, and no
  // row is counted for it.
  EXPECT_EQ(rs.m_CktNo, 1);
  EXPECT_EQ(rs.GetRecordCount(), 10);
}

TEST_F(DaoRecordsetTest, SnapshotIsAReadOnlyCopy) {
  CTestCircuits rs(&db);
  rs.Open(dbOpenSnapshot);
  EXPECT_FALSE(rs.CanUpdate());
  EXPECT_EQ(DaoErrorOf([&] { rs.Edit(); }), kDaoErrReadOnly);
  // The table changes after the snapshot was taken, so the old tag at the next row shows that
  // moves read from the copy.
  db.Execute("UPDATE InputCircuits SET Tag = 'new'");
  rs.MoveNext();
  EXPECT_EQ(rs.m_Tag, "Ckt 1");
  EXPECT_TRUE(rs.FindFirst("CktNo = 8"));
}

TEST_F(DaoRecordsetTest, WholeReadSourcesAreReadOnly) {
  CDaoRecordset rs(&db);
  // A grouped row stands for several table rows, so there is no single row to write to, and the
  // set is read-only although a dynaset was asked for. Loop 0 has four circuits (0, 3, 6, 9);
  // loops 1 and 2 have three each.
  rs.Open(dbOpenDynaset, "SELECT LoopNo, COUNT(*) AS Circuits FROM InputCircuits GROUP BY LoopNo ORDER BY LoopNo");
  EXPECT_FALSE(rs.CanUpdate());
  EXPECT_EQ(rs.GetFieldCount(), 2);
  EXPECT_EQ(rs.GetFieldValue("Circuits").AsInt(), 4);
  EXPECT_TRUE(rs.FindFirst("LoopNo = 2"));
  EXPECT_EQ(rs.GetFieldValue(1).AsInt(), 3);
  // The filter names a column of the result, the count, so it has to apply after the grouping. It
  // keeps loops 1 and 2, and the set's sort replaces the source's ORDER BY, so loop 2 comes first.
  rs.m_strFilter = "Circuits = ?";
  rs.m_filterParams = {CDaoVariant(3)};
  rs.m_strSort = "LoopNo DESC";
  rs.Requery();
  EXPECT_EQ(rs.GetFieldValue("LoopNo").AsInt(), 2);
  rs.MoveNext();
  EXPECT_EQ(rs.GetFieldValue("LoopNo").AsInt(), 1);
  EXPECT_EQ(DaoErrorOf([&] { rs.AddNew(); }), kDaoErrReadOnly);
}

// A set opened again on the same text after its table changed sees the
// table as it is now, and a set of another binding sees its own types.
TEST_F(DaoRecordsetTest, ReopeningAfterASchemaChangeSeesTheNewColumns) {
  {
    // The inner block closes this set before the table is altered.
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, "SELECT * FROM [Jobs]");
    EXPECT_EQ(rs.GetFieldCount(), 3);
    EXPECT_EQ(rs.GetFieldType(2), dbByte);
  }
  db.Execute("ALTER TABLE Jobs ADD COLUMN Notes TEXT DEFAULT 'none'");
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, "SELECT * FROM [Jobs]");
  ASSERT_EQ(rs.GetFieldCount(), 4);
  EXPECT_EQ(rs.GetFieldName(3), "Notes");
  EXPECT_EQ(rs.GetFieldType(3), dbText);
  // The job existed before the column was added; SQLite supplies the column's default for such
  // rows.
  EXPECT_EQ(rs.GetFieldValue("Notes").AsText(), "none");
}

// Sets opened again on the same statement and values inside a transaction
// show every change: this connection's writes and rollbacks, and what other
// connections committed before the transaction.
TEST_F(DaoRecordsetTest, ReopenedSetsShowEveryChange) {
  auto tagOf = [&](int cktNo) {
    CTestCircuits rs(&db);
    rs.m_strFilter = "CktNo = ?";
    rs.m_filterParams = {CDaoVariant(cktNo)};
    rs.Open();
    return rs.IsEOF() ? std::string("<none>") : rs.m_Tag;
  };
  // A second connection with a workspace of its own, so the transactions below do not cover its
  // writes.
  CDaoWorkspace otherSpace;
  CDaoDatabase other{otherSpace};
  other.Open(path);
  other.Execute("UPDATE InputCircuits SET Tag = 'before' WHERE CktNo = 2");
  workspace.BeginTrans();
  EXPECT_EQ(tagOf(2), "before");
  // Asked twice with nothing changed between, so the write that follows meets a statement that has
  // already been read more than once.
  EXPECT_EQ(tagOf(2), "before");
  db.Execute("UPDATE InputCircuits SET Tag = 'mine' WHERE CktNo = 2");
  EXPECT_EQ(tagOf(2), "mine");
  {
    CTestCircuits rs(&db);
    rs.m_strFilter = "CktNo = ?";
    rs.m_filterParams = {CDaoVariant(3)};
    rs.Open();
    rs.Delete();
  }
  EXPECT_EQ(tagOf(3), "<none>");
  workspace.BeginTrans();
  db.Execute("UPDATE InputCircuits SET Tag = 'inner' WHERE CktNo = 2");
  EXPECT_EQ(tagOf(2), "inner");
  // Each rollback undoes one level: the inner one brings back 'mine', the outer one 'before',
  // which the other connection had committed earlier. The outer one also restores circuit 3,
  // deleted through a set.
  workspace.Rollback();
  EXPECT_EQ(tagOf(2), "mine");
  workspace.Rollback();
  EXPECT_EQ(tagOf(2), "before");
  EXPECT_EQ(tagOf(3), "Ckt 3");
  // Between transactions another connection's commit shows.
  workspace.BeginTrans();
  EXPECT_EQ(tagOf(2), "before");
  workspace.CommitTrans();
  other.Execute("UPDATE InputCircuits SET Tag = 'theirs' WHERE CktNo = 2");
  workspace.BeginTrans();
  EXPECT_EQ(tagOf(2), "theirs");
  workspace.CommitTrans();
  EXPECT_EQ(tagOf(2), "theirs");
}

TEST_F(DaoRecordsetTest, ActionQueriesAreNoSourceOfRows) {
  CDaoQueryDef query(&db);
  query.Create("DelLoop", "DELETE FROM InputCircuits WHERE LoopNo = :Loop");
  query.Append();
  // The last statement begins with WITH, so looking at the first keyword is not enough to
  // recognise an action query.
  for (const char* sql : {"DELETE FROM InputCircuits", "UPDATE InputCircuits SET Tag = 'x'",
                          "WITH c AS (SELECT 1) DELETE FROM InputCircuits"}) {
    CDaoRecordset rs(&db);
    EXPECT_EQ(DaoErrorOf([&] { rs.Open(dbOpenDynaset, sql); }), kDaoErrInvalidOperation) << sql;
    EXPECT_FALSE(rs.IsOpen()) << sql;
  }
  CDaoQueryDef stored(&db);
  stored.Open("DelLoop");
  stored.SetParamValue("Loop", CDaoVariant(1));
  CDaoRecordset rs(&db);
  EXPECT_EQ(DaoErrorOf([&] { rs.Open(&stored); }), kDaoErrInvalidOperation);
  // All ten original tags are still there, so none of the refused opens ran its statement.
  EXPECT_EQ(db.GetValue("SELECT count(*) FROM InputCircuits WHERE Tag LIKE 'Ckt %'").AsInt(), 10);
  EXPECT_EQ(stored.Execute(), 3);  // run as what it is, it does its work
}

TEST_F(DaoRecordsetTest, UnboundFieldsByNameAndIndex) {
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, "SELECT * FROM [Jobs]");
  ASSERT_EQ(rs.GetFieldCount(), 3);
  EXPECT_EQ(rs.GetFieldName(1), "Description");
  EXPECT_EQ(rs.GetFieldType(2), dbByte);
  EXPECT_EQ(rs.GetFieldValue("[Description]").AsText(), "First job");
  EXPECT_EQ(rs.GetFieldValue(0).GetType(), CDaoVariant::Short);
  EXPECT_EQ(DaoErrorOf([&] { rs.GetFieldValue("Nope"); }), kDaoErrItemNotFound);
  rs.Edit();
  rs.SetFieldValue("Brand", CDaoVariant(4));
  // A value set during an edit can be read back by name before the Update.
  EXPECT_EQ(rs.GetFieldValue("Brand").AsInt(), 4);
  rs.Update();
  rs.AddNew();
  rs.SetFieldValue("JobID", CDaoVariant(static_cast<int16_t>(9)));
  rs.SetFieldValue(1, CDaoVariant("nine"));
  rs.Update();
  EXPECT_EQ(db.GetValue("SELECT Brand FROM Jobs WHERE JobID = 1").AsInt(), 4);
  // Brand was not set for job 9 and comes out as 0, hence "nine0".
  EXPECT_EQ(db.GetValue("SELECT Description || Brand FROM Jobs WHERE JobID = 9").AsText(), "nine0");

  // A bound set reaches its table's other columns by name as well.
  CTestCircuitTypes joined(&db);
  // The join condition is passed in the filter; it pairs each circuit with its device type. Both
  // tables have a Tag column, so the table name is needed to choose between them.
  joined.m_strFilter = "InputCircuits.DevType = SYSDevTypes.DevType";
  joined.Open();
  EXPECT_EQ(joined.GetFieldValue("Code").AsInt(), 7);
  EXPECT_EQ(joined.GetFieldValue("SYSDevTypes.Tag").AsText(), "Smoke");
  EXPECT_EQ(joined.GetFieldValue("[InputCircuits].[Tag]").AsText(), "Ckt 0");
}

// Positions in an ORDER BY name the columns of the select list, whichever
// form of set reads the source and whatever its sort.
TEST_F(DaoRecordsetTest, PositionsInAnOrderByNameTheSelectedColumns) {
  struct Case {
    int type;
    const char* sql;
    const char* sort;
    std::vector<std::string> rows;  // JobID/VersionNo in the order read
  };
  // The three versions are 1/1, 1/2 and 2/1. These are the two orders expected: both columns
  // descending, and VersionNo before JobID.
  const std::vector<std::string> down = {"2/1", "1/2", "1/1"};
  const std::vector<std::string> byVersion = {"1/1", "2/1", "1/2"};
  // A position counts in the select list, not in the table: the third case lists VersionNo first,
  // so "1, 2" sorts by version and then by job. Where source and set both give an order, the set's
  // sort wins.
  const Case cases[] = {
      {dbOpenDynaset, "SELECT JobID, VersionNo, Description FROM JobVersions ORDER BY 1 DESC, 2 DESC", "", down},
      {dbOpenSnapshot, "SELECT JobID, VersionNo, Description FROM JobVersions ORDER BY 1 DESC, 2 DESC", "", down},
      {dbOpenDynaset, "SELECT [JobVersions].[VersionNo] AS VersionNo, JobID FROM JobVersions ORDER BY 1, 2", "", byVersion},
      {dbOpenDynaset, "SELECT JobID, VersionNo FROM JobVersions", "2, 1", byVersion},
      {dbOpenDynaset, "SELECT JobID, VersionNo FROM JobVersions WHERE JobID > 0 ORDER BY 2, 1", "1 DESC, 2 DESC",
       down},
      // A position that names no single column: SQLite reads the source whole.
      {dbOpenDynaset, "SELECT * FROM JobVersions ORDER BY 1 DESC, 2 DESC", "", down},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sql) + " / " + c.sort);
    CDaoRecordset rs(&db);
    rs.m_strSort = c.sort;
    rs.Open(c.type, c.sql);
    std::vector<std::string> rows;
    for (; !rs.IsEOF(); rs.MoveNext())
      rows.push_back(std::to_string(rs.GetFieldValue("JobID").AsInt()) + "/" +
                     std::to_string(rs.GetFieldValue("VersionNo").AsInt()));
    EXPECT_EQ(rows, c.rows);
  }
  // A position beyond the list is refused, never read in row-id order.
  CDaoRecordset rs(&db);
  // The select list has two columns, so 3 names none of them.
  rs.m_strSort = "3";
  EXPECT_EQ(DaoErrorOf([&] { rs.Open(dbOpenDynaset, "SELECT JobID, VersionNo FROM JobVersions"); }), kDaoErrSyntax);
}

// A compound statement's column takes its declared type from its first
// select: values of a later select's wider column keep their width.
TEST_F(DaoRecordsetTest, AUnionKeepsTheWidthOfEveryValue) {
  // Brand is a byte column and comes first in the union. 400 and -700 do not fit a byte, so they
  // would come out changed if the first column's type were applied to every value.
  db.Execute("UPDATE SYSDevTypes SET DevType = 400 WHERE DevType = 513");
  db.Execute("UPDATE SYSDevTypes SET DevType = -700 WHERE DevType = 258");
  db.Execute("UPDATE Jobs SET Brand = 200 WHERE JobID = 2");
  for (int type : {dbOpenDynaset, dbOpenSnapshot}) {
    SCOPED_TRACE(type);
    CDaoRecordset rs(&db);
    rs.Open(type, "SELECT Brand AS N FROM Jobs UNION ALL SELECT DevType FROM SYSDevTypes ORDER BY 1");
    std::vector<long long> values;
    for (; !rs.IsEOF(); rs.MoveNext()) values.push_back(rs.GetFieldValue("N").AsInt());
    EXPECT_EQ(values, (std::vector<long long>{-700, 0, 200, 257, 400}));
  }
}

TEST_F(DaoRecordsetTest, JoinEditsWriteEachBaseTable) {
  CTestCircuitTypes rs(&db);
  rs.m_strFilter = "InputCircuits.DevType = SYSDevTypes.DevType";
  rs.m_strSort = "[InputCircuits].[CktNo]";
  rs.Open();
  EXPECT_EQ(rs.GetRecordCount(), 10);
  rs.MoveNext();
  EXPECT_EQ(rs.m_TypeTag, "Heat");
  EXPECT_EQ(rs.m_StatusLed, 3);
  EXPECT_TRUE(rs.IsFieldNull(&rs.m_StatusLed) == false);
  rs.MovePrev();
  // Circuit 1 had a value in this field and circuit 0 has none, so the null state has to be set
  // anew at each move.
  EXPECT_TRUE(rs.IsFieldNull(&rs.m_StatusLed));
  rs.Edit();
  rs.m_Tag = "circuit";
  rs.m_TypeTag = "Smoke detector";
  rs.SetFieldValue("Code", CDaoVariant(3));
  // A single Update writes to two tables: the circuit's own columns to InputCircuits and m_TypeTag
  // to the SYSDevTypes row joined to it.
  rs.Update();
  EXPECT_EQ(db.GetValue("SELECT Tag || Code FROM InputCircuits WHERE CktNo = 0").AsText(), "circuit3");
  EXPECT_EQ(db.GetValue("SELECT Tag FROM SYSDevTypes WHERE DevType = 257").AsText(), "Smoke detector");
  // Circuit 2 has the same device type as circuit 0, so it shows the type tag that was just
  // written.
  rs.MoveNext();
  rs.MoveNext();
  EXPECT_EQ(rs.m_TypeTag, "Smoke detector");  // read again at the move
}

TEST_F(DaoRecordsetTest, TableTypeSeeksOnANamedIndex) {
  CTestVersions rs(&db);
  CDaoTableDef def{"JobVersions"};
  // The table type takes a table and not a SELECT; Seek needs one of that table's indexes.
  EXPECT_EQ(DaoErrorOf([&] { rs.Open(dbOpenTable, "SELECT * FROM JobVersions"); }), kDaoErrNotSupported);
  rs.Open(&def);
  EXPECT_EQ(DaoErrorOf([&] { rs.Seek("=", {CDaoVariant(1)}); }), kDaoErrNoCurrentIndex);
  rs.SetCurrentIndex("VersionGUID");
  EXPECT_TRUE(rs.IsFieldNull(&rs.m_VersionGUID));  // nulls first in index order
  EXPECT_TRUE(rs.Seek("=", {CDaoVariant("{guid {11111111-2222-3333-4444-555555555555}}")}));
  EXPECT_EQ(rs.m_JobID, 2);
  EXPECT_EQ(rs.m_VersionGUID.Format(), "{guid {11111111-2222-3333-4444-555555555555}}");
  // A failed Seek leaves the current row where it was, unlike one that succeeds.
  EXPECT_FALSE(rs.Seek("=", {CDaoVariant("{guid {99999999-2222-3333-4444-555555555555}}")}));
  EXPECT_EQ(rs.m_JobID, 2);
  EXPECT_EQ(DaoErrorOf([&] { rs.SetCurrentIndex("Nothing"); }), kDaoErrItemNotFound);
  rs.SetCurrentIndex("PrimaryKey");
  EXPECT_TRUE(rs.Seek(">=", {CDaoVariant(1), CDaoVariant(2)}));
  EXPECT_EQ(rs.m_VersionNo, 2);
  // Only the first column of the two-column key is given. "<" finds the last row before that key,
  // so JobID below 2 gives 1/2 and not 1/1.
  EXPECT_TRUE(rs.Seek("<", {CDaoVariant(2)}));
  EXPECT_EQ(rs.m_JobID, 1);
  EXPECT_EQ(rs.m_VersionNo, 2);
  CTestCircuits dynaset(&db);
  dynaset.Open();
  EXPECT_EQ(DaoErrorOf([&] { dynaset.Seek("=", {CDaoVariant(1)}); }), kDaoErrNotSupported);
}

TEST_F(DaoRecordsetTest, DatesAndGuidsThroughTheirBindings) {
  CTestVersions rs(&db);
  rs.Open();
  EXPECT_EQ(rs.m_CreationDate.Format(), "2024-05-01 10:00:00");
  EXPECT_EQ(rs.m_VersionGUID.bytes[0], 0x67);
  rs.AddNew();
  rs.m_JobID = 2;
  rs.m_VersionNo = 2;
  rs.m_CreationDate = CDaoDateTime(2037, 12, 31, 23, 59, 58);
  // Parse accepts 32 bare hex digits. The stored text is the braced form in capitals, the same
  // form that Seek is given for a GUID.
  rs.m_VersionGUID.Parse("0123456789abcdef0123456789abcdef");
  rs.Update();
  EXPECT_EQ(db.GetValue("SELECT CreationDate || ' ' || VersionGUID FROM JobVersions WHERE JobID = 2 AND VersionNo = 2")
                .AsText(),
            "2037-12-31 23:59:58 {guid {01234567-89AB-CDEF-0123-456789ABCDEF}}");
  ASSERT_TRUE(rs.FindFirst("VersionNo = 2 AND JobID = 2"));
  EXPECT_EQ(rs.m_CreationDate.GetSecond(), 58);
  EXPECT_EQ(rs.GetFieldValue("CreationDate").GetType(), CDaoVariant::Date);
}

TEST_F(DaoRecordsetTest, RollbackIsSeenByOpenSets) {
  CTestCircuits rs(&db);
  rs.Open();
  workspace.BeginTrans();
  rs.Edit();
  rs.m_Tag = "temporary";
  rs.Update();
  EXPECT_EQ(rs.m_Tag, "temporary");
  workspace.Rollback();
  // Move(0) stays on the same row but reads it again, which brings the member back in line with
  // the table after the rollback.
  rs.Move(0);
  EXPECT_EQ(rs.m_Tag, "Ckt 0");
}

}  // namespace
