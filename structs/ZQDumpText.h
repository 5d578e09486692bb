// Numbers of the C-source text written digit by digit: the large tables
// (device information, correlation cells) write thousands of them, and
// printf-style formatting of each was most of the time the text took.
// Each gives exactly what the printf conversion named with it gives.
#pragma once

#include <cstdint>
#include <string>

// "%0*X": upper-case hexadecimal, at least `digits` digits, zeros before.
inline void ZQAppendHex(std::string& out, uint32_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  char text[8];
  int n = 0;
  do {
    text[n++] = kDigits[value & 15];
    value >>= 4;
  } while (value);
  for (int i = n; i < digits; ++i) out += '0';
  while (n) out += text[--n];
}

// "%*d": decimal, right-aligned in at least `width` characters.
inline void ZQAppendInt(std::string& out, long long value, int width = 0) {
  char text[24];
  int n = 0;
  unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
  do {
    text[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude);
  if (value < 0) text[n++] = '-';
  for (int i = n; i < width; ++i) out += ' ';
  while (n) out += text[--n];
}
