#include "core/ZQStrings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <vector>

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

// The table sorted by id once; the source keeps the order of its sections.
const std::vector<StringEntry>& SortedStrings() {
  static const std::vector<StringEntry> sorted = [] {
    std::vector<StringEntry> v(std::begin(kStrings), std::end(kStrings));
    std::stable_sort(v.begin(), v.end(),
                     [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; });
    return v;
  }();
  return sorted;
}

const StringEntry* Find(int id) {
  const auto& v = SortedStrings();
  auto it = std::lower_bound(v.begin(), v.end(), id,
                             [](const StringEntry& e, int key) { return e.id < key; });
  return (it != v.end() && it->id == id) ? &*it : nullptr;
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
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n));
    std::vsnprintf(out.data(), out.size() + 1, format, args);
  }
  va_end(args);
  return out;
}
