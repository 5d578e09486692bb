// The rows of a job database as the random user reads them after a step: a
// state read after another reads again only the tables whose rows changed,
// and equals a state read whole, whatever another program changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/random/ZQRandomTables.h"
#include "tests/support/ZQJobFixture.h"

namespace {

struct SChangeCase {
  const char* what;
  const char* sql;
  const char* table;  // the table it changes
};

// Changes another program makes, each of one table.
const SChangeCase kChanges[] = {
    {"a text", "UPDATE [JobVersions] SET [Description] = 'Changed' WHERE [JobID] = 1 AND [VersionNo] = 1", "JobVersions"},
    {"a number to the text of another number",
     "UPDATE [InputCircuits] SET [DevAddr] = [DevAddr] + 1 WHERE rowid = (SELECT max(rowid) FROM [InputCircuits])",
     "InputCircuits"},
    {"a number to a blob of the same digits",
     "UPDATE [LoopConfig] SET [LoopNo] = CAST([LoopNo] AS BLOB) WHERE rowid = (SELECT min(rowid) FROM [LoopConfig])",
     "LoopConfig"},
    {"a row added", "INSERT INTO [Intervals] ([JobID], [VersionNo], [IntervalNo], [Type]) VALUES (1, 1, 99, 1)",
     "Intervals"},
    {"a row removed", "DELETE FROM [IOCorrs] WHERE rowid = (SELECT min(rowid) FROM [IOCorrs])", "IOCorrs"},
    {"a row of a table without a primary key", "DELETE FROM [ZQQueryDefs] WHERE rowid = (SELECT min(rowid) FROM [ZQQueryDefs])",
     "ZQQueryDefs"},
};

// The tables of two states hold the same rows, by table.
void ExpectSameRows(const CZQDbTables& a, const CZQDbTables& b) {
  ASSERT_EQ(a.Tables().size(), b.Tables().size());
  for (const auto& [name, table] : a.Tables()) {
    const CZQDbTables::STable* other = b.Table(name);
    ASSERT_NE(other, nullptr) << name;
    EXPECT_EQ(table->columns, other->columns) << name;
    EXPECT_EQ(table->rows, other->rows) << name;
  }
}

TEST(RandomTables, AStateReadAfterAnotherEqualsAStateReadWholeAndRereadsOnlyTheChangedTables) {
  CZQJobFixture fx;
  CZQSqliteDb& watch = fx.Db();
  for (const SChangeCase& c : kChanges) {
    SCOPED_TRACE(c.what);
    const CZQDbTables before(watch);
    {
      CZQSqliteDb other(fx.Path());
      other.Exec(c.sql);
    }
    const CZQDbTables after(watch, &before);
    ExpectSameRows(after, CZQDbTables(watch));
    for (const auto& [name, table] : after.Tables()) {
      // Shared with the state before: not read again.
      const bool shared = table.get() == before.Table(name);
      EXPECT_EQ(shared, name != c.table) << name;
    }
  }
}

TEST(RandomTables, TheChangesOfAStepAreThoseOfTheRowsReadWhole) {
  CZQJobFixture fx;
  CZQSqliteDb& watch = fx.Db();
  const CZQDbTables before(watch);
  {
    CZQSqliteDb other(fx.Path());
    for (const SChangeCase& c : kChanges) other.Exec(c.sql);
  }
  const CZQDbTables after(watch, &before);
  const CZQDbTables whole(watch);
  const auto a = before.Diff(after);
  const auto b = before.Diff(whole);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].table, b[i].table);
    EXPECT_EQ(a[i].key, b[i].key);
  }
  // The text of a number and of a blob of its digits read alike: no change
  // of rows, though the table was read again.
  std::vector<std::string> tables;
  for (const auto& c : a) tables.push_back(c.table);
  EXPECT_EQ(std::count(tables.begin(), tables.end(), "LoopConfig"), 0);
  EXPECT_GE(std::count(tables.begin(), tables.end(), "JobVersions"), 1);
  EXPECT_GE(std::count(tables.begin(), tables.end(), "ZQQueryDefs"), 1);
}

}  // namespace
