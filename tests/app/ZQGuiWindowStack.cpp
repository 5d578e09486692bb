// The names of the X screen's top-level windows in stacking order. Kept
// apart from the toolkit's headers, whose names the X headers' macros would
// clash with.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

std::vector<std::string> ZQStackedWindowNames() {
  std::vector<std::string> names;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return names;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    // Bottom first; only mapped windows with a name.
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) && name) {
        names.emplace_back(name);
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return names;
}

// The names of the mapped top-level windows that the process `pid` made
// (as the toolkit marks them with _NET_WM_PID).
std::vector<std::string> ZQWindowNamesOfProcess(long pid) {
  std::vector<std::string> names;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return names;
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", True);
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (pidAtom != None && XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
      Atom type = None;
      int format = 0;
      unsigned long items = 0, after = 0;
      unsigned char* value = nullptr;
      bool ours = false;
      if (XGetWindowProperty(display, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                             &value) == Success &&
          value) {
        ours = format == 32 && items == 1 && static_cast<long>(*reinterpret_cast<unsigned long*>(value)) == pid;
        XFree(value);
      }
      char* name = nullptr;
      if (ours && XFetchName(display, children[i], &name) && name) {
        names.emplace_back(name);
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return names;
}

// The screen rectangles (x, y, width, height) of the mapped pop-up windows
// on the screen: the top-level windows that ask the window manager to leave
// them alone (menus, drop-down lists, tooltips), bottom first.
std::vector<std::vector<int>> ZQPopupWindowRects() {
  std::vector<std::vector<int>> rects;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return rects;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable ||
          !attributes.override_redirect)
        continue;
      rects.push_back({attributes.x, attributes.y, attributes.width, attributes.height});
    }
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return rects;
}
