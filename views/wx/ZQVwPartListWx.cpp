/*
 * Wraps a part list model in the list window and gives the model callbacks into that window, for
 * storing an open cell edit and for opening the add dialog.
 */
#include "views/wx/ZQVwPartListWx.h"

#include <wx/window.h>

#include "views/ZQVwOptZn.h"
#include "views/wx/ZQDlgAddOptZnWx.h"
#include "views/wx/ZQVwBaseListWx.h"

CZQVwBaseWx* ZQMakePartListWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                               CZQNodeBase* node) {
  auto* list = dynamic_cast<CZQVwPartList*>(model.get());
  if (!list) return nullptr;
  // Released only after the cast has succeeded; the new pointer type then takes over the same
  // object.
  model.release();
  auto* window = new CZQVwBaseListWx(parent, target, std::unique_ptr<CZQVwBaseList>(list), node);
  list->SetCommitEdit([window] { return window->GetList()->CommitEdit(); });
  list->SetProgressParent(wxGetTopLevelParent(window));
  return window;
}

CZQVwBaseWx* ZQMakeVwOptZnWnd(wxWindow* parent, IZQCmdTarget* target, std::unique_ptr<CZQVwBase> model,
                              CZQNodeBase* node) {
  // Fetched before the move, which empties `model`.
  auto* zones = dynamic_cast<CZQVwOptZn*>(model.get());
  CZQVwBaseWx* window = ZQMakePartListWnd(parent, target, std::move(model), node);
  if (zones && window)
    zones->SetAddDialog([window](CZQVwOptZn& view) {
      CZQDlgAddOptZnWx dialog(window, view.GetNode());
      dialog.ShowModal();
    });
  return window;
}
