// Texts written between double quotes into C source: a quote, a backslash,
// a question mark and control characters are escaped so that the string
// literal holds the text as it stands. A question mark is written "\?": two
// of them in a row would otherwise start a trigraph ("??/" a backslash,
// "??=" a '#') for a compiler that reads them. Every text of the C file goes
// through this one helper.
#pragma once

#include <string>
#include <string_view>

std::string ZQEscapeCString(std::string_view text);
