/*
 * Turns typed text into an int and words the refusals for text that is none: ZQWholeNumber trims
 * first, then checks the characters, then the range.
 */
#include "core/ZQNumberText.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/ZQStrings.h"

std::string ZQTrimTyped(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

std::optional<int> ZQWholeNumber(std::string_view text) {
  const std::string t = ZQTrimTyped(text);
  if (t.empty()) return std::nullopt;
  const size_t start = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (start == t.size()) return std::nullopt;
  for (size_t i = start; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  // strtoll reports overflow through errno but does not clear it on success, so an old error would
  // refuse a good number. 2147483648 fits long long and is refused by the INT_MAX test instead.
  errno = 0;
  const long long value = std::strtoll(t.c_str(), nullptr, 10);
  if (errno != 0 || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::string ZQIntegerRefusal() { return "Please enter an integer."; }

std::string ZQIntegerRangeRefusal(int low, int high) {
  return ZQFormat("Please enter an integer between %d and %d.", low, high);
}
