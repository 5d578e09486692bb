#include "tests/random/ZQRandomTables.h"

#include <algorithm>
#include <cstdlib>

#include "tests/support/ZQJobFixture.h"

namespace {

long long Owner(const std::vector<std::string>& values, int column) {
  return column < 0 || static_cast<size_t>(column) >= values.size() ? CZQDbTables::kNone
                                                                     : std::atoll(values[static_cast<size_t>(column)].c_str());
}

}  // namespace

CZQDbTables::CZQDbTables(CZQSqliteDb& db) {
  for (const auto& t : db.Rows("SELECT [name] FROM sqlite_master WHERE [type] = 'table' AND [name] NOT LIKE 'sqlite%'")) {
    const std::string& name = t.at(0);
    STable table;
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
    // Without a primary key the row id names the row.
    const std::string select = keyColumns.empty() ? "SELECT rowid, * FROM [" + name + "]" : "SELECT * FROM [" + name + "]";
    for (auto& row : db.Rows(select)) {
      std::string key;
      if (keyColumns.empty()) {
        key = row.front();
        row.erase(row.begin());
      } else {
        for (const auto& [pk, column] : keyColumns) key += (key.empty() ? "" : "|") + row.at(static_cast<size_t>(column));
      }
      // Keys compare as texts: a key held twice (a NULL in a key) keeps its first row.
      table.rows.emplace(std::move(key), std::move(row));
    }
    m_tables.emplace(name, std::move(table));
  }
}

const CZQDbTables::STable* CZQDbTables::Table(const std::string& name) const {
  const auto found = m_tables.find(name);
  return found == m_tables.end() ? nullptr : &found->second;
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

std::vector<CZQDbTables::SChange> CZQDbTables::Diff(const CZQDbTables& after) const {
  static const STable kEmpty;
  std::vector<SChange> changes;
  std::map<std::string, std::pair<const STable*, const STable*>> both;
  for (const auto& [name, t] : m_tables) both[name].first = &t;
  for (const auto& [name, t] : after.m_tables) both[name].second = &t;
  for (const auto& [name, pair] : both) {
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
