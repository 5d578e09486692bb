/*
 * Keeps a CZQListModel and the report control that shows it in step: row r of the model is item r
 * of the control, while columns are translated between model number and display position.
 * InitColumns has to run first, because it creates the model that many of the other methods use
 * without a check. A change goes into the model and is then shown cell by cell or by Refill, which
 * rebuilds the items. The user's selection lives in the control, so operations that move rows read
 * it into the model before and write it back after. For widths, FitColumns remembers what it set,
 * and a later difference in the control counts as the user's choice.
 */
#include "platform/ui/wx/ZQCtlBaseList.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/settings.h>

#include "core/ZQConfigApp.h"

CZQCtlBaseList::CZQCtlBaseList(wxWindow* parent, wxWindowID id, long style)
    : wxListCtrl(parent, id, wxDefaultPosition, wxDefaultSize, style | wxLC_REPORT | wxLC_HRULES | wxLC_VRULES) {
  Bind(wxEVT_LIST_COL_CLICK, &CZQCtlBaseList::OnColumnClick, this);
  // A wheel or scroll bar moving the rows sideways moves the header with them.
  auto follow = [this](wxEvent& e) {
    // Skip lets the toolkit do the scroll itself; without it the rows would stay where they are.
    e.Skip();
    // Deferred, because the rows' offset changes only after this handler has returned.
    CallAfter([this] { FollowWithHeader(); });
  };
  if (wxWindow* rows = GetTargetWindow(); rows && rows != this) {
    rows->Bind(wxEVT_MOUSEWHEEL, follow);
    for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
      rows->Bind(type, follow);
  }
  // The new width is the control's once the drag has ended.
  Bind(wxEVT_LIST_COL_END_DRAG, [this](wxListEvent& e) {
    e.Skip();
    CallAfter([this] { NoteUserWidths(); });
  });
}

// Defined here, where wxImageList is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
CZQCtlBaseList::~CZQCtlBaseList() = default;

void CZQCtlBaseList::InitColumns(bool columnsExist) {
  m_pModel = std::make_unique<CZQListModel>(GetColumns(), GetColumnTableSize(), GetSettingsKey());
  // Widths remembered for the previous model must go, or the fit at the end of Refill would write
  // them into the new one as the user's.
  m_shownWidths.clear();
  m_pModel->LoadColumns(theApp.GetProfile());
  // Runs after the saved widths are loaded and before they reach the control, so a derived list
  // can still change them.
  AdjustColumns();
  // Existing columns are reused only when their number matches the model's; otherwise they are
  // inserted anew.
  if (!columnsExist || wxListCtrl::GetColumnCount() != m_pModel->GetColumnCount()) {
    DeleteAllColumns();
    for (int d = 0; d < m_pModel->GetColumnCount(); ++d) {
      const int c = ColumnOfDisplay(d);
      InsertColumn(d, wxString::FromUTF8(m_pModel->GetHeaderText(c)), wxLIST_FORMAT_LEFT, m_pModel->GetWidth(c));
    }
  } else {
    for (int d = 0; d < m_pModel->GetColumnCount(); ++d) SetColumnWidth(d, m_pModel->GetWidth(ColumnOfDisplay(d)));
  }
  Refill();
}

void CZQCtlBaseList::SaveColumns() {
  if (!m_pModel) return;
  // A drag is noted through a deferred call that may not have run yet, so the widths are read once
  // more before saving.
  NoteUserWidths();
  m_pModel->SaveColumns(theApp.GetProfile());
}

void CZQCtlBaseList::HideColumn(int column, bool hide) {
  const int display = DisplayOfColumn(column);
  if (display < 0) return;
  // The width offered to the model for this column: its header text in the list's font plus 16
  // pixels.
  const int fit = GetTextExtent(wxString::FromUTF8(m_pModel->GetHeaderText(column))).GetWidth() + 16;
  m_pModel->HideColumn(column, hide, fit);
  FitColumns();
}

void CZQCtlBaseList::FitColumns() {
  // Cleared first, so that a fit queued by FitColumnsLater finds nothing left to do after a direct
  // call.
  m_bFitPending = false;
  if (!m_pModel) return;
  // A width set on the control since the last fit is the user's.
  NoteUserWidths();
  const int count = std::min(m_pModel->GetColumnCount(), wxListCtrl::GetColumnCount());
  m_shownWidths.assign(static_cast<size_t>(count), 0);
  for (int d = 0; d < count; ++d) {
    const int column = ColumnOfDisplay(d);
    int fit = 0;
    if (m_pModel->FollowsItsTexts(column)) {
      // The toolkit measures the header and every row in the list's font.
      SetColumnWidth(d, wxLIST_AUTOSIZE_USEHEADER);
      fit = GetColumnWidth(d);
    }
    // `fit` stays 0 for a column that does not follow its texts.
    const int width = m_pModel->GetShownWidth(column, fit);
    if (GetColumnWidth(d) != width) SetColumnWidth(d, width);
    // The reference NoteUserWidths compares with: a control width that differs from it later is
    // taken as dragged.
    m_shownWidths[static_cast<size_t>(d)] = width;
  }
  if (m_bGrowsItsWindow) CallAfter([this] { GrowWindowToColumns(); });
}

void CZQCtlBaseList::GrowWindowToColumns() {
  int total = 0;
  for (int width : m_shownWidths) total += width;
  // Room for the vertical scroll bar and the frame of the list.
  // No wider than the screen leaves room for.
  const int wanted = std::min(total + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + 8,
                              wxGetDisplaySize().GetWidth() * 9 / 10);
  // The list's least width only grows: columns that become narrower leave the window as it is.
  if (wanted <= GetMinSize().GetWidth()) return;
  // The larger least size enters the sizer's minimum, which decides below whether the window must
  // grow.
  SetMinSize(wxSize(wanted, GetMinSize().GetHeight()));
  wxWindow* top = wxGetTopLevelParent(this);
  if (!top || !top->GetSizer()) return;
  const wxSize least = top->GetSizer()->GetMinSize();
  const wxSize client = top->GetClientSize();
  if (client.GetWidth() < least.GetWidth()) {
    const wxRect before = top->GetScreenRect();
    // A modal dialog, which opened centred on its owner, grows about its
    // middle and stays so, as does a window that still stands where it
    // opened centred (Add Correlations without a kept place); a window the
    // user places keeps its corner.
    auto* dialog = dynamic_cast<wxDialog*>(top);
    const bool keepMiddle = dialog && (dialog->IsModal() || ZQStandsCentredOnOwner(dialog));
    // Widens the window to the sizer's minimum but keeps a height that is already larger.
    top->SetClientSize(least.GetWidth(), std::max(client.GetHeight(), least.GetHeight()));
    if (!keepMiddle) {
      top->Layout();
      return;
    }
    const wxSize after = top->GetSize();
    const int found = wxDisplay::GetFromWindow(top);
    const wxRect screen = wxDisplay(found == wxNOT_FOUND ? 0u : static_cast<unsigned>(found)).GetClientArea();
    // Half of the growth goes to each side: a window at x 300 that grows from 400 to 600 pixels
    // moves to 300 - 200 / 2 = 200.
    const int x = before.x - (after.x - before.width) / 2;
    const int y = before.y - (after.y - before.height) / 2;
    // Keeps the window on its screen. The left and top limits are applied last, so a window larger
    // than the screen shows its upper left corner. GetRight is the last pixel inside, hence the +
    // 1.
    top->Move(std::max(screen.x, std::min(x, screen.GetRight() + 1 - after.x)),
              std::max(screen.y, std::min(y, screen.GetBottom() + 1 - after.y)));
  }
  top->Layout();
}

// Many calls in a row cost one fit: the first queues it and the others return while the flag is
// set.
void CZQCtlBaseList::FitColumnsLater() {
  if (m_bFitPending) return;
  m_bFitPending = true;
  CallAfter([this] {
    if (m_bFitPending) FitColumns();
  });
}

void CZQCtlBaseList::NoteUserWidths() {
  if (!m_pModel) return;
  const int count = std::min<int>(static_cast<int>(m_shownWidths.size()), wxListCtrl::GetColumnCount());
  for (int d = 0; d < count; ++d) {
    const int width = GetColumnWidth(d);
    if (width == m_shownWidths[static_cast<size_t>(d)]) continue;
    m_pModel->SetWidth(ColumnOfDisplay(d), width);
    // Remembering the new width makes one drag count once.
    m_shownWidths[static_cast<size_t>(d)] = width;
  }
}

// The model's order lists model columns by display position. With the order {2, 0, 1}, column 0
// stands at display 1, and ColumnOfDisplay(0) gives 2. A column not in the order gives -1.
int CZQCtlBaseList::DisplayOfColumn(int column) const {
  const auto& order = m_pModel->GetOrder();
  for (size_t d = 0; d < order.size(); ++d)
    if (order[d] == column) return static_cast<int>(d);
  return -1;
}

int CZQCtlBaseList::ColumnOfDisplay(int display) const {
  const auto& order = m_pModel->GetOrder();
  return display >= 0 && display < static_cast<int>(order.size()) ? order[static_cast<size_t>(display)] : -1;
}

int CZQCtlBaseList::AddRow(uint32_t data, const std::vector<std::string>& texts, int image) {
  // Read before the model gets its new row, while row numbers still mean the same in model and
  // control.
  SyncSelectionFromCtrl();
  const int row = m_pModel->InsertRow(-1, data, texts, image);
  // The control's first column is the one displayed first, which need not be model column 0.
  const long item = InsertItem(row, wxString::FromUTF8(m_pModel->GetText(row, ColumnOfDisplay(0))), image);
  for (int d = 1; d < m_pModel->GetColumnCount(); ++d)
    SetItem(item, d, wxString::FromUTF8(m_pModel->GetText(row, ColumnOfDisplay(d))));
  FitColumnsLater();
  return row;
}

void CZQCtlBaseList::SetCellText(int row, int column, const std::string& text) {
  m_pModel->SetText(row, column, text);
  const int d = DisplayOfColumn(column);
  // The control takes the text only for a row it has and a column in the display order.
  if (row >= 0 && row < GetItemCount() && d >= 0) SetItem(row, d, wxString::FromUTF8(text));
  FitColumnsLater();
}

void CZQCtlBaseList::DeleteRow(int row) {
  // The rows behind the deleted one move up, so their selection is read before the numbers shift.
  SyncSelectionFromCtrl();
  m_pModel->DeleteRow(row);
  if (row >= 0 && row < GetItemCount()) DeleteItem(row);
}

void CZQCtlBaseList::DeleteAllRows() {
  m_pModel->DeleteAllRows();
  DeleteAllItems();
}

// Shows the selection flags held in the model and does not read the control's. A caller that wants
// to keep what the user selected calls SyncSelectionFromCtrl first, as Sort does. Each row needs a
// text for every column, since the texts are indexed directly.
void CZQCtlBaseList::Refill() {
  Freeze();
  DeleteAllItems();
  for (int row = 0; row < m_pModel->GetRowCount(); ++row) {
    const ZQListRow& r = m_pModel->GetRow(row);
    const long item = InsertItem(row, wxString::FromUTF8(r.texts[static_cast<size_t>(ColumnOfDisplay(0))]),
                                 m_pImages ? r.image : -1);
    for (int d = 1; d < m_pModel->GetColumnCount(); ++d)
      SetItem(item, d, wxString::FromUTF8(r.texts[static_cast<size_t>(ColumnOfDisplay(d))]));
  }
  SyncSelectionToCtrl();
  FitColumns();
  Thaw();
}

void CZQCtlBaseList::SyncSelectionFromCtrl() {
  if (!m_pModel) return;
  // Gives -1 when nothing has the focus, which matches no row, so the flag is cleared everywhere.
  const long focused = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
  // Stops at the shorter of the two, as the model may have been changed without a Refill.
  for (int row = 0; row < m_pModel->GetRowCount() && row < GetItemCount(); ++row) {
    ZQListRow& r = m_pModel->GetRow(row);
    r.selected = GetItemState(row, wxLIST_STATE_SELECTED) != 0;
    r.focused = row == focused;
  }
}

void CZQCtlBaseList::SyncSelectionToCtrl() {
  for (int row = 0; row < m_pModel->GetRowCount() && row < GetItemCount(); ++row) {
    const ZQListRow& r = m_pModel->GetRow(row);
    // The mask names both states, so a flag that is off also clears what the control had set.
    SetItemState(row, (r.selected ? wxLIST_STATE_SELECTED : 0) | (r.focused ? wxLIST_STATE_FOCUSED : 0),
                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  }
}

bool CZQCtlBaseList::Sort(const int keys[4], bool descending) {
  SyncSelectionFromCtrl();
  const bool result = m_pModel->Sort(keys, descending);
  Refill();
  return result;
}

void CZQCtlBaseList::SortByColumn(int column, bool descending) {
  // Unused keys are -1. The editable list passes -1 as the column when an edit ends, which makes
  // all four keys -1.
  const int keys[4] = {column, -1, -1, -1};
  Sort(keys, descending);
}

void CZQCtlBaseList::OnColumnClick(wxListEvent& event) {
  if (!m_pModel) return;
  // The event gives a display position; one outside the order becomes -1 and is ignored.
  const int column = ColumnOfDisplay(event.GetColumn());
  if (column >= 0) SortOnHeaderClick(column);
}

void CZQCtlBaseList::SortOnHeaderClick(int column) {
  SyncSelectionFromCtrl();
  m_pModel->OnColumnClick(column, IsDifferencesMode());
  Refill();
}

bool CZQCtlBaseList::SelectItem(int item, bool deselectOthers) {
  SyncSelectionFromCtrl();
  const bool ok = m_pModel->SelectItem(item, deselectOthers, static_cast<int>(GetTopItem()));
  SyncSelectionToCtrl();
  // Scrolls to the row the model made the focused one, which is asked for again and not assumed to
  // be `item`.
  if (ok) EnsureVisible(m_pModel->GetFocusedRow());
  return ok;
}

int CZQCtlBaseList::GetSelectedItemData(std::vector<uint32_t>& out) {
  SyncSelectionFromCtrl();
  // Replaces what `out` held; nothing is appended.
  out = m_pModel->GetSelectedItemData();
  return static_cast<int>(out.size());
}

// Rows that share a key are all selected, and no keys clear the selection. The focus follows row
// order, not key order: for rows 5, 6, 7 and keys {7, 5}, rows 0 and 2 are selected and row 0 is
// focused.
void CZQCtlBaseList::SelectKeys(const std::vector<uint32_t>& keys) {
  bool focused = false;
  for (int row = 0; row < m_pModel->GetRowCount(); ++row) {
    ZQListRow& r = m_pModel->GetRow(row);
    r.selected = std::find(keys.begin(), keys.end(), r.data) != keys.end();
    r.focused = r.selected && !focused;
    focused = focused || r.selected;
  }
  SyncSelectionToCtrl();
}

void CZQCtlBaseList::ClearItemTexts(int item) {
  for (int c = 0; c < m_pModel->GetColumnCount(); ++c) SetCellText(item, c, std::string());
}

void CZQCtlBaseList::SetRowHeight(int height) {
  m_rowHeight = std::max(1, height);
  if (m_compareImages) {
    LoadCompareImages();
    return;
  }
  // Blank images of the row height: every image a row may name draws nothing.
  wxImage blank(1, m_rowHeight);
  blank.SetMaskColour(255, 0, 255);
  blank.SetRGB(wxRect(0, 0, 1, m_rowHeight), 255, 0, 255);
  m_pImages = std::make_unique<wxImageList>(1, m_rowHeight, true, 7);
  for (int i = 0; i < 7; ++i) m_pImages->Add(wxBitmap(blank));
  // SetImageList leaves the ownership with the caller, so m_pImages has to hold the images.
  SetImageList(m_pImages.get(), wxIMAGE_LIST_SMALL);
}

void CZQCtlBaseList::LoadCompareImages() {
  // Makes a later SetRowHeight rebuild these images at the new height and not put blank ones in
  // their place.
  m_compareImages = true;
  const int height = std::max(16, m_rowHeight);
  wxBitmap strip = MakeCompareStrip();
  if (height > 16) {
    // Taller rows: the images in the middle of a strip of the row height.
    wxImage image = strip.ConvertToImage();
    // The added space has the mask colour and so stays transparent. Height 24 puts the strip (24 -
    // 16) / 2 = 4 pixels down.
    image.Resize(wxSize(strip.GetWidth(), height), wxPoint(0, (height - 16) / 2), 255, 0, 255);
    strip = wxBitmap(image);
  }
  m_pImages = std::make_unique<wxImageList>(16, height, true, 7);
  m_pImages->Add(strip, wxColour(255, 0, 255));
  SetImageList(m_pImages.get(), wxIMAGE_LIST_SMALL);
}

bool CZQCtlBaseList::MergeCompareItems(const IZQCompareKeys& keys, bool keepSame, bool keepChanged, bool keepAdded,
                                       bool keepDeleted) {
  // The merge may change which rows exist, so the selection is stored with the rows first.
  SyncSelectionFromCtrl();
  const bool result = m_pModel->MergeCompareItems(keys, keepSame, keepChanged, keepAdded, keepDeleted);
  Refill();
  return result;
}

void CZQCtlBaseList::ScrollSideways(int dx) {
  // The toolkit's list scrolls itself only up and down (ScrollList ignores
  // dx): its scroll helper moves it sideways, in whole scroll units.
  int unitX = 0, unitY = 0, startX = 0, startY = 0;
  GetScrollPixelsPerUnit(&unitX, &unitY);
  GetViewStart(&startX, &startY);
  if (unitX <= 0 || dx == 0) return;
  // Rounds away from zero, so that a cell partly out of view is moved far enough: with units of 10
  // pixels, 25 gives 3 units and -25 gives -3.
  const int units = dx > 0 ? (dx + unitX - 1) / unitX : -((-dx + unitX - 1) / unitX);
  ScrollSidewaysTo(std::max(0, startX + units));
}

// In scroll units, as ScrollSidewaysTo takes them: the editable list keeps this value when an edit
// begins and returns to it at the end.
int CZQCtlBaseList::GetSidewaysStart() const {
  int startX = 0, startY = 0;
  GetViewStart(&startX, &startY);
  return startX;
}

void CZQCtlBaseList::ScrollSidewaysTo(int units) {
  // The -1 leaves the vertical position as it is.
  wxScrollHelper::Scroll(std::max(0, units), -1);
  FollowWithHeader();
}

void CZQCtlBaseList::FollowWithHeader() {
  // The header is drawn at the rows' sideways offset when it is painted; a
  // scroll that sends no scroll event does not repaint it by itself.
  // The rows are the scroll target; the header is the other child of the
  // list (an open cell editor, repainted too, does no harm).
  for (wxWindow* child : GetChildren()) {
    if (child == GetTargetWindow() || !child->IsShown()) continue;
    child->Refresh();
    // Paints at once, so the header does not lag behind the rows until the next paint event.
    child->Update();
  }
}

wxRect CZQCtlBaseList::GetCellRect(int row, int column) const {
  wxRect rect;
  const int d = DisplayOfColumn(column);
  // An empty rectangle stands for a column that is not displayed or a cell the control cannot
  // place.
  if (d < 0 || !GetSubItemRect(row, d, rect, wxLIST_RECT_BOUNDS)) return wxRect();
  return rect;
}

bool CZQCtlBaseList::HitTestCell(const wxPoint& point, int& row, int& column) const {
  row = column = -1;
  // The toolkit's hit test gives no column (and counts from below the
  // header): the cell is found among the visible cells' rectangles.
  const long top = std::max(0L, GetTopItem());
  // Two rows more than a full page, to cover rows partly in view: with top 10, 20 rows a page and
  // 100 items, items 10 to 31 are tried.
  const long last = std::min<long>(GetItemCount(), top + GetCountPerPage() + 2);
  for (long item = top; item < last; ++item) {
    for (int d = 0; d < wxListCtrl::GetColumnCount(); ++d) {
      wxRect rect;
      if (GetSubItemRect(item, d, rect, wxLIST_RECT_BOUNDS) && rect.Contains(point)) {
        row = static_cast<int>(item);
        column = ColumnOfDisplay(d);
        return true;
      }
    }
  }
  return false;
}

wxBitmap CZQCtlBaseList::MakeCompareStrip() {
  // Seven images of 16 x 16 side by side; image i starts at x = 16 * i. Image 0 gets no drawing,
  // so a row with image 0 shows no mark.
  wxBitmap strip(112, 16, 24);
  wxMemoryDC dc(strip);
  // The background is the mask colour that LoadCompareImages makes transparent.
  dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
  dc.Clear();
  auto box = [&](int x, const wxColour& colour) {
    dc.SetPen(wxPen(wxColour(64, 64, 64)));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(x + 7, 4, 8, 9);
    // Leaves the coloured pen selected for the arrow lines the caller draws over the box.
    dc.SetPen(wxPen(colour, 2));
  };
  // 1: a blue arrow entering a box.
  box(16, wxColour(0, 0, 220));
  dc.DrawLine(16 + 1, 8, 16 + 11, 8);
  dc.DrawLine(16 + 8, 5, 16 + 11, 8);
  dc.DrawLine(16 + 8, 11, 16 + 11, 8);
  // 2: a red arrow leaving a box.
  box(32, wxColour(220, 0, 0));
  dc.DrawLine(32 + 1, 8, 32 + 11, 8);
  dc.DrawLine(32 + 1, 8, 32 + 4, 5);
  dc.DrawLine(32 + 1, 8, 32 + 4, 11);
  // 3: a magnifying glass.
  dc.SetPen(wxPen(wxColour(40, 40, 40), 2));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawCircle(48 + 6, 6, 4);
  dc.DrawLine(48 + 9, 9, 48 + 14, 14);
  // 4: a green check mark.
  dc.SetPen(wxPen(wxColour(0, 160, 0), 3));
  dc.DrawLine(64 + 2, 8, 64 + 6, 12);
  dc.DrawLine(64 + 6, 12, 64 + 14, 3);
  // 5: an arrow bending down.
  dc.SetPen(wxPen(wxColour(0, 0, 0), 2));
  dc.DrawLine(80 + 2, 3, 80 + 10, 3);
  dc.DrawLine(80 + 10, 3, 80 + 10, 13);
  dc.DrawLine(80 + 7, 10, 80 + 10, 13);
  dc.DrawLine(80 + 13, 10, 80 + 10, 13);
  // 6: an arrow bending right.
  dc.DrawLine(96 + 3, 2, 96 + 3, 10);
  dc.DrawLine(96 + 3, 10, 96 + 13, 10);
  dc.DrawLine(96 + 10, 7, 96 + 13, 10);
  dc.DrawLine(96 + 10, 13, 96 + 13, 10);
  // Releases the bitmap from the drawing context before it is handed out.
  dc.SelectObject(wxNullBitmap);
  return strip;
}
