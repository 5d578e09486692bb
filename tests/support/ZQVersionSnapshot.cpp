/*
 * Turns the rows of job tables into sorted texts and works out what changed between two sets of
 * them. The snapshot reads the database once, in its constructor, through ZQVersionRowTexts; Diff
 * then needs only the stored texts. ZQRenumberedRows edits such texts to predict a Diff, so it
 * depends on the exact "Column=value, " layout written here.
 */
#include "tests/support/ZQVersionSnapshot.h"

#include <algorithm>
#include <iterator>

#include "tests/support/ZQJobFixture.h"

std::vector<std::string> ZQVersionRowTexts(CZQSqliteDb& db, const std::string& table,
                                           const std::vector<std::string>& columns, int job, int version,
                                           bool outside) {
  std::string select;
  for (const std::string& c : columns) select += (select.empty() ? "" : ", ") + ("[" + c + "]");
  // A query needs something to select even with no columns. The constant gives one result per
  // table row, and each becomes an empty text, so the number of rows is still kept.
  if (select.empty()) select = "1";
  std::vector<std::string> out;
  const std::string where = outside ? " WHERE NOT ([JobID] = ?1 AND [VersionNo] = ?2)"
                                    : " WHERE [JobID] = ?1 AND [VersionNo] = ?2";
  for (const auto& row : db.Rows("SELECT " + select + " FROM [" + table + "]" + where,
                                 {static_cast<long long>(job), static_cast<long long>(version)})) {
    std::string text;
    for (size_t i = 0; i < columns.size(); ++i) text += (i ? ", " : "") + columns[i] + "=" + row.at(i);
    out.push_back(text);
  }
  std::sort(out.begin(), out.end());
  return out;
}

CZQVersionSnapshot::CZQVersionSnapshot(const std::string& dbPath, int job, int version, bool outside) {
  CZQSqliteDb db(dbPath, true);
  for (const auto& t : db.Rows("SELECT [name] FROM sqlite_master WHERE [type] = 'table' ORDER BY [name]")) {
    const std::string& table = t.at(0);
    std::vector<std::string> columns;
    bool hasJob = false, hasVersion = false;
    for (const auto& c : db.Rows("SELECT [name] FROM pragma_table_info(?1)", {table})) {
      const std::string& name = c.at(0);
      if (name == "JobID")
        hasJob = true;
      else if (name == "VersionNo")
        hasVersion = true;
      // With `outside` the keys must stay in the text: without them a row moved from one of the
      // other versions to another would look unchanged.
      if (outside || (name != "JobID" && name != "VersionNo")) columns.push_back(name);
    }
    if (hasJob && hasVersion) m_tables[table] = ZQVersionRowTexts(db, table, columns, job, version, outside);
  }
}

const std::vector<std::string>& CZQVersionSnapshot::Rows(const std::string& table) const {
  // Static, because a reference to it is returned and must outlive the call.
  static const std::vector<std::string> kNone;
  const auto found = m_tables.find(table);
  return found == m_tables.end() ? kNone : found->second;
}

std::vector<std::string> CZQVersionSnapshot::Diff(const CZQVersionSnapshot& after) const {
  // The keys merge the table names of both snapshots in sorted order, so a table found in only one
  // of them is compared with the empty list from Rows.
  std::map<std::string, bool> tables;
  for (const auto& [name, rows] : m_tables) tables[name] = true;
  for (const auto& [name, rows] : after.m_tables) tables[name] = true;
  std::vector<std::string> diffs;
  for (const auto& [table, unused] : tables) {
    const std::vector<std::string>& a = Rows(table);
    const std::vector<std::string>& b = after.Rows(table);
    std::vector<std::string> gone, added;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(gone));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(added));
    for (const std::string& r : gone) diffs.push_back("[" + table + "] - " + r);
    for (const std::string& r : added) diffs.push_back("[" + table + "] + " + r);
  }
  return diffs;
}

std::vector<std::string> ZQRenumberedRows(const CZQVersionSnapshot& before, const std::string& column, int from,
                                          int to) {
  // The separators on both sides make the match cover a whole cell: ", IptCkt=3," does not match
  // IptCkt=31. Each row gets the same frame below, so that its first and last cells match too.
  const std::string held = ", " + column + "=" + std::to_string(from) + ",";
  const std::string holds = ", " + column + "=" + std::to_string(to) + ",";
  std::vector<std::string> moved;
  for (const auto& [table, rows] : before.Tables()) {
    std::vector<std::string> added;
    for (const std::string& row : rows) {
      std::string text = ", " + row + ",";
      const size_t at = text.find(held);
      if (at == std::string::npos) continue;
      moved.push_back("[" + table + "] - " + row);
      text.replace(at, held.size(), holds);
      // Takes the frame off again, two characters in front and one behind: "IptCkt=3, OptCkt=7"
      // has 18 characters, 21 when framed.
      added.push_back(text.substr(2, text.size() - 3));
    }
    std::sort(added.begin(), added.end());
    for (const std::string& row : added) moved.push_back("[" + table + "] + " + row);
  }
  return moved;
}
