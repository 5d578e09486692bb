// Pasting whole parts of a job (a loop controller with its loops, an SD
// annunciator with its adders and messages), one transaction per copy, and
// the copy and move of custom messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/recordsets/SetCPUConfigSYS.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQVisitorPasteItem.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQScriptedPrompt.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Pastes CPUs and custom messages within job 20 and reads the tables back to check numbers, links
// and rollback. The constructor builds a small job with an annunciator (CPU 1) and a loop
// controller (CPU 2), and PasteCPU sends either one through a paste visitor, once per copy.
// Message tests call the message node directly with keys from MsgKey. Errors do not reach the
// tests as exceptions; they appear as prompts in the scripted prompt, which is why many tests
// check both the rows and the prompts.
class NodePasteTest : public ::testing::Test {
protected:
  // The expected numbers in the tests come from these rows: the next free CPU is 3, the next loop
  // 4 and the next message 3. Input circuits 5 and 6 both show message 0, output circuit 9 shows
  // message 1, and message 2 has no circuit. A row added here shifts the expected values.
  NodePasteTest() {
    Exec("INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (20, 'p0', 1, 0)");
    Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (20, 1, 'v')");
    Exec("INSERT INTO Options (JobID, VersionNo, SystemType, Model) VALUES (20, 1, 0, 1)");
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (20, 1, 0, 0, ''), "
         "(20, 1, 1, 1, 'Lobby'), (20, 1, 2, 2, 'East')");
    Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (20, 1, 0, 5, 0), "
         "(20, 1, 1, 8, 2), (20, 1, 2, 9, 2), (20, 1, 3, 8, 2)");
    Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (20, 1, 1, 0, 3), "
         "(20, 1, 1, 1, 3)");
    Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo) VALUES (20, 1, 1)");
    Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES "
         "(20, 1, 0, 'Fire in lobby', 0, 1), (20, 1, 1, 'Sounders on', 1, 1), (20, 1, 2, 'Other', 2, 1)");
    Exec("INSERT INTO DisplayIptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES (20, 1, 1, 5, 0), "
         "(20, 1, 1, 6, 0)");
    Exec("INSERT INTO DisplayOptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES (20, 1, 1, 9, 1)");
    doc.Open(20, 1);
  }

  void Exec(const std::string& sql) { db.Db().Execute(sql); }
  Rows Query(const std::string& sql) { return db.Rows(sql); }
  long long Count(const std::string& sql) { return db.Count(sql); }

  // Pastes the CPU `cpuNo` `copies` times under the job-details node.
  int PasteCPU(uint8_t cpuNo, int copies) {
    CZQNodeJobDetails target(false);
    // The visitors get pointers to these options, so both objects have to live until
    // ZQRunPasteCopies returns.
    const LoopPasteOptions loopOptions;
    const DisplayPasteOptions displayOptions;
    // CPU 1 is the one annunciator of the fixture. Any other number gets the loop options, so a
    // second annunciator as source would need a change here.
    const bool display = cpuNo == 1;
    return ZQRunPasteCopies(
        copies,
        [&](CZQVisitorPasteItem& visitor) {
          CSetCPUConfigSYS source;
          ASSERT_TRUE(source.OpenCPU(20, 1, cpuNo));
          source.Accept(visitor);
        },
        [&] {
          return display ? std::make_unique<CZQVisitorPasteItem>(&target, &displayOptions)
                         : std::make_unique<CZQVisitorPasteItem>(&target, &loopOptions);
        });
  }
  // The type has to be given with the number and is the MsgType of the row, so message 2 is
  // MsgKey(1, 2, 2).
  uint32_t MsgKey(uint32_t cpu, uint32_t type, uint32_t msgNo) { return *ZQEncodeMessageItem({cpu, type, msgNo}); }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQInstalledPrompt prompt;
};

TEST_F(NodePasteTest, LoopControllerWithThreeLoops) {
  EXPECT_EQ(PasteCPU(2, 1), 1);
  // The next free number of the type, its row copied; three loops with the
  // next loop numbers of the version, in the source's order and types.
  EXPECT_EQ(Query("SELECT CPUType, Tag FROM CPUConfig WHERE JobID = 20 AND CPUNo = 3"), (Rows{{"2", "East"}}));
  EXPECT_EQ(Query("SELECT LoopNo, LoopType FROM LoopConfig WHERE JobID = 20 AND CPUNo = 3 ORDER BY LoopNo"),
            (Rows{{"4", "8"}, {"5", "9"}, {"6", "8"}}));
  // Fails once for each prompt with its id and text, which tells more than a check that the list
  // is empty.
  for (const auto& shown : prompt.GetShown()) ADD_FAILURE() << shown.stringId << ": " << shown.text;
}

// Message numbers run through the whole job, so the copies of 0, 1 and 2 become 3, 4 and 5. The
// circuit numbers stay and only their message changes: 5 and 6 now show 3, and 9 shows 4.
TEST_F(NodePasteTest, SDAnnunciatorWithAddersAndMessages) {
  EXPECT_EQ(PasteCPU(1, 1), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 20 AND CPUNo = 3 AND CPUType = 1 AND Tag = 'Lobby'"),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayConfig WHERE JobID = 20 AND CPUNo = 3"), 1);
  EXPECT_EQ(Query("SELECT FrameNo, FrameType FROM DisplayFrames WHERE JobID = 20 AND CPUNo = 3 ORDER BY FrameNo"),
            (Rows{{"0", "3"}, {"1", "3"}}));
  // Messages with new numbers; on another CPU their display assignments come along.
  EXPECT_EQ(Query("SELECT MsgNo, Message, MsgType FROM Messages WHERE JobID = 20 AND CPUNo = 3 ORDER BY MsgNo"),
            (Rows{{"3", "Fire in lobby", "0"}, {"4", "Sounders on", "1"}, {"5", "Other", "2"}}));
  EXPECT_EQ(Query("SELECT CktNo, MsgNo FROM DisplayIptCkts WHERE JobID = 20 AND CPUNo = 3 ORDER BY CktNo"),
            (Rows{{"5", "3"}, {"6", "3"}}));
  EXPECT_EQ(Query("SELECT CktNo, MsgNo FROM DisplayOptCkts WHERE JobID = 20 AND CPUNo = 3"), (Rows{{"9", "4"}}));
}

TEST_F(NodePasteTest, ThreeCopiesTheSecondFailingOnAFullCPURange) {
  // CPU numbers 3 to 29 are taken: one number (30) is left for a loop controller.
  for (int cpu = 3; cpu <= 29; ++cpu)
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (20, 1, " + std::to_string(cpu) + ", 2)");
  // The first copy takes CPU 30 and stays. The second finds no number and shows 1316, and the
  // third is not tried, as just one error and the final count are shown. That leaves CPUs 0 to 30,
  // 31 rows, and the four old loops plus three new ones.
  EXPECT_EQ(PasteCPU(2, 3), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 20 AND CPUNo = 30"), 3);
  ASSERT_EQ(prompt.GetShown().size(), 2u);
  EXPECT_EQ(prompt.GetShown()[0].stringId, 1316);
  EXPECT_EQ(prompt.GetShown()[1].text, "1 copies successfully made.");
  // The failed copy left nothing behind.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 20"), 31);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 20"), 7);
}

// On the same CPU the circuits already show the source messages, so the copies 3 and 4 come
// without circuits.
TEST_F(NodePasteTest, MessagesOnTheirOwnCPUGetNewNumbersWithoutAssignments) {
  CZQNodeCustomMessages messages(1, false);
  messages.PasteDataMessages({MsgKey(1, 0, 0), MsgKey(1, 1, 1)}, ZQ_PASTE_COPY);
  EXPECT_EQ(Query("SELECT MsgNo, Message, MsgType FROM Messages WHERE JobID = 20 AND MsgNo > 2 ORDER BY MsgNo"),
            (Rows{{"3", "Fire in lobby", "0"}, {"4", "Sounders on", "1"}}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayIptCkts WHERE JobID = 20 AND MsgNo > 2"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayOptCkts WHERE JobID = 20 AND MsgNo > 2"), 0);
  ASSERT_FALSE(doc.updates.empty());
  // The update has to name this very node. The casts give the pair the same types as the stored
  // updates, a long and a base class pointer.
  EXPECT_EQ(doc.updates.back(), std::make_pair(long{ZQ_HINT_NODE_CHANGED}, static_cast<CZQNodeBase*>(&messages)));
}

TEST_F(NodePasteTest, CopiedCorrelationsGoToThePaneOfTheShownMessageList) {
  // Paste of copied correlations on the custom messages: the shown list's
  // pane takes them; otherwise the user learns why nothing was pasted.
  struct Case {
    EZQCorrPaste answer;
    int shown;  // message id, 0 for none
  } cases[] = {{ZQ_CORRPASTE_DONE, 0}, {ZQ_CORRPASTE_BUSY, 0}, {ZQ_CORRPASTE_REFUSED, 367},
               {ZQ_CORRPASTE_NOT_SHOWN, 422}};
  CZQNodeCustomMessages messages(1, false);
  for (const Case& c : cases) {
    prompt.Clear();
    doc.corrPaste = c.answer;
    messages.PasteData(ZQ_CF_CORRELATIONS, {0x11, 0x12}, ZQ_PASTE_COPY, -1);
    // Both ids are checked for each answer, so showing the wrong message fails as well as showing
    // none.
    for (int id : {367, 422}) EXPECT_EQ(prompt.WasShown(id), id == c.shown) << int(c.answer) << " " << id;
  }
}

TEST_F(NodePasteTest, MessagesToAnotherCPUCarryTheirCircuitsOr338) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (20, 1, 3, 1)");
  CZQNodeCustomMessages target(3, false);
  // A message of another type than 0 or 1 comes without assignments.
  target.PasteDataMessages({MsgKey(1, 0, 0), MsgKey(1, 2, 2)}, ZQ_PASTE_COPY);
  EXPECT_EQ(Query("SELECT CktNo, MsgNo FROM DisplayIptCkts WHERE JobID = 20 AND CPUNo = 3 ORDER BY CktNo"),
            (Rows{{"5", "3"}, {"6", "3"}}));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 20 AND CPUNo = 3"), 2);

  // Circuit 6 of CPU 3 has a message now: a second copy gives 338 and adds nothing.
  target.PasteDataMessages({MsgKey(1, 0, 0)}, ZQ_PASTE_COPY);
  // The first paste gave circuits 5 and 6 of CPU 3 to message 3, so the repeat fails at circuit 5,
  // the first it tries. The message row of the failed copy has to go as well, which keeps the
  // count at 2.
  ASSERT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_EQ(prompt.GetShown()[0].stringId, 1338);
  EXPECT_NE(prompt.GetShown()[0].text.find("circuit number 5"), std::string::npos);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 20 AND CPUNo = 3"), 2);
}

// The new row is made while the source still exists, so message 1 becomes 3 and takes output
// circuit 9 along to CPU 3.
TEST_F(NodePasteTest, MovingMessagesDeletesTheSourcesInTheSameTransaction) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (20, 1, 3, 1)");
  CZQNodeCustomMessages target(3, false);
  target.PasteDataMessages({MsgKey(1, 1, 1)}, ZQ_PASTE_MOVE);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 20 AND MsgNo = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayOptCkts WHERE JobID = 20 AND CPUNo = 1"), 0);
  EXPECT_EQ(Query("SELECT CktNo, MsgNo FROM DisplayOptCkts WHERE JobID = 20 AND CPUNo = 3"), (Rows{{"9", "3"}}));

  // A drop with the link effect copies, keeping the source; a job that may
  // not change is left alone.
  target.PasteDataMessages({MsgKey(1, 0, 0)}, ZQ_PASTE_SPECIAL);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 20 AND CPUNo = 3"), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 20 AND CPUNo = 1 AND MsgNo = 0"), 1);
  doc.editable = false;
  target.PasteDataMessages({MsgKey(1, 0, 0)}, ZQ_PASTE_COPY);
  // Three messages at the start, one moved and one copied make four, and the refused paste adds
  // none.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 20"), 4);
}

// Circuit 6 of CPU 3 is taken in advance. Message 1 could move without trouble, but message 0
// needs circuit 6 and fails with 338. All keys of a paste share one transaction, so message 1 is
// back on CPU 1 too, unlike the repeated copies of a CPU, where finished ones stay.
TEST_F(NodePasteTest, AFailingMoveKeepsTheSources) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (20, 1, 3, 1)");
  Exec("INSERT INTO DisplayIptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES (20, 1, 3, 6, 0)");
  CZQNodeCustomMessages target(3, false);
  target.PasteDataMessages({MsgKey(1, 1, 1), MsgKey(1, 0, 0)}, ZQ_PASTE_MOVE);
  EXPECT_TRUE(prompt.WasShown(1338));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 20 AND CPUNo = 1"), 3);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 20 AND CPUNo = 3"), 0);
}

}  // namespace
