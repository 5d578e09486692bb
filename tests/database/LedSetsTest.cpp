// LED group and LED lookup record sets: groups made from their LED types, the
// type check, deletes that renumber every row naming a group, status and
// queue LEDs, copies of correlations and the lookup joins.
#include <gtest/gtest.h>

#include <string>

#include "core/ZQError.h"
#include "database/recordsets/SetLedCkts.h"
#include "database/recordsets/SetLedDefinitions.h"
#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetLedLookupJoins.h"
#include "database/recordsets/SetLedStats.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "database/recordsets/ZQSetHelpers.h"
#include "tests/database/ZQCorrTestUtil.h"

namespace {

// CPU 1 (annunciator, type 16) with frame 0 of type 1 (LEDs 0-23, two per
// switch) in both versions.
class LedSetsTest : public CZQCorrTest {
protected:
  void SetUp() override {
    V().Cpu(1, 16).Frame(1, 0, 1);
    Other().Cpu(1, 16).Frame(1, 0, 1);
  }
  // LedGrp, LedType and Tag of the version's groups.
  std::string Groups() {
    return Rows("SELECT LedGrp, LedType, Tag FROM LedDefinitions WHERE JobID = 70 AND VersionNo = 1 ORDER BY LedGrp");
  }
  std::string Leds() {
    return Rows("SELECT LedNo, LedGrp FROM LedLookup WHERE JobID = 70 AND VersionNo = 1 ORDER BY LedNo, LedGrp");
  }
  void ExpectConsistent() {
    const auto dangling = Dangling();
    EXPECT_TRUE(dangling.empty()) << dangling.front();
    EXPECT_EQ(Asserts(), 0);
  }
};

TEST_F(LedSetsTest, GroupsTakeTheStatesOfTheirType) {
  Open();
  CSetLedDefinitions groups;
  groups.OpenVersion(kJob, kVersion);
  EXPECT_EQ(groups.AddGroup(20, "Alarm"), 0);
  EXPECT_EQ(groups.AddGroup(28), 1);
  EXPECT_EQ(Rows("SELECT AllActive, Alert, SomeActive, PreAlarm, Trouble, LedType FROM LedDefinitions "
                 "WHERE JobID = 70 AND LedGrp = 0"),
            "1,3,1,2,0,20");
  try {
    groups.AddGroup(99);
    ADD_FAILURE() << "a group of an unknown LED type was added";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 200);
    EXPECT_EQ(e.GetLocation(), "LedType");
    EXPECT_EQ(e.GetInfo(), "");
  }
  EXPECT_EQ(groups.AddGroup(22), 2);  // the refused row was not stored and the set goes on
  groups.ChangeGroup(1, 24, std::string("Power"));
  groups.ChangeGroup(0, 21);  // the tag stays
  groups.ChangeGroup(9, 21);  // no such group: nothing
  EXPECT_EQ(Groups(), "0,21,Alarm;1,24,Power;2,22,");
  EXPECT_THROW(groups.ChangeGroup(2, 99), CZQError);
  EXPECT_EQ(Groups(), "0,21,Alarm;1,24,Power;2,22,");
}

TEST_F(LedSetsTest, TypeCheck) {
  auto v = V();
  const int in = v.Input(0, 1, 2306, 1);
  const int proving = v.Input(0, 2, 2306, 1);
  v.Row("ProvingIpts", {{"ProvingGrp", 0}, {"IptCkt", proving}});
  v.LedGroup(20);  // 0: unchanged
  v.LedGroup(20);  // 1: its Alert state changed by hand
  v.LedGroup(74);  // 2: ChkActive inputs all proving inputs
  v.LedGroup(74);  // 3: one ChkActive input that is no proving input
  v.LedGroup(73);  // 4: inputs without ChkActive are checked for 73
  Sql().Exec("UPDATE LedDefinitions SET Alert = 0 WHERE JobID = 70 AND VersionNo = 1 AND LedGrp = 1");
  v.Row("LedIpts", {{"LedGrp", 2}, {"IptCkt", proving}, {"ChkActive", 1}});
  v.Row("LedIpts", {{"LedGrp", 2}, {"IptCkt", in}, {"ChkActive", 0}});
  v.Row("LedIpts", {{"LedGrp", 3}, {"IptCkt", in}, {"ChkActive", 1}});
  v.Row("LedIpts", {{"LedGrp", 4}, {"IptCkt", in}, {"ChkActive", 0}});
  Open();
  CSetLedDefinitions groups;
  groups.OpenVersion(kJob, kVersion);
  for (int16_t grp = 0; grp < 5; ++grp) groups.CheckLedType(grp);
  EXPECT_EQ(Rows("SELECT LedType FROM LedDefinitions WHERE JobID = 70 AND VersionNo = 1 ORDER BY LedGrp"),
            "20;0;74;0;0");
}

// Groups 0-4, group n lit by input n, output n, status n, control group n,
// proving group n and queue status n, and shown by LED 2n; bypass groups
// shown by groups 2 and 4; LED 20 shows groups 2 and 3.
class LedGroupDeleteTest : public LedSetsTest {
protected:
  void SetUp() override {
    LedSetsTest::SetUp();
    auto v = V();
    for (int n = 0; n < 5; ++n) {
      const int in = v.Input(0, 1 + n, 2306, 1);
      const int out = v.Output(0, 10 + n, 2308, 15);
      v.LedGroup(88, "Group " + std::to_string(n));
      v.Led(1, 0, 2 * n, n);
      v.Row("LedIpts", {{"LedGrp", n}, {"IptCkt", in}});
      v.Row("LedOpts", {{"LedGrp", n}, {"OptCkt", out}});
      v.Row("LedComCtlStat", {{"LedGrp", n}, {"Status", n}});
      v.Row("ManCtrlGroups", {{"CtrlGrp", n}});
      v.Row("LedManCtrlStat", {{"LedGrp", n}, {"CtrlGrp", n}});
      v.Row("ProvingCtrl", {{"ProvingGrp", n}, {"OptCkt", out}});
      v.Row("LedProvingStat", {{"LedGrp", n}, {"ProvingGrp", n}});
      v.Row("LedQueueStat", {{"LedGrp", n}, {"Status", 1 << n}, {"Type", 44}});
    }
    v.Led(1, 0, 20, 2).Led(1, 0, 20, 3);
    v.Row("BypGrps", {{"BypGrpNo", 1}, {"LEDGrp", 2}});
    v.Row("BypGrps", {{"BypGrpNo", 2}, {"LEDGrp", 4}});
    v.Row("BypGrps", {{"BypGrpNo", 3}, {"LEDGrp", -1}});
    Open();
  }
  std::string Column(const char* table, const char* column) {
    return Rows(std::string("SELECT ") + column + " FROM " + table + " WHERE JobID = 70 AND VersionNo = 1 ORDER BY " +
                column);
  }
};

TEST_F(LedGroupDeleteTest, DeletingAGroupRenumbersEveryRowNamingTheLaterGroups) {
  CSetLedDefinitions::DeleteGroup(kJob, kVersion, 2);
  // The next group (old 3) survives as group 2.
  EXPECT_EQ(Groups(), "0,88,Group 0;1,88,Group 1;2,88,Group 3;3,88,Group 4");
  for (const char* table :
       {"LedIpts", "LedOpts", "LedComCtlStat", "LedManCtrlStat", "LedProvingStat", "LedQueueStat"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Column(table, "LedGrp"), "0;1;2;3");
  }
  EXPECT_EQ(Rows("SELECT LedGrp, IptCkt FROM LedIpts WHERE JobID = 70 ORDER BY LedGrp"), "0,0;1,1;2,3;3,4");
  EXPECT_EQ(Leds(), "0,0;2,1;6,2;8,3;20,2");
  EXPECT_EQ(Rows("SELECT BypGrpNo, LEDGrp FROM BypGrps WHERE JobID = 70 ORDER BY BypGrpNo"), "1,-1;2,3;3,-1");
  ExpectConsistent();
}

TEST_F(LedGroupDeleteTest, DeletingTheLastLedOfAGroupDeletesTheGroup) {
  CSetLedLookup leds;
  leds.OpenFrame(kJob, kVersion, 1, 0);
  ASSERT_TRUE(leds.FindFirstInt("LedNo", 20, "LedGrp", 3));
  leds.DeleteLed();  // group 3 is still shown by LED 6
  ASSERT_TRUE(leds.FindFirstInt("LedNo", 4));
  leds.DeleteLed();  // group 2 is still shown by LED 20
  ASSERT_TRUE(leds.FindFirstInt("LedNo", 20));
  leds.DeleteLed();  // group 2 is gone, 3 and 4 move down
  EXPECT_EQ(Groups(), "0,88,Group 0;1,88,Group 1;2,88,Group 3;3,88,Group 4");
  EXPECT_EQ(Leds(), "0,0;2,1;6,2;8,3");
  ExpectConsistent();
}

TEST_F(LedGroupDeleteTest, UnusedGroupsGoHighestFirst) {
  Db().Execute("DELETE FROM LedLookup WHERE JobID = 70 AND VersionNo = 1 AND LedGrp IN (1, 3, 4)");
  CSetLedDefinitions groups;
  groups.OpenVersion(kJob, kVersion);
  groups.DeleteUnusedGroups();
  EXPECT_EQ(Groups(), "0,88,Group 0;1,88,Group 2");
  EXPECT_EQ(Leds(), "0,0;4,1;20,1");
  EXPECT_EQ(Rows("SELECT BypGrpNo, LEDGrp FROM BypGrps WHERE JobID = 70 ORDER BY BypGrpNo"), "1,1;2,-1;3,-1");
  ExpectConsistent();
}

// The version the set is open on is cleaned, even when it has no groups and
// the set's last row was one of another version.
TEST_F(LedSetsTest, UnusedGroupsOfTheSetsOwnVersion) {
  Other().LedGroup(20);  // shown by no LED
  Open();
  CSetLedDefinitions groups;
  ASSERT_TRUE(groups.OpenVersion(kJob, kOther));
  EXPECT_FALSE(groups.OpenVersion(kJob, kVersion));
  groups.DeleteUnusedGroups();
  EXPECT_EQ(Count("SELECT count(*) FROM LedDefinitions WHERE JobID = 70 AND VersionNo = 2"), 1);
  groups.OpenVersion(kJob, kOther);
  groups.DeleteUnusedGroups();
  EXPECT_EQ(Count("SELECT count(*) FROM LedDefinitions WHERE JobID = 70 AND VersionNo = 2"), 0);
}

TEST_F(LedGroupDeleteTest, LookupJoinsMatchTheGroupsOfTheirOwnVersion) {
  // The neighbour version has control group 0 and proving group 0 too.
  Db().Execute(
      "INSERT INTO ManCtrlGroups (JobID, VersionNo, CtrlGrp) VALUES (70, 2, 0);"
      "INSERT INTO ProvingCtrl (JobID, VersionNo, ProvingGrp, OptCkt) VALUES (70, 2, 0, 0)");
  CSetLedManCtrlStatLookup controls;
  controls.OpenVersion(kJob, kVersion, "LedNo", "LedManCtrlStat.CtrlGrp = 0");
  EXPECT_EQ(ZQCountRows(controls), 1);
  EXPECT_EQ(controls.m_ManCtrlGroupsVersionNo, 1);
  CSetLedProvingStatLookup proving;
  proving.OpenVersion(kJob, kVersion, "LedNo", "LedProvingStat.ProvingGrp = 0");
  EXPECT_EQ(ZQCountRows(proving), 1);
  EXPECT_EQ(proving.m_ProvingCtrlVersionNo, 1);

  CSetLedIptsLookup inputs;
  EXPECT_TRUE(inputs.OpenVersion(kJob, kVersion, "LedNo", "IptCkt = 2"));
  EXPECT_EQ(inputs.m_LedNo, 4);
  CSetLedQueueStatLookup queues;
  EXPECT_TRUE(queues.OpenVersion(kJob, kVersion, "LedNo", "LedQueueStat.Status = 8"));
  EXPECT_EQ(queues.m_SYSQueueStatTag, "Supervisory Queue");

  CSetLedLookupDefs defs;
  ASSERT_TRUE(defs.OpenVersion(kJob, kVersion));
  EXPECT_TRUE(defs.FindGroupLeds(2));   // LEDs 4 and 20
  EXPECT_FALSE(defs.FindGroupLeds(1));  // LED 2 only
  EXPECT_TRUE(defs.IsTypeConsistent());
}

TEST_F(LedSetsTest, StatusLedsShareOneGroupPerStatus) {
  Open();
  CSetLedLookup leds;
  leds.OpenCPU(kJob, kVersion, 1);
  leds.AddComCtrlStat(0, 0, 5);
  leds.AddComCtrlStat(0, 2, 5);
  // Status 12 also shows on the LED of status 11.
  leds.AddComCtrlStat(0, 4, 12);
  EXPECT_EQ(Groups(), "0,23,Signals Silenced;1,22,Charger Trouble;2,22,Battery Trouble");
  EXPECT_EQ(Leds(), "0,0;2,0;4,1;4,2");
  EXPECT_EQ(Rows("SELECT LedGrp, Status FROM LedComCtlStat WHERE JobID = 70 ORDER BY LedGrp"), "0,5;1,12;2,11");
  leds.AddComCtrlStat(0, 6, 11);
  EXPECT_EQ(Leds(), "0,0;2,0;4,1;4,2;6,2");
  try {
    leds.AddComCtrlStat(0, 8, 99);
    ADD_FAILURE() << "an unknown status was placed";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 310);
    EXPECT_EQ(e.GetLocation(), "[SYSStatusTypes].Status");
    EXPECT_EQ(e.GetInfo(), "99");
  }
  ExpectConsistent();
}

TEST_F(LedSetsTest, ChainOfLinkedStatusesEndsAtAStatusAlreadyPlaced) {
  Sql().Exec("UPDATE SYSStatusTypes SET LinkedStatus = 12 WHERE Status = 11");  // 12 -> 11 -> 12
  Open();
  CSetLedLookup leds;
  leds.OpenCPU(kJob, kVersion, 1);
  leds.AddComCtrlStat(0, 0, 12);
  EXPECT_EQ(Leds(), "0,0;0,1");
  EXPECT_EQ(Rows("SELECT LedGrp, Status FROM LedComCtlStat WHERE JobID = 70 ORDER BY LedGrp"), "0,12;1,11");
}

TEST_F(LedSetsTest, QueueStatusesComeInPairs) {
  Open();
  CSetLedLookup leds;
  leds.OpenCPU(kJob, kVersion, 1);
  leds.AddQueueStat(0, 0, 44, 4);
  EXPECT_EQ(Groups(), "0,21,Supervisory Queue Acknowledged");
  EXPECT_EQ(Rows("SELECT Type, Status FROM LedQueueStat WHERE JobID = 70 ORDER BY Status"), "44,4;44,8");
  EXPECT_EQ(Rows("SELECT Status FROM LedComCtlStat WHERE JobID = 70"), "3");
  leds.AddQueueStat(0, 2, 44, 8);  // the other status of the pair: the same group
  leds.AddQueueStat(0, 4, 44, 128);
  EXPECT_EQ(Leds(), "0,0;2,0;4,1");
  EXPECT_EQ(Rows("SELECT Status FROM LedComCtlStat WHERE JobID = 70"), "3");
  EXPECT_THROW(leds.AddQueueStat(0, 6, 44, 3), CZQError);
  EXPECT_EQ(Count("SELECT count(*) FROM LedDefinitions WHERE JobID = 70"), 2);
  ExpectConsistent();
}

TEST_F(LedSetsTest, DefaultLedGroupIsShared) {
  Open();
  CSetLedLookup leds;
  leds.OpenCPU(kJob, kVersion, 1);
  leds.AddDefaultLed(0, 0);
  leds.AddDefaultLed(0, 2);
  leds.AddDefaultLed(0, 2);  // present already
  leds.AddLedNewGroup(0, 4, 20, "Fire");
  leds.SetLedTag(0, 0, "Default");
  leds.SetLedTag(0, 9, "nothing");  // no such LED
  EXPECT_EQ(Groups(), "0,28,Default;1,20,Fire");
  EXPECT_EQ(Leds(), "0,0;2,0;4,1");
}

TEST_F(LedSetsTest, CopiesOfLedAndSwitchCorrelations) {
  auto v = V();
  const int in = v.Input(0, 1, 2306, 1);
  const int out = v.Output(0, 2, 2308, 15);
  Open();
  // Switch 0 (LEDs 0, 1) and switch 1 (LEDs 2, 3): switch inputs; switch 2
  // and switch 3: push switches.
  CSetSwInputs inputs;
  inputs.OpenCPU(kJob, kVersion, 1);
  inputs.AddSwCkt(1, 0, 0, 61, 0);
  inputs.AddSwCkt(1, 0, 1, 61, 0);
  CSetSwManCtrl controls;
  controls.OpenCPU(kJob, kVersion, 1);
  controls.AddAutoManPshSw(1, 0, 2, 73, 0);
  controls.AddAutoManPshSw(1, 0, 3, 73, 0);
  Db().Execute(
      "INSERT INTO IOCorrs VALUES (70, 1, 1, 0);"  // switch input 0 (circuit 1 after the fixture's)
      "INSERT INTO ManCtrlOpts VALUES (70, 1, 0, 1, 0, 1);"
      "INSERT INTO ManCtrlIpts VALUES (70, 1, 0, 2, 0);"
      "INSERT INTO LedOpts VALUES (70, 1, 0, 0, 1)");
  (void)in;
  (void)out;

  CSetLedLookup leds;
  leds.OpenFrame(kJob, kVersion, 1, 0);
  ASSERT_TRUE(leds.FindFirstInt("LedNo", 0));
  leds.CopyLedCorrs(1, 0, 2);  // LED 0's group members to LED 2's group
  EXPECT_EQ(Rows("SELECT LedGrp, OptCkt FROM LedOpts WHERE JobID = 70 ORDER BY LedGrp"), "0,0;1,0");
  EXPECT_EQ(Count("SELECT count(*) FROM LedIpts WHERE JobID = 70 AND LedGrp = 1 AND IptCkt = 1"), 1);
  leds.CopyLedSwCorrs(1, 0, 1);  // the switch of LED 0 (switch 0) to switch 1
  EXPECT_EQ(Rows("SELECT IptCkt, OptCkt FROM IOCorrs WHERE JobID = 70 ORDER BY IptCkt"), "1,0;2,0");
  leds.CopySwCorrs(2, 1, 0, 3);  // push switch 2 (group 0) to push switch 3 (group 1)
  EXPECT_EQ(Rows("SELECT CtrlGrp, State, OptCkt, TurnOn FROM ManCtrlOpts WHERE JobID = 70 ORDER BY CtrlGrp"),
            "0,1,0,1;1,1,0,1");
  EXPECT_EQ(Rows("SELECT CtrlGrp, State, IptCkt FROM ManCtrlIpts WHERE JobID = 70 ORDER BY CtrlGrp"), "0,2,0;1,2,0");

  // Copied again (a second paste): the targets hold every member already.
  const char* const members =
      "SELECT 'LedOpts', LedGrp, OptCkt FROM LedOpts WHERE JobID = 70 UNION ALL "
      "SELECT 'LedIpts', LedGrp, IptCkt FROM LedIpts WHERE JobID = 70 UNION ALL "
      "SELECT 'IOCorrs', IptCkt, OptCkt FROM IOCorrs WHERE JobID = 70 UNION ALL "
      "SELECT 'ManCtrlOpts', CtrlGrp, OptCkt FROM ManCtrlOpts WHERE JobID = 70 UNION ALL "
      "SELECT 'ManCtrlIpts', CtrlGrp, IptCkt FROM ManCtrlIpts WHERE JobID = 70 ORDER BY 1, 2, 3";
  const std::string before = Rows(members);
  ASSERT_TRUE(leds.FindFirstInt("LedNo", 0));
  leds.CopyLedCorrs(1, 0, 2);
  leds.CopyLedSwCorrs(1, 0, 1);
  leds.CopySwCorrs(2, 1, 0, 3);
  EXPECT_EQ(Rows(members), before);
  // Two LEDs of one group: nothing to copy.
  leds.AddDefaultLed(0, 10);
  leds.AddDefaultLed(0, 12);
  Db().Execute("INSERT INTO LedOpts SELECT JobID, VersionNo, LedGrp, 0, 1 FROM LedDefinitions WHERE JobID = 70 AND "
               "LedType = 28");
  ASSERT_TRUE(leds.FindFirstInt("LedNo", 10));
  leds.CopyLedCorrs(1, 0, 12);
  EXPECT_EQ(Count("SELECT count(*) FROM LedOpts l JOIN LedDefinitions d ON d.JobID = l.JobID AND d.VersionNo = "
                  "l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = 70 AND d.LedType = 28"),
            1);
  EXPECT_TRUE(Shown().empty());
  ExpectConsistent();
}

TEST_F(LedSetsTest, DeletingAnItemTakesItsLedsAndSwitch) {
  Open();
  CSetSwInputs inputs;
  inputs.OpenCPU(kJob, kVersion, 1);
  inputs.AddSwCkt(1, 0, 3, 65, 66);  // LEDs 6 and 7
  CSetLedLookup leds;
  leds.OpenCPU(kJob, kVersion, 1);
  leds.AddDefaultLed(0, 8);
  leds.DeleteItem(0, 6);
  EXPECT_EQ(Leds(), "8,0");
  EXPECT_EQ(Groups(), "0,28,");
  EXPECT_EQ(Count("SELECT count(*) FROM SwInputs WHERE JobID = 70"), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM InputCircuits WHERE JobID = 70"), 0);
  ExpectConsistent();
}

}  // namespace
