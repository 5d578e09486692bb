// User Preferences in a program that runs beside another on the same
// settings file.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <wx/uiaction.h>

#include "app/wx/ZQDlgPreferences.h"
#include "app/wx/ZQGuiApp.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQTestEnv.h"

namespace fs = std::filesystem;

namespace {

// Program B ("ZQConfig /s", a second profile on the file) has changed the
// user name since this program started, and Misc/KeepLatestVer holds 2 (no
// purge). User Preferences opens on B's name and with the box not checked;
// while it is open B changes the job folder; the user types a new build
// folder and clicks OK: that one value is written, B's values stay, and so
// does the 2.
TEST(PreferencesGuiTest, TheDialogShowsWhatAnotherProgramWroteAndWritesOnlyWhatTheUserChanged) {
  CZQTempDir dir;
  for (const char* sub : {"db", "backup", "jobs", "jobsB", "build", "build2"}) fs::create_directories(dir.File(sub));
  std::ofstream(dir.File("db/") + kZQJobDbName) << "x";
  CZQProfile& programA = theApp.GetProfile();
  const std::string name = programA.GetProfileName();
  programA.SetProfileName("gui-prefs-two-programs");
  fs::remove(programA.GetPath());
  programA.Reload();
  programA.WriteString("Database", "DbPath", dir.File("db"));
  programA.WriteString("Folders", "BackupPath", dir.File("backup"));
  programA.WriteString("Folders", "JobFilePath", dir.File("jobs"));
  programA.WriteString("Folders", "BuildFilePath", dir.File("build"));
  programA.WriteString("User", "UserName", "Ann");
  programA.WriteInt("Misc", "KeepLatestVer", 2);
  CZQProfile programB;
  programB.SetProfileName(programA.GetProfileName());
  programB.WriteString("User", "UserName", "Bob");

  CZQModalScript script;
  std::string shownUser;
  bool keepChecked = true;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgPreferences*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    dlg->Show();
    ZQPump(10);
    shownUser = std::string(dlg->GetField(ZQPrefsId::UserName)->GetValue().utf8_str());
    keepChecked = dynamic_cast<wxCheckBox*>(dlg->FindWindow(ZQPrefsId::KeepLatest))->GetValue();
    ZQScreenshot(dlg, "preferences-two-programs");
    programB.WriteString("Folders", "JobFilePath", dir.File("jobsB"));
    wxUIActionSimulator sim;
    ZQTypeInto(sim, dlg->GetField(ZQPrefsId::BuildPath), dir.File("build2"));
    wxWindow* ok = dlg->FindWindow(wxID_OK);
    EXPECT_TRUE(ok);
    if (ok) ZQClickAt(sim, ok->GetScreenRect().GetPosition() + ok->GetSize() / 2);
    ZQPump(10);
    dlg->Hide();
    return dlg->GetReturnCode();
  });
  EXPECT_EQ(ZQTestGuiApp().RunPreferences(nullptr), wxID_OK);
  EXPECT_EQ(shownUser, "Bob");
  EXPECT_FALSE(keepChecked);

  CZQProfile next;  // the next start
  next.SetProfileName(programA.GetProfileName());
  EXPECT_EQ(next.GetString("User", "UserName"), "Bob");
  EXPECT_EQ(next.GetString("Folders", "JobFilePath"), dir.File("jobsB"));
  EXPECT_EQ(next.GetString("Folders", "BuildFilePath"), dir.File("build2"));
  EXPECT_EQ(next.GetString("Misc", "KeepLatestVer"), "2");
  fs::remove(programA.GetPath());
  programA.SetProfileName(name);
}

}  // namespace
