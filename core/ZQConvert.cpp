/*
 * Converts text between UTF-8 strings and zero-padded Windows-1252 character fields, going through
 * the Unicode code point in both directions. Towards the field, each UTF-8 sequence is decoded and
 * looked up as a byte, and one character without a byte refuses the whole text. The way back
 * cannot fail on a byte, since each of the 256 has a code point. Broken arguments are reported as
 * assertions, unsuitable text goes to the trace.
 */
#include "core/ZQConvert.h"

#include <cstring>

#include "core/ZQConfigApp.h"

namespace {

// Unicode code points of the bytes 0x80-0x9F; the unassigned bytes keep
// their own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte of a code point, or -1.
int ToByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  // The table is searched backwards: U+20AC stands at index 0 and gives byte 0x80.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFFFFFF for a
// malformed sequence (overlong forms, surrogates and values past U+10FFFF
// included).
constexpr char32_t kBad = 0xFFFFFFFF;
char32_t Decode(std::string_view s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra;
  char32_t cp;
  if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    return kBad;
  }
  for (int k = 0; k < extra; ++k) {
    // A byte that does not continue the sequence is left unconsumed, with i standing on it.
    if (i >= s.size()) return kBad;
    const auto d = static_cast<unsigned char>(s[i]);
    if ((d & 0xC0) != 0x80) return kBad;
    cp = (cp << 6) | (d & 0x3F);
    ++i;
  }
  // Smallest code point that needs each number of extra bytes; C0 80 decodes to 0, below 0x80, and
  // is refused as overlong.
  static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kBad;
  return cp;
}

// Three bytes are enough here, as the highest code point a Windows-1252 byte gives is U+2122;
// U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string_view UpToNul(std::string_view s) {
  const size_t nul = s.find('\0');
  return nul == std::string_view::npos ? s : s.substr(0, nul);
}

}  // namespace

// Sets out only on success; on failure bad, if given, receives the first character without a byte,
// or U+FFFD for malformed input.
bool ZQToCP1252(std::string_view utf8, std::string& out, char32_t* bad) {
  std::string result;
  result.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = Decode(utf8, i);
    const int b = cp == kBad ? -1 : ToByte(cp);
    if (b < 0) {
      if (bad) *bad = cp == kBad ? char32_t{0xFFFD} : cp;
      return false;
    }
    result += static_cast<char>(b);
  }
  out = std::move(result);
  return true;
}

std::string ZQFromCP1252(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (char ch : cp1252) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, (b >= 0x80 && b < 0xA0) ? char32_t{kHigh[b - 0x80]} : char32_t{b});
  }
  return out;
}

// Length in bytes without a terminator, or -1 when the text cannot be converted.
int ZQCP1252Length(std::string_view utf8) {
  std::string bytes;
  return ZQToCP1252(utf8, bytes) ? static_cast<int>(bytes.size()) : -1;
}

// Counts the bytes that do not continue a sequence, so the text is not checked for validity.
size_t ZQCharCount(std::string_view utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Cuts just before the lead byte of character count + 1, so no sequence is split; a shorter text
// comes back whole.
std::string ZQFirstChars(std::string_view utf8, size_t count) {
  size_t chars = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (chars == count) return std::string(utf8.substr(0, i));
    ++chars;
  }
  return std::string(utf8);
}

// The size includes the terminating zero: a field of 10 takes at most 9 bytes. Every failure
// returns before the target is touched.
int ZQConvertT2A(char* target, int size, std::string_view source) {
  if (!target || size < 1) {
    ZQVERIFY_FAILED();
    return -1;
  }
  std::string bytes;
  char32_t bad = 0;
  if (!ZQToCP1252(UpToNul(source), bytes, &bad)) {
    theApp.Trace("ZQConvertT2A error: character U+%04X has no Windows-1252 form\n",
                 static_cast<unsigned>(bad));
    return -1;
  }
  if (bytes.size() > static_cast<size_t>(size - 1)) {
    theApp.Trace("ZQConvertT2A error: string too long (>%i characters)\n", size - 1);
    return -1;
  }
  std::memcpy(target, bytes.data(), bytes.size());
  // Clears the whole rest of the field, at least one byte, so no old content stays behind the
  // text.
  std::memset(target + bytes.size(), 0, static_cast<size_t>(size) - bytes.size());
  return 0;
}

// Null must be caught before the string_view is built, which would read through the pointer.
int ZQConvertT2A(char* target, int size, const char* source) {
  if (!source) {
    ZQVERIFY_FAILED();
    return -1;
  }
  return ZQConvertT2A(target, size, std::string_view(source));
}

int ZQConvertA2T(std::string& target, const char* source, int size) {
  if (!source || size < 1) {
    ZQVERIFY_FAILED();
    return -1;
  }
  const auto n = static_cast<size_t>(size);
  // The search is bounded by size, so a field filled to its last byte needs no terminator.
  const void* nul = std::memchr(source, 0, n);
  const size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - source) : n;
  target = ZQFromCP1252(std::string_view(source, len));
  return 0;
}

// Gives an empty text when the conversion refuses its arguments, since text is then left unset.
std::string ZQFieldText(const char* source, int size) {
  std::string text;
  ZQConvertA2T(text, source, size);
  return text;
}
