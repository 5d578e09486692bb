#include "platform/dao/DaoWorkspace.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"

namespace {
std::string SavepointName(int level) { return "zq_trans_" + std::to_string(level); }
}  // namespace

CDaoWorkspace& CDaoWorkspace::GetDefault() {
  static CDaoWorkspace workspace;
  return workspace;
}

void CDaoWorkspace::AddDatabase(CDaoDatabase* db) {
  if (std::find(m_databases.begin(), m_databases.end(), db) == m_databases.end()) m_databases.push_back(db);
}

void CDaoWorkspace::RemoveDatabase(CDaoDatabase* db) {
  m_databases.erase(std::remove(m_databases.begin(), m_databases.end(), db), m_databases.end());
}

void CDaoWorkspace::BeginTrans() {
  const int level = m_nDepth + 1;
  std::vector<CDaoDatabase*> done;
  try {
    for (CDaoDatabase* db : m_databases) {
      db->Execute("SAVEPOINT " + SavepointName(level));
      db->NoteSavepointSet(level);
      done.push_back(db);
    }
  } catch (const CDaoException& e) {
    for (CDaoDatabase* db : done) {
      try {
        db->Execute("ROLLBACK TO " + SavepointName(level) + "; RELEASE " + SavepointName(level));
      } catch (const CDaoException&) {
      }
      db->NoteSavepointEnded(level, true);
    }
    throw CDaoException(e.m_nError, kDaoSrcWorkspace, e.m_strDescription, e.m_nEngineCode);
  }
  m_nDepth = level;
}

void CDaoWorkspace::CommitTrans() {
  if (m_nDepth == 0)
    throw CDaoException(kDaoErrNoTransaction, kDaoSrcWorkspace, "Commit without a begun transaction");
  const int level = m_nDepth;
  std::optional<CDaoException> failure;
  // Databases that only read end first: a reader of a file that another
  // connection of ours has written would keep that one from committing.
  std::vector<CDaoDatabase*> order = m_databases;
  std::stable_partition(order.begin(), order.end(), [](CDaoDatabase* db) {
    return !db->GetHandle() || sqlite3_txn_state(db->GetHandle(), nullptr) != SQLITE_TXN_WRITE;
  });
  for (CDaoDatabase* db : order) {
    if (db->m_nSavepoints != level) continue;
    try {
      db->Execute("RELEASE " + SavepointName(level));
      db->NoteSavepointEnded(level, false);
    } catch (const CDaoException& e) {
      // The database keeps its savepoint; a rollback can still undo it.
      if (!failure) failure = CDaoException(e.m_nError, kDaoSrcWorkspace, e.m_strDescription, e.m_nEngineCode);
    }
  }
  if (failure) throw *failure;
  m_nDepth = level - 1;
}

void CDaoWorkspace::Rollback() {
  if (m_nDepth == 0)
    throw CDaoException(kDaoErrNoTransaction, kDaoSrcWorkspace, "Rollback without a begun transaction");
  const int level = m_nDepth;
  std::optional<CDaoException> failure;
  for (CDaoDatabase* db : m_databases) {
    if (db->m_nSavepoints != level) continue;
    try {
      db->Execute("ROLLBACK TO " + SavepointName(level) + "; RELEASE " + SavepointName(level));
    } catch (const CDaoException& e) {
      if (!failure) failure = CDaoException(e.m_nError, kDaoSrcWorkspace, e.m_strDescription, e.m_nEngineCode);
    }
    db->NoteSavepointEnded(level, true);
    db->NoteDataChanged();
  }
  m_nDepth = level - 1;
  if (failure) throw *failure;
}
