/*
 * Reads a job database into tables of text rows and tells how two such states differ. The
 * constructor takes the shape of each table, has SQLite compute one digest per table, and then
 * either shares a table with the earlier state or reads its rows. Sharing rests on pointers: Diff
 * passes over a table that both states hold as the same object and merges the sorted rows of the
 * others. The changes Diff returns point into the rows of both states, so both must outlive them.
 */
#include "tests/random/ZQRandomTables.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "tests/support/ZQJobFixture.h"

namespace {

// A shape leaves the column at -1 when the table lacks it, which gives kNone, as does a row too
// short to reach the column.
long long Owner(const std::vector<std::string>& values, int column) {
  return column < 0 || static_cast<size_t>(column) >= values.size() ? CZQDbTables::kNone
                                                                     : std::atoll(values[static_cast<size_t>(column)].c_str());
}

// ---- the digest of a table's rows ----

uint64_t Mix(uint64_t h) {
  // Spreads every input bit over the whole word, so that the sums of similar rows do not easily
  // coincide. Zero stays zero.
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

// One FNV-1a round per byte. The caller passes the running hash on, so the order of the bytes and
// of the columns counts.
uint64_t AddBytes(uint64_t h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
  return h;
}

// SQLite hands out this memory filled with zeros and runs no constructor, so the fields must stay
// plain and start at zero.
struct SDigest {
  uint64_t sum = 0;
  uint64_t count = 0;
};

// One row: each value's type and bytes, in the order of the columns. The
// rows add up, so that their order does not count.
void DigestStep(sqlite3_context* context, int argc, sqlite3_value** argv) {
  auto* digest = static_cast<SDigest*>(sqlite3_aggregate_context(context, sizeof(SDigest)));
  if (!digest) {
    sqlite3_result_error_nomem(context);
    return;
  }
  uint64_t h = 0xCBF29CE484222325ull;
  for (int i = 0; i < argc; ++i) {
    sqlite3_value* v = argv[i];
    const int type = sqlite3_value_type(v);
    // The type goes in first: the integer 1 and the text "1" read alike as text but must give
    // different digests.
    h = AddBytes(h, &type, sizeof type);
    if (type == SQLITE_INTEGER) {
      const sqlite3_int64 n = sqlite3_value_int64(v);
      h = AddBytes(h, &n, sizeof n);
    } else if (type == SQLITE_FLOAT) {
      const double d = sqlite3_value_double(v);
      h = AddBytes(h, &d, sizeof d);
    } else if (type == SQLITE_TEXT) {
      const unsigned char* text = sqlite3_value_text(v);
      const int size = sqlite3_value_bytes(v);
      // The length goes before the bytes so that neighbouring values cannot run together: "ab",
      // "c" and "a", "bc" hash differently. It is asked for after the text, since fetching the
      // text may convert the value and change its size.
      h = AddBytes(h, &size, sizeof size);
      if (text) h = AddBytes(h, text, static_cast<size_t>(size));
    } else if (type == SQLITE_BLOB) {
      const void* blob = sqlite3_value_blob(v);
      const int size = sqlite3_value_bytes(v);
      h = AddBytes(h, &size, sizeof size);
      // SQLite gives a null pointer for a blob of no bytes; its type and zero length are already
      // in the hash.
      if (blob) h = AddBytes(h, blob, static_cast<size_t>(size));
    }
  }
  // The sum wraps at 64 bits. An exclusive or would also ignore the order, but two equal rows
  // would cancel each other.
  digest->sum += Mix(h);
  ++digest->count;
}

void DigestFinal(sqlite3_context* context) {
  // A size of 0 allocates nothing, so the pointer is null when no row was stepped; an empty table
  // then takes the digest of zero rows.
  const auto* digest = static_cast<SDigest*>(sqlite3_aggregate_context(context, 0));
  const SDigest none;
  const SDigest& d = digest ? *digest : none;
  sqlite3_result_int64(context, static_cast<sqlite3_int64>(Mix(d.sum ^ Mix(d.count))));
}

std::string Quoted(const std::string& name) { return "[" + name + "]"; }

// The columns and keys of a table, as its definition gives them.
void ReadShape(CZQSqliteDb& db, const std::string& name, CZQDbTables::STable& table) {
  std::vector<std::pair<int, int>> keyColumns;  // position in the key, column
  for (const auto& c : db.Rows("SELECT [name], [pk] FROM pragma_table_info(?1) ORDER BY [cid]", {name})) {
    const int at = static_cast<int>(table.columns.size());
    if (c.at(0) == "JobID") table.jobColumn = at;
    if (c.at(0) == "VersionNo") table.versionColumn = at;
    if (const int pk = std::atoi(c.at(1).c_str()); pk > 0) keyColumns.emplace_back(pk, at);
    table.columns.push_back(c.at(0));
  }
  std::sort(keyColumns.begin(), keyColumns.end());
  for (const auto& [pk, column] : keyColumns) table.keyColumns.push_back(column);
}

void ReadRows(CZQSqliteDb& db, const std::string& name, CZQDbTables::STable& table) {
  // Without a primary key the row id names the row.
  const bool byRowId = table.keyColumns.empty();
  // The row id comes first here and is taken off again below, so that the values line up with the
  // table's columns either way.
  const std::string select = byRowId ? "SELECT rowid, * FROM " + Quoted(name) : "SELECT * FROM " + Quoted(name);
  for (auto& row : db.Rows(select)) {
    std::string key;
    if (byRowId) {
      key = row.front();
      row.erase(row.begin());
    } else {
      // Key values are joined in key order: 1 and 2 give "1|2".
      for (const int column : table.keyColumns) key += (key.empty() ? "" : "|") + row.at(static_cast<size_t>(column));
    }
    // Keys compare as texts: a key held twice (a NULL in a key) keeps its first row.
    table.rows.emplace(std::move(key), std::move(row));
  }
}

}  // namespace

CZQDbTables::CZQDbTables(CZQSqliteDb& db, const CZQDbTables* before) {
  // The count of -1 lets one function take tables of any width. It belongs to the connection, so
  // it is registered before the digest query below runs on it.
  if (sqlite3_create_function(db.Handle(), "zq_rows_digest", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                              DigestStep, DigestFinal) != SQLITE_OK)
    throw std::runtime_error(std::string("the digest of the rows: ") + sqlite3_errmsg(db.Handle()));
  // The tables and their shapes, a shape of the same definition taken from
  // the state before.
  std::vector<std::pair<std::string, std::shared_ptr<STable>>> tables;
  for (const auto& t :
       db.Rows("SELECT [name], [sql] FROM sqlite_master WHERE [type] = 'table' AND [name] NOT LIKE 'sqlite%'")) {
    auto table = std::make_shared<STable>();
    table->sql = t.at(1);
    const STable* old = before ? before->Table(t.at(0)) : nullptr;
    if (old && old->sql == table->sql) {
      table->columns = old->columns;
      table->jobColumn = old->jobColumn;
      table->versionColumn = old->versionColumn;
      table->keyColumns = old->keyColumns;
    } else {
      ReadShape(db, t.at(0), *table);
    }
    tables.emplace_back(t.at(0), std::move(table));
  }
  // Every table's digest in one statement: the row id counts where it names
  // the row.
  std::string select;
  // Each part of the union carries the table's index, which leads its digest back to the right
  // entry. An aggregate without grouping returns a row even for an empty table, so every table
  // gets a digest.
  for (size_t i = 0; i < tables.size(); ++i) {
    const STable& table = *tables[i].second;
    std::string values = table.keyColumns.empty() ? "rowid" : "";
    for (const std::string& c : table.columns) values += (values.empty() ? "" : ", ") + Quoted(c);
    select += (i ? " UNION ALL " : "") + std::string("SELECT ") + std::to_string(i) + ", zq_rows_digest(" + values +
              ") FROM " + Quoted(tables[i].first);
  }
  if (!select.empty())
    for (const auto& row : db.Rows(select))
      tables.at(std::stoul(row.at(0))).second->digest = static_cast<uint64_t>(std::stoll(row.at(1)));
  for (auto& [name, table] : tables) {
    const STable* old = before ? before->Table(name) : nullptr;
    // The definition is compared as well because the digest covers values only: renaming a column
    // leaves it unchanged. Copying the shared pointer keeps the table alive after the earlier
    // state is gone.
    if (old && old->sql == table->sql && old->digest == table->digest) {
      m_tables.emplace(name, before->m_tables.at(name));
      continue;
    }
    ReadRows(db, name, *table);
    m_tables.emplace(name, std::move(table));
  }
}

const CZQDbTables::STable* CZQDbTables::Table(const std::string& name) const {
  const auto found = m_tables.find(name);
  return found == m_tables.end() ? nullptr : found->second.get();
}

const std::string* CZQDbTables::Value(const std::string& table, const std::string& key, const std::string& column) const {
  const STable* t = Table(table);
  if (!t) return nullptr;
  const auto row = t->rows.find(key);
  if (row == t->rows.end()) return nullptr;
  for (size_t c = 0; c < t->columns.size(); ++c)
    if (t->columns[c] == column) return c < row->second.size() ? &row->second[c] : nullptr;
  return nullptr;
}

// Walks both sorted row maps side by side. With keys 1, 2 before and 2, 3 after, 1 is removed, 2
// is compared and 3 is added.
std::vector<CZQDbTables::SChange> CZQDbTables::Diff(const CZQDbTables& after) const {
  // Stands in for a table that only one state has, so that all its rows come out as added or
  // removed. It is static because the loop keeps references to it.
  static const STable kEmpty;
  std::vector<SChange> changes;
  std::map<std::string, std::pair<const STable*, const STable*>> both;
  for (const auto& [name, t] : m_tables) both[name].first = t.get();
  for (const auto& [name, t] : after.m_tables) both[name].second = t.get();
  for (const auto& [name, pair] : both) {
    // A table shared by both states holds the same rows.
    if (pair.first == pair.second) continue;
    const STable& a = pair.first ? *pair.first : kEmpty;
    const STable& b = pair.second ? *pair.second : kEmpty;
    const STable& shape = pair.first ? a : b;
    auto i = a.rows.begin();
    auto j = b.rows.begin();
    while (i != a.rows.end() || j != b.rows.end()) {
      SChange c;
      c.table = name;
      if (j == b.rows.end() || (i != a.rows.end() && i->first < j->first)) {
        c.key = i->first;
        c.before = &i->second;
        ++i;
      } else if (i == a.rows.end() || j->first < i->first) {
        c.key = j->first;
        c.after = &j->second;
        ++j;
      } else {
        const bool same = i->second == j->second;
        c.key = i->first;
        c.before = &i->second;
        c.after = &j->second;
        ++i;
        ++j;
        // Both iterators have already moved on, so skipping an equal row cannot stall the loop.
        if (same) continue;
      }
      const std::vector<std::string>& values = c.before ? *c.before : *c.after;
      c.job = Owner(values, shape.jobColumn);
      c.version = Owner(values, shape.versionColumn);
      changes.push_back(c);
    }
  }
  return changes;
}

// Needs at least one of the two rows set, and a table whose columns match them. A changed row
// lists only the columns that differ, an added or removed one all of them.
std::string CZQDbTables::SChange::Text(const STable& table) const {
  std::string text = "[" + this->table + "] " + key + ":";
  const auto whole = [&](const std::vector<std::string>& values) {
    std::string row;
    for (size_t c = 0; c < values.size() && c < table.columns.size(); ++c)
      row += (row.empty() ? " " : ", ") + table.columns[c] + "=" + values[c];
    return row;
  };
  if (!before) return text + " +" + whole(*after);
  if (!after) return text + " -" + whole(*before);
  std::string changed;
  for (size_t c = 0; c < before->size() && c < after->size() && c < table.columns.size(); ++c)
    if ((*before)[c] != (*after)[c])
      changed += (changed.empty() ? " " : ", ") + table.columns[c] + " " + (*before)[c] + " -> " + (*after)[c];
  return text + changed;
}
