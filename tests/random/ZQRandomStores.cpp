#include "tests/random/ZQRandomStores.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <vector>

#include "platform/ui/ZQCmdGuard.h"
#include "tests/random/ZQRandomForms.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseList.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQTreeModel.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDialer.h"
#include "views/ZQVwJobDetails.h"
#include "views/ZQVwSettingsForm.h"

namespace {

// "key\theader" apart.
std::pair<std::string, std::string> RowAndHeader(const std::string& shown) {
  const size_t tab = shown.find('\t');
  if (tab == std::string::npos) return {std::string(), shown};
  return {shown.substr(0, tab), shown.substr(tab + 1)};
}

// The columns whose store chooses what the row is (a device, a process
// type, an option, what a display item shows): the other fields of the row
// take that choice's defaults.
const char* const kChoosing[] = {"Device", "Type", "Options", "Assignment"};

// The headers of a loop list's address columns.
const std::string kAddress = "Addr";
const std::string kLoopAddress = "Lp Addr";

bool Chooses(const std::string& header) {
  return std::find(std::begin(kChoosing), std::end(kChoosing), header) != std::end(kChoosing);
}

// A paste into a display adder list fills a block of unassigned items from
// the selected row on, or from the adder's first free item when no row is
// selected: an unassigned row outside the selection may take a pasted item,
// and its key (which holds the assignment) with it. The list marks "*" (in
// its column without header) the rows whose LED group has a second LED; a
// pasted item may share its group with items already there (a reference
// copy the groups of the items copied, a common control or system LED the
// group of its status), and their rows take the mark as well.
bool DisplayPasteMayChange(const SZQStoreWatch& watch, const std::string& verb, const std::string& row,
                           const std::string& header, const std::string& before, const std::string* after) {
  if (watch.kind != typeid(CZQNodeDispAdder).name() || verb.find("paste") == std::string::npos) return false;
  if (!after) {
    const bool key = !row.empty() && row.find_first_not_of("0123456789") == std::string::npos;
    return key && CZQNodeDispAdder::KeyAssignment(static_cast<uint32_t>(std::stoul(row))) >> 8 == ZQ_DK_UNASSIGNED;
  }
  return header.empty() && before.empty() && *after == "*";
}

// A display item whose type or assignment the user changes (or whose type
// is set to unassigned) gives up its LEDs; an LED group no other LED uses any more goes with them, and
// the later groups move down by one each. The other rows of the list then
// read a lower "Grp", and a row whose group shared an LED given up loses
// its "*"; the item's new LEDs may share the group of another row (a common
// control or system LED takes its status's group), which then takes the
// "*". Nothing else of theirs changes.
bool DisplayGroupsMayMoveDown(const SZQStoreWatch& watch, const SZQEdited& edited, const std::string& header,
                              const std::string& before, const std::string* after) {
  if (watch.kind != typeid(CZQNodeDispAdder).name() || (edited.header != "Type" && edited.header != "Assignment") ||
      !after)
    return false;
  if (header.empty()) return (before == "*" && after->empty()) || (before.empty() && *after == "*");
  if (header != "Grp") return false;
  const auto number = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos ? std::stoi(text) : -1;
  };
  return number(*after) >= 0 && number(*after) < number(before);
}

// The controls a form's own rules set anew from the one the user changed:
// the job details forms keep the automatic signal silence longer than the
// automatic general alarm (and the inhibit time, on the ZQ-7000 form the
// inhibit time below the silence), whatever else stored them; on the form
// of the ZQ-640 family positive alarm sequence clears two-stage operation.
struct SFollowers {
  const char* form;  // the form's class
  int changed;
  std::vector<int> follow;
};
const SFollowers kFollowers[] = {
    {"CZQVw640JobDetails", CZQVw640JobDetails::IDC_GENERALALARM, {CZQVw640JobDetails::IDC_AUTOSIGSIL}},
    {"CZQVw640JobDetails", CZQVw640JobDetails::IDC_INHIBIT, {CZQVw640JobDetails::IDC_AUTOSIGSIL}},
    {"CZQVw640JobDetails", CZQVw640JobDetails::IDC_TWOSTAGE, {CZQVw640JobDetails::IDC_AUTOSIGSIL}},
    {"CZQVw640JobDetails", CZQVw640JobDetails::IDC_PAS, {CZQVw640JobDetails::IDC_TWOSTAGE}},
    {"CZQVwJobDetails", CZQVwJobDetails::IDC_AUTOGA, {CZQVwJobDetails::IDC_AUTOSIGSIL, CZQVwJobDetails::IDC_INHIBIT}},
    {"CZQVwJobDetails", CZQVwJobDetails::IDC_AUTOSIGSIL, {CZQVwJobDetails::IDC_INHIBIT}},
    {"CZQVwJobDetails", CZQVwJobDetails::IDC_TWOSTAGE, {CZQVwJobDetails::IDC_AUTOSIGSIL, CZQVwJobDetails::IDC_INHIBIT}},
};

// The controls the step edited, with those the form's rules set from them.
std::set<std::string> EditedControls(CZQRandomUser& u, const SZQEdited& edited) {
  std::set<std::string> controls = edited.controls;
  for (const std::string& changed : edited.controls)
    for (const std::string& id : ZQFormRuleFollowers(u, changed)) controls.insert(id);
  return controls;
}

// The form's controls that are disabled or hidden.
std::set<std::string> OffControls(CZQRandomUser& u) {
  std::set<std::string> off;
  auto* settings = dynamic_cast<CZQVwSettingsForm*>(u.UpperForm());
  if (settings)
    for (const SZQFormInput& in : ZQFormInputs(*settings))
      if (!settings->IsControlEnabled(in.id) || !settings->IsControlShown(in.id)) off.insert(std::to_string(in.id));
  return off;
}

// The item the watch names: the one item of the node's kind and CPU under
// the same parent, which is the same node whatever the store made of its
// text (a store that gave the node another CPU number names it by that
// number: the tree may then order its items otherwise, and a path counting
// items of one text names another); else (several nodes of one kind on a
// CPU, as the loops are) the item at the path.
CZQRandomUser::Item FindWatched(CZQRandomUser& u, const SZQStoreWatch& watch, int cpu) {
  CZQTreeModel* m = u.tree.GetModel();
  CZQRandomUser::Item same = nullptr;
  int count = 0;
  if (m && !watch.kind.empty())
    for (CZQRandomUser::Item item : u.Items()) {
      const CZQNodeBase* node = u.NodeOf(item);
      if (!node || typeid(*node).name() != watch.kind || node->GetCPUNo() != cpu) continue;
      if (u.PathOf(m->GetParent(item)) != watch.parent) continue;
      same = item;
      ++count;
    }
  return count == 1 ? same : u.FindPath(watch.item);
}

}  // namespace

std::set<std::string> ZQFormRuleFollowers(CZQRandomUser& u, const std::string& changed) {
  std::set<std::string> controls;
  if (const CZQVwBaseForm* form = u.UpperForm()) {
    for (const SFollowers& f : kFollowers)
      if (f.form == std::string(form->GetClassName()) && changed == std::to_string(f.changed))
        for (int id : f.follow) controls.insert(std::to_string(id));
    // Positive alarm sequence and two-stage operation exclude each other on
    // the form of the ZQ-640 family: while "Positive Alarm Sequence" is
    // checked, "Two Stage Operation" is cleared, and a store of any field
    // writes it so.
    if (form->GetClassName() == std::string("CZQVw640JobDetails") &&
        form->GetControlText(CZQVw640JobDetails::IDC_PAS) == "1")
      controls.insert(std::to_string(CZQVw640JobDetails::IDC_TWOSTAGE));
    // The dialer's second line is the cellular one while the cellular test
    // is checked: it waits for no dial tone and dials tone, and a store of
    // any field writes it so.
    if (form->GetClassName() == std::string("CZQVwDialer") && form->GetControlText(CZQVwDialer::IDC_CELLTEST) == "1")
      for (int id : {CZQVwDialer::IDC_WAIT2, CZQVwDialer::IDC_TONE2, CZQVwDialer::IDC_PULSE2})
        controls.insert(std::to_string(id));
  }
  return controls;
}

std::map<std::string, std::string> ZQShownTexts(CZQRandomUser& u) {
  std::map<std::string, std::string> texts;
  if (CZQVwBaseForm* form = u.UpperForm()) {
    for (const SZQFormInput& in : ZQFormInputs(*form)) texts[std::to_string(in.id)] = form->GetControlText(in.id);
  } else if (CZQVwBaseList* list = u.UpperList()) {
    const CZQListModel& m = list->List();
    for (int r = 0; r < m.GetRowCount(); ++r)
      for (int c = 0; c < m.GetColumnCount(); ++c)
        texts[std::to_string(m.GetRow(r).data) + "\t" + m.GetHeaderText(c)] = m.GetText(r, c);
  }
  return texts;
}

SZQStoreWatch ZQWatchStore(CZQRandomUser& u, const std::string& item) {
  SZQStoreWatch watch;
  watch.item = item;
  watch.texts = ZQShownTexts(u);
  watch.off = OffControls(u);
  const CZQRandomUser::Item at = u.FindPath(item);
  if (const CZQNodeBase* node = u.NodeOf(at)) {
    watch.kind = typeid(*node).name();
    watch.cpu = node->GetCPUNo();
    if (CZQTreeModel* m = u.tree.GetModel()) watch.parent = u.PathOf(m->GetParent(at));
  }
  if (dynamic_cast<CZQVwDevLoop*>(u.UpperList())) {
    watch.loopList = true;
    watch.circuits = ZQReadLoopCircuits(u.copy.JobDbPath(), u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo());
  }
  return watch;
}

void ZQCheckStore(CZQRandomUser& u, const SZQStoreWatch& before, const SZQEdited& edited, const std::string& verb,
                  SZQStepOutcome& out) {
  // The CPU number the store left the node shown (a display's node number).
  int cpu = before.cpu;
  if (const CZQVwBase* view = u.Upper())
    if (const CZQNodeBase* node = view->GetNode(); node && typeid(*node).name() == before.kind) cpu = node->GetCPUNo();
  // The job as the database holds it now.
  ZQRunCommand([&] { u.doc.RefreshAll(); });
  const CZQRandomUser::Item item = FindWatched(u, before, cpu);
  if (!item) return;  // the store renamed the item: it is not told apart
  ZQRunCommand([&] { u.Select(item); });
  std::map<std::string, std::string> after = ZQShownTexts(u);
  const std::set<std::string> offAfter = OffControls(u);
  const std::set<std::string> controls = EditedControls(u, edited);
  // The rows of a device loop list are told apart by side, loop and address,
  // whatever circuit numbers a companion deleted or added left them.
  std::map<std::string, std::string> texts = before.texts;
  std::set<std::string> editedRows = edited.rows;
  SZQLoopReach reach;
  if (before.loopList) {
    const auto byIdentity = [](const std::map<std::string, std::string>& shown) {
      std::map<std::string, std::string> rows;
      for (const auto& [key, text] : shown) {
        const auto [row, header] = RowAndHeader(key);
        rows[ZQLoopRowIdentity(row) + "\t" + header] = text;
      }
      return rows;
    };
    texts = byIdentity(before.texts);
    after = byIdentity(after);
    editedRows.clear();
    for (const std::string& row : edited.rows) editedRows.insert(ZQLoopRowIdentity(row));
    reach = ZQLoopStoreReach(before.circuits,
                             ZQReadLoopCircuits(u.copy.JobDbPath(), u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo()),
                             editedRows, edited.header);
  }
  // A new address of a device moves its family with it: the points shown
  // at its address ("21.2" of the device at "21.1") and a partner.
  std::set<std::string> family;
  if (edited.header == kAddress)
    for (const std::string& row : editedRows) {
      const auto shown = texts.find(row + "\t" + kAddress);
      const size_t dot = shown == texts.end() ? std::string::npos : shown->second.find('.');
      if (dot == std::string::npos) continue;
      const std::string device = shown->second.substr(0, dot + 1);
      for (const auto& [other, text] : texts) {
        const auto [otherRow, header] = RowAndHeader(other);
        if (header == kAddress && text.rfind(device, 0) == 0) family.insert(otherRow);
      }
    }
  for (const auto& [shown, text] : texts) {
    const auto [row, header] = RowAndHeader(shown);
    if (controls.count(shown) || before.off.count(shown) || offAfter.count(shown)) continue;
    const bool editedRow = editedRows.count(row) > 0;
    if (family.count(row) && (header == kAddress || header == kLoopAddress || !after.count(shown))) continue;
    if (editedRow && (edited.header.empty() || header == edited.header || Chooses(edited.header))) continue;
    if (!edited.header.empty() && edited.rows.empty() && header == edited.header) continue;
    const auto now = after.find(shown);
    // The edited device's companions and points, as the loop's rules reach them.
    if (reach.mayGo.count(row) && now == after.end()) continue;
    if (const auto may = reach.mayShow.find(row); may != reach.mayShow.end() && may->second.count(header)) continue;
    // A row whose key the store changed (its address) is told apart by
    // nothing but its key: only the edited rows may go.
    if (now == after.end() && editedRow) continue;
    if (now != after.end() && now->second == text) continue;
    if (DisplayPasteMayChange(before, verb, row, header, text, now == after.end() ? nullptr : &now->second)) continue;
    if (!editedRow && DisplayGroupsMayMoveDown(before, edited, header, text, now == after.end() ? nullptr : &now->second))
      continue;
    const std::string where = row.empty() ? "control " + header : editedRow ? "\"" + header + "\" of the edited row"
                                                                          : "\"" + header + "\" of another row";
    out.found.push_back({"store-reach", verb + " changed " + (row.empty() ? std::string("another control") : where),
                         "in " + before.item + ", " + where + (row.empty() ? "" : " (row " + row + ")") +
                             " read \"" + text + "\", after the store " +
                             (now == after.end() ? std::string("the row is gone") : "\"" + now->second + "\"")});
    return;
  }
}
