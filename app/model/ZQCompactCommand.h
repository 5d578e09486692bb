// The Compact Database command without its window.
#pragma once

#include <functional>

class CZQDatabase;

// Compacts the job database with the document's form edits suspended
// around it. A failed compaction is shown and the program goes on with the
// database as it was; false only when the database was left closed and
// cannot be opened again, and the caller then ends the program.
bool ZQCompactDatabase(CZQDatabase& db, const std::function<void()>& suspendEdits,
                       const std::function<void()>& resumeEdits);
