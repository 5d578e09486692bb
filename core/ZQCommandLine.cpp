#include "core/ZQCommandLine.h"

#include <cctype>
#include <cstdlib>

namespace {

bool IsSwitch(const std::string& w, char letter) {
  return w.size() == 2 && (w[0] == '/' || w[0] == '-') && std::tolower(static_cast<unsigned char>(w[1])) == letter;
}

// "/n2", "/p96", "/n2/p96": brand and mask switches with their values
// directly after the letter, each up to the next "/".
bool TakeValueSwitches(const std::string& w, ZQCommandLine& cl) {
  if (w.size() < 2 || (w[0] != '/' && w[0] != '-')) return false;
  const char first = static_cast<char>(std::tolower(static_cast<unsigned char>(w[1])));
  if (first != 'n' && first != 'p') return false;
  // Every part must be /n or /p followed by digits only.
  std::vector<std::pair<char, std::string>> parts;
  size_t i = 0;
  while (i < w.size()) {
    if ((w[i] != '/' && !(i == 0 && w[i] == '-')) || i + 1 >= w.size()) return false;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(w[i + 1])));
    if (letter != 'n' && letter != 'p') return false;
    size_t j = i + 2;
    while (j < w.size() && w[j] != '/') {
      if (!std::isdigit(static_cast<unsigned char>(w[j])) && w[j] != ' ') return false;
      ++j;
    }
    parts.emplace_back(letter, w.substr(i + 2, j - i - 2));
    i = j;
  }
  for (auto& [letter, value] : parts) {
    if (letter == 'n' && !cl.brand) cl.brand = value;
    if (letter == 'p' && !cl.mask) cl.mask = value;
  }
  return true;
}

}  // namespace

ZQCommandLine ZQCommandLine::Parse(int argc, const char* const* argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i] ? argv[i] : "");
  return Parse(words);
}

ZQCommandLine ZQCommandLine::Parse(const std::vector<std::string>& words) {
  ZQCommandLine cl;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) cl.text += ' ';
    cl.text += words[i];
  }
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (IsSwitch(w, 'r')) {
      cl.versionedProfile = true;
    } else if (IsSwitch(w, 's')) {
      cl.preferences = true;
    } else if (IsSwitch(w, 'a') || IsSwitch(w, 'b')) {
      // The argument: the next word, joined with the words after it while
      // the argument still ends in a comma or the next word starts with one
      // ("/b 12, 3").
      std::string arg;
      if (i + 1 < words.size()) {
        arg = words[++i];
        while (i + 1 < words.size() && (arg.empty() || arg.back() == ',' || (!words[i + 1].empty() && words[i + 1].front() == ','))) {
          arg += ' ';
          arg += words[++i];
        }
      }
      if (IsSwitch(w, 'a')) {
        if (!cl.archive) cl.archive = arg;
      } else if (!cl.build) {
        cl.build = arg;
      }
    } else if (!TakeValueSwitches(w, cl)) {
      cl.others.push_back(w);
    }
  }
  return cl;
}

int ZQLeadingInt(const std::string& text) { return std::atoi(text.c_str()); }
