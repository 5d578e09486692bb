/*
 * Writes a job tree as text through two recursive walks, each taking a parent before its children.
 * The first prints the items and, when asked, the rows of their views. The second runs once per
 * report pass, after the whole tree is out, and prints the report rows with their correlations.
 * Both get views from the same printer, so a view made for the first walk serves the second too.
 * The counters advance as lines are written and are returned at the end.
 */
#include "views/print/ZQRowsDump.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeItemPath.h"
#include "views/ZQCorrsPageRows.h"
#include "views/ZQCorrsPane.h"
#include "views/ZQVwBaseList.h"
#include "views/print/ZQPrtIterator.h"

namespace {

using Item = IZQTreeSink::Item;

// "| <cell> | ... |" of a view's row, the columns hidden in print left out.
std::string RowLine(const CZQVwBaseList& list, int row) {
  const CZQListModel& rows = list.List();
  const ListColumnInfo* columns = list.GetColumns();
  std::string line = "|";
  for (int column = 0; column < list.GetColumnCount(); ++column) {
    // A column is dropped only when both widths are zero: default width 0 with print width 40
    // still appears. Without column data no cell is left out.
    if (columns && columns[column].defaultWidth == 0 && columns[column].printWidth == 0) continue;
    line += " " + rows.GetText(row, column) + " |";
  }
  return line + " [" + std::to_string(rows.GetRow(row).image) + "]";
}

class CDump {
public:
  CDump(const CZQTreeModel& tree, std::FILE* out, CZQNodePrinter& printer)
      : m_tree(tree), m_out(out), m_printer(printer) {}

  void Items(Item parent, int depth, bool rows) {
    for (Item item = m_tree.GetFirstChild(parent); item; item = m_tree.GetNextSibling(item)) {
      // An item without children is never marked collapsed, whatever its expanded state. The
      // children of a collapsed item are still dumped by the recursion below.
      const bool collapsed = m_tree.GetFirstChild(item) && !m_tree.IsExpanded(item);
      const std::string indent(2 * static_cast<size_t>(depth), ' ');
      std::fprintf(m_out, "%s%s [%d]%s\n", indent.c_str(), m_tree.GetText(item).c_str(), m_tree.GetImage(item),
                   collapsed ? " (collapsed)" : "");
      ++count.items;
      // Without `rows` no view is asked for here. A node whose view is missing or is not a list
      // yields a null cast and leaves just its item line.
      if (rows)
        if (CZQNodeBase* node = m_tree.GetNode(item))
          if (auto* list = dynamic_cast<CZQVwBaseList*>(m_printer.ViewOf(*node)))
            for (int row = 0; row < list->List().GetRowCount(); ++row, ++count.rows)
              std::fprintf(m_out, "%s  %s\n", indent.c_str(), RowLine(*list, row).c_str());
      Items(item, depth + 1, rows);
    }
  }

  // The report rows of the items below `parent`, in the order of the print.
  void Reports(Item parent, int pass) {
    for (Item item = m_tree.GetFirstChild(parent); item; item = m_tree.GetNextSibling(item)) {
      if (CZQNodeBase* node = m_tree.GetNode(item)) {
        const int kind = CZQNodePrinter::ReportKind(*node, pass);
        // The kind and the unchanged state are tested before ViewOf, so a node that has nothing to
        // report does not get a view made for it.
        auto* list = kind != 0 && !node->IsUnchanged() ? dynamic_cast<CZQVwBaseList*>(m_printer.ViewOf(*node))
                                                       : nullptr;
        if (list) {
          bool named = false;
          list->ForEachReportRow(pass, kind, nullptr, [&](int row, IZQCorrsPane& pane) {
            // The heading waits for the first row delivered, so an item whose report turns out
            // empty leaves no "item:" line.
            if (!named) std::fprintf(m_out, "item: %s\n", ZQTreeItemPath(m_tree, item).c_str());
            named = true;
            std::fprintf(m_out, "%s\n", RowLine(*list, row).c_str());
            ++count.reportRows;
            for (int tab = 0; tab < pane.GetTabCount(); ++tab) {
              if (pane.GetPageCorrCount(tab) <= 0) continue;
              const std::shared_ptr<const SZQCorrsPageRows> page = pane.TakePrintedPage(tab);
              if (!page) continue;
              std::fprintf(m_out, "  %s\n", page->caption.c_str());
              // The smaller count bounds the loop: 3 correlations over 5 stored rows print 3
              // lines, and a correlation count above the stored rows never reads past them.
              const int rows = std::min(page->corrCount, page->rows.GetRowCount());
              for (int r = 0; r < rows; ++r) {
                std::string line = "    |";
                for (const std::string& cell : ZQCorrsPrintedCells(*page, r)) line += " " + cell + " |";
                std::fprintf(m_out, "%s\n", line.c_str());
                ++count.reportRows;
              }
            }
          });
        }
      }
      Reports(item, pass);
    }
  }

  SZQRowsDumpCount count;

private:
  const CZQTreeModel& m_tree;
  std::FILE* m_out;
  CZQNodePrinter& m_printer;
};

}  // namespace

SZQRowsDumpCount ZQDumpTreeRows(const CZQTreeModel& tree, bool rows, bool reports, std::FILE* out,
                                CZQNodePrinter& printer) {
  CDump dump(tree, out, printer);
  dump.Items(nullptr, 0, rows);
  if (reports)
    for (int pass = 1; pass < CZQPrtIterator::kPasses; ++pass) {
      // Starts at pass 1 because pass 0 is the items' own pages, which the first walk covers.
      std::fprintf(out, "report: %s\n", CZQPrtIterator::GetPassTitle(pass).c_str());
      dump.Reports(nullptr, pass);
    }
  return dump.count;
}
