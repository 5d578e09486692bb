// The help viewer of the program: the toolkit's HTML help controller, whose
// window lays out its panes before it first comes on screen (the lists of
// its hidden pages would otherwise be shown at their bare first size, too
// small for their scroll bars).
#pragma once

#include <wx/html/helpctrl.h>

class CZQHelpController : public wxHtmlHelpController {
public:
  CZQHelpController(int style, wxWindow* parent) : wxHtmlHelpController(style, parent) {}

protected:
  wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override;
};
