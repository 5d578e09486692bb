#include "views/wx/ZQVwTabListWx.h"

#include <algorithm>

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include "platform/ui/wx/ZQLayOutNow.h"

namespace {

// The toolkit gives the keyboard focus to a page it adds or shows; the
// focus stays where the user has it (the job tree, the list above).
class CKeepFocus {
public:
  CKeepFocus() : m_focus(wxWindow::FindFocus()) {}
  ~CKeepFocus() {
    if (m_focus && wxWindow::FindFocus() != m_focus.get()) m_focus->SetFocus();
  }

private:
  wxWeakRef<wxWindow> m_focus;
};

}  // namespace

void CZQVwTabListWx::FitSheet(const wxSize& client) {
  // Inset by 2 pixels, but never smaller than the toolkit's notebook can be
  // (its tab strip: one tab with the scroll arrows beside it, around an
  // empty page); a smaller view clips the notebook.
  wxSize least = m_pSheet->CalcSizeFromPage(wxSize(0, 0));
  int widestTab = 0;
  for (size_t i = 0; i < m_pSheet->GetPageCount(); ++i)
    widestTab = std::max(widestTab, m_pSheet->GetTextExtent(m_pSheet->GetPageText(i)).GetWidth());
  least.IncTo(wxSize(widestTab + 4 * m_pSheet->GetCharHeight() + 40, 0));
  m_pSheet->SetSize(2, 2, std::max(least.GetWidth(), client.GetWidth() - 4),
                    std::max(least.GetHeight(), client.GetHeight() - 4));
}

CZQVwTabListWx::CZQVwTabListWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwTabList> model,
                               CZQNodeBase* node)
    : CZQVwBaseWx(parent, target, std::move(model), node) {
  m_pSheet = new wxNotebook(this, wxID_ANY, wxPoint(2, 2), wxDefaultSize, wxNB_TOP);
  TabList().AttachSheet(this);
  Bind(wxEVT_SIZE, &CZQVwTabListWx::OnSizeEvent, this);
  m_pSheet->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CZQVwTabListWx::OnPageChanged, this);
  Bind(wxEVT_CHAR_HOOK, &CZQVwTabListWx::OnKey, this);
}

CZQVwTabListWx::~CZQVwTabListWx() {
  // The pages' windows go before the pages they show.
  m_bSyncing = true;
  if (m_bFrozen) m_pSheet->Thaw();
  DestroyChildren();
  TabList().AttachSheet(nullptr);
}

void CZQSheetPage::SetFocus() {
  wxWindow* focus = FindFocus();
  for (wxWindow* w = focus; w; w = w->GetParent())
    if (w == GetParent()) return wxPanel::SetFocus();
  // The focus in another window (the Add Correlations dialog, whose tab the
  // correlations pane follows) stays there: the toolkit would make this
  // page's window the active one to give it the focus.
  if (!focus) wxPanel::SetFocus();
}

wxWindow* CZQVwTabListWx::CreatePageWindow(wxWindow* notebook, IZQTabPage& page) {
  return new CZQSheetPage(notebook);
}

wxWindow* CZQVwTabListWx::GetPageWindow(int index) const {
  return index >= 0 && static_cast<size_t>(index) < m_pSheet->GetPageCount() ? m_pSheet->GetPage(index) : nullptr;
}

void CZQVwTabListWx::OnInitialUpdate() {
  const wxSize size = GetClientSize();
  TabList().SetViewSize(size.GetWidth(), size.GetHeight());
  FitSheet(size);
  CZQVwBaseWx::OnInitialUpdate();
}

void CZQVwTabListWx::OnPageAdded(int index, IZQTabPage& page) {
  CKeepFocus keep;
  m_bSyncing = true;
  m_pSheet->InsertPage(static_cast<size_t>(index), CreatePageWindow(m_pSheet, page),
                       wxString::FromUTF8(page.GetCaption()), false);
  if (TabList().IsLayoutReady()) FitSheet(GetClientSize());  // a wider tab may need more room
  m_bSyncing = false;
}

void CZQVwTabListWx::OnPageRemoved(int index) {
  CKeepFocus keep;
  m_bSyncing = true;
  if (static_cast<size_t>(index) < m_pSheet->GetPageCount()) m_pSheet->DeletePage(static_cast<size_t>(index));
  m_bSyncing = false;
}

void CZQVwTabListWx::OnActivePageChanged(int index) {
  CKeepFocus keep;
  m_bSyncing = true;
  if (static_cast<size_t>(index) < m_pSheet->GetPageCount()) m_pSheet->ChangeSelection(static_cast<size_t>(index));
  m_bSyncing = false;
}

void CZQVwTabListWx::SetSheetRedraw(bool redraw) {
  if (redraw == !m_bFrozen) return;
  m_bFrozen = !redraw;
  if (m_bFrozen) {
    m_pSheet->Freeze();
  } else {
    m_pSheet->Thaw();
    m_pSheet->Refresh();
    // The pages may have changed under a menu about to open; its closing
    // paints the window at once, so the new tabs are placed now.
    ZQLayOutNow(m_pSheet);
  }
}

ZQRect CZQVwTabListWx::GetActivePageRect() const {
  wxWindow* page = m_pSheet->GetCurrentPage();
  if (!page) return {};
  const wxRect r = page->GetRect();
  return {r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

void CZQVwTabListWx::OnSizeEvent(wxSizeEvent& event) {
  event.Skip();
  const wxSize size = GetClientSize();
  if (!TabList().IsLayoutReady()) return;
  FitSheet(size);
  TabList().OnSize(size.GetWidth(), size.GetHeight(), true);
}

void CZQVwTabListWx::OnPageChanged(wxBookCtrlEvent& event) {
  event.Skip();
  if (m_bSyncing) return;
  const int index = event.GetSelection();
  if (index >= 0 && index != TabList().GetActiveIndex()) {
    m_bSyncing = true;
    TabList().ActivateFromTab(index);
    m_bSyncing = false;
  }
}

void CZQVwTabListWx::OnKey(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_DELETE && !event.HasAnyModifiers()) TabList().OnKeyDelete();
  event.Skip();
}
