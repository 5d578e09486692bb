/*
 * Checks a 32-bit stamp that counts wall-clock seconds since 1981-01-01 00:00 in the local zone,
 * with -1 as the invalid value. Zone tests first require the zone's data file, then hold a
 * ScopedTZ, so the C library's conversions and the stamp work in the same zone. Expected values
 * come from WallSeconds, which ignores TZ, and results are turned back into calendar fields
 * through Local. Other tests cover the ends of the range, the text form and the byte orders.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "core/ZQConfigApp.h"
#include "core/ZQTimeStamp.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// Sets TZ for the lifetime of the object and restores it afterwards. Zone
// names need the tzdata package (scripts/setup.sh installs it).
class ScopedTZ {
public:
  explicit ScopedTZ(const char* zone) {
    // The value is copied at once, because the setenv below may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv("TZ")) m_old = old, m_had = true;
    setenv("TZ", zone, 1);
    // localtime_r is not required to look at TZ again, so tzset makes the new zone take effect
    // now.
    tzset();
  }
  ~ScopedTZ() {
    if (m_had) setenv("TZ", m_old.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

private:
  std::string m_old;
  // Tells a TZ that was unset from one set to an empty string; the destructor has to restore these
  // two states differently.
  bool m_had = false;
};

// The C library reports no error for an unknown zone name in TZ; without this check missing zone
// data would show up only as wrong hours.
void RequireZone(const char* zone) {
  ASSERT_TRUE(std::filesystem::exists(std::string("/usr/share/zoneinfo/") + zone))
      << "time-zone data missing: install tzdata (scripts/setup.sh)";
}

// Wall-clock seconds from 1981-01-01 00:00 to the given calendar moment.
int32_t WallSeconds(int y, int mo, int d, int h, int mi, int s) {
  // timegm reads both moments as UTC, where no hour is skipped or repeated, so the difference is
  // pure wall-clock time: 1981-01-02 00:00 gives 86400 in any zone. The result fits 32 bits up to
  // January 2049, enough for the 2038 values used below.
  std::tm a{}, b{};
  a.tm_year = y - 1900, a.tm_mon = mo - 1, a.tm_mday = d, a.tm_hour = h, a.tm_min = mi, a.tm_sec = s;
  b.tm_year = 81, b.tm_mon = 0, b.tm_mday = 1;
  return static_cast<int32_t>(timegm(&a) - timegm(&b));
}

// Uses the zone in force, so the caller must still hold its ScopedTZ.
std::tm Local(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

struct Case {
  const char* what;
  int y, mo, d, h, mi, s, dst;
  bool valid;
};

// Moments around the daylight-saving changes and the ends of the range; a
// valid stamp is the wall-clock time since 1981-01-01 00:00.
void CheckCases(const Case* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Case& c = cases[i];
    // Starting from a valid stamp shows that a refused SetTime replaces the old value with -1 and
    // does not leave 12345 standing.
    CZQTimeStamp ts(12345);
    EXPECT_EQ(ts.SetTime(c.y, c.mo, c.d, c.h, c.mi, c.s, c.dst), c.valid) << c.what;
    if (!c.valid) {
      EXPECT_EQ(ts.GetValue(), -1) << c.what;
      EXPECT_EQ(ts.Format(), "") << c.what;
      // GetTime on an invalid stamp raises an internal error, so the way back is checked for valid
      // cases only.
      continue;
    }
    EXPECT_EQ(ts.GetValue(), WallSeconds(c.y, c.mo, c.d, c.h, c.mi, c.s)) << c.what;
    // The way back must undo the zone offset that applied on that date, standard or daylight, to
    // reach the same fields.
    const std::tm back = Local(ts.GetTime());
    EXPECT_EQ(back.tm_year + 1900, c.y) << c.what;
    EXPECT_EQ(back.tm_mon + 1, c.mo) << c.what;
    EXPECT_EQ(back.tm_mday, c.d) << c.what;
    EXPECT_EQ(back.tm_hour, c.h) << c.what;
    EXPECT_EQ(back.tm_min, c.mi) << c.what;
    EXPECT_EQ(back.tm_sec, c.s) << c.what;
  }
}

// The cases stay clear of hours without a single meaning: 2:00 to 2:59 is skipped in spring, and
// 1:00 to 1:59 happens twice in autumn. That is why the October 1981 cases stop at 0:59 and go on
// at 2:00.
TEST(ZQTimeStamp, NewYorkDaylightSavingChanges) {
  RequireZone("America/New_York");
  ScopedTZ tz("America/New_York");
  const Case cases[] = {
      {"epoch", 1981, 1, 1, 0, 0, 0, -1, true},
      {"before the epoch", 1980, 12, 31, 23, 59, 59, -1, false},
      {"1980", 1980, 6, 1, 12, 0, 0, -1, false},
      {"July 1981 noon", 1981, 7, 15, 12, 0, 0, -1, true},
      {"last second of standard time 1981", 1981, 4, 26, 1, 59, 59, -1, true},
      {"first second of daylight time 1981", 1981, 4, 26, 3, 0, 0, -1, true},
      {"last minute of daylight time 1981", 1981, 10, 25, 0, 59, 0, -1, true},
      {"after the change back 1981", 1981, 10, 25, 2, 0, 0, -1, true},
      {"spring forward 2024, before", 2024, 3, 10, 1, 59, 59, -1, true},
      {"spring forward 2024, after", 2024, 3, 10, 3, 0, 0, -1, true},
      {"fall back 2024, after", 2024, 11, 3, 2, 0, 0, -1, true},
      {"the last valid moment", 2037, 12, 31, 0, 0, 0, 0, true},
      {"one second later", 2037, 12, 31, 0, 0, 1, 0, false},
      {"2038-01-01", 2038, 1, 1, 0, 0, 0, -1, false},
  };
  CheckCases(cases, std::size(cases));

  // An hour of wall-clock time passes in one second at the spring change.
  CZQTimeStamp a, b;
  a.SetTime(1981, 4, 26, 1, 59, 59, -1);
  b.SetTime(1981, 4, 26, 3, 0, 0, -1);
  EXPECT_EQ(b.GetValue() - a.GetValue(), 3601);
  EXPECT_EQ(b.GetTime() - a.GetTime(), 1);
}

// Berlin changes on other dates than New York, and its repeated autumn hour is 2:00 to 2:59, so
// the case after the change starts at 3:00.
TEST(ZQTimeStamp, BerlinDaylightSavingChanges) {
  RequireZone("Europe/Berlin");
  ScopedTZ tz("Europe/Berlin");
  const Case cases[] = {
      {"epoch", 1981, 1, 1, 0, 0, 0, -1, true},
      {"last second of standard time 1981", 1981, 3, 29, 1, 59, 59, -1, true},
      {"first second of summer time 1981", 1981, 3, 29, 3, 0, 0, -1, true},
      {"July 1981 noon", 1981, 7, 15, 12, 0, 0, -1, true},
      {"after the change back 1981", 1981, 9, 27, 3, 0, 0, -1, true},
      {"summer 2037", 2037, 7, 1, 12, 0, 0, -1, true},
      {"the last valid moment", 2037, 12, 31, 0, 0, 0, -1, true},
      {"2038-01-01", 2038, 1, 1, 0, 0, 0, -1, false},
  };
  CheckCases(cases, std::size(cases));
}

TEST(ZQTimeStamp, MomentForms) {
  RequireZone("America/New_York");
  ScopedTZ tz("America/New_York");
  CZQTimeStamp ts;
  EXPECT_TRUE(ts.SetTime(CZQTimeStamp::Epoch()));
  EXPECT_EQ(ts.GetValue(), 0);
  EXPECT_TRUE(ts.SetTime(CZQTimeStamp::Limit()));
  // The limit itself is still accepted; the range ends one second later.
  EXPECT_FALSE(ts.SetTime(CZQTimeStamp::Limit() + 1));
  EXPECT_EQ(ts.GetValue(), -1);
  // One second before the epoch would count as -1, the invalid value itself, so it has to be
  // refused.
  EXPECT_FALSE(ts.SetTime(CZQTimeStamp::Epoch() - 1));
  // A 32-bit time value: 1990-06-01 16:00 UTC is noon daylight time.
  EXPECT_TRUE(ts.SetTime(int32_t{644256000}));
  EXPECT_EQ(ts.GetValue(), WallSeconds(1990, 6, 1, 12, 0, 0));
  EXPECT_EQ(ts.GetTime(), 644256000);
}

TEST(ZQTimeStamp, StampPastTheRangeGivesTheLimit) {
  RequireZone("America/New_York");
  ScopedTZ tz("America/New_York");
  // The constructor takes any raw value, unlike SetTime, which refuses these moments; GetTime and
  // Format then hold them at the limit.
  for (int32_t raw : {INT32_MAX, WallSeconds(2037, 12, 31, 0, 0, 1), WallSeconds(2038, 6, 1, 0, 0, 0)}) {
    CZQTimeStamp ts(raw);
    EXPECT_EQ(ts.GetTime(), CZQTimeStamp::Limit()) << raw;
    EXPECT_EQ(ts.Format("%Y-%m-%d %H:%M:%S"), "2037-12-31 00:00:00") << raw;
  }
}

TEST(ZQTimeStamp, Format) {
  // The stamp is wall-clock time, so one value must give the same text in every zone.
  for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin"}) {
    RequireZone(zone);
    ScopedTZ tz(zone);
    EXPECT_EQ(CZQTimeStamp(0).Format(), "Jan 01, 1981  12:00 AM") << zone;
    EXPECT_EQ(CZQTimeStamp(0).Format(nullptr), "Jan 01, 1981  12:00 AM") << zone;
    EXPECT_EQ(CZQTimeStamp(-1).Format(), "") << zone;
    EXPECT_EQ(CZQTimeStamp(WallSeconds(1981, 7, 15, 13, 5, 0)).Format(), "Jul 15, 1981  01:05 PM") << zone;
    // 3661 is 3600 + 60 + 1: one hour, one minute, one second.
    EXPECT_EQ(CZQTimeStamp(3661).Format("%H:%M:%S"), "01:01:01") << zone;
    EXPECT_EQ(CZQTimeStamp(0).Format(""), "") << zone;
  }
}

TEST(ZQTimeStamp, InvalidStampAsksForTimeIsAnInternalError) {
  // Set up before the stamp, so the count of 1 also shows that neither construction nor IsValid
  // raises an error.
  CZQExpectAsserts traps;
  const CZQTimeStamp ts;
  EXPECT_FALSE(ts.IsValid());
  ts.GetTime();
  EXPECT_EQ(traps.Count(), 1);
}

TEST(ZQTimeStamp, SetNow) {
  // In UTC no hour repeats. In a zone with daylight saving, a run during the repeated autumn hour
  // could come back an hour off, since the stamp cannot tell the two passes apart.
  ScopedTZ tz("UTC");
  CZQTimeStamp ts;
  // The clock may tick during the test, so the result is held between two readings and not
  // compared with one.
  const std::time_t before = std::time(nullptr);
  EXPECT_TRUE(ts.SetNow());
  const std::time_t after = std::time(nullptr);
  EXPECT_GE(ts.GetTime(), before);
  EXPECT_LE(ts.GetTime(), after);
}

TEST(ZQTimeStamp, LinkAndArchiveByteOrder) {
  struct Case {
    int32_t value;
    uint8_t big[4];
  };
  const Case cases[] = {
      {0x01020304, {0x01, 0x02, 0x03, 0x04}},
      {-1, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0, {0, 0, 0, 0}},
      {INT32_MIN, {0x80, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    uint8_t big[4], little[4];
    CZQTimeStamp(c.value).ToBigEndian(big);
    CZQTimeStamp(c.value).ToLittleEndian(little);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(big[i], c.big[i]) << c.value;
      // The little-endian form is the big-endian one mirrored: for 0x01020304, little[0] is
      // big[3], 0x04.
      EXPECT_EQ(little[i], c.big[3 - i]) << c.value;
    }
    EXPECT_EQ(CZQTimeStamp::FromBigEndian(big).GetValue(), c.value);
    EXPECT_EQ(CZQTimeStamp::FromLittleEndian(little).GetValue(), c.value);
  }
}

}  // namespace
