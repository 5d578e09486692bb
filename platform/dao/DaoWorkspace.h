// The workspace: the databases of the process and their transactions.
// Transactions nest; each level is a savepoint on every open database, and
// the outermost one first takes the write lock of each database that can be
// written (waiting for another program's lock as the engine does).
#pragma once

#include <vector>

class CDaoDatabase;

class CDaoWorkspace {
public:
  CDaoWorkspace() = default;
  ~CDaoWorkspace() = default;
  CDaoWorkspace(const CDaoWorkspace&) = delete;
  CDaoWorkspace& operator=(const CDaoWorkspace&) = delete;

  // The workspace of the process, on which every database opens unless told otherwise.
  static CDaoWorkspace& GetDefault();

  // Begins a transaction level on every open database.
  void BeginTrans();
  // Begins a level that only reads: as the outermost level it does not take
  // the write lock, so that another program writing to the file keeps no
  // read from going on (the read sees the file as it was when it began).
  // A write inside it is refused at once while another program holds the
  // write lock: a command that writes begins its own level with BeginTrans.
  void BeginReadTrans();
  // Ends the innermost level keeping its changes (they become final with the
  // outermost level). 3034 without a begun transaction.
  void CommitTrans();
  // Undoes the innermost level's changes on every database. 3034 without a
  // begun transaction.
  void Rollback();
  int GetTransactionDepth() const { return m_nDepth; }
  bool InTransaction() const { return m_nDepth > 0; }

  // Databases register while open.
  void AddDatabase(CDaoDatabase* db);
  void RemoveDatabase(CDaoDatabase* db);
  int GetDatabaseCount() const { return static_cast<int>(m_databases.size()); }

private:
  void Begin(bool write);
  bool TakesWriteLock(CDaoDatabase* db, int level) const;
  bool HoldsWriteLock(CDaoDatabase* db) const;
  void ForgetWriteLock(CDaoDatabase* db);
  // Whether rows or the schema of the database changed since it took the
  // write lock.
  bool ChangedUnderWriteLock(CDaoDatabase* db) const;
  // Ends a level on one database, keeping or undoing its changes.
  void KeepLevel(CDaoDatabase* db, int level);
  void UndoLevel(CDaoDatabase* db, int level);

  std::vector<CDaoDatabase*> m_databases;
  // The databases that began the outermost level by taking the write lock,
  // with the engine's count of changed rows and the schema's version then.
  struct SWriteLock {
    CDaoDatabase* db;
    long long changesAtBegin;
    long long schemaAtBegin;
  };
  std::vector<SWriteLock> m_writeLocked;
  int m_nDepth = 0;
};
