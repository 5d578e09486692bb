// The tree and the lists it shows on a copy of the sample job database, with
// another program on the same file: a second connection of its own, on which
// the program's own record sets change the job between the fill of what the
// user sees and the user's action. The action runs through ZQRunCommand as the
// window runs it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdGuard.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "tests/app/ZQPasteChainFixture.h"

// The message of a command that another program's change refused.
inline constexpr const char* kZQChangedElsewhere = "Another program has changed this job since it was shown here.";

class CZQShownChangeFixture : public PasteDeleteChain {
public:
  // Runs `work` as another program on the same file does: its own
  // connection, which is the application's database while the work runs, in
  // one transaction that it commits.
  void OtherProgram(const std::function<void(CZQDatabase& db)>& work) {
    CZQDatabase other;
    other.Open(copy.JobDbPath());
    theApp.SetDatabase(&other);
    try {
      CDaoTransactionOf<CZQConfigApp> trans(theApp);
      work(other);
      trans.Commit();
    } catch (...) {
      theApp.SetDatabase(&copy.Db());
      throw;
    }
    theApp.SetDatabase(&copy.Db());
  }
  // Runs the user's action as the window does; whether it ran through.
  bool User(const std::function<void()>& action) {
    prompt.Clear();
    return ZQRunCommand(action);
  }
  // Whether the last action told the user that another program changed the job.
  bool Refused() const { return Shown().find(kZQChangedElsewhere) != std::string::npos; }
  // A paste refused because what it was to copy went or changed since: it said
  // "Cannot copy data. Source has been deleted or moved." and no row of the
  // job (`before`) or of the other jobs (`others`) changed.
  void ExpectSourceGone(const CZQVersionSnapshot& before, const CZQVersionSnapshot& others) {
    EXPECT_TRUE(prompt.WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_SOURCE_DELETED)))
        << Shown();
    EXPECT_EQ(before.Diff(Snapshot(1)), std::vector<std::string>{});
    EXPECT_EQ(others.Diff(Outside(1)), std::vector<std::string>{});
  }
  // The row of the list shown now whose cell in the column holds the text; -1: none.
  int RowOf(const std::string& text, int column) {
    CZQVwBaseList& list = List();
    for (int r = 0; r < list.List().GetRowCount(); ++r)
      if (list.List().GetText(r, column) == text) return r;
    return -1;
  }
  // Selects the one row of the list shown now with the text in the column.
  int SelectRow(const std::string& text, int column) {
    const int row = RowOf(text, column);
    EXPECT_GE(row, 0) << text;
    CZQVwBaseList& list = List();
    for (int r = 0; r < list.List().GetRowCount(); ++r) list.List().GetRow(r).selected = r == row;
    list.SelectChanged();
    return row;
  }
};
