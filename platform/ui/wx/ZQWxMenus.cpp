#include "platform/ui/wx/ZQWxMenus.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <string>

namespace {

// A menu item's text with its accelerator (after the tab) in the toolkit's
// words.
std::string ZQWxMenuText(const std::string& text) {
  const size_t tab = text.find('\t');
  if (tab == std::string::npos) return text;
  // The accelerator after the tab, word by word; the menus' texts abbreviate
  // Shift as "Shft", which the toolkit does not know.
  std::string out = text.substr(0, tab + 1);
  size_t start = tab + 1;
  while (true) {
    const size_t plus = text.find('+', start);
    const std::string word = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    out += word == "Shft" ? std::string("Shift") : word;
    if (plus == std::string::npos) break;
    out += '+';
    start = plus + 1;
  }
  return out;
}

}  // namespace

wxMenu* ZQCreateWxMenu(const std::vector<ZQMenuItem>& items) {
  auto* menu = new wxMenu;
  for (const ZQMenuItem& item : items) {
    if (item.IsSeparator()) {
      menu->AppendSeparator();
    } else if (item.IsPopup()) {
      menu->AppendSubMenu(ZQCreateWxMenu(item.items), wxString::FromUTF8(item.text));
    } else {
      wxMenuItem* added = menu->Append(ZQWxId(item.id), wxString::FromUTF8(ZQWxMenuText(item.text)), wxString(),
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

void ZQPopupContextMenu(wxWindow* window, wxMenu& menu, const wxPoint& at) {
  // The window the menu belongs to is the active one (its commands go to
  // it): it takes the keyboard focus unless it holds it already.
  bool focused = false;
  for (wxWindow* w = wxWindow::FindFocus(); w && !focused; w = w->GetParent()) focused = w == window;
  if (!focused) window->SetFocus();
  // The items take their states from the update handlers, as the menu bar's
  // do: the request travels from the window up to the main window, which
  // asks the active view and the document.
  menu.UpdateUI(window->GetEventHandler());
  const int id = window->GetPopupMenuSelectionFromUser(menu, at);
  if (id == wxID_NONE) return;
  window->CallAfter([window, id] {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
  });
}

bool CZQContextMenuGate::Popup(wxWindow* window, wxMenu& menu, const wxPoint& at) {
  if (m_bJustClosed) return false;
  ZQPopupContextMenu(window, menu, at);
  m_bJustClosed = true;
  // Queued behind the chosen command: the gate opens once the events of
  // this press are handled.
  window->CallAfter([this] { m_bJustClosed = false; });
  return true;
}
