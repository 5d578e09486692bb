// A 16-byte GUID in the Windows memory layout: Data1 as a 32-bit
// little-endian number, Data2 and Data3 as 16-bit little-endian numbers, then
// the 8 bytes of Data4. The null GUID (16 zero bytes) means "no GUID".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The GUID as a value with its four fields (the classic GUID structure).
struct ZQGUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
};

class CZQGUID {
public:
  static constexpr size_t kSize = 16;

  // A new GUID from the system's generator (libuuid). A null result is an
  // internal error (an assertion); the null GUID is kept then.
  CZQGUID();
  CZQGUID(const ZQGUID& guid);
  CZQGUID(const CZQGUID&) = default;
  CZQGUID& operator=(const CZQGUID&) = default;

  // Parses a text. Database form: "{guid {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}}";
  // plain form: the same 32 hexadecimal digits without dashes. Digits may be
  // upper or lower case; blanks around the text are ignored.
  // Refusal: a text that is not exactly of the given form (a database-form
  // text that does not begin with "{guid {", missing or malformed digits,
  // text left over) makes no GUID: the object is the null GUID and the
  // refusal is reported as an internal error through ZQASSERT. Code that
  // reads texts from outside (files, other databases) uses TryParse, which
  // refuses without the assertion.
  CZQGUID(std::string_view text, bool databaseForm);
  static bool TryParse(std::string_view text, bool databaseForm, CZQGUID& out);

  // The null GUID, and the GUID of 16 bytes in memory order.
  static CZQGUID Null();
  static CZQGUID FromBytes(const uint8_t* bytes);

  bool IsNull() const;
  ZQGUID GetGUID() const;
  // The 16 bytes in memory order (the bytes that archives and the panel hold).
  const std::array<uint8_t, kSize>& GetBytes() const { return m_bytes; }

  // "{guid {%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}}", upper case:
  // the form stored in the database's GUID columns.
  std::string Format() const;
  // 32 lower-case hexadecimal digits (Data1, Data2, Data3, Data4).
  std::string FormatHex() const;
  // The C initialiser of the 16 bytes in memory order, as the C-source dump
  // writes it.
  std::string FormatCInit() const;

  bool operator==(const CZQGUID& other) const { return m_bytes == other.m_bytes; }
  bool operator!=(const CZQGUID& other) const { return m_bytes != other.m_bytes; }

private:
  struct NullTag {};
  explicit CZQGUID(NullTag) {}

  std::array<uint8_t, kSize> m_bytes{};
};
