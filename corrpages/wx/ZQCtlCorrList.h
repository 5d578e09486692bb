// The report list of one correlation page: shows the page's rows and hands
// the user's selection, keys, double clicks and context menu to the page.
#pragma once

#include <functional>

#include "platform/ui/wx/ZQCtlBaseList.h"

class CZQPgBase;
class wxWindow;

class CZQCtlCorrList : public CZQCtlBaseList {
public:
  static constexpr int kId = 1372;

  CZQCtlCorrList(wxWindow* parent, CZQPgBase& page);

  const ListColumnInfo* GetColumns() const override;
  int GetColumnTableSize() const override;
  std::string GetSettingsKey() const override;

  CZQPgBase& Page() { return m_page; }
  // Shows the page's rows as they are now.
  void ShowPage();
  // Writes the list's selection into the page's rows, row by row by the
  // rows' keys (the page's commands act on the rows it holds selected).
  void PushSelection();
  // Writes the list's column widths into the page's rows, so that the page
  // keeps what the user dragged when it is left or shown again.
  void PushWidths();
  // Opens the view's context menu at a point on the screen.
  std::function<void(const wxPoint&)> m_showMenu;

protected:
  // The page's rows are the ones sorted (and shown again): the list shows
  // them in the page's order, and a later fill of the page keeps the order.
  void SortOnHeaderClick(int column) override;

private:
  void OnKeyDown(wxListEvent& event);
  void OnActivated(wxListEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);

  CZQPgBase& m_page;
  bool m_bColumnsMade = false;
};

// The window of a correlation page in a notebook: the page's list, or, for
// the placeholder page, a line saying that there is nothing to list (its
// list is made but stays hidden).
wxWindow* ZQCreateCorrPageWindow(wxWindow* notebook, CZQPgBase& page, CZQCtlCorrList** list = nullptr);
