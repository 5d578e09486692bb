/*
 * Holds the rules for editing numbers and codes in table cells, as functions that keep no state
 * between calls. Number text is read leniently, rounded up to the step and then limited to the
 * range. Code text is split by ReadGroups into up to five numbers, strictly for ZQNormalizeCode
 * and leniently for ZQCodeShortForm, while ZQCodeEditApply fits one keystroke into the fixed
 * pattern. The last two functions find the next cell to edit and store a set of rows.
 */
#include "platform/ui/ZQCellEdit.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

#include "core/ZQCodeText.h"

// The upper 16 bits are the maximum, the next 8 the step, and the low 8 are ignored: 0x00640500
// gives 0 to 100 in steps of 5. A step of 0 becomes 1, since ZQNumEditValue divides by it. The
// unsigned copy keeps a maximum above 32767 from turning negative.
ZQNumRange ZQNumRange::FromArgument(int32_t argument) {
  const uint32_t a = static_cast<uint32_t>(argument);
  ZQNumRange r;
  r.minimum = 0;
  r.maximum = static_cast<int>(a >> 16);
  r.step = std::max(1, static_cast<int>((a >> 8) & 0xFF));
  return r;
}

int ZQNumEditValue(const std::string& text, const ZQNumRange& range) {
  long long v = 0;
  // A pasted number may come with blanks around it: " 25" is 25, not 0.
  const size_t first = text.find_first_not_of(" \t");
  for (char c : first == std::string::npos ? std::string() : text.substr(first)) {
    // Reading stops at the first other character: "12a" is 12, and text without leading digits is
    // 0.
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    // Stopping here keeps a long run of digits from overflowing v.
    if (v > INT_MAX) {
      v = INT_MAX;
      break;
    }
  }
  const long long step = std::max(1, range.step);
  // Rounds up to a multiple of the step: 12 with step 5 gives 16 - 1 = 15, and 15 stays 15.
  v = v + step - 1 - ((v + step - 1) % step);
  // Limits come after rounding, so the result can be off the step: 11 with step 5 and maximum 12
  // becomes 15, then 12.
  if (v < range.minimum) v = range.minimum;
  if (v > range.maximum) v = range.maximum;
  return static_cast<int>(v);
}

bool ZQNumEditAccepts(int ch) {
  return (ch >= '0' && ch <= '9') || ch == '\b' || ch == '\t' || ch == '\r' || ch == '\n' || ch == 27;
}

bool ZQNumEditTakes(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Empty or blank text is accepted; ZQNumEditValue reads it as 0 and raises it to the minimum.
  // Blanks inside are refused, so " 25 " passes and "2 5" does not.
  if (first == std::string::npos) return true;
  const size_t last = text.find_last_not_of(' ');
  for (size_t i = first; i <= last; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

namespace {

bool IsSeparator(char c) { return c == '-' || c == '(' || c == ')'; }

// The groups of a code: numbers (blanks inside are the fill character and
// skipped), each followed by a separator; at most five are read. `strict`: a
// group that is not followed by a separator refuses the text; else the
// reading stops there.
std::optional<std::vector<int>> ReadGroups(const std::string& text, bool strict) {
  std::vector<int> groups;
  size_t i = 0;
  while (i < text.size() && groups.size() < 5) {
    long v = 0;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == ' ')) {
      // The cap keeps long digit runs within an int.
      if (text[i] != ' ') v = std::min(v * 10 + (text[i] - '0'), 1000000L);
      ++i;
    }
    // "1-2-3" has no separator after the 3: strict reading refuses it, lenient reading gives 1 and
    // 2. "1-2-3-4(5)" gives all five, as ')' closes the last.
    if (i >= text.size() || !IsSeparator(text[i])) {
      if (strict) return std::nullopt;
      break;
    }
    groups.push_back(static_cast<int>(v));
    ++i;
  }
  return groups;
}

bool IsPlace(char p) { return p == '#' || p == '?'; }

}  // namespace

std::optional<std::string> ZQNormalizeCode(const std::string& text, const std::string& pattern) {
  auto read = ReadGroups(text, true);
  if (!read) return std::nullopt;
  // Missing groups are filled in at the front, so "3-4(5)" becomes 0, 0, 3, 4, 5.
  std::vector<int> groups = *read;
  while (groups.size() < 5) groups.insert(groups.begin(), 0);
  // A fifth group of 0, whether typed or left blank, becomes 4.
  if (groups[4] == 0) groups[4] = 4;
  std::string digits;
  for (int g : groups) {
    char buf[16];
    // The limit of 99 keeps each group at two digits, so later groups stay in their places.
    std::snprintf(buf, sizeof buf, "%02d", std::min(g, 99));
    digits += buf;
  }
  // Digits fill the places from left to right: 0, 0, 3, 4, 5 in "##-##-##-##(##)" gives
  // "00-00-03-04(05)". Places beyond the ten digits become blanks.
  std::string out = pattern;
  size_t d = 0;
  for (char& p : out)
    if (IsPlace(p)) p = d < digits.size() ? digits[d++] : ' ';
  return out;
}

std::string ZQCodeShortForm(const std::string& text) {
  if (const std::optional<SZQCode> code = ZQReadCodeText(text)) return ZQCodeText(code->code, code->cycles);
  // Used only when ZQReadCodeText finds no code. Missing groups are added at the end here, unlike
  // in ZQNormalizeCode.
  std::vector<int> groups = ReadGroups(text, false).value_or(std::vector<int>{});
  while (groups.size() < 5) groups.push_back(0);
  std::string out;
  bool started = false;
  for (int i = 0; i < 4; ++i) {
    // Leading zero groups are left out, later ones kept: 1, 0, 2, 0, 4 gives "1-0-2-0(4)". If the
    // first four are all 0 the result is empty, whatever the fifth holds.
    if (groups[i] > 0) started = true;
    if (!started) continue;
    out += std::to_string(groups[i]);
    if (i < 3) out += '-';
  }
  if (!out.empty()) out += "(" + std::to_string(groups[4]) + ")";
  return out;
}

bool ZQSameCode(const std::string& a, const std::string& b, const std::string& pattern) {
  const std::optional<std::string> first = ZQNormalizeCode(a, pattern);
  // Text that cannot be normalized equals nothing, not even itself.
  return first && first == ZQNormalizeCode(b, pattern);
}

std::string ZQCodeEditApply(const std::string& pattern, const std::string& current, const std::string& shown,
                            int& caret, ZQCodeKey key) {
  // The result is built from the text before the key; `shown`, the text after it, only supplies
  // the typed character. This way no key can shift or remove the fixed places.
  std::string out = current;
  const int n = static_cast<int>(pattern.size());
  auto restore = [&](int at) {
    if (at < 0 || at >= n || at >= static_cast<int>(out.size())) return;
    out[static_cast<size_t>(at)] = IsPlace(pattern[static_cast<size_t>(at)]) ? ' ' : pattern[static_cast<size_t>(at)];
  };
  if (shown == current) return out;
  if (key == ZQCodeKey::Backspace) {
    // The caret already stands on the deleted place, which is blanked rather than removed.
    restore(caret);
  } else if (key == ZQCodeKey::Delete) {
    restore(caret);
    ++caret;
  } else {
    // The typed character is the one left of the caret. In "##-##" a '7' typed second has caret 2:
    // it goes to place 1, and the caret then skips the '-' to 3.
    const int at = caret - 1;
    if (at >= 0 && at < n && at < static_cast<int>(shown.size())) {
      const char typed = shown[static_cast<size_t>(at)];
      const char p = pattern[static_cast<size_t>(at)];
      // A text shorter than the pattern is first extended up to the typed place, with blanks and
      // the fixed characters.
      if (static_cast<int>(out.size()) <= at) {
        for (int i = static_cast<int>(out.size()); i <= at; ++i)
          out += IsPlace(pattern[static_cast<size_t>(i)]) ? ' ' : pattern[static_cast<size_t>(i)];
      }
      if (p == '#' && std::isdigit(static_cast<unsigned char>(typed))) out[static_cast<size_t>(at)] = typed;
      else if (p == '?' && std::isalpha(static_cast<unsigned char>(typed))) out[static_cast<size_t>(at)] = typed;
    }
    caret = std::clamp(at + 1, 0, n);
  }
  // The caret skips fixed places: leftwards after Backspace, else rightwards.
  if (key == ZQCodeKey::Backspace) {
    while (caret > 0 && caret < n && !IsPlace(pattern[static_cast<size_t>(caret)])) --caret;
  } else {
    while (caret < n && !IsPlace(pattern[static_cast<size_t>(caret)])) ++caret;
  }
  caret = std::clamp(caret, 0, static_cast<int>(out.size()));
  return out;
}

int ZQNextEditableColumn(const std::vector<int>& displayOrder, int column, bool backwards,
                         const std::function<bool(int)>& editable) {
  const int n = static_cast<int>(displayOrder.size());
  auto it = std::find(displayOrder.begin(), displayOrder.end(), column);
  // A column that is not displayed gives -1: the forward search then starts at the first column,
  // and the backward one finds nothing.
  int pos = it == displayOrder.end() ? -1 : static_cast<int>(it - displayOrder.begin());
  if (!backwards) {
    for (int p = pos + 1; p < n; ++p)
      if (editable(displayOrder[static_cast<size_t>(p)])) return displayOrder[static_cast<size_t>(p)];
  } else {
    for (int p = (pos < 0 ? -1 : pos - 1); p >= 0; --p)
      if (editable(displayOrder[static_cast<size_t>(p)])) return displayOrder[static_cast<size_t>(p)];
  }
  return -1;
}

// Stops at the first row that store refuses and returns its position in `rows`, not the row
// number. Rows before it remain stored, later ones are not tried; -1 means none was refused, as
// with an empty list.
int ZQStoreRows(const std::vector<int>& rows, const std::function<bool(int)>& store) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (!store(rows[i])) return static_cast<int>(i);
  return -1;
}
