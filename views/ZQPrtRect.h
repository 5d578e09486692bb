// The layout of one printed page body: a rectangle, a current line that moves
// down line by line, and columns laid out from a list's column table so that
// a row of a list prints cell by cell. Texts are drawn in the surface's
// current font; line heights are that font's.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ZQListModel.h"
#include "views/ZQDrawSurface.h"

// a × b / c rounded half away from zero; -1 when c is 0.
int ZQMulDiv(int a, int b, int c);

// A printed page's header, in the surface's current font: a quarter inch,
// the title's line, the item path's line and a tenth of an inch; the body
// starts at its rule, this far down.
int ZQPageHeaderHeight(const IZQDrawSurface& dc);
// A printed page's footer at the page's bottom, in the surface's current
// font: its rule, a tenth of an inch, its line and a quarter inch.
int ZQPageFooterHeight(const IZQDrawSurface& dc);

class CZQPrtRect {
public:
  // framed: the inner rectangle is the outer one inset by 50 units.
  CZQPrtRect(int left, int top, int right, int bottom, std::string title, bool framed);
  virtual ~CZQPrtRect();
  CZQPrtRect(const CZQPrtRect&) = delete;
  CZQPrtRect& operator=(const CZQPrtRect&) = delete;

  // Moves the current line down by one line; returns the new current line.
  int NewLine(const IZQDrawSurface& dc);
  // The text of a column at the current line, left-aligned at the column.
  // A text wider than its column runs on over the next columns, whole; once
  // the columns are laid out, only a text wider than the rest of the
  // rectangle ends in "..." inside it.
  void PrintCell(IZQDrawSurface& dc, const std::string& text, int column);
  // The cells of one line at the current line, `texts[i]` that of column i
  // (empty: none), left to right. A cell wider than its column runs on over
  // the columns after it that are empty on the line; one that would reach
  // the next text of its line ends in "..." one space before that text, so
  // that no text is drawn over another. The current line does not move.
  void PrintRow(IZQDrawSurface& dc, const std::vector<std::string>& texts);
  // A whole line (one space in from either side), ending in "..." when it
  // is too wide; then a new line. False when the text was cut.
  bool PrintLine(IZQDrawSurface& dc, const std::string& text);
  // Lays out the columns: each shown column (a default width in the table
  // and, with a list, a current width there) asks for its print characters,
  // its header (in the bold font of the headings) or its widest cell on the
  // list's rows firstRow to endRow (excluded), whichever is widest, plus two
  // spaces. When they do not fit, they shrink in proportion as long as that
  // keeps every header and those cells whole; else each keeps its texts and
  // the room left is shared in proportion to what the columns asked beyond
  // them; when not even the texts fit, the columns are as narrow as keeps
  // every text before the next text of its line (two spaces, or one where
  // the page is narrower), a cell running on over the cells after it that
  // are empty on its line; a line that holds more text than the page has
  // its widest texts cut, as little as keeps every other text whole (each
  // ends in "..." before the next text of its line, see PrintRow); only
  // where not even that fits do the columns that need least keep their
  // texts and those that need most share the rest evenly. In differences
  // mode column 0 starts three "M" in, leaving
  // room for the compare mark. With headings a line of bold, underlined
  // headers follows a blank line.
  void SetColumns(IZQDrawSurface& dc, const ListColumnInfo* columns, int count, const CZQListModel* list,
                  bool headings, bool differencesMode, int firstRow = 0, int endRow = 0);

  int GetCurrentLine() const { return m_nCurLine; }
  void SetCurrentLine(int y) { m_nCurLine = y; }
  int GetColumnOffset(int column) const;
  // The width a column got (0: not printed; -1: no such column laid out).
  int GetColumnWidth(int column) const;
  // The text, or the longest start of it followed by "...", that is at most
  // `room` wide (room < 0: the text); empty when not even "..." fits.
  static std::string FitCell(const IZQDrawSurface& dc, const std::string& text, int room);
  // Whether the whole text is at most `room` wide (room < 0: always).
  static bool FitsWhole(const IZQDrawSurface& dc, const std::string& text, int room);
  int GetColumnCount() const { return m_nColumns; }
  const std::string& GetTitle() const { return m_strTitle; }
  bool IsFramed() const { return m_bFramed; }
  ZQRect GetOuter() const { return {m_nOuterLeft, m_nOuterTop, m_nOuterRight, m_nOuterBottom}; }
  ZQRect GetInner() const { return {m_nInnerLeft, m_nInnerTop, m_nInnerRight, m_nInnerBottom}; }

  // Whether a column prints: a default width in the table and a current
  // width in the list (without a list the table's width counts).
  static bool IsColumnPrinted(const ListColumnInfo* columns, const CZQListModel* list, int column);

private:
  // Draws the text of a column at the current line, whole when it is at
  // most `room` wide (room < 0: no bound), else its start and "...".
  void DrawCell(IZQDrawSurface& dc, const std::string& text, int column, int room);
  // The widths of the texts of the headings (`headers`, line 0) and of the
  // list's rows firstRow to endRow (lines 1 on), by line and column; 0 where
  // a line has no text in a column, and for columns not printed.
  std::vector<std::vector<int>> LineTextWidths(const IZQDrawSurface& dc, const ListColumnInfo* columns,
                                               const CZQListModel* list, const std::vector<int>& headers,
                                               int firstRow, int endRow) const;
  // The least widths of the columns with which every text of the lines
  // (`texts`, their widths; cap > 0: a wider text counted as the cap wide)
  // ends `gap` before the next text of its line, a cell running on over the
  // columns after it where they are empty on its line. 0 for a column not
  // printed, at least 1 for a printed one.
  std::vector<int> ApartWidths(const ListColumnInfo* columns, const CZQListModel* list,
                               const std::vector<std::vector<int>>& texts, int gap, int cap) const;

  int m_nOuterTop;
  int m_nCurLine;
  int m_nOuterRight;
  int m_nOuterLeft;
  int m_nOuterBottom;
  int m_nInnerLeft;
  int m_nInnerTop;
  int m_nInnerRight;
  int m_nInnerBottom;
  std::string m_strTitle;
  bool m_bFramed;
  std::vector<int> m_offsets;
  std::vector<int> m_widths;
  int m_nColumns = 0;
};
