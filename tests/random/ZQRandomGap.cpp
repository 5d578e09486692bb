/*
 * Keeps, restores and compares states of a job: the database file is copied with SQLite's online
 * backup, two such files are compared row by row, and the open panes are checked against freshly
 * built ones. ZQSaveDatabase has to run first, as ZQPutBackDatabase and ZQRowChanges work from the
 * file it writes. ZQRowTexts fills two parallel vectors that ZQRowsByTexts later looks up in a
 * list that may have been refilled. ZQPanesNotAsItStands builds a tree and a view of its own and
 * compares their texts with those shown.
 */
#include "tests/random/ZQRandomGap.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <typeinfo>

#include "database/recordsets/SetJobVersion.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeModel.h"
#include "jobmodel/ZQVisitorTreeBuild.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQListModel.h"
#include "tests/random/ZQRandomForms.h"
#include "tests/random/ZQRandomTables.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQJobFixture.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseList.h"

namespace {

// A copy of one file's rows into another through the engine's backup.
bool Copy(const std::string& from, const std::string& to, bool create) {
  // Null to begin with, so the closes at the end do no harm when the first open fails and the
  // second is not tried.
  sqlite3* src = nullptr;
  sqlite3* dst = nullptr;
  bool done = false;
  if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_open_v2(to.c_str(), &dst, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), nullptr) ==
          SQLITE_OK) {
    sqlite3_busy_timeout(src, 5000);
    sqlite3_busy_timeout(dst, 5000);
    if (sqlite3_backup* backup = sqlite3_backup_init(dst, "main", src, "main")) {
      int rc = SQLITE_OK;
      // A step of -1 copies all the remaining pages at once. Busy or locked is tried again, up to
      // 50 times with 100 ms between, which adds about 5 seconds to the busy timeouts. Any other
      // result ends the loop.
      for (int tries = 0; tries < 50; ++tries) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
        sqlite3_sleep(100);
      }
      // Needed whatever the result, and before the connections close: it frees the backup and
      // rolls back an incomplete write to the target. Running out of tries leaves `rc` busy or
      // locked, so the copy counts as failed.
      sqlite3_backup_finish(backup);
      done = rc == SQLITE_DONE;
    }
  }
  sqlite3_close_v2(src);
  sqlite3_close_v2(dst);
  return done;
}

// The columns two runs of one command write differently by design.
bool DiffersByDesign(const std::string& column) {
  return column == "CreationDate" || column == "JobGUID" || column == "VersionGUID";
}

}  // namespace

void ZQSaveDatabase(const std::string& dbPath, const std::string& to) {
  // The backup starts from a new file. The result is ignored because there may be no earlier copy
  // to remove.
  std::remove(to.c_str());
  if (!Copy(dbPath, to, true)) throw std::runtime_error("the job database could not be copied to " + to);
}

// Writes into the existing file rather than swapping it, so connections already open stay on the
// same file. Without the create flag a missing file gives false instead of a new database.
bool ZQPutBackDatabase(const std::string& from, const std::string& dbPath) { return Copy(from, dbPath, false); }

std::vector<std::string> ZQRowChanges(const std::string& fromPath, const std::string& toPath) {
  CZQSqliteDb from(fromPath, true), to(toPath, true);
  const CZQDbTables before(from), after(to);
  std::vector<std::string> lines;
  for (const CZQDbTables::SChange& c : before.Diff(after)) {
    // An added row has no `before`, so its table is looked up in the newer state.
    const CZQDbTables::STable& table = *(c.before ? before : after).Table(c.table);
    if (c.before && c.after) {
      // A row present in both states is dropped when its differences all lie in the excepted
      // columns: a new CreationDate alone is skipped, but one with a changed Tag beside it is
      // listed. Added and deleted rows are not filtered.
      bool differs = false;
      for (size_t i = 0; i < table.columns.size() && !differs; ++i)
        differs = !DiffersByDesign(table.columns[i]) && (*c.before)[i] != (*c.after)[i];
      if (!differs) continue;
    }
    lines.push_back(c.Text(table));
  }
  return lines;
}

void ZQRowTexts(const CZQListModel& list, const std::vector<int>& rows, std::vector<std::vector<std::string>>& texts,
                std::vector<int>& ordinals) {
  texts.clear();
  ordinals.clear();
  for (int row : rows) {
    // Skipped in both vectors, so they can be shorter than `rows` but stay in step with each
    // other.
    if (row < 0 || row >= list.GetRowCount()) continue;
    const std::vector<std::string>& mine = list.GetRow(row).texts;
    int before = 0;
    // In a list reading A, B, B, C, row 2 gets ordinal 1 and row 3 gets 0.
    for (int r = 0; r < row; ++r)
      if (list.GetRow(r).texts == mine) ++before;
    texts.push_back(mine);
    ordinals.push_back(before);
  }
}

std::optional<std::vector<int>> ZQRowsByTexts(const CZQListModel& list, const std::vector<std::vector<std::string>>& texts,
                                              const std::vector<int>& ordinals) {
  std::vector<int> rows;
  for (size_t i = 0; i < texts.size(); ++i) {
    int seen = 0, found = -1;
    // `seen` goes up only at rows of equal texts, as && stops before it at the others. For B with
    // ordinal 1, the list B, B, C gives row 1, while B, C gives nothing. A missing ordinal counts
    // as 0.
    for (int r = 0; r < list.GetRowCount() && found < 0; ++r)
      if (list.GetRow(r).texts == texts[i] && seen++ == (i < ordinals.size() ? ordinals[i] : 0)) found = r;
    // One lost row voids the whole answer, so a caller does not act on part of a choice.
    if (found < 0) return std::nullopt;
    rows.push_back(found);
  }
  return rows;
}

namespace {

// The texts of a tree, an item a line, indented by its depth.
std::vector<std::string> TreeLines(const CZQTreeModel& tree) {
  std::vector<std::string> lines;
  // Held in a std::function because it calls itself. The indent makes an item that moved to
  // another level differ although its text is the same.
  std::function<void(CZQTreeModel::Item, int)> walk = [&](CZQTreeModel::Item parent, int depth) {
    for (CZQTreeModel::Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
      lines.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') + tree.GetText(item));
      walk(item, depth + 1);
    }
  };
  walk(nullptr, 0);
  return lines;
}

// The rows of a list as a multiset of their texts and item data: the order
// follows the user's sort.
std::multiset<std::vector<std::string>> RowSet(const CZQListModel& list) {
  std::multiset<std::vector<std::string>> rows;
  for (int r = 0; r < list.GetRowCount(); ++r) {
    std::vector<std::string> row = list.GetRow(r).texts;
    // With the item data as a last text, rows that read alike but carry different data do not pass
    // as equal.
    row.push_back(std::to_string(list.GetRow(r).data));
    rows.insert(std::move(row));
  }
  return rows;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string line;
  for (const std::string& t : texts) line += (line.empty() ? "" : " | ") + t;
  return line;
}

}  // namespace

std::vector<std::string> ZQPanesNotAsItStands(CZQRandomUser& u) {
  std::vector<std::string> lines;
  // An empty result also means that nothing could be compared, as here. Otherwise there are at
  // most two lines, one for the tree and one for the view above.
  if (!u.doc.IsJobOpen() || u.doc.IsDifferencesMode()) return lines;
  // The tree, built anew as the window builds it.
  if (CZQTreeModel* shown = u.tree.GetModel()) {
    CSetJobVersion version;
    if (version.OpenVersion(u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo())) {
      CZQTreeModel fresh;
      CZQVisitorTreeBuild visitor(fresh, nullptr, false, ZQ_TREE_NORMAL);
      version.Accept(visitor);
      CZQVisitorTreeBuild::AppendSummaryNodes(fresh, false);
      const std::vector<std::string> now = TreeLines(fresh), was = TreeLines(*shown);
      if (now != was) {
        // Finds where the two part. If five items are shown and the job has just the first four,
        // `at` is 4 and the job's side reads "(no more items)".
        size_t at = 0;
        while (at < now.size() && at < was.size() && now[at] == was[at]) ++at;
        lines.push_back("the tree shows \"" + (at < was.size() ? was[at] : std::string("(no more items)")) +
                        "\" where the job has \"" + (at < now.size() ? now[at] : std::string("(no more items)")) + "\"");
      }
    }
  }
  // The view above, against one of its kind filled anew.
  CZQVwBase* upper = u.Upper();
  CZQNodeBase* node = upper ? upper->GetNode() : nullptr;
  const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
  if (!row) return lines;
  std::unique_ptr<CZQVwBase> made = row->make(*node);
  if (auto* list = u.UpperList()) {
    auto* twin = dynamic_cast<CZQVwBaseList*>(made.get());
    if (!twin || typeid(*twin) != typeid(*list)) return lines;
    ZQRunCommand([&] {
      if (twin->CreateOffScreen(node)) twin->InitView(nullptr, nullptr);
    });
    const auto now = RowSet(twin->List()), was = RowSet(list->List());
    if (now != was) {
      std::vector<std::vector<std::string>> extra, missing;
      // set_difference needs sorted ranges, which the multisets give, and it counts duplicates: a
      // row shown twice that the job has once is one extra. The message names the first of each
      // side, with its item data last.
      std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(extra));
      std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(missing));
      lines.push_back(std::string(list->GetClassName()) + " of \"" + u.PathOf(u.tree.GetSelection()) + "\" shows " +
                      (extra.empty() ? std::string("no row") : "\"" + Joined(extra.front()) + "\"") +
                      " the job does not have, and not " +
                      (missing.empty() ? std::string("a row") : "\"" + Joined(missing.front()) + "\"") +
                      " it has");
    }
  } else if (auto* form = u.UpperForm()) {
    auto* twin = dynamic_cast<CZQVwBaseForm*>(made.get());
    if (!twin || typeid(*twin) != typeid(*form)) return lines;
    // Carries the result out of the command; a twin whose controls were not built has no texts to
    // compare.
    bool made2 = false;
    ZQRunCommand([&] { made2 = twin->CreateOffScreen(node); });
    if (!made2) return lines;
    // Both forms are of one class, so one list of inputs serves both. A form that ZQFormInputs
    // does not know has none and gives no line.
    for (const SZQFormInput& in : ZQFormInputs(*form))
      if (form->GetControlText(in.id) != twin->GetControlText(in.id)) {
        lines.push_back(std::string(form->GetClassName()) + " of \"" + u.PathOf(u.tree.GetSelection()) + "\": control " +
                        std::to_string(in.id) + " shows \"" + form->GetControlText(in.id) + "\" where the job has \"" +
                        twin->GetControlText(in.id) + "\"");
        break;
      }
  }
  return lines;
}
