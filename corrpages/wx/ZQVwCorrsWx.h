// The window of the correlations pane: a notebook with one tab per page of
// the pane's sheet, each page's rows in a report list, tabs with rows marked,
// the context menu of the pages, the Delete and F1 keys and the double click.
#pragma once

#include <memory>
#include <vector>

#include "corrpages/ZQVwCorrs.h"
#include "platform/ui/wx/ZQView.h"

class wxNotebook;
class wxBookCtrlEvent;
class wxImageList;
class CZQCtlCorrList;

class CZQVwCorrsWnd : public CZQView, public IZQSheetWindow {
public:
  // Shows `pane` (which must outlive the window) in a pane of the frame.
  CZQVwCorrsWnd(wxWindow* parent, IZQCmdTarget* node, CZQVwCorrs& pane);
  ~CZQVwCorrsWnd() override;

  CZQVwCorrs& Pane() { return m_pane; }
  wxNotebook* GetNotebook() const { return m_pNotebook; }
  // The list of a page; nullptr when none.
  CZQCtlCorrList* GetList(int index) const;
  // The mark of a highlighted tab (its image), -1 for none.
  int GetTabImage(int index) const;

  void OnInitialUpdate() override;
  std::vector<ZQMenuItem> GetContextMenu() const override { return m_pane.GetContextMenu(); }
  bool OnCommand(int id) override;
  bool OnUpdateCmdUI(CZQCmdUI& ui) override;

  // ---- IZQSheetWindow ----
  void OnPageAdded(int index, IZQTabPage& page) override;
  void OnPageRemoved(int index) override;
  void OnActivePageChanged(int index) override;
  void SetSheetRedraw(bool redraw) override;
  ZQRect GetActivePageRect() const override;

private:
  void ShowRows(CZQPgBase& page);
  void ShowHighlights();
  void OnTabChanged(wxBookCtrlEvent& event);

  CZQVwCorrs& m_pane;
  wxNotebook* m_pNotebook = nullptr;
  std::unique_ptr<wxImageList> m_pMarks;
  std::vector<CZQCtlCorrList*> m_lists;
  bool m_bSwitching = false;
  int m_nFrozen = 0;
};
