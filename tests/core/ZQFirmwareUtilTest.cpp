/*
 * Follows a firmware file from its scrambled, distributed form to the plain image in Temp.s, and
 * checks what its name says about version and part. The scramble is tested first on its own; the
 * fixture then uses it to make its source files, so a fault there shows up in the later tests too.
 * ZQMakeRawFirmwareFile gives 1 for a written image, 0 when a file cannot be opened or holds too
 * few records, and -1 when the source cannot be read or breaks a bound. A message goes with both 0
 * and -1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "core/ZQConfigApp.h"
#include "core/ZQFirmwareUtil.h"
#include "core/ZQStrings.h"
#include "tests/core/ZQTestFiles.h"
#include "tests/support/ZQHostileFiles.h"

namespace fs = std::filesystem;

namespace {

TEST(ZQFirmwareScramble, EveryByteOfEveryLineComesBack) {
  std::string all;
  // The line feed is left out because it ends a line and so cannot stand inside one.
  for (int b = 0; b < 256; ++b)
    if (b != '\n') all += static_cast<char>(b);
  // 600 lines take the line number well past 255, where arithmetic on single bytes would wrap.
  for (int line = 0; line < 600; ++line) {
    const std::string s = ZQScrambleFirmwareLine(all, line);
    ASSERT_EQ(s.size(), all.size());
    // A line feed produced by the scramble would split the line in two and shift the number of the
    // lines after it. Unscrambling needs the same line numbers, so the rest of the file would be
    // lost.
    ASSERT_EQ(s.find('\n'), std::string::npos) << "line " << line;
    ASSERT_EQ(ZQUnscrambleFirmwareLine(s, line), all) << "line " << line;
  }
}

TEST(ZQFirmwareScramble, DependsOnCharacterAndLine) {
  const std::string record = "S1130000285F245F2212226A000424290008237C2A";
  const std::string s0 = ZQScrambleFirmwareLine(record, 0);
  const std::string s1 = ZQScrambleFirmwareLine(record, 1);
  EXPECT_NE(s0, record);
  EXPECT_NE(s0, s1);
  EXPECT_NE(s0[0], 'S');
  EXPECT_NE(ZQScrambleFirmwareLine("A", 0), ZQScrambleFirmwareLine("B", 0));
  // Texts keep their line feeds.
  const std::string text = "S0030000FC\nS1050000AABB99\n\nS9030000FC\n";
  const std::string scrambled = ZQScrambleFirmwareText(text);
  EXPECT_EQ(std::count(scrambled.begin(), scrambled.end(), '\n'), 4);
  EXPECT_EQ(ZQUnscrambleFirmwareText(scrambled), text);
}

// Points the build folder in the profile at a temporary folder of the test's own, so Temp.s is
// written where the test can look for it. The profile belongs to the application object and is
// shared, which is why SetUp writes the entry anew before each test.
class ZQMakeRawFirmwareFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    theApp.GetProfile().SetProfileName("ZQFirmwareUtilTest");
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", m_dir.Path());
  }
  // Writes the scrambled form of the given text and returns its path. The file name is fixed, so a
  // test that needs two sources at once must name the second one itself.
  std::string Distributed(const std::string& plain) {
    const std::string path = m_dir.File("PN617-ZQ-FW-V2_2_0.s");
    ZQWriteFileText(path, ZQScrambleFirmwareText(plain));
    return path;
  }
  std::string Temp() const { return m_dir.File("Temp.s"); }

  CZQTempDir m_dir;
};

TEST_F(ZQMakeRawFirmwareFileTest, WritesThePlainImage) {
  EXPECT_EQ(ZQGetTempFirmwarePath(), Temp());
  // Mixes both line ends and leaves the last line open: the CR comes through unchanged, and the
  // missing last line feed is added.
  const std::string plain = "S0030000FC\r\nS1050000AABB99\nS1050002CCDD55\nS9030000FC";
  EXPECT_EQ(ZQMakeRawFirmwareFile(Distributed(plain)), 1);
  EXPECT_EQ(ZQReadFileText(Temp()), plain + "\n");
  struct stat st {};
  ASSERT_EQ(stat(Temp().c_str(), &st), 0);
  // The plain image may be read and written by its owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
}

TEST_F(ZQMakeRawFirmwareFileTest, ReplacesAnOlderImage) {
  // The old file has 5000 bytes and the new image 12, so a file that was not cut to length would
  // still end in a run of x.
  ZQWriteFileText(Temp(), std::string(5000, 'x'));
  EXPECT_EQ(ZQMakeRawFirmwareFile(Distributed("S0\nS1\nS1\nS9\n")), 1);
  EXPECT_EQ(ZQReadFileText(Temp()), "S0\nS1\nS1\nS9\n");
}

TEST_F(ZQMakeRawFirmwareFileTest, TwoRecordsAreRefused) {
  // Two lines here start like records, which is too few, while the images of four records above
  // are accepted. The other line and the empty one do not count towards the number needed.
  EXPECT_EQ(ZQMakeRawFirmwareFile(Distributed("S0030000FC\nnot a record\n\nS9030000FC\n")), 0);
  EXPECT_FALSE(fs::exists(Temp()));
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 2031);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, "Invalid firmware file format. Please select another file.");
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].style & ZQ_MB_ICONMASK, ZQ_MB_ICONEXCLAMATION);
}

TEST_F(ZQMakeRawFirmwareFileTest, PlainFileIsRefused) {
  // An unscrambled file: its records do not survive the substitution.
  const std::string path = m_dir.File("plain.s");
  ZQWriteFileText(path, "S0030000FC\nS1050000AABB99\nS1050002CCDD55\nS9030000FC\n");
  EXPECT_EQ(ZQMakeRawFirmwareFile(path), 0);
  EXPECT_TRUE(ZQTestPrompt().WasShown(2031));
  EXPECT_FALSE(fs::exists(Temp()));
}

TEST_F(ZQMakeRawFirmwareFileTest, OpenFailures) {
  // No such source.
  EXPECT_EQ(ZQMakeRawFirmwareFile(m_dir.File("missing.s")), 0);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text, "File does not exist or access is denied");
  EXPECT_FALSE(fs::exists(Temp()));
  ZQTestPrompt().Clear();

  // "Temp.s" a symbolic link: never followed.
  const std::string source = Distributed("S0\nS1\nS1\nS9\n");
  const std::string victim = m_dir.File("victim");
  ZQWriteFileText(victim, "keep");
  fs::create_symlink(victim, Temp());
  EXPECT_EQ(ZQMakeRawFirmwareFile(source), 0);
  EXPECT_TRUE(ZQTestPrompt().WasShown(2030));
  EXPECT_EQ(ZQReadFileText(victim), "keep");
  fs::remove(Temp());
  // Cleared because the message 2030 from the link would otherwise satisfy the check on the
  // missing folder below.
  ZQTestPrompt().Clear();

  // The build folder missing.
  theApp.GetProfile().WriteString("Folders", "BuildFilePath", m_dir.File("gone"));
  EXPECT_EQ(ZQMakeRawFirmwareFile(source), 0);
  EXPECT_TRUE(ZQTestPrompt().WasShown(2030));
}

TEST_F(ZQMakeRawFirmwareFileTest, ReadErrorGivesMinusOne) {
  // A folder opens but cannot be read.
  const std::string folder = m_dir.File("folder.s");
  fs::create_directory(folder);
  EXPECT_EQ(ZQMakeRawFirmwareFile(folder), -1);
  EXPECT_TRUE(ZQTestPrompt().WasShown(1013));
  EXPECT_FALSE(fs::exists(Temp()));
}

// What is no firmware file (a FIFO would block the wizard for ever, a device
// or an endless line would eat all memory) is refused at once, naming why.
TEST_F(ZQMakeRawFirmwareFileTest, WhatIsNoFirmwareFileIsRefusedAtOnce) {
  CZQHostileFiles files;
  struct Case {
    std::string name, path, reason;
  };
  std::vector<Case> cases;
  for (const SZQHostileFile& f : files.NotRegular()) cases.push_back({f.name, f.path, "It is not a regular file."});
  // The bound is one more than kZQSRecordMaxLine: that constant is 514, the message names 515, and
  // this line has 516 characters.
  cases.push_back({"line one past", files.LongLine("long.s", kZQSRecordMaxLine + 2, "S0\n"),
                   "Line 2 is longer than 515 characters."});
  cases.push_back({"size one past", files.Sparse("size.s", kZQSRecordMaxFileSize + 1), "The file is larger than"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages pile up from case to case, and the count of one below holds for a single case.
    ZQTestPrompt().Clear();
    EXPECT_EQ(ZQMakeRawFirmwareFile(c.path), -1);
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_NE(ZQTestPrompt().GetShown()[0].text.find(c.reason), std::string::npos) << ZQTestPrompt().GetShown()[0].text;
    EXPECT_FALSE(fs::exists(Temp()));
  }
  // A scrambled line of a record at the longest, with its CR, still reads.
  const std::string longest = "S3FF" + std::string(510, '0');
  EXPECT_EQ(ZQMakeRawFirmwareFile(Distributed("S0\r\n" + longest + "\r\n" + longest + "\r\nS9\r\n")), 1);
  EXPECT_EQ(ZQReadFileText(Temp()), "S0\r\n" + longest + "\r\n" + longest + "\r\nS9\r\n");
}

TEST(ZQFirmwareVersion, FileNames) {
  struct Case {
    const char* path;
    bool matches;
    int major, minor, build;
    bool accepted;
  };
  // The minor and build numbers are held to 1 and 7 whatever the major number is: 3.0.0 is refused
  // and 3.1.7 accepted. A minor number above 1 frees the build, as 2.2.0 shows. Numbers in a
  // folder name do not count, nor does a letter after the build.
  const Case cases[] = {
      {"PN617-ZQ-FW-V2_1_7.s", true, 2, 1, 7, true},
      {"PN617-ZQ-FW-V2_1_6.s", true, 2, 1, 6, false},
      {"PN617-ZQ-FW-V2_2_0.s", true, 2, 2, 0, true},
      {"PN617-ZQ-FW-V2_0_9.s", true, 2, 0, 9, false},
      {"PN617-ZQ-FW-V3_0_0.s", true, 3, 0, 0, false},
      {"PN617-ZQ-FW-V3_1_7.s", true, 3, 1, 7, true},
      {"PN295-TLN-B-V1_5_0.s", true, 1, 5, 0, false},
      {"PN295-TLN-B-V10_12_3.s", true, 10, 12, 3, true},
      {"/home/user/fw_2_3/PN617-ZQ-FW-V2_10_3b.s", true, 2, 10, 3, true},
      {"PN617-ZQ-FW-Vx_y_z.s", true, 0, 0, 0, false},
      {"firmware.s", false, 0, 0, 0, false},
      {"3_3_3.s", false, 0, 0, 0, false},  // no version without the PN form
      {"", false, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that a name that does not match sets the three numbers to 0 instead
    // of leaving them.
    int major = -1, minor = -1, build = -1;
    EXPECT_EQ(ZQGetFirmwareFileVersion(c.path, major, minor, build), c.matches) << c.path;
    EXPECT_EQ(major, c.major) << c.path;
    EXPECT_EQ(minor, c.minor) << c.path;
    EXPECT_EQ(build, c.build) << c.path;
    EXPECT_EQ(ZQCheckFirmwareFileVersion(c.path), c.accepted) << c.path;
  }
  // A text longer than any path is no file name; it is refused, not matched.
  const std::string typed = "/" + std::string(200000, 'a') + "/PN617-ZQ-FW-V2_2_0.s";
  int major = -1, minor = -1, build = -1;
  EXPECT_FALSE(ZQGetFirmwareFileVersion(typed, major, minor, build));
  EXPECT_EQ(major + minor + build, 0);
  EXPECT_FALSE(ZQCheckFirmwareFileVersion(typed));
  // This path has 4022 characters, just below the 4096 that Linux allows for a path, so it is
  // still matched.
  const std::string longest = "/" + std::string(4000, 'a') + "/PN617-ZQ-FW-V2_2_0.s";
  EXPECT_TRUE(ZQCheckFirmwareFileVersion(longest));
}

TEST(ZQFirmwarePart, KnownParts) {
  struct Case {
    const char* path;
    bool known;
  };
  // An empty path passes as known. The part is compared with its case, so the lower-case name is
  // refused.
  const Case cases[] = {
      {"", true},
      {"/fw/PN617-ZQ-FW-V2_2_0.s", true},
      {"PN295-TLN-B-V2_2_0.s", true},
      {"PN618-ZQ-FW-V2_2_0.s", false},
      {"pn617-zq-fw-v2_2_0.s", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ZQIsKnownFirmwarePart(c.path), c.known) << c.path;
}

}  // namespace
