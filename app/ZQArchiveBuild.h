// The "/a" switch: builds a firmware archive from a script of image file
// names, without a window.
#pragma once

#include <string>

// The program's arguments joined by blanks, as one command line.
std::string ZQJoinCommandLine(int argc, char** argv);

// Builds the archive that the command line names after "/a": the text from
// the first blank after the switch to the end, "ARCHIVE,SCRIPT". Each script
// line names one image file; a line whose first character is ';' is a
// comment, blank lines are skipped. False (with the partial archive
// removed) when the archive name is empty, the script cannot be read
// ("Unable to open script file") or an entry fails (the CZQError shown).
bool ZQMakeArchiveFile(const std::string& commandLine);
