#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "core/ZQProfile.h"
#include "tests/core/ZQTestFiles.h"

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
