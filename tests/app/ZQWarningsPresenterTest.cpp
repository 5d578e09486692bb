// The warnings dialog's presenter over the job data's list of an operation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/model/ZQWarningsPresenter.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "core/ZQConfigApp.h"
#include "core/ZQWarnErrList.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQWarningsList.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQAppDatabaseScope.h"

namespace {

// Kind 0 is a warning and kind 1 an error. The line depends on which kinds occur and on the
// action, not on the number of entries. Of these cases, just the export with nothing but warnings
// expects IsWarningsOnly to be true.
TEST(WarningsPresenterTest, MessageLineByTheKindsInTheList) {
  struct Case {
    std::vector<int> kinds;
    int action;
    std::string line;
    bool warningsOnly;
  };
  const Case cases[] = {
      // Send Job goes on only without warnings: no question
      {{0, 0},
       ZQ_WARN_SEND,
       "Your current job has Warnings.\nSend Job action can't continue: only a job without warnings is sent to the "
       "panel.",
       false},
      {{0, 0}, ZQ_WARN_EXPORT, ZQLoadString(1572), true},
      {{0, 1}, ZQ_WARN_SEND, "Your current job has Warnings and Errors.\nSend Job action can't continue.", false},
      {{1}, ZQ_WARN_EXPORT, "Your current job has Errors.\nExport Job action can't continue.", false},
      {{1, 1, 0}, ZQ_WARN_TAGS, "Your current job has Warnings and Errors.\nThis action can't continue.", false},
      // An entry of an unknown kind counts as an error.
      {{0, 7}, ZQ_WARN_SEND, "Your current job has Warnings and Errors.\nSend Job action can't continue.", false},
  };
  for (const Case& c : cases) {
    CZQWarnErrList list;
    // The text is the same each time, so the row count below also shows that equal entries are
    // kept: {0, 0} gives two rows.
    for (int k : c.kinds) list.Add(k, "text");
    const CZQWarningsListModel model(c.action, list);
    CZQWarningsList p(model, 12, 3, "Plant");
    EXPECT_EQ(p.GetMessageLine(), c.line);
    EXPECT_EQ(p.IsWarningsOnly(), c.warningsOnly);
    EXPECT_EQ(p.GetRowCount(), static_cast<int>(c.kinds.size()));
  }
}

TEST(WarningsPresenterTest, RowsFileNameAndYes) {
  CZQWarnErrList list;
  // The line break inside the message has to come back as a blank, so that the message stays on
  // one row.
  list.Add(0, "two\nlines");
  list.Add(1, "bad");
  int imports = 0;
  const CZQWarningsListModel tagModel(ZQ_WARN_TAGS, list);
  CZQWarningsList tags(tagModel, 12, 3, "Plant");
  tags.m_onYes = [&] { ++imports; };
  EXPECT_EQ(tags.GetKindText(0), "Warning");
  EXPECT_EQ(tags.GetMessage(0), "two lines");
  EXPECT_EQ(tags.GetKindText(1), "Error");
  // Name, job and version, with the version padded to two digits: 12 and 3 give 12-03.
  EXPECT_EQ(tags.GetDefaultFileName(), "Plant_12-03_WarnErrList");
  tags.OnYes();
  EXPECT_EQ(imports, 1);
  const CZQWarningsListModel sendModel(ZQ_WARN_SEND, list);
  CZQWarningsList send(sendModel, 1, 1, "../etc/x");
  send.m_onYes = [&] { ++imports; };
  send.OnYes();
  EXPECT_EQ(imports, 1);  // Yes after Send Job imports nothing
  // Each slash in the name becomes an underscore and one more goes in front: ../etc/x turns into
  // _.._etc_x, which has no folder part left.
  EXPECT_EQ(send.GetDefaultFileName(), "_.._etc_x_1-01_WarnErrList");
}

TEST(WarningsPresenterTest, SaveListWritesTheListOfTheOpenJob) {
  CZQWarnErrList list;
  list.Add(0, "Zone 3 has no description");
  // 40 + 1 + 23 = 64 characters, too long for one line of the file: the text breaks at the blank,
  // and the rest is indented by 17, the width of the number and kind columns.
  list.Add(1, std::string(40, 'a') + " " + std::string(23, 'b'));
  const CZQWarningsListModel model(ZQ_WARN_SEND, list);
  CZQWarningsList p(model, 12, 3, "Plant");
  CZQTempDir dir;
  p.SaveList(dir.File("out.txt"));
  std::ifstream in(dir.File("out.txt"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string dashes = "//" + std::string(78, '-');
  // A match at position 0 means that the file starts with this heading. What follows "on " is left
  // unchecked.
  EXPECT_EQ(text.str().rfind("\n\n" + dashes + "\n\nWarnings and Errors List for \n Job: 12, Version: 3 on ", 0), 0u);
  EXPECT_NE(text.str().find(" Warnings and Errors count: \n   Warnings: 1\n   Errors: 1\n\n\n" + dashes + "\n\n"
                            "   1   Warning   Zone 3 has no description\n\n"
                            "   2   Error     " + std::string(40, 'a') + "\n" + std::string(17, ' ') +
                            std::string(23, 'b') + "\n\n"),
            std::string::npos)
      << text.str();
  // A file that cannot be made: error 18 with the path.
  try {
    // The folder "missing" does not exist, so the file cannot be created in it.
    p.SaveList(dir.File("missing/out.txt"));
    ADD_FAILURE() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 18);
  }
}

// Save List onto the file of the open job database (by its own name or a
// link to it) is refused with the path; the job database keeps every byte.
TEST(WarningsPresenterTest, SaveListOntoTheOpenJobDatabaseIsRefused) {
  // The order matters: the scope is destroyed first, while the database and the fixture it refers
  // to are still there.
  CZQJobFixture fx;
  CZQDatabase db;
  const CZQAppDatabaseScope open(fx, db);
  const std::string link = fx.Folder() + "/list.txt";
  // The link has another path but leads to the same file, so comparing path texts alone would not
  // catch it.
  std::filesystem::create_symlink(fx.Path(), link);
  const auto size = std::filesystem::file_size(fx.Path());
  CZQWarnErrList list;
  list.Add(0, "Zone 3 has no description");
  const CZQWarningsListModel model(ZQ_WARN_SEND, list);
  CZQWarningsList p(model, 1, 1, "Plant");
  for (const std::string& path : {fx.Path(), link}) {
    SCOPED_TRACE(path);
    try {
      p.SaveList(path);
      ADD_FAILURE() << "the list was written over the job database";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), ZQERR_FILE_ACCESS);
      // The message names the path as it was passed in: for the link, the link itself and not its
      // target.
      EXPECT_NE(e.GetErrorMessage().find(path), std::string::npos) << e.GetErrorMessage();
    }
  }
  EXPECT_EQ(std::filesystem::file_size(fx.Path()), size);
  // An equal size alone would not show that the content survived, so the open database is also
  // queried.
  EXPECT_GT(db.GetValue("SELECT COUNT(*) FROM Jobs").AsInt(), 1);
}

TEST(WarningsPresenterTest, AnUnknownActionIsNamedUnknown) {
  CZQWarnErrList list;
  list.Add(1, "bad");
  const CZQWarningsListModel model(5, list);
  // The trap has to be in place before the presenter is made, so that an assertion raised by its
  // constructor or by GetMessageLine is counted.
  CZQExpectAsserts traps;
  CZQWarningsList p(model, 1, 1, "Plant");
  EXPECT_EQ(p.GetMessageLine(), "Your current job has Errors.\nUnknown action can't continue.");
  EXPECT_GT(traps.Count(), 0);
  EXPECT_TRUE(ZQTestPrompt().WasShown(187));  // the assertion report
}

}  // namespace
