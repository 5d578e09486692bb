// Reads a rectangle of the X screen (Xvfb) as RGB bytes. Kept apart from
// the toolkit's headers, whose names the X headers' macros would clash with.
#include "tests/app/ZQScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

void ZQSyncToolkitDisplay() {
  // The toolkit is loaded by the window framework; its calls are found in the
  // running program, so this file needs none of its headers.
  using GetDefault = void* (*)();
  using Sync = void (*)(void*);
  static const auto getDefault = reinterpret_cast<GetDefault>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
  static const auto sync = reinterpret_cast<Sync>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
  if (!getDefault || !sync) return;
  if (void* toolkit = getDefault()) sync(toolkit);
}

bool ZQGrabScreen(int x, int y, int width, int height, std::vector<unsigned char>& rgb) {
  ZQSyncToolkitDisplay();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window root = DefaultRootWindow(display);
  XImage* image = XGetImage(display, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  if (!image) {
    XCloseDisplay(display);
    return false;
  }
  rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  auto shift = [](unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++s;
    }
    return s;
  };
  const int rs = shift(image->red_mask), gs = shift(image->green_mask), bs = shift(image->blue_mask);
  size_t i = 0;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      const unsigned long pixel = XGetPixel(image, col, row);
      rgb[i++] = static_cast<unsigned char>((pixel & image->red_mask) >> rs);
      rgb[i++] = static_cast<unsigned char>((pixel & image->green_mask) >> gs);
      rgb[i++] = static_cast<unsigned char>((pixel & image->blue_mask) >> bs);
    }
  XDestroyImage(image);
  XCloseDisplay(display);
  return true;
}
