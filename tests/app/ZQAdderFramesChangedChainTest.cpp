// A display adder list shown while another program changes the frames of
// its CPU (a restored backup, frames deleted, renumbered or given another
// type on the same file): Edit Job reads the job again and the shown list
// is filled again. When the adder's frame is gone, or holds another frame
// type, the list reads its frames again: it lists nothing and says what
// stands in place of the frame, as it does when it is first shown; no row
// is filled from a frame that is not there. Job 2 of a copy of the sample job database: CPU 1 has the adders
// of type 21 on frame 0 (frame type 12) and of type 23 on frame 1 (frame
// type 13).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/ZQError.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/ZQCmdIds.h"
#include "resources/ZQErrorCodes.h"
#include "tests/app/ZQPasteChainFixture.h"
#include "views/ZQAdderRows.h"
#include "views/ZQVwDisplayAdder.h"

namespace {

using Lines = std::vector<std::string>;

std::string Refused(int frame, const std::string& info) {
  return CZQError(ZQERR_INVALID_VALUE, "[DisplayFrames] of CPU 1, frame " + std::to_string(frame), info)
             .GetErrorMessage() +
         "\n";
}

struct SFramesChange {
  const char* what;
  std::vector<std::string> sql;  // run by the other program
  int shownFirstFrame;           // of the CPU 1 adder shown
  std::string shown;             // what the list says of the adder's frame
};
void PrintTo(const SFramesChange& c, std::ostream* os) { *os << c.what; }

const char* const kDeleteFrame0 = "DELETE FROM DisplayFrames WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 0";
const char* const kDeleteFrame1 = "DELETE FROM DisplayFrames WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1";

// The tree gives the adders of a CPU the keys of its frames in order; an
// adder item past the last frame found keeps the keys it had, and its list
// stays shown.
const SFramesChange kChanges[] = {
    {"the shown adder's frame deleted", {kDeleteFrame1}, 1, Refused(1, "FrameNo")},
    {"the frame before the shown adder's deleted and its frame renumbered down",
     {kDeleteFrame0,
      "UPDATE DisplayFrames SET FrameNo = 0 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1"},
     1, Refused(1, "FrameNo")},
    {"the frame before the shown adder's deleted and its frame given that frame's type",
     {kDeleteFrame0,
      "UPDATE DisplayFrames SET FrameType = 12 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1"},
     1, Refused(1, "FrameType (12)")},
};

class AdderFramesChanged : public ::testing::TestWithParam<SFramesChange>, public PasteDeleteChain {
public:
  AdderFramesChanged() { Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2"); }

  // The tree item of the CPU 1 adder whose first frame is `first`.
  IZQTreeSink::Item FindAdder(int first, IZQTreeSink::Item parent = nullptr) {
    CZQTreeModel& m = *tree.GetModel();
    for (IZQTreeSink::Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
      const auto* adder = dynamic_cast<const CZQNodeDispAdder*>(m.GetNode(item));
      if (adder && adder->GetCPUNo() == 1 && adder->GetFirstFrame() == first) return item;
      if (IZQTreeSink::Item found = FindAdder(first, item)) return found;
    }
    return nullptr;
  }
  Lines ShownLeds() {
    Lines leds;
    const CZQListModel& rows = List().List();
    for (int r = 0; r < rows.GetRowCount(); ++r)
      leds.push_back(rows.GetText(r, ZQAdderCol::Frame) + ":" + rows.GetText(r, ZQAdderCol::Led));
    return leds;
  }
};

TEST_P(AdderFramesChanged, EditJobListsNoLedOfAFrameTheAdderNoLongerHas) {
  const SFramesChange& c = GetParam();
  Open(2, 1);
  const IZQTreeSink::Item item = FindAdder(c.shownFirstFrame);
  ASSERT_NE(item, nullptr) << "the sample job changed";
  tree.Select(item);
  auto* shown = dynamic_cast<CZQVwDisplayAdder*>(&List());
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(ShownLeds().size(), 48u);
  const CZQNodeBase* node = shown->GetNode();
  ASSERT_NE(node, nullptr);
  for (const std::string& sql : c.sql) CZQDbTestCopy::ExecOn(copy.JobDbPath(), sql);
  prompt.Clear();

  ASSERT_TRUE(doc.OnCommand(ZQCmd::EditJob));

  // The same item and list stay shown, on the adder's keys, and the list
  // says what stands in place of the adder's frame instead of its rows.
  EXPECT_EQ(&List(), shown);
  EXPECT_EQ(tree.GetModel()->GetNode(tree.GetSelection()), node);
  EXPECT_EQ(shown->GetNode(), node);
  EXPECT_EQ(ShownLeds(), Lines{});
  EXPECT_EQ(Shown(), c.shown);
  // The list stays empty when it is filled again (after a store or a
  // paste), and says so again.
  prompt.Clear();
  shown->OnUpdate(ZQ_HINT_NODE_CHANGED);
  EXPECT_EQ(ShownLeds(), Lines{});
  EXPECT_EQ(Shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, AdderFramesChanged, ::testing::ValuesIn(kChanges));

}  // namespace
