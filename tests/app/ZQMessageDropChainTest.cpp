// Custom messages dragged from one display annunciator's list onto another
// annunciator's "Custom Messages" item in the job tree, on a copy of the
// sample job database: with Shift held (the link effect, which the tree
// offers for them), with Ctrl or without keys, the drop copies the message
// with its circuits to the target CPU; only a drop without keys removes the
// source. The rows of no other item change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"
#include "tests/app/ZQPasteChainFixture.h"

namespace {

using Lines = std::vector<std::string>;
using ::testing::UnorderedElementsAreArray;

// Job 2 with two display annunciators (CPUs 35 and 36, type 1). CPU 35
// shows "Lobby Fire" (message 900) for inputs 5 and 6 and "Stair Fire"
// (901) for none; CPU 36 has no message.
class MessageDropChain : public ::testing::Test, public PasteDeleteChain {
public:
  MessageDropChain() {
    Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2");
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 35, 1, 'Annun 35'), "
         "(2, 1, 36, 1, 'Annun 36')");
    Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, SysNormalMsg) VALUES (2, 1, 35, 'Lobby'), "
         "(2, 1, 36, 'Stairs')");
    Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES "
         "(2, 1, 900, 'Lobby Fire', 0, 35), (2, 1, 901, 'Stair Fire', 0, 35)");
    Exec("INSERT INTO DisplayIptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES (2, 1, 35, 5, 900), "
         "(2, 1, 35, 6, 900)");
    Open(2, 1);
  }

  // The "Custom Messages" item of the CPU.
  IZQTreeSink::Item MessagesOf(int cpu, IZQTreeSink::Item parent = nullptr) {
    CZQTreeModel& m = *tree.GetModel();
    for (IZQTreeSink::Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
      const CZQNodeBase* node = m.GetNode(item);
      if (node && node->IsKindOf<CZQNodeCustomMessages>() && node->GetCPUNo() == cpu) return item;
      if (IZQTreeSink::Item found = MessagesOf(cpu, item)) return found;
    }
    return nullptr;
  }
};

TEST_F(MessageDropChain, ADropOntoAnotherAnnunciatorCopiesTheMessageWithItsCircuits) {
  struct Case {
    const char* name;
    bool shift, ctrl;
    int effect;
    bool sourceGoes;
  };
  const Case cases[] = {
      {"Shift", true, false, ZQ_PASTE_SPECIAL, false},
      {"Ctrl", false, true, ZQ_PASTE_COPY, false},
      {"no keys", false, false, ZQ_PASTE_MOVE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the rows above.
    Exec("DELETE FROM DisplayIptCkts WHERE JobID = 2 AND VersionNo = 1 AND CPUNo IN (35, 36)");
    Exec("DELETE FROM Messages WHERE JobID = 2 AND VersionNo = 1 AND CPUNo IN (35, 36)");
    Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES "
         "(2, 1, 900, 'Lobby Fire', 0, 35), (2, 1, 901, 'Stair Fire', 0, 35)");
    Exec("INSERT INTO DisplayIptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES (2, 1, 35, 5, 900), "
         "(2, 1, 35, 6, 900)");
    doc.RefreshAll();
    prompt.Clear();

    tree.Select(MessagesOf(35));
    SelectRows({"Lobby Fire"}, 3);
    const std::vector<uint32_t> keys = List().List().GetSelectedItemData();
    ASSERT_EQ(keys.size(), 1u);
    CZQMemDataObject dragged;
    ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(dragged, static_cast<uint32_t>(List().GetCopyFormat()), keys,
                                                  List().GetNode()));
    const CZQVersionSnapshot before = Snapshot(2), others = Outside(2);

    const IZQTreeSink::Item target = MessagesOf(36);
    ASSERT_NE(target, nullptr);
    const int effect = cmds.GetDragOverEffect(target, dragged, c.shift, c.ctrl);
    ASSERT_EQ(effect, c.effect);
    EXPECT_EQ(cmds.Drop(target, dragged, effect), effect);

    EXPECT_EQ(Shown(), "");
    Lines expected = {"[Messages] + MsgNo=902, Message=Lobby Fire, MsgType=0, CPUNo=36",
                      "[DisplayIptCkts] + CPUNo=36, CktNo=5, MsgNo=902",
                      "[DisplayIptCkts] + CPUNo=36, CktNo=6, MsgNo=902"};
    if (c.sourceGoes)
      expected.insert(expected.end(), {"[Messages] - MsgNo=900, Message=Lobby Fire, MsgType=0, CPUNo=35",
                                       "[DisplayIptCkts] - CPUNo=35, CktNo=5, MsgNo=900",
                                       "[DisplayIptCkts] - CPUNo=35, CktNo=6, MsgNo=900"});
    EXPECT_THAT(before.Diff(Snapshot(2)), UnorderedElementsAreArray(expected));
    EXPECT_EQ(others.Diff(Outside(2)), Lines{});
  }
}

}  // namespace
