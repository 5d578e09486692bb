// Speed of the record-set layer against raw prepared statements on one
// SQLite file: walking a filtered dynaset of 2,000 rows, and 10,000
// AddNew/Update inside one transaction. Prints both ratios (layer time / raw
// time) as its last lines.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/dao/DaoDatabase.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoWorkspace.h"

namespace {

// Rows per version. The table holds three versions, 6000 rows, so the filter of the walk has to
// leave out two thirds of them.
constexpr int kWalkRows = 2000;
constexpr int kAddRows = 10000;
constexpr int kRepeats = 15;

// The column list shared by all three tables, so that the layer and the raw side insert into
// identical schemas. The last parenthesis here closes the key list; the one that closes the table
// is added where the DDL is put together.
const char* const kTable = R"sql(
  JobID SMALLINT NOT NULL, VersionNo SMALLINT NOT NULL, CktNo SMALLINT NOT NULL,
  LoopNo TINYINT NOT NULL DEFAULT 0, DevType SMALLINT NOT NULL DEFAULT 0,
  Tag VARCHAR(255) NOT NULL COLLATE NOCASE DEFAULT '', Silenceable BOOLEAN NOT NULL DEFAULT 1,
  Code SMALLINT NOT NULL DEFAULT 7, PRIMARY KEY (JobID, VersionNo, CktNo))sql";

// Maps the eight columns to members. The table name comes from the constructor, so the same class
// serves the walk over Circuits and the inserts into LayerAdds.
class CSetBench : public CDaoRecordset {
public:
  CSetBench(CDaoDatabase* db, const char* table) : CDaoRecordset(db), m_table(table) {}
  int16_t m_JobID = 0, m_VersionNo = 0, m_CktNo = 0, m_DevType = 0, m_Code = 0;
  uint8_t m_LoopNo = 0;
  std::string m_Tag;
  bool m_Silenceable = false;
  std::string GetDefaultSQL() const override { return m_table; }
  // One list of columns serves both directions: pFX carries the operation under way, and each DFX
  // call moves or describes its column accordingly. A column left out here would be neither read
  // nor written.
  void DoFieldExchange(CDaoFieldExchange* pFX) override {
    DFX_Short(pFX, "[JobID]", m_JobID);
    DFX_Short(pFX, "[VersionNo]", m_VersionNo);
    DFX_Short(pFX, "[CktNo]", m_CktNo);
    DFX_Byte(pFX, "[LoopNo]", m_LoopNo);
    DFX_Short(pFX, "[DevType]", m_DevType);
    DFX_Text(pFX, "[Tag]", m_Tag);
    DFX_Bool(pFX, "[Silenceable]", m_Silenceable);
    DFX_Short(pFX, "[Code]", m_Code);
  }

private:
  std::string m_table;
};

// Binds circuit `ckt`'s columns, CktNo to Code, to the statement's
// parameters from `first` on.
void BindCircuit(sqlite3_stmt* s, int first, int ckt) {
  // Fills six consecutive parameters, first to first + 5. Circuit 13 gets loop 5, type 260, tag
  // "Circuit 13", silenceable 1 and code 13.
  const std::string tag = "Circuit " + std::to_string(ckt);
  sqlite3_bind_int(s, first, ckt);
  sqlite3_bind_int(s, first + 1, ckt % 8);
  sqlite3_bind_int(s, first + 2, 257 + ckt % 5);
  // SQLITE_TRANSIENT makes SQLite copy the text at once; tag is gone when this function returns,
  // before the caller steps the statement.
  sqlite3_bind_text(s, first + 3, tag.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(s, first + 4, ckt % 2);
  sqlite3_bind_int(s, first + 5, ckt % 16);
}

double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The best of several runs of the layer and of the raw form, taken in turn
// so that both meet the same load of the machine; `reset` runs before each
// (not timed).
std::pair<double, double> Best(const std::function<void()>& layer, const std::function<void()>& raw,
                               const std::function<void()>& reset = [] {}) {
  // Start values far above any real run, so the first measurement replaces them.
  double bestLayer = 1e9, bestRaw = 1e9;
  for (int i = 0; i < kRepeats; ++i) {
    reset();
    bestLayer = std::min(bestLayer, Seconds(layer));
    // The raw form gets its own reset, so both forms start from the same state of the tables.
    reset();
    bestRaw = std::min(bestRaw, Seconds(raw));
  }
  return {bestLayer, bestRaw};
}

// Ends the program on any code but the three that mean success: SQLITE_OK from most calls,
// SQLITE_ROW and SQLITE_DONE from a step.
void Check(int rc, sqlite3* db) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
}

}  // namespace

int main() {
  char folder[] = "/tmp/zq-bench-dao-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string path = std::string(folder) + "/bench.mdb";

  // The file: circuits of three versions (2,000 each) and two empty tables.
  sqlite3* raw = nullptr;
  Check(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), raw);
  std::string ddl = std::string("CREATE TABLE Circuits (") + kTable + "); CREATE TABLE LayerAdds (" + kTable +
                    "); CREATE TABLE RawAdds (" + kTable + ");";
  Check(sqlite3_exec(raw, ddl.c_str(), nullptr, nullptr, nullptr), raw);
  // One transaction around all 6000 inserts; without it each insert would be a commit of its own
  // and the set-up would be slow.
  Check(sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr), raw);
  sqlite3_stmt* fill = nullptr;
  Check(sqlite3_prepare_v2(raw, "INSERT INTO Circuits VALUES (1, ?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &fill, nullptr), raw);
  for (int version = 1; version <= 3; ++version) {
    for (int ckt = 0; ckt < kWalkRows; ++ckt) {
      sqlite3_bind_int(fill, 1, version);
      // Parameter 1 is the version, so the circuit's columns start at 2. JobID is the constant 1
      // in the statement.
      BindCircuit(fill, 2, ckt);
      Check(sqlite3_step(fill), raw);
      // A stepped statement must be reset before new values can be bound to it.
      sqlite3_reset(fill);
    }
  }
  // The statement goes before its connection, since sqlite3_close refuses to close while a
  // statement is still open.
  sqlite3_finalize(fill);
  Check(sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr), raw);
  sqlite3_close(raw);

  CDaoDatabase db;
  db.Open(path);
  // The raw side runs on a connection of its own to the same file.
  sqlite3* handle = nullptr;
  Check(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr), handle);
  // Collects values from the rows read and is printed at the end, so the compiler can't drop the
  // reads as unused.
  long long sink = 0;

  // ---- walking 2,000 filtered rows ----
  const auto [walkLayer, walkRaw] = Best(
      [&] {
    // The record set is built and opened inside the timed run, just as the raw side prepares its
    // statement inside its own.
    CSetBench rs(&db, "[Circuits]");
    rs.m_strFilter = "JobID = 1 and VersionNo = 2 ";
    rs.Open();
    for (; !rs.IsEOF(); rs.MoveNext()) sink += rs.m_CktNo + rs.m_Code + rs.m_LoopNo + static_cast<long long>(rs.m_Tag.size());
      },
      [&] {
    sqlite3_stmt* s = nullptr;
    Check(sqlite3_prepare_v2(handle,
                             "SELECT JobID, VersionNo, CktNo, LoopNo, DevType, Tag, Silenceable, Code FROM Circuits "
                             "WHERE JobID = 1 and VersionNo = 2 ORDER BY JobID, VersionNo, CktNo",
                             -1, &s, nullptr),
          handle);
    while (sqlite3_step(s) == SQLITE_ROW) {
      // Result columns count from 0 in the order of the SELECT list, so 2 is CktNo, while bound
      // parameters count from 1.
      const int ckt = sqlite3_column_int(s, 2);
      const int loop = sqlite3_column_int(s, 3);
      // SQLite's pointer holds only until the next step, so the text is copied, as the layer
      // copies it into m_Tag. Tag is NOT NULL, so there is text to copy.
      const std::string tag(reinterpret_cast<const char*>(sqlite3_column_text(s, 5)));
      const int code = sqlite3_column_int(s, 7);
      // DevType and Silenceable are fetched here as well because the layer's field exchange reads
      // them for each row, even though its loop doesn't add them up.
      sink += ckt + code + loop + static_cast<long long>(tag.size()) + sqlite3_column_int(s, 6) +
              sqlite3_column_int(s, 4);
    }
    sqlite3_finalize(s);
      });

  // ---- 10,000 added rows in one transaction ----
  const auto [addLayer, addRaw] = Best(
      [&] {
        CDaoWorkspace& ws = db.GetWorkspace();
        ws.BeginTrans();
        CSetBench rs(&db, "[LayerAdds]");
        // The added rows have JobID 1, so this filter matches nothing and the set opens empty; the
        // run times the inserts, not a read of existing rows.
        rs.m_strFilter = "JobID = 0";
        rs.Open();
        for (int i = 0; i < kAddRows; ++i) {
          rs.AddNew();
          // The values are set between AddNew and Update, and follow the same formulas as
          // BindCircuit, so both sides store the same rows.
          rs.m_JobID = 1;
          rs.m_VersionNo = 1;
          // kAddRows must stay within the int16_t range: 9999 fits, but numbers above 32767 would
          // not.
          rs.m_CktNo = static_cast<int16_t>(i);
          rs.m_LoopNo = static_cast<uint8_t>(i % 8);
          rs.m_DevType = static_cast<int16_t>(257 + i % 5);
          rs.m_Tag = "Circuit " + std::to_string(i);
          rs.m_Silenceable = i % 2;
          rs.m_Code = static_cast<int16_t>(i % 16);
          rs.Update();
        }
        rs.Close();
        // The commit is part of the measured time, as RELEASE is on the raw side. It also ends the
        // write transaction, which the other connection needs because SQLite allows one writer at
        // a time.
        ws.CommitTrans();
      },
      [&] {
        // Outside a transaction a savepoint opens one, and releasing this outermost savepoint
        // commits it.
        Check(sqlite3_exec(handle, "SAVEPOINT raw", nullptr, nullptr, nullptr), handle);
        sqlite3_stmt* s = nullptr;
        Check(sqlite3_prepare_v2(handle,
                                 "INSERT INTO RawAdds (JobID, VersionNo, CktNo, LoopNo, DevType, Tag, Silenceable, "
                                 "Code) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
                                 -1, &s, nullptr),
              handle);
        for (int i = 0; i < kAddRows; ++i) {
          sqlite3_bind_int(s, 1, 1);
          sqlite3_bind_int(s, 2, 1);
          // Parameters 1 and 2 hold job and version, so the circuit takes 3 to 8.
          BindCircuit(s, 3, i);
          Check(sqlite3_step(s), handle);
          sqlite3_reset(s);
        }
        sqlite3_finalize(s);
        Check(sqlite3_exec(handle, "RELEASE raw", nullptr, nullptr, nullptr), handle);
      },
      [&] { db.Execute("DELETE FROM LayerAdds; DELETE FROM RawAdds"); });

  // Both connections are closed before the folder that holds their file is deleted.
  sqlite3_close(handle);
  db.Close();
  std::filesystem::remove_all(folder);

  std::printf("walk of %d filtered rows: layer %.3f ms, raw %.3f ms\n", kWalkRows, walkLayer * 1e3, walkRaw * 1e3);
  std::printf("%d AddNew/Update in one transaction: layer %.3f ms, raw %.3f ms\n", kAddRows, addLayer * 1e3,
              addRaw * 1e3);
  std::printf("(checksum %lld)\n", sink);
  // A ratio of 1.50 means the layer needs half as much time again as the raw statements.
  std::printf("walk ratio: %.2f\n", walkLayer / walkRaw);
  std::printf("add ratio: %.2f\n", addLayer / addRaw);
  return 0;
}
