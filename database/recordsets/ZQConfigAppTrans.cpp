// The database transactions of the application object: nested levels on the
// workspace of the main database, which covers every open database.
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoWorkspace.h"

namespace {
CDaoWorkspace& MainWorkspace() {
  CZQDatabase* db = theApp.GetDatabase();
  return db ? db->GetDaoDatabase().GetWorkspace() : CDaoWorkspace::GetDefault();
}
}  // namespace

void CZQConfigApp::BeginTrans() {
  Trace("CZQConfigApp: Starting database transaction\n");
  MainWorkspace().BeginTrans();
}

void CZQConfigApp::BeginReadTrans() {
  Trace("CZQConfigApp: Starting database read transaction\n");
  MainWorkspace().BeginReadTrans();
}

void CZQConfigApp::CommitTrans() {
  Trace("CZQConfigApp: Committing database transactions.\n");
  MainWorkspace().CommitTrans();
}

void CZQConfigApp::Rollback() {
  Trace("CZQConfigApp: Rolling back database transactions\n");
  MainWorkspace().Rollback();
}
