/*
 * Turns a failed SQLite call into a CDaoException carrying the layer's own error number.
 * DaoEngineError settles on the most detailed result code and message it can get, and
 * MapEngineError picks the number from both. The exception also keeps the engine code, so callers
 * can still see what SQLite reported.
 */
#include "platform/dao/DaoException.h"

#include <sqlite3.h>

#include "platform/dao/internal/DaoStatement.h"

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The layer's number for an engine result code and message.
int MapEngineError(int rc, const std::string& message) {
  // Extended codes must be tested before the mask below: SQLITE_CONSTRAINT_UNIQUE is 2067, and
  // 2067 & 0xFF is 19, plain SQLITE_CONSTRAINT, which would report a duplicate key as a validation
  // rule.
  switch (rc) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
      return kDaoErrDuplicateKey;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
      return kDaoErrRelatedRecordRequired;
    case SQLITE_CONSTRAINT_NOTNULL:
      return kDaoErrNullNotAllowed;
    case SQLITE_CONSTRAINT_CHECK:
      return kDaoErrValidationRule;
    default:
      break;
  }
  switch (rc & 0xFF) {
    case SQLITE_NOMEM: return kDaoErrOutOfMemory;
    case SQLITE_READONLY: return kDaoErrReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kDaoErrLocked;
    case SQLITE_FULL: return kDaoErrDiskFull;
    case SQLITE_IOERR: return kDaoErrDiskIO;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return kDaoErrNotADatabase;
    case SQLITE_CANTOPEN: return kDaoErrCannotOpen;
    case SQLITE_PERM:
    case SQLITE_AUTH: return kDaoErrReadOnly;
    case SQLITE_CONSTRAINT: return kDaoErrValidationRule;
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG: return kDaoErrConversion;
    case SQLITE_RANGE: return kDaoErrInvalidArgument;
    // SQLITE_ERROR covers many causes, so only the message text separates them; wording that
    // matches nothing here ends as kDaoErrReserved.
    case SQLITE_ERROR:
      if (Contains(message, "no such table") || Contains(message, "no such view")) return kDaoErrUnknownTable;
      if (Contains(message, "no such column")) return kDaoErrUnknownColumn;
      if (Contains(message, "syntax error") || Contains(message, "unrecognized token") ||
          Contains(message, "incomplete input") || Contains(message, "no such function"))
        return kDaoErrSyntax;
      if (Contains(message, "within a transaction") || Contains(message, "within transaction"))
        return kDaoErrInvalidOperation;
      return kDaoErrReserved;
    default:
      return kDaoErrReserved;
  }
}

}  // namespace

CDaoException DaoEngineError(sqlite3* db, int rc, const char* source, const std::string& context) {
  int code = rc;
  std::string message;
  if (db) {
    code = sqlite3_extended_errcode(db);
    // The connection's code is used only when it refines rc, that is, when both share the low
    // byte; otherwise it belongs to another call and rc stands.
    if ((code & 0xFF) != (rc & 0xFF)) code = rc;
    message = sqlite3_errmsg(db);
  } else {
    message = sqlite3_errstr(rc);
  }
  std::string description = message;
  if (!context.empty()) description += " (" + context + ")";
  // The mapping gets the bare message, so words in the context cannot change the number.
  return CDaoException(MapEngineError(code, message), source, description, code);
}
