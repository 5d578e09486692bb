// The prompt service in windows: message boxes with the program's title as
// caption, the icon and default button of the style.
#pragma once

#include "core/ZQAppServices.h"

class CZQWxPrompt : public IZQPrompt {
public:
  int MessageBox(const std::string& text, unsigned style, int stringId) override;
};
