// A question of the program put away with Escape or the title bar's close
// box, as a user does who did not mean to start the command: a question
// without Cancel is answered No, never with its first button (Yes); the
// others answer Cancel, a box with OK alone OK. Delete Job Version asked
// and put away with Escape deletes nothing.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/app/ZQXInput.h"
#include "tests/app/ZQXWindowManager.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

enum class ZQPutAway { Escape, CloseBox };

// Puts away every message box of the program that comes up while it lives,
// once the box has the desktop's keyboard, as `how` says; notes the texts.
class CBoxPutAway {
public:
  explicit CBoxPutAway(ZQPutAway how) : m_how(how) {
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    m_timer.Start(100);
  }
  std::vector<std::string> texts;

private:
  void Look() {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* box = dynamic_cast<wxMessageDialogBase*>(w);
      if (!box || !w->IsShownOnScreen() || w == m_pLast.get()) continue;
      if (++m_nTicks < 5) return;  // on the screen for a moment
      m_nTicks = 0;
      m_pLast = w;
      texts.push_back(std::string(box->GetMessage().utf8_str()));
      if (m_how == ZQPutAway::Escape)
        ZQXPressKey(kZQXEscape);
      else
        ZQXCloseWindow(std::string(box->GetTitle().utf8_str()));
      return;
    }
  }
  ZQPutAway m_how;
  wxWeakRef<wxWindow> m_pLast;  // the box put away last, while it is there
  int m_nTicks = 0;
  wxTimer m_timer;
};

class QuestionEscapeTest : public CZQGuiJobWindowTest {
protected:
  CZQXWindowManager m_wm;
  CZQWxPrompt m_boxes;
};

// Each kind of box, put away with Escape and with the close box, gives the
// answer that starts nothing.
TEST_F(QuestionEscapeTest, EscapeAndTheCloseBoxAnswerNoOrCancel) {
  ASSERT_TRUE(m_wm.Running());
  CZQPromptGuard guard(&m_boxes);
  struct Case {
    unsigned style;
    int answer;
  };
  const Case cases[] = {
      {ZQ_MB_YESNO, ZQ_IDNO},
      {ZQ_MB_YESNO | ZQ_MB_DEFBUTTON2 | ZQ_MB_ICONEXCLAMATION, ZQ_IDNO},
      {ZQ_MB_YESNOCANCEL, ZQ_IDCANCEL},
      {ZQ_MB_OKCANCEL, ZQ_IDCANCEL},
      {ZQ_MB_RETRYCANCEL, ZQ_IDCANCEL},
      {ZQ_MB_OK, ZQ_IDOK},
  };
  for (ZQPutAway how : {ZQPutAway::Escape, ZQPutAway::CloseBox})
    for (const Case& c : cases) {
      SCOPED_TRACE((how == ZQPutAway::Escape ? "Escape, style " : "close box, style ") + std::to_string(c.style));
      CBoxPutAway away(how);
      EXPECT_EQ(theApp.MessageBox("Go on?", c.style), c.answer);
      EXPECT_EQ(away.texts.size(), 1u);
    }
}

// Delete Job Version (Ctrl+D) on a job of the user's, its question put
// away with Escape: no row of any job changed, and the version stays open.
TEST_F(QuestionEscapeTest, DeleteJobVersionPutAwayWithEscapeDeletesNothing) {
  ASSERT_TRUE(m_wm.Running());
  theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
  theApp.ReadBrand();
  theApp.ReadProductMask(std::string("96"));
  // Job 5, a copy of sample job 2 (sample jobs are never deleted).
  OpenWindow("gui-question-escape-", 2, "Job2-01");
  ASSERT_EQ(m_db.CreateJob("User's job", 0, "First", "tester", CZQGUID(), CZQGUID(), 5, 1, 2, 1), 5);
  CloseWindow();
  OpenWindow("gui-question-escape-", 5, "Job5-01");
  ASSERT_TRUE(m_doc && m_doc->IsJobOpen());
  ASSERT_EQ(m_doc->GetOpenJobID(), 5);
  const CZQVersionSnapshot version(m_fixture.Path(), 5, 1), others(m_fixture.Path(), 5, 1, true);
  ASSERT_FALSE(version.Tables().empty());
  CZQPromptGuard guard(&m_boxes);
  {
    CBoxPutAway away(ZQPutAway::Escape);
    m_frame->Raise();
    ZQPump(5);
    ZQXMovePointer(m_frame->GetScreenRect().x + 300, m_frame->GetScreenRect().y + 300);
    ZQXPressKey('d', false, true);
    ZQPumpUntil([&] { return !away.texts.empty(); }, 10000);
    ZQPump(20);
    EXPECT_EQ(away.texts, std::vector<std::string>{ZQLoadString(140)}) << "the question, and nothing after it";
  }
  EXPECT_EQ(version.Diff(CZQVersionSnapshot(m_fixture.Path(), 5, 1)), std::vector<std::string>{});
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 5, 1, true)), std::vector<std::string>{});
  EXPECT_EQ(m_doc->GetOpenJobID(), 5);
  EXPECT_EQ(m_doc->GetOpenVersionNo(), 1);
}

}  // namespace
