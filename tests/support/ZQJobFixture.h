// A private copy of the generated job database for tests, and a small
// builder of job versions on it (plain SQL with bound values).
//
//   CZQJobFixture fx;                        // copies razodozudezi.mdb
//   CZQVersionBuilder v = fx.AddJob(7, "Test job", 5).AddVersion(1);
//   v.Options(6, 21).Cpu(0, 8).Loop(0, 5).Loop(1, 8);
//   int in = v.Input(1, 1, 2304, 0, "Smoke");
//   int out = v.Output(1, 20, 2308, 15);
//   v.IOCorr(in, out);
//   fx.CloseDb();                            // before the code under test opens the file
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tests/support/ZQTestEnv.h"

struct sqlite3;

// A value bound to a statement: NULL, an integer, a real or a text.
using ZQSqlValue = std::variant<std::nullptr_t, long long, double, std::string>;

// The folder of the generated databases (razodozudezi.mdb, config-ref.mdb).
std::string ZQGeneratedDataDir();
std::string ZQGeneratedJobDb();
std::string ZQGeneratedRefDb();

// A raw SQLite connection with foreign keys on, closed on destruction.
class CZQSqliteDb {
public:
  explicit CZQSqliteDb(const std::string& path, bool readOnly = false);
  ~CZQSqliteDb();
  CZQSqliteDb(const CZQSqliteDb&) = delete;
  CZQSqliteDb& operator=(const CZQSqliteDb&) = delete;

  sqlite3* Handle() const { return m_db; }
  // Runs one statement with bound values (?1, ?2, ...); throws std::runtime_error.
  void Exec(const std::string& sql, const std::vector<ZQSqlValue>& values = {});
  // Runs a script of statements without values.
  void ExecScript(const std::string& sql);
  // All rows, each value as text ("NULL" for null).
  std::vector<std::vector<std::string>> Rows(const std::string& sql, const std::vector<ZQSqlValue>& values = {});
  // The first column of the first row as an integer; the fallback when there is no row or it is NULL.
  long long Int(const std::string& sql, const std::vector<ZQSqlValue>& values = {}, long long fallback = -1);

private:
  sqlite3* m_db = nullptr;
};

class CZQVersionBuilder;

// Adds rows of one job ([Jobs]) and its versions.
class CZQJobBuilder {
public:
  CZQJobBuilder(CZQSqliteDb& db, int jobID) : m_db(&db), m_jobID(jobID) {}
  int JobID() const { return m_jobID; }
  // Adds a [JobVersions] row (version type 0, Status 0, the null GUID text).
  CZQVersionBuilder AddVersion(int versionNo, const std::string& description = "Test version");

private:
  CZQSqliteDb* m_db;
  int m_jobID;
};

// Adds rows of one job version. Circuit, group and LED-group numbers are the
// next free ones of the version, as the record sets number them.
class CZQVersionBuilder {
public:
  CZQVersionBuilder(CZQSqliteDb& db, int jobID, int versionNo) : m_db(&db), m_jobID(jobID), m_versionNo(versionNo) {}
  int JobID() const { return m_jobID; }
  int VersionNo() const { return m_versionNo; }

  // Any row of a job table: the JobID and VersionNo columns are added.
  CZQVersionBuilder& Row(const std::string& table, std::initializer_list<std::pair<std::string, ZQSqlValue>> columns);

  CZQVersionBuilder& Options(int systemType, int model, int devParamType = 0);
  CZQVersionBuilder& Cpu(int cpuNo, int cpuType, const std::string& tag = "");
  CZQVersionBuilder& Loop(int loopNo, int loopType, int cpuNo = 0, int apStartAddr = 1);
  CZQVersionBuilder& Adder(int loopNo, int adderNo, int adderType);
  CZQVersionBuilder& Frame(int cpuNo, int frameNo, int frameType);
  CZQVersionBuilder& IOCorr(int iptCkt, int optCkt);
  CZQVersionBuilder& Led(int cpuNo, int frameNo, int ledNo, int ledGrp);

  // A circuit with the next CktNo of the version; returns the CktNo.
  int Input(int loopNo, int devAddr, int devType, int processType, const std::string& tag = "");
  int Output(int loopNo, int devAddr, int devType, int processType, const std::string& tag = "");
  // An output zone with the next CktNo of the zones; returns it.
  int OutputZone(int devAddr, int processType, const std::string& tag = "");
  // An LED group with the states of its LED type ([SYSLedTypes]); returns the LedGrp.
  int LedGroup(int ledType, const std::string& tag = "");

private:
  int Next(const std::string& table, const std::string& column, int first = 0);
  int Circuit(const std::string& table, int loopNo, int devAddr, int devType, int processType,
              const std::string& tag);

  CZQSqliteDb* m_db;
  int m_jobID;
  int m_versionNo;
};

// A private copy of a generated database in a temporary folder.
class CZQJobFixture {
public:
  // Copies the generated job database as "razodozudezi.mdb".
  CZQJobFixture();
  // Copies the given database file under the given name.
  CZQJobFixture(const std::string& source, const std::string& fileName);
  ~CZQJobFixture();

  const std::string& Path() const { return m_path; }
  const std::string& Folder() const { return m_dir.Path(); }
  // Copies the generated reference database beside the copy; returns its path.
  std::string CopyRefDb(const std::string& fileName = "config-ref.mdb") const;

  // The fixture's connection to the copy, opened on first use.
  CZQSqliteDb& Db();
  // Closes that connection (the code under test then has the file to itself).
  void CloseDb();

  // Removes every job but the template job, with all their rows.
  void RemoveSampleJobs();
  // Adds a [Jobs] row (with a null JobGUID text).
  CZQJobBuilder AddJob(int jobID, const std::string& description, int productType = 5, int brand = 1);
  CZQVersionBuilder Version(int jobID, int versionNo) { return CZQVersionBuilder(Db(), jobID, versionNo); }

private:
  CZQTempDir m_dir;
  std::string m_path;
  std::unique_ptr<CZQSqliteDb> m_db;
};

// The sample job versions of the KR products (product types 5 and 6) in the
// job database at `path`, as (JobID, VersionNo) in key order.
std::vector<std::pair<int16_t, int16_t>> ZQKrSampleVersions(const std::string& path);

// Copies a file; throws std::runtime_error on failure.
void ZQCopyFile(const std::string& from, const std::string& to);
