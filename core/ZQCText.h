// Texts written between double quotes into C source: a quote, a backslash,
// control characters and a question mark that follows another are escaped so
// that the string literal holds the text as it stands (trigraphs included).
#pragma once

#include <string>
#include <string_view>

std::string ZQEscapeCString(std::string_view text);
