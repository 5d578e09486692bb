/*
 * Turns a snapshot of a correlations page into text, either as the cells of one row or as a run of
 * rows drawn on a surface. Both ways leave out columns without a default width and take their
 * compare mark from the same function. Nothing here reads the database; the snapshot must already
 * be filled.
 */
#include "views/ZQCorrsPageRows.h"

#include <algorithm>

#include "core/ZQStrings.h"
#include "views/ZQPrtRect.h"

std::string ZQCorrsRowMark(int image) {
  const char* mark = nullptr;
  if (image == ZQImgDeleted || image == ZQImgChanged)
    mark = "<--";
  else if (image != ZQImgNone && image != ZQImgCheck)
    mark = "-->";
  if (!mark) return std::string();
  // The arrow is only the fallback: a non-empty string 3081 or 3080 replaces it.
  const std::string text = ZQLoadString(image == ZQImgDeleted || image == ZQImgChanged ? 3081 : 3080);
  return text.empty() ? mark : text;
}

std::vector<std::string> ZQCorrsPrintedCells(const SZQCorrsPageRows& page, int row) {
  std::vector<std::string> cells;
  if (row < 0 || row >= page.rows.GetRowCount()) return cells;
  if (page.differencesMode) cells.push_back(ZQCorrsRowMark(page.rows.GetRow(row).image));
  for (int column = 0; column < page.columnCount; ++column)
    if (page.columns[column].defaultWidth > 0) cells.push_back(page.rows.GetText(row, column));
  return cells;
}

int ZQPrintCorrsRows(IZQDrawSurface& dc, const ZQRect& area, const SZQCorrsPageRows& page, int firstRow, int line,
                     int endRow) {
  constexpr int kToEnd = 0x7FFFFFFF;
  if (endRow == kToEnd) endRow = page.corrCount;
  if (firstRow >= endRow) return 0;
  const int lineHeight = ZQLineHeight(dc);
  CZQPrtRect rect(area.left + 2 * lineHeight, area.top + line * lineHeight, area.right, area.bottom, std::string(),
                  false);
  const CZQListModel& rows = page.rows;
  // Must come before the rows: it lays out the columns for this run and moves the current line
  // past the headings.
  rect.SetColumns(dc, page.columns, page.columnCount, &rows, true, page.differencesMode, firstRow, endRow);
  for (int row = firstRow; row < endRow && row < rows.GetRowCount(); ++row) {
    if (page.differencesMode) {
      const std::string mark = ZQCorrsRowMark(rows.GetRow(row).image);
      if (!mark.empty()) dc.DrawText(area.left, rect.GetCurrentLine(), mark);
    }
    // One slot per column, hidden ones left empty, since PrintRow finds a text's column by its
    // index.
    std::vector<std::string> texts(static_cast<size_t>(std::max(0, page.columnCount)));
    for (int column = 0; column < page.columnCount; ++column)
      if (page.columns[column].defaultWidth > 0) texts[static_cast<size_t>(column)] = rows.GetText(row, column);
    rect.PrintRow(dc, texts);
    rect.NewLine(dc);
  }
  return endRow - firstRow;
}
