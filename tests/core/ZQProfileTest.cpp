#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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
  // A text holding a line break is not written: read back, the break
  // would end the value or turn into another text.
  EXPECT_FALSE(p.WriteString("Misc", "Lines", "one\ntwo"));
  EXPECT_FALSE(p.WriteString("Misc", "Lines", "one\rtwo"));
  p.WriteInt("Jobs", "LastSelected", -12);
  p.WriteInt("Test", "Trace", 1);
  p.WriteString("Test", "Bad", "x12");

  CZQProfile q;
  q.SetProfileName("ZQProfileTest-typed");
  EXPECT_EQ(q.GetString("Database", "DbPath"), "/home/user/jobs dir");
  EXPECT_EQ(q.GetString("Misc", "Filter"), "a=b [c] ;d");
  EXPECT_FALSE(q.Has("Misc", "Lines"));
  EXPECT_FALSE(p.Has("Misc", "Lines"));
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
  ZQWriteFileText(p.GetPath(), "; settings\r\n[Folders]\r\n  BuildFilePath = /tmp/build \r\n# note\r\n[Test]\nTrace=1\nnot a value\n");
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
  EXPECT_EQ(ZQReadFileText(p.GetPath()), "[A]\na=1\nb=2\n\n");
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
  for (const SZQHostileFile& c : files.NotRegular()) {
    CZQProfile p;
    p.SetProfileName("ZQProfileTest-hostile");
    CZQHostileFiles::PlaceAt(c, p.GetPath());
    p.Reload();
    EXPECT_EQ(p.GetInt("Jobs", "Brand", 1), 1) << c.name;
    EXPECT_EQ(p.GetString("Database", "DbPath", "none"), "none") << c.name;
    p.WriteInt("Jobs", "LastSelected", 3);
    EXPECT_EQ(p.GetInt("Jobs", "LastSelected"), 3) << c.name;
    if (c.name != "directory") {
      CZQProfile q;
      q.SetProfileName("ZQProfileTest-hostile");
      EXPECT_EQ(q.GetInt("Jobs", "LastSelected"), 3) << c.name;
    }
    fs::remove_all(p.GetPath());
  }
}

// A line past the bound (or one of binary bytes) is no value, but the other
// lines still read, and a write keeps that line as it stands.
TEST(ZQProfile, ALineThatCannotBeReadKeepsTheOtherLines) {
  for (const std::string& line : {std::string(kZQProfileMaxLine + 1, 'S'), std::string(5000, '\0')}) {
    CZQProfile p;
    p.SetProfileName("ZQProfileTest-longline");
    fs::create_directories(fs::path(p.GetPath()).parent_path());
    ZQWriteFileText(p.GetPath(), "[Jobs]\nBrand=4\n" + line + "\n\n[Misc]\nShort=5\n");
    p.Reload();
    EXPECT_EQ(p.GetInt("Jobs", "Brand", 1), 4) << line.size();
    EXPECT_EQ(p.GetInt("Misc", "Short"), 5) << line.size();
    p.WriteInt("Jobs", "LastSelected", 3);
    EXPECT_NE(ZQReadFileText(p.GetPath()).find(line + "\n"), std::string::npos) << line.size();
    CZQProfile q;
    q.SetProfileName("ZQProfileTest-longline");
    EXPECT_EQ(q.GetInt("Jobs", "LastSelected"), 3) << line.size();
    EXPECT_EQ(q.GetInt("Jobs", "Brand"), 4) << line.size();
    EXPECT_EQ(q.GetInt("Misc", "Short"), 5) << line.size();
    fs::remove(p.GetPath());
  }
}

// A file past the size bound was not read whole: it reads as empty, and a
// write never takes its place (its values would be lost); the value holds
// for this run only.
TEST(ZQProfile, AFileNotReadWholeIsNeverWrittenOver) {
  CZQHostileFiles files;
  CZQProfile p;
  p.SetProfileName("ZQProfileTest-toolarge");
  fs::create_directories(fs::path(p.GetPath()).parent_path());
  fs::remove(p.GetPath());
  fs::copy_file(files.Sparse("sparse", kZQProfileMaxFileSize + 1), p.GetPath());
  p.Reload();
  struct stat before {}, after {};
  ASSERT_EQ(stat(p.GetPath().c_str(), &before), 0);
  EXPECT_EQ(p.GetInt("Jobs", "LastSelected", 7), 7);
  p.WriteInt("Jobs", "LastSelected", 3);
  EXPECT_EQ(p.GetInt("Jobs", "LastSelected"), 3);
  p.Reload();  // as User Preferences opens: the value of this run still holds
  EXPECT_EQ(p.GetInt("Jobs", "LastSelected"), 3);
  ASSERT_EQ(stat(p.GetPath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, before.st_size);
  CZQProfile q;
  q.SetProfileName("ZQProfileTest-toolarge");
  EXPECT_EQ(q.GetInt("Jobs", "LastSelected", 7), 7);
  fs::remove(p.GetPath());
}

TEST(ZQProfile, ALineAtTheBoundStillReads) {
  CZQHostileFiles files;
  const std::string value(kZQProfileMaxLine - 8, '7');
  CZQProfile p;
  p.SetProfileName("ZQProfileTest-atbound");
  fs::create_directories(fs::path(p.GetPath()).parent_path());
  ZQWriteFileText(p.GetPath(), "[Misc]\r\nLongOne=" + value + "\r\nShort=2\n");
  p.Reload();
  EXPECT_EQ(p.GetString("Misc", "LongOne"), value);
  EXPECT_EQ(p.GetInt("Misc", "Short"), 2);
  fs::remove(p.GetPath());
}

// Two running programs on one settings file (two profile objects here, two
// processes below): a write of one changes its own value only, never
// undoing the other's, and then holds what the other wrote.
TEST(ZQProfile, TwoProgramsKeepEachOthersValues) {
  CZQProfile first, second;
  first.SetProfileName("ZQProfileTest-two");
  fs::remove(first.GetPath());
  first.Reload();
  first.WriteString("Folders", "JobFilePath", "/jobs/a");
  first.WriteInt("View", "WindowWidth", 800);
  second.SetProfileName("ZQProfileTest-two");  // both loaded now
  second.WriteString("User", "UserName", "Ann");  // as "ZQConfig /s" does
  second.WriteString("Folders", "JobFilePath", "/jobs/b");
  first.WriteInt("View", "WindowHeight", 600);  // the main window closes
  EXPECT_EQ(first.GetString("User", "UserName"), "Ann");
  EXPECT_EQ(first.GetString("Folders", "JobFilePath"), "/jobs/b");
  second.Remove("View", "WindowWidth");
  first.WriteInt("Jobs", "LastSelected", 2);

  CZQProfile next;  // the next start
  next.SetProfileName("ZQProfileTest-two");
  EXPECT_EQ(next.GetString("User", "UserName"), "Ann");
  EXPECT_EQ(next.GetString("Folders", "JobFilePath"), "/jobs/b");
  EXPECT_EQ(next.GetInt("View", "WindowHeight"), 600);
  EXPECT_FALSE(next.Has("View", "WindowWidth"));
  EXPECT_FALSE(first.Has("View", "WindowWidth"));
  EXPECT_EQ(next.GetInt("Jobs", "LastSelected"), 2);
  fs::remove(first.GetPath());
}

// Processes that write at the same time lose none of each other's values:
// each write reads, changes and replaces the file under a lock they share.
TEST(ZQProfile, ProcessesWritingAtOnceLoseNoValue) {
  constexpr int kProcesses = 4, kValues = 30;
  CZQProfile p;
  p.SetProfileName("ZQProfileTest-processes");
  fs::remove(p.GetPath());
  p.Reload();
  std::vector<pid_t> children;
  for (int c = 0; c < kProcesses; ++c) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      CZQProfile mine;
      mine.SetProfileName("ZQProfileTest-processes");
      for (int i = 0; i < kValues; ++i)
        mine.WriteInt("P" + std::to_string(c), "V" + std::to_string(i), c * 1000 + i);
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  CZQProfile all;
  all.SetProfileName("ZQProfileTest-processes");
  int found = 0;
  for (int c = 0; c < kProcesses; ++c)
    for (int i = 0; i < kValues; ++i)
      found += all.GetInt("P" + std::to_string(c), "V" + std::to_string(i), -1) == c * 1000 + i;
  EXPECT_EQ(found, kProcesses * kValues);
  fs::remove(p.GetPath());
}

// Texts come back as they were written: blanks at either end, quotes.
TEST(ZQProfile, TextsKeepTheirBlanksAndQuotes) {
  const std::vector<std::string> texts = {"   ", " lead", "trail ", "/srv/jobs ", "\t", "\"quoted\"", "\"",
                                          "half\"", "\"half", "in \"the\" middle", "="};
  CZQProfile p;
  p.SetProfileName("ZQProfileTest-blanks");
  fs::remove(p.GetPath());
  p.Reload();
  for (size_t i = 0; i < texts.size(); ++i) p.WriteString("Misc", "T" + std::to_string(i), texts[i]);
  CZQProfile q;
  q.SetProfileName("ZQProfileTest-blanks");
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_EQ(q.GetString("Misc", "T" + std::to_string(i), "none"), texts[i]) << i;
  // Each written again unchanged leaves the file alone.
  struct stat before {}, after {};
  ASSERT_EQ(stat(p.GetPath().c_str(), &before), 0);
  for (size_t i = 0; i < texts.size(); ++i) q.WriteString("Misc", "T" + std::to_string(i), texts[i]);
  ASSERT_EQ(stat(p.GetPath().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  fs::remove(p.GetPath());
}

}  // namespace
