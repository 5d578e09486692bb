#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/model/ZQPrefsPresenter.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQTestEnv.h"

namespace fs = std::filesystem;

namespace {

// The menus of a main window, as data.
class MenuHost : public IZQMenuHost {
public:
  CZQMenuBarModel bar{ZQLoadMenu(ZQMenuRes::MainFrame)};
  int inserts = 0;
  int FindMenu(const std::string& text) override { return bar.FindMenu(text); }
  bool DeleteMenu(int position) override { return bar.DeleteMenu(position); }
  bool InsertMenu(int resourceId, int position) override {
    ++inserts;
    return bar.InsertMenu(resourceId, position);
  }
};

class PrefsPresenterTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_profile.SetProfileName("prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    for (const char* sub : {"db", "backup", "jobs", "build"}) fs::create_directories(m_dir.File(sub));
    std::ofstream(m_dir.File("db/") + kZQJobDbName) << "x";
  }
  void FillValid(CZQPrefsPresenter& p) {
    ZQPrefsFields& f = p.Fields();
    f.dbPath = m_dir.File("db");
    f.backupPath = m_dir.File("backup");
    f.jobPath = m_dir.File("jobs");
    f.buildPath = m_dir.File("build");
    f.userName = "Ann";
  }
  CZQTempDir m_dir;
  CZQProfile m_profile;
};

TEST_F(PrefsPresenterTest, FieldTestsInTheirOrder) {
  struct Case {
    const char* name;
    std::function<void(ZQPrefsFields&)> spoil;
    int message, focus;
  };
  std::ofstream(m_dir.File("afile")) << "x";
  const std::string roDb = m_dir.File("ro");
  fs::create_directories(roDb);
  std::ofstream(roDb + "/" + kZQJobDbName) << "x";
  ::chmod((roDb + "/" + kZQJobDbName).c_str(), 0444);
  const std::string dirDb = m_dir.File("dirdb");
  fs::create_directories(dirDb + "/" + kZQJobDbName);
  const Case cases[] = {
      {"no database file", [&](ZQPrefsFields& f) { f.dbPath = m_dir.File("backup"); }, 135, ZQPrefsId::DbPath},
      {"read-only database", [&](ZQPrefsFields& f) { f.dbPath = roDb; }, 135, ZQPrefsId::DbPath},
      {"database is a folder", [&](ZQPrefsFields& f) { f.dbPath = dirDb; }, 135, ZQPrefsId::DbPath},
      {"empty database folder", [&](ZQPrefsFields& f) { f.dbPath.clear(); }, 135, ZQPrefsId::DbPath},
      {"backup is a file", [&](ZQPrefsFields& f) { f.backupPath = m_dir.File("afile"); }, 136, ZQPrefsId::BackupPath},
      {"job folder missing", [&](ZQPrefsFields& f) { f.jobPath = m_dir.File("none"); }, 136, ZQPrefsId::JobPath},
      {"build folder empty", [&](ZQPrefsFields& f) { f.buildPath.clear(); }, 136, ZQPrefsId::BuildPath},
      {"no user", [&](ZQPrefsFields& f) { f.userName.clear(); }, 138, ZQPrefsId::UserName},
      // Two failures: the first in the order wins.
      {"backup and user", [&](ZQPrefsFields& f) { f.userName.clear(); f.backupPath.clear(); }, 136,
       ZQPrefsId::BackupPath},
  };
  for (const Case& c : cases) {
    CZQPrefsPresenter p(m_profile);
    FillValid(p);
    c.spoil(p.Fields());
    ZQTestPrompt().Clear();
    int focus = 0;
    EXPECT_FALSE(p.OnOK(nullptr, &focus)) << c.name;
    EXPECT_EQ(focus, c.focus) << c.name;
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u) << c.name;
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, c.message) << c.name;
    // Nothing reaches the profile.
    EXPECT_FALSE(m_profile.Has("User", "UserName")) << c.name;
    EXPECT_FALSE(m_profile.Has("Database", "DbPath")) << c.name;
  }
}

TEST_F(PrefsPresenterTest, OkWritesEveryValueAndTellsOfANewDatabase) {
  CZQDatabase running;  // the program runs with a job database
  const CZQAppDatabaseScope scope(&running);
  CZQPrefsPresenter p(m_profile);
  FillValid(p);
  p.FillPorts({{"/dev/ttyS0", "Serial Port (/dev/ttyS0)", "serial8250"},
               {"/dev/ttyUSB0", "FT232R (/dev/ttyUSB0)", "ftdi_sio"}});
  p.Fields().portIndex = 2;
  p.Fields().keepLatest = true;
  p.Fields().bdmIndex = 2;
  EXPECT_TRUE(p.OnOK(nullptr));
  EXPECT_TRUE(ZQTestPrompt().WasShown(157));
  EXPECT_EQ(m_profile.GetString("Database", "DbPath"), m_dir.File("db"));
  EXPECT_EQ(m_profile.GetString("Folders", "BackupPath"), m_dir.File("backup"));
  EXPECT_EQ(m_profile.GetString("Folders", "JobFilePath"), m_dir.File("jobs"));
  EXPECT_EQ(m_profile.GetString("Folders", "BuildFilePath"), m_dir.File("build"));
  EXPECT_EQ(m_profile.GetString("User", "UserName"), "Ann");
  EXPECT_EQ(m_profile.GetInt("Misc", "KeepLatestVer"), 1);
  EXPECT_EQ(m_profile.GetInt("View", "ShowToolsMenu"), 0);
  EXPECT_EQ(m_profile.GetString("Link", "Port"), "/dev/ttyUSB0");
  EXPECT_EQ(m_profile.GetString("Link", "FileName"), "FT232R (/dev/ttyUSB0)");
  EXPECT_EQ(m_profile.GetInt("Link", "PortNum"), 2);
  EXPECT_EQ(m_profile.GetInt("BDM", "Port"), 3);
  EXPECT_TRUE(CZQPrefsPresenter::PreferencesComplete(m_profile));

  // The same folder again: no message 157; the stored port is selected.
  ZQTestPrompt().Clear();
  CZQPrefsPresenter again(m_profile);
  again.FillPorts({{"/dev/ttyUSB0", "FT232R (/dev/ttyUSB0)", "ftdi_sio"}});
  EXPECT_EQ(again.Fields().portIndex, 1);
  EXPECT_TRUE(again.OnOK(nullptr));
  EXPECT_FALSE(ZQTestPrompt().WasShown(157));
}

// A port stored before that the search does not find now (an adapter
// unplugged, a pseudo-terminal) stays selected, and OK with only another
// field changed keeps it, where it wrote an empty port and the next Connect
// failed; "<None>" chosen by the user clears it.
TEST_F(PrefsPresenterTest, APortNotFoundNowIsKeptUnlessTheUserChoosesAnother) {
  const std::vector<ZQComPortInfo> found{{"/dev/ttyS0", "Serial Port (/dev/ttyS0)", "serial8250"}};
  for (const bool chooseNone : {false, true}) {
    SCOPED_TRACE(chooseNone ? "<None> chosen" : "only the user name changed");
    m_profile.WriteString("Link", "Port", "/dev/ttyUSB3");
    m_profile.WriteString("Link", "FileName", "FT232R (/dev/ttyUSB3)");
    m_profile.WriteInt("Link", "PortNum", 2);
    CZQPrefsPresenter p(m_profile);
    FillValid(p);
    p.FillPorts(found);
    EXPECT_EQ(p.GetPortTexts(),
              (std::vector<std::string>{"<None>", "Serial Port (/dev/ttyS0)", "FT232R (/dev/ttyUSB3)"}));
    EXPECT_EQ(p.Fields().portIndex, 2);
    if (chooseNone) p.Fields().portIndex = 0;
    ASSERT_TRUE(p.OnOK(nullptr)) << ZQTestPrompt().ShownTexts();
    EXPECT_EQ(m_profile.GetString("Link", "Port"), chooseNone ? "" : "/dev/ttyUSB3");
    EXPECT_EQ(m_profile.GetString("Link", "FileName"), chooseNone ? "<None>" : "FT232R (/dev/ttyUSB3)");
    EXPECT_EQ(m_profile.GetInt("Link", "PortNum"), chooseNone ? 0 : 2);
  }
}

// What User Preferences stores comes back at the next start as it was
// typed: a user name of blanks is a user name, not an empty one that asks
// again, and a folder whose name ends in a blank is that folder.
TEST_F(PrefsPresenterTest, BlanksAtEitherEndComeBackAtTheNextStart) {
  fs::create_directories(m_dir.File("build "));
  CZQPrefsPresenter p(m_profile);
  FillValid(p);
  p.Fields().userName = "   ";
  p.Fields().buildPath = m_dir.File("build ");
  ASSERT_TRUE(p.OnOK(nullptr));
  CZQProfile next;  // the next start
  next.SetProfileName(m_profile.GetProfileName());
  EXPECT_EQ(next.GetString("User", "UserName"), "   ");
  EXPECT_EQ(next.GetString("Folders", "BuildFilePath"), m_dir.File("build "));
  EXPECT_TRUE(CZQPrefsPresenter::PreferencesComplete(next));
  CZQPrefsPresenter shown(next);
  EXPECT_EQ(shown.Fields().userName, "   ");
  EXPECT_EQ(shown.Fields().buildPath, m_dir.File("build "));
}

// The settings file keeps a value on one line. A folder whose name holds a
// line break (or a user name holding one) is refused with a message that
// says so, its field focused, and nothing is stored: stored with a blank in
// place of the break, the next start would read another folder, here one
// that exists.
TEST_F(PrefsPresenterTest, ALineBreakInAFolderOrTheUserNameIsRefused) {
  for (const char* sub : {"db\nnew", "db new", "back\nup", "back up", "jobs\r\nold", "jobs  old", "build\r", "build "})
    fs::create_directories(m_dir.File(sub));
  for (const char* db : {"db\nnew", "db new"}) std::ofstream(m_dir.File(db) + "/" + kZQJobDbName) << "x";
  struct Case {
    const char* name;
    std::function<void(ZQPrefsFields&)> spoil;
    int focus;
    const char* what;
  };
  const Case cases[] = {
      {"database folder", [&](ZQPrefsFields& f) { f.dbPath = m_dir.File("db\nnew"); }, ZQPrefsId::DbPath,
       "The path of the database folder"},
      {"backup folder", [&](ZQPrefsFields& f) { f.backupPath = m_dir.File("back\nup"); }, ZQPrefsId::BackupPath,
       "The path of the backup folder"},
      {"job folder", [&](ZQPrefsFields& f) { f.jobPath = m_dir.File("jobs\r\nold"); }, ZQPrefsId::JobPath,
       "The path of the job edit folder"},
      {"build folder", [&](ZQPrefsFields& f) { f.buildPath = m_dir.File("build\r"); }, ZQPrefsId::BuildPath,
       "The path of the job build folder"},
      {"user name", [&](ZQPrefsFields& f) { f.userName = "Ann\nBo"; }, ZQPrefsId::UserName, "The user name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZQPrefsPresenter p(m_profile);
    FillValid(p);
    c.spoil(p.Fields());
    ZQTestPrompt().Clear();
    int focus = 0;
    EXPECT_FALSE(p.OnOK(nullptr, &focus));
    EXPECT_EQ(focus, c.focus);
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
              std::string(c.what) + " holds a line break, which the settings cannot keep.\nPlease " +
                  (c.focus == ZQPrefsId::UserName ? "enter your user name on one line." : "choose another folder."));
    EXPECT_FALSE(m_profile.Has("User", "UserName"));
    EXPECT_FALSE(m_profile.Has("Database", "DbPath"));
    EXPECT_FALSE(m_profile.Has("Folders", "BackupPath"));
  }
}

// At start-up no job database is open yet: the one chosen is opened next,
// so the program does not say it waits for the next start.
TEST_F(PrefsPresenterTest, OkAtStartUpOpensTheNewDatabaseWithoutMessage157) {
  ASSERT_EQ(theApp.GetDatabase(), nullptr);
  ZQTestPrompt().Clear();
  CZQPrefsPresenter p(m_profile);
  FillValid(p);
  EXPECT_TRUE(p.OnOK(nullptr));
  EXPECT_FALSE(ZQTestPrompt().WasShown(157));
  EXPECT_EQ(m_profile.GetString("Database", "DbPath"), m_dir.File("db"));
}

TEST_F(PrefsPresenterTest, TheToolsMenuIsInsertedOnceAndRemoved) {
  MenuHost host;
  for (int i = 0; i < 2; ++i) {
    CZQPrefsPresenter p(m_profile);
    FillValid(p);
    p.Fields().showTools = true;
    ASSERT_TRUE(p.OnOK(&host));
  }
  EXPECT_EQ(host.inserts, 1);
  EXPECT_EQ(host.bar.GetLabels(), (std::vector<std::string>{"File", "Job", "Insert", "Edit", "Panel", "Tools", "Help"}));
  CZQPrefsPresenter off(m_profile);
  off.Fields().showTools = false;
  ASSERT_TRUE(off.OnOK(&host));
  EXPECT_EQ(host.bar.FindMenu("Tools"), -1);
  // Without a main window only the value changes.
  CZQPrefsPresenter on(m_profile);
  on.Fields().showTools = true;
  ASSERT_TRUE(on.OnOK(nullptr));
  EXPECT_EQ(m_profile.GetInt("View", "ShowToolsMenu"), 1);
}

TEST_F(PrefsPresenterTest, BrowseButtonsAndFirstStartDefaults) {
  EXPECT_EQ(CZQPrefsPresenter::BrowseTitleId(ZQPrefsId::BrowseDb), 133);
  EXPECT_EQ(CZQPrefsPresenter::BrowseTitleId(ZQPrefsId::BrowseBackup), 132);
  EXPECT_EQ(CZQPrefsPresenter::BrowseTitleId(ZQPrefsId::BrowseJob), 134);
  EXPECT_EQ(CZQPrefsPresenter::BrowseTitleId(ZQPrefsId::BrowseBuild), 146);
  CZQPrefsPresenter p(m_profile);
  p.Fields().jobPath = "/kept";
  p.ApplyFirstStartDefaults(m_dir.File("data"));
  EXPECT_EQ(p.Fields().dbPath, m_dir.File("data"));
  EXPECT_EQ(p.Fields().backupPath, m_dir.File("data/Backups"));
  EXPECT_EQ(p.Fields().jobPath, "/kept");
  EXPECT_TRUE(fs::is_directory(m_dir.File("data/Build")));
  EXPECT_EQ(*p.BrowseField(ZQPrefsId::BrowseBuild), m_dir.File("data/Build"));
  EXPECT_FALSE(CZQPrefsPresenter::PreferencesComplete(m_profile));
}

}  // namespace
