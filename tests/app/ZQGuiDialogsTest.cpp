/*
 * Opens the preferences, warnings, progress, help and message-box windows as real wx windows and
 * checks what they show, return and store. Most modal dialogs are answered by a handler queued in
 * a CZQModalScript before the call that opens the dialog; the handler works on the live dialog,
 * and the id it returns is what the opener sees. Folder and file choosers are answered the same
 * way through CZQChooserScript. Tests that enter a real modal loop queue their click or timer
 * first, because ShowModal blocks until something ends it. theApp and the test prompt are shared
 * by the tests, so the fixture names a profile after the running test and works in a temporary
 * folder.
 */
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/clipbrd.h>
#include <wx/generic/msgdlgg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>


#include "app/wx/ZQDlgPreferences.h"
#include "app/wx/ZQDlgWarningsList.h"
#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobName.h"
#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "core/ZQWarnErrList.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "platform/ui/wx/ZQWxProgress.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"

namespace fs = std::filesystem;

namespace {

class DialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName(std::string("gui-dlg-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    for (const char* sub : {"db", "backup", "jobs", "build"}) fs::create_directories(m_dir.File(sub));
    // The file holds just the letter x, so it can satisfy a check that it exists but could not be
    // opened as a database.
    std::ofstream(m_dir.File("db/") + kZQJobDbName) << "x";
  }
  // ChangeValue sets the text without sending wxEVT_TEXT, so no text handler runs while the fields
  // are filled. The folders named here are the ones SetUp created.
  void FillValid(CZQDlgPreferences& dlg) {
    dlg.GetField(ZQPrefsId::DbPath)->ChangeValue(m_dir.File("db"));
    dlg.GetField(ZQPrefsId::BackupPath)->ChangeValue(m_dir.File("backup"));
    dlg.GetField(ZQPrefsId::JobPath)->ChangeValue(m_dir.File("jobs"));
    dlg.GetField(ZQPrefsId::BuildPath)->ChangeValue(m_dir.File("build"));
    dlg.GetField(ZQPrefsId::UserName)->ChangeValue("Ann");
  }
  CZQTempDir m_dir;
};

TEST_F(DialogTest, PreferencesRefuseInOrderAndStoreOnOk) {
  CZQModalScript script;
  // The dialog as the Preferences command opens it: refused with 135, then
  // filled in, Browse answered through the folder chooser, and confirmed.
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgPreferences*>(d);
    EXPECT_TRUE(dlg);
    // The ASSERT macros do a plain return and cannot be used in a lambda that returns int, hence
    // the EXPECT followed by a hand-written exit.
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ZQScreenshot(dlg, "preferences");
    // Nothing has been filled in yet, so the database folder is the first field to be refused, and
    // the focus must land there.
    EXPECT_FALSE(dlg->DoOK());
    EXPECT_TRUE(ZQTestPrompt().WasShown(135));
    EXPECT_EQ(wxWindow::FindFocus(), dlg->GetField(ZQPrefsId::DbPath));
    FillValid(*dlg);
    dlg->DoBrowse(ZQPrefsId::BrowseBuild);
    // FillValid had put "build" here; finding "jobs" proves that the chooser's answer replaced it.
    EXPECT_EQ(std::string(dlg->GetField(ZQPrefsId::BuildPath)->GetValue().utf8_str()), m_dir.File("jobs"));
    EXPECT_TRUE(dlg->DoOK());
    dlg->Hide();
    return dlg->GetReturnCode();
  });
  // Declared after the script, yet in time: the handler above runs only inside RunPreferences,
  // when both objects exist.
  CZQChooserScript chooser([&](const ZQChooserRequest& r) -> std::optional<std::string> {
    EXPECT_EQ(r.kind, ZQChooserRequest::Folder);
    EXPECT_EQ(r.title, ZQLoadString(146));
    return m_dir.File("jobs");
  });
  EXPECT_EQ(ZQTestGuiApp().RunPreferences(nullptr), wxID_OK);
  // Without this check, a dialog that never opened would skip the handler and the expectations
  // inside it unnoticed.
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(theApp.GetProfile().GetString("User", "UserName"), "Ann");
  EXPECT_EQ(theApp.GetProfile().GetString("Folders", "BuildFilePath"), m_dir.File("jobs"));
}

// A folder whose name holds a line break, pasted (Ctrl+V) over the backup
// folder's edit: OK, clicked, is refused with a message that says so, the
// edit has the focus again and nothing is stored. Stored, the break would
// come back as a blank and the next start would read the other folder.
TEST_F(DialogTest, PreferencesRefuseAFolderWhoseNameHoldsALineBreak) {
  const std::string folder = m_dir.File("back\nup");
  // The folder really exists, so the refusal below cannot be put down to a missing folder. Linux
  // file systems accept a line break in a name; Windows does not, and this call would throw there.
  fs::create_directories(folder);
  fs::create_directories(m_dir.File("back up"));
  CZQModalScript script;
  std::string pasted;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgPreferences*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    // The window has to be on screen and laid out before its screen coordinates can be used for
    // simulated clicks.
    ZQPump(10);
    FillValid(*dlg);
    wxTextCtrl* edit = dlg->GetField(ZQPrefsId::BackupPath);
    if (wxTheClipboard->Open()) {
      // The clipboard takes ownership of the data object, so it must not be deleted here.
      wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(folder)));
      wxTheClipboard->Close();
    }
    wxUIActionSimulator sim;
    ZQClickAt(sim, edit->GetScreenRect().GetPosition() + wxPoint(6, edit->GetSize().y / 2));
    // Depending on the window manager, a simulated click may not move the keyboard focus; without
    // it the keys below would go to another window.
    if (wxWindow::FindFocus() != edit) {
      edit->SetFocus();
      ZQPump(3);
    }
    // Selecting everything first makes the paste replace the path FillValid entered instead of
    // being inserted into it.
    sim.Char('a', wxMOD_CONTROL);
    sim.Char('v', wxMOD_CONTROL);
    ZQPump(10);
    pasted = std::string(edit->GetValue().utf8_str());
    // Drops earlier messages, so that the count of one below covers just the click on OK.
    ZQTestPrompt().Clear();
    wxWindow* ok = dlg->FindWindow(wxID_OK);
    EXPECT_TRUE(ok);
    if (ok) ZQClickAt(sim, ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
    ZQPump(10);
    EXPECT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    if (!ZQTestPrompt().GetShown().empty()) {
      EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
                "The path of the backup folder holds a line break, which the settings cannot keep.\nPlease choose "
                "another folder.");
    }
    EXPECT_EQ(wxWindow::FindFocus(), edit);
    EXPECT_TRUE(dlg->IsShown());
    ZQScreenshot(dlg, "preferences-line-break");
    dlg->Hide();
    return wxID_CANCEL;
  });
  EXPECT_EQ(ZQTestGuiApp().RunPreferences(nullptr), wxID_CANCEL);
  // Compared outside the handler: if the clipboard or the paste failed, this shows that the edit
  // never held the line break.
  EXPECT_EQ(pasted, folder);
  EXPECT_FALSE(theApp.GetProfile().Has("Folders", "BackupPath"));
  // The user name was valid, yet it is not stored either: one refused field keeps back the others.
  EXPECT_FALSE(theApp.GetProfile().Has("User", "UserName"));
}

// The fields are filled with valid values but DoOK is not called, so a stored user name would mean
// that editing alone writes to the profile.
TEST_F(DialogTest, PreferencesCancelWritesNothing) {
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgPreferences*>(d);
    FillValid(*dlg);
    return wxID_CANCEL;
  });
  EXPECT_EQ(ZQTestGuiApp().RunPreferences(nullptr), wxID_CANCEL);
  EXPECT_FALSE(theApp.GetProfile().Has("User", "UserName"));
}

// Confirms the dialog twice with the tools box ticked; the second pass must find the menu already
// there. FindMenu counts from zero, so 5 of 7 menus puts Tools sixth, just before the last one.
TEST_F(DialogTest, PreferencesInsertTheToolsMenuOnceIntoTheMainWindow) {
  CZQMainFrame* frame = ZQTestGuiApp().CreateMainFrame("Job1-01");
  for (int i = 0; i < 2; ++i) {
    CZQModalScript script;
    script.Expect([&](wxDialog* d) -> int {
      auto* dlg = dynamic_cast<CZQDlgPreferences*>(d);
      FillValid(*dlg);
      dynamic_cast<wxCheckBox*>(dlg->FindWindow(ZQPrefsId::ShowTools))->SetValue(true);
      dlg->DoOK();
      return dlg->GetReturnCode();
    });
    frame->RouteCommand(ZQCmd::Preferences);
  }
  EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 7u);
  EXPECT_EQ(frame->FindMenu("Tools"), 5);
  // Destroy on a frame only marks it for deletion; the events pumped afterwards let it go before
  // the next test looks at the top-level windows.
  frame->Destroy();
  ZQPump(3);
}

TEST_F(DialogTest, ProgressWindowCancelTurnsIntoError3AtTheNextStep) {
  auto* parent = new wxFrame(nullptr, wxID_ANY, "parent");
  auto* other = new wxFrame(nullptr, wxID_ANY, "other, disabled before");
  parent->Show();
  other->Show();
  // Disabled before the progress window exists, so its end can be checked for restoring the
  // earlier state rather than enabling every window.
  other->Disable();
  {
    CZQDlgAbort progress(true, true, parent);
    progress.Start("Backing up database...\nrazodozudezi.mdb", 0, 10, 1);
    EXPECT_FALSE(progress.IsSilent());
    EXPECT_FALSE(parent->IsEnabled());  // every top-level window is disabled
    EXPECT_EQ(progress.Step(3), 2);
    auto* dialog = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(CZQWxProgress::kDialogId));
    ASSERT_TRUE(dialog);
    ZQScreenshot(dialog, "progress");
    auto* cancel = dialog->FindWindow(wxID_CANCEL);
    wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
    click.SetEventObject(cancel);
    // ProcessEvent runs the handler before it returns, so the disabled button can be checked at
    // once. The click itself does not throw; the error comes from the next Step.
    cancel->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(cancel->IsEnabled());
    // EXPECT_THROW checks only the type, so the inner catch looks at the code and then throws
    // again to let the macro see the error.
    EXPECT_THROW(
        {
          try {
            progress.Step();
          } catch (const CZQError& e) {
            EXPECT_EQ(e.GetCode(), 3);
            throw;
          }
        },
        CZQError);
    EXPECT_EQ(progress.GetText(), ZQLoadString(151));
    ZQScreenshot(dialog, "progress_cancelled");
    // Start clears the flag: the next phase runs.
    progress.Start("Purging old versions from database...", 0, 5, 1);
    EXPECT_NO_THROW(progress.Step());
    EXPECT_TRUE(cancel->IsEnabled());
  }
  // The inner block has ended here, and the destructor of the progress object has given the
  // windows back.
  EXPECT_TRUE(parent->IsEnabled());
  EXPECT_FALSE(other->IsEnabled());  // stays as it was
  // Without a parent: silent, never an error.
  CZQDlgAbort silent(true, true, nullptr);
  silent.Start("x", 0, 10, 1);
  EXPECT_TRUE(silent.IsSilent());
  EXPECT_EQ(silent.Step(), 0);
  parent->Destroy();
  other->Destroy();
  ZQPump(3);
}

TEST_F(DialogTest, AnErrorInsideAModalDialogReachesItsOpener) {
  wxDialog dialog(nullptr, wxID_ANY, "throws");
  auto* button = new wxButton(&dialog, wxID_APPLY, "Apply");
  button->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { throw CZQError(18, "/nowhere/list.txt", ""); });
  // Queued now but run by the modal loop, so the error is thrown while ShowModal is on the stack.
  dialog.CallAfter([button] {
    wxCommandEvent click(wxEVT_BUTTON, wxID_APPLY);
    click.SetEventObject(button);
    // SafelyProcessEvent catches what the handler throws and passes it to the application's
    // exception hook, so the error has to travel through the loop's own handling to come out of
    // ShowModal.
    button->GetEventHandler()->SafelyProcessEvent(click);
  });
  try {
    dialog.ShowModal();
    ADD_FAILURE() << "no error reached the opener";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 18);
  }
}

// One run of the dialog: the lines to list, the button to press and the expected return value of
// ShowModal.
struct WarningsCase {
  // 0 adds a warning and 1 an error; {0, 1, 0} gives three rows with the error in the middle.
  std::vector<int> kinds;
  int button;  // pressed
  int result;
  // Null takes no screenshot.
  const char* shot;
};

TEST_F(DialogTest, WarningsDialogButtonsAndResults) {
  const WarningsCase cases[] = {
      {{0, 0}, 1565, wxID_OK, "warnings_yes_no"},
      {{0, 0}, 1566, wxID_CANCEL, nullptr},
      {{0, 0}, wxID_CANCEL, wxID_CANCEL, nullptr},  // Esc or closed
      {{0, 1, 0}, 1567, wxID_CANCEL, "warnings_errors"},
  };
  for (const WarningsCase& c : cases) {
    CZQWarnErrList list;
    for (size_t i = 0; i < c.kinds.size(); ++i)
      list.Add(c.kinds[i], c.kinds[i] ? "Loop 2 device 14: address used twice" : "Zone 3 has no description");
    const CZQWarningsListModel model(ZQ_WARN_TAGS, list);
    CZQWarningsList presenter(model, 12, 3, "Plant");
    int imports = 0;
    // Counts the calls, since only button 1565 may trigger the import, and exactly once.
    presenter.m_onYes = [&] { ++imports; };
    CZQDlgWarningsList dialog(nullptr, presenter);
    // Compares with exactly two warnings, which is what the first three cases hold. A new
    // warnings-only case of another length has to be allowed for here.
    const bool warningsOnly = c.kinds == std::vector<int>{0, 0};
    EXPECT_EQ(dialog.FindWindow(1565)->IsShown(), warningsOnly);
    EXPECT_EQ(dialog.FindWindow(1567)->IsShown(), !warningsOnly);
    EXPECT_EQ(dialog.GetList()->GetItemCount(), static_cast<int>(c.kinds.size()));
    if (c.shot) {
      dialog.Show();
      ZQScreenshot(&dialog, c.shot);
      dialog.Hide();
    }
    dialog.CallAfter([&dialog, &c] {
      if (c.button == wxID_CANCEL) {
        dialog.Close();  // Esc and the title bar's close end the dialog alike
        return;
      }
      wxWindow* b = dialog.FindWindow(c.button);
      wxCommandEvent click(wxEVT_BUTTON, c.button);
      click.SetEventObject(b);
      b->GetEventHandler()->ProcessEvent(click);
    });
    // A button that does not end the dialog must not hang the test.
    wxTimer guard;
    // The result -1 matches no case, so the comparison fails as well. The timer is declared after
    // the dialog and destroyed before it, which stops it from firing on a dialog that is gone.
    guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
      ADD_FAILURE() << "the dialog did not end";
      dialog.EndModal(-1);
    });
    guard.StartOnce(5000);
    EXPECT_EQ(dialog.ShowModal(), c.result) << c.button;
    EXPECT_EQ(imports, c.button == 1565 ? 1 : 0);
  }
}

TEST_F(DialogTest, WarningsSaveListWritesTheListUnderTheJobsFileName) {
  CZQWarnErrList list;
  list.Add(0, "Zone 3 has no description");
  const CZQWarningsListModel model(ZQ_WARN_SEND, list);
  CZQWarningsList presenter(model, 12, 3, "Plant");
  // Has to be stored before DoSaveList, which offers this folder to the chooser.
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", m_dir.File("build"));
  CZQDlgWarningsList dialog(nullptr, presenter);
  CZQChooserScript chooser([&](const ZQChooserRequest& r) -> std::optional<std::string> {
    EXPECT_EQ(r.kind, ZQChooserRequest::SaveFile);
    EXPECT_EQ(r.title, ZQLoadString(1570));
    // The version is padded to two digits in the file name, 3 becoming 03, while the header inside
    // the file has it as plain 3.
    EXPECT_EQ(r.name, "Plant_12-03_WarnErrList.txt");
    EXPECT_EQ(r.folder, m_dir.File("build"));
    return m_dir.File("build/out.txt");
  });
  dialog.DoSaveList();
  std::ifstream saved(m_dir.File("build/out.txt"));
  // The extra parentheses around the first iterator keep the line from being parsed as a function
  // declaration. If the file is missing, the text is empty and both searches below fail.
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Warnings and Errors List for \n Job: 12, Version: 3 on "), std::string::npos);
  EXPECT_NE(text.find("   1   Warning   Zone 3 has no description\n\n"), std::string::npos) << text;
  // Cancelled: nothing is written.
  fs::remove(m_dir.File("build/out.txt"));
  // The first chooser script is still in scope, so the newer one must be the one asked. The file
  // was removed just before, so finding it again would mean the cancelled save wrote it.
  CZQChooserScript cancel([](const ZQChooserRequest&) -> std::optional<std::string> { return std::nullopt; });
  dialog.DoSaveList();
  EXPECT_FALSE(fs::exists(m_dir.File("build/out.txt")));
}

// The job data asks through the window's prompt: the dialog shows the
// operation's list, and its answer goes back as the operation's verdict.
TEST_F(DialogTest, TheJobDatasWarningsPromptShowsTheDialog) {
  CZQWarnErrList list;
  list.Add(0, "Zone 3 has no description");
  list.Add(0, "Zone 4 has no description");
  const CZQWarningsListModel model(ZQ_WARN_EXPORT, list);
  CZQWxWarningsPrompt prompt;
  for (const int answer : {wxID_OK, wxID_CANCEL}) {
    CZQModalScript script;
    script.Expect([answer](wxDialog* d) -> int {
      auto* dlg = dynamic_cast<CZQDlgWarningsList*>(d);
      EXPECT_TRUE(dlg);
      if (dlg) {
        EXPECT_EQ(dlg->GetList()->GetItemCount(), 2);
        // Row and column count from zero: the second warning, in its text column.
        EXPECT_EQ(dlg->GetList()->GetItemText(1, 1), "Zone 4 has no description");
        EXPECT_TRUE(dlg->FindWindow(ZQWarnId::Yes)->IsShown());
      }
      return answer;
    });
    // The wx id has to be translated into the program's own one, so both answers are tried.
    EXPECT_EQ(prompt.ShowWarnings(model), answer == wxID_OK ? ZQ_IDOK : ZQ_IDCANCEL);
  }
}

TEST_F(DialogTest, HelpOpensThePageOfAWindowsContext) {
  // Checks the precondition first: without a help folder in the test data, the missing window
  // below would be harder to explain.
  EXPECT_FALSE(CZQGuiApp::FindHelpFolder(ZQTestDataDir()).empty());
  ZQTestGuiApp().ShowHelp(0x20000 + 142);
  ZQPump(10);
  wxFrame* help = nullptr;
  // ShowHelp hands back no window here, so the frame is looked up among the visible top-level ones
  // by its title.
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* f = dynamic_cast<wxFrame*>(w); f && f->IsShown() && f->GetTitle().Contains("Help")) help = f;
  ASSERT_TRUE(help);
  ZQScreenshot(help, "help_preferences");
  // Passing true forces the close, so a close handler cannot veto it.
  help->Close(true);
  ZQPump(3);
}

// A short message in a real message box: the box is at least as wide as its
// title (the program's, whole) needs, so the title bar does not cut it; the
// user's click on OK answers it.
TEST_F(DialogTest, AMessageBoxIsWideEnoughForItsWholeTitle) {
  CZQWxPrompt windows;
  // For this test the messages go to the real prompt, so MessageBoxId opens a window and blocks.
  // The prompt is declared first and so outlives the guard that points to it.
  CZQPromptGuard guard(&windows);
  wxDialog* box = nullptr;
  wxString title;
  int width = 0;
  wxTimer timer;
  int ticks = 0;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<wxMessageDialogBase*>(w); d && d->IsShown()) box = d;
    if (!box) {
      // A box the toolkit shows by itself, out of our reach: Esc ends it.
      if (++ticks % 30 == 0) {
        wxUIActionSimulator sim;
        sim.MouseMove(wxGetDisplaySize().GetWidth() / 2, wxGetDisplaySize().GetHeight() / 2);
        sim.Char(WXK_ESCAPE);
      }
      return;
    }
    // Stopped before the screenshot and the pumping below, which could otherwise let another tick
    // enter this handler again.
    timer.Stop();
    // Title and width are copied while the box is open; afterwards the pointer is only tested for
    // null, as the box itself may be gone.
    title = box->GetTitle();
    width = box->GetSize().GetWidth();
    ZQScreenshot(box, "message-box-short-text");
    wxButton* ok = dynamic_cast<wxButton*>(box->FindWindow(wxID_OK));
    // Ends the box so the test cannot hang; the cancel result then fails the check on the answer.
    if (!ok) return box->EndModal(wxID_CANCEL);
    wxUIActionSimulator sim;
    sim.MouseMove(ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
    ZQPump(3);
    sim.MouseClick();
  });
  timer.Start(100);
  const int answer = theApp.MessageBoxId(199, ZQ_MB_OK | ZQ_MB_ICONINFORMATION);
  // Needed when no box was found, as the handler then never stopped the timer.
  timer.Stop();
  ASSERT_TRUE(box) << "no message box of ours came up";
  EXPECT_EQ(answer, ZQ_IDOK);
  EXPECT_EQ(std::string(title.utf8_str()), theApp.GetTitle());
  EXPECT_GE(width, ZQMessageBoxTitleWidth(title));
  // The width the bold title needs, measured here: the box is no narrower.
  wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold();
  wxScreenDC dc;
  dc.SetFont(bold);
  // The 60 pixels leave room beside the text: a title 200 pixels wide needs a box of at least 261.
  EXPECT_GT(width, dc.GetTextExtent(title).GetWidth() + 60) << "the title bar would cut the title";
}

}  // namespace
