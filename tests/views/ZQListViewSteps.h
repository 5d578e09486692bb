// Steps the list-view tests share on a copy of the sample job database: a
// second version made of copies of the first version's rows, and the rows
// of a list read and selected as the user sees and picks them.
#pragma once

#include <string>
#include <vector>

#include "tests/database/ZQDbTestUtil.h"
#include "views/ZQVwBaseList.h"

// Version `to` of the job (with its row in [JobVersions]) holding copies of
// version 1's rows of the tables.
inline void ZQCopyVersionRows(CZQDbTestCopy& db, int job, int to, const std::vector<std::string>& tables) {
  const std::string jobNo = std::to_string(job), version = std::to_string(to);
  db.Db().Execute("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (" + jobNo + ", " + version +
                  ", 'copy')");
  for (const std::string& t : tables) {
    std::string columns;
    for (const auto& c : db.Rows("SELECT name FROM pragma_table_info('" + t + "')"))
      if (c[0] != "VersionNo") columns += ", [" + c[0] + "]";
    db.Db().Execute("INSERT INTO [" + t + "] (VersionNo" + columns + ") SELECT " + version + columns + " FROM [" + t +
                    "] WHERE JobID = " + jobNo + " AND VersionNo = 1");
  }
}

// The texts of the list's rows in `columns` (none: every column of the
// view), row by row.
inline std::vector<std::vector<std::string>> ZQListTexts(const CZQVwBaseList& view, std::vector<int> columns = {}) {
  if (columns.empty())
    for (int c = 0; c < view.GetColumnCount(); ++c) columns.push_back(c);
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < view.List().GetRowCount(); ++r) {
    std::vector<std::string> row;
    for (int c : columns) row.push_back(view.List().GetText(r, c));
    rows.push_back(row);
  }
  return rows;
}

// The image of each row of the list.
inline std::vector<int> ZQListImages(const CZQVwBaseList& view) {
  std::vector<int> images;
  for (int r = 0; r < view.List().GetRowCount(); ++r) images.push_back(view.List().GetRow(r).image);
  return images;
}

// Selects the rows, and no other.
inline void ZQSelectListRows(CZQVwBaseList& view, const std::vector<int>& rows) {
  for (int r = 0; r < view.List().GetRowCount(); ++r) view.List().GetRow(r).selected = false;
  for (int r : rows) view.List().GetRow(r).selected = true;
}
