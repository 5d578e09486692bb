#include <gtest/gtest.h>

#include "platform/ui/ZQListModel.h"
#include "tests/views/ZQRecordingSurface.h"
#include "views/ZQPrtRect.h"

namespace {

// Section / Name / Value and a hidden index column, as the form lists have.
const ListColumnInfo kColumns[] = {
    {607, 0, 60, 10},
    {608, 0, 75, 18},
    {609, 0, 120, 48},
    {0, 1, 0, 0},
};

std::vector<int> Offsets(const CZQPrtRect& rect) {
  std::vector<int> out;
  for (int i = 0; i < rect.GetColumnCount(); ++i) out.push_back(rect.GetColumnOffset(i));
  return out;
}

}  // namespace

TEST(PrtRect, FramedRectangleIsInsetAndLinesMoveByFontHeight) {
  CZQRecordingSurface dc;
  dc.lineHeight = 90;
  CZQPrtRect framed(100, 200, 1100, 2200, "t", true);
  EXPECT_EQ(framed.GetInner(), (ZQRect{150, 250, 1050, 2150}));
  EXPECT_EQ(framed.GetCurrentLine(), 200);
  EXPECT_EQ(framed.NewLine(dc), 290);
  CZQPrtRect plain(100, 200, 1100, 2200, "", false);
  EXPECT_EQ(plain.GetInner(), plain.GetOuter());
}

// m = 20, two spaces = 20: widths 220, 380, 980 and 0 (hidden).
TEST(PrtRect, ColumnsTakePrintWidthOrHeaderAndShrinkInProportion) {
  struct Case {
    int right;
    bool diff;
    std::vector<int> offsets;
  } cases[] = {
      {4000, false, {0, 220, 600, 1580}},
      {790, false, {0, 110, 300, 790}},  // half the room: half the widths
      {1000, false, {0, 139, 380, 1000}},  // shrunk widths are rounded, not cut: 240.5 -> 241
      {4000, true, {60, 280, 660, 1640}},
  };
  for (const Case& c : cases) {
    CZQRecordingSurface dc;
    CZQPrtRect rect(0, 0, c.right, 5000, "", false);
    rect.SetColumns(dc, kColumns, 4, nullptr, false, c.diff);
    EXPECT_EQ(Offsets(rect), c.offsets) << c.right << " " << c.diff;
    EXPECT_TRUE(dc.texts.empty());
    EXPECT_EQ(rect.GetCurrentLine(), 0);
  }
}

// The cells of the rows a page prints widen their columns; when the columns
// do not fit they keep their texts whole while the page has room for them,
// sharing the rest in proportion to what each asked beyond its texts.
// Column 0 asks 220, 1 380, 2 980; their headers need 90, 60 and 70.
TEST(PrtRect, ColumnsKeepTheCellsOfTheirRowsWholeWhileThePageHasRoom) {
  const std::string a30(30, 'a');
  struct Case {
    const char* name;
    int right;
    int firstRow, endRow;
    std::vector<int> offsets;
    std::string drawn;             // row 0's cell of column 0
    std::vector<std::string> row;  // row 0 printed as a row
  } cases[] = {
      // A 30-character cell (300) asks 320.
      {"room for all", 4000, 0, 1, {0, 320, 700, 1680}, a30, {a30, "b", "c"}},
      // 1680 in 1000: shrunk in proportion column 0 would be 190; it keeps
      // 320, and 550 beyond the texts' 450 go to columns 1 and 2 (320 : 910).
      {"texts kept", 1000, 0, 1, {0, 320, 523, 1000}, a30, {a30, "b", "c"}},
      // Not even the texts (450) fit in 300, nor with one space between them
      // (330): the widest text is cut as little as lets the others fit, to
      // 190 (16 characters and "..."), one space before "b"; columns 1 and 2
      // keep their headers (40 and 50) one space apart. A cell printed alone
      // runs on whole.
      {"no room", 300, 0, 1, {0, 200, 250, 300}, a30, {std::string(16, 'a') + "...", "b", "c"}},
      // Row 1's longer cell is not on the page.
      {"rows of the page only", 4000, 0, 1, {0, 320, 700, 1680}, a30, {a30, "b", "c"}},
      // Laid out without the rows, the cell alone runs on over column 1; in
      // its row it ends in "..." before "b".
      {"no rows", 4000, 0, 0, {0, 220, 600, 1580}, a30, {std::string(18, 'a') + "...", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZQListModel list(kColumns, 4, "t");
    list.InsertRow(-1, 1, {a30, "b", "c", ""});
    list.InsertRow(-1, 2, {std::string(60, 'x'), "b", "c", ""});
    CZQRecordingSurface dc;
    CZQPrtRect rect(0, 0, c.right, 5000, "", false);
    rect.SetColumns(dc, kColumns, 4, &list, false, false, c.firstRow, c.endRow);
    EXPECT_EQ(Offsets(rect), c.offsets);
    rect.PrintCell(dc, list.GetText(0, 0), 0);
    EXPECT_EQ(dc.Strings(), std::vector<std::string>{c.drawn});
    dc.texts.clear();
    rect.PrintRow(dc, {list.GetText(0, 0), list.GetText(0, 1), list.GetText(0, 2), list.GetText(0, 3)});
    EXPECT_EQ(dc.Strings(), c.row);
    for (size_t i = 0; i + 1 < dc.texts.size(); ++i)
      EXPECT_LT(dc.texts[i].x + dc.GetTextWidth(dc.texts[i].text), dc.texts[i + 1].x) << dc.texts[i].text;
  }
}

// A header is drawn bold: its column is as wide as the bold text, so the
// header is whole even where it is wider than the column's print characters.
TEST(PrtRect, HeadersAreMeasuredInTheBoldTheyAreDrawnIn) {
  const ListColumnInfo columns[] = {{607, 0, 60, 2}, {608, 0, 75, 2}};  // "Section", "Name"
  CZQRecordingSurface dc;
  dc.boldCharWidth = 30;
  CZQPrtRect rect(0, 0, 4000, 5000, "", false);
  rect.SetColumns(dc, columns, 2, nullptr, true, false);
  // "Section" in bold is 210 wide, its bold space 30, then a plain space:
  // one bold space stays free before the next column.
  EXPECT_EQ(rect.GetColumnOffset(1), 250);
  EXPECT_EQ(dc.Strings(), (std::vector<std::string>{"Section", "Name"}));
}

TEST(PrtRect, ColumnHiddenInTheListGetsNoWidthNoHeadingNoCell) {
  CZQListModel list(kColumns, 4, "t");
  list.SetWidth(1, 0);
  CZQRecordingSurface dc;
  CZQPrtRect rect(0, 1000, 4000, 5000, "", false);
  rect.SetColumns(dc, kColumns, 4, &list, true, false);
  EXPECT_EQ(Offsets(rect), (std::vector<int>{0, 220, 220, 1200}));
  EXPECT_FALSE(CZQPrtRect::IsColumnPrinted(kColumns, &list, 1));
  EXPECT_FALSE(CZQPrtRect::IsColumnPrinted(kColumns, &list, 3));
  // A blank line, then the headings in bold underlined on the next line.
  ASSERT_EQ(dc.Strings(), (std::vector<std::string>{"Section", "Value"}));
  EXPECT_EQ(dc.texts[0].y, 1100);
  EXPECT_EQ(dc.texts[1].x, 220);
  EXPECT_EQ(dc.texts[0].font.weight, 700);
  EXPECT_TRUE(dc.texts[0].font.underline);
  EXPECT_EQ(rect.GetCurrentLine(), 1200);
  // The font before the headings is back.
  EXPECT_EQ(dc.GetFont().weight, 400);
  EXPECT_FALSE(dc.GetFont().underline);
}

TEST(PrtRect, CellsPrintAtTheirColumnOnTheCurrentLine) {
  CZQRecordingSurface dc;
  CZQPrtRect rect(50, 300, 4050, 5000, "", true);
  rect.SetColumns(dc, kColumns, 4, nullptr, false, false);
  rect.PrintCell(dc, "a", 0);
  rect.PrintCell(dc, "b", 1);
  ASSERT_EQ(dc.texts.size(), 2u);
  EXPECT_EQ(dc.texts[0].x, 100);  // inner left
  EXPECT_EQ(dc.texts[1].x, 320);
  EXPECT_EQ(dc.texts[1].y, 300);
  EXPECT_EQ(rect.GetCurrentLine(), 300);
}

// A cell is never cut at its column: a text wider than its column runs on
// over the next ones, whole. Only the rectangle's right edge, beyond which
// the page holds nothing, ends a text in "..." (characters are 10 wide,
// "..." 30).
TEST(PrtRect, CellsWiderThanTheirColumnRunOnWholeUpToTheRectanglesEdge) {
  struct Case {
    const char* name;
    int right;      // the rectangle's right edge
    int column;
    std::string text;
    std::string drawn;
  } cases[] = {
      // Column 0 is 220 wide.
      {"fits", 4000, 0, std::string(21, 'a'), std::string(21, 'a')},
      {"one too many", 4000, 0, std::string(22, 'a'), std::string(22, 'a')},
      {"long text", 4000, 0, "a very long cell text that overlaps the next column",
       "a very long cell text that overlaps the next column"},
      // Shrunk to half: column 1 is 190 wide.
      {"shrunk column", 790, 1, std::string(19, 'b'), std::string(19, 'b')},
      {"over the last column", 790, 1, std::string(40, 'b'), std::string(40, 'b')},
      // Column 2 starts at 300: 490 of room to the edge, 460 beside "...".
      {"past the edge", 790, 2, std::string(60, 'c'), std::string(46, 'c') + "..."},
      {"up to the edge", 790, 2, std::string(49, 'c'), std::string(49, 'c')},
      {"hidden column", 4000, 3, "x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZQRecordingSurface dc;
    CZQPrtRect rect(0, 0, c.right, 5000, "", false);
    rect.SetColumns(dc, kColumns, 4, nullptr, false, false);
    rect.PrintCell(dc, c.text, c.column);
    EXPECT_EQ(dc.Strings(), c.drawn.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.drawn});
    if (!dc.texts.empty()) {
      EXPECT_EQ(dc.texts[0].x, rect.GetColumnOffset(c.column));
      EXPECT_LE(dc.texts[0].x + dc.GetTextWidth(dc.texts[0].text), c.right);
    }
  }
  // Before the columns are laid out a cell is not bounded.
  CZQRecordingSurface dc;
  CZQPrtRect rect(0, 0, 100, 5000, "", false);
  rect.PrintCell(dc, std::string(50, 'z'), 0);
  EXPECT_EQ(dc.Strings(), std::vector<std::string>{std::string(50, 'z')});
}

TEST(PrtRect, LineWiderThanTheRectangleEndsInEllipsis) {
  // Room: 200 - 2 spaces = 180; with "..." 150 for the text.
  struct Case {
    std::string text;
    bool whole;
    std::string drawn;
  } cases[] = {
      {"short", true, "short"},
      {std::string(18, 'x'), true, std::string(18, 'x')},
      {"abcdefghijklmnopqrstuvwxyz", false, "abcdefghijklmnop..."},
      // Characters, not bytes: a cut never splits one.
      {[] {
         std::string s;
         for (int i = 0; i < 30; ++i) s += "\xC3\xA9";
         return s;
       }(),
       false,
       [] {
         std::string s;
         for (int i = 0; i < 16; ++i) s += "\xC3\xA9";
         return s + "...";
       }()},
  };
  for (const Case& c : cases) {
    CZQRecordingSurface dc;
    CZQPrtRect rect(0, 0, 200, 1000, "", false);
    EXPECT_EQ(rect.PrintLine(dc, c.text), c.whole) << c.text;
    ASSERT_EQ(dc.texts.size(), 1u);
    EXPECT_EQ(dc.texts[0].text, c.drawn);
    EXPECT_EQ(dc.texts[0].x, 10);
    EXPECT_EQ(rect.GetCurrentLine(), 100);
  }
}
