// The keyboard of a dialog with fields to fill.
#pragma once

#include <vector>

class wxDialog;

// Once the dialog is on the screen, the keyboard goes to the first of the
// text fields `fieldIds` that is still empty (else the last one), and not to
// the default button, which the toolkit focuses when the dialog comes up:
// typing then fills the fields and never presses OK by its blanks.
void ZQFocusFirstEmptyWhenShown(wxDialog* dlg, std::vector<int> fieldIds);
