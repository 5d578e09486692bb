// A Get Job that fails, then succeeds after Connect: the panel's failures
// and the rows a failed and a successful Get Job leave, shared by the tests
// of the document and of the window.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/recordsets/ZQDatabase.h"
#include "tests/support/ZQPanelSim.h"

struct SZQGetJobFailure {
  const char* what;
  const char* shot;  // names the window test's screenshot
  std::function<void(CZQPanelSim&)> damage, mend;
};

inline std::vector<SZQGetJobFailure> ZQGetJobFailures() {
  return {
      {"the panel refuses a block", "refused", [](CZQPanelSim& s) { s.FailBlocks(1); }, [](CZQPanelSim&) {}},
      {"the panel falls silent", "silent", [](CZQPanelSim& s) { s.SetSilent(true); },
       [](CZQPanelSim& s) { s.SetSilent(false); }},
  };
}

// The job versions and input circuits of the whole database, before a get.
class CZQGetJobRows {
public:
  explicit CZQGetJobRows(CZQDatabase& db)
      : m_db(db), m_versions(Int("SELECT COUNT(*) FROM JobVersions")), m_circuits(Int("SELECT COUNT(*) FROM InputCircuits")) {}

  // A failed get wrote nothing.
  void ExpectUnchanged() {
    EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions"), m_versions);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM InputCircuits"), m_circuits);
  }
  // A get of the panel holding job 1 version 1 wrote one new version of job
  // 1, (job, version), with version 1's input circuits, and nothing else.
  void ExpectOneCopyOfJob1(int16_t job, int16_t version) {
    EXPECT_EQ(job, 1);
    EXPECT_NE(version, 1);
    const std::string keys = " WHERE JobID = " + std::to_string(job) + " AND VersionNo = " + std::to_string(version);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions"), m_versions + 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM InputCircuits" + keys),
              Int("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1"));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM InputCircuits"), m_circuits + Int("SELECT COUNT(*) FROM InputCircuits" + keys));
  }

private:
  long long Int(const std::string& sql) { return m_db.GetValue(sql).AsInt(); }

  CZQDatabase& m_db;
  long long m_versions;
  long long m_circuits;
};
