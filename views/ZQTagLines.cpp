#include "views/ZQTagLines.h"

#include "core/ZQConvert.h"
#include "core/ZQError.h"
#include "resources/ZQErrorCodes.h"

namespace {

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string PadLine(const std::string& line) {
  const size_t chars = ZQCharCount(line);
  return chars >= kZQTagLineChars ? line : line + std::string(kZQTagLineChars - chars, ' ');
}

}  // namespace

std::pair<std::string, std::string> ZQSplitTagLines(const std::string& tag) {
  const std::string first = ZQFirstChars(tag, kZQTagLineChars);
  return {TrimRight(first), TrimRight(tag.substr(first.size()))};
}

std::string ZQJoinTagLines(const std::string& line1, const std::string& line2) {
  return PadLine(line1) + PadLine(line2);
}

void ZQCheckTagLine(const std::string& line) {
  const int length = ZQCP1252Length(line);
  if (length < 0 || length > static_cast<int>(kZQTagLineChars)) throw CZQError(ZQERR_INVALID_VALUE, "Tag", line);
}
