// Deletes of items that other rows hang on in chains: rows refer to the
// item, and further rows refer to those (an output circuit with a proving
// group whose inputs, display switches and LED states name the group). The
// sample job holds few such chains, and a delete drawn at random meets one
// rarely; this step makes and meets them. It finds, in the loops of the open
// version, the circuit whose referring rows reach deepest through the
// reference map (mostly; else a circuit of a loop drawn at random), may first
// add correlations to it (Add Correlations with its dialog, which makes the
// chains deeper where a page's rows are themselves referred to), then selects
// it and deletes it as the list's Delete does (in a new version of a
// version loaded on the panel, which takes no edit). Whatever the delete leaves
// behind is for the database checks after every step: every referring value
// names a row that is there.
#include <rapidcheck.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "platform/ui/ZQCmdGuard.h"
#include "tests/random/ZQRandomSteps.h"
#include "tests/random/ZQRandomUser.h"
#include "views/ZQVwBaseList.h"

namespace {

using Item = CZQRandomUser::Item;

// How far the rows that refer to a number reach: the longest chain of
// cascading references from it (0: nothing refers to it), and how many rows
// the chain's levels hold.
struct SReach {
  int depth = 0;
  long long rows = 0;
  bool operator<(const SReach& o) const { return depth != o.depth ? depth < o.depth : rows < o.rows; }
};

class CChains {
public:
  CChains(CZQRandomUser& u, int16_t job, int16_t version) : m_u(u), m_job(job), m_version(version) {}

  // The reach of the number `number` of `table`.`column`, whose scope
  // beyond the version is `scope` (column, value).
  SReach Of(const std::string& table, const std::string& column, long long number,
            const std::vector<std::pair<std::string, long long>>& scope, int level = 0) {
    SReach reach;
    if (level > 4) return reach;
    for (const SZQReference* r : CZQReferenceMap::Get().ReferencesTo(table, column)) {
      if (r->onDelete != SZQReference::kCascade || r->IsSentinel(number)) continue;
      std::string where = "[JobID] = " + std::to_string(m_job) + " AND [VersionNo] = " + std::to_string(m_version) +
                          " AND [" + r->column + "] = " + std::to_string(number) + r->ReferringRows();
      bool scoped = true;
      for (const std::string& s : r->scope) {
        if (s == "JobID" || s == "VersionNo") continue;
        const auto at = std::find_if(scope.begin(), scope.end(), [&](const auto& p) { return p.first == s; });
        if (at == scope.end()) {
          scoped = false;
          break;
        }
        where += " AND [" + s + "] = " + std::to_string(at->second);
      }
      if (!scoped) continue;
      const long long count = m_u.copy.Count("SELECT COUNT(*) FROM [" + r->table + "] WHERE " + where);
      if (count == 0) continue;
      SReach here{1, count};
      // The numbers the referring rows hold that further rows refer to.
      std::set<std::string> seen;
      for (const SZQReference& f : CZQReferenceMap::Get().GetReferences()) {
        if (f.refTable != r->table || !seen.insert(f.refColumn).second) continue;
        std::vector<std::string> extra;
        for (const std::string& s : f.scope)
          if (s != "JobID" && s != "VersionNo") extra.push_back(s);
        std::string select = "SELECT DISTINCT [" + f.refColumn + "]";
        for (const std::string& s : extra) select += ", [" + s + "]";
        for (const auto& row : m_u.copy.Rows(select + " FROM [" + r->table + "] WHERE " + where)) {
          std::vector<std::pair<std::string, long long>> childScope;
          for (size_t i = 0; i < extra.size(); ++i) childScope.emplace_back(extra[i], std::stoll(row[i + 1]));
          const SReach child = Of(r->table, f.refColumn, std::stoll(row[0]), childScope, level + 1);
          if (child.depth > 0) {
            here.depth = std::max(here.depth, child.depth + 1);
            here.rows += child.rows;
          }
        }
      }
      reach.depth = std::max(reach.depth, here.depth);
      reach.rows += here.rows;
    }
    return reach;
  }

private:
  CZQRandomUser& m_u;
  int16_t m_job, m_version;
};

// A circuit row of a loop's list, with its reach.
struct SCandidate {
  std::string path;
  int row = 0;
  SReach reach;
};

// The circuit rows of every loop of the open version whose rows reach the
// deepest (each loop's list shown in turn).
std::vector<SCandidate> DeepestCircuits(CZQRandomUser& u) {
  std::vector<SCandidate> best;
  if (!u.doc.IsJobOpen()) return best;
  CChains chains(u, u.doc.GetOpenJobID(), u.doc.GetOpenVersionNo());
  for (Item item : u.Items()) {
    if (!dynamic_cast<CZQNodeLoop*>(u.NodeOf(item))) continue;
    ZQRunCommand([&] { u.Select(item); });
    CZQVwBaseList* list = u.UpperList();
    if (!list || list->GetCopyFormat() != ZQ_CF_LOOP_CIRCUITS) continue;
    for (int r = 0; r < list->List().GetRowCount(); ++r) {
      const SZQLoopItem circuit = ZQDecodeLoopItem(list->List().GetRow(r).data);
      const SReach reach = chains.Of(circuit.output ? "OutputCircuits" : "InputCircuits", "CktNo",
                                     static_cast<long long>(circuit.cktNo), {});
      if (reach.depth == 0) continue;
      if (!best.empty() && best.front().reach < reach) best.clear();
      if (best.empty() || !(reach < best.front().reach)) best.push_back({u.PathOf(item), r, reach});
    }
  }
  return best;
}

}  // namespace

void ZQDrawNewVersionIfLocked(SZQStep& s) { ZQDrawStepPart(s, "version", "new-version"); }

void ZQNewVersionIfLocked(CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
  const bool locked = u.doc.IsJobOpen() && u.doc.IsLocked();
  if (s.Get("version") != "none" && !locked) s.Set("version", "none");
  if (s.Get("version") == "none") return;
  SZQStep version = ZQStepPart(s, "version");
  ZQRunStepPart(u, s, "version", version, out);
}

void ZQAddChainSteps(std::vector<SZQStepKind>& kinds) {
  kinds.push_back({"chain-delete", 4,
                   [](SZQStep& s) {
                     // Mostly the circuit the deepest chain hangs on; else rows
                     // of a list as a delete draws them.
                     s.Set("aim", ZQDraw::Chance(75) ? ZQDraw::Open() : std::string("any"));
                     ZQDrawNewVersionIfLocked(s);
                     if (ZQDraw::Chance(50))
                       ZQDrawStepPart(s, "build", "add-corrs");
                     else
                       s.Set("build", "none");
                     ZQDrawStepPart(s, "delete", "list-delete");
                   },
                   [](CZQRandomUser& u, SZQStep& s, SZQStepOutcome& out) {
                     SZQStepOutcome made;
                     ZQNewVersionIfLocked(u, s, made);
                     // The aimed circuit: its loop's item and its row, in the
                     // list's own order.
                     if (s.IsOpen("aim")) {
                       const std::vector<SCandidate> deepest = DeepestCircuits(u);
                       if (deepest.empty()) {
                         s.Set("aim", "any");
                       } else {
                         const SCandidate& c = deepest[s.OpenIndex("aim") % deepest.size()];
                         s.Set("aim",
                               "depth " + std::to_string(c.reach.depth) + ", rows " + std::to_string(c.reach.rows));
                         for (const char* part : {"build", "delete"}) {
                           if (s.Get(part) == "none") continue;
                           s.Set(std::string(part) + ".item", c.path);
                           s.Set(std::string(part) + ".rows", std::to_string(c.row));
                           s.Set(std::string(part) + ".sort", "none");
                         }
                       }
                     }
                     SZQStepOutcome built;
                     if (s.Get("build") != "none") {
                       SZQStep build = ZQStepPart(s, "build");
                       ZQRunStepPart(u, s, "build", build, built);
                       // The delete takes what the correlations were added to.
                       if (built.ran)
                         for (const std::string key : {"item", "rows", "sort"}) s.Set("delete." + key, s.Get("build." + key));
                     }
                     SZQStep del = ZQStepPart(s, "delete");
                     SZQStepOutcome deleted;
                     ZQRunStepPart(u, s, "delete", del, deleted);
                     // The step counts as run by its delete; the new version and
                     // what the build added are changes of the step's as well.
                     out.ran = made.ran || built.ran || deleted.ran;
                     out.expectChange = (made.ran && made.expectChange) || (built.ran && built.expectChange) ||
                                        deleted.expectChange;
                     out.ranWhatWasDrawn = deleted.ran;
                   }});
}
