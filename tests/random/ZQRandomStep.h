// One step of the random user: a verb and its named arguments, with the text
// form the reproducers are written in and read back from, one step a line:
//
//   open job=2 version=1
//   cell item="Maple Street Clinic > Base Control/Annun. > Loop 1" row=3 column=Device value="KR Ion Detector"
//   paste item=#17 answers=yn
//
// A value that starts with '#' is a choice not made yet: the step picks the
// n-th of what it finds in the program then (modulo their number) and writes
// the name of what it picked in its place, so that the step list of a run
// names real items and replays without the generator. Values are bare words
// when they hold only letters, digits and "#._,:+-/", else quoted with
// C-style escapes. A '#' after blanks starts a comment to the end of the
// line; blank lines and comment lines are skipped.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SZQStep {
  std::string verb;
  std::vector<std::pair<std::string, std::string>> args;  // in the order written
  std::string note;  // what the step did, written as a comment after it

  bool Has(const std::string& key) const;
  // The value of the argument; `fallback` when the step has none.
  std::string Get(const std::string& key, const std::string& fallback = std::string()) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  // Sets (or adds at the end) the argument.
  void Set(const std::string& key, const std::string& value);
  void Set(const std::string& key, int value) { Set(key, std::to_string(value)); }
  void Remove(const std::string& key);
  // Whether the argument is a choice not made yet ("#n"); its number.
  bool IsOpen(const std::string& key) const;
  unsigned OpenIndex(const std::string& key) const;

  // "verb key=value ..." (with the note as a comment when `withNote`).
  std::string Text(bool withNote = false) const;
  // One line of a step list; nullopt for a blank or comment line. Throws
  // std::invalid_argument naming what is wrong.
  static std::optional<SZQStep> Parse(const std::string& line);
};

// A value as the text form writes it (bare or quoted).
std::string ZQStepQuote(const std::string& value);

// A step list: the steps of a text, a line each.
std::vector<SZQStep> ZQParseSteps(const std::string& text);
std::vector<SZQStep> ZQReadSteps(const std::string& path);

// Resolves the step's choice `key` among the texts: "#n" picks the n-th
// (modulo their number) and writes its text into the step; a text is looked
// up. -1 when the step has no such argument, there are no texts, or the text
// is not among them.
int ZQPickEntry(SZQStep& step, const std::string& key, const std::vector<std::string>& texts);

// The texts with a second and later equal text told apart (" [2]", ...), so
// that a choice by text names one entry.
std::vector<std::string> ZQUniqueTexts(std::vector<std::string> texts);
