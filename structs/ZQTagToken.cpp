/*
 * Passes its arguments straight to ZQFormatChars and returns that result.
 */
#include "structs/ZQTagToken.h"

#include "core/ZQPanelText.h"

bool ZQFormatTagToken(const std::string& token, const std::string& text, std::string& out) {
  return ZQFormatChars(token, text, out);
}
