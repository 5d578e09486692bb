/*
 * Keeps a moment as a 32-bit count of seconds from the start of 1981 in local time, with an hour
 * added during daylight saving so that the count follows the wall clock. SetTime builds the count,
 * and GetTime, which Format goes through, takes the hour off again. The byte-order functions carry
 * the raw count, the invalid mark included.
 */
#include "core/ZQTimeStamp.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"

namespace {

// A calendar moment read as local time with the given daylight-saving flag.
std::time_t LocalMoment(int year, int month, int day, int hour, int minute, int second, int dst) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = dst;
  // mktime carries fields that are out of range into the next ones, so 31 April becomes 1 May.
  return std::mktime(&tm);
}

// Whether daylight saving time is in effect in local time at t.
bool IsDst(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return false;
  return tm.tm_isdst > 0;
}

}  // namespace

std::time_t CZQTimeStamp::Epoch() { return LocalMoment(1981, 1, 1, 0, 0, 0, 0); }

// This is the first second of 31 December 2037, so the rest of that day is refused. The count
// there is 1798675200, which still fits a signed 32-bit number.
std::time_t CZQTimeStamp::Limit() { return LocalMoment(2037, 12, 31, 0, 0, 0, 0); }

bool CZQTimeStamp::SetTime(std::time_t t) {
  const std::time_t epoch = Epoch();
  if (t == static_cast<std::time_t>(-1) || t < epoch || t > Limit()) {
    m_stamp = kInvalid;
    return false;
  }
  // With a one-hour shift, noon on 1 July 1981 lies 181 days and 11 hours after the epoch; the
  // added hour makes the count 15681600, which is 181 days and 12 hours.
  m_stamp = static_cast<int32_t>(t - epoch + (IsDst(t) ? 3600 : 0));
  return true;
}

bool CZQTimeStamp::SetTime(int year, int month, int day, int hour, int minute, int second, int dst) {
  const std::time_t t = LocalMoment(year, month, day, hour, minute, second, dst);
  if (t == static_cast<std::time_t>(-1) || t > Limit()) {
    m_stamp = kInvalid;
    return false;
  }
  return SetTime(t);
}

bool CZQTimeStamp::SetNow() { return SetTime(std::time(nullptr)); }

std::time_t CZQTimeStamp::GetTime() const {
  const std::time_t epoch = Epoch();
  if (m_stamp == kInvalid) {
    ZQVERIFY_FAILED();
    return epoch - 1;
  }
  const std::time_t t = epoch + m_stamp;
  const std::time_t limit = Limit();
  if (t > limit) return limit;
  return IsDst(t) ? t - 3600 : t;
}

std::string CZQTimeStamp::Format(const char* format) const {
  if (m_stamp == kInvalid) return std::string();
  const std::time_t t = GetTime();
  std::tm tm{};
  if (!localtime_r(&t, &tm)) throw CZQError(ZQERR_GENERAL, "CZQTimeStamp::Format", "localtime");
  char buf[129];
  // strftime returns 0 when the text and its terminator do not fit the buffer, so a result longer
  // than 128 characters comes back empty.
  const size_t n = std::strftime(buf, sizeof buf, format ? format : kDefaultFormat, &tm);
  return std::string(buf, n);
}

void CZQTimeStamp::ToBigEndian(uint8_t out[4]) const {
  const uint32_t v = static_cast<uint32_t>(m_stamp);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

CZQTimeStamp CZQTimeStamp::FromBigEndian(const uint8_t in[4]) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = (v << 8) | in[i];
  return CZQTimeStamp(static_cast<int32_t>(v));
}

void CZQTimeStamp::ToLittleEndian(uint8_t out[4]) const {
  const uint32_t v = static_cast<uint32_t>(m_stamp);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

CZQTimeStamp CZQTimeStamp::FromLittleEndian(const uint8_t in[4]) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | in[i];
  return CZQTimeStamp(static_cast<int32_t>(v));
}
