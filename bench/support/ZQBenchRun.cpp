/*
 * Runs a benchmark body with its own folder, profile and prompt, and turns its exceptions into a
 * printed line and status 1.
 */
#include "bench/support/ZQBenchRun.h"

#include <stdlib.h>

#include <cstdio>
#include <exception>
#include <string>
#include <system_error>

#include "bench/support/ZQBenchPrompt.h"
#include "core/ZQConfigApp.h"
#include "core/ZQError.h"

int ZQRunBench(const char* name, bool keep,
               const std::function<void(const std::filesystem::path& dir, CZQBenchPrompt& prompt)>& body) {
  namespace fs = std::filesystem;
  // mkdtemp overwrites the X's in place, so the pattern must be writable; afterwards it holds the
  // folder's real path.
  std::string pattern = (fs::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "%s: cannot make a temporary folder\n", name);
    return 1;
  }
  const fs::path dir = pattern;
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  CZQBenchPrompt prompt;
  theApp.SetPrompt(&prompt);
  int status = 0;
  try {
    theApp.GetProfile().SetProfileName(name);
    theApp.GetProfile().WriteString("Folders", "BuildFilePath", dir.string());
    body(dir, prompt);
  } catch (const CZQError& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.GetErrorMessage().c_str());
    status = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    status = 1;
  }
  // The prompt is a local, so the application must drop its pointer before this returns.
  theApp.SetPrompt(nullptr);
  // With an error code, a failed removal neither throws nor changes the status.
  std::error_code ec;
  if (!keep)
    fs::remove_all(dir, ec);
  else
    std::printf("kept %s\n", dir.c_str());
  return status;
}
