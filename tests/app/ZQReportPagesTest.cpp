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
#include "views/ZQTagLines.h"
#include "views/print/ZQPrtIterator.h"

namespace {

// The body of one printed page: what is drawn between the header's rule and
// the footer's.
struct SPageBody {
  std::vector<CZQRecordingSurface::Text> texts;
  int footerRule = 0;
  int width = 0;  // the page's printable width
};

class CReportPages : public CZQJobDocFixture {
public:
  CReportPages() { CZQVwCorrs::InstallHiddenPane(); }
  ~CReportPages() { IZQCorrsPane::SetHiddenFactory(nullptr); }
  CReportPages(const CReportPages&) = delete;
  CReportPages& operator=(const CReportPages&) = delete;

  // Every page of the complete job with every report, `lines` lines a
  // page (the surface's lines are 100 units high), `chars` characters wide
  // (10 units each).
  std::vector<SPageBody> Print(int lines, int chars = 480) {
    CZQRecordingSurface dc;
    dc.vertRes = (lines + 10) * dc.lineHeight;
    dc.horzRes = chars * dc.charWidth;
    dc.physicalWidth = dc.horzRes + 300;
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
      body.width = dc.horzRes;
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

// Every page of sample jobs 1 and 2, and of job 1 with every tag at its 40
// characters (both tag columns of the loops full), on a long and wide page
// and on a short and narrow one: on each line every text ends before the
// next one starts, inside the page, and none is cut ("..."). On the narrow
// page a loop's line holds more text than its columns ask for.
TEST(ReportPagesTest, OnWideAndNarrowPagesNoTextIsCutOrRunsIntoTheNext) {
  struct Size {
    const char* name;
    int lines, chars;
  };
  const Size kSizes[] = {{"long and wide", 56, 480}, {"short and narrow", 9, 180}};
  struct Version {
    int16_t job;
    std::vector<std::string> changes;  // UPDATEs of the job's rows first
  };
  const std::string full = "'Stairwell B North Lobby Level 12 Smoke A'";
  const Version kVersions[] = {
      {1, {}},
      {2, {}},
      {1,
       {"UPDATE InputCircuits SET Tag = " + full + " WHERE JobID = 1",
        "UPDATE OutputCircuits SET Tag = " + full + " WHERE JobID = 1"}},
  };
  for (const Version& version : kVersions) {
    CReportPages fx;
    for (const std::string& change : version.changes) fx.Exec(change);
    fx.Open(version.job, 1);
    for (const Size& size : kSizes) {
      SCOPED_TRACE("job " + std::to_string(version.job) + (version.changes.empty() ? "" : " with full tags") +
                   " on a " + size.name + " page");
      const std::vector<SPageBody> pages = fx.Print(size.lines, size.chars);
      ASSERT_FALSE(pages.empty());
      CZQRecordingSurface measure;
      for (size_t page = 0; page < pages.size(); ++page) {
        std::vector<CZQRecordingSurface::Text> texts = pages[page].texts;
        std::stable_sort(texts.begin(), texts.end(),
                         [](const auto& a, const auto& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        for (size_t i = 0; i < texts.size(); ++i) {
          const auto& t = texts[i];
          measure.SelectFont(t.font);
          const int end = t.x + measure.GetTextWidth(t.text);
          EXPECT_LE(end, pages[page].width) << "page " << page + 1 << ": \"" << t.text << "\" runs off the page";
          EXPECT_FALSE(t.text.size() >= 3 && t.text.compare(t.text.size() - 3, 3, "...") == 0)
              << "page " << page + 1 << ": \"" << t.text << "\" is cut";
          if (i + 1 < texts.size() && texts[i + 1].y == t.y) {
            EXPECT_LT(end, texts[i + 1].x)
                << "page " << page + 1 << ": \"" << t.text << "\" runs into \"" << texts[i + 1].text << "\"";
          }
        }
      }
    }
  }
}

// The start of `text` by whole UTF-8 characters that `cut` shows before its
// "...", or false when `cut` is no such start.
bool IsCutOf(const std::string& cut, const std::string& text) {
  if (cut.size() < 3 || cut.compare(cut.size() - 3, 3, "...") != 0) return false;
  const std::string start = cut.substr(0, cut.size() - 3);
  if (start.size() >= text.size() || text.compare(0, start.size(), start) != 0) return false;
  // The cut falls between characters, never inside one.
  return (static_cast<unsigned char>(text[start.size()]) & 0xC0) != 0x80;
}

// The lines of a page body, top to bottom, each its texts left to right.
std::vector<std::vector<CZQRecordingSurface::Text>> LinesOf(const SPageBody& body) {
  std::vector<CZQRecordingSurface::Text> texts = body.texts;
  std::stable_sort(texts.begin(), texts.end(),
                   [](const auto& a, const auto& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::vector<std::vector<CZQRecordingSurface::Text>> lines;
  for (const auto& t : texts) {
    if (lines.empty() || lines.back().front().y != t.y) lines.emplace_back();
    lines.back().push_back(t);
  }
  return lines;
}

// The UPDATE with its "?" replaced by the text, quoted.
std::string SetTag(const std::string& update, const std::string& text) {
  const size_t at = update.find('?');
  return update.substr(0, at) + "'" + text + "'" + update.substr(at + 1);
}

// A tag at its field's full length, then as another program stored it past
// it, so that its lines hold more text than a narrow page can: a circuit's
// tag (last on its lines, the loop list showing it as two lines) and an
// annunciator's (followed on the display correlation rows by the adder and
// its type). On every page each text ends before the next text of its line
// starts, inside the page. Every line and every cell of the report is where
// it was: the tag whole where its line has room, elsewhere its start
// followed by "..." one space before the next text; a cell is cut only on a
// line that holds the stored tag.
TEST(ReportPagesTest, ATextPastItsFieldIsCutBeforeTheNextTextOfItsLine) {
  struct Size {
    const char* name;
    int lines, chars;
    bool cut;  // whether the stored tag is cut somewhere
  };
  const Size kSizes[] = {{"long and wide", 56, 480, false}, {"short and narrow", 9, 180, true}};
  const std::string more = " and the corridor to the east wing \xE2\x98\x83 \xE6\x97\xA5 beside the plant room door";
  struct Tag {
    const char* name;
    std::string full;
    const char* update;  // sets the tag: ? the text
    bool followed;       // whether some cut of the stored tag has a text after it
  };
  const Tag kTags[] = {
      {"circuit", "Stairwell B North Lobby Level 12 Smoke A",
       "UPDATE InputCircuits SET Tag = ? WHERE rowid = "
       "(SELECT MIN(rowid) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag <> '')",
       false},
      {"annunciator", "Lobby Annunciator 12",
       "UPDATE CPUConfig SET Tag = ? WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1", true},
  };
  for (const Tag& tag : kTags) {
    const std::string stored = tag.full + more;
    // The texts the full tag printed as, and what the stored one prints as.
    std::map<std::string, std::string> tagTexts = {{tag.full, stored}};
    const auto [full1, full2] = ZQSplitTagLines(tag.full);
    const auto [stored1, stored2] = ZQSplitTagLines(stored);
    if (!full2.empty()) tagTexts.insert({{full1, stored1}, {full2, stored2}});
    const auto isTag = [&](const std::string& text) {
      for (const auto& [was, is] : tagTexts)
        if (text == is || IsCutOf(text, is)) return true;
      return false;
    };
    for (const Size& size : kSizes) {
      SCOPED_TRACE(std::string(tag.name) + " tag on a " + size.name + " page");
      std::vector<SPageBody> before;
      {
        CReportPages fx;
        fx.Exec(SetTag(tag.update, tag.full));
        fx.Open(1, 1);
        before = fx.Print(size.lines, size.chars);
      }
      CReportPages fx;
      fx.Exec(SetTag(tag.update, stored));
      fx.Open(1, 1);
      const std::vector<SPageBody> pages = fx.Print(size.lines, size.chars);
      ASSERT_EQ(pages.size(), before.size());
      int tags = 0, tagsCut = 0, followedCuts = 0;
      CZQRecordingSurface measure;
      for (size_t page = 0; page < pages.size(); ++page) {
        const auto lines = LinesOf(pages[page]);
        const auto linesBefore = LinesOf(before[page]);
        ASSERT_EQ(lines.size(), linesBefore.size()) << "page " << page + 1;
        for (size_t l = 0; l < lines.size(); ++l) {
          const auto& line = lines[l];
          ASSERT_EQ(line.size(), linesBefore[l].size()) << "page " << page + 1 << ", line " << l + 1;
          EXPECT_EQ(line.front().y, linesBefore[l].front().y);
          const bool holdsTag = std::any_of(line.begin(), line.end(), [&](const auto& t) { return isTag(t.text); });
          for (size_t i = 0; i < line.size(); ++i) {
            const auto& t = line[i];
            measure.SelectFont(t.font);
            const int end = t.x + measure.GetTextWidth(t.text);
            EXPECT_LE(end, pages[page].width) << "page " << page + 1 << ": \"" << t.text << "\" runs off the page";
            if (i + 1 < line.size()) {
              EXPECT_LT(end, line[i + 1].x)
                  << "page " << page + 1 << ": \"" << t.text << "\" runs into \"" << line[i + 1].text << "\"";
            }
            // The cell that printed here before, the tag's texts in their
            // stored form.
            std::string was = linesBefore[l][i].text;
            const auto found = tagTexts.find(was);
            if (found != tagTexts.end()) {
              was = found->second;
              ++tags;
            }
            if (t.text == was) continue;
            EXPECT_TRUE(IsCutOf(t.text, was))
                << "page " << page + 1 << ": \"" << t.text << "\" where \"" << was << "\" printed";
            EXPECT_TRUE(holdsTag) << "page " << page + 1 << ": \"" << t.text << "\" cut on a line without the tag";
            if (found != tagTexts.end()) {
              ++tagsCut;
              if (i + 1 < line.size()) ++followedCuts;
            }
          }
        }
      }
      EXPECT_GT(tags, 0);
      EXPECT_EQ(tagsCut > 0, size.cut) << tagsCut << " of " << tags << " of the tag's texts cut";
      if (size.cut) {
        EXPECT_EQ(followedCuts > 0, tag.followed);
      }
    }
  }
}

}  // namespace
// A version whose device parameter type names no sensitivity levels
// (another program stored it): the job still prints every page, with
// nothing said; the one text that goes is the agency's name, which that
// type does not name.
TEST(ReportPagesTest, AParameterTypeWithoutLevelsPrintsEveryPageAsBefore) {
  std::map<std::string, int> reference;
  std::string agency;
  {
    CReportPages fx;
    fx.Open(4, 1);
    for (const SPageBody& page : fx.Print(56))
      for (const auto& t : page.texts) ++reference[t.text];
    agency = fx.copy.Db().GetValue("SELECT p.Tag FROM SYSDevParams p, Options o WHERE o.JobID = 4 AND "
                                   "o.VersionNo = 1 AND p.DevParamType = o.DevParamType").AsText();
  }
  ASSERT_FALSE(agency.empty());
  ASSERT_EQ(reference.count(agency), 1u);
  for (const char* type : {"1000", "32767"}) {
    SCOPED_TRACE(type);
    CReportPages fx;
    fx.Exec(std::string("UPDATE Options SET DevParamType = ") + type + " WHERE JobID = 4 AND VersionNo = 1");
    fx.Open(4, 1);
    fx.prompt.Clear();
    const std::vector<SPageBody> pages = fx.Print(56);
    EXPECT_EQ(fx.Shown(), "");
    ASSERT_FALSE(pages.empty());
    std::map<std::string, int> cells;
    for (const SPageBody& page : pages)
      for (const auto& t : page.texts) ++cells[t.text];
    std::map<std::string, int> expected = reference;
    expected.erase(agency);
    EXPECT_EQ(cells, expected);
  }
}
