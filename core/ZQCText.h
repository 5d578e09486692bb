// Texts written between double quotes into C source: a quote, a backslash
// and control characters are escaped so that the string literal holds the
// text as it stands.
#pragma once

#include <string>
#include <string_view>

std::string ZQEscapeCString(std::string_view text);
