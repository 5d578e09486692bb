// Runs one of the command-line tools of the tests as a user would from a
// shell, and reads what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct SZQToolRun {
  int status;       // the exit status; -1 when the tool did not run or did not exit
  std::string out;  // its output and error output together
};

// Runs `tool` (a path) with the arguments as the shell reads them.
inline SZQToolRun ZQRunTool(const std::string& tool, const std::string& args) {
  const std::string command = "'" + tool + "' " + args + " 2>&1";
  SZQToolRun run{-1, {}};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char chunk[4096];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) run.out.append(chunk, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The last line of a text, without its line end.
inline std::string ZQLastLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const size_t at = text.rfind('\n');
  return at == std::string::npos ? text : text.substr(at + 1);
}
