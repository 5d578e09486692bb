#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <wx/weakref.h>

#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobName.h"
#include "core/ZQCommandLine.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoException.h"
#include "platform/dao/DaoWorkspace.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQFatal.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

extern char** environ;

// The mapped top-level windows of a process (ZQGuiWindowStack.cpp).
std::vector<std::string> ZQWindowNamesOfProcess(long pid);

namespace {

// A view that handles the commands it is given and names a context menu.
class RecordingView : public CZQView {
public:
  RecordingView(wxWindow* parent, IZQCmdTarget* node, std::vector<int> handles, std::vector<int>& log,
                std::vector<ZQMenuItem> context = {})
      : CZQView(parent, node), m_handles(std::move(handles)), m_log(log), m_context(std::move(context)) {
    new wxStaticText(this, wxID_ANY, "view", wxPoint(10, 10));
  }
  bool OnCommand(int id) override {
    for (int h : m_handles)
      if (h == id) {
        m_log.push_back(id);
        return true;
      }
    return false;
  }
  bool OnUpdateCmdUI(CZQCmdUI& ui) override {
    for (int h : m_handles)
      if (h == ui.id) return true;
    return false;
  }
  std::vector<ZQMenuItem> GetContextMenu() const override { return m_context; }

private:
  std::vector<int> m_handles;
  std::vector<int>& m_log;
  std::vector<ZQMenuItem> m_context;
};

std::vector<std::string> MenuLabels(wxFrame* frame) {
  std::vector<std::string> labels;
  wxMenuBar* bar = frame->GetMenuBar();
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) labels.push_back(std::string(bar->GetMenuLabelText(i).utf8_str()));
  return labels;
}

class MainFrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName(std::string("gui-") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    ZQPump(3);
  }
  CZQMainFrame* MakeFrame(IZQCmdTarget* document = nullptr, const std::string& job = "Job4-01 - Sample job") {
    m_frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory(job), document);
    m_frame->Show();
    ZQPump(5);
    return m_frame;
  }
  CZQMainFrame* m_frame = nullptr;
};

TEST_F(MainFrameTest, FirstStartMenusToolBarStatusBarAndTheJobPane) {
  theApp.GetProfile().WriteInt("View", "ShowToolsMenu", 1);
  CZQMainFrame* frame = MakeFrame();
  EXPECT_EQ(MenuLabels(frame), (std::vector<std::string>{"File", "Job", "Insert", "Edit", "Panel", "Tools", "Help"}));
  // The first start's placement is stored as corrected.
  EXPECT_EQ(theApp.GetProfile().GetInt("View", "WindowPositionX"), 200);
  EXPECT_EQ(theApp.GetProfile().GetInt("View", "WindowPositionY"), 0);
  EXPECT_EQ(theApp.GetProfile().GetInt("View", "WindowWidth"), 1000);
  EXPECT_EQ(theApp.GetProfile().GetInt("View", "WindowHeight"), 1030);
  // About carries the title; the status bar has its four panes; 15 buttons and 8 gaps.
  EXPECT_EQ(std::string(frame->GetMenuBar()->GetLabel(ZQWxId(ZQCmd::About)).utf8_str()),
            "&About " + theApp.GetTitle());
  EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 4);
  EXPECT_EQ(frame->GetZQToolBar()->GetToolsCount(), 23u);
  EXPECT_TRUE(frame->GetZQToolBar()->FindById(ZQWxId(ZQCmd::Connect)));
  // A button of an unavailable command looks greyed, our own images too.
  for (const int id : {ZQCmd::CompareJobs, ZQCmd::PasteSpecial, ZQCmd::Connect, ZQCmd::About})
    EXPECT_TRUE(frame->GetZQToolBar()->FindById(ZQWxId(id))->GetDisabledBitmap().IsOk()) << id;
  auto* tree = dynamic_cast<CZQVwJobName*>(frame->GetPane(0));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->GetShownName(), "Job4-01 - Sample job");
  // Commands without a handler are greyed; Exit and Preferences are not.
  EXPECT_FALSE(frame->QueryCommand(ZQCmd::CompareJobs).enabled);
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::Exit).enabled);
  EXPECT_TRUE(frame->QueryCommand(ZQCmd::Preferences).enabled);
  ZQScreenshot(frame, "main_window");
  frame->Close(true);
  m_frame = nullptr;
  ZQPump(3);
  EXPECT_GT(theApp.GetProfile().GetInt("View", "WindowWidth"), 0);
}

TEST_F(MainFrameTest, WithoutToolsMenuAndWithASavedPlacement) {
  theApp.GetProfile().WriteInt("View", "WindowPositionX", 50);
  theApp.GetProfile().WriteInt("View", "WindowPositionY", 40);
  theApp.GetProfile().WriteInt("View", "WindowWidth", 900);
  theApp.GetProfile().WriteInt("View", "WindowHeight", 1000);
  CZQMainFrame* frame = MakeFrame();
  EXPECT_EQ(MenuLabels(frame), (std::vector<std::string>{"File", "Job", "Insert", "Edit", "Panel", "Help"}));
  EXPECT_EQ(frame->GetSize(), wxSize(900, 1000));
  EXPECT_EQ(theApp.GetProfile().GetInt("View", "WindowPositionX"), 50);  // not rewritten
  // The menu operations of the document and the preferences.
  EXPECT_TRUE(frame->InsertMenu(ZQMenuRes::Tools, 5));
  EXPECT_EQ(frame->FindMenu("Tools"), 5);
  EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 7u);
  EXPECT_TRUE(frame->DeleteMenu(5));
  EXPECT_EQ(frame->FindMenu("Tools"), -1);
  EXPECT_EQ(frame->GetMenuBar()->GetMenuCount(), 6u);
  EXPECT_TRUE(frame->SetMenuItemText("&Job", ZQCmd::NewJob, "&Fresh Job"));
  EXPECT_EQ(std::string(frame->GetMenuBar()->GetLabel(ZQWxId(ZQCmd::NewJob)).utf8_str()), "&Fresh Job");
  EXPECT_TRUE(frame->IsDescendant(frame->GetPane(0)));
  EXPECT_FALSE(frame->IsDescendant(nullptr));
}

TEST_F(MainFrameTest, ReplaceViewRebuildsTheInsertMenuAndShowsTheLowerPane) {
  CZQMainFrame* frame = MakeFrame();
  std::vector<int> log;
  const std::vector<ZQMenuItem> context{ZQMenuItem::Command(ZQCmd::DeleteItem, "&Delete"),
                                        ZQMenuItem::Command(ZQCmd::AddItem, "&Add Devices...")};
  wxWeakRef<wxWindow> old = frame->GetPane(1);
  CZQView* view = frame->ReplaceView(
      1, [&](wxWindow* parent, IZQCmdTarget* node) { return new RecordingView(parent, node, {}, log, context); }, nullptr);
  EXPECT_EQ(frame->GetPane(1), view);
  EXPECT_TRUE(old);  // destroyed once the running handlers have returned
  ZQPump(3);
  EXPECT_FALSE(old);
  wxMenu* insert = frame->GetMenuBar()->GetMenu(2);
  ASSERT_EQ(insert->GetMenuItemCount(), 5u);
  EXPECT_TRUE(insert->FindItemByPosition(3)->IsSeparator());
  EXPECT_EQ(insert->FindItemByPosition(4)->GetId(), ZQWxId(ZQCmd::AddItem));

  frame->ShowLowerPane(2, true);
  EXPECT_TRUE(frame->IsLowerPaneShown());
  frame->ReplaceView(
      2, [&](wxWindow* parent, IZQCmdTarget* node) { return new RecordingView(parent, node, {}, log); }, nullptr);
  ZQScreenshot(frame, "main_window_lower_pane");
  frame->ShowLowerPane(2, false);
  EXPECT_FALSE(frame->IsLowerPaneShown());
  // A view without add items: the three fixed items.
  frame->ReplaceView(1, ZQNullViewFactory(), nullptr);
  EXPECT_EQ(frame->GetMenuBar()->GetMenu(2)->GetMenuItemCount(), 3u);
}

TEST_F(MainFrameTest, CommandsGoToTheirPaneFirstThenViewDocumentFrameApp) {
  // The views record into `log`; the frame (destroyed after the test body)
  // keeps the document: both live as long as the binary.
  static std::vector<int> log;
  static std::vector<int> docLog;
  static CZQCmdMap document;
  log.clear();
  docLog.clear();
  document.On(ZQCmd::BackupDb, [] { docLog.push_back(ZQCmd::BackupDb); });
  CZQMainFrame* frame = MakeFrame(&document);
  frame->ReplaceView(
      0, [&](wxWindow* p, IZQCmdTarget* n) { return new RecordingView(p, n, {ZQCmd::AddAnnunciators}, log); }, nullptr);
  CZQView* upper = frame->ReplaceView(
      1, [&](wxWindow* p, IZQCmdTarget* n) { return new RecordingView(p, n, {ZQCmd::AddItem, ZQCmd::Copy}, log); },
      nullptr);
  static int appRuns = 0;  // the application object outlives the test
  appRuns = 0;
  ZQTestGuiApp().AppCommands().On(ZQCmd::BackupDb, [] { ++appRuns; });
  upper->SetFocus();
  ZQPump(3);
  EXPECT_TRUE(frame->RouteCommand(ZQCmd::AddAnnunciators));  // to the tree, though the upper view is active
  EXPECT_TRUE(frame->RouteCommand(ZQCmd::AddItem));
  EXPECT_EQ(log, (std::vector<int>{ZQCmd::AddAnnunciators, ZQCmd::AddItem}));
  EXPECT_TRUE(frame->RouteCommand(ZQCmd::BackupDb));  // the document before the application
  EXPECT_EQ(docLog.size(), 1u);
  EXPECT_EQ(appRuns, 0);
  // A menu event takes the same way.
  wxCommandEvent menu(wxEVT_MENU, ZQWxId(ZQCmd::BackupDb));
  frame->GetEventHandler()->ProcessEvent(menu);
  EXPECT_EQ(docLog.size(), 2u);
  EXPECT_FALSE(frame->RouteCommand(ZQCmd::CompareJobs));
}

TEST(GuiModeTest, SwitchesAreWholeWords) {
  struct Case {
    std::vector<std::string> args;
    ZQGuiMode mode;
  };
  const Case cases[] = {
      {{}, ZQGuiMode::MainWindow},
      {{"/s"}, ZQGuiMode::Preferences},
      {{"-s"}, ZQGuiMode::Preferences},
      {{"/b", "1,1"}, ZQGuiMode::None},
      {{"/a", "/srv/x.zq7,/srv/s.txt"}, ZQGuiMode::None},  // "/srv" is no "/s"
      {{"/b", "1,1", "/s"}, ZQGuiMode::Preferences},      // "/s" wins
      {{"/sx"}, ZQGuiMode::MainWindow},
      {{"/r/s"}, ZQGuiMode::Preferences},  // packed with other switches
      {{"/p96/S"}, ZQGuiMode::Preferences},
      {{"/n2/b", "1,1"}, ZQGuiMode::None},
      {{"/srv/x"}, ZQGuiMode::MainWindow},
      {{"/b", "/s"}, ZQGuiMode::Preferences},  // "/s" is no argument of "/b"
      {{"/a", "/s"}, ZQGuiMode::Preferences},
      {{"/a x.zq7,s.txt"}, ZQGuiMode::None},  // one word given between quotes
      {{"/s /a x.zq7,s.txt"}, ZQGuiMode::Preferences},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words{"ZQConfig"};
    words.insert(words.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    EXPECT_EQ(ZQGuiModeOf(ZQCommandLine::Parse(static_cast<int>(argv.size()), argv.data())), c.mode) << words.back();
  }
}

// ---- the exception boundary, in child processes ----

// Runs a main loop in which a command is chosen twice from the menu: the
// first time it begins `levels` nested transactions and throws `error`, the
// second time it says that the program went on (and how many transaction
// levels are open) and ends the loop. Returns the loop's status.
int RunThrowingCommand(std::exception_ptr error, int levels = 1) {
  theApp.SetPrompt(nullptr);  // messages go to stderr
  int exitCode = 0;
  auto* app = new CZQGuiApp(ZQGuiMode::Test, ZQTestDataDir(), &exitCode);
  wxApp::SetInstance(app);
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  if (!wxEntryStart(argc, argv) || !app->CallOnInit()) return 99;
  CZQMainFrame* frame = app->CreateMainFrame("Job1-01");
  int calls = 0;
  app->AppCommands().On(ZQCmd::CompactDb, [error, levels, &calls, app] {
    if (calls++ == 0) {
      for (int i = 0; i < levels; ++i) theApp.BeginTrans();
      std::rethrow_exception(error);
    }
    std::fprintf(stderr, "went on, %d open transactions\n", CDaoWorkspace::GetDefault().GetTransactionDepth());
    app->ExitMainLoop();
  });
  for (int i = 0; i < 2; ++i) wxQueueEvent(frame, new wxCommandEvent(wxEVT_MENU, ZQWxId(ZQCmd::CompactDb)));
  return app->OnRun();
}

// An error of a lower layer that escapes a command is shown after the
// command's transaction rolled back, and the program goes on; only a fault
// of the program itself ends it with message 229 and status 255.
TEST(FatalPathTest, AnErrorOfALowerLayerIsShownAndTheProgramGoesOn) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(RunThrowingCommand(std::make_exception_ptr(CZQError(2, "CSetJob", "disk I/O error")))),
              ::testing::ExitedWithCode(0), "Database error in CSetJob\n\ndisk I/O error\n.*went on, 0 open transactions");
  EXPECT_EXIT(std::exit(RunThrowingCommand(
                  std::make_exception_ptr(CDaoException(kDaoErrLocked, "CSetOutputZones", "database is locked")))),
              ::testing::ExitedWithCode(0), "Database error in CSetOutputZones\n\ndatabase is locked\n.*went on, 0");
  // A command that fails inside a nested transaction: every level it left
  // open is rolled back, not only the innermost.
  EXPECT_EXIT(std::exit(RunThrowingCommand(
                  std::make_exception_ptr(CDaoException(kDaoErrLocked, "CSetOutputZones", "database is locked")), 2)),
              ::testing::ExitedWithCode(0), "Database error in CSetOutputZones\n\ndatabase is locked\n.*went on, 0");
  EXPECT_EXIT(std::exit(RunThrowingCommand(std::make_exception_ptr(std::runtime_error("boom")))),
              ::testing::ExitedWithCode(kZQFatalExitStatus), "General exception\nUnable to recover from error");
}

// "/s" in a process of its own; the dialog is answered with Cancel.
void RunSlashS() {
  theApp.GetProfile().SetProfileName("gui-slash-s");
  CZQModalScript script;
  bool seen = false;
  script.Expect([&](wxDialog* d) -> int {
    seen = d->GetId() == 142;
    return wxID_CANCEL;
  });
  char name[] = "ZQConfig";
  char s[] = "/s";
  char* argv[] = {name, s, nullptr};
  const int code = ZQGuiMain(2, argv, ZQGuiModeOf(ZQCommandLine::Parse(2, argv)), ZQTestDataDir());
  std::fprintf(stderr, "dialog %s\n", seen ? "seen" : "missing");
  std::exit(code);
}

// The main window's start-up without preferences; the dialog is cancelled.
void RunStartupCancelled() {
  theApp.GetProfile().SetProfileName("gui-startup-cancel");
  CZQModalScript script;
  script.Expect([](wxDialog* d) -> int { return d->GetId() == 142 ? wxID_CANCEL : wxID_OK; });
  script.Expect([](wxDialog* d) -> int {  // message 139
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(d))
      std::fprintf(stderr, "message: %s\n", box->GetMessage().utf8_str().data());
    return wxID_OK;
  });
  char name[] = "ZQConfig";
  char* argv[] = {name, nullptr};
  std::exit(ZQGuiMain(1, argv, ZQGuiMode::MainWindow, ZQTestDataDir()));
}

TEST(PreferencesSwitchTest, SlashSShowsThePreferencesAndEndsWithZero) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunSlashS(), ::testing::ExitedWithCode(0), "dialog seen");
}

TEST(StartupTest, MissingPreferencesCancelledEndWithMessage139AndStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunStartupCancelled(), ::testing::ExitedWithCode(1),
              "message: System preferences must be setup before application can be run.");
}

// The main window's start-up with complete preferences on a job database it
// cannot use: a text file in its place, a read-only copy, or the sample
// database that another program keeps locked. Every box the
// program shows is written to stderr and answered (the preferences dialog
// with Cancel).
enum class EBadDb { NotADatabase, ReadOnly, LockedByAnother };

void RunStartupOnBadDatabase(EBadDb bad) {
  const bool readOnly = bad == EBadDb::ReadOnly;
  int code = 0;
  {
    CZQTempDir dir;
    for (const char* sub : {"db", "backup", "jobs", "build"}) std::filesystem::create_directories(dir.File(sub));
    const std::string db = dir.File("db/") + kZQJobDbName;
    std::unique_ptr<CZQSqliteDb> otherProgram;
    if (bad == EBadDb::NotADatabase) {
      std::ofstream(db) << "not a database\n";
    } else {
      std::filesystem::copy_file(ZQTestDataDir() + "/" + kZQJobDbName, db);
    }
    if (readOnly)
      std::filesystem::permissions(db, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    if (bad == EBadDb::LockedByAnother) {
      // A connection of its own that holds the file locked for reading too,
      // for longer than the engine waits.
      otherProgram = std::make_unique<CZQSqliteDb>(db);
      otherProgram->Exec("BEGIN EXCLUSIVE");
      otherProgram->Exec("UPDATE Jobs SET Description = Description WHERE JobID = 1");
    }
    CZQProfile& profile = theApp.GetProfile();
    profile.SetProfileName(readOnly                           ? "gui-startup-readonly"
                           : bad == EBadDb::LockedByAnother ? "gui-startup-locked"
                                                            : "gui-startup-notadb");
    profile.WriteString("Database", "DbPath", dir.File("db"));
    profile.WriteString("Folders", "BackupPath", dir.File("backup"));
    profile.WriteString("Folders", "JobFilePath", dir.File("jobs"));
    profile.WriteString("Folders", "BuildFilePath", dir.File("build"));
    profile.WriteString("User", "UserName", "Ann");
    CZQModalScript script;
    int shown = 0;
    for (int i = 0; i < 4; ++i)
      script.Expect([&shown](wxDialog* d) -> int {
        ++shown;
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(d)) {
          std::fprintf(stderr, "message: %s\n", box->GetMessage().utf8_str().data());
          return wxID_OK;
        }
        std::fprintf(stderr, "dialog %d\n", d->GetId());
        return wxID_CANCEL;
      });
    char name[] = "ZQConfig";
    char* argv[] = {name, nullptr};
    code = ZQGuiMain(1, argv, ZQGuiMode::MainWindow, ZQTestDataDir());
    std::fprintf(stderr, "end after %d\n", shown);
  }
  std::exit(code);
}

// A file that is not a database ends the start with status 1 after one box
// that says so, naming the file, with no engine text in it. A read-only
// database is said to be read-only (not missing) before the preferences
// open; cancelled, they end the start with 139 and status 1.
TEST(StartupTest, AnUnusableDatabaseIsToldInWordsAndTheStartEndsWithStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunStartupOnBadDatabase(EBadDb::NotADatabase), ::testing::ExitedWithCode(1),
              "message: The file \"[^\"]*/db/razodozudezi.mdb\" is not a job database.\nend after 1\n");
  // A good job database that another program keeps locked is in use, not
  // something to replace.
  EXPECT_EXIT(RunStartupOnBadDatabase(EBadDb::LockedByAnother), ::testing::ExitedWithCode(1),
              "message: The job database \"[^\"]*/db/razodozudezi.mdb\" is in use by another program[^\n]*\n"
              "end after 1\n");
  EXPECT_EXIT(RunStartupOnBadDatabase(EBadDb::ReadOnly), ::testing::ExitedWithCode(1),
              "message: The job database \"[^\"]*/db/razodozudezi.mdb\" cannot be written: [^\n]*\n"
              "dialog 142\n"
              "message: System preferences must be setup before application can be run.\nend after 3\n");
}

// A first user's home whose preferences are complete in the profile file
// `profileName`, the environment of the program in it, and the program run
// there with `args`.
class CProgramHome {
public:
  explicit CProgramHome(const std::string& profileName) {
    const std::string config = m_home.File("config/Palvane/Configuration Tools");
    std::filesystem::create_directories(config);
    for (const char* sub : {"Backups", "Jobs", "Build"}) std::filesystem::create_directories(Data() + "/" + sub);
    std::ofstream(IniFile(profileName))
        << "[Database]\nDbPath=" << Data() << "\n[User]\nUserName=Ann\n[Folders]\nBackupPath=" << Data()
        << "/Backups\nJobFilePath=" << Data() << "/Jobs\nBuildFilePath=" << Data() << "/Build\n";
  }
  std::string Data() const { return m_home.File("data/ZQConfig"); }
  std::string IniFile(const std::string& profileName) const {
    return m_home.File("config/Palvane/Configuration Tools/" + profileName + ".ini");
  }
  pid_t Spawn(std::vector<std::string> args) {
    std::vector<std::string> env{"XDG_CONFIG_HOME=" + m_home.File("config"), "XDG_DATA_HOME=" + m_home.File("data"),
                                 "XDG_STATE_HOME=" + m_home.File("state"), "HOME=" + m_home.Path()};
    for (const char* var : {"DISPLAY", "XAUTHORITY", "PATH"})
      if (const char* v = std::getenv(var)) env.push_back(std::string(var) + "=" + v);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    args.insert(args.begin(), ZQ_CONFIG_EXE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
    return pid;
  }

private:
  CZQTempDir m_home;
};

// Ends a program still running; false when it had ended by itself.
bool StopProgram(pid_t pid, int& status) {
  if (waitpid(pid, &status, WNOHANG) != 0) return false;
  kill(pid, SIGTERM);
  waitpid(pid, &status, 0);
  return true;
}

// The program itself: it opens its main window on the default database of a
// first user whose preferences are complete, and keeps running.
TEST(ProgramTest, TheProgramOpensItsMainWindow) {
  CProgramHome home(theApp.GetTitle());
  const pid_t pid = home.Spawn({});
  ASSERT_NE(pid, 0);
  // The main window's title names the open job and ends with the program's.
  const std::string tail = " - " + theApp.GetTitle();
  auto isMainWindow = [&](const std::string& name) {
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  int status = 0;
  pid_t done = 0;
  std::vector<std::string> windows;
  bool opened = false;
  for (int i = 0; i < 300 && done == 0 && !opened; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    done = waitpid(pid, &status, WNOHANG);
    windows = ZQWindowNamesOfProcess(pid);
    opened = std::any_of(windows.begin(), windows.end(), isMainWindow);
  }
  // It stays open: no dialog in front of it, and the program goes on running.
  if (opened) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    windows = ZQWindowNamesOfProcess(pid);
  }
  EXPECT_TRUE(opened) << "the program's windows: " << ::testing::PrintToString(windows);
  EXPECT_EQ(windows.size(), 1u) << ::testing::PrintToString(windows);
  EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended with status " << WEXITSTATUS(status);
  StopProgram(pid, status);
  // The database was installed in the user's data folder on the first start.
  EXPECT_TRUE(std::filesystem::exists(home.Data() + "/razodozudezi.mdb"));
  // The first start enabled the shipped brand's product types (5 and 6).
  std::ifstream ini(home.IniFile(theApp.GetTitle()));
  const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("PAC=96"), std::string::npos) << text;
}

// "/r": the program reads and writes the profile of its version. Only that
// profile holds the preferences here, so the main window opens (and stores
// its first placement there) instead of the preferences dialog.
TEST(ProgramTest, SlashRUsesTheProfileOfTheProgramVersion) {
  const std::string versioned = theApp.GetTitle() + " V2.1.5";
  CProgramHome home(versioned);
  const pid_t pid = home.Spawn({"/r"});
  ASSERT_NE(pid, 0);
  bool placed = false;
  // A program built with the sanitizers starts slowly on a busy machine: the
  // placement is looked for up to 30 s, as the other starts here wait.
  for (int i = 0; i < 300 && !placed; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream ini(home.IniFile(versioned));
    const std::string text((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    placed = text.find("WindowWidth=1000") != std::string::npos;
  }
  int status = 0;
  EXPECT_TRUE(StopProgram(pid, status)) << "the program ended with status " << WEXITSTATUS(status);
  EXPECT_TRUE(placed) << "the main window did not open on the profile of the version";
  EXPECT_FALSE(std::filesystem::exists(home.IniFile(theApp.GetTitle())));
}

// The program itself with its switches packed into one word, as the
// command line may give them: the brand and the product types choose the
// job the main window opens on (the last job of an enabled type of the
// brand), "/r" the profile of the version, "/s" the preferences alone. Each
// user's profile gives brand 1 and product types 5 and 6 (mask 96); sample
// jobs 1 and 3 are of type 5 (mask 32), 2 and 4 of type 6, all of brand 1.
TEST(ProgramTest, SwitchesPackedIntoOneWordAreRead) {
  const std::string title = theApp.GetTitle();
  const std::string mainTail = " - " + title;
  constexpr const char* kJob3 = "Job3-02: Riverside Warehouse";
  constexpr const char* kJob4 = "Job4-01: Northgate School";
  constexpr const char* kNoJob = "Job**.**: ";  // brand 2 has no job
  constexpr const char* kPreferences = "User Preferences";
  struct Case {
    std::vector<std::string> args;
    bool versioned;     // the preferences are in the profile of the version only
    const char* shown;  // the open job of the main window, or the dialog
  };
  const Case cases[] = {
      {{}, false, kJob4},
      {{"/n/p32"}, false, kJob3},
      {{"/p32/n"}, false, kJob3},
      {{"/N1/P32"}, false, kJob3},
      {{"/p/n2"}, false, kNoJob},
      {{"/n2/p"}, false, kNoJob},
      {{"-p96/n2"}, false, kNoJob},
      {{"/p96/n", "2"}, false, kNoJob},
      {{"/n", "1/p32"}, false, kJob3},
      {{"/r/p32"}, true, kJob3},
      {{"/p32/r"}, true, kJob3},
      {{"/n/r/p32"}, true, kJob3},
      {{"/p32/s"}, false, kPreferences},
      {{"/r/s"}, false, kPreferences},
  };
  // Every program runs in a home of its own; they start side by side.
  struct Run {
    std::unique_ptr<CProgramHome> home;
    pid_t pid = 0;
    std::string shown;
  };
  std::vector<Run> runs;
  for (const Case& c : cases) {
    Run run;
    const std::string profile = c.versioned ? title + " V2.1.5" : title;
    run.home = std::make_unique<CProgramHome>(profile);
    std::ofstream(run.home->IniFile(profile), std::ios::app) << "[Jobs]\nBrand=1\nPAC=96\n";
    run.pid = run.home->Spawn(c.args);
    EXPECT_NE(run.pid, 0);
    runs.push_back(std::move(run));
  }
  for (int i = 0; i < 300; ++i) {
    bool all = true;
    for (Run& run : runs) {
      if (!run.shown.empty() || run.pid == 0) continue;
      for (const std::string& name : ZQWindowNamesOfProcess(run.pid)) {
        if (name == kPreferences) run.shown = name;
        // The main window: "<open job> - <program>".
        if (name.size() > mainTail.size() && name.compare(name.size() - mainTail.size(), mainTail.size(), mainTail) == 0)
          run.shown = name.substr(0, name.size() - mainTail.size());
      }
      all = all && !run.shown.empty();
    }
    if (all) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(::testing::PrintToString(cases[i].args));
    int status = 0;
    if (runs[i].pid) {
      EXPECT_TRUE(StopProgram(runs[i].pid, status)) << "ended with status " << WEXITSTATUS(status);
    }
    EXPECT_EQ(runs[i].shown, cases[i].shown);
  }
}

// The main window's start-up reads the brand and the enabled product types,
// those of the switches before the profile's; in a process of its own.
void RunStartupWithBrandSwitches() {
  CZQTempDir dir;
  for (const char* sub : {"db", "backup", "jobs", "build"}) std::filesystem::create_directories(dir.File(sub));
  std::filesystem::copy_file(ZQTestDataDir() + "/" + kZQJobDbName, dir.File("db/") + kZQJobDbName);
  CZQProfile& profile = theApp.GetProfile();
  profile.SetProfileName("gui-startup-brand");
  profile.WriteString("Database", "DbPath", dir.File("db"));
  profile.WriteString("Folders", "BackupPath", dir.File("backup"));
  profile.WriteString("Folders", "JobFilePath", dir.File("jobs"));
  profile.WriteString("Folders", "BuildFilePath", dir.File("build"));
  profile.WriteString("User", "UserName", "Ann");
  profile.WriteInt("Jobs", "Brand", 1);
  profile.WriteInt("Jobs", "PAC", 3);
  int exitCode = 0;
  auto* app = new CZQGuiApp(ZQGuiMode::MainWindow, ZQTestDataDir(), &exitCode);
  app->SetSwitches(ZQCommandLine::Parse(std::vector<std::string>{"/n2/p96"}));
  wxApp::SetInstance(app);
  static char name[] = "ZQConfig";
  static char* argv[] = {name, nullptr};
  int argc = 1;
  if (!wxEntryStart(argc, argv)) std::exit(99);
  const bool shown = app->CallOnInit();
  theApp.SetPrompt(nullptr);  // a broken rule is reported on stderr, not in a window
  std::string types;
  for (uint32_t t : theApp.GetEnabledProductTypes()) types += " " + std::to_string(t);
  std::fprintf(stderr, "window %s, brand %d, types%s\n", shown ? "shown" : "missing", theApp.GetBrand(),
               types.c_str());
  std::exit(0);
}

TEST(StartupTest, TheMainWindowsStartReadsBrandAndProductMask) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(RunStartupWithBrandSwitches(), ::testing::ExitedWithCode(0), "window shown, brand 2, types 5 6\n");
}

}  // namespace
