// Turns the mouse wheel of the X server (Xvfb) at the pointer, through the
// XTest extension loaded at run time. Kept apart from the toolkit's
// headers, whose names the X headers' macros would clash with.
#include <X11/Xlib.h>
#include <dlfcn.h>

// `button`: 4 up, 5 down, 6 left, 7 right; `clicks` turns of one notch.
bool ZQFakeWheel(int button, int clicks) {
  using FakeButton = int (*)(Display*, unsigned int, int, unsigned long);
  void* xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL);
  if (!xtst) return false;
  auto fake = reinterpret_cast<FakeButton>(dlsym(xtst, "XTestFakeButtonEvent"));
  Display* display = fake ? XOpenDisplay(nullptr) : nullptr;
  bool ok = display != nullptr;
  for (int i = 0; ok && i < clicks; ++i)
    ok = fake(display, static_cast<unsigned>(button), True, CurrentTime) != 0 &&
         fake(display, static_cast<unsigned>(button), False, CurrentTime) != 0;
  if (display) {
    XFlush(display);
    XCloseDisplay(display);
  }
  dlclose(xtst);
  return ok;
}
