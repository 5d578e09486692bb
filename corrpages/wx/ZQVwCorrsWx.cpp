/*
 * Links the pane's pages with their notebook windows in both directions. Rows and highlights flow
 * out through two callbacks that the constructor sets on the pane, and the user's selection flows
 * back before a command or a command-state query reaches the base class. Lists are looked up by
 * page index when needed, so no list pointers are kept here.
 */
#include "corrpages/wx/ZQVwCorrsWx.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "corrpages/ZQPgBase.h"
#include "corrpages/wx/ZQCtlCorrList.h"

namespace {

// The mark of a tab whose page has rows: a small filled square.
wxBitmap MakeMark() {
  wxBitmap bitmap(12, 12, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetBrush(wxBrush(wxColour(0, 0, 160)));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(3, 3, 7, 7);
  dc.SelectObject(wxNullBitmap);
  // White becomes transparent, leaving just the square. The bitmap is released from the DC first,
  // as it can't be used elsewhere while selected.
  bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
  return bitmap;
}

}  // namespace

CZQVwCorrsWnd::CZQVwCorrsWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwCorrs> pane,
                             CZQNodeBase* node)
    : CZQVwTabListWx(parent, target, std::move(pane), node) {
  m_pMarks = std::make_unique<wxImageList>(12, 12, true, 1);
  m_pMarks->Add(MakeMark());
  // SetImageList does not take ownership, so m_pMarks must live as long as the notebook uses it.
  GetSheet()->SetImageList(m_pMarks.get());
  Pane().m_highlightsChanged = [this] {
    ShowHighlights();
    if (CZQPgBase* page = Pane().GetActiveCorrPage()) ShowRows(*page);
  };
  Pane().m_pageActivated = [this](CZQPgBase& page) { ShowRows(page); };
}

CZQVwCorrsWnd::~CZQVwCorrsWnd() {
  // The Add Correlations dialog is a window of this pane: it is closed (its
  // place saved) while it stands, before the pane's windows go with it.
  Pane().CloseCorrDlg();
  // The base part is destroyed after m_pMarks, so the callbacks that capture this object and the
  // notebook's image list are withdrawn first.
  Pane().m_highlightsChanged = nullptr;
  Pane().m_pageActivated = nullptr;
  GetSheet()->SetImageList(nullptr);
}

wxWindow* CZQVwCorrsWnd::CreatePageWindow(wxWindow* notebook, IZQTabPage& page) {
  auto* corr = dynamic_cast<CZQPgBase*>(&page);
  if (!corr) return new CZQSheetPage(notebook);
  CZQCtlCorrList* list = nullptr;
  wxWindow* window = ZQCreateCorrPageWindow(notebook, *corr, &list);
  list->m_showMenu = [this](const wxPoint& screenPoint) { ShowContextMenu(screenPoint); };
  return window;
}

CZQCtlCorrList* CZQVwCorrsWnd::GetList(int index) const {
  wxWindow* page = GetPageWindow(index);
  // The lists share one id, so the search starts at the page's own window, not at the notebook.
  return page ? dynamic_cast<CZQCtlCorrList*>(page->FindWindow(CZQCtlCorrList::kId)) : nullptr;
}

int CZQVwCorrsWnd::GetTabImage(int index) const {
  return index >= 0 && index < static_cast<int>(GetSheet()->GetPageCount())
             ? GetSheet()->GetPageImage(static_cast<size_t>(index))
             : -1;
}

void CZQVwCorrsWnd::PushSelection() {
  if (CZQCtlCorrList* list = GetList(Pane().GetActiveIndex())) list->PushSelection();
}

bool CZQVwCorrsWnd::OnCommand(int id) {
  PushSelection();
  return CZQVwTabListWx::OnCommand(id);
}

bool CZQVwCorrsWnd::OnUpdateCmdUI(CZQCmdUI& ui) {
  PushSelection();
  return CZQVwTabListWx::OnUpdateCmdUI(ui);
}

void CZQVwCorrsWnd::ShowRows(CZQPgBase& page) {
  if (CZQCtlCorrList* list = GetList(Pane().FindPage(&page)))
    if (page.GetColumnCount() > 0) list->ShowPage();
}

void CZQVwCorrsWnd::ShowHighlights() {
  // Image 0 is the one entry of m_pMarks; -1 clears the tab's image.
  for (int i = 0; i < static_cast<int>(GetSheet()->GetPageCount()); ++i)
    GetSheet()->SetPageImage(static_cast<size_t>(i), Pane().IsHighlighted(i) ? 0 : -1);
}
