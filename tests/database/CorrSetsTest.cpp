// Correlation record sets: the output-zone rule, multi-point devices, the
// status flags and the query of uncorrelated inputs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/ZQError.h"
#include "database/recordsets/SetCorrJoins.h"
#include "database/recordsets/SetIOCorrs.h"
#include "database/recordsets/SetIptNoCorr.h"
#include "database/recordsets/SetIptOptZnCorrs.h"
#include "database/recordsets/SetOptZnCorrs.h"
#include "database/recordsets/SetStatusCorrs.h"
#include "database/recordsets/SetStatusFlags.h"
#include "tests/database/ZQCorrTestUtil.h"

namespace {

// The tests compare these texts with the prompts word for word, so a change of wording in the
// record sets has to be made here as well.
const std::string kInZone =
    "This correlation cannot be added because the output device has already been correlated to an output zone";
const std::string kStatusInZone =
    "The correlation cannot be added because the output device has been correlated to an output zone";
const std::string kToInput =
    "The correlation cannot be added, because this device has already been correlated to an input device";
// Expected when output 13 itself is free but output 14, whose primary address 50 is that of output
// 13, has the input.
const std::string kSubToInput =
    "The correlation cannot be added, because one of the sub devices has already been correlated to an input device";
const std::string kToStatus =
    "The correlation cannot be added, because this device has already been correlated to an system status";
const std::string kSubToStatus =
    "The correlation cannot be added, because one of the sub devices has already been correlated to an system status";

// Outputs of loop 0 of the version under test:
//   0 relay (2308) at 10, in zone 0
//   1 dual relay (2307) at 20 and 2 its second relay (2322, primary 20)
//   3 eight relays (2316) at 30 and 4-10 its further relays (2322, primary 30)
//   11 relay point (2318) at 40 and 12 a second relay (2322, primary 40)
//   13 relay (2308) at 50 and 14 a second relay (2322, primary 50)
// Inputs 0 and 1; output zones 0 and 1.
class CorrSetsTest : public CZQCorrTest {
protected:
  // The tests name outputs by circuit number, and the numbers follow the order of these calls: the
  // first gets 0, the eight relays 3 to 10, the last 14. A call added or moved here shifts the
  // numbers in the case tables.
  void SetUp() override {
    auto v = V();
    // Adds an output and then writes its primary address with a separate UPDATE. The default -1
    // marks a device that is not a further relay of another one; the sub device rules depend on
    // this column.
    auto output = [&](int addr, int devType, int primary = -1) {
      const int ckt = v.Output(0, addr, devType, 15);
      Sql().Exec("UPDATE OutputCircuits SET PrimDevAddr = ?1 WHERE JobID = ?2 AND VersionNo = ?3 AND CktNo = ?4",
                 {primary, kJob, kVersion, ckt});
      return ckt;
    };
    output(10, 2308);
    output(20, 2307);
    output(21, 2322, 20);
    output(30, 2316);
    // Runs over addresses 31 to 37, which together with the relay at 30 makes the eight points
    // that the multi-point test expects as circuits 3 to 10.
    for (int i = 1; i <= 7; ++i) output(30 + i, 2322, 30);
    output(40, 2318);
    output(41, 2322, 40);
    output(50, 2308);
    output(51, 2322, 50);
    v.Input(0, 60, 2306, 1);
    v.Input(0, 61, 2306, 1);
    v.OutputZone(1, 13);
    v.OutputZone(2, 13);
    v.Row("OptZnCorrs", {{"OptCkt", 0LL}, {"OptZnCkt", 0LL}});
    // The neighbour version has the relay at 50 in a zone.
    auto o = Other();
    // Numbering starts again in this version, so the relay at 50 is circuit 0 here but circuit 13
    // in the version under test.
    o.Output(0, 50, 2308, 15);
    o.OutputZone(1, 13);
    o.Row("OptZnCorrs", {{"OptCkt", 0LL}, {"OptZnCkt", 0LL}});
    Open();
  }
  // Counts just the rows of job 70, version 1, so the zone row that SetUp gives the other version
  // never enters the result.
  long long Pairs(const char* table) {
    return Count(std::string("SELECT count(*) FROM ") + table + " WHERE JobID = 70 AND VersionNo = 1");
  }
};

// An output belongs to output zones or to inputs and statuses, never both.
TEST_F(CorrSetsTest, OutputZoneRuleRefusesWithTheMessageOfItsTable) {
  struct Case {
    const char* what;
    const char* table;  // where the refused row would go
    int source;         // input or status
    int output;
    const std::string* message;
  };
  // The last two cases reach the zone through the primary device. That route gives the input
  // wording even for a status, so the fourth case expects kInZone where the second, with the
  // output itself in a zone, expects kStatusInZone.
  const Case cases[] = {
      {"input to an output in a zone", "IOCorrs", 0, 0, &kInZone},
      {"status to an output in a zone", "StatusCorrs", 2, 0, &kStatusInZone},
      {"input to a second relay whose primary is in a zone", "IOCorrs", 0, 14, &kInZone},
      {"status to a second relay whose primary is in a zone", "StatusCorrs", 2, 14, &kInZone},
  };
  CSetOptZnCorrs zones;
  zones.OpenVersion(kJob, kVersion);
  // Adds a row for circuit 13 alone; circuit 14 gets none of its own. The refusals for output 14
  // below therefore have to come from looking up its primary at address 50.
  ASSERT_TRUE(zones.AddCorrelation(13, 1));  // the primary at 50 joins zone 1
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZQTestPrompt().Clear();
    // Taken before each attempt, so the comparison after it shows that a refused add leaves the
    // table as it was.
    const long long before = Pairs(c.table);
    bool added;
    // The table name selects the record set. The source number is an input circuit for IOCorrs and
    // a system status for StatusCorrs, hence the different casts.
    if (std::string(c.table) == "IOCorrs") {
      CSetIOCorrs corrs;
      corrs.OpenVersion(kJob, kVersion);
      added = corrs.AddCorrelation(static_cast<int16_t>(c.source), static_cast<int16_t>(c.output));
    } else {
      CSetStatusCorrs corrs;
      corrs.OpenVersion(kJob, kVersion);
      added = corrs.AddCorrelation(static_cast<uint8_t>(c.source), static_cast<int16_t>(c.output));
    }
    EXPECT_FALSE(added);
    EXPECT_EQ(Pairs(c.table), before);
    // Comparing with a list of one text also checks that a refusal prompts exactly once.
    EXPECT_EQ(Shown(), std::vector<std::string>{*c.message});
  }
  // Outputs outside zones take both kinds.
  CSetIOCorrs io;
  io.OpenVersion(kJob, kVersion);
  // Output 1 is the dual relay at 20, which is in no zone. It takes an input and then a status as
  // well, so these two kinds do not exclude each other.
  EXPECT_TRUE(io.AddCorrelation(0, 1));
  CSetStatusCorrs status;
  status.OpenVersion(kJob, kVersion);
  EXPECT_TRUE(status.AddCorrelation(2, 1));
  // One row for circuit 1 and none for its second relay, circuit 2: unlike a zone, an input or
  // status correlation does not spread to the other points.
  EXPECT_EQ(Rows("SELECT IptCkt, OptCkt FROM IOCorrs WHERE JobID = 70 AND VersionNo = 1"), "0,1");
  EXPECT_EQ(Rows("SELECT Status, OptCkt FROM StatusCorrs WHERE JobID = 70 AND VersionNo = 1"), "2,1");
}

TEST_F(CorrSetsTest, OutputCorrelatedToInputsOrStatusesJoinsNoZone) {
  struct Case {
    const char* what;
    const char* existing;        // the correlation the output has
    int output;                  // the output that tries to join zone 1
    const std::string* message;  // nullptr: it may join
  };
  // Output 13 is refused for its own correlation or for that of its sub device 14, with a
  // different text for each. Output 11 is a relay point, and a correlation of its sub device 12
  // does not keep it out of a zone.
  const Case cases[] = {
      {"the output has an input", "INSERT INTO IOCorrs VALUES (70, 1, 0, 13)", 13, &kToInput},
      {"the output has a status", "INSERT INTO StatusCorrs VALUES (70, 1, 4, 13)", 13, &kToStatus},
      {"a sub device has an input", "INSERT INTO IOCorrs VALUES (70, 1, 1, 14)", 13, &kSubToInput},
      {"a sub device has a status", "INSERT INTO StatusCorrs VALUES (70, 1, 5, 14)", 13, &kSubToStatus},
      {"a relay point's sub device has an input", "INSERT INTO IOCorrs VALUES (70, 1, 1, 12)", 11, nullptr},
      {"a relay point's sub device has a status", "INSERT INTO StatusCorrs VALUES (70, 1, 5, 12)", 11, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts without input and status correlations and with zone 1 empty. The row of
    // output 0 in zone 0 is kept.
    Db().Execute(
        "DELETE FROM IOCorrs; DELETE FROM StatusCorrs; DELETE FROM OptZnCorrs WHERE JobID = 70 AND OptZnCkt = 1");
    // Written with plain SQL so that the rules of the record sets play no part in the setup. The
    // values are job, version, source and output: 70, 1, 1, 14 links input 1 to output 14.
    Db().Execute(c.existing);
    ZQTestPrompt().Clear();
    CSetOptZnCorrs zones;
    zones.OpenVersion(kJob, kVersion);
    // The query prompts by itself when it finds a correlation, and the add after it prompts again.
    // That is why a refused case expects its message twice.
    EXPECT_EQ(zones.IsOutputCorrelated(static_cast<int16_t>(c.output)), c.message != nullptr);
    EXPECT_EQ(zones.AddCorrelation(static_cast<int16_t>(c.output), 1), c.message == nullptr);
    EXPECT_EQ(Count("SELECT count(*) FROM OptZnCorrs WHERE JobID = 70 AND OptZnCkt = 1"), c.message ? 0 : 1);
    if (c.message)
      EXPECT_EQ(Shown(), (std::vector<std::string>{*c.message, *c.message}));
    else
      EXPECT_TRUE(Shown().empty());
  }
}

// The points of a multi-point output join and leave a zone together.
TEST_F(CorrSetsTest, MultiPointOutputsJoinAndLeaveZonesWithAllTheirPoints) {
  struct Case {
    int output;
    const char* rows;  // OptCkt of the zone's rows
  };
  // The dual relay brings its second point, giving 2 rows, and the eight relays bring their 7
  // further ones, giving 8. Output 13 joins alone although output 14 names it as primary, so the
  // device type decides, not the primary address by itself.
  const Case cases[] = {{13, "13"}, {1, "1;2"}, {3, "3;4;5;6;7;8;9;10"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    CSetOptZnCorrs zones;
    zones.OpenVersion(kJob, kVersion);
    ASSERT_TRUE(zones.AddCorrelation(static_cast<int16_t>(c.output), 1));
    EXPECT_EQ(Rows("SELECT OptCkt FROM OptZnCorrs WHERE JobID = 70 AND VersionNo = 1 AND OptZnCkt = 1 ORDER BY OptCkt"),
              c.rows);
    // A repeated add returns false without a prompt, which the check for an empty prompt list at
    // the end confirms.
    EXPECT_FALSE(zones.AddCorrelation(static_cast<int16_t>(c.output), 1));  // present already
    // Given only the first point, the delete has to remove the rows of all points; for output 3
    // that is circuits 3 to 10.
    zones.DeleteCorr(static_cast<int16_t>(c.output), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM OptZnCorrs WHERE JobID = 70 AND OptZnCkt = 1"), 0);
  }
  EXPECT_EQ(Count("SELECT count(*) FROM OptZnCorrs WHERE JobID = 70 AND VersionNo = 1 AND OptZnCkt = 0"),
            1);  // untouched
  EXPECT_TRUE(Shown().empty());
}

TEST_F(CorrSetsTest, ZoneRefusesAnOutputThatIsNoCircuitOfTheVersionSilently) {
  CSetOptZnCorrs zones;
  zones.OpenVersion(kJob, kVersion);
  // The circuits of this version end at 14, so 99 matches none. The result is false as for a
  // refusal, but without a message.
  EXPECT_FALSE(zones.AddCorrelation(99, 1));
  EXPECT_EQ(Count("SELECT count(*) FROM OptZnCorrs WHERE JobID = 70 AND OptZnCkt = 1"), 0);
  EXPECT_TRUE(Shown().empty());
  zones.DeleteCorr(99, 1);  // nothing to delete
}

// The rules read the version the set is open on, whatever job is open.
TEST_F(CorrSetsTest, RulesTestTheVersionOfTheSet) {
  CZQNoJobContext none;
  // With a context that has no job, a rule that asked the application for the open job instead of
  // using the set's own keys could not find the right circuits.
  theApp.SetJobContext(&none);
  CSetIOCorrs mine;
  mine.OpenVersion(kJob, kVersion);
  EXPECT_TRUE(mine.AddCorrelation(0, 13));  // relay at 50: in no zone in version 1
  CSetIOCorrs other;
  other.OpenVersion(kJob, kOther);
  EXPECT_FALSE(other.AddCorrelation(0, 0));  // the relay at 50 of version 2 is in a zone
  EXPECT_EQ(Shown(), std::vector<std::string>{kInZone});
  // The query has no version filter, so it also shows that the refused add left no row in the
  // other version.
  EXPECT_EQ(Rows("SELECT VersionNo, IptCkt, OptCkt FROM IOCorrs WHERE JobID = 70"), "1,0,13");
}

TEST_F(CorrSetsTest, DuplicatePairs) {
  CSetIOCorrs io;
  io.OpenVersion(kJob, kVersion);
  ASSERT_TRUE(io.AddCorrelation(0, 13));
  // IOCorrs reports a duplicate by throwing CZQError, not by returning false. ADD_FAILURE catches
  // the case where the second add returns normally.
  try {
    io.AddCorrelation(0, 13);
    ADD_FAILURE() << "a second identical correlation was added";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 2);
    EXPECT_EQ(e.GetExtra(), 3022);
    EXPECT_EQ(e.GetLocation(), "CSetIOCorrs");
  }
  io.DeleteCorr(0, 13);
  io.DeleteCorr(0, 13);  // absent: nothing
  EXPECT_EQ(Count("SELECT count(*) FROM IOCorrs"), 0);

  CSetIptOptZnCorrs inputs;
  inputs.OpenVersion(kJob, kVersion);
  EXPECT_TRUE(inputs.AddCorrelation(1, 0));
  // This set answers a duplicate with false and does not throw, unlike CSetIOCorrs above, so
  // callers have to handle the two differently.
  EXPECT_FALSE(inputs.AddCorrelation(1, 0));
  EXPECT_EQ(Count("SELECT count(*) FROM IptOptZnCorrs WHERE JobID = 70 AND VersionNo = 1"), 1);
  inputs.DeleteCorr(1, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM IptOptZnCorrs"), 0);
}

TEST_F(CorrSetsTest, StatusFlags) {
  // A status without a row counts as silenceable with the other two flags clear. SetFlag adds a
  // row only once a flag departs from that state.
  CSetStatusFlags flags;
  flags.OpenVersion(kJob, kVersion);
  // A status without a row is silenceable: what keeps it so adds no row.
  flags.SetFlag(45, CSetStatusFlags::FLAG_SILENCEABLE, true);
  flags.SetFlag(45, CSetStatusFlags::FLAG_2NDSTAGE, false);
  EXPECT_EQ(Count("SELECT count(*) FROM StatusFlags WHERE JobID = 70"), 0);
  flags.SetFlag(45, CSetStatusFlags::FLAG_SILENCEABLE, false);  // not silenceable: its row
  EXPECT_EQ(Rows("SELECT Status, [2ndStage], Silenceable, EnableRqd FROM StatusFlags WHERE JobID = 70"), "45,0,0,0");
  // Sets and clears one flag around the setting of another, to show that each call changes its own
  // column: EnableRqd stays 1 and Silenceable stays 0.
  flags.SetFlag(45, CSetStatusFlags::FLAG_2NDSTAGE, true);
  flags.SetFlag(45, CSetStatusFlags::FLAG_ENABLERQD, true);
  flags.SetFlag(45, CSetStatusFlags::FLAG_2NDSTAGE, false);
  EXPECT_EQ(Rows("SELECT Status, [2ndStage], Silenceable, EnableRqd FROM StatusFlags WHERE JobID = 70"), "45,0,0,1");
  // Another flag set on a status without a row keeps it silenceable.
  flags.SetFlag(44, CSetStatusFlags::FLAG_ENABLERQD, true);
  EXPECT_EQ(Rows("SELECT Status, [2ndStage], Silenceable, EnableRqd FROM StatusFlags WHERE JobID = 70 AND Status = 44"),
            "44,0,1,1");
  EXPECT_EQ(Asserts(), 0);
}

TEST_F(CorrSetsTest, UncorrelatedInputsAndJoins) {
  // Correlates input 0, at address 60, so that input 1 at address 61 is the one input left for the
  // query.
  Db().Execute("INSERT INTO IOCorrs VALUES (70, 1, 0, 13)");
  CSetIptNoCorr uncorrelated;
  ASSERT_TRUE(uncorrelated.OpenJob(kJob, kVersion));
  EXPECT_EQ(uncorrelated.m_CktNo, 1);
  EXPECT_EQ(uncorrelated.m_DevAddr, 61);
  // Reaching the end after one step proves that the query returned a single row.
  uncorrelated.MoveNext();
  EXPECT_TRUE(uncorrelated.IsEOF());

  CSetIOCorrsSwInputs switches;  // input 0 is no switch
  // OpenVersion returns false when no row matches. Input 0 has its correlation already but no
  // switch row, so the join is empty.
  EXPECT_FALSE(switches.OpenVersion(kJob, kVersion, std::string(), "[SwInputs].CPUNo = 0 AND [IOCorrs].OptCkt = 13"));
  // Puts input 0 on switch 4 of CPU 0, after which the same open with the same filter finds the
  // row.
  Db().Execute("INSERT INTO SwInputs VALUES (70, 1, 0, 0, 4, 0)");
  ASSERT_TRUE(switches.OpenVersion(kJob, kVersion, std::string(), "[SwInputs].CPUNo = 0 AND [IOCorrs].OptCkt = 13"));
  EXPECT_EQ(switches.m_SwitchNo, 4);
  EXPECT_EQ(switches.m_SwInputsIptCkt, 0);

  // Joins each correlation with its output circuit: the pair 0, 13 brings the address 50 and type
  // 2308 of that relay.
  CSetIOCorrsOpt joined;
  ASSERT_TRUE(joined.OpenVersion(kJob, kVersion));
  EXPECT_EQ(joined.m_IptCkt, 0);
  EXPECT_EQ(joined.m_CktNo, 13);
  EXPECT_EQ(joined.m_DevAddr, 50);
  EXPECT_EQ(joined.m_DevType, 2308);
  joined.MoveNext();
  EXPECT_TRUE(joined.IsEOF());
}

// Every changing operation traces one line with its keys.
TEST_F(CorrSetsTest, TraceLines) {
  CZQTempDir dir;
  ASSERT_TRUE(theApp.OpenTraceFile(dir.File("trace.log")));
  CSetOptZnCorrs zones;
  zones.OpenVersion(kJob, kVersion);
  // One call on the dual relay adds two rows but traces a single line, while the delete after it
  // traces a line for circuit 1 and another for circuit 2.
  zones.AddCorrelation(1, 1);
  zones.DeleteCorr(1, 1);
  CSetStatusCorrs statuses;
  statuses.OpenVersion(kJob, kVersion);
  statuses.AddCorrelation(2, 13);
  statuses.DeleteCorr(2, 13);
  CSetStatusFlags flags;
  flags.OpenVersion(kJob, kVersion);
  flags.SetFlag(2, CSetStatusFlags::FLAG_ENABLERQD, true);
  theApp.OpenTraceLog(false);
  std::ifstream in(dir.File("trace.log"));
  std::stringstream text;
  text << in.rdbuf();
  // The whole file is compared, so the order of the lines counts, and opening the sets must not
  // trace anything.
  EXPECT_EQ(text.str(),
            "CSetOptZnCorrs::AddCorrelation: OptCkt 1, OptZnCkt 1\n"
            "CSetOptZnCorrs::DeleteCorr: OptCkt 1, OptZnCkt 1\n"
            "CSetOptZnCorrs::DeleteCorr: OptCkt 2, OptZnCkt 1\n"
            "CSetStatusCorrs::AddCorrelation: Status 2, OptCkt 13\n"
            "CSetStatusCorrs::DeleteCorr: Status 2, OptCkt 13\n"
            "CSetStatusCorrs::DeleteCorr: Status 2, OptCkt 13\n"
            "CSetStatusFlags::SetFlag: Status 2, Flag 0x80, bSet 1\n");
}

}  // namespace
