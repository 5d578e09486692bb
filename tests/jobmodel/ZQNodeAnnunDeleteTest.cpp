// Deleting annunciator CPUs from their nodes: the last one of a kind asks and
// removes the node, a selection moves frames to a survivor, and a failed
// delete leaves the job and the node as they were.
#include <gtest/gtest.h>

#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeKeys.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQScriptedPrompt.h"

namespace {

// Members are built in the order db, doc, prompt before the constructor body opens the job, and
// are destroyed in reverse. The database copy is therefore there before the document uses it and
// outlives it.
class AnnunDeleteTest : public ::testing::Test {
protected:
  AnnunDeleteTest() {
    doc.Open(1, 1);  // sample job 1: CPU 1 type 19 with frames, CPU 2 type 16 with a frame
  }
  long long Count(const std::string& sql) { return db.Count(sql); }
  // The result is dereferenced unchecked, so the CPU number must be one that ZQEncodeAnnunciator
  // can encode.
  uint32_t Key(uint32_t cpu) { return *ZQEncodeAnnunciator(cpu); }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQInstalledPrompt prompt;
};

TEST_F(AnnunDeleteTest, TheLastOfAKindAsksAndRemovesTheNode) {
  CZQNode6400Annun node(2, false);
  // Only one No is scripted. The first DeleteNode uses it up and the row stays; the second call
  // finds no scripted answer, and the row goes.
  prompt.Answer(ZQ_IDNO);
  node.DeleteNode();
  EXPECT_TRUE(prompt.WasShown(282));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2"), 1);
  node.DeleteNode();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2"), 0);
  // A single update after two calls shows that the refused delete sent none.
  ASSERT_EQ(doc.updates.size(), 1u);
  EXPECT_EQ(doc.updates[0].first, ZQ_HINT_NODE_REMOVED);
}

TEST_F(AnnunDeleteTest, OneOfTwoGoesWithoutAskingAndKeepsTheNode) {
  // CPU 5 gets type 16 like CPU 2, so the node now stands for two of a kind and the question is
  // not due.
  db.Db().Execute("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (1, 1, 5, 16)");
  CZQNode6400Annun node(2, false);
  node.DeleteNode();
  EXPECT_TRUE(prompt.GetShown().empty());
  // CPU 5 goes although the node was built on CPU 2, so the node keeps its own number.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 5"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2"), 1);
  ASSERT_EQ(doc.updates.size(), 1u);
  EXPECT_EQ(doc.updates[0].first, ZQ_HINT_NODE_CHANGED);
}

TEST_F(AnnunDeleteTest, ASelectedAnnunciatorHandsItsFramesToAnother) {
  // CPU 3 shares type 19 with CPU 1 and is the survivor that can take over its frames.
  db.Db().Execute("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (1, 1, 3, 19)");
  CZQNode6400Annun node(1, false);
  node.DeleteAnnunciators({Key(1)});
  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3"), 2);
  // The node was built on CPU 1, whose row is now gone, so it has to move to the survivor.
  EXPECT_EQ(node.GetCPUNo(), 3);
  ASSERT_EQ(doc.updates.size(), 1u);
  EXPECT_EQ(doc.updates[0].first, ZQ_HINT_NODE_CHANGED);
}

TEST_F(AnnunDeleteTest, DeletingTheLastWithFramesGives322AndChangesNothing) {
  // CPU 1 hands its frames to 3, 3 to 2, and 2 has no one left: nothing of it stays.
  for (const char* table : {"DisplayFrames", "LedLookup", "SwComCtrl", "SwManCtrl", "SwInputs"})
    db.Db().Execute(std::string("DELETE FROM ") + table + " WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2");
  db.Db().Execute("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (1, 1, 3, 19)");
  // Counted after the insert, so that CPU 3 is part of the number that must come back.
  const long long cpus = Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1");
  CZQNode6400Annun node(1, false);
  node.DeleteAnnunciators({Key(1), Key(3), Key(2)});
  EXPECT_TRUE(prompt.WasShown(1322));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1"), cpus);
  // CPU 1 is first in the selection, so its two frames had already been handed on when the delete
  // failed at CPU 2. Finding them here shows that the whole selection is undone, not just the last
  // step.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1"), 2);
  // The rolled-back delete leaves the node on its own CPU.
  EXPECT_EQ(node.GetCPUNo(), 1);
}

TEST_F(AnnunDeleteTest, ALoopControllerGoesWithItsLoopsAfterYes) {
  db.Db().Execute("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (1, 1, 3, 3)");
  db.Db().Execute("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (1, 1, 9, 8, 3)");
  CZQNodeLoopCont node(3, false);
  EXPECT_TRUE(node.CanDelete());
  prompt.Answer(ZQ_IDNO);
  node.DeleteNode();
  EXPECT_TRUE(prompt.WasShown(281));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3"), 1);
  // With a document that cannot be edited, DeleteNode stops before asking: the prompt count stays
  // at the one from the refused call.
  doc.editable = false;
  node.DeleteNode();
  EXPECT_EQ(prompt.GetShown().size(), 1u);
  doc.editable = true;
  node.DeleteNode();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3"), 0);
  ASSERT_EQ(doc.updates.size(), 1u);
  // make_pair deduces its types from its arguments, so the cast is needed to get the base pointer
  // that the recorded pair holds.
  EXPECT_EQ(doc.updates[0], std::make_pair(long{ZQ_HINT_NODE_REMOVED}, static_cast<CZQNodeBase*>(&node)));
}

}  // namespace
