#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "structs/ZQDumpText.h"

namespace {

std::string Printf(const char* format, long long value, int width) {
  char text[64];
  std::snprintf(text, sizeof text, format, width, value);
  return text;
}

// The numbers written digit by digit read as printf writes them, for the
// widths the dumps use and numbers wider than their width.
TEST(ZQDumpText, NumbersReadAsPrintfWritesThem) {
  for (long long v : {0LL, 1LL, 9LL, 10LL, 0xFFLL, 0x100LL, 0xABCDLL, 0xFFFFLL, 0x12345LL, 0xFFFFFFFFLL}) {
    for (int digits : {0, 2, 4, 8}) {
      std::string text = "0x";
      ZQAppendHex(text, static_cast<uint32_t>(v), digits);
      char expected[32];
      std::snprintf(expected, sizeof expected, "0x%0*X", digits, static_cast<unsigned>(v));
      EXPECT_EQ(expected, text) << v << " " << digits;
    }
  }
  for (long long v : {0LL, 1LL, -1LL, 9LL, -9LL, 10LL, -10LL, 99LL, 100LL, -32768LL, 32767LL, 65535LL,
                      static_cast<long long>(INT_MIN), LLONG_MIN, LLONG_MAX}) {
    for (int width : {0, 1, 2, 3}) {
      std::string text = "|";
      ZQAppendInt(text, v, width);
      EXPECT_EQ(Printf("|%*lld", v, width), text) << v << " " << width;
    }
  }
}

}  // namespace
