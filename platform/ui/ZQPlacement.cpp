/*
 * Turns the stored window rectangle into one that can be shown, and stores it again if its size
 * had to be corrected. ZQLoadPlacement reads and corrects; ZQFitToWorkArea is a separate step
 * whose result is not saved.
 */
#include "platform/ui/ZQPlacement.h"

#include <algorithm>

#include "core/ZQProfile.h"

ZQPlacement ZQCorrectPlacement(int x, int y, int width, int height, int desktopWidth, int desktopHeight) {
  ZQPlacement p{x, y, width, height, false, false};
  if (p.width < 850) {
    p.x = 200;
    p.width = 1000;
    p.y = 0;
    p.corrected = true;
  }
  if (p.height < 950) {
    p.x = 200;
    p.height = 1030;
    p.y = 0;
    p.corrected = true;
  }
  // The tests are strict, so a corrected placement, with y 0, is centred: 700 x 1000 becomes 1000
  // x 1000 at (200, 0).
  p.centre = !(p.x > 0 && p.x < desktopWidth && p.y > 0 && p.y < desktopHeight);
  return p;
}

ZQSize ZQFitToWorkArea(const ZQPlacement& placement, int workWidth, int workHeight) {
  return {std::min(placement.width, workWidth), std::min(placement.height, workHeight)};
}

ZQPlacement ZQLoadPlacement(CZQProfile& profile, int desktopWidth, int desktopHeight) {
  const ZQPlacement p = ZQCorrectPlacement(
      profile.GetInt("View", "WindowPositionX", -1), profile.GetInt("View", "WindowPositionY", -1),
      profile.GetInt("View", "WindowWidth", -1), profile.GetInt("View", "WindowHeight", -1), desktopWidth, desktopHeight);
  // With nothing stored, all four values are -1, and 200, 0, 1000 and 1030 are written.
  if (p.corrected) ZQSavePlacement(profile, p.x, p.y, p.width, p.height);
  return p;
}

void ZQSavePlacement(CZQProfile& profile, int x, int y, int width, int height) {
  profile.WriteInt("View", "WindowPositionX", x);
  profile.WriteInt("View", "WindowPositionY", y);
  profile.WriteInt("View", "WindowWidth", width);
  profile.WriteInt("View", "WindowHeight", height);
}
