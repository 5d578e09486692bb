/*
 * Runs a query on the application's job database and copies each row's fields into memory in query
 * order; an empty result gives an empty vector.
 */
#include "corrpages/ZQPageRows.h"

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQRecordset.h"

std::vector<std::vector<CDaoVariant>> ZQPageRows(const std::string& sql) {
  std::vector<std::vector<CDaoVariant>> rows;
  CZQRecordset set(theApp.GetDatabase());
  set.OpenSQL(sql);
  for (; !set.IsEOF(); set.MoveNext()) {
    std::vector<CDaoVariant> row;
    for (int i = 0; i < set.GetFieldCount(); ++i) row.push_back(set.GetFieldValue(i));
    rows.push_back(std::move(row));
  }
  return rows;
}
