/*
 * Checks how the upper row's percentage of the height, kept in the profile, is turned into a
 * height and saved back.
 */
#include <gtest/gtest.h>

#include "core/ZQProfile.h"
#include "views/ZQSplitPoint.h"

TEST(SplitPoint, SavedShareOutsideTenToNinetyBecomesTheDefault) {
  CZQProfile profile;
  profile.SetProfileName("split-point-test");
  // Both limits, 10 and 90, are still accepted; 95 falls back to 66 percent, 198 of 300.
  struct Case {
    int saved, height, upper;
  } cases[] = {{40, 500, 200}, {95, 300, 198}, {5, 300, 198}, {10, 1000, 100}, {90, 1000, 900}, {66, 0, 0}};
  for (const Case& c : cases) {
    profile.WriteInt("View", "SplitPoint", c.saved);
    EXPECT_EQ(ZQRestoreSplitHeight(profile, c.height), c.upper) << c.saved;
  }
  profile.Remove("View", "SplitPoint");
  // With no saved value the default applies too.
  EXPECT_EQ(ZQLoadSplitPoint(profile), 66);
  EXPECT_EQ(ZQRestoreSplitHeight(profile, -10), 0);
}

TEST(SplitPoint, SavesTheUpperRowsShareRounded) {
  CZQProfile profile;
  profile.SetProfileName("split-point-save");
  ZQSaveSplitPoint(profile, 200, 600);
  EXPECT_EQ(profile.GetInt("View", "SplitPoint"), 33);
  // 66.8 percent: cutting would store 66.
  ZQSaveSplitPoint(profile, 401, 600);
  EXPECT_EQ(profile.GetInt("View", "SplitPoint"), 67);
  ZQSaveSplitPoint(profile, 100, 0);  // a pane without height keeps the value
  EXPECT_EQ(profile.GetInt("View", "SplitPoint"), 67);
}
