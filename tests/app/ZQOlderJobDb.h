// Job databases of the older layouts that Import Job and Restore Database
// take, built for a test: today's job tables, the layout changes of every
// later database version taken back (tests/database/maint/fixtures/
// undo_NNN.sql), then the same jobs written in the way a release of that
// version wrote them (device types of one byte, sensitivities in tenths,
// display messages of the first layout, no brand, no GUIDs).
#pragma once

#include <string>
#include <vector>

// The database versions whose layouts or data the converters tell apart:
// one of each span between two of their version bounds.
const std::vector<int>& ZQOlderDbVersions();

// Writes a job database of `version` at `path` (which must not exist):
// jobs 1 (versions 1 and 2) and 2 (version 1), each version a main panel
// with one analog loop, two detectors, a bell, a correlation, a status
// flag, a display with a message and its whole adder of frames.
void ZQWriteOlderJobDb(int version, const std::string& path);
