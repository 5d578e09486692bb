/*
 * Compacts the open database between two optional callbacks and reopens it if the attempt left it
 * closed.
 */
#include "app/model/ZQCompactCommand.h"

#include "core/ZQError.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoException.h"

bool ZQCompactDatabase(CZQDatabase& db, const std::function<void()>& suspendEdits,
                       const std::function<void()>& resumeEdits) {
  if (suspendEdits) suspendEdits();
  bool alive = true;
  try {
    db.Compact();
  } catch (const CZQError& e) {
    e.ReportError();
  }
  if (!db.GetDaoDatabase().IsOpen()) {
    try {
      db.Reopen();
    } catch (const CZQError& e) {
      e.ReportError();
      alive = false;
    } catch (const CDaoException&) {
      alive = false;
    }
  }
  // Edits resume only on an open database; after a failed reopen they stay suspended.
  if (alive && resumeEdits) resumeEdits();
  return alive;
}
