// The base of a view that hosts a sheet of pages (the correlations pane):
// the pages, the active page, the rectangle the pages fit into, and the Copy
// and Delete commands of the active page. The first page is a placeholder
// made by CreatePlaceholderPage (the pane makes its no-correlations page).
// The wx adapter (views/wx/ZQVwTabListWx.h) shows the sheet as a notebook
// and follows the sheet's changes through IZQSheetWindow.
#pragma once

#include <memory>
#include <vector>

#include "views/ZQTabPage.h"
#include "views/ZQVwBase.h"

// Dialog template of the tab list: one hidden static (1000) where the sheet goes.
inline constexpr unsigned kZQTabListTemplate = 1552;

// The notebook that shows the sheet.
class IZQSheetWindow {
public:
  virtual ~IZQSheetWindow() = default;
  virtual void OnPageAdded(int index, IZQTabPage& page) = 0;
  virtual void OnPageRemoved(int index) = 0;
  virtual void OnActivePageChanged(int index) = 0;
  // Stops (false) or restarts (true) drawing of the sheet.
  virtual void SetSheetRedraw(bool redraw) = 0;
  // The active page's rectangle in sheet coordinates.
  virtual ZQRect GetActivePageRect() const = 0;
};

class CZQVwTabList : public CZQVwBase, public CZQPgParent {
public:
  CZQVwTabList();
  ~CZQVwTabList() override;
  const char* GetClassName() const override { return "CZQVwTabList"; }

  // ---- own operations ----
  // The copy-format bit of the pages' rows; 0: no copy.
  virtual int GetCopyFormat() const { return 0; }
  // Deletes the selected rows of the active page; the base only beeps.
  virtual void DeleteItems();
  // The first page of the sheet; the base makes an empty page.
  virtual std::unique_ptr<IZQTabPage> CreatePlaceholderPage();

  // ---- CZQPgParent ----
  ZQRect GetPageRect() const override { return m_rcPage; }
  bool IsAddDialog() const override { return false; }

  // ---- the sheet ----
  int GetSheetPageCount() const { return static_cast<int>(m_pages.size()); }
  IZQTabPage* GetSheetPage(int index) const;
  // Appends a page; returns its index. The first page becomes active.
  int AddPage(std::unique_ptr<IZQTabPage> page);
  // Removes and deletes a page; the next (else the previous) becomes active.
  void RemovePage(int index);
  // Sets the closing flag of every page, then removes them all.
  void RemoveSheetPages();
  // Takes every page off the sheet without deleting it, in the sheet's
  // order; the window lets go of each first. No page is active after it.
  std::vector<std::unique_ptr<IZQTabPage>> TakeSheetPages();
  int GetActiveIndex() const { return m_nActive; }
  IZQTabPage* GetActivePage() const { return GetSheetPage(m_nActive); }
  // The user clicked the tab of a page (the window's page change).
  virtual void ActivateFromTab(int index) { SetActivePage(index); }
  bool SetActivePage(int index);
  int FindPage(const IZQTabPage* page) const;
  void SetSheetRedraw(bool redraw);

  // ---- window ----
  void AttachSheet(IZQSheetWindow* sheet) { m_pSheet = sheet; }
  bool HasSheet() const { return m_bSheetMade; }
  bool IsLayoutReady() const { return m_bLayoutReady; }
  // Adds the placeholder page, takes the page rectangle for a view of that
  // size, sets the layout-ready flag and switches drawing of the sheet off.
  void OnInitialUpdate() override;
  // A resize of the view to cx x cy (restored: a normal size): the page
  // rectangle ends 14 units inside, and a correlation page refits itself.
  void OnSize(int cx, int cy, bool restored = true);
  // The Delete key in the view.
  void OnKeyDelete() { DeleteItems(); }
  void SetViewSize(int cx, int cy) { m_nViewWidth = cx, m_nViewHeight = cy; }

private:
  bool CanCopyNow() const;
  bool CanDeleteNow() const;

  std::vector<std::unique_ptr<IZQTabPage>> m_pages;
  int m_nActive = -1;
  IZQSheetWindow* m_pSheet = nullptr;
  bool m_bLayoutReady = false;
  bool m_bSheetMade = false;
  ZQRect m_rcPage;
  int m_nViewWidth = 0;
  int m_nViewHeight = 0;
};
