/*
 * Turns a pane height into a whole percentage for the profile and back; the range is checked on
 * loading, not on saving, so a share of 95 is written unchanged and loads as 66.
 */
#include "views/ZQSplitPoint.h"

#include <algorithm>
#include <cstdint>

#include "core/ZQProfile.h"

int ZQLoadSplitPoint(const CZQProfile& profile) {
  const int value = profile.GetInt("View", "SplitPoint", kZQDefaultSplitPoint);
  return value > 90 || value < 10 ? kZQDefaultSplitPoint : value;
}

int ZQRestoreSplitHeight(const CZQProfile& profile, int height) {
  return std::max(0, height * ZQLoadSplitPoint(profile) / 100);
}

void ZQSaveSplitPoint(CZQProfile& profile, int upperHeight, int clientHeight) {
  if (clientHeight <= 0) return;
  // Rounded to the nearest percent, as the classic MulDiv does.
  const int64_t product = static_cast<int64_t>(upperHeight) * 100;
  // Adding half the divisor rounds the quotient: 200 of 300 gives (20000 + 150) / 300 = 67.
  const int percent = static_cast<int>((product + clientHeight / 2) / clientHeight);
  ZQSaveSplitShare(profile, percent);
}

void ZQSaveSplitShare(CZQProfile& profile, int percent) { profile.WriteInt("View", "SplitPoint", percent); }
