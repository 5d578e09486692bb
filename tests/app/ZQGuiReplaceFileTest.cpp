// Every save chooser of the program over a file of the same name, with the
// main window open on job 1 and its tool bar kept up to date: the desktop's
// own question before the file is replaced comes up, takes its keys (Alt+R
// replaces the file, Escape keeps it), and the program goes on. A program
// that freezes under the question ends the test program with a failure.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/treectrl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/panel/wx/ZQDlgDispStruct.h"
#include "app/panel/wx/ZQDlgEventLog.h"
#include "app/wx/ZQDlgWarningsList.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQStrings.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "tests/app/ZQGuiSaveChooser.h"
#include "tests/app/ZQPanelDocWindow.h"
#include "tests/app/ZQXInput.h"
#include "views/wx/ZQVwBaseWx.h"

namespace {

using Answer = CZQSaveChooserUser::Answer;

// What a file holds.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class ReplaceFileTest : public CZQPanelDocWindowTest {
protected:
  // The dialer's report needs the job's dialer configuration.
  bool WithModem() const override {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Dialer") !=
           std::string::npos;
  }

  // `save` opens the chooser of `what` (and returns once its command is
  // done); the user saves under `name` (empty: the offered one) with Return.
  // The first time the file is new; the second time the user replaces it
  // (it held other bytes meanwhile); the third time the user keeps it.
  // Returns the path saved to.
  std::string SaveThreeTimes(const std::string& what, const std::function<void()>& save, const std::string& name = "") {
    std::string path;
    const Answer answers[] = {Answer::Replace, Answer::Replace, Answer::Keep};
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(what + ", round " + std::to_string(round));
      std::unique_ptr<CZQSaveChooserUser> user;
      {
        CZQFreezeWatch watch(what + " under the question before a file is replaced", std::chrono::seconds(120));
        user = std::make_unique<CZQSaveChooserUser>(answers[round - 1], name,
                                                    round == 2 ? "replace-question-" + Shot(what) : "");
        save();
        EXPECT_TRUE(PumpUntil([&] { return user->chooserClosed; }, 60000)) << "the chooser did not close";
        watch.Done();
      }
      EXPECT_EQ(user->choosersShown, 1);
      if (round == 1) {
        path = (std::filesystem::path(out.Path()) / (name.empty() ? user->offeredName : name)).string();
        EXPECT_EQ(user->question, "") << "a question before the first save";
      } else {
        EXPECT_NE(user->question.find("already exists"), std::string::npos) << "[" << user->question << "]";
        EXPECT_NE(user->question.find(std::filesystem::path(path).filename().string()), std::string::npos)
            << user->question;
      }
      ZQPump(5);
      EXPECT_TRUE(std::filesystem::exists(path)) << path;
      if (round == 2) {
        EXPECT_NE(Bytes(path), kEarlier) << "the file was not replaced";
      } else if (round == 3) {
        EXPECT_EQ(Bytes(path), kEarlier) << "the file the user kept was changed";
      }
      std::ofstream(path, std::ios::binary | std::ios::trunc) << kEarlier;
      TheWindowTakesAClick();
    }
    ZQScreenshot(frame, "after-replace-" + Shot(what));
    return path;
  }

  // The program goes on: a click on another node of the job tree selects it.
  void TheWindowTakesAClick() {
    wxTreeCtrl* tree = static_cast<CZQVwJobTree*>(frame->GetPane(0))->GetTreeCtrl();
    const wxTreeItemId selected = tree->GetSelection();
    wxTreeItemIdValue cookie;
    wxTreeItemId other = tree->GetFirstChild(tree->GetRootItem(), cookie);
    if (other == selected) other = tree->GetNextChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(other.IsOk());
    tree->EnsureVisible(other);
    ZQPump(3);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(other, rect, true));
    frame->Raise();
    const wxPoint at = tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    ZQXClick(at.x, at.y);
    EXPECT_TRUE(PumpUntil([&] { return tree->GetSelection() == other; })) << "the main window took no click";
  }

  static std::string Shot(const std::string& what) {
    std::string shot;
    for (const char c : what) shot += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return shot;
  }

  static constexpr const char* kEarlier = "the file of an earlier day\n";
};

// The commands of the main window that save a file, each started as the
// user starts it from the menu (Log Comms asks for its file when logging is
// switched off).
TEST_F(ReplaceFileTest, TheMainWindowsSaveCommandsAskAndGoOn) {
  const struct {
    const char* what;
    std::function<void()> save;
  } commands[] = {
      {"Export Tags", [&] { Menu(ZQCmd::ExportTags); }},
      {"Backup Database", [&] { Menu(ZQCmd::BackupDb); }},
      {"Export Job", [&] { Menu(ZQCmd::ExportJob); }},
      {"Log Comms", [&] {
         Menu(ZQCmd::LogComms);
         Menu(ZQCmd::LogComms);
       }},
  };
  theApp.GetProfile().WriteString("Folders", "JobFilePath", out.Path());
  for (const auto& c : commands) {
    ZQTestPrompt().Clear();
    SaveThreeTimes(c.what, c.save);
  }
  // The chooser left without saving leaves logging on.
  CZQProtoLog& log = ZQTestGuiApp().GetPanelShell().GetLink().GetCommsLog();
  EXPECT_TRUE(log.IsLogging());
  log.EndLog();
  log.SetLogging(false);
}

}  // namespace
