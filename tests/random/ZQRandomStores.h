// What a store may touch. A store of a form's field or of a list's cell
// writes that field of that row; a paste writes its target. Before the
// store the view's texts are kept; after it the program reads the job
// again and the item's view is shown anew from the job database, and every
// text outside what the step edited must read as before: the other
// controls of a form, the other columns of the edited rows and every other
// row of a list, the rows of a list outside a paste's target.
#pragma once

#include <map>
#include <set>
#include <string>

#include "tests/random/ZQRandomFinding.h"
#include "tests/random/ZQRandomLoopReach.h"

class CZQRandomUser;
struct SZQStepOutcome;

// What the shown view of the selected item shows: a form's controls by id,
// a list's cells by row key and column header ("key\theader").
std::map<std::string, std::string> ZQShownTexts(CZQRandomUser& u);

// The controls of the shown form that its own rules set anew when the user
// changes the control `changed` (ids as text).
std::set<std::string> ZQFormRuleFollowers(CZQRandomUser& u, const std::string& changed);

// The view of a tree item before a store.
struct SZQStoreWatch {
  std::string item;  // the tree item's path
  std::map<std::string, std::string> texts;
  // The form's controls that are disabled or hidden: what they show follows
  // the fields that enable them (a list without entries while it is off).
  std::set<std::string> off;
  // What names the item apart from its text, which a store may change (a
  // loop controller's tag) and several items may share: the kind of its
  // node, the node's CPU number and the path of the item's parent.
  std::string kind;
  int cpu = -1;
  std::string parent;
  // A device loop list: its rows are told apart by side, loop and address,
  // and the circuits of the version as they stood before the store tell
  // which companions of an edited device the store may change.
  bool loopList = false;
  std::map<std::string, SZQLoopCircuit> circuits;
};

SZQStoreWatch ZQWatchStore(CZQRandomUser& u, const std::string& item);

// What the step edited, as the shown texts name it: a form's control ids,
// a list's header (in `rows` only, or in every row when `rows` is empty),
// or whole rows (`header` empty: every column of the rows named).
struct SZQEdited {
  std::set<std::string> controls;
  std::set<std::string> rows;  // row keys
  std::string header;
};

// Reads the job again, shows the item anew and compares: a text outside
// what was edited that reads otherwise is a finding of `verb`.
void ZQCheckStore(CZQRandomUser& u, const SZQStoreWatch& before, const SZQEdited& edited, const std::string& verb,
                  SZQStepOutcome& out);
