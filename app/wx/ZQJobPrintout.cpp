#include "app/wx/ZQJobPrintout.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

#include "app/wx/ZQDlgSmallJob.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/wx/ZQPrintSetup.h"
#include "core/ZQScopedValue.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/wx/ZQWxPch.h"
#include "views/wx/ZQWxDCSurface.h"

#if wxUSE_GTKPRINT
#include <wx/gtk/print.h>
#endif

namespace {

// Ends the desktop's print operation that prints with `data`: nothing of it
// is printed, and the printer returns as after a cancel.
void CancelPrintOperation(const wxPrintData& data) {
#if wxUSE_GTKPRINT
  using Cancel = void (*)(void* operation);
  static const auto cancel = reinterpret_cast<Cancel>(dlsym(RTLD_DEFAULT, "gtk_print_operation_cancel"));
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (cancel && native && native->GetPrintJob()) cancel(native->GetPrintJob());
#endif
}

// The desktop's print operation that prints with `data` lays each page out
// from the paper's corner: the page setup of every page it asks for has no
// margins, and the program keeps its own margins inside the paper. With the
// desktop's margins the toolkit's printer and the desktop did not meet on
// landscape paper: the page stood a bottom margin less a side margin to the
// right, its right end past the paper's edge.
void LayOutFromPaperCorner(const wxPrintData& data) {
#if wxUSE_GTKPRINT
  using Connect = unsigned long (*)(void* instance, const char* signal, void (*handler)(), void* data,
                                    void (*destroy)(void*, void*), int flags);
  using SetMargin = void (*)(void* setup, double margin, int unit);
  static const auto connect = reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
  static const SetMargin margins[] = {
      reinterpret_cast<SetMargin>(dlsym(RTLD_DEFAULT, "gtk_page_setup_set_top_margin")),
      reinterpret_cast<SetMargin>(dlsym(RTLD_DEFAULT, "gtk_page_setup_set_bottom_margin")),
      reinterpret_cast<SetMargin>(dlsym(RTLD_DEFAULT, "gtk_page_setup_set_left_margin")),
      reinterpret_cast<SetMargin>(dlsym(RTLD_DEFAULT, "gtk_page_setup_set_right_margin"))};
  auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
  if (!connect || !native || !native->GetPrintJob()) return;
  for (SetMargin set : margins)
    if (!set) return;
  using Handler = void (*)(void* operation, void* context, int page, void* setup, void* data);
  const Handler zero = [](void*, void*, int, void* setup, void*) {
    for (SetMargin set : margins) set(setup, 0, 1 /* points */);
  };
  connect(native->GetPrintJob(), "request-page-setup", reinterpret_cast<void (*)()>(zero), nullptr, nullptr, 0);
#endif
}

}  // namespace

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
  m_bEnded = false;
  const CZQTreeModel* model = m_tree.GetModel();
  std::unique_ptr<CZQWxDCSurface> surface = MakeSurface();
  if (!model || !surface) return;
  m_pIterator = std::make_unique<CZQPrtIterator>(*surface, *model, m_tree.GetSelection(), m_options, m_strTitle,
                                                 m_printer);
  const CZQScopedValue<bool> paginating(m_bPaginating, true);
  ZQPrintInfo info;
  info.draw = {0, 0, surface->GetHorzRes(), surface->GetVertRes()};
  info.preview = IsPreview();
  m_nPages = m_pIterator->Paginate(*surface, info, m_pProgressParent);
  if (IsPreview() || !m_pPrintData) return;
  if (m_nPages == 0) {
    m_bEnded = true;
    CancelPrintOperation(*m_pPrintData);
  } else {
    LayOutFromPaperCorner(*m_pPrintData);
  }
}

bool CZQJobPrintout::OnBeginDocument(int startPage, int endPage) {
  // No pages: the job ends before printing. The preview, which asks before
  // its window shows, then closes that window without a word.
  if (m_nPages == 0) return IsPreview();
  return wxPrintout::OnBeginDocument(startPage, endPage);
}

void CZQJobPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  // An ended job names one page to the printer, which asks no page of it.
  const int pages = m_bEnded ? 1 : m_nPages;
  *minPage = pages > 0 ? 1 : 0;
  *maxPage = pages;
  *pageFrom = pages > 0 ? 1 : 0;
  *pageTo = pages;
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
    // The printer's settings share their native data with these.
    printout.SetPrintData(&data.GetPrintData());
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
  // The job is paginated, and its first page drawn, before the window shows:
  // a job without pages (nothing chosen prints, or the pagination was
  // cancelled, which its progress window has said) ends here, its window
  // never shown.
  previewJob->UpdatePageRendering();
  const auto* printout = dynamic_cast<const CZQJobPrintout*>(previewJob->GetPrintout());
  if (!printout || printout->GetPageTotal() == 0) {
    frame->Close(true);
    return false;
  }
  frame->Show();
  return true;
}
