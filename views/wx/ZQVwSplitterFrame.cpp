#include "views/wx/ZQVwSplitterFrame.h"

#include <algorithm>

#include <wx/scrolbar.h>

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "views/ZQSplitPoint.h"
#include "views/wx/ZQVwBaseFormWx.h"

namespace {

constexpr int kSplitterId = 0xE908 - 30000;  // the toolkit takes ids below 0x7FFF
// A row is never lower than this, whatever the toolkit's scroll bars need.
constexpr int kLeastRowHeight = 20;

// The deepest child of the window under a point of the window's client area.
wxWindow* ChildAt(wxWindow* window, const wxPoint& point) {
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShown() || child->IsTopLevel()) continue;
    if (child->GetRect().Contains(point)) {
      wxWindow* deeper = ChildAt(child, point - child->GetPosition() - child->GetClientAreaOrigin());
      return deeper ? deeper : child;
    }
  }
  return nullptr;
}

}  // namespace

int CZQSplitterWnd::LeastRowHeight() {
  // The toolkit cannot lay out a vertical scroll bar shorter than its
  // least length: a row's list needs that, within the 2 pixels the list
  // keeps from its view's edge on each side.
  auto* bar = new wxScrollBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL);
  bar->Hide();
  const int length = bar->GetBestSize().GetHeight();
  bar->Destroy();
  return std::max(kLeastRowHeight, length + 4);
}

int CZQSplitterWnd::LeastHeight() const { return 2 * GetMinimumPaneSize() + GetSashSize(); }

CZQSplitterWnd::CZQSplitterWnd(wxWindow* parent)
    : wxSplitterWindow(parent, kSplitterId, wxDefaultPosition, wxDefaultSize, wxSP_3D | wxSP_LIVE_UPDATE) {
  SetMinimumPaneSize(LeastRowHeight());
  Bind(wxEVT_LEFT_DOWN, &CZQSplitterWnd::OnLeftDown, this);
}

bool CZQSplitterWnd::OnClickAt(const wxPoint& point) {
  // A disabled window gets no mouse input: the click comes to the splitter.
  for (wxWindow* w = ChildAt(this, point); w && w != this; w = w->GetParent()) {
    auto* form = dynamic_cast<CZQVwBaseFormWx*>(w);
    if (!form) continue;
    if (form->IsThisEnabled()) return false;
    form->Form().EnableForEdit();
    return true;
  }
  return false;
}

void CZQSplitterWnd::OnLeftDown(wxMouseEvent& event) {
  OnClickAt(event.GetPosition());
  event.Skip();  // the splitter's own handling: dragging the bar
}

CZQVwSplitterFrame::CZQVwSplitterFrame(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE) {
  m_pSplitter = new CZQSplitterWnd(this);
  Bind(wxEVT_SIZE, &CZQVwSplitterFrame::OnSizeEvent, this);
}

CZQVwSplitterFrame::~CZQVwSplitterFrame() {
  if (m_bLowerShown) SaveSplitPoint();
}

void CZQVwSplitterFrame::SetRows(wxWindow* upper, wxWindow* lower) {
  m_pUpper = upper;
  m_pLower = lower;
  m_pSplitter->Initialize(upper);
  lower->Hide();
  m_bLowerShown = false;
}

int CZQVwSplitterFrame::GetUpperHeight() const {
  if (!m_pSplitter->IsSplit()) return m_pSplitter->GetClientSize().GetHeight();
  return m_pSplitter->GetSashPosition();
}

int CZQVwSplitterFrame::PlaceFromProfile(int height) const {
  return std::max(ZQRestoreSplitHeight(theApp.GetProfile(), height), m_pSplitter->GetMinimumPaneSize());
}

void CZQVwSplitterFrame::SaveSplitPoint() {
  if (!m_bLowerShown) return;
  CZQProfile& profile = theApp.GetProfile();
  const int height = m_pSplitter->GetClientSize().GetHeight();
  const int upper = GetUpperHeight();
  if (m_pSplitter->IsSplit() && upper == m_nPlacedAt) {
    ZQSaveSplitShare(profile, ZQLoadSplitPoint(profile));
    return;
  }
  ZQSaveSplitPoint(profile, upper, height);
}

void CZQVwSplitterFrame::RestoreSplitPoint(int height) {
  if (!m_pSplitter->IsSplit()) return;
  m_pSplitter->SetSashPosition(PlaceFromProfile(height));
  m_nPlacedAt = m_pSplitter->GetSashPosition();
}

void CZQVwSplitterFrame::ShowLowerRow(bool show) {
  if (show == m_bLowerShown) return;
  // The rows' windows may have been replaced since.
  m_pUpper = m_pSplitter->GetWindow1();
  if (show) {
    wxWindow* lower = m_pLower;
    if (!lower || !m_pUpper) return;
    lower->Show();
    const int height = m_pSplitter->GetClientSize().GetHeight();
    m_pSplitter->SplitHorizontally(m_pUpper, lower, PlaceFromProfile(height));
    m_nPlacedAt = m_pSplitter->GetSashPosition();
    m_bLowerShown = true;
  } else {
    SaveSplitPoint();
    m_pLower = m_pSplitter->GetWindow2();
    if (m_pLower) m_pSplitter->Unsplit(m_pLower);
    m_bLowerShown = false;
  }
  // The splitter's height follows: both rows shown need their least heights.
  LayOut();
  m_pSplitter->UpdateSize();
}

void CZQVwSplitterFrame::OnSizeEvent(wxSizeEvent&) {
  LayOut();
}

void CZQVwSplitterFrame::LayOut() {
  const wxSize size = GetClientSize();
  // Its outer border lies outside the pane. In a pane too low for both rows
  // at their least height the splitter keeps the height they need, and the
  // pane shows its top part: a row's list is never given less height than
  // its heading and scroll bars take.
  const int height = m_bLowerShown ? std::max(size.GetHeight(), m_pSplitter->LeastHeight()) : size.GetHeight();
  m_pSplitter->SetSize(-2, -2, size.GetWidth() + 2, height + 2);
  if (m_bLowerShown) RestoreSplitPoint(height);
  m_pSplitter->Refresh();
}
