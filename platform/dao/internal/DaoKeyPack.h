#pragma once
// How a row's key values are packed into a string: each value is a kind
// letter and its bytes. The record sets keep their rows' keys so, and the
// connection notes its own key changes so, so that the two compare as they
// stand.

#include <cstdint>
#include <cstring>
#include <string>

inline void DaoPackNull(std::string& out) { out += 'n'; }

inline void DaoPackInt(std::string& out, long long v) {
  out += 'i';
  // Zigzag, then 7 bits a byte: small numbers take one byte.
  uint64_t z = (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
  do {
    const auto b = static_cast<uint8_t>(z & 0x7F);
    z >>= 7;
    out += static_cast<char>(z ? b | 0x80 : b);
  } while (z);
}

inline void DaoPackReal(std::string& out, double d) {
  out += 'f';
  out.append(reinterpret_cast<const char*>(&d), sizeof d);
}

// kind 't': text, 'b': blob.
inline void DaoPackText(std::string& out, char kind, const char* data, int bytes) {
  out += kind;
  const auto n = static_cast<uint32_t>(bytes);
  out.append(reinterpret_cast<const char*>(&n), sizeof n);
  if (n) out.append(data, n);
}

// Where the value packed at `at` ends.
inline size_t DaoSkipPacked(const std::string& packed, size_t at) {
  const char kind = packed[at++];
  if (kind == 'n') return at;
  if (kind == 'i') {
    while (static_cast<uint8_t>(packed[at++]) & 0x80) {
    }
    return at;
  }
  if (kind == 'f') return at + sizeof(double);
  uint32_t n;
  std::memcpy(&n, packed.data() + at, sizeof n);
  return at + sizeof n + n;
}
