// The loop list on a copy of the sample job database: its rows and address
// texts, column visibility, the add and delete rules, the pairing of two
// job versions in differences mode, the selection hand-over, deletes with
// their companions and the clipboard, and the in-place edits with their
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdIds.h"
#include "resources/ZQErrorCodes.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwCktList.h"
#include "views/ZQVwDevLoop.h"
#include "tests/views/ZQDevLoopFixture.h"

namespace {

using namespace zqdevloop;

// ---------------------------------------------------------------- rows

TEST_F(DevLoopTest, LoopNodesShowTheLoopList) {
  CZQNodeLoop node(0, 1, 8, false);
  const SZQNodeViewRow* row = ZQFindNodeView(node);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->shape, EZQViewShape::List);
  EXPECT_STREQ(row->make(node)->GetClassName(), "CZQVwDevLoop");
}

// Another program retyped or deleted the loop after this program's tree was
// made: the loop's list opens on what the database holds, without a trap and
// without writing.
TEST_F(DevLoopTest, ALoopAnotherProgramRetypedOrDeletedOpensWithoutATrap) {
  for (const char* change : {"UPDATE LoopConfig SET LoopType = 5 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1",
                             "DELETE FROM LoopConfig WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1"}) {
    SCOPED_TRACE(change);
    Exec(change);
    const Rows loops = Query("SELECT * FROM LoopConfig ORDER BY JobID, VersionNo, LoopNo");
    const Rows inputs = Query("SELECT * FROM InputCircuits ORDER BY JobID, VersionNo, CktNo");
    CZQNodeLoop node(0, 1, 8, false);
    CZQVwDevLoop view;
    CZQExpectAsserts traps;
    Start(view, node);
    EXPECT_EQ(traps.Count(), 0) << traps.First();
    if (change[0] == 'U') {
      EXPECT_GT(view.List().GetRowCount(), 0);
    }
    EXPECT_EQ(Query("SELECT * FROM LoopConfig ORDER BY JobID, VersionNo, LoopNo"), loops);
    EXPECT_EQ(Query("SELECT * FROM InputCircuits ORDER BY JobID, VersionNo, CktNo"), inputs);
  }
}

TEST_F(DevLoopTest, AddressableLoopListsItsInputsAndOutputs) {
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  EXPECT_EQ(view.GetColumnCount(), 18);
  EXPECT_EQ(Texts(view, {Addr, CktNo, F1, F3, F4, Tag1, Delay}),
            (Rows{{"1.1", "0", "", "", "", "Reception Smoke", ""},
                  {"2.1", "1", "", "", "", "Waiting Room Smoke", ""},
                  {"3.1", "2", "", "", "", "Pull Station Exit", ""},
                  {"4.1", "3", "NS", "", "", "Sprinkler Flow", ""},
                  {"5.1", "4", "NS", "", "", "Valve Supervisory", ""},
                  {"6.1", "5", "", "", "", "Lab Photo/Heat/CO", ""},
                  {"6.2", "6", "", "", "", "Lab Heat", ""},
                  {"20.1", "4", "NB", "AR", "", "Door Release", "0"},
                  {"21.1", "5", "NB", "", "", "Air Handler A", "10"},
                  {"21.2", "6", "NB", "", "NF", "Air Handler B", "0"}}));
  // Device tags come from the device types; switch inputs (1024) are not loop circuits.
  EXPECT_EQ(view.List().GetText(0, Device), One("SELECT Tag FROM SYSDevTypes WHERE DevType = 2304"));
  EXPECT_EQ(RowOf(view, Tag1, "Drill Switch"), -1);
  // Keys: address, loop, circuit number and side.
  const SZQLoopItem key = ZQDecodeLoopItem(view.List().GetRow(8).data);
  EXPECT_EQ(key, (SZQLoopItem{21, 1, 5, true}));
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{0}));
  EXPECT_EQ(view.GetCopyFormat(), 1);
  EXPECT_EQ(view.GetContextMenuID(), 217u);
  const std::vector<ZQMenuItem> menu = view.GetContextMenu();
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu.front().id, ZQCmd::AddItem);
  EXPECT_EQ(menu.front().text, "&Add Device");
}

TEST_F(DevLoopTest, AddressTextsFollowLoopKindAndDeviceType) {
  doc.Open(3, 2);
  Exec("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, Tag,"
       " NonCoded, AuxReset, Delay, ClassA, LEDOff, PrimDevAddr, DevOptions) VALUES"
       " (3, 2, 6, 2, 204, 268, 15, 1, 'Relay Pair', 0, 0, 0, 0, 0, -1, 0)");
  CZQNodeLoop node(0, 2, 1, false);
  CZQVwDevLoop view;
  Start(view, node);
  EXPECT_EQ(Texts(view, {Addr, Tag1}), (Rows{{"1", "Office Photo"},
                                             {"2", "Server Redaverar"},
                                             {"2.202", "Server Redaverar 2"},
                                             {"3", "Pull Station Office"},
                                             {"10.1", "Exhaust Fan"},
                                             {"104.204", "Relay Pair"}}));
  // The base signal circuits of loop 0 (kind 5) show their addresses.
  CZQNodeLoop base(0, 0, 5, false);
  CZQVwDevLoop baseView;
  Start(baseView, base);
  EXPECT_EQ(Texts(baseView, {Addr}), (Rows{{"1.1"}, {"2.1"}, {"3.1"}, {"4.1"}}));
}

TEST_F(DevLoopTest, CircuitAdderLoopShowsAdderAndPoint) {
  // The sample's base signal circuits at addresses 1-4 (positions 0-3 of the
  // loop), an input adder after them with an input at address 7 (position 6).
  Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
  Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (2, 1, 0, 1, 1)");
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, Tag,"
       " PrimDevAddr) VALUES (2, 1, 8, 0, 7, 513, 1, 1, 'Adder Input', -1)");
  CZQNodeLoop node(0, 0, 0, false);
  CZQVwDevLoop view;
  Start(view, node);
  EXPECT_EQ(Texts(view, {Addr, Tag1}), (Rows{{"0.0", "Signals Ground Floor"},
                                             {"0.1", "Signals First Floor"},
                                             {"0.2", "Strobes"},
                                             {"0.3", "Signals Lab"},
                                             {"1.2", "Adder Input"}}));
  EXPECT_EQ(view.GetContextMenuID(), 182u);
}

TEST_F(DevLoopTest, TagsSplitAtTwentyCharacters) {
  struct Case {
    const char* tag;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", ""},
      {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQRST", "U"},
      {"AB                  CD  ", "AB", "CD"},
      // Characters, not bytes: a line never ends inside a character.
      {"ABCDEFGHIJKLMNOPQRS\u20acx", "ABCDEFGHIJKLMNOPQRS\u20ac", "x"},
      {"\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc"
       "\u00e4\u00f6\u00fc\u00e9t\u00e9",
       "\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc"
       "\u00e4\u00f6\u00fc",
       "\u00e9t\u00e9"},
  };
  for (const Case& c : cases) {
    Exec(std::string("UPDATE InputCircuits SET Tag = '") + c.tag + "' WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 0");
    CZQNodeLoop node(0, 1, 8, false);
    CZQVwDevLoop view;
    Start(view, node);
    EXPECT_EQ(view.List().GetText(0, Tag1), c.line1) << c.tag;
    EXPECT_EQ(view.List().GetText(0, Tag2), c.line2) << c.tag;
  }
}

TEST_F(DevLoopTest, EmptyLoopFillsNothingAndShowsNoCorrelations) {
  Exec("DELETE FROM InputCircuits WHERE JobID = 2 AND LoopNo = 1");
  Exec("DELETE FROM OutputCircuits WHERE JobID = 2 AND LoopNo = 1");
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  EXPECT_EQ(view.GetItemCount(), 0);
  view.SelectChanged();
  EXPECT_TRUE(pane.shown.empty());
}

// ---------------------------------------------------------------- columns and rules

TEST_F(DevLoopTest, ColumnsFollowOptionsLoopKindAndJob) {
  // Job 0 (the modify-mode job) holds a loop as one received from a panel.
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (0, 0, 0, 9)");
  Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (0, 0, 1, 8, 0)");
  struct Case {
    const char* options;  // SET clause of the job's options
    int job;
    uint8_t loopNo, kind;
    std::vector<int> shown, hidden;
  } cases[] = {
      {"TwoStage = 0", 2, 1, 8, {Addr, Device, F4, Sens, Delay}, {Node, LpAddr, CktNo, F2, Code, SensB}},
      {"TwoStage = 1, AutoAftHrs = 1", 2, 1, 8, {F2, SensB}, {Code}},
      {"CodedSystem = 1", 2, 1, 8, {F2, Code}, {SensB}},
      {"AutoAftHrs = 1", 2, 0, 5, {Addr, Tag1}, {Sens, SensB, F4}},
      {"TwoStage = 1", 0, 1, 8, {Addr, Lp, Device, Type, Tag1}, {Node, LpAddr, CktNo, Options, F1, F2, F3, F4, Code,
                                                                 Sens, SensB, Delay}},
  };
  for (const Case& c : cases) {
    Exec("UPDATE Options SET TwoStage = 0, CodedSystem = 0, AutoAftHrs = 0, PosAlmSeqGlobalFlag = 0");
    Exec(std::string("UPDATE Options SET ") + c.options + " WHERE JobID = " + std::to_string(c.job));
    doc.Open(static_cast<int16_t>(c.job), c.job == 0 ? 0 : 1);
    CZQNodeLoop node(0, c.loopNo, c.kind, false);
    CZQVwDevLoop view;
    Start(view, node);
    view.List().HideColumn(Lp, false);  // widened by the user
    for (int col : c.shown) {
      if (col == Lp) continue;
      EXPECT_GT(view.List().GetWidth(col), 0) << c.options << " column " << col;
    }
    for (int col : c.hidden) EXPECT_EQ(view.List().GetWidth(col), 0) << c.options << " column " << col;
  }
  // Product types 1 to 6 only show the delay.
  doc.Open(1, 1);
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  EXPECT_GT(view.List().GetWidth(Delay), 0);
  Exec("UPDATE Jobs SET ProductType = 0 WHERE JobID = 1");
  CZQVwDevLoop product0;
  Start(product0, node);
  EXPECT_EQ(product0.List().GetWidth(Delay), 0);
}

TEST_F(DevLoopTest, AddAndDeleteDependOnLoopKindSystemTypeAndJob) {
  struct Case {
    int job;
    int systemType;
    uint8_t loopNo, kind;
    bool add, del;
  } cases[] = {
      {2, 0, 1, 8, true, true},  {2, 0, 0, 5, false, false}, {2, 1, 0, 0, false, true},
      {2, 1, 1, 0, false, true}, {2, 1, 2, 0, true, true},   {2, 0, 0, 0, true, true},
      {0, 0, 1, 8, false, false},
      // the conventional zones of a job from an earlier release: no Add dialog
      {2, 0, 1, 3, false, true},
  };
  for (const Case& c : cases) {
    Exec("UPDATE Options SET SystemType = " + std::to_string(c.systemType) + " WHERE JobID = " + std::to_string(c.job));
    doc.Open(static_cast<int16_t>(c.job), 1);
    CZQNodeLoop node(0, c.loopNo, c.kind, false);
    CZQVwDevLoop view;
    view.SetNode(&node);
    EXPECT_EQ(view.CanAdd(), c.add) << c.job << "/" << int(c.loopNo) << "/" << int(c.kind);
    EXPECT_EQ(view.CanDelete(), c.del) << c.job << "/" << int(c.loopNo) << "/" << int(c.kind);
  }
}

TEST_F(DevLoopTest, AddOpensTheDialogOfTheLoopKindAndAppendsItsCircuits) {
  std::vector<bool> asked;
  CZQVwDevLoop::SetAddDialog([&](CZQVwDevLoop& owner, bool adders) {
    asked.push_back(adders);
    Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable,"
         " Tag, PrimDevAddr) VALUES (2, 1, 8, 1, 30, 2306, 1, 1, 'New Pull', -1)");
    owner.AddCircuitItems({8}, false);
  });
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  view.AddItems();
  CZQVwDevLoop::SetAddDialog(nullptr);
  EXPECT_EQ(asked, (std::vector<bool>{false}));
  const int row = RowOf(view, Tag1, "New Pull");
  ASSERT_EQ(row, 10);  // in address order: after the relays at 20 and 21
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{row}));
  EXPECT_EQ(view.GetScrollRow(), row - 2);
  doc.editable = false;
  asked.clear();
  view.AddItems();
  EXPECT_TRUE(asked.empty());
}

// ---------------------------------------------------------------- selection and differences

TEST_F(DevLoopTest, SelectionHandsTheKeysToThePane) {
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  SelectRows(view, {0, 8});
  view.SelectChanged();
  ASSERT_EQ(pane.shown.size(), 1u);
  EXPECT_EQ(pane.shown[0].format, 1);
  EXPECT_EQ(pane.shown[0].mode, 0);
  EXPECT_EQ(pane.shown[0].items, (std::vector<uint32_t>{view.List().GetRow(0).data, view.List().GetRow(8).data}));
  EXPECT_TRUE(view.IsPrintedWithCorrs(ZQCorrReport::OutputsWithInputs, view.List().GetRow(8).data));
  EXPECT_FALSE(view.IsPrintedWithCorrs(ZQCorrReport::InputsWithOutputs, view.List().GetRow(8).data));
  EXPECT_TRUE(view.IsPrintedWithCorrs(ZQCorrReport::InputsWithOutputs, view.List().GetRow(0).data));
  EXPECT_FALSE(view.IsPrintedWithCorrs(ZQCorrReport::Display, view.List().GetRow(0).data));
}

TEST_F(DevLoopTest, KeysPairBySideLoopAndAddressNotByCircuitNumber) {
  CZQVwDevLoop view;
  auto key = [](uint32_t addr, uint32_t loop, uint32_t ckt, bool out) { return *ZQEncodeLoopItem({addr, loop, ckt, out}); };
  struct Case {
    uint32_t a, b;
    int sign;
  } cases[] = {
      {key(5, 1, 3, false), key(5, 1, 9, false), 0},
      {key(5, 1, 3, false), key(6, 1, 3, false), -1},
      {key(5, 1, 3, true), key(5, 1, 3, false), 1},
      {key(5, 2, 3, false), key(5, 1, 3, false), 1},
      {key(4095, 31, 16383, true), key(0, 0, 0, false), 1},
  };
  for (const Case& c : cases) {
    const int r = view.CompareKeys(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

TEST_F(DevLoopTest, DifferencesModePairsMovedCircuitsAndMarksChanges) {
  CopyVersion2();
  // In the compared version the pull station is renumbered and the flow switch retagged.
  Exec("UPDATE InputCircuits SET Tag = 'Flow Switch' WHERE JobID = 2 AND VersionNo = 2 AND CktNo = 3");
  Exec("DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 2 AND CktNo = 2");
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, Tag,"
       " PrimDevAddr) VALUES (2, 2, 20, 1, 3, 2306, 1, 1, 'Pull Station Exit', -1)");
  doc.compared = {2, 2};
  doc.diffMode = true;
  CZQNodeLoop node(0, 1, 8, false);
  node.SetPartner(std::make_unique<CZQNodeLoop>(0, 1, 8, true));
  CZQVwDevLoop view;
  Start(view, node);
  // Identical rows (the renumbered one included) once, the changed one as a pair.
  int changed = 0;
  for (int r = 0; r < view.GetItemCount(); ++r)
    if (view.List().GetRow(r).image == ZQImgChanged) ++changed;
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(view.GetItemCount(), 11);
  EXPECT_EQ(node.GetDiffCount(), 1);
  // The compared side stays the partner until the next fill.
  EXPECT_EQ(view.GetLoopNode(), node.GetPartner());
  // The compared circuit of a renumbered device.
  const uint32_t open = *ZQEncodeLoopItem({3, 1, 2, false});
  EXPECT_EQ(ZQDecodeLoopItem(view.GetBack2ndaryData(open)).cktNo, 20u);
  // Correlations are compared per pair.
  EXPECT_FALSE(pane.compared.empty());
  // Nothing is edited in place while two versions are shown.
  for (int r = 0; r < view.GetItemCount(); ++r) EXPECT_FALSE(view.IsItemEditable(r, Tag1));
}

TEST_F(DevLoopTest, EqualVersionsPairPointsWhoseAddressesSortAlike) {
  // Points 2 to 10 of the relay module at 21: its tenth point reads "21.10",
  // which sorts level with the module's own "21.1".
  for (int addr = 263; addr <= 270; ++addr)
    Exec("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
         "Tag, PrimDevAddr) VALUES (2, 1, " + std::to_string(addr - 200) + ", 1, " + std::to_string(addr) +
         ", 2322, 15, 0, 'Relay', 21)");
  CopyVersion2();
  doc.compared = {2, 2};
  doc.diffMode = true;
  CZQNodeLoop node(0, 1, 8, false);
  node.SetPartner(std::make_unique<CZQNodeLoop>(0, 1, 8, true));
  CZQVwDevLoop view;
  Start(view, node);
  ASSERT_GE(RowOf(view, 0, "21.10"), 0);
  // Every circuit pairs with its copy: one row each, no differences.
  EXPECT_EQ(view.GetItemCount(), 18);
  for (int r = 0; r < view.GetItemCount(); ++r)
    EXPECT_EQ(view.List().GetRow(r).image, ZQImgNone) << view.List().GetText(r, 0);
  EXPECT_EQ(node.GetDiffCount(), 0);
}

TEST_F(DevLoopTest, LoopOnlyInTheComparedJobShowsItsRowsAsAdded) {
  CopyVersion2();
  doc.compared = {2, 2};
  doc.diffMode = true;
  CZQNodeLoop node(0, 1, 8, true);
  CZQVwDevLoop view;
  Start(view, node);
  ASSERT_EQ(view.GetItemCount(), 10);
  for (int r = 0; r < view.GetItemCount(); ++r) EXPECT_EQ(view.List().GetRow(r).image, ZQImgAdded);
  EXPECT_TRUE(pane.compared.empty());
}

// ---------------------------------------------------------------- delete

TEST_F(DevLoopTest, DeleteTakesCompanionsAndRefills) {
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  const int relay = RowOf(view, Tag1, "Air Handler A");
  SelectRows(view, {relay});
  prompt.Answer(ZQ_IDNO);
  view.DeleteItems();
  EXPECT_EQ(view.GetItemCount(), 10);
  EXPECT_TRUE(prompt.WasShown(746));

  prompt.Answer(ZQ_IDYES);
  view.DeleteItems();
  // The second relay of the module went with it.
  EXPECT_EQ(view.GetItemCount(), 8);
  EXPECT_EQ(RowOf(view, Tag1, "Air Handler B"), -1);
  EXPECT_EQ(One("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 1"), "1");
  // The rows were filled again: keys match the renumbered circuits.
  for (int r = 0; r < view.GetItemCount(); ++r) {
    const SZQLoopItem k = ZQDecodeLoopItem(view.List().GetRow(r).data);
    EXPECT_EQ(view.List().GetText(r, CktNo), std::to_string(k.cktNo));
  }
  EXPECT_FALSE(pane.shown.empty());

  SelectRows(view, {0, 1, 2, 3, 4, 5, 6, 7});
  prompt.Answer(ZQ_IDYES);
  view.DeleteItems();
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_EQ(pane.removed, 1);
}

// A dual mini module's two inputs sit at neighbouring addresses: deleting
// either row removes both, and only them, also when the address 200 above
// holds a circuit of the same type.
TEST_F(DevLoopTest, DeletingADualMiniModuleTakesItsSecondInputOneAddressAway) {
  Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (2, 1, 2, 7, 0, 1)");
  const struct {
    int addr, type;
    const char* tag;
  } circuits[] = {{40, 2057, "Dual A"}, {41, 2058, "Dual B"}, {42, 2049, "Photo"}, {240, 2058, "Far B"},
                  {241, 2058, "Far B2"}, {39, 2058, "Near B"}};
  for (const auto& c : circuits)
    Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag, "
         "PrimDevAddr) SELECT 2, 1, MAX(CktNo) + 1, 2, " + std::to_string(c.addr) + ", " + std::to_string(c.type) +
         ", 0, '" + c.tag + "', -1 FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1");
  auto left = [&] {
    std::vector<std::string> tags;
    for (const auto& row : Query("SELECT Tag FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 2 "
                                 "ORDER BY DevAddr"))
      tags.push_back(row[0]);
    return tags;
  };
  for (const char* selected : {"Dual A", "Dual B"}) {
    SCOPED_TRACE(selected);
    CZQNodeLoop node(0, 2, 7, false);
    CZQVwDevLoop view;
    Start(view, node);
    try {
      CDaoTransactionOf<CZQConfigApp> rollback(theApp);  // never committed: the next row starts afresh
      const int row = RowOf(view, Tag1, selected);
      ASSERT_GE(row, 0);
      SelectRows(view, {row});
      prompt.Answer(ZQ_IDYES);
      view.DeleteItems();
      EXPECT_EQ(left(), (std::vector<std::string>{"Near B", "Photo", "Far B", "Far B2"}));
      EXPECT_EQ(view.GetItemCount(), 4);
      EXPECT_EQ(RowOf(view, Tag1, "Dual A"), -1);
      EXPECT_EQ(RowOf(view, Tag1, "Dual B"), -1);
    } catch (const CZQError& e) {
      ADD_FAILURE() << e.GetErrorMessage();
    }
  }
}

TEST_F(DevLoopTest, DeletingACopiedCircuitMarksTheClipboard) {
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  Start(view, node);
  SelectRows(view, {2});
  ASSERT_TRUE(view.OnCommand(ZQCmd::Copy));
  std::vector<uint32_t> held;
  ASSERT_EQ(CZQOleDataSource::ReadClipboard(*doc.clipboard, ZQ_CF_LOOP_CIRCUITS, held), 1u);
  SelectRows(view, {2});
  prompt.Answer(ZQ_IDYES);
  view.DeleteItems();
  held.clear();
  // The data are still there but their source is gone.
  CZQOleClipBoardHdr header;
  std::vector<uint8_t> data;
  ASSERT_TRUE(doc.memClipboard.GetData(ZQ_CF_LOOP_CIRCUITS, data));
  ASSERT_TRUE(ZQDecodeClipData(data.data(), data.size(), header, held));
  EXPECT_EQ(header.valid, 0);
}

TEST_F(DevLoopTest, CircuitAdderLoopShowsTheAddressNoAdderHolds) {
  Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, Tag,"
       " PrimDevAddr) VALUES (2, 1, 8, 0, 40, 513, 1, 1, 'Beyond The Adders', -1)");
  CZQNodeLoop node(0, 0, 0, false);
  CZQVwDevLoop view;
  CZQExpectAsserts traps;
  Start(view, node);
  const Rows rows = Texts(view, {Addr, Tag1});
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"0.0", "Signals Ground Floor"}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{"40", "Beyond The Adders"}));
  EXPECT_EQ(traps.Count(), 0);
}

// A sensitivity past the panel's 40 levels, as a job database of another
// release or a damaged one may hold (Import Job takes it from a job of the
// oldest product, whose tables are never built): the list shows the row with
// no level text, where a detector's level trapped.
TEST_F(DevLoopTest, ASensitivityPastTheLevelsShowsNoTextAndTakesNoTrap) {
  Exec("UPDATE InputCircuits SET DevType = 257, DaySens = 255, NightSens = 40 WHERE JobID = 2 AND VersionNo = 1 AND "
       "CktNo = 0");
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop view;
  CZQExpectAsserts traps;
  Start(view, node);
  const int row = RowOf(view, Tag1, "Reception Smoke");
  ASSERT_GE(row, 0);
  EXPECT_EQ(view.List().GetText(row, Sens), "");
  EXPECT_EQ(traps.Count(), 0) << traps.First();
}

// The row of that address can be chosen like any other: its delete comes to
// no trap and changes no adder and no circuit the adders hold.
TEST_F(DevLoopTest, TheAddressNoAdderHoldsTakesNoTrapWhenChosen) {
  Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, Tag,"
       " PrimDevAddr) VALUES (2, 1, 8, 0, 40, 513, 1, 1, 'Beyond The Adders', -1)");
  const char* const kLoop0 =
      "SELECT 'A' || AdderNo || ':' || AdderType FROM CktAdders WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0 "
      "UNION ALL SELECT 'O' || CktNo || '@' || DevAddr FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND "
      "LoopNo = 0 UNION ALL SELECT 'I' || CktNo || '@' || DevAddr FROM InputCircuits WHERE JobID = 2 AND VersionNo = "
      "1 AND LoopNo = 0";
  const Rows before = Query(kLoop0);
  CZQNodeLoop node(0, 0, 0, false);
  CZQVwDevLoop view;
  CZQExpectAsserts traps;
  Start(view, node);
  const int row = RowOf(view, Tag1, "Beyond The Adders");
  ASSERT_GE(row, 0);
  SelectRows(view, {row});
  prompt.Answer(ZQ_IDYES);
  view.DeleteItems();
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  EXPECT_EQ(Query(kLoop0), before);
}

// Addresses below the loop's first (damaged rows: -1 and less, where the
// positions counted from address 1 are negative) lie on no adder: the
// inputs summary shows no adder point for them ("255.254" would name an
// adder the loop does not have), beside the address as it stands, with no
// trap. (The loop list itself keys no negative address.)
TEST_F(DevLoopTest, AnAddressBelowTheAddersNamesNoAdder) {
  Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
  for (const int address : {-1, -2, -255, -300}) {
    SCOPED_TRACE(address);
    Exec("DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 8");
    Exec(ZQFormat("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                  "Silenceable, Tag, PrimDevAddr) VALUES (2, 1, 8, 0, %d, 513, 1, 1, 'Below The Adders', -1)",
                  address));
    CZQNodeCktList inputs(true, false, false);
    CZQVwCktList view;
    CZQExpectAsserts traps;
    view.SetNode(&inputs);
    view.InitView(nullptr, nullptr);
    const int row = RowOf(view, 7, "Below The Adders");
    ASSERT_GE(row, 0);
    // Loop, adder point, address.
    EXPECT_EQ(Texts(view, {1, 2, 3})[static_cast<size_t>(row)],
              (std::vector<std::string>{"0", "", std::to_string(address)}));
    EXPECT_EQ(traps.Count(), 0) << traps.First();
  }
}

// The hardwired loop 0 of sample job 2 as a loop of circuit adders: the base
// signal circuits at 1-4, an input adder (5-12) and a relay adder (13-16).
class DevLoopAdderTest : public DevLoopTest {
 protected:
  DevLoopAdderTest() {
    Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
    Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (2, 1, 0, 1, 1), (2, 1, 0, 2, 3)");
    for (int a = 5; a <= 12; ++a)
      Exec(ZQFormat("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                    "Silenceable, Tag, PrimDevAddr) VALUES (2, 1, %d, 0, %d, 513, 1, 1, 'Input %d', -1)",
                    a + 3, a, a));
    for (int a = 13; a <= 16; ++a)
      Exec(ZQFormat("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                    "Silenceable, Tag, PrimDevAddr) VALUES (2, 1, %d, 0, %d, 515, 15, 0, 'Relay %d', -1)",
                    a - 6, a, a));
  }
  // Tag@address of every circuit of loop 0, in address order, and the adders.
  Rows Loop0() {
    return Query("SELECT Tag || '@' || DevAddr FROM (SELECT Tag, DevAddr FROM InputCircuits WHERE JobID = 2 AND "
                 "VersionNo = 1 AND LoopNo = 0 AND DevType <> 1024 UNION ALL SELECT Tag, DevAddr FROM OutputCircuits "
                 "WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0) ORDER BY DevAddr");
  }
  Rows Adders() {
    return Query("SELECT AdderNo || ':' || AdderType FROM CktAdders WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0 "
                 "ORDER BY AdderNo");
  }
  void ExpectNoDanglingRows() {
    EXPECT_EQ(CZQReferenceMap::Get().FindDanglingReferences(db.Db(), 2, 1), std::vector<std::string>{});
  }
};

TEST_F(DevLoopAdderTest, DeletingTheFirstCircuitOfAnAdderRemovesThatAdderOnly) {
  CZQNodeLoop node(0, 0, 0, false);
  CZQVwDevLoop view;
  Start(view, node);
  const int row = RowOf(view, Tag1, "Input 5");
  ASSERT_GE(row, 0);
  EXPECT_EQ(view.List().GetText(row, Addr), "1.0");
  SelectRows(view, {row});
  prompt.Answer(ZQ_IDYES);
  view.DeleteItems();
  EXPECT_TRUE(prompt.WasShown(749));
  // The input adder and its eight inputs went; the relays moved down into its place.
  EXPECT_EQ(Adders(), (Rows{{"0:0"}, {"1:3"}}));
  EXPECT_EQ(Loop0(), (Rows{{"Signals Ground Floor@1"}, {"Signals First Floor@2"}, {"Strobes@3"}, {"Signals Lab@4"},
                           {"Relay 13@5"}, {"Relay 14@6"}, {"Relay 15@7"}, {"Relay 16@8"}}));
  EXPECT_EQ(Texts(view, {Addr, Tag1}), (Rows{{"0.0", "Signals Ground Floor"},
                                             {"0.1", "Signals First Floor"},
                                             {"0.2", "Strobes"},
                                             {"0.3", "Signals Lab"},
                                             {"1.0", "Relay 13"},
                                             {"1.1", "Relay 14"},
                                             {"1.2", "Relay 15"},
                                             {"1.3", "Relay 16"}}));
  ExpectNoDanglingRows();
}

TEST_F(DevLoopAdderTest, TheLastBaseSignalCircuitCannotBeDeleted) {
  CZQNodeLoop node(0, 0, 0, false);
  CZQVwDevLoop view;
  Start(view, node);
  const Rows before = Loop0();
  const int row = RowOf(view, Tag1, "Signals Lab");
  ASSERT_GE(row, 0);
  EXPECT_EQ(view.List().GetText(row, Addr), "0.3");
  SelectRows(view, {row});
  prompt.Answer(ZQ_IDYES);
  view.DeleteItems();
  EXPECT_TRUE(prompt.WasShown(1315));
  EXPECT_EQ(Adders(), (Rows{{"0:0"}, {"1:1"}, {"2:3"}}));
  EXPECT_EQ(Loop0(), before);
  EXPECT_EQ(view.GetItemCount(), 16);
}

TEST_F(DevLoopTest, PastingACopiedBaseSignalCircuitIsRefused) {
  // Copy and paste of "Signals Lab" on the hardwired loop 0 of sample job 2.
  CZQNodeLoop base(0, 0, 5, false);
  CZQVwDevLoop view;
  Start(view, base);
  const int row = RowOf(view, Tag1, "Signals Lab");
  ASSERT_GE(row, 0);
  SelectRows(view, {row});
  ASSERT_TRUE(view.OnCommand(ZQCmd::Copy));
  const std::string circuits = "SELECT CktNo || ':' || LoopNo || ':' || DevAddr || ':' || Tag FROM OutputCircuits "
                               "WHERE JobID = 2 AND VersionNo = 1 ORDER BY CktNo";
  const Rows before = Query(circuits);
  base.OnEditPaste();
  EXPECT_TRUE(prompt.WasShown(1315));
  EXPECT_EQ(Query(circuits), before);
  EXPECT_EQ(One("SELECT COUNT(*) FROM CktAdders WHERE JobID = 2 AND VersionNo = 1"), "1");
  EXPECT_EQ(CZQReferenceMap::Get().FindDanglingReferences(db.Db(), 2, 1), std::vector<std::string>{});
}

TEST_F(DevLoopTest, DeleteIsRefusedOnTheBaseLoopAndWhenLocked) {
  CZQNodeLoop base(0, 0, 5, false);
  CZQVwDevLoop view;
  Start(view, base);
  SelectRows(view, {0});
  view.DeleteItems();
  EXPECT_EQ(view.GetItemCount(), 4);
  CZQNodeLoop node(0, 1, 8, false);
  CZQVwDevLoop loop;
  Start(loop, node);
  doc.editable = false;
  SelectRows(loop, {0});
  prompt.Answer(ZQ_IDYES);
  loop.DeleteItems();
  EXPECT_EQ(loop.GetItemCount(), 10);
  EXPECT_TRUE(prompt.GetShown().empty());
}

}  // namespace
