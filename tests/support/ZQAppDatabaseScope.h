// The program's job database while the scope lives: the commands under test
// find it through the application object; none is left set afterwards.
#pragma once

#include "core/ZQConfigApp.h"

class CZQDatabase;

class CZQAppDatabaseScope {
public:
  explicit CZQAppDatabaseScope(CZQDatabase* db) { theApp.SetDatabase(db); }
  ~CZQAppDatabaseScope() { theApp.SetDatabase(nullptr); }
  CZQAppDatabaseScope(const CZQAppDatabaseScope&) = delete;
  CZQAppDatabaseScope& operator=(const CZQAppDatabaseScope&) = delete;
};
