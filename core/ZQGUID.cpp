/*
 * Makes, parses and prints 16-byte identifiers whose bytes are held in the Windows order. A text
 * passes through ReadDigits into text order, most significant byte first, is gathered into the
 * four fields of ZQGUID, and the constructor from ZQGUID spreads those fields into m_bytes. Format
 * and FormatHex go the opposite way through GetGUID, while FormatCInit prints m_bytes directly.
 * What Format and FormatHex write can be read back by TryParse with the matching form.
 */
#include "core/ZQGUID.h"

#include <cstdio>
#include <uuid/uuid.h>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"

namespace {

// Gives 0 to 15 for a digit of either case ('b' gives 11) and -1 for other characters, so a caller
// has to test the sign before using the result as a nibble.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Reads the hexadecimal digits of the GUID in text order (Data1 first, most
// significant digit first) into 16 bytes of text order; `pattern` holds 'x'
// for a digit and any other character for itself.
bool ReadDigits(std::string_view text, std::string_view pattern, uint8_t (&textOrder)[16]) {
  // Equal lengths let one index walk both texts below without a bounds check, and they refuse a
  // text with something left over.
  if (text.size() != pattern.size()) return false;
  int nibble = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != 'x') {
      if (text[i] != pattern[i]) return false;
      continue;
    }
    const int d = HexDigit(text[i]);
    // The count is tested before the write, so a pattern with more than 32 places could not run
    // past the 16 bytes.
    if (d < 0 || nibble >= 32) return false;
    uint8_t& b = textOrder[nibble / 2];
    // The first nibble overwrites the byte and the second is added to it: "4F" gives 0x40, then
    // 0x4F.
    b = static_cast<uint8_t>((nibble % 2) ? (b | d) : (d << 4));
    ++nibble;
  }
  return nibble == 32;
}

constexpr std::string_view kDatabasePattern = "{guid {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}}";
constexpr std::string_view kPlainPattern = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx";

}  // namespace

CZQGUID::CZQGUID() {
  uuid_t u;
  uuid_generate(u);
  if (uuid_is_null(u)) {
    ZQVERIFY_FAILED();
    return;
  }
  // libuuid gives the fields most significant byte first; the Windows layout
  // keeps Data1, Data2 and Data3 least significant byte first, so that the
  // text forms of both agree.
  const uint8_t order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  for (int i = 0; i < 16; ++i) m_bytes[i] = u[order[i]];
}

CZQGUID::CZQGUID(const ZQGUID& guid) {
  // Shifting makes the stored order independent of the machine's own: Data1 0x01020304 becomes 04
  // 03 02 01. Data4 is already a row of bytes and keeps its order.
  for (int i = 0; i < 4; ++i) m_bytes[i] = static_cast<uint8_t>(guid.Data1 >> (8 * i));
  for (int i = 0; i < 2; ++i) m_bytes[4 + i] = static_cast<uint8_t>(guid.Data2 >> (8 * i));
  for (int i = 0; i < 2; ++i) m_bytes[6 + i] = static_cast<uint8_t>(guid.Data3 >> (8 * i));
  for (int i = 0; i < 8; ++i) m_bytes[8 + i] = guid.Data4[i];
}

CZQGUID::CZQGUID(std::string_view text, bool databaseForm) {
  if (!TryParse(text, databaseForm, *this)) {
    m_bytes.fill(0);
    theApp.Trace("CZQGUID: invalid GUID text \"%.*s\"\n", static_cast<int>(text.size()), text.data());
    ZQVERIFY_FAILED();
  }
}

bool CZQGUID::TryParse(std::string_view text, bool databaseForm, CZQGUID& out) {
  uint8_t t[16] = {};
  if (!ReadDigits(TrimBlanks(text), databaseForm ? kDatabasePattern : kPlainPattern, t)) return false;
  ZQGUID g;
  g.Data1 = (uint32_t{t[0]} << 24) | (uint32_t{t[1]} << 16) | (uint32_t{t[2]} << 8) | t[3];
  g.Data2 = static_cast<uint16_t>((t[4] << 8) | t[5]);
  g.Data3 = static_cast<uint16_t>((t[6] << 8) | t[7]);
  for (int i = 0; i < 8; ++i) g.Data4[i] = t[8 + i];
  // `out` is written only here, so a refused text leaves the caller's GUID as it was.
  out = CZQGUID(g);
  return true;
}

CZQGUID CZQGUID::Null() { return CZQGUID(NullTag{}); }

CZQGUID CZQGUID::FromBytes(const uint8_t* bytes) {
  // The tag picks the constructor that keeps the zero bytes; the default one would ask the
  // generator for a new GUID first. `bytes` has to point to 16 readable bytes.
  CZQGUID g{NullTag{}};
  for (size_t i = 0; i < kSize; ++i) g.m_bytes[i] = bytes[i];
  return g;
}

bool CZQGUID::IsNull() const {
  for (uint8_t b : m_bytes)
    if (b) return false;
  return true;
}

ZQGUID CZQGUID::GetGUID() const {
  ZQGUID g;
  g.Data1 = uint32_t{m_bytes[0]} | (uint32_t{m_bytes[1]} << 8) | (uint32_t{m_bytes[2]} << 16) |
            (uint32_t{m_bytes[3]} << 24);
  g.Data2 = static_cast<uint16_t>(m_bytes[4] | (m_bytes[5] << 8));
  g.Data3 = static_cast<uint16_t>(m_bytes[6] | (m_bytes[7] << 8));
  for (int i = 0; i < 8; ++i) g.Data4[i] = m_bytes[8 + i];
  return g;
}

std::string CZQGUID::Format() const {
  const ZQGUID g = GetGUID();
  const uint8_t* d = g.Data4;
  return ZQFormat("{guid {%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}}", g.Data1, g.Data2, g.Data3,
                  d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}

std::string CZQGUID::FormatHex() const {
  const ZQGUID g = GetGUID();
  const uint8_t* d = g.Data4;
  return ZQFormat("%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x", g.Data1, g.Data2, g.Data3, d[0], d[1],
                  d[2], d[3], d[4], d[5], d[6], d[7]);
}

std::string CZQGUID::FormatCInit() const {
  const uint8_t* b = m_bytes.data();
  return ZQFormat(
      "\t{0x%02X,0x%02X,0x%02X,0x%02X,\n\t 0x%02X,0x%02X,\n\t 0x%02X,0x%02X,\n\t "
      "0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X}",
      b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
}
