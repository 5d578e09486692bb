/*
 * Splits separated texts and finds names by code in lists held as one string. ZQGetField cuts out
 * an entry, ParseEntry divides it into a name and an optional code, and the list functions combine
 * the two. Nothing is cached: a search scans the text from its start again for each entry, which
 * suits short lists.
 */
#include "core/ZQFields.h"

#include <cstdlib>

#include "core/ZQStrings.h"

namespace {

std::string TrimBlanks(const std::string& s) {
  const char* blanks = " \t";
  const size_t b = s.find_first_not_of(blanks);
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(blanks) - b + 1);
}

// Leading decimal digits (with an optional sign) as a number; 0 without any.
int DecimalValue(const std::string& s) {
  return static_cast<int>(std::strtol(s.c_str(), nullptr, 10));
}

struct NameCode {
  std::string name;
  bool hasCode = false;
  int code = 0;
};

NameCode ParseEntry(const std::string& entry) {
  NameCode nc;
  const size_t comma = entry.find(',');
  // Without a comma, comma is npos and substr takes the whole entry as the name.
  nc.name = entry.substr(0, comma);
  // An entry such as ",5" keeps its comma in the name and gets no code, so a search by code cannot
  // match it.
  if (nc.name.empty()) {
    nc.name = entry;
    return nc;
  }
  if (comma == std::string::npos) return nc;
  const std::string code = TrimBlanks(entry.substr(comma + 1));
  if (!code.empty()) {
    // Text without digits still counts as a code, of value 0: "Relay,x" has code 0, while "Relay,
    // " has none.
    nc.hasCode = true;
    nc.code = DecimalValue(code);
  }
  return nc;
}

}  // namespace

std::string ZQGetField(const std::string& text, int n, char separator) {
  if (n < 0) return std::string();
  size_t start = 0;
  // Each pass moves past one separator: for "a|b|c" and n = 1, start becomes 2 and the field is
  // "b".
  for (int i = 0; i < n; ++i) {
    const size_t sep = text.find(separator, start);
    if (sep == std::string::npos) return std::string();
    start = sep + 1;
  }
  const size_t end = text.find(separator, start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string ZQLoadField(int id, int n, char separator) { return ZQGetField(ZQLoadString(id), n, separator); }

std::string ZQParseNameCode(const std::string& list, int n, int& code, char separator) {
  NameCode nc = ParseEntry(ZQGetField(list, n, separator));
  if (nc.hasCode) code = nc.code;
  return nc.name;
}

std::string ZQFindNameForCode(const std::string& list, int code, int& index, char separator) {
  for (int i = 0;; ++i) {
    const std::string entry = ZQGetField(list, i, separator);
    // ZQGetField returns the empty text past the last field too, so this test is what ends the
    // loop.
    if (entry.empty()) break;
    NameCode nc = ParseEntry(entry);
    if (!nc.name.empty() && nc.hasCode && nc.code == code) {
      index = i;
      return nc.name;
    }
  }
  return std::string();
}

std::string ZQLoadNameForCode(int id, int code, int& index, char separator) {
  return ZQFindNameForCode(ZQLoadString(id), code, index, separator);
}

std::string ZQQuoteCSV(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    // The text a"b comes out as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}
