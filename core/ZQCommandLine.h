// The program's own switches, read as whole words of the command line
// ("/b" or "-b"), never as parts of other words such as paths:
//   /r            the profile name carries the program version
//   /s            the User Preferences dialog, then end
//   /a ARCH,LIST  build a firmware archive from a script, then end
//   /b JOB,VER    build one job version without a window, then end
//   /nBRAND       the brand ("/n2" or "/n 2"; a word "/n2/p96" gives both
//                 switches)
//   /pMASK        the mask of enabled product types ("/p96" or "/p 96")
// A value is read as its leading digits ("/p96x" is 96); an empty one
// ("/p", "/n/p96") keeps the profile's.
// Switches may be packed into one word, each "/" and its letter: "/p/n2",
// "/n2/p", "/r/p96", "/p96/r", "/r/s"; a word with any other part is no
// switch ("/run/user", "/proj/x").
// The argument of /a and /b is the next word (the rest of the line when it
// holds blanks, e.g. "/b 12, 3"). Other words are left to the shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct ZQCommandLine {
  bool versionedProfile = false;     // /r
  bool preferences = false;          // /s
  std::optional<std::string> archive;  // /a and its argument
  std::optional<std::string> build;    // /b and its argument
  std::optional<std::string> brand;    // the text after /n (may be empty)
  std::optional<std::string> mask;     // the text after /p (may be empty)
  std::vector<std::string> others;     // words that are no switch of ours
  std::string text;                    // the words joined by blanks (for the trace)

  static ZQCommandLine Parse(int argc, const char* const* argv);
  static ZQCommandLine Parse(const std::vector<std::string>& words);
};

// The leading decimal number of a text after blanks ("12abc" 12, "" 0,
// "-3" -3); the program's text-to-number conversion.
int ZQLeadingInt(const std::string& text);
