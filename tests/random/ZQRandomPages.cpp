/*
 * Prints a whole job version, page by page, onto a surface that records texts and lines, and
 * checks the layout of each page from that record. The run is repeated for each page size, and the
 * first layout fault ends it. A page's record is cleared before it is printed, then judged by its
 * first two lines, taken as the header and footer rules, and the texts between them. Assertions
 * raised on the way are reported apart from layout faults, so one call adds at most two findings.
 */
#include "tests/random/ZQRandomPages.h"

#include <algorithm>
#include <exception>
#include <string>

#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/ZQJobInfo.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdGuard.h"
#include "tests/random/ZQRandomUser.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/views/ZQRecordingSurface.h"
#include "views/ZQCorrsPane.h"
#include "views/print/ZQPrtIterator.h"

namespace {

// A page size: lines of the body and the width in characters.
struct SPageSize {
  const char* name;
  int lines;
  int chars;
};

const SPageSize kSizes[] = {{"long and wide", 56, 480}, {"short and narrow", 9, 180}};

// The hidden correlations pane of the print run, for the run's time.
class CHiddenPane {
public:
  CHiddenPane() { CZQVwCorrs::InstallHiddenPane(); }
  ~CHiddenPane() { IZQCorrsPane::SetHiddenFactory(nullptr); }
  CHiddenPane(const CHiddenPane&) = delete;
  CHiddenPane& operator=(const CHiddenPane&) = delete;
};

// What is wrong with one printed page; empty when nothing.
std::string PageFault(const CZQRecordingSurface& dc) {
  if (dc.lines.size() < 2) return "no header and footer rules";
  const int headerRule = dc.lines[0].y1, footerRule = dc.lines[1].y1;
  std::vector<const CZQRecordingSurface::Text*> body;
  for (const auto& t : dc.texts)
    if (t.y > headerRule && t.y < footerRule) body.push_back(&t);
  if (body.empty()) return "a page without a content line";
  // Row by row, then left to right, so that a text's right-hand neighbour is the next entry.
  std::stable_sort(body.begin(), body.end(), [](const auto* a, const auto* b) { return a->y != b->y ? a->y < b->y : a->x < b->x; });
  // A copy, because measuring selects fonts and the page's own record is const here.
  CZQRecordingSurface measure = dc;
  for (size_t i = 0; i < body.size(); ++i) {
    const auto& t = *body[i];
    // Only for left-aligned text is x plus the width its right end.
    if (t.align != ZQTextAlign::Left || t.text.empty()) continue;
    measure.SelectFont(t.font);
    const int end = t.x + measure.GetTextWidth(t.text);
    if (end > dc.horzRes) return "\"" + t.text + "\" runs past the page's edge";
    // Touching is allowed: a text at 10 that is 60 wide ends at 70, so a neighbour at 70 passes
    // and one at 65 is a fault.
    if (i + 1 < body.size() && body[i + 1]->y == t.y && end > body[i + 1]->x)
      return "\"" + t.text + "\" runs into \"" + body[i + 1]->text + "\"";
  }
  return "";
}

}  // namespace

void ZQCheckPages(CZQRandomUser& u, int16_t job, int16_t version, std::vector<SZQFinding>& findings) {
  const std::string name = CZQJobInfo::FormatJobName(job, version);
  CHiddenPane pane;
  CZQExpectAsserts traps;
  // Findings the caller already holds must not stop this run; only growth past this count does.
  const size_t before = findings.size();
  for (const SPageSize& size : kSizes) {
    const std::string where = name + " on a " + size.name + " page";
    bool finished = false;
    ZQRunCommand([&] {
      // As Open Job leaves the window: the version's tree shown.
      u.doc.SetActiveJob(job, version);
      u.doc.RefreshAll();
      if (!u.tree.GetModel()) return;
      CZQRecordingSurface dc;
      // The short page is 9 + 10 = 19 line heights tall, the long one 66.
      dc.vertRes = (size.lines + 10) * dc.lineHeight;
      dc.horzRes = size.chars * dc.charWidth;
      dc.physicalWidth = dc.horzRes + 300;
      CZQNodePrinter printer;
      const PrintOptions everything{1, 0, 1, 1, 1, 1};
      CZQPrtIterator iterator(dc, *u.tree.GetModel(), u.tree.GetSelection(), everything, u.doc.GetTitle(), printer);
      ZQPrintInfo info;
      info.draw = {0, 0, dc.horzRes, dc.vertRes};
      const int pages = iterator.Paginate(dc, info);
      if (pages == 0) findings.push_back({"pages", "no page", where + ": the job has no page"});
      for (int page = 1; page <= pages && findings.size() == before; ++page) {
        dc.texts.clear();
        dc.lines.clear();
        ZQPrintInfo pageInfo;
        pageInfo.draw = {0, 0, dc.horzRes, dc.vertRes};
        pageInfo.page = page;
        pageInfo.maxPage = pages;
        int pass = 0;
        const auto item = iterator.FindItemForPage(page, pass);
        const std::string itemPath = item ? iterator.GetItemPath(item) : std::string("?");
        if (!iterator.PrintPage(dc, pageInfo)) {
          findings.push_back({"pages", "page not printed", where + ": page " + std::to_string(page) + " of " +
                                                               std::to_string(pages) + " (" + itemPath + ")"});
          break;
        }
        const std::string fault = PageFault(dc);
        if (!fault.empty()) {
          // The site: the fault's kind (before its quoted texts).
          const size_t quote = fault.find("\" ");
          // Cuts the job's own texts out, so equal faults share a site: "A" runs into "B" gives:
          // runs into.
          const std::string site = quote == std::string::npos ? fault : fault.substr(quote + 2);
          findings.push_back({"pages", site.substr(0, site.find(" \"")),
                              where + ": page " + std::to_string(page) + " of " + std::to_string(pages) + " (" +
                                  itemPath + ", pass " + std::to_string(pass) + "): " + fault});
        }
      }
      finished = true;
    });
    // Also reached when the tree has no model, as that return leaves finished false.
    if (!finished && findings.size() == before)
      findings.push_back({"pages", "error", where + ": an error ended the print run"});
    if (findings.size() != before) break;
  }
  if (traps.Count() > 0) findings.push_back({"assertion", traps.First(), "printing " + name});
}
