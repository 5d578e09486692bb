/*
 * Wraps one SQLite connection: opening and configuring it, running SQL, describing its tables,
 * keeping named queries and copying the file. Beside that it keeps notes by which open record sets
 * can tell that a row was deleted or got another key. SQLite's hooks, set in Configure, write
 * these notes during a statement and stamp them from one rising counter, m_nDeleteSeq; the
 * savepoint methods use the stamps to take back what a rollback undid. Key changes are noted only
 * for tables whose description GetTableMeta has already read. Close ends the record sets first,
 * then the cached statements, then the connection.
 */
#include "platform/dao/DaoDatabase.h"

// The connection follows its own key changes through the pre-update hook.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <utility>

#include "core/ZQError.h"
#include "core/ZQInputFile.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/internal/DaoStatement.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/dao/internal/DaoKeyPack.h"

namespace {

// Whether any statement of an SQL script would write (transaction control,
// ATTACH and DETACH do not count). A script that does not compile writes
// nothing: running it fails as it would.
bool WritesAny(sqlite3* db, const std::string& sql) {
  // Statements are compiled one at a time but not run, and the first writer ends the scan: "SELECT
  // 1; DELETE FROM t" gives true at the second.
  const char* tail = sql.c_str();
  while (tail && *tail) {
    sqlite3_stmt* stmt = nullptr;
    const char* next = nullptr;
    if (sqlite3_prepare_v2(db, tail, -1, &stmt, &next) != SQLITE_OK) return false;
    // A stretch of blanks or comments compiles to no statement at all, hence the null test.
    const bool writes = stmt && !sqlite3_stmt_readonly(stmt);
    sqlite3_finalize(stmt);
    if (writes) return true;
    tail = next;
  }
  return false;
}

}  // namespace

namespace {

std::string Lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which a plain char above 127 can
  // be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsPlainSchemaName(const std::string& name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  // SQLite reserves these two names for the opened file and the temporary tables.
  return !DaoEqualNoCase(name, "main") && !DaoEqualNoCase(name, "temp");
}

// A file URI for a path, every character but the unreserved ones escaped.
std::string FileUri(const std::string& path, bool readOnly) {
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      // A space becomes %20 and a question mark %3F, so nothing in the path can begin the URI's
      // options.
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  // Mode rw opens an existing file only; unlike rwc it does not create one.
  uri += readOnly ? "?mode=ro" : "?mode=rw";
  return uri;
}

// The name under which SQLite opens `path` as a plain file: SQLite reads a
// name that begins with "file:" as a URI (with options after '?'), so such a
// relative path is given with "./" before it.
std::string PlainFileName(const std::string& path) {
  // Searching back from position 0 tests the start alone: "file:a.db" becomes "./file:a.db", while
  // "x/file:a" stays.
  return path.rfind("file:", 0) == 0 ? "./" + path : path;
}

bool PathExists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is gone still counts as existing and is
  // not written through.
  return lstat(path.c_str(), &st) == 0;
}

// A constant DEFAULT expression as a value; false for anything else.
bool ParseDefault(std::string text, int type, CDaoVariant& value) {
  while (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  // The outer brackets are gone by now: "((0))" has become "0", and "()" is empty.
  if (text.empty()) return false;
  if (DaoEqualNoCase(text, "NULL")) {
    value = CDaoVariant();
    return true;
  }
  CDaoVariant raw;
  if (DaoEqualNoCase(text, "TRUE")) raw = CDaoVariant(1);
  else if (DaoEqualNoCase(text, "FALSE")) raw = CDaoVariant(0);
  else if (text.front() == '\'' && text.back() == '\'' && text.size() >= 2) {
    std::string s;
    // Runs between the outer quotes and skips the second of each doubled pair, so 'it''s' gives
    // it's.
    for (size_t i = 1; i + 1 < text.size(); ++i) {
      s += text[i];
      if (text[i] == '\'' && text[i + 1] == '\'') ++i;
    }
    raw = CDaoVariant(s);
  } else {
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    // The whole text must be a number; CURRENT_TIMESTAMP or "1+2" leaves a rest and is not taken
    // as a constant.
    if (!end || *end) return false;
    // Whole numbers are read again as 64-bit integers, since a double loses digits above 2^53.
    if (text.find_first_of(".eE") == std::string::npos) raw = CDaoVariant(std::strtoll(text.c_str(), nullptr, 10));
    else raw = CDaoVariant(d);
  }
  // The value takes the column's type, not that of the literal: DEFAULT 1 on a dbBoolean column
  // becomes a boolean.
  switch (type) {
    case dbBoolean: value = CDaoVariant(raw.AsBool()); break;
    case dbByte: value = CDaoVariant(static_cast<uint8_t>(raw.AsInt())); break;
    case dbInteger: value = CDaoVariant(static_cast<int16_t>(raw.AsInt())); break;
    case dbLong: value = CDaoVariant(raw.AsInt()); break;
    case dbDouble: value = CDaoVariant(raw.AsDouble()); break;
    case dbDate: value = CDaoVariant(raw.AsDate()); break;
    case dbText:
    case dbGUID: value = CDaoVariant(raw.AsText()); break;
    default: value = raw; break;
  }
  return true;
}

}  // namespace

const SDaoTableMeta::Column* SDaoTableMeta::Find(const std::string& name) const {
  for (const auto& c : columns)
    if (DaoEqualNoCase(c.name, name)) return &c;
  return nullptr;
}

CDaoDatabase::CDaoDatabase() : CDaoDatabase(CDaoWorkspace::GetDefault()) {}

CDaoDatabase::CDaoDatabase(CDaoWorkspace& workspace) : m_pWorkspace(&workspace) {}

CDaoDatabase::~CDaoDatabase() { Close(); }

void CDaoDatabase::ThrowEngine(int rc, const std::string& context) const {
  throw DaoEngineError(m_db, rc, kDaoSrcDatabase, context);
}

void CDaoDatabase::CheckOpen(const char* source) const {
  if (!m_db) throw CDaoException(kDaoErrObjectClosed, source, "The database is not open");
}

void CDaoDatabase::Open(const std::string& path, bool readOnly) {
  // Any earlier connection goes first, even when the checks below then refuse the new path.
  Close();
  struct stat st;
  // Checked ahead of SQLite so that a missing file is told apart from one that cannot be reached.
  if (stat(path.c_str(), &st) != 0) {
    const int err = errno;
    if (err == ENOENT || err == ENOTDIR)
      throw CDaoException(kDaoErrFileNotFound, kDaoSrcDatabase, "Could not find file '" + path + "'");
    throw CDaoException(kDaoErrCannotOpen, kDaoSrcDatabase,
                        "Cannot open file '" + path + "': " + std::strerror(err));
  }
  if (S_ISDIR(st.st_mode))
    throw CDaoException(kDaoErrCannotOpen, kDaoSrcDatabase, "Cannot open '" + path + "': it is a folder");
  // A FIFO would block the engine for ever, a device feed it without end.
  try {
    ZQCheckRegularFile(path);
  } catch (const CZQError& e) {
    throw CDaoException(kDaoErrCannotOpen, kDaoSrcDatabase, "Cannot open '" + path + "': " + e.GetInfo());
  }

  const std::string name = PlainFileName(path);
  // NOMUTEX leaves out SQLite's own locking, so two threads must not use this connection at once.
  // The URI flag is what lets Attach pass a file URI, and without the CREATE flag a file that
  // vanishes after the checks is not made anew.
  const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX |
                    SQLITE_OPEN_URI | SQLITE_OPEN_PRIVATECACHE;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The exception is built before the handle is closed because the error text belongs to the
    // handle.
    CDaoException e = DaoEngineError(db, rc, kDaoSrcDatabase, path);
    sqlite3_close_v2(db);
    throw e;
  }
  m_db = db;
  m_strPath = path;
  m_bReadOnly = readOnly;
  // Counted over all databases of the process, so that marks from two different opens never look
  // equal.
  static std::atomic<uint64_t> serials{0};
  m_nOpenSerial = ++serials;
  m_pCache = std::make_unique<CDaoStatementCache>(m_db);
  try {
    // Configure runs SQL through this object, so m_db has to be set before it.
    Configure();
  } catch (const CDaoException&) {
    // The database has not joined the workspace yet at this point, so RemoveDatabase is then
    // called for one that was never added.
    Close();
    throw;
  }
  m_pWorkspace->AddDatabase(this);
  // A database opened inside a transaction joins every level of it.
  const int depth = m_pWorkspace->GetTransactionDepth();
  // With a depth of 2 this sets zq_trans_1 and then zq_trans_2, noting each as if it had been
  // there when its level began.
  for (int level = 1; level <= depth; ++level) {
    Execute("SAVEPOINT zq_trans_" + std::to_string(level));
    NoteSavepointSet(level);
  }
}

void CDaoDatabase::Configure() {
  // Result codes now carry detail in their upper bits; the basic code is the low byte.
  sqlite3_extended_result_codes(m_db, 1);
  int ignored = 0;
  // Defensive mode refuses SQL that could damage the file, such as direct writes to the schema
  // table. With the schema untrusted, views and triggers cannot call functions that are not marked
  // harmless.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, &ignored);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &ignored);
  // Without this a misspelled column in double quotes would quietly be read as a string; now it is
  // an error.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, &ignored);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, &ignored);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &ignored);
  // SQLite may leave foreign keys unenforced by default, and cascades would then do nothing.
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_FKEY, 1, &ignored);
  // A locked file is tried again for up to two seconds before the statement fails as busy.
  sqlite3_busy_timeout(m_db, 2000);
  // A connection holds one callback of each kind, so setting another elsewhere would silently stop
  // the notes about rows and keys.
  sqlite3_update_hook(m_db, &CDaoDatabase::OnRowChange, this);
  sqlite3_preupdate_hook(m_db, &CDaoDatabase::OnKeyChange, this);
  sqlite3_commit_hook(m_db, &CDaoDatabase::OnCommit, this);
  sqlite3_rollback_hook(m_db, &CDaoDatabase::OnRollback, this);
  // Reading the schema proves that the file is a database.
  GetValue("SELECT count(*) FROM sqlite_master");
  if (!m_bReadOnly) {
    GetValue("PRAGMA journal_mode=DELETE");
  } else {
    // Covers attached files too, so nothing can be written through this connection even when
    // Attach is asked for a writable one.
    Execute("PRAGMA query_only=1");
  }
}

void CDaoDatabase::Close() {
  if (!m_db) return;
  // Close the record sets first: they hold prepared statements.
  while (!m_openSets.empty()) {
    CDaoRecordset* rs = *m_openSets.begin();
    // Errors are dropped so that one failing set does not stop the others, nor let an exception
    // out of the destructor.
    try {
      rs->Close();
    } catch (...) {
    }
    m_openSets.erase(rs);  // in case its Close was overridden without calling the base
  }
  m_pWorkspace->RemoveDatabase(this);
  m_meta.clear();
  // Cached statements must go before the handle: sqlite3_close_v2 keeps a connection alive while a
  // statement of it is left.
  m_pCache.reset();
  // The callbacks hold a pointer to this object, so they are taken off before the handle is given
  // up.
  sqlite3_update_hook(m_db, nullptr, nullptr);
  sqlite3_preupdate_hook(m_db, nullptr, nullptr);
  sqlite3_commit_hook(m_db, nullptr, nullptr);
  sqlite3_rollback_hook(m_db, nullptr, nullptr);
  // The count of changes starts again at the next open: the stamp keeps
  // growing from where it stood.
  m_nDataGen += static_cast<uint64_t>(sqlite3_total_changes64(m_db));
  sqlite3_close_v2(m_db);  // an open transaction is rolled back
  m_db = nullptr;
  m_nSavepoints = 0;
  m_nTransaction = 0;
  m_savepointDeleteSeq.clear();
  // m_nDeleteSeq itself is not reset, so stamps from before the close are never handed out again.
  m_deletedRows.clear();
  m_keyChanges.clear();
  m_keyColumns.clear();
  m_bReadOnly = false;
  // One step more, so that the stamp moves even when no row changed: 5 with 12 changes becomes 17,
  // then 18.
  ++m_nDataGen;
  // The next connection's versions are its own: the count goes on from here.
  m_bOtherCounted = false;
  ++m_nOtherCommits;
}

void CDaoDatabase::RemoveRecordset(CDaoRecordset* rs) {
  m_openSets.erase(rs);
  if (m_openSets.empty()) {  // no set left that could hold those rows
    m_deletedRows.clear();
    m_keyChanges.clear();
  }
}

std::string CDaoDatabase::TableKey(const std::string& schema, const std::string& table) {
  // An empty schema and "Main" both give the key "main.orders" for the table Orders; the notes are
  // filed and looked up by this form.
  return Lower(schema.empty() ? std::string("main") : schema) + "." + Lower(table);
}

void CDaoDatabase::OnRowChange(void* self, int op, const char* schema, const char* table, long long rowid) {
  auto* db = static_cast<CDaoDatabase*>(self);
  // SQLite calls this in the middle of a statement, so it must not use the connection. With no set
  // open there is nobody to tell, and nothing is noted.
  if (op != SQLITE_DELETE || db->m_openSets.empty() || !schema || !table) return;
  // A row number can be used again after a delete, so each row keeps a list of stamps, in rising
  // order.
  db->m_deletedRows[TableKey(schema, table)][rowid].push_back(++db->m_nDeleteSeq);
}

bool CDaoDatabase::WasDeletedSince(const std::string& tableKey, long long rowid, uint64_t seq) const {
  if (m_deletedRows.empty()) return false;
  const auto table = m_deletedRows.find(tableKey);
  if (table == m_deletedRows.end()) return false;
  const auto row = table->second.find(rowid);
  // The last stamp is the highest and decides alone: with deletes at 4 and 9, a caller at 6 gets
  // true and one at 9 gets false.
  return row != table->second.end() && !row->second.empty() && row->second.back() > seq;
}

void CDaoDatabase::OnKeyChange(void* self, sqlite3* handle, int op, const char* schema, const char* table, long long,
                               long long) {
  auto* db = static_cast<CDaoDatabase*>(self);
  // Only an update can give an existing row another key; deletes are noted by OnRowChange.
  if (op != SQLITE_UPDATE || db->m_openSets.empty() || !schema || !table || db->m_keyColumns.empty()) return;
  const std::string tableKey = TableKey(schema, table);
  const auto columns = db->m_keyColumns.find(tableKey);
  if (columns == db->m_keyColumns.end()) return;
  // Packs a value with a mark of its type, so that the number 1 and the text "1" differ.
  // FollowKeyChanges compares whole strings, so the keys given to it must be packed by the same
  // functions in the same column order.
  auto pack = [](std::string& out, sqlite3_value* v) {
    switch (v ? sqlite3_value_type(v) : SQLITE_NULL) {
      case SQLITE_INTEGER: DaoPackInt(out, sqlite3_value_int64(v)); break;
      case SQLITE_FLOAT: DaoPackReal(out, sqlite3_value_double(v)); break;
      case SQLITE_NULL: DaoPackNull(out); break;
      default:
        DaoPackText(out, sqlite3_value_type(v) == SQLITE_BLOB ? 'b' : 't', static_cast<const char*>(sqlite3_value_blob(v)),
                    sqlite3_value_bytes(v));
        break;
    }
  };
  SKeyChange change;
  // The old and new values can be read only during this callback, so they are packed here rather
  // than kept as pointers.
  const int count = sqlite3_preupdate_count(handle);
  for (const int c : columns->second) {
    sqlite3_value* before = nullptr;
    sqlite3_value* after = nullptr;
    // A position past the row's columns means the noted key columns do not fit the table. The
    // half-packed key is then useless, so the change is marked as doubtful instead of being
    // dropped.
    if (c >= count || sqlite3_preupdate_old(handle, c, &before) != SQLITE_OK ||
        sqlite3_preupdate_new(handle, c, &after) != SQLITE_OK) {
      change.doubt = true;
      break;
    }
    pack(change.from, before);
    pack(change.to, after);
  }
  // Most updates leave the key alone and need no note.
  if (!change.doubt && change.from == change.to) return;
  // Drawn from the same counter as deletes, so one number marks a point in time for both.
  change.seq = ++db->m_nDeleteSeq;
  db->m_keyChanges[tableKey].push_back(std::move(change));
}

int CDaoDatabase::OnCommit(void* self) {
  auto* db = static_cast<CDaoDatabase*>(self);
  // Everything stamped up to here is permanent; OnRollback goes back no further than this.
  db->m_nCommittedSeq = db->m_nDeleteSeq;
  // Any other result would make SQLite turn the commit into a rollback.
  return 0;
}

void CDaoDatabase::OnRollback(void* self) {
  // The key changes since the last commit are undone.
  auto* db = static_cast<CDaoDatabase*>(self);
  // Stamps rise within each list, so cutting from the end stops at the first change that was
  // committed.
  for (auto& [table, changes] : db->m_keyChanges)
    while (!changes.empty() && changes.back().seq > db->m_nCommittedSeq) changes.pop_back();
}

bool CDaoDatabase::FollowKeyChanges(const std::string& tableKey, uint64_t since, std::string& key) const {
  const auto table = m_keyChanges.find(tableKey);
  if (table == m_keyChanges.end()) return true;
  for (const SKeyChange& c : table->second) {
    // Changes are followed in order, so chains work: with A to B at 5 and B to C at 7, key A since
    // 4 ends as C, and key B since 5 also ends as C.
    if (c.seq <= since) continue;
    // The new key cannot be known, and `key` may already have been moved by earlier changes; the
    // caller must not use it after false.
    if (c.doubt) return false;
    if (c.from == key) key = c.to;
  }
  return true;
}

void CDaoDatabase::DoubtKeyChangesSince(uint64_t seq) {
  // For a statement that failed: SQLite may have undone some of the changes noted since `seq` and
  // kept others. Only tables with such changes get a doubt, and it is seen by those following from
  // before its stamp.
  for (auto& [table, changes] : m_keyChanges)
    if (!changes.empty() && changes.back().seq > seq) {
      SKeyChange doubt;
      doubt.doubt = true;
      doubt.seq = ++m_nDeleteSeq;
      changes.push_back(std::move(doubt));
    }
}

void CDaoDatabase::NoteSavepointSet(int level) {
  // Shared by all databases, so a transaction number is never used twice in the process.
  static std::atomic<uint64_t> transactions{0};
  if (level == 1) m_nTransaction = ++transactions;
  m_nSavepoints = level;
  // Each level remembers the counter at its start: level 1 at 3 and level 2 at 8 give {3, 8}. The
  // assignment after the resize matters when the level is already in the list, since resize would
  // leave its old value.
  m_savepointDeleteSeq.resize(static_cast<size_t>(level), m_nDeleteSeq);
  m_savepointDeleteSeq.back() = m_nDeleteSeq;
}

void CDaoDatabase::NoteSavepointEnded(int level, bool rolledBack) {
  if (rolledBack && level >= 1 && static_cast<size_t>(level) <= m_savepointDeleteSeq.size()) {
    // The rows deleted since the level began are back.
    const uint64_t begun = m_savepointDeleteSeq[static_cast<size_t>(level) - 1];
    // Only stamps above the level's start go; a row deleted before it keeps its older stamp and
    // stays noted. Rows and tables left empty are erased, with the iterator moved on by erase
    // itself.
    for (auto table = m_deletedRows.begin(); table != m_deletedRows.end();) {
      for (auto row = table->second.begin(); row != table->second.end();) {
        auto& seqs = row->second;
        while (!seqs.empty() && seqs.back() > begun) seqs.pop_back();
        row = seqs.empty() ? table->second.erase(row) : std::next(row);
      }
      table = table->second.empty() ? m_deletedRows.erase(table) : std::next(table);
    }
    for (auto& [table, changes] : m_keyChanges)
      while (!changes.empty() && changes.back().seq > begun) changes.pop_back();
  }
  // Ending a level ends the deeper ones with it, as releasing or rolling back a savepoint does in
  // SQLite.
  m_nSavepoints = std::max(level - 1, 0);
  if (m_nSavepoints == 0) m_nTransaction = 0;
  if (m_savepointDeleteSeq.size() > static_cast<size_t>(m_nSavepoints))
    m_savepointDeleteSeq.resize(static_cast<size_t>(m_nSavepoints));
}

int CDaoDatabase::Execute(const std::string& sql, const CDaoParams& params) {
  CheckOpen(kDaoSrcDatabase);
  if (params.empty()) {
    // The gate is passed before the script starts, so it still sees the data as it was; a script
    // that only reads leaves it in place.
    if (m_writeGate && WritesAny(m_db, sql)) PassWriteGate();
    char* message = nullptr;
    // Taken before the run, so that a failure puts only this script's key changes in doubt.
    const uint64_t seq = m_nDeleteSeq;
    const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    // Done on failure too, because earlier statements of the script may have been committed.
    CheckDataVersion();
    if (rc != SQLITE_OK) {
      DoubtKeyChangesSince(seq);
      ThrowEngine(rc, sql);
    }
    // SQLite keeps the count of the last INSERT, UPDATE or DELETE, so after a CREATE TABLE this is
    // still an older number.
    return sqlite3_changes(m_db);
  }
  CDaoStatement stmt(*this, sql, kDaoSrcDatabase);
  // SQLite numbers its parameters from 1.
  for (size_t i = 0; i < params.size(); ++i) stmt.Bind(static_cast<int>(i + 1), params[i]);
  // Stepping to the end makes the statement finish; rows it returns are dropped.
  while (stmt.Step()) {
  }
  return sqlite3_changes(m_db);
}

CDaoVariant CDaoDatabase::GetValue(const std::string& sql, const CDaoParams& params) {
  CDaoStatement stmt(*this, sql, kDaoSrcDatabase);
  for (size_t i = 0; i < params.size(); ++i) stmt.Bind(static_cast<int>(i + 1), params[i]);
  // No row and a stored NULL both give a null value, so callers that must tell them apart need a
  // query that cannot return NULL.
  if (!stmt.Step() || stmt.ColumnCount() == 0) return CDaoVariant();
  // An expression such as count(*) has no declared type, and DaoTypeOfDecl is then given null.
  return DaoReadColumn(stmt.Get(), 0, DaoTypeOfDecl(sqlite3_column_decltype(stmt.Get(), 0)));
}

void CDaoDatabase::Attach(const std::string& path, const std::string& schema, bool readOnly) {
  CheckOpen(kDaoSrcDatabase);
  if (!IsPlainSchemaName(schema))
    throw CDaoException(kDaoErrInvalidArgument, kDaoSrcDatabase, "Invalid schema name '" + schema + "'");
  // The second test also catches a transaction begun by plain SQL, which m_nSavepoints does not
  // know of.
  if (m_nSavepoints > 0 || !sqlite3_get_autocommit(m_db))
    throw CDaoException(kDaoErrInvalidOperation, kDaoSrcDatabase, "A database cannot be attached inside a transaction");
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
    throw CDaoException(kDaoErrFileNotFound, kDaoSrcDatabase, "Could not find file '" + path + "'");
  // The path is bound as a value and needs no quoting, while a schema name cannot be bound and is
  // quoted into the text.
  Execute("ATTACH DATABASE ? AS " + DaoQuoteName(schema), {CDaoVariant(FileUri(path, readOnly))});
  ForgetTableMeta(schema);  // another file under the same name may share its schema version
  NoteDataChanged();
}

void CDaoDatabase::Detach(const std::string& schema) {
  CheckOpen(kDaoSrcDatabase);
  if (!IsPlainSchemaName(schema))
    throw CDaoException(kDaoErrInvalidArgument, kDaoSrcDatabase, "Invalid schema name '" + schema + "'");
  m_pCache->Clear();  // cached statements may refer to the schema
  Execute("DETACH DATABASE " + DaoQuoteName(schema));
  ForgetTableMeta(schema);
  NoteDataChanged();
}

void CDaoDatabase::ForgetTableMeta(const std::string& schema) {
  // The dot ends the name, so forgetting "arch" leaves the tables of "archive" in place.
  const std::string prefix = Lower(schema) + ".";
  for (auto i = m_meta.begin(); i != m_meta.end();) {
    if (i->first.compare(0, prefix.size(), prefix) == 0) i = m_meta.erase(i);
    else ++i;
  }
}

// ---- schema information ----

std::vector<std::string> CDaoDatabase::GetTableNames() {
  std::vector<std::string> names;
  // An underscore is a wildcard in LIKE; escaped, it hides "sqlite_sequence" but not a table
  // called "sqlites". The table of stored queries is left out as well.
  CDaoStatement stmt(*this,
                     "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                     "ESCAPE '\\' AND name <> ?1 COLLATE NOCASE ORDER BY rowid",
                     kDaoSrcDatabase);
  stmt.Bind(1, CDaoVariant(kDaoQueryDefTable));
  while (stmt.Step()) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0)));
  return names;
}

int CDaoDatabase::GetTableDefCount() { return static_cast<int>(GetTableNames().size()); }

CDaoTableDefInfo CDaoDatabase::GetTableDefInfo(int index) {
  // The list is read afresh for each call, so an index is good only until a table is created or
  // dropped.
  const auto names = GetTableNames();
  if (index < 0 || index >= static_cast<int>(names.size()))
    throw CDaoException(kDaoErrItemNotFound, kDaoSrcDatabase, "No table definition " + std::to_string(index));
  return GetTableDefInfo(names[static_cast<size_t>(index)]);
}

CDaoTableDefInfo CDaoDatabase::GetTableDefInfo(const std::string& name) {
  auto meta = GetTableMeta("", name);
  if (!meta->exists || !meta->isTable)
    throw CDaoException(kDaoErrUnknownTable, kDaoSrcDatabase, "No table '" + name + "'");
  CDaoTableDefInfo info;
  // Asked for "orders", this finds the name as it was created, say "Orders", which the steps below
  // then use.
  CDaoStatement stmt(*this, "SELECT name, sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
                     kDaoSrcDatabase);
  stmt.Bind(1, CDaoVariant(name));
  if (stmt.Step()) {
    info.m_strName = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0));
    if (const unsigned char* sql = sqlite3_column_text(stmt.Get(), 1)) info.m_strSQL = reinterpret_cast<const char*>(sql);
  }
  info.m_nFieldCount = static_cast<int>(meta->columns.size());
  info.m_nIndexCount = static_cast<int>(GetIndexInfo(info.m_strName).size());
  // Counting reads through the table or one of its indexes, so this call grows slower with the
  // number of rows.
  info.m_lRecordCount = static_cast<long>(GetValue("SELECT count(*) FROM main." + DaoQuoteName(info.m_strName)).AsInt());
  if (DaoEqualNoCase(info.m_strName.substr(0, 4), "MSys")) info.m_lAttributes = dbSystemObject;
  return info;
}

std::vector<CDaoFieldInfo> CDaoDatabase::GetFieldInfo(const std::string& table) {
  auto meta = GetTableMeta("", table);
  if (!meta->exists) throw CDaoException(kDaoErrUnknownTable, kDaoSrcDatabase, "No table '" + table + "'");
  std::vector<CDaoFieldInfo> fields;
  int ordinal = 0;
  for (const auto& c : meta->columns) {
    CDaoFieldInfo f;
    f.m_strName = c.name;
    f.m_nType = c.type;
    f.m_strDeclType = c.declType;
    f.m_bRequired = c.notNull;
    f.m_strDefaultValue = c.defaultText;
    f.m_nOrdinalPosition = ordinal++;
    // Counted from 1 in key order; 0 means the column is not in the primary key.
    f.m_nPrimaryKeyPart = c.pk;
    fields.push_back(f);
  }
  return fields;
}

std::vector<CDaoIndexInfo> CDaoDatabase::GetIndexInfo(const std::string& table) {
  auto meta = GetTableMeta("", table);
  if (!meta->exists) throw CDaoException(kDaoErrUnknownTable, kDaoSrcDatabase, "No table '" + table + "'");
  std::vector<CDaoIndexInfo> indexes;
  bool havePrimary = false;
  CDaoStatement list(*this, "SELECT name, \"unique\", origin FROM pragma_index_list(?1, 'main') ORDER BY seq DESC",
                     kDaoSrcDatabase);
  list.Bind(1, CDaoVariant(table));
  while (list.Step()) {
    CDaoIndexInfo info;
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(list.Get(), 0));
    info.m_bUnique = sqlite3_column_int(list.Get(), 1) != 0;
    const std::string origin = reinterpret_cast<const char*>(sqlite3_column_text(list.Get(), 2));
    info.m_bPrimary = origin == "pk";
    if (info.m_bPrimary) {
      info.m_strName = "PrimaryKey";
      havePrimary = true;
    } else {
      // Index names are unique per file; "Table_Name" is known as "Name" on its table.
      const std::string prefix = table + "_";
      // On the table Orders, "Orders_Date" becomes "Date"; a bare "Orders_" keeps its name, as
      // nothing would be left.
      info.m_strName = name.size() > prefix.size() && DaoEqualNoCase(name.substr(0, prefix.size()), prefix)
                           ? name.substr(prefix.size())
                           : name;
    }
    CDaoStatement cols(*this, "SELECT name FROM pragma_index_info(?1, 'main') ORDER BY seqno", kDaoSrcDatabase);
    cols.Bind(1, CDaoVariant(name));
    while (cols.Step()) {
      // An index on an expression has no column name there; an empty one keeps the position.
      const unsigned char* col = sqlite3_column_text(cols.Get(), 0);
      info.m_fields.emplace_back(col ? reinterpret_cast<const char*>(col) : "");
    }
    indexes.push_back(info);
  }
  // An INTEGER PRIMARY KEY is the row number itself and has no index in SQLite's list, so an entry
  // is made up from the table's description.
  if (!havePrimary && !meta->primaryKey.empty()) {
    CDaoIndexInfo pk;
    pk.m_strName = "PrimaryKey";
    pk.m_fields = meta->primaryKey;
    pk.m_bPrimary = pk.m_bUnique = true;
    indexes.insert(indexes.begin(), pk);
  }
  // A stable sort brings the primary key forward and leaves the others in the order they were
  // read.
  std::stable_sort(indexes.begin(), indexes.end(),
                   [](const CDaoIndexInfo& a, const CDaoIndexInfo& b) { return a.m_bPrimary && !b.m_bPrimary; });
  return indexes;
}

std::vector<CDaoRelationInfo> CDaoDatabase::GetRelations() {
  std::vector<CDaoRelationInfo> relations;
  for (const std::string& table : GetTableNames()) {
    CDaoStatement fk(*this,
                     "SELECT id, \"table\", \"from\", \"to\", on_update, on_delete FROM pragma_foreign_key_list(?1, 'main') "
                     "ORDER BY id, seq",
                     kDaoSrcDatabase);
    fk.Bind(1, CDaoVariant(table));
    // SQLite numbers foreign keys from 0, so the first row always starts a relation.
    int lastId = -1;
    while (fk.Step()) {
      sqlite3_stmt* s = fk.Get();
      const int id = sqlite3_column_int(s, 0);
      // A key of two columns comes as two rows with the same id; only the first of them opens a
      // new entry.
      if (id != lastId) {
        CDaoRelationInfo r;
        r.m_strTable = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        r.m_strForeignTable = table;
        r.m_bCascadeUpdate = DaoEqualNoCase(reinterpret_cast<const char*>(sqlite3_column_text(s, 4)), "CASCADE");
        r.m_bCascadeDelete = DaoEqualNoCase(reinterpret_cast<const char*>(sqlite3_column_text(s, 5)), "CASCADE");
        relations.push_back(r);
        lastId = id;
      }
      const unsigned char* to = sqlite3_column_text(s, 3);
      // Each pair holds the referenced column first, then the column of the table that refers to
      // it.
      relations.back().m_fields.emplace_back(to ? reinterpret_cast<const char*>(to) : "",
                                             reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
    }
  }
  // A reference to the primary key without named columns names them now.
  for (auto& r : relations) {
    auto meta = GetTableMeta("", r.m_strTable);
    // Columns are matched by position in the key. If the referenced table does not exist, its key
    // is empty and the names stay blank.
    for (size_t i = 0; i < r.m_fields.size(); ++i)
      if (r.m_fields[i].first.empty() && i < meta->primaryKey.size()) r.m_fields[i].first = meta->primaryKey[i];
  }
  return relations;
}

int CDaoDatabase::GetRelationCount() { return static_cast<int>(GetRelations().size()); }

// ---- stored queries ----

bool CDaoDatabase::HasQueryDefTable() {
  auto meta = GetTableMeta("", kDaoQueryDefTable);
  return meta->exists && meta->isTable;
}

std::string CDaoDatabase::QueryDefTableSQL() const {
  // The NOCASE on Name makes every comparison with it ignore case, so "Totals" and "totals" are
  // one query for lookup, replacement and deletion alike.
  return std::string("CREATE TABLE IF NOT EXISTS ") + kDaoQueryDefTable +
         " (Name TEXT NOT NULL COLLATE NOCASE PRIMARY KEY, SQL TEXT NOT NULL)";
}

std::vector<CDaoQueryDefInfo> CDaoDatabase::GetQueryDefs() {
  std::vector<CDaoQueryDefInfo> defs;
  // Reading never creates the table; a file without it simply has no queries.
  if (!HasQueryDefTable()) return defs;
  CDaoStatement stmt(*this, std::string("SELECT Name, SQL FROM main.") + kDaoQueryDefTable + " ORDER BY Name",
                     kDaoSrcDatabase);
  while (stmt.Step()) {
    defs.push_back({reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0)),
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 1))});
  }
  return defs;
}

int CDaoDatabase::GetQueryDefCount() { return static_cast<int>(GetQueryDefs().size()); }

bool CDaoDatabase::HasQueryDef(const std::string& name) {
  if (!HasQueryDefTable()) return false;
  // Selects the constant 1, so the result is null only when no row matched.
  return !GetValue(std::string("SELECT 1 FROM main.") + kDaoQueryDefTable + " WHERE Name = ?1", {CDaoVariant(name)})
              .IsNull();
}

std::string CDaoDatabase::GetQueryDefSQL(const std::string& name) {
  CheckOpen(kDaoSrcQueryDef);
  CDaoVariant sql;
  if (HasQueryDefTable())
    sql = GetValue(std::string("SELECT SQL FROM main.") + kDaoQueryDefTable + " WHERE Name = ?1", {CDaoVariant(name)});
  // The SQL column is NOT NULL, so a null here means that the table or the row does not exist.
  if (sql.IsNull())
    throw CDaoException(kDaoErrItemNotFound, kDaoSrcQueryDef, "Item not found in this collection: query '" + name + "'");
  return sql.AsText();
}

void CDaoDatabase::CreateQueryDef(const std::string& name, const std::string& sql) {
  CheckOpen(kDaoSrcQueryDef);
  // The table is made at the first stored query, so even that first call changes the schema.
  Execute(QueryDefTableSQL());
  Execute(std::string("INSERT OR REPLACE INTO main.") + kDaoQueryDefTable + " (Name, SQL) VALUES (?1, ?2)",
          {CDaoVariant(name), CDaoVariant(sql)});
}

void CDaoDatabase::DeleteQueryDef(const std::string& name) {
  // A DELETE that matches nothing succeeds in SQLite, so an unknown name has to be caught
  // beforehand.
  if (!HasQueryDef(name))
    throw CDaoException(kDaoErrItemNotFound, kDaoSrcQueryDef, "Item not found in this collection: query '" + name + "'");
  Execute(std::string("DELETE FROM main.") + kDaoQueryDefTable + " WHERE Name = ?1", {CDaoVariant(name)});
}

// ---- whole-file copies ----

void CDaoDatabase::CompactTo(const std::string& path) {
  CheckOpen(kDaoSrcDatabase);
  // This check is also what allows the cleanup below to delete the path after a failure.
  if (PathExists(path))
    throw CDaoException(kDaoErrDatabaseExists, kDaoSrcDatabase, "Database '" + path + "' already exists");
  try {
    // VACUUM INTO writes a rebuilt file without the free pages, whereas CopyTo copies page by
    // page. This connection reads "file:" names as URIs, hence PlainFileName.
    Execute("VACUUM main INTO ?1", {CDaoVariant(PlainFileName(path))});
  } catch (const CDaoException&) {
    unlink(path.c_str());  // ours: it did not exist before
    throw;
  }
}

void CDaoDatabase::CopyTo(const std::string& path) {
  CheckOpen(kDaoSrcDatabase);
  if (PathExists(path))
    throw CDaoException(kDaoErrDatabaseExists, kDaoSrcDatabase, "Database '" + path + "' already exists");
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(PlainFileName(path).c_str(), &target,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", m_db, "main");
    if (backup) {
      // -1 copies all pages in one step, so there is no gap in which the source could change and
      // the copy start over.
      rc = sqlite3_backup_step(backup, -1);
      const int finish = sqlite3_backup_finish(backup);
      // A full copy ends with SQLITE_DONE, which is not SQLITE_OK; finish then gives the real
      // outcome. Another code from the step is kept, as it names the cause.
      if (rc == SQLITE_DONE) rc = finish;
    } else {
      // When a backup cannot be started, SQLite leaves the error on the target connection.
      rc = sqlite3_errcode(target);
    }
  }
  if (rc != SQLITE_OK) {
    CDaoException e = DaoEngineError(target, rc, kDaoSrcDatabase, path);
    sqlite3_close_v2(target);
    unlink(path.c_str());
    throw e;
  }
  // Plain close reports a connection that cannot be closed, where close_v2 would return OK and put
  // it off.
  rc = sqlite3_close(target);
  if (rc != SQLITE_OK) {
    unlink(path.c_str());
    throw DaoEngineError(nullptr, rc, kDaoSrcDatabase, path);
  }
}

// ---- layer support ----

uint64_t CDaoDatabase::GetReadTransaction() const {
  // 0 means that no transaction pins what is read.
  if (!m_db || m_nSavepoints == 0 || sqlite3_get_autocommit(m_db)) return 0;
  // A savepoint alone has not read anything yet, so other programs may still commit. Once a read
  // has begun the view is fixed, and the number stays the same until level 1 ends.
  return sqlite3_txn_state(m_db, nullptr) >= SQLITE_TXN_READ ? m_nTransaction : 0;
}

uint64_t CDaoDatabase::GetDataStamp() const {
  // Close has already added the connection's changes to m_nDataGen, so the stamp does not fall
  // back.
  if (!m_db) return m_nDataGen;
  // Both parts only grow, so the sum changes whenever either does.
  return m_nDataGen + static_cast<uint64_t>(sqlite3_total_changes64(m_db));
}

CDaoDatabase::SOtherCommits CDaoDatabase::MarkOtherCommits() {
  if (!m_db) return {};
  // The pragma needs a read of the file's header: under another program's
  // exclusive lock it cannot answer, and a mark that cannot be taken is one
  // that never equals another (what was shown is then read again before a
  // write). Taking a mark never fails a command or a view's fill.
  sqlite3_stmt* stmt = nullptr;
  long long version = -1;
  // Prepared directly rather than through CDaoStatement, so that a failure ends as -1 and not as
  // an exception.
  if (sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    version = sqlite3_column_int64(stmt, 0);
  sqlite3_finalize(stmt);
  return {m_nOpenSerial, version};
}

uint64_t CDaoDatabase::GetOtherCommitCount() {
  if (!m_db) return m_nOtherCommits;
  // The file's change counter moves with every commit, this connection's
  // too; while it stands, nobody committed and the count stands.
  // It tells of the file as it stands only while the file is held (a
  // statement with a row, a transaction that has read).
  unsigned int fileVersion = 0;
  sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &fileVersion);
  const bool held = sqlite3_txn_state(m_db, "main") >= SQLITE_TXN_READ;
  if (held && m_bOtherCounted && fileVersion == m_nOtherCountedAt) return m_nOtherCommits;
  // A version going from 4 to 6 adds one, not two: the count tells that others committed, not how
  // often.
  const long long version = MarkOtherCommits().version;
  sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &fileVersion);
  // A version that cannot be read counts as a commit: rows are then found
  // again by their keys, which is never wrong.
  if (version < 0 || (m_bOtherCounted && version != m_nOtherVersion)) ++m_nOtherCommits;
  // After an unreadable version the next one is only taken as the new base, because the failure
  // was already counted.
  m_bOtherCounted = version >= 0;
  m_nOtherVersion = version;
  m_nOtherCountedAt = fileVersion;
  return m_nOtherCommits;
}

// Returns the gate that was set before, so a caller can put it back.
CDaoDatabase::WriteGate CDaoDatabase::SetWriteGate(WriteGate gate) { return std::exchange(m_writeGate, std::move(gate)); }

void CDaoDatabase::PassWriteGate() {
  if (!m_writeGate) return;
  // The gate is taken out before it is called, so it runs once, and a write made by the gate
  // itself does not call it again. It stays spent even if it throws.
  WriteGate gate = std::exchange(m_writeGate, nullptr);
  gate();
}

void CDaoDatabase::CheckDataVersion() {
  if (!m_db) return;
  unsigned int version = 0;
  sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version);
  // Catches commits by other connections, which sqlite3_total_changes64 does not count; together
  // they make up the data stamp.
  if (version != m_nDataVersion) {
    m_nDataVersion = version;
    ++m_nDataGen;
  }
}

std::shared_ptr<const SDaoTableMeta> CDaoDatabase::GetTableMeta(const std::string& schema, const std::string& table) {
  CheckOpen(kDaoSrcDatabase);
  const std::string schemaName = schema.empty() ? "main" : schema;
  // SQLite changes this number with each change of the schema, so "main.orders#12" is no longer
  // found once it is 13, and the table is read again.
  const long long cookie =
      GetValue("PRAGMA " + DaoQuoteName(schemaName) + ".schema_version").AsInt();
  const std::string key = Lower(schemaName) + "." + Lower(table) + "#" + std::to_string(cookie);
  auto it = m_meta.find(key);
  if (it != m_meta.end()) return it->second;

  // An unknown name is cached too, with exists false; creating the table changes the schema
  // version and so ends that entry.
  auto meta = std::make_shared<SDaoTableMeta>();
  {
    CDaoStatement stmt(*this, "SELECT type FROM " + DaoQuoteName(schemaName) +
                                  ".sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN ('table', 'view')",
                       kDaoSrcDatabase);
    stmt.Bind(1, CDaoVariant(table));
    if (stmt.Step()) {
      meta->exists = true;
      meta->isTable = std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0)), "table") == 0;
    }
  }
  if (meta->exists) {
    CDaoStatement stmt(*this,
                       "SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1, ?2) ORDER BY cid",
                       kDaoSrcDatabase);
    stmt.Bind(1, CDaoVariant(table));
    stmt.Bind(2, CDaoVariant(schemaName));
    // Sorted by position in the key: for columns a, b with PRIMARY KEY (b, a) it yields b, then a.
    std::map<int, std::string> pk;
    while (stmt.Step()) {
      sqlite3_stmt* s = stmt.Get();
      SDaoTableMeta::Column c;
      c.name = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (const unsigned char* t = sqlite3_column_text(s, 1)) c.declType = reinterpret_cast<const char*>(t);
      c.type = DaoTypeOfDecl(c.declType.c_str());
      c.notNull = sqlite3_column_int(s, 2) != 0;
      if (const unsigned char* d = sqlite3_column_text(s, 3)) {
        c.defaultText = reinterpret_cast<const char*>(d);
        // Stays false for a default such as CURRENT_TIMESTAMP, whose text is still kept in
        // defaultText.
        c.hasDefault = ParseDefault(c.defaultText, c.type, c.defaultValue);
      }
      c.pk = sqlite3_column_int(s, 4);
      if (c.pk > 0) pk[c.pk] = c.name;
      meta->columns.push_back(c);
    }
    for (auto& [pos, name] : pk) meta->primaryKey.push_back(name);
    // Where the key's columns are, for the connection's own key changes.
    std::vector<int>& keyColumns = m_keyColumns[TableKey(schemaName, table)];
    // Filled with positions counted from 0, in key order, which is the order OnKeyChange packs in.
    keyColumns.clear();
    for (const auto& name : meta->primaryKey)
      for (size_t c = 0; c < meta->columns.size(); ++c)
        if (meta->columns[c].name == name) keyColumns.push_back(static_cast<int>(c));
  }
  // Entries of older schema versions of this table are dropped.
  const std::string prefix = Lower(schemaName) + "." + Lower(table) + "#";
  for (auto i = m_meta.begin(); i != m_meta.end();) {
    if (i->first.compare(0, prefix.size(), prefix) == 0) i = m_meta.erase(i);
    else ++i;
  }
  // Callers share ownership, so a description they hold outlives its removal from the cache.
  m_meta.emplace(key, meta);
  return meta;
}

void CDaoDatabase::SetStatementTimeCounter(unsigned long long* counter) {
  CheckOpen("SetStatementTimeCounter");
  if (!counter) {
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    return;
  }
  // SQLite keeps the pointer and adds nanoseconds as statements finish, so the counter must stay
  // alive until this is called with null or the database is closed.
  sqlite3_trace_v2(
      m_db, SQLITE_TRACE_PROFILE,
      [](unsigned type, void* ctx, void*, void* nanos) {
        if (type == SQLITE_TRACE_PROFILE)
          *static_cast<unsigned long long*>(ctx) += static_cast<unsigned long long>(*static_cast<sqlite3_int64*>(nanos));
        return 0;
      },
      counter);
}
