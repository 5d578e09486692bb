/*
 * Checks a typed phone number and reduces it to the characters to be dialled.
 */
#include "platform/modem/ZQPhoneNumber.h"

#include <cstring>

namespace {

std::string Trim(const std::string& s) {
  const char* blanks = " \t";
  size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(blanks);
  return s.substr(b, e - b + 1);
}

}  // namespace

// Returns 0 for a usable number, 1 for a blank one and 2 for a character outside ZQ_PHONE_CHARS.
int ZQCheckPhoneNumber(const std::string& number) {
  const std::string text = Trim(number);
  if (text.empty()) return 1;
  // strchr also finds the closing zero of its string, so a zero character needs its own test.
  for (char c : text)
    if (c == '\0' || !std::strchr(ZQ_PHONE_CHARS, c)) return 2;
  return 0;
}

bool ZQMakeDialString(const std::string& number, std::string& dial) {
  dial.clear();
  if (ZQCheckPhoneNumber(number) != 0) return false;
  std::string out;
  for (char c : Trim(number)) {
    if ((c >= '0' && c <= '9') || c == '*' || c == '#' || c == '+' || c == ',')
      out += c;
    else if (c == ' ' || c == '(' || c == ')' || c == '-' || c == '.')
      continue;
    else
      return false;
  }
  // Punctuation alone leaves nothing to dial. The limit of 50 counts only the characters kept, and
  // dial stays empty on failure.
  if (out.empty() || out.size() > 50) return false;
  dial = out;
  return true;
}
