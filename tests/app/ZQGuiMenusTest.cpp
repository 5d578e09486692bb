// The accelerators written in the menus' texts, as the toolkit reads them:
// every menu resource, the menu bar's and the context menus alike.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/accel.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"
#include "platform/ui/wx/ZQWxMenus.h"

namespace {

// The modifiers the accelerator text names, word by word.
int NamedModifiers(const std::string& accel) {
  int flags = wxACCEL_NORMAL;
  size_t start = 0;
  for (size_t plus = accel.find('+'); plus != std::string::npos; plus = accel.find('+', start)) {
    const std::string word = accel.substr(start, plus - start);
    if (word == "Ctrl") flags |= wxACCEL_CTRL;
    else if (word == "Shift" || word == "Shft") flags |= wxACCEL_SHIFT;
    else if (word == "Alt") flags |= wxACCEL_ALT;
    else ADD_FAILURE() << "modifier '" << word << "' in '" << accel << "'";
    start = plus + 1;
  }
  return flags;
}

// Walks the items and the toolkit's menu made of them side by side.
void CheckAccelerators(const std::vector<ZQMenuItem>& items, wxMenu& menu, int resource, int& seen) {
  ASSERT_EQ(menu.GetMenuItemCount(), items.size()) << "menu " << resource;
  for (size_t i = 0; i < items.size(); ++i) {
    const ZQMenuItem& item = items[i];
    wxMenuItem* wx = menu.FindItemByPosition(i);
    if (item.IsPopup()) {
      ASSERT_TRUE(wx->GetSubMenu());
      CheckAccelerators(item.items, *wx->GetSubMenu(), resource, seen);
      continue;
    }
    const size_t tab = item.text.find('\t');
    if (item.IsSeparator() || tab == std::string::npos) continue;
    ++seen;
    const std::string accel = item.text.substr(tab + 1);
    std::unique_ptr<wxAcceleratorEntry> entry(wx->GetAccel());
    ASSERT_TRUE(entry) << "menu " << resource << ": '" << accel << "' is not read";
    EXPECT_EQ(entry->GetFlags(), NamedModifiers(accel)) << "menu " << resource << ": '" << accel << "'";
    EXPECT_NE(entry->GetKeyCode(), 0) << "menu " << resource << ": '" << accel << "'";
  }
}

TEST(GuiMenus, EveryAcceleratorOfEveryMenuIsReadWithItsModifiers) {
  const int resources[] = {ZQMenuRes::MainFrame, ZQMenuRes::Correlations, ZQMenuRes::DefaultPopup,
                           ZQMenuRes::PanelNormal, ZQMenuRes::Tools, ZQMenuRes::PanelModify,
                           // the list views' context menus
                           182, 214, 215, 217, 218, 232, 233, 245, 492, 493};
  int seen = 0;
  for (int resource : resources) {
    const std::vector<ZQMenuItem> popups = ZQLoadMenu(resource);
    ASSERT_FALSE(popups.empty()) << "menu " << resource;
    for (const ZQMenuItem& popup : popups) {
      std::unique_ptr<wxMenu> menu(ZQCreateWxMenu(popup.items));
      CheckAccelerators(popup.items, *menu, resource, seen);
    }
  }
  EXPECT_GT(seen, 40);  // the walk reached the items
}

}  // namespace
