#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/ZQFileBytes.h"
#include "tests/support/ZQRunTool.h"
#include "tests/support/ZQTestEnv.h"
#include "views/ZQPrtRect.h"
#include "views/ZQVwBaseList.h"
#include "views/cairo/ZQCairoSurface.h"

// The printable area keeps a quarter inch from every edge of the paper.
TEST(CairoSurface, LetterPaperAtTheGivenResolutionInsideThePageMargins) {
  CZQTempDir dir;
  CZQPdfSurface pdf(dir.File("a.pdf"), 600, ZQPaper{850, 1100});
  EXPECT_EQ(pdf.GetLogPixelsY(), 600);
  EXPECT_EQ(pdf.GetPhysicalWidth(), 5100);
  EXPECT_EQ(pdf.GetHorzRes(), 5100 - 2 * 150);
  EXPECT_EQ(pdf.GetVertRes(), 6600 - 2 * 150);
}

TEST(CairoSurface, FontHeightsAndWidthsFollowTheSelectedFont) {
  CZQTempDir dir;
  CZQPdfSurface pdf(dir.File("a.pdf"));
  pdf.SelectFont({"Sans", -83, 400, false});
  const ZQTextMetrics small = pdf.GetTextMetrics();
  const int smallWidth = pdf.GetTextWidth("MMMM");
  const ZQFontDesc old = pdf.SelectFont({"Sans", -166, 700, false});
  EXPECT_EQ(old.height, -83);
  const ZQTextMetrics big = pdf.GetTextMetrics();
  EXPECT_GT(small.height, 83 - 1);
  EXPECT_NEAR(big.height, 2 * small.height, 3);
  EXPECT_GT(pdf.GetTextWidth("MMMM"), smallWidth * 3 / 2);
  EXPECT_EQ(pdf.GetTextWidth(""), 0);
  EXPECT_EQ(pdf.GetFontFace(), "Sans");
  // A cell height: ascent plus descent come out at that height.
  pdf.SelectFont({"Sans", 120, 400, false});
  EXPECT_NEAR(pdf.GetTextMetrics().height, 120, 2);
}

// Widths come from the glyphs of the characters, kept per font: a text
// measures as its parts do, a font chosen again measures as before, and a
// text that is not UTF-8 measures 0 and leaves the surface working.
TEST(CairoSurface, TextWidthsAreTheSumsOfTheirCharactersInEachFont) {
  CZQTempDir dir;
  CZQPdfSurface pdf(dir.File("a.pdf"));
  pdf.SelectFont({"Sans", -83, 400, false});
  const int word = pdf.GetTextWidth("Detector \xC2\xB0" "C");
  EXPECT_NEAR(word, pdf.GetTextWidth("Detector ") + pdf.GetTextWidth("\xC2\xB0" "C"), 1);
  EXPECT_GT(pdf.GetTextWidth("\xC2\xB0"), 0);
  pdf.SelectFont({"Sans", -83, 700, false});
  const int bold = pdf.GetTextWidth("Detector \xC2\xB0" "C");
  EXPECT_NE(bold, word);
  pdf.SelectFont({"Sans", -83, 400, false});
  EXPECT_EQ(pdf.GetTextWidth("Detector \xC2\xB0" "C"), word);
  for (const char* broken : {"\xFF", "ab\xC2", "\xE2\x82", "\xC0\xAF"}) {
    EXPECT_EQ(pdf.GetTextWidth(broken), 0) << broken;
    pdf.DrawText(100, 100, broken);
  }
  EXPECT_EQ(pdf.GetTextWidth("Detector \xC2\xB0" "C"), word);
  pdf.DrawText(100, 200, "Detector \xC2\xB0" "C");
  EXPECT_TRUE(pdf.Finish());
}

// Each font keeps its size, metrics and glyphs once asked for: fonts that
// differ only in weight or height, and a cell height beside a character
// height, measure on one surface, whatever was selected before, as each
// does alone on a new surface.
TEST(CairoSurface, FontsSelectedAgainMeasureAsOnAFreshSurface) {
  const ZQFontDesc fonts[] = {
      {"Sans", -83, 400, false}, {"Sans", -83, 700, false}, {"Sans", -84, 400, false},
      {"Sans", 83, 400, false},  {"Serif", -83, 400, false}, {"Sans", -83, 400, true},
      {"Sans", -166, 400, false},
  };
  const std::string text = "Loop 1 / Zone \xC2\xB0" "C WWW iii";
  struct SMeasure {
    ZQTextMetrics tm;
    int width;
    bool operator==(const SMeasure& o) const {
      return tm.height == o.tm.height && tm.ascent == o.tm.ascent && tm.descent == o.tm.descent &&
             tm.internalLeading == o.tm.internalLeading && tm.externalLeading == o.tm.externalLeading &&
             tm.maxCharWidth == o.tm.maxCharWidth && width == o.width;
    }
  };
  CZQTempDir dir;
  std::vector<SMeasure> alone;
  for (const ZQFontDesc& font : fonts) {
    CZQPdfSurface pdf(dir.File("alone.pdf"));
    pdf.SelectFont(font);
    alone.push_back({pdf.GetTextMetrics(), pdf.GetTextWidth(text)});
  }
  CZQPdfSurface shared(dir.File("shared.pdf"));
  for (int round = 0; round < 3; ++round)
    for (size_t i = 0; i < std::size(fonts); ++i) {
      const size_t at = round == 1 ? std::size(fonts) - 1 - i : i;
      shared.SelectFont(fonts[at]);
      EXPECT_TRUE((SMeasure{shared.GetTextMetrics(), shared.GetTextWidth(text)} == alone[at]))
          << "font " << at << " round " << round;
      shared.DrawText(100, 100 + 100 * static_cast<int>(at), text);
    }
  // Each font measures as its own: bold wider, a larger height wider and
  // taller in proportion, a cell height of 83 units 83 units high.
  EXPECT_GT(alone[1].width, alone[0].width);
  EXPECT_GT(alone[2].width, alone[0].width);
  EXPECT_GT(alone[2].tm.ascent, alone[0].tm.ascent);
  EXPECT_NEAR(alone[6].width, 2 * alone[0].width, alone[0].width / 50);
  EXPECT_NEAR(alone[6].tm.height, 2 * alone[0].tm.height, 3);
  EXPECT_NEAR(alone[3].tm.height, 83, 2);
  EXPECT_TRUE(shared.Finish());
}

// Whether a whole cell fits is its measured width against the room, also
// where the quick estimate (bytes times the widest character) does not
// decide: wide characters, characters of several bytes, room to the unit.
TEST(CairoSurface, ACellFitsWhenItsMeasuredWidthFitsTheRoom) {
  CZQTempDir dir;
  CZQPdfSurface pdf(dir.File("fit.pdf"));
  pdf.SelectFont({"Sans", -83, 400, false});
  ASSERT_GT(pdf.GetTextMetrics().maxCharWidth, 0);
  for (const std::string text : {"iiiiiiii", "WWWWWWWW", "Zone \xC2\xB0" "C \xC2\xB0" "C \xC2\xB0" "C", "1.1", "",
                                 "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"}) {
    const int width = pdf.GetTextWidth(text);
    for (const int room : {width - 1, width, width + 1, 3 * width, -1}) {
      if (room < -1) continue;
      const bool fits = room < 0 || width <= room;
      EXPECT_EQ(CZQPrtRect::FitsWhole(pdf, text, room), fits) << text << " in " << room;
      const std::string shown = CZQPrtRect::FitCell(pdf, text, room);
      if (fits) EXPECT_EQ(shown, text) << room;
      else EXPECT_LE(pdf.GetTextWidth(shown), room) << text << " as " << shown;
    }
  }
}

TEST(CairoSurface, WritesOnePdfPagePerPage) {
  CZQTempDir dir;
  const std::string path = dir.File("pages.pdf");
  {
    CZQPdfSurface pdf(path);
    CZQPrtRect rect(300, 300, 4800, 6300, "", false);
    for (int page = 0; page < 3; ++page) {
      if (page > 0) pdf.NewPage();
      EXPECT_TRUE(rect.PrintLine(pdf, "Page text"));
      EXPECT_FALSE(rect.PrintLine(pdf, std::string(2000, 'w')));
      pdf.DrawLine(0, 100, 4000, 100);
      pdf.DrawText(4800, 200, "right", ZQTextAlign::Right);
    }
    EXPECT_EQ(pdf.GetPagesStarted(), 3);
    EXPECT_TRUE(pdf.Finish());
  }
  const std::string data = ZQReadFileText(path);
  ASSERT_EQ(data.rfind("%PDF-", 0), 0u);
  EXPECT_NE(data.find("/Count 3"), std::string::npos);
}

namespace {

// The pages of a PDF file drawn in grey levels at `dpi` (poppler's pdftoppm).
struct SGreyPage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  int At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // The share of the pixels of row y from x0 to x1 darker than mid grey.
  double DarkShare(int y, int x0, int x1) const {
    int dark = 0;
    for (int x = x0; x < x1; ++x) dark += At(x, y) < 128 ? 1 : 0;
    return static_cast<double>(dark) / (x1 - x0);
  }
};

std::vector<SGreyPage> RenderPages(const std::string& pdf, int dpi, const std::string& folder) {
  const std::string stem = folder + "/page";
  const SZQToolRun run = ZQRunTool("pdftoppm", "-gray -r " + std::to_string(dpi) + " '" + pdf + "' '" + stem + "'");
  EXPECT_EQ(run.status, 0) << run.out;
  std::vector<SGreyPage> pages;
  for (int n = 1;; ++n) {
    const std::string data = ZQReadFileText(stem + "-" + std::to_string(n) + ".pgm");
    if (data.empty()) break;
    // "P5\n<width> <height>\n255\n" and the pixels.
    SGreyPage page;
    int max = 0, used = 0;
    if (std::sscanf(data.c_str(), "P5 %d %d %d%n", &page.width, &page.height, &max, &used) != 3) break;
    page.pixels.assign(data.begin() + used + 1, data.end());
    EXPECT_EQ(page.pixels.size(), static_cast<size_t>(page.width) * page.height);
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace

// A page's lines and underlines are stroked together when the page ends:
// each shows on the page it was drawn on, under the text it underlines,
// and none on the page after.
TEST(CairoSurface, LinesAndUnderlinesShowOnThePageTheyWereDrawnOn) {
  CZQTempDir dir;
  const std::string path = dir.File("lines.pdf");
  constexpr int kDpi = 600, kRenderDpi = 150, kScale = kDpi / kRenderDpi;
  // Device units start inside the page margin.
  const int margin = ZQPageMargin(kDpi);
  const auto row = [&](double y) { return static_cast<int>((y + margin) / kScale); };
  const auto column = [&](int x) { return (x + margin) / kScale; };
  int underlineY = 0, captionWidth = 0;
  {
    CZQPdfSurface pdf(path, kDpi);
    pdf.DrawLine(0, 1000, 3000, 1000);
    pdf.SelectFont({"Sans", -100, 700, true});
    pdf.DrawText(0, 2000, "Caption");
    const ZQTextMetrics tm = pdf.GetTextMetrics();
    underlineY = 2000 + tm.ascent + std::max(1, tm.descent / 2);
    captionWidth = pdf.GetTextWidth("Caption");
    pdf.SelectFont({"Sans", -100, 400, false});
    pdf.DrawText(0, 2400, "Plain text");
    pdf.NewPage();
    pdf.DrawLine(0, 3000, 3000, 3000);
    ASSERT_TRUE(pdf.Finish());
  }
  const std::vector<SGreyPage> pages = RenderPages(path, kRenderDpi, dir.File(""));
  ASSERT_EQ(pages.size(), 2u);
  const auto lineShows = [&](const SGreyPage& page, int y, int x0, int x1) {
    double best = 0;
    for (int r = row(y) - 1; r <= row(y) + 1; ++r) best = std::max(best, page.DarkShare(r, column(x0), column(x1)));
    return best > 0.9;
  };
  EXPECT_TRUE(lineShows(pages[0], 1000, 0, 3000));
  EXPECT_TRUE(lineShows(pages[0], underlineY, 0, captionWidth));
  EXPECT_FALSE(lineShows(pages[0], 3000, 0, 3000));
  EXPECT_FALSE(lineShows(pages[1], 1000, 0, 3000));
  EXPECT_FALSE(lineShows(pages[1], underlineY, 0, captionWidth));
  EXPECT_TRUE(lineShows(pages[1], 3000, 0, 3000));
  // The plain text is not underlined.
  EXPECT_FALSE(lineShows(pages[0], 2400 + underlineY - 2000, 0, captionWidth));
}

TEST(CairoSurface, UnwritableFileReportsFailure) {
  CZQPdfSurface pdf("/nonexistent-folder/x.pdf");
  pdf.DrawText(10, 10, "x");
  EXPECT_FALSE(pdf.Finish());
}

namespace {

const ListColumnInfo kPdfColumns[] = {{608, 0, 80, 12}, {609, 0, 80, 20}};

class PdfList : public CZQVwBaseList {
public:
  const ListColumnInfo* GetColumns() const override { return kPdfColumns; }
  int GetColumnCount() const override { return 2; }
};

}  // namespace

TEST(CairoSurface, ListViewPrintsItsPagesIntoAPdf) {
  CZQTempDir dir;
  const std::string path = dir.File("list.pdf");
  PdfList view;
  for (uint32_t i = 0; i < 150; ++i) view.List().InsertRow(-1, i, {"Device " + std::to_string(i), "Zone 1"});
  int pages = 0;
  {
    CZQPdfSurface pdf(path, 300);
    pdf.SelectFont({"Sans", -42, 400, false});
    ZQPrintInfo info;
    info.draw = {180, 150, pdf.GetHorzRes() - 150, pdf.GetVertRes() - 150};
    pages = view.GetPageCount(pdf, info);
    for (int p = 0; p < pages; ++p) {
      if (p > 0) pdf.NewPage();
      view.PrintPage(pdf, info, "Job / Loop 1", p);
    }
    ASSERT_TRUE(pdf.Finish());
  }
  // Lines per page follow the font: about 60 lines of 10 points on 11 inches.
  EXPECT_GE(pages, 2);
  EXPECT_LE(pages, 4);
  EXPECT_NE(ZQReadFileText(path).find("/Count " + std::to_string(pages)), std::string::npos);
}
