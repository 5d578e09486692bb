// The node base and the clipboard rules: node ids instead of addresses,
// refusal of data from another program or version, the deleted-source mark,
// the enabling of Paste and Paste Special, and the base order and label.
#include <gtest/gtest.h>

#include <set>

#include "core/ZQError.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeParts.h"
#include "jobmodel/ZQNodeRegistry.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQScriptedPrompt.h"

namespace {

// A node that pastes formats 8 and 32 and records what it was given.
class CPasteNode : public CZQNodeBase {
public:
  explicit CPasteNode(uint8_t cpu = 0) : CZQNodeBase(cpu, false) {}
  void Accept(CSetVisitor&) override {}
  bool CanCopy() const override { return true; }
  uint32_t GetPasteFormats() const override { return ZQ_CF_CORRELATIONS | ZQ_CF_CUSTOM_MESSAGES; }
  void PasteData(uint32_t format, const std::vector<uint32_t>& keys, int mode, int32_t target) override {
    // Recording is all it does, so the size of pastes tells how many commands got as far as
    // PasteData, and an unchanged size means the command stopped earlier.
    pastes.push_back({format, keys, mode, target});
  }
  struct SPaste {
    uint32_t format;
    std::vector<uint32_t> keys;
    int mode;
    int32_t target;
  };
  std::vector<SPaste> pastes;
};

class NodeClipboardTest : public ::testing::Test {
protected:
  NodeClipboardTest() {
    doc.Open(1, 1);
  }
  // Puts a block with a changed header on the clipboard.
  void PutForged(uint32_t bit, const std::vector<uint32_t>& keys, void (*change)(CZQOleClipBoardHdr&)) {
    // Starts from a header this program would write itself, so the one field that change alters is
    // the only reason for a refusal. A change that does nothing gives a valid block.
    CZQOleClipBoardHdr header = CZQOleDataSource::MakeHeader(nullptr);
    change(header);
    doc.memClipboard.SetData(bit, ZQEncodeClipData(header, keys));
  }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQInstalledPrompt prompt;
};

TEST_F(NodeClipboardTest, ATreeNodeTravelsAsItsIdAndADeletedNodeGives323) {
  // Held by pointer so that the node can be destroyed halfway through while its id stays on the
  // clipboard.
  auto node = std::make_unique<CZQNodeLoopCont>(2, false);
  ASSERT_TRUE(node->CopyToClipboard());
  std::vector<uint32_t> keys;
  ASSERT_EQ(CZQOleDataSource::ReadClipboard(doc.memClipboard, ZQ_CF_TREE_NODE, keys), 1u);
  EXPECT_EQ(keys[0], node->GetId());
  EXPECT_EQ(CZQOleDataSource::ResolveNodes(keys), std::vector<CZQNodeBase*>{node.get()});
  EXPECT_EQ(CZQOleDataSource::GetClipboardSourceNode(doc.memClipboard), node.get());
  // From here on keys holds the id of a node that no longer exists. ResolveNodes must throw for it
  // instead of returning a dangling pointer.
  node.reset();
  try {
    CZQOleDataSource::ResolveNodes(keys);
    // Reached only if ResolveNodes returns normally. The try block is used instead of EXPECT_THROW
    // because the error code is checked too.
    ADD_FAILURE() << "no error";
  } catch (const CZQError& e) {
    EXPECT_EQ(e.GetCode(), ZQERR_SOURCE_DELETED);
  }
  // For the same dead id this lookup answers with null where ResolveNodes throws.
  EXPECT_EQ(CZQOleDataSource::GetClipboardSourceNode(doc.memClipboard), nullptr);
  // Nodes that cannot be copied put nothing there.
  CZQNodeBaseIO baseIO(false);
  // Clears the block of the loop controller, which would otherwise still offer the tree node
  // format and hide what baseIO did.
  doc.memClipboard.Clear();
  EXPECT_FALSE(baseIO.CopyToClipboard());
  EXPECT_FALSE(doc.memClipboard.Offers(ZQ_CF_TREE_NODE));
}

TEST_F(NodeClipboardTest, DataOfAnotherProgramJobOrVersionAreRefused) {
  CPasteNode node;
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing. Flipping the
    // lowest bit of instance always gives a different value, and version 2 and job 2 differ from
    // the open 1/1.
    void (*change)(CZQOleClipBoardHdr&);
  } cases[] = {
      {"another instance", [](CZQOleClipBoardHdr& h) { h.instance ^= 1; }},
      {"another version", [](CZQOleClipBoardHdr& h) { h.versionNo = 2; }},
      {"another job", [](CZQOleClipBoardHdr& h) { h.jobID = 2; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PutForged(ZQ_CF_CUSTOM_MESSAGES, {1, 2}, c.change);
    std::vector<uint32_t> keys;
    EXPECT_EQ(CZQOleDataSource::ReadClipboard(doc.memClipboard, ZQ_CF_CUSTOM_MESSAGES, keys), 0u);
    EXPECT_EQ(CZQOleDataSource::ReadDropData(ZQ_CF_CUSTOM_MESSAGES, doc.memClipboard, keys), 0u);
    EXPECT_EQ(CZQOleDataSource::GetDropEffect(ZQ_CF_CUSTOM_MESSAGES, doc.memClipboard, false, true), ZQ_DROP_NONE);
    EXPECT_FALSE(node.IsPasteEnabled());
    // Called although Paste is disabled, since the command has to refuse foreign data by itself
    // and not rely on the menu state.
    node.OnEditPaste();
    EXPECT_TRUE(node.pastes.empty());
  }
  // Our own data of the open version are read.
  PutForged(ZQ_CF_CUSTOM_MESSAGES, {1, 2}, [](CZQOleClipBoardHdr&) {});
  std::vector<uint32_t> keys;
  // The header is unaltered this time, so both keys, 1 and 2, come through.
  EXPECT_EQ(CZQOleDataSource::ReadDropData(ZQ_CF_CUSTOM_MESSAGES, doc.memClipboard, keys), 2u);
  EXPECT_EQ(CZQOleDataSource::GetDropEffect(ZQ_CF_CUSTOM_MESSAGES, doc.memClipboard, true, true), ZQ_PASTE_SPECIAL);
  // Garbage under our format name is no data.
  doc.memClipboard.SetData(ZQ_CF_CUSTOM_MESSAGES, {1, 2, 3});
  EXPECT_EQ(CZQOleDataSource::ReadDropData(ZQ_CF_CUSTOM_MESSAGES, doc.memClipboard, keys), 0u);
}

TEST_F(NodeClipboardTest, PasteReadsTheLowestFormatWithModeAndTarget) {
  CPasteNode node;
  // The node is source and target at once; pasting back into the source is allowed.
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(doc.memClipboard, ZQ_CF_CUSTOM_MESSAGES, {7, 8}, &node));
  EXPECT_TRUE(node.IsPasteEnabled());
  EXPECT_TRUE(node.IsPasteSpecialEnabled());
  node.OnEditPaste();
  node.OnEditPasteSpecial();
  // One entry for each command, in call order: index 0 is Paste, index 1 is Paste Special.
  ASSERT_EQ(node.pastes.size(), 2u);
  EXPECT_EQ(node.pastes[0].format, ZQ_CF_CUSTOM_MESSAGES);
  EXPECT_EQ(node.pastes[0].keys, (std::vector<uint32_t>{7, 8}));
  EXPECT_EQ(node.pastes[0].mode, ZQ_PASTE_COPY);
  EXPECT_EQ(node.pastes[0].target, -1);
  EXPECT_EQ(node.pastes[1].mode, ZQ_PASTE_SPECIAL);

  // Correlations: Paste yes, Paste Special no.
  CZQOleDataSource::CopyToClipboard(doc.memClipboard, ZQ_CF_CORRELATIONS, {1}, &node);
  EXPECT_TRUE(node.IsPasteEnabled());
  EXPECT_FALSE(node.IsPasteSpecialEnabled());

  // An empty key list: Paste does nothing.
  node.pastes.clear();
  CZQOleDataSource::CopyToClipboard(doc.memClipboard, ZQ_CF_CUSTOM_MESSAGES, {}, &node);
  node.OnEditPaste();
  EXPECT_TRUE(node.pastes.empty());

  // Nothing of ours on the clipboard: both disabled, and the commands do nothing.
  doc.memClipboard.Clear();
  EXPECT_FALSE(node.IsPasteEnabled());
  EXPECT_FALSE(node.IsPasteSpecialEnabled());
  node.OnEditPaste();
  EXPECT_TRUE(node.pastes.empty());
}

TEST_F(NodeClipboardTest, DeletedSourceGives323OnPasteOnlyForItsNode) {
  CPasteNode source;
  CPasteNode other;
  CPasteNode target;
  CZQOleDataSource::CopyToClipboard(doc.memClipboard, ZQ_CF_CUSTOM_MESSAGES, {3}, &source);
  // The mark names a node that is not the source of the block, so it has no effect and the next
  // paste goes through.
  CZQOleDataSource::SetDataSourceDeleted(doc.memClipboard, &other);
  target.OnEditPaste();
  EXPECT_EQ(target.pastes.size(), 1u);

  CZQOleDataSource::SetDataSourceDeleted(doc.memClipboard, &source);
  EXPECT_TRUE(target.IsPasteEnabled());  // the format is still offered
  target.OnEditPaste();
  // Still 1, from the paste before the mark. OnEditPaste turns the error into a prompt, while a
  // direct ReadClipboard, as below, lets it out to the caller.
  EXPECT_EQ(target.pastes.size(), 1u);
  EXPECT_TRUE(prompt.WasShown(1323));
  std::vector<uint32_t> keys;
  EXPECT_THROW(CZQOleDataSource::ReadClipboard(doc.memClipboard, ZQ_CF_CUSTOM_MESSAGES, keys), CZQError);
  // The mark is made once and stays.
  CZQOleDataSource::SetDataSourceDeleted(doc.memClipboard, &source);
  EXPECT_THROW(CZQOleDataSource::ReadClipboard(doc.memClipboard, ZQ_CF_CUSTOM_MESSAGES, keys), CZQError);
}

TEST_F(NodeClipboardTest, NodeIdsAreUniqueAndGivenBack) {
  // Other nodes may be alive already, so the test compares with the count at its start and not
  // with zero.
  const size_t live = CZQNodeRegistry::LiveCount();
  {
    std::vector<std::unique_ptr<CPasteNode>> nodes;
    std::set<uint32_t> ids;
    for (int i = 0; i < 1000; ++i) {
      nodes.push_back(std::make_unique<CPasteNode>());
      // A set drops duplicates, so 1000 entries at the end prove that no two live nodes shared an
      // id.
      ids.insert(nodes.back()->GetId());
      EXPECT_EQ(CZQNodeRegistry::Find(nodes.back()->GetId()), nodes.back().get());
    }
    EXPECT_EQ(ids.size(), 1000u);
    // Id 0 is never handed to a node.
    EXPECT_EQ(ids.count(0), 0u);
  }
  // The vector went out of scope with the block above, which destroyed its nodes and should have
  // taken each out of the registry.
  EXPECT_EQ(CZQNodeRegistry::LiveCount(), live);
}

TEST_F(NodeClipboardTest, BaseOrderLabelCpuTypeAndPartner) {
  // Sample job 1/1: CPU 0 type 8, CPU 1 type 19, CPU 2 type 16.
  CZQNodeLoopCont none(255, false);
  // CPU number 255 stands for no CPU row of the job, and its type reads as 255 too.
  EXPECT_EQ(none.GetCPUType(), 255);
  CZQNodeLoopCont cpu1(1, false);
  CZQNodeLoopCont cpu2(2, false);
  CZQNodeLoopCont cpu1again(1, false);
  EXPECT_EQ(cpu1.GetCPUType(), 19);
  // CPU 1 has type 19 and CPU 2 type 16, so the order follows the CPU number and not the type.
  // Both directions are checked because a sort needs opposite signs, and two nodes on one CPU
  // compare equal.
  EXPECT_LT(cpu1.Compare(cpu2), 0);
  EXPECT_GT(cpu2.Compare(cpu1), 0);
  EXPECT_EQ(cpu1.Compare(cpu1again), 0);
  db.Db().Execute("UPDATE CPUConfig SET Tag = '' WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1");
  // Only the part from the first colon on is compared, which leaves the text before it open. A
  // label without a colon would make substr throw.
  EXPECT_EQ(cpu1.GetLabel(1, 1).substr(cpu1.GetLabel(1, 1).find(':')), ": Node 1");

  // Main display after base I/O, base I/O before main display.
  CZQNodeBaseIO baseIO(false);
  CZQNodeMainDisplay mainDisplay(false);
  EXPECT_LT(baseIO.Compare(mainDisplay), 0);
  EXPECT_GT(mainDisplay.Compare(baseIO), 0);
  // LED annunciators of one CPU type are equal whatever their numbers.
  db.Db().Execute("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (1, 1, 4, 17), (1, 1, 5, 17)");
  CZQNodeLEDAnnun led4(4, false);
  CZQNodeLEDAnnun led5(5, false);
  // Zero despite numbers 4 and 5, unlike the loop controllers above, whose numbers decide.
  EXPECT_EQ(led4.Compare(led5), 0);

  // A partner is secondary and dies with its primary; an unchanged primary is not printed.
  auto primary = std::make_unique<CZQNodeLoopCont>(1, false);
  auto partner = std::make_unique<CZQNodeLoopCont>(1, false);
  // Read before the move, which leaves partner null.
  const uint32_t partnerId = partner->GetId();
  primary->SetPartner(std::move(partner));
  EXPECT_TRUE(primary->GetPartner()->IsSecondary());
  EXPECT_FALSE(primary->IsUnchanged());
  doc.diffMode = true;
  doc.showIdentical = false;
  // It takes all three conditions: diff mode on, identical parts hidden, and no differences
  // counted. The check before had diff mode not yet switched on here, and the count of 2 below
  // ends it again.
  EXPECT_TRUE(primary->IsUnchanged());
  primary->SetDiffCount(2);
  EXPECT_FALSE(primary->IsUnchanged());
  primary.reset();
  // The primary owns its partner, so destroying it also takes the partner's id out of the
  // registry.
  EXPECT_EQ(CZQNodeRegistry::Find(partnerId), nullptr);
}

TEST_F(NodeClipboardTest, JobPartLabels) {
  EXPECT_EQ(CZQNodeJobDetails(false).GetLabel(1, 1), "Job Details: ZQ-6400-KR");
  // The spaces around the tag must not reach the label, which stays the same as before the update.
  db.Db().Execute("UPDATE SYSModels SET Tag = '  ZQ-6400-KR  ' WHERE Model = 21");
  EXPECT_EQ(CZQNodeJobDetails(false).GetLabel(1, 1), "Job Details: ZQ-6400-KR");
  EXPECT_EQ(CZQNodeCktList(true, false, false).GetLabel(1, 1), "Input Summary");
  EXPECT_EQ(CZQNodeCktList(false, true, false).GetLabel(1, 1), "Output Summary");
  EXPECT_EQ(CZQNodeCktList(true, true, false).GetLabel(1, 1), "Input Summary/Output Summary");
  // With neither flag set the label is the same as with both, so the list never goes without a
  // name.
  EXPECT_EQ(CZQNodeCktList(false, false, false).GetLabel(1, 1), "Input Summary/Output Summary");
  EXPECT_EQ(CZQNodeSysStatus(false).GetLabel(1, 1), "Common System Status");
  EXPECT_EQ(CZQNodeCustomMessages(1, false).GetLabel(1, 1), "Custom Messages");
  EXPECT_EQ(CZQNodeDialer(false).GetLabel(1, 1), "Dialer");
  EXPECT_EQ(CZQNode6400Annun(2, false).GetLabel(1, 1), "DL-5000");
  EXPECT_EQ(CZQNode640MainDisplay(false).GetLabel(1, 1), "Main Display");
}

}  // namespace
