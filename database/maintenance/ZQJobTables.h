// The job-table list: every table that holds rows of one job version, in the
// order in which job data is copied, with the database version from which the
// table's current layout dates and the converter that brings the rows of an
// older database into that layout.
//
// A source database older than a table's version goes through the table's
// converter; a table without converter is then not copied at all. Version 0:
// the table is always copied as it is. The order matters: converters read
// rows that earlier tables of the list have already written into the target
// version ([Options], [CPUConfig], [LoopConfig], [InputCircuits]).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

class CZQDatabase;
struct SZQJobTable;

// A table converter: (its row of the list, target JobID, target VersionNo,
// target database, source JobID, source VersionNo, source database).
using ZQTableConverter = void (CZQDatabase::*)(const SZQJobTable& row, int16_t targetJob, int16_t targetVersion,
                                               CZQDatabase& target, int16_t sourceJob, int16_t sourceVersion,
                                               CZQDatabase& source);

struct SZQJobTable {
  const char* m_pszName;
  int m_nVersion;
  ZQTableConverter m_pfnConvert;  // nullptr: none
};

// The 45 rows of the list, in copy order.
std::span<const SZQJobTable> ZQJobTables();
// The row of a table (exact name, any case), or nullptr.
const SZQJobTable* ZQFindJobTable(std::string_view name);
// The name, as the database spells it, of a table that whole-table imports
// may name: [Jobs], [JobVersions] and the tables of the list; nullptr for
// any other name.
const char* ZQImportableTable(std::string_view name);
