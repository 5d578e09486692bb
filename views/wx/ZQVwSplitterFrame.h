// The right-hand pane of the main window: a splitter of two rows, the upper
// one for the selected node's view and the lower one for the correlations
// pane or nothing. The lower row starts hidden; the split point is kept in
// the profile ("View"/"SplitPoint", percent of the pane's height). A click on
// a disabled form in a row lets the form ask for edit permission.
#pragma once

#include <wx/panel.h>
#include <wx/splitter.h>

class CZQSplitterWnd : public wxSplitterWindow {
public:
  explicit CZQSplitterWnd(wxWindow* parent);
  // A left click at a point of the splitter: a disabled form under it asks
  // for edit permission. Returns whether a form asked.
  bool OnClickAt(const wxPoint& point);
  // The least height of a row: a row's list needs the least length of the
  // toolkit's vertical scroll bar.
  int LeastRowHeight();
  // The least height of the splitter with both rows shown.
  int LeastHeight() const;

private:
  void OnLeftDown(wxMouseEvent& event);
};

class CZQVwSplitterFrame : public wxPanel {
public:
  explicit CZQVwSplitterFrame(wxWindow* parent);
  ~CZQVwSplitterFrame() override;

  CZQSplitterWnd* GetSplitter() const { return m_pSplitter; }
  // Puts the two rows' first windows (the lower one hidden).
  void SetRows(wxWindow* upper, wxWindow* lower);
  // The window of the lower row (when a pane's view was replaced while the
  // row was hidden).
  void SetLowerWindow(wxWindow* lower) { m_pLower = lower; }
  // Show: the split point is restored for the pane's height; hide: it is
  // saved first and the upper row takes the whole height.
  void ShowLowerRow(bool show);
  bool IsLowerRowShown() const { return m_bLowerShown; }
  // While the lower row is shown: saves the upper row's share. A bar still
  // where the saved share put it keeps that share: in a pane too low for it
  // the rows' least heights move the bar, not the user.
  void SaveSplitPoint();
  // The upper row's height from the saved share, for a pane `height` high.
  void RestoreSplitPoint(int height);
  // The height of the upper row.
  int GetUpperHeight() const;

private:
  void OnSizeEvent(wxSizeEvent& event);
  // Places the splitter in the pane and the bar at the saved share.
  void LayOut();
  // The bar's position for the saved share in a pane `height` high.
  int PlaceFromProfile(int height) const;

  CZQSplitterWnd* m_pSplitter = nullptr;
  wxWindow* m_pUpper = nullptr;
  wxWindow* m_pLower = nullptr;
  bool m_bLowerShown = false;
  // Where the saved share put the bar last (-1: not yet).
  int m_nPlacedAt = -1;
};
