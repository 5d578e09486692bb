/*
 * Measures, slices, pads and folds UTF-8 text by whole characters, with Windows-1252 as the
 * measure of what the panel shows. ZQFitPanelText decides the fit by converting the text, and
 * ZQFieldTextRefusal turns its answer into a message, asking ZQNotShownMessage to name the
 * character at fault. ZQFoldCase converts each character by itself, so one that has no
 * Windows-1252 byte does not stop the rest.
 */
#include "core/ZQPanelText.h"

#include <cctype>
#include <cstdio>

EZQTextFit ZQFitPanelText(std::string_view utf8, size_t limit, char32_t* bad) {
  std::string bytes;
  if (!ZQToCP1252(utf8, bytes, bad)) return EZQTextFit::NotShown;
  // After the conversion one byte is one character, so the byte count can be held against `limit`:
  // "Größe" is 7 bytes in UTF-8 and 5 here.
  return bytes.size() > limit ? EZQTextFit::TooLong : EZQTextFit::Fits;
}

bool ZQFitsPanel(std::string_view utf8, size_t limit) { return ZQFitPanelText(utf8, limit) == EZQTextFit::Fits; }

std::string ZQNotShownMessage(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    // Bytes of the form 10xxxxxx continue a character, so n grows to take them in. A stray one at
    // the start still counts as one byte, which keeps the loop moving.
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    const std::string_view one = utf8.substr(i, n);
    std::string bytes;
    char32_t bad = 0;
    if (!ZQToCP1252(one, bytes, &bad)) {
      if (bad == 0xFFFD) return "The panel cannot show a character of this text (its bytes are no character).";
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(bad));
      return "The panel cannot show the character \"" + std::string(one) + "\" (" + code + ").";
    }
    i += n;
  }
  return std::string();
}

std::string ZQFieldTextRefusal(std::string_view utf8, size_t limit, bool checkChars) {
  const EZQTextFit fit = ZQFitPanelText(utf8, limit);
  if (fit == EZQTextFit::Fits) return std::string();
  if (fit == EZQTextFit::NotShown && checkChars) return ZQNotShownMessage(utf8);
  // Reached by a text that is too long, or by one with an unshown character when checkChars is
  // false. The latter was never measured against the limit, so the characters are counted here.
  if (ZQCharCount(utf8) <= limit) return std::string();
  char text[64];
  std::snprintf(text, sizeof text, "Please enter no more than %zu characters.", limit);
  return text;
}

std::string ZQCharSlice(std::string_view utf8, size_t start, size_t count) {
  // The byte length of the first `start` characters is the offset of the next one: in "Größe" a
  // start of 3 gives 4, and the slice is "ße".
  const size_t from = ZQFirstChars(utf8, start).size();
  if (from >= utf8.size()) return std::string();
  return count == std::string_view::npos ? std::string(utf8.substr(from)) : ZQFirstChars(utf8.substr(from), count);
}

std::string ZQPadChars(std::string_view utf8, size_t width) {
  const size_t chars = ZQCharCount(utf8);
  std::string out(utf8);
  // The test also keeps the unsigned subtraction from wrapping when the text is longer than
  // `width`.
  if (chars < width) out.append(width - chars, ' ');
  return out;
}

bool ZQFormatChars(std::string_view token, std::string_view text, std::string& out) {
  std::string result;
  int conversions = 0;
  for (size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '%') {
      result += token[i];
      continue;
    }
    if (++i >= token.size()) return false;
    if (token[i] == '%') {
      result += '%';
      continue;
    }
    bool left = false;
    for (; i < token.size() && token[i] == '-'; ++i) left = true;
    size_t width = 0, precision = std::string::npos;
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
      width = width * 10 + static_cast<size_t>(token[i] - '0');
    if (i < token.size() && token[i] == '.') {
      precision = 0;
      for (++i; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
        precision = precision * 10 + static_cast<size_t>(token[i] - '0');
    }
    if (i >= token.size() || token[i] != 's' || ++conversions > 1 || width > 255 || (precision != std::string::npos && precision > 255))
      return false;
    // The precision cuts before the width pads: "%-5.2s" with "abc" gives "ab" and three blanks.
    std::string value = precision == std::string::npos ? std::string(text) : ZQFirstChars(text, precision);
    const size_t chars = ZQCharCount(value);
    const std::string pad(width > chars ? width - chars : 0, ' ');
    result += left ? value + pad : pad + value;
  }
  if (conversions != 1) return false;
  out = result;
  return true;
}

namespace {

// The capital of a Windows-1252 letter; any other byte as it is.
unsigned char Capital1252(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // 0xF7 is the division sign and 0xD7 the multiplication sign, so they are no letter pair. 0xFF
  // is left to the switch because 0xDF is ß, not its capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;  // š Š
    case 0x9C: return 0x8C;  // œ Œ
    case 0x9E: return 0x8E;  // ž Ž
    case 0xFF: return 0x9F;  // ÿ Ÿ
    default: return c;
  }
}

}  // namespace

std::string ZQFoldCase(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    const std::string_view one = utf8.substr(i, n);
    std::string byte;
    if (ZQToCP1252(one, byte) && byte.size() == 1)
      out += ZQFromCP1252(std::string(1, static_cast<char>(Capital1252(static_cast<unsigned char>(byte[0])))));
    else
      out += one;
    i += n;
  }
  return out;
}

bool ZQSameTextIgnoringCase(std::string_view a, std::string_view b) { return ZQFoldCase(a) == ZQFoldCase(b); }
