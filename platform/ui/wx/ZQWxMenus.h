// Menus as data loaded into the toolkit's menus.
#pragma once

#include <vector>

#include "platform/ui/ZQMenuModel.h"

// The toolkit allows item ids below 0x7FFF only; the program's command ids
// (32772 to 57681) are shown to it moved down by this offset.
inline constexpr int kZQWxIdOffset = 30000;
constexpr int ZQWxId(int command) { return command - kZQWxIdOffset; }
constexpr int ZQCmdOfWxId(int id) { return id + kZQWxIdOffset; }

class wxMenu;
class wxMenuBar;
class wxPoint;
class wxWindow;

// A popup's items as a new menu.
wxMenu* ZQCreateWxMenu(const std::vector<ZQMenuItem>& items);
// A menu bar with the model's popups, in order.
wxMenuBar* ZQCreateWxMenuBar(const CZQMenuBarModel& model);

// Shows a context menu at `at` (client coordinates of `window`), its items
// greyed, checked and named by the update handlers that serve the menu bar
// (asked from `window` up to the main window). The chosen
// command reaches the window as a menu event (and travels up from there)
// only once the menu has closed and let go of the pointer, so that a dialog
// the command opens gets the next click.
void ZQPopupContextMenu(wxWindow* window, wxMenu& menu, const wxPoint& at);

// One press of the mouse on a list or tree may ask for the context menu
// twice: the control asks itself, and the toolkit asks again for the same
// press once the first menu has closed, so that a second menu would come up
// over what the first one's command opens and take the user's next click.
// A window's gate lets one menu through per press: a request made before
// the events that followed the last menu have been handled is refused.
class CZQContextMenuGate {
public:
  // Whether a menu may come up now.
  bool IsOpen() const { return !m_bJustClosed; }
  // Shows the menu as ZQPopupContextMenu does; false when refused.
  bool Popup(wxWindow* window, wxMenu& menu, const wxPoint& at);

private:
  bool m_bJustClosed = false;
};
