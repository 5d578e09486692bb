/*
 * Checks how a stored window rectangle becomes a usable one. ZQCorrectPlacement repairs the
 * rectangle against the screen size, ZQFitToWorkArea then limits the size shown, and
 * ZQLoadPlacement applies the correction to a profile and stores what it changed. The first two
 * are checked with tables of numbers, the last by reading the profile back.
 */
#include <gtest/gtest.h>

#include "core/ZQProfile.h"
#include "platform/ui/ZQPlacement.h"
#include "tests/support/ZQTestEnv.h"

namespace {

TEST(PlacementTest, CorrectionAndCentring) {
  struct Case {
    int x, y, w, h;
    ZQPlacement expected;
  };
  // A side that is too small is replaced alone, while the corner goes to 200, 0: 900 x 900 becomes
  // 900 x 1030, and 800 x 1000 becomes 1000 x 1000. Centring can also be asked for without a
  // correction: with y at 0, or x at the screen width of 1280, the numbers stay as they were.
  const Case cases[] = {
      // First start: 1000 x 1030, centred, stored as 200, 0.
      {-1, -1, -1, -1, {200, 0, 1000, 1030, true, true}},
      {50, 40, 900, 1000, {50, 40, 900, 1000, false, false}},
      {50, 0, 900, 1000, {50, 0, 900, 1000, false, true}},
      // A minimised window's rectangle is too small: corrected and centred.
      {-32000, -32000, 160, 28, {200, 0, 1000, 1030, true, true}},
      {50, 40, 900, 900, {200, 0, 900, 1030, true, true}},
      {50, 40, 800, 1000, {200, 0, 1000, 1000, true, true}},
      {1280, 40, 900, 1000, {1280, 40, 900, 1000, false, true}},
  };
  for (const Case& c : cases) {
    const ZQPlacement p = ZQCorrectPlacement(c.x, c.y, c.w, c.h, 1280, 1024);
    EXPECT_EQ(p.x, c.expected.x) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
    EXPECT_EQ(p.corrected, c.expected.corrected);
    EXPECT_EQ(p.centre, c.expected.centre);
  }
}

TEST(PlacementTest, TheShownSizeFitsTheWorkArea) {
  struct Case {
    int w, h, workW, workH, shownW, shownH;
  };
  // Each side is limited on its own: 1000 x 1030 in a work area of 1024 x 740 keeps its width and
  // is cut to 740 in height.
  const Case cases[] = {
      {1000, 1030, 1280, 1100, 1000, 1030},  // fits
      {1000, 1030, 1000, 1000, 1000, 1000},  // a 1000-pixel screen
      {1000, 1030, 1024, 740, 1000, 740},    // a screen with a panel
      {1400, 1030, 1280, 1024, 1280, 1024},
  };
  for (const Case& c : cases) {
    const ZQSize shown = ZQFitToWorkArea(ZQPlacement{200, 0, c.w, c.h, true, true}, c.workW, c.workH);
    EXPECT_EQ(shown.width, c.shownW) << c.workW << "x" << c.workH;
    EXPECT_EQ(shown.height, c.shownH) << c.workW << "x" << c.workH;
  }
}

TEST(PlacementTest, AFirstStartStoresTheCorrectedPlacement) {
  CZQProfile profile;
  profile.SetProfileName("placement-test");
  ZQLoadPlacement(profile, 1280, 1024);
  EXPECT_EQ(profile.GetInt("View", "WindowPositionX"), 200);
  EXPECT_EQ(profile.GetInt("View", "WindowPositionY"), 0);
  EXPECT_EQ(profile.GetInt("View", "WindowWidth"), 1000);
  EXPECT_EQ(profile.GetInt("View", "WindowHeight"), 1030);
  // An accepted placement is not written back.
  ZQSavePlacement(profile, 60, 70, 900, 1000);
  profile.Remove("View", "WindowPositionY");
  profile.WriteInt("View", "WindowPositionY", 70);
  // 900 x 1000 at 60, 70 needs no correction, so X must still read 60; a corrected placement would
  // have put 200 there.
  ZQLoadPlacement(profile, 1280, 1024);
  EXPECT_EQ(profile.GetInt("View", "WindowPositionX"), 60);
}

}  // namespace
