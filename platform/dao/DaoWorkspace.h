// The workspace: the databases of the process and their transactions.
// Transactions nest; each level is a savepoint on every open database.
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
  std::vector<CDaoDatabase*> m_databases;
  int m_nDepth = 0;
};
