// The Backup and Restore Database commands without their windows.
#pragma once

#include <ctime>
#include <string>

class CZQDatabase;

// The backup file offered: "YYYY-MM-DD.mdb" of the local date.
std::string ZQBackupFileName(std::time_t now);

// What the window does around the purge of Backup: the document leaves a
// version that the purge will remove before it runs, and says afterwards
// which version it shows.
class IZQBackupWindow {
public:
  virtual ~IZQBackupWindow() = default;
  virtual void BeforePurge() = 0;
  // Words that end the result text (may be empty); `purged`: whether the
  // purge went through.
  virtual std::string AfterPurge(bool purged) = 0;
};

// Backs the database up into `path` (a file there is deleted first; when
// it cannot be, that was shown and nothing happens) and, with
// Misc/KeepLatestVer exactly 1, purges the older versions of every job from
// the open database. Shows the result text, which names only what was done:
// a purge that failed was shown and is not said to be done. A failure is
// shown (a database engine error as code 2). True when the backup was
// written.
bool ZQBackupDatabase(CZQDatabase& db, const std::string& path, IZQBackupWindow* window = nullptr);
