// The fixture of the loop list tests: a copy of the sample job database
// with job 2 open, a scripted prompt and a recording correlations pane.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobmodel/ZQNodeLoop.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/views/ZQListRowOf.h"
#include "tests/views/ZQListViewSteps.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQVwDevLoop.h"

namespace zqdevloop {

using Rows = std::vector<std::vector<std::string>>;
using Entries = std::vector<std::pair<std::string, uint32_t>>;
using namespace ZQLoopCol;

// Counts the page clears and logs the key pairs it is asked to compare. Each pair gets the same
// answer, `equalCorrs`, so one flag makes the correlations of a whole list equal or different.
class CZQLoopPane : public CZQFakeCorrsPane {
 public:
  void RemoveAllPages() override { ++removed; }
  bool CompareCorrs(int, uint32_t a, uint32_t b) override {
    compared.push_back({a, b});
    return equalCorrs;
  }
  int removed = 0;
  bool equalCorrs = true;
  std::vector<std::pair<uint32_t, uint32_t>> compared;
};

class DevLoopTest : public ::testing::Test {
 protected:
  // The members are built in the order of their declaration before this body runs, so the database
  // copy exists when job 2, version 1 is opened.
  DevLoopTest() {
    doc.Open(2, 1);
  }

  void Exec(const std::string& sql) { db.Db().Execute(sql); }
  Rows Query(const std::string& sql) { return db.Rows(sql); }
  // Gives the first cell of the first row. A query without rows gives "none", which keeps a
  // missing row apart from a cell with empty text.
  std::string One(const std::string& sql) {
    const Rows rows = Query(sql);
    return rows.empty() ? "none" : rows.front().front();
  }
  static Rows Texts(const CZQVwBaseList& view, const std::vector<int>& columns) { return ZQListTexts(view, columns); }
  static int RowOf(const CZQVwBaseList& view, int column, const std::string& text) {
    return ZQRowOf(view.List(), column, text);
  }
  static void SelectRows(CZQVwBaseList& view, const std::vector<int>& rows) { ZQSelectListRows(view, rows); }
  // The node goes in before InitView. The pane is a fixture member, so it outlives a view that is
  // local to a test body.
  void Start(CZQVwDevLoop& view, CZQNodeLoop& node) {
    view.SetNode(&node);
    view.InitView(&pane, nullptr);
  }
  // A second version of job 2 as a copy of version 1.
  void CopyVersion2() {
    ZQCopyVersionRows(db, 2, 2, {"LoopConfig", "InputCircuits", "OutputCircuits", "CktAdders", "Options"});
  }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQInstalledPrompt prompt;
  CZQLoopPane pane;
};

}  // namespace zqdevloop
