// The job tree as text, as its print shows it: one line per item, two
// blanks of indent per level, "<text> [<image>]" followed by " (collapsed)"
// for an item whose children are not shown. With `rows` each item is
// followed by the rows of its node's view as they are printed, one line per
// row, "<indent>| <cell> | <cell> ... [<image>]", columns hidden in print
// (no width) left out. With `reports` the tree is followed by every row that
// printing the complete job with its correlation reports prints: for each
// report "report: <title>", for each item serving it "item: <path>", then for
// each of the item's rows the report includes, the row as above, each page of
// its correlations ("  <caption>") and the page's rows ("    | <cell> | ...",
// in differences mode the compare mark first).
#pragma once

#include <cstdio>

#include "jobmodel/ZQTreeModel.h"

class CZQNodePrinter;

struct SZQRowsDumpCount {
  long long items = 0;
  long long rows = 0;        // of the views
  long long reportRows = 0;  // the rows of the reports' items and of their correlations
};

// Writes the dump to `out`; the views are made through `printer` (as a print
// run makes them, kept until its EndRun). The reports come from the hidden
// correlations pane (none registered: no report rows).
SZQRowsDumpCount ZQDumpTreeRows(const CZQTreeModel& tree, bool rows, bool reports, std::FILE* out,
                                CZQNodePrinter& printer);
