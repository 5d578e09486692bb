#include "core/ZQStrings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

struct StringEntry {
  int id;
  const char* text;
};

constexpr StringEntry kStrings[] = {
#define ZQ_STR(id, text) {id, text},
#include "resources/ZQStrings.inc"
#undef ZQ_STR
};

// The source lists the entries in strictly rising id order, so a lookup is a
// binary search and an id can never stand twice.
constexpr bool StrictlyRising() {
  for (size_t i = 1; i < std::size(kStrings); ++i)
    if (kStrings[i - 1].id >= kStrings[i].id) return false;
  return true;
}
static_assert(StrictlyRising(), "string table ids must be unique and in rising order");

const StringEntry* Find(int id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringEntry& e, int key) { return e.id < key; });
  return (it != std::end(kStrings) && it->id == id) ? it : nullptr;
}

}  // namespace

std::string ZQLoadString(int id) {
  const StringEntry* e = Find(id);
  return e ? std::string(e->text) : std::string();
}

bool ZQHasString(int id) { return Find(id) != nullptr; }

std::string ZQFormatMessage(const std::string& format, const std::string& arg1,
                            const std::string& arg2) {
  std::string out;
  out.reserve(format.size() + arg1.size() + arg2.size());
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '1' || format[i + 1] == '2')) {
      out += format[i + 1] == '1' ? arg1 : arg2;
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string ZQFormat(const char* format, ...) {
  // Most texts are short: they are formatted once into a buffer on the
  // stack, and only a longer one a second time at its full length.
  char buffer[256];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0 && static_cast<size_t>(n) < sizeof buffer) {
    out.assign(buffer, static_cast<size_t>(n));
  } else if (n > 0) {
    out.resize(static_cast<size_t>(n));
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  va_end(args);
  return out;
}
