/*
 * Both functions compare the dialog with the top-level window of its parent, in screen
 * coordinates. Without a shown owner the first centres on the screen and the second answers false.
 */
#include "platform/ui/wx/ZQDialogPlace.h"

#include <algorithm>
#include <cstdlib>

#include <wx/display.h>
#include <wx/toplevel.h>

namespace {

wxWindow* OwnerOf(wxTopLevelWindow* dlg) {
  wxWindow* parent = dlg->GetParent();
  return parent ? wxGetTopLevelParent(parent) : nullptr;
}

}  // namespace

bool ZQStandsCentredOnOwner(wxTopLevelWindow* dlg) {
  wxWindow* owner = dlg ? OwnerOf(dlg) : nullptr;
  if (!owner || !owner->IsShown()) return false;
  const wxRect over = owner->GetScreenRect(), rect = dlg->GetScreenRect();
  // Halving drops a remainder: an owner 800 wide at 0 and a dialog 401 wide give x = 199 and
  // middles 400 and 399, hence the tolerance of one.
  return std::abs((rect.x + rect.width / 2) - (over.x + over.width / 2)) <= 1 &&
         std::abs((rect.y + rect.height / 2) - (over.y + over.height / 2)) <= 1;
}

void ZQCentreOnOwner(wxTopLevelWindow* dlg) {
  if (!dlg) return;
  wxWindow* owner = OwnerOf(dlg);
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
  // GetBottom() is the last row inside the area, so + 1 gives its end.
  y = std::max(screen.y, std::min(y, screen.GetBottom() + 1 - size.y));
  dlg->Move(x, y);
}
