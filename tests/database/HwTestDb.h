// A private copy of the generated job database, opened as the application's
// database, with a builder for small job versions and the open-job context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "database/recordsets/ZQJobInfo.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

class HwDbTest : public ::testing::Test {
protected:
  static constexpr int16_t kJob = 7;
  static constexpr int16_t kVersion = 1;

  HwDbTest() { m_fx.RemoveSampleJobs(); }
  ~HwDbTest() override {
    theApp.SetJobContext(nullptr);
    m_context.reset();
    m_jobInfo.reset();
    theApp.SetDatabase(nullptr);
    if (m_db) m_db->Close();
  }

  // A job of the product type with one version and its options row.
  CZQVersionBuilder NewVersion(int productType = 5, int systemType = 0, int devParamType = 0) {
    CZQVersionBuilder v = m_fx.AddJob(kJob, "Test job", productType).AddVersion(kVersion);
    v.Options(systemType, 0, devParamType);
    return v;
  }

  // Hands the file to the code under test: closes the builder's connection
  // and opens the application's database on it.
  CZQDatabase& OpenDb() {
    m_db = std::make_unique<CZQDatabase>();
    ZQOpenAppDatabase(m_fx, *m_db);
    return *m_db;
  }

  // Makes the test version the job open in the application.
  void OpenJob(int16_t jobID = kJob, int16_t versionNo = kVersion) {
    theApp.SetJobContext(nullptr);
    m_jobInfo = std::make_unique<CZQJobInfo>(jobID, versionNo, m_db.get());
    ASSERT_TRUE(m_jobInfo->IsValid());
    m_context = std::make_unique<CZQJobInfoContext>(*m_jobInfo);
    theApp.SetJobContext(m_context.get());
  }

  // Rows of a query, each value as text.
  std::vector<std::string> Column(const std::string& sql) {
    std::vector<std::string> values;
    CZQSqliteDb raw(m_fx.Path(), true);
    for (const auto& row : raw.Rows(sql)) values.push_back(row.empty() ? std::string() : row[0]);
    return values;
  }
  long long Count(const std::string& sql) {
    CZQSqliteDb raw(m_fx.Path(), true);
    return raw.Int(sql, {}, 0);
  }

  // References of the test version that name no existing row.
  std::vector<std::string> Dangling() {
    return CZQReferenceMap::Get().FindDanglingReferences(*m_db, kJob, kVersion);
  }

  int Asserts() const { return theApp.GetAssertCount(); }

  CZQJobFixture m_fx;
  std::unique_ptr<CZQDatabase> m_db;
  std::unique_ptr<CZQJobInfo> m_jobInfo;
  std::unique_ptr<CZQJobInfoContext> m_context;
};

// Runs a statement and expects a CZQError of that code whose message names `arg1`.
#define EXPECT_ZQERROR(statement, code, arg1)                                   \
  do {                                                                          \
    try {                                                                       \
      statement;                                                                \
      ADD_FAILURE() << "no CZQError " << (code);                                \
    } catch (const CZQError& e) {                                               \
      EXPECT_EQ(e.GetCode(), (code));                                           \
      EXPECT_EQ(e.GetLocation(), std::string(arg1));                            \
    }                                                                           \
  } while (0)
