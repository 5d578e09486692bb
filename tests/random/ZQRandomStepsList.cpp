// The steps of the right-hand panes: rows of the shown list selected, then
// Delete, Copy, Paste and Paste Special, Add (Add Devices, Add circuit
// adders, Add Annunciators, Add Messages) with its dialog, an edit in place
// of a cell (an entry of its drop-down or a typed value), rows dragged onto
// the tree or within a display adder's list, Add Correlations with its
// dialog, Delete and Copy of correlations in the pane below the list, and a
// field of a form changed and left.
#include <rapidcheck.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "platform/ui/ZQCellEdit.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "tests/random/ZQRandomForms.h"
#include "tests/random/ZQRandomListParts.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomStores.h"
#include "tests/random/ZQRandomUser.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/ZQVwSettingsForm.h"

void ZQDrawPasteSpecial(SZQStep& s);
void ZQSetPasteSpecial(CZQRandomUser& u, const SZQStep& s);

namespace {

using Item = CZQRandomUser::Item;

bool ShowsList(CZQRandomUser& u, Item item) {
  CZQNodeBase* node = u.NodeOf(item);
  const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
  return row && row->shape != EZQViewShape::Form;
}

bool ShowsForm(CZQRandomUser& u, Item item) {
  CZQNodeBase* node = u.NodeOf(item);
  const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
  return row && row->shape == EZQViewShape::Form;
}

// The step's column ("column") among those the user sees (by their header
// texts); -1 when there is none.
// A column not chosen yet is one that `prefer` takes where there is one.
int PickColumn(const CZQVwBaseList& list, SZQStep& s, const std::string& key,
               const std::function<bool(int)>& prefer = nullptr) {
  std::vector<std::string> headers;
  std::vector<int> ids;
  for (int pass = prefer && s.IsOpen(key) ? 0 : 1; pass < 2 && ids.empty(); ++pass)
    for (int c = 0; c < list.List().GetColumnCount(); ++c)
      if (list.List().GetWidth(c) > 4 && (pass == 1 || prefer(c))) {
        headers.push_back(list.List().GetHeaderText(c));
        ids.push_back(c);
      }
  const int at = ZQPickEntry(s, key, headers);
  return at < 0 ? -1 : ids[static_cast<size_t>(at)];
}

// Whether the open version takes an edit without a word: a cell asked
// whether it takes one asks nothing then, and can be asked for each column.
bool EditsQuietly(CZQRandomUser& u) {
  return u.doc.IsJobOpen() && !u.doc.IsLocked() && !u.doc.IsWriteProtected() && !CZQVwBaseList::IsDiffMode();
}

// What a step looks for where its choices are not made yet: an item and
// rows its command has something to work on. A choice made stays as it is.
struct SPrefer {
  std::function<bool(Item)> item;
  // An item whose list shows no row is passed over (a few of them).
  bool rows = false;
  // Rows are tried from the drawn one on, at most `scan` of them (a try
  // may select the row).
  std::function<bool(int)> row;
  int scan = 24;
};

// Makes the step's open rows ("#a,#b") rows that `prefer` takes, each
// another row: each the first from the drawn one on that it takes and that
// is not chosen yet, else the drawn one.
void PreferRows(CZQRandomUser& u, SZQStep& s, const std::string& key, const SPrefer& prefer) {
  CZQVwBaseList* list = u.UpperList();
  const int count = list ? list->List().GetRowCount() : 0;
  const std::string value = s.Get(key, "none");
  if (count == 0 || value.find('#') == std::string::npos) return;
  std::vector<int> chosen;
  const auto takes = [&](int row) {
    return std::find(chosen.begin(), chosen.end(), row) == chosen.end() && (!prefer.row || prefer.row(row));
  };
  std::string resolved;
  size_t start = 0;
  while (start <= value.size()) {
    const size_t comma = value.find(',', start);
    std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!part.empty() && part[0] == '#') {
      const int drawn = static_cast<int>(std::strtoul(part.c_str() + 1, nullptr, 10) % static_cast<unsigned>(count));
      int row = drawn;
      for (int k = 0; k < std::min(count, prefer.scan); ++k)
        if (takes((drawn + k) % count)) {
          row = (drawn + k) % count;
          break;
        }
      chosen.push_back(row);
      part = std::to_string(row);
    }
    resolved += (resolved.empty() ? "" : ",") + part;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  s.Set(key, resolved);
}

// Selects the step's tree item (one that shows a list) and its rows, with
// the focus on the list; the list, or null when there is none.
CZQVwBaseList* ShowRows(CZQRandomUser& u, SZQStep& s, std::vector<int>* picked = nullptr, const SPrefer& prefer = {}) {
  const auto showsList = [&](Item i) { return ShowsList(u, i); };
  const bool open = s.IsOpen("item");
  const unsigned drawn = open ? s.OpenIndex("item") : 0;
  CZQVwBaseList* list = nullptr;
  for (unsigned k = 0;; ++k) {
    Item item = prefer.item ? u.PickItemPreferring(s, "item", showsList, prefer.item) : u.PickItem(s, "item", showsList);
    if (!item) return nullptr;
    ZQRunCommand([&] { u.Select(item); });
    list = u.UpperList();
    if (!open || !prefer.rows || k == 5 || (list && list->List().GetRowCount() > 0)) break;
    s.Set("item", "#" + std::to_string(drawn + k + 1));
  }
  if (!list) return nullptr;
  u.Focus(CZQRandomUser::EPane::Upper);
  // A click on a column's header sorts the rows by it first.
  if (s.Has("sort") && s.Get("sort") != "none")
    if (const int column = PickColumn(*list, s, "sort"); column >= 0)
      ZQRunCommand([&] { list->List().OnColumnClick(column, CZQVwBaseList::IsDiffMode()); });
  PreferRows(u, s, "rows", prefer);
  const std::vector<int> rows = u.PickRows(s, "rows");
  ZQRunCommand([&] { u.SelectRows(rows); });
  s.note = u.RowNames(rows);
  if (picked) *picked = rows;
  return u.UpperList();
}

// The lists whose rows can be copied and dragged: those whose items take a
// paste of rows of their own kind (loops, display adders, messages).
bool CopiesRows(CZQRandomUser& u, Item item) {
  CZQNodeBase* node = u.NodeOf(item);
  return node && (node->GetPasteFormats() & ~static_cast<uint32_t>(ZQ_CF_CORRELATIONS)) != 0;
}

// A row whose selection shows correlations in the pane below the list, of
// an item whose list has that pane.
SPrefer RowsWithCorrs(CZQRandomUser& u) {
  SPrefer prefer;
  prefer.item = [&u](Item i) {
    CZQNodeBase* node = u.NodeOf(i);
    const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
    return row && row->shape == EZQViewShape::List;
  };
  prefer.rows = true;
  prefer.scan = 48;
  prefer.row = [&u](int row) {
    ZQRunCommand([&] { u.SelectRows({row}); });
    CZQVwCorrs* pane = u.Lower();
    int corrs = 0;
    if (pane) ZQRunCommand([&] { corrs = pane->GetTotalCorrCount(); });
    return corrs > 0;
  };
  return prefer;
}

void DrawRows(SZQStep& s) {
  s.Set("item", ZQDraw::Open());
  s.Set("sort", ZQDraw::Chance(20) ? ZQDraw::Open() : std::string("none"));
  s.Set("rows", ZQDraw::Rows());
}

// The cell's edit as its editor ends it: the value and text a drop-down's
// entry, a typed number, code or text gives; false when the editor takes
// nothing (a drop-down without entries, a code it refuses).
bool CellValue(CZQVwBaseList& list, SZQStep& s, int row, int column, int& value, std::string& text, bool& differs) {
  const CellEditInfo* info = list.GetEditInfo();
  const int kind = info ? info[column].kind : ZQCellNone;
  const std::string shown = list.List().GetText(row, column);
  differs = false;
  switch (kind) {
    case ZQCellCombo: {
      std::vector<std::pair<std::string, uint32_t>> entries;
      int current = -1;  // the entry the drop-down opens on, as the window takes it
      ZQRunCommand([&] {
        list.FillCombo(row, column, entries);
        current = list.TakeComboSelection();
      });
      std::vector<std::string> texts;
      for (const auto& e : entries) texts.push_back(e.first);
      const int e = ZQPickEntry(s, "value", texts);
      if (e < 0) return false;  // the drop-down does not open
      value = static_cast<int>(entries[static_cast<size_t>(e)].second);
      text = entries[static_cast<size_t>(e)].first;
      // The entry the drop-down opens on is the cell's value, whatever the
      // cell shows (an address "1" is the entry "1.1").
      if (current >= 0 && current < static_cast<int>(entries.size()))
        differs = value != static_cast<int>(entries[static_cast<size_t>(current)].second);
      else
        differs = text != shown && !(text == " " && shown.empty());
      s.Remove("text");
      return true;
    }
    case ZQCellNumber:
      text = std::to_string(ZQNumEditValue(s.Get("text"), ZQNumRange::FromArgument(info[column].argument)));
      break;
    case ZQCellCode: {
      const auto code = ZQNormalizeCode(s.Get("text"), ZQLoadString(3067));
      if (!code) return false;  // the editor takes no such code
      text = *code;
      break;
    }
    case ZQCellText: text = s.Get("text"); break;  // the editor takes as many characters as its limit
    default: break;                                 // a click on a flag toggles it
  }
  value = static_cast<int>(text.size());
  s.Remove("value");
  return true;
}



// The shown list's command with its rows selected.
void ListCommand(CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out, int id, bool expectChange,
                 const SPrefer& prefer = {}) {
  std::vector<int> rows;
  if (!ShowRows(u, s, &rows, prefer)) return;
  out.ran = u.Route(id);
  out.expectChange = out.ran && expectChange && !rows.empty();
}

// Picks a page of the correlations pane ("page": its caption's text) and
// activates it; the page, or null.
CZQPgBase* PickPage(CZQRandomUser& u, SZQStep& s) {
  CZQVwCorrs* pane = u.Lower();
  if (!pane || pane->GetPageCount() == 0) return nullptr;
  // The pages whose tabs are highlighted (they hold correlations) draw the
  // eye; a page without any is taken when none has.
  std::vector<std::string> captions;
  std::vector<int> pages;
  for (int pass = 0; pass < 2 && pages.empty(); ++pass)
    for (int i = 0; i < pane->GetPageCount(); ++i)
      if (pass == 1 || pane->IsHighlighted(i)) {
        captions.push_back(ZQLoadString(static_cast<int>(pane->GetPage(i)->GetCaptionId())));
        pages.push_back(i);
      }
  const int at = ZQPickEntry(s, "page", ZQUniqueTexts(captions));
  if (at < 0) return nullptr;
  const int index = pages[static_cast<size_t>(at)];
  ZQRunCommand([&] { pane->ActivatePageAt(index); });
  return pane->GetPage(index);
}

// Selects rows ("#a,#b" or row numbers) of a list model; the rows selected.
std::vector<int> SelectModelRows(CZQListModel& m, SZQStep& s, const std::string& key) {
  std::vector<int> rows;
  const std::string value = s.Get(key, "none");
  std::string picked;
  size_t start = 0;
  while (value != "none" && start <= value.size()) {
    const size_t comma = value.find(',', start);
    const std::string part = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    int row = -1;
    if (!part.empty() && part[0] == '#' && m.GetRowCount() > 0)
      row = static_cast<int>(std::strtoul(part.c_str() + 1, nullptr, 10) % static_cast<unsigned>(m.GetRowCount()));
    else if (!part.empty() && part[0] != '#')
      row = std::atoi(part.c_str());
    if (row >= 0 && row < m.GetRowCount() && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  for (int r = 0; r < m.GetRowCount(); ++r) m.GetRow(r).selected = false;
  for (int r : rows) {
    m.GetRow(r).selected = true;
    picked += (picked.empty() ? "" : ",") + std::to_string(r);
  }
  s.Set(key, picked.empty() ? std::string("none") : picked);
  return rows;
}

}  // namespace

void ZQAddListSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"list-delete", 6,
                   [](SZQStep& s) {
                     DrawRows(s);
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) { ListCommand(u, s, out, ZQCmd::DeleteItem, true); }});
  kinds.push_back({"list-copy", 5, DrawRows,
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // Most users copy rows of a list that copies them.
                     SPrefer prefer;
                     prefer.item = [&u](Item i) { return CopiesRows(u, i); };
                     prefer.rows = true;
                     ListCommand(u, s, out, ZQCmd::Copy, false, prefer);
                   }});
  kinds.push_back({"list-paste", 3,
                   [](SZQStep& s) {
                     s.Set("pick", ZQDraw::Chance(80) ? "enabled" : "any");
                     DrawRows(s);
                     s.Set("special", ZQDraw::Chance(40) ? "1" : "0");
                     ZQDrawPasteSpecial(s);
                     s.Set("answers", ZQDraw::Answers());
                     ZQDrawCopyFirst(s, "list-copy");
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     const bool special = s.Get("special") == "1";
                     ZQCopyFirstIfNothing(u, s, [&] {
                       const std::vector<Item> items = u.Items();
                       return std::any_of(items.begin(), items.end(), [&](Item i) {
                         CZQNodeBase* node = u.NodeOf(i);
                         return ShowsList(u, i) && node && (special ? node->IsPasteSpecialEnabled() : node->IsPasteEnabled());
                       });
                     });
                     // Most users paste onto an item that offers Paste.
                     if (s.Get("pick") == "enabled")
                       u.PickItem(s, "item", [&](Item i) {
                         CZQNodeBase* node = u.NodeOf(i);
                         return ShowsList(u, i) && node && node->IsPasteEnabled();
                       });
                     if (!ShowRows(u, s)) return;
                     // Correlations the selected item holds already are
                     // pasted as held: nothing to add, nothing to say.
                     const bool held = u.ClipboardCorrsHeld();
                     ZQSetPasteSpecial(u, s);
                     // The rows outside the paste's target stay as they are.
                     const SZQStoreWatch watch = ZQWatchStore(u, s.Get("item"));
                     SZQEdited target;
                     for (uint32_t key : u.UpperList()->List().GetSelectedItemData()) target.rows.insert(std::to_string(key));
                     out.ran = u.Route(s.Get("special") == "1" ? ZQCmd::PasteSpecial : ZQCmd::Paste);
                     out.expectChange = out.ran && !u.ClipboardCarriesNothing() && !held;
                     if (out.ran) ZQCheckStore(u, watch, target, s.verb, out);
                   }});
  kinds.push_back({"list-add", 6,
                   [](SZQStep& s) {
                     DrawRows(s);
                     // The values of whichever Add dialog the list opens.
                     s.Set("device", ZQDraw::Open());
                     s.Set("option", ZQDraw::Open());
                     s.Set("process", ZQDraw::Open());
                     s.Set("address", ZQDraw::Open());
                     s.Set("count", std::to_string(*rc::gen::weightedElement<int>({{6, 1}, {3, 3}, {1, 99}})));
                     s.Set("withbase", ZQDraw::Chance(50) ? "1" : "0");
                     s.Set("type", ZQDraw::Open());
                     s.Set("number", ZQDraw::Number(1, 31));
                     s.Set("tag", ZQDraw::Text(20));
                     s.Set("line1", ZQDraw::Text(20));
                     s.Set("line2", ZQDraw::Text(20));
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) { ListCommand(u, s, out, ZQCmd::AddItem, false); }});
  kinds.push_back({"cell", 12,
                   [](SZQStep& s) {
                     s.Set("item", ZQDraw::Open());
                     s.Set("sort", ZQDraw::Chance(20) ? ZQDraw::Open() : std::string("none"));
                     s.Set("rows", ZQDraw::Open());
                     s.Set("column", ZQDraw::Open());
                     s.Set("value", ZQDraw::Open());
                     s.Set("text", ZQDraw::Chance(50) ? ZQDraw::Text(*rc::gen::elementOf(std::vector<int>{15, 20, 40})) : ZQDraw::Number(0, 300));
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     std::vector<int> rows;
                     CZQVwBaseList* list = ShowRows(u, s, &rows);
                     if (!list || rows.size() != 1) return;
                     const int row = rows.front();
                     // Most users edit a cell that takes an edit.
                     const int column = PickColumn(*list, s, "column", [&](int c) {
                       bool editable = false;
                       if (!EditsQuietly(u)) return true;
                       ZQRunCommand([&] { editable = list->IsItemEditable(row, c); });
                       return editable;
                     });
                     if (column < 0) return;
                     bool editable = false;
                     ZQRunCommand([&] { editable = list->IsItemEditable(row, column); });
                     if (!editable || !u.UpperList()) return;
                     int value = 0;
                     std::string text;
                     bool differs = false;
                     if (!CellValue(*list, s, row, column, value, text, differs)) return;
                     out.expectChange = differs;
                     out.ran = true;
                     const SZQStoreWatch watch = ZQWatchStore(u, s.Get("item"));
                     const SZQEdited edited{{}, {std::to_string(list->List().GetRow(row).data)}, list->List().GetHeaderText(column)};
                     u.CommandStarts();
                     ZQRunCommand([&] { list->UpdateItemData(row, column, value, text); });
                     ZQCheckStore(u, watch, edited, s.verb, out);
                   }});
  // Ctrl+double click: one value stored into the cell of every selected row,
  // row after row, until one refuses it (the window's edit of several rows).
  kinds.push_back({"cells", 4,
                   [](SZQStep& s) {
                     s.Set("item", ZQDraw::Open());
                     s.Set("sort", ZQDraw::Chance(30) ? ZQDraw::Open() : std::string("none"));
                     s.Set("rows", ZQDraw::Open() + "," + ZQDraw::Open() + (ZQDraw::Chance(50) ? "," + ZQDraw::Open() : ""));
                     s.Set("column", ZQDraw::Open());
                     s.Set("value", ZQDraw::Open());
                     s.Set("text", ZQDraw::Chance(50) ? ZQDraw::Text(*rc::gen::elementOf(std::vector<int>{15, 20, 40})) : ZQDraw::Number(0, 300));
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     std::vector<int> rows;
                     CZQVwBaseList* list = ShowRows(u, s, &rows);
                     if (!list || rows.size() < 2) return;
                     const int column = PickColumn(*list, s, "column", [&](int c) {
                       bool editable = true;
                       if (!EditsQuietly(u)) return true;
                       ZQRunCommand([&] {
                         for (int r : rows) editable = editable && list->IsItemEditable(r, c);
                       });
                       return editable;
                     });
                     if (column < 0) return;
                     bool editable = true;
                     ZQRunCommand([&] {
                       for (int r : rows) editable = editable && list->IsItemEditable(r, column);
                       if (!editable) theApp.MessageBoxId(343, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
                     });
                     if (!editable || !u.UpperList()) return;
                     int value = 0;
                     std::string text;
                     bool differs = false;
                     if (!CellValue(*list, s, rows.front(), column, value, text, differs)) return;
                     std::vector<uint32_t> keys;
                     SZQEdited edited{{}, {}, list->List().GetHeaderText(column)};
                     for (int r : rows) {
                       keys.push_back(list->List().GetRow(r).data);
                       edited.rows.insert(std::to_string(keys.back()));
                     }
                     const SZQStoreWatch watch = ZQWatchStore(u, s.Get("item"));
                     out.ran = true;
                     u.CommandStarts();
                     ZQRunCommand([&] {
                       for (uint32_t key : keys) {
                         // A store may fill the list anew: each item by its key.
                         const int row = list->List().FindItemData(key);
                         if (row >= 0 && !list->UpdateItemData(row, column, value, text)) break;
                       }
                     });
                     ZQCheckStore(u, watch, edited, s.verb, out);
                   }});
  kinds.push_back({"drop-rows", 4,
                   [](SZQStep& s) {
                     DrawRows(s);
                     // A drag takes rows with it.
                     if (s.Get("rows") == "none") s.Set("rows", ZQDraw::Open());
                     s.Set("target", ZQDraw::Open());
                     s.Set("keys", ZQDraw::OneOf({"none", "none", "shift", "ctrl"}));
                     ZQDrawPasteSpecial(s);
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // Rows of a list that lets them be dragged.
                     SPrefer prefer;
                     prefer.item = [&u](Item i) { return CopiesRows(u, i); };
                     prefer.rows = true;
                     CZQVwBaseList* list = ShowRows(u, s, nullptr, prefer);
                     if (!list || list->GetCopyFormat() == 0) return;
                     const std::vector<uint32_t> keys = list->List().GetSelectedItemData();
                     CZQMemDataObject data;
                     if (!ZQTakeDragData(*list, data)) return;
                     const std::string k = s.Get("keys", "none");
                     const bool shift = k.find("shift") != std::string::npos, ctrl = k.find("ctrl") != std::string::npos;
                     Item target = u.PickItem(s, "target", [&](Item i) {
                       return u.cmds.GetDragOverEffect(i, data, shift, ctrl) != ZQ_DROP_NONE;
                     });
                     if (!target) return;
                     ZQSetPasteSpecial(u, s);
                     out.ran = true;
                     // Unassigned display items carry nothing.
                     out.expectChange = list->GetCopyFormat() != ZQ_CF_DISPLAY_ITEMS ||
                                        std::any_of(keys.begin(), keys.end(), [](uint32_t key) {
                                          return CZQNodeDispAdder::KeyAssignment(key) >> 8 != ZQ_DK_UNASSIGNED;
                                        });
                     u.CommandStarts();
                     ZQRunCommand([&] { u.cmds.Drop(target, data, u.cmds.GetDragOverEffect(target, data, shift, ctrl)); });
                   }});
  kinds.push_back({"drop-items", 2,
                   [](SZQStep& s) {
                     DrawRows(s);
                     if (s.Get("rows") == "none") s.Set("rows", ZQDraw::Open());
                     s.Set("onto", ZQDraw::Open());
                     s.Set("keys", ZQDraw::OneOf({"none", "shift", "ctrl"}));
                     ZQDrawPasteSpecial(s);
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     // Assigned items of a display adder's list, dragged within it.
                     SPrefer prefer;
                     prefer.item = [&u](Item i) {
                       CZQNodeBase* node = u.NodeOf(i);
                       return node && node->IsKindOf<CZQNodeDispAdder>();
                     };
                     prefer.row = [&u](int row) {
                       CZQVwBaseList* shown = u.UpperList();
                       return shown && CZQNodeDispAdder::KeyAssignment(shown->List().GetRow(row).data) >> 8 != ZQ_DK_UNASSIGNED;
                     };
                     prefer.scan = 1 << 16;
                     prefer.rows = true;
                     CZQVwBaseList* list = ShowRows(u, s, nullptr, prefer);
                     auto* adder = dynamic_cast<CZQVwDisplayAdder*>(list);
                     if (!adder) return;
                     const std::vector<uint32_t> keys = adder->List().GetSelectedItemData();
                     CZQMemDataObject data;
                     if (!ZQTakeDragData(*adder, data)) return;
                     const std::string k = s.Get("keys", "none");
                     const bool shift = k == "shift", ctrl = k == "ctrl";
                     std::vector<std::string> rows;
                     std::vector<int> ids;
                     for (int r = 0; r < adder->List().GetRowCount(); ++r)
                       if (adder->DragOverEffect(data, r, shift, ctrl) != ZQ_DROP_NONE) {
                         rows.push_back(std::to_string(r));
                         ids.push_back(r);
                       }
                     const int at = ZQPickEntry(s, "onto", rows);
                     if (at < 0) return;
                     // A drop with Shift asks for the Paste Special options first.
                     ZQSetPasteSpecial(u, s);
                     out.ran = true;
                     // Moving unassigned items moves nothing.
                     out.expectChange = std::any_of(keys.begin(), keys.end(), [](uint32_t key) {
                       return CZQNodeDispAdder::KeyAssignment(key) >> 8 != ZQ_DK_UNASSIGNED;
                     });
                     u.CommandStarts();
                     ZQRunCommand([&] {
                       const int row = ids[static_cast<size_t>(at)];
                       adder->Drop(data, row, adder->DragOverEffect(data, row, shift, ctrl));
                     });
                   }});
  kinds.push_back({"add-corrs", 7,
                   [](SZQStep& s) {
                     DrawRows(s);
                     s.Set("page", ZQDraw::Open());
                     s.Set("candidates", ZQDraw::Rows());
                     s.Set("linked", ZQDraw::Chance(80) ? "y" : "n");
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     if (!ShowRows(u, s)) return;
                     if (!u.Route(ZQCmd::AddCorrelations)) return;
                     CZQVwCorrs* pane = u.Lower();
                     CZQAddCorrsPresenter* sheet = pane ? CZQAddCorrsSheetDlg::SheetOf(*pane) : nullptr;
                     if (!sheet) return;
                     std::vector<std::string> captions;
                     for (int i = 0; i < sheet->GetPageCount(); ++i)
                       captions.push_back(ZQLoadString(static_cast<int>(sheet->GetPage(i)->GetCaptionId())));
                     const int at = ZQPickEntry(s, "page", ZQUniqueTexts(captions));
                     if (at >= 0) {
                       ZQRunCommand([&] { sheet->ActivatePageAt(at); });
                       if (CZQPgBase* page = sheet->GetActivePage()) {
                         const std::vector<int> picked = SelectModelRows(page->List().Model(), s, "candidates");
                         out.ran = true;
                         out.expectChange = !picked.empty() && sheet->IsAddEnabled();
                         ZQRunCommand([&] { sheet->OnAdd(); });
                       }
                     }
                     if (CZQVwCorrs* p = u.Lower()) ZQRunCommand([&] { p->CloseCorrDlg(); });
                   }});
  kinds.push_back({"pane-delete", 4,
                   [](SZQStep& s) {
                     DrawRows(s);
                     s.Set("page", ZQDraw::Open());
                     s.Set("corrs", ZQDraw::Rows());
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     if (!ShowRows(u, s)) return;
                     CZQPgBase* page = PickPage(u, s);
                     if (!page) return;
                     const std::vector<int> picked = SelectModelRows(page->List().Model(), s, "corrs");
                     u.Focus(CZQRandomUser::EPane::Lower);
                     out.ran = u.Route(ZQCmd::DeleteItem);
                     out.expectChange = out.ran && !picked.empty();
                   }});
  kinds.push_back({"pane-copy", 3,
                   [](SZQStep& s) {
                     DrawRows(s);
                     s.Set("page", ZQDraw::Open());
                     s.Set("corrs", ZQDraw::Rows());
                     // Correlations are copied from rows that have some, shown
                     // and selected in the pane.
                     if (s.Get("rows") == "none") s.Set("rows", ZQDraw::Open());
                     if (s.Get("corrs") == "none") s.Set("corrs", ZQDraw::Open());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     if (!ShowRows(u, s, nullptr, RowsWithCorrs(u))) return;
                     CZQPgBase* page = PickPage(u, s);
                     if (!page) return;
                     SelectModelRows(page->List().Model(), s, "corrs");
                     u.Focus(CZQRandomUser::EPane::Lower);
                     out.ran = u.Route(ZQCmd::Copy);
                   }});
  kinds.push_back({"form", 8,
                   [](SZQStep& s) {
                     s.Set("item", ZQDraw::Open());
                     s.Set("control", ZQDraw::Open());
                     s.Set("entry", ZQDraw::Open());
                     s.Set("text", ZQDraw::Chance(50) ? ZQDraw::Text(*rc::gen::elementOf(std::vector<int>{0, 15, 20, 40}))
                                                      : ZQDraw::Number(0, 99));
                     // The Holidays dialog of the job details' Modify button.
                     s.Set("holiday", ZQDraw::Chance(70) ? "add" : "delete");
                     s.Set("day", ZQDraw::Number(1, 31));
                     s.Set("month", ZQDraw::Number(1, 12));
                     s.Set("year", ZQDraw::OneOf({"", "xxxx", "2030", "9999", "2024", std::to_string(ZQDraw::Int(2000, 2099))}));
                     s.Set("duration", ZQDraw::Number(1, 29));
                     s.Set("row", ZQDraw::Open());
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     Item item = u.PickItem(s, "item", [&](Item i) { return ShowsForm(u, i); });
                     if (!item) return;
                     ZQRunCommand([&] { u.Select(item); });
                     CZQVwBaseForm* form = u.UpperForm();
                     if (!form) return;
                     u.Focus(CZQRandomUser::EPane::Upper);
                     // The focus on the form asks once whether the job may be changed.
                     ZQRunCommand([&] { form->EnableForEdit(); });
                     if (!u.UpperForm() || u.doc.IsLocked() || u.doc.IsWriteProtected()) return;
                     auto* settings = dynamic_cast<CZQVwSettingsForm*>(form);
                     std::vector<SZQFormInput> inputs;
                     std::vector<std::string> names;
                     for (const SZQFormInput& in : ZQFormInputs(*form))
                       if (!settings || (settings->IsControlEnabled(in.id) && settings->IsControlShown(in.id))) {
                         inputs.push_back(in);
                         names.push_back(std::to_string(in.id));
                       }
                     const int at = ZQPickEntry(s, "control", names);
                     if (at < 0) return;
                     const SZQFormInput in = inputs[static_cast<size_t>(at)];
                     const std::string before = form->GetControlText(in.id);
                     const SZQStoreWatch watch = ZQWatchStore(u, s.Get("item"));
                     SZQEdited edited;
                     edited.controls.insert(std::to_string(in.id));
                     if (in.partner) edited.controls.insert(std::to_string(in.partner));
                     if (in.kind != SZQFormInput::List) s.Remove("entry");
                     if (in.kind != SZQFormInput::Edit) s.Remove("text");
                     if (in.kind != SZQFormInput::Button)
                       for (const char* k : {"holiday", "day", "month", "year", "duration", "row"}) s.Remove(k);
                     switch (in.kind) {
                       case SZQFormInput::List: {
                         std::vector<std::string> entries;
                         if (settings)
                           for (const auto& e : settings->GetListEntries(in.id)) entries.push_back(e.text);
                         const int e = ZQPickEntry(s, "entry", entries);
                         if (e < 0) return;  // an empty list: nothing to choose
                         u.FormWindow().Choose(in.id, e);
                         break;
                       }
                       case SZQFormInput::Check: u.FormWindow().Type(in.id, before == "1" ? "0" : "1"); break;
                       case SZQFormInput::Radio:
                         u.FormWindow().Type(in.id, "1");
                         u.FormWindow().Type(in.partner, "0");
                         break;
                       case SZQFormInput::Button: break;
                       default: {
                         // An edit takes as many characters as its limit.
                         std::string text = s.Get("text");
                         const int limit = settings ? settings->GetTextLimit(in.id) : 0;
                         if (limit > 0) {
                           size_t bytes = 0;
                           for (int n = 0; n < limit && bytes < text.size(); ++n) {
                             ++bytes;
                             while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
                           }
                           text.resize(bytes);
                           s.Set("text", text);
                         }
                         u.FormWindow().Type(in.id, text);
                       }
                     }
                     s.note = "was \"" + before + "\"";
                     out.ran = true;
                     ZQRunCommand([&] { form->EditDone(static_cast<unsigned>(in.id)); });
                     ZQCheckStore(u, watch, edited, s.verb, out);
                   }});
}

CZQVwBaseList* ZQShowListRows(CZQRandomUser& u, SZQStep& s, std::vector<int>* picked, EZQRowsWanted wanted) {
  SPrefer prefer;
  if (wanted == EZQRowsWanted::Corrs) prefer = RowsWithCorrs(u);
  if (wanted == EZQRowsWanted::Copied) {
    prefer.item = [&u](Item i) { return CopiesRows(u, i); };
    prefer.rows = true;
  }
  return ShowRows(u, s, picked, prefer);
}

int ZQPickListColumn(const CZQVwBaseList& list, SZQStep& s, const std::string& key,
                     const std::function<bool(int)>& prefer) {
  return PickColumn(list, s, key, prefer);
}

bool ZQEditsQuietly(CZQRandomUser& u) { return EditsQuietly(u); }

bool ZQListCellValue(CZQVwBaseList& list, SZQStep& s, int row, int column, int& value, std::string& text,
                     bool& differs) {
  return CellValue(list, s, row, column, value, text, differs);
}

CZQPgBase* ZQPickCorrPage(CZQRandomUser& u, SZQStep& s) { return PickPage(u, s); }

std::vector<int> ZQSelectModelRows(CZQListModel& m, SZQStep& s, const std::string& key) {
  return SelectModelRows(m, s, key);
}
