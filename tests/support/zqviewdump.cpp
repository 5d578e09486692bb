// Prints the job tree of a job version of a job database as the job tree
// view builds it, without a window (not installed):
//   zqviewdump --db FILE JOB VERSION [--compare JOB VERSION] [--rows] [--pdf OUT]
// One line per item, two blanks of indent per level: "<text> [<image>]",
// followed by " (collapsed)" for an item whose children are not shown. The
// image is the item's image: 4 in normal mode; with --compare (differences
// mode against the other version) 1 only in the compared version, 2 only in
// the open one, 3 changed, 4 in both. With --rows each item is followed by
// the rows of its node's view as it is printed (a form as its lines), one
// line per row: "<indent>| <cell> | <cell> ... [<image>]", columns hidden in print
// (no width) left out. With --pdf the complete job is printed
// with every correlation report into the PDF file OUT (Letter, 600 dpi) and
// the number of pages follows the tree as "pages: N". Exit 0 on success;
// otherwise the error text on stderr and a non-zero status.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobDocShell.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQNodeBase.h"
#include "jobmodel/ZQTreeModel.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"
#include "views/print/ZQPrintToPdf.h"
#include "tests/support/ZQToolArgs.h"
#include "tests/support/ZQToolExit.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: zqviewdump --db FILE JOB VERSION [--compare JOB VERSION] [--rows] [--pdf OUT]\n");
  return 2;
}

// The rows of a node's view, made off screen and started as for printing.
void PrintRows(CZQNodeBase& node, const std::string& indent) {
  std::unique_ptr<CZQVwBase> view = ZQMakePrintView(node);
  if (!view || !view->CreateOffScreen(&node)) return;
  auto* list = dynamic_cast<CZQVwBaseList*>(view.get());
  if (!list) return;
  list->InitView(nullptr, nullptr);
  const CZQListModel& rows = list->List();
  const ListColumnInfo* columns = list->GetColumns();
  for (int row = 0; row < rows.GetRowCount(); ++row) {
    std::string line = indent + "|";
    for (int column = 0; column < list->GetColumnCount(); ++column) {
      if (columns && columns[column].defaultWidth == 0 && columns[column].printWidth == 0) continue;
      line += " " + rows.GetText(row, column) + " |";
    }
    std::printf("%s [%d]\n", line.c_str(), rows.GetRow(row).image);
  }
}

void PrintItems(const CZQTreeModel& tree, IZQTreeSink::Item parent, int depth, bool rows) {
  for (IZQTreeSink::Item item = tree.GetFirstChild(parent); item; item = tree.GetNextSibling(item)) {
    const bool collapsed = tree.GetFirstChild(item) && !tree.IsExpanded(item);
    const std::string indent(2 * static_cast<size_t>(depth), ' ');
    std::printf("%s%s [%d]%s\n", indent.c_str(), tree.GetText(item).c_str(), tree.GetImage(item),
                collapsed ? " (collapsed)" : "");
    if (rows)
      if (CZQNodeBase* node = tree.GetNode(item)) PrintRows(*node, indent + "  ");
    PrintItems(tree, item, depth + 1, rows);
  }
}

// The complete job with every report, page by page, into a PDF file.
int PrintPdf(const CZQJobNodeTree& tree, const std::string& title, const std::string& path) {
  CZQNodePrinter printer;
  return ZQPrintTreeToPdf(*tree.GetModel(), tree.GetSelection(), PrintOptions{1, 0, 1, 1, 1, 1}, title, path,
                          printer);
}

// The tool's work; returns its exit status.
int RunTool(int argc, char** argv) {
  if (argc < 5 || std::string(argv[1]) != "--db") return Usage();
  int16_t jobID = 0, versionNo = 0, otherJob = 0, otherVersion = 0;
  if (!ZQParseToolKey(argv[3], jobID) || !ZQParseToolKey(argv[4], versionNo)) return Usage();
  bool compare = false;
  bool rows = false;
  std::string pdfPath;
  for (int i = 5; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--compare" && i + 2 < argc && ZQParseToolKey(argv[i + 1], otherJob) &&
        ZQParseToolKey(argv[i + 2], otherVersion)) {
      compare = true;
      i += 2;
    } else if (option == "--rows") {
      rows = true;
    } else if (option == "--pdf" && i + 1 < argc) {
      pdfPath = argv[++i];
    } else {
      return Usage();
    }
  }
  // The document remembers the last job in the profile: a profile of its own.
  theApp.GetProfile().SetProfileName("zqviewdump");
  try {
    CZQDatabase db;
    db.Open(argv[2], true);
    theApp.SetDatabase(&db);
    {
      CZQNoJobDocShell shell;
      CZQJobDoc doc(&shell, &db);
      CZQJobNodeTree tree(doc);
      doc.SetActiveJob(jobID, versionNo);
      if (!doc.IsJobOpen() || doc.GetOpenJobID() != jobID || doc.GetOpenVersionNo() != versionNo)
        throw std::runtime_error("no such job version");
      if (compare) {
        doc.SetSecondaryJob(otherJob, otherVersion);
        if (!doc.IsDifferencesMode()) throw std::runtime_error("no such job version to compare with");
      }
      doc.RefreshAll();
      if (const CZQTreeModel* model = tree.GetModel()) PrintItems(*model, nullptr, 0, rows);
      if (!pdfPath.empty()) {
        if (!tree.GetModel()) throw std::runtime_error("no tree to print");
        // The correlation reports come from the hidden correlations pane, as
        // in the program.
        CZQVwCorrs::InstallHiddenPane();
        std::printf("pages: %d\n", PrintPdf(tree, doc.GetTitle(), pdfPath));
      }
    }
    theApp.SetDatabase(nullptr);
    db.Close();
  } catch (const CZQError& e) {
    theApp.SetDatabase(nullptr);
    std::fprintf(stderr, "zqviewdump: %s\n", e.GetErrorMessage().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zqviewdump: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return ZQToolExitStatus(RunTool(argc, argv)); }
