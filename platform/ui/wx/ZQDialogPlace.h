// Where a dialog opens.
#pragma once

class wxTopLevelWindow;

// Centres the dialog on the window it belongs to: the top-level window of its
// parent (a dialog whose parent is a pane of the main window stands over the
// middle of the main window, not of the pane), kept on the screen; on the
// screen when it belongs to no window on the screen. Called once the dialog
// has its size.
void ZQCentreOnOwner(wxTopLevelWindow* dlg);

// Whether the window stands where ZQCentreOnOwner put it: its middle on its
// owner's middle (a window that grows while it opens keeps that middle).
bool ZQStandsCentredOnOwner(wxTopLevelWindow* dlg);
