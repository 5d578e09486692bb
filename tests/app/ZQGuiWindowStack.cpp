// The names of the X screen's top-level windows in stacking order. Kept
// apart from the toolkit's headers, whose names the X headers' macros would
// clash with.
#include "tests/app/ZQScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Calls `visit` for every mapped top-level window of the screen, bottom
// first, with the open display.
void ForEachMappedWindow(const std::function<void(Display*, Window, const XWindowAttributes&)>& visit) {
  ZQSyncToolkitDisplay();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
        visit(display, children[i], attributes);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
}

// Appends the window's name, when it has one.
void AddName(Display* display, Window window, std::vector<std::string>& names) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name) {
    names.emplace_back(name);
    XFree(name);
  }
}

}  // namespace

std::vector<std::string> ZQStackedWindowNames() {
  std::vector<std::string> names;
  ForEachMappedWindow([&](Display* display, Window window, const XWindowAttributes&) { AddName(display, window, names); });
  return names;
}

// The names of the mapped top-level windows that the process `pid` made
// (as the toolkit marks them with _NET_WM_PID).
std::vector<std::string> ZQWindowNamesOfProcess(long pid) {
  std::vector<std::string> names;
  Atom pidAtom = None;
  ForEachMappedWindow([&](Display* display, Window window, const XWindowAttributes&) {
    if (pidAtom == None) pidAtom = XInternAtom(display, "_NET_WM_PID", True);
    if (pidAtom == None) return;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    bool ours = false;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                           &value) == Success &&
        value) {
      ours = format == 32 && items == 1 && static_cast<long>(*reinterpret_cast<unsigned long*>(value)) == pid;
      XFree(value);
    }
    if (ours) AddName(display, window, names);
  });
  return names;
}

// The screen rectangles (x, y, width, height) of the mapped pop-up windows
// on the screen: the top-level windows that ask the window manager to leave
// them alone (menus, drop-down lists, tooltips), bottom first.
std::vector<std::vector<int>> ZQPopupWindowRects() {
  std::vector<std::vector<int>> rects;
  ForEachMappedWindow([&](Display*, Window, const XWindowAttributes& attributes) {
    if (attributes.override_redirect) rects.push_back({attributes.x, attributes.y, attributes.width, attributes.height});
  });
  return rects;
}
