// The random user's own check that no row refers to a number no longer
// there: on a tiny schema of its own it passes a clean database and names
// each row left behind (table, column, value); on the job schema it passes
// the sample job and names the correlation a circuit's delete left, and it
// finds loop controllers whose delete reaches three levels of rows.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/random/ZQRandomDangling.h"
#include "tests/support/ZQJobFixture.h"

namespace {

// A controller, its loops, their circuits (kind 9 is no loop's circuit),
// the circuits' correlations and LEDs whose group -1 names none.
const char* const kTinyReferences =
    "# table\tcolumn\tref_table\tref_column\tscope\tsentinels\ton_delete\ton_renumber\texplicit\texcept\n"
    "Loops\tCPUNo\tCpus\tCPUNo\tJobID,VersionNo\t-\tcascade\tfollow\t-\t-\n"
    "Ckts\tLoopNo\tLoops\tLoopNo\tJobID,VersionNo\t-\tcascade\tfollow\t-\tKind=9\n"
    "Corrs\tCkt\tCkts\tCktNo\tJobID,VersionNo\t-\tcascade\tfollow\t-\t-\n"
    "Leds\tGrp\tGroups\tGrpNo\tJobID,VersionNo\t-1\tsentinel\tfollow\t-\t-\n";

class ZQRandomDanglingTiny : public ::testing::Test {
protected:
  void SetUp() override {
    m_db.ExecScript(
        "CREATE TABLE Cpus (JobID, VersionNo, CPUNo);"
        "CREATE TABLE Loops (JobID, VersionNo, LoopNo, CPUNo);"
        "CREATE TABLE Ckts (JobID, VersionNo, CktNo, LoopNo, Kind);"
        "CREATE TABLE Corrs (JobID, VersionNo, Ckt, Other);"
        "CREATE TABLE Groups (JobID, VersionNo, GrpNo);"
        "CREATE TABLE Leds (JobID, VersionNo, LedNo, Grp);"
        "INSERT INTO Cpus VALUES (1, 1, 0), (1, 2, 0);"
        "INSERT INTO Loops VALUES (1, 1, 1, 0), (1, 2, 1, 0);"
        // Circuit 6 is of kind 9 and names loop 7, which no loop is.
        "INSERT INTO Ckts VALUES (1, 1, 5, 1, 0), (1, 1, 6, 7, 9), (1, 2, 5, 1, 0);"
        "INSERT INTO Corrs VALUES (1, 1, 5, 1), (1, 1, NULL, 2);"
        "INSERT INTO Groups VALUES (1, 1, 3);"
        "INSERT INTO Leds VALUES (1, 1, 1, 3), (1, 1, 2, -1);");
  }

  CZQSqliteDb m_db{":memory:"};
  CZQDanglingCheck m_check{kTinyReferences};
};

TEST_F(ZQRandomDanglingTiny, PassesRowsThatNameWhatIsThereOrNothing) {
  EXPECT_TRUE(m_check.Find(m_db).empty());
  EXPECT_TRUE(m_check.Find(m_db, 1, 1).empty());
}

struct SBreak {
  const char* what;
  const char* sql;
  const char* site;
  long long version, value;
};

TEST_F(ZQRandomDanglingTiny, NamesEachRowLeftBehind) {
  const SBreak kCases[] = {
      {"a correlation of a deleted circuit", "DELETE FROM Ckts WHERE VersionNo = 1 AND CktNo = 5", "Corrs.Ckt", 1, 5},
      {"circuits of a deleted loop", "DELETE FROM Loops WHERE VersionNo = 2", "Ckts.LoopNo", 2, 1},
      {"a row naming a number only another version holds", "UPDATE Corrs SET Ckt = 8 WHERE Ckt = 5", "Corrs.Ckt", 1, 8},
      {"a row of one version when the number is in another", "DELETE FROM Cpus WHERE VersionNo = 1", "Loops.CPUNo", 1, 0},
      {"a group no longer there", "DELETE FROM Groups", "Leds.Grp", 1, 3},
  };
  for (const SBreak& c : kCases) {
    SCOPED_TRACE(c.what);
    m_db.Exec("SAVEPOINT b");
    m_db.Exec(c.sql);
    const std::vector<SZQDangling> found = m_check.Find(m_db);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Site(), c.site);
    EXPECT_EQ(found[0].version, c.version);
    EXPECT_EQ(found[0].value, c.value);
    EXPECT_NE(found[0].Text().find(std::string(c.site) + " = " + std::to_string(c.value)), std::string::npos)
        << found[0].Text();
    // The version asked about only.
    EXPECT_EQ(m_check.Find(m_db, 1, c.version).size(), 1u);
    EXPECT_TRUE(m_check.Find(m_db, 1, 3 - c.version).empty());
    m_db.Exec("ROLLBACK TO b");
    m_db.Exec("RELEASE b");
  }
}

TEST_F(ZQRandomDanglingTiny, LooksAtTheReferencesOfTheTablesNamed) {
  m_db.Exec("DELETE FROM Ckts WHERE VersionNo = 1 AND CktNo = 5");
  for (const std::set<std::string>& tables :
       std::vector<std::set<std::string>>{{"Ckts"}, {"Corrs"}, {"Ckts", "Groups"}})
    EXPECT_EQ(m_check.Find(m_db, CZQDanglingCheck::kAll, CZQDanglingCheck::kAll, &tables).size(), 1u);
  const std::set<std::string> others{"Groups", "Cpus"};
  EXPECT_TRUE(m_check.Find(m_db, CZQDanglingCheck::kAll, CZQDanglingCheck::kAll, &others).empty());
}

TEST_F(ZQRandomDanglingTiny, ReachCountsTheLevelsOfRowsADeleteTakes) {
  EXPECT_EQ(m_check.Reach(m_db, 1, 1, "Cpus", "CPUNo", 0), 3);
  EXPECT_EQ(m_check.Reach(m_db, 1, 2, "Cpus", "CPUNo", 0), 2);  // its circuit has no correlation
  EXPECT_EQ(m_check.Reach(m_db, 1, 1, "Loops", "LoopNo", 1), 2);
  EXPECT_EQ(m_check.Reach(m_db, 1, 1, "Ckts", "CktNo", 5), 1);
  EXPECT_EQ(m_check.Reach(m_db, 1, 1, "Loops", "LoopNo", 7), 0);  // the circuit of kind 9 refers to nothing
  EXPECT_EQ(m_check.Reach(m_db, 1, 1, "Groups", "GrpNo", 3), 0);  // a group's delete sets a sentinel
}

TEST(ZQRandomDangling, RefusesALineItCannotRead) {
  for (const char* line : {"Loops\tCPUNo\tCpus\tCPUNo\tJobID,VersionNo\t-\tcascade\tfollow\t-\n",
                           "Loops\tCPUNo\tCpus\tCPUNo\tJobID\t-\tcascade\tfollow\t-\t-\n",
                           "Loops\tCPUNo\tCpus\tCPUNo\tJobID,VersionNo\t-\tdrop\tfollow\t-\t-\n",
                           "Loops\tCPU No\tCpus\tCPUNo\tJobID,VersionNo\t-\tcascade\tfollow\t-\t-\n"})
    EXPECT_THROW(CZQDanglingCheck{line}, std::invalid_argument) << line;
}

TEST(ZQRandomDangling, JobSchemaPassesTheSampleAndNamesACorrelationLeftBehind) {
  CZQJobFixture fx;
  CZQSqliteDb& db = fx.Db();
  const CZQDanglingCheck& check = ZQDanglingCheck();
  EXPECT_TRUE(check.Find(db).empty());

  // A loop controller whose delete takes three levels of rows with it:
  // loops, their circuits, the correlations of those.
  const auto cpus = db.Rows("SELECT JobID, VersionNo, CPUNo FROM CPUConfig WHERE JobID > 0 ORDER BY 1, 2, 3");
  int deepest = 0;
  for (const auto& c : cpus)
    deepest = std::max(deepest, check.Reach(db, std::stoll(c[0]), std::stoll(c[1]), "CPUConfig", "CPUNo", std::stoll(c[2])));
  EXPECT_GE(deepest, 3);

  const auto corr = db.Rows("SELECT JobID, VersionNo, IptCkt FROM IOCorrs ORDER BY 1, 2, 3 LIMIT 1");
  ASSERT_EQ(corr.size(), 1u);
  db.Exec("PRAGMA foreign_keys = OFF");
  db.Exec("DELETE FROM InputCircuits WHERE JobID = ?1 AND VersionNo = ?2 AND CktNo = ?3",
          {std::stoll(corr[0][0]), std::stoll(corr[0][1]), std::stoll(corr[0][2])});
  const std::vector<SZQDangling> found = check.Find(db, std::stoll(corr[0][0]), std::stoll(corr[0][1]));
  ASSERT_FALSE(found.empty());
  std::set<std::string> sites;
  for (const SZQDangling& d : found) {
    sites.insert(d.Site());
    EXPECT_EQ(d.value, std::stoll(corr[0][2])) << d.Text();
  }
  EXPECT_TRUE(sites.count("IOCorrs.IptCkt"));
}

}  // namespace
