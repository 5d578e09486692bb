// The steps of the job tree: select an item, Delete, Copy, Paste and Paste
// Special of its node, drag a node onto another item, and the tree's adds
// (Add Loop Controllers, Add Annunciators, Add Display Adder, Add dialer)
// with their dialogs.
#include <rapidcheck.h>

#include <algorithm>

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"

namespace {

// Whether the node is a display adder and the target an item of its own
// CPU's display.
bool IsAdderOntoItsDisplay(CZQRandomUser& u, const CZQNodeBase& node, CZQRandomUser::Item target) {
  const CZQNodeBase* onto = u.NodeOf(target);
  return node.IsKindOf<CZQNodeDispAdder>() && onto && onto->GetCPUNo() == node.GetCPUNo();
}

// Draws the values of the Paste Special dialogs.
void DrawPasteSpecial(SZQStep& s) {
  s.Set("copies", std::to_string(*rc::gen::weightedElement<int>({{6, 1}, {3, 2}, {1, 99}})));
  s.Set("corrs", ZQDraw::OneOf({"11", "10", "01", "00"}));
  s.Set("retain", ZQDraw::Chance(30) ? "1" : "0");
  s.Set("reference", ZQDraw::Chance(30) ? "1" : "0");
}

// The options the Paste Special dialogs return for the step (the dialog
// keeps its number of copies within 1 to 99, and Retain Address for one
// copy; a reference copy takes no correlations).
void SetPasteSpecial(CZQRandomUser& u, const SZQStep& s) {
  const int copies = std::clamp(s.GetInt("copies", 1), 1, 99);
  const std::string corrs = s.Get("corrs", "11");
  LoopPasteOptions loop;
  loop.copies = copies;
  loop.copyDisplayCorrelations = corrs.size() > 0 && corrs[0] == '1';
  loop.copyIOCorrelations = corrs.size() > 1 && corrs[1] == '1';
  loop.retainAddress = copies == 1 && s.Get("retain") == "1";
  u.dialogs.loop = loop;
  DisplayPasteOptions display;
  display.copies = copies;
  display.referenceCopy = s.Get("reference") == "1";
  display.copyCorrelations = !display.referenceCopy && loop.copyDisplayCorrelations;
  u.dialogs.display = display;
}

// Most steps look for an item whose selection enables their command, as a
// user does; some take any item.
std::string DrawPick() { return ZQDraw::Chance(80) ? "enabled" : "any"; }

}  // namespace

// Shared with the list steps.
void ZQDrawPasteSpecial(SZQStep& s) { DrawPasteSpecial(s); }
void ZQSetPasteSpecial(CZQRandomUser& u, const SZQStep& s) { SetPasteSpecial(u, s); }

void ZQAddTreeSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"select", 6, [](SZQStep& s) { s.Set("item", ZQDraw::Open()); },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     CZQRandomUser::Item item = u.PickItem(s, "item");
                     if (!item) return;
                     out.ran = true;
                     ZQRunCommand([&] { u.Select(item); });
                   }});
  kinds.push_back({"tree-delete", 4,
                   [](SZQStep& s) {
                     s.Set("pick", DrawPick());
                     s.Set("item", ZQDraw::Open());
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     CZQRandomUser::Item item = u.PickItemFor(s, "item", ZQCmd::DeleteItem);
                     if (!item) return;
                     ZQRunCommand([&] { u.Select(item); });
                     out.ran = u.Route(ZQCmd::DeleteItem);
                     out.expectChange = out.ran;
                   }});
  kinds.push_back({"tree-copy", 4,
                   [](SZQStep& s) {
                     s.Set("pick", DrawPick());
                     s.Set("item", ZQDraw::Open());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     CZQRandomUser::Item item = u.PickItemFor(s, "item", ZQCmd::Copy);
                     if (!item) return;
                     ZQRunCommand([&] { u.Select(item); });
                     out.ran = u.Route(ZQCmd::Copy);
                   }});
  kinds.push_back({"tree-paste", 3,
                   [](SZQStep& s) {
                     s.Set("pick", DrawPick());
                     s.Set("special", ZQDraw::Chance(40) ? "1" : "0");
                     s.Set("item", ZQDraw::Open());
                     DrawPasteSpecial(s);
                     s.Set("answers", ZQDraw::Answers());
                     // With nothing on the clipboard that an item takes, the user
                     // copies first: an item of the tree, or rows of a list to
                     // paste onto its item.
                     ZQDrawCopyFirst(s, ZQDraw::Chance(50) ? "tree-copy" : "list-copy");
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     const int id = s.Get("special") == "1" ? ZQCmd::PasteSpecial : ZQCmd::Paste;
                     ZQCopyFirstIfNothing(u, s, [&] {
                       u.Focus(CZQRandomUser::EPane::Tree);
                       const std::vector<CZQRandomUser::Item> items = u.Items();
                       return std::any_of(items.begin(), items.end(), [&](CZQRandomUser::Item i) {
                         return u.WouldBeEnabled(i, [&] { return u.IsEnabled(id); });
                       });
                     });
                     CZQRandomUser::Item item = u.PickItemFor(s, "item", id);
                     if (!item) return;
                     ZQRunCommand([&] { u.Select(item); });
                     const bool held = u.ClipboardCorrsHeld();
                     SetPasteSpecial(u, s);
                     out.ran = u.Route(id);
                     out.expectChange = out.ran && !u.ClipboardCarriesNothing() && !held;
                   }});
  kinds.push_back({"tree-drop", 4,
                   [](SZQStep& s) {
                     s.Set("item", ZQDraw::Open());
                     s.Set("target", ZQDraw::Open());
                     s.Set("keys", ZQDraw::OneOf({"none", "none", "shift", "ctrl", "shift+ctrl"}));
                     DrawPasteSpecial(s);
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     const std::string keys = s.Get("keys", "none");
                     const bool shift = keys.find("shift") != std::string::npos;
                     const bool ctrl = keys.find("ctrl") != std::string::npos;
                     // Most users drag an item to where it can be dropped with
                     // the keys they hold.
                     const auto dragged = [&](CZQRandomUser::Item i, CZQMemDataObject& data) {
                       CZQNodeBase* node = u.NodeOf(i);
                       return node && CZQOleDataSource::CopyToClipboard(data, ZQ_CF_TREE_NODE, {node->GetId()}, node);
                     };
                     const std::vector<CZQRandomUser::Item> items = u.Items();
                     CZQRandomUser::Item source = u.PickItemPreferring(
                         s, "item", [&](CZQRandomUser::Item i) { return u.cmds.CanStartDrag(i, shift, ctrl); },
                         [&](CZQRandomUser::Item i) {
                           CZQMemDataObject data;
                           return dragged(i, data) && std::any_of(items.begin(), items.end(), [&](CZQRandomUser::Item t) {
                                    return u.cmds.GetDragOverEffect(t, data, shift, ctrl) != ZQ_DROP_NONE;
                                  });
                         });
                     if (!source) return;
                     CZQNodeBase* node = u.NodeOf(source);
                     CZQMemDataObject data;
                     if (!dragged(source, data)) return;
                     CZQRandomUser::Item target = u.PickItem(s, "target", [&](CZQRandomUser::Item i) {
                       return u.cmds.GetDragOverEffect(i, data, shift, ctrl) != ZQ_DROP_NONE;
                     });
                     if (!target) return;
                     SetPasteSpecial(u, s);
                     out.ran = true;
                     const int effect = u.cmds.GetDragOverEffect(target, data, shift, ctrl);
                     // A display adder moved onto its own display goes after its
                     // last frame: the last adder lands where it stood, and one
                     // moved past adders equal to it leaves the same rows.
                     out.expectChange = !(effect == ZQ_PASTE_MOVE && IsAdderOntoItsDisplay(u, *node, target));
                     u.CommandStarts();
                     ZQRunCommand([&] { u.cmds.Drop(target, data, effect); });
                   }});
  kinds.push_back({"tree-add", 5,
                   [](SZQStep& s) {
                     s.Set("what", ZQDraw::OneOf({"annunciators", "loop-controllers", "display-adder", "dialer"}));
                     s.Set("item", ZQDraw::Open());
                     s.Set("type", ZQDraw::Open());
                     s.Set("number", ZQDraw::Number(1, 31));
                     s.Set("tag", ZQDraw::Text(20));
                     s.Set("answers", ZQDraw::Answers());
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     const std::string what = s.Get("what");
                     const int id = what == "annunciators"       ? ZQ_ID_ADD_ANNUNCIATORS
                                    : what == "loop-controllers" ? ZQ_ID_ADD_LOOP_CONTROLLERS
                                    : what == "display-adder"    ? ZQ_ID_ADD_DISPLAY_ADDER
                                                                 : ZQ_ID_ADD_DIALER;
                     // The item the user right-clicks: one whose menu offers the add.
                     CZQRandomUser::Item item = u.PickItem(s, "item", [&](CZQRandomUser::Item i) {
                       return u.WouldBeEnabled(i, [&] { return u.cmds.IsEnabled(id); });
                     });
                     if (!item) return;
                     ZQRunCommand([&] { u.Select(item); });
                     out.ran = u.Route(id);
                   }});
}
