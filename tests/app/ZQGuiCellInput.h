// A double click on a cell of an editable list as the user makes it: the
// pointer moves to the middle of the cell and the system's mouse clicks
// there (with Ctrl held for a multi-row edit), so that the toolkit handles a
// real input event.
#pragma once

#include <wx/uiaction.h>

#include "platform/ui/wx/ZQCtlEditableList.h"
#include "tests/app/ZQGuiTestEnv.h"

inline bool ZQDoubleClickCell(CZQCtlEditableList& list, int row, int column, bool ctrl = false) {
  const wxRect cell = list.GetCellRect(row, column);
  if (cell.IsEmpty()) return false;
  wxWindow* top = wxGetTopLevelParent(&list);
  if (top) top->Raise();
  ZQPump(5);
  wxUIActionSimulator sim;
  sim.MouseMove(list.ClientToScreen(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)));
  ZQPump(3);
  if (ctrl) sim.KeyDown(WXK_CONTROL);
  sim.MouseDblClick();
  if (ctrl) sim.KeyUp(WXK_CONTROL);
  ZQPump(8);
  return true;
}

// The screen point of a column's header (of the model's numbering): the
// header is the list's child window at its top, the rows are below it. The
// column must be in view sideways.
inline wxPoint ZQListHeaderPoint(CZQCtlBaseList& list, int column) {
  wxWindow* header = nullptr;
  for (wxWindow* child : list.GetChildren())
    if (child != list.GetTargetWindow() && child->IsShown() && child->GetPosition().y == 0) header = child;
  if (!header) return wxDefaultPosition;
  const wxRect cell = list.GetCellRect(0, column);
  const wxRect bar = header->GetScreenRect();
  return wxPoint(list.ClientToScreen(wxPoint(cell.x + cell.width / 2, 0)).x, bar.y + bar.height / 2);
}
