// The Backup Database and Restore Database commands with the window's
// document, after their questions and file choices.
#pragma once

#include <string>

class CZQDatabase;
class CZQJobDoc;

// Backs the database up into `path` (ZQBackupDatabase) with the document
// beside it: a version open in the window that the purge removes is left for
// its job's latest before the purge, and the result text says which version
// the window shows; when the purge fails the window goes back to the
// version it showed. True when the backup was written.
bool ZQBackupDatabase(CZQDatabase& db, CZQJobDoc* doc, const std::string& path);

// Replaces the jobs of `db` with those of the job database at `path` with
// the document's form edits suspended, and says whether it was done. After a
// restore the window opens the default job; when the restore was not done
// it stays on the version it showed, as long as that version still exists.
// True when the database was restored.
bool ZQRestoreDatabase(CZQDatabase& db, CZQJobDoc* doc, const std::string& path);
