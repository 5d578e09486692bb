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

// A popup's items as a new menu.
wxMenu* ZQCreateWxMenu(const std::vector<ZQMenuItem>& items);
// A menu bar with the model's popups, in order.
wxMenuBar* ZQCreateWxMenuBar(const CZQMenuBarModel& model);
