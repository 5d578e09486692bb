#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/model/ZQDbCommands.h"
#include "app/model/ZQPrefsPresenter.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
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

// A serial port whose name (a device's own text) holds a line break, chosen
// in the list, is refused the same way: stored, it would name another port
// at the next start. The stored port stays.
TEST_F(PrefsPresenterTest, APortWhoseNameHoldsALineBreakIsRefused) {
  m_profile.WriteString("Link", "Port", "/dev/ttyS0");
  CZQPrefsPresenter p(m_profile);
  FillValid(p);
  p.FillPorts({{"/dev/ttyS0", "Serial Port (/dev/ttyS0)", "serial8250"},
               {"/dev/ttyUSB0", "FT232R\nUSB UART (/dev/ttyUSB0)", "ftdi_sio"}});
  p.Fields().portIndex = 2;
  ZQTestPrompt().Clear();
  int focus = 0;
  EXPECT_FALSE(p.OnOK(nullptr, &focus));
  EXPECT_EQ(focus, ZQPrefsId::SerialPort);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
            "The name of the serial port holds a line break, which the settings cannot keep.\nPlease choose another "
            "port.");
  EXPECT_EQ(m_profile.GetString("Link", "Port"), "/dev/ttyS0");
  EXPECT_FALSE(m_profile.Has("Link", "FileName"));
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

// Two programs on one settings file. Program A's User Preferences opens
// after program B ("ZQConfig /s") changed the user name: it shows B's name,
// not the one A read at its start. While it is open B changes the job
// folder; the user changes the build folder only, and OK writes that one
// value: B's values stay, and so does a stored Misc/KeepLatestVer 2, which
// Backup does not purge on (written back as the box shows it, it became 1
// and the next Backup purged).
TEST_F(PrefsPresenterTest, OkWritesOnlyWhatTheUserChangedOverWhatAnotherProgramWrote) {
  CZQProfile& programA = theApp.GetProfile();
  const std::string name = programA.GetProfileName();
  programA.SetProfileName(m_profile.GetProfileName() + "-app");
  {
    CZQPrefsPresenter first(programA);
    FillValid(first);
    ASSERT_TRUE(first.OnOK(nullptr)) << ZQTestPrompt().ShownTexts();
  }
  programA.WriteInt("Misc", "KeepLatestVer", 2);
  CZQProfile programB;
  programB.SetProfileName(programA.GetProfileName());
  programB.WriteString("User", "UserName", "Bob");

  fs::create_directories(m_dir.File("jobsB"));
  fs::create_directories(m_dir.File("build2"));
  CZQPrefsPresenter p(programA);
  EXPECT_EQ(p.Fields().userName, "Bob");
  EXPECT_FALSE(p.Fields().keepLatest);
  programB.WriteString("Folders", "JobFilePath", m_dir.File("jobsB"));
  p.Fields().buildPath = m_dir.File("build2");
  ASSERT_TRUE(p.OnOK(nullptr)) << ZQTestPrompt().ShownTexts();

  CZQProfile next;  // the next start
  next.SetProfileName(programA.GetProfileName());
  EXPECT_EQ(next.GetString("User", "UserName"), "Bob");
  EXPECT_EQ(next.GetString("Folders", "JobFilePath"), m_dir.File("jobsB"));
  EXPECT_EQ(next.GetString("Folders", "BuildFilePath"), m_dir.File("build2"));
  EXPECT_EQ(next.GetString("Misc", "KeepLatestVer"), "2");
  EXPECT_EQ(programA.GetString("User", "UserName"), "Bob");

  // Backup then keeps every version of the open database.
  CZQJobFixture fx;
  fx.CloseDb();
  CZQDatabase db;
  db.Open(fx.Path());
  auto versions = [&] { return db.GetValue("SELECT COUNT(*) FROM JobVersions").AsInt(); };
  const long long before = versions();
  ASSERT_GT(before, db.GetValue("SELECT COUNT(DISTINCT JobID) FROM JobVersions").AsInt());
  ASSERT_TRUE(ZQBackupDatabase(db, fx.Folder() + "/backup.mdb"));
  EXPECT_EQ(versions(), before);
  db.Close();
  fs::remove(programA.GetPath());
  programA.SetProfileName(name);
}

// "Keep Only Latest Versions After Backup" is checked exactly when Backup
// purges (the value 1); OK writes it only when the user changed the box.
TEST_F(PrefsPresenterTest, TheKeepLatestBoxShowsWhatBackupDoesAndIsWrittenOnlyWhenChanged) {
  struct Case {
    const char* stored;  // nullptr: no value
    bool shown;
    bool toggle;
    const char* after;  // nullptr: still no value
  } cases[] = {
      {nullptr, false, false, nullptr}, {nullptr, false, true, "1"}, {"0", false, false, "0"}, {"0", false, true, "1"},
      {"1", true, false, "1"},          {"1", true, true, "0"},      {"2", false, false, "2"}, {"2", false, true, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + (c.toggle ? ", toggled" : ", untouched"));
    {
      CZQPrefsPresenter valid(m_profile);
      FillValid(valid);
      ASSERT_TRUE(valid.OnOK(nullptr));
    }
    if (c.stored) m_profile.WriteString("Misc", "KeepLatestVer", c.stored);
    else m_profile.Remove("Misc", "KeepLatestVer");
    CZQPrefsPresenter p(m_profile);
    EXPECT_EQ(p.Fields().keepLatest, c.shown);
    if (c.toggle) p.Fields().keepLatest = !p.Fields().keepLatest;
    ASSERT_TRUE(p.OnOK(nullptr));
    CZQProfile next;
    next.SetProfileName(m_profile.GetProfileName());
    EXPECT_EQ(next.Has("Misc", "KeepLatestVer"), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(next.GetString("Misc", "KeepLatestVer"), c.after);
    }
  }
}

// One rule for the user's name: what User Preferences accepts, New Version,
// New Job and Convert Job accept as their preset name (15 characters the
// panel can show); what they refuse, it refuses with the same message, the
// user name focused, and nothing is stored.
TEST_F(PrefsPresenterTest, TheUserNameGoesByTheRuleOfTheJobDialogs) {
  const struct {
    std::string name;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {"Ann", nullptr},
      {"Zo\xC3\xAB M\xC3\xBCller", nullptr},
      {"\xC3\x89" + std::string(14, 'x'), nullptr},
      {std::string(16, 'x'), "Please enter no more than 15 characters."},
      {"\xC5\x81ukasz", "The panel cannot show the character \"\xC5\x81\" (U+0141)."},
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "The panel cannot show the character \"\xD0\x98\" (U+0418)."},
      {"\xE6\x9D\x8E\xE6\x98\x8E", "The panel cannot show the character \"\xE6\x9D\x8E\" (U+674E)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_profile.Remove("User", "UserName");
    CZQPrefsPresenter p(m_profile);
    FillValid(p);
    p.Fields().userName = c.name;
    ZQTestPrompt().Clear();
    int focus = 0;
    EXPECT_EQ(p.OnOK(nullptr, &focus), c.refusal == nullptr);
    const std::string rule = ZQUserNameRefusal(c.name);
    if (c.refusal) {
      EXPECT_EQ(focus, ZQPrefsId::UserName);
      ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
      EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, "Invalid text detected in User Name\n\n" + std::string(c.refusal));
      EXPECT_EQ(rule, ZQTestPrompt().GetShown()[0].text);
      EXPECT_FALSE(m_profile.Has("User", "UserName"));
    } else {
      EXPECT_EQ(rule, "");
      EXPECT_EQ(m_profile.GetString("User", "UserName"), c.name);
    }
  }
}

// Message 135 asks for the full path of the database file: that path is
// taken, and its folder stored.
TEST_F(PrefsPresenterTest, TheFullPathOfTheDatabaseFileNamesItsFolder) {
  CZQPrefsPresenter p(m_profile);
  FillValid(p);
  p.Fields().dbPath = m_dir.File("db/") + kZQJobDbName;
  ZQTestPrompt().Clear();
  ASSERT_TRUE(p.OnOK(nullptr)) << ZQTestPrompt().ShownTexts();
  EXPECT_EQ(m_profile.GetString("Database", "DbPath"), m_dir.File("db"));
  EXPECT_TRUE(CZQPrefsPresenter::PreferencesComplete(m_profile));
  // A file of another name, or that name where no database is, is refused.
  for (const std::string& wrong : {m_dir.File("backup/") + kZQJobDbName, m_dir.File("db/other.mdb")}) {
    SCOPED_TRACE(wrong);
    CZQPrefsPresenter q(m_profile);
    q.Fields().dbPath = wrong;
    ZQTestPrompt().Clear();
    EXPECT_FALSE(q.OnOK(nullptr));
    EXPECT_TRUE(ZQTestPrompt().WasShown(135));
    EXPECT_EQ(m_profile.GetString("Database", "DbPath"), m_dir.File("db"));
  }
}

// A settings file a text editor saved: a byte order mark, CR LF line ends,
// section and value names in other letter case, blanks around names. The
// file is written here by Python, not by the profile: User Preferences
// shows every value, the start-up finds the preferences complete, and OK
// after one change writes that value over the editor's own line (one value
// of the name, Python's INI reader finds no second one) and keeps the
// file's byte order mark and line ends.
TEST_F(PrefsPresenterTest, AProfileATextEditorSavedIsReadWhole) {
  const std::string path = m_profile.GetPath();
  fs::create_directories(fs::path(path).parent_path());
  const std::string text = "[database]\n DBPATH = " + m_dir.File("db") + "\n[FOLDERS]\nbackuppath=" +
                           m_dir.File("backup") + "\nJobFilePath=" + m_dir.File("jobs") + "\nbuildfilepath=" +
                           m_dir.File("build") + "\n\n[user]\nusername=Zo\xC3\xAB\n[MISC]\nKEEPLATESTVER=1\n";
  const std::string write =
      "python3 -c 'import sys; open(sys.argv[1], \"w\", encoding=\"utf-8-sig\", newline=\"\\r\\n\").write(sys.argv[2])' "
      "'" + path + "' '" + text + "'";
  ASSERT_EQ(std::system(write.c_str()), 0);
  {
    std::ifstream in(path, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    ASSERT_EQ(head, "\xEF\xBB\xBF[d");  // the editor's mark, then the first section
  }
  m_profile.Reload();
  EXPECT_TRUE(CZQPrefsPresenter::PreferencesComplete(m_profile));
  CZQPrefsPresenter p(m_profile);
  EXPECT_EQ(p.Fields().dbPath, m_dir.File("db"));
  EXPECT_EQ(p.Fields().backupPath, m_dir.File("backup"));
  EXPECT_EQ(p.Fields().jobPath, m_dir.File("jobs"));
  EXPECT_EQ(p.Fields().buildPath, m_dir.File("build"));
  EXPECT_EQ(p.Fields().userName, "Zo\xC3\xAB");
  EXPECT_TRUE(p.Fields().keepLatest);
  p.Fields().userName = "Ann";
  ASSERT_TRUE(p.OnOK(nullptr)) << ZQTestPrompt().ShownTexts();

  // An independent reader: Python's INI parser refuses a value named twice
  // in a section; its section names are compared as written.
  const std::string out = m_dir.File("read.txt");
  const std::string read =
      "python3 -c 'import sys, configparser\n"
      "c = configparser.ConfigParser(strict=True, interpolation=None)\n"
      "c.read(sys.argv[1], encoding=\"utf-8-sig\")\n"
      "raw = open(sys.argv[1], \"rb\").read()\n"
      "lines = raw[3:].split(b\"\\n\")\n"
      "print(raw[:3] == b\"\\xef\\xbb\\xbf\", all(l.endswith(b\"\\r\") for l in lines[:-1]), lines[-1] == b\"\")\n"
      "print(\"|\".join(c.sections()))\n"
      "print(c[\"user\"][\"username\"], c[\"MISC\"][\"keeplatestver\"], c[\"FOLDERS\"][\"jobfilepath\"])' '" +
      path + "' > '" + out + "' 2>&1";
  ASSERT_EQ(std::system(read.c_str()), 0) << std::ifstream(out).rdbuf();
  std::ifstream in(out);
  std::string marks, sections, values;
  std::getline(in, marks);
  std::getline(in, sections);
  std::getline(in, values);
  EXPECT_EQ(marks, "True True True");
  EXPECT_EQ(sections, "database|FOLDERS|user|MISC");
  EXPECT_EQ(values, "Ann 1 " + m_dir.File("jobs"));
}

}  // namespace
