// Placement of the main window from its saved profile values.
#pragma once

struct ZQPlacement {
  int x = -1, y = -1, width = -1, height = -1;
  bool corrected = false;  // the size was too small: the result is stored back
  bool centre = false;     // the window is centred instead of moved to (x, y)
};

// A width below 850 gives x 200, width 1000 and y 0; a height below 950
// gives x 200, height 1030 and y 0. The window moves to (x, y) only when
// both lie strictly inside the desktop; else it is centred.
ZQPlacement ZQCorrectPlacement(int x, int y, int width, int height, int desktopWidth, int desktopHeight);

// The size the window is shown at: the placement's size, no larger than the
// desktop's work area (the screen less its panels), so that a first window
// of 1000 x 1030 fits a smaller screen whole. The stored values stay.
struct ZQSize {
  int width, height;
};
ZQSize ZQFitToWorkArea(const ZQPlacement& placement, int workWidth, int workHeight);

class CZQProfile;
// Reads View/WindowPositionX, WindowPositionY, WindowWidth, WindowHeight
// (default -1) and corrects them; a corrected placement is written back.
ZQPlacement ZQLoadPlacement(CZQProfile& profile, int desktopWidth, int desktopHeight);
// Writes the window rectangle to the four profile values.
void ZQSavePlacement(CZQProfile& profile, int x, int y, int width, int height);
