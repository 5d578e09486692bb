// Rows of a list dragged onto an item of the tree, or copied, after another
// program on the same job database changed them: the drag takes the rows as
// the list showed them, and the drop pastes them only while they still stand
// so. Another program deletes the dragged device, puts another at its
// address, or deletes an earlier device (the later circuits are numbered
// down) between the start of the drag and the drop, or while the Paste
// Special dialog of the drop is up: the drop is refused with one message,
// nothing is written, the views show the job as it stands, and the same drag
// then pastes the device chosen. A copy or a drag of rows another program
// changed since the list was filled is refused before it takes anything;
// rows copied and then pasted with Paste Special, whose dialog another
// program's change came under, are pasted only while they stand as copied.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetInputCircuits.h"
#include "jobmodel/ZQTreeModel.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQVisitorPasteItem.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/app/ZQShownChangeFixture.h"
#include "views/ZQAdderRows.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDisplayAdder.h"

namespace {

using Item = IZQTreeSink::Item;
using Lines = std::vector<std::string>;
using Change = std::function<void(CZQDatabase&)>;

// Sample job 1, loop 1: "Lobby Smoke" (circuit 0 at address 1) ... "Valve
// Tamper" (circuit 5 at 5) ... 10 input circuits; loop 2 holds no input.
const char* const kWhere = "JobID = 1 AND VersionNo = 1";

void PutAnotherDeviceAtFive(CZQDatabase& db) {
  CSetInputCircuits::DeleteCircuit(1, 1, 5, &db);
  db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) "
             "SELECT 1, 1, MAX(CktNo) + 1, 1, 5, 2309, 0, 'Added Elsewhere' FROM InputCircuits WHERE JobID = 1 AND "
             "VersionNo = 1");
}

// A case's name as a test's name: the letters and digits of its text.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

struct SDropCase {
  const char* name;
  Change change;          // what another program does after the drag started
  const char* afterward;  // the device the same drag then pastes
};
void PrintTo(const SDropCase& c, std::ostream* os) { *os << c.name; }

const SDropCase kDropCases[] = {
    {"the device deleted", [](CZQDatabase& db) { CSetInputCircuits::DeleteCircuit(1, 1, 5, &db); }, "Sprinkler Flow"},
    {"another device put at its address", PutAnotherDeviceAtFive, "Added Elsewhere"},
    // Valve Tamper stays at address 5; its row showed circuit 5, now 4.
    {"an earlier device deleted, the circuits numbered down",
     [](CZQDatabase& db) { CSetInputCircuits::DeleteCircuit(1, 1, 0, &db); }, "Valve Tamper"},
};

// The Paste Special dialog of a drop with Shift or of the Paste Special
// command: `during` runs while it is up; OK then pastes `copies` copies
// without correlations.
class CDialogWhile : public CZQNoTreeDialogs {
public:
  std::optional<LoopPasteOptions> RunPasteSpecialItems(uint32_t, const std::vector<uint32_t>&, int, bool) override {
    if (during) during();
    LoopPasteOptions options;
    options.copies = copies;
    return options;
  }
  std::function<void()> during;
  uint8_t copies = 1;
};

class CDropsFixture : public CZQShownChangeFixture {
public:
  CDropsFixture() {
    Open(1, 1);
    tree.Select(Find("Loop 1"));
  }
  // Presses on the row of the device in the loop list and moves: the data
  // the drag carries, as the list's window takes them (empty: refused).
  CZQMemDataObject Drag(const std::string& tag) { return DragRow(Find("Loop 1"), tag, ZQLoopCol::Tag1); }
  // The same on the row showing `text` in `column` of the list of `item`.
  CZQMemDataObject DragRow(Item item, const std::string& text, int column) {
    tree.Select(item);
    SelectRow(text, column);
    CZQMemDataObject data;
    bool taken = false;
    EXPECT_TRUE(User([&] { taken = List().PutSelection(data); })) << Shown();
    EXPECT_TRUE(taken);
    return data;
  }
  // Lets go of the drag over Loop 2 (Ctrl: a copy; Shift: Paste Special), as
  // the tree's window does; whether the command ran through.
  bool DropOnLoop2(const CZQMemDataObject& data, bool shift = false) {
    const Item loop2 = Find("Loop 2");
    const int effect = cmds.GetDragOverEffect(loop2, data, shift, !shift);
    EXPECT_NE(effect, ZQ_DROP_NONE);
    return User([&] { cmds.Drop(loop2, data, effect); });
  }
  long long OnLoop2(const std::string& tag) {
    return Count(std::string("SELECT COUNT(*) FROM InputCircuits WHERE ") + kWhere + " AND LoopNo = 2 AND Tag = '" +
                 tag + "'");
  }
  // Every row the drop changed is one it added for the device on loop 2.
  void ExpectOnlyAddedOnLoop2(const Lines& changes, const std::string& tag) {
    ASSERT_FALSE(changes.empty());
    for (const std::string& line : changes) {
      EXPECT_NE(line.find("] + "), std::string::npos) << line;
      if (line.rfind("[InputCircuits]", 0) == 0) {
        EXPECT_NE(line.find("LoopNo=2,"), std::string::npos) << line;
        EXPECT_NE(line.find("Tag=" + tag + ","), std::string::npos) << line;
      }
    }
    EXPECT_EQ(OnLoop2(tag), 1);
  }
};

struct ShownDropsTest : ::testing::Test, CDropsFixture {};
class DroppedRowsChangedElsewhereTest : public ::testing::TestWithParam<SDropCase>, public CDropsFixture {};

// The drop after another program's change wrote another device onto loop 2
// (the one put at the dragged device's address), or said that the source
// was deleted and left the views as they were, or pasted a row that no
// longer stood as the list had shown it.
TEST_P(DroppedRowsChangedElsewhereTest, IsRefusedAndTheSameDragThenPastesTheDeviceChosen) {
  const CZQMemDataObject dragged = Drag("Valve Tamper");
  OtherProgram(GetParam().change);
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  const size_t views = replaced.size();
  EXPECT_FALSE(DropOnLoop2(dragged));
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_GT(replaced.size(), views) << "the views were not filled again";
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});

  // The list shows the loop as it stands; the device dragged from there now
  // is the one pasted.
  const CZQMemDataObject again = Drag(GetParam().afterward);
  EXPECT_TRUE(DropOnLoop2(again)) << Shown();
  EXPECT_FALSE(Refused()) << Shown();
  ExpectOnlyAddedOnLoop2(before.Diff(Snapshot(1)), GetParam().afterward);
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Changes, DroppedRowsChangedElsewhereTest, ::testing::ValuesIn(kDropCases),
                         CaseName<SDropCase>);

// A commit of another program that leaves the dragged rows as shown: the
// drop pastes the device dragged, and says nothing.
TEST_F(ShownDropsTest, ADropOfRowsAnotherProgramLeftAsShownPastesThem) {
  const CZQMemDataObject dragged = Drag("Valve Tamper");
  OtherProgram([](CZQDatabase& db) {
    db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) "
               "VALUES (1, 1, 15, 1, 30, 2309, 0, 'Added Elsewhere')");
  });
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  EXPECT_TRUE(DropOnLoop2(dragged)) << Shown();
  EXPECT_EQ(Shown(), "");
  ExpectOnlyAddedOnLoop2(before.Diff(Snapshot(1)), "Valve Tamper");
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

// With Shift the drop asks for the Paste Special options first; another
// program deletes the dragged device while the dialog is up. OK then wrote
// nothing and said nothing.
TEST_F(ShownDropsTest, ADropWhoseDeviceAnotherProgramDeletedWhileItsDialogWasUpWritesNothing) {
  const CZQMemDataObject dragged = Drag("Valve Tamper");
  CDialogWhile dialog;
  std::optional<CZQVersionSnapshot> before;
  dialog.during = [&] {
    OtherProgram([](CZQDatabase& db) { CSetInputCircuits::DeleteCircuit(1, 1, 5, &db); });
    before.emplace(Snapshot(1));
  };
  tree.SetDialogs(&dialog);
  EXPECT_FALSE(DropOnLoop2(dragged, true));
  tree.SetDialogs(&dialogs);
  ASSERT_TRUE(before.has_value()) << "the dialog was not shown";
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(before->Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(OnLoop2("Valve Tamper"), 0);
}

// Lobby Smoke (address 1) and Corridor Smoke (address 2) of loop 1 copied
// in its list, then Paste Special onto loop 1 from the list's pane; while its
// dialog is up another program changes loop 1. The paste put the copy of
// Lobby Smoke at the first free address, 2, where Corridor Smoke had been
// deleted, and then copied that copy as if it were Corridor Smoke: two Lobby
// Smokes, no word. A paste whose copied devices no longer stand as copied
// writes nothing and says that the source went; one whose copied devices
// stand pastes them, each copy once, and nothing else.
struct SPasteSpecialCase {
  const char* name;
  Change change;  // what another program does while the dialog is up
  bool pasted;    // whether OK then pastes the two devices copied
};
void PrintTo(const SPasteSpecialCase& c, std::ostream* os) { *os << c.name; }

const SPasteSpecialCase kPasteSpecialCases[] = {
    {"the copied Corridor Smoke deleted", [](CZQDatabase& db) { CSetInputCircuits::DeleteCircuit(1, 1, 1, &db); },
     false},
    {"another device put at Corridor Smoke's address",
     [](CZQDatabase& db) {
       CSetInputCircuits::DeleteCircuit(1, 1, 1, &db);
       db.Execute("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag) "
                  "SELECT 1, 1, MAX(CktNo) + 1, 1, 2, 2304, 0, 'Added Elsewhere' FROM InputCircuits WHERE JobID = 1 "
                  "AND VersionNo = 1");
     },
     false},
    // Kitchen Photo/Heat (circuit 2) goes: the later circuits are numbered
    // down, the two copied devices stay at their addresses.
    {"a device that was not copied deleted", [](CZQDatabase& db) { CSetInputCircuits::DeleteCircuit(1, 1, 2, &db); },
     true},
};

class PasteSpecialWhileOtherProgramTest : public ::testing::TestWithParam<SPasteSpecialCase>, public CDropsFixture {
public:
  long long OnLoop1(const std::string& tag) {
    return Count(std::string("SELECT COUNT(*) FROM InputCircuits WHERE ") + kWhere + " AND LoopNo = 1 AND Tag = '" +
                 tag + "'");
  }
};

TEST_P(PasteSpecialWhileOtherProgramTest, PastesTheCopiedDevicesOrNothing) {
  SelectRows({"Lobby Smoke", "Corridor Smoke"}, ZQLoopCol::Tag1);
  ASSERT_TRUE(User([&] { List().OnCommand(ZQCmd::Copy); })) << Shown();
  CDialogWhile dialog;
  dialog.copies = 2;
  std::optional<CZQVersionSnapshot> before, others;
  dialog.during = [&] {
    OtherProgram(GetParam().change);
    before.emplace(Snapshot(1));
    others.emplace(Outside(1));
  };
  tree.SetDialogs(&dialog);
  CZQNodeCmdTarget pane(*List().GetNode());
  CZQExpectAsserts traps;
  User([&] { pane.OnCommand(ZQCmd::PasteSpecial); });
  tree.SetDialogs(&dialogs);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  ASSERT_TRUE(before.has_value()) << "the dialog was not shown: " << Shown();
  EXPECT_EQ(others->Diff(Outside(1)), Lines{});
  if (!GetParam().pasted) {
    ExpectSourceGone(*before, *others);
    EXPECT_EQ(OnLoop1("Lobby Smoke"), 1);
    return;
  }
  EXPECT_EQ(Shown(), "");
  // Two copies of each device copied, on loop 1; every row changed is one
  // the paste added.
  EXPECT_EQ(OnLoop1("Lobby Smoke"), 3);
  EXPECT_EQ(OnLoop1("Corridor Smoke"), 3);
  const Lines changes = before->Diff(Snapshot(1));
  ASSERT_FALSE(changes.empty());
  for (const std::string& line : changes) {
    EXPECT_NE(line.find("] + "), std::string::npos) << line;
    if (line.rfind("[InputCircuits]", 0) == 0) {
      EXPECT_TRUE(line.find("Tag=Lobby Smoke,") != std::string::npos ||
                  line.find("Tag=Corridor Smoke,") != std::string::npos)
          << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, PasteSpecialWhileOtherProgramTest, ::testing::ValuesIn(kPasteSpecialCases),
                         CaseName<SPasteSpecialCase>);

// A display adder dragged onto a display with Shift asks for the Paste
// Special options; another program deletes the dragged adder while the
// dialog is up. OK then said so from within the copies, which went on to
// count them, and the views kept showing the adder that was gone.
class CAdderDialogWhile : public CZQNoTreeDialogs {
public:
  std::optional<DisplayPasteOptions> RunPasteSpecialDisp(uint8_t) override {
    if (during) during();
    DisplayPasteOptions options;
    options.copies = 2;
    return options;
  }
  std::function<void()> during;
};

TEST_F(ShownDropsTest, AnAdderDroppedWhileAnotherProgramDeletesItInItsDialogWritesNothing) {
  const Item adder = Find("24 Switch Frame", Find("DL-5000"));
  ASSERT_NE(adder, nullptr);
  CZQNodeBase* node = tree.GetModel()->GetNode(adder);
  CZQMemDataObject dragged;
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(dragged, ZQ_CF_TREE_NODE, {node->GetId()}, node));
  const Item target = Find("DLM-6400");
  const int effect = cmds.GetDragOverEffect(target, dragged, true, false);
  ASSERT_EQ(effect, ZQ_PASTE_SPECIAL);
  CAdderDialogWhile dialog;
  std::optional<CZQVersionSnapshot> before;
  dialog.during = [&] {
    OtherProgram([](CZQDatabase& db) { CSetDisplayFrames::DeleteFrame(1, 1, 2, 1, &db); });
    before.emplace(Snapshot(1));
  };
  const size_t views = replaced.size();
  {
    // The tree's commands with the dialog; the test's own come back after.
    CZQJobTreeCmds withDialog(tree, dialog);
    EXPECT_FALSE(User([&] { withDialog.Drop(target, dragged, effect); }));
  }
  ASSERT_TRUE(before.has_value()) << "the dialog was not shown";
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_GT(replaced.size(), views) << "the views were not filled again";
  EXPECT_EQ(before->Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(Find("24 Switch Frame", Find("DL-5000")), nullptr);
}

// The tree's Paste Special of a copied display adder: the DL-5000's 24 Switch
// Frame pasted behind the DLM-6400's 96 LED Frame (CPU 1 frames 1 and 2),
// the 96 LED Frame copied, then Paste Special onto the DL-5000. While the
// dialog is up another program deletes the 96 LED Frame, and the 24 Switch
// Frame moves down into its frame: the paste read the copied adder by the
// frame it had started at and copied the 24 Switch Frame, which the user
// never copied. It writes nothing and says that the source went.
TEST_F(ShownDropsTest, AnAdderPastedWhileAnotherProgramMovesItsFramesWritesNothing) {
  tree.Select(Find("24 Switch Frame", Find("DL-5000")));
  tree.OnCopy();
  tree.Select(Find("DLM-6400"));
  ASSERT_TRUE(User([&] { cmds.Run(ZQ_ID_TREE_PASTE); })) << Shown();
  ASSERT_NE(Find("24 Switch Frame", Find("DLM-6400")), nullptr);
  tree.Select(Find("96 LED Frame", Find("DLM-6400")));
  tree.OnCopy();
  tree.Select(Find("DL-5000"));
  CAdderDialogWhile dialog;
  std::optional<CZQVersionSnapshot> before, others;
  dialog.during = [&] {
    OtherProgram([](CZQDatabase& db) { CSetDisplayFrames::DeleteFrame(1, 1, 1, 1, &db); });
    before.emplace(Snapshot(1));
    others.emplace(Outside(1));
  };
  {
    CZQJobTreeCmds withDialog(tree, dialog);
    CZQExpectAsserts traps;
    User([&] { withDialog.Run(ZQ_ID_TREE_PASTE_SPECIAL); });
    EXPECT_EQ(traps.Count(), 0) << traps.First();
  }
  ASSERT_TRUE(before.has_value()) << "the dialog was not shown: " << Shown();
  ExpectSourceGone(*before, *others);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2"), 2);
}

// Copy (Ctrl+C) and the start of a drag of a row that another program
// changed since the list was filled took the marks of what the row holds
// now, which the user never saw: both are refused before they take
// anything, and the list shows the loop as it stands.
TEST_F(ShownDropsTest, ACopyOrDragOfARowAnotherProgramChangedTakesNothing) {
  for (const bool drag : {false, true}) {
    SCOPED_TRACE(drag ? "drag" : "Copy");
    tree.Select(Find("Loop 1"));
    // Copy: Valve Tamper renamed; the drag: Sprinkler Flow (circuit 4) deleted.
    ASSERT_GE(SelectRow(drag ? "Sprinkler Flow" : "Valve Tamper", ZQLoopCol::Tag1), 0);
    OtherProgram(drag ? Change([](CZQDatabase& db) { CSetInputCircuits::DeleteCircuit(1, 1, 4, &db); })
                      : Change([](CZQDatabase& db) {
                          db.Execute(std::string("UPDATE InputCircuits SET Tag = 'Renamed Elsewhere' WHERE ") +
                                     kWhere + " AND Tag = 'Valve Tamper'");
                        }));
    clipboard.Clear();
    CZQMemDataObject data;
    const size_t views = replaced.size();
    if (drag)
      EXPECT_FALSE(User([&] { List().PutSelection(data); }));
    else
      EXPECT_FALSE(User([&] { List().OnCommand(ZQCmd::Copy); }));
    EXPECT_TRUE(Refused()) << Shown();
    EXPECT_GT(replaced.size(), views) << "the views were not filled again";
    EXPECT_EQ(CZQOleDataSource::FindFormat(ZQ_CF_LOOP_CIRCUITS, drag ? data : clipboard), 0u);
  }
}

// Display items dragged within the DLM-6400's "96 LED Frame" list onto an
// unassigned LED; before the drop another program points the dragged LED at
// another LED group (Valve Tamper's). The drop checked only the row it
// landed on and copied Valve Tamper's item, which the user never dragged:
// it is refused, nothing is written, and the same drag of the row as it now
// stands copies what it shows.
TEST_F(ShownDropsTest, DisplayItemsAnotherProgramChangedAfterTheDragAreNotDropped) {
  // The tree is built anew when the views are filled again.
  const auto adder = [&] { return Find("96 LED Frame", Find("DLM-6400")); };
  ASSERT_NE(adder(), nullptr);
  const auto drag = [&](const std::string& tag) { return DragRow(adder(), tag, ZQAdderCol::Tag); };
  const auto drop = [&](const CZQMemDataObject& data) {
    auto* view = dynamic_cast<CZQVwDisplayAdder*>(&List());
    EXPECT_NE(view, nullptr);
    const int row = view ? RowOf("<unassigned>", ZQAdderCol::Type) : -1;
    EXPECT_GE(row, 0);
    const int effect = view ? view->DragOverEffect(data, row, false, true) : ZQ_DROP_NONE;
    EXPECT_EQ(effect, ZQ_PASTE_COPY);
    return User([&] { view->Drop(data, row, effect); });
  };
  const CZQMemDataObject dragged = drag("Lobby Smoke");
  OtherProgram([](CZQDatabase& db) {
    db.Execute("UPDATE LedLookup SET LedGrp = 23 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1 "
               "AND LedNo = 0");
  });
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  const size_t views = replaced.size();
  EXPECT_FALSE(drop(dragged));
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_GT(replaced.size(), views) << "the views were not filled again";
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});

  // The list shows the LEDs as they stand; a drag of what it shows now is
  // dropped.
  EXPECT_TRUE(drop(drag("Valve Tamper"))) << Shown();
  EXPECT_FALSE(Refused()) << Shown();
  EXPECT_NE(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

}  // namespace
