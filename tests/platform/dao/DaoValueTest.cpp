/*
 * Checks the value types of the data layer: dates as day counts and text, GUIDs in their accepted
 * spellings, and variants with their comparison and conversions. Dates and GUIDs are taken through
 * text and back.
 */
#include <gtest/gtest.h>

#include "platform/dao/DaoVariant.h"

namespace {

TEST(DaoDateTime, DaysAndText) {
  struct Case { int y, mo, d, h, mi, s; double days; const char* text; };
  // Days count from 1899-12-30, and the fraction is the time of day even below zero: -1.25 is one
  // day back, then 06:00 on the 29th, not 18:00 on the 28th.
  const Case cases[] = {
      {1899, 12, 30, 0, 0, 0, 0.0, "1899-12-30 00:00:00"},
      {1900, 1, 1, 6, 0, 0, 2.25, "1900-01-01 06:00:00"},
      {1899, 12, 29, 6, 0, 0, -1.25, "1899-12-29 06:00:00"},
      {2024, 2, 29, 23, 59, 59, 45351.999988425923, "2024-02-29 23:59:59"},
  };
  for (const auto& c : cases) {
    CDaoDateTime d(c.y, c.mo, c.d, c.h, c.mi, c.s);
    ASSERT_TRUE(d.IsValid()) << c.text;
    // The tolerance of 1e-9 day is under 0.1 ms, far finer than the one-second resolution of the
    // text.
    EXPECT_NEAR(d.GetDays(), c.days, 1e-9) << c.text;
    EXPECT_EQ(d.Format(), c.text);
    CDaoDateTime back;
    EXPECT_TRUE(back.Parse(c.text));
    EXPECT_EQ(back, d);
    EXPECT_EQ(CDaoDateTime(c.days).GetMinute(), c.mi);
  }
  EXPECT_FALSE(CDaoDateTime(2023, 2, 29).IsValid());
  CDaoDateTime bad;
  EXPECT_FALSE(bad.Parse("yesterday"));
  EXPECT_EQ(bad.GetStatus(), CDaoDateTime::invalid);
  // The same object is used again, so a good parse must also clear the invalid status.
  EXPECT_TRUE(bad.Parse("2024-05-01T08:30"));
  EXPECT_EQ(bad.GetHour(), 8);
}

TEST(DaoGuid, Forms) {
  const char* const forms[] = {"{guid {01234567-89AB-CDEF-0123-456789ABCDEF}}",
                               "{01234567-89ab-cdef-0123-456789abcdef}", "0123456789abcdef0123456789ABCDEF"};
  for (const char* text : forms) {
    CDaoGuid g;
    ASSERT_TRUE(g.Parse(text)) << text;
    // The first three groups are stored low byte first, so 01234567 begins with 0x67 and ends with
    // 0x01 at index 3. The last eight bytes keep their written order.
    EXPECT_EQ(g.bytes[0], 0x67);
    EXPECT_EQ(g.bytes[3], 0x01);
    EXPECT_EQ(g.bytes[8], 0x01);
    EXPECT_EQ(g.Format(), "{guid {01234567-89AB-CDEF-0123-456789ABCDEF}}");
  }
  for (const char* text : {"", "{guid {0123}}", "{guid {01234567-89AB-CDEF-0123-456789ABCDEF}} trailing",
                           "0123456789abcdef0123456789abcdeg"}) {
    CDaoGuid g;
    EXPECT_FALSE(g.Parse(text)) << text;
    EXPECT_TRUE(g.IsNull());
  }
}

TEST(DaoVariant, EqualityNeedsTypeAndValue) {
  EXPECT_EQ(CDaoVariant(), CDaoVariant());
  EXPECT_EQ(CDaoVariant(static_cast<int16_t>(3)), CDaoVariant(static_cast<int16_t>(3)));
  // Equal numbers of different integer widths are still unequal variants.
  EXPECT_NE(CDaoVariant(static_cast<int16_t>(3)), CDaoVariant(3));
  EXPECT_NE(CDaoVariant("3"), CDaoVariant(3));
  EXPECT_EQ(CDaoVariant("12").AsInt(), 12);
  EXPECT_EQ(CDaoVariant(true).AsText(), "1");
  EXPECT_TRUE(CDaoVariant(CDaoDateTime()).IsNull());
}

}  // namespace
