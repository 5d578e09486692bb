#include "core/ZQCommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool IsValueLetter(char letter) { return letter == 'n' || letter == 'p'; }

// One switch of a word: its letter and, for /n and /p, the text after the
// letter up to the next "/" (empty for the others).
struct SSwitchPart {
  char letter;
  std::string value;
};

// The switches of a word made only of switches: "/s", "-b", "/n2",
// "/p96/n2", "/r/p96", "/n/p96", "/p96x/r". Each switch is "/" (or "-" at
// the start of the word) and a letter of ours; /n and /p take the text up to
// the next "/", which must be empty or begin with a digit (it is read as its
// leading digits); the others take nothing in the word. Any other word (a
// path such as "/proj/x" or "/srv/file", "/pages") is no switch: empty.
std::vector<SSwitchPart> SplitSwitchWord(const std::string& w) {
  std::vector<SSwitchPart> parts;
  if (w.size() < 2 || (w[0] != '/' && w[0] != '-')) return parts;
  for (size_t i = 0; i < w.size();) {
    if ((w[i] != '/' && i != 0) || i + 1 >= w.size()) return {};
    const char letter = Lower(w[i + 1]);
    if (letter == '\0' || !std::strchr("rsabnp", letter)) return {};
    const size_t end = w.find('/', i + 2) == std::string::npos ? w.size() : w.find('/', i + 2);
    std::string value = w.substr(i + 2, end - i - 2);
    if (IsValueLetter(letter)) {
      const size_t first = value.find_first_not_of(' ');
      if (first == std::string::npos) value.clear();
      else if (!std::isdigit(static_cast<unsigned char>(value[first]))) return {};
    } else if (!value.empty()) {
      return {};
    }
    parts.push_back({letter, std::move(value)});
    i = end;
  }
  return parts;
}

bool StartsAsSwitch(const std::string& w) { return !w.empty() && (w[0] == '/' || w[0] == '-'); }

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
  // Reads the switches of word `w` (words[i] or a part of it); a switch that
  // takes an argument from the next words moves `i` on. False when `w` is no
  // word of switches.
  const std::function<bool(const std::string&, size_t&)> take = [&](const std::string& w, size_t& i) {
    std::vector<SSwitchPart> parts = SplitSwitchWord(w);
    if (parts.empty()) return false;
    const bool takesArgument =
        std::any_of(parts.begin(), parts.end(), [](const SSwitchPart& p) { return p.letter == 'a' || p.letter == 'b'; });
    // "/n 2", "/p96/n 2": a value switch that ends its word empty takes the
    // next word, up to its first "/"; what follows that "/" is read as
    // switches of their own.
    std::string rest;
    SSwitchPart& last = parts.back();
    if (!takesArgument && IsValueLetter(last.letter) && last.value.empty() && i + 1 < words.size() &&
        !StartsAsSwitch(words[i + 1])) {
      const std::string& next = words[++i];
      const size_t slash = next.find('/');
      last.value = next.substr(0, slash);
      if (slash != std::string::npos) rest = next.substr(slash);
    }
    for (const SSwitchPart& part : parts) {
      switch (part.letter) {
        case 'r': cl.versionedProfile = true; break;
        case 's': cl.preferences = true; break;
        case 'a':
        case 'b': break;
        default: {
          // The first /n or /p of the line counts.
          std::optional<std::string>& target = part.letter == 'n' ? cl.brand : cl.mask;
          if (!target) target = part.value;
        }
      }
    }
    if (takesArgument) {
      // "/a" and "/b" take the next word, joined with the words after it
      // while the argument still ends in a comma or the next word starts
      // with one ("/b 12, 3").
      std::string arg;
      if (i + 1 < words.size()) {
        arg = words[++i];
        while (i + 1 < words.size() &&
               (arg.empty() || arg.back() == ',' || (!words[i + 1].empty() && words[i + 1].front() == ','))) {
          arg += ' ';
          arg += words[++i];
        }
      }
      for (const SSwitchPart& part : parts) {
        if (part.letter == 'a' && !cl.archive) cl.archive = arg;
        if (part.letter == 'b' && !cl.build) cl.build = arg;
      }
    }
    if (!rest.empty() && !take(rest, i)) cl.others.push_back(rest);
    return true;
  };
  for (size_t i = 0; i < words.size(); ++i)
    if (!take(words[i], i)) cl.others.push_back(words[i]);
  return cl;
}

int ZQLeadingInt(const std::string& text) { return std::atoi(text.c_str()); }
