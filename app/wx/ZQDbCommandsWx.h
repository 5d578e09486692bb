// The File menu's database commands in windows: Backup, Restore and
// Compact Database.
#pragma once

#include <functional>

class CZQCmdMap;
class CZQJobDoc;
class wxWindow;

// `frame`: the main window; `doc`: the open job document (none: none open);
// `endProgram`: ends the program after message 229 when the job database
// cannot be opened again after a failed compaction.
void ZQAddDatabaseCommands(CZQCmdMap& commands, std::function<wxWindow*()> frame, std::function<CZQJobDoc*()> doc,
                           std::function<void()> endProgram);
