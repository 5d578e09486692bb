/*
 * Runs SQL text on an SQLite connection through prepared statements that are borrowed from a cache
 * of idle ones and handed back reset. A statement gets its handle at construction, has its
 * parameters bound from index 1 up, and is stepped until there are no more rows; Rewind allows
 * another run, and Reset or destruction ends the loan. The first step of each run also does the
 * connection's bookkeeping, so it differs from the steps after it. Declared SQL types are mapped
 * to field types, and these decide how a result column becomes a variant.
 */
#include "platform/dao/internal/DaoStatement.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoException.h"

// ---- CDaoStatementCache ----

sqlite3_stmt* CDaoStatementCache::Acquire(const std::string& sql, int& rc) {
  rc = SQLITE_OK;
  auto it = m_index.find(sql);
  // A hit leaves both containers before it is returned, so a second user of the same text gets a
  // handle of its own instead of disturbing a run in progress.
  if (it != m_index.end()) {
    sqlite3_stmt* stmt = it->second->stmt;
    m_lru.erase(it->second);
    m_index.erase(it);
    return stmt;
  }
  sqlite3_stmt* stmt = nullptr;
  // The length counts the terminating NUL, which spares SQLite a copy of the text. The persistent
  // flag tells it that the statement will be kept for long.
  rc = sqlite3_prepare_v3(m_db, sql.c_str(), static_cast<int>(sql.size() + 1), SQLITE_PREPARE_PERSISTENT,
                          &stmt, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  // SQLite reports success with no statement for such a text. The code is changed so that the
  // constructor, which tests only the pointer, does not build an error from SQLITE_OK.
  if (!stmt) rc = SQLITE_MISUSE;  // an empty text
  return stmt;
}

// Clearing the bindings keeps one user's values from reaching the next. Several idle entries may
// share a text, because two users can hold it at once and both give it back.
void CDaoStatementCache::Release(const std::string& sql, sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  m_lru.push_front({sql, stmt});
  m_index.emplace(sql, m_lru.begin());
  // The 257th idle statement pushes out the one released longest ago. As texts can repeat, the
  // index entry is found by its list iterator, and it must go before the list node it points to.
  while (m_lru.size() > kMaxIdle) {
    auto last = std::prev(m_lru.end());
    auto range = m_index.equal_range(last->sql);
    for (auto i = range.first; i != range.second; ++i) {
      if (i->second == last) {
        m_index.erase(i);
        break;
      }
    }
    sqlite3_finalize(last->stmt);
    m_lru.erase(last);
  }
}

// Finalizes idle statements only; one still on loan is finalized by its holder's Reset once the
// database is no longer open.
void CDaoStatementCache::Clear() {
  for (auto& e : m_lru) sqlite3_finalize(e.stmt);
  m_lru.clear();
  m_index.clear();
}

// ---- CDaoStatement ----

CDaoStatement::CDaoStatement(CDaoDatabase& db, std::string sql, const char* source)
    : m_db(&db), m_sql(std::move(sql)), m_source(source) {
  // The database must be open before its cache is asked for. Both the database and the source
  // string are kept as plain pointers, so they have to outlive the statement.
  db.CheckOpen(source);
  int rc = SQLITE_OK;
  m_stmt = db.GetStatementCache().Acquire(m_sql, rc);
  if (!m_stmt) {
    CDaoException e = DaoEngineError(db.GetHandle(), rc, source, m_sql);
    m_db = nullptr;
    throw e;
  }
}

CDaoStatement::CDaoStatement(CDaoStatement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)), m_source(other.m_source),
      m_bStarted(other.m_bStarted), m_nStartSeq(other.m_nStartSeq) {
  // With its handle cleared, the moved-from object's destructor releases nothing, and the handle
  // goes back just once.
  other.m_stmt = nullptr;
  other.m_db = nullptr;
}

CDaoStatement& CDaoStatement::operator=(CDaoStatement&& other) noexcept {
  if (this != &other) {
    // The old handle has to be released while m_sql still holds its text, since that text is the
    // cache key.
    Reset();
    m_db = other.m_db;
    m_stmt = other.m_stmt;
    m_sql = std::move(other.m_sql);
    m_source = other.m_source;
    m_bStarted = other.m_bStarted;
    m_nStartSeq = other.m_nStartSeq;
    other.m_stmt = nullptr;
    other.m_db = nullptr;
  }
  return *this;
}

void CDaoStatement::Reset() {
  m_bStarted = false;
  // Once the database is closed the handle cannot return to the cache, so it is finalized here.
  if (m_stmt && m_db && m_db->IsOpen()) m_db->GetStatementCache().Release(m_sql, m_stmt);
  else if (m_stmt) sqlite3_finalize(m_stmt);
  m_stmt = nullptr;
  m_db = nullptr;
}

void CDaoStatement::Fail(int rc) {
  // The error is built before the reset, while the connection still describes this failure. The
  // bindings survive, but the run is over.
  CDaoException e = DaoEngineError(m_db->GetHandle(), rc, m_source);
  sqlite3_reset(m_stmt);
  m_bStarted = false;
  throw e;
}

// Needs a statement that is new or rewound, because SQLite refuses to bind in the middle of a run.
// Types without a case of their own are bound as 64-bit integers.
void CDaoStatement::Bind(int index, const CDaoVariant& value) {
  int rc;
  switch (value.GetType()) {
    case CDaoVariant::Null:
      rc = sqlite3_bind_null(m_stmt, index);
      break;
    case CDaoVariant::Double:
      rc = sqlite3_bind_double(m_stmt, index, value.AsDouble());
      break;
    case CDaoVariant::Date: {
      // A date that formats to an empty text is stored as NULL. SQLITE_TRANSIENT makes SQLite copy
      // the characters, as the local string is gone before the step.
      const std::string text = value.AsDate().Format();
      rc = text.empty() ? sqlite3_bind_null(m_stmt, index)
                        : sqlite3_bind_text(m_stmt, index, text.c_str(), static_cast<int>(text.size()),
                                            SQLITE_TRANSIENT);
      break;
    }
    case CDaoVariant::Text: {
      const std::string text = value.AsText();
      rc = sqlite3_bind_text(m_stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    default:
      rc = sqlite3_bind_int64(m_stmt, index, value.AsInt());
      break;
  }
  if (rc != SQLITE_OK) Fail(rc);
}

void CDaoStatement::BindInt(int index, long long value) {
  const int rc = sqlite3_bind_int64(m_stmt, index, value);
  if (rc != SQLITE_OK) Fail(rc);
}

void CDaoStatement::BindSlots(const std::vector<SDaoSlot>& slots,
                              const std::unordered_map<std::string, CDaoVariant>* named) {
  // Slot i feeds parameter i + 1, so slots[0] is bound to ?1.
  for (size_t i = 0; i < slots.size(); ++i) {
    const SDaoSlot& slot = slots[i];
    if (slot.name.empty()) {
      Bind(static_cast<int>(i + 1), slot.value);
      continue;
    }
    const CDaoVariant* value = nullptr;
    // Names match without regard to case, which the map's own lookup cannot do, hence the scan.
    if (named) {
      for (const auto& [name, v] : *named)
        if (DaoEqualNoCase(name, slot.name)) value = &v;
    }
    if (!value)
      throw CDaoException(kDaoErrUnknownColumn, m_source, "Too few parameters: no value for '" + slot.name + "'");
    Bind(static_cast<int>(i + 1), *value);
  }
}

bool CDaoStatement::Step() {
  // The gate comes before the first step of a statement that may write, and the sequence is read
  // before that step so a failure can cast doubt on changes from there on. The started flag stays
  // set after the last row, so another run needs Rewind to repeat this.
  if (!m_bStarted && m_db->HasWriteGate() && !sqlite3_stmt_readonly(m_stmt)) m_db->PassWriteGate();
  if (!m_bStarted) m_nStartSeq = m_db->GetDeleteSeq();
  const int rc = sqlite3_step(m_stmt);
  if (!m_bStarted) {
    m_bStarted = true;
    m_db->CheckDataVersion();
  }
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The statement's key changes were undone with it.
  m_db->DoubtKeyChangesSince(m_nStartSeq);
  Fail(rc);
}

void CDaoStatement::Rewind() {
  sqlite3_reset(m_stmt);
  m_bStarted = false;
}

int CDaoStatement::ColumnCount() const { return sqlite3_column_count(m_stmt); }

// ---- column values ----

int DaoTypeOfDecl(const char* declType) {
  // Expression columns have no declared type; 0 makes DaoReadColumn go by the stored value.
  if (!declType || !*declType) return 0;
  std::string t;
  for (const char* p = declType; *p; ++p) t += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  auto has = [&](const char* w) { return t.find(w) != std::string::npos; };
  // These are substring tests, so their order matters: "SMALLINT" also contains "INT" and would
  // become dbLong if that test came first.
  if (has("BOOL") || has("BIT") || has("YESNO")) return dbBoolean;
  if (has("TINYINT") || has("BYTE")) return dbByte;
  if (has("SMALLINT") || has("SHORT") || has("INT16")) return dbInteger;
  if (has("GUID") || has("UNIQUEIDENTIFIER")) return dbGUID;
  if (has("INT") || has("LONG") || has("COUNTER")) return dbLong;
  if (has("DATE") || has("TIME")) return dbDate;
  if (has("CHAR") || has("TEXT") || has("CLOB") || has("MEMO")) return dbText;
  if (has("REAL") || has("DOUB") || has("FLOA") || has("NUMERIC") || has("DECIMAL") || has("CURRENCY"))
    return dbDouble;
  return 0;
}

CDaoVariant DaoSmallInt(long long value, int fieldType) {
  // For dbByte, 200 becomes a uint8_t, while 300 falls through to 16 bits. There 40000 is accepted
  // too and is held as -25536; 70000 stays a long long.
  if (fieldType == dbByte && value >= INT8_MIN && value <= UINT8_MAX) return CDaoVariant(static_cast<uint8_t>(value));
  if (value >= INT16_MIN && value <= UINT16_MAX) return CDaoVariant(static_cast<int16_t>(value));
  return CDaoVariant(value);
}

CDaoVariant DaoReadColumn(sqlite3_stmt* stmt, int column, int fieldType) {
  // The storage class is read first because it is no longer defined once a column call has
  // converted the value.
  const int storage = sqlite3_column_type(stmt, column);
  if (storage == SQLITE_NULL) return CDaoVariant();
  switch (fieldType) {
    case dbBoolean:
      return CDaoVariant(sqlite3_column_int64(stmt, column) != 0);
    case dbByte:
    case dbInteger:
      return DaoSmallInt(sqlite3_column_int64(stmt, column), fieldType);
    case dbLong:
      return CDaoVariant(static_cast<long long>(sqlite3_column_int64(stmt, column)));
    case dbDouble:
      return CDaoVariant(sqlite3_column_double(stmt, column));
    case dbDate: {
      // A numeric value is taken as the date's number, anything else as text to parse.
      if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
        return CDaoVariant(CDaoDateTime(sqlite3_column_double(stmt, column)));
      CDaoDateTime d;
      d.Parse(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)));
      return CDaoVariant(d);
    }
    case dbText:
    case dbGUID: {
      // The text call comes before the byte count, since it may convert the value and so change
      // its length.
      const unsigned char* text = sqlite3_column_text(stmt, column);
      return CDaoVariant(std::string(reinterpret_cast<const char*>(text),
                                     static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
    }
    default:
      break;
  }
  switch (storage) {
    case SQLITE_INTEGER:
      return CDaoVariant(static_cast<long long>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
      return CDaoVariant(sqlite3_column_double(stmt, column));
    default: {
      const unsigned char* text = sqlite3_column_text(stmt, column);
      return CDaoVariant(std::string(reinterpret_cast<const char*>(text),
                                     static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
    }
  }
}
