// The warnings rule: the message and buttons by the kinds collected, the
// action names, the saved list's wrapping and the console form.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQInputFile.h"
#include "core/ZQWarnErrList.h"
#include "jobmodel/ZQWarningsList.h"
#include "tests/structs/ZQStructDbTest.h"
#include "tests/support/ZQHostileFiles.h"
#include "tests/support/ZQTestEnv.h"

namespace {

CZQWarnErrList List(int warnings, int errors, int other = 0) {
  CZQWarnErrList list;
  for (int i = 0; i < warnings; ++i) list.Add(0, "warning " + std::to_string(i));
  for (int i = 0; i < errors; ++i) list.Add(1, "error " + std::to_string(i));
  for (int i = 0; i < other; ++i) list.Add(7, "other " + std::to_string(i));
  return list;
}

TEST(WarningsList, MessageAndChoiceByKinds) {
  struct {
    int warnings, errors, other, action;
    int id;
    bool canContinue;
    const char* message;
  } cases[] = {
      {2, 0, 0, ZQ_WARN_VALIDATE, 1572, true, "Your current job has Warnings. Continue?"},
      {3, 1, 0, ZQ_WARN_SEND, 1568, false, "Your current job has Warnings and Errors.\nSend Job action can't continue."},
      // Send Job takes no job with warnings: no question, the list says why
      {2, 0, 0, ZQ_WARN_SEND, -1, false,
       "Your current job has Warnings.\nSend Job action can't continue: only a job without warnings is sent to the "
       "panel."},
      {1, 0, 0, ZQ_WARN_EXPORT, 1572, true, "Your current job has Warnings. Continue?"},
      {0, 2, 0, ZQ_WARN_EXPORT, 1569, false, "Your current job has Errors.\nExport Job action can't continue."},
      {0, 1, 0, ZQ_WARN_VALIDATE, 1569, false, "Your current job has Errors.\nThis action can't continue."},
      // a message of unknown kind counts as an error
      {1, 0, 1, ZQ_WARN_TAGS, 1568, false, "Your current job has Warnings and Errors.\nThis action can't continue."},
  };
  for (const auto& c : cases) {
    const CZQWarnErrList list = List(c.warnings, c.errors, c.other);
    CZQWarningsListModel model(c.action, list);
    EXPECT_EQ(model.GetMessageId(), c.id);
    EXPECT_EQ(model.CanContinue(), c.canContinue);
    EXPECT_EQ(model.GetMessage(), c.message);
    EXPECT_EQ(model.GetRows().size(), static_cast<size_t>(c.warnings + c.errors + c.other));
  }
}

TEST(WarningsList, WrapsMessagesAt63Characters) {
  const std::string indent(17, ' ');
  // exactly 63 characters: one line
  const std::string s63(63, 'a');
  EXPECT_EQ(CZQWarningsListModel::FormatBlock(1, {"Error", s63}), "   1   Error     " + s63 + "\n\n");
  // 64 characters whose only blank is at 40
  const std::string s64 = std::string(40, 'b') + " " + std::string(23, 'c');
  EXPECT_EQ(CZQWarningsListModel::FormatBlock(12, {"Warning", s64}),
            "  12   Warning   " + std::string(40, 'b') + "\n" + indent + std::string(23, 'c') + "\n\n");
  // a blank at 63 lies past the first 63 characters: the break is at the blank before it
  const std::string s100 = std::string(40, 'd') + " " + std::string(22, 'e') + " " + std::string(36, 'f');
  EXPECT_EQ(CZQWarningsListModel::FormatBlock(4, {"Warning", s100}),
            "   4   Warning   " + std::string(40, 'd') + "\n" + indent + std::string(22, 'e') + " " +
                std::string(36, 'f') + "\n\n");
  // no blank at all: hard breaks, the text written whole
  const std::string s130(130, 'x');
  EXPECT_EQ(CZQWarningsListModel::FormatBlock(3, {"Error", s130}),
            "   3   Error     " + std::string(63, 'x') + "\n" + indent + std::string(63, 'x') + "\n" + indent + "xxxx\n\n");
  // Characters, not bytes: 63 accented letters stay on one line, and a hard
  // break never falls inside a character.
  std::string e63, e70;
  for (int i = 0; i < 63; ++i) e63 += "\xC3\xA9";
  e70 = e63 + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  EXPECT_EQ(CZQWarningsListModel::FormatBlock(5, {"Error", e63}), "   5   Error     " + e63 + "\n\n");
  EXPECT_EQ(CZQWarningsListModel::FormatBlock(6, {"Error", e70}),
            "   6   Error     " + e63 + "\n" + indent + e70.substr(e63.size()) + "\n\n");
}

TEST(WarningsList, DefaultFileNameIsSafe) {
  EXPECT_EQ(CZQWarningsListModel::DefaultFileName("Plant", 12, 3), "Plant_12-03_WarnErrList");
  EXPECT_EQ(CZQWarningsListModel::DefaultFileName("../etc/x", 1, 1), "_.._etc_x_1-01_WarnErrList");
}

TEST(WarningsList, SavedListLayout) {
  const CZQWarnErrList list = List(1, 1);
  CZQWarningsListModel model(ZQ_WARN_VALIDATE, list);
  CZQDumpText text;
  model.WriteList(text, 12, 3, 154, "DATE");
  const std::string dash = "//" + std::string(78, '-');
  const std::string expected = "\n\n" + dash + "\n\n" + "Warnings and Errors List for \n Job: 12, Version: 3 on DATE\n\n" +
                               " ZQConfig Version 2.1.5, Built " + ZQProgramBuildTime() +
                               ", Database Version 154\n\n" + " For ZQ7000 Firmware Version: 2.9.0\n\n" +
                               " Warnings and Errors count: \n   Warnings: 1\n   Errors: 1\n" + "\n\n" + dash +
                               "\n\n" + "   1   Warning   warning 0\n\n" + "   2   Error     error 0\n\n";
  EXPECT_EQ(text.m_text, expected);
}

TEST(WarningsList, SaveListWritesTheFileOrReports18) {
  const CZQWarnErrList list = List(2, 0);
  CZQWarningsListModel model(ZQ_WARN_VALIDATE, list);
  CZQTempDir dir;
  model.SaveList(dir.File("list.txt"), 12, 3);
  std::FILE* f = std::fopen(dir.File("list.txt").c_str(), "r");
  ASSERT_NE(f, nullptr);
  char buffer[512] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  EXPECT_NE(std::string(buffer, n).find("Job: 12, Version: 3 on "), std::string::npos);
  try {
    model.SaveList(dir.File("missing/list.txt"), 12, 3);
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 18);
    EXPECT_EQ(e.GetErrorMessage(), "Error writing to file " + dir.File("missing/list.txt") + ".");
  }
}

// A FIFO or device at the name is refused at once and says why (a FIFO
// nobody reads would hold the program, one read takes the list and leaves
// no file); a folder cannot be written (18). None of them is touched.
TEST(WarningsList, SaveListRefusesWhatIsNoRegularFile) {
  const CZQWarnErrList list = List(2, 0);
  CZQWarningsListModel model(ZQ_WARN_VALIDATE, list);
  CZQHostileFiles hostile;
  for (const SZQHostileFile& file : hostile.NotRegular()) {
    SCOPED_TRACE(file.name);
    try {
      model.SaveList(file.path, 12, 3);
      ADD_FAILURE() << "saved onto " << file.name;
    } catch (const CZQError& e) {
      if (file.name == "directory") {
        EXPECT_EQ(e.GetCode(), 18);
      } else {
        EXPECT_EQ(e.GetErrorMessage(), ZQNotRegularFileError(file.path).GetErrorMessage());
      }
    }
  }
  struct stat st {};
  ASSERT_EQ(::lstat(hostile.NotRegular()[0].path.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(WarningsList, ConsoleFormWritesAndDecides) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  ASSERT_NE(out, nullptr);
  CZQConsoleWarningsPrompt console(out);
  const CZQWarnErrList warnings = List(1, 0);
  EXPECT_EQ(console.ShowWarnings(CZQWarningsListModel(ZQ_WARN_VALIDATE, warnings)), ZQ_IDOK);
  const CZQWarnErrList errors = List(0, 1);
  EXPECT_EQ(console.ShowWarnings(CZQWarningsListModel(ZQ_WARN_VALIDATE, errors)), ZQ_IDCANCEL);
  std::fclose(out);
  const std::string text(buffer, size);
  std::free(buffer);
  EXPECT_NE(text.find("Warning: warning 0\n"), std::string::npos);
  EXPECT_NE(text.find("Error: error 0\n"), std::string::npos);
  EXPECT_NE(text.find("Your current job has Errors. This action can't continue."), std::string::npos);
}

}  // namespace
