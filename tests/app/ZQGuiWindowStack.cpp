// The names of the X screen's top-level windows in stacking order. Kept
// apart from the toolkit's headers, whose names the X headers' macros would
// clash with.
#include <X11/Xlib.h>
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
