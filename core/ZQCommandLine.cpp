#include "core/ZQCommandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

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

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// One blank-separated piece of the line and where it stands in it.
struct SToken {
  std::string text;
  size_t begin, end;
};

std::vector<SToken> Tokens(const std::string& line) {
  std::vector<SToken> tokens;
  for (size_t i = 0; i < line.size();) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    const size_t begin = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (i > begin) tokens.push_back({line.substr(begin, i - begin), begin, i});
  }
  return tokens;
}

std::string TrimBlanks(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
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
  // The line is searched for each switch: every blank-separated piece of it
  // counts, also one inside a word given between quotes ("/a arch,script").
  const std::vector<SToken> tokens = Tokens(cl.text);
  std::vector<std::vector<SSwitchPart>> parts(tokens.size());
  for (size_t t = 0; t < tokens.size(); ++t) parts[t] = SplitSwitchWord(tokens[t].text);
  std::vector<bool> used(tokens.size(), false);
  // "/n 2", "/p96/n 2": a value switch that ends its piece empty takes the
  // next piece, up to its first "/"; what follows that "/" is read as
  // switches of their own.
  for (size_t t = 0; t + 1 < tokens.size(); ++t) {
    if (parts[t].empty() || !parts[t + 1].empty() || StartsAsSwitch(tokens[t + 1].text)) continue;
    const bool takesArgument = std::any_of(parts[t].begin(), parts[t].end(),
                                           [](const SSwitchPart& p) { return p.letter == 'a' || p.letter == 'b'; });
    SSwitchPart& last = parts[t].back();
    if (takesArgument || !IsValueLetter(last.letter) || !last.value.empty()) continue;
    const std::string& next = tokens[t + 1].text;
    const size_t slash = next.find('/');
    last.value = next.substr(0, slash);
    used[t + 1] = true;
    if (slash != std::string::npos) {
      std::vector<SSwitchPart> rest = SplitSwitchWord(next.substr(slash));
      if (rest.empty()) cl.others.push_back(next.substr(slash));
      parts[t].insert(parts[t].end(), rest.begin(), rest.end());
    }
    ++t;
  }
  for (size_t t = 0; t < tokens.size(); ++t) {
    if (used[t]) continue;
    if (parts[t].empty()) {
      cl.others.push_back(tokens[t].text);
      continue;
    }
    bool takesArgument = false;
    for (const SSwitchPart& part : parts[t]) {
      switch (part.letter) {
        case 'r': cl.versionedProfile = true; break;
        case 's': cl.preferences = true; break;
        case 'a':
        case 'b': takesArgument = true; break;
        default: {
          // The first /n or /p of the line counts.
          std::optional<std::string>& target = part.letter == 'n' ? cl.brand : cl.mask;
          if (!target) target = part.value;
        }
      }
    }
    if (!takesArgument) continue;
    // "/a" and "/b" take the text after them up to the next switch (or the
    // end of the line): "/b 12, 3" is job 12, version 3; a switch that
    // follows is never taken as the argument ("/b /s").
    size_t next = t + 1;
    while (next < tokens.size() && (used[next] || parts[next].empty())) ++next;
    const size_t from = tokens[t].end;
    const size_t to = next < tokens.size() ? tokens[next].begin : cl.text.size();
    const std::string arg = TrimBlanks(cl.text.substr(from, to - from));
    for (size_t k = t + 1; k < next; ++k) used[k] = true;
    for (const SSwitchPart& part : parts[t]) {
      if (part.letter == 'a' && !cl.archive) cl.archive = arg;
      if (part.letter == 'b' && !cl.build) cl.build = arg;
    }
    t = next - 1;
  }
  return cl;
}

int ZQLeadingInt(const std::string& text) { return std::atoi(text.c_str()); }
