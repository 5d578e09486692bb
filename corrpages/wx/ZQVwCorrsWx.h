// The window of the correlations pane: the tab list's notebook with one
// report list per page, the tabs of pages with rows marked, and the pages'
// rows shown after every activation and change.
#pragma once

#include <memory>

#include "corrpages/ZQVwCorrs.h"
#include "views/wx/ZQVwTabListWx.h"

class wxImageList;
class CZQCtlCorrList;

class CZQVwCorrsWnd : public CZQVwTabListWx {
public:
  CZQVwCorrsWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwCorrs> pane, CZQNodeBase* node);
  ~CZQVwCorrsWnd() override;

  CZQVwCorrs& Pane() const { return static_cast<CZQVwCorrs&>(Model()); }
  wxNotebook* GetNotebook() const { return GetSheet(); }
  // The list of a page; nullptr when none.
  CZQCtlCorrList* GetList(int index) const;
  // The mark of a highlighted tab (its image), -1 for none.
  int GetTabImage(int index) const;

  wxWindow* CreatePageWindow(wxWindow* notebook, IZQTabPage& page) override;
  bool OnCommand(int id) override;
  bool OnUpdateCmdUI(CZQCmdUI& ui) override;

private:
  void ShowRows(CZQPgBase& page);
  void ShowHighlights();
  void PushSelection();

  std::unique_ptr<wxImageList> m_pMarks;
};
