// The program's switches as whole words of the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQCommandLine.h"

namespace {

TEST(CommandLine, SwitchesAreWholeWords) {
  struct {
    std::vector<std::string> words;
    bool r, s;
    const char* archive;  // nullptr: no /a
    const char* build;
    const char* brand;
    const char* mask;
  } cases[] = {
      {{"/b", "12,3"}, false, false, nullptr, "12,3", nullptr, nullptr},
      {{"-b", "12,", "3"}, false, false, nullptr, "12, 3", nullptr, nullptr},
      {{"/b"}, false, false, nullptr, "", nullptr, nullptr},
      {{"/a", "/srv/x.zq7,/proj/s.txt"}, false, false, "/srv/x.zq7,/proj/s.txt", nullptr, nullptr, nullptr},
      {{"/srv/file", "/proj/x"}, false, false, nullptr, nullptr, nullptr, nullptr},
      {{"/n2/p96", "/r"}, true, false, nullptr, nullptr, "2", "96"},
      {{"/p", "/s"}, false, true, nullptr, nullptr, nullptr, ""},
      {{"/n3", "/B", "1,1"}, false, false, nullptr, "1,1", "3", nullptr},
  };
  for (const auto& c : cases) {
    const ZQCommandLine cl = ZQCommandLine::Parse(c.words);
    const std::string line = cl.text;
    EXPECT_EQ(cl.versionedProfile, c.r) << line;
    EXPECT_EQ(cl.preferences, c.s) << line;
    EXPECT_EQ(cl.archive.has_value(), c.archive != nullptr) << line;
    if (c.archive && cl.archive) {
      EXPECT_EQ(*cl.archive, c.archive) << line;
    }
    EXPECT_EQ(cl.build.has_value(), c.build != nullptr) << line;
    if (c.build && cl.build) {
      EXPECT_EQ(*cl.build, c.build) << line;
    }
    EXPECT_EQ(cl.brand.has_value(), c.brand != nullptr) << line;
    if (c.brand && cl.brand) {
      EXPECT_EQ(*cl.brand, c.brand) << line;
    }
    EXPECT_EQ(cl.mask.has_value(), c.mask != nullptr) << line;
    if (c.mask && cl.mask) {
      EXPECT_EQ(*cl.mask, c.mask) << line;
    }
  }
}

}  // namespace
