/*
 * Reads a table of references between database columns and uses it to look for rows whose number
 * names nothing. The constructor turns each line into an entry of m_refs, which Find and Reach
 * then only read, building their SQL from it. Find asks for each reference which rows lack a
 * partner in the same scope; Reach follows cascading references from one number downwards and
 * counts the levels. Both use the same condition for which rows refer to something at all, so
 * NULLs, sentinels and excepted rows count in neither.
 */
#include "tests/random/ZQRandomDangling.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "tests/support/ZQJobFixture.h"

// The text of database/schema/references.txt, as the program is built with it.
extern const char* const g_szZQReferencesText;

namespace {

// The carriage return is among the blanks, so text with CR LF line ends reads the same. Text of
// blanks alone gives an empty string.
std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(" \t\r");
  return begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// A blank field is dropped, not kept as empty, so a ten-column line with one gap yields nine
// fields and the constructor refuses it. That is why a column without a value holds "-".
std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, separator))
    if (!Trimmed(field).empty()) fields.push_back(Trimmed(field));
  return fields;
}

// Names are pasted into SQL between brackets and cannot be bound as parameters; a name such as
// "CPU No" is refused.
bool IsName(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool Version(const std::string& column) { return column == "JobID" || column == "VersionNo"; }

std::string Q(const std::string& name) { return "[" + name + "]"; }

// The rows of `r.table` (as "r") that refer to something: not NULL, no
// sentinel, not excepted.
std::string Referring(const SZQRefColumn& r) {
  std::string where = "r." + Q(r.column) + " IS NOT NULL";
  for (long long v : r.sentinels) where += " AND r." + Q(r.column) + " <> " + std::to_string(v);
  // The IS NULL part is needed because NULL <> 9 is not true in SQL: with the exception Kind=9, a
  // row whose Kind is NULL would otherwise drop out of the check.
  if (!r.exceptColumn.empty())
    where += " AND (r." + Q(r.exceptColumn) + " IS NULL OR r." + Q(r.exceptColumn) + " <> " +
             std::to_string(r.exceptValue) + ")";
  return where;
}

}  // namespace

std::string SZQDangling::Site() const { return ref->table + "." + ref->column; }

std::string SZQDangling::Text() const {
  return Site() + " = " + std::to_string(value) + " in job " + std::to_string(job) + " version " +
         std::to_string(version) + " names no " + ref->refTable + "." + ref->refColumn;
}

CZQDanglingCheck::CZQDanglingCheck() : CZQDanglingCheck(g_szZQReferencesText) {}

const CZQDanglingCheck& ZQDanglingCheck() {
  // The text is parsed at the first call and the one object is shared afterwards.
  static const CZQDanglingCheck check;
  return check;
}

CZQDanglingCheck::CZQDanglingCheck(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Fields(line, '\t');
    // Throws, so the code after each test can rely on what was tested.
    const auto bad = [&] { throw std::invalid_argument("a reference line it cannot read: " + line); };
    if (f.size() != 10) bad();
    SZQRefColumn r;
    r.table = f[0];
    r.column = f[1];
    r.refTable = f[2];
    r.refColumn = f[3];
    for (const std::string* name : {&r.table, &r.column, &r.refTable, &r.refColumn})
      if (!IsName(*name)) bad();
    r.scope = Fields(f[4], ',');
    // A scope of JobID alone is refused: without the version, a number held by another version
    // would pass as present.
    if (std::count_if(r.scope.begin(), r.scope.end(), Version) != 2) bad();
    if (f[5] != "-")
      for (const std::string& v : Fields(f[5], ',')) r.sentinels.push_back(std::stoll(v));
    if (f[6] != "cascade" && f[6] != "sentinel") bad();
    r.cascades = f[6] == "cascade";
    if (f[9] != "-") {
      // "Kind=9" gives the column Kind and the value 9.
      const size_t eq = f[9].find('=');
      if (eq == std::string::npos) bad();
      r.exceptColumn = f[9].substr(0, eq);
      r.exceptValue = std::stoll(f[9].substr(eq + 1));
    }
    m_refs.push_back(std::move(r));
  }
}

std::vector<SZQDangling> CZQDanglingCheck::Find(CZQSqliteDb& db, long long job, long long version,
                                                const std::set<std::string>* tables) const {
  std::vector<SZQDangling> found;
  for (const SZQRefColumn& r : m_refs) {
    // Either table is enough to keep the reference, since a row can be left behind by a change to
    // the referring row or by a delete of the row it names.
    if (tables && !tables->count(r.table) && !tables->count(r.refTable)) continue;
    std::string same;
    for (const std::string& s : r.scope) same += " AND o." + Q(s) + " = r." + Q(s);
    std::string sql = "SELECT r.[JobID], r.[VersionNo], r." + Q(r.column) + " FROM " + Q(r.table) + " AS r WHERE " +
                      Referring(r) + " AND NOT EXISTS (SELECT 1 FROM " + Q(r.refTable) + " AS o WHERE o." +
                      Q(r.refColumn) + " = r." + Q(r.column) + same + ")";
    std::vector<ZQSqlValue> values;
    // The job alone decides this: with kAll there, the version passed in is not used.
    if (job != kAll) {
      sql += " AND r.[JobID] = ?1 AND r.[VersionNo] = ?2";
      values = {job, version};
    }
    // Each finding points at its entry in m_refs, so this check must outlive the findings.
    for (const auto& row : db.Rows(sql, values))
      found.push_back({&r, std::stoll(row[0]), std::stoll(row[1]), std::stoll(row[2])});
  }
  return found;
}

int CZQDanglingCheck::Reach(CZQSqliteDb& db, long long job, long long version, const std::string& table,
                            const std::string& column, long long number,
                            const std::vector<std::pair<std::string, long long>>& scope) const {
  return ReachOf(db, job, version, table, column, number, scope, 0);
}

// Returns the length of the longest chain, not a number of rows. In the tiny test schema CPU 0 of
// version 1 has a loop, the loop a circuit and the circuit a correlation, which gives 3; version 2
// has no correlation and gives 2.
int CZQDanglingCheck::ReachOf(CZQSqliteDb& db, long long job, long long version, const std::string& table,
                              const std::string& column, long long number,
                              const std::vector<std::pair<std::string, long long>>& scope, int level) const {
  // Ends the recursion when references or rows form a circle; levels 0 to 8 are followed, so the
  // result is at most 9.
  if (level > 8) return 0;
  int reach = 0;
  for (const SZQRefColumn& r : m_refs) {
    if (r.refTable != table || r.refColumn != column || !r.cascades) continue;
    if (std::find(r.sentinels.begin(), r.sentinels.end(), number) != r.sentinels.end()) continue;
    std::string where = "r.[JobID] = ?1 AND r.[VersionNo] = ?2 AND r." + Q(r.column) + " = ?3 AND " + Referring(r);
    bool scoped = true;
    for (const std::string& s : r.scope) {
      if (Version(s)) continue;
      const auto at = std::find_if(scope.begin(), scope.end(), [&](const auto& p) { return p.first == s; });
      // The reference needs a column the caller gave no value for, so it is left out instead of
      // matching rows of some other scope.
      if (at == scope.end()) {
        scoped = false;
        break;
      }
      where += " AND r." + Q(s) + " = " + std::to_string(at->second);
    }
    if (!scoped || db.Int("SELECT COUNT(*) FROM " + Q(r.table) + " AS r WHERE " + where, {job, version, number}, 0) == 0)
      continue;
    // The referring rows found are one level by themselves, even when nothing refers to them.
    int here = 1;
    // The numbers the referring rows hold that rows further down refer to.
    std::set<std::string> held;
    for (const SZQRefColumn& f : m_refs) {
      // Each column is followed once, as the recursive call goes through all references to it
      // anyway.
      if (f.refTable != r.table || !held.insert(f.refColumn).second) continue;
      std::vector<std::string> extra;
      for (const std::string& s : f.scope)
        if (!Version(s)) extra.push_back(s);
      std::string select = "SELECT DISTINCT r." + Q(f.refColumn);
      // The number comes first in the select list, so the value of extra[i] is in row[i + 1].
      for (const std::string& s : extra) select += ", r." + Q(s);
      for (const auto& row : db.Rows(select + " FROM " + Q(r.table) + " AS r WHERE " + where, {job, version, number})) {
        if (row[0] == "NULL") continue;
        std::vector<std::pair<std::string, long long>> inner;
        for (size_t i = 0; i < extra.size(); ++i) inner.emplace_back(extra[i], std::stoll(row[i + 1]));
        // Branches are compared, not added: two circuits with a correlation each are no deeper
        // than one.
        here = std::max(here, 1 + ReachOf(db, job, version, r.table, f.refColumn, std::stoll(row[0]), inner, level + 1));
      }
    }
    reach = std::max(reach, here);
  }
  return reach;
}
