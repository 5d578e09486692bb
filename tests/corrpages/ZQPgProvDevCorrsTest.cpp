// The proving page over a real job database: proving inputs of outputs and
// the outputs an input proves, adding and deleting proving inputs with the
// rewiring of a three-LED proving switch, and the input that already proves
// another output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "corrpages/ZQPgProvDevCorrs.h"
#include "tests/corrpages/ZQCircuitPageTestUtil.h"
#include "tests/corrpages/ZQCorrTestEnv.h"

namespace {

using Numbers = std::vector<uint32_t>;

constexpr uint8_t kInputs = 7, kOutputs = 9;

// Inputs 3, 5 and 6 are monitor inputs (the proving kind). Frame 2 of CPU 0
// is of type 2 (three LEDs per switch); its switch 1 (LEDs 3, 4, 5; groups
// 203, 204, 205, the first of LED type 74) belongs to manual-control group 7
// (type 0), which turns outputs 2 and 3 on in state 1. Both outputs show on
// the switch's first two LEDs.
class ProvPageTest : public ::testing::Test {
protected:
  ProvPageTest() {
    env.Exec("UPDATE InputCircuits SET ProcessType = 7 WHERE JobID = 30 AND VersionNo = 1 AND CktNo IN (3, 5, 6)");
    env.Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (30, 1, 0, 2, 2)");
    for (int led = 3; led <= 5; ++led) {
      env.Exec(ZQFormat("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, LedType, Tag) VALUES (30, 1, %d, %d, '')",
                        200 + led, led == 3 ? 74 : 2));
      env.Exec(ZQFormat("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (30, 1, 0, 2, %d, "
                        "%d)",
                        led, 200 + led));
    }
    Row("ManCtrlGroups", "CtrlGrp, CtrlType", "7, 0");
    Row("SwManCtrl", "CPUNo, FrameNo, SwitchNo, CtrlGrp", "0, 2, 1, 7");
    for (int out : {2, 3}) {
      Row("ManCtrlOpts", "CtrlGrp, State, OptCkt, TurnOn", ZQFormat("7, 1, %d, 1", out));
      Row("LedOpts", "LedGrp, OptCkt, ChkActive", ZQFormat("203, %d, 1", out));
      Row("LedOpts", "LedGrp, OptCkt, ChkActive", ZQFormat("204, %d, 0", out));
    }
  }
  void Row(const std::string& table, const std::string& columns, const std::string& values) {
    env.Exec("INSERT INTO " + table + " (JobID, VersionNo, " + columns + ") VALUES (30, 1, " + values + ")");
  }
  long long Count(const std::string& table, const std::string& where) {
    return env.Value("SELECT COUNT(*) FROM " + table + " WHERE JobID = 30 AND VersionNo = 1 AND " + where);
  }
  int GroupOf(int out) {
    return static_cast<int>(
        env.Value(ZQFormat("SELECT COALESCE(MAX(ProvingGrp), -1) FROM ProvingCtrl WHERE JobID = 30 AND VersionNo = 1 AND "
                           "OptCkt = %d",
                           out)));
  }

  CZQCorrTestEnv env;
  CZQTestPageHost host;
};

TEST_F(ProvPageTest, AddingAProvingInputMakesTheGroupAndRewiresTheSwitch) {
  CZQPgProvDevCorrs page(&host, kInputs, 646);
  EXPECT_EQ(page.GetKind(), 1);
  page.SetItems({SelOut(2)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  EXPECT_TRUE(page.AddCorr({SelOut(2)}, page.CircuitKey(3), true));
  const int group = GroupOf(2);
  ASSERT_GE(group, 0);
  EXPECT_EQ(Count("ProvingIpts", ZQFormat("ProvingGrp = %d AND IptCkt = 3 AND MatchState = 1", group)), 1);
  EXPECT_EQ(Count("LedIpts", "LedGrp = 203 AND IptCkt = 3 AND ChkActive = 1"), 1);
  EXPECT_EQ(Count("LedIpts", "LedGrp = 204 AND IptCkt = 3 AND ChkActive = 0"), 1);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 2"), 0);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 3"), 2);  // the other output keeps its LEDs
  EXPECT_EQ(Count("LedProvingStat", ZQFormat("LedGrp = 205 AND ProvingGrp = %d", group)), 1);
  ASSERT_EQ(page.List().Model().GetRowCount(), 1);
  EXPECT_EQ(page.List().Model().GetText(0, CZQPgDeviceCorrs::ColType), "Proving Input");

  // The input's page lists the output it proves.
  CZQPgProvDevCorrs outputs(&host, kOutputs, 647);
  EXPECT_EQ(outputs.GetKind(), 129);
  outputs.SetItems({SelIn(3)}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(RowNumbers(outputs.Items()), (Numbers{2}));
}

TEST_F(ProvPageTest, AnInputProvingAnotherOutputStaysThereAndMakesNoGroup) {
  Row("ProvingCtrl", "ProvingGrp, OptCkt", "0, 1");
  Row("ProvingIpts", "ProvingGrp, IptCkt, MatchState", "0, 5, 1");
  CZQPgProvDevCorrs page(&host, kInputs, 646);
  page.SetItems({SelOut(2)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  EXPECT_TRUE(page.AddCorr({SelOut(2)}, page.CircuitKey(5), true));
  EXPECT_EQ(GroupOf(2), -1);
  EXPECT_EQ(Count("ProvingIpts", "IptCkt = 5"), 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 5"), 0);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 2"), 2);
  EXPECT_FALSE(env.prompt.GetShown().empty());
  EXPECT_TRUE(page.Items().empty());
  EXPECT_EQ(page.List().Model().GetRowCount(), 0);
}

TEST_F(ProvPageTest, DeletingProvingInputs) {
  CZQPgProvDevCorrs page(&host, kInputs, 646);
  page.SetItems({SelOut(2)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  ASSERT_TRUE(page.AddCorr({SelOut(2)}, page.CircuitKey(3), true));
  ASSERT_TRUE(page.AddCorr({SelOut(2)}, page.CircuitKey(6), true));
  const int group = GroupOf(2);
  EXPECT_EQ(RowNumbers(page.Items()), (Numbers{3, 6}));

  // One of two: the group stays and the output stays off the LEDs.
  SelectRowsOf(page, {3});
  EXPECT_TRUE(page.DeleteCorrs({SelOut(2)}));
  EXPECT_EQ(GroupOf(2), group);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 3"), 0);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 6"), 2);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 2"), 0);

  // The last: the group goes and the output returns, LED 0 checked (type 74).
  SelectRowsOf(page, {6});
  EXPECT_TRUE(page.DeleteCorrs({SelOut(2)}));
  EXPECT_EQ(GroupOf(2), -1);
  EXPECT_EQ(Count("ProvingIpts", "1 = 1"), 0);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 6"), 0);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 2 AND LedGrp = 203 AND ChkActive = 1"), 1);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 2 AND LedGrp = 204 AND ChkActive = 0"), 1);
  EXPECT_EQ(Count("LedProvingStat", "LedGrp = 205"), 0);
  EXPECT_TRUE(page.Items().empty());
}

TEST_F(ProvPageTest, DeletingTheLastInputKeepsTheMarksOfTheLaterGroups) {
  // Output 3 gets group 0 and output 2 group 1, both marked on LED 5.
  CZQPgProvDevCorrs page(&host, kInputs, 646);
  page.SetItems({SelOut(3)}, ZQ_CORRMODE_OPEN);
  ASSERT_TRUE(page.AddCorr({SelOut(3)}, page.CircuitKey(3), false));
  CZQPgProvDevCorrs second(&host, kInputs, 646);
  second.SetItems({SelOut(2)}, ZQ_CORRMODE_OPEN);
  ASSERT_TRUE(second.AddCorr({SelOut(2)}, second.CircuitKey(6), false));
  ASSERT_EQ(GroupOf(3), 0);
  ASSERT_EQ(GroupOf(2), 1);
  page.SetItems({SelOut(3)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  SelectRowsOf(page, {3});
  EXPECT_TRUE(page.DeleteCorrs({SelOut(3)}));
  // Output 2's group moved down to 0 and keeps its mark on LED 5.
  EXPECT_EQ(GroupOf(2), 0);
  EXPECT_EQ(Count("LedProvingStat", "LedGrp = 205 AND ProvingGrp = 0"), 1);
}

TEST_F(ProvPageTest, AnInputProvingAnotherOutputOfTheGroupStaysOnTheLeds) {
  // Input 3 proves output 3 (same manual-control group); output 2 gets input
  // 6 and input 3 shows on the switch through output 3.
  Row("ProvingCtrl", "ProvingGrp, OptCkt", "0, 3");
  Row("ProvingIpts", "ProvingGrp, IptCkt, MatchState", "0, 3, 1");
  for (int g : {203, 204}) Row("LedIpts", "LedGrp, IptCkt, ChkActive", ZQFormat("%d, 3, 1", g));
  Row("ProvingCtrl", "ProvingGrp, OptCkt", "1, 2");
  Row("ProvingIpts", "ProvingGrp, IptCkt, MatchState", "1, 6, 1");
  for (int g : {203, 204}) Row("LedIpts", "LedGrp, IptCkt, ChkActive", ZQFormat("%d, 6, 1", g));
  // Removing input 6 from output 2 takes it off; input 3 is not touched.
  CZQPgProvDevCorrs page(&host, kInputs, 646);
  page.SetItems({SelOut(2)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  SelectRowsOf(page, {6});
  EXPECT_TRUE(page.DeleteCorrs({SelOut(2)}));
  EXPECT_EQ(Count("LedIpts", "IptCkt = 6"), 0);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 3"), 2);

  // An input that proves output 3 and is removed from output 3 while it
  // still proves nothing else of the group leaves the LEDs too.
  CZQPgProvDevCorrs three(&host, kInputs, 646);
  three.SetItems({SelOut(3)}, ZQ_CORRMODE_OPEN);
  three.FillList();
  SelectRowsOf(three, {3});
  EXPECT_TRUE(three.DeleteCorrs({SelOut(3)}));
  EXPECT_EQ(Count("LedIpts", "IptCkt = 3"), 0);
}

TEST_F(ProvPageTest, VersionsCompareTheProvingInputsByPosition) {
  Row("ProvingCtrl", "ProvingGrp, OptCkt", "0, 2");
  Row("ProvingIpts", "ProvingGrp, IptCkt, MatchState", "0, 3, 1");
  env.Exec("UPDATE InputCircuits SET ProcessType = 7 WHERE JobID = 30 AND VersionNo = 2 AND CktNo IN (3, 5, 6)");
  env.Exec("INSERT INTO ProvingCtrl (JobID, VersionNo, ProvingGrp, OptCkt) VALUES (30, 2, 4, 2)");
  env.Exec("INSERT INTO ProvingIpts (JobID, VersionNo, ProvingGrp, IptCkt, MatchState) VALUES (30, 2, 4, 5, 1)");
  env.CompareWithVersion2();
  CZQPgProvDevCorrs page(&host, kInputs, 646);
  EXPECT_FALSE(page.CorrsEqual(SelOut(2), SelOut(2)));
  env.Exec("UPDATE ProvingIpts SET IptCkt = 3 WHERE JobID = 30 AND VersionNo = 2");
  EXPECT_TRUE(page.CorrsEqual(SelOut(2), SelOut(2)));
}

}  // namespace
