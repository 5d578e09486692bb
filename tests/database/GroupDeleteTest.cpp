// Deleting groups: later groups move down together with every row that names
// them, the rows of the deleted group go, and no row names a number that no
// longer exists. The neighbour version is never touched.
#include <gtest/gtest.h>

#include "database/recordsets/SetBypGrp.h"
#include "database/recordsets/SetHazardZones.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetMessages.h"
#include "database/recordsets/SetOutputZones.h"
#include "database/recordsets/SetProvingCtrl.h"
#include "tests/database/ZQCorrTestUtil.h"

namespace {

// Both versions: five of every group kind (numbers 0-4, bypass groups 1-5),
// each named by one row of every table that refers to that kind, on CPU 0
// with a 12-switch frame 0 and LED group n per group n.
class GroupDeleteTest : public CZQCorrTest {
protected:
  // Rows go in through the fixture before Open(), and the neighbour's digest is taken last, so it
  // describes the finished data just before a test starts deleting.
  void SetUp() override {
    for (int version : {kVersion, kOther}) {
      auto v = m_fx.Version(kJob, version);
      v.Frame(0, 0, 1);
      // All groups share this one input and output. The circuits therefore can't tell groups
      // apart, and other columns have to show which group a row once belonged to.
      const int in = v.Input(0, 1, 2306, 1);
      const int out = v.Output(0, 2, 2308, 15);
      for (int n = 0; n < 5; ++n) {
        v.LedGroup(20);
        // Group n is shown by LED 2n, so groups 0-4 use LEDs 0, 2, 4, 6 and 8.
        v.Led(0, 0, 2 * n, n);
        v.Row("ManCtrlGroups", {{"CtrlGrp", n}, {"CtrlType", 2}});
        v.Row("ManCtrlIpts", {{"CtrlGrp", n}, {"State", 1}, {"IptCkt", in}});
        v.Row("ManCtrlOpts", {{"CtrlGrp", n}, {"State", 1}, {"OptCkt", out}});
        v.Row("LedManCtrlStat", {{"LedGrp", n}, {"CtrlGrp", n}});
        // The switch number starts out equal to the group number and is not renumbered, so after a
        // delete it still tells the old group of the row.
        v.Row("SwManCtrl", {{"CPUNo", 0}, {"FrameNo", 0}, {"SwitchNo", n}, {"CtrlGrp", n}});
        // The tag keeps the original number as text, which lets a test recognise a group after it
        // has moved.
        v.Row("DisplayManCtrlGrps", {{"CtrlGrp", n}, {"CPUNo", 8}, {"Tag0", "Group " + std::to_string(n)}});
        v.Row("ProvingCtrl", {{"ProvingGrp", n}, {"OptCkt", out}});
        v.Row("ProvingIpts", {{"ProvingGrp", n}, {"IptCkt", in}});
        v.Row("DisplayProvingCtrl", {{"ProvingGrp", n}, {"CPUNo", 8}});
        v.Row("LedProvingStat", {{"LedGrp", n}, {"ProvingGrp", n}});
        v.OutputZone(n, 13);
        v.Row("OptZnCorrs", {{"OptCkt", out}, {"OptZnCkt", n}});
        v.Row("IptOptZnCorrs", {{"IptCkt", in}, {"OptZnCkt", n}});
        v.Row("StatusOptZnCorrs", {{"Status", 2}, {"OptZnCkt", n}});
        // Bypass groups count from 1 while LED groups count from 0, hence n + 1 beside n.
        v.Row("BypGrps", {{"BypGrpNo", n + 1}, {"LEDGrp", n}});
        v.Row("BypIptCkts", {{"BypGrpNo", n + 1}, {"CktNo", in}});
        v.Row("BypOptCkts", {{"BypGrpNo", n + 1}, {"CktNo", out}});
        v.Row("HazardZones", {{"ZoneNo", n}});
        v.Row("HazardIptCkts", {{"ZoneNo", n}, {"CktNo", in}, {"CorrType", 1}});
        v.Row("HazardOptCkts", {{"ZoneNo", n}, {"CktNo", out}, {"CorrType", 3}});
        // Types alternate: messages 0, 2 and 4 get type 0 (inputs), messages 1 and 3 get type 1
        // (outputs).
        v.Row("Messages", {{"MsgNo", n}, {"Message", "Message"}, {"MsgType", n % 2}, {"CPUNo", 8}});
      }
      // Messages 0 (inputs) and 1 (outputs) shown on two display CPUs.
      for (int cpu : {8, 0}) {
        // Each list gets one row per display CPU, so deleting a message has to remove two rows,
        // not just the first one found.
        v.Row("DisplayIptCkts", {{"CPUNo", cpu}, {"CktNo", in}, {"MsgNo", 0}});
        v.Row("DisplayOptCkts", {{"CPUNo", cpu}, {"CktNo", out}, {"MsgNo", 1}});
      }
    }
    Open();
    m_otherBefore = OtherVersion();
  }
  // Runs after every test of the fixture, so each delete is also checked for damage to the
  // neighbour, dangling references and assertions without repeating that in the tests.
  void TearDown() override {
    EXPECT_EQ(OtherVersion(), m_otherBefore);
    const auto dangling = Dangling();
    // The streamed message is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(dangling.empty()) << dangling.front();
    EXPECT_EQ(Asserts(), 0);
  }
  // A digest of the neighbour version's group rows.
  std::string OtherVersion() {
    // Each table adds its name and the sum of its row ids, which changes when a row is added or
    // removed. total() gives 0 for an empty table where sum() would give NULL.
    std::string digest;
    for (const char* table : {"ManCtrlGroups", "ManCtrlIpts", "SwManCtrl", "DisplayManCtrlGrps", "LedManCtrlStat",
                              "ProvingCtrl", "ProvingIpts", "LedProvingStat", "OutputZones", "OptZnCorrs", "BypGrps",
                              "BypIptCkts", "HazardZones", "HazardOptCkts", "Messages", "DisplayIptCkts"})
      digest += std::string(table) + ":" +
                std::to_string(
                    Count(std::string("SELECT total(rowid) FROM ") + table + " WHERE JobID = 70 AND VersionNo = 2")) +
                " ";
    return digest;
  }
  // The group numbers a column of the version under test holds, in order.
  std::string Numbers(const char* table, const char* column) {
    // Nothing is made distinct, so a row left behind or moved twice shows up as a repeated number,
    // and a missed move as a gap.
    return Rows(std::string("SELECT ") + column + " FROM " + table + " WHERE JobID = 70 AND VersionNo = 1 ORDER BY " +
                column);
  }

  std::string m_otherBefore;
};

TEST_F(GroupDeleteTest, ManualControlGroupGoesWithItsRowsAndLaterGroupsMoveDown) {
  // Deleting a middle group covers both cases: 0 and 1 stay, 3 becomes 2 and 4 becomes 3. The
  // static call needs no open record set.
  CSetManCtrlGroups::DeleteGroup(kJob, kVersion, 2);
  for (const char* table :
       {"ManCtrlGroups", "ManCtrlIpts", "ManCtrlOpts", "LedManCtrlStat", "SwManCtrl", "DisplayManCtrlGrps"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Numbers(table, "CtrlGrp"), "0;1;2;3");
  }
  // The rows of old groups 3 and 4 moved with them.
  EXPECT_EQ(Rows("SELECT Tag0 FROM DisplayManCtrlGrps WHERE JobID = 70 AND VersionNo = 1 ORDER BY CtrlGrp"),
            "Group 0;Group 1;Group 3;Group 4");
  // Switch 2 went with its group; switches 3 and 4 stay in place but now name groups 2 and 3.
  EXPECT_EQ(Rows("SELECT SwitchNo, CtrlGrp FROM SwManCtrl WHERE JobID = 70 AND VersionNo = 1 ORDER BY SwitchNo"),
            "0,0;1,1;3,2;4,3");
  EXPECT_EQ(Rows("SELECT LedGrp, CtrlGrp FROM LedManCtrlStat WHERE JobID = 70 AND VersionNo = 1 ORDER BY LedGrp"),
            "0,0;1,1;3,2;4,3");
}

TEST_F(GroupDeleteTest, ProvingGroupOfTheCurrentRow) {
  CSetProvingCtrl groups;
  groups.OpenVersion(kJob, kVersion, "ProvingGrp");
  // The delete works on the current row, so the test must stop here if group 1 is not found;
  // otherwise it would remove some other group.
  ASSERT_TRUE(groups.FindFirstInt("ProvingGrp", 1));
  // -1 is no group number; the group removed is the one the set stands on.
  groups.DeleteProvingGrp(-1);
  for (const char* table : {"ProvingCtrl", "ProvingIpts", "DisplayProvingCtrl", "LedProvingStat"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Numbers(table, "ProvingGrp"), "0;1;2;3");
  }
  // The missing LED group 1 proves that group 1 went, and not merely the highest number.
  EXPECT_EQ(Rows("SELECT LedGrp, ProvingGrp FROM LedProvingStat WHERE JobID = 70 AND VersionNo = 1 ORDER BY LedGrp"),
            "0,0;2,1;3,2;4,3");
}

TEST_F(GroupDeleteTest, OutputZoneTakesItsCorrelationsWithIt) {
  CSetOutputZones zones;
  // Sorting by CktNo makes zone 0 the current row, which the delete below relies on.
  zones.OpenVersion(kJob, kVersion, "CktNo");
  zones.DeleteThisCircuit();  // zone 0
  EXPECT_EQ(Numbers("OutputZones", "CktNo"), "0;1;2;3");
  // The addresses started as 0-4 like the zone numbers. They keep their values while the zones
  // move down, so zone 0 now has address 1.
  EXPECT_EQ(Rows("SELECT DevAddr FROM OutputZones WHERE JobID = 70 AND VersionNo = 1 ORDER BY CktNo"), "1;2;3;4");
  for (const char* table : {"OptZnCorrs", "IptOptZnCorrs", "StatusOptZnCorrs"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Numbers(table, "OptZnCkt"), "0;1;2;3");
  }
}

// Bypass groups and hazard zones keep their numbers; their members go.
TEST_F(GroupDeleteTest, BypassGroupAndHazardZoneTakeTheirMembers) {
  CSetBypGrp bypass;
  bypass.OpenVersion(kJob, kVersion);
  // Unlike the renumbered kinds, this leaves a gap: 4 and 5 keep their numbers.
  bypass.DeleteGroup(3);
  for (const char* table : {"BypGrps", "BypIptCkts", "BypOptCkts"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Numbers(table, "BypGrpNo"), "1;2;4;5");
  }
  CSetHazardZones hazards;
  hazards.OpenVersion(kJob, kVersion);
  hazards.DeleteZone(0);
  for (const char* table : {"HazardZones", "HazardIptCkts", "HazardOptCkts"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(Numbers(table, "ZoneNo"), "1;2;3;4");
  }
  EXPECT_EQ(hazards.GetMaxZoneNo(), 4);
  // The new number is one above the highest, 5 + 1 = 6; the freed number 3 is not used again.
  EXPECT_EQ(bypass.AddGroup("New", -1), 6);
}

TEST_F(GroupDeleteTest, MessageLeavesEveryDisplayList) {
  CSetMessages messages;
  messages.OpenVersion(kJob, kVersion, "MsgNo");
  // The order by MsgNo puts message 0 first, so it is the current row.
  messages.DeleteThisMsg();  // message 0, of inputs
  EXPECT_EQ(Count("SELECT count(*) FROM DisplayIptCkts WHERE JobID = 70 AND VersionNo = 1"), 0);
  // The two output rows name message 1 and must survive the delete of message 0.
  EXPECT_EQ(Count("SELECT count(*) FROM DisplayOptCkts WHERE JobID = 70 AND VersionNo = 1"), 2);
  // Messages are not renumbered, so 1 still means the same message after the first delete.
  CSetMessages::DeleteMsg(kJob, kVersion, 1);  // of outputs
  EXPECT_EQ(Count("SELECT count(*) FROM DisplayOptCkts WHERE JobID = 70 AND VersionNo = 1"), 0);
  EXPECT_EQ(Numbers("Messages", "MsgNo"), "2;3;4");
  // The set was opened before the static delete, yet numbering goes on from the highest message
  // left: 4 + 1 = 5.
  EXPECT_EQ(messages.AddMessage(8, 1, "Next"), 5);
}

}  // namespace
