// The frame of a benchmark's run: a temporary folder of its own that also
// holds its profile (XDG_CONFIG_HOME) and its build folder, the benchmark's
// user as the application's prompt, and its errors printed.
#pragma once

#include <filesystem>
#include <functional>

class CZQBenchPrompt;

// Runs `body` in a new temporary folder named after `name`, with the
// profile `name`; returns 0, or 1 when it threw (the error printed after
// the name). The folder is removed afterwards unless `keep`.
int ZQRunBench(const char* name, bool keep,
               const std::function<void(const std::filesystem::path& dir, CZQBenchPrompt& prompt)>& body);
