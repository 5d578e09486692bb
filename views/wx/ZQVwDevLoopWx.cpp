/*
 * Creates the window of a part list and then adjusts its row height.
 */
#include "views/wx/ZQVwDevLoopWx.h"

#include "views/ZQVwDevLoop.h"
#include "views/wx/ZQVwBaseListWx.h"
#include "views/wx/ZQVwPartListWx.h"

CZQVwBaseWx* ZQMakeVwDevLoopWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                                CZQNodeBase* node) {
  CZQVwBaseWx* window = ZQMakePartListWnd(parent, target, std::move(model), node);
  auto* list = dynamic_cast<CZQVwBaseListWx*>(window);
  // A window of another kind makes the cast null and is returned unchanged.
  if (list && list->GetList() && !CZQVwBaseList::IsDiffMode()) list->GetList()->SetRowHeight(18);
  return window;
}
