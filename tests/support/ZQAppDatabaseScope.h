// The program's job database as the tests set it: a copy of the sample
// database opened as the program's, and a scope while which the commands
// under test find it through the application object; none is left set
// afterwards.
#pragma once

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/support/ZQJobFixture.h"

// Opens `db` on the copy `fx` as the program's job database, the copy's own
// connection closed first so that the program's is the only one on the file.
inline void ZQOpenAppDatabase(CZQJobFixture& fx, CZQDatabase& db) {
  fx.CloseDb();
  db.Open(fx.Path());
  theApp.SetDatabase(&db);
}

class CZQAppDatabaseScope {
public:
  explicit CZQAppDatabaseScope(CZQDatabase* db) { theApp.SetDatabase(db); }
  // `db` opened on the copy `fx` as the program's, as ZQOpenAppDatabase opens it.
  CZQAppDatabaseScope(CZQJobFixture& fx, CZQDatabase& db) { ZQOpenAppDatabase(fx, db); }
  ~CZQAppDatabaseScope() { theApp.SetDatabase(nullptr); }
  CZQAppDatabaseScope(const CZQAppDatabaseScope&) = delete;
  CZQAppDatabaseScope& operator=(const CZQAppDatabaseScope&) = delete;
};
