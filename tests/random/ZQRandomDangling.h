// Rows that refer to a number no longer there, found by the random user on
// its own: it reads the references of the job schema (the text of
// database/schema/references.txt) with a reader of its own and asks the
// database with queries of its own, so that a fault of the program's delete
// (a cascade cut short) is not hidden by the same fault in the check.
//
//   CZQDanglingCheck check;                       // the schema's references
//   for (const SZQDangling& d : check.Find(db, 2, 3))
//     ...;  // "IOCorrs.IptCkt = 17 in job 2 version 3 names no InputCircuits.CktNo"
//
// A referring value refers to nothing when it is NULL, one of the
// reference's sentinels, or its row is one the reference excepts; every
// other value must name a row of the referred table in the same scope.
#pragma once

#include <set>
#include <string>
#include <vector>

class CZQSqliteDb;

// One referring column of the job schema.
struct SZQRefColumn {
  std::string table, column;        // the referring column
  std::string refTable, refColumn;  // the number it names
  std::vector<std::string> scope;   // columns both rows share (JobID, VersionNo, ...)
  std::vector<long long> sentinels;
  bool cascades = true;             // a delete of the number deletes the row (else sets a sentinel)
  std::string exceptColumn;         // rows with exceptColumn = exceptValue refer to nothing
  long long exceptValue = 0;
};

// A row that refers to a number that is not there.
struct SZQDangling {
  const SZQRefColumn* ref = nullptr;
  long long job = 0, version = 0, value = 0;
  std::string Site() const;  // "IOCorrs.IptCkt"
  std::string Text() const;  // "IOCorrs.IptCkt = 17 in job 2 version 3 names no InputCircuits.CktNo"
};

class CZQDanglingCheck {
public:
  static constexpr long long kAll = -1;

  // The references of the job schema.
  CZQDanglingCheck();
  // The references of `text`, lines of tab-separated fields as in the
  // schema's file; throws std::invalid_argument on a line it cannot read.
  explicit CZQDanglingCheck(const std::string& text);

  const std::vector<SZQRefColumn>& Columns() const { return m_refs; }

  // The dangling rows of a version (kAll: of every version), of the
  // references whose referring or referred table is among `tables` (none:
  // every reference).
  std::vector<SZQDangling> Find(CZQSqliteDb& db, long long job = kAll, long long version = kAll,
                                const std::set<std::string>* tables = nullptr) const;

  // How many levels of rows a delete of `number` of `table`.`column` in a
  // version takes with it through cascading references (0: no row refers
  // to it): a loop controller whose loop holds a circuit with a
  // correlation reaches 3. `scope` holds the number's further scope
  // (column, value), e.g. the CPU of a frame.
  int Reach(CZQSqliteDb& db, long long job, long long version, const std::string& table, const std::string& column,
            long long number, const std::vector<std::pair<std::string, long long>>& scope = {}) const;

private:
  int ReachOf(CZQSqliteDb& db, long long job, long long version, const std::string& table, const std::string& column,
              long long number, const std::vector<std::pair<std::string, long long>>& scope, int level) const;

  std::vector<SZQRefColumn> m_refs;
};

// The check of the job schema's references, read once.
const CZQDanglingCheck& ZQDanglingCheck();
