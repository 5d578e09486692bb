// The display-text patterns of [SYSTagTokens]: a token holds one text
// conversion ("%s", optionally with '-', a width and a precision, as in
// "%-20sEnabled") and otherwise plain text ("%%" for a percent sign). The
// database file can be edited, so a token is checked before it is used and
// filled in here, never handed to printf.
#pragma once

#include <string>

// The token with its conversion replaced by `text`; false (and `out`
// unchanged) when the token holds no conversion, more than one, or one
// that is not a text conversion.
bool ZQFormatTagToken(const std::string& token, const std::string& text, std::string& out);
