/*
 * Checks the numbered text table through its presence test, its lookup by id and its placeholder
 * formatting. Nothing is set up first and the tests share no state, so they can run in any order.
 * Error codes reach their texts by adding 1000, which ties the code lists here to the ids of the
 * table.
 */
#include <gtest/gtest.h>

#include "core/ZQStrings.h"

namespace {

// A sample of entries from every range of the table, texts exactly as shown.
TEST(ZQStringTable, SampleEntries) {
  struct Case { int id; const char* text; };
  const Case cases[] = {
      {129, "%s for Loop Number %d on CPU %d"},
      {187, "Diagnostic error trap! \n\nPlease report the following information to\nTervala technical support:\n\n%s%s line %i"},
      {204, "The database is incompatible with this version of Config.\n\nConfig V%i.%i.%i built for DB V%i\nActual DB V%i"},
      {497, "Signal,13|Relay,15|Strobe,14"},
      {500, "English|French"},
      {1000, "Unknown error: %1 "},
      {1002, "Database error in %1\n\n%2"},
      {1214, "Attempt to reference past end of valid data in %1.\n Specified offset %2.  "},
      {1812, "Attempt to store duplicate version GUID (%1)"},
      {2031, "Invalid firmware file format. Please select another file."},
      {3170, "TLN-900 Series Password Razodozudezi"},
  };
  // The presence test is asked as well as the text, because an id without an entry loads as an
  // empty string and so gives no other sign.
  for (const auto& c : cases) {
    EXPECT_TRUE(ZQHasString(c.id)) << c.id;
    EXPECT_EQ(ZQLoadString(c.id), c.text) << c.id;
  }
}

// Every error code the program raises has its message entry.
TEST(ZQStringTable, ErrorCodesHaveMessages) {
  const int codes[] = {1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,
                       17,  18,  50,  51,  52,  53,  54,  55,  56,  100, 101, 102, 103, 104, 105, 106,
                       107, 108, 109, 110, 113, 116, 117, 118, 123, 124, 126, 200, 201, 202, 203, 205,
                       206, 207, 210, 211, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224,
                       225, 226, 227, 228, 230, 231, 233, 234, 235, 236, 238, 239, 240, 300, 301, 304,
                       306, 307, 309, 310, 312, 313, 314, 315, 316, 317, 318, 320, 321, 322, 323, 324,
                       325, 326, 327, 328, 329, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339, 340,
                       341, 342, 343, 344, 346, 347, 348, 349, 350, 351, 352, 353, 354, 355, 358, 359,
                       360, 361, 362, 486, 487, 488, 595, 596, 597, 812};
  // Code 205 is looked up as entry 1205; a failure prints the code without the added 1000.
  for (int code : codes) EXPECT_TRUE(ZQHasString(1000 + code)) << code;
  // The export's codes name what failed in words, not as an unknown error.
  for (int code = 4711; code <= 4716; ++code) EXPECT_TRUE(ZQHasString(1000 + code)) << code;
}

TEST(ZQStringTable, MissingEntryIsEmpty) {
  EXPECT_FALSE(ZQHasString(99999));
  EXPECT_EQ(ZQLoadString(99999), "");
  EXPECT_EQ(ZQLoadString(-1), "");
}

TEST(ZQStringTable, FormatMessageReplacesEveryPlaceholder) {
  // Both places of %1 are filled, while %3 has no third argument and stays in the text as written.
  EXPECT_EQ(ZQFormatMessage("%1-%2-%1 %3", "a", "b"), "a-b-a %3");
  // A percent sign without a digit after it is plain text, and the argument nobody asks for is
  // dropped.
  EXPECT_EQ(ZQFormatMessage("100%", "a"), "100%");
}

}  // namespace
