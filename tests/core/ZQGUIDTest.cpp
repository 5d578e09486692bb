/*
 * Holds the GUID class to one value seen in several ways: the database text, the plain hex text,
 * the 16 bytes in memory and the ZQGUID fields. Tests convert between them and compare the
 * results, mostly from one fixed text. The application's assert count is watched as well, because
 * TryParse must refuse a bad text quietly while the constructor reports it.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/ZQConfigApp.h"
#include "core/ZQGUID.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// Upper case, as Format writes it. The bytes within either half all differ, so two swapped there
// would show.
const char* const kDatabaseText = "{guid {01234567-89AB-CDEF-0123-456789ABCDEF}}";

TEST(ZQGUID, DatabaseAndPlainFormsAgree) {
  // The count runs on from test to test, so only its change from here on matters.
  const int asserts = theApp.GetAssertCount();
  const CZQGUID db(kDatabaseText, true);
  const CZQGUID plain("0123456789abcdef0123456789abcdef", false);
  EXPECT_EQ(db, plain);
  EXPECT_FALSE(db != plain);
  EXPECT_EQ(db.Format(), kDatabaseText);
  EXPECT_EQ(plain.Format(), kDatabaseText);
  // The form a GUID was read from is not remembered: both objects give the same texts.
  EXPECT_EQ(db.FormatHex(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(theApp.GetAssertCount(), asserts);
}

TEST(ZQGUID, WindowsByteLayout) {
  const CZQGUID g(kDatabaseText, true);
  // The first three fields lie low byte first, so 01234567 becomes 67 45 23 01 and 89AB becomes AB
  // 89. The last eight bytes keep the order of the text.
  const uint8_t expected[16] = {0x67, 0x45, 0x23, 0x01, 0xAB, 0x89, 0xEF, 0xCD,
                                0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(g.GetBytes()[i], expected[i]) << "byte " << i;
  EXPECT_EQ(CZQGUID::FromBytes(expected), g);

  const ZQGUID v = g.GetGUID();
  EXPECT_EQ(v.Data1, 0x01234567u);
  EXPECT_EQ(v.Data2, 0x89ABu);
  EXPECT_EQ(v.Data3, 0xCDEFu);
  EXPECT_EQ(v.Data4[0], 0x01);
  EXPECT_EQ(v.Data4[7], 0xEF);
  EXPECT_EQ(CZQGUID(v), g);
}

TEST(ZQGUID, CInitialiserInMemoryOrder) {
  const CZQGUID g(kDatabaseText, true);
  EXPECT_EQ(g.FormatCInit(),
            "\t{0x67,0x45,0x23,0x01,\n\t 0xAB,0x89,\n\t 0xEF,0xCD,\n\t "
            "0x01,0x23,0x45,0x67,0x89,0xAB,0xCD,0xEF}");
}

TEST(ZQGUID, TolerantParse) {
  struct Case {
    const char* text;
    bool databaseForm;
  };
  // Blanks and a line feed around the text are accepted, and so are digits of either case.
  const Case accepted[] = {
      {"{guid {01234567-89ab-cdef-0123-456789abcdef}}", true},
      {"  {guid {01234567-89AB-CDEF-0123-456789ABCDEF}}\n", true},
      {"0123456789ABCDEF0123456789ABCDEF", false},
  };
  for (const auto& c : accepted) {
    CZQGUID g = CZQGUID::Null();
    EXPECT_TRUE(CZQGUID::TryParse(c.text, c.databaseForm, g)) << c.text;
    EXPECT_EQ(g.Format(), kDatabaseText) << c.text;
  }
}

TEST(ZQGUID, RefusedTextsMakeNoGUID) {
  struct Case {
    const char* text;
    bool databaseForm;
  };
  const Case refused[] = {
      {"{00000000-0000-0000-0000-000000000000}", true},       // stored without "{guid {"
      {"01234567-89AB-CDEF-0123-456789ABCDEF", true},         // bare
      {"{guid {0123456G-89AB-CDEF-0123-456789ABCDEF}}", true},  // not a digit
      {"{guid {01234567-89AB-CDEF-0123-456789ABCDE}}", true},   // a digit short
      {"{guid {01234567-89AB-CDEF-0123-456789ABCDEF}", true},   // a brace short
      {"{guid {01234567-89AB-CDEF-0123-456789ABCDEF}}x", true}, // text left over
      {"{guid {+1234567-89AB-CDEF-0123-456789ABCDEF}}", true},  // a sign
      {"", true},
      {"0123456789abcdef0123456789abcde", false},               // 31 digits
      {"0123456789abcdef0123456789abcdef0", false},             // 33 digits
      {"01234567-89ab-cdef-0123-456789abcdef", false},          // dashes
      {kDatabaseText, false},
  };
  const int asserts = theApp.GetAssertCount();
  for (const auto& c : refused) {
    CZQGUID g(kDatabaseText, true);
    EXPECT_FALSE(CZQGUID::TryParse(c.text, c.databaseForm, g)) << c.text;
    EXPECT_EQ(g.Format(), kDatabaseText) << "TryParse changed its target for " << c.text;
  }
  EXPECT_EQ(theApp.GetAssertCount(), asserts);

  // The constructor reports the refusal as an internal error and stays null.
  CZQExpectAsserts traps;
  const CZQGUID g("{00000000-0000-0000-0000-000000000000}", true);
  EXPECT_TRUE(g.IsNull());
  EXPECT_EQ(traps.Count(), 1);
  EXPECT_TRUE(ZQTestPrompt().WasShown(187));
}

TEST(ZQGUID, NewGUIDsAreRandomVersion4InWindowsLayout) {
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    const CZQGUID g;
    EXPECT_FALSE(g.IsNull());
    const ZQGUID v = g.GetGUID();
    // libuuid's version and variant bits land where Windows keeps them.
    EXPECT_EQ(v.Data3 >> 12, 4);
    // The mask keeps the top two bits, which must be 10: a byte of 9C gives 80. With the bytes of
    // Data3 swapped, the version digit would not be in its top four bits.
    EXPECT_EQ(v.Data4[0] & 0xC0, 0x80);
    EXPECT_EQ(CZQGUID(g.Format(), true), g);
    EXPECT_EQ(CZQGUID(g.FormatHex(), false), g);
    seen.insert(g.Format());
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(ZQGUID, NullGUID) {
  const CZQGUID n = CZQGUID::Null();
  EXPECT_TRUE(n.IsNull());
  EXPECT_EQ(n.Format(), "{guid {00000000-0000-0000-0000-000000000000}}");
  // Zeros are a valid value in the full database form; the zeros refused above lack the "{guid {"
  // around them.
  EXPECT_EQ(CZQGUID(n.Format(), true), n);
  EXPECT_NE(CZQGUID(kDatabaseText, true), n);
}

}  // namespace
