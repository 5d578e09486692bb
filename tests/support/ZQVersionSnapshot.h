// Every row of every job table of one job version, kept to show what an
// operation changed in it. The job tables are the tables of the database
// that have both a JobID and a VersionNo column; a row is its other columns
// as "Column=value, ..." text.
//
//   CZQVersionSnapshot before(path, 2, 1);
//   ... the command under test ...
//   EXPECT_EQ(before.Diff(CZQVersionSnapshot(path, 2, 1)),
//             (std::vector<std::string>{"[IOCorrs] + IptCkt=7, OptCkt=9"}));
//
// The file is opened read-only for the snapshot, so the code under test may
// keep its own connection open (with nothing uncommitted).
#pragma once

#include <map>
#include <string>
#include <vector>

class CZQSqliteDb;

class CZQVersionSnapshot {
public:
  // The rows of the version, or with `outside` the rows of every other job
  // and version (their JobID and VersionNo then count as columns).
  CZQVersionSnapshot(const std::string& dbPath, int job, int version, bool outside = false);

  // Table by table in name order: "[Table] - row" for each row only in this
  // snapshot, then "[Table] + row" for each row only in `after` (a row held
  // twice counts twice). Empty when nothing changed.
  std::vector<std::string> Diff(const CZQVersionSnapshot& after) const;
  // The sorted rows of one table (none for a table that is not a job table).
  const std::vector<std::string>& Rows(const std::string& table) const;
  const std::map<std::string, std::vector<std::string>>& Tables() const { return m_tables; }

private:
  std::map<std::string, std::vector<std::string>> m_tables;
};

// What Diff lists from `before` to a snapshot where every row whose
// `column` held `from` holds `to` and nothing else changed: table by table,
// those rows ("[Table] - row"), then the same rows with `to` ("[Table] +
// row").
std::vector<std::string> ZQRenumberedRows(const CZQVersionSnapshot& before, const std::string& column, int from,
                                          int to);

// The rows of one table of a version (with `outside`, of all other
// versions), each as "Column=value, ..." text over `columns`, sorted; the
// comparisons of versions share this layout.
std::vector<std::string> ZQVersionRowTexts(CZQSqliteDb& db, const std::string& table,
                                           const std::vector<std::string>& columns, int job, int version,
                                           bool outside = false);
