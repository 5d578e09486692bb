// Switch record sets: a new switch makes its input circuit or control group
// and the LED groups of its LEDs; deleting a switch removes what no other
// switch uses.
#include <gtest/gtest.h>

#include <string>

#include "database/recordsets/SetLedLookup.h"
#include "database/recordsets/SetManCtrlGroups.h"
#include "database/recordsets/SetSwComCtrl.h"
#include "database/recordsets/SetSwInputs.h"
#include "database/recordsets/SetSwManCtrl.h"
#include "tests/database/ZQCorrTestUtil.h"

namespace {

// CPU 1 (annunciator, type 16) with frame 0 of type 1 (two LEDs per switch)
// and frame 1 of type 2 (three LEDs per switch).
class SwitchSetsTest : public CZQCorrTest {
protected:
  static constexpr uint8_t kFrame2Leds = 1;  // frame type
  static constexpr uint8_t kFrame3Leds = 2;

  // The neighbour version gets the same CPU and frame 0. Many queries below filter on the job
  // alone, so a row written to version 2 by mistake would show up in the expected texts.
  void SetUp() override {
    V().Cpu(1, 16).Frame(1, 0, kFrame2Leds).Frame(1, 1, kFrame3Leds);
    Other().Cpu(1, 16).Frame(1, 0, kFrame2Leds);
    Open();
  }
  // LED, LED type and tag of every LED group shown on a frame, by LED.
  std::string Leds(int frame) {
    // Each row reads LED, type, tag, so an empty tag leaves a trailing comma, as in "6,83," for
    // LED 6 with type 83.
    return Rows(
        "SELECT l.LedNo, d.LedType, d.Tag FROM LedLookup l JOIN LedDefinitions d ON d.JobID = l.JobID AND "
        "d.VersionNo = l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = 70 AND l.VersionNo = 1 AND "
        "l.CPUNo = 1 AND l.FrameNo = " +
        std::to_string(frame) + " ORDER BY l.LedNo, d.LedGrp");
  }
  // The first dangling reference is read only when the check fails, because the streamed part of a
  // gtest assertion runs just then; with an empty list front() is not reached.
  void ExpectConsistent() {
    const auto dangling = Dangling();
    EXPECT_TRUE(dangling.empty()) << dangling.front();
    EXPECT_EQ(Asserts(), 0);
  }
};

// On a frame with two LEDs per switch, switch 3 starts at LED 3 * 2 = 6. Each case starts without
// circuits, so the new one gets number 0.
TEST_F(SwitchSetsTest, SwitchInputMakesItsCircuitAndLedGroups) {
  struct Case {
    uint8_t ledType;
    uint8_t ledType2;
    int processType;
    const char* leds;     // of switch 3 (LEDs 6 and 7)
    const char* members;  // [LedIpts] of the circuit: LED type of the group, ChkActive
  };
  // A second LED type of 0 makes no group for LED 7. Type 83 adds no [LedIpts] row, type 61 adds
  // one, and with the pair 65 and 66 only the second LED's group becomes a member.
  const Case cases[] = {
      {83, 0, 7, "6,83,", ""},
      {61, 0, 4, "6,61,", "61,1"},
      {65, 66, 1, "6,65,;7,66,", "66,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ledType);
    CSetSwInputs switches;
    switches.OpenCPU(kJob, kVersion, 1);
    switches.AddSwCkt(kFrame2Leds, 0, 3, c.ledType, c.ledType2);
    EXPECT_EQ(Rows("SELECT DevType, ProcessType, Silenceable FROM InputCircuits WHERE JobID = 70"),
              "1024," + std::to_string(c.processType) + ",1");
    EXPECT_EQ(Rows("SELECT FrameNo, SwitchNo, IptCkt FROM SwInputs WHERE JobID = 70"), "0,3,0");
    EXPECT_EQ(Leds(0), c.leds);
    EXPECT_EQ(Rows("SELECT d.LedType, i.ChkActive FROM LedIpts i JOIN LedDefinitions d ON d.JobID = i.JobID AND "
                   "d.VersionNo = i.VersionNo AND d.LedGrp = i.LedGrp WHERE i.JobID = 70 AND i.IptCkt = 0"),
              c.members);
    ExpectConsistent();
    switches.DeleteSwitch(0, 3);
    EXPECT_EQ(Count("SELECT count(*) FROM InputCircuits WHERE JobID = 70"), 0);
    // The next case reads LED 6 again and expects one group there. The WHERE belongs to the second
    // statement alone: lookup rows are dropped for all jobs, which the private copy allows.
    Db().Execute("DELETE FROM LedLookup; DELETE FROM LedDefinitions WHERE JobID = 70");
  }
}

// Circuit 0 has two switches, so deleting switch 0 keeps both circuits and deleting switch 2
// removes circuit 0. Circuit 1 then moves down to 0, and the row of switch 1 has to follow or it
// would name a circuit that is gone.
TEST_F(SwitchSetsTest, SharedInputCircuitGoesWithItsLastSwitch) {
  CSetSwInputs switches;
  switches.OpenCPU(kJob, kVersion, 1);
  switches.AddSwCkt(kFrame2Leds, 0, 0, 61, 0);  // circuit 0
  switches.AddSwCkt(kFrame2Leds, 0, 1, 61, 0);  // circuit 1
  switches.AddSwitch(0, 2, 0);                  // a second switch acting as circuit 0
  switches.DeleteSwitch(0, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM InputCircuits WHERE JobID = 70"), 2);
  switches.DeleteSwitch(0, 2);
  EXPECT_EQ(Rows("SELECT CktNo FROM InputCircuits WHERE JobID = 70"), "0");
  EXPECT_EQ(Rows("SELECT SwitchNo, IptCkt FROM SwInputs WHERE JobID = 70"), "1,0");  // renumbered with its circuit
  switches.DeleteSwitch(0, 9);                                                       // absent: nothing
  ExpectConsistent();
}

TEST_F(SwitchSetsTest, LastSwitchOfAControlGroupDeletesTheGroup) {
  CSetSwManCtrl switches;
  switches.OpenCPU(kJob, kVersion, 1);
  switches.AddAutoManPshSw(kFrame2Leds, 0, 0, 73, 0);  // group 0
  switches.AddAutoManPshSw(kFrame2Leds, 0, 1, 73, 0);  // group 1
  switches.AddSwitch(0, 2, 0);
  switches.DeleteSwitch(0, 0);
  EXPECT_EQ(Count("SELECT count(*) FROM ManCtrlGroups WHERE JobID = 70"), 2);
  switches.DeleteSwitch(0, 2);
  EXPECT_EQ(Rows("SELECT CtrlGrp FROM ManCtrlGroups WHERE JobID = 70"), "0");
  EXPECT_EQ(Rows("SELECT SwitchNo, CtrlGrp FROM SwManCtrl WHERE JobID = 70"), "1,0");
  // The LED links must take the group's new number as well. Two rows would mean that the deleted
  // group's link stayed beside the renumbered one, none that the survivor's link kept number 1.
  EXPECT_EQ(Count("SELECT count(*) FROM LedManCtrlStat WHERE JobID = 70 AND CtrlGrp = 0"), 1);
  ExpectConsistent();
}

TEST_F(SwitchSetsTest, ManualControlSwitchesMakeTheirGroups) {
  struct Case {
    const char* what;
    int kind;  // 0 push, 1 slide, 2 bypass
    uint8_t frameType;
    uint8_t ledType;
    uint8_t extra;      // flags of a push switch, second LED type of a bypass switch
    const char* group;  // CtrlType, SysReset, AuxReset, IptDelay, OptDelay, ManEnable
    const char* leds;
    long long links;  // [LedManCtrlStat] rows
  };
  // Flag 0x02 of a push switch sets AuxReset and goes with control type 3, while 0x10 sets
  // ManEnable with type 2. A slide switch's second LED depends on the first, 76 after 74 but 75
  // after 73. A bypass switch gets one link for each LED it shows: two for 74 with 64, one for 74
  // alone.
  const Case cases[] = {
      {"push with aux reset", 0, kFrame2Leds, 73, 0x02, "3,0,1,0,0,0", "0,73,;1,72,", 1},
      {"push without reset", 0, kFrame2Leds, 73, 0x10, "2,0,0,0,0,1", "0,73,;1,72,", 1},
      {"slide, bypass LED", 1, kFrame3Leds, 74, 0, "0,0,0,0,0,0", "0,74,;1,76,;2,77,", 0},
      {"slide", 1, kFrame3Leds, 73, 0, "0,0,0,0,0,0", "0,73,;1,75,;2,77,", 0},
      {"bypass with two LEDs", 2, kFrame2Leds, 74, 64, "1,0,0,1,1,0", "0,74,;1,64,", 2},
      {"bypass with one LED", 2, kFrame2Leds, 74, 0, "1,0,0,1,1,0", "0,74,", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int frame = c.frameType == kFrame2Leds ? 0 : 1;
    CSetSwManCtrl switches;
    switches.OpenCPU(kJob, kVersion, 1);
    if (c.kind == 0) switches.AddAutoManPshSw(c.frameType, static_cast<uint8_t>(frame), 0, c.ledType, c.extra);
    if (c.kind == 1) switches.AddAutoManSldSw(c.frameType, static_cast<uint8_t>(frame), 0, c.ledType);
    if (c.kind == 2) switches.AddBypSw(c.frameType, static_cast<uint8_t>(frame), 0, c.ledType, c.extra);
    EXPECT_EQ(Rows("SELECT CtrlType, SysReset, AuxReset, IptDelay, OptDelay, ManEnable FROM ManCtrlGroups "
                   "WHERE JobID = 70"),
              c.group);
    EXPECT_EQ(Leds(frame), c.leds);
    EXPECT_EQ(Count("SELECT count(*) FROM LedManCtrlStat WHERE JobID = 70 AND CtrlGrp = 0"), c.links);
    ExpectConsistent();
    // No switch is deleted in this test, so the tables are emptied by hand. A leftover group would
    // show as a second row in the next case's group text.
    Db().Execute(
        "DELETE FROM SwManCtrl; DELETE FROM ManCtrlGroups; DELETE FROM LedManCtrlStat; "
        "DELETE FROM LedLookup; DELETE FROM LedDefinitions WHERE JobID = 70");
  }
}

// Switch 13 of type 65 uses all LEDs of its position, two or three by frame type; the other cases
// show one LED only.
TEST_F(SwitchSetsTest, CommonControlSwitchesPlaceTheirLeds) {
  struct Case {
    const char* what;
    uint8_t frameType;
    uint8_t swType;
    uint8_t sw;
    const char* leds;
  };
  const Case cases[] = {
      {"acknowledge/silence/reset, two LEDs", kFrame2Leds, 65, 13, "0,80,;1,81,"},
      {"acknowledge/silence/reset, three LEDs", kFrame3Leds, 65, 13, "0,80,;1,81,;2,82,"},
      {"signal silence shows status 5", kFrame2Leds, 64, 2, "0,23,Signals Silenced"},
      {"system reset has no status", kFrame2Leds, 64, 1, "0,28,"},
      {"alarm queue", kFrame2Leds, 65, 8, "0,20,Alarm Queue"},
      // each queue's LED takes the queue's name, never its acknowledged status's
      {"monitor queue", kFrame2Leds, 65, 11, "0,27,Monitor Queue"},
      {"scroll", kFrame2Leds, 65, 12, "0,28,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int frame = c.frameType == kFrame2Leds ? 0 : 1;
    CSetSwComCtrl switches;
    switches.OpenCPU(kJob, kVersion, 1);
    switches.AddSwitchLed(c.frameType, static_cast<uint8_t>(frame), 0, c.swType, c.sw);
    EXPECT_EQ(Rows("SELECT FrameNo, SwitchNo, SwType, Switch FROM SwComCtrl WHERE JobID = 70"),
              std::to_string(frame) + ",0," + std::to_string(c.swType) + "," + std::to_string(c.sw));
    EXPECT_EQ(Leds(frame), c.leds);
    ExpectConsistent();
    // This set is opened separately and must find the stored row by switch type and switch
    // together, then lead back to position 0 on the frame.
    CSetSwComCtrlSYS joined;
    joined.OpenCPU(kJob, kVersion, 1);
    EXPECT_TRUE(joined.FindFirstInt("[SwComCtrl].SwType", c.swType, "[SwComCtrl].Switch", c.sw));
    EXPECT_EQ(joined.m_SwitchNo, 0);
    switches.DeleteSwitch(static_cast<uint8_t>(frame), 0);
    EXPECT_EQ(Count("SELECT count(*) FROM SwComCtrl WHERE JobID = 70"), 0);
    Db().Execute(
        "DELETE FROM LedLookup; DELETE FROM LedComCtlStat; DELETE FROM LedQueueStat; "
        "DELETE FROM LedDefinitions WHERE JobID = 70");
  }
}

TEST_F(SwitchSetsTest, TagsAndFlags) {
  const std::string tag = "Laboratory Wing East Stairs 3F";  // 30 characters
  CSetSwInputs inputs;
  inputs.OpenCPU(kJob, kVersion, 1);
  inputs.AddSwCkt(kFrame2Leds, 0, 0, 65, 66);
  inputs.SetTag(kFrame2Leds, 0, 0, tag);
  EXPECT_EQ(Rows("SELECT Tag FROM InputCircuits WHERE JobID = 70"), tag);
  // The circuit keeps all 30 characters, but LED tags on a two-LED frame are cut to 20, here to
  // "Laboratory Wing East". On the three-LED frame below the full text stays.
  EXPECT_EQ(Leds(0), "0,65," + tag.substr(0, 20) + ";1,66," + tag.substr(0, 20));
  // A new circuit starts as silenceable. The first call sets two flags in one mask, the second
  // clears another, and the result 0,1,1 shows that flags outside the mask keep their values.
  inputs.SetFlags(0, 0, CSetSwInputs::FLAG_2NDSTAGE | CSetSwInputs::FLAG_ENABLERQD, true);
  inputs.SetFlags(0, 0, CSetSwInputs::FLAG_SILENCEABLE, false);
  EXPECT_EQ(Rows("SELECT Silenceable, [2ndStage], EnableRqd FROM InputCircuits WHERE JobID = 70"), "0,1,1");

  CSetSwManCtrl controls;
  controls.OpenCPU(kJob, kVersion, 1);
  controls.AddAutoManSldSw(kFrame3Leds, 1, 0, 73);
  controls.SetTag(kFrame3Leds, 1, 0, tag);
  EXPECT_EQ(Leds(1), "0,73," + tag + ";1,75," + tag + ";2,77," + tag);
  // On an existing slide group flag 0x02 sets AuxReset and leaves the control type at 0.
  controls.SetFlags(1, 0, 0x02, true);
  EXPECT_EQ(Rows("SELECT CtrlType, AuxReset FROM ManCtrlGroups WHERE JobID = 70"), "0,1");
  ExpectConsistent();
}

// GetLedTag answers for the row on which the set stands, so each answer depends on the
// FindFirstInt before it. A switch without LEDs, such as switch 1 at first, does not spoil the tag
// of the others.
TEST_F(SwitchSetsTest, ControlGroupTakesTheTagOfTheLedGroupItsSwitchesShow) {
  CSetSwManCtrl switches;
  switches.OpenCPU(kJob, kVersion, 1);
  switches.AddAutoManPshSw(kFrame2Leds, 0, 0, 73, 0);  // group 0, LEDs 0 and 1
  switches.SetTag(kFrame2Leds, 0, 0, "Door Release");
  switches.AddSwitch(0, 1, 0);  // a second switch of group 0 without LEDs
  CSetManCtrlGroups groups;
  groups.OpenVersion(kJob, kVersion);
  groups.AddGroup(1, 2, 0);  // a group without switches
  // Starting from "x" shows that a failed lookup empties the text instead of leaving the caller's
  // old value.
  std::string tag = "x";
  ASSERT_TRUE(groups.FindFirstInt("CtrlGrp", 1));
  EXPECT_FALSE(groups.GetLedTag(tag));
  EXPECT_EQ(tag, "");
  ASSERT_TRUE(groups.FindFirstInt("CtrlGrp", 0));
  EXPECT_TRUE(groups.GetLedTag(tag));
  EXPECT_EQ(tag, "Door Release");
  // The second switch's LED shows another group: the tag is no longer certain.
  CSetLedLookup leds;
  leds.OpenCPU(kJob, kVersion, 1);
  // LED 2 is the first LED of switch 1, 1 * 2 = 2. The groups set still stands on group 0, so the
  // next call judges the same group with the new LED in place.
  leds.AddLedNewGroup(0, 2, 73, "Other");
  EXPECT_FALSE(groups.GetLedTag(tag));
  ExpectConsistent();
}

}  // namespace
