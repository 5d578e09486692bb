// Texts inside the program are UTF-8; the fixed 8-bit character fields of
// panel images and archive records hold Windows-1252. These functions move
// texts between the two without ever cutting one: a text that does not fit
// its field, or that holds a character Windows-1252 cannot show, is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 -> Windows-1252. False (and `out` unchanged) when the text is not
// valid UTF-8 or holds a character without a Windows-1252 form; the first
// such character (or U+FFFD for a bad byte sequence) goes to `bad`.
bool ZQToCP1252(std::string_view utf8, std::string& out, char32_t* bad = nullptr);
// Windows-1252 -> UTF-8, every byte converted (the five bytes that
// Windows-1252 leaves unassigned map to U+0081, U+008D, U+008F, U+0090 and
// U+009D, and back, so any byte survives the round trip).
std::string ZQFromCP1252(std::string_view cp1252);
// The length of the text in Windows-1252 bytes (the count that field limits
// use), or -1 when it has no Windows-1252 form.
int ZQCP1252Length(std::string_view utf8);

// The number of characters of a UTF-8 text (every byte that does not
// continue a character starts one).
size_t ZQCharCount(std::string_view utf8);
// The first `count` characters of a UTF-8 text, or the whole text when it
// has no more: a cut for display never splits a character.
std::string ZQFirstChars(std::string_view utf8, size_t count);

// Copies the text (up to an embedded NUL, if any) into the field of `size`
// bytes as Windows-1252 and fills the rest through the field's last byte with
// NUL bytes; returns 0. When the text needs more than size - 1 bytes it
// traces "ZQConvertT2A error: string too long (>%i characters)\n", leaves the
// field unchanged and returns -1; a character without a Windows-1252 form is
// refused the same way with a trace line of its own. A missing target or
// source, or a size below 1, is an internal error (an assertion) and gives -1.
int ZQConvertT2A(char* target, int size, std::string_view source);
int ZQConvertT2A(char* target, int size, const char* source);
inline int ZQConvertT2A(uint8_t* target, int size, std::string_view source) {
  return ZQConvertT2A(reinterpret_cast<char*>(target), size, source);
}
template <size_t N>
int ZQConvertT2A(char (&target)[N], std::string_view source) {
  return ZQConvertT2A(target, static_cast<int>(N), source);
}

// Reads a Windows-1252 field of `size` bytes up to its first NUL (or the
// whole field when it has none) into `target` as UTF-8; returns 0. A missing
// source or a size below 1 is an internal error (an assertion): -1 and the
// target unchanged.
int ZQConvertA2T(std::string& target, const char* source, int size);
inline int ZQConvertA2T(std::string& target, const uint8_t* source, int size) {
  return ZQConvertA2T(target, reinterpret_cast<const char*>(source), size);
}
template <size_t N>
int ZQConvertA2T(std::string& target, const char (&source)[N]) {
  return ZQConvertA2T(target, source, static_cast<int>(N));
}
// The same as a value: the text of the field.
std::string ZQFieldText(const char* source, int size);
