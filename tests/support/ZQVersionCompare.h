// Compares the rows of two versions of one job, table by table, for the
// round-trip tests (build from version A, extract into version B): the rows
// of each table are compared as multisets over every column but JobID,
// VersionNo and the ignored ones.
#pragma once

#include <set>
#include <string>
#include <vector>

// One readable line per difference, none when the tables hold the same rows:
//   "[IOCorrs] only in version 1: IptCkt=3, OptCkt=7"
// A column in `ignoreColumns` is left out of every table; "Table.Column"
// leaves it out of that table only. The file is opened read-only, so the
// code under test may keep its own connection open.
std::vector<std::string> ZQCompareVersions(const std::string& dbPath, int job, int versionA, int versionB,
                                           const std::vector<std::string>& tables,
                                           const std::set<std::string>& ignoreColumns = {});
