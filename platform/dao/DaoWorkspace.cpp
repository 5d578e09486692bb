#include "platform/dao/DaoWorkspace.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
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
  ForgetWriteLock(db);  // closing the connection ends its transaction
  m_databases.erase(std::remove(m_databases.begin(), m_databases.end(), db), m_databases.end());
}

// The outermost level on a database this connection can write begins by
// taking the file's write lock. There the engine waits for another program
// that holds it, as long as it waits anywhere; a level begun without it that
// reads first and then writes would fail at once instead (the engine does
// not wait for a lock it could deadlock on). A file that two connections of
// this workspace can write is left to the one that writes first.
bool CDaoWorkspace::TakesWriteLock(CDaoDatabase* db, int level) const {
  // A connection set to read only (query_only) would be refused the lock:
  // its transactions read, and a write in them is refused as before.
  const auto writable = [](CDaoDatabase* d) {
    return d->GetHandle() && sqlite3_db_readonly(d->GetHandle(), "main") == 0 &&
           d->GetValue("PRAGMA query_only").AsInt() == 0;
  };
  if (level != 1 || !writable(db)) return false;
  // A record set's change outside every transaction holds the lock already
  // (its own BEGIN IMMEDIATE): a transaction begun inside it goes in it.
  if (!sqlite3_get_autocommit(db->GetHandle())) return false;
  const char* file = sqlite3_db_filename(db->GetHandle(), "main");
  if (!file || !*file) return true;
  for (CDaoDatabase* other : m_databases) {
    if (other == db || !writable(other)) continue;
    const char* otherFile = sqlite3_db_filename(other->GetHandle(), "main");
    if (otherFile && std::strcmp(file, otherFile) == 0) return false;
  }
  return true;
}

bool CDaoWorkspace::HoldsWriteLock(CDaoDatabase* db) const {
  return std::any_of(m_writeLocked.begin(), m_writeLocked.end(), [db](const SWriteLock& l) { return l.db == db; });
}

void CDaoWorkspace::ForgetWriteLock(CDaoDatabase* db) {
  std::erase_if(m_writeLocked, [db](const SWriteLock& l) { return l.db == db; });
}

namespace {
long long SchemaVersion(CDaoDatabase* db) { return db->GetValue("PRAGMA main.schema_version").AsInt(); }
}  // namespace

bool CDaoWorkspace::ChangedUnderWriteLock(CDaoDatabase* db) const {
  for (const SWriteLock& l : m_writeLocked)
    if (l.db == db)
      return !db->GetHandle() || sqlite3_total_changes64(db->GetHandle()) != l.changesAtBegin ||
             SchemaVersion(db) != l.schemaAtBegin;
  return true;
}

void CDaoWorkspace::KeepLevel(CDaoDatabase* db, int level) {
  if (level == 1 && HoldsWriteLock(db)) {
    // A level that changed nothing ends without a commit: the engine would
    // count a commit as a change of the file (and wait for its readers).
    // On failure (another program still reads the file) the transaction and
    // its savepoints stay, and a rollback can still undo them.
    db->Execute(ChangedUnderWriteLock(db) ? "COMMIT" : "ROLLBACK");
    ForgetWriteLock(db);
  } else {
    db->Execute("RELEASE " + SavepointName(level));
  }
}

void CDaoWorkspace::UndoLevel(CDaoDatabase* db, int level) {
  if (level == 1 && HoldsWriteLock(db)) {
    ForgetWriteLock(db);
    db->Execute("ROLLBACK");
  } else {
    db->Execute("ROLLBACK TO " + SavepointName(level) + "; RELEASE " + SavepointName(level));
  }
}

void CDaoWorkspace::BeginTrans() { Begin(true); }

void CDaoWorkspace::BeginReadTrans() { Begin(false); }

void CDaoWorkspace::Begin(bool write) {
  const int level = m_nDepth + 1;
  std::vector<CDaoDatabase*> done;
  try {
    for (CDaoDatabase* db : m_databases) {
      try {
        if (write && TakesWriteLock(db, level)) {
          db->Execute("BEGIN IMMEDIATE");
          m_writeLocked.push_back({db, sqlite3_total_changes64(db->GetHandle()), -1});
          m_writeLocked.back().schemaAtBegin = SchemaVersion(db);
        }
        db->Execute("SAVEPOINT " + SavepointName(level));
      } catch (const CDaoException&) {
        if (HoldsWriteLock(db)) {
          ForgetWriteLock(db);
          try {
            db->Execute("ROLLBACK");
          } catch (const CDaoException&) {
          }
        }
        throw;
      }
      db->NoteSavepointSet(level);
      done.push_back(db);
    }
  } catch (const CDaoException& e) {
    for (CDaoDatabase* db : done) {
      try {
        UndoLevel(db, level);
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
  // Databases that hold the write lock without a change end last: the
  // engine will not end even such a transaction while another connection
  // of ours still reads the file (an attached source).
  std::vector<CDaoDatabase*> order = m_databases;
  std::stable_partition(order.begin(), order.end(), [](CDaoDatabase* db) {
    return !db->GetHandle() || sqlite3_txn_state(db->GetHandle(), nullptr) != SQLITE_TXN_WRITE;
  });
  std::stable_partition(order.begin(), order.end(),
                        [this](CDaoDatabase* db) { return !HoldsWriteLock(db) || ChangedUnderWriteLock(db); });
  for (CDaoDatabase* db : order) {
    if (db->m_nSavepoints != level) continue;
    try {
      KeepLevel(db, level);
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
      UndoLevel(db, level);
    } catch (const CDaoException& e) {
      if (!failure) failure = CDaoException(e.m_nError, kDaoSrcWorkspace, e.m_strDescription, e.m_nEngineCode);
    }
    db->NoteSavepointEnded(level, true);
    db->NoteDataChanged();
  }
  m_nDepth = level - 1;
  if (failure) throw *failure;
}
