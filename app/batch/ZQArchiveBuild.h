// The "/a" switch: builds a firmware archive from a script of image file
// names, without a window.
#pragma once

#include <string>

// Builds the archive that the argument of the "/a" switch names,
// "ARCHIVE,SCRIPT". Each script
// line names one image file; a line whose first character is ';' is a
// comment, blank lines are skipped. False (with the partial archive
// removed) when the archive name is empty (the usage shown), the script
// cannot be read ("Unable to open script file"), names no image or an entry
// fails (the CZQError shown).
bool ZQMakeArchiveFile(const std::string& switchArgument);
