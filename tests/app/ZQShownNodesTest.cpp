// The tree's node commands act on the items the tree showed, not on what
// another program made of them since: another program on the same job
// database deletes a display adder (the next adder moves into its frames) or
// adds the dialer between the tree's build and the user's command. The
// command is refused with one message, nothing is written, the tree shows the
// job as it stands, and the program goes on with what stands.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "app/jobdoc/ZQJobTreeCmds.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetDialerConfig.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLoopConfig.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdGuard.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQShownChangeFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "views/ZQAdderRows.h"

namespace {

using Item = IZQTreeSink::Item;
using Lines = std::vector<std::string>;

// Sample job 1 with a copy of the DL-5000's "24 Switch Frame" (with its
// kitchen bypass LEDs) pasted behind the DLM-6400's "96 LED Frame": the
// DLM-6400 (CPU 1) holds the 96 LED frame at frame 1, the 24 switch frame at
// frame 2. Another program then deletes the 96 LED Frame adder, and the 24
// Switch Frame moves down into frame 1.
struct ShownAddersTest : ::testing::Test, CZQShownChangeFixture {
  ShownAddersTest() {
    Open(1, 1);
    tree.Select(Find("24 Switch Frame", Find("DL-5000")));
    tree.OnCopy();
    tree.Select(Find("DLM-6400"));
    EXPECT_TRUE(User([&] { cmds.Run(ZQ_ID_TREE_PASTE); })) << Shown();
    EXPECT_EQ(Frames(), 3);
  }
  long long Frames() {
    return Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1");
  }
  void OtherProgramDeletesThe96LedFrame() {
    OtherProgram([](CZQDatabase& db) { CSetDisplayFrames::DeleteFrame(1, 1, 1, 1, &db); });
    ASSERT_EQ(Count("SELECT FrameType FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND "
                    "FrameNo = 1"),
              14);
  }
  // The rows of the DLM-6400's frame 1.
  long long RowsOnFrameOne() {
    return Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1");
  }
};

// Delete on the stale "96 LED Frame" item deleted the 24 Switch Frame, which
// had moved into its frame, with its bypass LEDs.
TEST_F(ShownAddersTest, DeleteOfAnAdderAnotherProgramDeletedDeletesNoOtherAdder) {
  tree.Select(Find("96 LED Frame", Find("DLM-6400")));
  OtherProgramDeletesThe96LedFrame();
  const long long leds = RowsOnFrameOne();
  ASSERT_GT(leds, 0);
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  const size_t views = replaced.size();
  EXPECT_FALSE(User([&] {
    prompt.Answer(ZQ_IDYES);
    tree.OnDelete();
  }));
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_GT(replaced.size(), views) << "the views were not filled again";
  EXPECT_FALSE(prompt.WasShown(284)) << "asked to delete an adder that is gone";
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});

  // The tree shows the job as it stands; Delete of the adder there now
  // deletes that adder.
  const Item dlm6400 = Find("DLM-6400");
  EXPECT_EQ(Find("96 LED Frame", dlm6400), nullptr);
  const Item moved = Find("24 Switch Frame", dlm6400);
  ASSERT_NE(moved, nullptr);
  tree.Select(moved);
  EXPECT_TRUE(User([&] {
    prompt.Answer(ZQ_IDYES);
    tree.OnDelete();
  }));
  EXPECT_FALSE(Refused()) << Shown();
  EXPECT_EQ(Frames(), 1);
}

// A paste of display items onto the stale "96 LED Frame" item wrote them
// into the 24 Switch Frame that had moved into its frame.
TEST_F(ShownAddersTest, APasteOfDisplayItemsOntoAnAdderAnotherProgramDeletedWritesNothing) {
  tree.Select(Find("24 Switch Frame", Find("DL-5000")));
  ASSERT_EQ(List().GetNode()->GetCPUNo(), 2);
  SelectRows({"Kitchen Bypass"}, ZQAdderCol::Tag);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  tree.Select(Find("96 LED Frame", Find("DLM-6400")));
  OtherProgramDeletesThe96LedFrame();
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  EXPECT_FALSE(User([&] { cmds.Run(ZQ_ID_TREE_PASTE); }));
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
  EXPECT_EQ(Find("96 LED Frame", Find("DLM-6400")), nullptr);

  // The same paste through the pane of the adder's list, after another
  // program gave the adder's frame another type: refused as well.
  tree.Select(Find("24 Switch Frame", Find("DLM-6400")));
  OtherProgram([](CZQDatabase& db) {
    db.Execute("UPDATE DisplayFrames SET FrameType = 13 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND "
               "FrameNo = 1");
  });
  const CZQVersionSnapshot retyped = Snapshot(1);
  CZQNodeCmdTarget pane(*List().GetNode());
  EXPECT_FALSE(User([&] { pane.OnCommand(ZQCmd::Paste); }));
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(retyped.Diff(Snapshot(1)), Lines{});
}

// A drag of display items dropped onto the stale "96 LED Frame" item of the
// tree: they went into the 24 Switch Frame that had moved into its frame.
TEST_F(ShownAddersTest, ADropOfDisplayItemsOntoAnAdderAnotherProgramDeletedWritesNothing) {
  tree.Select(Find("24 Switch Frame", Find("DL-5000")));
  const int kitchen = SelectRow("Kitchen Bypass", ZQAdderCol::Tag);
  ASSERT_GE(kitchen, 0);
  CZQMemDataObject dragged;
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(dragged, ZQ_CF_DISPLAY_ITEMS, {List().List().GetRow(kitchen).data},
                                                List().GetNode()));
  const Item target = Find("96 LED Frame", Find("DLM-6400"));
  const int effect = cmds.GetDragOverEffect(target, dragged, false, true);
  ASSERT_NE(effect, ZQ_DROP_NONE);
  OtherProgramDeletesThe96LedFrame();
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  EXPECT_FALSE(User([&] { cmds.Drop(target, dragged, effect); }));
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

// Paste Special: while its dialog is up, another program deletes the 96 LED
// Frame. OK in the dialog then writes nothing.
class CDialogWhile : public CZQNoTreeDialogs {
public:
  std::optional<DisplayPasteOptions> RunPasteSpecialDispItems(uint32_t, const std::vector<uint32_t>&, int) override {
    if (during) during();
    return DisplayPasteOptions{};
  }
  std::function<void()> during;
};

TEST_F(ShownAddersTest, PasteSpecialAfterAnotherProgramDeletedTheAdderWhileTheDialogWasUpWritesNothing) {
  tree.Select(Find("24 Switch Frame", Find("DL-5000")));
  SelectRows({"Kitchen Bypass"}, ZQAdderCol::Tag);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  tree.Select(Find("96 LED Frame", Find("DLM-6400")));
  CDialogWhile dialog;
  std::optional<CZQVersionSnapshot> before;
  dialog.during = [&] {
    OtherProgramDeletesThe96LedFrame();
    before.emplace(Snapshot(1));
  };
  tree.SetDialogs(&dialog);
  EXPECT_FALSE(User([&] { cmds.Run(ZQ_ID_TREE_PASTE_SPECIAL); }));
  tree.SetDialogs(&dialogs);
  ASSERT_TRUE(before.has_value()) << "the dialog was not shown";
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(before->Diff(Snapshot(1)), Lines{});
}

// Another program deletes Loop 1: Loop 2 becomes Loop 1. Delete of the
// stale "Loop 2" item is refused; the tree shows the loops as they stand.
TEST_F(ShownAddersTest, DeleteOfALoopAnotherProgramRenumberedIsRefused) {
  tree.Select(Find("Loop 2"));
  OtherProgram([](CZQDatabase& db) { CSetLoopConfig::DeleteLoop(1, 1, 1, &db); });
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  EXPECT_FALSE(User([&] {
    prompt.Answer(ZQ_IDYES);
    tree.OnDelete();
  }));
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
  EXPECT_EQ(Find("Loop 2"), nullptr);
  EXPECT_NE(Find("Loop 1"), nullptr);
}

// Add Display Adder on a protected job asks first whether to edit it; while
// it asks, another program gives the DLM-6400 (CPU 1) another number (3).
// The command read the CPU by the number the tree showed and ended without
// a word; it is refused with the message, writes nothing, and the program
// goes on: the same command on the item as it stands adds the adder there.
class CAddAdderDialog : public CZQNoTreeDialogs {
public:
  void RunAddDispFrame(CZQNodeBase* display, uint8_t cpuType) override {
    CZQAddDispFramePresenter p(display, cpuType);
    if (p.Types().empty()) return;
    p.SelectType(0);
    added = p.OnAdd();
  }
  bool added = false;
};

struct ShownAddAdderTest : ::testing::Test, CZQShownChangeFixture {
  ShownAddAdderTest() { Open(1, 1); }
  long long Frames(int cpu) {
    return Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = " +
                 std::to_string(cpu));
  }
};

TEST_F(ShownAddAdderTest, AddDisplayAdderOnADisplayAnotherProgramRenumberedWhileItAskedIsRefused) {
  tree.Select(Find("DLM-6400"));
  const long long frames = Frames(1);
  ASSERT_GT(frames, 0);
  doc.SetWriteProtected(true);
  CZQScriptedPrompt asking;
  CZQPromptGuard installed(&asking);
  std::optional<CZQVersionSnapshot> before, others;
  asking.onQuestion = [&] {
    OtherProgram([](CZQDatabase& db) {
      CSetCPUConfig cpus(&db);
      ASSERT_TRUE(cpus.OpenCPU(1, 1, 1));
      cpus.ChangeCPUNo(3);
    });
    before.emplace(Snapshot(1));
    others.emplace(Outside(1));
  };
  asking.Answer(ZQ_IDYES);
  CAddAdderDialog adding;
  CZQJobTreeCmds adder{tree, adding};
  const size_t views = replaced.size();
  EXPECT_FALSE(ZQRunCommand([&] { adder.Run(ZQ_ID_ADD_DISPLAY_ADDER); })) << asking.ShownTexts();
  ASSERT_TRUE(before.has_value()) << "no question: " << asking.ShownTexts();
  EXPECT_NE(asking.ShownTexts().find(kZQChangedElsewhere), std::string::npos) << asking.ShownTexts();
  EXPECT_EQ(before->Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others->Diff(Outside(1)), Lines{});
  EXPECT_GT(replaced.size(), views) << "the views were not filled again";

  // The display as it stands takes the adder.
  ASSERT_EQ(Frames(3), frames);
  tree.Select(Find("DLM-6400"));
  asking.Clear();
  EXPECT_TRUE(ZQRunCommand([&] { adder.Run(ZQ_ID_ADD_DISPLAY_ADDER); })) << asking.ShownTexts();
  EXPECT_TRUE(adding.added);
  EXPECT_EQ(asking.ShownTexts().find(kZQChangedElsewhere), std::string::npos) << asking.ShownTexts();
  EXPECT_GT(Frames(3), frames) << asking.ShownTexts();
  EXPECT_EQ(Frames(1), 0);
}

// ---------------------------------------------------------------- menus

// Sample job 3 has no dialer: Add dialer is offered. Another program adds
// the dialer; the command, its state computed before, trapped.
struct ShownMenusTest : ::testing::Test, CZQShownChangeFixture {
  ShownMenusTest() {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 3");
    Open(3, 1);
  }
  long long Dialers() { return Count("SELECT COUNT(*) FROM DialerConfig WHERE JobID = 3 AND VersionNo = 1"); }
};

TEST_F(ShownMenusTest, AddDialerAfterAnotherProgramAddedOneIsRefused) {
  ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_ADD_DIALER));
  OtherProgram([](CZQDatabase& db) {
    CSetDialerConfig dialer(&db);
    dialer.OpenVersion(3, 1);
    dialer.AddDialer();
  });
  const CZQVersionSnapshot before = Snapshot(3), others = Outside(3);
  EXPECT_FALSE(User([&] { cmds.Run(ZQ_ID_ADD_DIALER); }));
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot(3)), Lines{});
  EXPECT_EQ(others.Diff(Outside(3)), Lines{});
  EXPECT_EQ(Dialers(), 1);
  // The program goes on: the command is no longer offered.
  EXPECT_FALSE(cmds.IsEnabled(ZQ_ID_ADD_DIALER));
}

// Without another program's change the command goes on as ever.
TEST_F(ShownMenusTest, AddDialerWithoutAnotherProgramAddsIt) {
  ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_ADD_DIALER));
  EXPECT_TRUE(User([&] { cmds.Run(ZQ_ID_ADD_DIALER); }));
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Dialers(), 1);
}

}  // namespace
