// Copies against changes: a copy (of a tree item, of rows of a list, of
// correlations in the pane below a list), then a change of the job between
// the copy and the paste (a delete that renumbers, a move, an insert, a type
// change, another version, Compact, or none), then Paste or Paste Special
// onto an item that offers it (all in a new version of a version loaded on
// the panel, which takes no edit). Each of the three is a step of its own kind,
// run with the arguments the step holds under its prefix ("copy.",
// "change.", "paste."). The rows the paste adds name items that were copied,
// by what names them for the user (tag, device, label, assignment; a
// correlation's node, loop and address, tag, item), or the paste adds
// nothing (it is refused with a message).
#include <rapidcheck.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomTables.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQJobFixture.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"

namespace {

using Item = CZQRandomUser::Item;
// A row by the texts that name its item, by column header.
using Names = std::map<std::string, std::string>;

// The columns that name an item for the user, and that a copy carries.
const char* const kNaming[] = {"Tag", "Tag (Line1)", "Tag (Line2)", "Device", "Zone Label", "Assignment"};

// The columns of the correlations pane's pages that name a correlated item
// (numbers a delete renumbers do not: the circuit, the index).
const char* const kPaneNaming[] = {"Node", "Lp", "Addr", "Tag", "Item", "Adder", "Device"};

template <size_t N>
Names NamesOf(const CZQListModel& m, int row, const char* const (&naming)[N]) {
  Names names;
  for (int c = 0; c < m.GetColumnCount(); ++c) {
    const std::string header = m.GetHeaderText(c);
    for (const char* n : naming)
      if (header == n) names[header] = m.GetText(row, c);
  }
  return names;
}

Names NamesOf(const CZQListModel& m, int row) { return NamesOf(m, row, kNaming); }

// The rows of every page of the correlations pane by page and key (each
// page is shown in turn, as its rows are read when it is shown).
std::map<std::string, Names> PaneRows(CZQRandomUser& u) {
  std::map<std::string, Names> rows;
  CZQVwCorrs* pane = u.Lower();
  if (!pane) return rows;
  for (int i = 0; i < pane->GetPageCount(); ++i) {
    ZQRunCommand([&] { pane->ActivatePageAt(i); });
    CZQPgBase* page = pane->GetPage(i);
    if (!page) continue;
    const CZQListModel& m = page->List().Model();
    const std::string caption = ZQLoadString(static_cast<int>(page->GetCaptionId()));
    for (int r = 0; r < m.GetRowCount(); ++r)
      rows[caption + "\t" + std::to_string(m.GetRow(r).data)] = NamesOf(m, r, kPaneNaming);
  }
  return rows;
}

// The target item's rows `keys` selected again, for its pane.
void SelectKeys(CZQRandomUser& u, const std::vector<uint32_t>& keys) {
  CZQVwBaseList* list = u.UpperList();
  if (!list) return;
  std::vector<int> rows;
  for (uint32_t key : keys)
    if (const int row = list->List().FindItemData(key); row >= 0) rows.push_back(row);
  ZQRunCommand([&] { u.SelectRows(rows); });
}

// The rows of the shown list by key.
std::map<uint32_t, Names> ShownRows(CZQRandomUser& u) {
  std::map<uint32_t, Names> rows;
  if (CZQVwBaseList* list = u.UpperList())
    for (int r = 0; r < list->List().GetRowCount(); ++r) rows[list->List().GetRow(r).data] = NamesOf(list->List(), r);
  return rows;
}

// Whether a pasted row is one of the copied: its naming texts equal those of
// a copied row wherever both lists have the column. A row that shares no
// naming column with them names nothing to compare.
bool NamesACopied(const Names& row, const std::vector<Names>& copied) {
  bool shared = false;
  for (const Names& c : copied) {
    bool same = true, any = false;
    for (const auto& [header, text] : row) {
      const auto found = c.find(header);
      if (found == c.end()) continue;
      any = true;
      same = same && found->second == text;
    }
    if (any && same) return true;
    shared = shared || any;
  }
  return !shared;
}

std::string Text(const Names& names) {
  std::string text;
  for (const auto& [header, value] : names) text += (text.empty() ? "" : ", ") + header + "=\"" + value + "\"";
  return text;
}

// Whether a row of a list is a point of a device one of whose rows is
// selected: the points of a device travel with it, and the list shows them
// at the device's address with their point after a dot ("22.1" ... "22.8").
bool OfACopiedDevice(const CZQListModel& m, int row) {
  int column = -1;
  for (int c = 0; c < m.GetColumnCount(); ++c)
    if (m.GetHeaderText(c) == "Addr") column = c;
  if (column < 0) return false;
  const auto device = [&](int r) {
    const std::string text = m.GetText(r, column);
    const size_t dot = text.find('.');
    return dot == std::string::npos ? std::string() : text.substr(0, dot);
  };
  const std::string mine = device(row);
  if (mine.empty()) return false;
  for (int r = 0; r < m.GetRowCount(); ++r)
    if (m.GetRow(r).selected && device(r) == mine) return true;
  return false;
}

// A copied circuit: its loop, its side and its number when copied.
struct SCopiedCircuit {
  uint32_t loop = 0;
  bool output = false;
  uint32_t cktNo = 0;
};

// The circuits of a copy of loop rows: the selected rows' keys of the shown
// list (all its rows for a tree copy), when it lists circuits.
std::vector<SCopiedCircuit> CopiedListCircuits(CZQRandomUser& u, bool all) {
  std::vector<SCopiedCircuit> circuits;
  CZQVwBaseList* list = u.UpperList();
  if (!list || list->GetCopyFormat() != ZQ_CF_LOOP_CIRCUITS) return circuits;
  for (int r = 0; r < list->List().GetRowCount(); ++r)
    if (all || list->List().GetRow(r).selected) {
      const SZQLoopItem item = ZQDecodeLoopItem(list->List().GetRow(r).data);
      circuits.push_back({item.loop, item.output, item.cktNo});
    }
  return circuits;
}

// The circuits of a copy of pane rows: each row's circuit number (its key's
// number), on the loop its "Lp" column shows, of each side that has a
// circuit of that number and of the row's tag on that loop.
std::vector<SCopiedCircuit> CopiedPaneCircuits(CZQRandomUser& u, const CZQListModel& m) {
  std::vector<SCopiedCircuit> circuits;
  if (!u.doc.IsJobOpen()) return circuits;
  int loopColumn = -1, tagColumn = -1;
  for (int c = 0; c < m.GetColumnCount(); ++c) {
    if (m.GetHeaderText(c) == "Lp") loopColumn = c;
    if (m.GetHeaderText(c) == "Tag") tagColumn = c;
  }
  if (loopColumn < 0) return circuits;
  for (int r = 0; r < m.GetRowCount(); ++r) {
    if (!m.GetRow(r).selected) continue;
    const uint32_t cktNo = ZQRowNumber(m.GetRow(r).data);
    const uint32_t loop = static_cast<uint32_t>(std::atoi(m.GetText(r, loopColumn).c_str()));
    std::string tag;
    if (tagColumn >= 0)
      for (const char c : m.GetText(r, tagColumn)) tag += c == '\'' ? std::string("''") : std::string(1, c);
    for (const bool output : {false, true}) {
      const std::string sql =
          ZQFormat("SELECT COUNT(*) FROM %s WHERE JobID = %d AND VersionNo = %d AND CktNo = %u AND LoopNo = %u",
                   output ? "OutputCircuits" : "InputCircuits", u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo(), cktNo,
                   loop) +
          (tagColumn >= 0 ? " AND Tag = '" + tag + "'" : std::string());
      if (u.copy.Count(sql) > 0) circuits.push_back({loop, output, cktNo});
    }
  }
  return circuits;
}

// A row of a list as the user tells it apart: a loop circuit by its side,
// loop and address (its key's circuit number changes when an earlier
// circuit goes), any other row by its key.
std::string RowIdentity(const CZQVwBaseList& list, uint32_t key) {
  if (list.GetCopyFormat() != ZQ_CF_LOOP_CIRCUITS) return std::to_string(key);
  const SZQLoopItem item = ZQDecodeLoopItem(key);
  return std::string(item.output ? "o" : "i") + "|" + std::to_string(item.loop) + "|" + std::to_string(item.address);
}

// The naming texts of the copied rows as the item's list shows them now.
std::vector<Names> CopiedRowsNow(CZQRandomUser& u, const std::string& path, const std::set<std::string>& rows) {
  std::vector<Names> now;
  const Item item = u.FindPath(path);
  if (!item) return now;
  ZQRunCommand([&] { u.Select(item); });
  if (CZQVwBaseList* list = u.UpperList())
    for (int r = 0; r < list->List().GetRowCount(); ++r)
      if (rows.count(RowIdentity(*list, list->List().GetRow(r).data))) now.push_back(NamesOf(list->List(), r));
  return now;
}

// Aims a list delete (the change's "item" and "rows") at a circuit whose
// delete renumbers a copied one: a circuit of the copied circuit's side
// and loop numbered at or below it (the copied circuit itself among them),
// in the list of that loop. False when the open version has none.
bool AimRenumberingDelete(CZQRandomUser& u, SZQStep& change, const std::vector<SCopiedCircuit>& copied) {
  if (copied.empty() || !change.IsOpen("aim")) return false;
  const SCopiedCircuit& target = copied[change.OpenIndex("aim") % copied.size()];
  for (Item item : u.Items()) {
    auto* loop = dynamic_cast<CZQNodeLoop*>(u.NodeOf(item));
    if (!loop || loop->GetLoopNo() != target.loop) continue;
    ZQRunCommand([&] { u.Select(item); });
    CZQVwBaseList* list = u.UpperList();
    if (!list || list->GetCopyFormat() != ZQ_CF_LOOP_CIRCUITS) return false;
    std::vector<int> rows;
    for (int r = 0; r < list->List().GetRowCount(); ++r) {
      const SZQLoopItem c = ZQDecodeLoopItem(list->List().GetRow(r).data);
      if (c.output == target.output && c.cktNo <= target.cktNo) rows.push_back(r);
    }
    if (rows.empty()) return false;
    change.Set("item", u.PathOf(item));
    change.Set("sort", "none");
    change.Set("rows", std::to_string(rows[change.OpenIndex("aim") / copied.size() % rows.size()]));
    change.Set("aim", std::string(target.output ? "output " : "input ") + std::to_string(target.cktNo));
    return true;
  }
  return false;
}

}  // namespace

void ZQAddCopiesSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"copy-change-paste", 18,
                   [](SZQStep& s) {
                     const std::string kind = *rc::gen::weightedElement<std::string>(
                         {{25, "tree-copy"}, {40, "list-copy"}, {35, "pane-copy"}});
                     ZQDrawNewVersionIfLocked(s);
                     ZQDrawStepPart(s, "copy", kind);
                     // The user copies something: rows of the list, an item the
                     // tree lets copy, correlations of the pane.
                     if (kind == "tree-copy") s.Set("copy.pick", "enabled");
                     if (s.Get("copy.rows") == "none") s.Set("copy.rows", ZQDraw::Open());
                     if (s.Get("copy.corrs") == "none") s.Set("copy.corrs", ZQDraw::Open());
                     ZQDrawStepPart(s, "change",
                              *rc::gen::weightedElement<std::string>({{2, "none"},
                                                                      {6, "list-delete"},
                                                                      {2, "tree-delete"},
                                                                      {2, "tree-drop"},
                                                                      {2, "list-add"},
                                                                      {2, "cell"},
                                                                      {1, "new-version"},
                                                                      {1, "compact"}}));
                     // Most changes are made where the copy was taken; most
                     // deletes renumber what was copied.
                     s.Set("change.there", ZQDraw::Chance(70) ? "1" : "0");
                     if (s.Get("change") == "list-delete") s.Set("change.aim", ZQDraw::Chance(60) ? ZQDraw::Open() : "none");
                     // An item of the tree is pasted in the tree; correlations
                     // onto rows of a list (Paste Special takes none).
                     ZQDrawStepPart(s, "paste",
                                    kind == "tree-copy" || (kind == "list-copy" && ZQDraw::Chance(40)) ? "tree-paste"
                                                                                                       : "list-paste");
                     // The paste takes what this step copied, or nothing.
                     ZQNoCopyFirst(s, "paste.");
                     s.Set("paste.pick", "enabled");
                     if (kind == "pane-copy") {
                       s.Set("paste.special", "0");
                       // Most correlations are pasted onto other rows of the list
                       // they were copied in.
                       s.Set("paste.pick", "any");
                       s.Set("paste.there", ZQDraw::Chance(70) ? "1" : "0");
                       s.Set("paste.sort", "none");
                       if (s.Get("paste.rows") == "none") s.Set("paste.rows", ZQDraw::Open());
                     }
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // A version loaded on the panel takes no change or paste.
                     SZQStepOutcome made;
                     ZQNewVersionIfLocked(u, s, made);
                     // The copy, with what it copied.
                     SZQStep copy = ZQStepPart(s, "copy");
                     SZQStepOutcome copied;
                     std::vector<Names> names;
                     std::set<std::string> copiedRows;  // of a list copy, by what names them for the user
                     std::vector<SCopiedCircuit> circuits;
                     ZQRunStepPart(u, s, "copy", copy, copied);
                     out.ran = made.ran;
                     out.ranWhatWasDrawn = false;
                     if (!copied.ran) return;
                     out.ran = true;
                     const bool pane = copy.verb == "pane-copy";
                     if (pane) {
                       // The selected rows of the page copied from.
                       CZQVwCorrs* corrs = u.Lower();
                       CZQPgBase* page = corrs ? corrs->GetActiveCorrPage() : nullptr;
                       if (page) {
                         const CZQListModel& m = page->List().Model();
                         for (int r = 0; r < m.GetRowCount(); ++r)
                           if (m.GetRow(r).selected) names.push_back(NamesOf(m, r, kPaneNaming));
                         circuits = CopiedPaneCircuits(u, m);
                       }
                     } else if (CZQVwBaseList* list = u.UpperList()) {
                       const CZQListModel& m = list->List();
                       for (int r = 0; r < m.GetRowCount(); ++r)
                         if (copy.verb == "tree-copy" || m.GetRow(r).selected || OfACopiedDevice(m, r)) {
                           names.push_back(NamesOf(m, r));
                           copiedRows.insert(RowIdentity(*list, m.GetRow(r).data));
                         }
                       circuits = CopiedListCircuits(u, copy.verb == "tree-copy");
                     }
                     // The change.
                     SZQStep change = ZQStepPart(s, "change");
                     if (change.verb != "none") {
                       // A delete aimed at the copied circuits' numbers names its
                       // own item and rows.
                       if (change.IsOpen("aim") && !AimRenumberingDelete(u, change, circuits)) change.Set("aim", "none");
                       const bool aimed = change.Has("aim") && change.Get("aim") != "none";
                       if (!aimed && s.Get("change.there") == "1" && change.Has("item")) change.Set("item", copy.Get("item"));
                       SZQStepOutcome changed;
                       ZQRunStepPart(u, s, "change", change, changed);
                       // The clipboard holds keys that name rows, and the paste
                       // reads the rows as they stand: a cell edited in a copied
                       // item (a tag, a device) is pasted as edited.
                       if (change.verb == "cell" && changed.ran && !copiedRows.empty())
                         for (const Names& row : CopiedRowsNow(u, copy.Get("item"), copiedRows)) names.push_back(row);
                     }
                     // The paste, onto an item that offers it (correlations: onto
                     // rows of an item's list, whose pane takes them).
                     SZQStep paste = ZQStepPart(s, "paste");
                     // The paste the part runs, enabled as the menus show it.
                     const bool special = paste.Get("special") == "1";
                     const int pasteId = special ? ZQCmd::PasteSpecial : ZQCmd::Paste;
                     std::map<Item, bool> enabled;
                     const auto enables = [&](Item i) {
                       if (const auto known = enabled.find(i); known != enabled.end()) return known->second;
                       CZQNodeBase* node = u.NodeOf(i);
                       bool on = false;
                       if (node && paste.verb == "tree-paste") {
                         u.Focus(CZQRandomUser::EPane::Tree);
                         on = u.WouldBeEnabled(i, [&] { return u.IsEnabled(pasteId); });
                       } else if (node) {
                         on = special ? node->IsPasteSpecialEnabled() : node->IsPasteEnabled();
                       }
                       return enabled[i] = on;
                     };
                     if (pane && paste.Get("there") == "1" && paste.IsOpen("item"))
                       if (Item there = u.FindPath(copy.Get("item")); there && enables(there)) paste.Set("item", copy.Get("item"));
                     Item target = u.PickItemPreferring(
                         paste, "item",
                         [&](Item i) {
                           CZQNodeBase* node = u.NodeOf(i);
                           const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
                           if (!node) return false;
                           if (paste.verb == "tree-paste") return node->IsPasteEnabled() || enables(i);
                           return row && row->shape != EZQViewShape::Form;
                         },
                         enables);
                     if (!target) {
                       s.Set("paste.item", "none");
                       s.note += "; paste: no item offers it";
                       return;
                     }
                     const std::set<std::string> itemsBefore = [&] {
                       std::set<std::string> paths;
                       for (Item i : u.Items()) paths.insert(u.PathOf(i));
                       return paths;
                     }();
                     const std::string targetPath = paste.Get("item");
                     ZQRunCommand([&] { u.Select(target); });
                     const std::map<uint32_t, Names> rowsBefore = ShownRows(u);
                     // Correlations go to the rows the paste selects: their pane
                     // before, with the rows chosen now.
                     std::vector<uint32_t> targetKeys;
                     std::map<std::string, Names> paneBefore;
                     if (pane && u.UpperList()) {
                       for (int r : u.PickRows(paste, "rows")) targetKeys.push_back(u.UpperList()->List().GetRow(r).data);
                       SelectKeys(u, targetKeys);
                       paneBefore = PaneRows(u);
                     }
                     // The rows before the paste: a paste that wrote nothing added
                     // nothing, whatever the tree now names otherwise (another
                     // program gave a loop controller another node number, and the
                     // items under it read anew).
                     CZQSqliteDb watch(u.copy.JobDbPath(), true);
                     const CZQDbTables rowsBeforePaste(watch);
                     SZQStepOutcome pasted;
                     ZQRunStepPart(u, s, "paste", paste, pasted);
                     // The paste is what the step is drawn for: it counts as run
                     // when the paste ran.
                     out.expectChange = pasted.expectChange;
                     out.ranWhatWasDrawn = pasted.ran;
                     if (!pasted.ran || names.empty()) return;
                     if (rowsBeforePaste.Diff(CZQDbTables(watch, &rowsBeforePaste)).empty()) return;
                     // What the paste added: rows of the target's list, and new
                     // items of the tree with their lists.
                     std::vector<Names> added;
                     if (Item at = u.FindPath(targetPath)) {
                       ZQRunCommand([&] { u.Select(at); });
                       if (pane) {
                         // The correlations the paste added to the rows it was made on.
                         SelectKeys(u, targetKeys);
                         for (const auto& [key, row] : PaneRows(u))
                           if (!paneBefore.count(key)) added.push_back(row);
                       } else {
                         for (const auto& [key, row] : ShownRows(u))
                           if (!rowsBefore.count(key)) added.push_back(row);
                       }
                     }
                     for (Item i : u.Items()) {
                       if (pane || itemsBefore.count(u.PathOf(i))) continue;
                       CZQNodeBase* node = u.NodeOf(i);
                       if (!node || !ZQFindNodeView(*node)) continue;
                       ZQRunCommand([&] { u.Select(i); });
                       for (const auto& [key, row] : ShownRows(u)) added.push_back(row);
                     }
                     for (const Names& row : added)
                       if (!NamesACopied(row, names)) {
                         std::string copiedText;
                         for (const Names& c : names) copiedText += "\n  copied: " + Text(c);
                         out.found.push_back({"paste-names", copy.verb + ", " + change.verb + ", " + paste.verb,
                                              "pasted " + Text(row) + ", which names no item copied" + copiedText});
                         break;
                       }
                   }});
}
