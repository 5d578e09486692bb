// The start of the program with windows: the User Preferences dialog alone
// ("/s"), or the main window on the job database.
#pragma once

#include <string>

struct ZQCommandLine;

enum class ZQGuiMode { None, Preferences, MainWindow, Test };

// "/s" (also packed with other switches, "/r/s"): the preferences; "/a" or
// "/b": no window (the command-line work); otherwise the main window.
ZQGuiMode ZQGuiModeOf(const ZQCommandLine& commandLine);

// Starts the toolkit and runs the mode; returns the exit status (0 after the
// preferences, 1 when a preference is missing, the database cannot be used
// or the toolkit cannot start, 255 after an error that escaped a command).
// `dataFolder`: the shipped databases, copied to a first start's folder.
int ZQGuiMain(int argc, char** argv, ZQGuiMode mode, const std::string& dataFolder);
