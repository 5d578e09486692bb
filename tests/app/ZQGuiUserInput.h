// A user at the program's windows with the X server's own mouse and
// keyboard (ZQXInput.h): a click lands only once the window under it is on
// top and takes input, as it would for a user who waits for the window; the
// menus of the menu bar are opened and chosen with their keys.
#pragma once

#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/window.h>

#include "tests/app/ZQGuiSaveChooser.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQXInput.h"

// Handles events until `done` holds, at most `ms` of the clock (a busy
// machine stretches every round of the pump, so rounds are not counted).
inline bool ZQPumpUntil(const std::function<bool()>& done, int ms = 30000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    ZQPump(1);
    wxMilliSleep(10);
  }
  return done();
}

// Waits until the window of `w` takes input at the screen point, then
// clicks there.
inline void ZQUserClickAt(wxWindow* w, const wxPoint& at) {
  ASSERT_TRUE(ZQPumpUntil([&] { return ZQTakesInputAt(w, at); }))
      << "the window of " << w->GetLabel() << " never came to the top with the keyboard";
  ZQXClick(at.x, at.y);
}

// A click in the middle of the control once it is shown and enabled.
inline void ZQUserClickOn(wxWindow* control) {
  ASSERT_TRUE(control);
  ASSERT_TRUE(ZQPumpUntil([&] { return control->IsShownOnScreen() && control->IsEnabled(); }))
      << control->GetLabel() << " is not offered (shown " << control->IsShownOnScreen() << ", enabled "
      << control->IsEnabled() << ")";
  ZQUserClickAt(control, control->GetScreenRect().GetPosition() + control->GetSize() / 2);
}

// Waits until the window (a dialog, the main window) has the X server's
// keyboard, then presses the key.
inline void ZQUserKey(wxWindow* w, unsigned long key, bool alt = false, bool ctrl = false) {
  const wxPoint inside = w->GetScreenRect().GetPosition() + w->GetSize() / 2;
  ASSERT_TRUE(ZQPumpUntil([&] { return ZQTakesInputAt(w, inside); })) << "the window has no keyboard";
  ZQXPressKey(key, alt, ctrl);
}

// A command of the menu bar from the keyboard: Alt with the menu's letter
// opens the menu, the item's keys choose it (its letter, or a letter two
// items share until the item is marked, and Return).
inline void ZQUserMenuByKeys(wxFrame* frame, char menu, std::initializer_list<unsigned long> item) {
  const wxPoint inside = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
  ASSERT_TRUE(ZQPumpUntil([&] { return ZQTakesInputAt(frame, inside); })) << "the main window has no keyboard";
  bool opened = false;
  auto onOpen = [&](wxMenuEvent& e) {
    opened = true;
    e.Skip();
  };
  frame->Bind(wxEVT_MENU_OPEN, onOpen);
  ZQXPressKey(static_cast<unsigned char>(menu), true);
  EXPECT_TRUE(ZQPumpUntil([&] { return opened; })) << "the menu of Alt+" << menu << " did not open";
  frame->Unbind(wxEVT_MENU_OPEN, onOpen);
  for (const unsigned long key : item) ZQXPressKey(key);
}

// The user presses Escape in the modal dialog once it has the X server's
// keyboard (its screenshot `shot` taken just before); true when that closed
// it. A dialog Escape left open is ended, so that the test goes on.
inline bool ZQEscapeClosesDialog(wxDialog& dlg, const std::string& shot) {
  // Inside, clear of the controls: the title row.
  const wxPoint inside = dlg.GetScreenRect().GetPosition() + wxPoint(dlg.GetSize().x / 2, 12);
  EXPECT_TRUE(ZQPumpUntil([&] { return ZQTakesInputAt(&dlg, inside); })) << "the window never took the keys";
  ZQScreenshot(&dlg, shot);
  ZQXPressKey(kZQXEscape);
  const bool closed = ZQPumpUntil([&] { return !dlg.IsModal(); }, 5000);
  if (!closed) dlg.EndModal(wxID_CANCEL);
  return closed;
}
