// The transaction guard on a real SQLite file: commit keeps, every other way
// out of the scope rolls back, and the error that ended the scope is the one
// that propagates.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/dao/DaoWorkspace.h"
#include "tests/platform/dao/DaoTestDb.h"

namespace {

class DaoTransactionTest : public ::testing::Test {
protected:
  void SetUp() override {
    path = dir.File("razodozudezi.mdb");
    DaoMakeTestDb(path);
    db.Open(path);
  }
  long long Jobs() { return db.GetValue("SELECT count(*) FROM Jobs").AsInt(); }
  void AddJob(int id) { db.Execute("INSERT INTO Jobs (JobID, Description) VALUES (?1, 'new')", {CDaoVariant(id)}); }

  CZQTempDir dir;
  std::string path;
  CDaoWorkspace workspace;  // private, so tests do not share transactions
  CDaoDatabase db{workspace};
};

TEST_F(DaoTransactionTest, CommitKeepsTheWorkAndEndsTheLevel) {
  {
    CDaoTransaction trans(db);
    EXPECT_EQ(workspace.GetTransactionDepth(), 1);
    AddJob(10);
    trans.Commit();
    EXPECT_FALSE(trans.IsOpen());
    EXPECT_FALSE(workspace.InTransaction());
  }
  EXPECT_EQ(Jobs(), 3);
}

TEST_F(DaoTransactionTest, LeavingTheScopeWithoutCommitRollsBack) {
  struct Case {
    const char* name;
    bool throws;
  };
  for (const Case& c : {Case{"early return", false}, Case{"exception", true}}) {
    SCOPED_TRACE(c.name);
    auto work = [&] {
      CDaoTransaction trans(workspace);
      AddJob(11);
      if (c.throws) throw std::runtime_error("stop");
    };
    if (c.throws)
      EXPECT_THROW(work(), std::runtime_error);
    else
      work();
    EXPECT_FALSE(workspace.InTransaction());
    EXPECT_EQ(Jobs(), 2);
  }
}

TEST_F(DaoTransactionTest, AnInnerGuardRollsBackOnlyItsOwnLevel) {
  CDaoTransaction outer(db);
  AddJob(10);
  {
    CDaoTransaction inner(db);
    AddJob(11);
  }
  EXPECT_EQ(workspace.GetTransactionDepth(), 1);
  EXPECT_EQ(Jobs(), 3);
  outer.Commit();
  EXPECT_EQ(Jobs(), 3);
}

// Another program holds the file's write lock with a change under way: a
// level that only reads goes on and sees the file as it was, and ends; a
// level that writes waits for the lock and, when the wait runs out, is
// refused before it wrote anything.
TEST_F(DaoTransactionTest, AReadingLevelGoesOnWhileAnotherProgramWrites) {
  CDaoWorkspace otherPrograms;
  CDaoDatabase other{otherPrograms};
  other.Open(path);
  other.Execute("BEGIN IMMEDIATE");
  other.Execute("INSERT INTO Jobs (JobID, Description) VALUES (77, 'other')");
  {
    std::optional<CDaoTransactionOf<CDaoWorkspace>> reading;
    EXPECT_NO_THROW(reading.emplace(workspace, kDaoReadsOnly));
    EXPECT_EQ(Jobs(), 2);
    if (reading) {
      EXPECT_NO_THROW(reading->Commit());
    }
  }
  EXPECT_FALSE(workspace.InTransaction());
  EXPECT_THROW(CDaoTransaction writing(db), CDaoException);
  EXPECT_FALSE(workspace.InTransaction());
  other.Execute("COMMIT");
  EXPECT_EQ(Jobs(), 3);
  {
    CDaoTransaction writing(db);
    AddJob(10);
    writing.Commit();
  }
  EXPECT_EQ(Jobs(), 4);
}

// A rollback that fails while the scope unwinds is traced; the error that
// ended the scope still reaches the caller.
struct SFailingTransactions {
  int begun = 0, committed = 0, rolledBack = 0;
  void BeginTrans() { ++begun; }
  void CommitTrans() { ++committed; }
  void Rollback() {
    ++rolledBack;
    throw CDaoException(kDaoErrNoTransaction, kDaoSrcWorkspace, "rollback refused");
  }
};

TEST(DaoTransactionOf, AFailedRollbackDoesNotReplaceTheScopesError) {
  SFailingTransactions t;
  try {
    CDaoTransactionOf<SFailingTransactions> trans(t);
    throw std::runtime_error("the first error");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the first error");
  }
  EXPECT_EQ(t.begun, 1);
  EXPECT_EQ(t.rolledBack, 1);
  EXPECT_EQ(t.committed, 0);
}

TEST(DaoTransactionOf, ACommittedGuardNeverRollsBack) {
  SFailingTransactions t;
  {
    CDaoTransactionOf<SFailingTransactions> trans(t);
    trans.Commit();
    trans.Commit();
  }
  EXPECT_EQ(t.committed, 1);
  EXPECT_EQ(t.rolledBack, 0);
}

}  // namespace
