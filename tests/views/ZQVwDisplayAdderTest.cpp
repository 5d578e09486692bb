// The display adder's list on a copy of the sample job database (job 2: a
// master CPU 0 of type 9 with a zone LED frame and a four-switch frame, an
// LCD annunciator CPU 1 of type 19 with a twelve-switch remote frame): the
// rows per adder, the texts per assignment category, the drop-down lists,
// the stores with their refusals, deletes, drops and differences mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQError.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/dao/DaoRecordset.h"
#include "resources/ZQErrorCodes.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwDisplayAdder.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using namespace ZQAdderCol;

class DisplayAdderTest : public ::testing::Test {
 protected:
  DisplayAdderTest() {
    theApp.SetPrompt(&prompt);
    doc.Open(2, 1);
    m_nAsserts = theApp.GetAssertCount();
  }
  ~DisplayAdderTest() override { theApp.SetPrompt(nullptr); }

  void Exec(const std::string& sql) { db.Db().Execute(sql); }
  long long Value(const std::string& sql) { return db.Db().GetValue(sql).AsInt(); }
  std::string Text(const std::string& sql) { return db.Db().GetValue(sql).AsText(); }
  Rows Query(const std::string& sql) {
    Rows rows;
    CDaoRecordset set(&db.Db());
    set.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !set.IsEOF(); set.MoveNext()) {
      std::vector<std::string> row;
      for (int i = 0; i < set.GetFieldCount(); ++i) row.push_back(set.GetFieldValue(i).AsText());
      rows.push_back(row);
    }
    return rows;
  }
  // Version `to` of job 2 as a copy of version 1's rows of every table with a VersionNo.
  void CopyVersion(int to) {
    Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (2, " + std::to_string(to) + ", 'copy')");
    for (const auto& t : Query("SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND EXISTS "
                               "(SELECT 1 FROM pragma_table_info(m.name) p WHERE p.name = 'VersionNo') AND "
                               "EXISTS (SELECT 1 FROM pragma_table_info(m.name) p WHERE p.name = 'JobID') AND "
                               "m.name <> 'JobVersions'")) {
      std::string columns;
      for (const auto& c : Query("SELECT name FROM pragma_table_info('" + t[0] + "')"))
        if (c[0] != "VersionNo") columns += ", [" + c[0] + "]";
      Exec("INSERT INTO [" + t[0] + "] (VersionNo" + columns + ") SELECT " + std::to_string(to) + columns +
           " FROM [" + t[0] + "] WHERE JobID = 2 AND VersionNo = 1");
    }
  }
  void Start(CZQVwDisplayAdder& view, CZQNodeDispAdder& node) {
    view.SetNode(&node);
    view.InitView(&pane, nullptr);
  }
  static Rows Texts(const CZQVwBaseList& view, const std::vector<int>& columns) {
    Rows rows;
    for (int r = 0; r < view.List().GetRowCount(); ++r) {
      std::vector<std::string> row;
      for (int c : columns) row.push_back(view.List().GetText(r, c));
      rows.push_back(row);
    }
    return rows;
  }
  static void SelectRows(CZQVwBaseList& view, const std::vector<int>& rows) {
    for (int r = 0; r < view.List().GetRowCount(); ++r) view.List().GetRow(r).selected = false;
    for (int r : rows) view.List().GetRow(r).selected = true;
  }
  static int RowOf(const CZQVwBaseList& view, int frame, int led) {
    for (int r = 0; r < view.List().GetRowCount(); ++r)
      if (view.List().GetText(r, Frame) == std::to_string(frame) && view.List().GetText(r, Led) == std::to_string(led))
        return r;
    return -1;
  }
  void ExpectNoAssertion() { EXPECT_EQ(theApp.GetAssertCount(), m_nAsserts); }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQScriptedPrompt prompt;
  CZQFakeCorrsPane pane;

 private:
  int m_nAsserts = 0;
};

TEST_F(DisplayAdderTest, Dump) {
  for (auto [cpu, type, frame] : {std::tuple{0, 2, 0}, {0, 5, 1}, {1, 21, 0}, {1, 8, 1}}) {
    CZQNodeDispAdder node(static_cast<uint8_t>(cpu), static_cast<uint8_t>(type), static_cast<uint8_t>(frame), false);
    CZQVwDisplayAdder view;
    Start(view, node);
    printf("adder cpu %d type %d frame %d\n", cpu, type, frame);
    for (int r = 0; r < view.List().GetRowCount(); ++r) {
      printf("  {");
      for (int c = 0; c < Count; ++c) printf("\"%s\", ", view.List().GetText(r, c).c_str());
      printf("} %08x\n", view.List().GetRow(r).data);
    }
  }
  ExpectNoAssertion();
}

}  // namespace
