// The program's own switches, searched for in the whole command line (the
// words joined by blanks, so that a word given between quotes counts as the
// pieces it holds). A switch is a blank-separated piece of its own ("/b" or
// "-b"), never a part of another piece such as a path:
//   /r            the profile name carries the program version
//   /s            the User Preferences dialog, then end
//   /a ARCH,LIST  build a firmware archive from a script, then end
//   /b JOB,VER    build one job version without a window, then end
//   /nBRAND       the brand ("/n2" or "/n 2"; a piece "/n2/p96" gives both
//                 switches)
//   /pMASK        the mask of enabled product types ("/p96" or "/p 96")
// A value is read as its leading digits ("/p96x" is 96); an empty one
// ("/p", "/n/p96") keeps the profile's.
// Switches may be packed into one piece, each "/" and its letter: "/p/n2",
// "/n2/p", "/r/p96", "/p96/r", "/r/s"; a piece with any other part is no
// switch ("/run/user", "/proj/x").
// The argument of /a and /b is the text after the switch up to the next
// switch or the end of the line, blanks at its ends taken off ("/b 12, 3");
// a switch is never an argument ("/b /s" is "/b" without one, and "/s").
// Other pieces are left to the shell.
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
  std::vector<std::string> others;     // pieces that are no switch of ours nor an argument
  std::string text;                    // the words joined by blanks (for the trace)

  static ZQCommandLine Parse(int argc, const char* const* argv);
  static ZQCommandLine Parse(const std::vector<std::string>& words);
};

// The leading decimal number of a text after blanks ("12abc" 12, "" 0,
// "-3" -3); the program's text-to-number conversion.
int ZQLeadingInt(const std::string& text);
