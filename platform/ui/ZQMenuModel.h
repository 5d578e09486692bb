// Menus as data: a menu bar is a list of popups, each a list of items
// (command id and text, a separator, or a nested popup). The frame loads the
// menu resources from here into the toolkit's menus and edits both by
// position and id, so the document and the views can insert, remove and
// relabel menus as the program needs.
#pragma once

#include <string>
#include <vector>

struct ZQMenuItem {
  int id = 0;            // command id; 0 for a separator or a popup
  std::string text;      // with its "&" mnemonic and "\t" accelerator text
  bool grayed = false;
  std::vector<ZQMenuItem> items;  // a popup's items
  bool checkable = false;  // the command's update rule may show a check mark

  bool IsSeparator() const { return id == 0 && text.empty() && items.empty(); }
  bool IsPopup() const { return id == 0 && !text.empty(); }
  static ZQMenuItem Command(int id, std::string text, bool grayed = false) {
    return ZQMenuItem{id, std::move(text), grayed, {}};
  }
  // A command whose item may carry a check mark.
  static ZQMenuItem Check(int id, std::string text) { return ZQMenuItem{id, std::move(text), false, {}, true}; }
  static ZQMenuItem Separator() { return ZQMenuItem{}; }
  static ZQMenuItem Popup(std::string text, std::vector<ZQMenuItem> items) {
    return ZQMenuItem{0, std::move(text), false, std::move(items)};
  }
};

// A menu resource: its top-level popups. Resource 128 is the main frame's
// menu bar; 229, 230 and 231 are single popups. Unknown ids give an empty menu.
std::vector<ZQMenuItem> ZQLoadMenu(int resourceId);

// A menu bar as data.
class CZQMenuBarModel {
public:
  CZQMenuBarModel() = default;
  explicit CZQMenuBarModel(std::vector<ZQMenuItem> menus) : m_menus(std::move(menus)) {}

  const std::vector<ZQMenuItem>& GetMenus() const { return m_menus; }
  int GetMenuCount() const { return static_cast<int>(m_menus.size()); }
  const ZQMenuItem* GetMenu(int position) const;
  ZQMenuItem* GetMenu(int position);

  // The position of the first top-level menu whose text (as stored, "&"
  // included) contains `text`, case-sensitive; -1 when none.
  int FindMenu(const std::string& text) const;
  // Inserts the first popup of the menu resource at `position` (clamped to
  // the end); false when the resource has no popup.
  bool InsertMenu(int resourceId, int position);
  bool InsertPopup(const ZQMenuItem& popup, int position);
  // Deletes the top-level menu at `position`; false when there is none.
  bool DeleteMenu(int position);
  // In the popup found by FindMenu(menuText), the item with `id` gets `text`.
  bool SetMenuItemText(const std::string& menuText, int id, const std::string& text);
  // The item with the command id anywhere in the bar, or null.
  const ZQMenuItem* FindItem(int id) const;
  // The top-level texts without "&", in order ("File", "Job", ...).
  std::vector<std::string> GetLabels() const;

private:
  std::vector<ZQMenuItem> m_menus;
};

// The text without its "&" mnemonics ("&&" gives "&") and accelerator.
std::string ZQStripMenuText(const std::string& text);

// The Insert menu rebuilt for the view of the upper right pane: the fixed
// items before its first separator are kept; when the items of the view's
// context menu (those of its first popup) hold 32795 or 32828, a separator
// and those items, with the context menu's texts, follow in their order.
void ZQRebuildInsertMenu(ZQMenuItem& insertMenu, const std::vector<ZQMenuItem>& contextItems);
