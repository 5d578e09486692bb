// Group record sets: numbering, limits, renumbering on delete with every row
// that names a group, and the operations on group members.
#include <gtest/gtest.h>

#include "core/ZQError.h"
#include "database/recordsets/SetBypCkts.h"
#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetHazCkts.h"
#include "database/recordsets/SetHazardZones.h"
#include "database/recordsets/SetManCtrlCkts.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetMessages.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/SetProvingCtrl.h"
#include "database/recordsets/SetProvingIpts.h"
#include "tests/database/ZQCorrTestUtil.h"
#include "tests/support/ZQExpectAsserts.h"

namespace {

using GroupSetsTest = CZQCorrTest;

// All sets are opened while the version is still empty, so the second round also checks that a set
// counts the row it added itself.
TEST_F(GroupSetsTest, NewGroupsAreNumberedPerKind) {
  Open();
  CSetBypGrp bypass;
  bypass.OpenVersion(kJob, kVersion);
  CSetHazardZones hazards;
  hazards.OpenVersion(kJob, kVersion);
  CSetManCtrlGroups controls;
  controls.OpenVersion(kJob, kVersion);
  CSetOutputZones zones;
  zones.OpenVersion(kJob, kVersion);
  CSetMessages messages;
  messages.OpenVersion(kJob, kVersion);
  CSetProvingCtrl proving;
  proving.OpenVersion(kJob, kVersion);

  // With no rows the highest number is one below the first: bypass groups start at 1 and hazard
  // zones at 0.
  EXPECT_EQ(bypass.GetMaxGroupNo(), 0);
  EXPECT_EQ(hazards.GetMaxZoneNo(), -1);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(bypass.AddGroup("Bypass", -1), round + 1);
    // The tag is passed empty; the set fills in a default made from the zone number, as the query
    // below shows.
    EXPECT_EQ(hazards.AddZone("", 1, 0, 1, 30, 300, 10, false), round);
    EXPECT_EQ(controls.AddGroup(2, 0), round);
    EXPECT_EQ(zones.AddCircuit(1, 13, true, false), round);
    EXPECT_EQ(messages.AddMessage(8, 0, "Message"), round);
    EXPECT_EQ(proving.AddNewProvingGrp(0), round);
  }
  EXPECT_EQ(Rows("SELECT ZoneNo, Tag FROM HazardZones WHERE JobID = 70 ORDER BY ZoneNo"),
            "0,Hazard Zone 0;1,Hazard Zone 1");
  // The neighbour version must not receive any of the new groups.
  EXPECT_EQ(Count("SELECT count(*) FROM BypGrps WHERE JobID = 70 AND VersionNo = 2"), 0);
  EXPECT_EQ(Asserts(), 0);
}

TEST_F(GroupSetsTest, ProvingGroupsTakeTheFirstFreeNumberBelowTheLimit) {
  // Product type 0, system type 0: 25 proving groups at most.
  auto v = m_fx.AddJob(71, "Old panel", 0).AddVersion(1).Options(0, 1).Cpu(0, 0);
  // Number 2 is left out, so the first new group has to fill the gap and the next one takes 4,
  // after the existing 3.
  for (int grp : {0, 1, 3}) v.Row("ProvingCtrl", {{"ProvingGrp", grp}, {"OptCkt", 0}});
  Open();
  CSetProvingCtrl proving;
  proving.OpenVersion(71, 1);
  EXPECT_EQ(proving.AddNewProvingGrp(5), 2);
  EXPECT_EQ(proving.AddNewProvingGrp(6), 4);
  // Adds groups 5-24 directly. With 0-4 that makes 5 + 20 = 25 groups, exactly the limit.
  Db().Execute(
      "WITH RECURSIVE n(x) AS (SELECT 5 UNION ALL SELECT x + 1 FROM n WHERE x < 24) "
      "INSERT INTO ProvingCtrl (JobID, VersionNo, ProvingGrp, OptCkt) SELECT 71, 1, x, 0 FROM n");
  // A try block instead of EXPECT_THROW, because the code and the reported limit are checked as
  // well.
  try {
    proving.AddNewProvingGrp(7);
    ADD_FAILURE() << "a 26th proving group was added";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 333);
    EXPECT_EQ(e.GetLocation(), "25");
  }
  // The refused group must leave no row behind.
  EXPECT_EQ(Count("SELECT count(*) FROM ProvingCtrl WHERE JobID = 71"), 25);
  EXPECT_TRUE(CSetProvingCtrl::CheckMaxGroups(71, 1, 0, 0));  // groups 0-24
  // Group 25 is the 26th. It is inserted by SQL because AddNewProvingGrp refuses to go past the
  // limit.
  Db().Execute("INSERT INTO ProvingCtrl (JobID, VersionNo, ProvingGrp, OptCkt) VALUES (71, 1, 25, 0)");
  EXPECT_THROW(CSetProvingCtrl::CheckMaxGroups(71, 1, 0, 0), CZQError);
  EXPECT_TRUE(CSetProvingCtrl::CheckMaxGroups(71, 1, 0, 1));  // 75 for system type 1
  // The ZQ-6400 family has no proving-group limit.
  EXPECT_TRUE(CSetProvingCtrl::CheckMaxGroups(71, 1, 5, 6));
}

TEST_F(GroupSetsTest, OutputZoneLimit) {
  Open();
  // Fills zones 0-253, which is 254 zones and leaves room for a single one more.
  Db().Execute(
      "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < 253) "
      "INSERT INTO OutputZones (JobID, VersionNo, CktNo) SELECT 70, 1, x FROM n");
  CSetOutputZones zones;
  zones.OpenVersion(kJob, kVersion);
  EXPECT_EQ(zones.AddCircuit(1, 13, true, false, "Zone 254"), 254);
  // 255 zones, numbered 0-254, are still within the limit; the check fails from the next one on.
  EXPECT_TRUE(CSetOutputZones::CheckMaxCircuits(kJob, kVersion, 5, 6));
  try {
    zones.AddCircuit(1, 13, true, false);
    ADD_FAILURE() << "zone 255 was added";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), 313);
    EXPECT_EQ(e.GetLocation(), "255");
  }
  // Goes around AddCircuit to build a version over the limit, which the check must then refuse.
  Db().Execute("INSERT INTO OutputZones (JobID, VersionNo, CktNo) VALUES (70, 1, 255)");
  EXPECT_THROW(CSetOutputZones::CheckMaxCircuits(kJob, kVersion, 5, 6), CZQError);
  EXPECT_TRUE(CSetOutputZones::CheckMaxCircuits(kJob, kVersion, 1, 0));  // no zone limit on the ZQ-640
}

// Setting a reset flag turns type 2 into 3, and clearing one turns 3 back into 2. Type 1 keeps its
// type, and so does a call that names no reset flag.
TEST_F(GroupSetsTest, ControlTypeFollowsTheResetFlags) {
  struct Case {
    uint8_t type;
    // Bits stored when the group is added: 0x03 holds both reset flags, 0x1F all five flags.
    uint8_t initialFlags;
    // A mask: bits not named in it keep their stored value. In the second case clearing SysReset
    // leaves AuxReset at 1.
    uint8_t flags;
    // True sets the bits of the mask, false clears them; with a mask of 0 nothing changes.
    bool set;
    const char* after;  // CtrlType, SysReset, AuxReset, IptDelay, OptDelay, ManEnable
  };
  const Case cases[] = {
      {2, 0, CSetManCtrlGroups::FLAG_AUXRESET, true, "3,0,1,0,0,0"},
      {3, 0x03, CSetManCtrlGroups::FLAG_SYSRESET, false, "2,0,1,0,0,0"},
      {1, 0, CSetManCtrlGroups::FLAG_SYSRESET, true, "1,1,0,0,0,0"},
      {2, 0, CSetManCtrlGroups::FLAG_IPTDELAY | CSetManCtrlGroups::FLAG_MANENABLE, true, "2,0,0,1,0,1"},
      {2, 0x1F, 0, false, "2,1,1,1,1,1"},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    // Empties the table so that each case has a single group 0 and the query without a WHERE
    // clause returns one row.
    Db().Execute("DELETE FROM ManCtrlGroups");
    CSetManCtrlGroups groups;
    groups.OpenVersion(kJob, kVersion);
    groups.AddGroup(0, c.type, c.initialFlags);
    groups.SetFlags(0, c.flags, c.set);
    groups.SetFlags(7, c.flags, c.set);  // no such group: nothing
    // One row is expected, so a row made by the call for group 7 would show up here too.
    EXPECT_EQ(Rows("SELECT CtrlType, SysReset, AuxReset, IptDelay, OptDelay, ManEnable FROM ManCtrlGroups"), c.after);
  }
}

TEST_F(GroupSetsTest, ControlGroupMembersByState) {
  Open();
  CSetManCtrlIpts inputs;
  // The open group 4 is the one AddInput fills in; AddGroupIpt names its group itself.
  inputs.OpenGroup(kJob, kVersion, 4);
  inputs.AddInput(7, 1);
  inputs.AddInput(7, 2);
  inputs.AddGroupIpt(5, 7, 1);
  // Circuit 7 has states 1 and 2 in this group but not 3, so nothing is deleted and the result is
  // false.
  EXPECT_FALSE(inputs.DeleteCkt(4, 7, 3));
  // 255 stands for every state: both rows of group 4 go, while the same circuit in group 5 stays.
  EXPECT_TRUE(inputs.DeleteCkt(4, 7, 255));
  EXPECT_EQ(Rows("SELECT CtrlGrp, State, IptCkt FROM ManCtrlIpts"), "5,1,7");

  CSetManCtrlOpts outputs;
  outputs.OpenGroup(kJob, kVersion, 4);
  outputs.AddOutput(3, 1, true);
  outputs.AddOutput(3, 2, false);
  EXPECT_TRUE(outputs.DeleteCkt(4, 3, 2));
  // The row went with the call before, so a repeated delete reports false.
  EXPECT_FALSE(outputs.DeleteCkt(4, 3, 2));
  EXPECT_EQ(Rows("SELECT CtrlGrp, State, OptCkt, TurnOn FROM ManCtrlOpts"), "4,1,3,1");

  CSetProvingIpts proving;
  proving.OpenGroup(kJob, kVersion, 2, true);
  proving.AddProvingIpts(9);
  proving.AddProvingIpt(8, 1, false);
  EXPECT_EQ(Rows("SELECT ProvingGrp, IptCkt, MatchState FROM ProvingIpts ORDER BY IptCkt"), "1,8,0;2,9,1");
  // Checked before the part below, which raises an assertion on purpose.
  EXPECT_EQ(Asserts(), 0);

  // Without a current group: an assertion, and no row naming group -1.
  CSetProvingIpts noGroup;
  // Opens a version but selects no group, so AddProvingIpts has no group to write.
  noGroup.OpenVersion(kJob, kVersion);
  // Must exist before the call so that the expected assertion is counted here.
  CZQExpectAsserts traps;
  noGroup.AddProvingIpts(10);
  EXPECT_EQ(traps.Count(), 1);
  // Input 10 is used nowhere else in the test, so the count finds a stray row whatever group it
  // names.
  EXPECT_EQ(Count("SELECT count(*) FROM ProvingIpts WHERE IptCkt = 10"), 0);
}

TEST_F(GroupSetsTest, BypassAndHazardMembers) {
  Open();
  CSetBypIptCkts bypassIn;
  bypassIn.OpenVersion(kJob, kVersion);
  EXPECT_TRUE(bypassIn.AddCkt(1, 4));
  // A circuit already in the group is refused with false instead of being stored twice.
  EXPECT_FALSE(bypassIn.AddCkt(1, 4));
  CSetHazOptCkts hazardOut;
  hazardOut.OpenVersion(kJob, kVersion);
  // -1 means that the circuit is in no zone; 0 could not say so, since zones count from 0.
  EXPECT_EQ(hazardOut.CktIsCorred(6), -1);
  EXPECT_TRUE(hazardOut.AddCkt(2, 6, 1));
  EXPECT_TRUE(hazardOut.AddCkt(2, 6, 3));  // another role of the same circuit
  EXPECT_FALSE(hazardOut.AddCkt(2, 6, 3));
  EXPECT_EQ(hazardOut.CktIsCorred(6), 2);
  // Circuit 6 has two roles in zone 2, and one call removes one of the two rows, so one remains.
  hazardOut.DeleteCkt(2, 6);
  EXPECT_EQ(Count("SELECT count(*) FROM HazardOptCkts"), 1);
  bypassIn.DeleteCkt(1, 4);
  EXPECT_EQ(Count("SELECT count(*) FROM BypIptCkts"), 0);
  EXPECT_EQ(Asserts(), 0);
}

}  // namespace
