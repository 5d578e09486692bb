// The cursor the X server shows, for the GUI tests (X headers stay in here:
// their macros clash with our names).
#include "tests/app/ZQScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

// One connection of its own for the test binary.
Display* CursorDisplay() {
  static Display* display = [] {
    Display* d = XOpenDisplay(nullptr);
    int event = 0, error = 0, major = 4, minor = 0;
    if (d && !(XFixesQueryExtension(d, &event, &error) && XFixesQueryVersion(d, &major, &minor))) {
      XCloseDisplay(d);
      d = nullptr;
    }
    return d;
  }();
  return display;
}

}  // namespace

unsigned long ZQShownCursorSerial() {
  Display* display = CursorDisplay();
  if (!display) return 0;
  ZQSyncToolkitDisplay();
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  if (!image) return 0;
  const unsigned long serial = image->cursor_serial;
  XFree(image);
  return serial;
}
