// The phone-select switch pages and the status-to-display-item pages over a
// real job database: what a phone connection writes, its refusals, a phone
// circuit shared by switches of two annunciators and its delete; the
// common-control switches and system LEDs of a status, their free LED
// positions, the Auxiliary Reset guard and the comparison of two versions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "corrpages/ZQCorrLinkedItems.h"
#include "corrpages/ZQPgPhoneSelCorrs.h"
#include "corrpages/ZQPgStatusDispCorrs.h"
#include "tests/corrpages/ZQCircuitPageTestUtil.h"
#include "tests/corrpages/ZQCorrTestEnv.h"

namespace {

using Keys = std::vector<uint32_t>;

// Base for both page groups below: it holds a real job database and a page host, and its helpers
// build job 30 with direct SQL and read it back the same way. The tests change data through the
// pages and then check the tables, so a page that only updated its own list would fail. A second
// page is often built on the same database to see what a fresh load finds.
class DispFixture : public ::testing::Test {
protected:
  // The question about linked items is answered yes for the whole test, so a refusal in a test
  // comes from the page's own checks and not from this answer.
  DispFixture() {
    ZQSetLinkedItemsAsk([](const std::vector<uint32_t>&) { return true; });
  }
  // The ask function is set by a free function, outside the fixture, so it is reset here to keep
  // the yes answer from reaching later tests.
  ~DispFixture() override { ZQSetLinkedItemsAsk(nullptr); }

  // The job and version columns are filled in here, so callers name only the others. Text values
  // must bring their own SQL quotes, and tables without these two columns need a plain Exec.
  void Row(const std::string& table, const std::string& columns, const std::string& values, int version = 1) {
    env.Exec(ZQFormat("INSERT INTO %s (JobID, VersionNo, %s) VALUES (30, %d, %s)", table.c_str(), columns.c_str(),
                      version, values.c_str()));
  }
  // Puts one LED into one group. Calling it twice for the same LED with different groups gives
  // that LED two groups, which is how a phone-select LED is built.
  void Led(int cpu, int frame, int led, int group, int type, const std::string& tag = "", int version = 1) {
    // OR IGNORE lets several LEDs share a group: the first call defines it, and a later call with
    // the same group number leaves its type and tag as they are.
    env.Exec(ZQFormat("INSERT OR IGNORE INTO LedDefinitions (JobID, VersionNo, LedGrp, LedType, Tag) VALUES (30, %d, "
                      "%d, %d, '%s')",
                      version, group, type, tag.c_str()));
    Row("LedLookup", "CPUNo, FrameNo, LedNo, LedGrp", ZQFormat("%d, %d, %d, %d", cpu, frame, led, group), version);
  }
  // Looks at version 1 only. The condition follows an AND and so cannot be empty; "1 = 1" counts
  // all rows of the version.
  long long Count(const std::string& table, const std::string& where) {
    return env.Value("SELECT COUNT(*) FROM " + table + " WHERE JobID = 30 AND VersionNo = 1 AND " + where);
  }
  // Probes the group numbers 0 to 19 one by one, so the result is in ascending order and a group
  // numbered 20 or more would be missed.
  std::vector<int> Groups(int cpu, int frame, int led) {
    std::vector<int> groups;
    for (int g = 0; g < 20; ++g)
      if (Count("LedLookup", ZQFormat("CPUNo = %d AND FrameNo = %d AND LedNo = %d AND LedGrp = %d", cpu, frame, led, g)))
        groups.push_back(g);
    return groups;
  }
  // Assigns the flag on each row, which also clears earlier selections. A key that is not in the
  // list leaves nothing selected, so the list must be filled first.
  void SelectKey(CZQPgBase& page, uint32_t key) {
    CZQListModel& rows = page.List().Model();
    for (int r = 0; r < rows.GetRowCount(); ++r) rows.GetRow(r).selected = rows.GetRow(r).data == key;
  }

  CZQCorrTestEnv env;
  CZQTestPageHost host;
};

// ---- phone-select switches ----

// Phone control frames (type 9: switch 6 on LED 1) on CPU 0 (frames 0 and 1)
// and CPU 1 (frame 0); LED 1 of each shows a switch group (type 83, tagged)
// and a phone LED group (type 85), LED 16 a group of its own. Phone circuit
// 5 (loop 1, address 150) has input circuit 10 at address 50; phone circuit
// 6 (address 160) has no partner.
class PhoneTest : public DispFixture {
protected:
  // The running number gives each frame three groups in a row: frame 0 of CPU 0 has 0 (switch), 1
  // (phone LED) and 2 (LED 16), frame 1 of CPU 0 has 3, 4 and 5, and frame 0 of CPU 1 has 6, 7 and
  // 8. The tests name groups by these numbers, so a change to the loop order changes their
  // expectations.
  PhoneTest() {
    Row("CPUConfig", "CPUNo, CPUType, Tag", "1, 0, ''");
    int group = 0;
    for (const auto& [cpu, frame] : std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}}) {
      Row("DisplayFrames", "CPUNo, FrameNo, FrameType", ZQFormat("%d, %d, 9", cpu, frame));
      Led(cpu, frame, 1, group++, 83, ZQFormat("Phone %d.%d", cpu, frame));
      Led(cpu, frame, 1, group++, 85);
      Led(cpu, frame, 16, group++, 0);
    }
    Row("OutputCircuits", "CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag", "5, 1, 150, 268, 15, 'Phone 5'");
    Row("OutputCircuits", "CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag", "6, 1, 160, 268, 15, 'Phone 6'");
    Row("InputCircuits", "CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag", "10, 1, 50, 2304, 2, 'Phone In'");
  }
  // The row key takes the frame before the CPU, the reverse of this helper's own arguments. It
  // names the switch by its LED 1, not by its switch number 6.
  static uint32_t Switch(int cpu, int frame) { return ZQDispRowKey(frame, cpu, 1, 131); }
  // The display-item selection key of a phone-select switch.
  static uint32_t SelSwitch(int cpu, int frame) {
    // This key stands for the switch as the selected item of a page, while Switch() gives the key
    // of the same switch as a row in a list. The two are not interchangeable.
    return *ZQEncodeDisplayItem({1, static_cast<uint32_t>(frame), static_cast<uint32_t>(cpu), 13, 83});
  }
  // Connects the switch with the phone circuit (0: circuits 5 and 6).
  bool Connect(int cpu, int frame, int phone = 5) {
    const Keys selection = phone ? Keys{SelOut(phone)} : Keys{SelOut(5), SelOut(6)};
    // Each call uses a new page, so what an earlier call connected is known to it only through the
    // database.
    CZQPgDevPhoneConnectCorrs page(&host, 651);
    page.SetItems(selection, ZQ_CORRMODE_OPEN);
    return page.AddCorr(selection, Switch(cpu, frame), true);
  }
};

TEST_F(PhoneTest, ConnectingWritesTheSwitchInputAndTheLedRows) {
  CZQPgDevPhoneConnectCorrs page(&host, 651);
  page.SetItems({SelOut(5)}, ZQ_CORRMODE_OPEN);
  EXPECT_TRUE(page.AddCorr({SelOut(5)}, Switch(0, 0), true));
  // Input 10 is the highest number the fixture adds, so the new switch input becomes 11. Its tag
  // is that of the switch's LED group. This is an ASSERT because the checks below rely on the
  // number 11.
  ASSERT_EQ(Count("InputCircuits", "CktNo = 11 AND LoopNo = 0 AND DevAddr = 0 AND DevType = 1024 AND ProcessType = 7 "
                                   "AND Tag = 'Phone 0.0'"),
            1);
  EXPECT_EQ(Count("SwInputs", "CPUNo = 0 AND FrameNo = 0 AND SwitchNo = 6 AND IptCkt = 11"), 1);
  EXPECT_EQ(Count("IOCorrs", "IptCkt = 11 AND OptCkt = 5"), 1);
  // The total comes first and the exact row next: together they prove that circuit 5 has one LED
  // row and that it is in group 0, the switch group.
  EXPECT_EQ(Count("LedOpts", "OptCkt = 5"), 1);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 5 AND LedGrp = 0 AND ChkActive = 1"), 1);
  // The paired input goes to the other group of LED 1, group 1, so the same LED shows the phone
  // circuit and its input through two groups.
  EXPECT_EQ(Count("LedIpts", "IptCkt = 10 AND LedGrp = 1 AND ChkActive = 1"), 1);
  // LED 16 of every phone control frame.
  EXPECT_EQ(Count("LedIpts", "IptCkt = 11 AND LedGrp IN (2, 5, 8) AND ChkActive = 1"), 3);
  // The page that made the connection must know it at once, without another SetItems.
  EXPECT_EQ(page.Items(), Keys{Switch(0, 0)});
  EXPECT_EQ(page.List().Model().GetRowCount(), 1);
  // The circuit lists the switch; its CPU leaves the candidates.
  CZQPgDevPhoneConnectCorrs shown(&host, 651);
  shown.SetItems({SelOut(5)}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(shown.Items(), Keys{Switch(0, 0)});
  // The exclusion holds CPU numbers, not switches: one connected switch takes its whole CPU out of
  // the candidates.
  EXPECT_EQ(shown.GetExcludeList(), "0");
  CZQTestPageHost dialog(true);
  dialog.exclusion = "0";
  CZQPgDevPhoneConnectCorrs candidates(&dialog, 651);
  candidates.RefreshList();
  // With CPU 0 excluded, frame 1 of that CPU drops out too although its switch is free, which
  // leaves only the switch of CPU 1.
  ASSERT_EQ(candidates.List().Model().GetRowCount(), 1);
  EXPECT_EQ(candidates.List().Model().GetRow(0).data, Switch(1, 0));
  // Without the exclusion, a connected switch is still not offered.
  dialog.exclusion.clear();
  candidates.RefreshList();
  // Three switches exist and one is connected, so two remain.
  EXPECT_EQ(candidates.List().Model().GetRowCount(), 2);
  EXPECT_EQ(candidates.List().Model().FindItemData(Switch(0, 0)), -1);
}

// Each case starts from one existing connection, switch 0.0 with circuit 5, and must leave the row
// counts of the tables as they were.
TEST_F(PhoneTest, RefusalsWriteNothing) {
  ASSERT_TRUE(Connect(0, 0));
  struct Case {
    const char* name;
    int cpu;
    int frame;
    int phone;
    int stringId;  // of the message shown, -1 a literal one
  };
  const Case cases[] = {
      {"a second select switch of the circuit on the CPU", 0, 1, 5, 1344},
      {"two phone circuits selected", 1, 0, 0, -1},
      {"a phone circuit without its paired input", 0, 1, 6, -1},
  };
  for (const Case& c : cases) {
    env.prompt.Clear();
    // Must be cleared for each case: the first one sets the flag, and the cases after it expect it
    // to be unset.
    host.linkedConfirmed = false;
    const long long inputs = Count("InputCircuits", "1 = 1");
    const long long ledRows = Count("LedIpts", "1 = 1") + Count("LedOpts", "1 = 1");
    EXPECT_FALSE(Connect(c.cpu, c.frame, c.phone)) << c.name;
    // Stops before front() is called on an empty list, and also proves that a refusal shows a
    // single message.
    ASSERT_EQ(env.prompt.GetShown().size(), 1u) << c.name;
    EXPECT_EQ(env.prompt.GetShown().front().stringId, c.stringId) << c.name;
    // Only the refusal with message 1344 marks the linked items as confirmed; the two literal
    // messages leave the flag alone.
    EXPECT_EQ(host.linkedConfirmed, c.stringId == 1344) << c.name;
    EXPECT_EQ(Count("InputCircuits", "1 = 1"), inputs) << c.name;
    EXPECT_EQ(Count("SwInputs", "1 = 1"), 1) << c.name;
    EXPECT_EQ(Count("LedIpts", "1 = 1") + Count("LedOpts", "1 = 1"), ledRows) << c.name;
  }
}

TEST_F(PhoneTest, ASwitchOfAnotherAnnunciatorSharesTheConnection) {
  ASSERT_TRUE(Connect(0, 0));
  // Drops any prompts of the first connection, so that 425 can only come from the second one.
  env.prompt.Clear();
  EXPECT_TRUE(Connect(1, 0));
  EXPECT_TRUE(env.prompt.WasShown(425));
  // The second switch uses input 11 again instead of getting a switch input of its own.
  EXPECT_EQ(Count("InputCircuits", "DevType = 1024"), 1);
  EXPECT_EQ(Count("SwInputs", "CPUNo = 1 AND FrameNo = 0 AND SwitchNo = 6 AND IptCkt = 11"), 1);
  // LED 1 of CPU 1 had groups 6 and 7 and now shares 0 and 1 with the first switch, so both light
  // from the same rows. Groups 6 and 7 have no LED left, which takes the 9 definitions down to 7.
  EXPECT_EQ(Groups(1, 0, 1), (std::vector<int>{0, 1}));
  EXPECT_EQ(Count("LedDefinitions", "1 = 1"), 7);  // the two groups it left are gone

  // Deleting the shared switch gives it groups of its own and keeps the
  // other switch's connection whole.
  CZQPgDevPhoneConnectCorrs page(&host, 651);
  page.SetItems({SelOut(5)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  ASSERT_EQ(page.List().Model().GetRowCount(), 2);
  // Selects only the CPU 1 row; with both rows selected the delete would not test that the other
  // switch survives.
  SelectKey(page, Switch(1, 0));
  EXPECT_TRUE(page.DeleteCorrs({SelOut(5)}));
  EXPECT_EQ(Count("SwInputs", "CPUNo = 1"), 0);
  EXPECT_EQ(Count("IOCorrs", "IptCkt = 11 AND OptCkt = 5"), 1);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 5 AND LedGrp = 0"), 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 10 AND LedGrp = 1"), 1);
  // The new group numbers are the page's choice, so the test asks only for two groups other than
  // the shared 0 and 1.
  const std::vector<int> own = Groups(1, 0, 1);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0] > 1 && own[1] > 1, true);
  // Adding the two types checks for one switch group and one phone LED group without fixing which
  // has the lower number.
  EXPECT_EQ(env.Value("SELECT LedType FROM LedDefinitions WHERE JobID = 30 AND VersionNo = 1 AND LedGrp = " +
                      std::to_string(own[0])) +
                env.Value("SELECT LedType FROM LedDefinitions WHERE JobID = 30 AND VersionNo = 1 AND LedGrp = " +
                          std::to_string(own[1])),
            83 + 85);
  EXPECT_EQ(page.Items(), Keys{Switch(0, 0)});
}

// Here no other switch uses input 11, so the delete removes the circuit itself and not just the
// link of one switch, unlike the shared case above.
TEST_F(PhoneTest, DeletingTheOnlyConnectionRemovesItsCircuitAndRows) {
  ASSERT_TRUE(Connect(0, 0));
  CZQPgDevPhoneConnectCorrs page(&host, 651);
  page.SetItems({SelOut(5)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  SelectKey(page, Switch(0, 0));
  EXPECT_TRUE(page.DeleteCorrs({SelOut(5)}));
  EXPECT_EQ(Count("InputCircuits", "DevType = 1024"), 0);
  EXPECT_EQ(Count("SwInputs", "1 = 1"), 0);
  EXPECT_EQ(Count("IOCorrs", "OptCkt = 5"), 0);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 5"), 0);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 10"), 0);
  // The LED keeps its groups, as nothing else shares them; only the rows that tied circuits to
  // them are gone.
  EXPECT_EQ(Groups(0, 0, 1), (std::vector<int>{0, 1}));
  EXPECT_EQ(page.List().Model().GetRowCount(), 0);
}

// The same connection made from the other side: the switch is the selected item and the phone
// circuit is the row. The tables must end up with the same rows as from the phone circuit's page.
TEST_F(PhoneTest, ThePhoneSelectPageConnectsOnePhoneCircuit) {
  CZQPgPhoneSelDevCorrs page(&host, 9, 645);
  page.SetItems({SelSwitch(0, 0)}, ZQ_CORRMODE_OPEN);
  EXPECT_TRUE(page.Items().empty());
  const uint32_t phone5 = page.CircuitKey(5);
  EXPECT_TRUE(page.AddCorr({SelSwitch(0, 0)}, phone5, true));
  EXPECT_EQ(Count("SwInputs", "CPUNo = 0 AND FrameNo = 0 AND SwitchNo = 6 AND IptCkt = 11"), 1);
  EXPECT_EQ(Count("IOCorrs", "IptCkt = 11 AND OptCkt = 5"), 1);
  EXPECT_EQ(Count("LedOpts", "OptCkt = 5 AND LedGrp = 0"), 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 10 AND LedGrp = 1"), 1);
  EXPECT_EQ(page.Items(), Keys{phone5});
  // A second phone circuit is refused with 424.
  env.prompt.Clear();
  // Circuit 6 also lacks a paired input, but the message expected is 424, so the limit of one
  // phone circuit is what gets reported.
  EXPECT_FALSE(page.AddCorr({SelSwitch(0, 0)}, page.CircuitKey(6), true));
  EXPECT_TRUE(env.prompt.WasShown(424));
  EXPECT_TRUE(host.linkedConfirmed);
  EXPECT_EQ(Count("IOCorrs", "OptCkt = 6"), 0);
  // The Add dialog offers phone circuits only while the switch has none.
  CZQTestPageHost dialog(true);
  CZQPgPhoneSelDevCorrs candidates(&dialog, 9, 645);
  candidates.RefreshList();
  std::vector<uint32_t> offered;
  for (int r = 0; r < candidates.List().Model().GetRowCount(); ++r)
    offered.push_back(ZQRowNumber(candidates.List().Model().GetRow(r).data));
  // Only the set of offered circuits matters here, not the list order.
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<uint32_t>{5, 6}));
  dialog.exclusion = "5";
  candidates.RefreshList();
  // The exclusion names circuit 5, yet circuit 6 disappears as well: any connected circuit closes
  // the whole list.
  EXPECT_EQ(candidates.List().Model().GetRowCount(), 0);
  // The delete of the row ends the connection.
  page.FillList();
  // The rows must be loaded before one can be selected, and the delete works on the selected row.
  SelectRowsOf(page, {5});
  EXPECT_TRUE(page.DeleteCorrs({SelSwitch(0, 0)}));
  EXPECT_EQ(Count("SwInputs", "1 = 1"), 0);
  EXPECT_EQ(Count("InputCircuits", "DevType = 1024"), 0);
}

// Two switches of CPU 0 are accepted when they are selected together, although adding a second one
// later from the phone circuit's page is refused.
TEST_F(PhoneTest, EverySelectedSwitchShowsThePhoneCircuitOnItsLed) {
  CZQPgPhoneSelDevCorrs page(&host, 9, 645);
  const Keys switches{SelSwitch(0, 0), SelSwitch(0, 1)};
  page.SetItems(switches, ZQ_CORRMODE_OPEN);
  EXPECT_TRUE(page.AddCorr(switches, page.CircuitKey(5), true));
  // Both switches' own LEDs show the phone circuit; the phone LED that shows
  // the paired input is the first switch's.
  EXPECT_EQ(Count("LedOpts", "OptCkt = 5 AND LedGrp IN (0, 3) AND ChkActive = 1"), 2);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 10"), 1);
  EXPECT_EQ(Count("LedIpts", "IptCkt = 10 AND LedGrp = 1"), 1);
}

TEST_F(DispFixture, AJobWithoutPhoneFramesGetsNoLed16Rows) {
  // A phone-select switch on a 12-switch frame (switch 0 on LEDs 0 and 1).
  Row("DisplayFrames", "CPUNo, FrameNo, FrameType", "0, 0, 1");
  Led(0, 0, 0, 0, 83, "Sel");
  Led(0, 0, 0, 1, 85);
  Led(0, 0, 1, 2, 83);
  Row("OutputCircuits", "CktNo, LoopNo, DevAddr, DevType, ProcessType", "5, 1, 150, 268, 15");
  Row("InputCircuits", "CktNo, LoopNo, DevAddr, DevType, ProcessType", "10, 1, 50, 2304, 2");
  CZQPgDevPhoneConnectCorrs page(&host, 651);
  page.SetItems({SelOut(5)}, ZQ_CORRMODE_OPEN);
  EXPECT_TRUE(page.AddCorr({SelOut(5)}, ZQDispRowKey(0, 0, 0, 131), false));
  // Input 11 is the new switch input. Its extra rows belong to LED 16 of type 9 frames, and this
  // job has only a type 1 frame.
  EXPECT_EQ(Count("LedIpts", "IptCkt = 11"), 0);
  // The second LED of the switch shows the paired input.
  EXPECT_EQ(Count("LedIpts", "IptCkt = 10 AND LedGrp IN (1, 2)"), 2);
}

// ---- status to display items ----

// CPU 0 and CPU 1 (type 0) with a 12-switch frame 0 each (switch s on LEDs
// 2s and 2s + 1), in both versions.
class StatusTest : public DispFixture {
protected:
  // Both versions get the same CPUs and frames, so in the comparison test the versions differ only
  // in what that test adds itself.
  StatusTest() {
    for (int v : {1, 2}) {
      Row("CPUConfig", "CPUNo, CPUType, Tag", "1, 0, ''", v);
      for (int cpu : {0, 1}) Row("DisplayFrames", "CPUNo, FrameNo, FrameType", ZQFormat("%d, 0, 1", cpu), v);
    }
  }
  // The kind tells two readings of one position apart: the tests use 2 for a system LED and 3 for
  // a common-control switch.
  static uint32_t Item(int led, uint8_t kind, int cpu = 0) { return ZQDispRowKey(0, cpu, led, kind); }
  // Writes the switch and its LED together, as an assigned position has both. Switch 3, for
  // example, lands on LED 6. Each call needs a group number of its own, or the LEDs would share
  // one group.
  void ComCtrl(int sw, int swType, int code, int group) {
    Row("SwComCtrl", "CPUNo, FrameNo, SwitchNo, SwType, Switch", ZQFormat("0, 0, %d, %d, %d", sw, swType, code));
    Led(0, 0, sw * 2, group, 20);
  }
};

TEST_F(StatusTest, TheSwitchPageListsTheSwitchesOfTheStatus) {
  // This table has no job or version column, so Row() cannot fill it. The new row repeats code 12
  // under type 65, so a lookup by code alone could pick the wrong status.
  env.Exec("INSERT OR REPLACE INTO SYSSwitchTypes (Tag, SwType, Switch, StatusLed, SwFlags) VALUES ('Test Reset', 65, 12, 7, 0)");
  ComCtrl(0, 64, 2, 0);   // Signal Silence: status 5
  ComCtrl(1, 65, 12, 1);  // switch 12 of another type: status 7
  ComCtrl(2, 64, 9, 2);   // Remote Silence: status 5
  struct Case {
    const char* name;
    uint32_t status;
    Keys items;
  };
  const Case cases[] = {
      {"two switches", 5, {Item(0, 3), Item(4, 3)}},
      {"switch 12 of another switch type", 7, {Item(2, 3)}},
      {"none", 6, {}},
  };
  for (const Case& c : cases) {
    CZQPgStatusComCtlIptCorrs page(&host, 651);
    page.SetItems({c.status}, ZQ_CORRMODE_OPEN);
    // Two different codes, 2 and 9, lead to status 5, so both switches are listed: switch 0 by LED
    // 0 and switch 2 by LED 4. A status without switches gives an empty list.
    EXPECT_EQ(page.Items(), c.items) << c.name;
    EXPECT_FALSE(page.CanCopy());
  }
  CZQPgStatusComCtlIptCorrs page(&host, 651);
  page.SetItems({5}, ZQ_CORRMODE_OPEN);
  page.FillList();
  ASSERT_EQ(page.List().Model().GetRowCount(), 2);
  EXPECT_EQ(page.List().Model().GetText(0, CZQPgDevDispCorrs::ColType), "Common Ctrl");
  EXPECT_EQ(page.List().Model().GetText(0, CZQPgDevDispCorrs::ColAssignment), "Signal Silence");
}

// Each CPU has 12 switch positions. On CPU 0 the LED page loses only switch 0, which leaves 11;
// the switch page also loses switch 1, which has a switch row but no LED, and keeps 10. CPU 1 adds
// its full 12 to both.
TEST_F(StatusTest, CandidatesAreFreePositionsOnEveryCpuListedOnce) {
  ComCtrl(0, 64, 2, 0);  // LED 0 of CPU 0 is taken
  Row("SwComCtrl", "CPUNo, FrameNo, SwitchNo, SwType, Switch", "0, 0, 1, 64, 9");  // a switch without its LED
  CZQTestPageHost dialog(true);
  struct Case {
    const char* name;
    bool switches;
    int count;
  };
  const Case cases[] = {{"system LEDs", false, 11 + 12}, {"switches", true, 10 + 12}};
  for (const Case& c : cases) {
    std::unique_ptr<CZQPgStatusDispCorrs> page;
    if (c.switches)
      page = std::make_unique<CZQPgStatusComCtlIptCorrs>(&dialog, 651);
    else
      page = std::make_unique<CZQPgStatusSysLedCorrs>(&dialog, 650);
    // The second activation must rebuild the list and not append to it, or the count would double.
    for (int activation = 0; activation < 2; ++activation) {
      page->OnSetActive();
      CZQListModel& rows = page->List().Model();
      EXPECT_EQ(rows.GetRowCount(), c.count) << c.name;
      const uint8_t kind = page->GetKind();
      EXPECT_EQ(rows.FindItemData(Item(0, kind, 0)), -1) << c.name;
      EXPECT_GE(rows.FindItemData(Item(0, kind, 1)), 0) << c.name;
      // LED 2 belongs to switch 1: it is free as a system LED but taken as a switch.
      EXPECT_EQ(rows.FindItemData(Item(2, kind, 0)) >= 0, !c.switches) << c.name;
      EXPECT_EQ(rows.GetText(rows.FindItemData(Item(0, kind, 1)), CZQPgDevDispCorrs::ColType), "<unassigned>");
    }
  }
}

TEST_F(StatusTest, AddingAndDeletingAssignsAndFreesThePosition) {
  CZQPgStatusSysLedCorrs leds(&host, 650);
  leds.SetItems({9}, ZQ_CORRMODE_OPEN);
  EXPECT_TRUE(leds.AddCorr({9}, Item(8, 2), true));
  // The page picks the group for the new LED, so the test reads it back and then checks that the
  // status row uses that same group.
  const int group = static_cast<int>(
      env.Value("SELECT LedGrp FROM LedLookup WHERE JobID = 30 AND VersionNo = 1 AND CPUNo = 0 AND LedNo = 8"));
  EXPECT_EQ(Count("LedComCtlStat", ZQFormat("Status = 9 AND LedGrp = %d", group)), 1);
  ASSERT_EQ(leds.List().Model().GetRowCount(), 1);
  EXPECT_EQ(leds.List().Model().GetText(0, CZQPgDevDispCorrs::ColType), "System Led");
  EXPECT_EQ(leds.List().Model().GetText(0, CZQPgDevDispCorrs::ColAssignment), "Auxiliary Disconnect");
  // A new page proves that the assignment is read from the database and is not just remembered by
  // the page that made it.
  CZQPgStatusSysLedCorrs shown(&host, 650);
  shown.SetItems({9}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(shown.Items(), Keys{Item(8, 2)});
  shown.FillList();
  SelectKey(shown, Item(8, 2));
  EXPECT_TRUE(shown.DeleteCorrs({9}));
  EXPECT_EQ(Count("LedLookup", "CPUNo = 0 AND LedNo = 8"), 0);

  CZQPgStatusComCtlIptCorrs switches(&host, 651);
  switches.SetItems({5}, ZQ_CORRMODE_OPEN);
  EXPECT_TRUE(switches.AddCorr({5}, Item(10, 3), true));
  // LED 10 is the first LED of switch 5. More than one switch code leads to status 5; the one
  // written is type 64, code 2.
  EXPECT_EQ(Count("SwComCtrl", "CPUNo = 0 AND FrameNo = 0 AND SwitchNo = 5 AND SwType = 64 AND Switch = 2"), 1);
  EXPECT_EQ(switches.Items(), Keys{Item(10, 3)});
}

TEST_F(StatusTest, TheLastAuxiliaryResetSwitchGoesOnlyWhenConfirmed) {
  // Ties code 12 of type 64 to status 8, and the next line gives output 1 the AuxReset flag, so
  // that deleting the only such switch raises the question.
  env.Exec("UPDATE SYSSwitchTypes SET StatusLed = 8 WHERE SwType = 64 AND Switch = 12");
  env.Exec("UPDATE OutputCircuits SET AuxReset = 1 WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 1");
  ComCtrl(3, 64, 12, 0);
  // No has to come first: both rounds share one database, and the yes round removes the switch
  // that the no round expects to find.
  for (bool yes : {false, true}) {
    env.prompt.Clear();
    env.prompt.Answer(yes ? ZQ_IDYES : ZQ_IDNO);
    CZQPgStatusComCtlIptCorrs page(&host, 651);
    page.SetItems({8}, ZQ_CORRMODE_OPEN);
    page.FillList();
    SelectKey(page, Item(6, 3));
    EXPECT_EQ(page.DeleteCorrs({8}), yes);
    EXPECT_TRUE(env.prompt.WasShown(622));
    EXPECT_EQ(Count("SwComCtrl", "SwitchNo = 3"), yes ? 0 : 1);
    EXPECT_EQ(Count("LedLookup", "LedNo = 6"), yes ? 0 : 1);
    // The question is the only prompt in both rounds, so a declined delete returns false without a
    // further message.
    EXPECT_EQ(env.prompt.GetShown().size(), 1u);  // code 3: no error message
  }
}

TEST_F(StatusTest, SystemLedsCompareByTheirPositions) {
  for (int v : {1, 2}) {
    Led(0, 0, 0, 0, 22, "", v);
    Row("LedComCtlStat", "LedGrp, Status", "0, 7", v);
    // Status 9 uses group 1 in both versions but sits on LED 2 in version 1 and LED 4 in version
    // 2. Comparing group numbers would call it equal; only the position shows the difference.
    Led(0, 0, v == 1 ? 2 : 4, 1, 25, "", v);
    Row("LedComCtlStat", "LedGrp, Status", "1, 9", v);
  }
  // The comparison is set up after both versions have their rows and before the page is built.
  env.CompareWithVersion2();
  CZQPgStatusSysLedCorrs page(&host, 650);
  EXPECT_TRUE(page.CorrsEqual(7, 7));
  EXPECT_FALSE(page.CorrsEqual(9, 9));
  EXPECT_FALSE(page.CanCopy());
}

}  // namespace
