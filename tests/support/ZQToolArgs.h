// Arguments of the small command-line tools of the tests.
#pragma once

#include <cstdint>
#include <cstdlib>

// A job or version number: a whole decimal number that fits 16 bits.
inline bool ZQParseToolKey(const char* text, int16_t& key) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!*text || *end || value < -32768 || value > 32767) return false;
  key = static_cast<int16_t>(value);
  return true;
}
