// The prompt service in windows: message boxes with the program's title as
// caption, the icon and default button of the style.
#pragma once

#include "core/ZQAppServices.h"

class wxString;

// The least width of a message box with this title: the title in the bold
// caption font, with room for the title bar's buttons.
int ZQMessageBoxTitleWidth(const wxString& title);

// The toolkit's icon flag for a message box of the style: the icon the style
// names, else the icon of its kind (question or warning). Never none: every
// box shows the icon of its kind.
long ZQMessageBoxIcon(unsigned style);

class CZQWxPrompt : public IZQPrompt {
public:
  int MessageBox(const std::string& text, unsigned style, int stringId) override;
  // The same box under `caption` in place of the program's title.
  int Ask(const std::string& text, unsigned style, int stringId, const std::string& caption);
};
