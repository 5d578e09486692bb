// The split point of the right-hand pane: the upper row's share of the pane's
// height in percent, kept in the profile as "View"/"SplitPoint".
#pragma once

class CZQProfile;

inline constexpr int kZQDefaultSplitPoint = 66;

// The saved percentage; missing, above 90 or below 10: 66.
int ZQLoadSplitPoint(const CZQProfile& profile);
// The upper row's height for a pane `height` high (never below 0).
int ZQRestoreSplitHeight(const CZQProfile& profile, int height);
// Saves the upper row's share, rounded (nothing for a pane without height).
void ZQSaveSplitPoint(CZQProfile& profile, int upperHeight, int clientHeight);
// Saves a share in percent as it is.
void ZQSaveSplitShare(CZQProfile& profile, int percent);
