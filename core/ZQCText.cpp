#include "core/ZQCText.h"

#include <cstdio>

std::string ZQEscapeCString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char previous = '\0';
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '?' && previous == '?') {
      out += "\\?";  // two question marks in a row may begin a trigraph
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char octal[8];
      std::snprintf(octal, sizeof octal, "\\%03o", u);  // octal: never runs into the next character
      out += octal;
    } else {
      out += c;
    }
    previous = c;
  }
  return out;
}
