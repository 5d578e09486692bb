// A test job version in a private copy of the generated job database, opened
// as the application's database, for the tests of the correlation, group,
// display, switch and LED record sets.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

// The job version under test, in a copy without the sample jobs: job kJob
// version kVersion (product type 5,
// system type 6, model 21) with CPU 0 of type 8, KR loop 0 (type 8, addresses from 0) and, as a
// neighbour that no operation may touch, version kOther of the same job.
class CZQCorrTest : public ::testing::Test {
protected:
  static constexpr int kJob = 70;
  static constexpr int kVersion = 1;
  static constexpr int kOther = 2;

  CZQCorrTest() : m_job(WithoutSampleJobs(m_fx).AddJob(kJob, "Correlation test", 5)) {
    for (int version : {kVersion, kOther}) m_job.AddVersion(version).Options(6, 21).Cpu(0, 8).Loop(0, 8, 0, 0);
  }
  ~CZQCorrTest() override {
    theApp.SetJobContext(nullptr);
    theApp.SetDatabase(nullptr);
    m_db.Close();
  }

  // Rows of the version under test (and of the neighbour) are added before Open.
  CZQVersionBuilder V() { return m_fx.Version(kJob, kVersion); }
  CZQVersionBuilder Other() { return m_fx.Version(kJob, kOther); }
  CZQSqliteDb& Sql() { return m_fx.Db(); }

  // Opens the copy as the application's database.
  void Open() {
    ZQOpenAppDatabase(m_fx, m_db);
  }
  CZQDatabase& Db() { return m_db; }

  long long Count(const std::string& sql) { return m_db.GetValue(sql).AsInt(); }
  // The rows of a query, each row's values as text joined by ",", rows by ";".
  std::string Rows(const std::string& sql) {
    std::string text;
    CDaoRecordset set(&m_db.GetDaoDatabase());
    set.Open(dbOpenSnapshot, sql);
    for (; !set.IsEOF(); set.MoveNext()) {
      if (!text.empty()) text += ";";
      for (int i = 0; i < set.GetFieldCount(); ++i) text += (i ? "," : "") + set.GetFieldValue(i).AsText();
    }
    return text;
  }
  // Referring values of the version (or all) that name nothing.
  std::vector<std::string> Dangling(int16_t jobID = kJob, int16_t versionNo = kVersion) {
    return CZQReferenceMap::Get().FindDanglingReferences(m_db, jobID, versionNo);
  }
  // Failed assertions since the test began (earlier tests of the same
  // process may have had their own).
  int Asserts() const { return theApp.GetAssertCount() - m_nAssertsBefore; }
  // The texts the prompt service showed.
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const auto& s : ZQTestPrompt().GetShown()) texts.push_back(s.text);
    return texts;
  }

  // The copy holds the test's jobs (and the template job) only.
  static CZQJobFixture& WithoutSampleJobs(CZQJobFixture& fx) {
    fx.RemoveSampleJobs();
    return fx;
  }

  const int m_nAssertsBefore = theApp.GetAssertCount();
  CZQJobFixture m_fx;
  CZQJobBuilder m_job;
  CZQDatabase m_db;
};
