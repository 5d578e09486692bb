#include "corrpages/wx/ZQCtlCorrList.h"

#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQPgNoCorrs.h"

#include "views/ZQVwBaseList.h"
#include "views/wx/ZQVwTabListWx.h"
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <deque>
#include <map>
#include <utility>

CZQCtlCorrList::CZQCtlCorrList(wxWindow* parent, CZQPgBase& page)
    : CZQCtlBaseList(parent, kId, wxLC_REPORT), m_page(page) {
  Bind(wxEVT_LIST_KEY_DOWN, &CZQCtlCorrList::OnKeyDown, this);
  Bind(wxEVT_LIST_ITEM_ACTIVATED, &CZQCtlCorrList::OnActivated, this);
  Bind(wxEVT_CONTEXT_MENU, &CZQCtlCorrList::OnContextMenu, this);
  Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& e) { PushSelection(); e.Skip(); });
  Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) { PushSelection(); e.Skip(); });
  // The new width is the control's once the drag has ended.
  Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& e) {
    e.Skip();
    CallAfter([this] { PushWidths(); });
  });
  // Differences mode shows pairs of rows that a sort would part.
  SetDifferencesModeQuery([this] { return CZQVwBaseList::IsDiffMode() || m_page.List().HasCompareImages(); });
  // The columns exist from the start: the toolkit sizes the list by them.
  InitColumns(false);
  m_bColumnsMade = true;
}

const ListColumnInfo* CZQCtlCorrList::GetColumns() const { return m_page.GetColumns(); }
int CZQCtlCorrList::GetColumnTableSize() const { return m_page.GetColumns() ? m_page.GetColumnCount() : 0; }
std::string CZQCtlCorrList::GetSettingsKey() const { return m_page.GetSettingsKey(); }

void CZQCtlCorrList::ShowPage() {
  if (!m_bColumnsMade) {
    InitColumns(false);
    m_bColumnsMade = true;
  }
  CZQCtlAddCorrs& list = m_page.List();
  if (list.HasCompareImages() && !m_pImages) LoadCompareImages();
  *m_pModel = list.Model();
  Refill();
}

void CZQCtlCorrList::PushSelection() {
  if (!m_pModel || !m_page.List().HasColumns()) return;
  SyncSelectionFromCtrl();
  // Each shown row goes to the page's row of the same key and mark; rows of
  // one key and mark (the two sides of a compare are told apart by their
  // marks) in their order.
  CZQListModel& rows = m_page.List().Model();
  std::map<std::pair<uint32_t, int>, std::deque<int>> pageRows;
  for (int row = 0; row < rows.GetRowCount(); ++row) {
    ZQListRow& r = rows.GetRow(row);
    r.selected = r.focused = false;
    pageRows[{r.data, r.image}].push_back(row);
  }
  for (int shown = 0; shown < m_pModel->GetRowCount(); ++shown) {
    const ZQListRow& from = m_pModel->GetRow(shown);
    auto it = pageRows.find({from.data, from.image});
    if (it == pageRows.end() || it->second.empty()) continue;
    ZQListRow& to = rows.GetRow(it->second.front());
    it->second.pop_front();
    to.selected = from.selected;
    to.focused = from.focused;
  }
}

void CZQCtlCorrList::SortOnHeaderClick(int column) {
  if (!m_pModel || !m_page.List().HasColumns()) return;
  PushSelection();
  m_page.List().Model().OnColumnClick(column, IsDifferencesMode());
  ShowPage();
}

void CZQCtlCorrList::PushWidths() {
  if (!m_pModel) return;
  // Only the widths the user chose: the others follow the texts of the rows shown.
  NoteUserWidths();
  CZQListModel& rows = m_page.List().Model();
  const int count = std::min(m_pModel->GetColumnCount(), rows.GetColumnCount());
  for (int column = 0; column < count; ++column) rows.SetWidth(column, m_pModel->GetWidth(column));
}

void CZQCtlCorrList::OnKeyDown(wxListEvent& event) {
  PushSelection();
  // Delete reaches the pane through its view's key hook, F1 the view's help.
  if (event.GetKeyCode() == WXK_F1) m_page.OnKeyDown(112);
  event.Skip();
}

void CZQCtlCorrList::OnActivated(wxListEvent&) {
  PushSelection();
  m_page.OnDoubleClick();
}

void CZQCtlCorrList::OnContextMenu(wxContextMenuEvent& event) {
  PushSelection();
  wxPoint point = event.GetPosition();
  int row = -1;
  int column = -1;
  if (point != wxDefaultPosition) {
    point = ScreenToClient(point);
    HitTestCell(point, row, column);
  }
  if (row < 0) {
    // Asked from the keyboard: the menu opens at the selection mark.
    const int mark = m_page.ContextMenuRow(-1);
    const wxRect rect = mark >= 0 ? GetCellRect(mark, 0) : wxRect();
    point = mark >= 0 ? rect.GetBottomLeft() : wxPoint(0, 0);
  }
  if (m_showMenu) m_showMenu(ClientToScreen(point));
}

wxWindow* ZQCreateCorrPageWindow(wxWindow* notebook, CZQPgBase& page, CZQCtlCorrList** list) {
  auto* panel = new CZQSheetPage(notebook);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  auto* pageList = new CZQCtlCorrList(panel, page);
  if (list) *list = pageList;
  if (dynamic_cast<CZQPgNoCorrs*>(&page) || page.GetColumnCount() == 0) {
    pageList->Hide();
    sizer->Add(new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(CZQPgNoCorrs::kNotice)), 0, wxALL, 12);
  } else {
    sizer->Add(pageList, 1, wxEXPAND | wxALL, 8);
  }
  panel->SetSizer(sizer);
  return panel;
}
