/*
 * Turns steps into text lines and back, and settles the open choices in them while they run. Text
 * writes values through ZQStepQuote and Parse undoes it, so an escape known to only one of the two
 * would change a value on replay. The arguments are a plain list searched from the front, and
 * Parse does not make its keys unique. ZQPickEntry writes the text it picked back into that list,
 * so Text gives a replayable line only when called after the step has run. Malformed lines and
 * unreadable files end in std::invalid_argument.
 */
#include "tests/random/ZQRandomStep.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

bool SZQStep::Has(const std::string& key) const {
  for (const auto& [k, v] : args)
    if (k == key) return true;
  return false;
}

// The first of repeated keys wins: "row=1 row=2" gives 1, and Remove takes only that entry, after
// which 2 shows.
std::string SZQStep::Get(const std::string& key, const std::string& fallback) const {
  for (const auto& [k, v] : args)
    if (k == key) return v;
  return fallback;
}

int SZQStep::GetInt(const std::string& key, int fallback) const {
  const std::string v = Get(key);
  if (v.empty()) return fallback;
  char* end = nullptr;
  const long n = std::strtol(v.c_str(), &end, 10);
  // The whole value must be a number: strtol stops at the x of "12x", which gives the fallback and
  // not 12.
  return end && *end == '\0' ? static_cast<int>(n) : fallback;
}

void SZQStep::Set(const std::string& key, const std::string& value) {
  for (auto& [k, v] : args)
    if (k == key) {
      v = value;
      return;
    }
  args.emplace_back(key, value);
}

void SZQStep::Remove(const std::string& key) {
  for (auto it = args.begin(); it != args.end(); ++it)
    if (it->first == key) {
      args.erase(it);
      return;
    }
}

bool SZQStep::IsOpen(const std::string& key) const {
  const std::string v = Get(key);
  // Only the first character after the sign is looked at, so "#12,#7" counts as open too, and
  // OpenIndex reads 12 from it.
  return v.size() > 1 && v[0] == '#' && std::isdigit(static_cast<unsigned char>(v[1]));
}

unsigned SZQStep::OpenIndex(const std::string& key) const {
  return IsOpen(key) ? static_cast<unsigned>(std::strtoul(Get(key).c_str() + 1, nullptr, 10)) : 0u;
}

std::string ZQStepQuote(const std::string& value) {
  bool bare = !value.empty();
  for (unsigned char c : value)
    if (!std::isalnum(c) && c != '#' && c != '.' && c != '_' && c != ',' && c != ':' && c != '+' && c != '-' &&
        c != '/')
      bare = false;
  if (bare) return value;
  std::string q = "\"";
  for (unsigned char c : value) {
    switch (c) {
      case '"': q += "\\\""; break;
      case '\\': q += "\\\\"; break;
      case '\n': q += "\\n"; break;
      case '\r': q += "\\r"; break;
      case '\t': q += "\\t"; break;
      default:
        // Always two digits, as Parse reads exactly two: 0x1B becomes \x1b. Bytes from 0x80 on go
        // out unchanged, so UTF-8 text stays readable.
        if (c < 0x20 || c == 0x7F) {
          static const char* const kHex = "0123456789abcdef";
          q += "\\x";
          q += kHex[c >> 4];
          q += kHex[c & 15];
        } else {
          q += static_cast<char>(c);
        }
    }
  }
  return q + "\"";
}

std::string SZQStep::Text(bool withNote) const {
  std::string text = verb;
  for (const auto& [k, v] : args) text += " " + k + "=" + ZQStepQuote(v);
  if (withNote && !note.empty()) {
    // A line break in the note would end the comment, and the rest would be read back as a step of
    // its own.
    std::string oneLine = note;
    for (char& c : oneLine)
      if (c == '\n' || c == '\r') c = ' ';
    text += "  # " + oneLine;
  }
  return text;
}

namespace {

[[noreturn]] void Refuse(const std::string& line, const std::string& why) {
  throw std::invalid_argument("step \"" + line + "\": " + why);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<SZQStep> SZQStep::Parse(const std::string& line) {
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipBlanks();
  if (i == line.size() || line[i] == '#') return std::nullopt;
  SZQStep step;
  while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) step.verb += line[i++];
  for (;;) {
    const size_t before = i;
    skipBlanks();
    if (i == line.size()) break;
    // The blank before the sign is required: in item="a"#b it follows the quote directly, starts a
    // key and is refused. The sign in item=#17 never gets here, as the value loop takes it.
    if (line[i] == '#' && i > before) break;  // a comment
    std::string key;
    while (i < line.size() && line[i] != '=' && !std::isspace(static_cast<unsigned char>(line[i]))) key += line[i++];
    if (i == line.size() || line[i] != '=' || key.empty()) Refuse(line, "an argument is not key=value");
    ++i;
    std::string value;
    if (i < line.size() && line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          value += c;
          continue;
        }
        if (i == line.size()) Refuse(line, "a quoted value ends in a backslash");
        const char e = line[i++];
        switch (e) {
          case 'n': value += '\n'; break;
          case 'r': value += '\r'; break;
          case 't': value += '\t'; break;
          case 'x': {
            // Each position is checked against the end of the line before it is read. \x1b gives 1
            // * 16 + 11 = 27.
            const int hi = i < line.size() ? HexDigit(line[i]) : -1;
            const int lo = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
            if (hi < 0 || lo < 0) Refuse(line, "\\x needs two hex digits");
            value += static_cast<char>(hi * 16 + lo);
            i += 2;
            break;
          }
          default: value += e;
        }
      }
      if (!closed) Refuse(line, "a quoted value is not closed");
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) value += line[i++];
    }
    step.args.emplace_back(key, value);
  }
  return step;
}

std::vector<SZQStep> ZQParseSteps(const std::string& text) {
  std::vector<SZQStep> steps;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (std::optional<SZQStep> step = SZQStep::Parse(line)) steps.push_back(std::move(*step));
  return steps;
}

std::vector<SZQStep> ZQReadSteps(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::invalid_argument("cannot read the step list " + path);
  std::stringstream text;
  // An empty file makes this insertion set the stream's fail bit, but the text stays empty and the
  // result is an empty list.
  text << in.rdbuf();
  return ZQParseSteps(text.str());
}

int ZQPickEntry(SZQStep& step, const std::string& key, const std::vector<std::string>& texts) {
  if (!step.Has(key) || texts.empty()) return -1;
  if (step.IsOpen(key)) {
    // With five texts, #17 picks index 2 (17 modulo 5). The empty list has to be ruled out first,
    // as above, or this would divide by zero.
    const size_t n = step.OpenIndex(key) % texts.size();
    step.Set(key, texts[n]);
    return static_cast<int>(n);
  }
  const auto it = std::find(texts.begin(), texts.end(), step.Get(key));
  return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
}

std::vector<std::string> ZQUniqueTexts(std::vector<std::string> texts) {
  for (size_t i = 0; i < texts.size(); ++i) {
    int same = 0;
    for (size_t j = 0; j < i; ++j)
      if (texts[j] == texts[i]) ++same;
    if (same) texts[i] += " [" + std::to_string(same + 1) + "]";
  }
  return texts;
}
