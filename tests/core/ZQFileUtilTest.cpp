/*
 * Checks the deletion of a file and the building of a path in the build folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ZQConfigApp.h"
#include "core/ZQFileUtil.h"
#include "tests/core/ZQTestFiles.h"

namespace {

// The result 1 means that the file is gone, not that this call removed it, so a repeated call
// gives 1 too, without a message.
TEST(ZQDeleteFile, MissingOrDeletedGivesOne) {
  CZQTempDir dir;
  const std::string file = dir.File("a.mdb");
  ZQWriteFileText(file, "x");
  EXPECT_EQ(ZQDeleteFile(file), 1);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(ZQDeleteFile(file), 1);
  EXPECT_EQ(ZQDeleteFile(dir.File("no/such/folder/b.mdb")), 1);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
}

TEST(ZQDeleteFile, FailureIsShownAndGivesZero) {
  CZQTempDir dir;
  const std::string folder = dir.File("folder");
  std::filesystem::create_directory(folder);
  // A folder is a target that cannot be deleted this way; the system's reason ends the message.
  EXPECT_EQ(ZQDeleteFile(folder), 0);
  EXPECT_TRUE(std::filesystem::exists(folder));
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 1053);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, "Unable to delete " + folder + ".\n\nIs a directory");
}

TEST(ZQBuildFilePath, FolderOfTheProfileValue) {
  CZQProfile& profile = theApp.GetProfile();
  profile.SetProfileName("ZQFileUtilTest");
  profile.WriteString("Folders", "BuildFilePath", "/srv/build");
  EXPECT_EQ(ZQBuildFilePath("Temp.s"), "/srv/build/Temp.s");
  // A slash that already ends the stored folder is not doubled.
  profile.WriteString("Folders", "BuildFilePath", "/srv/build/");
  EXPECT_EQ(ZQBuildFilePath("Temp.s"), "/srv/build/Temp.s");
  // Without the entry the bare name comes back, relative to the current folder.
  profile.Remove("Folders", "BuildFilePath");
  EXPECT_EQ(ZQBuildFilePath("Temp.s"), "Temp.s");
}

}  // namespace
