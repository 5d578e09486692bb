/*
 * Converts dates, GUIDs and variant values between their in-memory form and text or numbers. The
 * date constructor turns calendar fields into days since 1899-12-30, and Split undoes that for the
 * getters and Format. The variant reads the members its type tag selects and goes through the date
 * class for dates. Parsing that fails shows in a false result and an invalid status or zeroed
 * bytes, not in an exception.
 */
#include "platform/dao/DaoVariant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // Years are counted from March, so the leap day is the last day of a year: January 1970 becomes
  // month 10 of 1969.
  y -= m <= 2;
  // Rounds towards minus infinity, so yoe stays in 0..399 for negative years too: y = -1 gives era
  // -1 and yoe 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The correction terms take out the leap days, so the last day of an era, doe 146096, gives
  // 145999 / 365 = 399 and not year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

constexpr long long kOleEpochFromUnixDays = -25569;  // 1899-12-30

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- CDaoDateTime ----

CDaoDateTime::CDaoDateTime(int year, int month, int day, int hour, int minute, int second) {
  // Checked before the casts to unsigned, which would wrap a negative month. Days up to 31 pass
  // here; 30 February 2023 comes back from the round trip below as 2 March and is refused there.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 59) {
    m_status = invalid;
    return;
  }
  const long long days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  int cy, cm, cd;
  CivilFromDays(days, cy, cm, cd);
  if (cy != year || cm != month || cd != day) {  // 31 April and the like
    m_status = invalid;
    return;
  }
  const double whole = static_cast<double>(days - kOleEpochFromUnixDays);
  const double frac = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before the epoch the time of day is subtracted: 1899-12-29 06:00 is -1.25, not -0.75. Split
  // reads it back through fabs.
  m_dt = whole >= 0 ? whole + frac : whole - frac;
  m_status = valid;
}

void CDaoDateTime::Split(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  double whole = std::trunc(m_dt);
  double frac = std::fabs(m_dt - whole);
  // Rounded, not cut off, because a time without an exact binary fraction could come out a second
  // short.
  long long secs = std::llround(frac * 86400.0);
  long long days = static_cast<long long>(whole);
  if (secs >= 86400) {
    secs -= 86400;
    days += m_dt >= 0 ? 1 : -1;
  }
  CivilFromDays(days + kOleEpochFromUnixDays, year, month, day);
  hour = static_cast<int>(secs / 3600);
  minute = static_cast<int>(secs / 60 % 60);
  second = static_cast<int>(secs % 60);
}

// Each getter runs the whole of Split and picks one result; index is the position in Split's
// parameter order.
#define ZQ_DAO_FIELD(name, index)                        \
  int CDaoDateTime::name() const {                       \
    if (!IsValid()) return 0;                            \
    int v[6];                                            \
    Split(v[0], v[1], v[2], v[3], v[4], v[5]);           \
    return v[index];                                     \
  }
ZQ_DAO_FIELD(GetYear, 0)
ZQ_DAO_FIELD(GetMonth, 1)
ZQ_DAO_FIELD(GetDay, 2)
ZQ_DAO_FIELD(GetHour, 3)
ZQ_DAO_FIELD(GetMinute, 4)
ZQ_DAO_FIELD(GetSecond, 5)
#undef ZQ_DAO_FIELD

std::string CDaoDateTime::Format() const {
  if (!IsValid()) return std::string();
  int y, mo, d, h, mi, s;
  Split(y, mo, d, h, mi, s);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return text;
}

bool CDaoDateTime::Parse(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep = ' ';
  int n = std::sscanf(text.c_str(), "%d-%d-%d%c%d:%d:%d", &y, &mo, &d, &sep, &h, &mi, &s);
  // sscanf counts the separator: 3 is a date alone, 6 has hours and minutes, 7 has seconds as
  // well. "2024-05-06 07" gives 5 and is refused.
  if (n != 3 && n < 6) {
    *this = CDaoDateTime();
    m_status = invalid;
    return false;
  }
  if (n > 3 && sep != ' ' && sep != 'T') {
    *this = CDaoDateTime();
    m_status = invalid;
    return false;
  }
  *this = CDaoDateTime(y, mo, d, h, mi, s);
  return IsValid();
}

bool CDaoDateTime::operator==(const CDaoDateTime& other) const {
  if (m_status != other.m_status) return false;
  return m_status != valid || m_dt == other.m_dt;
}

// ---- CDaoGuid ----

bool CDaoGuid::IsNull() const {
  for (uint8_t b : bytes)
    if (b) return false;
  return true;
}

// The first three groups are printed with their bytes reversed: 78 56 34 12 in memory reads
// 12345678. Parse stores them back the same way.
std::string CDaoGuid::Format() const {
  const auto& b = bytes;
  char text[64];
  std::snprintf(text, sizeof text,
                "{guid {%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}}", b[3], b[2],
                b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

bool CDaoGuid::Parse(const std::string& text) {
  bytes.fill(0);
  // Accept only the known shapes: strip the wrapper, then the digits and
  // dashes must be all that is left.
  std::string body = text;
  if (body.rfind("{guid ", 0) == 0 || body.rfind("{GUID ", 0) == 0) body = body.substr(6);
  if (body.size() >= 2 && body.front() == '{') {
    const size_t close = body.find('}');
    if (close == std::string::npos) return false;
    const std::string rest = body.substr(close + 1);
    if (!(rest.empty() || rest == "}")) return false;
    body = body.substr(1, close - 1);
  }
  // Dashes may be left out, but where they appear they must stand at the places of the 8-4-4-4-12
  // form.
  std::string digits;
  for (size_t i = 0; i < body.size(); ++i) {
    const char c = body[i];
    if (HexValue(c) >= 0) {
      digits += c;
    } else if (c == '-' && (i == 8 || i == 13 || i == 18 || i == 23)) {
      continue;
    } else {
      return false;
    }
  }
  if (digits.size() != 32) return false;
  uint8_t v[16];
  for (int i = 0; i < 16; ++i) v[i] = static_cast<uint8_t>(HexValue(digits[2 * i]) * 16 + HexValue(digits[2 * i + 1]));
  // Data1, Data2 and Data3 are little-endian numbers in memory.
  const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 16; ++i) bytes[static_cast<size_t>(order[i])] = v[i];
  return true;
}

// ---- CDaoVariant ----

CDaoVariant::CDaoVariant(const CDaoDateTime& value) {
  if (value.GetStatus() == CDaoDateTime::null) return;
  m_type = Date;
  m_dbl = value.GetDays();
  // For a Date, m_int is this flag and not a number; AsDate and operator== read it.
  if (!value.IsValid()) m_int = 1;  // an invalid date stays invalid
}

// A Double rounds half away from zero, so 2.5 gives 3, while text stops at the first character
// that is no digit: "3.7" gives 3. AsBool rests on this, so 0.4 is false.
long long CDaoVariant::AsInt() const {
  switch (m_type) {
    case Null: return 0;
    case Double:
    case Date: return std::llround(m_dbl);
    case Text: return std::strtoll(m_str.c_str(), nullptr, 10);
    default: return m_int;
  }
}

double CDaoVariant::AsDouble() const {
  switch (m_type) {
    case Null: return 0.0;
    case Double:
    case Date: return m_dbl;
    case Text: return std::strtod(m_str.c_str(), nullptr);
    default: return static_cast<double>(m_int);
  }
}

std::string CDaoVariant::AsText() const {
  switch (m_type) {
    case Null: return std::string();
    case Text: return m_str;
    case Date: return AsDate().Format();
    case Double: {
      char text[40];
      // Fifteen digits hide binary noise: 0.1 + 0.2 prints as 0.3.
      std::snprintf(text, sizeof text, "%.15g", m_dbl);
      return text;
    }
    default: return std::to_string(m_int);
  }
}

CDaoDateTime CDaoVariant::AsDate() const {
  switch (m_type) {
    case Null: return CDaoDateTime();
    case Date: {
      CDaoDateTime d(m_dbl);
      if (m_int) d.SetStatus(CDaoDateTime::invalid);
      return d;
    }
    case Text: {
      CDaoDateTime d;
      // Text that does not parse comes back as invalid, not null.
      d.Parse(m_str);
      return d;
    }
    // A number is taken as days since 1899-12-30, so 2 is 1900-01-01.
    default: return CDaoDateTime(AsDouble());
  }
}

bool CDaoVariant::operator==(const CDaoVariant& other) const {
  if (m_type != other.m_type) return false;
  switch (m_type) {
    case Null: return true;
    case Double: return m_dbl == other.m_dbl;
    case Date: return m_dbl == other.m_dbl && m_int == other.m_int;
    case Text: return m_str == other.m_str;
    default: return m_int == other.m_int;
  }
}
