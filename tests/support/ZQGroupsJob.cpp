/*
 * Builds a groups job by cloning version 1 of sample job 1 or 2 under a new JobID and then adding
 * fixed rows for the hazard, manual-control, proving and message parts. One transaction holds the
 * whole build: the job row, the version row, the copied rows of the version tables, and last an
 * SQL script with the job and version numbers filled in as text. An exception on the way rolls
 * everything back and reaches the caller.
 */
#include "tests/support/ZQGroupsJob.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/ZQJobFixture.h"

namespace {

// Only this version of the sample job is read; its other versions stay out of the new job.
constexpr int kSourceVersion = 1;

// The rows of the parts on sample job 1, with :J for the job and :V for the version.
const char* const kGroupRowsOfJob1 = R"SQL(
INSERT INTO [HazardZones] ([JobID], [VersionNo], [ZoneNo], [Tag], [Type], [CrossZoneType], [AbortType],
    [Delay], [SoakDelay], [ManReleaseDelay], [ManOverAbort]) VALUES
  (:J, :V, 0, 'Server Room Release', 1, 1, 1, 30, 600, 10, 1);
INSERT INTO [HazardIptCkts] ([JobID], [VersionNo], [ZoneNo], [CktNo], [CorrType]) VALUES
  (:J, :V, 0, 10, 1),
  (:J, :V, 0, 12, 1);
INSERT INTO [HazardOptCkts] ([JobID], [VersionNo], [ZoneNo], [CktNo], [CorrType]) VALUES
  (:J, :V, 0, 15, 3);
INSERT INTO [ManCtrlGroups] ([JobID], [VersionNo], [CtrlGrp], [CtrlType], [SysReset], [AuxReset], [IptDelay],
    [OptDelay], [ManEnable], [Tag0], [Tag1], [Tag2]) VALUES
  (:J, :V, 0, 1, 0, 0, 1, 1, 0, '', '', ''),
  (:J, :V, 1, 3, 0, 1, 0, 0, 0, '', '', ''),
  (:J, :V, 2, 0, 0, 0, 0, 0, 1, '', '', '');
INSERT INTO [ManCtrlIpts] ([JobID], [VersionNo], [CtrlGrp], [State], [IptCkt]) VALUES
  (:J, :V, 0, 0, 2),
  (:J, :V, 0, 0, 3);
INSERT INTO [ManCtrlOpts] ([JobID], [VersionNo], [CtrlGrp], [State], [OptCkt], [TurnOn]) VALUES
  (:J, :V, 1, 1, 4, 1),
  (:J, :V, 2, 1, 15, 1),
  (:J, :V, 2, 2, 15, 0);
INSERT INTO [DisplayManCtrlGrps] ([JobID], [VersionNo], [CtrlGrp], [CPUNo], [Tag1], [Tag2], [Tag0]) VALUES
  (:J, :V, 0, 8, 'Kitchen        Bypassed', '', 'Kitchen        Enabled');
INSERT INTO [DisplayProvingCtrl] ([JobID], [VersionNo], [ProvingGrp], [CPUNo], [Tag]) VALUES
  (:J, :V, 0, 8, 'Elevator Recall Failure');
INSERT INTO [Messages] ([JobID], [VersionNo], [MsgNo], [Message], [MsgType], [CPUNo]) VALUES
  (:J, :V, 0, 'Call security at extension 100', 0, 1),
  (:J, :V, 1, 'Elevators recalled to lobby',    1, 1);
INSERT INTO [DisplayIptCkts] ([JobID], [VersionNo], [CPUNo], [CktNo], [MsgNo]) VALUES
  (:J, :V, 1, 0, 0),
  (:J, :V, 1, 1, 0);
INSERT INTO [DisplayOptCkts] ([JobID], [VersionNo], [CPUNo], [CktNo], [MsgNo]) VALUES
  (:J, :V, 1, 4, 1);
)SQL";

// The rows of the parts on sample job 2.
const char* const kGroupRowsOfJob2 = R"SQL(
INSERT INTO [HazardZones] ([JobID], [VersionNo], [ZoneNo], [Tag], [Type], [CrossZoneType], [AbortType],
    [Delay], [SoakDelay], [ManReleaseDelay], [ManOverAbort]) VALUES
  (:J, :V, 0, 'Lab Suppression', 1, 0, 1, 30, 300, 10, 0);
INSERT INTO [HazardIptCkts] ([JobID], [VersionNo], [ZoneNo], [CktNo], [CorrType]) VALUES
  (:J, :V, 0, 5, 1);
INSERT INTO [HazardOptCkts] ([JobID], [VersionNo], [ZoneNo], [CktNo], [CorrType]) VALUES
  (:J, :V, 0, 4, 3);
INSERT INTO [ManCtrlGroups] ([JobID], [VersionNo], [CtrlGrp], [CtrlType], [SysReset], [AuxReset], [IptDelay],
    [OptDelay], [ManEnable], [Tag0], [Tag1], [Tag2]) VALUES
  (:J, :V, 0, 2, 0, 0, 0, 0, 0, '', '', '');
INSERT INTO [ManCtrlOpts] ([JobID], [VersionNo], [CtrlGrp], [State], [OptCkt], [TurnOn]) VALUES
  (:J, :V, 0, 1, 4, 1);
INSERT INTO [ManCtrlIpts] ([JobID], [VersionNo], [CtrlGrp], [State], [IptCkt]) VALUES
  (:J, :V, 0, 2, 3);
INSERT INTO [ProvingCtrl] ([JobID], [VersionNo], [ProvingGrp], [OptCkt], [Tag]) VALUES
  (:J, :V, 0, 4, '');
INSERT INTO [ProvingIpts] ([JobID], [VersionNo], [ProvingGrp], [IptCkt], [MatchState]) VALUES
  (:J, :V, 0, 4, 0);
INSERT INTO [DisplayManCtrlGrps] ([JobID], [VersionNo], [CtrlGrp], [CPUNo], [Tag1], [Tag2], [Tag0]) VALUES
  (:J, :V, 0, 8, 'Door Release       On', 'Door Release      Off', 'Door Release     Auto');
INSERT INTO [DisplayProvingCtrl] ([JobID], [VersionNo], [ProvingGrp], [CPUNo], [Tag]) VALUES
  (:J, :V, 0, 8, 'Door Release Failure');
INSERT INTO [Messages] ([JobID], [VersionNo], [MsgNo], [Message], [MsgType], [CPUNo]) VALUES
  (:J, :V, 0, 'Check laboratory before reset', 0, 1),
  (:J, :V, 1, 'Doors released',                1, 1);
INSERT INTO [DisplayIptCkts] ([JobID], [VersionNo], [CPUNo], [CktNo], [MsgNo]) VALUES
  (:J, :V, 1, 5, 0);
INSERT INTO [DisplayOptCkts] ([JobID], [VersionNo], [CPUNo], [CktNo], [MsgNo]) VALUES
  (:J, :V, 1, 4, 1);
INSERT INTO [LedProvingStat] ([JobID], [VersionNo], [LedGrp], [ProvingGrp]) VALUES
  (:J, :V, 4, 0);
)SQL";

// Replaces text blindly, inside SQL quotes too, so no tag or message in the scripts may contain :J
// or :V. `from` must not be empty: an empty string is found at every position and the loop would
// not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that itself contains `from` is
  // not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The job tables below [JobVersions]: every table with the columns JobID and
// VersionNo but those two.
std::vector<std::string> VersionTables(CZQSqliteDb& db) {
  std::vector<std::string> tables;
  // The schema is asked for the tables, so a new table with both columns is copied without a
  // change here. Jobs and JobVersions are excluded because ZQAddGroupsJob inserts their rows
  // itself, with some values changed.
  for (const auto& row : db.Rows("SELECT m.name FROM sqlite_master AS m WHERE m.type = 'table' AND m.name NOT IN "
                                 "('Jobs', 'JobVersions') AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) "
                                 "WHERE name = 'JobID') AND EXISTS (SELECT 1 FROM pragma_table_info(m.name) WHERE "
                                 "name = 'VersionNo') ORDER BY m.name"))
    tables.push_back(row[0]);
  return tables;
}

// Copies the table's rows of the source version to the new job's version.
void CopyRows(CZQSqliteDb& db, const std::string& table, int sourceJob) {
  std::string columns;
  // Each name brings its own leading comma, so the list fits behind both the two key columns and
  // the two key values: Tag and Type give ", [Tag], [Type]". A table with no other columns gives
  // an empty list and the statement stays valid.
  for (const auto& c : db.Rows("SELECT name FROM pragma_table_info(?1)", {table}))
    if (c[0] != "JobID" && c[0] != "VersionNo") columns += ", [" + c[0] + "]";
  // Table and column names are joined in as text because SQL parameters can stand only for values.
  // The same list serves INSERT and SELECT, which keeps the columns paired. For sample job 1, rows
  // keyed (1, 1) are written again as (11, 1).
  db.Exec("INSERT INTO [" + table + "] ([JobID], [VersionNo]" + columns + ") SELECT ?1, ?2" + columns + " FROM [" +
              table + "] WHERE [JobID] = ?3 AND [VersionNo] = ?4",
          {static_cast<long long>(ZQGroupsJobOf(sourceJob)), static_cast<long long>(kZQGroupsVersion),
           static_cast<long long>(sourceJob), static_cast<long long>(kSourceVersion)});
}

}  // namespace

int ZQAddGroupsJob(CZQSqliteDb& db, int sourceJob) {
  // Only these two jobs have a script; without the check any other number would get the rows of
  // job 2 further down.
  if (sourceJob != 1 && sourceJob != 2) throw std::invalid_argument("no groups of sample job " + std::to_string(sourceJob));
  const long long jobID = ZQGroupsJobOf(sourceJob);
  // Stands before the try, so when BEGIN throws, as SQLite makes it fail inside an open
  // transaction, no ROLLBACK ends the transaction of the caller.
  db.ExecScript("BEGIN");
  try {
    // The GUID is fixed for each source job and differs between the two, so both groups jobs can
    // stand in one database.
    db.Exec("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType], [JobGUID]) SELECT ?1, "
            "[Description] || ' (groups)', [Brand], ?2, ?3 FROM [Jobs] WHERE [JobID] = ?4",
            {jobID, static_cast<long long>(kZQGroupsProduct),
             std::string(sourceJob == 1 ? "{guid {5B1C7E20-3D4A-4F61-9A82-6C7D8E9F0A1B}}"
                                        : "{guid {5B1C7E20-3D4A-4F61-9A82-6C7D8E9F0A2C}}"),
             static_cast<long long>(sourceJob)});
    // Follows the job row and precedes the table rows, so that parents exist before the rows
    // carrying their keys.
    db.Exec("INSERT INTO [JobVersions] ([JobID], [VersionNo], [CreationDate], [Description], [Type], [Status], "
            "[ChangedBy], [VersionGUID]) SELECT ?1, ?2, [CreationDate], [Description], [Type], 0, [ChangedBy], "
            "'{guid {00000000-0000-0000-0000-000000000000}}' FROM [JobVersions] WHERE [JobID] = ?3 AND "
            "[VersionNo] = ?4",
            {jobID, static_cast<long long>(kZQGroupsVersion), static_cast<long long>(sourceJob),
             static_cast<long long>(kSourceVersion)});
    // Must run before the script: the rows for job 1 include a display text for proving group 0
    // but not the group, which comes from the copy.
    for (const std::string& table : VersionTables(db)) CopyRows(db, table, sourceJob);
    // For sample job 1, "(:J, :V, 0, 10, 1)" becomes "(11, 1, 0, 10, 1)".
    db.ExecScript(Replaced(Replaced(sourceJob == 1 ? kGroupRowsOfJob1 : kGroupRowsOfJob2, ":J", std::to_string(jobID)),
                           ":V", std::to_string(kZQGroupsVersion)));
    // Inside the try, so a commit that fails is rolled back too.
    db.ExecScript("COMMIT");
  } catch (...) {
    db.ExecScript("ROLLBACK");
    throw;
  }
  return static_cast<int>(jobID);
}

int ZQAddGroupsJob(const std::string& dbPath, int sourceJob) {
  CZQSqliteDb db(dbPath);
  return ZQAddGroupsJob(db, sourceJob);
}
