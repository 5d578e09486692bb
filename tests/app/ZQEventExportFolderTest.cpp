// The folder of an event-log export, kept in the settings for the next
// export, against a folder name the settings cannot keep.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/panel/ZQEventLogPresenter.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "tests/link/ZQLinkTestSupport.h"
#include "tests/support/ZQTestEnv.h"

namespace fs = std::filesystem;

namespace {

using EventExportFolderTest = CZQLinkSimTest;

// A folder whose name holds a line break is refused with a message that
// says so, before anything is written there, and the kept folder stays as
// it was (stored, the break became a blank, and the next export offered
// another folder, here one that exists). A folder the settings can keep is
// exported into and kept, as the next start reads it.
TEST_F(EventExportFolderTest, AFolderWhoseNameHoldsALineBreakIsRefused) {
  CZQTempDir dir;
  const std::string broken = dir.File("ev\nents"), blank = dir.File("ev ents");
  fs::create_directories(broken);
  fs::create_directories(blank);
  CZQProfile& profile = theApp.GetProfile();
  const std::string name = profile.GetProfileName();
  profile.SetProfileName("event-export-folder");
  profile.WriteString("Misc", "EventFilePath", dir.Path());
  Connect();
  CZQEventLogPresenter dlg(link);
  dlg.Open(20);
  ZQTestPrompt().Clear();
  bool written = true;
  EXPECT_NO_THROW(written = dlg.Export(broken + "/" + dlg.ExportFileName()));
  EXPECT_FALSE(written);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
            "The path of the export folder holds a line break, which the settings cannot keep.\nPlease choose another "
            "folder.");
  EXPECT_TRUE(fs::is_empty(broken));
  CZQProfile next;
  next.SetProfileName(profile.GetProfileName());
  EXPECT_EQ(next.GetString("Misc", "EventFilePath"), dir.Path());
  EXPECT_EQ(profile.GetString("Misc", "EventFilePath"), dir.Path());

  EXPECT_TRUE(dlg.Export(blank + "/" + dlg.ExportFileName()));
  EXPECT_TRUE(fs::exists(blank + "/" + dlg.ExportFileName()));
  next.Reload();
  EXPECT_EQ(next.GetString("Misc", "EventFilePath"), blank);
  dlg.OnClose();
  fs::remove(profile.GetPath());
  profile.SetProfileName(name);
}

}  // namespace
