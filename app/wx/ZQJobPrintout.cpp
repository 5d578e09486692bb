#include "app/wx/ZQJobPrintout.h"

#include <algorithm>
#include <cstdlib>

#include "app/wx/ZQDlgSmallJob.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/wx/ZQPrintSetup.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/wx/ZQWxPch.h"
#include "views/wx/ZQWxDCSurface.h"

// ------------------------------------------------------------------ printout

CZQJobPrintout::CZQJobPrintout(CZQJobNodeTree& tree, const PrintOptions& options, std::string title,
                               wxWindow* progressParent)
    : wxPrintout(wxString::FromUTF8(title)),
      m_tree(tree),
      m_options(options),
      m_strTitle(std::move(title)),
      m_pProgressParent(progressParent) {}

CZQJobPrintout::~CZQJobPrintout() = default;

std::unique_ptr<CZQWxDCSurface> CZQJobPrintout::MakeSurface() {
  wxDC* dc = GetDC();
  if (!dc) return nullptr;
  int ppiX = 0, ppiY = 0, pageW = 0, pageH = 0, screenX = 0, screenY = 0;
  GetPPIPrinter(&ppiX, &ppiY);
  GetPPIScreen(&screenX, &screenY);
  GetPageSizePixels(&pageW, &pageH);
  const wxRect paper = GetPaperRectPixels();
  // Logical units are the printer's pixels, the origin the printable area's
  // corner; the preview scales them to its window.
  FitThisSizeToPage(wxSize(pageW, pageH));
  // A printable area that reaches nearer to the paper's edge than the least
  // page margin (a preview, a printer without hardware margins) is inset.
  const int marginX = ZQPageMargin(ppiX > 0 ? ppiX : 72), marginY = ZQPageMargin(ppiY > 0 ? ppiY : 72);
  const int left = std::max(0, marginX + paper.x), top = std::max(0, marginY + paper.y);
  const int right = std::max(0, marginX - (paper.x + paper.width - pageW));
  const int bottom = std::max(0, marginY - (paper.y + paper.height - pageH));
  OffsetLogicalOrigin(left, top);
  // The device context sizes fonts given in points at the screen's resolution.
  return std::make_unique<CZQWxDCSurface>(*dc, ZQWxPageCaps{ppiX, ppiY, paper.width, paper.height, pageW - left - right,
                                                           pageH - top - bottom, screenY});
}

void CZQJobPrintout::OnPreparePrinting() {
  m_pIterator.reset();
  m_nPages = 0;
  const CZQTreeModel* model = m_tree.GetModel();
  std::unique_ptr<CZQWxDCSurface> surface = MakeSurface();
  if (!model || !surface) return;
  m_pIterator = std::make_unique<CZQPrtIterator>(*surface, *model, m_tree.GetSelection(), m_options, m_strTitle,
                                                 m_printer);
  m_bPaginating = true;
  struct SDone {
    bool& flag;
    ~SDone() { flag = false; }
  } done{m_bPaginating};
  ZQPrintInfo info;
  info.draw = {0, 0, surface->GetHorzRes(), surface->GetVertRes()};
  info.preview = IsPreview();
  m_nPages = m_pIterator->Paginate(*surface, info, m_pProgressParent);
}

bool CZQJobPrintout::OnBeginDocument(int startPage, int endPage) {
  // No pages: the job ends before printing.
  return m_nPages > 0 && wxPrintout::OnBeginDocument(startPage, endPage);
}

void CZQJobPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = m_nPages > 0 ? 1 : 0;
  *maxPage = m_nPages;
  *pageFrom = m_nPages > 0 ? 1 : 0;
  *pageTo = m_nPages;
}

bool CZQJobPrintout::OnPrintPage(int page) {
  std::unique_ptr<CZQWxDCSurface> surface = MakeSurface();
  if (!surface || !m_pIterator) return false;
  ZQPrintInfo info;
  info.draw = {0, 0, surface->GetHorzRes(), surface->GetVertRes()};
  info.page = page;
  info.maxPage = m_nPages;
  info.preview = IsPreview();
  m_pIterator->PrintPage(*surface, info);
  return true;
}

// ------------------------------------------------------------------ preview

void CZQPreviewFrame::CreateCanvas() {
  wxPreviewFrame::CreateCanvas();
  // The first page is drawn after the pagination, whose progress window
  // lets the windows paint: the page, half made, is not shown then (the
  // window would keep showing it as it was).
  m_previewCanvas->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
    auto* printout = dynamic_cast<CZQJobPrintout*>(m_printPreview ? m_printPreview->GetPrintout() : nullptr);
    if (printout && printout->IsPaginating()) {
      wxPaintDC idle(m_previewCanvas);
      return;
    }
    event.Skip();
  });
}

// ------------------------------------------------------------------ commands

bool ZQPrintJobTree(wxWindow* parent, CZQJobNodeTree& tree, PrintOptions& options, bool preview) {
  if (!tree.GetModel()) return false;
  ZQPrintOptions kept;
  kept.completeJob = options[ZQ_PRINT_COMPLETE_JOB] != 0;
  kept.currentNode = options[ZQ_PRINT_CURRENT_NODE] != 0;
  kept.subnodes = options[ZQ_PRINT_SUBNODES] != 0;
  kept.displayCorrs = options[ZQ_PRINT_DISPLAY_CORRS] != 0;
  kept.inputsWithOutputs = options[ZQ_PRINT_INPUTS_WITH_OUTPUTS] != 0;
  kept.outputsWithInputs = options[ZQ_PRINT_OUTPUTS_WITH_INPUTS] != 0;
  CZQDlgPrint dialog(parent, kept, !preview);
  if (dialog.ShowModal() != wxID_OK) return false;
  const ZQPrintOptions chosen = dialog.GetOptions();
  options = {chosen.completeJob, chosen.currentNode, chosen.subnodes, chosen.displayCorrs, chosen.inputsWithOutputs,
             chosen.outputsWithInputs};
  const std::string title = tree.GetDocumentTitle();

  wxPrintDialogData data(ZQPrintSetupData());
  data.SetMinPage(1);
  data.SetMaxPage(0xFFFF);
  if (dialog.UsePages()) {
    data.SetFromPage(dialog.GetFromPage());
    data.SetToPage(dialog.GetToPage());
  }
  if (!preview) {
    wxPrinter printer(&data);
    CZQJobPrintout printout(tree, options, title, parent);
    return printer.Print(parent, &printout, true);
  }
  auto* previewJob = new CZQPrintPreview(new CZQJobPrintout(tree, options, title, parent),
                                        new CZQJobPrintout(tree, options, title, parent), &data);
  if (!previewJob->IsOk()) {
    delete previewJob;
    return false;
  }
  auto* frame = new CZQPreviewFrame(previewJob, parent, wxString::FromUTF8(title), wxDefaultPosition,
                                   wxSize(900, 1000));
  frame->Centre(wxBOTH);
  frame->InitializeWithModality(wxPreviewFrame_AppModal);
  frame->Show();
  return true;
}
