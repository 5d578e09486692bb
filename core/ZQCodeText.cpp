/*
 * Turns a code text into a 16-bit code plus cycle count by right-aligning its numbers in a fixed
 * array, and back by shifting the code out four bits at a time.
 */
#include "core/ZQCodeText.h"

#include <algorithm>
#include <array>
#include <cstdlib>

std::optional<SZQCode> ZQReadCodeText(const std::string& text) {
  // A number too large for any type stays too large, so that it can never
  // pass as a small digit.
  std::array<long, 5> numbers{};
  size_t count = 0;
  size_t pos = 0;
  while (count < numbers.size() && pos < text.size()) {
    const size_t end = text.find_first_of("-()", pos);
    const std::string token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!token.empty()) numbers[count++] = std::strtol(token.c_str(), nullptr, 10);
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  // Stable, so the digits keep their order: "1-2-3(2)" gives 1,2,3,2,0, becomes 0,1,2,3,2 and
  // packs to 0x0123 with 2 cycles.
  std::stable_partition(numbers.begin(), numbers.end(), [](long n) { return n == 0; });
  for (long n : numbers)
    if (n < 0 || n > 15) return std::nullopt;
  SZQCode code;
  code.code = static_cast<uint16_t>(numbers[0] * 4096 + numbers[1] * 256 + numbers[2] * 16 + numbers[3]);
  code.cycles = static_cast<uint8_t>(numbers[4]);
  return code;
}

std::string ZQCodeText(uint16_t code, uint8_t cycles) {
  uint16_t digits = code;
  // Code 0 must leave here, because the shift loop below ends only when a set bit reaches the top
  // digit.
  if (digits == 0) return std::string();
  while ((digits & 0xF000) == 0) digits = static_cast<uint16_t>(digits << 4);
  std::string text = std::to_string(digits >> 12);
  while ((digits & 0x0FFF) != 0) {
    digits = static_cast<uint16_t>(digits << 4);
    text += "-" + std::to_string(digits >> 12);
  }
  return text + "(" + std::to_string(cycles) + ")";
}
