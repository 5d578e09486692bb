/*
 * Builds a SQLite job database in an older layout by working backwards: today's schema scripts go
 * onto an empty file, then the undo scripts of the later database versions, and only then the
 * rows. One fixed set of values serves old and new layouts, because the insert helper asks each
 * table for its columns and leaves out the values it has no place for. Values and tables that
 * differ between layouts are picked by version number. Schema, undo steps and rows share one
 * transaction, and a foreign key check ends the work.
 */
#include "tests/app/ZQOlderJobDb.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <utility>

#include "tests/support/ZQJobFixture.h"

namespace fs = std::filesystem;

namespace {

// Throws when a script cannot be opened, so that no layout is built with a step silently left out.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The layout changes taken back: every undo step above `version`, newest
// first, as the fixture build of the converters' tests applies them.
std::vector<fs::path> UndoSteps(int version) {
  std::vector<std::pair<int, fs::path>> steps;
  for (const auto& e : fs::directory_iterator(ZQ_MAINT_FIXTURE_SOURCES)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("undo_", 0) != 0 || e.path().extension() != ".sql") continue;
    // For "undo_042.sql" the three characters from index 5 are "042", read as decimal 42. Numbers
    // below 100 need their leading zeros, and a name with no digits there makes std::stoi throw.
    const int step = std::stoi(name.substr(5, 3));
    // The step of `version` itself stays out, as its change belongs to that layout: for 151 a step
    // 152 is taken and a step 151 is not.
    if (step > version) steps.emplace_back(step, e.path());
  }
  // A directory is listed in no set order, while the steps have to peel the changes off from the
  // latest backwards.
  std::sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<fs::path> paths;
  for (const auto& s : steps) paths.push_back(s.second);
  return paths;
}

using Column = std::pair<const char*, ZQSqlValue>;

// Adds a row of the columns the table has in this layout.
void Insert(CZQSqliteDb& db, const std::string& table, const std::vector<Column>& columns) {
  std::set<std::string> has;
  for (const auto& c : db.Rows("PRAGMA table_info([" + table + "])")) has.insert(c[1]);
  // SQLite answers table_info for an unknown table with no rows and no error, so an empty set is
  // the sign that the table is missing.
  if (has.empty()) throw std::runtime_error("no table " + table);
  std::string names, marks;
  std::vector<ZQSqlValue> values;
  for (const auto& [name, value] : columns) {
    if (!has.count(name)) continue;
    names += (names.empty() ? "[" : ", [") + std::string(name) + "]";
    values.push_back(value);
    // Numbered after the push, so the marks stay consecutive when a column is skipped: with the
    // second of three left out they are "?1, ?2".
    marks += (marks.empty() ? "?" : ", ?") + std::to_string(values.size());
  }
  db.Exec("INSERT INTO [" + table + "] (" + names + ") VALUES (" + marks + ")", values);
}

// One version of a job as a release of database `version` wrote it.
void WriteVersion(CZQSqliteDb& db, int version, long long job, long long no) {
  const auto key = [&](std::vector<Column> columns) {
    columns.insert(columns.begin(), {{"JobID", job}, {"VersionNo", no}});
    return columns;
  };
  // Device types of one byte before 152 (family in the high nibble), of
  // two bytes since; sensitivities in tenths of a percent before 95.
  const long long detector = version < 152 ? 0x11 : 0x0101;
  const long long sensitivity = version < 95 ? 15 : 29;
  Insert(db, "Options", key({{"DevParamType", 0LL}, {"DriftComp", 0LL}, {"SystemType", 0LL}, {"Model", 3LL},
                             {"TwoStage", 0LL}, {"SigSilInhibTm", -1LL}, {"AutoGATm", -1LL},
                             {"AutoSigSilTm", -1LL}}));
  Insert(db, "CPUConfig", key({{"CPUNo", 0LL}, {"CPUType", 0LL}, {"Tag", std::string("Main Panel")},
                               {"Language", 0LL}}));
  Insert(db, "LoopConfig", key({{"LoopNo", 0LL}, {"LoopType", 1LL}, {"CPUNo", 0LL}, {"APStartAddr", 1LL}}));
  long long ckt = 0;
  // A braced list is evaluated from left to right, so CktNo takes the count before DevAddr raises
  // it: Hall is circuit 0 at address 1, Stairs circuit 1 at address 2. DevAddr must stay behind
  // CktNo.
  for (const char* tag : {"Hall", "Stairs"})
    Insert(db, "InputCircuits",
           key({{"CktNo", ckt}, {"LoopNo", 0LL}, {"DevAddr", ++ckt}, {"DevType", detector}, {"ProcessType", 1LL},
                {"Silenceable", 1LL}, {"DaySens", sensitivity}, {"NightSens", sensitivity},
                {"Tag", std::string(tag)}}));
  Insert(db, "OutputCircuits", key({{"CktNo", 0LL}, {"LoopNo", 0LL}, {"DevAddr", 10LL}, {"DevType", 6LL},
                                    {"ProcessType", 15LL}, {"Silenceable", 1LL}, {"Tag", std::string("Bell")}}));
  // Ties input circuit 1 (Stairs) to output circuit 0 (Bell); the two tables number their circuits
  // separately.
  Insert(db, "IOCorrs", key({{"IptCkt", 1LL}, {"OptCkt", 0LL}}));
  Insert(db, "StatusFlags", key({{"Status", 1LL}, {"2ndStage", 0LL}, {"Silenceable", 1LL}, {"EnableRqd", 0LL}}));
  Insert(db, "DisplayConfig", key({{"CPUNo", 0LL}, {"TimeFmt", 0LL}, {"Tag", std::string("Main display")}}));
  // The main display is one whole adder: frame 0 of frame type 3 and frame
  // 1 of frame type 0.
  Insert(db, "DisplayFrames", key({{"CPUNo", 0LL}, {"FrameNo", 0LL}, {"FrameType", 3LL}}));
  Insert(db, "DisplayFrames", key({{"CPUNo", 0LL}, {"FrameNo", 1LL}, {"FrameType", 0LL}}));
  // The first detector's display message: of the circuit before 42 (in
  // queue 1 of CPU 0), of a display CPU since.
  Insert(db, "Messages", key({{"MsgNo", 1LL}, {"Message", std::string("Hall smoke")}, {"MsgType", 0LL},
                              {"CPUNo", 0LL}}));
  if (version < 42)
    Insert(db, "DisplayCkts", key({{"CPUNo", 0LL}, {"CktNo", 0LL}, {"MsgNo", 1LL}, {"Queue", 1LL}, {"GrpNo", 0LL}}));
  else
    Insert(db, "DisplayIptCkts", key({{"CPUNo", 0LL}, {"CktNo", 0LL}, {"MsgNo", 1LL}}));
}

}  // namespace

// Each number becomes a run of the parameterised tests, named "V16" and so on. The list is built
// on the first call and lives until the program ends, so the reference stays good.
const std::vector<int>& ZQOlderDbVersions() {
  static const std::vector<int> versions{16,  36,  41,  42,  43,  44,  46,  50,  51,  94,  100, 104,
                                         114, 120, 121, 122, 124, 126, 128, 129, 131, 151, 152, 153};
  return versions;
}

void ZQWriteOlderJobDb(int version, const std::string& path) {
  if (fs::exists(path)) throw std::runtime_error(path + " exists");
  std::ofstream(path, std::ios::binary).flush();  // an empty file is an empty database
  CZQSqliteDb db(path);
  const fs::path schema(ZQ_SCHEMA_SOURCES);
  // This transaction stays open until the COMMIT after the last row. The scripts must not begin
  // one of their own, since SQLite refuses a BEGIN inside another.
  std::string script = "BEGIN;\n";
  for (const char* file : {"10_job_tables.sql", "11_legacy_tables.sql", "20_reference_tables.sql"})
    script += ReadText(schema / file) + "\n";
  // The undo steps run while the tables hold no rows of the jobs, so the rows below must already
  // be in the older form.
  for (const fs::path& step : UndoSteps(version)) script += ReadText(step) + "\n";
  db.ExecScript(script);

  db.Exec("INSERT INTO [SYSDBVersion] ([VersionNo], [By], [Date], [Description], [IncrVersion]) VALUES "
          "(16, 'ZQConfig', '1998-03-02 09:00:00', 'First job database layout', 0)");
  // Version 16 has its single row from above; a later one gets a second row, which makes `version`
  // the highest number in the table.
  if (version > 16)
    db.Exec("INSERT INTO [SYSDBVersion] ([VersionNo], [By], [Date], [Description], [IncrVersion]) VALUES "
            "(?1, 'ZQConfig', '2000-01-03 09:00:00', 'An earlier release', ?2)",
            {static_cast<long long>(version), version == 131 ? 21LL : 0LL});
  const struct {
    long long job, version;
  } versions[] = {{1, 1}, {1, 2}, {2, 1}};
  // Version 1 of a job comes first in the list and brings the [Jobs] row with it; version 2 of job
  // 1 must not add that row again. The job number is the last digit of the JobGUID, so it has to
  // be a single digit.
  for (const auto& v : versions) {
    if (v.version == 1)
      Insert(db, "Jobs", {{"JobID", v.job}, {"Description", "Older job " + std::to_string(v.job)},
                          {"ProductType", 0LL}, {"Brand", 1LL},
                          {"JobGUID", "{guid {1F2E3D4C-5B6A-4978-8695-A4B3C2D1E0F" + std::to_string(v.job) + "}}"}});
    Insert(db, "JobVersions", {{"JobID", v.job}, {"VersionNo", v.version},
                               {"CreationDate", std::string("2000-02-01 10:00:00")},
                               {"Description", "Version " + std::to_string(v.version)}, {"Type", 0LL},
                               {"Status", 0LL}, {"ChangedBy", std::string("installer")},
                               {"VersionGUID", std::string("{guid {00000000-0000-0000-0000-000000000000}}")}});
    // `version` is the database version here, v.version the version of the job.
    WriteVersion(db, static_cast<int>(version), v.job, v.version);
  }
  db.ExecScript("COMMIT;");
  // The check returns a row for each broken reference, whether or not foreign keys were enforced
  // during the inserts. The file is already committed and stays on disk when this throws.
  if (db.Rows("PRAGMA foreign_key_check").size() != 0) throw std::runtime_error("foreign keys of " + path);
}
