// Every save chooser of the program over a file of the same name, with the
// main window open on job 1 and its tool bar kept up to date: the desktop's
// own question before the file is replaced comes up, takes its keys (Alt+R
// replaces the file, Escape keeps it), and the program goes on. A program
// that freezes under the question ends the test program with a failure.
// The windows are opened, and their save commands started, with the X
// server's own keyboard and mouse, each input sent once the window that must
// take it is on top and holds the keyboard.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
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
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiModalSteps.h"
#include "tests/app/ZQGuiSaveChooser.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/app/ZQPanelDocWindow.h"
#include "tests/app/ZQXInput.h"
#include "tests/support/ZQFileBytes.h"
#include "views/ZQVwDialer.h"
#include "views/wx/ZQVwBaseWx.h"

namespace {

using Answer = CZQSaveChooserUser::Answer;

// What a file holds.
class ReplaceFileTest : public CZQPanelDocWindowTest {
protected:
  // The dialer's report needs the job's dialer configuration.
  bool WithModem() const override {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Dialer") !=
           std::string::npos;
  }

  // A command that saves a file, as the user meets it.
  struct SaveCase {
    std::string what;
    // Starts the save as the user does: the chooser comes up in it (a
    // command of the main window's menu) or in the events that follow it (a
    // click).
    std::function<void()> save;
    // Typed in place of the offered name (empty: the offered name is kept).
    std::string name;
    // What the new file holds (empty: other bytes than the file it replaced).
    std::string written;
    // After each answer, before the file is given other bytes: what the
    // program shows of it, and that it takes the user's input.
    std::function<void(Answer)> goesOn;
  };

  // The user saves three times with Return: the first time the file is new;
  // the second time the user replaces it (it held other bytes meanwhile);
  // the third time the user keeps it. Returns the path saved to.
  std::string SaveThreeTimes(const SaveCase& c) {
    std::string path;
    const Answer answers[] = {Answer::Replace, Answer::Replace, Answer::Keep};
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE(c.what + ", round " + std::to_string(round));
      std::unique_ptr<CZQSaveChooserUser> user;
      {
        CZQFreezeWatch watch(c.what + ", round " + std::to_string(round) + " (the question comes from round 2)",
                             std::chrono::seconds(120));
        user = std::make_unique<CZQSaveChooserUser>(answers[round - 1], c.name,
                                                    round == 2 ? "replace-question-" + Shot(c.what) : "");
        c.save();
        EXPECT_TRUE(PumpUntil([&] { return user->chooserClosed; }, 60000)) << "the chooser did not close";
        watch.Done();
      }
      EXPECT_EQ(user->choosersShown, 1);
      if (round == 1) {
        path = (std::filesystem::path(out.Path()) / (c.name.empty() ? user->offeredName : c.name)).string();
        EXPECT_EQ(user->question, "") << "a question before the first save";
      } else {
        EXPECT_NE(user->question.find("already exists"), std::string::npos) << "[" << user->question << "]";
        EXPECT_NE(user->question.find(std::filesystem::path(path).filename().string()), std::string::npos)
            << user->question;
      }
      // A command started by a click writes after the chooser has closed:
      // wait until the saved file is whole (the kept file is looked at once
      // the window has had its events).
      if (round < 3) {
        PumpUntil([&] {
          if (!std::filesystem::exists(path)) return false;
          const std::string now = ZQReadFileText(path);
          return now != kEarlier && (c.written.empty() || now.find(c.written) != std::string::npos);
        }, 30000);
      }
      ZQPump(5);
      EXPECT_TRUE(std::filesystem::exists(path)) << path;
      const std::string bytes = ZQReadFileText(path);
      if (round < 3 && !c.written.empty()) {
        EXPECT_NE(bytes.find(c.written), std::string::npos) << "the file saved holds [" << bytes << "]";
      }
      if (round == 2) {
        EXPECT_NE(bytes, kEarlier) << "the file was not replaced";
      } else if (round == 3) {
        EXPECT_EQ(bytes, kEarlier) << "the file the user kept was changed";
      }
      c.goesOn(answers[round - 1]);
      std::ofstream(path, std::ios::binary | std::ios::trunc) << kEarlier;
    }
    return path;
  }

  // A click on a row of the list other than the one selected, which
  // selects it.
  void ClickAnotherRow(wxListCtrl* list) {
    ASSERT_GE(list->GetItemCount(), 2);
    const long selected = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    const long row = selected < 0 ? 0 : (selected + 1) % list->GetItemCount();
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(row, rect));
    ZQUserClickAt(list, list->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 4, rect.height / 2)));
    EXPECT_TRUE(PumpUntil([&] { return list->GetItemState(row, wxLIST_STATE_SELECTED) != 0; }))
        << "the list took no click";
  }

  // The program goes on: a click on another node of the job tree selects it.
  void TheWindowTakesAClick() {
    wxTreeCtrl* tree = Tree();
    const wxTreeItemId selected = tree->GetSelection();
    wxTreeItemIdValue cookie;
    wxTreeItemId other = tree->GetFirstChild(tree->GetRootItem(), cookie);
    if (other == selected) other = tree->GetNextChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(other.IsOk());
    ClickNode(other);
  }
  // A click on the node of the job tree, which selects it.
  void ClickNode(const wxTreeItemId& node) {
    wxTreeCtrl* tree = Tree();
    tree->EnsureVisible(node);
    ZQPump(3);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(node, rect, true));
    ZQUserClickAt(tree, tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    EXPECT_TRUE(PumpUntil([&] { return tree->GetSelection() == node; })) << "the main window took no click";
  }
  wxTreeCtrl* Tree() const { return static_cast<CZQVwJobTree*>(frame->GetPane(0))->GetTreeCtrl(); }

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
  const auto takesAClick = [&](Answer) { TheWindowTakesAClick(); };
  const SaveCase commands[] = {
      {"Export Tags", [&] { Menu(ZQCmd::ExportTags); }, "", "", takesAClick},
      {"Backup Database", [&] { Menu(ZQCmd::BackupDb); }, "", "SQLite format 3", takesAClick},
      {"Export Job", [&] { Menu(ZQCmd::ExportJob); }, "", "", takesAClick},
      {"Log Comms",
       [&] {
         Menu(ZQCmd::LogComms);
         Menu(ZQCmd::LogComms);
       },
       "", "", takesAClick},
  };
  theApp.GetProfile().WriteString("Folders", "JobFilePath", out.Path());
  for (const auto& c : commands) {
    ZQTestPrompt().Clear();
    SaveThreeTimes(c);
    ZQScreenshot(frame, "after-replace-" + Shot(c.what));
  }
  // The chooser left without saving leaves logging on.
  CZQProtoLog& log = ZQTestGuiApp().GetPanelShell().GetLink().GetCommsLog();
  EXPECT_TRUE(log.IsLogging());
  log.EndLog();
  log.SetLogging(false);
}

// The windows with a save command of their own, each opened from its menu
// with the keyboard, its save started with a click: the event log's Export,
// the display structure's log (ticked, then unticked to close it), and Save
// List of the warnings of Validate Job. Each window takes a click after each
// answer, and the main window once the window is closed.
TEST_F(ReplaceFileTest, TheWindowsOwnSaveCommandsAskAndGoOn) {
  sim.State().SetEvents(0, {"12/05/26 08:00%%Fire alarm%%Zone 1 - Lobby", "12/05/26 09:30%%System reset%%"});
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  CZQTestPasscodePrompt passcodes;
  passcodes.answers = {"1111", "1111"};
  appLink.SetPasscodePrompt(&passcodes);
  theApp.GetProfile().WriteString("Misc", "EventFilePath", out.Path());
  ASSERT_TRUE(frame->InsertMenu(ZQMenuRes::Tools, 5));  // as the preferences do
  // Inputs that nothing correlates: Validate Job warns of each.
  db.Execute("DELETE FROM [IOCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
  db.Execute("DELETE FROM [IptOptZnCorrs] WHERE [JobID] = 1 AND [VersionNo] = 1");
  ConnectByKey();
  ASSERT_TRUE(appLink.IsRunning());

  const struct {
    const char* what;
    char menu, item;  // Alt+menu, then the item's letter
    int dialogId;
    std::function<void(wxDialog&)> ready;  // before the first save: what the window must show
    int saveId;
    std::string name;  // typed in the chooser
    std::string written;
    std::function<void(wxDialog&, Answer)> goesOn;
    std::function<int(wxDialog&)> closeId;
  } windows[] = {
      {"Event Log Export", 'p', 'e', ZQEventLogId::Dialog,
       [&](wxDialog& d) {
         auto& dlg = static_cast<CZQDlgEventLog&>(d);
         EXPECT_TRUE(PumpUntil([&] { return dlg.GetList(0)->GetItemCount() == 2; }));
       },
       ZQEventLogId::Export, "", "Zone 1 - Lobby",
       [&](wxDialog& d, Answer) { ClickAnotherRow(static_cast<CZQDlgEventLog&>(d).GetList(0)); },
       [](wxDialog&) { return int(ZQEventLogId::Close); }},
      {"Display Structure Log", 't', 'd', ZQDispStructId::Dialog, [](wxDialog&) {}, ZQDispStructId::LogToFile, "structs.log", "opened:",
       [&](wxDialog& d, Answer answer) {
         auto& dlg = static_cast<CZQDlgDispStruct&>(d);
         auto* log = static_cast<wxCheckBox*>(dlg.FindWindow(ZQDispStructId::LogToFile));
         // The box shows whether the log is written.
         EXPECT_EQ(log->GetValue(), answer == Answer::Replace);
         // Clear empties the window, and a read of the structure comes into it.
         ZQUserClickOn(dlg.FindWindow(ZQDispStructId::Clear));
         EXPECT_TRUE(PumpUntil([&] { return dlg.GetOutput()->IsEmpty(); })) << "Clear took no click";
         ZQUserClickOn(dlg.FindWindow(ZQDispStructId::Refresh));
         EXPECT_TRUE(PumpUntil([&] { return !dlg.GetOutput()->IsEmpty(); })) << "Refresh took no click";
         if (log->GetValue()) {
           ZQUserClickOn(log);
           EXPECT_TRUE(PumpUntil([&] { return !log->GetValue(); })) << "the log was not closed";
         }
       },
       [](wxDialog&) { return int(wxID_CANCEL); }},
      {"Warnings Save List", 'j', 'v', ZQWarnId::Dialog, [](wxDialog&) {}, ZQWarnId::SaveList, "", "Warnings and Errors List for",
       [&](wxDialog& d, Answer) { ClickAnotherRow(static_cast<CZQDlgWarningsList&>(d).GetList()); },
       [](wxDialog& d) { return int(d.FindWindow(ZQWarnId::No)->IsShown() ? ZQWarnId::No : ZQWarnId::OK); }},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.what);
    ZQTestPrompt().Clear();
    CZQModalSteps steps(w.dialogId, [&](wxDialog& dlg) {
      w.ready(dlg);
      wxWindow* save = dlg.FindWindow(w.saveId);
      EXPECT_TRUE(save);
      if (save) {
        const SaveCase c{w.what, [&] { ZQUserClickOn(save); }, w.name, w.written,
                         [&](Answer answer) { w.goesOn(dlg, answer); }};
        SaveThreeTimes(c);
        ZQScreenshot(&dlg, "after-replace-" + Shot(w.what));
      }
      ZQUserClickOn(dlg.FindWindow(w.closeId(dlg)));
      PumpUntil([&] { return !dlg.IsModal(); });
    });
    ZQUserMenuByKeys(frame, w.menu, {static_cast<unsigned char>(w.item)});
    EXPECT_TRUE(PumpUntil([&] { return steps.done; }, 600000)) << "the window did not come and go";
    EXPECT_TRUE(steps.shown);
    TheWindowTakesAClick();
  }
  appLink.SetPasscodePrompt(nullptr);
}

// The Advanced CID Report of the dialer's form in the right-hand pane, the
// node chosen in the job tree and the button clicked: the form's report
// goes over the file and the tree takes a click after each answer. The form
// takes input only while its version is edited: the version is one not yet
// sent, in Edit Job.
TEST_F(ReplaceFileTest, TheDialersReportAsksAndGoesOn) {
  theApp.GetProfile().WriteString("Folders", "JobFilePath", out.Path());
  db.Execute("UPDATE [JobVersions] SET [Status] = 0 WHERE [JobID] = 1 AND [VersionNo] = 1");
  doc->SetActiveJob(1, 1);
  ZQPump(5);
  ASSERT_FALSE(doc->IsLocked());
  ZQUserMenuByKeys(frame, 'j', {'i', 'i', kZQXReturn});  // Import Job, then Edit Job
  ASSERT_TRUE(PumpUntil([&] { return !doc->IsWriteProtected(); })) << "Edit Job did not start";
  const SaveCase report{"Dialer CID Report",
                        [&] {
                          const wxTreeItemId dialer = ZQFindTreeItem(
                              Tree(), Tree()->GetRootItem(), [](const std::string& text) { return text == "Dialer"; });
                          ASSERT_TRUE(dialer.IsOk());
                          ClickNode(dialer);
                          wxWindow* button = nullptr;
                          EXPECT_TRUE(PumpUntil([&] {
                            button = wxWindow::FindWindowById(CZQVwDialer::IDC_CID_REPORT, frame);
                            return button != nullptr;
                          })) << "no report button in the pane";
                          if (button) ZQUserClickOn(button);
                        },
                        "cid-report.csv", "Input Summary", [&](Answer) { TheWindowTakesAClick(); }};
  ZQTestPrompt().Clear();
  SaveThreeTimes(report);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty()) << ZQTestPrompt().GetShown().front().text;
}

}  // namespace
