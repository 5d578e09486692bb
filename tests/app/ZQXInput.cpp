// The X server's own pointer and keyboard, driven through the XTest
// extension (loaded at run time) on a connection of the test's own. Nothing
// here goes through the toolkit, so nothing waits in the program's event
// loop for the input to arrive: the program meets the input as it meets a
// user's. Kept apart from the toolkit's headers, whose names the X headers'
// macros would clash with.
#include "tests/app/ZQXInput.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <string>

namespace {

using FakeKey = int (*)(Display*, unsigned int, int, unsigned long);
using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
using FakeButton = int (*)(Display*, unsigned int, int, unsigned long);

// One connection to the X server with the XTest calls, for one action.
class CXInput {
public:
  CXInput() : m_xtst(dlopen("libXtst.so.6", RTLD_NOW | RTLD_LOCAL)) {
    if (!m_xtst) return;
    key = reinterpret_cast<FakeKey>(dlsym(m_xtst, "XTestFakeKeyEvent"));
    motion = reinterpret_cast<FakeMotion>(dlsym(m_xtst, "XTestFakeMotionEvent"));
    button = reinterpret_cast<FakeButton>(dlsym(m_xtst, "XTestFakeButtonEvent"));
    if (key && motion && button) display = XOpenDisplay(nullptr);
  }
  ~CXInput() {
    if (display) {
      XFlush(display);
      XCloseDisplay(display);
    }
    if (m_xtst) dlclose(m_xtst);
  }
  CXInput(const CXInput&) = delete;
  CXInput& operator=(const CXInput&) = delete;

  bool Key(KeySym sym, bool down) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    return code != 0 && key(display, code, down ? True : False, CurrentTime) != 0;
  }

  Display* display = nullptr;
  FakeKey key = nullptr;
  FakeMotion motion = nullptr;
  FakeButton button = nullptr;

private:
  void* m_xtst;
};

// Whether the keyboard gives the character with Shift held.
bool NeedsShift(Display* display, KeySym sym) {
  const KeyCode code = XKeysymToKeycode(display, sym);
  int count = 0;
  KeySym* syms = XGetKeyboardMapping(display, code, 1, &count);
  const bool plain = syms && count > 0 && syms[0] == sym;
  if (syms) XFree(syms);
  return !plain;
}

}  // namespace

bool ZQXMovePointer(int x, int y) {
  CXInput input;
  return input.display && input.motion(input.display, -1, x, y, CurrentTime) != 0;
}

bool ZQXClick(int x, int y, int button) {
  CXInput input;
  const auto b = static_cast<unsigned>(button);
  return input.display && input.motion(input.display, -1, x, y, CurrentTime) != 0 &&
         input.button(input.display, b, True, CurrentTime) != 0 && input.button(input.display, b, False, CurrentTime) != 0;
}

bool ZQXButton(bool down, int button) {
  CXInput input;
  return input.display && input.button(input.display, static_cast<unsigned>(button), down ? True : False, CurrentTime) != 0;
}

bool ZQXPressKey(unsigned long key, bool alt, bool ctrl, bool shift) {
  CXInput input;
  if (!input.display) return false;
  bool ok = true;
  if (ctrl) ok = ok && input.Key(XK_Control_L, true);
  if (shift) ok = ok && input.Key(XK_Shift_L, true);
  if (alt) ok = ok && input.Key(XK_Alt_L, true);
  ok = ok && input.Key(key, true) && input.Key(key, false);
  if (alt) ok = input.Key(XK_Alt_L, false) && ok;
  if (shift) ok = input.Key(XK_Shift_L, false) && ok;
  if (ctrl) ok = input.Key(XK_Control_L, false) && ok;
  return ok;
}

bool ZQXTypeText(const std::string& text) {
  CXInput input;
  if (!input.display) return false;
  bool ok = true;
  for (const char c : text) {
    const KeySym sym = static_cast<unsigned char>(c);
    const bool shift = NeedsShift(input.display, sym);
    if (shift) ok = ok && input.Key(XK_Shift_L, true);
    ok = ok && input.Key(sym, true) && input.Key(sym, false);
    if (shift) ok = input.Key(XK_Shift_L, false) && ok;
  }
  return ok;
}

namespace {

// The child of the root on the way from `window` up; 0 for the root, None
// or PointerRoot.
Window TopOf(Display* display, Window window) {
  const Window root = DefaultRootWindow(display);
  while (window != None && window != PointerRoot && window != root) {
    Window rootOf = None, parent = None, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &rootOf, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
  return 0;
}

// The window below `parent` (at any depth) whose name is `title`; 0: none.
Window FindNamed(Display* display, Window parent, const std::string& title) {
  Window root = 0, up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    if (XFetchName(display, children[i], &name) && name) {
      if (title == name) found = children[i];
      XFree(name);
    }
    if (!found) found = FindNamed(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

}  // namespace

unsigned long ZQXTopWindowAt(int x, int y) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  const Window root = DefaultRootWindow(display);
  int atX = 0, atY = 0;
  Window child = None;
  // The child of the root that holds the point, the topmost mapped one.
  const bool on = XTranslateCoordinates(display, root, root, x, y, &atX, &atY, &child);
  XCloseDisplay(display);
  return on ? child : 0;
}

unsigned long ZQXFocusTopWindow() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 0;
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  const Window top = TopOf(display, focus);
  XCloseDisplay(display);
  return top;
}

bool ZQXCloseWindow(const std::string& title) {
  // What a window manager sends when the user clicks a window's close box.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window = FindNamed(display, DefaultRootWindow(display), title);
  bool sent = false;
  if (window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
  }
  XFlush(display);
  XCloseDisplay(display);
  return sent;
}

bool ZQXActivateWindow(const std::string& title) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const Window window = FindNamed(display, DefaultRootWindow(display), title);
  if (window) {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return window != 0;
}
