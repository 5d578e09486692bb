// Every row of every table of a job database, by table and primary key, read
// in one pass: the state a step starts from, against which what it changed
// is told row by row and column by column. A row belongs to the job and
// version its JobID and VersionNo columns name (a table without them belongs
// to no job: the reference tables).
//
// A state read after another reads again only the tables whose rows differ
// from that one's: a digest of each table's rows (every value with its type,
// in no particular order), computed by the engine, tells them; the tables of
// equal digest and definition are shared with the state before.
#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CZQSqliteDb;

class CZQDbTables {
public:
  // The job or version of a row of a table without that column.
  static constexpr long long kNone = LLONG_MIN;

  struct STable {
    std::vector<std::string> columns;
    int jobColumn = -1;
    int versionColumn = -1;
    // The columns of the primary key in its order; none: the row id names a row.
    std::vector<int> keyColumns;
    // The key (the primary key's values, else the row id) and the values.
    std::map<std::string, std::vector<std::string>> rows;
    // The table's definition as stored, and the digest of its rows.
    std::string sql;
    uint64_t digest = 0;
  };

  // A row added (no `before`), removed (no `after`) or changed.
  struct SChange {
    std::string table;
    std::string key;
    const std::vector<std::string>* before = nullptr;
    const std::vector<std::string>* after = nullptr;
    long long job = kNone;
    long long version = kNone;
    // "[Table] key: Column a -> b, ..." (or "+ row" / "- row").
    std::string Text(const STable& table) const;
  };

  CZQDbTables() = default;
  explicit CZQDbTables(CZQSqliteDb& db) : CZQDbTables(db, nullptr) {}
  // The rows now, where a table of the same definition and digest as in
  // `before` (when given) is taken from there unread.
  CZQDbTables(CZQSqliteDb& db, const CZQDbTables* before);

  const std::map<std::string, std::shared_ptr<const STable>>& Tables() const { return m_tables; }
  const STable* Table(const std::string& name) const;
  // A value of a row; null when the table, the row or the column is absent.
  const std::string* Value(const std::string& table, const std::string& key, const std::string& column) const;
  // The changes from this state to `after`, table by table in name order.
  std::vector<SChange> Diff(const CZQDbTables& after) const;

private:
  std::map<std::string, std::shared_ptr<const STable>> m_tables;
};
