/*
 * Cuts a tag into two lines by character count and puts them together again, the padding of the
 * first line keeping the start of the second at character 20.
 */
#include "views/ZQTagLines.h"

#include "core/ZQConvert.h"
#include "core/ZQPanelText.h"
#include "core/ZQError.h"
#include "resources/ZQErrorCodes.h"

namespace {

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

std::pair<std::string, std::string> ZQSplitTagLines(const std::string& tag) {
  return {TrimRight(ZQFirstChars(tag, kZQTagLineChars)), TrimRight(ZQCharSlice(tag, kZQTagLineChars))};
}

std::string ZQJoinTagLines(const std::string& line1, const std::string& line2) {
  return ZQPadChars(line1, kZQTagLineChars) + ZQPadChars(line2, kZQTagLineChars);
}

std::string ZQStoredTag(const std::string& line1, const std::string& line2) {
  // Just the end is trimmed, so "A" and "B" give "A", 19 blanks and "B", 21 characters.
  return TrimRight(ZQJoinTagLines(line1, line2));
}

std::string ZQMessageText(const std::string& line1, const std::string& line2) { return ZQStoredTag(line1, line2); }

void ZQCheckTagLine(const std::string& line) {
  if (!ZQFitsPanel(line, kZQTagLineChars)) throw CZQError(ZQERR_INVALID_VALUE, "Tag", line);
}
