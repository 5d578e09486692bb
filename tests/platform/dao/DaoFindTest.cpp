// Finds over keyed record sets: a set over one table and a join of two, with
// their rows in an order other than their row ids, while rows are deleted,
// added and changed by the set, by the same connection and by another one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoWorkspace.h"
#include "tests/platform/dao/DaoTestDb.h"
#include "tests/platform/dao/DaoTestSets.h"

namespace {

enum ESetKind { kOneTable, kJoin };

const char* const kJoinFilter = "InputCircuits.DevType = SYSDevTypes.DevType";

// What a step of a case does and sees.
struct SFindEnv {
  CDaoRecordset& rs;
  CDaoDatabase& db;     // the set's connection
  CDaoDatabase& other;  // another connection to the same file
  ESetKind kind;
};

int CurrentCkt(CDaoRecordset& rs) { return static_cast<int>(rs.GetFieldValue("[InputCircuits].[CktNo]").AsInt()); }

// Adds circuit `ckt` (job 1, version 1) through the set.
void AddThroughSet(SFindEnv& e, int ckt, int loopNo, int devType) {
  e.rs.AddNew();
  e.rs.SetFieldValue("[InputCircuits].[JobID]", CDaoVariant(1));
  e.rs.SetFieldValue("[InputCircuits].[VersionNo]", CDaoVariant(1));
  e.rs.SetFieldValue("[InputCircuits].[CktNo]", CDaoVariant(ckt));
  e.rs.SetFieldValue("[InputCircuits].[LoopNo]", CDaoVariant(loopNo));
  e.rs.SetFieldValue("[InputCircuits].[DevType]", CDaoVariant(devType));
  e.rs.Update();
}

// A find and the circuit it must land on; kNone: nothing found, and the
// current row stays the one before. A step with an action only runs it.
constexpr int kNone = -1;
struct SFindStep {
  int type;
  std::string criteria;
  CDaoParams params;
  int expect;
  std::function<void(SFindEnv&)> action;
};
SFindStep First(std::string c, int expect, CDaoParams p = {}) { return {AFX_DAO_FIRST, std::move(c), std::move(p), expect, {}}; }
SFindStep Next(std::string c, int expect, CDaoParams p = {}) { return {AFX_DAO_NEXT, std::move(c), std::move(p), expect, {}}; }
SFindStep Prev(std::string c, int expect, CDaoParams p = {}) { return {AFX_DAO_PREV, std::move(c), std::move(p), expect, {}}; }
SFindStep Last(std::string c, int expect, CDaoParams p = {}) { return {AFX_DAO_LAST, std::move(c), std::move(p), expect, {}}; }
SFindStep Do(std::function<void(SFindEnv&)> action) { return {0, {}, {}, 0, std::move(action)}; }

struct SFindCase {
  const char* name;
  std::string sort;    // Jet sort of the set
  std::string filter;  // Jet filter besides the join's
  std::vector<SFindStep> steps;
  std::vector<ESetKind> kinds = {kOneTable, kJoin};
};

const char* const kLoop1 = "[InputCircuits].[LoopNo] = 1";
const char* const kCkt = "[InputCircuits].[CktNo] = ?";

// Circuits 0..9 (row ids 1..10), LoopNo = CktNo % 3, DevType 257 for even
// and 258 for odd numbers. Most cases sort them backwards, so the positions
// run against the row ids.
std::vector<SFindCase> FindCases() {
  const std::string desc = "[InputCircuits].[CktNo] DESC";
  return {
      {"matches at the start, middle and end, and none",
       desc,
       "",
       {First(kLoop1, 7), Next(kLoop1, 4), Next(kLoop1, 1), Next(kLoop1, kNone), Prev(kLoop1, 4),
        Last(kLoop1, 1), Prev(kLoop1, 4), Prev(kLoop1, 7), Prev(kLoop1, kNone), Last(kLoop1, 1),
        First(kCkt, 9, {9}), Prev(kCkt, kNone, {9}), First(kCkt, 0, {0}), Next(kCkt, kNone, {0}),
        First(kCkt, 5, {5}), Next(kCkt, kNone, {5}), Prev(kCkt, kNone, {5}), Last(kCkt, 5, {5}),
        First(kCkt, kNone, {55}), Last("[InputCircuits].[CktNo] > 100", kNone),
        First("[InputCircuits].[CktNo] < 4 AND [InputCircuits].[LoopNo] <> 1", 3),
        Next("[InputCircuits].[CktNo] < 4 AND [InputCircuits].[LoopNo] <> 1", 2)}},
      {"a filter and a sort in force: the set's order, not the row ids'",
       "[InputCircuits].[LoopNo], [InputCircuits].[CktNo] DESC",
       "[InputCircuits].[CktNo] >= 3",
       // Order: 9 6 3 | 7 4 | 8 5
       {First("[InputCircuits].[CktNo] > 4", 9), Next("[InputCircuits].[CktNo] > 4", 6),
        Next("[InputCircuits].[CktNo] > 4", 7), Next("[InputCircuits].[CktNo] > 4", 8),
        Next("[InputCircuits].[CktNo] > 4", 5), Next("[InputCircuits].[CktNo] > 4", kNone),
        Last("[InputCircuits].[CktNo] < 8", 5), Prev("[InputCircuits].[CktNo] < 8", 4),
        Prev("[InputCircuits].[CktNo] < 8", 7), Prev("[InputCircuits].[CktNo] < 8", 3),
        Prev("[InputCircuits].[CktNo] < 8", 6), Prev("[InputCircuits].[CktNo] < 8", kNone),
        First(kCkt, kNone, {2}), First(kCkt, 3, {3})}},
      {"rows deleted by this set are passed over",
       desc,
       "",
       {First(kLoop1, 7), Next(kLoop1, 4), Do([](SFindEnv& e) { e.rs.Delete(); }), First(kLoop1, 7),
        Next(kLoop1, 1), Prev(kLoop1, 7), First(kCkt, kNone, {4}), Last(kCkt, kNone, {4}),
        Do([](SFindEnv& e) { ASSERT_TRUE(e.rs.FindFirst(kCkt, {0})); e.rs.Delete(); }),
        First("[InputCircuits].[CktNo] < 2", 1), Next("[InputCircuits].[CktNo] < 2", kNone),
        Last("[InputCircuits].[CktNo] < 2", 1)}},
      {"rows deleted by another connection are passed over",
       desc,
       "",
       // The set's connection notices the other's commit at its next statement.
       {First(kLoop1, 7), Do([](SFindEnv& e) { e.other.Execute("DELETE FROM InputCircuits WHERE CktNo IN (4, 9)"); }),
        First("[InputCircuits].[CktNo] > 5", 8), Last("[InputCircuits].[CktNo] > 5", 6), First(kLoop1, 7),
        Next(kLoop1, 1), Prev(kLoop1, 7), First(kCkt, kNone, {4}), Last(kCkt, kNone, {9})}},
      {"the same criteria again after a write are not answered from before",
       desc,
       "",
       {First(kLoop1, 7),
        Do([](SFindEnv& e) { e.db.Execute("UPDATE InputCircuits SET LoopNo = 1 WHERE CktNo IN (8, 0)"); }),
        First(kLoop1, 8), Next(kLoop1, 7), Last(kLoop1, 0), Prev(kLoop1, 1),
        Do([](SFindEnv& e) { e.other.Execute("UPDATE InputCircuits SET LoopNo = 2 WHERE CktNo = 8"); }),
        First("[InputCircuits].[CktNo] = 6", 6), First(kLoop1, 7),
        // A change made through the set itself.
        Do([](SFindEnv& e) {
          e.rs.Edit();
          e.rs.SetFieldValue("[InputCircuits].[LoopNo]", CDaoVariant(0));
          e.rs.Update();
        }),
        First(kLoop1, 4), Prev(kLoop1, kNone)}},
      {"a requery in another order finds by the new order",
       desc,
       "",
       {First(kLoop1, 7), Next(kLoop1, 4), First(kCkt, 3, {3}),
        Do([](SFindEnv& e) {
          e.rs.m_strSort = "[InputCircuits].[CktNo]";
          e.rs.Requery();
        }),
        First(kLoop1, 1), Next(kLoop1, 4), Next(kLoop1, 7), Last(kLoop1, 7), First(kCkt, 3, {3}),
        Next("[InputCircuits].[CktNo] > 6", 7), Prev("[InputCircuits].[CktNo] < 3", 2),
        Do([](SFindEnv& e) {
          e.rs.m_strFilter = e.kind == kJoin ? std::string(kJoinFilter) + " AND [InputCircuits].[CktNo] > 4"
                                             : std::string("[InputCircuits].[CktNo] > 4");
          e.rs.m_strSort = "[InputCircuits].[CktNo] DESC";
          e.rs.Requery();
        }),
        First(kLoop1, 7), Next(kLoop1, kNone), First(kCkt, 5, {5}), First(kCkt, kNone, {3})}},
      {"a row added through the set is found at the end",
       desc,
       "",
       {First(kLoop1, 7), Do([](SFindEnv& e) { AddThroughSet(e, 20, 1, 257); }), Next(kLoop1, 4),
        Last(kLoop1, 20), Prev(kLoop1, 1), First(kCkt, 20, {20}), Next(kCkt, kNone, {20}),
        Do([](SFindEnv& e) { AddThroughSet(e, 21, 1, 258); }), Last(kLoop1, 21), Prev(kLoop1, 20),
        First("[InputCircuits].[CktNo] > 8", 9), Next("[InputCircuits].[CktNo] > 8", 20),
        Next("[InputCircuits].[CktNo] > 8", 21)},
       {kOneTable}},
      // SQLite gives the new row the row id of the last row, deleted before.
      {"a row added through the set with the row id of a row it deleted",
       "[InputCircuits].[CktNo]",
       "",
       {First(kCkt, 9, {9}), Do([](SFindEnv& e) { e.rs.Delete(); }), First(kCkt, kNone, {9}),
        Do([](SFindEnv& e) { AddThroughSet(e, 30, 0, 257); }), First(kCkt, 30, {30}),
        Last("[InputCircuits].[LoopNo] = 0", 30), Prev("[InputCircuits].[LoopNo] = 0", 6),
        First("[InputCircuits].[CktNo] > 7", 8), Next("[InputCircuits].[CktNo] > 7", 30)},
       {kOneTable}},
      // A join keeps the rows it read: a row added to one of its tables
      // shows at the next requery.
      {"a row added through a join shows after a requery",
       desc,
       "",
       {First(kLoop1, 7), Do([](SFindEnv& e) { AddThroughSet(e, 20, 1, 257); }), First(kCkt, kNone, {20}),
        Last(kLoop1, 1), Do([](SFindEnv& e) { e.rs.Requery(); }), First(kLoop1, 20), Next(kLoop1, 7),
        Last(kCkt, 20, {20})},
       {kJoin}},
  };
}

class DaoFindTest : public ::testing::TestWithParam<ESetKind> {
protected:
  std::unique_ptr<CDaoRecordset> MakeSet(CDaoDatabase& db) const {
    if (GetParam() == kJoin) return std::make_unique<CTestCircuitTypes>(&db);
    return std::make_unique<CTestCircuits>(&db);
  }
  CZQTempDir dir;
};

TEST_P(DaoFindTest, FindsLandOnTheMatchingRowsInTheSetsOrder) {
  const ESetKind kind = GetParam();
  int n = 0;
  for (const SFindCase& c : FindCases()) {
    if (std::find(c.kinds.begin(), c.kinds.end(), kind) == c.kinds.end()) continue;
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("find" + std::to_string(++n) + ".mdb");
    DaoMakeTestDb(path, DaoCircuitRows(10));
    CDaoWorkspace workspace, otherWorkspace;
    CDaoDatabase db(workspace), other(otherWorkspace);
    db.Open(path);
    other.Open(path);
    std::unique_ptr<CDaoRecordset> rs = MakeSet(db);
    rs->m_strSort = c.sort;
    std::string filter = kind == kJoin ? kJoinFilter : "";
    if (!c.filter.empty()) filter += (filter.empty() ? "" : " AND ") + c.filter;
    rs->m_strFilter = filter;
    rs->Open();
    SFindEnv env{*rs, db, other, kind};
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const SFindStep& step = c.steps[i];
      SCOPED_TRACE("step " + std::to_string(i + 1) + " " + step.criteria);
      if (step.action) {
        step.action(env);
        continue;
      }
      const int before = rs->IsBOF() || rs->IsEOF() || rs->IsDeleted() ? kNone : CurrentCkt(*rs);
      const bool found = rs->Find(step.type, step.criteria, step.params);
      EXPECT_EQ(found, step.expect != kNone);
      if (step.expect != kNone) {
        EXPECT_EQ(CurrentCkt(*rs), step.expect);
      } else if (before != kNone) {
        EXPECT_EQ(CurrentCkt(*rs), before);  // the position stays
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, DaoFindTest, ::testing::Values(kOneTable, kJoin),
                         [](const ::testing::TestParamInfo<ESetKind>& info) {
                           return info.param == kJoin ? std::string("Join") : std::string("OneTable");
                         });

// A table-type set seeks its rows by row id: a row it added with the row id
// of a row it deleted is found, and the deleted one is not.
TEST(DaoSeekTest, FindsARowAddedWithTheRowIdOfADeletedOne) {
  CZQTempDir dir;
  const std::string path = dir.File("seek.mdb");
  DaoMakeTestDb(path);
  CDaoWorkspace workspace;
  CDaoDatabase db(workspace);
  db.Open(path);
  CTestVersions rs(&db);
  CDaoTableDef def{"JobVersions"};
  rs.Open(&def);
  rs.SetCurrentIndex("PrimaryKey");
  ASSERT_TRUE(rs.Seek("=", {CDaoVariant(2), CDaoVariant(1)}));
  const long long lastRowid = db.GetValue("SELECT max(rowid) FROM JobVersions").AsInt();
  rs.Delete();
  rs.AddNew();
  rs.m_JobID = 2;
  rs.m_VersionNo = 5;
  rs.Update();
  ASSERT_EQ(db.GetValue("SELECT rowid FROM JobVersions WHERE VersionNo = 5").AsInt(), lastRowid);
  EXPECT_FALSE(rs.Seek("=", {CDaoVariant(2), CDaoVariant(1)}));
  ASSERT_TRUE(rs.Seek("=", {CDaoVariant(2), CDaoVariant(5)}));
  EXPECT_EQ(rs.m_VersionNo, 5);
  EXPECT_FALSE(rs.IsDeleted());
  ASSERT_TRUE(rs.Seek(">", {CDaoVariant(1), CDaoVariant(2)}));
  EXPECT_EQ(rs.m_VersionNo, 5);
  EXPECT_TRUE(rs.FindFirst("VersionNo = 5"));
}

}  // namespace
