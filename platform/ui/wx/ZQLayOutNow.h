// Lays a window out at once. The toolkit places the children of a window
// that changed (a notebook's new tabs) in its next frame; a paint forced
// before then (the status line's text put back as a menu closes) draws them
// unplaced, and the toolkit warns of a negative size.
#pragma once

class wxWindow;

// Lays out the top-level window of `window` now.
void ZQLayOutNow(wxWindow* window);
