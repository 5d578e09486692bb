// Values of the record-set layer: a date-time, a GUID and the variant that
// field access by name or index returns.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Field types, with the engine's numbers. A column's type comes from its
// declared SQL type (see platform/dao/README.md).
enum EDaoFieldType : int {
  dbBoolean = 1,
  dbByte = 2,
  dbInteger = 3,  // 16-bit
  dbLong = 4,     // 32-bit
  dbDouble = 7,
  dbDate = 8,
  dbText = 10,
  dbGUID = 15,
};

// A moment as days since 1899-12-30 (the fraction is the time of day), with a
// status: valid, invalid or null. Stored in the database as the text
// "YYYY-MM-DD HH:MM:SS".
class CDaoDateTime {
public:
  enum EStatus { valid = 0, invalid = 1, null = 2 };
  CDaoDateTime() = default;
  explicit CDaoDateTime(double days) : m_dt(days), m_status(valid) {}
  CDaoDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  double GetDays() const { return m_dt; }
  EStatus GetStatus() const { return m_status; }
  void SetStatus(EStatus status) { m_status = status; }
  bool IsValid() const { return m_status == valid; }

  // Calendar fields of a valid value (0 when it is not valid).
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;

  // "YYYY-MM-DD HH:MM:SS"; empty when not valid.
  std::string Format() const;
  // Reads "YYYY-MM-DD[ HH:MM[:SS]]" (a 'T' may stand for the blank); false and
  // an invalid value for anything else.
  bool Parse(const std::string& text);

  bool operator==(const CDaoDateTime& other) const;

private:
  void Split(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
  double m_dt = 0.0;
  EStatus m_status = null;
};

// The 16 bytes of a GUID in its Windows memory layout. Stored in the database
// as the text "{guid {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}}".
struct CDaoGuid {
  std::array<uint8_t, 16> bytes{};
  bool IsNull() const;
  std::string Format() const;
  // Reads the database form, the same without the "{guid " wrapper, the form
  // in braces, or 32 hexadecimal digits; false (and the null GUID) otherwise.
  bool Parse(const std::string& text);
  bool operator==(const CDaoGuid& other) const { return bytes == other.bytes; }
};

class CDaoVariant {
public:
  enum EType : uint8_t { Null, Bool, Byte, Short, Long, Double, Date, Text };

  CDaoVariant() = default;
  CDaoVariant(bool value) : m_type(Bool), m_int(value ? 1 : 0) {}
  CDaoVariant(uint8_t value) : m_type(Byte), m_int(value) {}
  CDaoVariant(int16_t value) : m_type(Short), m_int(value) {}
  CDaoVariant(int value) : m_type(Long), m_int(value) {}
  CDaoVariant(long value) : m_type(Long), m_int(value) {}
  CDaoVariant(long long value) : m_type(Long), m_int(value) {}
  CDaoVariant(double value) : m_type(Double), m_dbl(value) {}
  CDaoVariant(const CDaoDateTime& value);
  CDaoVariant(const char* value) : m_type(Text), m_str(value ? value : "") {}
  CDaoVariant(std::string value) : m_type(Text), m_str(std::move(value)) {}

  EType GetType() const { return m_type; }
  bool IsNull() const { return m_type == Null; }

  // Conversions; a null or a text that is no number gives 0 (false, empty).
  long long AsInt() const;
  bool AsBool() const { return AsInt() != 0; }
  double AsDouble() const;
  std::string AsText() const;
  CDaoDateTime AsDate() const;

  // Equal when type and value are equal (two nulls are equal).
  bool operator==(const CDaoVariant& other) const;
  bool operator!=(const CDaoVariant& other) const { return !(*this == other); }

private:
  EType m_type = Null;
  long long m_int = 0;
  double m_dbl = 0.0;
  std::string m_str;
};

// Values for the '?' parameters of a statement, in order.
using CDaoParams = std::vector<CDaoVariant>;
