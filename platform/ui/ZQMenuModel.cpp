/*
 * Builds the program's menus as trees of ZQMenuItem and keeps the menu bar that is edited at run
 * time. ZQLoadMenu picks one of the builder functions by resource id and returns a fresh tree by
 * value, so editing it changes no later load. CZQMenuBarModel holds the bar in m_menus: InsertMenu
 * takes the first popup of a loaded tree, and the lookups then work by position, by a piece of the
 * title or by command id. ZQRebuildInsertMenu is the link between the two kinds of menu, as it
 * copies add commands from a context menu into a bar popup.
 */
#include "platform/ui/ZQMenuModel.h"

#include <algorithm>

#include "platform/ui/ZQCmdIds.h"

namespace {

using M = ZQMenuItem;

// The one resource here with several top-level popups; the others wrap their items in a single
// one. The Insert popup ends in a separator with nothing after it: ZQRebuildInsertMenu keeps what
// stands before the first separator, so a new fixed Insert command has to go above it. Convert Job
// starts grayed through the third argument of Command.
std::vector<ZQMenuItem> MainMenu() {
  return {
      M::Popup("&File", {M::Command(ZQCmd::BackupDb, "&Backup Database"),
                         M::Command(ZQCmd::RestoreDb, "&Restore Database"),
                         M::Command(ZQCmd::CompactDb, "&Compact Database"), M::Separator(),
                         M::Command(ZQCmd::Preferences, "&User Preferences"),
                         M::Popup("Open Folder...", {M::Command(ZQCmd::OpenBackups, "Backups"),
                                                     M::Command(ZQCmd::OpenMdbFiles, "MdbFiles"),
                                                     M::Command(ZQCmd::OpenCFiles, "CFiles (.json, .cfg, .log)")}),
                         M::Separator(), M::Command(ZQCmd::Print, "&Print...\tCtrl+P"),
                         M::Command(ZQCmd::PrintPreview, "Print Pre&view"),
                         M::Command(ZQCmd::PrintSetup, "P&rint Setup..."), M::Separator(),
                         M::Command(ZQCmd::Exit, "E&xit")}),
      M::Popup("&Job", {M::Command(ZQCmd::NewJob, "&New Job\tCtrl+N"), M::Command(ZQCmd::OpenJob, "&Open Job\tCtrl+O"),
                        M::Separator(), M::Command(ZQCmd::ImportJob, "&Import Job"),
                        M::Command(ZQCmd::ExportJob, "&Export Job\tCtrl+E"), M::Separator(),
                        M::Command(ZQCmd::ImportTags, "Import Tags"), M::Command(ZQCmd::ExportTags, "Export Tags"),
                        M::Separator(), M::Command(ZQCmd::NewVersion, "Ne&w Version\tCtrl+W"),
                        M::Command(ZQCmd::DeleteJobVersion, "&Delete Job Version\tCtrl+D"),
                        M::Command(ZQCmd::VersionHistory, "Version &History"),
                        M::Check(ZQCmd::CompareJobs, "&Compare Job Versions"), M::Separator(),
                        M::Command(ZQCmd::ConvertJob, "&Convert Job", true),
                        M::Command(ZQCmd::ValidateJob, "&Validate Job"), M::Separator(),
                        M::Check(ZQCmd::EditJob, "Ed&it Job")}),
      M::Popup("&Insert", {M::Command(ZQCmd::AddLoopControllers, "Add &Loop Controllers"),
                           M::Command(ZQCmd::AddAnnunciators, "Add A&nnunciators"),
                           M::Command(ZQCmd::AddDisplayAdder, "Add &Display Adder"), M::Separator()}),
      M::Popup("&Edit", {M::Command(ZQCmd::DeleteItem, "&Delete Item\tDel"),
                         M::Command(ZQCmd::ModifyItem, "&Modify Item\tCtrl+M"), M::Separator(),
                         M::Command(ZQCmd::Copy, "Copy\tCtrl+C"), M::Command(ZQCmd::Paste, "&Paste\tCtrl+V"),
                         M::Command(ZQCmd::PasteSpecial, "Paste Special...\tCtrl+Shift+V")}),
      M::Popup("&Panel", {M::Check(ZQCmd::Connect, "&Connect\tCtrl+L"), M::Separator(),
                          M::Check(ZQCmd::GetJob, "&Get Job\tCtrl+G"),
                          M::Command(ZQCmd::PanelInfo, "&Panel information ...")}),
      M::Popup("&Help", {M::Command(ZQCmd::HelpTopics, "&Help Topics"), M::Separator(),
                         M::Command(ZQCmd::About, "&About Config...")}),
  };
}

// A single popup, so InsertMenu, which takes the first popup of a resource, brings in the whole
// menu.
std::vector<ZQMenuItem> ToolsMenu() {
  return {M::Popup("&Tools", {M::Command(ZQCmd::ExtractAllDb, "&Extract All Db"),
                              M::Command(ZQCmd::ValidateAll, "Validate &All"), M::Separator(),
                              M::Command(ZQCmd::BuildJob, "&Build Job\tCtrl+B"),
                              M::Command(ZQCmd::BuildOldVersions, "Build Job (old &versions) ..."), M::Separator(),
                              M::Command(ZQCmd::LinkStatistics, "&Link statistics"),
                              M::Check(ZQCmd::LogSend, "Log &Send"), M::Check(ZQCmd::LogGet, "Log &Get"),
                              M::Check(ZQCmd::LogComms, "Log &Comms"), M::Check(ZQCmd::Trace, "&Trace"),
                              M::Command(ZQCmd::DisplayStructure, "&Display Structure"), M::Separator(),
                              M::Check(ZQCmd::ExternalBus, "E&xternal Bus")})};
}

// The Panel menu of product types 1 to 6 (resource 229) and of product type
// 0 (resource 231), which the job document puts in place of the main menu's.
std::vector<ZQMenuItem> PanelMenu(bool product0) {
  // The part both variants share, 13 entries with separators. It is a named vector because the
  // tail depends on the product; a new shared item placed here comes before the firmware commands.
  std::vector<ZQMenuItem> items{M::Check(ZQCmd::Connect, "&Connect\tCtrl+L"), M::Separator(),
                                M::Check(ZQCmd::GetJob, "&Get Job\tCtrl+G"),
                                M::Check(ZQCmd::SendJob, "&Send Job\tCtrl+S"),
                                M::Check(ZQCmd::QuickUpdate, "&Modify Mode\tCtrl+U"), M::Separator(),
                                M::Command(ZQCmd::UpdateTags, "&Update Tags ..."),
                                M::Command(ZQCmd::UpdateCorrelations, "&Update Correlations..."),
                                M::Command(ZQCmd::UpdateOptions, "&Update Options..."),
                                M::Command(ZQCmd::UpdateProcessTypes, "&Update Process Types..."), M::Separator(),
                                M::Command(ZQCmd::PanelInfo, "&Panel information ..."),
                                M::Command(ZQCmd::EventLog, "&Event Log ...")};
  // Both firmware items show the same text but carry different command ids, so code that looks one
  // up by id must use the id of the variant in the bar. Product 0 ends up with 14 entries, the
  // others with 15.
  if (product0) {
    items.push_back(M::Command(ZQCmd::UpgradeFirmware, "&Upgrade Firmware ..."));
  } else {
    items.push_back(M::Command(ZQCmd::UpgradeFirmware640, "&Upgrade Firmware ..."));
    items.push_back(M::Command(ZQCmd::BDMLoad, "&BDM Load..."));
  }
  // The vector is not used again, so it is moved into the popup instead of copying every item.
  return {M::Popup("&Panel", std::move(items))};
}

// The context menu of the views that name no menu of their own.
std::vector<ZQMenuItem> DefaultPopupMenu() {
  // It has neither AddItem nor AddCorrelations, so a rebuild of the Insert menu from these items
  // leaves just the fixed commands there.
  return {M::Popup("Default Pop-up", {M::Command(ZQCmd::Copy, "&Copy"), M::Command(ZQCmd::Paste, "&Paste"),
                                      M::Command(ZQCmd::PasteSpecial, "Paste &Special..."), M::Separator(),
                                      M::Command(ZQCmd::HelpIndex, "&Help")})};
}

// The context menu of the correlation pages and the correlations pane.
std::vector<ZQMenuItem> CorrelationsMenu() {
  // Delete Correlations uses the general DeleteItem id, as the other lists do; just the text is
  // specific. Of its items the Insert menu takes Add Correlations alone, since there is no
  // AddItem.
  return {M::Popup("Correlations",
                   {M::Command(ZQCmd::AddCorrelations, "&Add Correlations"),
                    M::Command(ZQCmd::DeleteItem, "&Delete Correlations\tDel"), M::Separator(),
                    M::Command(ZQCmd::Copy, "&Copy"), M::Command(ZQCmd::Paste, "&Paste"),
                    M::Command(ZQCmd::PasteSpecial, "Paste &Special..."), M::Separator(),
                    M::Popup("Quick Update...", {M::Command(ZQCmd::UpdateTags, "&Update Tags ..."),
                                                 M::Command(ZQCmd::UpdateCorrelations, "&Update Correlations..."),
                                                 M::Command(ZQCmd::UpdateProcessTypes, "&Update Process Types...")}),
                    M::Separator(), M::Command(ZQCmd::HelpIndex, "&Help")})};
}

// The context menus of the lists of the job-wide parts: system status
// (215), custom messages (218), bypass groups (232), hazard zones (233) and
// output zones (493).
std::vector<ZQMenuItem> PartListMenu(int resourceId) {
  // This list has no add or delete command, so Add Correlations is what it passes on to the Insert
  // menu.
  if (resourceId == 215)
    return {M::Popup(
        "System Status",
        {M::Command(ZQCmd::ModifyItem, "&Modify\tEnter"), M::Command(ZQCmd::AddCorrelations, "Add &Correlations"),
         M::Command(ZQCmd::Paste, "&Paste\tCtrl+V"), M::Separator(), M::Command(ZQCmd::HelpIndex, "&Help\tF1")})};
  // AddItem stands before AddCorrelations, and ZQRebuildInsertMenu keeps that order, so the Insert
  // menu shows "&Add Message" first and "Add &Correlations" second.
  if (resourceId == 218)
    return {M::Popup("Custom Messages",
                     {M::Command(ZQCmd::AddItem, "&Add Message"), M::Command(ZQCmd::ModifyItem, "&Modify\tEnter"),
                      M::Command(ZQCmd::DeleteItem, "&Delete Message\tDel"), M::Separator(),
                      M::Command(ZQCmd::AddCorrelations, "Add &Correlations"), M::Separator(),
                      M::Command(ZQCmd::Copy, "Copy\tCtrl+C"), M::Command(ZQCmd::Paste, "&Paste\tCtrl+V"),
                      M::Command(ZQCmd::PasteSpecial, "Paste Special...\tCtrl+Shft+V"), M::Separator(),
                      M::Command(ZQCmd::HelpIndex, "&Help\tF1")})};
  // By now the id is 232, 233 or 493, as ZQLoadMenu sends no others here. The last choice is a
  // plain fallback, so a new id added to that switch would get the Output Zone title unless it is
  // handled here too.
  const char* title = resourceId == 232 ? "Bypass Groups" : resourceId == 233 ? "Hazard Zones" : "Output Zone";
  const char* noun = resourceId == 232 ? "Group" : "Zone";
  // A std::string is needed because two C strings can't be joined with +. For 233 the noun is
  // "Zone", and the delete text becomes "&Delete Zone" followed by a tab and "Del".
  const std::string n(noun);
  // Copy and Paste start grayed here, unlike in the two lists above.
  return {M::Popup(title,
                   {M::Command(ZQCmd::AddItem, "&Add " + n), M::Command(ZQCmd::ModifyItem, "&Modify " + n + "\tEnter"),
                    M::Command(ZQCmd::DeleteItem, "&Delete " + n + "\tDel"), M::Separator(),
                    M::Command(ZQCmd::AddCorrelations, "Add &Correlations"), M::Separator(),
                    M::Command(ZQCmd::Copy, "Copy\tCtrl+C", true), M::Command(ZQCmd::Paste, "&Paste\tCtrl+V", true),
                    M::Separator(), M::Command(ZQCmd::HelpIndex, "&Help\tF1")})};
}

// The context menus of the loop lists: circuit adder loops (182) and
// addressable loops (217).
std::vector<ZQMenuItem> LoopListMenu(int resourceId) {
  if (resourceId == 182)
    return {M::Popup("Device Conv Loop",
                     {M::Command(ZQCmd::AddItem, "&Add Ckt Adder"), M::Command(ZQCmd::ModifyItem, "&Modify Circuit\tEnter"),
                      M::Command(ZQCmd::DeleteItem, "&Delete Ckt Adder\tDel"), M::Separator(),
                      M::Command(ZQCmd::AddCorrelations, "Add &Correlations"), M::Separator(),
                      M::Command(ZQCmd::Copy, "&Copy\tCtrl+C"), M::Command(ZQCmd::Paste, "&Paste\tCtrl+V"),
                      M::Command(ZQCmd::PasteSpecial, "Paste &Special..."), M::Separator(),
                      M::Command(ZQCmd::HelpIndex, "&Help\tF1")})};
  // Reached for 217, the one other id that ZQLoadMenu passes in. The Quick Update commands sit one
  // level deeper than the rest: FindItem would reach such nested items in a bar, while
  // SetMenuItemText looks at a popup's direct items and would not.
  return {M::Popup("Device Addressable Loop",
                   {M::Command(ZQCmd::AddItem, "&Add Device"), M::Command(ZQCmd::ModifyItem, "&Modify Device\tEnter"),
                    M::Command(ZQCmd::DeleteItem, "&Delete Device\tDel"), M::Separator(),
                    M::Command(ZQCmd::AddCorrelations, "Add &Correlations"), M::Separator(),
                    M::Command(ZQCmd::Copy, "&Copy\tCtrl+C"), M::Command(ZQCmd::Paste, "&Paste\tCtrl+V"),
                    M::Command(ZQCmd::PasteSpecial, "Paste &Special..."), M::Separator(),
                    M::Popup("Quick Update...", {M::Command(ZQCmd::UpdateTags, "&Update Tags ..."),
                                                 M::Command(ZQCmd::UpdateCorrelations, "&Update Correlations..."),
                                                 M::Command(ZQCmd::UpdateProcessTypes, "&Update Process Types...")}),
                    M::Separator(), M::Command(ZQCmd::HelpIndex, "&Help\tF1")})};
}

// The context menu of the job details form of product types 1 to 6 (492).
std::vector<ZQMenuItem> JobDetailsMenu() {
  // Quick Update stays a nested popup even with one command, in the same form as in the
  // correlation and addressable loop menus.
  return {M::Popup("Default Pop-up",
                   {M::Command(ZQCmd::Copy, "Copy\tCtrl+C"), M::Command(ZQCmd::Paste, "&Paste\tCtrl+V"),
                    M::Command(ZQCmd::PasteSpecial, "Paste Special...\tCtrl+Shft+V"), M::Separator(),
                    M::Popup("Quick Update...", {M::Command(ZQCmd::UpdateOptions, "&Update Options...")}),
                    M::Separator(), M::Command(ZQCmd::HelpIndex, "&Help\tF1")})};
}

// The context menus of the annunciator lists: LED annunciators (214) and the
// remote annunciators of the larger panels (245).
std::vector<ZQMenuItem> AnnunciatorMenu(int resourceId) {
  // Any id other than 214 gets the texts of the second variant; ZQLoadMenu sends 214 and 245. The
  // variants differ in the title and the Modify text, while the command ids and their order are
  // shared.
  const bool led = resourceId == 214;
  return {M::Popup(led ? "LED Annunciator" : "KRD-900 Series Annunciators",
                   {M::Command(ZQCmd::AddItem, "&Add Annunciator"),
                    M::Command(ZQCmd::ModifyItem, led ? "&Modify\tEnter" : "&Modify Annunciator\tEnter"),
                    M::Command(ZQCmd::DeleteItem, "&Delete Annunciator\tDel"), M::Separator(),
                    M::Command(ZQCmd::HelpIndex, "&Help\tF1")})};
}

// The context menu of the display adder list (216).
std::vector<ZQMenuItem> DisplayAdderMenu() {
  // Both add commands are present, so a rebuilt Insert menu gets "&Add Display Item" and then "Add
  // &Correlations" after its separator.
  return {M::Popup("Display Adder",
                   {M::Command(ZQCmd::AddItem, "&Add Display Item"),
                    M::Command(ZQCmd::ModifyItem, "&Modify Item\tEnter"),
                    M::Command(ZQCmd::DeleteItem, "&Delete Item\tDel"), M::Separator(),
                    M::Command(ZQCmd::AddCorrelations, "Add &Correlations"),
                    M::Command(ZQCmd::ViewLinkedItems, "&View Linked Items"), M::Separator(),
                    M::Command(ZQCmd::Copy, "&Copy\tCtrl+C"), M::Command(ZQCmd::Paste, "&Paste\tCtrl+V"),
                    M::Command(ZQCmd::PasteSpecial, "Paste &Special..."), M::Separator(),
                    M::Command(ZQCmd::HelpIndex, "&Help\tF1")})};
}

// Searches depth first in menu order: an item is tested before its own children, and these before
// the next item. When an id occurs twice, the first in that order wins. The pointer leads into the
// caller's tree and is good only while that tree is unchanged.
const ZQMenuItem* FindIn(const std::vector<ZQMenuItem>& items, int id) {
  for (const ZQMenuItem& item : items) {
    // Separators and popups all have id 0, so a search for 0 must find nothing rather than the
    // first of them.
    if (item.id == id && id != 0) return &item;
    // Commands and separators have an empty list, which ends the recursion.
    if (const ZQMenuItem* found = FindIn(item.items, id)) return found;
  }
  return nullptr;
}

}  // namespace

std::vector<ZQMenuItem> ZQLoadMenu(int resourceId) {
  switch (resourceId) {
    case ZQMenuRes::MainFrame: return MainMenu();
    case ZQMenuRes::Tools: return ToolsMenu();
    case ZQMenuRes::PanelNormal: return PanelMenu(false);
    case ZQMenuRes::PanelModify: return PanelMenu(true);
    case ZQMenuRes::DefaultPopup: return DefaultPopupMenu();
    case ZQMenuRes::Correlations: return CorrelationsMenu();
    // The grouped cases hand the id on because one builder makes several menus and picks texts by
    // it. Adding an id means checking that builder's fallback as well.
    case 215:
    case 218:
    case 232:
    case 233:
    case 493: return PartListMenu(resourceId);
    case 182:
    case 217: return LoopListMenu(resourceId);
    case 216: return DisplayAdderMenu();
    case 492: return JobDetailsMenu();
    case 214:
    case 245: return AnnunciatorMenu(resourceId);
    // An empty list is the sign of an unknown resource; InsertMenu turns it into false.
    default: return {};
  }
}

const ZQMenuItem* CZQMenuBarModel::GetMenu(int position) const {
  // The range is tested while the position is still signed: cast first, -1 would become a huge
  // index.
  if (position < 0 || position >= GetMenuCount()) return nullptr;
  return &m_menus[static_cast<size_t>(position)];
}

// Lets the caller change a popup in place, for example to hand it to ZQRebuildInsertMenu.
// Inserting or deleting a top-level menu can move the elements, so fetch the pointer again
// afterwards.
ZQMenuItem* CZQMenuBarModel::GetMenu(int position) {
  if (position < 0 || position >= GetMenuCount()) return nullptr;
  return &m_menus[static_cast<size_t>(position)];
}

// The "&" counts in the comparison: "Job" is found in "&Job", but a title with the mark inside the
// word is not matched by the plain word.
int CZQMenuBarModel::FindMenu(const std::string& text) const {
  for (size_t i = 0; i < m_menus.size(); ++i)
    if (m_menus[i].text.find(text) != std::string::npos) return static_cast<int>(i);
  return -1;
}

bool CZQMenuBarModel::InsertMenu(int resourceId, int position) {
  const std::vector<ZQMenuItem> menu = ZQLoadMenu(resourceId);
  // This test must come before front(), which is undefined on an empty vector.
  if (menu.empty()) return false;
  // Later popups of the resource are dropped: loading the main frame's menu this way would insert
  // File alone.
  return InsertPopup(menu.front(), position);
}

bool CZQMenuBarModel::InsertPopup(const ZQMenuItem& popup, int position) {
  if (position < 0) return false;
  // With six menus, position 9 becomes 6 and the popup is appended. Negative positions were
  // refused above, because the cast would turn them into large numbers and append those too.
  const size_t at = std::min(static_cast<size_t>(position), m_menus.size());
  m_menus.insert(m_menus.begin() + static_cast<std::ptrdiff_t>(at), popup);
  return true;
}

bool CZQMenuBarModel::DeleteMenu(int position) {
  if (position < 0 || position >= GetMenuCount()) return false;
  m_menus.erase(m_menus.begin() + position);
  return true;
}

bool CZQMenuBarModel::SetMenuItemText(const std::string& menuText, int id, const std::string& text) {
  // Only the first menu that matches is searched; if the id is not in it, the result is false even
  // when a later menu has it.
  const int pos = FindMenu(menuText);
  if (pos < 0) return false;
  for (ZQMenuItem& item : m_menus[static_cast<size_t>(pos)].items) {
    if (item.id == id) {
      // The text replaces the old one whole, so the caller must supply the "&" and the tab with
      // the accelerator again if they are to stay.
      item.text = text;
      return true;
    }
  }
  return false;
}

const ZQMenuItem* CZQMenuBarModel::FindItem(int id) const { return FindIn(m_menus, id); }

std::vector<std::string> CZQMenuBarModel::GetLabels() const {
  std::vector<std::string> labels;
  for (const ZQMenuItem& menu : m_menus) labels.push_back(ZQStripMenuText(menu.text));
  return labels;
}

std::string ZQStripMenuText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The accelerator begins at the first tab, so nothing after it matters: "&Print..." with a tab
    // and "Ctrl+P" gives "Print...".
    if (text[i] == '\t') break;
    if (text[i] == '&') {
      // Of a pair, one "&" is written and the extra step skips the second, which would otherwise
      // be read as a mnemonic mark: "A&&B" gives "A&B". A single "&", also at the very end, is
      // dropped.
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The context items must not be the Insert menu's own list, since that list is cut and grown while
// they are read.
void ZQRebuildInsertMenu(ZQMenuItem& insertMenu, const std::vector<ZQMenuItem>& contextItems) {
  auto& items = insertMenu.items;
  auto sep = std::find_if(items.begin(), items.end(), [](const ZQMenuItem& m) { return m.IsSeparator(); });
  // Removes what the previous rebuild added, so repeated calls don't pile up items. If that
  // rebuild added nothing there is no separator, sep is the end and nothing is erased.
  items.erase(sep, items.end());
  bool first = true;
  for (const ZQMenuItem& item : contextItems) {
    if (item.id != ZQCmd::AddItem && item.id != ZQCmd::AddCorrelations) continue;
    // The separator waits for the first matching item, so a context menu without one leaves no
    // stray line at the end. It also marks where the next rebuild cuts.
    if (first) items.push_back(ZQMenuItem::Separator());
    first = false;
    // Builds a new command from id and text, so a grayed state in the context menu is not carried
    // over.
    items.push_back(ZQMenuItem::Command(item.id, item.text));
  }
}
