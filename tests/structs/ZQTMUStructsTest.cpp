// The timer unit's tables built from the sample jobs of the generated
// database, checked byte for byte, read back into new versions, and their
// checks and dump texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQDumpFile.h"
#include "database/recordsets/SetIntervals.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/archive/ZQObjArchive.h"
#include "structs/ZQTMU640IntvlRanges.h"
#include "structs/ZQTMU640TimerInfo.h"
#include "structs/ZQTMUClockAdjust.h"
#include "structs/ZQTMUDaylightSave.h"
#include "structs/ZQTMUIntvlDefs.h"
#include "structs/ZQTMUIntvlRanges.h"
#include "structs/ZQTMUTimerInfo.h"
#include "structs/ZQStructRegistry.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQFileBytes.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/structs/ZQStructArchiveRoundTrip.h"

namespace {

// The major number is in the top byte and the minor in the next, so 0x02090000 is version 2.9.
// Versions can therefore be compared as plain numbers.
constexpr int32_t kFw640 = 0x01000000;
constexpr int32_t kFwV29 = 0x02090000;
constexpr int32_t kFwV20 = 0x02000000;

using Bytes = std::vector<uint8_t>;

// Appends a 16-bit value in the order a structure stores it. Negative values wrap: -12 is 0xFFF4,
// which gives FF F4 with swap and F4 FF without.
void Word(Bytes& b, int v, bool swap) {
  const auto w = static_cast<uint16_t>(v);
  if (swap) {
    b.push_back(static_cast<uint8_t>(w >> 8));
    b.push_back(static_cast<uint8_t>(w));
  } else {
    b.push_back(static_cast<uint8_t>(w));
    b.push_back(static_cast<uint8_t>(w >> 8));
  }
}

// Returns a copy of the valid entries. Tests can keep it and compare it after the structure has
// been pointed at another version or built again.
Bytes Image(CZQStruct& s) {
  const uint8_t* p = s.GetImage();
  return Bytes(p, p + static_cast<size_t>(s.GetEntryCount()) * s.GetEntrySize());
}

// Tests first write their rows through m_fx, then call OpenDb to let the structures work on the
// file, and call CloseDb before m_fx writes again. Structures find the database through theApp and
// not through a parameter.
class TMUStructsTest : public ::testing::Test {
protected:
  // The prompt recorder is shared by the tests, so texts left by an earlier one are dropped first.
  TMUStructsTest() { ZQTestPrompt().Clear(); }
  // Tests change the byte-swap default freely, and this sets it to 1 again whatever they left. The
  // application lets go of the database before it is closed, and m_db is null in tests that opened
  // none.
  ~TMUStructsTest() override {
    g_bStructByteSwap = 1;
    theApp.SetDatabase(nullptr);
    if (m_db) m_db->Close();
  }

  // Job 1's intervals as one each of types 0, 1 and 2: a range of 00:00
  // 25.12 to 23:59 26.12 of any year and weekday, the after-hours and the
  // day times (the sample keeps a holiday of type 3 in place of the first).
  void IntervalsOfTypesZeroToTwo() {
    // The rows have to go first, since the new ones reuse job 1, version 1 and the interval
    // numbers from 0.
    m_fx.Db().Exec("DELETE FROM Intervals WHERE JobID = 1 AND VersionNo = 1");
    m_fx.Db().Exec(
        "INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartMin, StartHr, StartDay, StartMon, StartYr, "
        "StartDow, EndMin, EndHr, EndDay, EndMon, EndYr, EndDow) VALUES "
        "(1, 1, 0, 0, 0, 0, 25, 12, -1, -1, 59, 23, 26, 12, -1, -1), "
        "(1, 1, 1, 1, 0, 18, -1, -1, -1, -1, 0, 7, -1, -1, -1, -1), "
        "(1, 1, 2, 2, 0, 7, -1, -1, -1, 1, 0, 18, -1, -1, -1, 5)");
  }
  void OpenDb() {
    m_db = std::make_unique<CZQDatabase>();
    ZQOpenAppDatabase(m_fx, *m_db);
  }
  // Needs an earlier OpenDb, as m_db is used without a null check. The application's pointer is
  // cleared first so that it does not refer to a closed database.
  void CloseDb() {
    theApp.SetDatabase(nullptr);
    m_db->Close();
    m_db.reset();
  }

  // A job of its own with one version and its options row.
  CZQVersionBuilder NewJob(int productType = 5) {
    CZQVersionBuilder v = m_fx.AddJob(7, "Timers", productType).AddVersion(1);
    v.Options(6, 0);
    return v;
  }
  // Changes only version 1 of job 7 and needs the options row that NewJob makes. Without that row
  // the update matches nothing and changes nothing. The text goes into the statement as it is, so
  // it must be valid SQL assignments.
  void SetOptions(const std::string& assignments) {
    m_fx.Db().Exec("UPDATE Options SET " + assignments + " WHERE JobID = 7 AND VersionNo = 1");
  }
  // Adds an interval from 08:00 to 17:30, with -1 standing for any date. The insert names no
  // columns and so depends on their order in the table: day, month, year. That is why the date
  // parameters appear as ?7, ?6, ?5.
  void AddInterval(int job, int version, int no, int type, int startYr = -1, int startMon = -1, int startDay = -1) {
    m_fx.Db().Exec(
        "INSERT INTO Intervals VALUES (?1, ?2, ?3, ?4, 0, 8, ?7, ?6, ?5, -1, 30, 17, -1, -1, -1, -1)",
        {static_cast<long long>(job), static_cast<long long>(version), static_cast<long long>(no),
         static_cast<long long>(type), static_cast<long long>(startYr), static_cast<long long>(startMon),
         static_cast<long long>(startDay)});
  }

  std::string Dump(const CZQStruct& s) {
    const std::string path = m_fx.Folder() + "/dump.c";
    {
      // The inner block destroys the dump file object before its text is read back.
      CZQDumpFile dc(path);
      s.Dump(dc);
    }
    return ZQReadFileText(path);
  }

  CZQJobFixture m_fx;
  std::unique_ptr<CZQDatabase> m_db;
};

// ---- timer table ----

TEST_F(TMUStructsTest, Timer640ImageOfSampleJobBothByteOrders) {
  OpenDb();
  // The flag is read when a structure is made, so each byte order needs a table of its own.
  for (bool swap : {true, false}) {
    g_bStructByteSwap = swap ? 1 : 0;
    CZQTMU640TimerInfo timers(1, 1, 2, kFw640, 6);
    timers.BuildData();
    ASSERT_TRUE(timers.IsValid());
    EXPECT_EQ(timers.GetMaxEntries(), 26);
    EXPECT_EQ(timers.GetCfgID(), 49);
    EXPECT_EQ(timers.GetName(), "gTMUCfgTimerInfo");
    // Job 1: AutoGATm -1, AutoSigSilTm 600, SigSilInhibTm 60, PowerfailDelayTm
    // 0, SubsAlarmTm 10, AutoSuiteResoundTm 300.
    const int values[7] = {-1, -1, 600, 60, 0, 10, 300};
    Bytes expected;
    for (int n = 0; n < 26; ++n) {
      // Timers 1 to 6 come from the options and 10 to 25 are the output delays. Both groups have
      // owner 24, the rest 0xFF.
      const bool used = (n >= 1 && n <= 6) || (n >= 10 && n <= 25);
      expected.push_back(used ? 24 : 0xFF);
      // An entry is 3 bytes, the owner and then a 16-bit value. Only timers 1 to 6 have a value.
      // The output delays are owned but start at -1, which marks them as free.
      Word(expected, n >= 1 && n <= 6 ? values[n] : -1, swap);
    }
    EXPECT_EQ(Image(timers), expected) << "swap " << swap;
  }
}

TEST_F(TMUStructsTest, TimerOrderChecks) {
  // The silence time may equal the inhibit time but must be above the GA time: 60 against 90
  // fails, 60 against a GA time of 60 fails, and 59, 60, 60 passes. A time of -1 takes part in no
  // comparison, so a GA time of 100 passes when the silence time is -1.
  struct SCase {
    const char* options;
    const char* info;  // nullptr: the build passes
  } const cases[] = {
      {"AutoGATm = -1, AutoSigSilTm = 60, SigSilInhibTm = 90", "AutoSigSilTm > SigSilInhibTm"},
      {"AutoGATm = 60, AutoSigSilTm = 60, SigSilInhibTm = -1", "AutoSigSilTm > AutoGATm"},
      {"AutoGATm = 59, AutoSigSilTm = 60, SigSilInhibTm = 60", nullptr},
      {"AutoGATm = 100, AutoSigSilTm = -1, SigSilInhibTm = 90", nullptr},
  };
  NewJob();
  for (const SCase& c : cases) {
    // The options are written while the structures' database is closed. That is why each round
    // opens it afterwards and closes it at the end.
    SetOptions(c.options);
    OpenDb();
    // Both table classes are run through the base pointer, and the order rules have to hold for
    // each of them.
    for (int product : {0, 2}) {
      std::unique_ptr<CZQTMUTimerInfo> timers;
      if (product == 0)
        timers = std::make_unique<CZQTMUTimerInfo>(7, 1, 0, kFwV29, 0);
      else
        timers = std::make_unique<CZQTMU640TimerInfo>(7, 1, 2, kFw640, 6);
      if (!c.info) {
        EXPECT_NO_THROW(timers->BuildData()) << c.options;
        EXPECT_TRUE(timers->IsValid());
        continue;
      }
      try {
        timers->BuildData();
        ADD_FAILURE() << c.options;
      } catch (const CZQError& e) {
        EXPECT_EQ(e.GetCode(), 200);
        EXPECT_EQ(e.GetInfo(), c.info);
      }
      // A refused build must not leave a table that could be sent.
      EXPECT_FALSE(timers->IsValid());
    }
    CloseDb();
  }
}

TEST_F(TMUStructsTest, TimerWithoutOptionsRowIs201) {
  // No Options call follows AddVersion, so the version exists without an options row.
  m_fx.AddJob(7, "No options", 5).AddVersion(1);
  OpenDb();
  CZQTMU640TimerInfo timers(7, 1, 2, kFw640, 6);
  try {
    timers.BuildData();
    FAIL();
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 201);
    EXPECT_EQ(e.GetInfo(), "[Options]");
  }
  // The daylight saving flag comes from the same row, so its build fails too.
  CZQTMUDaylightSave dst(7, 1, 2, 0);
  EXPECT_THROW(dst.BuildData(), CZQError);
  EXPECT_FALSE(dst.IsValid());
}

TEST_F(TMUStructsTest, Timer640RoundTripKeepsAllSixTimers) {
  NewJob();
  SetOptions("AutoGATm = 120, AutoSigSilTm = 300, SigSilInhibTm = 60, PowerfailDelayTm = 5, SubsAlarmTm = 7, "
             "AutoSuiteResoundTm = 540");
  // Version 2 gets no options row here, so the extraction has to create it.
  CZQJobBuilder(m_fx.Db(), 7).AddVersion(2);
  OpenDb();
  CZQTMU640TimerInfo timers(7, 1, 2, kFw640, 6);
  timers.BuildData();
  // Only the target changes. The image built from version 1 stays as it is, and the extraction
  // writes it into version 2, much as data received from a panel would be saved.
  timers.SetJob(7, 2);
  timers.ExtractData();
  CloseDb();
  CZQSqliteDb raw(m_fx.Path(), true);
  const auto rows = raw.Rows(
      "SELECT AutoGATm, AutoSigSilTm, SigSilInhibTm, PowerfailDelayTm, SubsAlarmTm, AutoSuiteResoundTm, SystemType "
      "FROM Options WHERE JobID = 7 AND VersionNo = 2");
  ASSERT_EQ(rows.size(), 1u);
  // The system type 6 given to the constructor is written along with the six times.
  EXPECT_EQ(rows[0], (std::vector<std::string>{"120", "300", "60", "5", "7", "540", "6"}));
}

TEST_F(TMUStructsTest, Timer640ExtractKeepsTheAutoResoundThePanelHolds) {
  // What the panel holds in timer 6, and what the received version keeps:
  // also a time outside the form's 5 to 12 minutes, which a build sends again.
  const struct {
    int sent;
    const char* kept;
  } cases[] = {{300, "300"}, {720, "720"}, {0, "0"}, {-1, "-1"}, {780, "780"}, {330, "330"}};
  NewJob();
  // Each case gets a version of its own, 2 to 7, so no extraction meets the row of an earlier one.
  // They are made up front, while the structures' database is still closed.
  for (size_t n = 0; n < std::size(cases); ++n) CZQJobBuilder(m_fx.Db(), 7).AddVersion(static_cast<int>(n) + 2);
  for (size_t n = 0; n < std::size(cases); ++n) {
    SCOPED_TRACE(cases[n].sent);
    // The source is version 1 each time, and only this timer changes between the rounds.
    SetOptions("AutoSuiteResoundTm = " + std::to_string(cases[n].sent));
    OpenDb();
    CZQTMU640TimerInfo timers(7, 1, 2, kFw640, 6);
    timers.BuildData();
    timers.SetJob(7, static_cast<int16_t>(n + 2));
    timers.ExtractData();
    CloseDb();
    CZQSqliteDb raw(m_fx.Path(), true);
    const auto rows = raw.Rows("SELECT AutoSuiteResoundTm FROM Options WHERE JobID = 7 AND VersionNo = " +
                               std::to_string(n + 2));
    ASSERT_EQ(rows.size(), 1u);
    // The value must come back as it was sent: 780 seconds is 13 minutes and 330 is five and a
    // half, and neither is limited or rounded.
    EXPECT_EQ(rows[0][0], cases[n].kept);
  }
}

TEST_F(TMUStructsTest, Timer640ExtractWithoutDataIs213) {
  // Nothing has been built and the test opens no database, so the refusal has to come from the
  // missing data alone.
  CZQTMU640TimerInfo timers(7, 1, 2, kFw640, 6);
  try {
    timers.ExtractData();
    FAIL();
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 213);
  }
}

TEST_F(TMUStructsTest, OptDelaysUseTimers10To25) {
  OpenDb();
  CZQTMU640TimerInfo timers(1, 1, 2, kFw640, 6);
  timers.BuildData();
  // Free timers are handed out from the lowest number up. Storing 100 + n gives each timer a
  // different value, so a mixed-up slot would show.
  for (int n = 10; n <= 25; ++n) EXPECT_EQ(timers.AddOptDelay(static_cast<uint16_t>(100 + n)), n);
  // All 16 delays are taken, and 0xFF as the timer number says that none is left. Callers have to
  // test for it.
  EXPECT_EQ(timers.AddOptDelay(5), 0xFF);
  EXPECT_EQ(timers.GetOptDelay(17), 117);
  timers.FreeOptDelay(17);
  // A freed timer reads as 0xFFFF, the same -1 that a new table has there.
  EXPECT_EQ(timers.GetOptDelay(17), 0xFFFF);
  // Timer 17 is the only free one, so it is given out again with the new value.
  EXPECT_EQ(timers.AddOptDelay(42), 17);
  EXPECT_EQ(timers.GetOptDelay(17), 42);
  // Timer 26 and up are no output delays.
  EXPECT_EQ(timers.GetValue(26 - 1), 125);
}

TEST_F(TMUStructsTest, ProductType0TimerTableFromSysTimersAndOptions) {
  OpenDb();
  CZQSqliteDb raw(m_fx.Path(), true);
  // One version on each side of 2.1, where the table grows from 33 to 43 entries.
  for (int32_t fw : {kFwV29, kFwV20}) {
    CZQTMUTimerInfo timers(1, 1, 0, fw, 0);
    timers.BuildData();
    const bool v21 = fw >= CZQTMUTimerInfo::FIRMWARE_V21;
    ASSERT_EQ(timers.GetEntryCount(), v21 ? 43 : 33);
    for (const auto& row : raw.Rows("SELECT TimerNo, Owner, Duration FROM SYSTimers WHERE VersionFlag = 1")) {
      const int n = std::stoi(row[0]);
      EXPECT_EQ(timers.GetOwner(n), std::stoi(row[1])) << n;
      // Timers up to 6 and timer 28 can take their value from the job's options, so only their
      // owner is compared with the system table.
      if (n > 6 && n != 28) {
        // GetValue returns the raw unsigned word. The cast makes 0xFFFF equal to the -1 in the
        // database.
        EXPECT_EQ(static_cast<int16_t>(timers.GetValue(n)), std::stoi(row[2])) << n;
      }
    }
    // Job 1: AutoSigSilTm 600, SigSilInhibTm 60, ProvingCktTm 30.
    EXPECT_EQ(timers.GetValue(2), 600);
    EXPECT_EQ(timers.GetValue(3), 60);
    // The proving time sits in timer 0 from version 2.1 on and in timer 28 before that.
    EXPECT_EQ(timers.GetValue(v21 ? 0 : 28), 30);
    const std::string dump = Dump(timers);
    // A search that may only match at position 0 tests how the text starts. The array name and its
    // size constant also depend on the version.
    EXPECT_EQ(dump.rfind(v21 ? "CFGDFLT TMU_TIMER_INFO_ENTRY gTMUCfgTimerInfoDflt[ MAX_CONFIG_TIMERS ] =\n{\n"
                             : "CFGDFLT TMU_TIMER_INFO_ENTRY gTMUTimerInfoDflt[ MAX_TIMERS ] =\n{\n",
                         0),
              0u);
  }
}

TEST_F(TMUStructsTest, ProductType0ExtractDisablesGATimerNotBelowSilence) {
  CZQJobBuilder(m_fx.Db(), 1).AddVersion(2);
  OpenDb();
  CZQTMUTimerInfo timers(1, 1, 0, kFwV29, 0);
  timers.BuildData();
  // As a panel could send it: the GA timer not below the silence timer.
  uint8_t* image = timers.GetImage();
  // Entries are 3 bytes with the owner first, so the value of timer 1 starts at byte 3 * 1 + 1 =
  // 4. The new 700 is above the silence time of 600, which a build would refuse with an error.
  timers.PutWord(image + 3 * 1 + 1, 700);
  timers.SetJob(1, 2);
  timers.ExtractData();
  // The extraction does not fail on such data. It tells the user and goes on with the GA timer
  // turned off.
  EXPECT_TRUE(ZQTestPrompt().WasShown(2041));
  ASSERT_FALSE(ZQTestPrompt().GetShown().empty());
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
            "Original job had Auto GA Timer = 700 and Auto Sig Sil = 600.\nAuto GA has been disabled");
  CloseDb();
  CZQSqliteDb raw(m_fx.Path(), true);
  // Only the GA time is replaced by -1. The silence and proving times are stored as the panel
  // holds them.
  EXPECT_EQ(raw.Rows("SELECT AutoGATm, AutoSigSilTm, ProvingCktTm FROM Options WHERE JobID = 1 AND VersionNo = 2")[0],
            (std::vector<std::string>{"-1", "600", "30"}));
}

// ---- intervals ----

TEST_F(TMUStructsTest, IntervalDefinitionsAndRangesOfSampleJob) {
  // Has to run before OpenDb, since it writes through the fixture's own connection.
  IntervalsOfTypesZeroToTwo();
  OpenDb();
  for (bool swap : {true, false}) {
    g_bStructByteSwap = swap ? 1 : 0;
    CZQTMU640IntvlRanges ranges(1, 1, 2, kFw640);
    CZQTMUIntvlDefs defs(1, 1, 2, kFw640, 6, &ranges);
    // The order matters. The range table first fills itself with defaults, then the definitions'
    // build reads the intervals and puts them into that table through the pointer given above.
    // Built the other way round, the defaults would wipe out the intervals.
    ranges.BuildData();
    defs.BuildData();
    // [SYSProdIntervalTypes] of product type 2: types 0 to 4; job 1 has
    // one interval each of types 0, 1 and 2.
    Bytes expected;
    // A row holds the owner, the first range and the number of ranges. Types 3 and 4 have no
    // interval and point at range 0, the one that matches any time, with a count of 1.
    const int defRows[5][3] = {{24, 1, 1}, {24, 2, 1}, {24, 3, 1}, {24, 0, 1}, {24, 0, 1}};
    for (const auto& d : defRows) {
      expected.push_back(static_cast<uint8_t>(d[0]));
      Word(expected, d[1], swap);
      Word(expected, d[2], swap);
    }
    EXPECT_EQ(Image(defs), expected);
    // Range 0 is reserved and the three intervals took 1 to 3, so 4 is the next free one.
    EXPECT_EQ(ranges.GetNextRange(), 4);
    // Interval 0 of job 1: 00:00 25.12 to 23:59 26.12, any year and weekday.
    Bytes range1;
    // Each side has nine words: a leading -1, then minute, hour, day, month, year and weekday,
    // then two more of -1. Two sides of 18 bytes make the 36 bytes of a range.
    for (int v : {-1, 0, 0, 25, 12, -1, -1, -1, -1}) Word(range1, v, swap);
    for (int v : {-1, 59, 23, 26, 12, -1, -1, -1, -1}) Word(range1, v, swap);
    const Bytes all = Image(ranges);
    ASSERT_EQ(all.size(), 20u * 36);
    // Range 1 is the second entry and takes up bytes 36 to 71.
    EXPECT_EQ(Bytes(all.begin() + 36, all.begin() + 72), range1);
    EXPECT_EQ(Bytes(all.begin(), all.begin() + 36), Bytes(36, 0xFF));  // range 0: any
  }
}

TEST_F(TMUStructsTest, ProductType0RangeDefaultStartsIn2036) {
  g_bStructByteSwap = 0;
  CZQTMUIntvlRanges ranges(1, 1, 0, kFwV29);
  ranges.BuildData();
  EXPECT_EQ(ranges.GetEntryCount(), 37);
  // Entry 36 is the last of 37, so the default must reach the end of the table. An unused range
  // starts in 2036 and has an open end.
  EXPECT_EQ(ranges.GetField(36, true, CZQTMUIntvlRanges::FIELD_YR), 2036);
  EXPECT_EQ(ranges.GetField(36, false, CZQTMUIntvlRanges::FIELD_YR), -1);
  const std::string dump = Dump(ranges);
  // Only the start of the text is compared. Both sides are cut to 150 characters, so changes
  // behind that point are not noticed here.
  EXPECT_EQ(dump.substr(0, 150),
            std::string("CFGDFLT TMU_INTVL_RANGES_ENTRY gTMUIntvlRangesDflt[ MAX_INTVL_RANGES ] =\n{\n"
            "  { {   -1,   -1,   -1,   -1,   -1, 2036,   -1 },\n"
            "    {   -1,   -1,   -1,   -1,   -1,   -1,   -1 }  },  // 0\n\n"
            "  { {   -1,   -1,   -1,   -1,   -1, 2036,   -1 },\n"
            "    {   -1,   -1,   -1,   -1,   -1,   -1,   -1 }  },  // 1\n\n")
                .substr(0, 150));
  EXPECT_EQ(dump.substr(dump.size() - 3), "\n};");
}

TEST_F(TMUStructsTest, IntervalTypeFiveStopsTheBuild) {
  NewJob();
  // The definitions have entries for types 0 to 4, so 5 is the first type without a place.
  AddInterval(7, 1, 0, 5);
  OpenDb();
  CZQTMU640IntvlRanges ranges(7, 1, 2, kFw640);
  CZQTMUIntvlDefs defs(7, 1, 2, kFw640, 6, &ranges);
  // The range table builds without error because it does not look at the intervals itself. The bad
  // type comes up only in the definitions' build.
  ranges.BuildData();
  try {
    defs.BuildData();
    FAIL();
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 200);
    EXPECT_EQ(e.GetInfo(), "Intervals.Type");
  }
  EXPECT_FALSE(defs.IsValid());
}

TEST_F(TMUStructsTest, Zq640RangeTableHolds19Intervals) {
  NewJob();
  // The types run 0, 1, 2 and again, so the limit applies to all types together and not to each.
  for (int n = 0; n < 19; ++n) AddInterval(7, 1, n, n % 3);
  OpenDb();
  {
    CZQTMU640IntvlRanges ranges(7, 1, 2, kFw640);
    CZQTMUIntvlDefs defs(7, 1, 2, kFw640, 6, &ranges);
    ranges.BuildData();
    EXPECT_NO_THROW(defs.BuildData());
    // The table has 20 ranges and range 0 is reserved, so 19 intervals fill it. The next free
    // number, 20, is already past the end.
    EXPECT_EQ(ranges.GetNextRange(), 20);
  }
  CloseDb();
  // This twentieth interval finds no range left, and the definitions' build stops with error 210.
  AddInterval(7, 1, 19, 1);
  OpenDb();
  CZQTMU640IntvlRanges ranges(7, 1, 2, kFw640);
  CZQTMUIntvlDefs defs(7, 1, 2, kFw640, 6, &ranges);
  ranges.BuildData();
  try {
    defs.BuildData();
    FAIL();
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 210);
  }
}

TEST_F(TMUStructsTest, CheckDateAndCheckInterval) {
  CZQTMUIntvlRanges ranges(1, 1, 0, kFwV29);
  // The result names the first bad part: 0 for none, 1 for the year, 2 for the month, 3 for the
  // day. Years run from 1999 to 2036 and -1 stands for any. Without a year February ends on the
  // 28th, so 29 is refused. Without a month 31 is accepted.
  struct SCase {
    int year, month, day, result;
  } const dates[] = {
      {2024, 2, 29, 0}, {2023, 2, 29, 3}, {2024, 2, 30, 3}, {2023, 13, 1, 2}, {2023, 0, 1, 2},
      {2023, 1, 0, 3},  {1998, 1, 1, 1},  {2037, 1, 1, 1},  {-1, -1, -1, 0},  {-1, 2, 29, 3},
      {-1, -1, 31, 0},  {2023, 4, 31, 3}, {2023, 4, 30, 0}, {1999, 12, 31, 0}, {2036, 1, 1, 0},
  };
  for (const SCase& c : dates)
    EXPECT_EQ(ranges.CheckDate(c.year, c.month, c.day), c.result) << c.year << "-" << c.month << "-" << c.day;

  // CheckInterval names the first bad field.
  CSetIntervals row;
  // Gives the name of the refused field, or an empty string when the row passes.
  auto info = [&]() -> std::string {
    try {
      ranges.CheckInterval(row);
      return "";
    } catch (const CZQError& e) {
      EXPECT_EQ(e.GetCode(), 200);
      return e.GetInfo();
    }
  };
  // With -1 in each field the row means any time and passes. The steps below start from it.
  row.m_StartYr = row.m_StartMon = row.m_StartDay = row.m_EndYr = row.m_EndMon = row.m_EndDay = -1;
  row.m_StartDow = row.m_EndDow = row.m_StartHr = row.m_EndHr = row.m_StartMin = row.m_EndMin = -1;
  EXPECT_EQ(info(), "");
  // From here on each step mends the last fault and makes the next, so there is one bad field at a
  // time. The values sit right at the limits: weekday 7 fails and 6 passes, hour 24 fails and 23
  // passes.
  row.m_StartYr = 2023, row.m_StartMon = 2, row.m_StartDay = 29;
  EXPECT_EQ(info(), "m_StartDay");
  row.m_StartDay = 28, row.m_EndMon = 13;
  EXPECT_EQ(info(), "EndMon");
  row.m_EndMon = 1, row.m_EndDow = 7;
  EXPECT_EQ(info(), "EndDow");
  row.m_EndDow = 6, row.m_StartHr = 24;
  EXPECT_EQ(info(), "StartHr");
  row.m_StartHr = 23, row.m_EndMin = 60;
  EXPECT_EQ(info(), "EndMin");
}

TEST_F(TMUStructsTest, IntervalsRoundTripIntoNewVersion) {
  CZQJobBuilder(m_fx.Db(), 1).AddVersion(2);
  OpenDb();
  CZQTMU640IntvlRanges ranges(1, 1, 2, kFw640);
  CZQTMUIntvlDefs defs(1, 1, 2, kFw640, 6, &ranges);
  ranges.BuildData();
  defs.BuildData();
  // These copies are what the rebuilt tables are measured against.
  const Bytes defsImage = Image(defs), rangesImage = Image(ranges);
  // Both tables have to be moved to version 2, since each keeps its own job and version.
  ranges.SetJob(1, 2);
  defs.SetJob(1, 2);
  ranges.ExtractData();
  defs.ExtractData();

  // New objects read version 2 from the database, so equal images show that the rows were written
  // and not just kept in memory.
  CZQTMU640IntvlRanges ranges2(1, 2, 2, kFw640);
  CZQTMUIntvlDefs defs2(1, 2, 2, kFw640, 6, &ranges2);
  ranges2.BuildData();
  defs2.BuildData();
  EXPECT_EQ(Image(defs2), defsImage);
  EXPECT_EQ(Image(ranges2), rangesImage);
  CloseDb();
  // Types 3 and 4 have no rows: none is made for them from range 0.
  CZQSqliteDb raw(m_fx.Path(), true);
  const std::string columns =
      "SELECT IntervalNo, Type, StartMin, StartHr, StartDay, StartMon, StartYr, StartDow, EndMin, EndHr, EndDay, "
      "EndMon, EndYr, EndDow FROM Intervals WHERE JobID = 1 AND VersionNo = ";
  // Interval numbers are compared too, so the extraction has to number the rows as the source
  // does.
  EXPECT_EQ(raw.Rows(columns + "2 ORDER BY IntervalNo"), raw.Rows(columns + "1 ORDER BY IntervalNo"));
}

TEST_F(TMUStructsTest, ProductType0ExtractCapsStartYearAt2036) {
  CZQJobBuilder(m_fx.Db(), 1).AddVersion(2);
  OpenDb();
  // The two table classes treat a late start year differently, so both write one range into the
  // same version.
  for (int product : {0, 2}) {
    std::unique_ptr<CZQTMUIntvlRanges> ranges;
    if (product == 0)
      ranges = std::make_unique<CZQTMUIntvlRanges>(1, 2, 0, kFwV29);
    else
      ranges = std::make_unique<CZQTMU640IntvlRanges>(1, 2, 2, kFw640);
    ranges->BuildData();
    // A range from the panel starting in 2040.
    ranges->PutWord(ranges->GetImage() + ranges->GetEntrySize() + 2 * CZQTMUIntvlRanges::FIELD_YR, 2040);
    // Stores one range, number 1, as type 3. The second pass finds interval 0 already there and
    // its row becomes number 1.
    ranges->ExtractRanges(3, 1, 1);
  }
  try {
    CZQTMU640IntvlRanges ranges(1, 2, 2, kFw640);
    ranges.BuildData();
    // Asks for ranges 19 and 20 of a table that ends at 19. The error info is 19 + 2 = 21, the end
    // of the request.
    ranges.ExtractRanges(3, 19, 2);
    ADD_FAILURE();
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 214);
    EXPECT_EQ(e.GetInfo(), "21");
  }
  CloseDb();
  CZQSqliteDb raw(m_fx.Path(), true);
  // Product type 0 limits the year to 2036 while type 2 keeps 2040. There are just two rows, so
  // the refused call stored nothing, not even the existing range 19.
  EXPECT_EQ(raw.Rows("SELECT IntervalNo, Type, StartYr FROM Intervals WHERE JobID = 1 AND VersionNo = 2 "
                     "ORDER BY IntervalNo"),
            (std::vector<std::vector<std::string>>{{"0", "3", "2036"}, {"1", "3", "2040"}}));
}

TEST_F(TMUStructsTest, DefsDumpAndArchiveRecordKeepRangeLink) {
  IntervalsOfTypesZeroToTwo();
  OpenDb();
  g_bStructByteSwap = 0;
  CZQTMU640IntvlRanges ranges(1, 1, 2, kFw640);
  CZQTMUIntvlDefs defs(1, 1, 2, kFw640, 6, &ranges);
  ranges.BuildData();
  defs.BuildData();
  EXPECT_EQ(Dump(defs),
            "CFGDFLT TMU_INTVL_DEFS_ENTRY gTMUIntvlDefsDflt [ MAX_INTERVALS ] =\n{\n"
            "{ 24,  1,  1 },   // 0\n"
            "{ 24,  2,  1 },   // 1\n"
            "{ 24,  3,  1 },   // 2\n"
            "{ 24,  0,  1 },   // 3\n"
            "{ 24,  0,  1 },   // 4\n"
            "};");

  // Stored as the job archive stores its list: positions first, then the records.
  CZQTMU640TimerInfo timers(1, 1, 2, kFw640, 6);
  // The definitions stand last so that their record ends the stored bytes. The range table is at
  // position 1, which is the number the tail check expects, low byte first.
  CZQStructList list{&timers, &ranges, &defs};
  const Bytes out = ZQStoreStructs(list);
  // The definitions' record ends with the range table's position.
  const Bytes tail(out.end() - 4, out.end());
  EXPECT_EQ(tail, (Bytes{1, 0, 0, 0}));

  const std::vector<std::unique_ptr<CZQStruct>> loaded = ZQLoadStructs(out);
  // The loaded vector owns the structures and this list only points at them in the same order, so
  // loaded has to live as long as back is used.
  const CZQStructList back = ZQStructListOf(loaded);
  ASSERT_EQ(back.size(), 3u);
  auto* defsBack = dynamic_cast<CZQTMUIntvlDefs*>(back[2]);
  ASSERT_NE(defsBack, nullptr);
  // The link must lead to the loaded range table. A pointer to the old one would mean that the
  // position had not been turned back into an address.
  EXPECT_EQ(defsBack->GetRanges(), back[1]);
  EXPECT_EQ(Image(*defsBack), Image(defs));
  EXPECT_EQ(Image(*back[1]), Image(ranges));
  // The counter stood at 4 after the build. A loaded table starts again at 1, the first range
  // behind the reserved one.
  EXPECT_EQ(dynamic_cast<CZQTMUIntvlRanges*>(back[1])->GetNextRange(), 1);  // not archived
}

TEST_F(TMUStructsTest, OnlyTheProductsTypesGetOwnersAndRanges) {
  // Product type 2 offering types 0 and 2 only, in that order; one interval
  // of type 0 and two of type 2.
  m_fx.Db().Exec("DELETE FROM SYSProdIntervalTypes WHERE ProductType = 2 AND Type NOT IN (0, 2)");
  NewJob();
  // The interval numbers do not follow the types on purpose: number 0 is of type 2 and number 1 of
  // type 0.
  AddInterval(7, 1, 0, 2);
  AddInterval(7, 1, 1, 0);
  AddInterval(7, 1, 2, 2);
  OpenDb();
  CZQTMU640IntvlRanges ranges(7, 1, 2, kFw640);
  CZQTMUIntvlDefs defs(7, 1, 2, kFw640, 6, &ranges);
  ranges.BuildData();
  defs.BuildData();
  // Ranges are given out by type and not by interval number. Type 0 gets range 1 and type 2 gets
  // ranges 2 and 3, which keeps a type's ranges next to each other. Types the product does not
  // offer have owner 0xFF and point at range 0.
  const int expected[5][3] = {{24, 1, 1}, {0xFF, 0, 1}, {24, 2, 2}, {0xFF, 0, 1}, {0xFF, 0, 1}};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(defs.GetOwner(n), expected[n][0]) << n;
    EXPECT_EQ(defs.GetFirstRange(n), expected[n][1]) << n;
    EXPECT_EQ(defs.GetRangeCount(n), expected[n][2]) << n;
  }
  // Range 1 is the type-0 row: 08:00 from the row's start fields.
  EXPECT_EQ(ranges.GetField(1, true, CZQTMUIntvlRanges::FIELD_HR), 8);
  EXPECT_EQ(ranges.GetField(1, false, CZQTMUIntvlRanges::FIELD_HR), 17);
  // The leading word does not come from the interval row and stays at -1.
  EXPECT_EQ(ranges.GetField(1, true, CZQTMUIntvlRanges::FIELD_LEAD), -1);
}

TEST_F(TMUStructsTest, ProductType0OwnersComeFromTheProductsTypes) {
  IntervalsOfTypesZeroToTwo();
  OpenDb();
  CZQTMUIntvlRanges ranges(1, 1, 0, kFwV29);
  CZQTMUIntvlDefs defs(1, 1, 0, kFwV29, 0, &ranges);
  ranges.BuildData();
  defs.BuildData();
  // [SYSProdIntervalTypes] of product type 0: owners 2, 2, 4, 6, 4.
  const int owners[5] = {2, 2, 4, 6, 4};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(defs.GetOwner(n), owners[n]) << n;
  // Types 0 and 1 took ranges 1 and 2, so the day times of type 2 are in range 3: from 07:00, with
  // weekday 5 at the end.
  EXPECT_EQ(defs.GetFirstRange(2), 3);
  EXPECT_EQ(ranges.GetField(3, true, CZQTMUIntvlRanges::FIELD_MIN), 0);
  EXPECT_EQ(ranges.GetField(3, true, CZQTMUIntvlRanges::FIELD_HR), 7);
  EXPECT_EQ(ranges.GetField(3, false, CZQTMUIntvlRanges::FIELD_DOW), 5);
}

// ---- daylight saving and clock adjustment ----

TEST_F(TMUStructsTest, DaylightSavingAndClockAdjust) {
  NewJob();
  SetOptions("DaylightSaving = 1, ClockAdjust = -12");
  // Version 2 has its options row already, unlike in the timer round trip, so the two extractions
  // change an existing row.
  CZQJobBuilder(m_fx.Db(), 7).AddVersion(2).Options(6, 0);
  OpenDb();
  for (bool swap : {true, false}) {
    g_bStructByteSwap = swap ? 1 : 0;
    CZQTMUDaylightSave dst(7, 1, 2, 0);
    CZQTMUClockAdjust clock(7, 1, 2, 0);
    dst.BuildData();
    clock.BuildData();
    Bytes one, adjust;
    Word(one, 1, swap);
    // A negative adjustment is stored as a 16-bit two's complement number: -12 is 0xFFF4.
    Word(adjust, -12, swap);
    EXPECT_EQ(Image(dst), one);
    EXPECT_EQ(Image(clock), adjust);
  }
  g_bStructByteSwap = 0;
  CZQTMUDaylightSave dst(7, 1, 2, 0);
  CZQTMUClockAdjust clock(7, 1, 2, 0);
  EXPECT_EQ(dst.GetCfgID(), 198);
  EXPECT_EQ(clock.GetCfgID(), 199);
  try {
    // Nothing has been built into this object yet, so it must refuse. The code here is 202, while
    // the timer table answers the same case with 213.
    dst.ExtractData();
    FAIL();
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 202);
  }
  dst.BuildData();
  clock.BuildData();
  EXPECT_EQ(Dump(dst), "CFGDFLT WORD gTMUDaylightSave = 1;\n");
  // The dump shows the word without a sign, so -12 appears as 65536 - 12 = 65524.
  EXPECT_EQ(Dump(clock), "CFGDFLT WORD gTMUClkAdjust = 65524;\n");
  dst.SetJob(7, 2);
  clock.SetJob(7, 2);
  dst.ExtractData();
  clock.ExtractData();
  CloseDb();
  CZQSqliteDb raw(m_fx.Path(), true);
  // The sign is back in the database: the stored word 65524 is read as -12 again.
  EXPECT_EQ(raw.Rows("SELECT DaylightSaving, ClockAdjust FROM Options WHERE JobID = 7 AND VersionNo = 2")[0],
            (std::vector<std::string>{"1", "-12"}));
}

TEST_F(TMUStructsTest, Timer640Dump) {
  OpenDb();
  g_bStructByteSwap = 0;
  CZQTMU640TimerInfo timers(1, 1, 2, kFw640, 6);
  timers.BuildData();
  const std::string dump = Dump(timers);
  // The dump prints raw unsigned numbers: 255 is the owner 0xFF of an unused timer and 65535 is
  // the value -1. Both sides are cut to 120 characters, which covers the head and the first lines.
  EXPECT_EQ(dump.substr(0, 120),
            std::string("CFGDFLT TMU_TIMER_INFO_ENTRY gTMUCfgTimerInfoDflt[ MAX_CONFIG_TIMERS ] =\n{\n"
                        "{ 255,   65535 },   // 0\n"
                        "{  24,   65535 },   // 1\n"
                        "{  24,     600 },   // 2\n")
                .substr(0, 120));
  // Timer 25 is the last entry, so its line is followed directly by the closing brace.
  EXPECT_NE(dump.find("{  24,   65535 },   // 25\n};"), std::string::npos);
}

}  // namespace
