/*
 * Works in two steps on one surface: the iterator paginates the tree and leaves the page numbers
 * in its nodes, then each number up to the total is printed by looking it up there.
 */
#include "views/print/ZQPrintToPdf.h"

#include "core/ZQError.h"
#include "views/cairo/ZQCairoSurface.h"

int ZQPrintTreeToPdf(const IZQTreeSink& tree, IZQTreeSink::Item selected, const PrintOptions& options,
                     const std::string& title, const std::string& path, CZQNodePrinter& printer,
                     wxWindow* progressParent, int dpi) {
  CZQPdfSurface pdf(path, dpi);
  CZQPrtIterator iterator(pdf, tree, selected, options, title, printer);
  const ZQRect page{0, 0, pdf.GetHorzRes(), pdf.GetVertRes()};
  ZQPrintInfo info;
  info.draw = page;
  const int total = iterator.Paginate(pdf, info, progressParent);
  for (int n = 1; n <= total; ++n) {
    // The surface starts with page one open, so three pages take two calls.
    if (n > 1) pdf.NewPage();
    // Each page starts from the whole drawing rectangle: the header and
    // footer shrink it.
    ZQPrintInfo pageInfo;
    pageInfo.draw = page;
    pageInfo.page = n;
    pageInfo.maxPage = total;
    iterator.PrintPage(pdf, pageInfo);
  }
  if (!pdf.Finish()) throw CZQError::File(path, "the PDF file could not be written");
  return total;
}
