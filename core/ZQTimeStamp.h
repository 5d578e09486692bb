// The panel's representation of a moment: signed seconds since 1981-01-01
// 00:00 local standard time, plus 3600 while daylight saving time is in
// effect (so, local wall-clock seconds since that instant). -1 means invalid
// or unset. Valid from 1981-01-01 00:00 to 2037-12-31 00:00 local time.
// The machine's time-zone rules (TZ, mktime, localtime_r) decide standard
// and daylight saving time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

class CZQTimeStamp {
public:
  static constexpr int32_t kInvalid = -1;
  static constexpr const char* kDefaultFormat = "%b %d, %Y  %I:%M %p";

  CZQTimeStamp() = default;
  explicit CZQTimeStamp(int32_t value) : m_stamp(value) {}
  virtual ~CZQTimeStamp() = default;

  // Stores a value as the panel sent it; always true.
  bool SetValue(int32_t value) {
    m_stamp = value;
    return true;
  }
  int32_t GetValue() const { return m_stamp; }
  bool IsValid() const { return m_stamp != kInvalid; }

  // The current moment; true while the clock lies within the valid range.
  bool SetNow();
  // Stores a moment (a 32-bit time value widens to this form); true when the
  // stamp is valid, else the stamp becomes -1.
  bool SetTime(std::time_t t);
  // Stores the moment of the calendar values (month 1-12) read as local time
  // with the daylight-saving flag (1 on, 0 off, -1 by the calendar).
  bool SetTime(int year, int month, int day, int hour, int minute, int second, int dst = -1);

  // The moment of the stamp. An invalid stamp is an internal error (an
  // assertion); the epoch less one second is returned then. A stamp past
  // the range gives 2037-12-31 00:00.
  std::time_t GetTime() const;

  // The local time of GetTime through strftime (at most 128 characters),
  // with `format` or, when null, kDefaultFormat. Empty for an invalid stamp
  // or when strftime fails. A failed local-time conversion throws CZQError.
  std::string Format(const char* format = nullptr) const;

  // The value as the panel link carries it (big-endian) and as archive
  // index records carry it (little-endian).
  void ToBigEndian(uint8_t out[4]) const;
  static CZQTimeStamp FromBigEndian(const uint8_t in[4]);
  void ToLittleEndian(uint8_t out[4]) const;
  static CZQTimeStamp FromLittleEndian(const uint8_t in[4]);

  // 1981-01-01 00:00:00 and 2037-12-31 00:00:00 as local standard time,
  // computed with the current time-zone rules at each call.
  static std::time_t Epoch();
  static std::time_t Limit();

  bool operator==(const CZQTimeStamp& other) const { return m_stamp == other.m_stamp; }
  bool operator!=(const CZQTimeStamp& other) const { return m_stamp != other.m_stamp; }

private:
  int32_t m_stamp = kInvalid;
};
