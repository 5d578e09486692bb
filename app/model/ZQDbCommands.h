// The Backup and Restore Database commands without their windows.
#pragma once

#include <ctime>
#include <string>

class CZQDatabase;

// The backup file offered: "YYYY-MM-DD.mdb" of the local date.
std::string ZQBackupFileName(std::time_t now);

// Backs the database up into `path` (a file there is deleted first; when
// it cannot be, that was shown and nothing happens) and, with
// Misc/KeepLatestVer exactly 1, purges the older versions of every job from
// the open database. Shows the result text. A failure is shown (a database
// engine error as code 2). True when the backup was written.
bool ZQBackupDatabase(CZQDatabase& db, const std::string& path);
