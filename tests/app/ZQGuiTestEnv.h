// The window system for the GUI tests: one application object in test mode
// for the whole binary, event pumping and screenshots.
#pragma once

#include <string>

#include <wx/mousestate.h>

class wxPoint;
class wxRect;
class wxSpinButton;
class wxTextCtrl;
class wxUIActionSimulator;
class wxWindow;
class CZQGuiApp;

// The application of the test binary.
CZQGuiApp& ZQTestGuiApp();
// Handles the pending window events, `rounds` times with a short pause.
void ZQPump(int rounds = 5);
// Moves the system's pointer to the screen point and clicks `button` there,
// as a user does, then handles what the click set off for `settle` rounds.
void ZQClickAt(wxUIActionSimulator& sim, const wxPoint& screen, int button = wxMOUSE_BTN_LEFT, int settle = 10);
// The user clicks into the edit and types `text` over what it holds (when
// the click leaves the keyboard elsewhere, the edit is given it as the click
// would: the job tree's pane takes it back after the first view it shows).
void ZQTypeInto(wxUIActionSimulator& sim, wxTextCtrl* edit, const std::string& text);
// The screen point of an up-down button's up or down arrow (the toolkit
// draws them one above the other, or side by side with the down arrow first).
wxPoint ZQSpinArrowPoint(const wxSpinButton& spin, bool up);
// Writes a PNG of the window as it is on the screen to screenshots/<name>.png
// (in the build folder); returns the path.
std::string ZQScreenshot(wxWindow* window, const std::string& name);
// The same of a rectangle of the screen, as it is now (a window of the
// desktop's own, an open menu).
std::string ZQScreenshotRect(const wxRect& screen, const std::string& name);
// The folder of the generated job databases.
std::string ZQTestDataDir();
// Whether this process is the child of a death test (the window system is
// then not started by the environment; the test starts its own).
bool ZQInDeathTestChild();
