// The window of a tab list: a notebook over the view, inset by 2 pixels, one
// tab per page of the model. A derived window (the correlations pane) makes
// the window of each page; the base shows an empty panel.
#pragma once

#include "views/ZQVwTabList.h"
#include "views/wx/ZQVwBaseWx.h"

#include <wx/panel.h>

class wxBookCtrlEvent;
class wxNotebook;

// The window of a page of a sheet. The toolkit's notebook gives a page the
// focus whenever it is selected; a page takes it only when the focus is in
// its notebook already, so that the sheet, refilled for a new selection
// elsewhere, leaves the user's focus (a list, a cell editor) where it is.
class CZQSheetPage : public wxPanel {
public:
  explicit CZQSheetPage(wxWindow* notebook) : wxPanel(notebook, wxID_ANY) {}
  void SetFocus() override;
};

class CZQVwTabListWx : public CZQVwBaseWx, public IZQSheetWindow {
public:
  CZQVwTabListWx(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwTabList> model, CZQNodeBase* node);
  ~CZQVwTabListWx() override;

  CZQVwTabList& TabList() const { return static_cast<CZQVwTabList&>(Model()); }
  wxNotebook* GetSheet() const { return m_pSheet; }
  // The window of a page: a child of the notebook.
  virtual wxWindow* CreatePageWindow(wxWindow* notebook, IZQTabPage& page);
  // The window shown for a page of the model (nullptr: none).
  wxWindow* GetPageWindow(int index) const;

  void OnInitialUpdate() override;

  // ---- IZQSheetWindow ----
  void OnPageAdded(int index, IZQTabPage& page) override;
  void OnPageRemoved(int index) override;
  void OnActivePageChanged(int index) override;
  void SetSheetRedraw(bool redraw) override;
  ZQRect GetActivePageRect() const override;
  bool IsSheetRedrawOn() const { return !m_bFrozen; }

private:
  void FitSheet(const wxSize& client);
  void OnSizeEvent(wxSizeEvent& event);
  void OnPageChanged(wxBookCtrlEvent& event);
  void OnKey(wxKeyEvent& event);

  wxNotebook* m_pSheet = nullptr;
  bool m_bFrozen = false;
  bool m_bSyncing = false;
};
