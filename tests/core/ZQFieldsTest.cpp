/*
 * Checks how separated lists are split into fields, how a name and its code are read from an entry
 * or looked up, and how a text is quoted for CSV. The list functions are tried on plain texts
 * first, then on lists held in the string table. A lookup that finds nothing returns an empty text
 * and leaves the caller's number alone, so the tests fill that number beforehand with a value that
 * no case yields.
 */
#include <gtest/gtest.h>

#include "core/ZQFields.h"

namespace {

// Fields count from 0. A missing field and an empty one look alike to the caller: field 3 of
// "a|b|c" and field 1 of "a||c" both give "".
TEST(ZQFields, GetField) {
  struct Case {
    const char* text;
    int n;
    char sep;
    const char* field;
  };
  const Case cases[] = {
      {"a|b|c", 0, '|', "a"}, {"a|b|c", 1, '|', "b"},  {"a|b|c", 2, '|', "c"},
      {"a|b|c", 3, '|', ""},  {"abc", 0, '|', "abc"},  {"abc", 1, '|', ""},
      {"a||c", 1, '|', ""},   {"a||c", 2, '|', "c"},   {"", 0, '|', ""},
      {"a|b|", 2, '|', ""},   {"a|b", -1, '|', ""},    {"1,2,3", 1, ',', "2"},
      {"a b|c", 0, ' ', "a"}, {"a b|c", 1, ' ', "b|c"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZQGetField(c.text, c.n, c.sep), c.field) << c.text << " field " << c.n;
}

TEST(ZQFields, ParseNameCode) {
  struct Case {
    const char* list;
    int n;
    const char* name;
    int code;  // 77 = left unchanged
  };
  // Blanks around the code and text after its digits are ignored, so ", 14 " gives 14 and "12abc"
  // gives 12, while blanks in the name stay.
  const Case cases[] = {
      {"Signal,13|Relay,15|Strobe, 14 ", 2, "Strobe", 14},
      {"Signal,13|Relay,15", 0, "Signal", 13},
      {"Signal,13|Relay,15", 2, "", 77},
      {"Plain|Other", 1, "Other", 77},         // no code
      {"Name,|x", 0, "Name", 77},              // empty code
      {",5|x", 0, ",5", 77},                   // empty name: the whole entry
      {"Neg,-3", 0, "Neg", -3},
      {"Two words , 7", 0, "Two words ", 7},  // the name as written
      {"A,12abc", 0, "A", 12},
  };
  for (const auto& c : cases) {
    int code = 77;
    EXPECT_EQ(ZQParseNameCode(c.list, c.n, code), c.name) << c.list << " entry " << c.n;
    EXPECT_EQ(code, c.code) << c.list << " entry " << c.n;
  }
}

TEST(ZQFields, FindNameForCode) {
  struct Case {
    const char* list;
    int code;
    const char* name;
    int index;  // 9 = left unchanged
  };
  const Case cases[] = {
      {"Signal,13|Relay,15|Strobe,14", 15, "Relay", 1},
      {"Signal,13|Relay,15|Strobe,14", 14, "Strobe", 2},
      {"Signal,13|Relay,15|Strobe,14", 99, "", 9},
      {"A,1||B,2", 2, "", 9},            // the walk ends at the first empty entry
      {"A|B,0", 0, "B", 1},              // an entry without a code never matches
      {",3|C,3", 3, "C", 1},             // nor does one without a name
      {"A,4|B,4", 4, "A", 0},            // the first match wins
      {"", 0, "", 9},
  };
  for (const auto& c : cases) {
    int index = 9;
    EXPECT_EQ(ZQFindNameForCode(c.list, c.code, index), c.name) << c.list << " code " << c.code;
    EXPECT_EQ(index, c.index) << c.list << " code " << c.code;
  }
  // The fifth argument replaces the bar between entries; the comma between name and code stays.
  int index = 9;
  EXPECT_EQ(ZQFindNameForCode("A,1;B,2", 2, index, ';'), "B");
  EXPECT_EQ(index, 1);
}

TEST(ZQFields, StringTableLists) {
  int index = 9;
  EXPECT_EQ(ZQLoadNameForCode(497, 15, index), "Relay");
  EXPECT_EQ(index, 1);
  // Set back to 9 because the lookup above left 1 here, which would hide whether the failed one
  // wrote to it.
  index = 9;
  EXPECT_EQ(ZQLoadNameForCode(497, 99, index), "");
  EXPECT_EQ(index, 9);
  EXPECT_EQ(ZQLoadField(500, 0), "English");
  EXPECT_EQ(ZQLoadField(500, 1), "French");
  EXPECT_EQ(ZQLoadField(500, 2), "");
}

TEST(ZQFields, QuoteCSV) {
  struct Case {
    const char* text;
    const char* quoted;
  };
  const Case cases[] = {
      {"a\"b", "\"a\"\"b\""}, {"", "\"\""}, {"plain", "\"plain\""},
      {"\"", "\"\"\"\""},    {"a,b", "\"a,b\""}, {"x\"\"y", "\"x\"\"\"\"y\""},
  };
  for (const auto& c : cases) EXPECT_EQ(ZQQuoteCSV(c.text), c.quoted) << c.text;
}

}  // namespace
