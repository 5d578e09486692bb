// The generated job database: it opens, checks clean, has version 154, and
// holds every table and column the record sets bind with the expected type.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ZQJobFixture.h"

namespace {

// Column types: b 8-bit, s 16-bit, l 32-bit, f bool, t text, d date-time.
const std::map<char, std::string> kDeclType = {
    {'b', "TINYINT"}, {'s', "SMALLINT"}, {'l', "INTEGER"}, {'f', "BOOLEAN"}, {'t', "TEXT"}, {'d', "DATETIME"}};

// One row of kBound. It is plain text so that a table reads on a line or two; ParseColumns splits
// the column list when EveryBoundColumnExistsWithItsType runs.
struct STableColumns {
  const char* table;
  // Each type letter must be a key of kDeclType, because the lookup uses at(), which throws
  // std::out_of_range for an unknown letter. The order of the items is not checked, only that each
  // one exists.
  const char* columns;  // "Name:type" separated by blanks, in binding order
};

// The tables and columns the record sets bind. Device and circuit types that
// hold 16-bit codes are 16-bit here even where a set binds them narrower.
const STableColumns kBound[] = {
    {"Jobs", "JobID:s Description:t Brand:b ProductType:b JobGUID:t"},
    {"JobVersions", "JobID:s VersionNo:s CreationDate:d Description:t Type:b Status:b ChangedBy:t VersionGUID:t"},
    {"CPUConfig", "JobID:s VersionNo:s CPUNo:b CPUType:b Printer:f ReportFF:f Tag:t ManEnableMenu:f IncrLampTest:f "
                  "Language:b"},
    {"LoopConfig", "JobID:s VersionNo:s LoopNo:b LoopType:b CPUNo:b APStartAddr:s"},
    {"CktAdders", "JobID:s VersionNo:s LoopNo:b AdderNo:b AdderType:b"},
    {"Options",
     "JobID:s VersionNo:s DevParamType:b TwoStage:f GARelay:f MonAlert:f FireDrill:f ManSigSil:f ClassAIpts:f "
     "AutoAftHrs:f ClassALoop:f LCUDevFlash:f DriftComp:f SigSilInhibTm:s AutoGATm:s AutoSigSilTm:s GARate:b "
     "PSRate:b LongCode:f DelayCode:f CodedSystem:f ProvingCktTm:s AlmXmitSil:f PowerfailDelayTm:s ClassATel:f "
     "SystemType:b Model:b AutoDiscntCorr:f SignalCrtIso:f WaterflowRetOp:f ComSupvRelay:f StrobeType:s "
     "ClockAdjust:s DaylightSaving:f PosAlmSeqGlobalFlag:f PortProtocol:b PortBaudRate:l ARBuzzSilence:f "
     "SubsequentAlarmPerZone:f COTakePriority:f SubsAlarmTm:s AutoSuiteResoundTm:s"},
    {"DialerConfig",
     "JobID:s VersionNo:s AccountID1:t Telephone1:t ReportFormat1:s AccountID2:t Telephone2:t ReportFormat2:s "
     "Tone1:f Wait1:f Tone2:f Wait2:f AlarmReport:b SupvReport:b TrblReport:b ACLossDelay:s Retries:s "
     "RingDetCount:s AutoTestHour:s AutoTestMin:s CellTest:f CellTestDay:s Mode:b Enable:f AuxDisc:f"},
    {"AdvProperties", "JobID:s VersionNo:s Index:s DevType:s Mode:b Threshold:b ParamA:s ParamB:s"},
    {"InputCircuits",
     "JobID:s VersionNo:s CktNo:s LoopNo:b DevAddr:s DevType:s ProcessType:b Silenceable:f 2ndStage:f DaySens:b "
     "NightSens:b RemoteSw:s Tag:t Code:s CodeCycles:b EnableRqd:f RateOfRise:f PosAlmSeq:f ClassA:f "
     "AdvDayParamIdx:s AdvNightParamIdx:s LEDOff:f PrimDevAddr:s DevOptions:b"},
    {"OutputCircuits",
     "JobID:s VersionNo:s CktNo:s LoopNo:b DevAddr:s DevType:s ProcessType:b Silenceable:f Tag:t NonCoded:f "
     "AuxReset:f Delay:s ClassA:f LEDOff:f PrimDevAddr:s DevOptions:b"},
    {"Intervals",
     "JobID:s VersionNo:s IntervalNo:s Type:b StartMin:s StartHr:s StartDay:s StartMon:s StartYr:s StartDow:s "
     "EndMin:s EndHr:s EndDay:s EndMon:s EndYr:s EndDow:s"},
    {"IOCorrs", "JobID:s VersionNo:s IptCkt:s OptCkt:s"},
    {"IptOptZnCorrs", "JobID:s VersionNo:s IptCkt:s OptZnCkt:s"},
    {"OptZnCorrs", "JobID:s VersionNo:s OptCkt:s OptZnCkt:s"},
    {"StatusCorrs", "JobID:s VersionNo:s Status:b OptCkt:s"},
    {"StatusOptZnCorrs", "JobID:s VersionNo:s Status:b OptZnCkt:s"},
    {"StatusFlags", "JobID:s VersionNo:s Status:b 2ndStage:f Silenceable:f EnableRqd:f"},
    {"BypGrps", "JobID:s VersionNo:s BypGrpNo:s Tag:t LEDGrp:s"},
    {"BypIptCkts", "JobID:s VersionNo:s BypGrpNo:s CktNo:s"},
    {"BypOptCkts", "JobID:s VersionNo:s BypGrpNo:s CktNo:s"},
    {"HazardZones", "JobID:s VersionNo:s ZoneNo:s Tag:t Type:b CrossZoneType:b AbortType:b Delay:s SoakDelay:s "
                    "ManReleaseDelay:s ManOverAbort:f"},
    {"HazardIptCkts", "JobID:s VersionNo:s ZoneNo:s CktNo:s CorrType:b"},
    {"HazardOptCkts", "JobID:s VersionNo:s ZoneNo:s CktNo:s CorrType:b"},
    {"ManCtrlGroups", "JobID:s VersionNo:s CtrlGrp:s CtrlType:b SysReset:f AuxReset:f IptDelay:f OptDelay:f "
                      "ManEnable:f Tag0:t Tag1:t Tag2:t"},
    {"ManCtrlIpts", "JobID:s VersionNo:s CtrlGrp:s State:b IptCkt:s"},
    {"ManCtrlOpts", "JobID:s VersionNo:s CtrlGrp:s State:b OptCkt:s TurnOn:f"},
    {"ProvingCtrl", "JobID:s VersionNo:s ProvingGrp:s OptCkt:s Tag:t"},
    {"ProvingIpts", "JobID:s VersionNo:s ProvingGrp:s IptCkt:s MatchState:f"},
    {"OutputZones", "JobID:s VersionNo:s CktNo:s DevAddr:s ProcessType:b Silenceable:f Tag:t AuxReset:f"},
    {"Messages", "JobID:s VersionNo:s MsgNo:l Message:t MsgType:s CPUNo:b"},
    {"DisplayConfig",
     "JobID:s VersionNo:s CPUNo:b TimeFmt:b PassCode1:t PassCode2:t PassCode3:t SysNormalMsg:t AfterHrsMsg:t "
     "ALReports:b ALAuxBypass:b ALDevBypass:b ALLoopBypass:b ALWalkTest:b ALSetAfterHrs:b ALSetTimeDate:b "
     "ALClrEventLog:b ALClrVerifCnt:b ALAutoProgram:b Tag:t ALManualEnable:b ALDaylightAndClock:b "
     "ALDiallerConfig:b ALDiallerTest:b ALGroupBypass:b ALPanelConfig:b"},
    {"DisplayFrames", "JobID:s VersionNo:s CPUNo:b FrameNo:b FrameType:b"},
    {"DisplayIptCkts", "JobID:s VersionNo:s CPUNo:b CktNo:s MsgNo:l"},
    {"DisplayOptCkts", "JobID:s VersionNo:s CPUNo:b CktNo:s MsgNo:l"},
    {"DisplayManCtrlGrps", "JobID:s VersionNo:s CtrlGrp:s CPUNo:b Tag1:t Tag2:t Tag0:t"},
    {"DisplayProvingCtrl", "JobID:s VersionNo:s ProvingGrp:s CPUNo:b Tag:t"},
    {"SwComCtrl", "CPUNo:b FrameNo:b JobID:s Switch:b SwitchNo:b SwType:b VersionNo:s"},
    {"SwInputs", "JobID:s VersionNo:s CPUNo:b FrameNo:b SwitchNo:b IptCkt:s"},
    {"SwManCtrl", "CPUNo:b CtrlGrp:s FrameNo:b JobID:s SwitchNo:b VersionNo:s"},
    {"LedDefinitions", "JobID:s VersionNo:s LedGrp:s AllActive:b Alert:b SomeActive:b PreAlarm:b Unbypass:b "
                       "ManCtrl0:b ManCtrl1:b ManCtrl2:b Trouble:b Tag:t LedType:b"},
    {"LedIpts", "JobID:s VersionNo:s LedGrp:s IptCkt:s ChkActive:f"},
    {"LedOpts", "JobID:s VersionNo:s LedGrp:s OptCkt:s ChkActive:f"},
    {"LedComCtlStat", "JobID:s VersionNo:s LedGrp:s Status:b"},
    {"LedManCtrlStat", "JobID:s VersionNo:s LedGrp:s CtrlGrp:s"},
    {"LedProvingStat", "JobID:s VersionNo:s LedGrp:s ProvingGrp:s"},
    {"LedQueueStat", "JobID:s VersionNo:s LedGrp:s Status:b Type:b"},
    {"LedLookup", "JobID:s VersionNo:s CPUNo:b FrameNo:b LedNo:b LedGrp:s"},
    // Tables of older databases that only the converters read.
    {"DisplayCkts", "JobID:s VersionNo:s CPUNo:b CktNo:s MsgNo:l Queue:b GrpNo:s"},
    {"RAFrames", "JobID:s VersionNo:s FrameNo:b FrameType:b"},
    {"SwLookup", "JobID:s VersionNo:s CPUNo:b FrameNo:b SwitchNo:b SwType:b Switch:b Tag:t"},
    {"RASwLookup", "JobID:s VersionNo:s FrameNo:b SwitchNo:b SwType:b Switch:b Tag:t"},
    {"LedGrps", "JobID:s VersionNo:s LedGroup:s IptCkt:s"},
    {"RALedLookup", "JobID:s VersionNo:s FrameNo:b LedNo:b Type:b Index:s Tag:t"},
    // Reference tables.
    {"SYSDBVersion", "VersionNo:l By:t Date:d Description:t IncrVersion:s"},
    {"SYSAdderTypes", "Tag:t AdderType:b FrameType:b FrameCount:b CPUType:b BaseAdder:f"},
    {"SYSBrands", "Tag:t Brand:b Legal:t Rank:s"},
    {"SYSCktLevels", "Level:b Value:s Increment:s Default:f"},
    {"SYSCPUTypes", "Tag:t CPUType:b External Bus:f Master CPU:f Annunciator:f LoopController:f"},
    {"SYSDevLevels", "DevParamType:b Level:b DevType:s DriftEnabled:f Value:s Increment:s"},
    {"SYSDevParams",
     "Tag:t DevParamType:b MaxCleanPW4Photo:s NomCleanPW4Photo:s MinCleanPW4Photo:s MaxAvgPW4Photo:s "
     "MinAvgPW4Photo:s MaxAbsPW4Photo:s MinAbsPW4Photo:s MinTestPW4Photo:s MaxCleanPW4Ion1251:s "
     "NomCleanPW4Ion1251:s MinCleanPW4Ion1251:s MaxAvgPW4Ion1251:s MinAvgPW4Ion1251:s MaxAbsPW4Ion1251:s "
     "MinAbsPW4Ion1251:s MinTestPW4Ion1251:s MaxCleanPW4Ion1551:s NomCleanPW4Ion1551:s MinCleanPW4Ion1551:s "
     "MaxAvgPW4Ion1551:s MinAvgPW4Ion1551:s MaxAbsPW4Ion1551:s MinAbsPW4Ion1551:s MinTestPW4Ion1551:s "
     "NomCleanPW4Thermal:s MinTestPW4Thermal:s"},
    {"SYSDevThresholds", "DevParamType:b Obscuration:b Ion1251Fixed:s Ion1251Incremental:s Ion1551Fixed:s "
                         "Ion1551Incremental:s PhotoFixed:s PhotoIncremental:s"},
    {"SYSDevTypes", "Tag:t DevType:s Output:f LoopType:b MaxAddress:s MinAddress:s"},
    {"SYSFrameTypes", "Tag:t FrameType:b LedCount:b SwitchCount:b CPUFrame:f RAFrame:f"},
    {"SYSHochParams",
     "DevParamType:b SensorType:b ZpNormalMin:b ZpNormalMax:b ZpMaintLowMin:b ZpMaintLowMax:b ZpMaintHighMin:b "
     "ZpMaintHighMax:b ZpFaultMin:b ZpFaultMax:b FpNormalMin:b FpNormalMax:b FpMaintLowMin:b FpMaintLowMax:b "
     "FpMaintHighMin:b FpMaintHighMax:b FpFaultMin:b FpFaultMax:b"},
    {"SYSIOAdderTypes", "Tag:t AdderType:b CktType:s CktCount:b"},
    {"SYSLedStates", "Description:t Condition:b"},
    {"SYSLedTypes", "Description:t LedType:b AllActive:b Alert:b SomeActive:b PreAlarm:b Unbypass:b ManCtrl0:b "
                    "ManCtrl1:b ManCtrl2:b Trouble:b DisplayType:t LedCktType:b"},
    {"SYSLoopTypes", "Tag:t TaskNo:b LoopType:b"},
    {"SYSManCtrlTypes", "Description:t CtrlType:b"},
    {"SYSModelFeatures", "Model:b Feature:b Min:s Max:s"},
    {"SYSModels", "Model:b ProductType:b Brand:b SystemType:b Tag:t"},
    {"SYSProcTypes", "Tag:t ProcessType:b Output:f LedCktType:b LedTypeDflt:b"},
    {"SYSProdAdderTypes", "ProductType:b AdderType:b"},
    {"SYSProdBrand", "Tag:t ProductType:b Brand:b"},
    {"SYSProdCPUTypes", "ProductType:b CPUType:b"},
    {"SYSProdIOAdderTypes", "ProductType:b AdderType:b"},
    {"SYSProdSwitchTypes", "ProductType:b SwType:b Switch:b"},
    {"SYSProducts", "Tag:t ProductType:b SupportsStatusCorrs:f SupportsDialer:f SystemType:b"},
    {"SYSQueueStat", "Tag:t Status:b Type:b LedType:b"},
    {"SYSSigRates", "Rate:b Tag:t"},
    {"SYSStandardLEDs", "CPUType:b Frame:b LED:b Status:b Configurable:f"},
    {"SYSStandardSwitches", "CPUType:b Frame:b SwitchNo:b SwType:b Switch:b Configurable:f"},
    {"SYSStatusTypes", "Tag:t Status:b LedType:b LinkedStatus:b"},
    {"SYSSwitchTypes", "Tag:t SwType:b Switch:b StatusLed:b SwFlags:b"},
    {"SYSTagTokens", "Language:b ID:s Text:t Description:t"},
    {"SYSTemplates", "JobID:s Language:b Model:b Agency:b Description:t"},
    {"SYSTimeFormats", "Example:t TimeFmt:b FmtString:t"},
    {"SYSTimers", "TimerNo:b Owner:b Duration:s Tag:t VersionFlag:b"},
    {"SYSIntervalTypes", "Tag:t Type:b"},
    {"SYSProdIntervalTypes", "Type:b ProductType:b Owner:b"},
};

// "Name:type" items; names may hold one blank ("External Bus").
std::vector<std::pair<std::string, char>> ParseColumns(const std::string& text) {
  // A list of pairs rather than a map keeps the order of the text, so failures are reported in the
  // order the columns are written.
  std::vector<std::pair<std::string, char>> columns;
  std::istringstream in(text);
  std::string word, pending;
  // Extraction splits on blanks, so every continued string literal in kBound must end with one.
  // Without it "IncrLampTest:f" and "Language:b" would join to "IncrLampTest:fLanguage:b", which
  // yields IncrLampTest with type f and drops Language without an error.
  while (in >> word) {
    size_t colon = word.find(':');
    // A word without a colon is the first part of a name with a blank. For "External Bus:f",
    // "External" is kept as "External " and the next word "Bus:f" completes it to the pair
    // ("External Bus", 'f').
    if (colon == std::string::npos) {
      pending += word + " ";
      continue;
    }
    // Only the one character after the first colon is the type. An item that ends in its colon
    // gives the null character here, which kDeclType.at() then rejects.
    columns.emplace_back(pending + word.substr(0, colon), word[colon + 1]);
    // The kept part belongs to one name only; left in place, it would be put in front of the names
    // of all later columns.
    pending.clear();
  }
  return columns;
}

// GoogleTest builds a new fixture object for each test, so every TEST_F below opens its own
// connection to the generated job database.
class SchemaTest : public ::testing::Test {
protected:
  CZQSqliteDb m_db{ZQGeneratedJobDb(), true};
};

TEST_F(SchemaTest, FileChecksClean) {
  // SQLite answers with the single row "ok" or with one row per problem. Comparing the whole
  // result makes a failure print the problems themselves.
  EXPECT_EQ(m_db.Rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
  EXPECT_TRUE(m_db.Rows("PRAGMA foreign_key_check").empty());
  // WAL mode is stored in the database file and survives closing it, so a file left in that mode
  // would report "wal" here instead of "delete".
  EXPECT_EQ(m_db.Rows("PRAGMA journal_mode")[0][0], "delete");
}

TEST_F(SchemaTest, DatabaseVersionIs154WithTheGuidRevision) {
  // Both sort keys descend, so the first row is the highest revision of the highest version.
  // VersionNo is declared INTEGER, so the order is numeric.
  auto newest = m_db.Rows("SELECT VersionNo, IncrVersion FROM SYSDBVersion ORDER BY VersionNo DESC, IncrVersion DESC");
  // This must be an ASSERT: it leaves the test before newest[0] is read from an empty result.
  ASSERT_FALSE(newest.empty());
  EXPECT_EQ(newest[0][0], "154");
  // The GUID columns of [Jobs] and [JobVersions] need V131 revision 21 or later.
  EXPECT_EQ(m_db.Int("SELECT COUNT(*) FROM SYSDBVersion WHERE VersionNo = 131 AND IncrVersion >= 21"), 1);
}

TEST_F(SchemaTest, EveryBoundColumnExistsWithItsType) {
  for (const auto& entry : kBound) {
    SCOPED_TRACE(entry.table);
    auto info = m_db.Rows(std::string("SELECT name, type FROM pragma_table_info('") + entry.table + "')");
    ASSERT_FALSE(info.empty()) << "missing table";
    std::map<std::string, std::string> types;
    for (const auto& row : info) types[row[0]] = row[1];
    for (const auto& [name, type] : ParseColumns(entry.columns)) {
      // The map compares names exactly, although SQLite itself ignores case in column names. A
      // column spelled with other capitals therefore counts as missing.
      auto it = types.find(name);
      // The iterator is dereferenced on the next line, so a missing column has to end the test
      // here. The tables after it in kBound are then not checked in that run.
      ASSERT_NE(it, types.end()) << "missing column " << name;
      // The declared type is compared as text. SQLite gives TINYINT, SMALLINT and INTEGER the same
      // integer affinity, so its storage would not show a wrong width; the declaration does.
      EXPECT_EQ(it->second, kDeclType.at(type)) << "column " << name;
    }
  }
}

// The column test passes over columns and tables that kBound does not name. Comparing the two sets
// of table names here also catches a table that was added to the schema but not listed.
TEST_F(SchemaTest, TablesAreTheJobTablesTheReferenceTablesAndTheQueries) {
  std::set<std::string> expected;
  for (const auto& entry : kBound) expected.insert(entry.table);
  // The table of stored queries has no entry in kBound, so its name is added by hand.
  expected.insert("ZQQueryDefs");
  std::set<std::string> actual;
  // SQLite lists its own tables here too, such as sqlite_sequence once a table uses AUTOINCREMENT,
  // so the comparison also fails if one of those appears.
  for (const auto& row : m_db.Rows("SELECT name FROM sqlite_master WHERE type = 'table'")) actual.insert(row[0]);
  EXPECT_EQ(actual, expected);
  // 37 is the number of SYS entries in kBound. A new reference table needs its entry there and
  // this count raised as well.
  EXPECT_EQ(m_db.Int("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 'SYS%'"), 37);
}

TEST_F(SchemaTest, TextComparesWithoutCaseAndVersionGuidIsIndexed) {
  // The literal mixes upper and lower case, and "=" compares with the collation of the column. The
  // row is found only if Description was declared with a collation that ignores case.
  EXPECT_EQ(m_db.Int("SELECT COUNT(*) FROM Jobs WHERE Description = 'harbour view TOWER' AND JobID > 0"), 1);
  auto index = m_db.Rows("SELECT name FROM pragma_index_info('VersionGUID')");
  ASSERT_EQ(index.size(), 1u);
  EXPECT_EQ(index[0][0], "VersionGUID");
  EXPECT_EQ(m_db.Rows("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = 'VersionGUID'")[0][0],
            "JobVersions");
}

// Every job table follows its version, and every version its job.
TEST_F(SchemaTest, JobTablesReferToTheirVersion) {
  // What remains after the filter is JobVersions and the tables below it. Jobs is the root of the
  // chain and has no parent, and ZQQueryDefs belongs to no job.
  for (const auto& row : m_db.Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'SYS%' "
                                   "AND name NOT IN ('Jobs', 'ZQQueryDefs')")) {
    SCOPED_TRACE(row[0]);
    // The column names table, from and to are SQL keywords and need the double quotes. A key over
    // two columns gives two rows, seq 0 for JobID and seq 1 for VersionNo, and the sort keeps them
    // in that order.
    auto fks = m_db.Rows("SELECT \"table\", \"from\", \"to\", on_delete FROM pragma_foreign_key_list('" + row[0] +
                         "') ORDER BY seq");
    // JobVersions is the middle link: it hangs on Jobs by JobID alone, while the other tables hang
    // on it by JobID and VersionNo. Deleting a job therefore cascades in two steps, which
    // SchemaCascade relies on.
    if (row[0] == "JobVersions") {
      EXPECT_EQ(fks, (std::vector<std::vector<std::string>>{{"Jobs", "JobID", "JobID", "CASCADE"}}));
    } else {
      EXPECT_EQ(fks, (std::vector<std::vector<std::string>>{{"JobVersions", "JobID", "JobID", "CASCADE"},
                                                              {"JobVersions", "VersionNo", "VersionNo", "CASCADE"}}));
    }
  }
}

TEST(SchemaReference, ReferenceDatabaseHasTheSameSchemaAndReferenceRowsButNoJobs) {
  CZQSqliteDb job(ZQGeneratedJobDb(), true);
  CZQSqliteDb ref(ZQGeneratedRefDb(), true);
  // The sql column holds the text of each CREATE statement, so even a difference in spacing
  // between the two files fails. The root page is not selected, because page numbers depend on how
  // a file was filled.
  const std::string schema = "SELECT type, name, sql FROM sqlite_master ORDER BY type, name";
  EXPECT_EQ(ref.Rows(schema), job.Rows(schema));
  EXPECT_EQ(ref.Rows("PRAGMA integrity_check")[0][0], "ok");
  EXPECT_EQ(ref.Int("SELECT COUNT(*) FROM Jobs"), 0);
  EXPECT_EQ(ref.Int("SELECT COUNT(*) FROM JobVersions"), 0);
  // The table names come from the job database, so a table that only the reference database has
  // shows up in the schema comparison above, not in this loop.
  for (const auto& row : job.Rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'SYS%'")) {
    SCOPED_TRACE(row[0]);
    // Sorting by rowid gives both sides a fixed order, so rows must agree in position as well as
    // content. It requires each reference table to have a rowid; a WITHOUT ROWID table would make
    // the query fail.
    const std::string all = "SELECT * FROM [" + row[0] + "] ORDER BY rowid";
    EXPECT_EQ(ref.Rows(all), job.Rows(all));
  }
  // The name does not match 'SYS%', so the loop skips this table, yet both databases must carry
  // the same stored queries.
  EXPECT_EQ(ref.Rows("SELECT * FROM ZQQueryDefs ORDER BY Name"), job.Rows("SELECT * FROM ZQQueryDefs ORDER BY Name"));
}

// Deleting a job removes every row of its versions and nothing of other jobs.
TEST(SchemaCascade, DeletingAJobRemovesItsRowsInEveryJobTable) {
  CZQJobFixture fx;
  CZQSqliteDb& db = fx.Db();
  // Tables are picked by having a JobID column, so a new job table is covered without a change
  // here. Jobs itself is included. The name filter drops SYSTemplates, which has a JobID column
  // but is a reference table.
  auto tables = db.Rows("SELECT m.name FROM sqlite_master AS m WHERE m.type = 'table' AND EXISTS "
                        "(SELECT 1 FROM pragma_table_info(m.name) WHERE name = 'JobID') AND m.name NOT LIKE 'SYS%'");
  // A table name cannot be a bound parameter, so it is put into the text in brackets, while the
  // job number is bound as ?1.
  auto count = [&](const std::string& table, int job) {
    return db.Int("SELECT COUNT(*) FROM [" + table + "] WHERE JobID = ?1", {static_cast<long long>(job)});
  };
  std::map<std::string, long long> job2Before;
  // The counts of job 2 are taken before the delete, so the later check needs no fixed numbers and
  // follows changes to the sample data.
  for (const auto& t : tables) job2Before[t[0]] = count(t[0], 2);

  // One delete on the root table must clear everything through the cascades. SQLite enforces
  // foreign keys per connection and by default not at all, so this depends on enforcement being on
  // for the fixture's connection.
  db.Exec("DELETE FROM Jobs WHERE JobID = 1");
  for (const auto& t : tables) {
    SCOPED_TRACE(t[0]);
    EXPECT_EQ(count(t[0], 1), 0);
    // Guards against a cascade that matches too much, such as one keyed on VersionNo without
    // JobID, since version numbers repeat from job to job.
    EXPECT_EQ(count(t[0], 2), job2Before[t[0]]);
  }
  // Deleting a version leaves the job and its other versions.
  db.Exec("DELETE FROM JobVersions WHERE JobID = 3 AND VersionNo = 1");
  EXPECT_EQ(db.Int("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 3 AND VersionNo = 2"), 6);
  // There is no filter on VersionNo, so the count covers the whole job: outputs left behind by the
  // deleted version 1 would raise it above 6.
  EXPECT_EQ(db.Int("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 3"), 6);
  EXPECT_EQ(db.Int("SELECT COUNT(*) FROM Jobs WHERE JobID = 3"), 1);
}

// A duplicate correlation is a key violation (the record sets report it as 3022).
TEST(SchemaKeys, DuplicateKeysAreRefused) {
  // The statements below repeat keys of the sample rows, for instance input 0 with output 4 in
  // version 1 of job 1. A change to the sample data can mean changing them.
  CZQJobFixture fx;
  struct Case {
    const char* sql;
  } cases[] = {
      {"INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (1, 1, 0, 4)"},
      {"INSERT INTO InputCircuits (JobID, VersionNo, CktNo) VALUES (1, 1, 3)"},
      {"INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (1, 1, 0, 0, 0, 0)"},
      {"INSERT INTO Options (JobID, VersionNo) VALUES (1, 1)"},
      {"INSERT INTO SYSDevTypes (Tag, DevType) VALUES ('x', 2304)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // Exec throws the same type for SQL that does not prepare, as SchemaFixture shows. A new case
    // needs valid table and column names, or it would pass without reaching the key.
    EXPECT_THROW(fx.Db().Exec(c.sql), std::runtime_error);
  }
  // A row of a version that does not exist is refused as well.
  EXPECT_THROW(fx.Db().Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo) VALUES (1, 9, 0)"), std::runtime_error);
}

TEST(SchemaDefaults, AddedRowsTakeTheColumnDefaults) {
  CZQJobFixture fx;
  CZQVersionBuilder v = fx.AddJob(7, "Defaults").AddVersion(1);
  // Only key columns are given, so every other column falls back to its default. Options gets an
  // empty list because its key is just the job and the version.
  v.Row("InputCircuits", {{"CktNo", 0}})
      .Row("Options", {})
      .Row("Intervals", {{"IntervalNo", 0}})
      .Row("BypGrps", {{"BypGrpNo", 1}});
  CZQSqliteDb& db = fx.Db();
  EXPECT_EQ(db.Rows("SELECT RateOfRise, AdvDayParamIdx, AdvNightParamIdx, PrimDevAddr, Tag FROM InputCircuits "
                    "WHERE JobID = 7"),
            (std::vector<std::vector<std::string>>{{"0", "-1", "-1", "-1", ""}}));
  // The three times default to -1 while the flag defaults to 0. Rows returns text, so the expected
  // numbers are written as strings.
  EXPECT_EQ(db.Rows("SELECT SigSilInhibTm, AutoGATm, AutoSigSilTm, TwoStage FROM Options WHERE JobID = 7"),
            (std::vector<std::vector<std::string>>{{"-1", "-1", "-1", "0"}}));
  EXPECT_EQ(db.Rows("SELECT StartMin, EndDow FROM Intervals WHERE JobID = 7"),
            (std::vector<std::vector<std::string>>{{"-1", "-1"}}));
  // Job 7 was added by this test and has a single row in BypGrps, so the query yields exactly one
  // value.
  EXPECT_EQ(db.Int("SELECT LEDGrp FROM BypGrps WHERE JobID = 7"), -1);
}

}  // namespace

// The fixture's connection keeps no statement of a failed call: a value that
// cannot be bound, or SQL that does not prepare, leaves nothing open.
TEST(SchemaFixture, FailedStatementsAreFinalised) {
  CZQJobFixture fx;
  CZQSqliteDb& db = fx.Db();
  // The statement has one parameter and gets two values, so it prepares and then fails on binding
  // the second. At that point a prepared statement exists that the error path has to finalise.
  EXPECT_THROW(db.Exec("SELECT ?1", {1LL, 2LL}), std::runtime_error);
  // With a null second argument, SQLite returns the first statement still open on the connection,
  // or null if there is none. A leftover statement would also make sqlite3_close refuse with
  // SQLITE_BUSY.
  EXPECT_EQ(sqlite3_next_stmt(db.Handle(), nullptr), nullptr);
  EXPECT_THROW(db.Rows("SELECT * FROM [NoSuchTable]"), std::runtime_error);
  // Table and column exist, so this prepares and fails only when it is run, since constraints are
  // checked during execution. With the binding and preparing failures above, the three stages of a
  // call are covered.
  EXPECT_THROW(db.Exec("INSERT INTO [Jobs] ([JobID]) VALUES (4)"), std::runtime_error);
  EXPECT_EQ(sqlite3_next_stmt(db.Handle(), nullptr), nullptr);
}
