// A prepared statement taken from its connection's cache for as long as the
// object lives, and handed back reset when it goes. Internal to platform/dao.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dao/DaoException.h"
#include "platform/dao/DaoVariant.h"
#include "platform/dao/internal/DaoSqlText.h"

struct sqlite3;
struct sqlite3_stmt;

// The error of a failed engine call on `db` with result code `rc`: maps the
// SQLite code onto the numbers of DaoException.h and keeps the engine's message.
CDaoException DaoEngineError(sqlite3* db, int rc, const char* source, const std::string& context = {});

// The idle prepared statements of one connection, by SQL text. A statement in
// use is out of the cache, so two users never share one.
class CDaoStatementCache {
public:
  explicit CDaoStatementCache(sqlite3* db) : m_db(db) {}
  ~CDaoStatementCache() { Clear(); }
  CDaoStatementCache(const CDaoStatementCache&) = delete;
  CDaoStatementCache& operator=(const CDaoStatementCache&) = delete;

  // An idle statement of that text, or a new one (nullptr and the result code on failure).
  sqlite3_stmt* Acquire(const std::string& sql, int& rc);
  void Release(const std::string& sql, sqlite3_stmt* stmt);
  void Clear();
  size_t IdleCount() const { return m_lru.size(); }

private:
  static constexpr size_t kMaxIdle = 256;
  sqlite3* m_db;
  struct Entry {
    std::string sql;
    sqlite3_stmt* stmt;
  };
  std::list<Entry> m_lru;  // most recently released first
  std::unordered_multimap<std::string, std::list<Entry>::iterator> m_index;
};

class CDaoDatabase;

class CDaoStatement {
public:
  CDaoStatement() = default;
  // Prepares (or takes from the cache) `sql` on the database; throws
  // CDaoException on failure with `source` as its source.
  CDaoStatement(CDaoDatabase& db, std::string sql, const char* source);
  ~CDaoStatement() { Reset(); }
  CDaoStatement(CDaoStatement&& other) noexcept;
  CDaoStatement& operator=(CDaoStatement&& other) noexcept;
  CDaoStatement(const CDaoStatement&) = delete;
  CDaoStatement& operator=(const CDaoStatement&) = delete;

  bool IsValid() const { return m_stmt != nullptr; }
  sqlite3_stmt* Get() const { return m_stmt; }
  // Hands the statement back to the cache.
  void Reset();

  void Bind(int index, const CDaoVariant& value);
  void BindInt(int index, long long value);
  // Binds the slots of a built statement; named slots from `named`.
  void BindSlots(const std::vector<SDaoSlot>& slots,
                 const std::unordered_map<std::string, CDaoVariant>* named = nullptr);
  // Runs one step: true with a row, false when done. Throws on failure.
  bool Step();
  // Makes the statement ready to run again (keeps the bindings).
  void Rewind();
  int ColumnCount() const;

private:
  [[noreturn]] void Fail(int rc);
  CDaoDatabase* m_db = nullptr;
  sqlite3_stmt* m_stmt = nullptr;
  std::string m_sql;
  const char* m_source = "";
  bool m_bStarted = false;  // stepped since the last reset
  uint64_t m_nStartSeq = 0;  // the connection's change sequence at the first step
};

// A value of a result column as the field type says (0: by storage class).
CDaoVariant DaoReadColumn(sqlite3_stmt* stmt, int column, int fieldType);
// An integer read from a column declared byte or short (`fieldType`): a value
// that fits the width (in either sign) has it; a wider one - a compound
// statement's column is declared as its first select's - keeps the width
// that holds it.
CDaoVariant DaoSmallInt(long long value, int fieldType);
// The field type of a declared SQL type (0 when it names none).
int DaoTypeOfDecl(const char* declType);
