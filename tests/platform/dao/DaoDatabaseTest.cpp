/*
 * Checks a database object against real SQLite files: opening, transactions, attaching, schema
 * lists, stored queries, copies and change stamps. Tests work on a freshly made file and hand the
 * workspace to the databases they open, so one BeginTrans, CommitTrans or Rollback reaches them
 * all. Expected failures run inside DaoErrorOf, which turns the thrown error into its code, 0
 * meaning that nothing was thrown. What really reached a file is often checked through a second
 * database object or by looking at the file itself.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoQueryDef.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoWorkspace.h"
#include "tests/platform/dao/DaoTestDb.h"
#include "tests/support/ZQHostileFiles.h"

namespace {

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

long long Count(CDaoDatabase& db, const std::string& sql) { return db.GetValue(sql).AsInt(); }

// GoogleTest builds a new fixture for each test, so the directory, the file and the workspace
// start fresh and no test sees another's rows.
class DaoDatabaseTest : public ::testing::Test {
protected:
  void SetUp() override {
    path = dir.File("razodozudezi.mdb");
    DaoMakeTestDb(path);
  }
  // Declared first and so destroyed last: the workspace, and before it the databases local to a
  // test, are gone when the directory goes.
  CZQTempDir dir;
  std::string path;
  CDaoWorkspace workspace;  // private, so tests do not share transactions
};

TEST_F(DaoDatabaseTest, OpeningAMissingFileFailsAndCreatesNothing) {
  for (bool readOnly : {false, true}) {
    CDaoDatabase db(workspace);
    const std::string missing = dir.File("missing.mdb");
    EXPECT_EQ(DaoErrorOf([&] { db.Open(missing, readOnly); }), kDaoErrFileNotFound);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(Exists(missing));
    // SQLite names its rollback journal after the database, so a failed open could leave this
    // second file behind too.
    EXPECT_FALSE(Exists(missing + "-journal"));
  }
}

TEST_F(DaoDatabaseTest, OpeningSomethingElseFails) {
  const std::string text = dir.File("notes.mdb");
  // The file needs some content, because SQLite takes an empty file for a new, empty database. The
  // temporary stream closes at the end of the statement, so the text is on disk before Open reads
  // it.
  std::ofstream(text) << "this is no database, only some text that is long enough to fill a header";
  CDaoDatabase db(workspace);
  EXPECT_EQ(DaoErrorOf([&] { db.Open(text); }), kDaoErrNotADatabase);
  EXPECT_FALSE(db.IsOpen());
  // A directory gets another code than the text file: it cannot be opened at all, while the text
  // could be read and was found to be no database.
  EXPECT_EQ(DaoErrorOf([&] { db.Open(dir.Path()); }), kDaoErrCannotOpen);
  // A FIFO (which would block the engine for ever) or a device, read-only or not.
  CZQHostileFiles hostile;
  for (const SZQHostileFile& f : hostile.NotRegular())
    for (bool readOnly : {false, true}) {
      EXPECT_EQ(DaoErrorOf([&] { db.Open(f.path, readOnly); }), kDaoErrCannotOpen) << f.name;
      EXPECT_FALSE(db.IsOpen());
    }
}

TEST_F(DaoDatabaseTest, SettingsOfAnOpenDatabase) {
  CDaoDatabase db(workspace);
  db.Open(path);
  EXPECT_EQ(db.GetValue("PRAGMA journal_mode").AsText(), "delete");
  // SQLite keeps this setting per connection and not in the file, so it has to be made at each
  // open; without it the refused insert below would go through.
  EXPECT_EQ(Count(db, "PRAGMA foreign_keys"), 1);
  EXPECT_EQ(Count(db, "PRAGMA trusted_schema"), 0);
  // Double quotes never fall back to text: a misspelt name is an error.
  EXPECT_EQ(DaoErrorOf([&] { db.GetValue("SELECT \"NoSuchColumn\" FROM Jobs"); }), kDaoErrUnknownColumn);
  // Relations hold: a circuit of a missing version is refused.
  EXPECT_EQ(DaoErrorOf([&] { db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo) VALUES (9, 9, 0)"); }),
            kDaoErrRelatedRecordRequired);
}

TEST_F(DaoDatabaseTest, ReadOnlyDatabaseRefusesWrites) {
  struct stat before {};
  stat(path.c_str(), &before);
  CDaoDatabase db(workspace);
  db.Open(path, true);
  EXPECT_TRUE(db.IsReadOnly());
  EXPECT_EQ(Count(db, "SELECT count(*) FROM Jobs"), 2);
  EXPECT_EQ(DaoErrorOf([&] { db.Execute("DELETE FROM Jobs"); }), kDaoErrReadOnly);
  EXPECT_EQ(DaoErrorOf([&] { db.Execute("CREATE TABLE Extra (A INTEGER)"); }), kDaoErrReadOnly);

  // The set has to refuse at Edit, AddNew and Delete themselves, before a caller has filled in a
  // record that could not be saved.
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, "SELECT * FROM [Jobs]");
  EXPECT_FALSE(rs.CanUpdate());
  EXPECT_EQ(DaoErrorOf([&] { rs.Edit(); }), kDaoErrReadOnly);
  EXPECT_EQ(DaoErrorOf([&] { rs.AddNew(); }), kDaoErrReadOnly);
  EXPECT_EQ(DaoErrorOf([&] { rs.Delete(); }), kDaoErrReadOnly);
  // Transactions still work (they only read).
  workspace.BeginTrans();
  workspace.CommitTrans();
  rs.Close();
  db.Close();
  // Opened for writing this time: both jobs are still there, so the refused DELETE left the file
  // alone.
  CDaoDatabase again(workspace);
  again.Open(path);
  EXPECT_EQ(Count(again, "SELECT count(*) FROM Jobs"), 2);
}

TEST_F(DaoDatabaseTest, NestedRollbackUndoesOnlyTheInnerWork) {
  const std::string other = dir.File("config-ref.mdb");
  DaoMakeTestDb(other);
  // Two files under one workspace: each BeginTrans and Rollback below must act on both.
  CDaoDatabase db(workspace), ref(workspace);
  db.Open(path);
  ref.Open(other);

  workspace.BeginTrans();
  db.Execute("INSERT INTO Jobs (JobID, Description) VALUES (10, 'outer')");
  ref.Execute("INSERT INTO Jobs (JobID, Description) VALUES (10, 'outer')");
  workspace.BeginTrans();
  db.Execute("INSERT INTO Jobs (JobID, Description) VALUES (11, 'inner')");
  ref.Execute("DELETE FROM Jobs WHERE JobID = 1");
  EXPECT_EQ(workspace.GetTransactionDepth(), 2);
  // Ends level 2 in both files: job 11 goes from the first and job 1 comes back in the second,
  // while job 10, inserted at level 1, stays.
  workspace.Rollback();
  EXPECT_EQ(Count(db, "SELECT count(*) FROM Jobs WHERE JobID = 11"), 0);
  EXPECT_EQ(Count(ref, "SELECT count(*) FROM Jobs WHERE JobID = 1"), 1);
  EXPECT_EQ(Count(db, "SELECT count(*) FROM Jobs WHERE JobID = 10"), 1);
  workspace.CommitTrans();
  EXPECT_FALSE(workspace.InTransaction());

  // Committed for good: another connection sees the outer work.
  CDaoDatabase check(workspace);
  check.Open(other, true);
  EXPECT_EQ(Count(check, "SELECT count(*) FROM Jobs WHERE JobID = 10"), 1);
}

TEST_F(DaoDatabaseTest, OuterRollbackUndoesEverything) {
  CDaoDatabase db(workspace);
  db.Open(path);
  workspace.BeginTrans();
  db.Execute("INSERT INTO Jobs (JobID) VALUES (20)");
  workspace.BeginTrans();
  db.Execute("INSERT INTO Jobs (JobID) VALUES (21)");
  // This commit only hands job 21 to the outer level, so the rollback below still removes it along
  // with job 20.
  workspace.CommitTrans();
  // A database opened inside the transaction joins it.
  CDaoDatabase late(workspace);
  DaoMakeTestDb(dir.File("late.mdb"));
  late.Open(dir.File("late.mdb"));
  // Removes both jobs of the late file; the count of 2 at the end shows that the rollback reached
  // a database that was not open at BeginTrans.
  late.Execute("DELETE FROM Jobs");
  workspace.Rollback();
  EXPECT_EQ(Count(db, "SELECT count(*) FROM Jobs WHERE JobID >= 20"), 0);
  EXPECT_EQ(Count(late, "SELECT count(*) FROM Jobs"), 2);
}

TEST_F(DaoDatabaseTest, CommitOrRollbackWithoutTransactionFails) {
  // An open database alone must not count as a transaction, hence one is opened before the calls.
  CDaoDatabase db(workspace);
  db.Open(path);
  EXPECT_EQ(DaoErrorOf([&] { workspace.CommitTrans(); }), kDaoErrNoTransaction);
  EXPECT_EQ(DaoErrorOf([&] { workspace.Rollback(); }), kDaoErrNoTransaction);
}

TEST_F(DaoDatabaseTest, SameFileTwiceCommits) {
  // A reader of the file in the same transaction must not keep the writer
  // from committing.
  CDaoDatabase writer(workspace), reader(workspace);
  writer.Open(path);
  reader.Open(path);
  workspace.BeginTrans();
  // This read makes the reader hold SQLite's shared lock. In delete journal mode the writer needs
  // the file to itself to commit, so the reader's part must have ended by then.
  EXPECT_EQ(Count(reader, "SELECT count(*) FROM Jobs"), 2);
  writer.Execute("INSERT INTO Jobs (JobID) VALUES (30)");
  workspace.CommitTrans();
  // The reader sees 2 + 1 = 3 jobs, so it is not left on the state it read inside the transaction.
  EXPECT_EQ(Count(reader, "SELECT count(*) FROM Jobs"), 3);
}

TEST_F(DaoDatabaseTest, AttachTakesTheBoundPath) {
  // The quote would end an SQL literal, and the question mark and percent sign have a meaning in a
  // URI; the name must reach the engine unchanged.
  const std::string odd = dir.File("it's ?odd% name;.mdb");
  DaoMakeTestDb(odd, "INSERT INTO Jobs (JobID, Description) VALUES (7, 'attached');");
  CDaoDatabase db(workspace);
  db.Open(path);
  db.Attach(odd, "src");
  EXPECT_EQ(db.GetValue("SELECT Description FROM src.Jobs WHERE JobID = 7").AsText(), "attached");
  // The main database is open for writing, yet what is attached to it can only be read.
  EXPECT_EQ(DaoErrorOf([&] { db.Execute("DELETE FROM src.Jobs"); }), kDaoErrReadOnly);
  // Frees the name, so that the next attach under it fails for the missing file and not for a name
  // in use.
  db.Detach("src");

  EXPECT_EQ(DaoErrorOf([&] { db.Attach(dir.File("none.mdb"), "src"); }), kDaoErrFileNotFound);
  EXPECT_FALSE(Exists(dir.File("none.mdb")));
  // A schema name is spliced into SQL more easily than a value, so one that is no plain name is
  // refused as an argument.
  EXPECT_EQ(DaoErrorOf([&] { db.Attach(odd, "x; DROP TABLE Jobs"); }), kDaoErrInvalidArgument);
  workspace.BeginTrans();
  // File and name are the ones that worked above, so the open transaction is the reason for the
  // refusal.
  EXPECT_EQ(DaoErrorOf([&] { db.Attach(odd, "src"); }), kDaoErrInvalidOperation);
  workspace.Rollback();
}

// Two files attached one after the other under one name can share their
// schema version; each must show its own columns.
TEST_F(DaoDatabaseTest, AttachedFilesShowTheirOwnColumns) {
  // Goes straight to SQLite so that each file gets exactly one schema change, which leaves both
  // with the same schema version. An ASSERT that fails in here leaves the lambda, not the test.
  auto make = [&](const std::string& file, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  };
  make(dir.File("a.mdb"), "CREATE TABLE T (A INTEGER, B INTEGER)");
  make(dir.File("b.mdb"), "CREATE TABLE T (A INTEGER, C INTEGER)");
  CDaoDatabase db(workspace);
  db.Open(path);
  // Uses the same schema and table name for both files: column data remembered by name and version
  // alone would show "A B " for the second file as well.
  auto columnsOf = [&](const std::string& file) {
    db.Attach(file, "src");
    std::string names;
    for (const auto& c : db.GetTableMeta("src", "T")->columns) names += c.name + " ";
    db.Detach("src");
    return names;
  };
  EXPECT_EQ(columnsOf(dir.File("a.mdb")), "A B ");
  EXPECT_EQ(columnsOf(dir.File("b.mdb")), "A C ");
}

TEST_F(DaoDatabaseTest, SchemaInformation) {
  CDaoDatabase db(workspace);
  db.Open(path);
  db.CreateQueryDef("DelOrphanAdvProp", "DELETE FROM SYSDevTypes WHERE DevType = 0");
  // The table of stored queries is no table definition.
  EXPECT_EQ(db.GetTableDefCount(), 5);
  const CDaoTableDefInfo info = db.GetTableDefInfo("JobVersions");
  EXPECT_EQ(info.m_strName, "JobVersions");
  EXPECT_EQ(info.m_nFieldCount, 5);
  EXPECT_EQ(info.m_nIndexCount, 2);
  EXPECT_EQ(info.m_lRecordCount, 3);
  EXPECT_EQ(db.GetTableDefInfo(0).m_strName, "Jobs");
  EXPECT_EQ(DaoErrorOf([&] { db.GetTableDefInfo("Nothing"); }), kDaoErrUnknownTable);

  const auto fields = db.GetFieldInfo("InputCircuits");
  // The cases below index up to 8, so a wrong size must stop the test here.
  ASSERT_EQ(fields.size(), 9u);
  struct Case { size_t index; const char* name; int type; bool required; const char* def; };
  // Defaults are expected as the SQL text of the table definition, so Silenceable gives TRUE and
  // not 1.
  const Case cases[] = {{0, "JobID", dbInteger, true, ""},      {3, "LoopNo", dbByte, true, "0"},
                        {5, "Tag", dbText, true, "''"},         {6, "Silenceable", dbBoolean, true, "TRUE"},
                        {8, "RemoteSw", dbByte, false, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(fields[c.index].m_strName, c.name);
    EXPECT_EQ(fields[c.index].m_nType, c.type) << c.name;
    EXPECT_EQ(fields[c.index].m_bRequired, c.required) << c.name;
    EXPECT_EQ(fields[c.index].m_strDefaultValue, c.def) << c.name;
  }
  EXPECT_EQ(db.GetFieldInfo("JobVersions")[2].m_nType, dbDate);

  const auto indexes = db.GetIndexInfo("JobVersions");
  ASSERT_EQ(indexes.size(), 2u);
  EXPECT_EQ(indexes[0].m_strName, "PrimaryKey");
  EXPECT_EQ(indexes[0].m_fields, (std::vector<std::string>{"JobID", "VersionNo"}));
  EXPECT_EQ(indexes[1].m_strName, "VersionGUID");
  // SQLite builds no index for an INTEGER PRIMARY KEY, so this entry cannot come from its index
  // list.
  EXPECT_EQ(db.GetIndexInfo("Jobs")[0].m_strName, "PrimaryKey");  // a row-id key counts too

  const auto relations = db.GetRelations();
  ASSERT_EQ(relations.size(), 2u);
  EXPECT_EQ(db.GetRelationCount(), 2);
  EXPECT_EQ(relations[0].m_strTable, "Jobs");
  EXPECT_EQ(relations[0].m_strForeignTable, "JobVersions");
  EXPECT_TRUE(relations[0].m_bCascadeDelete);
  EXPECT_TRUE(relations[0].m_bCascadeUpdate);
  // A relation over two fields keeps them in key order, with VersionNo second.
  EXPECT_EQ(relations[1].m_fields.size(), 2u);
  EXPECT_EQ(relations[1].m_fields[1].first, "VersionNo");
}

TEST_F(DaoDatabaseTest, StoredQueriesWithNamedParameters) {
  CDaoDatabase db(workspace);
  db.Open(path);
  db.Execute(DaoCircuitRows(6));
  EXPECT_EQ(db.GetQueryDefCount(), 0);

  CDaoQueryDef missing(&db);
  EXPECT_EQ(DaoErrorOf([&] { missing.Open("DelOrphanAdvProp"); }), kDaoErrItemNotFound);

  CDaoQueryDef create(&db);
  // Stored in two steps, Create and then Append; the next query takes the one-call way, and both
  // count.
  create.Create("IptNotCorr",
                "SELECT JobID, VersionNo, CktNo, LoopNo FROM InputCircuits WHERE JobID = :JobNum AND Tag <> 'Ckt 1' "
                "ORDER BY CktNo DESC");
  create.Append();
  db.CreateQueryDef("DelOrphanAdvProp", "DELETE FROM InputCircuits WHERE JobID = :JobNum AND LoopNo = 2");
  EXPECT_EQ(db.GetQueryDefCount(), 2);
  // Query names are matched without regard to case.
  EXPECT_TRUE(db.HasQueryDef("iptnotcorr"));

  CDaoQueryDef query(&db);
  query.Open("IptNotCorr");
  EXPECT_EQ(query.GetParameterNames(), (std::vector<std::string>{"JobNum"}));
  EXPECT_EQ(DaoErrorOf([&] { query.SetParamValue("Other", 1); }), kDaoErrItemNotFound);
  CDaoRecordset rs(&db);
  // An unset parameter is an error; bound as null it would quietly give an empty set.
  EXPECT_EQ(DaoErrorOf([&] { rs.Open(&query, dbOpenSnapshot); }), kDaoErrUnknownColumn);  // JobNum not set
  query.SetParamValue("JobNum", 1);
  rs.Open(&query, dbOpenSnapshot);
  std::vector<int> ckts;
  for (; !rs.IsEOF(); rs.MoveNext()) ckts.push_back(static_cast<int>(rs.GetFieldValue("CktNo").AsInt()));
  // Circuits 0 to 5 of job 1, backwards, without number 1, whose tag the query leaves out.
  EXPECT_EQ(ckts, (std::vector<int>{5, 4, 3, 2, 0}));
  // The value is changed on the set, not on the query object, and Requery runs with it. Job 2 has
  // no circuits, so the set is at both ends at once.
  rs.SetParamValue("JobNum", 2);
  rs.Requery();
  EXPECT_TRUE(rs.IsEOF() && rs.IsBOF());

  CDaoQueryDef action(&db);
  action.Open("DelOrphanAdvProp");
  action.SetParamValue("JobNum", 1);
  // Loop numbers repeat 0, 1, 2, so circuits 2 and 5 have loop 2: two rows go and 6 - 2 = 4
  // remain.
  EXPECT_EQ(action.Execute(), 2);
  EXPECT_EQ(Count(db, "SELECT count(*) FROM InputCircuits"), 4);
}

TEST_F(DaoDatabaseTest, CompactAndCopyWriteNewFilesOnly) {
  CDaoDatabase db(workspace);
  db.Open(path);
  db.Execute(DaoCircuitRows(20));
  for (const bool compact : {true, false}) {
    const std::string target = dir.File(compact ? "compact.mdb" : "copy.mdb");
    if (compact) db.CompactTo(target);
    else db.CopyTo(target);
    CDaoDatabase copy(workspace);
    copy.Open(target);
    EXPECT_EQ(Count(copy, "SELECT count(*) FROM InputCircuits"), 20);
    EXPECT_EQ(copy.GetValue("PRAGMA journal_mode").AsText(), "delete");
    copy.Close();
    const auto size = std::filesystem::file_size(target);
    // The target exists by now, so the same call must refuse it, and the unchanged size shows that
    // it was not begun anew.
    EXPECT_EQ(DaoErrorOf([&] { compact ? db.CompactTo(target) : db.CopyTo(target); }), kDaoErrDatabaseExists);
    EXPECT_EQ(std::filesystem::file_size(target), size);
  }
}

// A relative path that begins with "file:" names a file, never a URI whose
// options would pick another file (one that may already exist).
TEST_F(DaoDatabaseTest, PathsThatLookLikeURIsAreFileNames) {
  // The current directory belongs to the whole process, so it is put back at the end, before the
  // fixture removes the directory.
  const std::string cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  CDaoDatabase db(workspace);
  db.Open("razodozudezi.mdb");
  // Read as a URI, "file:other.mdb" would mean this file; the copies must land beside it.
  std::ofstream("other.mdb") << "keep me";
  EXPECT_EQ(DaoErrorOf([&] { db.CopyTo("file:other.mdb"); }), 0);
  EXPECT_EQ(DaoErrorOf([&] { db.CompactTo("file:other.mdb?mode=rwc&x=1"); }), 0);
  std::ifstream kept("other.mdb");
  std::string text;
  std::getline(kept, text);
  EXPECT_EQ(text, "keep me");
  for (const char* name : {"file:other.mdb", "file:other.mdb?mode=rwc&x=1"}) {
    CDaoDatabase copy(workspace);
    // Open has to follow the same rule as the copies: taken as a URI, the name would lead to the
    // text file, which is no database.
    copy.Open(name, true);
    EXPECT_EQ(Count(copy, "SELECT count(*) FROM Jobs"), 2) << name;
  }
  std::filesystem::current_path(cwd);
}

TEST_F(DaoDatabaseTest, ClosingTheDatabaseClosesItsRecordSets) {
  CDaoDatabase db(workspace);
  db.Open(path);
  CDaoRecordset rs(&db);
  rs.Open(dbOpenDynaset, "[Jobs]");
  EXPECT_EQ(db.GetOpenRecordsetCount(), 1);
  db.Close();
  EXPECT_FALSE(rs.IsOpen());
  EXPECT_EQ(DaoErrorOf([&] { rs.MoveNext(); }), kDaoErrObjectClosed);
  EXPECT_EQ(DaoErrorOf([&] { rs.Open(dbOpenDynaset, "[Jobs]"); }), kDaoErrObjectClosed);
  // The set object outlives the close and works again once its database is open, without being
  // built anew.
  db.Open(path);
  rs.Open(dbOpenDynaset, "[Jobs]");
  EXPECT_EQ(rs.GetRecordCount(), 2);
}

// What was read under a data stamp is taken again while the stamp is the
// same: a close and open of the database must never give a stamp seen before,
// however many writes follow.
TEST_F(DaoDatabaseTest, DataStampNeverComesBackAfterTheDatabaseIsOpenedAgain) {
  CDaoDatabase db(workspace);
  db.Open(path);
  std::vector<uint64_t> seen{db.GetDataStamp()};
  const auto write = [&](int times) {
    for (int i = 0; i < times; ++i) {
      // Writes the value already there: the stamp has to move for the write, even if no content
      // differs.
      db.Execute("UPDATE Jobs SET Description = Description WHERE JobID = 1");
      seen.push_back(db.GetDataStamp());
    }
  };
  write(3);
  for (int round = 0; round < 2; ++round) {
    db.Close();
    db.Open(path);
    seen.push_back(db.GetDataStamp());
    // Four writes against three before the first close: a counter starting over at each open would
    // run into stamps already seen.
    write(4);
  }
  // Strictly rising neighbours mean that no stamp occurs twice among all 1 + 3 + 2 * (1 + 4) = 14.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]) << "stamp " << i;
}

}  // namespace
