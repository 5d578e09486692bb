// The circuit page base and the input-to-output page over [IOCorrs] of a
// real job database: rows per circuit type and their texts, the intersection
// over several selected circuits, add and delete with their effect on the
// job database, the candidates of the Add dialog, and the comparison of two
// job versions by loop and address.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ZQStrings.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPgDevDevCorrs.h"
#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/SetInputCircuitsSYS.h"
#include "database/recordsets/ZQDatabase.h"
#include "tests/corrpages/ZQCircuitPageTestUtil.h"
#include "tests/corrpages/ZQCorrTestEnv.h"

namespace {

using Numbers = std::vector<uint32_t>;

// Page types and captions of the input-to-output pages.
constexpr uint8_t kAlarm = 4, kSupv = 5, kTrbl = 6, kMon = 7, kSignal = 8, kRelay = 9;

class DevDevPageTest : public ::testing::Test {
protected:
  // IO pairs of version 1 of the test job.
  long long Pairs(int ipt, int opt) {
    return env.Value(ZQFormat("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND IptCkt = %d AND "
                              "OptCkt = %d",
                              ipt, opt));
  }
  void AddInput(int ckt, int loop, int addr, int devType, int procType, const std::string& extra = "",
                const std::string& values = "") {
    env.Exec(ZQFormat("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                      "Tag%s) VALUES (30, 1, %d, %d, %d, %d, %d, 'In %d'%s)",
                      extra.c_str(), ckt, loop, addr, devType, procType, ckt, values.c_str()));
  }
  void AddOutput(int ckt, int loop, int addr, int devType, int procType, const std::string& extra = "",
                 const std::string& values = "") {
    env.Exec(ZQFormat("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                      "Tag%s) VALUES (30, 1, %d, %d, %d, %d, %d, 'Out %d'%s)",
                      extra.c_str(), ckt, loop, addr, devType, procType, ckt, values.c_str()));
  }

  CZQCorrTestEnv env;
  CZQTestPageHost host;
};

TEST_F(DevDevPageTest, TheKindFollowsTheSideOfTheCircuitType) {
  struct Case {
    uint8_t type;
    uint8_t kind;
  };
  for (const Case& c : {Case{kAlarm, 0}, Case{kSupv, 0}, Case{kTrbl, 0}, Case{kMon, 0}, Case{kSignal, 128},
                        Case{kRelay, 128}}) {
    CZQPgDevDevCorrs page(&host, c.type, 640);
    EXPECT_EQ(page.GetKind(), c.kind) << int(c.type);
    EXPECT_EQ(page.GetSettingsKey(), "CZQPgDevDevCorrs");
  }
  CZQPgDevDevCorrs input(&host, kAlarm, 640);
  EXPECT_EQ(input.GetCircuitFilter(),
            "LedCktType = 4 AND InputCircuits.DevType <> 1024 AND InputCircuits.ProcessType <> 8");
  CZQPgDevDevCorrs output(&host, kRelay, 645);
  EXPECT_EQ(output.GetCircuitFilter(), "LedCktType = 9");
}

TEST_F(DevDevPageTest, ListsTheCorrelationsOfEachCircuitTypeOnItsOwnPage) {
  // Output 1 is activated by inputs 1, 4 and 7 (waterflow: alarm) and by a
  // trouble input 10.
  AddInput(10, 1, 10, 2304, 4);
  env.Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (30, 1, 10, 1)");
  struct Case {
    uint8_t type;
    Numbers rows;
  };
  for (const Case& c : {Case{kAlarm, {1, 4, 7}}, Case{kSupv, {}}, Case{kTrbl, {10}}, Case{kMon, {}}}) {
    CZQPgDevDevCorrs page(&host, c.type, 640 + c.type - 4);
    page.SetItems({SelOut(1)}, ZQ_CORRMODE_OPEN);
    EXPECT_EQ(RowNumbers(page.Items()), c.rows) << int(c.type);
    EXPECT_EQ(page.GetCorrCount(), static_cast<int>(c.rows.size()));
    for (uint32_t key : page.Items()) EXPECT_EQ(key, ZQCircuitRowKey(ZQRowNumber(key), c.type, 0));
  }
  // Input 4 activates outputs 1 to 3, all relays.
  CZQPgDevDevCorrs relay(&host, kRelay, 645);
  relay.SetItems({SelIn(4)}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(RowNumbers(relay.Items()), (Numbers{1, 2, 3}));
  EXPECT_EQ(ZQRowKind(relay.Items()[0]), 128);
  CZQPgDevDevCorrs signal(&host, kSignal, 644);
  signal.SetItems({SelIn(4)}, ZQ_CORRMODE_OPEN);
  EXPECT_TRUE(signal.Items().empty());
}

TEST_F(DevDevPageTest, SeveralSelectedCircuitsShowWhatAllOfThemShare) {
  struct Case {
    std::vector<uint32_t> selection;
    Numbers rows;
  };
  const Case cases[] = {
      {{SelOut(1), SelOut(2), SelOut(3)}, {4, 7}},
      {{SelOut(1), SelOut(2)}, {4, 7}},
      {{SelOut(2), SelOut(4), SelOut(1)}, {}},  // output 4 has none
      {{SelOut(1)}, {1, 4, 7}},
  };
  for (const Case& c : cases) {
    CZQPgDevDevCorrs page(&host, kAlarm, 640);
    page.SetItems(c.selection, ZQ_CORRMODE_OPEN);
    EXPECT_EQ(RowNumbers(page.Items()), c.rows);
    page.FillList();
    EXPECT_EQ(page.List().Model().GetRowCount(), static_cast<int>(c.rows.size()));
  }
  CZQPgDevDevCorrs relay(&host, kRelay, 645);
  relay.SetItems({SelIn(4), SelIn(7), SelIn(9)}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(RowNumbers(relay.Items()), (Numbers{2}));
}

TEST_F(DevDevPageTest, SwitchInputsAndRemoteSwitchesNeverShowOnInputPages) {
  AddInput(10, 1, 10, 1024, 1);  // the input of a display switch
  AddInput(11, 1, 11, 2304, 8);  // a remote switch function
  AddInput(12, 1, 12, 2304, 1);  // a plain alarm input
  for (int in : {10, 11, 12}) env.Exec(ZQFormat("INSERT INTO IOCorrs VALUES (30, 1, %d, 4)", in));
  CZQPgDevDevCorrs page(&host, kAlarm, 640);
  page.SetItems({SelOut(4)}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(RowNumbers(page.Items()), (Numbers{12}));

  CZQTestPageHost dialog(true);
  CZQPgDevDevCorrs candidates(&dialog, kAlarm, 640);
  candidates.RefreshList();
  std::vector<std::string> numbers = ColumnTexts(candidates, CZQPgDeviceCorrs::ColCktNo);
  for (const char* hidden : {"10", "11"})
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), hidden), 0) << hidden;
  EXPECT_EQ(std::count(numbers.begin(), numbers.end(), "12"), 1);
}

TEST_F(DevDevPageTest, RowTextsOfInputCircuits) {
  env.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (30, 1, 2, 1, 0)");
  env.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (30, 1, 0, 0, 0)");
  // Base adder (4 circuits), an input adder (8), a relay adder (4).
  for (int a : {0, 1, 2})
    env.Exec(ZQFormat("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (30, 1, 0, %d, %d)",
                      a, a == 0 ? 0 : a == 1 ? 1 : 3));
  env.Exec("UPDATE Options SET TwoStage = 1, PosAlmSeqGlobalFlag = 1 WHERE JobID = 30 AND VersionNo = 1");
  AddInput(20, 2, 215, 265, 1, ", Silenceable, [2ndStage]", ", 1, 1");
  AddInput(21, 2, 30, 257, 1, ", Silenceable, [2ndStage], PosAlmSeq", ", 0, 1, 1");
  AddInput(22, 0, 9, 513, 1, ", Silenceable", ", 1");  // position 8: point 4 of adder 1
  AddInput(23, 0, 40, 513, 1, ", Silenceable", ", 1");  // beyond the adders (a damaged import): its plain address
  env.Exec("UPDATE InputCircuits SET Tag = 'Hall  north   door' WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 22");
  for (int in : {20, 21, 22, 23}) env.Exec(ZQFormat("INSERT INTO IOCorrs VALUES (30, 1, %d, 4)", in));

  CZQPgDevDevCorrs page(&host, kAlarm, 640);
  page.SetItems({SelOut(4)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  CZQListModel& rows = page.List().Model();
  ASSERT_EQ(rows.GetRowCount(), 4);
  struct Case {
    const char* ckt;
    std::vector<std::string> texts;  // Type, Node, Lp, Addr, CktNo, Device, F1, F2, F3, F4, Tag
  };
  const Case cases[] = {
      {"20", {"Alarm", "0", "2", "15.215", "20", "CP Redaverar Second Address", "", "GA", "", "", "In 20"}},
      {"21", {"Alarm", "0", "2", "30.1", "21", "CP Ion Detector 1251", "NS", "PA", "", "", "In 21"}},
      {"22", {"Alarm", "0", "0", "1.4", "22", "Input Circuit", "", "", "", "", "Hall north door"}},
      {"23", {"Alarm", "0", "0", "40", "23", "Input Circuit", "", "", "", "", "In 23"}},
  };
  for (const Case& c : cases) {
    int row = -1;
    for (int r = 0; r < rows.GetRowCount(); ++r)
      if (rows.GetText(r, CZQPgDeviceCorrs::ColCktNo) == c.ckt) row = r;
    ASSERT_GE(row, 0) << c.ckt;
    for (int col = 0; col < CZQPgDeviceCorrs::ColCount; ++col)
      EXPECT_EQ(rows.GetText(row, col), c.texts[static_cast<size_t>(col)]) << c.ckt << " column " << col;
    EXPECT_EQ(rows.GetRow(row).data, ZQCircuitRowKey(static_cast<uint32_t>(std::stoi(c.ckt)), kAlarm, 0));
  }
}

TEST_F(DevDevPageTest, RowTextsOfOutputCircuits) {
  env.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (30, 1, 2, 1, 0)");
  env.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (30, 1, 0, 0, 0)");
  for (int a : {0, 1, 2})
    env.Exec(ZQFormat("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (30, 1, 0, %d, %d)",
                      a, a == 0 ? 0 : a == 1 ? 1 : 3));
  AddOutput(20, 2, 205, 268, 15, ", Silenceable, NonCoded, AuxReset", ", 0, 1, 1");
  AddOutput(21, 2, 40, 2308, 13, ", Silenceable, AuxReset, ClassA", ", 0, 1, 1");
  AddOutput(22, 0, 15, 514, 15, ", Silenceable", ", 1");  // position 14: point 2 of adder 2
  for (int out : {20, 21, 22}) env.Exec(ZQFormat("INSERT INTO IOCorrs VALUES (30, 1, 1, %d)", out));

  struct Case {
    uint8_t type;
    const char* ckt;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {kRelay, "20", {"Relay", "0", "2", "105.205", "20", "CP Dual Module Output", "NB", "NC", "AR", "", "Out 20"}},
      {kSignal, "21", {"Signal", "0", "2", "40.1", "21", "KR Relay Module", "NS", "", "CA", "", "Out 21"}},
      {kRelay, "22", {"Relay", "0", "0", "2.2", "22", "Signal Circuit", "", "", "", "", "Out 22"}},
  };
  for (const Case& c : cases) {
    CZQPgDevDevCorrs page(&host, c.type, 644);
    page.SetItems({SelIn(1)}, ZQ_CORRMODE_OPEN);
    page.FillList();
    CZQListModel& rows = page.List().Model();
    int row = -1;
    for (int r = 0; r < rows.GetRowCount(); ++r)
      if (rows.GetText(r, CZQPgDeviceCorrs::ColCktNo) == c.ckt) row = r;
    ASSERT_GE(row, 0) << c.ckt;
    for (int col = 0; col < CZQPgDeviceCorrs::ColCount; ++col)
      EXPECT_EQ(rows.GetText(row, col), c.texts[static_cast<size_t>(col)]) << c.ckt << " column " << col;
  }
}

TEST_F(DevDevPageTest, AddCorrelatesTheCandidateWithEverySelectedCircuit) {
  struct Case {
    const char* name;
    std::vector<uint32_t> selection;
    uint8_t type;
    uint32_t candidate;                        // CktNo of the candidate
    std::vector<std::pair<int, int>> pairs;  // (IptCkt, OptCkt) that must exist afterwards
    bool rowShown;
  };
  const Case cases[] = {
      {"input 9 to outputs 1 and 3", {SelOut(1), SelOut(3)}, kAlarm, 9, {{9, 1}, {9, 3}}, true},
      {"input 1 held by output 1 only", {SelOut(1), SelOut(3)}, kAlarm, 1, {{1, 1}, {1, 3}}, true},
      {"output 4 to inputs 2 and 3", {SelIn(2), SelIn(3)}, kRelay, 4, {{2, 4}, {3, 4}}, true},
  };
  for (const Case& c : cases) {
    CZQPgDevDevCorrs page(&host, c.type, 640);
    page.SetItems(c.selection, ZQ_CORRMODE_OPEN);
    page.FillList();
    const int before = page.List().Model().GetRowCount();
    const uint32_t key = page.CircuitKey(c.candidate);
    EXPECT_TRUE(page.AddCorr(c.selection, key, true)) << c.name;
    for (const auto& [ipt, opt] : c.pairs)
      EXPECT_EQ(env.Value(ZQFormat("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND IptCkt = %d "
                                     "AND OptCkt = %d",
                                     ipt, opt)),
                1)
          << c.name << " " << ipt << "->" << opt;
    EXPECT_EQ(page.List().Model().GetRowCount(), before + (c.rowShown ? 1 : 0)) << c.name;
    EXPECT_EQ(std::count(page.Items().begin(), page.Items().end(), key), c.rowShown ? 1 : 0) << c.name;
    // The page shows what a fresh read shows.
    CZQPgDevDevCorrs again(&host, c.type, 640);
    again.SetItems(c.selection, ZQ_CORRMODE_OPEN);
    auto sorted = page.Items();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, again.Items()) << c.name;
  }
}

TEST_F(DevDevPageTest, AnOutputOfAnOutputZoneIsRefusedAndGetsNoRow) {
  env.Exec("INSERT INTO OutputZones (JobID, VersionNo, CktNo, DevAddr, ProcessType, Tag) VALUES (30, 1, 0, 1, 13, 'Z')");
  env.Exec("INSERT INTO OptZnCorrs (JobID, VersionNo, OptCkt, OptZnCkt) VALUES (30, 1, 3, 0)");
  CZQPgDevDevCorrs page(&host, kAlarm, 640);
  page.SetItems({SelOut(1), SelOut(3)}, ZQ_CORRMODE_OPEN);
  page.FillList();
  EXPECT_TRUE(page.AddCorr({SelOut(1), SelOut(3)}, page.CircuitKey(9), true));
  EXPECT_EQ(Pairs(9, 1), 1);
  EXPECT_EQ(Pairs(9, 3), 0);
  EXPECT_FALSE(env.prompt.GetShown().empty());
  // Not every selected output holds input 9: the page keeps showing 4 and 7.
  EXPECT_EQ(RowNumbers(page.Items()), (Numbers{4, 7}));
  EXPECT_EQ(page.List().Model().GetRowCount(), 2);
}

TEST_F(DevDevPageTest, DeleteRemovesTheSelectedRowsFromEverySelectedCircuit) {
  CZQPgDevDevCorrs page(&host, kAlarm, 640);
  const std::vector<uint32_t> selection = {SelOut(1), SelOut(3)};
  page.SetItems(selection, ZQ_CORRMODE_OPEN);
  page.FillList();
  SelectRowsOf(page, {4, 7});
  EXPECT_TRUE(page.DeleteCorrs(selection));
  for (int out : {1, 3})
    for (int in : {4, 7}) EXPECT_EQ(Pairs(in, out), 0) << in << "->" << out;
  EXPECT_EQ(Pairs(4, 2), 1);  // output 2 was not selected
  EXPECT_EQ(Pairs(1, 1), 1);
  EXPECT_EQ(Pairs(2, 3), 1);
  EXPECT_TRUE(page.Items().empty());
  EXPECT_EQ(page.List().Model().GetRowCount(), 0);
}

TEST_F(DevDevPageTest, CandidatesLeaveOutTheListedCircuitsAndPhoneControlCircuits) {
  AddOutput(20, 1, 120, 268, 15);
  CZQTestPageHost dialog(true);
  dialog.exclusion = "1,3";
  CZQPgDevDevCorrs page(&dialog, kRelay, 645);
  page.RefreshList();
  EXPECT_EQ(dialog.lastExclusionKind, 128);
  EXPECT_EQ(ColumnTexts(page, CZQPgDeviceCorrs::ColCktNo), (std::vector<std::string>{"2", "4"}));

  dialog.exclusion.clear();
  CZQPgDevDevCorrs inputs(&dialog, kAlarm, 640);
  inputs.RefreshList();
  EXPECT_EQ(inputs.List().Model().GetRowCount(), 9);
}

TEST_F(DevDevPageTest, TheExclusionListNamesTheListedCircuits) {
  CZQPgDevDevCorrs page(&host, kAlarm, 640);
  EXPECT_EQ(page.GetExcludeList(), "");
  page.SetItems({SelOut(1)}, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(page.GetExcludeList(), "1,4,7");
}

TEST_F(DevDevPageTest, VersionsCompareByLoopAndAddressNotByCircuitNumber) {
  env.CompareWithVersion2();
  CZQPgDevDevCorrs page(&host, kAlarm, 640);
  // Output 1 has inputs {1, 4, 7} in both versions; output 2 lost input 9.
  EXPECT_TRUE(page.CorrsEqual(SelOut(1), SelOut(1)));
  EXPECT_FALSE(page.CorrsEqual(SelOut(2), SelOut(2)));
  EXPECT_TRUE(page.CorrsEqual(SelOut(4), SelOut(4)));
  // Version 2 renumbers input 7 as circuit 17 at the same loop and address.
  env.Exec("UPDATE InputCircuits SET CktNo = 17 WHERE JobID = 30 AND VersionNo = 2 AND CktNo = 7");
  env.Exec("UPDATE IOCorrs SET IptCkt = 17 WHERE JobID = 30 AND VersionNo = 2 AND IptCkt = 7");
  EXPECT_TRUE(page.CorrsEqual(SelOut(1), SelOut(1)));
  // Moving it to another address is a change.
  env.Exec("UPDATE InputCircuits SET DevAddr = 70 WHERE JobID = 30 AND VersionNo = 2 AND CktNo = 17");
  EXPECT_FALSE(page.CorrsEqual(SelOut(1), SelOut(1)));
  EXPECT_EQ(page.GetCountSQL(30, 1, SelOut(1)).find("SELECT COUNT(*) FROM  IOCorrs,InputCircuits"), 0u);
  EXPECT_EQ(page.GetListSQL(30, 1, SelIn(1)).find("Select  OutputCircuits.LoopNo, OutputCircuits.DevAddr  FROM"), 0u);
}

TEST_F(DevDevPageTest, BothVersionsPairARenumberedDeviceAsTheSameRow) {
  env.Exec("UPDATE InputCircuits SET CktNo = 17 WHERE JobID = 30 AND VersionNo = 2 AND CktNo = 7");
  env.Exec("UPDATE IOCorrs SET IptCkt = 17 WHERE JobID = 30 AND VersionNo = 2 AND IptCkt = 7");
  env.CompareWithVersion2();
  env.doc.showIdentical = true;
  CZQPgDevDevCorrs page(&host, kAlarm, 640);
  page.SetItems({SelOut(1), SelOut(1)}, ZQ_CORRMODE_BOTH);
  page.FillList();
  CZQListModel& rows = page.List().Model();
  // Inputs 4 and 7/17 pair up as one row each; input 1 changed its tag (a
  // pair of rows); nothing is only in one version.
  ASSERT_EQ(rows.GetRowCount(), 4);
  for (int r = 0; r < rows.GetRowCount(); ++r) {
    EXPECT_NE(rows.GetRow(r).image, ZQImgAdded) << r;
    EXPECT_NE(rows.GetRow(r).image, ZQImgDeleted) << r;
  }
}

// Loops and addresses are numbers: loop 9 comes before loop 10 and address
// 9 before address 10, in the list's order and in the pairing of the two
// versions alike.
TEST_F(DevDevPageTest, LoopsAndAddressesCompareAsNumbers) {
  env.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (30, 1, 9, 1, 0), "
           "(30, 1, 10, 1, 0)");
  struct Case {
    int firstLoop, firstAddr, secondLoop, secondAddr;
  };
  const Case cases[] = {{1, 9, 1, 10}, {9, 30, 10, 30}, {9, 40, 10, 5}};
  for (const Case& c : cases) {
    env.Exec("DELETE FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND OptCkt = 4");
    env.Exec("DELETE FROM InputCircuits WHERE JobID = 30 AND VersionNo = 1 AND CktNo IN (20, 21)");
    // The higher circuit number at the lower place, so that the circuit
    // numbers alone would give the other order.
    AddInput(21, c.firstLoop, c.firstAddr, 2304, 2);
    AddInput(20, c.secondLoop, c.secondAddr, 2304, 2);
    env.Exec("INSERT INTO IOCorrs VALUES (30, 1, 20, 4), (30, 1, 21, 4)");
    CZQPgDevDevCorrs page(&host, kAlarm, 640);
    page.SetItems({SelOut(4)}, ZQ_CORRMODE_OPEN);
    page.FillList();
    CZQListModel& rows = page.List().Model();
    ASSERT_EQ(rows.GetRowCount(), 2) << c.firstLoop << "/" << c.firstAddr;
    EXPECT_EQ(rows.GetText(0, CZQPgDeviceCorrs::ColCktNo), "21") << c.firstLoop << "/" << c.firstAddr;
    EXPECT_EQ(rows.GetText(1, CZQPgDeviceCorrs::ColCktNo), "20") << c.firstLoop << "/" << c.firstAddr;
    EXPECT_EQ(page.CompareRows(rows, 0, 1), -1) << c.firstLoop << "/" << c.firstAddr;
  }
}

TEST_F(DevDevPageTest, TheTableMakesTheRealPage) {
  CZQPgDevDevCorrs* made = nullptr;
  SZQPageDef def;
  def.className = "CZQPgDevDevCorrs";
  def.type = kTrbl;
  def.caption = 642;
  std::unique_ptr<CZQPgBase> page = ZQMakeCorrPage(&host, def);
  made = dynamic_cast<CZQPgDevDevCorrs*>(page.get());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetType(), kTrbl);
  EXPECT_EQ(made->GetCaptionId(), 642u);
}

// Whether a circuit is one of the page's is what the database says now of
// the circuits the selection of the job read: those read for the first
// question serve while nothing changed; a circuit that leaves the page by a
// change of this connection or another connection's commit leaves at the
// next question, one rolled back comes back, and one that joins the page
// joins at the next selection.
TEST_F(DevDevPageTest, ACircuitIsThePagesAsTheDatabaseHasItNow) {
  CZQPgDevDevCorrs page(&host, kAlarm, 640);
  const SZQJobVersionKey job{30, 1};
  page.SelectJob(job);
  // The alarm inputs of version 1 as a set opened now lists them.
  const auto listed = [&] {
    Numbers numbers;
    CSetInputCircuitsSYS set;
    for (set.OpenVersion(30, 1, "InputCircuits.CktNo", page.GetCircuitFilter()); !set.IsEOF(); set.MoveNext())
      numbers.push_back(static_cast<uint16_t>(set.m_CktNo));
    return numbers;
  };
  const auto asked = [&] {
    Numbers numbers;
    for (uint32_t ckt = 0; ckt <= 12; ++ckt)
      if (page.HasCircuit(ckt)) numbers.push_back(ckt);
    return numbers;
  };
  const auto processType = [&](int ckt, int type) {
    env.Exec(ZQFormat("UPDATE InputCircuits SET ProcessType = %d WHERE JobID = 30 AND VersionNo = 1 AND CktNo = %d",
                      type, ckt));
  };
  ASSERT_EQ(listed(), (Numbers{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(asked(), listed());
  struct Step {
    const char* name;
    std::function<void()> change;
    Numbers asked;     // before the job is selected again
    Numbers circuits;  // the page's circuits now
  };
  const Step steps[] = {
      {"nothing changed", [] {}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {"an input made a remote switch", [&] { processType(4, 8); }, {1, 2, 3, 5, 6, 7, 8, 9},
       {1, 2, 3, 5, 6, 7, 8, 9}},
      {"a change rolled back",
       [&] {
         theApp.BeginTrans();
         processType(5, 8);
         EXPECT_FALSE(page.HasCircuit(5));
         theApp.Rollback();
       },
       {1, 2, 3, 5, 6, 7, 8, 9}, {1, 2, 3, 5, 6, 7, 8, 9}},
      {"a commit of another connection",
       [&] {
         CZQDatabase other;
         other.Open(env.fx.Path());
         other.Execute("UPDATE InputCircuits SET ProcessType = 8 WHERE JobID = 30 AND VersionNo = 1 AND CktNo = 7");
       },
       {1, 2, 3, 5, 6, 8, 9}, {1, 2, 3, 5, 6, 8, 9}},
      {"an input back", [&] { processType(4, 2); }, {1, 2, 3, 5, 6, 8, 9}, {1, 2, 3, 4, 5, 6, 8, 9}},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(asked(), step.asked) << step.name;
    EXPECT_EQ(listed(), step.circuits) << step.name;
    page.SelectJob(job);
    EXPECT_EQ(asked(), step.circuits) << step.name << ", selected again";
  }
}

// The window's pane keeps what its pages read from selection to selection;
// the inputs of a selected output are still those the database holds at
// each selection: after a write of this connection, a rollback, another
// connection's commit, and in both versions of a compare.
TEST_F(DevDevPageTest, TheInputsOfAnOutputAreTheDatabasesAtEverySelectionOfTheWindowsPane) {
  CZQVwCorrs pane;
  const auto inputs = [&](uint32_t output, int mode = ZQCorrsMode::Open) {
    pane.DisplayCorrs(ZQ_CORRFMT_CIRCUITS, {SelOut(output)}, false, mode);
    Numbers numbers;
    CZQPgBase* alarm = pane.GetPage(0);
    if (!alarm) return numbers;
    for (uint32_t key : alarm->Items())
      numbers.push_back(ZQRowNumber(key));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  };
  const auto otherConnection = [&](const std::string& sql) {
    CZQDatabase other;
    other.Open(env.fx.Path());
    other.Execute(sql);
  };
  ASSERT_EQ(inputs(2), (Numbers{4, 7, 9}));
  struct Step {
    const char* name;
    std::function<void()> change;
    uint32_t output;
    Numbers inputs;
  };
  const Step steps[] = {
      {"another output", [] {}, 1, {1, 4, 7}},
      {"a correlation added", [&] { env.Exec("INSERT INTO IOCorrs VALUES (30, 1, 2, 2)"); }, 2, {2, 4, 7, 9}},
      {"one deleted and rolled back",
       [&] {
         theApp.BeginTrans();
         env.Exec("DELETE FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND OptCkt = 2 AND IptCkt = 4");
         theApp.Rollback();
       },
       2, {2, 4, 7, 9}},
      {"another connection's commit",
       [&] { otherConnection("DELETE FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND IptCkt = 7"); }, 2, {2, 4, 9}},
      {"the other output again", [] {}, 1, {1, 4}},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(inputs(step.output), step.inputs) << step.name;
  }
  // A compare reads both versions in turn: each keeps its own.
  env.CompareWithVersion2();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(inputs(2, ZQCorrsMode::Open), (Numbers{2, 4, 9})) << round;
    EXPECT_EQ(inputs(2, ZQCorrsMode::Compared), (Numbers{4, 7})) << round;
  }
}

}  // namespace
