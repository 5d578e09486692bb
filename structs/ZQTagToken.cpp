#include "structs/ZQTagToken.h"

#include <cctype>

#include "core/ZQConvert.h"

bool ZQFormatTagToken(const std::string& token, const std::string& text, std::string& out) {
  std::string result;
  int conversions = 0;
  for (size_t i = 0; i < token.size(); ++i) {
    if (token[i] != '%') {
      result += token[i];
      continue;
    }
    if (++i >= token.size()) return false;
    if (token[i] == '%') {
      result += '%';
      continue;
    }
    bool left = false;
    for (; i < token.size() && token[i] == '-'; ++i) left = true;
    size_t width = 0, precision = std::string::npos;
    for (; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
      width = width * 10 + static_cast<size_t>(token[i] - '0');
    if (i < token.size() && token[i] == '.') {
      precision = 0;
      for (++i; i < token.size() && std::isdigit(static_cast<unsigned char>(token[i])); ++i)
        precision = precision * 10 + static_cast<size_t>(token[i] - '0');
    }
    if (i >= token.size() || token[i] != 's' || ++conversions > 1 || width > 255 || (precision != std::string::npos && precision > 255))
      return false;
    std::string value = precision == std::string::npos ? text : ZQFirstChars(text, precision);
    const size_t chars = ZQCharCount(value);
    const std::string pad(width > chars ? width - chars : 0, ' ');
    result += left ? value + pad : pad + value;
  }
  if (conversions != 1) return false;
  out = result;
  return true;
}
