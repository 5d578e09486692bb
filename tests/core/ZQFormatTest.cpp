#include <gtest/gtest.h>

#include <string>

#include "core/ZQStrings.h"

namespace {

// Texts of every length around the size formatted on the stack come out
// whole, like short ones.
TEST(ZQFormat, TextsOfEveryLengthComeOutWhole) {
  for (size_t length : {0u, 1u, 254u, 255u, 256u, 257u, 1000u}) {
    const std::string pad(length, 'x');
    EXPECT_EQ(ZQFormat("%s", pad.c_str()), pad) << length;
    EXPECT_EQ(ZQFormat("%s|%d", pad.c_str(), 42), pad + "|42") << length;
  }
  EXPECT_EQ(ZQFormat("{ 0x%04X, %2d,  %2d, %d, 0x%04X }", 0xBEEFu, -3, 7, 1, 0x12u), "{ 0xBEEF, -3,   7, 1, 0x0012 }");
}

}  // namespace
