// After every delete and renumber of this family of record sets, no row of
// the shipped database names a number that no longer exists, and the
// renumbered tables stay numbered without gaps. Runs on sample job 2 with
// every kind of row (hazard zone, messages, manual-control and proving
// groups: its copy as a product that shows them) in a copy of the generated
// database.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/ZQConfigApp.h"
#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetHazardZones.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetMessages.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/SetProvingCtrl.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/ZQDatabase.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQGroupsJob.h"
#include "tests/support/ZQJobFixture.h"

namespace {

// The queries below write this job as the literal 12 and its version as 1, so both constants have
// to agree with them; otherwise the steps would change one job and the checks would look at
// another.
constexpr int16_t kJob = ZQGroupsJobOf(2);
constexpr int16_t kVersion = 1;

class ReferenceWalkTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Read before the job is added and the database opened, so an assertion raised during setup
    // fails the test as well.
    m_nAssertsBefore = theApp.GetAssertCount();
    ZQAddGroupsJob(m_fx.Db(), 2);
    ZQOpenAppDatabase(m_fx, m_db);
  }
  void TearDown() override {
    // The application lets go of the database before it is closed, as m_db dies with the fixture
    // while theApp lives on.
    theApp.SetDatabase(nullptr);
    m_db.Close();
  }
  long long Count(const std::string& sql) { return m_db.GetValue(sql).AsInt(); }
  // Tables numbered 0, 1, 2 ... in their scope: the scopes of the job with a gap.
  std::string Gaps() {
    struct Numbered {
      const char* table;
      const char* column;
      const char* scope;
    };
    const Numbered numbered[] = {
        {"LedDefinitions", "LedGrp", "JobID"}, {"DisplayFrames", "FrameNo", "CPUNo"},
        {"ManCtrlGroups", "CtrlGrp", "JobID"}, {"ProvingCtrl", "ProvingGrp", "JobID"},
        {"OutputZones", "CktNo", "JobID"},     {"InputCircuits", "CktNo", "JobID"},
        {"OutputCircuits", "CktNo", "JobID"},
    };
    std::string gaps;
    for (const Numbered& n : numbered) {
      // Numbers 0 to n-1 give max + 1 = count, so g is 0; numbers 0, 1, 3 give 3 + 1 - 3 = 1, a
      // gap. The difference is taken for each value of the scope, so each CPU has its own frame
      // numbering. An emptied table forms no group and counts as gapless, which matters once a
      // step deletes the last row.
      const long long bad =
          Count(std::string("SELECT count(*) FROM (SELECT max(") + n.column + ") + 1 - count(*) AS g FROM " + n.table +
                " WHERE JobID = 12 AND VersionNo = 1 GROUP BY " + n.scope + ") WHERE g <> 0");
      if (bad) gaps += std::string(n.table) + " ";
    }
    return gaps;
  }
  // A digest of the other jobs' rows.
  long long OtherJobs() {
    // A row added to or removed from another job alters the count and the rowid total. total()
    // gives 0 for a table without such rows, where sum() would give NULL and spoil the addition.
    long long sum = 0;
    for (const char* table :
         {"LedDefinitions", "LedLookup", "LedIpts", "SwInputs", "SwManCtrl", "SwComCtrl", "ManCtrlGroups",
          "ProvingCtrl", "OutputZones", "OptZnCorrs", "InputCircuits", "Messages", "DisplayFrames", "BypGrps"})
      sum += Count(std::string("SELECT total(rowid) + count(*) FROM ") + table + " WHERE JobID <> 12");
    return sum;
  }

  int m_nAssertsBefore = 0;
  CZQJobFixture m_fx;
  CZQDatabase m_db;
};

TEST_F(ReferenceWalkTest, NoRowNamesADeletedOrMovedNumber) {
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  // The steps share one database and run in this order, so each number is the one valid after the
  // earlier deletes. Moving a step can make its number name another row or none.
  const Step steps[] = {
      {"the zone LED frame of the main panel (the switch frame moves down)",
       [] { CSetDisplayFrames::DeleteFrame(kJob, kVersion, 0, 0); }},
      {"an LED group in the middle", [] { CSetLedDefinitions::DeleteGroup(kJob, kVersion, 5); }},
      {"the LED group a bypass group shows",
       [] {
         CSetBypGrp bypass;
         bypass.OpenVersion(kJob, kVersion);
         // A failed ASSERT leaves only this lambda; the loop still runs its checks for the step
         // and goes on.
         ASSERT_TRUE(bypass.FindFirstInt("BypGrpNo", 1));
         CSetLedDefinitions::DeleteGroup(kJob, kVersion, bypass.m_LEDGrp);
       }},
      {"the LEDs and switch of an item of the annunciator",
       [] {
         CSetLedLookup leds;
         leds.OpenCPU(kJob, kVersion, 1);
         leds.DeleteItem(0, 0);
       }},
      {"a common-control switch",
       [] {
         CSetSwComCtrl switches;
         switches.OpenCPU(kJob, kVersion, 1);
         switches.DeleteSwitch(0, 13);
       }},
      {"the manual-control group", [] { CSetManCtrlGroups::DeleteGroup(kJob, kVersion, 0); }},
      {"the proving group",
       [] {
         CSetProvingCtrl proving;
         proving.OpenVersion(kJob, kVersion);
         proving.DeleteProvingGrp(0);
       }},
      {"the output zone", [] { CSetOutputZones::DeleteCircuit(kJob, kVersion, 0); }},
      {"the bypass group",
       [] {
         CSetBypGrp bypass;
         bypass.OpenVersion(kJob, kVersion);
         bypass.DeleteGroup(1);
       }},
      {"the hazard zone",
       [] {
         CSetHazardZones hazards;
         hazards.OpenVersion(kJob, kVersion);
         hazards.DeleteZone(0);
       }},
      {"a message", [] { CSetMessages::DeleteMsg(kJob, kVersion, 0); }},
      {"the panel's display",
       [] {
         CSetDisplayConfig displays;
         displays.OpenVersion(kJob, kVersion);
         displays.DeleteDisplay(8);
       }},
      {"the frames of the annunciator, highest first",
       [] {
         // Frame 1 goes first because a delete moves the higher frames down: with 0 deleted first,
         // the old frame 1 would be frame 0 and the second call would find no frame 1.
         CSetDisplayFrames::DeleteFrame(kJob, kVersion, 1, 1);
         CSetDisplayFrames::DeleteFrame(kJob, kVersion, 1, 0);
       }},
      {"the LED groups no LED shows any more", [] { CSetLedDefinitions::DeleteUnused(kJob, kVersion); }},
  };
  // Guards against an empty walk: with few or no LED rows the checks below could pass without
  // having tested much.
  ASSERT_GT(Count("SELECT count(*) FROM LedLookup WHERE JobID = 12"), 30);
  // The start has to be free of dangling references, so that one found later belongs to the step
  // that ran.
  ASSERT_TRUE(CZQReferenceMap::Get().FindDanglingReferences(m_db, ZQ_NO_JOB, ZQ_NO_VERSION).empty());
  const long long others = OtherJobs();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run();
    const auto dangling = CZQReferenceMap::Get().FindDanglingReferences(m_db, ZQ_NO_JOB, ZQ_NO_VERSION);
    // front() is not evaluated on an empty list, since the message is built only when the
    // expectation fails.
    EXPECT_TRUE(dangling.empty()) << dangling.front();
    EXPECT_EQ(Gaps(), "");
    EXPECT_EQ(OtherJobs(), others);
  }
  // Everything display-related of the annunciator is gone.
  EXPECT_EQ(Count("SELECT count(*) FROM LedLookup WHERE JobID = 12 AND CPUNo = 1"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM SwComCtrl WHERE JobID = 12 AND CPUNo = 1"), 0);
  EXPECT_EQ(theApp.GetAssertCount(), m_nAssertsBefore);
}

}  // namespace
