#pragma once
// Names of the cases of parameterised tests: readable, short and the same in
// every build (CTest lists each case under the name given here).

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

// The text with every run of characters a test name cannot hold turned into
// one '_', without '_' at either end: "empty ACK, Long" -> "empty_ACK_Long".
inline std::string ZQTestName(std::string_view text) {
  std::string name;
  bool gap = false;
  for (char ch : text) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      if (gap && !name.empty()) name += '_';
      name += ch;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name;
}

// A number as eight hexadecimal digits, as firmware versions are written.
inline std::string ZQTestHex8(unsigned long value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08lX", value);
  return text;
}
