/*
 * Picks the description line from the format bits and checks the typed number of copies.
 */
#include "app/model/ZQPasteSpecialModel.h"

#include "core/ZQNumberText.h"
#include "core/ZQStrings.h"

std::string ZQPasteSpecialDescription(uint32_t format, size_t itemCount, int target, bool devices,
                                      bool displayDialog) {
  const int count = static_cast<int>(itemCount);
  auto loop = [&] { return ZQFormat(ZQLoadString(devices ? 274 : 275).c_str(), count, target); };
  auto node = [&] { return ZQFormat(ZQLoadString(296).c_str(), target); };
  auto display = [&] { return ZQFormat(ZQLoadString(299).c_str(), count, target); };
  // The order of tests matters when several bits are set: format 18 (16 + 2) gives the node text
  // in the loop dialog but the display text in the display dialog. Format 1 alone is unknown to
  // the display dialog.
  if (!displayDialog && (format & 1)) return loop();
  if (displayDialog && (format & 2)) return display();
  if (format & 16) return node();
  if (!displayDialog && (format & 2)) return display();
  return "*** UNKNOWN DATA TYPE ***";
}

std::optional<std::string> ZQPasteCopiesRefusal(const std::string& text) {
  const std::optional<int> copies = ZQWholeNumber(text);
  if (!copies) return ZQIntegerRefusal();
  if (*copies < 1 || *copies > kZQMaxPasteCopies) return ZQIntegerRangeRefusal(1, kZQMaxPasteCopies);
  return std::nullopt;
}
