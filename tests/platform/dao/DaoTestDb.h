// A small job-database schema on a real SQLite file in a private folder,
// shared by the record-set layer tests and the record-set base tests.
#pragma once

#include <sqlite3.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/dao/DaoException.h"

#include "tests/support/ZQTestEnv.h"

inline constexpr const char* kDaoTestSchema = R"sql(
CREATE TABLE Jobs (
  JobID SMALLINT NOT NULL PRIMARY KEY,
  Description VARCHAR(255) NOT NULL COLLATE NOCASE DEFAULT '',
  Brand TINYINT NOT NULL DEFAULT 0);
CREATE TABLE JobVersions (
  JobID SMALLINT NOT NULL REFERENCES Jobs (JobID) ON DELETE CASCADE ON UPDATE CASCADE,
  VersionNo SMALLINT NOT NULL,
  CreationDate DATETIME,
  Description VARCHAR(255) NOT NULL COLLATE NOCASE DEFAULT '',
  VersionGUID VARCHAR(255) COLLATE NOCASE,
  PRIMARY KEY (JobID, VersionNo));
CREATE INDEX JobVersions_VersionGUID ON JobVersions (VersionGUID);
CREATE TABLE InputCircuits (
  JobID SMALLINT NOT NULL,
  VersionNo SMALLINT NOT NULL,
  CktNo SMALLINT NOT NULL,
  LoopNo TINYINT NOT NULL DEFAULT 0,
  DevType SMALLINT NOT NULL DEFAULT 0,
  Tag VARCHAR(255) NOT NULL COLLATE NOCASE DEFAULT '',
  Silenceable BOOLEAN NOT NULL DEFAULT TRUE,
  Code SMALLINT NOT NULL DEFAULT 7,
  RemoteSw TINYINT,
  PRIMARY KEY (JobID, VersionNo, CktNo),
  FOREIGN KEY (JobID, VersionNo) REFERENCES JobVersions (JobID, VersionNo) ON DELETE CASCADE);
CREATE TABLE CPUConfig (
  JobID SMALLINT NOT NULL,
  VersionNo SMALLINT NOT NULL,
  CPUNo TINYINT NOT NULL,
  CPUType TINYINT NOT NULL DEFAULT 0,
  Tag VARCHAR(255) NOT NULL COLLATE NOCASE DEFAULT '',
  PRIMARY KEY (JobID, VersionNo, CPUNo));
CREATE TABLE SYSDevTypes (
  DevType SMALLINT NOT NULL PRIMARY KEY,
  Tag VARCHAR(255) NOT NULL COLLATE NOCASE DEFAULT '',
  StatusLed TINYINT);
INSERT INTO Jobs VALUES (1, 'First job', 0), (2, 'Second job', 1);
INSERT INTO JobVersions VALUES (1, 1, '2024-05-01 10:00:00', 'v1', '{guid {01234567-89AB-CDEF-0123-456789ABCDEF}}'),
                               (1, 2, '2024-05-02 11:30:15', 'v2', NULL),
                               (2, 1, '2024-06-01 09:00:00', 'w1', '{guid {11111111-2222-3333-4444-555555555555}}');
INSERT INTO SYSDevTypes VALUES (257, 'Smoke', NULL), (258, 'Heat', 3), (513, 'Relay', NULL);
)sql";

// Creates `path` with the schema above (plus `extra` SQL) through the plain
// SQLite interface, as the shipped database would be made.
inline void DaoMakeTestDb(const std::string& path, const std::string& extra = std::string()) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    throw std::runtime_error("cannot create " + path);
  char* message = nullptr;
  const std::string sql = std::string(kDaoTestSchema) + extra;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::string error = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error("schema: " + error);
}

// Input circuits 0..n-1 of job 1 version 1: LoopNo = CktNo % 3, DevType 257
// for even and 258 for odd numbers, Tag "Ckt <n>".
inline std::string DaoCircuitRows(int n, int jobID = 1, int versionNo = 1) {
  std::string sql;
  for (int i = 0; i < n; ++i) {
    sql += "INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevType, Tag) VALUES (" +
           std::to_string(jobID) + ", " + std::to_string(versionNo) + ", " + std::to_string(i) + ", " +
           std::to_string(i % 3) + ", " + (i % 2 ? "258" : "257") + ", 'Ckt " + std::to_string(i) + "');\n";
  }
  return sql;
}

// The DAO error number an action ends in (0: none).
inline int DaoErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const CDaoException& e) {
    return e.GetError();
  }
  return 0;
}
