#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/ZQTestEnv.h"
#include "views/ZQPrtRect.h"
#include "views/ZQVwBaseList.h"
#include "views/cairo/ZQCairoSurface.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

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
  const ZQFontSpec old = pdf.SelectFont({"Sans", -166, 700, false});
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
  const std::string data = ReadFile(path);
  ASSERT_EQ(data.rfind("%PDF-", 0), 0u);
  EXPECT_NE(data.find("/Count 3"), std::string::npos);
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
  EXPECT_NE(ReadFile(path).find("/Count " + std::to_string(pages)), std::string::npos);
}
