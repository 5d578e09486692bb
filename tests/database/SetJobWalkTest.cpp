// The walk of a job version through a record-set visitor, deleting a CPU, and
// the position of a LED within its display adder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetCPUConfigSYS.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetJobVersion.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetVisitor.h"
#include "tests/database/HwTestDb.h"
#include "tests/support/ZQAppDatabaseScope.h"

namespace {

// Writes down every call of a walk.
class CRecordingVisitor : public CSetVisitor {
public:
  // The calls in the order they came, each as a short text with its numbers. The tests compare
  // this list as a whole, so a changed text here means changing the expected lists too.
  std::vector<std::string> calls;
  // Levels open at the moment: Push adds one and Pop takes one away, so a balanced walk ends at 0.
  int depth = 0;
  // The highest value depth reached, which tells a nested walk from a flat one.
  int deepest = 0;

  bool VisitJobVersion(CSetJobVersion& v) override { return Note("Version " + std::to_string(v.m_VersionNo)); }
  bool VisitJobVersionPost(CSetJobVersion&) override { return Note("Post"); }
  bool VisitCPUConfigSYS(CSetCPUConfigSYS& c) override { return Note("CPU " + std::to_string(c.m_CPUNo)); }
  bool VisitBaseIO(CSetCPUConfigSYS& c) override { return Note("BaseIO " + std::to_string(c.m_CPUNo)); }
  // Notes the frame number and the type of the adder it starts: "Frames 3/22" is frame 3 opening
  // an adder of type 22.
  bool VisitDisplayFrames(CSetDisplayFrames& f, CSetSYSAdderTypesFrames& a) override {
    return Note("Frames " + std::to_string(f.m_FrameNo) + "/" + std::to_string(a.m_SYSAdderTypesAdderType));
  }
  // to_string widens the uint8_t to an int, so a CPU type of 16 is written as "16" and not as a
  // character.
  bool VisitDisplayFramesPost(int reserved, uint8_t cpuType) override {
    return Note("FramesPost " + std::to_string(reserved) + "/" + std::to_string(cpuType));
  }
  bool VisitBypassGroup(CSetBypGrp&) override { return Note("Bypass"); }
  bool VisitOutputZone(CSetOutputZones&) override { return Note("OutputZones"); }
  bool VisitLoopConfig(CSetLoopConfig& l) override { return Note("Loop " + std::to_string(l.m_LoopNo)); }
  bool VisitMainDisplay(CSetCPUConfigSYS& c) override { return Note("MainDisplay " + std::to_string(c.m_CPUNo)); }
  bool VisitCustomMessages(CSetCPUConfigSYS& c) override { return Note("Messages " + std::to_string(c.m_CPUNo)); }
  bool VisitHazardZone(CSetHazardZones&) override { return Note("Hazard"); }
  void Push() override {
    Note("Push");
    // depth is raised before the comparison, so the level just opened counts.
    deepest = std::max(deepest, ++depth);
  }
  void Pop() override {
    Note("Pop");
    --depth;
  }

private:
  // Returns true for every call, so no visit of this visitor ever reports a refusal to the walk.
  bool Note(const std::string& call) {
    calls.push_back(call);
    return true;
  }
};

using Calls = std::vector<std::string>;

class SetJobWalkTest : public HwDbTest {
protected:
  // Walks the test version with a fresh visitor and returns its calls. The record set is opened
  // anew each time, so rows changed between two walks are seen by the second.
  Calls Walk() {
    CSetJobVersion version;
    EXPECT_TRUE(version.OpenVersion(kJob, kVersion));
    CRecordingVisitor visitor;
    version.Accept(visitor);
    EXPECT_EQ(visitor.depth, 0) << "unbalanced Push and Pop";
    return visitor.calls;
  }
};

// The expected lists show the shape of a walk: the version, one level holding the CPUs, and a last
// level for the closing call. Without a CPU the first of these levels is left out. A CPU that can
// carry loops opens a level of its own even when it has none, as CPU 3 does with "Push", "Pop".
TEST_F(SetJobWalkTest, WalkOrderOfEveryKindOfCPU) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> cpus;  // number, type
    std::vector<std::pair<int, int>> loops;  // loop number, CPU
    // False clears the job context. For CPU type 8 this changes the result: the hazard zones are
    // visited with no job open, but not in a job of product 5.
    bool jobOpen;
    Calls expected;
  } cases[] = {
      {"no CPU", {}, {}, true, {"Version 1", "Push", "Post", "Pop"}},
      {"base I/O and a loop controller",
       {{0, 0}, {3, 2}},
       {{0, 0}, {1, 0}},
       true,
       {"Version 1", "Push", "CPU 0", "BaseIO 0", "Push", "Loop 0", "Loop 1", "Pop", "CPU 3", "Push", "Pop", "Pop",
        "Push", "Post", "Pop"}},
      {"type 8 in a job of product 5",
       {{0, 8}},
       {},
       true,
       {"Version 1", "Push", "CPU 0", "BaseIO 0", "Push", "Pop", "Bypass", "OutputZones", "Pop", "Push", "Post", "Pop"}},
      {"type 8 with no job open",
       {{0, 8}},
       {},
       false,
       {"Version 1", "Push", "CPU 0", "BaseIO 0", "Push", "Pop", "Bypass", "OutputZones", "Hazard", "Pop", "Push",
        "Post", "Pop"}},
      {"annunciators 8 and 9 without frames",
       {{8, 16}, {9, 16}},
       {},
       true,
       {"Version 1", "Push", "CPU 8", "MainDisplay 8", "CPU 9", "Pop", "Push", "Post", "Pop"}},
      {"display CPU without frames", {{1, 1}}, {}, true,
       {"Version 1", "Push", "CPU 1", "Push", "Messages 1", "Pop", "Pop", "Push", "Post", "Pop"}},
  };
  NewVersion(5);
  OpenDb();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one database, so the rows of the previous case go first. The literal 7 and 1
    // in these statements must match kJob and kVersion, which Walk opens.
    m_db->Execute("DELETE FROM CPUConfig WHERE JobID = 7");
    m_db->Execute("DELETE FROM LoopConfig WHERE JobID = 7");
    for (auto [cpu, type] : c.cpus)
      m_db->Execute("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (7, 1, " + std::to_string(cpu) +
                    ", " + std::to_string(type) + ")");
    for (auto [loop, cpu] : c.loops)
      m_db->Execute("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (7, 1, " +
                    std::to_string(loop) + ", 5, " + std::to_string(cpu) + ")");
    // The context is set or cleared for every case, since the one of the previous case would
    // otherwise stay in force.
    if (c.jobOpen) {
      OpenJob();
    } else {
      theApp.SetJobContext(nullptr);
    }
    EXPECT_EQ(Walk(), c.expected);
  }
}

TEST_F(SetJobWalkTest, FramesAreVisitedOncePerAdder) {
  CZQVersionBuilder v = NewVersion(5);
  v.Cpu(0, 8).Cpu(2, 16);
  // Six frames of one type, numbered 0 to 5, make two full adders once the adder type groups
  // three.
  for (int f = 0; f < 6; ++f) v.Frame(2, f, 4);
  OpenDb();
  // The annunciator adder of frame type 4 groups three frames.
  m_db->Execute("UPDATE SYSAdderTypes SET FrameCount = 3 WHERE AdderType = 22");
  // Allows the adder type for product 5; a row that is already there is kept.
  m_db->Execute("INSERT OR IGNORE INTO SYSProdAdderTypes (ProductType, AdderType) VALUES (5, 22)");
  OpenJob();
  // With three frames an adder only frames 0 and 3 start one, so the six frames give two visits
  // followed by a single closing call.
  EXPECT_EQ(Walk(), (Calls{"Version 1", "Push", "CPU 0", "BaseIO 0", "Push", "Pop", "Bypass", "OutputZones", "CPU 2",
                           "Push", "Frames 0/22", "Frames 3/22", "FramesPost 0/16", "Pop", "Pop", "Push", "Post",
                           "Pop"}));
  // A gap in the frame numbers ends the walk.
  m_db->Execute("DELETE FROM DisplayFrames WHERE JobID = 7 AND FrameNo IN (3, 5)");
  // Frames 0, 1, 2 and 4 are left. The second adder would have to start at frame 3, so the walk
  // stops there and never reaches frame 4, yet the closing call still comes.
  EXPECT_EQ(Walk(), (Calls{"Version 1", "Push", "CPU 0", "BaseIO 0", "Push", "Pop", "Bypass", "OutputZones", "CPU 2",
                           "Push", "Frames 0/22", "FramesPost 0/16", "Pop", "Pop", "Push", "Post", "Pop"}));
}

TEST_F(SetJobWalkTest, SampleJobsWalkWithBalancedLevels) {
  // The sample jobs of the shipped database, as the job tree walks them.
  CZQJobFixture shipped;
  // Declared before the scope object below, so the database outlives the scope that uses it.
  CZQDatabase db;
  const CZQAppDatabaseScope open(shipped, db);
  for (int16_t job = 1; job <= 4; ++job) {
    SCOPED_TRACE(job);
    // The cast gives -32768, which is not the version walked: the version opened below is the one
    // the job info reports.
    CZQJobInfo info(job, static_cast<int16_t>(0x8000), &db);
    ASSERT_TRUE(info.IsValid());
    CZQJobInfoContext context(info);
    // The context is a local of this pass, so the application must let go of the pointer before
    // the pass ends.
    theApp.SetJobContext(&context);
    CSetJobVersion version(&db);
    ASSERT_TRUE(version.OpenVersion(job, info.GetVersionNo()));
    CRecordingVisitor visitor;
    // Taken right before the walk, so only assertions raised by the walk itself count.
    const int asserts = Asserts();
    version.Accept(visitor);
    theApp.SetJobContext(nullptr);
    EXPECT_EQ(visitor.depth, 0);
    EXPECT_EQ(Asserts(), asserts);
    EXPECT_EQ(visitor.calls.front(), "Version " + std::to_string(info.GetVersionNo()));
    EXPECT_EQ(visitor.calls.back(), "Pop");
    // At least one CPU level must lie inside the level of the CPUs, otherwise the walk did not get
    // into the hardware at all.
    EXPECT_GE(visitor.deepest, 2);
  }
}

TEST_F(SetJobWalkTest, DeleteCPUTakesEverythingOfTheCPU) {
  CZQVersionBuilder v = NewVersion(5);
  v.Cpu(0, 8).Cpu(1, 16).Cpu(2, 19).Loop(0, 5, 0).Frame(1, 0, 4).Frame(1, 1, 4).Frame(2, 0, 12);
  // Both LEDs share this group, so the delete must pick LED rows by CPU and not by group.
  const int group = v.LedGroup(60);
  v.Led(1, 0, 2, group).Led(2, 0, 8, group);
  // One message for each of the two CPUs; only the one of CPU 1 may go.
  v.Row("Messages", {{"MsgNo", 0}, {"Message", "A"}, {"MsgType", 0}, {"CPUNo", 1}});
  v.Row("Messages", {{"MsgNo", 1}, {"Message", "B"}, {"MsgType", 0}, {"CPUNo", 2}});
  v.Row("DisplayConfig", {{"CPUNo", 1}});
  OpenDb();
  OpenJob();
  CSetCPUConfig cpus;
  ASSERT_TRUE(cpus.OpenCPU(kJob, kVersion, 1));
  cpus.DeleteCPU();
  // The remaining CPUs keep their numbers: CPU 2 does not move up to 1. Loops are treated
  // differently, as the next test shows.
  EXPECT_EQ(Column("SELECT CPUNo FROM CPUConfig WHERE JobID = 7 ORDER BY CPUNo"), (Calls{"0", "2"}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 7 AND CPUNo = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayConfig WHERE JobID = 7 AND CPUNo = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 7 AND CPUNo = 1"), 0);
  EXPECT_EQ(Column("SELECT CPUNo FROM Messages WHERE JobID = 7"), (Calls{"2"}));
  // The LED of CPU 2 survives although its group lost the other LED.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 7 AND CPUNo = 2"), 1);
  EXPECT_TRUE(Dangling().empty());
}

TEST_F(SetJobWalkTest, DeleteCPURenumbersTheLoopsOfOtherCPUs) {
  CZQVersionBuilder v = NewVersion(5);
  // Loop 1 belongs to the CPU that is deleted and lies between two loops of CPU 0, so its removal
  // leaves a gap that has to be closed.
  v.Cpu(0, 8).Cpu(3, 3).Loop(0, 5, 0).Loop(1, 8, 3).Loop(2, 8, 0);
  const int in1 = v.Input(1, 1, 257, 1);
  const int in2 = v.Input(2, 1, 257, 1);
  const int out = v.Output(2, 5, 262, 13);
  // Both inputs drive the same output. The first link has to go with its input, the second has to
  // follow the new number of its input.
  v.IOCorr(in1, out).IOCorr(in2, out);
  OpenDb();
  CSetCPUConfig cpus;
  ASSERT_TRUE(cpus.OpenCPU(kJob, kVersion, 3));
  cpus.DeleteCPU();
  // Loop 0 stays and the former loop 2 becomes loop 1, still on CPU 0.
  EXPECT_EQ(Column("SELECT LoopNo || '@' || CPUNo FROM LoopConfig WHERE JobID = 7 ORDER BY LoopNo"),
            (Calls{"0@0", "1@0"}));
  // The input of loop 1 is gone. The one of loop 2 moves up to circuit 0 and to loop 1, and its
  // link below follows as "0>0".
  EXPECT_EQ(Column("SELECT CktNo || '@' || LoopNo FROM InputCircuits WHERE JobID = 7"), (Calls{"0@1"}));
  EXPECT_EQ(Column("SELECT IptCkt || '>' || OptCkt FROM IOCorrs WHERE JobID = 7"), (Calls{"0>0"}));
  EXPECT_TRUE(Dangling().empty());
}

TEST_F(SetJobWalkTest, LedPositionWithinItsAdder) {
  CZQVersionBuilder v = NewVersion(0);
  v.Cpu(0, 0).Cpu(1, 16);
  for (int f = 0; f < 4; ++f) v.Frame(1, f, 0);
  OpenDb();
  // Adder type 3 on the product: zone LED frames, three an adder.
  struct Case {
    // A frame of type 0 has 16 LEDs with even numbers only, so LED n sits at place n / 2. Frame 1,
    // LED 30 gives 16 + 15 = 31. Frame 3 is the first of the second adder, so its LED 2 gives
    // adder 1, index 1.
    uint8_t frame, led;
    bool found;
    int adder, index;
  } cases[] = {
      {2, 4, true, 0, 34},  // 16 + 16 + 2
      {0, 0, true, 0, 0},   {1, 30, true, 0, 31}, {3, 2, true, 1, 1},
      {2, 3, false, -1, -1},  // frame type 0 has no LED 3
      {7, 0, false, -1, -1},  // no such frame
  };
  CSetSYSAdderTypes adders;
  adders.OpenAdderType(3, 16);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.frame) << "/" << int(c.led));
    // Start values that no case expects, so the call has to write both results, including the -1
    // of a LED that is not found.
    int adder = 99, index = 99;
    uint8_t adderType = 0;
    bool base = false;
    EXPECT_EQ(adders.GetLedPositionInVersion(kJob, kVersion, 1, c.frame, c.led, adder, index, &adderType, &base),
              c.found);
    EXPECT_EQ(adder, c.adder);
    EXPECT_EQ(index, c.index);
    if (c.found) {
      EXPECT_EQ(adderType, 3);
      EXPECT_FALSE(base);
    }
  }
  // GetLedPosition takes neither job nor version and relies on the open job, unlike the calls
  // above, which ran without one.
  OpenJob();
  int adder = -1, index = -1;
  EXPECT_TRUE(adders.GetLedPosition(1, 2, 4, adder, index));
  EXPECT_EQ(index, 34);
}

// The adders of a CPU are those the walk of its display builds: each takes
// the type its first frame has on the job's product, so the same frames
// group differently per product, and one CPU may hold adders of different
// frame counts.
TEST_F(SetJobWalkTest, LedPositionFollowsTheAddersOfTheProduct) {
  // In the product 5 cases an adder holds two frames: frame 2 starts adder 1, so LED 4 gives index
  // 2, and frame 3 comes 16 LEDs later, so LED 2 gives 16 + 1 = 17. On the annunciator frames 0
  // and 1 form its own adder and frames 2 and 3 the expansion, so frame 3, LED 4 gives 16 + 2 =
  // 18.
  struct Case {
    const char* name;
    int product, cpuType;
    std::vector<int> frames;  // frame types from frame 0
    uint8_t frame, led;
    int adder, index, adderType;
    // True only for the adder made of the annunciator's own frame pair, false for expansions and
    // plain zone LED adders.
    bool base;
    const char* tag;
  } cases[] = {
      {"product 0: three zone LED frames an adder", 0, 16, {0, 0, 0, 0}, 2, 4, 0, 34, 3, false, "48 Zone LED Frames"},
      {"product 5: two zone LED frames an adder", 5, 16, {0, 0, 0, 0}, 2, 4, 1, 2, 15, false, "Zone LED Frame"},
      {"product 5: the second frame of the second pair", 5, 16, {0, 0, 0, 0}, 3, 2, 1, 17, 15, false,
       "Zone LED Frame"},
      {"annunciator: its own frame pair", 1, 17, {4, 0, 0, 0, 0}, 1, 4, 0, -1, 13, true, "ZQ-640 LED Annunciator"},
      {"annunciator: the expansion after the pair", 1, 17, {4, 0, 0, 0, 0}, 3, 4, 1, 18, 14, false,
       "ZQ-640 LED Annunciator Expansion"},
  };
  // One job of the case's product for each case.
  const int16_t firstJob = 10;
  // This loop and the one below both count up from firstJob by one per case, which is what ties
  // each case to its job. A case skipped in only one of them would shift all later ones.
  for (int16_t job = firstJob; const Case& c : cases) {
    CZQVersionBuilder v = m_fx.AddJob(job++, c.name, c.product).AddVersion(kVersion);
    v.Options(0, 0, 0).Cpu(0, 8).Cpu(1, c.cpuType);
    for (size_t f = 0; f < c.frames.size(); ++f) v.Frame(1, static_cast<int>(f), c.frames[f]);
  }
  OpenDb();
  for (int16_t job = firstJob; const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSetSYSAdderTypes adders;
    int adder = 99, index = 99;
    uint8_t adderType = 0;
    // Starts as the opposite of the expected value, so a call that leaves it untouched fails the
    // check.
    bool base = !c.base;
    ASSERT_TRUE(adders.GetLedPositionInVersion(job++, kVersion, 1, c.frame, c.led, adder, index, &adderType, &base));
    EXPECT_EQ(adder, c.adder);
    // -1: after the LEDs of the annunciator's own frame.
    EXPECT_EQ(index, c.index >= 0 ? c.index : CSetSYSFrameTypes::GetLedCount(4, 13) + 2);
    EXPECT_EQ(adderType, c.adderType);
    EXPECT_EQ(base, c.base);
    // The record set is not opened by the test here; the call itself must leave it on the row of
    // the adder type it found, so that callers can read the tag.
    EXPECT_EQ(adders.m_AdderType, c.adderType);
    EXPECT_EQ(adders.m_Tag, c.tag);
  }
}

}  // namespace
