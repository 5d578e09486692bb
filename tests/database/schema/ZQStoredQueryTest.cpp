// The stored queries of the job database, run as the record sets run them:
// [IptNotCorr] with its parameter JobNum, "DelOrphanAdvProp" as a statement.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ZQJobFixture.h"

namespace {

std::string QuerySql(CZQSqliteDb& db, const std::string& name) {
  auto rows = db.Rows("SELECT SQL FROM ZQQueryDefs WHERE Name = ?1", {name});
  return rows.empty() ? std::string() : rows[0][0];
}

// Runs [IptNotCorr] for one job and keeps the rows of one version, as the
// record set filters them: (CktNo, LoopNo, DevAddr, ProcessType).
std::vector<std::vector<std::string>> UncorrelatedInputs(CZQSqliteDb& db, int job, int version) {
  const std::string sql = QuerySql(db, "IptNotCorr");
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &stmt, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_bind_parameter_count(stmt), 1);
  int index = sqlite3_bind_parameter_index(stmt, ":JobNum");
  EXPECT_EQ(index, 1);
  sqlite3_bind_int(stmt, index, job);
  std::vector<std::string> names;
  for (int i = 0; i < sqlite3_column_count(stmt); ++i) names.emplace_back(sqlite3_column_name(stmt, i));
  EXPECT_EQ(names, (std::vector<std::string>{"JobID", "VersionNo", "CktNo", "LoopNo", "DevAddr", "ProcessType"}));
  std::vector<std::vector<std::string>> rows;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    EXPECT_EQ(sqlite3_column_int(stmt, 0), job);
    if (sqlite3_column_int(stmt, 1) != version) continue;
    std::vector<std::string> row;
    for (int i = 2; i < 6; ++i) row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
    rows.push_back(row);
  }
  sqlite3_finalize(stmt);
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return std::stoi(a[0]) < std::stoi(b[0]); });
  return rows;
}

TEST(StoredQueries, BothQueriesExist) {
  CZQSqliteDb db(ZQGeneratedJobDb(), true);
  EXPECT_EQ(db.Rows("SELECT Name FROM ZQQueryDefs ORDER BY Name"),
            (std::vector<std::vector<std::string>>{{"DelOrphanAdvProp"}, {"IptNotCorr"}}));
  // Names are found without regard to case, as stored queries are.
  EXPECT_FALSE(QuerySql(db, "iptnotcorr").empty());
}

TEST(StoredQueries, IptNotCorrListsTheInputsWithoutAnyCorrelation) {
  CZQJobFixture fx;
  CZQVersionBuilder v = fx.AddJob(9, "Correlations").AddVersion(1);
  v.Options(6, 21).Cpu(0, 8).Loop(0, 5).Loop(1, 8);
  const int toOutput = v.Input(1, 1, 2304, 0, "To output");
  const int toZone = v.Input(1, 2, 2304, 0, "To zone");
  const int toHazard = v.Input(1, 3, 2304, 0, "To hazard zone");
  const int alone = v.Input(1, 4, 2306, 1, "Alone");
  const int output = v.Output(1, 20, 2308, 15);
  const int zone = v.OutputZone(1, 13);
  v.IOCorr(toOutput, output)
      .Row("IptOptZnCorrs", {{"IptCkt", toZone}, {"OptZnCkt", zone}})
      .Row("HazardZones", {{"ZoneNo", 0}, {"Tag", "Zone"}})
      .Row("HazardIptCkts", {{"ZoneNo", 0}, {"CktNo", toHazard}, {"CorrType", 1}});
  // Another version of the same job with the same circuit numbers, uncorrelated.
  fx.Db().Exec("INSERT INTO JobVersions (JobID, VersionNo) VALUES (9, 2)");
  CZQVersionBuilder v2 = fx.Version(9, 2);
  v2.Loop(0, 5).Loop(1, 8);
  v2.Input(1, 1, 2304, 0);

  EXPECT_EQ(UncorrelatedInputs(fx.Db(), 9, 1),
            (std::vector<std::vector<std::string>>{{std::to_string(alone), "1", "4", "1"}}));
  EXPECT_EQ(UncorrelatedInputs(fx.Db(), 9, 2), (std::vector<std::vector<std::string>>{{"0", "1", "1", "0"}}));
  // Another job's inputs never appear.
  EXPECT_TRUE(UncorrelatedInputs(fx.Db(), 4, 1).empty());
}

TEST(StoredQueries, DelOrphanAdvPropDeletesOnlyUnusedProperties) {
  CZQJobFixture fx;
  CZQSqliteDb& db = fx.Db();
  const long long before = db.Int("SELECT COUNT(*) FROM AdvProperties");
  ASSERT_GT(before, 0);
  // Property 103 of job 1 is used by no circuit; 100 to 102 are.
  fx.Version(1, 1).Row("AdvProperties", {{"Index", 103}, {"DevType", 2304}, {"Mode", 2}, {"Threshold", 10}});
  // A property of job 2 with the Index that job 1 uses stays only where used.
  fx.Version(2, 1).Row("AdvProperties", {{"Index", 102}, {"DevType", 2304}, {"Mode", 2}, {"Threshold", 12}});
  db.Exec(QuerySql(db, "DelOrphanAdvProp"));
  EXPECT_EQ(db.Int("SELECT COUNT(*) FROM AdvProperties"), before);
  EXPECT_EQ(db.Int("SELECT COUNT(*) FROM AdvProperties WHERE JobID = 1 AND [Index] = 103"), 0);
  EXPECT_EQ(db.Int("SELECT COUNT(*) FROM AdvProperties WHERE JobID = 2 AND [Index] = 102"), 0);
  EXPECT_EQ(db.Int("SELECT COUNT(*) FROM AdvProperties WHERE JobID = 1 AND [Index] = 102"), 1);
}

}  // namespace
