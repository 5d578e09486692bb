// The job tree printed into a PDF file without a printer or a display: the
// items the options choose are paginated, then every page is printed in
// turn on a page of its own, as a print job does.
#pragma once

#include <string>

#include "jobmodel/ZQTreeSink.h"
#include "views/print/ZQPrtIterator.h"

class wxWindow;

// Prints into the PDF file `path` (Letter at `dpi` device units per inch) the
// items of `tree` that `options` choose (`selected`: the tree's selected
// item), with `title` in the headers and footers. Returns the number of
// pages; 0 when the job has none, or its pagination was cancelled or failed
// (reported as a print job reports it). Throws CZQError when the file cannot
// be written.
int ZQPrintTreeToPdf(const IZQTreeSink& tree, IZQTreeSink::Item selected, const PrintOptions& options,
                     const std::string& title, const std::string& path, CZQNodePrinter& printer,
                     wxWindow* progressParent = nullptr, int dpi = 600);
