// The printed job report with its three correlation reports, as Print runs
// it from the job tree, on pages of many lengths: sample jobs 1 and 2 on a
// copy of the job database, every item and pass paginated and every page
// printed on a surface that records what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "corrpages/ZQVwCorrs.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/views/ZQRecordingSurface.h"
#include "views/print/ZQPrtIterator.h"

namespace {

// The body of one printed page: what is drawn between the header's rule and
// the footer's.
struct SPageBody {
  std::vector<CZQRecordingSurface::Text> texts;
  int footerRule = 0;
};

class CReportPages : public CZQJobDocFixture {
public:
  CReportPages() { CZQVwCorrs::InstallHiddenPane(); }
  ~CReportPages() { IZQCorrsPane::SetHiddenFactory(nullptr); }
  CReportPages(const CReportPages&) = delete;
  CReportPages& operator=(const CReportPages&) = delete;

  // Every page of the complete job with every report, `lines` lines a
  // page (the surface's lines are 100 units high).
  std::vector<SPageBody> Print(int lines) {
    CZQRecordingSurface dc;
    dc.vertRes = (lines + 10) * dc.lineHeight;
    CZQNodePrinter printer;
    const PrintOptions everything{1, 0, 1, 1, 1, 1};
    CZQPrtIterator iterator(dc, *tree.GetModel(), tree.GetSelection(), everything, doc.GetTitle(), printer);
    ZQPrintInfo info;
    info.draw = {0, 0, dc.horzRes, dc.vertRes};
    const int pages = iterator.Paginate(dc, info);
    std::vector<SPageBody> bodies;
    for (int page = 1; page <= pages; ++page) {
      dc.texts.clear();
      dc.lines.clear();
      ZQPrintInfo pageInfo;
      pageInfo.draw = {0, 0, dc.horzRes, dc.vertRes};
      pageInfo.page = page;
      pageInfo.maxPage = pages;
      EXPECT_TRUE(iterator.PrintPage(dc, pageInfo)) << "page " << page;
      SPageBody body;
      if (dc.lines.size() < 2) {
        ADD_FAILURE() << "page " << page << " has no header and footer rules";
        continue;
      }
      const int headerRule = dc.lines[0].y1;
      body.footerRule = dc.lines[1].y1;
      for (const auto& t : dc.texts)
        if (t.y > headerRule && t.y < body.footerRule) body.texts.push_back(t);
      bodies.push_back(std::move(body));
    }
    return bodies;
  }
};

// Whatever the length of the pages: no page is empty (a tab whose rows fit
// at the bottom of a page but not its title line left one behind), every
// line stays above the footer, and the cells printed (all but the bold
// column headings that a split tab repeats) are the same, none lost and none
// printed twice.
TEST(ReportPagesTest, EveryPageOfTheReportHoldsItsShareAndNothingIsLostOrRepeated) {
  const int kLengths[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 24, 30, 40, 54, 55, 56, 57};
  for (int16_t job : {1, 2}) {
    SCOPED_TRACE("job " + std::to_string(job));
    CReportPages fx;
    fx.Open(job, 1);
    std::map<std::string, int> reference;
    for (int lines : kLengths) {
      SCOPED_TRACE(std::to_string(lines) + " lines a page");
      const std::vector<SPageBody> pages = fx.Print(lines);
      ASSERT_FALSE(pages.empty());
      std::map<std::string, int> cells;
      for (size_t page = 0; page < pages.size(); ++page) {
        const SPageBody& body = pages[page];
        EXPECT_FALSE(body.texts.empty()) << "page " << page + 1 << " of " << pages.size() << " is empty";
        for (const auto& t : body.texts) {
          EXPECT_LE(t.y + 100, body.footerRule) << "\"" << t.text << "\" on page " << page + 1;
          if (t.font.weight < 700) ++cells[t.text];
        }
      }
      if (reference.empty()) reference = cells;
      EXPECT_EQ(cells, reference);
    }
  }
}

}  // namespace
