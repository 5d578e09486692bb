// The main window's panel commands against the simulated panel, as a user
// meets them with the X server's keys and mouse: Send Job of a job whose
// list holds warnings only, the display structure's log file, and Panel
// Information closed with Escape, also after its Advanced list. Each window is
// shot to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/ZQWarningsPresenter.h"
#include "app/panel/wx/ZQDlgDispStruct.h"
#include "app/panel/wx/ZQDlgEventLog.h"
#include "app/panel/wx/ZQDlgPanelInfo.h"
#include "app/wx/ZQDlgWarningsList.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQGuiModalSteps.h"
#include "tests/app/ZQPanelDocWindow.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

class PanelWindowTest : public CZQPanelDocWindowTest {
protected:
  // The job's inputs correlated to nothing: its list holds warnings, one per
  // input, and no error.
  void WarningsOnly() {
    db.Execute("DELETE FROM [IOCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
    db.Execute("DELETE FROM [IptOptZnCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
  }
  std::string Label(wxWindow* w) const { return w ? std::string(w->GetLabel().utf8_str()) : std::string(); }
};

// Send Job (Ctrl+S) of a job whose validation finds warnings only: the list
// says that Send Job goes on only without warnings and offers OK alone, no
// question that has no way on. OK stops the send: the panel is not put
// into configuration mode and holds its tables as before, the version is
// not marked sent, and no "Failed to send" comes.
TEST_F(PanelWindowTest, SendJobWithWarningsOnlySaysSoAndSendsNothing) {
  WarningsOnly();
  ConnectByKey();
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  ASSERT_TRUE(appLink.IsRunning());
  const auto tableBefore = sim.GetTable(0, 214);
  ASSERT_TRUE(tableBefore);
  const int cfgBefore = sim.GetStats().cfgRequests;
  const CZQVersionSnapshot before(fx.Path(), 1, 1);

  std::string line;
  bool yesShown = true, noShown = true, okShown = false;
  int rows = 0;
  CZQModalSteps steps(ZQWarnId::Dialog, [&](wxDialog& d) {
    auto& dlg = static_cast<CZQDlgWarningsList&>(d);
    line = Label(dlg.FindWindow(ZQWarnId::MessageLine));
    yesShown = dlg.FindWindow(ZQWarnId::Yes)->IsShown();
    noShown = dlg.FindWindow(ZQWarnId::No)->IsShown();
    okShown = dlg.FindWindow(ZQWarnId::OK)->IsShown();
    rows = dlg.GetList()->GetItemCount();
    ZQScreenshot(&dlg, "send-job-warnings-only");
    ClickOn(dlg.FindWindow(ZQWarnId::OK));
    PumpUntil([&] { return !dlg.IsModal(); });
  });
  // Question 3150 is answered Yes, the boxes after it OK.
  CZQMessageBoxWatch boxes(wxID_OK, ZQBoxAnswer::Click, 5, wxID_YES);
  wxUIActionSimulator input;
  PointIntoTheWindow(input);
  ZQXPressKey('s', false, true);
  ASSERT_TRUE(PumpUntil([&] { return steps.done; }, 60000)) << "the warnings list did not come and go";
  PumpUntil([&] { return !boxes.Shown().empty() && boxes.Shown().back().text != ZQLoadString(3150); }, 5000);
  ZQPump(10);

  EXPECT_GT(rows, 0);
  EXPECT_EQ(line,
            "Your current job has Warnings.\nSend Job action can't continue: only a job without warnings is sent to "
            "the panel.");
  EXPECT_FALSE(yesShown);
  EXPECT_FALSE(noShown);
  EXPECT_TRUE(okShown);
  for (const ZQShownMessageBox& b : boxes.Shown()) EXPECT_EQ(b.text.find("Failed to send"), std::string::npos) << b.text;
  EXPECT_EQ(sim.GetStats().cfgRequests, cfgBefore) << "the panel was put into configuration mode";
  const auto tableAfter = sim.GetTable(0, 214);
  ASSERT_TRUE(tableAfter);
  EXPECT_EQ(tableAfter->bytes, tableBefore->bytes);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(fx.Path(), 1, 1)), std::vector<std::string>{});
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 1);
}

// Escape in the warnings list stops the operation as No and OK do: after
// Validate Job (Alt+J, V), which offers Yes and No, and after Send Job
// (Ctrl+S), which offers OK alone. The list closes at the key, and the send
// leaves the panel and the version as they were.
TEST_F(PanelWindowTest, EscapeClosesTheWarningsListAndStopsTheOperation) {
  WarningsOnly();
  ConnectByKey();
  ASSERT_TRUE(ZQTestGuiApp().GetPanelShell().GetLink().IsRunning());
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  const auto tableBefore = sim.GetTable(0, 214);
  ASSERT_TRUE(tableBefore);
  const int cfgBefore = sim.GetStats().cfgRequests;
  const CZQVersionSnapshot before(fx.Path(), 1, 1);

  struct Case {
    const char* command;
    bool yesAndNo;  // the list offers Yes and No, else OK
    const char* shot;
  };
  const Case cases[] = {
      {"Validate Job", true, "warnings-validate-before-escape"},
      {"Send Job", false, "warnings-send-before-escape"},
  };
  for (const Case& c : cases) {
    bool closedByEscape = false, yesShown = false, okShown = false;
    CZQModalSteps steps(ZQWarnId::Dialog, [&](wxDialog& dlg) {
      yesShown = dlg.FindWindow(ZQWarnId::Yes)->IsShown();
      okShown = dlg.FindWindow(ZQWarnId::OK)->IsShown();
      closedByEscape = ZQEscapeClosesDialog(dlg, c.shot);
    });
    // Question 3150 of the send is answered Yes, the boxes after it OK.
    CZQMessageBoxWatch boxes(wxID_OK, ZQBoxAnswer::Click, 5, wxID_YES);
    if (c.yesAndNo) {
      MenuByKeys('j', {'v'});
    } else {
      wxUIActionSimulator input;
      PointIntoTheWindow(input);
      ZQXPressKey('s', false, true);
    }
    ASSERT_TRUE(PumpUntil([&] { return steps.done; }, 60000)) << c.command << ": the warnings list did not come and go";
    ZQPump(10);
    EXPECT_TRUE(closedByEscape) << c.command << ": Escape left the warnings list open";
    EXPECT_EQ(yesShown, c.yesAndNo) << c.command;
    EXPECT_EQ(okShown, !c.yesAndNo) << c.command;
    for (const ZQShownMessageBox& b : boxes.Shown())
      EXPECT_EQ(b.text.find("Failed to send"), std::string::npos) << b.text;
  }
  EXPECT_EQ(sim.GetStats().cfgRequests, cfgBefore) << "the panel was put into configuration mode";
  const auto tableAfter = sim.GetTable(0, 214);
  ASSERT_TRUE(tableAfter);
  EXPECT_EQ(tableAfter->bytes, tableBefore->bytes);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(fx.Path(), 1, 1)), std::vector<std::string>{});
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 1 AND VersionNo = 1"), 1);
}

// Event Log: Stop, clicked, is greyed once the reader has stopped, and the
// keyboard goes to Refresh, which the Space key then presses; the log is read
// again, Refresh is greyed and the keyboard is on Stop, which Space presses
// in turn. Escape closes the window at the end.
TEST_F(PanelWindowTest, TheEventLogsKeyboardGoesFromTheGreyedButtonToTheOther) {
  sim.State().SetEvents(0, {"12/05/26 08:00%%Fire alarm%%Zone 1 - Lobby", "12/05/26 09:30%%System reset%%"});
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  CZQTestPasscodePrompt passcodes;
  passcodes.answers = {"1111"};
  appLink.SetPasscodePrompt(&passcodes);
  ConnectByKey();
  ASSERT_TRUE(appLink.IsRunning());
  // The label of the control that has the keyboard after each press.
  std::string afterStop = "?", afterRefresh = "?", afterSecondStop = "?";
  bool closedByEscape = false;
  CZQModalSteps steps(ZQEventLogId::Dialog, [&](wxDialog& d) {
    auto& dlg = static_cast<CZQDlgEventLog&>(d);
    wxWindow* stop = dlg.FindWindow(ZQEventLogId::Stop);
    wxWindow* refresh = dlg.FindWindow(ZQEventLogId::Refresh);
    CZQEventReader& reader = dlg.GetPresenter().GetReader(0);
    const auto following = [&] {
      return reader.GetState() == CZQEventReader::STATE_FOLLOWING && stop->IsEnabled();
    };
    const auto stopped = [&] { return reader.GetState() == CZQEventReader::STATE_STOPPED && refresh->IsEnabled(); };
    ASSERT_TRUE(PumpUntil(following)) << "the log was not read";
    ClickOn(stop);
    EXPECT_TRUE(PumpUntil(stopped)) << "Stop did not stop the reader";
    ZQPump(10);
    afterStop = Label(wxWindow::FindFocus());
    ZQScreenshot(&dlg, "event-log-after-stop");
    ZQUserKey(&dlg, ' ');
    EXPECT_TRUE(PumpUntil(following)) << "Space after Stop did not read the log again";
    ZQPump(10);
    afterRefresh = Label(wxWindow::FindFocus());
    ZQUserKey(&dlg, ' ');
    EXPECT_TRUE(PumpUntil(stopped)) << "Space after Refresh did not stop the reader";
    ZQPump(10);
    afterSecondStop = Label(wxWindow::FindFocus());
    closedByEscape = ZQEscapeClosesDialog(dlg, "event-log-before-escape");
  });
  Menu(32869);
  ASSERT_TRUE(steps.done) << "the event log did not come and go";
  appLink.SetPasscodePrompt(nullptr);
  EXPECT_EQ(afterStop, "Refresh") << "the keyboard is not on Refresh after Stop";
  EXPECT_EQ(afterRefresh, "Stop") << "the keyboard is not on Stop after Refresh";
  EXPECT_EQ(afterSecondStop, "Refresh");
  EXPECT_TRUE(closedByEscape);
}

// Log to File in Display Structure (Tools > Display Structure): the save
// chooser offers the open job's name with the log extension, and Return
// writes the log under that name in the Build folder, not a file named
// "*.log".
TEST_F(PanelWindowTest, TheStructureLogOffersTheJobsNameAndReturnWritesIt) {
  ASSERT_TRUE(frame->InsertMenu(ZQMenuRes::Tools, 5));  // as the preferences do
  ConnectByKey();
  ASSERT_TRUE(ZQTestGuiApp().GetPanelShell().GetLink().IsRunning());
  std::unique_ptr<CZQSaveChooserUser> user;
  bool logging = false;
  CZQModalSteps steps(ZQDispStructId::Dialog, [&](wxDialog& dlg) {
    auto* log = static_cast<wxCheckBox*>(dlg.FindWindow(ZQDispStructId::LogToFile));
    user = std::make_unique<CZQSaveChooserUser>(CZQSaveChooserUser::Answer::Replace, "", "");
    ClickOn(log);
    EXPECT_TRUE(PumpUntil([&] { return user->chooserClosed; }, 60000)) << "the chooser did not close";
    logging = PumpUntil([&] { return log->GetValue(); }, 5000);
    ClickOn(dlg.FindWindow(ZQDispStructId::Refresh));
    PumpUntil([&] { return !static_cast<CZQDlgDispStruct&>(dlg).GetOutput()->IsEmpty(); });
    ZQScreenshot(&dlg, "display-structure-log-named");
    ClickOn(log);
    PumpUntil([&] { return !log->GetValue(); });
    ClickOn(dlg.FindWindow(wxID_CANCEL));
    PumpUntil([&] { return !dlg.IsModal(); });
  });
  MenuByKeys('t', {'d'});
  ASSERT_TRUE(PumpUntil([&] { return steps.done; }, 120000)) << "the window did not come and go";
  ASSERT_TRUE(user);
  EXPECT_EQ(user->offeredName, "Job1-01.log");
  EXPECT_TRUE(logging);
  const std::filesystem::path written = std::filesystem::path(out.Path()) / "Job1-01.log";
  ASSERT_TRUE(std::filesystem::exists(written));
  std::ifstream in(written);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("opened:"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(out.Path()) / "*.log"));
}

// Panel > Panel information: Escape closes the window, as its Close button
// does, and the main window takes the keys again.
TEST_F(PanelWindowTest, EscapeClosesPanelInformation) {
  ConnectByKey();
  ASSERT_TRUE(ZQTestGuiApp().GetPanelShell().GetLink().IsRunning());
  bool closedByEscape = false;
  CZQModalSteps steps(ZQPanelInfoId::Dialog, [&](wxDialog& dlg) {
    const wxPoint inside = dlg.GetScreenRect().GetPosition() + dlg.GetSize() / 2;
    ASSERT_TRUE(PumpUntil([&] { return ZQTakesInputAt(&dlg, inside); })) << "the window never took the keys";
    ZQScreenshot(&dlg, "panel-information-before-escape");
    ZQXPressKey(kZQXEscape);
    closedByEscape = PumpUntil([&] { return !dlg.IsModal(); }, 5000);
  });
  MenuByKeys('p', {'p'});
  ASSERT_TRUE(PumpUntil([&] { return steps.done; }, 60000)) << "the window did not come and go";
  EXPECT_TRUE(closedByEscape) << "Escape left Panel Information open";
}

// Advanced... in Panel Information, its list of CPUs closed with OK: the
// list is read under a progress window that closes every window to input,
// and afterwards Panel Information still takes its keys: Escape closes it.
TEST_F(PanelWindowTest, PanelInformationTakesItsKeysAgainAfterAdvanced) {
  ConnectByKey();
  ASSERT_TRUE(ZQTestGuiApp().GetPanelShell().GetLink().IsRunning());
  bool listed = false, closedByEscape = false;
  CZQModalSteps steps(ZQPanelInfoId::Dialog, [&](wxDialog& dlg) {
    CZQModalSteps advanced(199, [&](wxDialog& adv) {
      listed = true;
      ClickOn(adv.FindWindow(wxID_OK));
      PumpUntil([&] { return !adv.IsModal(); }, 5000);
    });
    ClickOn(dlg.FindWindow(ZQPanelInfoId::Advanced));
    PumpUntil([&] { return advanced.done; });
    ZQPump(10);
    closedByEscape = ZQEscapeClosesDialog(dlg, "panel-information-after-advanced");
  });
  MenuByKeys('p', {'p'});
  ASSERT_TRUE(PumpUntil([&] { return steps.done; }, 60000)) << "the window did not come and go";
  EXPECT_TRUE(listed) << "the list of CPUs did not come";
  EXPECT_TRUE(closedByEscape) << "Escape left Panel Information open after Advanced";
}

}  // namespace
