// The X server's own pointer and keyboard for the GUI tests, driven on a
// connection of the test's own (ZQXInput.cpp): unlike the toolkit's input
// simulator, nothing waits in the program's event loop, so the input meets
// the program as a user's does, also while the program is stuck.
#pragma once

#include <string>

// Screen coordinates.
bool ZQXMovePointer(int x, int y);
// A click of a button (1 left, 3 right) at the point.
bool ZQXClick(int x, int y, int button = 1);
// A press (down) or release of a button where the pointer is, for drags.
bool ZQXButton(bool down, int button = 1);
// The X key symbols of the keys without a character.
inline constexpr unsigned long kZQXReturn = 0xff0d;
inline constexpr unsigned long kZQXEscape = 0xff1b;
inline constexpr unsigned long kZQXUp = 0xff52;
inline constexpr unsigned long kZQXDown = 0xff54;
// A press of `key` (a printable ASCII character or one of the symbols
// above) with the modifiers held.
bool ZQXPressKey(unsigned long key, bool alt = false, bool ctrl = false, bool shift = false);
// Types printable ASCII text (Shift where the keyboard needs it).
bool ZQXTypeText(const std::string& text);

// What the X server shows and where its keyboard goes, asked on the test's
// own connection: input sent after a positive answer meets the same state.
// The top-level window (a child of the screen's root) on top at the point;
// 0 when none.
unsigned long ZQXTopWindowAt(int x, int y);
// The top-level window that holds the keyboard focus; 0 when none.
unsigned long ZQXFocusTopWindow();
// The close box of the top-level window of that title, as the window
// manager reports a click on it to the program; false when none is found.
bool ZQXCloseWindow(const std::string& title);
// A click on the title bar of the top-level window of that title, as a
// window manager answers it: the window comes on top and takes the
// keyboard. False when none is found.
bool ZQXActivateWindow(const std::string& title);
