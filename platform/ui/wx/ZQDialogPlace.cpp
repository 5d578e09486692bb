#include "platform/ui/wx/ZQDialogPlace.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/toplevel.h>

void ZQCentreOnOwner(wxTopLevelWindow* dlg) {
  if (!dlg) return;
  wxWindow* parent = dlg->GetParent();
  wxWindow* owner = parent ? wxGetTopLevelParent(parent) : nullptr;
  if (!owner || !owner->IsShown()) {
    dlg->CentreOnScreen();
    return;
  }
  const wxRect over = owner->GetScreenRect();
  const wxSize size = dlg->GetSize();
  const int found = wxDisplay::GetFromWindow(owner);
  const wxRect screen = wxDisplay(found == wxNOT_FOUND ? 0u : static_cast<unsigned>(found)).GetClientArea();
  int x = over.x + (over.width - size.x) / 2;
  int y = over.y + (over.height - size.y) / 2;
  // Its title bar on the screen even where the window is larger.
  x = std::max(screen.x, std::min(x, screen.GetRight() + 1 - size.x));
  y = std::max(screen.y, std::min(y, screen.GetBottom() + 1 - size.y));
  dlg->Move(x, y);
}
