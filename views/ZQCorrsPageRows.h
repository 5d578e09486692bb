// One page of the correlations pane as it prints, taken from the pane after
// it showed an item's correlations: a print counts the pages of a report
// first and prints them after, and prints the rows it counted without the
// pane reading them again while the database holds the same data.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ZQListModel.h"
#include "views/ZQDrawSurface.h"

struct SZQCorrsPageRows {
  SZQCorrsPageRows(std::string caption, const ListColumnInfo* columns, int columnCount, CZQListModel rows,
                   int corrCount, bool differencesMode)
      : caption(std::move(caption)),
        columns(columns),
        columnCount(columnCount),
        rows(std::move(rows)),
        corrCount(corrCount),
        differencesMode(differencesMode) {}

  std::string caption;
  const ListColumnInfo* columns;  // the page's column table
  int columnCount;
  CZQListModel rows;  // the page's list: its rows and column widths
  int corrCount;      // how many rows are correlations
  bool differencesMode;
};

// The printed compare mark of a correlation row's image ("" for none).
std::string ZQCorrsRowMark(int image);
// The cells of a row as they print: the columns with a width, in
// differences mode after the row's mark.
std::vector<std::string> ZQCorrsPrintedCells(const SZQCorrsPageRows& page, int row);
// Prints the rows firstRow .. endRow - 1 of the page (endRow INT32_MAX: to
// its correlation count), starting `line` lines below the area's top, with
// the column headings; returns the number of rows printed.
int ZQPrintCorrsRows(IZQDrawSurface& dc, const ZQRect& area, const SZQCorrsPageRows& page, int firstRow, int line,
                     int endRow);
