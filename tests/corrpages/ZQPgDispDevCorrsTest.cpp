// The pages of selected display items and zone switches over a real job
// database: the circuits of LED groups and manual-control groups, what an add
// writes by assignment category, the linked-items question, the delete that
// clears a circuit from every group of the items, and the zone switches'
// outputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "corrpages/ZQCorrLinkedItems.h"
#include "corrpages/ZQPgDispDevCorrs.h"
#include "corrpages/ZQPgZoneDevCorrs.h"
#include "tests/corrpages/ZQCircuitPageTestUtil.h"
#include "tests/corrpages/ZQCorrTestEnv.h"

namespace {

using Numbers = std::vector<uint32_t>;

uint32_t Item(int frame, int led, int ledType, int category, int cpu = 0) {
  return *ZQEncodeDisplayItem({static_cast<uint32_t>(led), static_cast<uint32_t>(frame), static_cast<uint32_t>(cpu),
                               ZQDisplayKindOfCategory(static_cast<uint32_t>(category)),
                               static_cast<uint32_t>(ledType)});
}

// Display frames of CPU 0: frame 0 of type 0 (two LEDs per item, no
// switches), frame 1 of type 1 (two LEDs per switch), frame 2 of type 2 (three
// LEDs per switch), frame 3 of type 3 (one LED per item). Every LED has a
// group of its own: group = frame * 100 + LED.
class DispPageTest : public ::testing::Test {
protected:
  DispPageTest() {
    const int types[] = {0, 1, 2, 3};
    for (int frame = 0; frame < 4; ++frame) {
      env.Exec(ZQFormat("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (30, 1, 0, %d, "
                        "%d)",
                        frame, types[frame]));
      for (int led = 0; led < 12; ++led) Led(frame, led, frame * 100 + led);
    }
    ZQSetLinkedItemsAsk([this](const std::vector<uint32_t>&) {
      ++asked;
      return answer;
    });
  }
  ~DispPageTest() override { ZQSetLinkedItemsAsk(nullptr); }

  void Led(int frame, int led, int group) {
    env.Exec(ZQFormat("INSERT OR IGNORE INTO LedDefinitions (JobID, VersionNo, LedGrp, LedType, Tag) VALUES (30, 1, %d, "
                      "2, '')",
                      group));
    env.Exec(ZQFormat("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (30, 1, 0, %d, %d, "
                      "%d)",
                      frame, led, group));
  }
  void Row(const std::string& table, const std::string& columns, const std::string& values) {
    env.Exec("INSERT INTO " + table + " (JobID, VersionNo, " + columns + ") VALUES (30, 1, " + values + ")");
  }
  long long Count(const std::string& table, const std::string& where) {
    return env.Value("SELECT COUNT(*) FROM " + table + " WHERE JobID = 30 AND VersionNo = 1 AND " + where);
  }
  // A switch of frame `frame` with its manual-control group.
  void Switch(int frame, int sw, int group, int ctrlType = 2) {
    Row("ManCtrlGroups", "CtrlGrp, CtrlType", ZQFormat("%d, %d", group, ctrlType));
    Row("SwManCtrl", "CPUNo, FrameNo, SwitchNo, CtrlGrp", ZQFormat("0, %d, %d, %d", frame, sw, group));
  }

  CZQCorrTestEnv env;
  CZQTestPageHost host;
  int asked = 0;
  bool answer = true;
};

TEST_F(DispPageTest, LedPagesShowTheCircuitsCommonToTheItems) {
  // Items A (LEDs 0/1), B (2/3), C (4/5) of frame 0.
  for (int in : {1, 4, 7}) Row("LedIpts", "LedGrp, IptCkt, ChkActive", ZQFormat("0, %d, 1", in));
  for (int in : {4, 7, 9}) Row("LedIpts", "LedGrp, IptCkt, ChkActive", ZQFormat("2, %d, 1", in));
  for (int out : {1, 2}) Row("LedOpts", "LedGrp, OptCkt, ChkActive", ZQFormat("0, %d, 1", out));
  Row("LedOpts", "LedGrp, OptCkt, ChkActive", "2, 2, 1");
  const uint32_t a = Item(0, 0, 1, 3), b = Item(0, 2, 1, 3), c = Item(0, 4, 1, 3);
  struct Case {
    const char* name;
    bool output;
    std::vector<uint32_t> selection;
    Numbers rows;
  };
  const Case cases[] = {
      {"inputs of A", false, {a}, {1, 4, 7}},
      {"inputs of A and B", false, {a, b}, {4, 7}},
      {"an LED without inputs does not narrow", false, {a, c, b}, {4, 7}},
      {"outputs of A and B", true, {a, b}, {2}},
      {"an LED without outputs empties", true, {a, b, c}, {}},
  };
  for (const Case& cs : cases) {
    std::unique_ptr<CZQPgBase> page;
    if (cs.output)
      page = std::make_unique<CZQPgDispOptDevCorrs>(&host, 9, 645);
    else
      page = std::make_unique<CZQPgDispIptDevCorrs>(&host, 4, 640);
    page->SetItems(cs.selection, ZQ_CORRMODE_OPEN);
    EXPECT_EQ(RowNumbers(page->Items()), cs.rows) << cs.name;
    EXPECT_EQ(page->GetKind(), cs.output ? 128 : 0) << cs.name;
  }
}

TEST_F(DispPageTest, AddingAnInputWritesTheLedRowsOfTheCategory) {
  struct Case {
    const char* name;
    uint32_t item;
    std::vector<std::pair<int, int>> rows;  // (LedGrp, ChkActive) written for input 5
  };
  const Case cases[] = {
      {"two LEDs, type 6", Item(0, 0, 6, 3), {{0, 0}, {1, 1}}},
      {"two LEDs, type 2", Item(0, 2, 2, 3), {{2, 1}, {3, 1}}},
      {"category 15", Item(0, 4, 88, 15), {{4, 1}, {5, 1}}},
      {"category 5", Item(0, 6, 10, 5), {{6, 1}}},
      {"category 17", Item(0, 8, 94, 17), {{8, 1}, {9, 1}}},
      {"one LED", Item(3, 1, 6, 3), {{301, 0}}},
  };
  for (const Case& c : cases) {
    CZQPgDispIptDevCorrs page(&host, 4, 640);
    page.SetItems({c.item}, ZQ_CORRMODE_OPEN);
    page.FillList();
    EXPECT_TRUE(page.AddCorr({c.item}, page.CircuitKey(5), true)) << c.name;
    const SZQDispItem item = SZQDispItem::FromKey(c.item);
    const int first = item.frame * 100 + item.led;
    EXPECT_EQ(Count("LedIpts", ZQFormat("IptCkt = 5 AND LedGrp IN (%d, %d)", first, first + 1)),
              static_cast<long long>(c.rows.size()))
        << c.name;
    for (const auto& [group, chk] : c.rows)
      EXPECT_EQ(Count("LedIpts", ZQFormat("IptCkt = 5 AND LedGrp = %d AND ChkActive = %d", group, chk)), 1)
          << c.name << " group " << group;
    EXPECT_EQ(RowNumbers(page.Items()), (Numbers{5})) << c.name;
    EXPECT_EQ(page.List().Model().GetRowCount(), 1) << c.name;
  }
}

TEST_F(DispPageTest, AddingAnOutputWritesTheLedRowsOfTheCategory) {
  struct Case {
    uint32_t item;
    int chkFirst;
  };
  for (const Case& c : {Case{Item(0, 0, 9, 4), 0}, Case{Item(0, 2, 7, 4), 1}, Case{Item(0, 4, 92, 16), 1}}) {
    host.linkedConfirmed = false;
    CZQPgDispOptDevCorrs page(&host, 9, 645);
    page.SetItems({c.item}, ZQ_CORRMODE_OPEN);
    EXPECT_TRUE(page.AddCorr({c.item}, page.CircuitKey(3), false));
    const int first = SZQDispItem::FromKey(c.item).led;
    EXPECT_EQ(Count("LedOpts", ZQFormat("OptCkt = 3 AND LedGrp = %d AND ChkActive = %d", first, c.chkFirst)), 1);
    EXPECT_EQ(Count("LedOpts", ZQFormat("OptCkt = 3 AND LedGrp = %d AND ChkActive = 1", first + 1)), 1);
  }
}

TEST_F(DispPageTest, LinkedLedGroupsAskOncePerAddAndCancelWritesNothing) {
  // LED 6 of frame 0 shares the group of LED 0; LED 8 the group of LED 2.
  env.Exec("UPDATE LedLookup SET LedGrp = 0 WHERE JobID = 30 AND VersionNo = 1 AND FrameNo = 0 AND LedNo = 6");
  env.Exec("UPDATE LedLookup SET LedGrp = 2 WHERE JobID = 30 AND VersionNo = 1 AND FrameNo = 0 AND LedNo = 8");
  const std::vector<uint32_t> items = {Item(0, 0, 2, 3), Item(0, 2, 2, 3)};
  CZQPgDispIptDevCorrs page(&host, 4, 640);
  page.SetItems(items, ZQ_CORRMODE_OPEN);

  answer = false;
  EXPECT_FALSE(page.AddCorr(items, page.CircuitKey(5), true));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 5"), 0);
  EXPECT_FALSE(host.linkedConfirmed);

  answer = true;
  asked = 0;
  EXPECT_TRUE(page.AddCorr(items, page.CircuitKey(5), true));
  EXPECT_EQ(asked, 2);  // once per linked LED
  EXPECT_TRUE(host.linkedConfirmed);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 5"), 4);
  // Further candidates of the same add go in without asking.
  EXPECT_TRUE(page.AddCorr(items, page.CircuitKey(6), true));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 6"), 4);
}

TEST_F(DispPageTest, DeletingAnOutputClearsEveryGroupOfTheItem) {
  // Switch 0 of frame 1 (LEDs 0 and 1) with manual-control group 5 driving
  // output 2 in two states, a switch input 8 driving output 2, output 2 on
  // both LEDs, and output 2's proving input 3 on the LEDs with the proving mark.
  Switch(1, 0, 5);
  Row("ManCtrlOpts", "CtrlGrp, State, OptCkt, TurnOn", "5, 1, 2, 1");
  Row("ManCtrlOpts", "CtrlGrp, State, OptCkt, TurnOn", "5, 2, 2, 0");
  Row("ManCtrlOpts", "CtrlGrp, State, OptCkt, TurnOn", "5, 1, 3, 1");
  Row("SwInputs", "CPUNo, FrameNo, SwitchNo, IptCkt", "0, 1, 0, 8");
  Row("IOCorrs", "IptCkt, OptCkt", "8, 2");
  for (int group : {100, 101}) {
    Row("LedOpts", "LedGrp, OptCkt, ChkActive", ZQFormat("%d, 2, 1", group));
    Row("LedIpts", "LedGrp, IptCkt, ChkActive", ZQFormat("%d, 3, 1", group));
    Row("LedProvingStat", "LedGrp, ProvingGrp", ZQFormat("%d, 0", group));
  }
  Row("ProvingCtrl", "ProvingGrp, OptCkt", "0, 2");
  Row("ProvingIpts", "ProvingGrp, IptCkt, MatchState", "0, 3, 1");

  const uint32_t item = Item(1, 0, 9, 4);
  CZQPgDispOptDevCorrs page(&host, 9, 645);
  page.SetItems({item}, ZQ_CORRMODE_OPEN);
  page.FillList();
  ASSERT_EQ(RowNumbers(page.Items()), (Numbers{2}));
  SelectRowsOf(page, {2});
  EXPECT_TRUE(page.DeleteCorrs({item}));
  EXPECT_EQ(Count("LedOpts", "OptCkt = 2"), 0);
  EXPECT_EQ(Count("ManCtrlOpts", "OptCkt = 2"), 0);
  EXPECT_EQ(Count("ManCtrlOpts", "OptCkt = 3"), 1);
  EXPECT_EQ(Count("IOCorrs", "IptCkt = 8 AND OptCkt = 2"), 0);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 3"), 0);
  EXPECT_EQ(Count("LedProvingStat", "ProvingGrp = 0"), 0);
  // The proving group itself stays: it belongs to the output.
  EXPECT_EQ(Count("ProvingIpts", "IptCkt = 3"), 1);
  EXPECT_TRUE(page.Items().empty());
}

TEST_F(DispPageTest, SwitchPagesListAndAddTheGroupsCircuits) {
  Switch(1, 0, 5);
  Switch(1, 1, 6);
  for (int in : {1, 4}) Row("ManCtrlIpts", "CtrlGrp, State, IptCkt", ZQFormat("5, 1, %d", in));
  Row("ManCtrlIpts", "CtrlGrp, State, IptCkt", "6, 1, 4");
  Row("ManCtrlIpts", "CtrlGrp, State, IptCkt", "6, 2, 1");  // another state: not listed
  const uint32_t s0 = Item(1, 0, 72, 6), s1 = Item(1, 2, 72, 6);
  CZQPgManCtlIptDevCorrs inputs(&host, 4, 640);
  inputs.SetItems({s0}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(RowNumbers(inputs.Items()), (Numbers{1, 4}));
  inputs.SetItems({s0, s1}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(RowNumbers(inputs.Items()), (Numbers{4}));

  EXPECT_TRUE(inputs.AddCorr({s0, s1}, inputs.CircuitKey(7), true));
  EXPECT_EQ(Count("ManCtrlIpts", "IptCkt = 7 AND State = 1 AND CtrlGrp IN (5, 6)"), 2);
  EXPECT_EQ(RowNumbers(inputs.Items()), (Numbers{4, 7}));

  // Category 10 of an LED type other than 71: on in state 1, off in state 2,
  // and the first LED shows the output.
  struct Case {
    int ledType;
    int turnOn1;
  };
  for (const Case& c : {Case{72, 1}, Case{71, 0}}) {
    env.Exec("DELETE FROM ManCtrlOpts");
    env.Exec("DELETE FROM LedOpts");
    host.linkedConfirmed = false;
    const uint32_t sw = Item(1, 0, c.ledType, 10);
    CZQPgManCtlOptDevCorrs outputs(&host, 9, 645);
    outputs.SetItems({sw}, ZQ_CORRMODE_OPEN);
    EXPECT_TRUE(outputs.AddCorr({sw}, outputs.CircuitKey(2), false));
    EXPECT_EQ(Count("ManCtrlOpts", ZQFormat("CtrlGrp = 5 AND OptCkt = 2 AND State = 1 AND TurnOn = %d", c.turnOn1)), 1);
    EXPECT_EQ(Count("ManCtrlOpts", ZQFormat("CtrlGrp = 5 AND OptCkt = 2 AND State = 2 AND TurnOn = %d", !c.turnOn1)),
              1);
    EXPECT_EQ(Count("LedOpts", ZQFormat("OptCkt = 2 AND LedGrp = 100 AND ChkActive = %d", c.turnOn1)), 1);
  }
}

TEST_F(DispPageTest, AProvingSwitchShowsTheProvingInputsAndGroup) {
  // Switch 1 of frame 2 (three LEDs 3, 4, 5; groups 203-205).
  Switch(2, 1, 7, 0);
  Row("ProvingCtrl", "ProvingGrp, OptCkt", "4, 2");
  Row("ProvingIpts", "ProvingGrp, IptCkt, MatchState", "4, 6, 1");
  const uint32_t sw = Item(2, 3, 74, 11);
  CZQPgManCtlOptDevCorrs page(&host, 9, 645);
  page.SetItems({sw}, ZQ_CORRMODE_OPEN);
  EXPECT_TRUE(page.AddCorr({sw}, page.CircuitKey(2), false));
  // LED type 74: off in state 1, on in state 2; the input on LED 0 active,
  // on LED 1 not; the group on LED 2.
  EXPECT_EQ(Count("ManCtrlOpts", "CtrlGrp = 7 AND OptCkt = 2 AND State = 1 AND TurnOn = 0"), 1);
  EXPECT_EQ(Count("ManCtrlOpts", "CtrlGrp = 7 AND OptCkt = 2 AND State = 2 AND TurnOn = 1"), 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 6 AND LedGrp = 203 AND ChkActive = 1"), 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 6 AND LedGrp = 204 AND ChkActive = 0"), 1);
  EXPECT_EQ(Count("LedProvingStat", "LedGrp = 205 AND ProvingGrp = 4"), 1);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 2"), 0);

  // Without a proving group the output itself goes on the first two LEDs.
  host.linkedConfirmed = false;
  EXPECT_TRUE(page.AddCorr({sw}, page.CircuitKey(3), false));
  EXPECT_EQ(Count("LedOpts", "OptCkt = 3 AND LedGrp = 203 AND ChkActive = 1"), 1);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 3 AND LedGrp = 204 AND ChkActive = 0"), 1);
}

TEST_F(DispPageTest, ZoneSwitchesListTheOutputsTheirCircuitsDrive) {
  // Zone switches 0 and 1 of frame 1 drive input circuits 8 and 9.
  Row("SwInputs", "CPUNo, FrameNo, SwitchNo, IptCkt", "0, 1, 0, 8");
  Row("SwInputs", "CPUNo, FrameNo, SwitchNo, IptCkt", "0, 1, 1, 9");
  Row("SwInputs", "CPUNo, FrameNo, SwitchNo, IptCkt", "0, 1, 2, 5");
  env.Exec("DELETE FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND IptCkt IN (5, 8, 9)");
  for (int out : {1, 2}) Row("IOCorrs", "IptCkt, OptCkt", ZQFormat("8, %d", out));
  Row("IOCorrs", "IptCkt, OptCkt", "9, 1");
  const uint32_t z0 = Item(1, 0, 65, 9), z1 = Item(1, 2, 60, 8), z2 = Item(1, 4, 60, 8);
  struct Case {
    std::vector<uint32_t> selection;
    Numbers relays;
  };
  for (const Case& c : {Case{{z0}, {1, 2}}, Case{{z0, z1}, {1}}, Case{{z0, z2}, {1, 2}}, Case{{z2}, {}}}) {
    CZQPgZoneDevCorrs page(&host, 9, 645);
    page.SetItems(c.selection, ZQ_CORRMODE_OPEN);
    EXPECT_EQ(RowNumbers(page.Items()), c.relays);
    CZQPgZoneDevCorrs signal(&host, 8, 644);
    signal.SetItems(c.selection, ZQ_CORRMODE_OPEN);
    EXPECT_TRUE(signal.Items().empty());
  }

  // Adding output 3: the first switch is of category 9, so the LEDs show it.
  CZQPgZoneDevCorrs page(&host, 9, 645);
  page.SetItems({z0, z1}, ZQ_CORRMODE_OPEN);
  page.FillList();
  EXPECT_TRUE(page.AddCorr({z0, z1}, page.CircuitKey(3), true));
  EXPECT_EQ(Count("IOCorrs", "OptCkt = 3 AND IptCkt IN (8, 9)"), 2);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 3 AND ChkActive = 1 AND LedGrp IN (100, 102)"), 2);
  EXPECT_EQ(RowNumbers(page.Items()), (Numbers{1, 3}));
  // Category 8 first: only the correlations.
  EXPECT_TRUE(page.AddCorr({z1, z0}, page.CircuitKey(4), true));
  EXPECT_EQ(Count("IOCorrs", "OptCkt = 4 AND IptCkt IN (8, 9)"), 2);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 4"), 0);
  // Output 1, driven by both already: nothing written, nothing shown twice.
  const int rows = page.List().Model().GetRowCount();
  EXPECT_TRUE(page.AddCorr({z0, z1}, page.CircuitKey(1), true));
  EXPECT_EQ(page.List().Model().GetRowCount(), rows);

  // Deleting output 3 from the zone switches.
  SelectRowsOf(page, {3});
  EXPECT_TRUE(page.DeleteCorrs({z0, z1}));
  EXPECT_EQ(Count("IOCorrs", "OptCkt = 3 AND IptCkt IN (8, 9)"), 0);
  EXPECT_EQ(Count("IOCorrs", "OptCkt = 3"), 3);  // other inputs keep it
  EXPECT_EQ(Count("LedOpts", "OptCkt = 3"), 0);

  // Two versions compare by the positions of the driven outputs.
  env.CompareWithVersion2();
  env.Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (30, 2, 0, 1, 1)");
  env.Exec("INSERT INTO SwInputs (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, IptCkt) VALUES (30, 2, 0, 1, 0, 8)");
  env.Exec("DELETE FROM IOCorrs WHERE JobID = 30 AND VersionNo = 2 AND IptCkt = 8");
  env.Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (30, 2, 8, 1)");
  EXPECT_FALSE(page.CorrsEqual(z0, z0));  // version 1 drives 1, 2 and 4
  env.Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (30, 2, 8, 2)");
  env.Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (30, 2, 8, 4)");
  EXPECT_TRUE(page.CorrsEqual(z0, z0));
}

TEST_F(DispPageTest, AZoneSwitchRefusedAnOutputOfAnOutputZoneWritesNothingForIt) {
  // Switches 0 and 1 of frame 1 (their first LEDs are groups 100 and 102)
  // drive input circuits 8 and 9; output 5 stands in output zone 40, output
  // 3 does not.
  Row("SwInputs", "CPUNo, FrameNo, SwitchNo, IptCkt", "0, 1, 0, 8");
  Row("SwInputs", "CPUNo, FrameNo, SwitchNo, IptCkt", "0, 1, 1, 9");
  env.Exec("DELETE FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND IptCkt IN (8, 9)");
  env.Exec("DELETE FROM LedOpts WHERE JobID = 30 AND VersionNo = 1 AND OptCkt IN (3, 5)");
  Row("OptZnCorrs", "OptCkt, OptZnCkt", "5, 40");
  const uint32_t z0 = Item(1, 0, 65, 9), z1 = Item(1, 2, 65, 9);
  struct Case {
    const char* name;
    std::vector<uint32_t> selection;
    int output;
    const char* ioCorrs;  // the [IOCorrs] rows of inputs 8 and 9 to the output afterwards
    const char* ledOpts;  // the [LedOpts] rows of the output afterwards
    long long ioCount, ledCount;
    bool listed;
  };
  const Case cases[] = {
      // The refusal leaves no row of the output behind: its LED would show an
      // output the switch does not drive, and no delete of the page reaches it.
      {"refused for the only switch", {z0}, 5, "OptCkt = 5", "OptCkt = 5", 0, 0, false},
      {"refused for both switches", {z0, z1}, 5, "OptCkt = 5", "OptCkt = 5", 0, 0, false},
      // An output the switches may drive goes on both switches' first LEDs.
      {"added", {z0, z1}, 3, "OptCkt = 3", "OptCkt = 3 AND ChkActive = 1 AND LedGrp IN (100, 102)", 2, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    env.prompt.Clear();
    CZQPgZoneDevCorrs page(&host, 9, 645);
    page.SetItems(c.selection, ZQ_CORRMODE_OPEN);
    page.FillList();
    EXPECT_TRUE(page.AddCorr(c.selection, page.CircuitKey(static_cast<uint32_t>(c.output)), true));
    EXPECT_EQ(Count("IOCorrs", std::string(c.ioCorrs) + " AND IptCkt IN (8, 9)"), c.ioCount);
    EXPECT_EQ(Count("LedOpts", c.ledOpts), c.ledCount);
    EXPECT_EQ(Count("LedOpts", ZQFormat("OptCkt = %d", c.output)), c.ledCount);
    EXPECT_EQ(page.Items().empty(), !c.listed);
    EXPECT_EQ(env.prompt.GetShown().empty(), c.listed);
  }
}

}  // namespace
