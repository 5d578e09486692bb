// The annunciator lists and the circuit summaries on a copy of the sample
// job database: which CPUs and circuits they list, the number and type
// drop-downs, the stores that renumber, rename and retype a CPU (and keep the
// node on it), the deletes handed to the node, and the pairing of two job
// versions in differences mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/views/ZQListViewSteps.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw6400Annun.h"
#include "views/ZQVwCktList.h"
#include "views/ZQVwLEDAnnun.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Entries = std::vector<std::pair<std::string, uint32_t>>;

class AnnunListsTest : public ::testing::Test {
 protected:
  AnnunListsTest() {
    doc.Open(1, 1);
  }
  ~AnnunListsTest() override {
    CZQVwLEDAnnun::SetAddDialog(nullptr);
  }

  void Exec(const std::string& sql) { db.Db().Execute(sql); }
  Rows Query(const std::string& sql) { return db.Rows(sql); }
  // A CPU of job 1 version 1.
  void AddCPU(int cpuNo, int type, const std::string& tag) {
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, " + std::to_string(cpuNo) +
         ", " + std::to_string(type) + ", '" + tag + "')");
  }
  // Version `to` of job 1 as a copy of version 1's rows of the tables.
  void CopyVersion(int to, const std::vector<std::string>& tables) { ZQCopyVersionRows(db, 1, to, tables); }
  static void Start(CZQVwBaseList& view, CZQNodeBase& node) {
    view.SetNode(&node);
    view.InitView(nullptr, nullptr);
  }
  static std::vector<std::string> EntryTexts(const Entries& entries) {
    std::vector<std::string> texts;
    for (const auto& e : entries) texts.push_back(e.first);
    return texts;
  }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQInstalledPrompt prompt;
};

// ---------------------------------------------------------------- the view table

TEST_F(AnnunListsTest, AnnunciatorAndSummaryNodesShowTheirListsAlone) {
  CZQNodeLEDAnnun led(33, false);
  CZQNode640LEDAnnun led640(33, false);
  CZQNode6400Annun remote(1, false);
  CZQNodeCktList inputs(true, false, false);
  CZQNodeCktList outputs(false, true, false);
  struct Case {
    CZQNodeBase* node;
    const char* view;
  } cases[] = {{&led, "CZQVwLEDAnnun"},   {&led640, "CZQVwLEDAnnun"},
               {&remote, "CZQVw6400Annun"}, {&inputs, "CZQVwCktList"},  {&outputs, "CZQVwCktList"}};
  for (const Case& c : cases) {
    const SZQNodeViewRow* row = ZQFindNodeView(*c.node);
    ASSERT_NE(row, nullptr) << c.view;
    EXPECT_EQ(row->shape, EZQViewShape::PlainList) << c.view;
    EXPECT_STREQ(row->make(*c.node)->GetClassName(), c.view);
    // No correlation report walks these lists.
    EXPECT_EQ(ZQFindNodeReports(*c.node), nullptr) << c.view;
  }
}

TEST_F(AnnunListsTest, AnnunciatorListsOfferTheirCommandsAndMenus) {
  CZQVw6400Annun remote;
  CZQVwLEDAnnun led;
  struct Case {
    CZQVwAnnunList* view;
    const char* menu;
    const char* modify;
    uint32_t help;
    bool canAdd;
    int copy;
    bool report1;
  } cases[] = {{&remote, "KRD-900 Series Annunciators", "&Modify Annunciator\tEnter", 0x2800A, false, 256, true},
               {&led, "LED Annunciator", "&Modify\tEnter", 0x28005, true, 0, false}};
  for (const Case& c : cases) {
    const std::vector<ZQMenuItem> menu = c.view->GetContextMenu();
    ASSERT_EQ(menu.size(), 5u) << c.menu;
    EXPECT_EQ(menu[0].id, ZQCmd::AddItem);
    EXPECT_EQ(menu[1].text, c.modify);
    EXPECT_EQ(menu[2].text, "&Delete Annunciator\tDel");
    EXPECT_EQ(menu[4].id, ZQCmd::HelpIndex);
    EXPECT_EQ(c.view->GetHelpID(), c.help);
    EXPECT_EQ(c.view->CanAdd(), c.canAdd) << c.menu;
    EXPECT_TRUE(c.view->CanDelete());
    EXPECT_EQ(c.view->GetCopyFormat(), c.copy);
    EXPECT_EQ(c.view->IsPrintedWithCorrs(1, 1), c.report1);
    EXPECT_FALSE(c.view->IsPrintedWithCorrs(2, 1));
  }
  // The Tag and Type cells hold texts: they sort as texts.
  EXPECT_FALSE(remote.GetColumns()[1].numeric);
  EXPECT_FALSE(remote.GetColumns()[2].numeric);
}

// ---------------------------------------------------------------- rows

TEST_F(AnnunListsTest, RemoteAnnunciatorsListTheCPUsOfTheNodesKind) {
  AddCPU(3, 20, "Plant Room");
  AddCPU(9, 19, "Beyond the bus");  // LCD annunciators count from 1 to 7 only
  AddCPU(4, 16, "Second Desk");
  struct Case {
    int nodeCPU;
    Rows rows;
  } cases[] = {
      {1, {{"1", "Lobby Annunciator", "LCD Annunciator"}, {"3", "Plant Room", "Remote LCD Annunciator"}}},
      {2, {{"2", "Security Desk", "DL5000 LED Annunciator"}, {"4", "Second Desk", "DL5000 LED Annunciator"}}},
  };
  for (const Case& c : cases) {
    CZQNode6400Annun node(static_cast<uint8_t>(c.nodeCPU), false);
    CZQVw6400Annun view;
    Start(view, node);
    EXPECT_EQ(ZQListTexts(view), c.rows) << c.nodeCPU;
    EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{0}));
    EXPECT_EQ(ZQDecodeAnnunciator(view.List().GetRow(1).data), static_cast<uint32_t>(std::stoi(c.rows[1][0])));
  }
}

TEST_F(AnnunListsTest, AVersionWithoutAnnunciatorsShowsEmptyLists) {
  doc.Open(3, 1);
  CZQNodeLEDAnnun led(33, false);
  CZQVwLEDAnnun ledView;
  Start(ledView, led);
  EXPECT_EQ(ledView.GetItemCount(), 0);
  CZQNode6400Annun remote(1, false);
  CZQVw6400Annun remoteView;
  Start(remoteView, remote);
  EXPECT_EQ(remoteView.GetItemCount(), 0);
}

// ---------------------------------------------------------------- drop-downs

TEST_F(AnnunListsTest, RemoteAddrDropDownOffersTheFreeNumbersAndTheRowsOwn) {
  AddCPU(5, 19, "Stairs");
  CZQNode6400Annun node(1, false);
  CZQVw6400Annun view;
  Start(view, node);
  ASSERT_EQ(ZQListTexts(view, {0}), (Rows{{"1"}, {"5"}}));
  Entries entries;
  ZQSelectListRows(view, {1});
  EXPECT_EQ(view.FillCombo(1, 0, entries), 5);
  EXPECT_EQ(EntryTexts(entries), (std::vector<std::string>{"3", "4", "5", "6", "7"}));
  EXPECT_EQ(entries[2].second, 5u);
  // The editor preselects the entry that reads like the cell.
  EXPECT_EQ(view.List().GetText(1, 0), entries[2].first);

  // Several rows cannot share one number.
  entries.clear();
  ZQSelectListRows(view, {0, 1});
  EXPECT_EQ(view.FillCombo(1, 0, entries), 0);
  EXPECT_TRUE(entries.empty());
}

TEST_F(AnnunListsTest, LEDNodeDropDownShowsTwoDigitExternalBusNumbers) {
  AddCPU(33, 17, "East");
  AddCPU(35, 17, "West");
  AddCPU(34, 20, "Remote");  // used by another kind: not free either
  CZQNodeLEDAnnun node(33, false);
  CZQVwLEDAnnun view;
  Start(view, node);
  ASSERT_EQ(ZQListTexts(view), (Rows{{"33", "East"}, {"35", "West"}}));
  EXPECT_TRUE(view.List().GetSelectedRows().empty());  // filled without a selection
  Entries entries;
  ZQSelectListRows(view, {1});
  ASSERT_EQ(view.FillCombo(1, 0, entries), 62 - 33 + 1 - 2);
  const std::vector<std::string> texts = EntryTexts(entries);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), (std::vector<std::string>{"35", "36", "37"}));
  EXPECT_EQ(texts.back(), "62");
  for (const auto& e : entries) EXPECT_EQ(e.first.size(), 2u) << e.first;
}

TEST_F(AnnunListsTest, RemoteTypeDropDownOffersTheTypesOfTheRowsKind) {
  struct Case {
    int nodeCPU;
    std::vector<std::string> types;
  } cases[] = {{1, {"LCD Annunciator"}}, {2, {"DL5000 LED Annunciator"}}};
  // CPU 1 is on the internal bus: the remote LCD annunciator (external bus)
  // could not be built there and is not offered.
  for (const Case& c : cases) {
    CZQNode6400Annun node(static_cast<uint8_t>(c.nodeCPU), false);
    CZQVw6400Annun view;
    Start(view, node);
    Entries entries;
    EXPECT_EQ(view.FillCombo(0, 2, entries), static_cast<int>(c.types.size()));
    EXPECT_EQ(EntryTexts(entries), c.types) << c.nodeCPU;
  }
}

// ---------------------------------------------------------------- stores

TEST_F(AnnunListsTest, RemoteStoresRenameRetypeAndRenumber) {
  AddCPU(3, 20, "Plant Room");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 3, 0, 12)");
  CZQNode6400Annun node(1, false);
  CZQVw6400Annun view;
  Start(view, node);

  EXPECT_TRUE(view.UpdateItemData(1, 1, 0, "Boiler Room"));
  EXPECT_TRUE(view.UpdateItemData(1, 2, 19, "LCD Annunciator"));
  EXPECT_EQ(Query("SELECT CPUType, Tag FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3"),
            (Rows{{"19", "Boiler Room"}}));
  EXPECT_TRUE(doc.updates.empty());  // only a renumbering updates the views

  // A renumbered row is refused: the views refill with the CPU in its place.
  EXPECT_FALSE(view.UpdateItemData(1, 0, 6, "6"));
  EXPECT_EQ(Query("SELECT CPUNo FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Boiler Room'"),
            (Rows{{"6"}}));
  EXPECT_EQ(Query("SELECT CPUNo FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND FrameType = 12 AND "
                  "CPUNo > 1"),
            (Rows{{"6"}}));
  ASSERT_EQ(doc.updates.size(), 1u);
  EXPECT_EQ(doc.updates[0], std::make_pair(static_cast<long>(ZQ_HINT_NODE_CHANGED), static_cast<CZQNodeBase*>(&node)));
  EXPECT_EQ(node.GetCPUNo(), 1);  // the node names another CPU: it stays
  EXPECT_TRUE(prompt.GetShown().empty());
}

TEST_F(AnnunListsTest, RenumberingTheNodesCPUMovesTheNode) {
  AddCPU(33, 17, "East");
  AddCPU(35, 17, "West");
  CZQNodeLEDAnnun node(33, false);
  CZQVwLEDAnnun view;
  Start(view, node);

  // A rename keeps the node on its CPU, and still updates the views.
  EXPECT_TRUE(view.UpdateItemData(0, 1, 0, "East Wing"));
  EXPECT_EQ(node.GetCPUNo(), 33);
  ASSERT_EQ(doc.updates.size(), 1u);
  EXPECT_EQ(doc.updates[0].first, ZQ_HINT_NODE_CHANGED);

  EXPECT_TRUE(view.UpdateItemData(0, 0, 40, "40"));
  EXPECT_EQ(node.GetCPUNo(), 40);
  EXPECT_EQ(Query("SELECT CPUNo, Tag FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUType = 17 "
                  "ORDER BY CPUNo"),
            (Rows{{"35", "West"}, {"40", "East Wing"}}));
  EXPECT_EQ(doc.updates.size(), 2u);
}

TEST_F(AnnunListsTest, RefusedStoresChangeNothing) {
  AddCPU(33, 17, "East");
  AddCPU(35, 17, "West");
  CZQNodeLEDAnnun node(33, false);
  CZQVwLEDAnnun view;
  Start(view, node);
  // A number in use is refused by the database: shown, rolled back, cell kept.
  EXPECT_FALSE(view.UpdateItemData(0, 0, 35, "35"));
  EXPECT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_EQ(Query("SELECT CPUNo FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUType = 17 ORDER BY CPUNo"),
            (Rows{{"33"}, {"35"}}));
  EXPECT_EQ(node.GetCPUNo(), 33);
  EXPECT_TRUE(doc.updates.empty());

  // A tag counts in the panel's 8-bit characters: twenty of them fit, even
  // where each takes two bytes here; a longer tag, or one with a character
  // the panel cannot show, is refused whole, never cut.
  std::string umlauts;
  for (int i = 0; i < 20; ++i) umlauts += "\u00c4";
  struct TagCase {
    std::string tag;
    bool stored;
  } tags[] = {
      {umlauts, true},
      {"A very long annunciator tag", false},
      {umlauts + "x", false},
      {"East \u65e5", false},
  };
  for (const TagCase& c : tags) {
    prompt.Clear();
    EXPECT_EQ(view.UpdateItemData(0, 1, 0, c.tag), c.stored) << c.tag;
    EXPECT_EQ(prompt.GetShown().size(), c.stored ? 0u : 1u) << c.tag;
    EXPECT_EQ(Query("SELECT Tag FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 33"), (Rows{{umlauts}}))
        << c.tag;
  }

  // A type of another kind is refused.
  CZQNode6400Annun remote(1, false);
  CZQVw6400Annun remoteView;
  Start(remoteView, remote);
  prompt.Clear();
  EXPECT_FALSE(remoteView.UpdateItemData(0, 2, 16, "DL5000 LED Annunciator"));
  EXPECT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_EQ(Query("SELECT CPUType FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1"), (Rows{{"19"}}));
}

// ---------------------------------------------------------------- add and delete

TEST_F(AnnunListsTest, LEDAddRunsTheDialogHookWhenTheJobMayChange) {
  AddCPU(33, 17, "East");
  CZQNodeLEDAnnun node(33, false);
  CZQVwLEDAnnun view;
  Start(view, node);
  std::vector<std::pair<CZQNodeBase*, int>> runs;
  CZQVwLEDAnnun::SetAddDialog([&](CZQVwLEDAnnun& v, CZQNodeBase* owner, uint8_t cpuType) {
    EXPECT_EQ(&v, &view);
    runs.emplace_back(owner, cpuType);
    AddCPU(34, 17, "Added");
    v.OnUpdate(ZQ_HINT_NODE_REWALK);  // the dialog's update of all views
  });
  view.OnCommand(ZQCmd::AddItem);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0], std::make_pair(static_cast<CZQNodeBase*>(&node), 16));
  EXPECT_EQ(ZQListTexts(view, {0}), (Rows{{"33"}, {"34"}}));

  doc.editable = false;
  view.OnCommand(ZQCmd::AddItem);
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(AnnunListsTest, DeletingAllRowsDeletesTheNodeElseAsksFirst) {
  AddCPU(33, 17, "East");
  AddCPU(34, 17, "Middle");
  AddCPU(35, 17, "West");
  const std::string count = "SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUType = 17";
  CZQNodeLEDAnnun node(33, false);
  CZQVwLEDAnnun view;
  Start(view, node);

  struct Case {
    std::vector<int> select;
    int answer;
    int question;  // the string asked
    const char* left;
  } cases[] = {
      {{1, 2}, ZQ_IDNO, 285, "3"},   // some rows: asks 285, No keeps them
      {{1, 2}, ZQ_IDYES, 285, "1"},  // Yes: the node deletes those CPUs
      {{0}, ZQ_IDYES, 283, "0"},     // every row: the node deletes itself (its own question)
  };
  for (const Case& c : cases) {
    prompt.Clear();
    ZQSelectListRows(view, c.select);
    prompt.Answer(c.answer);
    view.OnCommand(ZQCmd::DeleteItem);
    EXPECT_TRUE(prompt.WasShown(c.question)) << c.question;
    EXPECT_EQ(Query(count), (Rows{{c.left}})) << c.question;
    view.FillList();
  }
  EXPECT_EQ(doc.updates.back().first, ZQ_HINT_NODE_REMOVED);
}

TEST_F(AnnunListsTest, DeletesNeedAnEditableJob) {
  AddCPU(3, 19, "Plant Room");
  CZQNode6400Annun node(1, false);
  CZQVw6400Annun view;
  Start(view, node);
  doc.editable = false;
  ZQSelectListRows(view, {1});
  view.OnCommand(ZQCmd::DeleteItem);
  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_EQ(Query("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3"), (Rows{{"1"}}));
}

// ---------------------------------------------------------------- differences mode

TEST_F(AnnunListsTest, AnnunciatorsOfTwoVersionsPairByCPUNumber) {
  CopyVersion(7, {"CPUConfig"});
  Exec("UPDATE CPUConfig SET Tag = 'Foyer' WHERE JobID = 1 AND VersionNo = 7 AND CPUNo = 1");
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 7, 4, 20, 'New')");
  AddCPU(6, 19, "Gone");
  doc.diffMode = true;
  doc.compared = {1, 7};
  auto node = std::make_unique<CZQNode6400Annun>(1, false);
  node->SetPartner(std::make_unique<CZQNode6400Annun>(1, false));
  CZQVw6400Annun view;
  Start(view, *node);
  EXPECT_EQ(ZQListTexts(view, {0, 1}), (Rows{{"1", "Lobby Annunciator"}, {"---", "Foyer"}, {"4", "New"}, {"6", "Gone"}}));
  EXPECT_EQ(ZQListImages(view), (std::vector<int>{ZQImgChanged, ZQImgChangedTo, ZQImgAdded, ZQImgDeleted}));
  EXPECT_EQ(node->GetDiffCount(), 1);

  // Without differences the node's count is cleared.
  Exec("DELETE FROM CPUConfig WHERE JobID = 1 AND CPUNo IN (4, 6)");
  Exec("UPDATE CPUConfig SET Tag = 'Lobby Annunciator' WHERE JobID = 1 AND VersionNo = 7 AND CPUNo = 1");
  view.FillList();
  EXPECT_EQ(node->GetDiffCount(), 0);
}

// ---------------------------------------------------------------- circuit summaries

TEST_F(AnnunListsTest, SummariesListTheVersionsCircuits) {
  doc.Open(2, 1);
  CZQNodeCktList inputs(true, false, false);
  CZQVwCktList view;
  Start(view, inputs);
  EXPECT_TRUE(view.ShowsInputs());
  EXPECT_FALSE(view.ShowsOutputs());
  const Rows rows = ZQListTexts(view);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(ZQListTexts(view, {0, 1, 2, 3, 4, 7, 8})[0],
            (std::vector<std::string>{"0", "1", rows[0][2], "1", "001", "Reception Smoke", ""}));
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{0}));

  CZQNodeCktList outputs(false, true, false);
  CZQVwCktList outView;
  Start(outView, outputs);
  EXPECT_EQ(ZQListTexts(outView, {0, 1, 2, 3, 4, 7}),
            (Rows{{"0", "0", "1.1", "1", "001", "Signals Ground Floor"},
                  {"1", "0", "2.1", "2", "002", "Signals First Floor"},
                  {"2", "0", "3.1", "3", "003", "Strobes"},
                  {"3", "0", "4.1", "4", "004", "Signals Lab"},
                  {"4", "1", outView.List().GetText(4, 2), "20", "005", "Door Release"},
                  {"5", "1", outView.List().GetText(5, 2), "21", "006", "Air Handler A"},
                  {"6", "1", outView.List().GetText(6, 2), "262", "007", "Air Handler B"}}));

  // A switch input names its switch instead of a loop place: one put on
  // switch 0 of job 1's DL5000 24-switch frame (CPU 2, frame 1). No display
  // of a ZQ-6400-KR takes zone switches, so no sample job holds one; the
  // list shows whatever the tables hold.
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
       "[2ndStage], DaySens, NightSens, RemoteSw, Tag, Code, CodeCycles, EnableRqd, RateOfRise, PosAlmSeq, ClassA, "
       "AdvDayParamIdx, AdvNightParamIdx, LEDOff, PrimDevAddr, DevOptions) VALUES "
       "(1, 1, 15, 0, 0, 1024, 1, 1, 0, 0, 0, 0, 'Smoke Control Start', 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0)");
  Exec("INSERT INTO SwInputs (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, IptCkt) VALUES (1, 1, 2, 1, 0, 15)");
  doc.Open(1, 1);
  CZQNodeCktList switchInputs(true, false, false);
  CZQVwCktList switchView;
  Start(switchView, switchInputs);
  const Rows job1 = ZQListTexts(switchView);
  ASSERT_GT(job1.size(), 15u);
  EXPECT_EQ(job1[15], (std::vector<std::string>{"15", "", "", "", "016", job1[15][5], "Switch Input",
                                                "Smoke Control Start", "002/001/000"}));
}

TEST_F(AnnunListsTest, SummariesOfACircuitAdderLoopShowAdderAddresses) {
  // The sample's base signal circuits at addresses 1-4 (positions 0-3 of the
  // loop), an input adder after them with an input at address 7 (position
  // 6), and an input at address 40 that no adder holds.
  doc.Open(2, 1);
  Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
  Exec("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (2, 1, 0, 1, 1)");
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, Tag,"
       " PrimDevAddr) VALUES (2, 1, 98, 0, 7, 513, 1, 1, 'Adder Input', -1), "
       "(2, 1, 99, 0, 40, 513, 1, 1, 'Beyond The Adders', -1)");
  CZQNodeCktList outputs(false, true, false);
  CZQVwCktList outView;
  Start(outView, outputs);
  const Rows out = ZQListTexts(outView, {1, 2, 3, 7});
  ASSERT_GE(out.size(), 4u);
  EXPECT_EQ(Rows(out.begin(), out.begin() + 4), (Rows{{"0", "0.0", "1", "Signals Ground Floor"},
                                                      {"0", "0.1", "2", "Signals First Floor"},
                                                      {"0", "0.2", "3", "Strobes"},
                                                      {"0", "0.3", "4", "Signals Lab"}}));
  CZQNodeCktList inputs(true, false, false);
  CZQVwCktList inView;
  CZQExpectAsserts traps;  // the address no adder holds shows without a trap
  Start(inView, inputs);
  const Rows in = ZQListTexts(inView, {0, 1, 2, 3});
  ASSERT_GE(in.size(), 2u);
  EXPECT_EQ(Rows(in.end() - 2, in.end()), (Rows{{"98", "0", "1.2", "7"}, {"99", "0", "", "40"}}));
  EXPECT_EQ(traps.Count(), 0);
}

// Another program left a further point of a device at address -1 (job 2's
// Air Handler B, a point of the device at 21 whose base is 262), stored as
// -1 or as the 16-bit 65535 that the circuit reads as -1. Showing the output
// summary must not "repair" the device's base to that address: the point
// shows as the device's second point and no row of the table changes.
TEST_F(AnnunListsTest, APointAtANegativeAddressLeavesItsDevicesBase) {
  doc.Open(2, 1);
  const std::string table = "SELECT * FROM OutputCircuits ORDER BY JobID, VersionNo, CktNo";
  for (const char* stored : {"-1", "65535"}) {
    SCOPED_TRACE(stored);
    Exec(std::string("UPDATE OutputCircuits SET DevAddr = ") + stored +
         " WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 6");
    const Rows before = Query(table);
    CZQNodeCktList outputs(false, true, false);
    CZQVwCktList view;
    Start(view, outputs);
    ASSERT_EQ(view.List().GetRowCount(), 7);
    EXPECT_EQ(ZQListTexts(view, {0, 2, 3}).back(), (std::vector<std::string>{"6", "21.2", "-1"}));
    EXPECT_EQ(Query(table), before);
    EXPECT_EQ(Query("SELECT PrimDevAddr FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 5"),
              (Rows{{"262"}}));
  }
}

TEST_F(AnnunListsTest, SummaryCellsFollowTheCircuitsKind) {
  doc.Open(2, 1);
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
       "[2ndStage], DaySens, NightSens, RemoteSw, Tag, Code, CodeCycles, EnableRqd, RateOfRise, PosAlmSeq, ClassA, "
       "AdvDayParamIdx, AdvNightParamIdx, LEDOff, PrimDevAddr, DevOptions) VALUES "
       "(2, 1, 99, 1, 240, 2306, 1, 1, 0, 0, 0, 0, '  Plant   Room  Pull  ', 0, 0, 0, 0, 0, 0, -1, -1, 0, -1, 0)");
  CZQNodeCktList inputs(true, false, false);
  CZQVwCktList view;
  Start(view, inputs);
  const int row = view.List().GetRowCount() - 1;
  ASSERT_EQ(view.List().GetText(row, 0), "99");
  EXPECT_EQ(view.List().GetText(row, 4), "100");
  EXPECT_EQ(view.List().GetText(row, 7), " Plant Room Pull");
  EXPECT_EQ(view.List().GetText(0, 4), "001");
}

TEST_F(AnnunListsTest, TagsLoseTheirBlankRuns) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Lab  Heat", "Lab Heat"},
               {"Lab   Heat   Detector   ", "Lab Heat Detector"},
               {"Lab Heat", "Lab Heat"},
               {"   ", ""},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(CZQVwCktList::CollapseBlanks(c.in), c.out) << c.in;
}

TEST_F(AnnunListsTest, AVersionWithoutInputsShowsAnEmptyInputSummary) {
  Exec("DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1");
  doc.Open(2, 1);
  CZQNodeCktList inputs(true, false, false);
  CZQVwCktList view;
  Start(view, inputs);
  EXPECT_EQ(view.GetItemCount(), 0);
}

TEST_F(AnnunListsTest, SummaryKeysPairByPlaceNotByNumber) {
  using K = SZQSummaryKey;
  struct Case {
    uint32_t a, b;
    bool same;
  } cases[] = {
      {K::Circuit(12, 1, 3, false), K::Circuit(12, 1, 40, false), true},   // renumbered circuit
      {K::Circuit(12, 1, 3, false), K::Circuit(12, 1, 3, true), false},    // input against output
      {K::Circuit(12, 1, 3, false), K::Circuit(12, 2, 3, false), false},   // other loop
      {K::Circuit(12, 1, 3, false), K::Circuit(13, 1, 3, false), false},   // other address
      {K::Switch(35, 1, 2), K::Switch(35, 1, 2), true},
      {K::Switch(35, 1, 2), K::Switch(3, 1, 2), false},                     // CPUs 35 and 3 stay apart
      {K::Switch(0, 0, 0), K::Circuit(0, 0, 0, false), false},             // a switch is no loop place
      {K::Circuit(1, 1, 9000, false), K::Circuit(1, 1, 9000, false), false},  // too large to pair
  };
  for (const Case& c : cases) {
    EXPECT_EQ(K::ComparePlaces(c.a, c.b) == 0, c.same) << std::hex << c.a << " " << c.b;
    EXPECT_EQ(K::ComparePlaces(c.b, c.a) == 0, c.same) << std::hex << c.a << " " << c.b;
  }
  // The output bit (bit 31) orders without overflow.
  EXPECT_LT(K::ComparePlaces(K::Circuit(1, 1, 1, false), K::Circuit(1, 1, 1, true)), 0);
}

TEST_F(AnnunListsTest, SummariesOfEqualVersionsPairPointsWhoseAddressesSortAlike) {
  // Points 2 to 10 of the multi-point device at 22: its tenth point reads
  // "22.10", which sorts level with the device's own "22.1".
  for (int addr = 268; addr <= 271; ++addr)
    Exec("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
         "Tag, NonCoded, AuxReset, Delay, ClassA, LEDOff, PrimDevAddr, DevOptions) VALUES (1, 1, " +
         std::to_string(addr - 200) + ", 1, " + std::to_string(addr) + ", 2318, 15, 0, 'Damper', 1, 0, 0, 0, 0, 22, 0)");
  CopyVersion(7, {"LoopConfig", "OutputCircuits", "CktAdders"});
  doc.diffMode = true;
  doc.compared = {1, 7};
  auto node = std::make_unique<CZQNodeCktList>(false, true, false);
  node->SetPartner(std::make_unique<CZQNodeCktList>(false, true, false));
  CZQVwCktList view;
  Start(view, *node);
  const Rows addresses = ZQListTexts(view, {2});
  ASSERT_NE(std::find(addresses.begin(), addresses.end(), std::vector<std::string>{"22.10"}), addresses.end());
  // Every circuit pairs with its copy: one row each, no differences.
  EXPECT_EQ(static_cast<int>(addresses.size()),
            std::stoi(Query("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1")[0][0]));
  EXPECT_EQ(ZQListImages(view), std::vector<int>(addresses.size(), ZQImgNone));
  EXPECT_EQ(node->GetDiffCount(), 0);
}

TEST_F(AnnunListsTest, SummariesOfTwoVersionsPairRenumberedCircuits) {
  doc.Open(2, 1);
  Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (2, 7, 'copy')");
  for (const std::string t : {"LoopConfig", "OutputCircuits", "CktAdders"}) {
    std::string columns;
    for (const auto& c : Query("SELECT name FROM pragma_table_info('" + t + "')"))
      if (c[0] != "VersionNo") columns += ", [" + c[0] + "]";
    Exec("INSERT INTO [" + t + "] (VersionNo" + columns + ") SELECT 7" + columns + " FROM [" + t +
         "] WHERE JobID = 2 AND VersionNo = 1");
  }
  // The compared version numbers one circuit differently and renames another.
  Exec("UPDATE OutputCircuits SET CktNo = 40 WHERE JobID = 2 AND VersionNo = 7 AND CktNo = 2");
  Exec("UPDATE OutputCircuits SET Tag = 'Sounders Lab' WHERE JobID = 2 AND VersionNo = 7 AND CktNo = 3");
  doc.diffMode = true;
  doc.compared = {2, 7};
  auto node = std::make_unique<CZQNodeCktList>(false, true, false);
  node->SetPartner(std::make_unique<CZQNodeCktList>(false, true, false));
  CZQVwCktList view;
  Start(view, *node);
  const Rows rows = ZQListTexts(view, {0, 7});
  const std::vector<int> images = ZQListImages(view);
  ASSERT_EQ(rows.size(), images.size());
  int changed = 0, unpaired = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (images[i] == ZQImgChanged) ++changed;
    if (images[i] == ZQImgAdded || images[i] == ZQImgDeleted) ++unpaired;
  }
  // The renumbered strobes pair (their CktNo cells differ); so do the renamed signals.
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(unpaired, 0);
  EXPECT_EQ(node->GetDiffCount(), 1);
}

}  // namespace
