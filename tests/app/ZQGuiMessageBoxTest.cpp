// Message boxes through the program's own window prompt (not the scripted
// one): each kind shows the icon of its kind, the user's click on a button
// answers it, and no toolkit assertion comes up on the way.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/generic/msgdlgg.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "app/model/ZQDbCommands.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQWxAssertTrap.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"

namespace {

std::string IconName(long icon) {
  switch (icon) {
    case wxICON_ERROR: return "error";
    case wxICON_WARNING: return "warning";
    case wxICON_QUESTION: return "question";
    case wxICON_INFORMATION: return "information";
    case wxICON_NONE: return "none";
    default: return "flags " + std::to_string(icon);
  }
}

class MessageBoxTest : public ::testing::Test {
protected:
  CZQWxPrompt m_windows;
  CZQPromptGuard m_guard{&m_windows};
};

// Every style the program uses, in the real box: the icon it names, or the
// icon of its kind when it names none (a choice asks a question, OK alone
// warns); the button clicked gives the answer of its kind.
TEST_F(MessageBoxTest, EveryKindShowsTheIconOfItsKindAndTheClickedButtonAnswers) {
  struct Case {
    unsigned style;
    long icon;
    int button;
    int answer;
  };
  const Case cases[] = {
      {ZQ_MB_OK, wxICON_WARNING, wxID_OK, ZQ_IDOK},
      {ZQ_MB_YESNO, wxICON_QUESTION, wxID_NO, ZQ_IDNO},
      {ZQ_MB_YESNO | ZQ_MB_DEFBUTTON2, wxICON_QUESTION, wxID_YES, ZQ_IDYES},
      {ZQ_MB_OKCANCEL, wxICON_QUESTION, wxID_CANCEL, ZQ_IDCANCEL},
      {ZQ_MB_YESNOCANCEL, wxICON_QUESTION, wxID_NO, ZQ_IDNO},
      {ZQ_MB_RETRYCANCEL, wxICON_QUESTION, wxID_OK, ZQ_IDRETRY},
      {ZQ_MB_OK | ZQ_MB_ICONERROR, wxICON_ERROR, wxID_OK, ZQ_IDOK},
      {ZQ_MB_OK | ZQ_MB_ICONINFORMATION, wxICON_INFORMATION, wxID_OK, ZQ_IDOK},
      {ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION, wxICON_WARNING, wxID_YES, ZQ_IDYES},
      {ZQ_MB_OKCANCEL | ZQ_MB_ICONQUESTION, wxICON_QUESTION, wxID_OK, ZQ_IDOK},
  };
  CZQWxAssertTrap trap;
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    ZQShownMessageBox shown;
    const int answer = ZQAnswerMessageBox(shown, c.button, [&] { return theApp.MessageBox("Text", c.style); });
    ASSERT_TRUE(shown.seen) << "no message box of ours came up";
    EXPECT_EQ(IconName(shown.icon), IconName(c.icon));
    EXPECT_TRUE(shown.hasBitmap) << "the box shows no icon";
    EXPECT_EQ(answer, c.answer);
  }
  EXPECT_EQ(CZQWxAssertTrap::Messages(), std::vector<std::string>{});
}

// The program's own boxes of each kind, as its commands show them: an error
// report, the success of a backup, a refusal and a question.
TEST_F(MessageBoxTest, TheProgramsBoxesShowTheirKinds) {
  CZQJobFixture fixture;
  fixture.CloseDb();
  CZQDatabase db;
  db.Open(fixture.Path());
  CZQTempDir dir;
  struct Case {
    const char* what;
    long icon;
    int button;
    std::function<int()> show;
  };
  const Case cases[] = {
      {"error report", wxICON_ERROR, wxID_OK,
       [] {
         CZQError(ZQERR_DATABASE, "Backup", "disk full").ReportError();
         return 0;
       }},
      {"backup done", wxICON_INFORMATION, wxID_OK,
       [&] { return ZQBackupDatabase(db, dir.File("backup.mdb")) ? 1 : 0; }},
      {"leaving differences mode", wxICON_QUESTION, wxID_NO,
       [] { return theApp.MessageBoxId(347, ZQ_MB_YESNO); }},
      {"refused correlation", wxICON_WARNING, wxID_OK,
       [] {
         return theApp.MessageBox(
             "This correlation cannot be added because the output device has already been correlated to an "
             "output zone",
             ZQ_MB_OK);
       }},
  };
  CZQWxAssertTrap trap;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZQShownMessageBox shown;
    ZQAnswerMessageBox(shown, c.button, c.show, std::string("message-box-") + c.what);
    ASSERT_TRUE(shown.seen) << "no message box of ours came up";
    EXPECT_EQ(IconName(shown.icon), IconName(c.icon));
    EXPECT_EQ(shown.title, theApp.GetTitle());
  }
  db.Close();
  EXPECT_EQ(CZQWxAssertTrap::Messages(), std::vector<std::string>{});
}

}  // namespace
