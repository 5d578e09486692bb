/*
 * Joins a report list control to a list view model: the control asks the model about columns,
 * editing and drop-downs, and the view passes size, selection and key events on. The selection
 * exists twice, as row states of the control and in the rows of the model, so it is copied over
 * before a drag, a context menu or a model timer uses it. The model's layout flag tells whether
 * the columns are ready; until then the view neither resizes the list with itself nor saves its
 * columns.
 */
#include "views/wx/ZQVwBaseListWx.h"

#include <algorithm>

#include <wx/menu.h>

#include "core/ZQConfigApp.h"
#include "jobmodel/ZQClipboard.h"
#include "platform/ui/wx/ZQWxMenus.h"

CZQCtlBaseListVw::CZQCtlBaseListVw(wxWindow* parent, CZQVwBaseList& owner)
    : CZQCtlEditableList(parent, kZQListCtrlId, wxLC_REPORT), m_owner(owner) {}

// The model reports the entry to preselect through TakeComboSelection: the value from before the
// fill is dropped, the one after it counts. With three entries 0 to 2 are accepted, while -1 or 3
// leaves the combo as it is. The result is the model's own number, not the count of entries added
// here.
int CZQCtlBaseListVw::FillCombo(int item, int column, CZQCtlLstCombo& combo) {
  std::vector<std::pair<std::string, uint32_t>> entries;
  m_owner.TakeComboSelection();
  const int n = m_owner.FillCombo(item, column, entries);
  for (const auto& [text, data] : entries) combo.AddEntry(text, static_cast<int>(data));
  const int selection = m_owner.TakeComboSelection();
  if (selection >= 0 && selection < static_cast<int>(combo.GetCount())) combo.SetSelection(selection);
  return n;
}

// Fills a temporary data object just as a copy would and takes out only the block in the copy
// format. False means that there is nothing to drag; the format is set even then.
bool CZQCtlBaseListVw::DataToDrag(uint32_t& format, std::vector<uint8_t>& block) {
  // The rows the user pressed on are the model's selection.
  SyncSelectionFromCtrl();
  CZQMemDataObject data;
  format = static_cast<uint32_t>(m_owner.GetCopyFormat());
  return m_owner.PutSelection(data) && data.GetData(format, block);
}

CZQVwBaseListWx::CZQVwBaseListWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBaseList> model,
                                 CZQNodeBase* node)
    : CZQVwBaseWx(parent, target, std::move(model), node) {
  m_pList = new CZQCtlBaseListVw(this, ListView());
  m_pList->SetDifferencesModeQuery([] { return CZQVwBaseList::IsDiffMode(); });
  // A height of 0 or less keeps the control's own row height.
  if (const int height = ListView().GetRowHeight(); height > 0) m_pList->SetRowHeight(height);
  ListView().AttachListWindow(this);
  Bind(wxEVT_SIZE, &CZQVwBaseListWx::OnSizeEvent, this);
  m_pList->Bind(wxEVT_LIST_ITEM_SELECTED, &CZQVwBaseListWx::OnItemEvent, this);
  m_pList->Bind(wxEVT_LIST_ITEM_FOCUSED, &CZQVwBaseListWx::OnItemEvent, this);
  // Losing the selection only brings the rows up to date; unlike selecting or focusing a row, it
  // is not reported to the model through OnItemChanged.
  m_pList->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent& e) {
    e.Skip();
    SyncSelectionLater();
  });
  m_pList->Bind(wxEVT_LIST_KEY_DOWN, &CZQVwBaseListWx::OnListKey, this);
}

CZQVwBaseListWx::~CZQVwBaseListWx() {
  // The list control goes after the model (with the base window's children):
  // the selection events it sends while it goes must not reach the model.
  m_pList->SetEvtHandlerEnabled(false);
  // The widths and order of the columns stay for the next view of the class.
  theApp.Trace("CZQVwBaseList::OnDestroy()\n");
  // Saved while the list is still attached. The two calls below clear the model's pointers to this
  // window and its list, since the model lives on until the base class is destroyed.
  if (ListView().IsLayoutReady()) m_pList->SaveColumns();
  ListView().AttachListWindow(nullptr);
  ListView().UseList(nullptr);
}

// The list gets its place before the base class runs the model's initial update. A client width of
// 200 gives a list of 196, 2 pixels free on each side; a window narrower than 4 gives 0 instead of
// a negative size.
void CZQVwBaseListWx::OnInitialUpdate() {
  const wxSize size = GetClientSize();
  m_pList->SetSize(2, 2, std::max(0, size.GetWidth() - 4), std::max(0, size.GetHeight() - 4));
  CZQVwBaseWx::OnInitialUpdate();
}

// The control sets up its columns first, then the model is given the list data it works on from
// here until the destructor takes it back.
void CZQVwBaseListWx::InitColumns() {
  m_pList->InitColumns(false);
  ListView().UseList(&m_pList->Model());
}

// The column is an index of the model, while the control counts by position on the screen, so it
// is translated first. A column without a position has width 0.
int CZQVwBaseListWx::GetCellWidth(int item, int column) const {
  const int display = m_pList->DisplayOfColumn(column);
  return display < 0 ? 0 : m_pList->GetColumnWidth(display);
}

void CZQVwBaseListWx::SetCompareLayout() {
  m_pList->SetSingleStyle(wxLC_SINGLE_SEL, true);
  m_pList->LoadCompareImages();
}

void CZQVwBaseListWx::OnSizeEvent(wxSizeEvent& event) {
  event.Skip();
  if (!ListView().IsLayoutReady()) return;
  const wxSize size = GetClientSize();
  // Only the size changes; the offset of 2 from OnInitialUpdate stays.
  m_pList->SetSize(std::max(0, size.GetWidth() - 4), std::max(0, size.GetHeight() - 4));
}

// CallAfter runs the copy once the current event has been handled. Calls still waiting when the
// window is destroyed are dropped with it.
void CZQVwBaseListWx::SyncSelectionLater() {
  // The list may be in the middle of setting several rows' states.
  CallAfter([this] { m_pList->SyncSelection(); });
}

void CZQVwBaseListWx::OnItemEvent(wxListEvent& event) {
  event.Skip();
  SyncSelectionLater();
  // This reaches the model before the deferred copy of the selection, so it must not rely on the
  // rows' selection yet. If it answers with a timer, OnModelTimer copies the selection before
  // passing the timer on.
  ListView().OnItemChanged(true, true);
}

void CZQVwBaseListWx::OnListKey(wxListEvent& event) {
  if (event.GetKeyCode() == WXK_DELETE) ListView().OnKeyDelete();
  event.Skip();
}

// The selection is copied at once here, because the menu is prepared from the model. True means
// that a menu was shown, whether or not a command was chosen.
bool CZQVwBaseListWx::ShowContextMenu(const wxPoint& screenPoint) {
  if (!CanPopupContextMenu()) return false;
  m_pList->SyncSelection();
  const std::vector<ZQMenuItem> items = ListView().PrepareContextMenu();
  if (items.empty()) return false;
  // Outside a row (also from the keyboard) the menu opens at the selection mark.
  wxPoint at = screenPoint;
  int row = -1, column = -1;
  const bool onRow = screenPoint.x >= 0 && screenPoint.y >= 0 &&
                     m_pList->HitTestCell(m_pList->ScreenToClient(screenPoint), row, column) && row >= 0;
  if (!onRow) {
    long mark = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    wxRect rect;
    // The mark is the focused row; without one, or without a rectangle for it, the menu opens at
    // the top left corner of the list.
    if (mark < 0 || !m_pList->GetItemRect(mark, rect)) rect = wxRect(0, 0, 0, 0);
    at = m_pList->ClientToScreen(rect.GetPosition());
  }
  std::unique_ptr<wxMenu> menu(ZQCreateWxMenu(items));
  // Both cases above give a screen point, because the menu belongs to the view and not to the
  // list.
  PopupContextMenu(*menu, ScreenToClient(at));
  return true;
}
