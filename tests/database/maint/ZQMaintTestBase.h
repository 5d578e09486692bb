// The common set-up of the maintenance tests: a private copy of the
// generated job database (with its reference database beside it) open as
// the application's main database.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/database/maint/ZQMaintTestUtil.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

// The folder of the old job database fixtures (v040.mdb ... v152.mdb).
inline std::string ZQMaintFixture(const std::string& name) { return std::string(ZQ_MAINT_FIXTURES) + "/" + name; }

class ZQMaintTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_fx.CopyRefDb();
    ZQOpenAppDatabase(m_fx, m_db);
  }
  void TearDown() override {
    theApp.SetWindowFactory(nullptr);
    theApp.SetDatabase(nullptr);
    m_db.Close();
  }
  const std::string& Path() const { return m_fx.Path(); }
  // Shows progress windows through the test's window factory.
  void UseProgressWindows(int cancelAt = 0) {
    m_progress.cancelAt = cancelAt;
    theApp.SetWindowFactory(&m_windows);
    m_db.SetProgressParent(CZQTestWindows::Parent());
  }

  CZQJobFixture m_fx;
  CZQDatabase m_db;
  SZQProgressLog m_progress;
  CZQTestWindows m_windows{m_progress};
};
