// The keyboard of a dialog with fields to fill.
#pragma once

#include <initializer_list>
#include <vector>

#include <wx/weakref.h>
#include <wx/window.h>

class wxDialog;

// Once the dialog is on the screen, the keyboard goes to the first of the
// text fields `fieldIds` that is still empty (else the last one), and not to
// the default button, which the toolkit focuses when the dialog comes up:
// typing then fills the fields and never presses OK by its blanks.
void ZQFocusFirstEmptyWhenShown(wxDialog* dlg, std::vector<int> fieldIds);

// A command started from a dialog may run a progress window, which closes
// every window to input while it works; the toolkit then takes the keyboard
// from the control that had it, and nothing in the dialog would take keys
// (Escape, Return, Space) until a click or Tab. So does a question the
// command asks. For the life of this object (the command), the control the
// user left is kept, and afterwards it has the keyboard again: the control
// focused when the command started when it is in the dialog of `fallback`,
// else `fallback` (the command's button); `fallback` too when the command
// greyed that control.
class CZQFocusReturn {
public:
  explicit CZQFocusReturn(wxWindow* fallback);
  ~CZQFocusReturn();
  CZQFocusReturn(const CZQFocusReturn&) = delete;
  CZQFocusReturn& operator=(const CZQFocusReturn&) = delete;

private:
  wxWeakRef<wxWindow> m_pControl;
  wxWeakRef<wxWindow> m_pFallback;
};

// A button of a group (Stop and Refresh, the page buttons of a preview) and
// whether it is to be enabled.
struct ZQButtonState {
  wxWindow* button;
  bool enabled;
};

// Enables and disables the buttons of a group at once. A disabled control
// loses the keyboard, and the window would then take no key until Tab: when
// the button that has the keyboard is disabled, the keyboard goes first to
// the nearest button of the group that is enabled, the one before it when
// two are as near. So it does in a window the user has left (another window
// active): the button the window would give the keyboard back to.
void ZQEnableButtons(std::initializer_list<ZQButtonState> group);
