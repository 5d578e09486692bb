// The print job of the job tree: which tree items are printed, the pages of
// every item in four passes (the items' own pages, then three optional
// correlation reports), and any requested page with its header (title, date,
// item path) and footer (title, "Page i of n"), whose body the item's node
// prints through its view made off screen.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jobmodel/ZQTreeSink.h"
#include "views/ZQDrawSurface.h"
#include "views/ZQPrtRect.h"

class CZQDlgAbort;
class CZQNodeBase;
class CZQVwBase;
class IZQCorrsPane;
class wxWindow;

// The choices of the print dialog, in its order: complete job, current
// node, current node and subnodes, display correlations, inputs with output
// correlations, outputs with input correlations.
using PrintOptions = std::array<int, 6>;
enum EZQPrintOption : size_t {
  ZQ_PRINT_COMPLETE_JOB = 0,
  ZQ_PRINT_CURRENT_NODE = 1,
  ZQ_PRINT_SUBNODES = 2,
  ZQ_PRINT_DISPLAY_CORRS = 3,
  ZQ_PRINT_INPUTS_WITH_OUTPUTS = 4,
  ZQ_PRINT_OUTPUTS_WITH_INPUTS = 5
};
inline constexpr PrintOptions kZQDefaultPrintOptions{1, 0, 0, 0, 0, 0};

// How a node's pages are counted and printed. The view of the node (by
// default the one of the node view table, a form through its list of lines)
// is made off screen and started the first time the print run asks for the
// node, and kept until the run ends, so that counting and printing every
// page of a node fill its view once. In differences mode the view is started
// with a hidden correlations pane of the run, with which it compares its
// rows as the shown view does; else without one. A node
// without a view has one page of its own (none when unchanged in differences
// mode). The correlation reports come from the lists of the nodes that serve
// them, with their item kind.
class CZQNodePrinter {
public:
  // Makes the view that shows a node, not yet placed; nullptr: none.
  using ViewMaker = std::function<std::unique_ptr<CZQVwBase>(CZQNodeBase& node)>;
  CZQNodePrinter();
  explicit CZQNodePrinter(ViewMaker maker);
  virtual ~CZQNodePrinter();
  CZQNodePrinter(const CZQNodePrinter&) = delete;
  CZQNodePrinter& operator=(const CZQNodePrinter&) = delete;

  virtual int GetPageCount(CZQNodeBase& node, IZQDrawSurface& dc, ZQPrintInfo& info);
  virtual void PrintPage(CZQNodeBase& node, IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& itemPath,
                         int page);
  // The pages of a correlation report (pass 1 to 3); `pageStarts` receives
  // where each page starts.
  virtual int GetComparePageCount(CZQNodeBase& node, IZQDrawSurface& dc, ZQPrintInfo& info, int pass,
                                  std::vector<uint32_t>& pageStarts, CZQDlgAbort* progress);
  virtual void PrintComparePage(CZQNodeBase& node, IZQDrawSurface& dc, ZQPrintInfo& info,
                                const std::string& itemPath, int pass, int page,
                                const std::vector<uint32_t>& pageStarts);

  // Ends a print run: the views kept for it are destroyed (the iterator
  // does so when it paginates and when it goes).
  void EndRun();
  // How many views the run has made so far.
  int GetViewsMade() const { return m_nViewsMade; }
  // The node's view of this run; nullptr when it has none.
  CZQVwBase* ViewOf(CZQNodeBase& node);
  // The item kind of a node's rows in a report pass (1 to 3); 0: the node
  // does not serve it.
  static int ReportKind(const CZQNodeBase& node, int pass);

private:
  ViewMaker m_maker;
  // The hidden panes with which the views compare their rows in
  // differences mode, one per view; declared before the views, which point
  // at them and so go first.
  std::map<const CZQNodeBase*, std::unique_ptr<IZQCorrsPane>> m_panes;
  std::map<const CZQNodeBase*, std::unique_ptr<CZQVwBase>> m_views;
  int m_nViewsMade = 0;
};

// The print font's height for a surface: 10 points, shrunk for paper
// narrower than 8.5 inches in proportion to its whole inches.
int ZQPrintFontHeight(int logPixelsY, int physicalWidth);

class CZQPrtIterator {
public:
  static constexpr int kPasses = 4;
  static constexpr const char* kFontFace = "Arial Narrow";

  // `tree`: the job tree's items; `selected`: its selected item; `title`:
  // the job document's title. The options are the tree's (kept by reference).
  CZQPrtIterator(IZQDrawSurface& dc, const IZQTreeSink& tree, IZQTreeSink::Item selected,
                 const PrintOptions& options, std::string title, CZQNodePrinter& printer);
  virtual ~CZQPrtIterator();
  CZQPrtIterator(const CZQPrtIterator&) = delete;
  CZQPrtIterator& operator=(const CZQPrtIterator&) = delete;

  // Counts the pages of every item and pass and keeps them in the nodes;
  // the total (0 after an error or Cancel, which is shown). The progress
  // window belongs to `progressParent` (none: silent).
  uint16_t Paginate(IZQDrawSurface& dc, ZQPrintInfo& info, wxWindow* progressParent = nullptr);
  // Prints page info.page (from 1) of info.maxPage; false when no node has it.
  bool PrintPage(IZQDrawSurface& dc, ZQPrintInfo& info);
  void PrintHeader(IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& title, const std::string& itemPath);
  void PrintFooter(IZQDrawSurface& dc, ZQPrintInfo& info, const std::string& title, int page, int totalPages);
  // The item and pass of a page; null when no item has it.
  IZQTreeSink::Item FindItemForPage(int page, int& pass) const;

  const ZQFontDesc& GetFont() const { return m_font; }
  const std::vector<IZQTreeSink::Item>& GetItems() const { return m_items; }
  // The date of the header (the user's long date format by default).
  void SetDate(std::string date) { m_strDate = std::move(date); }
  // The item's path: the texts from its root item down, joined by " / ".
  std::string GetItemPath(IZQTreeSink::Item item) const;
  // The title of a pass (none for pass 0).
  static std::string GetPassTitle(int pass);

private:
  int CountPages(CZQNodeBase& node, int pass, IZQDrawSurface& dc, ZQPrintInfo& info, CZQDlgAbort& progress);
  void PaginateItem(IZQTreeSink::Item item, int pass, int& total, IZQDrawSurface& dc, ZQPrintInfo& info,
                    CZQDlgAbort& progress);
  void PaginateChildren(IZQTreeSink::Item item, int pass, int& total, IZQDrawSurface& dc, ZQPrintInfo& info,
                        CZQDlgAbort& progress);
  IZQTreeSink::Item FindIn(IZQTreeSink::Item item, int page, int pass) const;
  bool PassEnabled(int pass) const;

  const IZQTreeSink& m_tree;
  IZQTreeSink::Item m_firstItem;
  const PrintOptions& m_options;
  std::vector<IZQTreeSink::Item> m_items;
  int m_nCurPage = 0;
  ZQFontDesc m_font;
  std::string m_strTitle;
  std::string m_strDate;
  CZQNodePrinter& m_printer;
};
