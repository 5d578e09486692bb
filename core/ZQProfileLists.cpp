/*
 * Turns a vector of whole numbers into one comma-separated profile text and back; a missing value
 * and an empty text both read as an empty list.
 */
#include "core/ZQProfileLists.h"

#include <cstdlib>

#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"

std::vector<int> ZQGetProfileIntList(const CZQProfile& profile, const std::string& section,
                                     const std::string& entry, int maxCount) {
  std::vector<int> out;
  if (maxCount == 0 || maxCount < -1) return out;
  std::string text = profile.GetString(section, entry);
  // Each pass cuts off the first piece: "3,,7" gives 3, 0, 7. A comma at the very end adds no
  // number, because the rest is then empty and the loop stops.
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string piece = text.substr(0, comma);
    out.push_back(static_cast<int>(std::strtol(piece.c_str(), nullptr, 10)));
    text = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    if (maxCount != -1 && static_cast<int>(out.size()) >= maxCount) break;
  }
  return out;
}

void ZQWriteProfileIntList(CZQProfile& profile, const std::string& section, const std::string& entry,
                           const std::vector<int>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) {
    ZQASSERT(values[i] >= 0);
    if (i) text += ',';
    text += std::to_string(values[i]);
  }
  profile.WriteString(section, entry, text);
}
