// The display adder's list on a copy of the sample job database (job 2: a
// master CPU 0 of type 9 with a pair of zone LED frames, an LCD annunciator
// CPU 1 of type 19 with a 96-LED frame; the switch kinds on a four-switch
// frame that tests add behind the master's zone LEDs): the rows per adder,
// the texts per assignment category, the drop-down lists, the stores with
// their refusals, deletes, drops and differences mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/ZQError.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "resources/ZQErrorCodes.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "tests/views/ZQListViewSteps.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQAdderStore.h"
#include "views/ZQVwDisplayAdder.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSAdderTypesFrames.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "database/recordsets/SetVisitor.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using namespace ZQAdderCol;

class DisplayAdderTest : public ::testing::Test {
 protected:
  DisplayAdderTest() {
    doc.Open(2, 1);
    m_nAsserts = theApp.GetAssertCount();
  }

  void Exec(const std::string& sql) { db.Db().Execute(sql); }
  long long Value(const std::string& sql) { return db.Db().GetValue(sql).AsInt(); }
  std::string Text(const std::string& sql) { return db.Db().GetValue(sql).AsText(); }
  Rows Query(const std::string& sql) { return db.Rows(sql); }
  // Version `to` of job 2 as a copy of version 1's display and switch rows.
  void CopyVersion(int to) {
    ZQCopyVersionRows(db, 2, to,
                      {"Options", "CPUConfig", "DisplayFrames", "LedDefinitions", "LedLookup", "LedComCtlStat",
                       "StatusFlags", "InputCircuits", "ManCtrlGroups", "SwInputs", "SwManCtrl", "SwComCtrl"});
  }
  // A four-switch frame (frame 2 of CPU 0, adder type 6) with a zone switch
  // of a switch input (circuit 7, LED group 29), an auto/manual slide switch of manual
  // control group 0 (groups 30 and 31), the manual-enable switch (groups 32
  // to 34) and a Signal Silence common control (its LED in the shared group
  // 12).
  // A ZQ-5190-KR's own displays hold none of these switch kinds; the list
  // shows whatever the frames hold.
  void AddFourSwitchFrame() {
    Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
         "[2ndStage], DaySens, NightSens, RemoteSw, Tag, Code, CodeCycles, EnableRqd, RateOfRise, PosAlmSeq, ClassA, "
         "AdvDayParamIdx, AdvNightParamIdx, LEDOff, PrimDevAddr, DevOptions) VALUES "
         "(2, 1, 7, 0, 0, 1024, 1, 1, 0, 0, 0, 0, 'Drill Switch', 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0)");
    Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (2, 1, 0, 2, 5)");
    Exec("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, AllActive, Alert, SomeActive, PreAlarm, Unbypass, "
         "ManCtrl0, ManCtrl1, ManCtrl2, Trouble, Tag, LedType) "
         "SELECT 2, 1, g.grp, t.AllActive, t.Alert, t.SomeActive, t.PreAlarm, t.Unbypass, t.ManCtrl0, t.ManCtrl1, "
         "t.ManCtrl2, t.Trouble, g.tag, t.LedType FROM (SELECT 29 AS grp, 60 AS lt, 'Drill Switch' AS tag "
         "UNION ALL SELECT 30, 73, 'Door Release' UNION ALL SELECT 31, 72, '' UNION ALL SELECT 32, 80, '' "
         "UNION ALL SELECT 33, 81, '' UNION ALL SELECT 34, 82, '') AS g JOIN SYSLedTypes AS t ON t.LedType = g.lt");
    Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (2, 1, 0, 2, 0, 29), "
         "(2, 1, 0, 2, 3, 30), (2, 1, 0, 2, 4, 31), (2, 1, 0, 2, 6, 32), (2, 1, 0, 2, 7, 33), (2, 1, 0, 2, 8, 34), "
         "(2, 1, 0, 2, 9, 12)");
    Exec("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (2, 1, 29, 7, 1)");
    // The auto/manual switch drives manual-control group 0 (a door release
    // without reset), which the switch brings with it.
    Exec("INSERT INTO ManCtrlGroups (JobID, VersionNo, CtrlGrp, CtrlType, SysReset, AuxReset, IptDelay, OptDelay, "
         "ManEnable, Tag0, Tag1, Tag2) VALUES (2, 1, 0, 2, 0, 0, 0, 0, 0, '', '', '')");
    Exec("INSERT INTO LedManCtrlStat (JobID, VersionNo, LedGrp, CtrlGrp) VALUES (2, 1, 31, 0)");
    Exec("INSERT INTO SwInputs (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, IptCkt) VALUES (2, 1, 0, 2, 0, 7)");
    Exec("INSERT INTO SwManCtrl (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, CtrlGrp) VALUES (2, 1, 0, 2, 1, 0)");
    Exec("INSERT INTO SwComCtrl (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, SwType, Switch) VALUES "
         "(2, 1, 0, 2, 2, 65, 13), (2, 1, 0, 2, 3, 64, 2)");
  }
  void Start(CZQVwDisplayAdder& view, CZQNodeDispAdder& node) {
    view.SetNode(&node);
    view.InitView(&pane, nullptr);
  }
  static int RowOf(const CZQVwBaseList& view, int frame, int led) {
    for (int r = 0; r < view.List().GetRowCount(); ++r)
      if (view.List().GetText(r, Frame) == std::to_string(frame) && view.List().GetText(r, Led) == std::to_string(led))
        return r;
    return -1;
  }
  void ExpectNoAssertion() { EXPECT_EQ(theApp.GetAssertCount(), m_nAsserts); }
  // The types of a CPU's display frames by frame number, and the walk of the
  // CPU's frames by `visitor`.
  void WalkFrames(int16_t job, int16_t ver, uint8_t cpu, CSetVisitor& visitor, std::map<int, int>& frameTypes) {
    const std::string where = "JobID = " + std::to_string(job) + " AND VersionNo = " + std::to_string(ver) +
                              " AND CPUNo = " + std::to_string(cpu);
    for (const auto& f : Query("SELECT FrameNo, FrameType FROM DisplayFrames WHERE " + where))
      frameTypes[std::stoi(f[0])] = std::stoi(f[1]);
    CSetDisplayFrames frames;
    ASSERT_TRUE(frames.OpenCPU(job, ver, cpu, "FrameNo"));
    frames.Accept(visitor);
  }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQInstalledPrompt prompt;
  CZQFakeCorrsPane pane;

 private:
  int m_nAsserts = 0;
};


// ---------------------------------------------------------------- rows

TEST_F(DisplayAdderTest, TheNodeShowsTheListWithThePane) {
  CZQNodeDispAdder node(0, 18, 0, false);
  const SZQNodeViewRow* row = ZQFindNodeView(node);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->shape, EZQViewShape::List);
  EXPECT_STREQ(row->make(node)->GetClassName(), "CZQVwDisplayAdder");
}

namespace {

// "frame:led" of the LEDs of frames of one type, in counting order.
std::vector<std::string> FrameLeds(int frame, std::vector<int> leds) {
  std::vector<std::string> out;
  for (int led : leds) out.push_back(std::to_string(frame) + ":" + std::to_string(led));
  return out;
}
std::vector<int> Steps(int first, int last, int step) {
  std::vector<int> leds;
  for (int led = first; led <= last; led += step) leds.push_back(led);
  return leds;
}
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Visits of the first frame of every adder of a CPU: "adder type@first frame".
class CAdderVisitor : public CSetVisitor {
 public:
  bool VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adder) override {
    adders.push_back({adder.m_SYSAdderTypesAdderType, frames.m_FrameNo});
    return true;
  }
  std::vector<std::pair<int, int>> adders;
};

}  // namespace

TEST_F(DisplayAdderTest, EachAdderListsTheLedsOfTheFramesItsTypeFixes) {
  // The adders of the sample job's CPUs as the walk of the job finds them,
  // each listed frame by frame in counting order.
  struct Case {
    int cpu, adderType, firstFrame;
    std::vector<std::string> leds;  // frame:led
  } cases[] = {
      {0, 18, 0, FrameLeds(0, Steps(0, 30, 2)) + FrameLeds(1, Steps(0, 30, 2))},
      {1, 21, 0, FrameLeds(0, {8, 1, 9, 10, 11, 12})},
      {1, 23, 1, FrameLeds(1, Steps(0, 94, 2))},
  };
  std::vector<std::pair<int, int>> walked[2];
  for (int cpu : {0, 1}) {
    CSetDisplayFrames frames;
    ASSERT_TRUE(frames.OpenCPU(2, 1, static_cast<uint8_t>(cpu), "FrameNo"));
    CAdderVisitor visitor;
    frames.Accept(visitor);
    walked[cpu] = visitor.adders;
  }
  EXPECT_EQ(walked[0], (std::vector<std::pair<int, int>>{{18, 0}}));
  EXPECT_EQ(walked[1], (std::vector<std::pair<int, int>>{{21, 0}, {23, 1}}));
  for (const Case& c : cases) {
    CZQNodeDispAdder node(static_cast<uint8_t>(c.cpu), static_cast<uint8_t>(c.adderType),
                          static_cast<uint8_t>(c.firstFrame), false);
    CZQVwDisplayAdder view;
    Start(view, node);
    std::vector<std::string> leds, idx;
    for (const auto& r : ZQListTexts(view, {Frame, Led, Idx})) {
      leds.push_back(r[0] + ":" + r[1]);
      idx.push_back(r[2]);
    }
    EXPECT_EQ(leds, c.leds) << c.cpu << "/" << c.adderType;
    // Product type 6: the index is the row's position.
    for (size_t i = 0; i < idx.size(); ++i) EXPECT_EQ(idx[i], std::to_string(i));
    // Row 0 alone is selected and its correlations shown.
    EXPECT_EQ(view.List().GetSelectedRows(), std::vector<int>{0});
  }
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, EveryAdderOfTheSampleJobsListsTheFramesOfItsType) {
  // The walk of every sample version groups the frames of each CPU into
  // adders whose frames are of the types the adder type fixes, and each
  // adder's list holds every LED of those frames.
  int adders = 0;
  for (const auto& version : Query("SELECT JobID, VersionNo FROM JobVersions WHERE JobID >= 0 ORDER BY JobID, VersionNo")) {
    const int16_t job = static_cast<int16_t>(std::stoi(version[0])), ver = static_cast<int16_t>(std::stoi(version[1]));
    doc.Open(job, ver);
    for (const auto& cpu : Query("SELECT DISTINCT CPUNo FROM DisplayFrames WHERE JobID = " + version[0] +
                                 " AND VersionNo = " + version[1])) {
      const uint8_t cpuNo = static_cast<uint8_t>(std::stoi(cpu[0]));
      std::map<int, int> frameTypes;
      CAdderVisitor visitor;
      ASSERT_NO_FATAL_FAILURE(WalkFrames(job, ver, cpuNo, visitor, frameTypes));
      size_t covered = 0;
      for (const auto& [adderType, first] : visitor.adders) {
        SCOPED_TRACE(testing::Message() << "job " << job << "/" << ver << " CPU " << int(cpuNo) << " adder "
                                        << adderType << "@" << first);
        std::vector<uint8_t> types;
        ASSERT_TRUE(CSetSYSAdderTypes::GetAdderFrames(static_cast<uint8_t>(adderType), types));
        int leds = 0;
        for (size_t i = 0; i < types.size(); ++i) {
          EXPECT_EQ(frameTypes[first + static_cast<int>(i)], types[i]) << "frame " << first + i;
          leds += CSetSYSFrameTypes::GetLedCount(types[i], static_cast<uint8_t>(adderType));
        }
        covered += types.size();
        CZQNodeDispAdder node(cpuNo, static_cast<uint8_t>(adderType), static_cast<uint8_t>(first), false);
        CZQVwDisplayAdder view;
        Start(view, node);
        EXPECT_EQ(view.List().GetRowCount(), leds);
        ++adders;
      }
      EXPECT_EQ(covered, frameTypes.size()) << "job " << job << "/" << ver << " CPU " << int(cpuNo);
    }
  }
  EXPECT_GE(adders, 10);
  ExpectNoAssertion();
}

namespace {

// Visits of the first frame of every adder of a CPU, with the base flag.
class CBaseAdderVisitor : public CSetVisitor {
 public:
  bool VisitDisplayFrames(CSetDisplayFrames& frames, CSetSYSAdderTypesFrames& adder) override {
    adders.push_back({adder.m_SYSAdderTypesAdderType, frames.m_FrameNo, adder.m_BaseAdder});
    return true;
  }
  std::vector<std::tuple<int, int, bool>> adders;
};

}  // namespace

TEST_F(DisplayAdderTest, EveryDisplayOfTheSampleJobsHoldsOnlyWhatItsCpuTakes) {
  // The ZQ-6400-KR and ZQ-5190-KR take, besides a CPU's own display, zone LED
  // pairs on a master and 96-LED, 24-switch and 48-switch frames on an
  // annunciator; each item of a sample display is of a kind its CPU type and
  // frame type allow.
  const std::map<int, std::set<int>> added = {
      {8, {11, 15, 18}}, {9, {11, 15, 18}}, {16, {23, 25, 26}}, {19, {23, 25, 26}}, {20, {23, 25, 26}}};
  int items = 0;
  for (const auto& version : Query("SELECT v.JobID, v.VersionNo FROM JobVersions v JOIN Jobs j ON j.JobID = v.JobID "
                                   "WHERE v.JobID >= 0 AND j.ProductType IN (5, 6) ORDER BY 1, 2")) {
    const int16_t job = static_cast<int16_t>(std::stoi(version[0])), ver = static_cast<int16_t>(std::stoi(version[1]));
    doc.Open(job, ver);
    for (const auto& cpu : Query("SELECT DISTINCT f.CPUNo, c.CPUType FROM DisplayFrames f JOIN CPUConfig c ON "
                                 "c.JobID = f.JobID AND c.VersionNo = f.VersionNo AND c.CPUNo = f.CPUNo WHERE "
                                 "f.JobID = " + version[0] + " AND f.VersionNo = " + version[1])) {
      const uint8_t cpuNo = static_cast<uint8_t>(std::stoi(cpu[0])), cpuType = static_cast<uint8_t>(std::stoi(cpu[1]));
      std::map<int, int> frameTypes;
      CBaseAdderVisitor visitor;
      ASSERT_NO_FATAL_FAILURE(WalkFrames(job, ver, cpuNo, visitor, frameTypes));
      for (const auto& [adderType, first, base] : visitor.adders) {
        SCOPED_TRACE(testing::Message() << "job " << job << "/" << ver << " CPU " << int(cpuNo) << " adder "
                                        << adderType << "@" << first);
        ASSERT_TRUE(added.count(cpuType)) << "CPU type " << int(cpuType);
        EXPECT_TRUE(base || added.at(cpuType).count(adderType)) << "CPU type " << int(cpuType);
        CZQNodeDispAdder node(cpuNo, static_cast<uint8_t>(adderType), static_cast<uint8_t>(first), false);
        CZQVwDisplayAdder view;
        Start(view, node);
        for (int r = 0; r < view.List().GetRowCount(); ++r) {
          const uint32_t key = view.List().GetRow(r).data;
          const SZQDisplayItem item = ZQDecodeDisplayItem(key);
          const uint8_t kind = static_cast<uint8_t>(CZQNodeDispAdder::KeyAssignment(key) >> 8);
          if (kind == 0) continue;
          EXPECT_TRUE(CZQNodeDispAdder::IsAssignmentAllowed(cpuType, kind, static_cast<uint8_t>(frameTypes[item.frame]),
                                                            static_cast<uint8_t>(item.led)))
              << "frame " << item.frame << " LED " << item.led << " kind " << int(kind);
          ++items;
        }
      }
    }
  }
  EXPECT_GT(items, 30);
  // No row of a switch the ZQ-6400-KR and ZQ-5190-KR displays do not take.
  EXPECT_EQ(Value("SELECT (SELECT COUNT(*) FROM SwInputs s JOIN Jobs j ON j.JobID = s.JobID WHERE j.ProductType "
                  "IN (5, 6)) + (SELECT COUNT(*) FROM SwManCtrl s JOIN Jobs j ON j.JobID = s.JobID WHERE "
                  "j.ProductType IN (5, 6))"),
            0);
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, AnnunciatorAddersOfTwoAndThreeFramesListThemAll) {
  // A product-1 job: an LED annunciator (CPU type 17) with its base adder of
  // an annunciator frame and a zone LED frame, "LEDs (0-31)", and an
  // expansion of three zone LED frames; a second one of CPU type 16.
  Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType, JobGUID) VALUES "
       "(9, 'Annunciators', 1, 1, '{guid {00000000-0000-0000-0000-000000000009}}')");
  Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (9, 1, 'LEDs')");
  Exec("INSERT INTO Options (JobID, VersionNo, SystemType, Model) VALUES (9, 1, 0, 3)");
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (9, 1, 0, 17, 'LED'), (9, 1, 1, 16, 'LED 2')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES "
       "(9, 1, 0, 0, 4), (9, 1, 0, 1, 0), (9, 1, 0, 2, 0), (9, 1, 0, 3, 0), (9, 1, 0, 4, 0), "
       "(9, 1, 1, 0, 4), (9, 1, 1, 1, 0)");
  doc.Open(9, 1);
  struct Case {
    int cpu, adderType, firstFrame;
    const char* label;
    std::vector<std::string> leds;  // frame:led
  } cases[] = {
      {0, 13, 0, "LEDs (  0- 31)", FrameLeds(0, Steps(12, 42, 2)) + FrameLeds(1, Steps(0, 30, 2))},
      {0, 14, 2, "LEDs ( 32- 79)",
       FrameLeds(2, Steps(0, 30, 2)) + FrameLeds(3, Steps(0, 30, 2)) + FrameLeds(4, Steps(0, 30, 2))},
      {1, 19, 0, "LEDs (  0- 31)", FrameLeds(0, Steps(12, 42, 2)) + FrameLeds(1, Steps(0, 30, 2))},
  };
  std::vector<std::pair<int, int>> walked;
  for (int cpu : {0, 1}) {
    CSetDisplayFrames frames;
    ASSERT_TRUE(frames.OpenCPU(9, 1, static_cast<uint8_t>(cpu), "FrameNo"));
    CAdderVisitor visitor;
    frames.Accept(visitor);
    walked.insert(walked.end(), visitor.adders.begin(), visitor.adders.end());
  }
  EXPECT_EQ(walked, (std::vector<std::pair<int, int>>{{13, 0}, {14, 2}, {19, 0}}));
  for (const Case& c : cases) {
    CZQNodeDispAdder node(static_cast<uint8_t>(c.cpu), static_cast<uint8_t>(c.adderType),
                          static_cast<uint8_t>(c.firstFrame), false);
    EXPECT_EQ(node.GetLabel(9, 1), c.label);
    CZQVwDisplayAdder view;
    Start(view, node);
    // Product type 1: the rows are sorted by LED number.
    std::vector<std::string> leds, expected = c.leds;
    for (const auto& r : ZQListTexts(view, {Frame, Led})) leds.push_back(r[0] + ":" + r[1]);
    std::sort(leds.begin(), leds.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(leds, expected) << c.cpu << "/" << c.adderType;
  }
  // Adder type 12 has no frames of its own to list.
  CZQNodeDispAdder none(0, 12, 0, false);
  CZQVwDisplayAdder view;
  Start(view, none);
  EXPECT_EQ(view.List().GetRowCount(), 0);
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, APhoneControlAdderListsTheOneFrameOfItsType) {
  // A product-0 panel: the main display (frames 0-1) and a phone control
  // frame (type 9) behind it, which the walk makes an adder of type 10.
  Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType, JobGUID) VALUES "
       "(8, 'Phones', 1, 0, '{guid {00000000-0000-0000-0000-000000000008}}')");
  Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (8, 1, 'v')");
  Exec("INSERT INTO Options (JobID, VersionNo, SystemType, Model) VALUES (8, 1, 0, 1)");
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (8, 1, 0, 0, '')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES "
       "(8, 1, 0, 0, 3), (8, 1, 0, 1, 0), (8, 1, 0, 2, 9)");
  doc.Open(8, 1);
  CSetDisplayFrames frames;
  ASSERT_TRUE(frames.OpenCPU(8, 1, 0, "FrameNo"));
  CAdderVisitor visitor;
  frames.Accept(visitor);
  EXPECT_EQ(visitor.adders, (std::vector<std::pair<int, int>>{{0, 0}, {10, 2}}));
  CZQNodeDispAdder node(0, 10, 2, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  // Every LED of frame 2, and of no other frame.
  const int leds = CSetSYSFrameTypes::GetLedCount(9, 10);
  ASSERT_GT(leds, 0);
  EXPECT_EQ(view.List().GetRowCount(), leds);
  for (const auto& r : ZQListTexts(view, {Frame})) EXPECT_EQ(r[0], "2");
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, AnAdderTypeWithoutRowForTheCpuTypeListsNothing) {
  CZQExpectAsserts traps;  // an internal error of the node and the view
  CZQNodeDispAdder node(0, 99, 0, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  EXPECT_EQ(view.List().GetRowCount(), 0);
  EXPECT_FALSE(view.Records().open);
  EXPECT_GT(traps.Count(), 0);
}

TEST_F(DisplayAdderTest, RowTextsFollowTheAssignmentCategory) {
  // The four-switch frame: a zone switch, an auto/manual slide switch, the
  // manual-enable switch and a common control; then the annunciator's
  // common controls and its zone and bypass LEDs.
  AddFourSwitchFrame();
  struct Case {
    int cpu, adderType, frame;
    std::vector<std::vector<std::string>> rows;  // Shared, Grp, Type, Assignment, F1, F2, F3, Tag, Tag2
  } cases[] = {
      {0, 6, 2,
       {{"", "29", "Zone Sw", "Switch Alarm", "", "", "", "Drill Switch", ""},
        {"", "30", "Auto/Man Sw", "Auto Control", "", "", "", "Door Release", ""},
        {"", "32", "Man Ena", "", "", "", "", "", ""},
        {"*", "12", "Common Ctrl", "Signal Silence", "", "", "", "", ""}}},
      {0, 18, 0,
       {{"", "0", "Ipt Zone", "Zone Alarm", "", "", "", "Reception Smoke", ""},
        {"", "2", "Opt Zone", "Signal Active", "", "", "", "All Signals", ""},
        {"", "4", "Opt Zone", "Relay Active", "", "", "", "Door Release", ""},
        {"", "", "<unassigned>", "", "", "", "", "", ""}}},
      {1, 21, 0,
       {{"*", "13", "Common Ctrl", "Lamp Test", "", "", "", "", ""},
        {"", "15", "Common Ctrl", "Alarm Queue", "", "", "", "", ""},
        {"", "16", "Common Ctrl", "Supervisory Queue", "", "", "", "", ""},
        {"", "17", "Common Ctrl", "Trouble Queue", "", "", "", "", ""},
        {"", "18", "Common Ctrl", "Monitor Queue", "", "", "", "", ""},
        {"", "19", "Common Ctrl", "Auxiliary Disconnect", "", "", "", "", ""}}},
      {1, 23, 1,
       {{"", "23", "Ipt Zone", "Zone Alarm", "", "", "", "Waiting Room Smoke", ""},
        {"", "25", "Ipt Zone", "Zone Alarm", "", "", "", "Lab Photo/Heat/CO", ""},
        {"", "27", "Byp Zone", "Bypass Zone", "", "", "", "Lab Bypass", ""},
        {"", "", "<unassigned>", "", "", "", "", "", ""}}},
  };
  for (const Case& c : cases) {
    CZQNodeDispAdder node(static_cast<uint8_t>(c.cpu), static_cast<uint8_t>(c.adderType),
                          static_cast<uint8_t>(c.frame), false);
    CZQVwDisplayAdder view;
    Start(view, node);
    Rows rows = ZQListTexts(view, {Shared, Grp, Type, Assignment, F1, F2, F3, Tag, Tag2});
    rows.resize(c.rows.size());
    EXPECT_EQ(rows, c.rows) << c.cpu << "/" << c.adderType;
  }
  ExpectNoAssertion();
}


TEST_F(DisplayAdderTest, FlagsAndTwoLineTagsOfAZoneSwitchAreShown) {
  AddFourSwitchFrame();
  Exec("UPDATE InputCircuits SET EnableRqd = 1, Silenceable = 0, [2ndStage] = 1, Code = 291, CodeCycles = 2, "
       "Tag = 'North Wing Stair 2  Basement Door' WHERE JobID = 2 AND CktNo = 7");
  Exec("UPDATE Options SET CodedSystem = 1 WHERE JobID = 2");
  Exec("INSERT INTO StatusFlags (JobID, VersionNo, Status, [2ndStage], Silenceable, EnableRqd) VALUES (2, 1, 5, 0, 1, 1)");
  CZQNodeDispAdder node(0, 6, 2, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  EXPECT_EQ(ZQListTexts(view, {Code, F1, F2, F3, Tag, Tag2})[0],
            (std::vector<std::string>{"1-2-3(2)", "ER", "NS", "GA", "North Wing Stair 2", "Basement Door"}));
  // The common control's status needs enabling: "ER".
  EXPECT_EQ(view.List().GetText(3, F1), "ER");
}

TEST_F(DisplayAdderTest, KeysHoldAnyCpuAndFrameAndThePaneGetsThemWhole) {
  // An annunciator at CPU 35 with a frame 9: the rows' keys, and so the
  // selection the pane gets, hold the CPU and the frame whole.
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 35, 19, 'Far')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (2, 1, 35, 9, 8), "
       "(2, 1, 35, 10, 8)");
  Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (2, 1, 35, 9, 2, 23)");
  CZQNodeDispAdder node(35, 9, 9, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  ASSERT_EQ(view.List().GetRowCount(), 24);
  const SZQDisplayItem item = ZQDecodeDisplayItem(view.List().GetRow(1).data);
  EXPECT_EQ(item, (SZQDisplayItem{2, 9, 35, ZQ_DK_IPT_ZONE_6400, 88}));
  EXPECT_EQ(view.List().GetText(1, CPU), "35");
  EXPECT_EQ(view.List().GetText(1, Type), "Ipt Zone");
  ZQSelectListRows(view, {1});
  view.SelectChanged();
  ASSERT_FALSE(pane.shown.empty());
  EXPECT_EQ(pane.shown.back().format, ZQ_CF_DISPLAY_ITEMS);
  ASSERT_EQ(pane.shown.back().items.size(), 1u);
  EXPECT_EQ(ZQDecodeDisplayItem(pane.shown.back().items[0]), item);

  CZQNodeDispAdder annunciator(1, 21, 0, false);
  CZQVwDisplayAdder list;
  Start(list, annunciator);
  // Rows 1 and 2: LEDs 1 and 9 of frame 0, CPU 1, common controls of switches 8 and 9 (| 0x80).
  ZQSelectListRows(list, {1, 2});
  list.SelectChanged();
  EXPECT_EQ(pane.shown.back().format, ZQ_CF_DISPLAY_ITEMS);
  EXPECT_EQ(pane.shown.back().items, (std::vector<uint32_t>{*ZQEncodeDisplayItem({1, 0, 1, 1, 0x88}),
                                                            *ZQEncodeDisplayItem({9, 0, 1, 1, 0x89})}));
  EXPECT_EQ(pane.shown.back().mode, ZQCorrsMode::Open);
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, CellsAreEditableByColumnAndCategory) {
  AddFourSwitchFrame();
  CZQNodeDispAdder node(0, 6, 2, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  // Rows: 0 zone switch, 1 auto/manual slide, 2 manual enable, 3 common control.
  const std::vector<int> columns = {Idx, Type, Assignment, Code, F1, F2, F3, Tag, Tag2};
  auto editable = [&](int row) {
    std::string marks;
    for (int c : columns) marks += view.IsItemEditable(row, c) ? 'x' : '.';
    return marks;
  };
  EXPECT_EQ(editable(0), ".xx.xx.xx");
  EXPECT_EQ(editable(1), ".xx.x..x.");
  EXPECT_EQ(editable(2), ".x.......");
  EXPECT_EQ(editable(3), "....x....");  // Signal Silence has a status LED
  // Coded systems edit the code, two-stage systems the second stage.
  Exec("UPDATE Options SET CodedSystem = 1, TwoStage = 1 WHERE JobID = 2");
  EXPECT_EQ(editable(0), ".xxxxxxxx");
  // Nothing while the job may not be changed.
  doc.editable = false;
  for (int row = 0; row < 4; ++row) EXPECT_EQ(editable(row), ".........") << row;

  // The zone LED frame is adder type 2: no F1 there.
  doc.editable = true;
  CZQNodeDispAdder zones(0, 18, 0, false);
  CZQVwDisplayAdder zoneList;
  Start(zoneList, zones);
  EXPECT_EQ(zoneList.IsItemEditable(0, F1), false);
  EXPECT_EQ(zoneList.IsItemEditable(0, Tag), true);
  EXPECT_EQ(zoneList.IsItemEditable(3, Tag), false);  // unassigned
  EXPECT_EQ(zoneList.IsItemEditable(3, Assignment), false);
}

TEST_F(DisplayAdderTest, DropDownsOfferTheCategoriesTheItemAllows) {
  AddFourSwitchFrame();
  CZQNodeDispAdder node(1, 21, 0, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  std::vector<std::pair<std::string, uint32_t>> entries;
  // An item of one LED: no zone LED of the 640 family, which lights two.
  EXPECT_EQ(view.FillCombo(0, Type, entries), 3);
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, uint32_t>>{
                         {"<unassigned>", 0}, {"Common Ctrl", 1}, {"System Led", 2}}));
  // Common controls: the status switches and the switches 12.
  entries.clear();
  view.FillCombo(0, Assignment, entries);
  EXPECT_EQ(entries.front(), (std::pair<std::string, uint32_t>{"None", 0}));
  EXPECT_NE(std::find(entries.begin(), entries.end(), std::pair<std::string, uint32_t>{"Scroll", 0x8C}), entries.end());
  EXPECT_EQ(std::find(entries.begin(), entries.end(), std::pair<std::string, uint32_t>{"Menu", 0x8E}), entries.end());
  // Flags: the text with 1 and a blank with 0; an auto/manual push switch
  // shows AR and SR.
  for (auto [column, category, text] : {std::tuple{F1, 8, "ER"}, {F2, 8, "NS"}, {F3, 8, "GA"}, {F2, 10, "AR"},
                                        {F3, 10, "SR"}})
    EXPECT_EQ(ZQAdderFlagEntries(column, category),
              (std::vector<ZQAdderEntry>{{text, 1}, {" ", 0}}));
  // Rows of different categories share no assignment list.
  const size_t commonControls = entries.size();
  ZQSelectListRows(view, {0, 1});
  entries.clear();
  EXPECT_EQ(view.FillCombo(0, Assignment, entries), static_cast<int>(commonControls));
  CZQNodeDispAdder switches(0, 6, 2, false);
  CZQVwDisplayAdder mixed;
  Start(mixed, switches);
  ZQSelectListRows(mixed, {0, 3});  // a zone switch and a common control
  entries.clear();
  EXPECT_EQ(mixed.FillCombo(0, Assignment, entries), 0);
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, SystemLedsOmitTheStatusesProductTypes3To6DoNotHave) {
  auto statuses = [](int product) {
    std::vector<uint32_t> out;
    for (const auto& e : ZQAdderAssignmentEntries(ZQ_DK_SYSTEM_LED, product)) out.push_back(e.second);
    return out;
  };
  const std::vector<uint32_t> all = statuses(0);
  const std::vector<uint32_t> four = statuses(4);
  for (uint32_t status : all) {
    const bool hidden = status == 0 || status == 24 || (status >= 30 && status <= 44) || status == 46;
    EXPECT_EQ(std::find(four.begin(), four.end(), status) == four.end(), hidden) << status;
  }
  EXPECT_LT(four.size(), all.size());
  EXPECT_EQ(statuses(1), all);
}

// ---------------------------------------------------------------- stores

TEST_F(DisplayAdderTest, TypeChangesAssignAndClearTheItem) {
  CZQNodeDispAdder node(1, 23, 1, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  const int row = RowOf(view, 1, 6);
  ASSERT_EQ(view.List().GetText(row, Type), "<unassigned>");
  const std::string lookup = "SELECT COUNT(*) FROM LedLookup WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND "
                             "FrameNo = 1 AND LedNo IN (6, 7)";
  // Another category: the item gets the category's first LED type until an
  // Assignment is chosen.
  EXPECT_TRUE(view.UpdateItemData(row, Type, 16, ""));
  EXPECT_EQ(view.List().GetText(row, Type), "Opt Zone");
  EXPECT_EQ(Value(lookup), 2);
  EXPECT_EQ(CZQNodeDispAdder::KeyAssignment(view.List().GetRow(row).data), 16 << 8 | 92);
  // An Assignment of the category: the LED's group gets the new LED type.
  EXPECT_TRUE(view.UpdateItemData(row, Assignment, 93, ""));
  EXPECT_EQ(CZQNodeDispAdder::KeyAssignment(view.List().GetRow(row).data), 16 << 8 | 93);
  EXPECT_EQ(view.List().GetText(row, Assignment), "Relay Active");
  // "<unassigned>" clears it and leaves the Assignment empty.
  EXPECT_TRUE(view.UpdateItemData(row, Type, 0, ""));
  EXPECT_EQ(view.List().GetText(row, Type), "<unassigned>");
  EXPECT_EQ(view.List().GetText(row, Assignment), "");
  EXPECT_EQ(Value(lookup), 0);
  EXPECT_EQ(view.List().GetRowCount(), 48);
  // The pane saw the new selection after each Type or Assignment change.
  EXPECT_FALSE(pane.shown.empty());
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, ZoneSwitchFlagsCodeAndTagHalvesAreStored) {
  AddFourSwitchFrame();
  Exec("UPDATE Options SET CodedSystem = 1 WHERE JobID = 2");
  CZQNodeDispAdder node(0, 6, 2, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  const std::string ckt = " FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 7";
  struct Case {
    int column, value;
    const char* field;
    long long stored;
    const char* shown;
  } cases[] = {{F1, 1, "EnableRqd", 1, "ER"}, {F2, 1, "Silenceable", 0, "NS"}, {F3, 1, "[2ndStage]", 1, "GA"},
               {F2, 0, "Silenceable", 1, ""},  {F1, 0, "EnableRqd", 0, ""}};
  for (const Case& c : cases) {
    EXPECT_TRUE(view.UpdateItemData(0, c.column, c.value, ""));
    EXPECT_EQ(Value(std::string("SELECT ") + c.field + ckt), c.stored) << c.field;
    EXPECT_EQ(view.List().GetText(0, c.column), c.shown) << c.field;
  }
  // The tag is stored as two halves of 20 characters, of which a job of
  // product types 1 to 6 (job 2) fills 15; a longer line is refused whole
  // (never cut), so that the halves stay apart.
  ASSERT_EQ(view.GetEditInfo()[Tag2].argument, 15);
  EXPECT_TRUE(view.UpdateItemData(0, Tag, 0, "North Wing"));
  EXPECT_TRUE(view.UpdateItemData(0, Tag2, 0, "Stair 2 and the"));
  EXPECT_EQ(Text("SELECT Tag" + ckt), "North Wing          Stair 2 and the     ");
  prompt.Clear();
  EXPECT_FALSE(view.UpdateItemData(0, Tag2, 0, "Stair 2 and the long corridor"));
  ASSERT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_EQ(prompt.GetShown().back().text, "Max Length is 15 chars!");
  EXPECT_EQ(Text("SELECT Tag" + ckt), "North Wing          Stair 2 and the     ");
  EXPECT_EQ(ZQListTexts(view, {Tag, Tag2})[0], (std::vector<std::string>{"North Wing", "Stair 2 and the"}));
  // Editing one line keeps the other line as its cell shows it.
  EXPECT_TRUE(view.UpdateItemData(0, Tag, 0, "South Wing"));
  EXPECT_EQ(Text("SELECT Tag" + ckt), "South Wing          Stair 2 and the     ");
  // The halves count characters, not bytes: a line of fifteen two-byte
  // characters fills its field, a line is padded to twenty characters,
  // and the list shows both lines whole.
  std::string umlauts;
  for (int i = 0; i < 15; ++i) umlauts += "\u00d6";
  EXPECT_TRUE(view.UpdateItemData(0, Tag, 0, umlauts));
  EXPECT_TRUE(view.UpdateItemData(0, Tag2, 0, "Treppe S\u00fcd \u20ac"));
  EXPECT_EQ(Text("SELECT Tag" + ckt), umlauts + std::string(5, ' ') + "Treppe S\u00fcd \u20ac" + std::string(8, ' '));
  EXPECT_EQ(ZQListTexts(view, {Tag, Tag2})[0], (std::vector<std::string>{umlauts, "Treppe S\u00fcd \u20ac"}));
  EXPECT_TRUE(view.UpdateItemData(0, Tag, 0, "K\u00fcche"));
  EXPECT_EQ(ZQListTexts(view, {Tag, Tag2})[0], (std::vector<std::string>{"K\u00fcche", "Treppe S\u00fcd \u20ac"}));
  prompt.Clear();
  for (const std::string& text : {umlauts + "x", std::string("East \u65e5")}) {
    EXPECT_FALSE(view.UpdateItemData(0, Tag, 0, text)) << text;
    EXPECT_EQ(ZQListTexts(view, {Tag, Tag2})[0], (std::vector<std::string>{"K\u00fcche", "Treppe S\u00fcd \u20ac"}));
  }
  EXPECT_EQ(prompt.GetShown().size(), 2u);
  EXPECT_TRUE(view.UpdateItemData(0, Tag, 0, "South Wing"));
  EXPECT_TRUE(view.UpdateItemData(0, Tag2, 0, "Stair 3"));
  EXPECT_EQ(Text("SELECT Tag" + ckt), "South Wing          Stair 3             ");
  EXPECT_EQ(ZQListTexts(view, {Tag, Tag2})[0], (std::vector<std::string>{"South Wing", "Stair 3"}));
  // Codes: a good one is stored, a digit above 15 refused with 329.
  EXPECT_TRUE(view.UpdateItemData(0, Code, 0, "1-2-3(2)"));
  EXPECT_EQ(Value("SELECT Code" + ckt), 0x123);
  EXPECT_FALSE(view.UpdateItemData(0, Code, 0, "16-1(2)"));
  EXPECT_TRUE(prompt.WasShown(1000 + ZQERR_CODE_CYCLE_COUNT));
  EXPECT_EQ(Value("SELECT Code" + ckt), 0x123);
  EXPECT_EQ(view.List().GetText(0, Code), "1-2-3(2)");
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, AuxiliaryResetWithoutAnAuxiliaryResetSwitchAsksFirst) {
  AddFourSwitchFrame();
  // Switch 1 becomes an auto/manual push switch; the job loses its only
  // way to reset the auxiliaries.
  Exec("UPDATE LedDefinitions SET LedType = 70 WHERE JobID = 2 AND LedGrp = 30");
  Exec("UPDATE Options SET ARBuzzSilence = 0 WHERE JobID = 2");
  CZQNodeDispAdder node(0, 6, 2, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  ASSERT_EQ(view.List().GetText(1, Type), "Auto/Man Sw");
  const std::string flag = "SELECT AuxReset FROM ManCtrlGroups WHERE JobID = 2 AND VersionNo = 1 AND CtrlGrp = 0";
  prompt.Answer(ZQ_IDNO);
  EXPECT_FALSE(view.UpdateItemData(1, F2, 1, ""));
  EXPECT_EQ(Value(flag), 0);
  EXPECT_EQ(prompt.GetShown().size(), 1u);  // the question only, no error
  EXPECT_TRUE(prompt.WasShown(621));
  prompt.Answer(ZQ_IDYES);
  EXPECT_TRUE(view.UpdateItemData(1, F2, 1, ""));
  EXPECT_EQ(Value(flag), 1);
  EXPECT_EQ(view.List().GetText(1, F2), "AR");
  // System reset and manual enable go without a question.
  EXPECT_TRUE(view.UpdateItemData(1, F3, 1, ""));
  EXPECT_TRUE(view.UpdateItemData(1, F1, 1, ""));
  EXPECT_EQ(ZQListTexts(view, {F1, F2, F3})[1], (std::vector<std::string>{"ER", "AR", "SR"}));
  EXPECT_EQ(prompt.GetShown().size(), 2u);
}

TEST_F(DisplayAdderTest, ZoneLedTagsAndStatusEnablesAreStored) {
  AddFourSwitchFrame();
  CZQNodeDispAdder node(0, 18, 0, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  EXPECT_TRUE(view.UpdateItemData(0, Tag, 0, "Lobby Smoke"));
  EXPECT_EQ(Text("SELECT Tag FROM LedDefinitions WHERE JobID = 2 AND VersionNo = 1 AND LedGrp = 0"), "Lobby Smoke");
  EXPECT_EQ(view.List().GetText(0, Tag), "Lobby Smoke");

  CZQNodeDispAdder switches(0, 6, 2, false);
  CZQVwDisplayAdder list;
  Start(list, switches);
  EXPECT_TRUE(list.UpdateItemData(3, F1, 1, ""));  // Signal Silence: status 5
  EXPECT_EQ(Value("SELECT EnableRqd FROM StatusFlags WHERE JobID = 2 AND VersionNo = 1 AND Status = 5"), 1);
  EXPECT_EQ(list.List().GetText(3, F1), "ER");
  EXPECT_TRUE(list.UpdateItemData(3, F1, 0, ""));
  EXPECT_EQ(list.List().GetText(3, F1), "");
  ExpectNoAssertion();
}

// Every tag the list stores goes through one check of the panel's
// characters, whatever item the row is: an LED tag of an input or an output
// zone, the tag of an auto/manual switch and both lines of a
// zone switch. A character the panel cannot show ("Lobby \u03a9"), or one
// character more than the field takes (15 in job 2, of product type 6), is
// refused with a message and leaves every row as it was; the field's full
// length of accented letters is stored, in the item's own rows only.
TEST_F(DisplayAdderTest, EveryTagIsCheckedInThePanelsCharactersAtTheStore) {
  AddFourSwitchFrame();
  using Own = std::vector<std::pair<std::string, std::string>>;  // table, first column of the item's rows
  struct Case {
    const char* item;
    int cpu, adderType, frame, row, column;
    Own own;
  } cases[] = {
      {"input zone LED", 0, 18, 0, 0, Tag, {{"LedDefinitions", "LedGrp=0"}}},
      {"output zone LED", 0, 18, 0, 1, Tag, {{"LedDefinitions", "LedGrp=2"}}},
      {"auto/manual switch", 0, 6, 2, 1, Tag, {{"LedDefinitions", "LedGrp=30"}, {"LedDefinitions", "LedGrp=31"}}},
      {"zone switch, line 1", 0, 6, 2, 0, Tag, {{"InputCircuits", "CktNo=7"}, {"LedDefinitions", "LedGrp=29"}}},
      {"zone switch, line 2", 0, 6, 2, 0, Tag2, {{"InputCircuits", "CktNo=7"}, {"LedDefinitions", "LedGrp=29"}}},
  };
  std::string fits;
  for (int i = 0; i < 15; ++i) fits += "\u00e9";
  const std::string path = db.JobDbPath();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    CZQNodeDispAdder node(static_cast<uint8_t>(c.cpu), static_cast<uint8_t>(c.adderType),
                          static_cast<uint8_t>(c.frame), false);
    CZQVwDisplayAdder view;
    Start(view, node);
    ASSERT_TRUE(view.IsItemEditable(c.row, c.column));
    ASSERT_EQ(view.GetEditInfo()[c.column].argument, 15);
    const CZQVersionSnapshot before(path, 2, 1);
    struct Refused {
      std::string text, says;
    } refused[] = {{"Lobby \u03a9", "\u03a9"}, {fits + "x", "Max Length is 15 chars!"}};
    for (const Refused& r : refused) {
      prompt.Clear();
      EXPECT_FALSE(view.UpdateItemData(c.row, c.column, 0, r.text));
      ASSERT_EQ(prompt.GetShown().size(), 1u);
      EXPECT_NE(prompt.GetShown().back().text.find(r.says), std::string::npos) << prompt.GetShown().back().text;
      EXPECT_EQ(before.Diff(CZQVersionSnapshot(path, 2, 1)), std::vector<std::string>{});
    }
    prompt.Clear();
    EXPECT_TRUE(view.UpdateItemData(c.row, c.column, 0, fits));
    EXPECT_TRUE(prompt.GetShown().empty());
    EXPECT_EQ(view.List().GetText(c.row, c.column), fits);
    const std::vector<std::string> changes = before.Diff(CZQVersionSnapshot(path, 2, 1));
    EXPECT_FALSE(changes.empty());
    for (const std::string& change : changes) {
      bool own = false;
      for (const auto& [table, first] : c.own) {
        const std::string prefix = "[" + table + "] ";
        own = own || (change.rfind(prefix, 0) == 0 && change.compare(prefix.size() + 2, first.size() + 1, first + ",") == 0);
      }
      EXPECT_TRUE(own) << change;
    }
  }
  ExpectNoAssertion();
}

// ---------------------------------------------------------------- delete, drop, linked items

TEST_F(DisplayAdderTest, DeleteClearsTheSelectedAssignmentsAndKeepsTheRows) {
  CZQMemDataObject clipboard;
  doc.clipboard = &clipboard;
  CZQNodeDispAdder node(1, 23, 1, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(clipboard, ZQ_CF_DISPLAY_ITEMS, {view.List().GetRow(0).data}, &node));
  ZQSelectListRows(view, {0, 1});
  const std::string leds = "SELECT COUNT(*) FROM LedLookup WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1";
  const long long before = Value(leds);
  prompt.Answer(ZQ_IDNO);
  view.DeleteItems();
  EXPECT_EQ(Value(leds), before);
  prompt.Answer(ZQ_IDYES);
  view.DeleteItems();
  EXPECT_TRUE(prompt.WasShown(747));
  EXPECT_EQ(view.List().GetRowCount(), 48);
  EXPECT_EQ(ZQListTexts(view, {Type})[0][0], "<unassigned>");
  EXPECT_EQ(ZQListTexts(view, {Type})[1][0], "<unassigned>");
  EXPECT_EQ(ZQListTexts(view, {Type})[2][0], "Byp Zone");
  EXPECT_EQ(Value(leds), before - 4);
  // The copied item was among them: the clipboard's items are gone.
  std::vector<uint32_t> keys;
  EXPECT_THROW(CZQOleDataSource::ReadClipboard(clipboard, ZQ_CF_DISPLAY_ITEMS, keys), CZQError);
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, ItemsAreDroppedOntoUnassignedRowsOnly) {
  CZQNodeDispAdder node(0, 18, 0, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  CZQMemDataObject data;
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(data, ZQ_CF_DISPLAY_ITEMS, {view.List().GetRow(0).data}, &node));
  EXPECT_EQ(view.DragOverEffect(data, 0, false, false), ZQ_DROP_NONE);  // assigned
  EXPECT_EQ(view.DragOverEffect(data, -1, false, false), ZQ_DROP_NONE);
  EXPECT_EQ(view.DragOverEffect(data, 4, false, true), ZQ_PASTE_COPY);
  EXPECT_FALSE(view.Drop(data, 0, ZQ_PASTE_COPY));
  // Dropped onto the unassigned LED 8: a copy of the zone LED lands there.
  EXPECT_TRUE(view.Drop(data, 4, ZQ_PASTE_COPY));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM LedLookup WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 0 AND FrameNo = 0 "
                  "AND LedNo = 8"),
            1);
  view.OnUpdate(ZQ_HINT_NODE_CHANGED);
  EXPECT_EQ(ZQListTexts(view, {Led, Type})[4], (std::vector<std::string>{"8", "Ipt Zone"}));
  // Data of another job version are refused.
  doc.Open(2, 9);
  EXPECT_EQ(view.DragOverEffect(data, 5, false, true), ZQ_DROP_NONE);
  ExpectNoAssertion();
}

TEST_F(DisplayAdderTest, LinkedItemsAreOfferedForOneAssignedItemOfASharedGroup) {
  AddFourSwitchFrame();
  std::vector<std::vector<uint32_t>> asked;
  CZQVwDisplayAdder::SetLinkedItemsDialog([&](const std::vector<uint32_t>& keys) { asked.push_back(keys); });
  CZQNodeDispAdder node(0, 6, 2, false);
  CZQVwDisplayAdder view;
  Start(view, node);
  struct Case {
    std::vector<int> rows;
    bool enabled;
  } cases[] = {{{3}, true}, {{0}, false}, {{3, 0}, false}, {{}, false}};
  for (const Case& c : cases) {
    ZQSelectListRows(view, c.rows);
    EXPECT_EQ(view.CanViewLinkedItems(), c.enabled) << c.rows.size();
  }
  ZQSelectListRows(view, {3});
  view.OnCommand(kZQCmdViewLinkedItems);
  // LED 9 of frame 2 on CPU 0, a common control of switch 2.
  EXPECT_EQ(asked, (std::vector<std::vector<uint32_t>>{{*ZQEncodeDisplayItem({9, 2, 0, 1, 2})}}));
  CZQVwDisplayAdder::SetLinkedItemsDialog(nullptr);
}

// ---------------------------------------------------------------- differences mode

TEST_F(DisplayAdderTest, DifferencesModePairsTheRowsOfBothVersions) {
  CopyVersion(7);
  Exec("UPDATE LedDefinitions SET Tag = 'Lab Changed' WHERE JobID = 2 AND VersionNo = 7 AND LedGrp = 25");
  Exec("DELETE FROM LedLookup WHERE JobID = 2 AND VersionNo = 7 AND CPUNo = 1 AND FrameNo = 1 AND LedNo IN (4, 5)");
  doc.diffMode = true;
  doc.showIdentical = true;
  doc.compared = {2, 7};
  CZQNodeDispAdder node(1, 23, 1, false);
  node.SetPartner(std::make_unique<CZQNodeDispAdder>(1, 23, 1, true));
  CZQVwDisplayAdder view;
  Start(view, node);
  std::vector<std::pair<std::string, int>> rows;
  for (int r = 0; r < 7; ++r) rows.emplace_back(view.List().GetText(r, Led) + " " + view.List().GetText(r, Tag),
                                                view.List().GetRow(r).image);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, int>>{{"0 Waiting Room Smoke", ZQImgNone},
                                                            {"2 Lab Photo/Heat/CO", ZQImgChanged},
                                                            {"2 Lab Changed", ZQImgChangedTo},
                                                            {"4 Lab Bypass", ZQImgDeleted},
                                                            {"4 ", ZQImgAdded},
                                                            {"6 ", ZQImgNone},
                                                            {"8 ", ZQImgNone}}));
  EXPECT_EQ(node.GetDiffCount(), 1);
  // A changed pair shows both items' correlations.
  ZQSelectListRows(view, {2});
  view.SelectChanged();
  EXPECT_EQ(pane.shown.back().mode, ZQCorrsMode::Both);
  EXPECT_EQ(pane.shown.back().items.size(), 2u);
  ExpectNoAssertion();
}

}  // namespace
