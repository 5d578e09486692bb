/*
 * Gives each test its own copy of a generated SQLite job database and fills it with job, version
 * and configuration rows. The fixture copies the file on construction, opens its connection on
 * first use and passes a pointer to that connection to the job and version builders. Their SQL
 * runs through CStatement, which prepares, binds and steps a statement and turns SQLite errors
 * into std::runtime_error. SQL cannot bind table and column names, so these are checked and
 * written into the text, while values travel as numbered parameters.
 */
#include "tests/support/ZQJobFixture.h"

#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <stdexcept>

#ifndef ZQ_DATA_DIR
#error "ZQ_DATA_DIR must name the folder of the generated databases"
#endif

namespace {

// Stored as plain text by AddVersion() and AddJob(), so all rows made by them share this one GUID.
const char* const kNullGuid = "{guid {00000000-0000-0000-0000-000000000000}}";

// Table and column names come from the tests; they are checked, then bracketed.
std::string Name(const std::string& name) {
  if (name.empty()) throw std::invalid_argument("empty SQL name");
  // The unsigned char matters: std::isalnum is undefined for negative values, which a plain char
  // can hold for non-ASCII text.
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != '_' && c != ' ') throw std::invalid_argument("bad SQL name: " + name);
  // The brackets let names with spaces or SQL keywords through. A closing bracket cannot pass the
  // check above, so a name cannot end its own quoting.
  return "[" + name + "]";
}

// A prepared statement, finalised on scope exit.
class CStatement {
public:
  CStatement(sqlite3* db, const std::string& sql, const std::vector<ZQSqlValue>& values) : m_db(db) {
    // The null tail pointer means that only the first statement of the text is compiled; scripts
    // of several statements belong in ExecScript().
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_stmt, nullptr) != SQLITE_OK) Fail(sql);
    for (size_t i = 0; i < values.size(); ++i) {
      // SQLite counts parameters from 1, so values[0] is bound to ?1.
      int index = static_cast<int>(i) + 1;
      int rc = std::visit(
          [&](const auto& v) -> int {
            using T = std::decay_t<decltype(v)>;
            // The last branch is left with std::string. SQLITE_TRANSIENT makes SQLite copy the
            // text during the call, so the statement does not depend on the vector afterwards.
            if constexpr (std::is_same_v<T, std::nullptr_t>) return sqlite3_bind_null(m_stmt, index);
            else if constexpr (std::is_same_v<T, long long>) return sqlite3_bind_int64(m_stmt, index, v);
            else if constexpr (std::is_same_v<T, double>) return sqlite3_bind_double(m_stmt, index, v);
            else return sqlite3_bind_text(m_stmt, index, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
          },
          values[i]);
      // More values than the statement has parameters end here with a range error; with fewer, the
      // parameters left over stay NULL and no error is raised.
      if (rc != SQLITE_OK) Fail(sql);
    }
  }
  ~CStatement() { sqlite3_finalize(m_stmt); }
  // A copy would finalise the same statement twice.
  CStatement(const CStatement&) = delete;
  CStatement& operator=(const CStatement&) = delete;

  // TRUE while there is a row; throws on error.
  bool Step(const std::string& sql) {
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail(sql);
    return false;
  }
  sqlite3_stmt* Get() const { return m_stmt; }

private:
  // A throw from the constructor skips the destructor: the statement is
  // finalised here, else the connection could never close.
  [[noreturn]] void Fail(const std::string& sql) {
    // The message is copied first, because it belongs to the connection and later SQLite calls may
    // replace it.
    std::string msg = std::string(sqlite3_errmsg(m_db)) + " in: " + sql;
    sqlite3_finalize(m_stmt);
    // When Step() fails the destructor still runs; the null pointer turns its sqlite3_finalize
    // into a no-op.
    m_stmt = nullptr;
    throw std::runtime_error(msg);
  }
  sqlite3* m_db;
  sqlite3_stmt* m_stmt = nullptr;
};

}  // namespace

std::string ZQGeneratedDataDir() { return ZQ_DATA_DIR; }
std::string ZQGeneratedJobDb() { return ZQGeneratedDataDir() + "/razodozudezi.mdb"; }
std::string ZQGeneratedRefDb() { return ZQGeneratedDataDir() + "/config-ref.mdb"; }

void ZQCopyFile(const std::string& from, const std::string& to) {
  std::error_code ec;
  // Failures come back in ec and are thrown with both paths. The folder of the target must exist,
  // as copy_file does not create it.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) throw std::runtime_error("cannot copy " + from + " to " + to + ": " + ec.message());
}

// ---- CZQSqliteDb ----

CZQSqliteDb::CZQSqliteDb(const std::string& path, bool readOnly) {
  // Neither mode includes SQLITE_OPEN_CREATE, so a wrong path fails instead of leaving a new empty
  // database.
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails; it carries the message and
    // must still be closed. A null one means it could not be allocated.
    std::string msg = m_db ? sqlite3_errmsg(m_db) : "out of memory";
    sqlite3_close(m_db);
    m_db = nullptr;
    throw std::runtime_error("cannot open " + path + ": " + msg);
  }
  // SQLite keeps this setting per connection, not in the file, so it has to be made on each open.
  ExecScript("PRAGMA foreign_keys = ON");
}

// sqlite3_close refuses while statements are open. Those made here end with their method; those
// prepared through Handle() must be finalised by their owner first.
CZQSqliteDb::~CZQSqliteDb() { sqlite3_close(m_db); }

void CZQSqliteDb::Exec(const std::string& sql, const std::vector<ZQSqlValue>& values) {
  CStatement stmt(m_db, sql, values);
  // Steps to the end even if the statement yields rows, so that it completes; the rows are
  // dropped.
  while (stmt.Step(sql)) {
  }
}

void CZQSqliteDb::ExecScript(const std::string& sql) {
  char* err = nullptr;
  // Execution stops at the first error. Statements before it keep their effect unless the script
  // opened a transaction.
  if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : sqlite3_errmsg(m_db);
    sqlite3_free(err);
    throw std::runtime_error(msg + " in: " + sql);
  }
}

std::vector<std::vector<std::string>> CZQSqliteDb::Rows(const std::string& sql, const std::vector<ZQSqlValue>& values) {
  CStatement stmt(m_db, sql, values);
  std::vector<std::vector<std::string>> rows;
  while (stmt.Step(sql)) {
    std::vector<std::string> row;
    for (int i = 0; i < sqlite3_column_count(stmt.Get()); ++i) {
      // The pointer is good only until the next step, hence the copy into the row. A NULL column
      // and the text "NULL" look the same to the caller.
      const unsigned char* text = sqlite3_column_text(stmt.Get(), i);
      row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

long long CZQSqliteDb::Int(const std::string& sql, const std::vector<ZQSqlValue>& values, long long fallback) {
  CStatement stmt(m_db, sql, values);
  // An aggregate such as MAX over no rows still returns one row, holding NULL, so both cases are
  // tested. Next() relies on this.
  if (!stmt.Step(sql) || sqlite3_column_type(stmt.Get(), 0) == SQLITE_NULL) return fallback;
  return sqlite3_column_int64(stmt.Get(), 0);
}

// ---- CZQJobBuilder ----

CZQVersionBuilder CZQJobBuilder::AddVersion(int versionNo, const std::string& description) {
  // The fixed creation date keeps the row the same from run to run.
  m_db->Exec(
      "INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status], "
      "[ChangedBy], [VersionGUID]) VALUES (?1, ?2, '2025-01-01 12:00:00', ?3, 0, 0, 'Test', ?4)",
      {m_jobID, versionNo, description, std::string(kNullGuid)});
  return CZQVersionBuilder(*m_db, m_jobID, versionNo);
}

// ---- CZQVersionBuilder ----

CZQVersionBuilder& CZQVersionBuilder::Row(const std::string& table,
                                          std::initializer_list<std::pair<std::string, ZQSqlValue>> columns) {
  std::string names = "[JobID], [VersionNo]";
  std::string marks = "?1, ?2";
  std::vector<ZQSqlValue> values{static_cast<long long>(m_jobID), static_cast<long long>(m_versionNo)};
  for (const auto& [column, value] : columns) {
    names += ", " + Name(column);
    values.push_back(value);
    // The value is pushed first, so size() is its parameter number: the first given column makes
    // three values and gets ?3, after ?1 and ?2 for the job and version.
    marks += ", ?" + std::to_string(values.size());
  }
  m_db->Exec("INSERT INTO " + Name(table) + " (" + names + ") VALUES (" + marks + ")", values);
  return *this;
}

int CZQVersionBuilder::Next(const std::string& table, const std::string& column, int first) {
  // Yields one past the highest number, so gaps are not reused: 0, 1 and 4 give 5. With no rows
  // Int() returns first - 1, and the result is first itself, 0 by default.
  long long highest = m_db->Int("SELECT MAX(" + Name(column) + ") FROM " + Name(table) +
                                    " WHERE [JobID] = ?1 AND [VersionNo] = ?2",
                                {static_cast<long long>(m_jobID), static_cast<long long>(m_versionNo)}, first - 1);
  return static_cast<int>(highest) + 1;
}

CZQVersionBuilder& CZQVersionBuilder::Options(int systemType, int model, int devParamType) {
  return Row("Options", {{"SystemType", systemType}, {"Model", model}, {"DevParamType", devParamType}});
}

CZQVersionBuilder& CZQVersionBuilder::Cpu(int cpuNo, int cpuType, const std::string& tag) {
  return Row("CPUConfig", {{"CPUNo", cpuNo}, {"CPUType", cpuType}, {"Tag", tag}});
}

CZQVersionBuilder& CZQVersionBuilder::Loop(int loopNo, int loopType, int cpuNo, int apStartAddr) {
  return Row("LoopConfig",
             {{"LoopNo", loopNo}, {"LoopType", loopType}, {"CPUNo", cpuNo}, {"APStartAddr", apStartAddr}});
}

CZQVersionBuilder& CZQVersionBuilder::Adder(int loopNo, int adderNo, int adderType) {
  return Row("CktAdders", {{"LoopNo", loopNo}, {"AdderNo", adderNo}, {"AdderType", adderType}});
}

CZQVersionBuilder& CZQVersionBuilder::Frame(int cpuNo, int frameNo, int frameType) {
  return Row("DisplayFrames", {{"CPUNo", cpuNo}, {"FrameNo", frameNo}, {"FrameType", frameType}});
}

// Takes the circuit numbers that Input() and Output() returned.
CZQVersionBuilder& CZQVersionBuilder::IOCorr(int iptCkt, int optCkt) {
  return Row("IOCorrs", {{"IptCkt", iptCkt}, {"OptCkt", optCkt}});
}

CZQVersionBuilder& CZQVersionBuilder::Led(int cpuNo, int frameNo, int ledNo, int ledGrp) {
  return Row("LedLookup", {{"CPUNo", cpuNo}, {"FrameNo", frameNo}, {"LedNo", ledNo}, {"LedGrp", ledGrp}});
}

int CZQVersionBuilder::Input(int loopNo, int devAddr, int devType, int processType, const std::string& tag) {
  return Circuit("InputCircuits", loopNo, devAddr, devType, processType, tag);
}

int CZQVersionBuilder::Output(int loopNo, int devAddr, int devType, int processType, const std::string& tag) {
  return Circuit("OutputCircuits", loopNo, devAddr, devType, processType, tag);
}

int CZQVersionBuilder::Circuit(const std::string& table, int loopNo, int devAddr, int devType, int processType,
                               const std::string& tag) {
  // Each table has its own series, so the first input and the first output of a version both get
  // 0.
  int cktNo = Next(table, "CktNo");
  Row(table, {{"CktNo", cktNo},
              {"LoopNo", loopNo},
              {"DevAddr", devAddr},
              {"DevType", devType},
              {"ProcessType", processType},
              {"Tag", tag}});
  return cktNo;
}

int CZQVersionBuilder::OutputZone(int devAddr, int processType, const std::string& tag) {
  int cktNo = Next("OutputZones", "CktNo");
  Row("OutputZones", {{"CktNo", cktNo}, {"DevAddr", devAddr}, {"ProcessType", processType}, {"Tag", tag}});
  return cktNo;
}

int CZQVersionBuilder::LedGroup(int ledType, const std::string& tag) {
  int ledGrp = Next("LedDefinitions", "LedGrp");
  m_db->Exec(
      "INSERT INTO [LedDefinitions] ([JobID], [VersionNo], [LedGrp], [AllActive], [Alert], [SomeActive], "
      "[PreAlarm], [Unbypass], [ManCtrl0], [ManCtrl1], [ManCtrl2], [Trouble], [Tag], [LedType]) "
      "SELECT ?1, ?2, ?3, [AllActive], [Alert], [SomeActive], [PreAlarm], [Unbypass], [ManCtrl0], [ManCtrl1], "
      "[ManCtrl2], [Trouble], ?4, [LedType] FROM [SYSLedTypes] WHERE [LedType] = ?5",
      {m_jobID, m_versionNo, ledGrp, tag, ledType});
  // An INSERT from a SELECT that finds no LED type adds nothing and reports no error, so the row
  // is counted to catch an unknown type.
  if (m_db->Int("SELECT COUNT(*) FROM [LedDefinitions] WHERE [JobID] = ?1 AND [VersionNo] = ?2 AND [LedGrp] = ?3",
                {m_jobID, m_versionNo, ledGrp}) != 1)
    throw std::invalid_argument("unknown LED type " + std::to_string(ledType));
  return ledGrp;
}

// ---- CZQJobFixture ----

CZQJobFixture::CZQJobFixture() : CZQJobFixture(ZQGeneratedJobDb(), "razodozudezi.mdb") {}

// m_path is built from m_dir, which works because m_dir is declared, and so constructed, before
// it.
CZQJobFixture::CZQJobFixture(const std::string& source, const std::string& fileName) : m_path(m_dir.File(fileName)) {
  ZQCopyFile(source, m_path);
}

// Members are destroyed in reverse order of declaration, so the connection closes before the
// temporary folder object goes.
CZQJobFixture::~CZQJobFixture() = default;

std::string CZQJobFixture::CopyRefDb(const std::string& fileName) const {
  std::string path = m_dir.File(fileName);
  ZQCopyFile(ZQGeneratedRefDb(), path);
  return path;
}

CZQSqliteDb& CZQJobFixture::Db() {
  if (!m_db) m_db = std::make_unique<CZQSqliteDb>(m_path);
  return *m_db;
}

// Destroys the connection object, and builders made earlier still point to it. After this call
// take new ones from AddJob() or Version(), which open the file again.
void CZQJobFixture::CloseDb() { m_db.reset(); }

std::vector<std::pair<int16_t, int16_t>> ZQKrSampleVersions(const std::string& path) {
  std::vector<std::pair<int16_t, int16_t>> versions;
  // Rows() returns by value, so the loop does not depend on the temporary read-only connection.
  // The condition on JobID leaves out the template job, -1.
  for (const auto& row : CZQSqliteDb(path, true)
                             .Rows("SELECT v.JobID, v.VersionNo FROM JobVersions v JOIN Jobs j ON j.JobID = v.JobID"
                                   " WHERE j.ProductType IN (5, 6) AND v.JobID > 0 ORDER BY v.JobID, v.VersionNo"))
    versions.emplace_back(static_cast<int16_t>(std::stoi(row[0])), static_cast<int16_t>(std::stoi(row[1])));
  return versions;
}

void CZQJobFixture::RemoveSampleJobs() { Db().Exec("DELETE FROM [Jobs] WHERE [JobID] <> -1"); }

CZQJobBuilder CZQJobFixture::AddJob(int jobID, const std::string& description, int productType, int brand) {
  Db().Exec("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType], [JobGUID]) VALUES (?1, ?2, ?3, ?4, ?5)",
            {jobID, description, brand, productType, std::string(kNullGuid)});
  return CZQJobBuilder(Db(), jobID);
}
