#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "core/ZQProfile.h"
#include "core/ZQProfileBounds.h"
#include "tests/core/ZQTestFiles.h"
#include "tests/support/ZQHostileFiles.h"

namespace fs = std::filesystem;

namespace {

TEST(ZQProfile, PathUnderTheConfigFolder) {
  CZQProfile p;
  p.SetProfileName("Some Tool/1");
  EXPECT_EQ(p.GetPath(), std::string(getenv("XDG_CONFIG_HOME")) + "/Palvane/Configuration Tools/Some Tool_1.ini");
}

TEST(ZQProfile, TypedValuesSurviveAReload) {
  CZQProfile p;
  p.SetProfileName("ZQProfileTest-typed");
  EXPECT_EQ(p.GetString("Database", "DbPath", "none"), "none");
  EXPECT_EQ(p.GetInt("Jobs", "LastSelected", 4), 4);
  EXPECT_FALSE(p.Has("Jobs", "LastSelected"));

  p.WriteString("Database", "DbPath", "/home/user/jobs dir");
  p.WriteString("Misc", "Filter", "a=b [c] ;d");
  p.WriteString("Misc", "Lines", "one\ntwo");
  p.WriteInt("Jobs", "LastSelected", -12);
  p.WriteInt("Test", "Trace", 1);
  p.WriteString("Test", "Bad", "x12");

  CZQProfile q;
  q.SetProfileName("ZQProfileTest-typed");
  EXPECT_EQ(q.GetString("Database", "DbPath"), "/home/user/jobs dir");
  EXPECT_EQ(q.GetString("Misc", "Filter"), "a=b [c] ;d");
  EXPECT_EQ(q.GetString("Misc", "Lines"), "one two");
  EXPECT_EQ(q.GetInt("Jobs", "LastSelected"), -12);
  EXPECT_EQ(q.GetInt("Test", "Trace"), 1);
  EXPECT_EQ(q.GetInt("Test", "Bad", 99), 99);
  EXPECT_EQ(q.GetInt("Test", "Missing", 5), 5);
  EXPECT_TRUE(q.Has("Test", "Trace"));
  EXPECT_FALSE(q.Has("Trace", "Test"));

  q.Remove("Test", "Trace");
  p.Reload();
  EXPECT_FALSE(p.Has("Test", "Trace"));
  EXPECT_EQ(p.GetInt("Jobs", "LastSelected"), -12);
}

TEST(ZQProfile, ReadsAFileEditedByHand) {
  CZQProfile p;
  p.SetProfileName("ZQProfileTest-hand");
  fs::create_directories(fs::path(p.GetPath()).parent_path());
  WriteFileText(p.GetPath(), "; settings\r\n[Folders]\r\n  BuildFilePath = /tmp/build \r\n# note\r\n[Test]\nTrace=1\nnot a value\n");
  p.Reload();
  EXPECT_EQ(p.GetString("Folders", "BuildFilePath"), "/tmp/build");
  EXPECT_EQ(p.GetInt("Test", "Trace"), 1);
}

TEST(ZQProfile, WrittenThroughATemporaryFileAndRename) {
  CZQProfile p;
  p.SetProfileName("ZQProfileTest-rename");
  p.WriteString("A", "a", "1");
  struct stat before {}, after {};
  ASSERT_EQ(stat(p.GetPath().c_str(), &before), 0);
  p.WriteString("A", "b", "2");
  ASSERT_EQ(stat(p.GetPath().c_str(), &after), 0);
  // A new file took the old one's place: the old file was never rewritten.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(after.st_mode & 077, 0u);
  EXPECT_EQ(ReadFileText(p.GetPath()), "[A]\na=1\nb=2\n\n");
  // Nothing is left beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(fs::path(p.GetPath()).parent_path()))
    if (e.path().filename().string().rfind("ZQProfileTest-rename", 0) == 0) ++files;
  EXPECT_EQ(files, 1);
}

// A value written again unchanged leaves the file alone (a list keeps its
// column widths each time a page of it closes); a changed one, or the same
// text in a new entry, is written.
TEST(ZQProfile, AnUnchangedValueIsNotWrittenAgain) {
  CZQProfile p;
  p.SetProfileName("ZQProfileTest-unchanged");
  p.WriteInt("Columns", "Page_Col_00_Width", 80);
  const auto inode = [&] {
    struct stat st {};
    EXPECT_EQ(stat(p.GetPath().c_str(), &st), 0);
    return st.st_ino;
  };
  // A rewrite makes a new file beside the old one: another inode.
  const ino_t first = inode();
  p.WriteInt("Columns", "Page_Col_00_Width", 80);
  EXPECT_EQ(inode(), first);
  p.WriteString("Columns", "Page_Col_00_Width", "80");
  EXPECT_EQ(inode(), first);
  p.WriteInt("Columns", "Page_Col_01_Width", 80);
  const ino_t second = inode();
  EXPECT_NE(second, first);
  p.WriteInt("Columns", "Page_Col_00_Width", 81);
  EXPECT_NE(inode(), second);
  CZQProfile q;
  q.SetProfileName("ZQProfileTest-unchanged");
  EXPECT_EQ(q.GetInt("Columns", "Page_Col_00_Width"), 81);
  EXPECT_EQ(q.GetInt("Columns", "Page_Col_01_Width"), 80);
}

}  // namespace

namespace {

// Profile reads never fail: whatever stands in the profile's place (a FIFO,
// which would block the start for ever, a folder, an endless device, a file
// past the bounds), the profile reads at once as empty and every value as
// its default; the next write puts a file of its own there.
TEST(ZQProfile, AProfileThatCannotBeReadReadsAsEmpty) {
  CZQHostileFiles files;
  std::vector<SZQHostileFile> cases = files.NotRegular();
  cases.push_back({"line one past the bound", files.LongLine("long", kZQProfileMaxLine + 1, "[Jobs]\nBrand=4\n")});
  cases.push_back({"file one past the bound", files.Sparse("sparse", kZQProfileMaxFileSize + 1)});
  cases.push_back({"binary", files.LongLine("binary", 5000, "[Jobs]\nBrand=4\n", '\0')});
  for (const SZQHostileFile& c : cases) {
    CZQProfile p;
    p.SetProfileName("ZQProfileTest-hostile");
    if (c.name == "line one past the bound" || c.name == "file one past the bound") {
      fs::remove_all(p.GetPath());
      fs::create_directories(fs::path(p.GetPath()).parent_path());
      fs::copy_file(c.path, p.GetPath());
    } else if (c.name == "binary") {
      fs::remove_all(p.GetPath());
      fs::copy_file(c.path, p.GetPath());
    } else {
      CZQHostileFiles::PlaceAt(c, p.GetPath());
    }
    p.Reload();
    EXPECT_EQ(p.GetInt("Jobs", "Brand", 1), c.name == "binary" ? 4 : 1) << c.name;
    EXPECT_EQ(p.GetString("Database", "DbPath", "none"), "none") << c.name;
    p.WriteInt("Jobs", "LastSelected", 3);
    if (c.name != "directory") {
      CZQProfile q;
      q.SetProfileName("ZQProfileTest-hostile");
      EXPECT_EQ(q.GetInt("Jobs", "LastSelected"), 3) << c.name;
    }
    fs::remove_all(p.GetPath());
  }
}

TEST(ZQProfile, ALineAtTheBoundStillReads) {
  CZQHostileFiles files;
  const std::string value(kZQProfileMaxLine - 8, '7');
  CZQProfile p;
  p.SetProfileName("ZQProfileTest-atbound");
  fs::create_directories(fs::path(p.GetPath()).parent_path());
  WriteFileText(p.GetPath(), "[Misc]\r\nLongOne=" + value + "\r\nShort=2\n");
  p.Reload();
  EXPECT_EQ(p.GetString("Misc", "LongOne"), value);
  EXPECT_EQ(p.GetInt("Misc", "Short"), 2);
  fs::remove(p.GetPath());
}

}  // namespace
