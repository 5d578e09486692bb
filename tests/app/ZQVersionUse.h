// Whether every command can use a job version: no row names a missing row,
// every view of its job tree lists its rows as printing makes them, the
// command-line build writes its C-source file, and it exports as a job
// archive, a job database and the device simulator's file. Shared by the
// tests of what the imports and Get Job write.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQWarnErrList.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeModel.h"
#include "jobmodel/ZQWarningsList.h"
#include "tests/support/ZQTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"

// The rows of every view of the open version's tree, made as for printing.
inline int ZQListEveryView(const CZQTreeModel& tree, IZQTreeSink::Item parent) {
  int rows = 0;
  for (IZQTreeSink::Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
    if (CZQNodeBase* node = tree.GetNode(item)) {
      std::unique_ptr<CZQVwBase> view = ZQMakePrintView(*node);
      if (view && view->CreateOffScreen(node))
        if (auto* list = dynamic_cast<CZQVwBaseList*>(view.get())) {
          list->InitView(nullptr, nullptr);
          rows += list->List().GetRowCount();
        }
    }
    rows += ZQListEveryView(tree, item);
  }
  return rows;
}

// The warnings of a build answered with OK.
struct SZQWarningsOk : IZQWarningsPrompt {
  int ShowWarnings(const CZQWarningsListModel&) override { return ZQ_IDOK; }
};

// A dialer account ID or telephone number that the dialer form would refuse
// is kept as it came (a panel's table, another release's database) and
// refused by the build and the job archive's export, naming it, until the
// user mends it in the form: whether the errors of the last validation are
// those alone.
inline bool ZQOnlyDialerTextErrors() {
  bool only = false;
  for (const auto& entry : theApp.GetWarnErrList().GetEntries()) {
    if (entry.kind != CZQWarnErrList::Error) continue;
    only = entry.text.rfind("Dialer, Account ", 0) == 0;
    if (!only) break;
  }
  return only;
}

// What keeps a command from using the version, one line each; none when
// every command can. The document opens the version; `folder` takes the
// exported files. Assertion traps are the caller's to count. A refusal of
// dialer texts alone is the user's to mend and no fault.
inline std::vector<std::string> ZQVersionUseFaults(CZQJobDoc& doc, CZQJobNodeTree& tree, CZQDatabase& db,
                                                   int16_t job, int16_t version, const CZQTempDir& folder) {
  std::vector<std::string> faults;
  for (const std::string& d : CZQReferenceMap::Get().FindDanglingReferences(db, job, version))
    faults.push_back("reference: " + d);
  {
    CZQJobData data;
    SZQWarningsOk ok;
    data.SetWarningsPrompt(&ok);
    ZQTestPrompt().Clear();
    if (!data.ValidateLatest(job, version, true, false) && !ZQOnlyDialerTextErrors()) {
      const auto& shown = ZQTestPrompt().GetShown();
      faults.push_back("build: " + (shown.empty() ? std::string("refused") : shown.back().text));
    }
  }
  doc.SetActiveJob(job, version);
  if (doc.GetOpenJobID() != job || doc.GetOpenVersionNo() != version) {
    faults.push_back("the version does not open");
    return faults;
  }
  const struct {
    const char* name;
    int filter;
  } exports[] = {{"use.zq7job", 1}, {"use.mdb", 2}, {"use.json", 5}};
  for (const auto& e : exports) {
    ZQTestPrompt().Clear();
    if (!doc.ExportOpenVersion(folder.File(e.name), e.filter) && !(e.filter == 1 && ZQOnlyDialerTextErrors())) {
      const auto& shown = ZQTestPrompt().GetShown();
      faults.push_back(std::string("export ") + e.name + ": " + (shown.empty() ? std::string() : shown.back().text));
    }
  }
  doc.RefreshAll();
  if (!tree.GetModel())
    faults.push_back("no job tree");
  else
    ZQListEveryView(*tree.GetModel(), nullptr);
  return faults;
}
