// The code of a coded input as text: the digits of its code (each 0 to 15)
// joined by "-" and the cycle count in parentheses, "1-2-3(2)". The cell
// that shows a code, the editor that takes one and the input circuit that
// stores it read and write the text through these two functions alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct SZQCode {
  uint16_t code = 0;   // four digits of four bits, the first in the top bits
  uint8_t cycles = 0;  // how many times the code repeats
  bool operator==(const SZQCode&) const = default;
};

// Reads a code text: at most five numbers split at "-", "(" and ")" (an empty
// piece is no number; a piece is read as far as it has digits); the zeros go
// to the front, so that the numbers that are not zero end right-aligned and
// the last of them is the cycle count. Refused (nullopt): a number above 15.
std::optional<SZQCode> ZQReadCodeText(const std::string& text);
// The text of a code: empty for code 0; else its digits from the first that
// is not zero, as far as the last digits that are not all zero, then
// "(cycles)". Code 0x0123 with 2 cycles is "1-2-3(2)".
std::string ZQCodeText(uint16_t code, uint8_t cycles);
