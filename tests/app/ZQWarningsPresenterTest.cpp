#include <gtest/gtest.h>

#include "app/ZQWarningsPresenter.h"
#include "core/ZQStrings.h"
#include "core/ZQWarnErrList.h"
#include "tests/support/ZQTestEnv.h"

namespace {

TEST(WarningsPresenterTest, MessageLineByTheKindsInTheList) {
  struct Case {
    std::vector<int> kinds;
    int action;
    std::string line;
    bool warningsOnly;
  };
  const Case cases[] = {
      {{0, 0}, 0, ZQLoadString(1572), true},
      {{0, 1}, 0, "Your current job has Warnings and Errors.\nSend Job action can't continue.", false},
      {{1}, 2, "Your current job has Errors.\nExport Job action can't continue.", false},
      {{1, 1, 0}, 1, "Your current job has Warnings and Errors.\nThis action can't continue.", false},
      // An entry of an unknown kind counts as an error.
      {{0, 7}, 0, "Your current job has Warnings and Errors.\nSend Job action can't continue.", false},
  };
  for (const Case& c : cases) {
    CZQWarnErrList list;
    for (int k : c.kinds) list.Add(k, "text");
    CZQWarningsList p(list, c.action, "Plant", 12, 3);
    EXPECT_EQ(p.GetMessageLine(), c.line);
    EXPECT_EQ(p.IsWarningsOnly(), c.warningsOnly);
    EXPECT_EQ(p.GetRowCount(), static_cast<int>(c.kinds.size()));
  }
}

TEST(WarningsPresenterTest, RowsFileNameAndYes) {
  CZQWarnErrList list;
  list.Add(0, "two\nlines");
  list.Add(1, "bad");
  int imports = 0;
  CZQWarningsList tags(list, CZQWarningsList::ImportTags, "Plant", 12, 3);
  tags.m_onYes = [&] { ++imports; };
  EXPECT_EQ(tags.GetKindText(0), "Warning");
  EXPECT_EQ(tags.GetMessage(0), "two lines");
  EXPECT_EQ(tags.GetKindText(1), "Error");
  EXPECT_EQ(tags.GetDefaultFileName(), "Plant_12-03_WarnErrList");
  tags.OnYes();
  EXPECT_EQ(imports, 1);
  CZQWarningsList send(list, CZQWarningsList::SendJob, "../etc/x", 1, 0);
  send.m_onYes = [&] { ++imports; };
  send.OnYes();
  EXPECT_EQ(imports, 1);  // Yes after Send Job imports nothing
  EXPECT_EQ(send.GetDefaultFileName(), "_._etc_x_1-00_WarnErrList");
}

TEST(WarningsPresenterTest, AnUnknownActionIsNamedUnknown) {
  EXPECT_EQ(CZQWarningsList::ActionName(5), "Unknown");
  EXPECT_TRUE(ZQTestPrompt().WasShown(187));  // the assertion report
}

}  // namespace
