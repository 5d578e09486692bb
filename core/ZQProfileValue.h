// What the settings profile can keep of a text. A value is one line of the
// profile's file: a line break in a text would be stored as a blank, and the
// next reader would get another text (another folder, another file). Where
// the user gives such a text for the profile, it is refused.
#pragma once

#include <string_view>

inline bool ZQProfileKeepsText(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }
