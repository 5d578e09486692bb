// Steps in the gap between what the program showed and the user's action on
// it. The user fills a view, page, list, dialog or tree selection (its rows,
// their keys, the selection, the clipboard, the state of a menu) and keeps it
// as it is; another copy of the program on the same job database (the second
// program of the step "second-document", its own process and connection)
// makes one change to the same job: a delete of what the user chose, a
// delete that renumbers what follows it, an insert, a move, a type change,
// a delete of the version, a Compact or a Restore; then the user acts on what
// the view still shows, through the program's own entry points as the window
// calls them (the routing of the menus, the view's Delete key and cell
// store, a form's field left, the tree's commands and drops, a dialog's OK),
// never reading the view again first. The change comes between the fill and
// the action ("at" before), while the action's dialog is open before its OK
// ("dialog": an Add dialog, Paste Special, Holidays, the job chooser, a
// version dialog) or while its question waits for an answer ("question").
//
// Oracles, beside those of every step:
// - the action changes nothing and the program says why (another program
//   changed the job, the version is gone, or another refusal), or
// - the rows it changes are those the same action changes when the user
//   chooses the same items in views filled anew (each row by the texts it
//   showed: loop and address, zone, group, frame, item, tag): the action is
//   played again on the job as the other program left it, and both must
//   leave equal rows; an action whose items are gone (their texts are shown
//   no more) changes nothing;
// - a confirmed delete, paste, drop or add that changes nothing says why;
// - after a refusal every pane shows the job as it stands (the tree, the
//   list or form above), and after a change the view acted on does;
// - the second program's work stays (the action played again starts from
//   it); the open job is the one the user chose in the job chooser.
#include <rapidcheck.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/jobdoc/ZQJobChooserPresenter.h"
#include "app/jobdoc/ZQJobTreeCmds.h"
#include "core/ZQConfigApp.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeRegistry.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "core/ZQStrings.h"
#include "tests/app/ZQAddCorrsSheetDlg.h"
#include "tests/random/ZQRandomForms.h"
#include "tests/random/ZQRandomGap.h"
#include "tests/random/ZQRandomListParts.h"
#include "tests/random/ZQRandomSecondDoc.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQJobFixture.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/ZQVwSettingsForm.h"

void ZQSetPasteSpecial(CZQRandomUser& u, const SZQStep& s);
void ZQDrawPasteSpecial(SZQStep& s);

namespace {

using Item = CZQRandomUser::Item;
using EPane = CZQRandomUser::EPane;

// Messages that tell the user another program changed what was shown.
constexpr int kChangedElsewhere = 1380;
constexpr int kVersionDeletedElsewhere = 1381;

// What the user looks at.
enum class ECat { List, Pane, Tree, Form, Chooser, Menu };

// What the user saw and chose at the fill, as the user tells it apart.
struct SShown {
  int16_t job = 0, version = 0;  // the open version
  std::string item;              // the tree item whose views were shown (its path)
  std::string view;              // the class of the view acted on
  std::vector<int> rows;         // rows chosen in the list above
  std::vector<std::vector<std::string>> rowTexts;
  std::vector<int> rowOrdinals;
  std::vector<std::vector<std::string>> corrTexts;  // rows chosen on a page of the pane or the Add dialog
  std::vector<int> corrOrdinals;
  int command = 0;       // the command the action runs
  bool enabled = false;  // its state as the menu computed it at the fill
  // A cell's store.
  int column = -1, value = 0;
  std::string text;
  // A form's control.
  int control = 0;
  // A drag: what it carries, where it goes and how.
  CZQMemDataObject data;
  Item target = nullptr;
  int onto = -1;
  int effect = 0;
  // Where the other program's findings of the fill go.
  SZQStepOutcome* out = nullptr;
};

struct SAct {
  const char* name;   // the step's verb is "gap-" and this
  int weight;
  const char* drawn;  // the kind whose arguments the action takes
  ECat cat;
  // A confirmed action that must change the job or say why.
  bool writes;
  // The rows chosen tell which items the action works on (else the item).
  bool byRows;
  // Fills what the user sees and makes the step's choices; with `again`,
  // fills anew and chooses the items `shown` tells by their texts. False:
  // nothing to act on (again: what the user chose is not there).
  std::function<bool(CZQRandomUser&, SZQStep&, SShown&, bool again)> fill;
  // The user's action on what is shown; false when it did not run (its
  // command was off when the menu was opened).
  std::function<bool(CZQRandomUser&, SZQStep&, SShown&)> act;
};

std::string ClassName(const std::type_info& type) {
  std::string name = type.name();
  size_t at = 0;
  while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) ++at;
  return name.substr(at);
}

std::string Joined(const std::vector<int>& rows) {
  std::string text;
  for (int r : rows) text += (text.empty() ? "" : ",") + std::to_string(r);
  return text.empty() ? std::string("none") : text;
}

bool ShowsForm(CZQRandomUser& u, Item item) {
  CZQNodeBase* node = u.NodeOf(item);
  const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
  return row && row->shape == EZQViewShape::Form;
}

// ---- the fills ----

// Every kind of list as often as any other: a job holds many loops, display
// adders and circuit lists but one output zone list, and a draw among the
// items meets the rare kinds seldom. The kind first, then an item of it;
// mostly one whose list shows two rows or more, where another program can
// take a row's place while the user's row still shows (a row before the
// user's to delete, the user's, and one after it to take its number): a few
// items of the kind tried in turn, and where none shows three rows (most
// jobs' output zone list shows one zone) the other program adds rows to the
// item first ("grow"), so that the kind keeps its share of the steps in the
// gap.
void PickListKind(CZQRandomUser& u, SZQStep& s) {
  if (!s.IsOpen("item")) return;
  std::map<std::string, std::vector<Item>> byKind;
  for (Item i : u.Items()) {
    CZQNodeBase* node = u.NodeOf(i);
    const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
    if (row && row->shape != EZQViewShape::Form) byKind[ClassName(typeid(*node))].push_back(i);
  }
  if (byKind.empty()) return;
  const unsigned drawn = s.OpenIndex("item");
  const std::vector<Item>& items = std::next(byKind.begin(), static_cast<long>(drawn % byKind.size()))->second;
  const size_t first = (drawn / byKind.size()) % items.size();
  Item item = items[first];
  bool grow = false;
  if (drawn % 4 != 0) {
    grow = true;
    for (size_t k = 0; k < std::min<size_t>(4, items.size()); ++k) {
      const Item tried = items[(first + k) % items.size()];
      ZQRunCommand([&] { u.Select(tried); });
      if (const CZQVwBaseList* list = u.UpperList(); list && list->List().GetRowCount() >= 3) {
        item = tried;
        grow = false;
        break;
      }
    }
  }
  s.Set("item", u.PathOf(item));
  if (grow) {
    ZQRunCommand([&] { u.Select(item); });
    const CZQVwBaseList* list = u.UpperList();
    s.Set("grow", "list-add");
    s.Set("grow.count", std::to_string(3 - std::min(2, list ? list->List().GetRowCount() : 0)));
  }
}

bool RunOther(CZQRandomUser& u, SZQStep& request, SZQStepOutcome& out);
SZQStep InsertStep(const std::string& item, const std::string& rows, const std::function<std::string()>& open);

// The other program's row added to the list of the step's item before the
// user's fill ("grow"): made now, or the step's own when replayed; written
// into the step ("grow.*"). False when the other program met a finding.
bool Grow(CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
  if (s.Get("grow", "none") == "none") return true;
  SZQStep request = ZQStepPart(s, "grow");
  if (!request.Has("item")) {
    auto pick = ZQSeededPick(static_cast<unsigned>(s.GetInt("seed")) + 1);
    const std::string count = request.Get("count", "1");
    request = InsertStep(s.Get("item"), "none", [&] { return "#" + std::to_string(pick(10000)); });
    request.Set("count", count);
  }
  const bool ran = RunOther(u, request, out);
  s.Set("grow", request.verb);
  for (const auto& [k, v] : request.args) s.Set("grow." + k, v);
  if (!out.found.empty()) return false;
  if (ran) ZQRunCommand([&] { u.doc.RefreshAll(); });
  return true;
}

// The list of the step's item with its rows: chosen as a list step chooses
// them, or again by the texts they showed. `rowsTell`: the rows chosen are
// what the action works on; else (again) rows whose texts another program's
// change altered leave the list with no row chosen.
CZQVwBaseList* FillList(CZQRandomUser& u, SZQStep& s, SShown& sh, bool again, bool needRows,
                        EZQRowsWanted wanted = EZQRowsWanted::Any, bool rowsTell = true) {
  if (!again) {
    if (wanted == EZQRowsWanted::Any) PickListKind(u, s);
    if (sh.out && !Grow(u, s, *sh.out)) return nullptr;
    const bool drawnRows = s.IsOpen("rows");
    std::vector<int> rows;
    CZQVwBaseList* list = ZQShowListRows(u, s, &rows, wanted);
    if (!list || (needRows && rows.empty())) return nullptr;
    // The other program's delete of the rows chosen, or of the row before
    // the first one (a renumbering delete), leaves the user's rows stale
    // where a row follows them, whose item then takes their numbers: a
    // choice drawn is moved, as it is, to leave a row after it (and one
    // before it for a renumbering delete) where the list has them.
    const std::string change = s.Get("change");
    if (drawnRows && !rows.empty() && (change == "renumber" || change == "delete")) {
      const int lo = change == "renumber" ? 1 : 0, hi = list->List().GetRowCount() - 2;
      int shift = rows.front() < lo ? lo - rows.front() : 0;
      if (rows.back() + shift > hi) shift = hi - rows.back();
      if (shift != 0 && rows.front() + shift >= lo) {
        for (int& r : rows) r += shift;
        ZQRunCommand([&] { u.SelectRows(rows); });
        s.Set("rows", Joined(rows));
        s.note = u.RowNames(rows);
        list = u.UpperList();
        if (!list) return nullptr;
      }
    }
    sh.item = s.Get("item");
    sh.view = list->GetClassName();
    sh.rows = rows;
    ZQRowTexts(list->List(), rows, sh.rowTexts, sh.rowOrdinals);
    return list;
  }
  const Item item = u.FindPath(sh.item);
  if (!item) return nullptr;
  ZQRunCommand([&] { u.Select(item); });
  CZQVwBaseList* list = u.UpperList();
  if (!list || sh.view != list->GetClassName()) return nullptr;
  u.Focus(EPane::Upper);
  std::optional<std::vector<int>> rows = ZQRowsByTexts(list->List(), sh.rowTexts, sh.rowOrdinals);
  if (!rows && !rowsTell) rows.emplace();
  if (!rows) return nullptr;
  ZQRunCommand([&] { u.SelectRows(*rows); });
  sh.rows = *rows;
  s.Set("rows", Joined(*rows));
  return u.UpperList();
}

// The step's tree item as a tree step picks it (for command `id`), or again
// by its path; selected, with the focus on the tree.
Item FillTreeItem(CZQRandomUser& u, SZQStep& s, SShown& sh, bool again, int id) {
  Item item = again ? u.FindPath(sh.item) : u.PickItemFor(s, "item", id);
  if (!item) return nullptr;
  ZQRunCommand([&] { u.Select(item); });
  u.Focus(EPane::Tree);
  if (!again) {
    sh.item = u.PathOf(item);
    CZQNodeBase* node = u.NodeOf(item);
    sh.view = node ? ClassName(typeid(*node)) : std::string("none");
  }
  return item;
}

// Rows of a list model chosen by the step, or again by their texts.
bool FillModelRows(CZQListModel& m, SZQStep& s, const std::string& key, SShown& sh, bool again) {
  if (!again) {
    const std::vector<int> rows = ZQSelectModelRows(m, s, key);
    ZQRowTexts(m, rows, sh.corrTexts, sh.corrOrdinals);
    return true;
  }
  const std::optional<std::vector<int>> rows = ZQRowsByTexts(m, sh.corrTexts, sh.corrOrdinals);
  if (!rows) return false;
  for (int r = 0; r < m.GetRowCount(); ++r) m.GetRow(r).selected = false;
  for (int r : *rows) m.GetRow(r).selected = true;
  s.Set(key, Joined(*rows));
  return true;
}

// The state of the command as the menu shows it when it is opened.
void NoteState(CZQRandomUser& u, SShown& sh, int id) {
  sh.command = id;
  sh.enabled = u.IsEnabled(id);
}

bool Routed(CZQRandomUser& u, const SShown& sh) {
  if (!sh.enabled) return false;
  u.RouteAsShown(sh.command);
  return true;
}

// The form's control and its new value, as the step "form" chooses them;
// the value is in the control (typed or chosen), not yet stored.
bool FillForm(CZQRandomUser& u, SZQStep& s, SShown& sh, bool again, bool buttons) {
  // Most users look for a form with what they want to change.
  const auto hasInputs = [&](Item i) {
    CZQNodeBase* node = u.NodeOf(i);
    const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
    std::unique_ptr<CZQVwBase> made = row ? row->make(*node) : nullptr;
    auto* model = dynamic_cast<CZQVwBaseForm*>(made.get());
    if (!model) return false;
    for (const SZQFormInput& in : ZQFormInputs(*model))
      if ((in.kind == SZQFormInput::Button) == buttons) return true;
    return false;
  };
  Item item = again ? u.FindPath(sh.item)
                    : u.PickItemPreferring(s, "item", [&](Item i) { return ShowsForm(u, i); }, hasInputs);
  if (!item) return false;
  ZQRunCommand([&] { u.Select(item); });
  CZQVwBaseForm* form = u.UpperForm();
  if (!form || (again && sh.view != form->GetClassName())) return false;
  u.Focus(EPane::Upper);
  // The focus on the form asks once whether the job may be changed.
  ZQRunCommand([&] { form->EnableForEdit(); });
  form = u.UpperForm();
  if (!form || u.doc.IsLocked() || u.doc.IsWriteProtected()) return false;
  auto* settings = dynamic_cast<CZQVwSettingsForm*>(form);
  std::vector<SZQFormInput> inputs;
  std::vector<std::string> names;
  for (const SZQFormInput& in : ZQFormInputs(*form))
    if ((in.kind == SZQFormInput::Button) == buttons &&
        (!settings || (settings->IsControlEnabled(in.id) && settings->IsControlShown(in.id)))) {
      inputs.push_back(in);
      names.push_back(std::to_string(in.id));
    }
  const int at = ZQPickEntry(s, "control", names);
  if (at < 0) return false;
  const SZQFormInput in = inputs[static_cast<size_t>(at)];
  if (!again) {
    sh.item = u.PathOf(item);
    sh.view = form->GetClassName();
  }
  sh.control = in.id;
  const std::string before = form->GetControlText(in.id);
  if (in.kind != SZQFormInput::List) s.Remove("entry");
  if (in.kind != SZQFormInput::Edit) s.Remove("text");
  switch (in.kind) {
    case SZQFormInput::List: {
      std::vector<std::string> entries;
      if (settings)
        for (const auto& e : settings->GetListEntries(in.id)) entries.push_back(e.text);
      const int e = ZQPickEntry(s, "entry", entries);
      if (e < 0) return false;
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
  return true;
}

// ---- the actions ----

std::vector<SAct> MakeActs() {
  std::vector<SAct> acts;
  // Delete of rows of the list above: its menu command, or the Delete key.
  acts.push_back({"list-delete", 3, "list-delete", ECat::List, true, true,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    if (!FillList(u, s, sh, again, true)) return false;
                    NoteState(u, sh, ZQCmd::DeleteItem);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh) {
                    if (s.Get("by") != "key") return Routed(u, sh);
                    u.CommandStarts();
                    ZQRunCommand([&] {
                      if (CZQVwBaseList* list = u.UpperList()) list->OnKeyDelete();
                    });
                    // The key in a list without a Delete of its own only
                    // beeps, as its command is off: nothing ran to judge.
                    return sh.enabled;
                  }});
  // A cell edited in place: its editor opened (a drop-down filled), the
  // value chosen, then stored as the editor ends.
  acts.push_back({"cell", 2, "cell", ECat::List, false, true,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    CZQVwBaseList* list = FillList(u, s, sh, again, true);
                    if (!list) return false;
                    const int row = sh.rows.front();
                    const int column = ZQPickListColumn(*list, s, "column", [&](int c) {
                      bool editable = false;
                      if (!ZQEditsQuietly(u)) return true;
                      ZQRunCommand([&] { editable = list->IsItemEditable(row, c); });
                      return editable;
                    });
                    if (column < 0) return false;
                    bool editable = false;
                    ZQRunCommand([&] { editable = list->IsItemEditable(row, column); });
                    list = u.UpperList();
                    if (!editable || !list) return false;
                    bool differs = false;
                    sh.column = column;
                    return ZQListCellValue(*list, s, row, column, sh.value, sh.text, differs);
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) {
                    u.CommandStarts();
                    ZQRunCommand([&] {
                      if (CZQVwBaseList* list = u.UpperList()) list->StoreCell(sh.rows.front(), sh.column, sh.value, sh.text);
                    });
                    return true;
                  }});
  // A field of a form changed and left.
  acts.push_back({"form", 2, "form", ECat::Form, false, false,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) { return FillForm(u, s, sh, again, false); },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) {
                    u.CommandStarts();
                    ZQRunCommand([&] {
                      if (CZQVwBaseForm* form = u.UpperForm()) form->LeaveControl(static_cast<unsigned>(sh.control));
                    });
                    return true;
                  }});
  // A button of a form that opens its dialog (Holidays): the dialog's rows
  // read, then its Delete or Add.
  acts.push_back({"form-dialog", 1, "form", ECat::Form, false, false,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) { return FillForm(u, s, sh, again, true); },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) {
                    u.CommandStarts();
                    ZQRunCommand([&] {
                      if (CZQVwBaseForm* form = u.UpperForm()) form->LeaveControl(static_cast<unsigned>(sh.control));
                    });
                    return true;
                  }});
  // Add of the list above, with its dialog.
  acts.push_back({"list-add", 1, "list-add", ECat::List, true, false,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    if (!FillList(u, s, sh, again, false)) return false;
                    NoteState(u, sh, ZQCmd::AddItem);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) { return Routed(u, sh); }});
  // Paste or Paste Special onto rows of the list above, what was copied
  // before the fill still on the clipboard.
  acts.push_back({"list-paste", 1, "list-paste", ECat::List, false, true,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    const bool special = s.Get("special") == "1";
                    if (!again) {
                      ZQCopyFirstIfNothing(u, s, [&] {
                        const std::vector<Item> items = u.Items();
                        return std::any_of(items.begin(), items.end(), [&](Item i) {
                          CZQNodeBase* node = u.NodeOf(i);
                          return node && (special ? node->IsPasteSpecialEnabled() : node->IsPasteEnabled());
                        });
                      });
                      if (s.Get("pick") == "enabled")
                        u.PickItem(s, "item", [&](Item i) {
                          CZQNodeBase* node = u.NodeOf(i);
                          const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
                          return row && row->shape != EZQViewShape::Form && node->IsPasteEnabled();
                        });
                    }
                    // A list pastes into the item it shows (a loop takes the
                    // copied circuits at addresses of its own), whatever rows
                    // are chosen; a list whose own Paste works on the rows
                    // chosen (the status list's correlations) takes it from
                    // its command map.
                    const auto ownPaste = [&] {
                      CZQVwBaseList* list = u.UpperList();
                      CZQCmdUI ui;
                      ui.id = special ? ZQCmd::PasteSpecial : ZQCmd::Paste;
                      return list && list->OnUpdateCmdUI(ui);
                    };
                    if (!FillList(u, s, sh, again, false, EZQRowsWanted::Any, !again)) return false;
                    if (again && ownPaste() && !ZQRowsByTexts(u.UpperList()->List(), sh.rowTexts, sh.rowOrdinals))
                      return false;
                    ZQSetPasteSpecial(u, s);
                    NoteState(u, sh, special ? ZQCmd::PasteSpecial : ZQCmd::Paste);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) { return Routed(u, sh); }});
  // Rows of a list dragged onto an item of the tree.
  acts.push_back({"drop-rows", 1, "drop-rows", ECat::List, true, true,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    CZQVwBaseList* list = FillList(u, s, sh, again, true, EZQRowsWanted::Copied);
                    if (!list || list->GetCopyFormat() == 0) return false;
                    sh.data.Clear();
                    // The data the list's drag carries, taken as the list takes them.
                    if (!ZQTakeDragData(*list, sh.data)) return false;
                    const std::string k = s.Get("keys", "none");
                    const bool shift = k.find("shift") != std::string::npos, ctrl = k.find("ctrl") != std::string::npos;
                    sh.target = u.PickItem(s, "target", [&](Item i) {
                      return u.cmds.GetDragOverEffect(i, sh.data, shift, ctrl) != ZQ_DROP_NONE;
                    });
                    if (!sh.target) return false;
                    sh.effect = u.cmds.GetDragOverEffect(sh.target, sh.data, shift, ctrl);
                    ZQSetPasteSpecial(u, s);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) {
                    u.CommandStarts();
                    ZQRunCommand([&] { u.cmds.Drop(sh.target, sh.data, sh.effect); });
                    return true;
                  }});
  // Items of a display adder's list dragged within it.
  acts.push_back({"drop-items", 1, "drop-items", ECat::List, true, true,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    if (!again)
                      u.PickItemPreferring(
                          s, "item", nullptr, [&u](Item i) {
                            CZQNodeBase* node = u.NodeOf(i);
                            return node && node->IsKindOf<CZQNodeDispAdder>();
                          });
                    auto* adder = dynamic_cast<CZQVwDisplayAdder*>(FillList(u, s, sh, again, true));
                    if (!adder) return false;
                    sh.data.Clear();
                    if (!ZQTakeDragData(*adder, sh.data)) return false;
                    const std::string k = s.Get("keys", "none");
                    const bool shift = k == "shift", ctrl = k == "ctrl";
                    std::vector<std::string> rows;
                    std::vector<int> ids;
                    for (int r = 0; r < adder->List().GetRowCount(); ++r)
                      if (adder->DragOverEffect(sh.data, r, shift, ctrl) != ZQ_DROP_NONE) {
                        rows.push_back(std::to_string(r));
                        ids.push_back(r);
                      }
                    const int at = ZQPickEntry(s, "onto", rows);
                    if (at < 0) return false;
                    sh.onto = ids[static_cast<size_t>(at)];
                    sh.effect = adder->DragOverEffect(sh.data, sh.onto, shift, ctrl);
                    ZQSetPasteSpecial(u, s);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) {
                    u.CommandStarts();
                    ZQRunCommand([&] {
                      if (auto* adder = dynamic_cast<CZQVwDisplayAdder*>(u.UpperList())) adder->Drop(sh.data, sh.onto, sh.effect);
                    });
                    return true;
                  }});
  // Delete of correlations on a page of the pane below the list.
  acts.push_back({"pane-delete", 2, "pane-delete", ECat::Pane, true, true,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    if (!FillList(u, s, sh, again, true, EZQRowsWanted::Corrs)) return false;
                    CZQPgBase* page = ZQPickCorrPage(u, s);
                    if (!page || !FillModelRows(page->List().Model(), s, "corrs", sh, again)) return false;
                    u.Focus(EPane::Lower);
                    NoteState(u, sh, ZQCmd::DeleteItem);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) { return Routed(u, sh); }});
  // Add Correlations: the dialog open on rows of the list, its candidates
  // chosen, then its Add.
  acts.push_back({"pane-add", 2, "add-corrs", ECat::Pane, true, true,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    if (!FillList(u, s, sh, again, true, EZQRowsWanted::Corrs)) return false;
                    if (!u.Route(ZQCmd::AddCorrelations)) return false;
                    CZQVwCorrs* pane = u.Lower();
                    CZQAddCorrsPresenter* sheet = pane ? CZQAddCorrsSheetDlg::SheetOf(*pane) : nullptr;
                    if (!sheet) return false;
                    std::vector<std::string> captions;
                    for (int i = 0; i < sheet->GetPageCount(); ++i)
                      captions.push_back(ZQLoadString(static_cast<int>(sheet->GetPage(i)->GetCaptionId())));
                    const int at = ZQPickEntry(s, "page", ZQUniqueTexts(captions));
                    if (at < 0) return false;
                    ZQRunCommand([&] { sheet->ActivatePageAt(at); });
                    CZQPgBase* page = sheet->GetActivePage();
                    return page && FillModelRows(page->List().Model(), s, "candidates", sh, again);
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown&) {
                    u.CommandStarts();
                    CZQVwCorrs* pane = u.Lower();
                    CZQAddCorrsPresenter* sheet = pane ? CZQAddCorrsSheetDlg::SheetOf(*pane) : nullptr;
                    if (!sheet) return false;
                    ZQRunCommand([&] { sheet->OnAdd(); });
                    if (CZQVwCorrs* p = u.Lower()) ZQRunCommand([&] { p->CloseCorrDlg(); });
                    return true;
                  }});
  // Delete of the item selected in the tree.
  acts.push_back({"tree-delete", 2, "tree-delete", ECat::Tree, true, false,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    if (!FillTreeItem(u, s, sh, again, ZQCmd::DeleteItem)) return false;
                    NoteState(u, sh, ZQCmd::DeleteItem);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) { return Routed(u, sh); }});
  // Paste or Paste Special onto the item selected in the tree.
  acts.push_back({"tree-paste", 1, "tree-paste", ECat::Tree, false, false,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    const int id = s.Get("special") == "1" ? ZQCmd::PasteSpecial : ZQCmd::Paste;
                    if (!again)
                      ZQCopyFirstIfNothing(u, s, [&] {
                        u.Focus(EPane::Tree);
                        const std::vector<Item> items = u.Items();
                        return std::any_of(items.begin(), items.end(),
                                           [&](Item i) { return u.WouldBeEnabled(i, [&] { return u.IsEnabled(id); }); });
                      });
                    if (!FillTreeItem(u, s, sh, again, id)) return false;
                    ZQSetPasteSpecial(u, s);
                    NoteState(u, sh, id);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) { return Routed(u, sh); }});
  // An item of the tree dragged onto another.
  acts.push_back({"tree-drop", 1, "tree-drop", ECat::Tree, true, false,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    const std::string keys = s.Get("keys", "none");
                    const bool shift = keys.find("shift") != std::string::npos;
                    const bool ctrl = keys.find("ctrl") != std::string::npos;
                    const auto dragged = [&](Item i, CZQMemDataObject& data) {
                      CZQNodeBase* node = u.NodeOf(i);
                      data.Clear();
                      return node && CZQOleDataSource::CopyToClipboard(data, ZQ_CF_TREE_NODE, {node->GetId()}, node);
                    };
                    Item source = nullptr;
                    if (again) {
                      source = u.FindPath(sh.item);
                    } else {
                      const std::vector<Item> items = u.Items();
                      source = u.PickItemPreferring(
                          s, "item", [&](Item i) { return u.cmds.CanStartDrag(i, shift, ctrl); },
                          [&](Item i) {
                            CZQMemDataObject data;
                            return dragged(i, data) && std::any_of(items.begin(), items.end(), [&](Item t) {
                                     return u.cmds.GetDragOverEffect(t, data, shift, ctrl) != ZQ_DROP_NONE;
                                   });
                          });
                    }
                    if (!source || !dragged(source, sh.data)) return false;
                    if (!again) {
                      sh.item = u.PathOf(source);
                      CZQNodeBase* node = u.NodeOf(source);
                      sh.view = ClassName(typeid(*node));
                    }
                    sh.target = u.PickItem(s, "target", [&](Item i) {
                      return u.cmds.GetDragOverEffect(i, sh.data, shift, ctrl) != ZQ_DROP_NONE;
                    });
                    if (!sh.target) return false;
                    sh.effect = u.cmds.GetDragOverEffect(sh.target, sh.data, shift, ctrl);
                    ZQSetPasteSpecial(u, s);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) {
                    u.CommandStarts();
                    ZQRunCommand([&] { u.cmds.Drop(sh.target, sh.data, sh.effect); });
                    return true;
                  }});
  // An add of the tree (loop controllers, annunciators, a display adder, a
  // dialer) from the menu of the item the user right-clicked.
  acts.push_back({"tree-add", 1, "tree-add", ECat::Tree, false, false,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    const std::string what = s.Get("what");
                    const int id = what == "annunciators"       ? ZQ_ID_ADD_ANNUNCIATORS
                                   : what == "loop-controllers" ? ZQ_ID_ADD_LOOP_CONTROLLERS
                                   : what == "display-adder"    ? ZQ_ID_ADD_DISPLAY_ADDER
                                                                : ZQ_ID_ADD_DIALER;
                    Item item = again ? u.FindPath(sh.item) : u.PickItem(s, "item", [&](Item i) {
                      return u.WouldBeEnabled(i, [&] { return u.cmds.IsEnabled(id); });
                    });
                    if (!item) return false;
                    ZQRunCommand([&] { u.Select(item); });
                    u.Focus(EPane::Tree);
                    if (!again) {
                      sh.item = u.PathOf(item);
                      CZQNodeBase* node = u.NodeOf(item);
                      sh.view = node ? ClassName(typeid(*node)) : std::string("none");
                    }
                    NoteState(u, sh, id);
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) { return Routed(u, sh); }});
  // Open Job: the chooser filled, a job and version chosen, then OK.
  acts.push_back({"chooser", 1, "open", ECat::Chooser, false, false,
                  [](CZQRandomUser& u, SZQStep&, SShown& sh, bool again) {
                    if (again) return false;
                    u.Focus(EPane::Tree);
                    NoteState(u, sh, ZQCmd::OpenJob);
                    sh.view = "job chooser";
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) { return Routed(u, sh); }});
  // A command of the Job menu whose state the menu computed when it opened.
  acts.push_back({"menu", 1, nullptr, ECat::Menu, false, false,
                  [](CZQRandomUser& u, SZQStep& s, SShown& sh, bool again) {
                    if (again && (u.doc.GetOpenJobID() != sh.job || u.doc.GetOpenVersionNo() != sh.version)) return false;
                    const std::string command = s.Get("command");
                    const int id = command == "delete-version" ? ZQCmd::DeleteJobVersion
                                   : command == "edit-job"     ? ZQCmd::EditJob
                                   : command == "new-version"  ? ZQCmd::NewVersion
                                   : command == "history"      ? ZQCmd::VersionHistory
                                                               : ZQCmd::ValidateJob;
                    u.Focus(EPane::Tree);
                    NoteState(u, sh, id);
                    sh.view = "menu " + command;
                    return true;
                  },
                  [](CZQRandomUser& u, SZQStep&, SShown& sh) { return Routed(u, sh); }});
  return acts;
}

const std::vector<SAct>& Acts() {
  static const std::vector<SAct> acts = MakeActs();
  return acts;
}

// ---- the other program ----

// The entry of the job chooser that names the job.
std::string ChooserJobText(int16_t job) {
  CZQJobChooserPresenter p(theApp.GetProfile());
  p.FillJobList();
  for (const auto& j : p.Jobs())
    if (j.jobID == job) return j.number + " " + j.description;
  return std::string();
}

// The item of the same kind nearest before the one at `path` among its
// siblings (else after it): its delete renumbers what follows it.
std::string SiblingOf(CZQRandomUser& u, const std::string& path) {
  CZQTreeModel* m = u.tree.GetModel();
  const Item item = u.FindPath(path);
  CZQNodeBase* node = u.NodeOf(item);
  if (!m || !node) return path;
  const auto sameKind = [&](Item i) {
    CZQNodeBase* other = u.NodeOf(i);
    return other && typeid(*other) == typeid(*node);
  };
  for (Item before = m->GetPrevSibling(item); before; before = m->GetPrevSibling(before))
    if (sameKind(before)) return u.PathOf(before);
  for (Item after = m->GetNextSibling(item); after; after = m->GetNextSibling(after))
    if (sameKind(after)) return u.PathOf(after);
  return path;
}

// The header of a column of the list above among `headers`, else a choice
// not made yet.
std::string ColumnAmong(CZQRandomUser& u, const std::vector<std::string>& headers, const std::string& open) {
  if (CZQVwBaseList* list = u.UpperList())
    for (const std::string& h : headers)
      for (int c = 0; c < list->List().GetColumnCount(); ++c)
        if (list->List().GetHeaderText(c) == h && list->List().GetWidth(c) > 4) return h;
  return open;
}

// The other program's step for the change the step draws, on what the user
// was shown.
// The other program's Add of one row to the list of the item, after the
// row given (or at the list's end), its choices open.
SZQStep InsertStep(const std::string& item, const std::string& rows, const std::function<std::string()>& open) {
  SZQStep r;
  r.verb = "list-add";
  r.Set("answers", "yyyy");
  r.Set("item", item);
  r.Set("sort", "none");
  r.Set("rows", rows);
  for (const char* k : {"device", "option", "process", "address", "type"}) r.Set(k, open());
  r.Set("count", "1");
  r.Set("withbase", "0");
  r.Set("number", "2");
  r.Set("tag", "Other program");
  r.Set("line1", "Other program");
  r.Set("line2", "");
  return r;
}

SZQStep ChangeStep(CZQRandomUser& u, const SZQStep& s, const SShown& sh, ECat cat) {
  const std::string kind = s.Get("change");
  auto pick = ZQSeededPick(static_cast<unsigned>(s.GetInt("seed")));
  const auto open = [&] { return "#" + std::to_string(pick(10000)); };
  SZQStep r;
  r.Set("answers", "yyyy");
  if (kind == "version" || ((cat == ECat::Chooser || cat == ECat::Menu) && kind == "delete")) {
    r.verb = "delete-version";
    return r;
  }
  if (kind == "compact") {
    r.verb = "compact";
    return r;
  }
  if (kind == "restore") {
    r.verb = "restore";
    r.Set("file", "#0");
    return r;
  }
  const int first = sh.rows.empty() ? -1 : sh.rows.front();
  if (cat == ECat::List || cat == ECat::Pane) {
    r.Set("item", sh.item);
    r.Set("sort", "none");
    const auto list = u.UpperList();
    const int count = list ? list->List().GetRowCount() : 0;
    // A row before the first chosen (its delete renumbers the chosen ones),
    // else after it; none without a row chosen.
    const int other = first > 0 ? first - 1 : first == 0 && count > 1 ? 1 : -1;
    const std::string chosen = first >= 0 ? std::to_string(first) : open();
    if (kind == "delete") {
      r.verb = "list-delete";
      r.Set("rows", sh.rows.empty() ? open() : Joined(sh.rows));
    } else if (kind == "renumber") {
      r.verb = "list-delete";
      r.Set("rows", other >= 0 ? std::to_string(other) : open());
    } else if (kind == "insert") {
      r = InsertStep(sh.item, first >= 0 ? chosen : std::string("none"), open);
    } else if (kind == "move" && sh.view == "CZQVwDisplayAdder") {
      r.verb = "drop-items";
      r.Set("rows", chosen);
      r.Set("onto", open());
      r.Set("keys", "none");
      r.Set("copies", "1");
      r.Set("corrs", "11");
      r.Set("retain", "0");
      r.Set("reference", "0");
    } else {
      // A move on a loop is a new address; elsewhere a new value of what
      // the row is (its type or assignment), else of a column drawn.
      r.verb = "cell";
      r.Set("rows", kind == "move" || kind == "type" || other < 0 ? chosen : std::to_string(other));
      r.Set("column", kind == "move" ? ColumnAmong(u, {"Addr", "Lp Addr"}, open())
                                     : ColumnAmong(u, {"Device", "Type", "Options", "Assignment"}, open()));
      r.Set("value", open());
      r.Set("text", std::to_string(pick(100)));
    }
    return r;
  }
  if (cat == ECat::Tree || cat == ECat::Form) {
    r.Set("pick", "any");
    if (kind == "delete") {
      r.verb = "tree-delete";
      r.Set("item", sh.item);
    } else if (kind == "renumber") {
      r.verb = "tree-delete";
      r.Set("item", SiblingOf(u, sh.item));
    } else if (kind == "insert") {
      r.verb = "tree-add";
      r.Set("what", pick(2) == 0 ? "display-adder" : "loop-controllers");
      r.Set("item", open());
      r.Set("type", open());
      r.Set("number", std::to_string(1 + pick(8)));
      r.Set("tag", "Other program");
    } else if (kind == "move") {
      r.verb = "tree-drop";
      r.Set("item", sh.item);
      r.Set("target", open());
      r.Set("keys", "none");
      r.Set("copies", "1");
      r.Set("corrs", "11");
      r.Set("retain", "0");
      r.Set("reference", "0");
    } else if (cat == ECat::Form) {
      r.verb = "form";
      r.Set("item", sh.item);
      r.Set("control", open());
      r.Set("entry", open());
      r.Set("text", std::to_string(pick(100)));
      r.Set("holiday", "delete");
      r.Set("row", open());
    } else {
      // The type of the item in its parent's list.
      r.verb = "cell";
      const std::string path = sh.item;
      const size_t cut = path.rfind(" > ");
      r.Set("item", cut == std::string::npos ? path : path.substr(0, cut));
      r.Set("rows", open());
      r.Set("column", open());
      r.Set("value", open());
      r.Set("text", std::to_string(pick(100)));
    }
    return r;
  }
  // The job chooser and the Job menu: the versions.
  if (kind == "renumber" || kind == "insert") {
    r.verb = "new-version";
    r.Set("by", "Other program");
    r.Set("comments", "");
  } else {
    r.verb = "edit-job";
  }
  return r;
}

// Runs a step in the other program; a finding when it ended or its oracles
// fired. The step with the choices it made.
bool RunOther(CZQRandomUser& u, SZQStep& request, SZQStepOutcome& out) {
  if (!u.second) u.second = std::make_unique<CZQSecondDocument>(u.copy.Folder());
  const SZQSecondReply reply = u.second->Run(request);
  if (!reply.lost.empty()) {
    out.found.push_back({"second-program", "ended", reply.lost});
    return false;
  }
  for (SZQFinding f : reply.findings) {
    f.site = "second program: " + f.site;
    out.found.push_back(f);
  }
  const std::string verb = request.verb;
  request = reply.step;
  request.verb = verb;
  return reply.ran;
}

// The other program shows the version the user has open (or the one given).
bool OtherShows(CZQRandomUser& u, int16_t job, int16_t version, SZQStepOutcome& out) {
  const std::string text = ChooserJobText(job);
  if (text.empty()) return false;
  SZQStep open;
  open.verb = "open";
  open.Set("job", text);
  open.Set("version", std::to_string(version));
  return RunOther(u, open, out) && out.found.empty();
}

// The other program's change: the step's own when it holds one (a step list
// replayed), else made now; written into the step ("other", "other.*").
// Whether it changed the job database.
bool OtherChanges(CZQRandomUser& u, SZQStep& s, const SShown& sh, ECat cat, SZQStepOutcome& out) {
  SZQStep request = s.Get("other", "none") != "none" ? ZQStepPart(s, "other") : ChangeStep(u, s, sh, cat);
  CZQSqliteDb watch(u.copy.JobDbPath(), true);
  const long long before = watch.Int("PRAGMA data_version");
  const bool ran = RunOther(u, request, out);
  s.Set("other", request.verb);
  for (const auto& [k, v] : request.args) s.Set("other." + k, v);
  const bool wrote = watch.Int("PRAGMA data_version") != before;
  s.note += std::string(s.note.empty() ? "" : "; ") + "other program: " + request.verb +
            (ran ? (wrote ? " (" + request.note + ")" : " changed nothing") : " not run");
  return wrote;
}

// ---- the judgement ----

bool Shows(const std::vector<CZQScriptedPrompt::Shown>& shown, size_t from, int id) {
  for (size_t i = from; i < shown.size(); ++i)
    if (shown[i].stringId == id) return true;
  return false;
}

// A message that tells the user something (not a question).
bool Says(const std::vector<CZQScriptedPrompt::Shown>& shown, size_t from) {
  for (size_t i = from; i < shown.size(); ++i)
    if ((shown[i].style & ZQ_MB_TYPEMASK) == ZQ_MB_OK) return true;
  return false;
}

// The refusal of a text typed in a form, as the form reads it from its
// field (an exclamation of its own, not one of the string table).
bool RefusedItsText(const std::vector<CZQScriptedPrompt::Shown>& shown, size_t from) {
  for (size_t i = from; i < shown.size(); ++i)
    if (shown[i].stringId == -1 && (shown[i].style & ZQ_MB_TYPEMASK) == ZQ_MB_OK &&
        (shown[i].style & ZQ_MB_ICONMASK) == ZQ_MB_ICONEXCLAMATION)
      return true;
  return false;
}

std::string FirstLines(const std::vector<std::string>& lines, size_t count) {
  std::string text;
  for (size_t i = 0; i < lines.size() && i < count; ++i) text += (text.empty() ? "" : "\n") + lines[i];
  if (lines.size() > count) text += "\n(" + std::to_string(lines.size() - count) + " more)";
  return text;
}

// The items a copy of the tree put on the clipboard, as the user knows them
// (their paths): the copy names the tree's nodes, which a refresh builds anew.
std::vector<std::string> CopiedItems(CZQRandomUser& u) {
  std::vector<std::string> paths;
  for (uint32_t key : CZQOleDataSource::PeekClipboard(u.clipboard, ZQ_CF_TREE_NODE)) {
    CZQNodeBase* node = CZQNodeRegistry::Find(key);
    for (Item i : u.Items())
      if (node && u.NodeOf(i) == node) paths.push_back(u.PathOf(i));
  }
  return paths;
}

// The same copy of the items found again by their paths; false when one is
// not there.
bool CopyAgain(CZQRandomUser& u, const std::vector<std::string>& paths) {
  std::vector<uint32_t> keys;
  CZQNodeBase* first = nullptr;
  for (const std::string& path : paths) {
    CZQNodeBase* node = u.NodeOf(u.FindPath(path));
    if (!node) return false;
    keys.push_back(node->GetId());
    if (!first) first = node;
  }
  u.clipboard.Clear();
  return first && CZQOleDataSource::CopyToClipboard(u.clipboard, ZQ_CF_TREE_NODE, keys, first);
}

void Gap(CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out, const SAct& act) {
  if (!u.doc.IsJobOpen() || u.doc.IsDifferencesMode()) return;
  if (act.cat != ECat::Chooser) {
    SZQStepOutcome made;
    ZQNewVersionIfLocked(u, s, made);
    if (!u.doc.IsJobOpen() || u.doc.IsLocked()) return;
  }
  SShown sh;
  sh.out = &out;
  sh.job = u.doc.GetOpenJobID();
  sh.version = u.doc.GetOpenVersionNo();
  const std::string at = act.cat == ECat::Chooser ? std::string("dialog") : s.Get("at", "before");
  // The other program shows the same version; a backup to restore is made first.
  if (!OtherShows(u, sh.job, sh.version, out)) return;
  if (s.Get("change") == "restore") {
    SZQStep backup;
    backup.verb = "backup";
    backup.Set("keep-latest", "0");
    if (!RunOther(u, backup, out) || !out.found.empty()) return;
  }
  // The fill, kept as it is from here on.
  if (!act.fill(u, s, sh, false)) return;
  const std::string name = act.name;
  const std::vector<std::string> copied =
      name == "tree-paste" || name == "list-paste" ? CopiedItems(u) : std::vector<std::string>();
  out.ran = true;
  out.tally.push_back("gap view " + sh.view);
  out.tally.push_back("gap change " + s.Get("change"));
  out.tally.push_back("gap at " + at);
  const std::string saved = u.File("gap-shown.db"), acted = u.File("gap-acted.db");
  // The other program's change, and the job as it then stands.
  bool changed = false, opened = false, unread = false;
  const auto change = [&] {
    opened = true;
    if (act.cat == ECat::Chooser) {
      // The version the user chose in the chooser.
      CZQJobChooserPresenter p(theApp.GetProfile());
      p.FillJobList();
      for (const auto& j : p.Jobs())
        if (j.number + " " + j.description == s.Get("job")) OtherShows(u, j.jobID, static_cast<int16_t>(s.GetInt("version")), out);
    }
    changed = OtherChanges(u, s, sh, act.cat, out);
    // The job as it stands now (unread while the action writes: its write
    // lock keeps every reader out).
    try {
      ZQSaveDatabase(u.copy.JobDbPath(), saved);
    } catch (const std::exception&) {
      unread = true;
    }
  };
  ZQSaveDatabase(u.copy.JobDbPath(), saved);
  if (at == "before")
    change();
  else if (at == "dialog")
    u.dialogs.inDialog = change;
  else
    u.prompt.onQuestion = change;
  // The user's action on what is still shown.
  u.prompt.SetAnswers(s.Get("answers"));
  u.prompt.ResetAccepted();
  const size_t from = u.prompt.GetShown().size();
  const bool ran = act.act(u, s, sh);
  u.dialogs.inDialog = nullptr;
  u.prompt.onQuestion = nullptr;
  if (!opened) s.note += std::string(s.note.empty() ? "" : "; ") + "the gap did not open";
  out.ranWhatWasDrawn = ran;
  // An action that did not run (its command was off when the menu opened)
  // tells the program nothing: the version the other program deleted stays
  // shown until the user opens a job again, as after the second program's
  // own steps.
  //
  // A form's text refused as it stands ("Please enter an integer.", a text
  // too long) is read from the field alone: nothing of the job is read or
  // written, the form keeps the version shown and puts the focus back in
  // the field, and the user's next edit meets the gate. The user who met
  // the refusal opens a job again where that version is gone.
  if (!ran || (act.cat == ECat::Form && RefusedItsText(u.prompt.GetShown(), from)))
    if (const std::string reopened = ZQReopenWhenGone(u); !reopened.empty()) s.note += "; " + reopened;
  // Without a change of the other program the action is an ordinary one,
  // which the oracles of every step judge.
  if (!ran || !out.found.empty() || !opened || !changed || unread) return;
  const std::vector<CZQScriptedPrompt::Shown> shown = u.prompt.GetShown();
  const bool said = Says(shown, from);
  const bool refused = Shows(shown, from, kChangedElsewhere) || Shows(shown, from, kVersionDeletedElsewhere);
  const bool confirmed = u.prompt.AllAccepted() && !u.shell.cancelled && !u.dialogs.cancelled;
  const std::vector<std::string> changes = ZQRowChanges(saved, u.copy.JobDbPath());
  const std::string what =
      "gap-" + std::string(act.name) + " on " + sh.view + " after the other program's " + s.Get("other", "nothing");
  s.note += refused ? "; refused" : changes.empty() ? "; changed nothing" : "; changed the job";

  // The job chooser: the version opened is the one chosen, by its texts.
  if (act.cat == ECat::Chooser) {
    // Another job opened where the one chosen is gone says so.
    if (!said && u.doc.IsJobOpen() && (u.doc.GetOpenJobID() != sh.job || u.doc.GetOpenVersionNo() != sh.version)) {
      const std::string now = ChooserJobText(u.doc.GetOpenJobID());
      if (now != s.Get("job") || std::to_string(u.doc.GetOpenVersionNo()) != s.Get("version"))
        out.found.push_back({"gap-reach", what + ": opened another job than chosen",
                             "chosen \"" + s.Get("job") + "\" version " + s.Get("version") + ", opened \"" + now +
                                 "\" version " + std::to_string(u.doc.GetOpenVersionNo())});
    }
    return;
  }
  // After a refusal every pane shows the job as it stands; after a change,
  // the list or form acted on. Told once the reach of the action holds.
  std::vector<std::string> stale;
  if (refused || (!changes.empty() && (act.cat == ECat::List || act.cat == ECat::Form))) {
    stale = ZQPanesNotAsItStands(u);
    if (!refused) std::erase_if(stale, [](const std::string& line) { return line.rfind("the tree ", 0) == 0; });
  }
  const auto tellStale = [&] {
    if (stale.empty() || !out.found.empty()) return;
    std::string site = stale.front();
    if (const size_t cut = site.find(" of \""); cut != std::string::npos) site.resize(cut);
    if (const size_t cut = site.find(" shows \""); cut != std::string::npos) site.resize(cut);
    out.found.push_back({"gap-stale", what + (refused ? " refused: " : " went on: ") + site, FirstLines(stale, 3)});
  };
  if (changes.empty() && (said || !confirmed)) return tellStale();
  // The same action on the job as it stands, the items chosen by their texts.
  ZQSaveDatabase(u.copy.JobDbPath(), acted);
  if (!changes.empty() && !ZQPutBackDatabase(saved, u.copy.JobDbPath())) {
    s.note += "; the job as it stood could not be put back";
    return tellStale();
  }
  ZQRunCommand([&] { u.doc.RefreshAll(); });
  // Delete Job Version and New Version open another version when they are
  // done: the user opens the version shown again, where the same command
  // is played on the job as the other program left it.
  if ((u.doc.GetOpenJobID() != sh.job || u.doc.GetOpenVersionNo() != sh.version) && act.cat == ECat::Menu &&
      (sh.command == ZQCmd::DeleteJobVersion || sh.command == ZQCmd::NewVersion))
    if (const std::string job = ChooserJobText(sh.job); !job.empty()) {
      SZQStep open;
      open.verb = "open";
      open.Set("job", job);
      open.Set("version", std::to_string(sh.version));
      ZQRunStepNow(u, open);
      u.SetStep(&s);
    }
  if (u.doc.GetOpenJobID() != sh.job || u.doc.GetOpenVersionNo() != sh.version) {
    if (!changes.empty())
      out.found.push_back({"gap-reach", what + ": wrote in another version",
                           "the version shown was " + std::to_string(sh.version) + " of job " + std::to_string(sh.job) +
                               ":\n" + FirstLines(changes, 6)});
    return tellStale();
  }
  SShown again;
  again.job = sh.job;
  again.version = sh.version;
  again.item = sh.item;
  again.view = sh.view;
  again.rowTexts = sh.rowTexts;
  again.rowOrdinals = sh.rowOrdinals;
  again.corrTexts = sh.corrTexts;
  again.corrOrdinals = sh.corrOrdinals;
  SZQStep replay = s;
  // What the user copied, copied again from the tree built anew.
  const bool found = (copied.empty() || CopyAgain(u, copied)) && act.fill(u, replay, again, true);
  if (!found) {
    // What the user chose is not there as it was shown.
    if (!changes.empty())
      out.found.push_back({"gap-reach", what + ": wrote though the items chosen are not as shown",
                           "the action changed:\n" + FirstLines(changes, 6)});
    else if (act.writes)
      out.found.push_back({"gap-silent", what + ": changed nothing and said nothing",
                           "the items the user chose are not there as shown, and the program did not say so"});
    // The job stands as the action left it.
    if (!changes.empty()) ZQPutBackDatabase(acted, u.copy.JobDbPath());
    ZQRunCommand([&] { u.doc.RefreshAll(); });
    return tellStale();
  }
  u.prompt.SetAnswers(s.Get("answers"));
  u.shell.cancelled = false;
  u.dialogs.cancelled = false;
  act.act(u, replay, again);
  const std::vector<std::string> apart = ZQRowChanges(acted, u.copy.JobDbPath());
  if (!apart.empty()) {
    if (changes.empty()) {
      out.found.push_back({"gap-silent", what + ": changed nothing and said nothing",
                           "on the items as they stand the same action changes:\n" + FirstLines(apart, 6)});
    } else {
      out.found.push_back({"gap-reach", what + ": changed other rows than on the items chosen",
                           "what it changed and the same action on the items as they stand did not (or the other way "
                           "round):\n" + FirstLines(apart, 6)});
    }
  }
  ZQRunCommand([&] { u.doc.RefreshAll(); });
  tellStale();
}

void DrawGap(SZQStep& s, const SAct& act) {
  if (act.drawn)
    if (const SZQStepKind* kind = ZQFindStepKind(act.drawn)) kind->draw(s);
  if (act.cat == ECat::Menu) {
    s.Set("command", ZQDraw::OneOf({"delete-version", "edit-job", "new-version", "history", "validate"}));
    s.Set("by", ZQDraw::Text(20));
    s.Set("comments", ZQDraw::Text(50));
    s.Set("answers", ZQDraw::Answers());
  }
  // The other program's rows are the user's rows as the list first shows them.
  if (s.Has("sort")) s.Set("sort", "none");
  // An Add takes no rows of the list.
  if (std::string(act.name) == "list-add") s.Set("rows", "none");
  if (std::string(act.name) == "list-delete") s.Set("by", ZQDraw::Chance(30) ? "key" : "menu");
  // A version loaded on the panel takes no edit: the user makes a new one first.
  if (act.cat != ECat::Chooser) ZQDrawNewVersionIfLocked(s);
  // A Delete or a store opens no dialog: its gap opens before it or at its
  // question.
  const std::string name = act.name;
  const bool opensDialog =
      name != "list-delete" && name != "cell" && name != "form" && name != "pane-delete" && name != "tree-delete";
  s.Set("at", act.cat == ECat::Chooser ? std::string("dialog")
              : opensDialog ? *rc::gen::weightedElement<std::string>({{6, "before"}, {2, "dialog"}, {2, "question"}})
                            : *rc::gen::weightedElement<std::string>({{6, "before"}, {2, "question"}}));
  s.Set("change", *rc::gen::weightedElement<std::string>({{4, "delete"},
                                                          {4, "renumber"},
                                                          {3, "insert"},
                                                          {2, "move"},
                                                          {3, "type"},
                                                          {1, "version"},
                                                          {1, "compact"},
                                                          {1, "restore"}}));
  s.Set("seed", std::to_string(ZQDraw::Int(0, 9999)));
}

}  // namespace

void ZQAddGapSteps(std::vector<SZQStepKind>& kinds) {
  static const std::vector<std::string> verbs = [] {
    std::vector<std::string> v;
    for (const SAct& a : Acts()) v.push_back(std::string("gap-") + a.name);
    return v;
  }();
  for (size_t i = 0; i < Acts().size(); ++i) {
    const SAct* act = &Acts()[i];
    kinds.push_back({verbs[i].c_str(), act->weight, [act](SZQStep& s) { DrawGap(s, *act); },
                     [act](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) { Gap(u, s, out, *act); }});
  }
}
