// Display record sets: deleting and moving frames with their switches and
// LEDs, shared messages, default frames, the base frame and the walk of a
// display's adders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/recordsets/SetDisplayCktLists.h"
#include "database/recordsets/SetDisplayConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetDisplayGroupTags.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetVisitor.h"
#include "database/recordsets/ZQJobInfo.h"
#include "tests/database/ZQCorrTestUtil.h"

namespace {

using DisplaySetsTest = CZQCorrTest;

// Frames 0, 1 and 2 of CPU 0 (12-switch frames, type 1) and frame 0 of CPU 1
// (annunciator, type 19), in both versions. Frame n of CPU 0 has a switch
// input (switch 0, LEDs 0-1, input circuit of its own), a manual-control
// switch (switch 1, LEDs 2-3, control group of its own), a common-control
// switch (switch 2, LED 4 on the shared LED group 0 of type 28) and a zone
// LED (LED 6, LED group of its own).
class FrameDeleteTest : public CZQCorrTest {
protected:
  void SetUp() override {
    for (int version : {kVersion, kOther}) {
      auto v = m_fx.Version(kJob, version);
      v.Cpu(1, 19);
      v.LedGroup(28);
      v.Frame(1, 0, 12).Led(1, 0, 8, 0);
      for (int f = 0; f < 3; ++f) {
        v.Frame(0, f, 1);
        const int in = v.Input(0, 10 + f, 1024, 1);
        v.Row("SwInputs", {{"CPUNo", 0}, {"FrameNo", f}, {"SwitchNo", 0}, {"IptCkt", in}});
        const int inLed = v.LedGroup(60);
        v.Led(0, f, 0, inLed);
        v.Row("LedIpts", {{"LedGrp", inLed}, {"IptCkt", in}, {"ChkActive", 1}});
        v.Row("ManCtrlGroups", {{"CtrlGrp", f}, {"CtrlType", 2}});
        v.Row("SwManCtrl", {{"CPUNo", 0}, {"FrameNo", f}, {"SwitchNo", 1}, {"CtrlGrp", f}});
        v.Led(0, f, 2, v.LedGroup(73));
        v.Row("SwComCtrl", {{"CPUNo", 0}, {"FrameNo", f}, {"SwitchNo", 2}, {"SwType", 64}, {"Switch", 3}});
        v.Led(0, f, 4, 0);
        v.Led(0, f, 6, v.LedGroup(88, "Zone " + std::to_string(f)));
      }
    }
    Open();
  }
  std::string Of(const char* what, int version = kVersion) {
    return Rows(std::string("SELECT ") + what + " WHERE JobID = 70 AND VersionNo = " + std::to_string(version));
  }
};

TEST_F(FrameDeleteTest, DeletingAFrameTakesItsItemsAndMovesTheLaterFramesDown) {
  const std::string otherBefore = Of("count(*), total(FrameNo) FROM LedLookup", kOther);
  CSetDisplayFrames::DeleteFrame(kJob, kVersion, 0, 1);

  EXPECT_EQ(Rows("SELECT CPUNo, FrameNo, FrameType FROM DisplayFrames WHERE JobID = 70 AND VersionNo = 1 ORDER BY "
                 "CPUNo, FrameNo"),
            "0,0,1;0,1,1;1,0,12");
  // The old frame 2's items are frame 1's now; frame 1's are gone with the
  // input circuit and control group only they used.
  EXPECT_EQ(Rows("SELECT FrameNo, IptCkt FROM SwInputs WHERE JobID = 70 AND VersionNo = 1 ORDER BY FrameNo"),
            "0,0;1,1");
  EXPECT_EQ(Rows("SELECT CktNo, DevAddr FROM InputCircuits WHERE JobID = 70 AND VersionNo = 1 ORDER BY CktNo"),
            "0,10;1,12");
  EXPECT_EQ(Rows("SELECT FrameNo, CtrlGrp FROM SwManCtrl WHERE JobID = 70 AND VersionNo = 1 ORDER BY FrameNo"),
            "0,0;1,1");
  EXPECT_EQ(Count("SELECT count(*) FROM ManCtrlGroups WHERE JobID = 70 AND VersionNo = 1"), 2);
  EXPECT_EQ(Rows("SELECT FrameNo FROM SwComCtrl WHERE JobID = 70 AND VersionNo = 1 AND CPUNo = 0 ORDER BY FrameNo"),
            "0;1");
  // The zone LED of the old frame 2 shows its group on frame 1; the groups
  // only the deleted frame showed are gone, the shared default group stays.
  EXPECT_EQ(Rows("SELECT l.FrameNo, d.Tag FROM LedLookup l JOIN LedDefinitions d ON d.JobID = l.JobID AND "
                 "d.VersionNo = l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = 70 AND l.VersionNo = 1 AND l.CPUNo "
                 "= 0 AND "
                 "l.LedNo = 6 ORDER BY l.FrameNo"),
            "0,Zone 0;1,Zone 2");
  EXPECT_EQ(Count("SELECT count(*) FROM LedDefinitions WHERE JobID = 70 AND VersionNo = 1"), 7);
  EXPECT_EQ(Count("SELECT count(*) FROM LedLookup WHERE JobID = 70 AND VersionNo = 1 AND LedGrp = 0"), 3);
  EXPECT_EQ(Of("count(*), total(FrameNo) FROM LedLookup", kOther), otherBefore);
  const auto dangling = Dangling();
  EXPECT_TRUE(dangling.empty()) << dangling.front();
  EXPECT_EQ(Asserts(), 0);
}

TEST_F(FrameDeleteTest, FramesMoveToAnotherCPUWithTheirItems) {
  auto frames = [&](int cpu) {
    return Count("SELECT count(*) FROM DisplayFrames WHERE JobID = 70 AND VersionNo = 1 AND CPUNo = " +
                 std::to_string(cpu)) *
               1000 +
           Count("SELECT count(*) FROM LedLookup WHERE JobID = 70 AND VersionNo = 1 AND CPUNo = " +
                 std::to_string(cpu)) *
               100 +
           Count("SELECT count(*) FROM SwInputs WHERE JobID = 70 AND VersionNo = 1 AND CPUNo = " +
                 std::to_string(cpu)) *
               10 +
           Count("SELECT count(*) FROM SwComCtrl WHERE JobID = 70 AND VersionNo = 1 AND CPUNo = " +
                 std::to_string(cpu));
  };
  const long long before = frames(0);
  CSetDisplayFrames set;
  set.OpenCPU(kJob, kVersion, 0, "FrameNo");
  set.MoveFrames(5);
  EXPECT_EQ(frames(0), 0);
  EXPECT_EQ(frames(5), before);
  EXPECT_EQ(Count("SELECT count(*) FROM SwManCtrl WHERE JobID = 70 AND VersionNo = 1 AND CPUNo = 5"), 3);
  EXPECT_EQ(Count("SELECT count(*) FROM DisplayFrames WHERE JobID = 70 AND VersionNo = 2 AND CPUNo = 0"), 3);
}

// CPU 1 has a frame of its own: CPU 0's three frames follow it as frames 1
// to 3, each with its LEDs and the switches of all three kinds, and the
// other version keeps its rows.
TEST_F(FrameDeleteTest, FramesMovedToACPUWithFramesFollowItsLastFrame) {
  const std::string otherBefore = Of("count(*), total(CPUNo), total(FrameNo) FROM LedLookup", kOther);
  CSetDisplayFrames set;
  set.OpenCPU(kJob, kVersion, 0, "FrameNo");
  set.MoveFrames(1);

  EXPECT_EQ(Rows("SELECT CPUNo, FrameNo, FrameType FROM DisplayFrames WHERE JobID = 70 AND VersionNo = 1 ORDER BY "
                 "CPUNo, FrameNo"),
            "1,0,12;1,1,1;1,2,1;1,3,1");
  for (const char* table : {"SwInputs", "SwManCtrl", "SwComCtrl"})
    EXPECT_EQ(Rows(std::string("SELECT CPUNo, FrameNo FROM ") + table +
                   " WHERE JobID = 70 AND VersionNo = 1 ORDER BY CPUNo, FrameNo"),
              "1,1;1,2;1,3")
        << table;
  EXPECT_EQ(Rows("SELECT FrameNo, count(*) FROM LedLookup WHERE JobID = 70 AND VersionNo = 1 AND CPUNo = 1 GROUP BY "
                 "FrameNo"),
            "0,1;1,4;2,4;3,4");
  EXPECT_EQ(Rows("SELECT count(*) FROM LedLookup WHERE JobID = 70 AND VersionNo = 1 AND CPUNo = 0"), "0");
  EXPECT_EQ(Of("count(*), total(CPUNo), total(FrameNo) FROM LedLookup", kOther), otherBefore);
  const auto dangling = Dangling();
  EXPECT_TRUE(dangling.empty()) << dangling.front();
}

// Two switch inputs of the deleted frame whose circuits lie between circuits
// that stay: each delete renumbers the circuits after it, and the next switch
// still takes its own circuit, never a neighbour.
TEST_F(DisplaySetsTest, DeletingAFrameTakesTheCircuitsOfEachOfItsSwitchInputs) {
  auto v = V();
  v.Cpu(1, 16).Frame(1, 0, 1).Frame(1, 1, 1);
  v.Input(0, 1, 2304, 1, "A");
  const int s1 = v.Input(0, 0, 1024, 1, "S1");
  v.Input(0, 2, 2304, 1, "B");
  const int s2 = v.Input(0, 0, 1024, 1, "S2");
  const int s3 = v.Input(0, 0, 1024, 1, "S3");
  v.Row("SwInputs", {{"CPUNo", 1}, {"FrameNo", 0}, {"SwitchNo", 0}, {"IptCkt", s1}});
  v.Row("SwInputs", {{"CPUNo", 1}, {"FrameNo", 0}, {"SwitchNo", 3}, {"IptCkt", s2}});
  v.Row("SwInputs", {{"CPUNo", 1}, {"FrameNo", 1}, {"SwitchNo", 0}, {"IptCkt", s3}});
  Open();

  CSetDisplayFrames::DeleteFrame(kJob, kVersion, 1, 0);

  EXPECT_EQ(Rows("SELECT CktNo, Tag FROM InputCircuits WHERE JobID = 70 AND VersionNo = 1 ORDER BY CktNo"),
            "0,A;1,B;2,S3");
  EXPECT_EQ(Rows("SELECT CPUNo, FrameNo, SwitchNo, IptCkt FROM SwInputs WHERE JobID = 70 AND VersionNo = 1"),
            "1,0,0,2");
  const auto dangling = Dangling();
  EXPECT_TRUE(dangling.empty()) << dangling.front();
  EXPECT_EQ(Asserts(), 0);
}

TEST_F(DisplaySetsTest, MessageIsSharedByTwoRowsOfOneCPU) {
  V().Cpu(1, 19);
  Open();
  CSetDisplayIptCkts list;
  list.OpenVersion(kJob, kVersion);
  list.AddDisplayIpt(1, 4, 7);
  list.AddDisplayIpt(8, 5, 7);  // another CPU: does not count
  CSetDisplayIptCkts row;
  row.OpenCPU(kJob, kVersion, 1);
  EXPECT_FALSE(row.IsMsgShared(7));
  list.AddDisplayIpt(1, 6, 7);
  EXPECT_TRUE(row.IsMsgShared(7));

  CSetDisplayOptCkts outputs;
  outputs.OpenVersion(kJob, kVersion);
  outputs.AddDisplayOpt(1, 4, 3);
  outputs.OpenCPU(kJob, kVersion, 1);
  EXPECT_FALSE(outputs.IsMsgShared(3));
}

TEST_F(DisplaySetsTest, BaseFrameOnlyOnMainPanelsOfTypes7To9) {
  struct Case {
    int cpuType;
    int frameType;
    bool base;
  };
  const Case cases[] = {{8, 0, true}, {7, 0, true}, {9, 0, true}, {8, 3, false}, {0, 0, false}, {5, 0, false}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpuType);
    Db().Execute("UPDATE CPUConfig SET CPUType = " + std::to_string(c.cpuType) + " WHERE JobID = 70 AND CPUNo = 0");
    Db().Execute("DELETE FROM DisplayFrames");
    Db().Execute("INSERT INTO DisplayFrames VALUES (70, 1, 0, 0, " + std::to_string(c.frameType) + ")");
    CSetDisplayFrames frames;
    frames.OpenCPU(kJob, kVersion, 0);
    EXPECT_EQ(frames.HasBaseFrame(), c.base);
  }
}

TEST_F(DisplaySetsTest, DefaultFrameOfANewAnnunciator) {
  struct Case {
    int cpuType;
    int frameType;  // -1: none
  };
  const Case cases[] = {{19, 12}, {16, 4}, {20, -1}, {255, -1}};
  Open();
  int cpu = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cpuType);
    CSetDisplayFrames frames;
    frames.OpenCPU(kJob, kVersion, static_cast<uint8_t>(cpu));
    EXPECT_EQ(frames.AddDefaultFrame(static_cast<uint8_t>(cpu), static_cast<uint8_t>(c.cpuType)), c.frameType >= 0);
    EXPECT_FALSE(frames.AddDefaultFrame(static_cast<uint8_t>(cpu), static_cast<uint8_t>(c.cpuType)));
    EXPECT_EQ(Rows("SELECT FrameNo, FrameType FROM DisplayFrames WHERE CPUNo = " + std::to_string(cpu)),
              c.frameType >= 0 ? "0," + std::to_string(c.frameType) : "");
    ++cpu;
  }
  EXPECT_EQ(Asserts(), 0);
}

TEST_F(DisplaySetsTest, DeletingADisplayEmptiesItsListsOnly) {
  auto v = V();
  for (int cpu : {8, 1}) {
    v.Row("DisplayConfig", {{"CPUNo", cpu}});
    v.Row("DisplayIptCkts", {{"CPUNo", cpu}, {"CktNo", 0}, {"MsgNo", 0}});
    v.Row("DisplayOptCkts", {{"CPUNo", cpu}, {"CktNo", 0}, {"MsgNo", 0}});
    v.Row("DisplayManCtrlGrps", {{"CtrlGrp", 0}, {"CPUNo", cpu}});
    v.Row("DisplayProvingCtrl", {{"ProvingGrp", 0}, {"CPUNo", cpu}});
  }
  Open();
  auto lists = [&](int cpu) {
    long long n = 0;
    for (const char* table :
         {"DisplayConfig", "DisplayIptCkts", "DisplayOptCkts", "DisplayManCtrlGrps", "DisplayProvingCtrl"})
      n += Count(std::string("SELECT count(*) FROM ") + table + " WHERE CPUNo = " + std::to_string(cpu));
    return n;
  };
  CSetDisplayConfig displays;
  displays.OpenVersion(kJob, kVersion);
  displays.DeleteDisplay(1);
  EXPECT_EQ(lists(1), 0);
  EXPECT_EQ(lists(8), 5);
  CSetDisplayConfig current;
  current.OpenCPU(kJob, kVersion, 8);
  current.DeleteDisplay(255);  // the current row
  EXPECT_EQ(lists(8), 0);

  CSetDisplayManCtrlGrps tags;
  tags.OpenVersion(kJob, kVersion);
  EXPECT_FALSE(tags.SetTags(0, "Auto"));
}

// Visits of the first frame of every adder.
class CFrameVisitor : public CSetVisitor {
public:
  bool VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adder) override {
    visits.push_back(std::to_string(frames.m_FrameNo) + ":" + std::to_string(adder.m_FrameCount));
    return true;
  }
  std::vector<std::string> visits;
};

TEST_F(DisplaySetsTest, TheWalkVisitsTheFirstFrameOfEveryAdder) {
  struct Case {
    std::vector<int> frames;  // frame numbers of 12-switch frames on a DL5000 annunciator (pairs)
    std::vector<std::string> visits;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5}, {"0:2", "2:2", "4:2"}}, {{0, 1, 3, 4}, {"0:2"}},  // frame 2 is missing: the walk ends
  };
  V().Cpu(1, 16);
  Open();
  CZQJobInfo info(kJob, kVersion);
  CZQJobInfoContext open(info);
  theApp.SetJobContext(&open);
  for (const Case& c : cases) {
    Db().Execute("DELETE FROM DisplayFrames");
    for (int f : c.frames) Db().Execute("INSERT INTO DisplayFrames VALUES (70, 1, 1, " + std::to_string(f) + ", 1)");
    CSetDisplayFrames frames;
    frames.OpenCPU(kJob, kVersion, 1, "FrameNo");
    CFrameVisitor visitor;
    frames.Accept(visitor);
    EXPECT_EQ(visitor.visits, c.visits);
  }
  EXPECT_EQ(Asserts(), 0);
}

}  // namespace
