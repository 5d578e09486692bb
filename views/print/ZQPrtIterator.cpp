/*
 * Lays a job out as numbered pages and prints a page by its number. Pagination walks the chosen
 * items once per pass and writes the first and last page into each node; printing searches those
 * ranges, draws the header and footer and passes the page's index within the node to the node
 * printer. The printer keeps a node's view from counting to printing, so both work on the same
 * rows. Paginate must therefore run before PrintPage, and another Paginate or the iterator's end
 * drops the views.
 */
#include "views/print/ZQPrtIterator.h"

#include <algorithm>
#include <ctime>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeItemPath.h"
#include "jobmodel/ZQNodeDocument.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQPrtRect.h"
#include "views/ZQVwBase.h"
#include "views/ZQVwBaseList.h"

namespace {
using Item = IZQTreeSink::Item;

// Today in the user's long date format.
std::string LongDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[128];
  // strftime gives 0 when the text does not fit the buffer, and the date is then empty.
  const size_t n = std::strftime(buffer, sizeof buffer, "%A, %B %d, %Y", &local);
  return std::string(buffer, n);
}

// Selects a font for the lifetime of the object.
class CFontScope {
public:
  // SelectFont returns the font it replaces, so nested scopes put the fonts back in reverse order.
  CFontScope(IZQDrawSurface& dc, const ZQFontDesc& font) : m_dc(dc), m_old(dc.SelectFont(font)) {}
  ~CFontScope() { m_dc.SelectFont(m_old); }
  CFontScope(const CFontScope&) = delete;
  CFontScope& operator=(const CFontScope&) = delete;

private:
  IZQDrawSurface& m_dc;
  ZQFontDesc m_old;
};
}  // namespace

// ------------------------------------------------------------------ node pages

CZQNodePrinter::CZQNodePrinter() : m_maker(&ZQMakePrintView) {}
CZQNodePrinter::CZQNodePrinter(ViewMaker maker) : m_maker(std::move(maker)) {}
CZQNodePrinter::~CZQNodePrinter() = default;

// Pointers that ViewOf returned are dead after this, so Paginate calls it before it counts
// anything.
void CZQNodePrinter::EndRun() {
  // The views hold their panes: they go first.
  m_views.clear();
  m_panes.clear();
}

CZQVwBase* CZQNodePrinter::ViewOf(CZQNodeBase& node) {
  const auto kept = m_views.find(&node);
  if (kept != m_views.end()) return kept->second.get();
  std::unique_ptr<CZQVwBase> view = m_maker ? m_maker(node) : nullptr;
  if (view && !view->CreateOffScreen(&node)) view.reset();
  // Filled without a progress window: the view outlives the pagination's.
  // In differences mode the rows are compared with their correlations too,
  // through a hidden pane of the run, so that a row whose only change lies
  // in its correlations prints marked changed, as the tree marks its node.
  if (auto* list = dynamic_cast<CZQVwBaseList*>(view.get())) {
    IZQNodeDocument* doc = CZQNodeBase::GetDocument();
    IZQCorrsPane* pane = nullptr;
    if (doc && doc->IsDiffMode()) {
      std::unique_ptr<IZQCorrsPane>& kept = m_panes[&node];
      if (!kept) kept = IZQCorrsPane::CreateHidden(&node);
      pane = kept.get();
    }
    list->InitView(pane, nullptr);
  }
  if (view) ++m_nViewsMade;
  // A null is kept as well: a node without a view is found in the map above, and the maker is not
  // asked twice in a run.
  return m_views.emplace(&node, std::move(view)).first->second.get();
}

// An unchanged node has no pages and gets no view here. A node without a view answers with its own
// count, and PrintPage below then draws nothing for it.
int CZQNodePrinter::GetPageCount(CZQNodeBase& node, IZQDrawSurface& dc, ZQPrintInfo& info) {
  if (node.IsUnchanged()) return 0;
  if (CZQVwBase* view = ViewOf(node)) return view->GetPageCount(dc, info);
  return node.GetPageCount();
}

void CZQNodePrinter::PrintPage(CZQNodeBase& node, IZQDrawSurface& dc, ZQPrintInfo& info,
                               const std::string& itemPath, int page) {
  if (CZQVwBase* view = ViewOf(node)) view->PrintPage(dc, info, itemPath, page);
}

// Gives the item kind of the node's report in a pass, or 0 for none. The bit of that number in the
// row's mask decides: pass 2 tests 1 << 2, which is 4. Pass 0 is refused because it prints the
// node's own pages.
int CZQNodePrinter::ReportKind(const CZQNodeBase& node, int pass) {
  const SZQNodeReportRow* row = ZQFindNodeReports(node);
  return row && pass > 0 && pass < CZQPrtIterator::kPasses && (row->passes & (1u << pass)) ? row->itemKind : 0;
}

// Fills pageStarts, which PrintComparePage needs again to print the same pages; it is empty
// whenever the result is 0.
int CZQNodePrinter::GetComparePageCount(CZQNodeBase& node, IZQDrawSurface& dc, ZQPrintInfo& info, int pass,
                                        std::vector<uint32_t>& pageStarts, CZQDlgAbort* progress) {
  pageStarts.clear();
  const int kind = ReportKind(node, pass);
  // Tested before ViewOf, which would otherwise make and fill a view for nothing.
  if (kind == 0 || node.IsUnchanged()) return 0;
  auto* list = dynamic_cast<CZQVwBaseList*>(ViewOf(node));
  if (!list) return 0;
  const int pages = list->GetCorrsPageCount(dc, info, pass, kind, pageStarts, progress);
  if (pages == 0) pageStarts.clear();
  return pages;
}

void CZQNodePrinter::PrintComparePage(CZQNodeBase& node, IZQDrawSurface& dc, ZQPrintInfo& info,
                                      const std::string& itemPath, int pass, int page,
                                      const std::vector<uint32_t>& pageStarts) {
  const int kind = ReportKind(node, pass);
  if (kind == 0) return;
  if (auto* list = dynamic_cast<CZQVwBaseList*>(ViewOf(node)))
    list->PrintCorrsPage(dc, info, itemPath, pass, kind, page, pageStarts);
}

// ------------------------------------------------------------------ the font

int ZQPrintFontHeight(int logPixelsY, int physicalWidth) {
  int height = -(10 * logPixelsY) / 72;
  // Whole inches: a 5100 unit wide sheet at 600 units per inch counts as 8, not 8.5. The height of
  // -83 (6000 / 72) is then scaled by 941 / 1000 to -78. The sign stays negative, which selects a
  // character height and not a cell height.
  const int inches = logPixelsY > 0 ? physicalWidth / logPixelsY : 0;
  if (inches < 8.5) {
    const int t = static_cast<int>(inches / 8.5 * 1000);
    height = ZQMulDiv(height, t, 1000);
  }
  return height;
}

// ------------------------------------------------------------------ the iterator

CZQPrtIterator::CZQPrtIterator(IZQDrawSurface& dc, const IZQTreeSink& tree, Item selected,
                               const PrintOptions& options, std::string title, CZQNodePrinter& printer)
    : m_tree(tree), m_options(options), m_strTitle(std::move(title)), m_strDate(LongDate()), m_printer(printer) {
  const bool complete = options[ZQ_PRINT_COMPLETE_JOB] != 0;
  // A complete job starts from all top-level items and ignores the selection. Without a selection
  // the other case leaves m_items empty, and pagination then gives 0 pages.
  m_firstItem = complete ? tree.GetFirstChild(nullptr) : selected;
  if (complete) {
    for (Item item = m_firstItem; item; item = tree.GetNextSibling(item)) m_items.push_back(item);
  } else if (selected) {
    m_items.push_back(selected);
  }
  m_font = ZQFontDesc{kFontFace, ZQPrintFontHeight(dc.GetLogPixelsY(), dc.GetPhysicalWidth()), 400, false};
  // The font has to be selected before the surface can tell which face it really uses. The cairo
  // surface reports the face it was asked for, so its height stays as computed.
  CFontScope scope(dc, m_font);
  // A printer without the face draws a wider one: a smaller height keeps the columns.
  if (dc.GetFontFace() != kFontFace) m_font.height = ZQMulDiv(m_font.height, 85, 100);
}

// The printer belongs to the caller and can outlive the iterator, so its views are dropped here.
CZQPrtIterator::~CZQPrtIterator() { m_printer.EndRun(); }

std::string CZQPrtIterator::GetPassTitle(int pass) {
  static const int ids[kPasses] = {0, 3056, 3057, 3058};
  return pass > 0 && pass < kPasses ? ZQLoadString(ids[pass]) : std::string();
}

bool CZQPrtIterator::PassEnabled(int pass) const {
  switch (pass) {
    case 0: return true;
    case 1: return m_options[ZQ_PRINT_OUTPUTS_WITH_INPUTS] != 0;
    case 2: return m_options[ZQ_PRINT_INPUTS_WITH_OUTPUTS] != 0;
    case 3: return m_options[ZQ_PRINT_DISPLAY_CORRS] != 0;
    default: return false;
  }
}

std::string CZQPrtIterator::GetItemPath(Item item) const { return ZQTreeItemPath(m_tree, item); }

int CZQPrtIterator::CountPages(CZQNodeBase& node, int pass, IZQDrawSurface& dc, ZQPrintInfo& info,
                               CZQDlgAbort& progress) {
  // Pass 0 counts the node's own pages; the later passes count its comparison reports, if their
  // option is on.
  if (pass == 0) return m_printer.GetPageCount(node, dc, info);
  if (!PassEnabled(pass)) return 0;
  std::vector<uint32_t> starts;
  const int n = m_printer.GetComparePageCount(node, dc, info, pass, starts, &progress);
  // Kept in the node for PrintPage. A disabled pass returns above and leaves an older layout in
  // place, but its page range becomes 0, so no page leads to it.
  node.PageLayout(pass) = std::move(starts);
  return n;
}

void CZQPrtIterator::PaginateItem(Item item, int pass, int& total, IZQDrawSurface& dc, ZQPrintInfo& info,
                                  CZQDlgAbort& progress) {
  if (CZQNodeBase* node = m_tree.GetNode(item)) {
    const int n = CountPages(*node, pass, dc, info, progress);
    if (n > 0) {
      // With 4 pages so far and 3 new ones, the node gets pages 5 to 7.
      node->SetFirstPage(pass, total + 1);
      total += n;
      node->SetLastPage(pass, total);
    } else {
      // First page 0 means no pages in this pass; it also wipes the range of an earlier
      // pagination, which FindIn would still match.
      node->SetFirstPage(pass, 0);
      node->SetLastPage(pass, 0);
    }
  }
  // Children are visited even when the item has no node or no pages. Their pages follow the
  // parent's within the same pass.
  if (m_options[ZQ_PRINT_SUBNODES] != 0) PaginateChildren(item, pass, total, dc, info, progress);
}

void CZQPrtIterator::PaginateChildren(Item item, int pass, int& total, IZQDrawSurface& dc, ZQPrintInfo& info,
                                      CZQDlgAbort& progress) {
  for (Item child = m_tree.GetFirstChild(item); child; child = m_tree.GetNextSibling(child)) {
    // Only the first pass checks here; the comparison passes hand the progress window on to the
    // page count of the list.
    if (pass == 0) progress.CheckCancel();
    PaginateItem(child, pass, total, dc, info, progress);
  }
}

uint16_t CZQPrtIterator::Paginate(IZQDrawSurface& dc, ZQPrintInfo& info, wxWindow* progressParent) {
  // Views of an earlier pagination may show data that has changed since.
  m_printer.EndRun();
  // Counted in the font that PrintPage selects, since another font could change how many rows fit
  // a page.
  CFontScope scope(dc, m_font);
  CZQDlgAbort progress(true, true, progressParent);
  int total = 0;
  try {
    // Four steps to an item, one per pass: three items make a range of 12.
    progress.Start(ZQFormat(ZQLoadString(3055).c_str(), "", 0), 0, 4 * static_cast<int>(m_items.size()), 1);
    for (int pass = 0; pass < kPasses; ++pass) {
      for (Item item : m_items) {
        PaginateItem(item, pass, total, dc, info, progress);
        progress.SetText(ZQFormat(ZQLoadString(3055).c_str(), GetPassTitle(pass).c_str(), total));
        progress.Step(1);
      }
    }
  } catch (const CZQError& e) {
    e.ReportError();
    // A failed run yields no pages at all, not the part counted so far.
    total = 0;
  }
  // The print dialog's range is 16 bits.
  return static_cast<uint16_t>(std::min(total, 0xFFFF));
}

Item CZQPrtIterator::FindIn(Item item, int page, int pass) const {
  if (const CZQNodeBase* node = m_tree.GetNode(item))
    if (node->GetFirstPage(pass) != 0 && node->GetFirstPage(pass) <= page && page <= node->GetLastPage(pass))
      return item;
  // Follows the same option as PaginateItem, so the search covers the items that were paginated.
  if (m_options[ZQ_PRINT_SUBNODES] != 0)
    for (Item child = m_tree.GetFirstChild(item); child; child = m_tree.GetNextSibling(child))
      if (Item found = FindIn(child, page, pass)) return found;
  return nullptr;
}

Item CZQPrtIterator::FindItemForPage(int page, int& pass) const {
  // The caller's pass is the loop variable itself, so a hit leaves it at the pass that owns the
  // page.
  for (pass = 0; pass < kPasses; ++pass)
    for (Item item : m_items)
      if (Item found = FindIn(item, page, pass)) return found;
  pass = -1;
  return nullptr;
}

bool CZQPrtIterator::PrintPage(IZQDrawSurface& dc, ZQPrintInfo& info) {
  m_nCurPage = info.page;
  // The body keeps at least 0.6 inch free on the left, 360 units at 600 per inch; header and
  // footer still start at 0.
  info.draw.left = std::max(info.draw.left, dc.GetLogPixelsY() * 6 / 10);
  int pass = 0;
  const Item item = FindItemForPage(info.page, pass);
  ZQASSERT(!m_items.empty());
  CZQNodeBase* node = item ? m_tree.GetNode(item) : nullptr;
  if (!node) return false;  // outside the computed range: nothing to print
  std::string path = GetItemPath(item);
  if (pass > 0) path += " / " + GetPassTitle(pass);
  // Must come before the body: it moves the top of info.draw below the header's rule.
  PrintHeader(dc, info, m_strTitle, path);
  PrintFooter(dc, info, m_strTitle, info.page, info.maxPage);
  CFontScope scope(dc, m_font);
  // Index within the node, from 0: page 6 of a node that starts at page 5 is 1.
  const int page = info.page - node->GetFirstPage(pass);
  if (pass == 0)
    m_printer.PrintPage(*node, dc, info, path, page);
  else
    m_printer.PrintComparePage(*node, dc, info, path, pass, page, node->PageLayout(pass));
  return true;
}

void CZQPrtIterator::PrintHeader(IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& title,
                                 const std::string& itemPath) {
  CFontScope scope(dc, m_font);
  const ZQTextMetrics tm = dc.GetTextMetrics();
  const int dpi = dc.GetLogPixelsY();
  // A quarter of an inch from the top, 150 units at 600 per inch.
  const int y0 = dpi / 4;
  dc.DrawText(0, y0, title, ZQTextAlign::Left);
  dc.DrawText(info.draw.right, y0, m_strDate, ZQTextAlign::Right);
  dc.DrawText(0, y0 + tm.internalLeading + tm.height, itemPath, ZQTextAlign::Left);
  const int y1 = ZQPageHeaderHeight(dc);
  dc.DrawLine(0, y1, info.draw.right, y1);
  info.draw.top += y1;
}

void CZQPrtIterator::PrintFooter(IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& title, int page,
                                 int totalPages) {
  CFontScope scope(dc, m_font);
  const ZQTextMetrics tm = dc.GetTextMetrics();
  const int dpi = dc.GetLogPixelsY();
  // The text ends a quarter of an inch above the bottom: with bottom 6400, 600 units per inch and
  // a text height of 90 it starts at 6160.
  const int y = info.draw.bottom - dpi / 4 - tm.height;
  dc.DrawText(0, y, title, ZQTextAlign::Left);
  dc.DrawText(info.draw.right, y, ZQFormat(ZQLoadString(3000).c_str(), page, totalPages), ZQTextAlign::Right);
  const int rule = info.draw.bottom - ZQPageFooterHeight(dc);
  dc.DrawLine(0, rule, info.draw.right, rule);
}
