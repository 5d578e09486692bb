#include "corrpages/wx/ZQVwCorrsWx.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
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
  bitmap.SetMask(new wxMask(bitmap, *wxWHITE));
  return bitmap;
}

}  // namespace

CZQVwCorrsWnd::CZQVwCorrsWnd(wxWindow* parent, IZQCmdTarget* node, CZQVwCorrs& pane)
    : CZQView(parent, node), m_pane(pane) {
  m_pNotebook = new wxNotebook(this, wxID_ANY);
  m_pMarks = std::make_unique<wxImageList>(12, 12, true, 1);
  m_pMarks->Add(MakeMark());
  m_pNotebook->SetImageList(m_pMarks.get());
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(m_pNotebook, 1, wxEXPAND);
  SetSizer(sizer);
  m_pNotebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CZQVwCorrsWnd::OnTabChanged, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    m_pane.OnSize(e.GetSize().GetWidth(), e.GetSize().GetHeight());
    e.Skip();
  });
  m_pane.AttachSheet(this);
  m_pane.m_highlightsChanged = [this] {
    ShowHighlights();
    if (CZQPgBase* page = m_pane.GetActiveCorrPage()) ShowRows(*page);
  };
  m_pane.m_pageActivated = [this](CZQPgBase& page) { ShowRows(page); };
}

CZQVwCorrsWnd::~CZQVwCorrsWnd() {
  m_pane.m_highlightsChanged = nullptr;
  m_pane.m_pageActivated = nullptr;
  m_pane.AttachSheet(nullptr);
  m_pNotebook->SetImageList(nullptr);
}

void CZQVwCorrsWnd::OnInitialUpdate() {
  const wxSize size = GetClientSize();
  m_pane.SetViewSize(size.GetWidth(), size.GetHeight());
  if (!m_pane.HasSheet()) m_pane.OnInitialUpdate();
  SetSheetRedraw(true);
}

CZQCtlCorrList* CZQVwCorrsWnd::GetList(int index) const {
  return index >= 0 && index < static_cast<int>(m_lists.size()) ? m_lists[static_cast<size_t>(index)] : nullptr;
}

int CZQVwCorrsWnd::GetTabImage(int index) const {
  return index >= 0 && index < static_cast<int>(m_pNotebook->GetPageCount())
             ? m_pNotebook->GetPageImage(static_cast<size_t>(index))
             : -1;
}

bool CZQVwCorrsWnd::OnCommand(int id) {
  if (CZQPgBase* page = m_pane.GetActiveCorrPage())
    if (CZQCtlCorrList* list = GetList(m_pane.GetActiveIndex())) {
      (void)page;
      list->PushSelection();
    }
  return m_pane.OnCommand(id);
}

bool CZQVwCorrsWnd::OnUpdateCmdUI(CZQCmdUI& ui) {
  if (CZQCtlCorrList* list = GetList(m_pane.GetActiveIndex())) list->PushSelection();
  return m_pane.OnUpdateCmdUI(ui);
}

// ---- the sheet ----

void CZQVwCorrsWnd::OnPageAdded(int index, IZQTabPage& page) {
  auto* panel = new wxPanel(m_pNotebook);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  CZQCtlCorrList* list = nullptr;
  if (auto* corr = dynamic_cast<CZQPgBase*>(&page)) {
    list = new CZQCtlCorrList(panel, *corr);
    // The placeholder's list is hidden.
    if (corr->GetColumnCount() == 0) list->Hide();
    sizer->Add(list, 1, wxEXPAND | wxALL, 8);
  }
  panel->SetSizer(sizer);
  m_lists.insert(m_lists.begin() + index, list);
  m_bSwitching = true;
  m_pNotebook->InsertPage(static_cast<size_t>(index), panel, wxString::FromUTF8(page.GetCaption()), false);
  m_bSwitching = false;
}

void CZQVwCorrsWnd::OnPageRemoved(int index) {
  if (index < 0 || index >= static_cast<int>(m_pNotebook->GetPageCount())) return;
  m_bSwitching = true;
  m_pNotebook->DeletePage(static_cast<size_t>(index));
  m_bSwitching = false;
  m_lists.erase(m_lists.begin() + index);
}

void CZQVwCorrsWnd::OnActivePageChanged(int index) {
  if (index < 0 || index >= static_cast<int>(m_pNotebook->GetPageCount())) return;
  if (m_pNotebook->GetSelection() == index) return;
  m_bSwitching = true;
  m_pNotebook->ChangeSelection(static_cast<size_t>(index));
  m_bSwitching = false;
}

void CZQVwCorrsWnd::SetSheetRedraw(bool redraw) {
  if (!redraw) {
    if (m_nFrozen++ == 0) m_pNotebook->Freeze();
  } else if (m_nFrozen > 0) {
    m_nFrozen = 0;
    m_pNotebook->Thaw();
    m_pNotebook->Refresh();
  }
}

ZQRect CZQVwCorrsWnd::GetActivePageRect() const {
  wxWindow* page = m_pNotebook->GetCurrentPage();
  if (!page) return {};
  const wxRect r = page->GetRect();
  return {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

void CZQVwCorrsWnd::ShowRows(CZQPgBase& page) {
  const int index = m_pane.FindPage(&page);
  if (CZQCtlCorrList* list = GetList(index))
    if (page.GetColumnCount() > 0) list->ShowPage();
}

void CZQVwCorrsWnd::ShowHighlights() {
  for (int i = 0; i < static_cast<int>(m_pNotebook->GetPageCount()); ++i)
    m_pNotebook->SetPageImage(static_cast<size_t>(i), m_pane.IsHighlighted(i) ? 0 : -1);
}

void CZQVwCorrsWnd::OnTabChanged(wxBookCtrlEvent& event) {
  event.Skip();
  if (m_bSwitching) return;
  const int index = event.GetSelection();
  if (index >= 0 && index != m_pane.GetActiveIndex()) m_pane.ActivatePageAt(index);
}
