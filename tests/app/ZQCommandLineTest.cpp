// The program's switches as whole words of the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQCommandLine.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"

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
      {{"/n", "2", "/p", "96"}, false, false, nullptr, nullptr, "2", "96"},
      {{"/p96x"}, false, false, nullptr, nullptr, nullptr, "96x"},
      {{"/n", "/p96", "/s"}, false, true, nullptr, nullptr, "", "96"},
      {{"-p", "96/n2"}, false, false, nullptr, nullptr, "2", "96"},
      {{"/pages", "/n/x"}, false, false, nullptr, nullptr, nullptr, nullptr},
      // Switches packed into one word, each "/" and its letter; /n and /p
      // take what follows up to the next "/", which may be nothing.
      {{"/p/n2"}, false, false, nullptr, nullptr, "2", ""},
      {{"/n/p96"}, false, false, nullptr, nullptr, "", "96"},
      {{"/n2/p"}, false, false, nullptr, nullptr, "2", ""},
      {{"/r/p96"}, true, false, nullptr, nullptr, nullptr, "96"},
      {{"/p96/r"}, true, false, nullptr, nullptr, nullptr, "96"},
      {{"/R/N2/P96"}, true, false, nullptr, nullptr, "2", "96"},
      {{"-r/s"}, true, true, nullptr, nullptr, nullptr, nullptr},
      {{"/p96/s"}, false, true, nullptr, nullptr, nullptr, "96"},
      {{"/n2/b", "1,1"}, false, false, nullptr, "1,1", "2", nullptr},
      {{"/r/a", "x.zq7,s.txt"}, true, false, "x.zq7,s.txt", nullptr, nullptr, nullptr},
      {{"/p96/n", "2"}, false, false, nullptr, nullptr, "2", "96"},
      {{"/n", "2/p96/r"}, true, false, nullptr, nullptr, "2", "96"},
      {{"/p96x/r"}, true, false, nullptr, nullptr, nullptr, "96x"},
      // Words that are no switches: paths, a trailing "/", a letter of no
      // switch of ours, a switch without a value followed by text.
      {{"/r/x", "/s/", "/run/user", "/p96/q", "/rx/p96"}, false, false, nullptr, nullptr, nullptr, nullptr},
      // A switch is never the argument of "/a" or "/b": each is searched
      // for in the whole line.
      {{"/b", "/s"}, false, true, nullptr, "", nullptr, nullptr},
      {{"/a", "/s"}, false, true, "", nullptr, nullptr, nullptr},
      {{"/b", "/r", "1,1"}, true, false, nullptr, "", nullptr, nullptr},
      {{"/b", "12,3", "/r"}, true, false, nullptr, "12,3", nullptr, nullptr},
      {{"/a", "x.zq7,s.txt", "/n2"}, false, false, "x.zq7,s.txt", nullptr, "2", nullptr},
      // A word given between quotes counts as the pieces it holds.
      {{"/a x.zq7,s.txt"}, false, false, "x.zq7,s.txt", nullptr, nullptr, nullptr},
      {{"/b 12, 3"}, false, false, nullptr, "12, 3", nullptr, nullptr},
      {{"/s /b 1,1"}, false, true, nullptr, "1,1", nullptr, nullptr},
      {{"/n 2 /p96"}, false, false, nullptr, nullptr, "2", "96"},
      // The argument runs to the next switch, blanks inside it kept.
      {{"/a", "/home/My  Files/x.zq7,/home/s t.txt"}, false, false, "/home/My  Files/x.zq7,/home/s t.txt", nullptr,
       nullptr, nullptr},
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

// The brand and the product mask a command line gives, as the start-up
// reads them: the text after the switch up to the next "/", in the same word
// or the next, read as its leading digits. The profile gives brand 1 and
// product types 0 and 1.
TEST(CommandLine, BrandAndMaskSwitchesReachTheStartUp) {
  CZQProfile& profile = theApp.GetProfile();
  profile.Remove("Jobs", "Brand");
  profile.WriteInt("Jobs", "PAC", 3);
  const struct {
    std::vector<std::string> words;
    int brand;
    std::vector<uint32_t> types;
  } cases[] = {
      {{}, 1, {0, 1}},
      {{"/n2", "/p96"}, 2, {5, 6}},
      {{"/n", "2"}, 2, {0, 1}},
      {{"/p", "96"}, 1, {5, 6}},
      {{"/p96x"}, 1, {5, 6}},
      {{"/n", "2", "/p", "96", "/r"}, 2, {5, 6}},
      {{"/p"}, 1, {0, 1}},
      {{"/proj/x"}, 1, {0, 1}},
      {{"/p/n2"}, 2, {0, 1}},
      {{"/n/p96"}, 1, {5, 6}},
      {{"/n2/p"}, 2, {0, 1}},
      {{"/r/p96"}, 1, {5, 6}},
  };
  for (const auto& c : cases) {
    const ZQCommandLine cl = ZQCommandLine::Parse(c.words);
    theApp.ReadBrand(cl.brand);
    theApp.ReadProductMask(cl.mask);
    EXPECT_EQ(theApp.GetBrand(), c.brand) << cl.text;
    EXPECT_EQ(theApp.GetEnabledProductTypes(), c.types) << cl.text;
  }
  profile.Remove("Jobs", "PAC");
}

}  // namespace
