#include "core/ZQCommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

bool IsSwitch(const std::string& w, char letter) {
  return w.size() == 2 && (w[0] == '/' || w[0] == '-') && std::tolower(static_cast<unsigned char>(w[1])) == letter;
}

bool IsValueLetter(char c) {
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return letter == 'n' || letter == 'p';
}

// "/n2", "/p96", "/n2/p96", "/p96x": brand and mask switches with their
// values directly after the letter, each up to the next "/". A value must
// begin with a digit (it is read as its leading digits), so that a path such
// as "/proj/x" is no switch.
bool TakeValueSwitches(const std::string& w, ZQCommandLine& cl) {
  if (w.size() < 3 || (w[0] != '/' && w[0] != '-') || !IsValueLetter(w[1])) return false;
  std::vector<std::pair<char, std::string>> parts;
  size_t i = 0;
  while (i < w.size()) {
    if ((w[i] != '/' && !(i == 0 && w[i] == '-')) || i + 1 >= w.size() || !IsValueLetter(w[i + 1])) return false;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(w[i + 1])));
    const size_t end = std::min(w.find('/', i + 2), w.size());
    std::string value = w.substr(i + 2, end - i - 2);
    const size_t first = value.find_first_not_of(' ');
    if (first == std::string::npos || !std::isdigit(static_cast<unsigned char>(value[first]))) return false;
    parts.emplace_back(letter, std::move(value));
    i = end;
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
    } else if (IsSwitch(w, 'n') || IsSwitch(w, 'p')) {
      // "/n 2", "/p 96": the value is the next word, up to its first "/",
      // unless that word is a switch of its own.
      std::string value;
      if (i + 1 < words.size() && !words[i + 1].empty() && words[i + 1][0] != '/' && words[i + 1][0] != '-')
        value = words[++i];
      const size_t slash = value.find('/');
      std::string rest = slash == std::string::npos ? std::string() : value.substr(slash);
      value = value.substr(0, slash);
      std::optional<std::string>& target = IsSwitch(w, 'n') ? cl.brand : cl.mask;
      if (!target) target = value;
      if (!rest.empty() && !TakeValueSwitches(rest, cl)) cl.others.push_back(rest);
    } else if (!TakeValueSwitches(w, cl)) {
      cl.others.push_back(w);
    }
  }
  return cl;
}

int ZQLeadingInt(const std::string& text) { return std::atoi(text.c_str()); }
