#include "platform/ui/wx/ZQWxMenus.h"

#include "platform/ui/wx/ZQWxPch.h"

wxMenu* ZQCreateWxMenu(const std::vector<ZQMenuItem>& items) {
  auto* menu = new wxMenu;
  for (const ZQMenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->AppendSeparator();
    } else if (item.IsPopup()) {
      menu->AppendSubMenu(ZQCreateWxMenu(item.items), wxString::FromUTF8(item.text));
    } else {
      wxMenuItem* added = menu->Append(ZQWxId(item.id), wxString::FromUTF8(item.text), wxString(),
                                       item.checkable ? wxITEM_CHECK : wxITEM_NORMAL);
      if (item.grayed) added->Enable(false);
    }
  }
  return menu;
}

wxMenuBar* ZQCreateWxMenuBar(const CZQMenuBarModel& model) {
  auto* bar = new wxMenuBar;
  for (const ZQMenuItem& popup : model.GetMenus())
    bar->Append(ZQCreateWxMenu(popup.items), wxString::FromUTF8(popup.text));
  return bar;
}
