/*
 * Lists the rows in which two versions of a job differ. For each requested table the compared
 * columns are chosen first, then the rows of both versions are fetched as sorted texts over those
 * columns, and the two lists are subtracted from each other in both directions.
 */
#include "tests/support/ZQVersionCompare.h"

#include <algorithm>
#include <iterator>

#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

// The columns of the table that are compared, in table order.
std::vector<std::string> ComparedColumns(CZQSqliteDb& db, const std::string& table,
                                         const std::set<std::string>& ignore) {
  std::vector<std::string> columns;
  for (const auto& row : db.Rows("SELECT [name] FROM pragma_table_info(?1)", {table})) {
    const std::string& name = row.at(0);
    if (name == "JobID" || name == "VersionNo") continue;
    if (ignore.count(name) || ignore.count(table + "." + name)) continue;
    columns.push_back(name);
  }
  return columns;
}

}  // namespace

std::vector<std::string> ZQCompareVersions(const std::string& dbPath, int job, int versionA, int versionB,
                                           const std::vector<std::string>& tables,
                                           const std::set<std::string>& ignoreColumns) {
  CZQSqliteDb db(dbPath, true);
  std::vector<std::string> diffs;
  for (const std::string& table : tables) {
    const std::vector<std::string> columns = ComparedColumns(db, table, ignoreColumns);
    // An empty column list can mean a missing table or one whose columns are all left out; the
    // second query tells them apart. In the latter case each row becomes an empty text, so only
    // the numbers of rows are compared.
    if (columns.empty() && db.Rows("SELECT 1 FROM pragma_table_info(?1)", {table}).empty()) {
      diffs.push_back("[" + table + "] no such table");
      continue;
    }
    const std::vector<std::string> a = ZQVersionRowTexts(db, table, columns, job, versionA);
    const std::vector<std::string> b = ZQVersionRowTexts(db, table, columns, job, versionB);
    std::vector<std::string> onlyA, onlyB;
    // Needs both lists sorted, as ZQVersionRowTexts returns them. Duplicates count: a row held
    // three times in A and once in B gives two lines.
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
    std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
    for (const std::string& r : onlyA)
      diffs.push_back("[" + table + "] only in version " + std::to_string(versionA) + ": " + r);
    for (const std::string& r : onlyB)
      diffs.push_back("[" + table + "] only in version " + std::to_string(versionB) + ": " + r);
  }
  return diffs;
}
