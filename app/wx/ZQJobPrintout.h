// Printing the job tree on the toolkit: the drawing interface over a
// device context, the printout that runs the job tree's print iterator
// page by page, and the print and print-preview commands that show the
// program's print dialog first.
#pragma once

#include <memory>
#include <string>

#include <wx/dc.h>
#include <wx/print.h>

#include "views/print/ZQPrtIterator.h"

class CZQJobNodeTree;
class CZQWxDCSurface;

// The print job of the job tree as the toolkit's printout: pagination when
// printing starts (0 pages ends the job), then each page.
class CZQJobPrintout : public wxPrintout {
public:
  CZQJobPrintout(CZQJobNodeTree& tree, const PrintOptions& options, std::string title, wxWindow* progressParent);
  ~CZQJobPrintout() override;

  void OnPreparePrinting() override;
  bool OnBeginDocument(int startPage, int endPage) override;
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool HasPage(int page) override { return page >= 1 && page <= m_nPages; }
  bool OnPrintPage(int page) override;
  int GetPageTotal() const { return m_nPages; }
  // The settings the printer prints with, which hold its running print
  // operation (none for a preview): as the job is paginated each page is
  // laid out from the paper's corner, and a job without pages is ended
  // there (the toolkit's printer asks for the pages only after its dialog,
  // and takes a job of no pages for an error).
  void SetPrintData(const wxPrintData* data) { m_pPrintData = data; }
  // While the job is paginated (OnPreparePrinting).
  bool IsPaginating() const { return m_bPaginating; }

private:
  std::unique_ptr<CZQWxDCSurface> MakeSurface();

  CZQJobNodeTree& m_tree;
  PrintOptions m_options;
  std::string m_strTitle;
  wxWindow* m_pProgressParent;
  CZQNodePrinter m_printer;
  std::unique_ptr<CZQPrtIterator> m_pIterator;
  int m_nPages = 0;
  bool m_bPaginating = false;
  const wxPrintData* m_pPrintData = nullptr;
  bool m_bEnded = false;  // a print job without pages was ended
};

// The print preview of the job; a page can be drawn into a bitmap.
class CZQPrintPreview : public wxPrintPreview {
public:
  using wxPrintPreview::wxPrintPreview;
  bool RenderPage(wxBitmap& bitmap, int page) { return RenderPageIntoBitmap(bitmap, page); }
};

// The preview window of the job, which names its preview.
class CZQPreviewFrame : public wxPreviewFrame {
public:
  using wxPreviewFrame::wxPreviewFrame;
  wxPrintPreviewBase* GetPreview() const { return m_printPreview; }
  void CreateCanvas() override;
};

// Print (preview false) or Print Preview of the job tree: the print dialog
// (1538) with the kept options, which take the dialog's choices, then the
// toolkit's print dialog or the preview window. False when cancelled or
// when there is nothing to print.
bool ZQPrintJobTree(wxWindow* parent, CZQJobNodeTree& tree, PrintOptions& options, bool preview);
