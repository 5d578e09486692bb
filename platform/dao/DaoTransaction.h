// The transaction guard: one transaction level for the life of the object.
// Commit() keeps the level's changes; a scope left without Commit() (an early
// return, an exception) rolls the level back. A rollback that fails while the
// guard is destroyed is traced, never thrown, so the error that ended the
// scope is the one that propagates.
//
// CDaoTransaction is the guard on a workspace (a savepoint on every open
// database of it). CDaoTransactionOf<T> is the same guard on anything with
// BeginTrans, CommitTrans and Rollback, such as the application object.
#pragma once

#include <exception>

#include "platform/dao/DaoWorkspace.h"

class CDaoDatabase;

// Writes the failed rollback of a guard to the trace.
void DaoTraceRollbackFailure(const char* text) noexcept;

// The tag of a level that only reads (BeginReadTrans: another program's
// write does not keep it waiting); without it the outermost level takes the
// write lock first.
struct SDaoReadsOnly {};
inline constexpr SDaoReadsOnly kDaoReadsOnly{};

template <class Transactions>
class CDaoTransactionOf {
public:
  explicit CDaoTransactionOf(Transactions& transactions) : m_transactions(transactions) {
    m_transactions.BeginTrans();
    m_bOpen = true;
  }
  CDaoTransactionOf(Transactions& transactions, SDaoReadsOnly) : m_transactions(transactions) {
    m_transactions.BeginReadTrans();
    m_bOpen = true;
  }
  ~CDaoTransactionOf() {
    if (!m_bOpen) return;
    try {
      m_transactions.Rollback();
    } catch (const std::exception& e) {
      DaoTraceRollbackFailure(e.what());
    } catch (...) {
      DaoTraceRollbackFailure("unknown error");
    }
  }
  CDaoTransactionOf(const CDaoTransactionOf&) = delete;
  CDaoTransactionOf& operator=(const CDaoTransactionOf&) = delete;

  // Ends the level keeping its changes; a failed commit leaves the level to
  // the rollback of the destructor.
  void Commit() {
    if (!m_bOpen) return;
    m_transactions.CommitTrans();
    m_bOpen = false;
  }
  // Ends the level undoing its changes now (errors are thrown).
  void Rollback() {
    if (!m_bOpen) return;
    m_bOpen = false;
    m_transactions.Rollback();
  }
  bool IsOpen() const { return m_bOpen; }

private:
  Transactions& m_transactions;
  bool m_bOpen = false;
};

class CDaoTransaction : public CDaoTransactionOf<CDaoWorkspace> {
public:
  explicit CDaoTransaction(CDaoWorkspace& workspace);
  // On the workspace of `db`.
  explicit CDaoTransaction(CDaoDatabase& db);
};
