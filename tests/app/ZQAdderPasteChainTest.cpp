// Whole display adders copied, pasted and dragged in the job tree, on a copy
// of the sample job database: every adder type that Add Display Adder offers
// on the sample jobs' annunciators, of one frame or more, is added there,
// copied and pasted onto a display, then dragged without keys (a move) onto
// another. A paste adds the adder's frames on the target CPU and nothing
// else; a move takes the adder's frames with every row of their items (LED
// groups, switches, and with them tags, bypass groups and correlations) from
// the source CPU to the target and changes no other row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "app/jobdoc/ZQJobTreeCmds.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetSYSAdderTypes.h"
#include "database/recordsets/SetSYSFrameTypes.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQTreeModel.h"
#include "core/ZQError.h"
#include "jobmodel/ZQJobData.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQTreeCmdsFixture.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

using Item = IZQTreeSink::Item;
using Lines = std::vector<std::string>;
using ::testing::UnorderedElementsAreArray;

// The tables whose rows lie on a CPU's display frames.
const char* const kFrameTables[] = {"DisplayFrames", "LedLookup", "SwComCtrl", "SwInputs", "SwManCtrl"};

// The snapshot text of a row on frame `frame` of CPU `cpu` begins so.
std::string OnFrame(int cpu, int frame) { return ZQFormat("CPUNo=%d, FrameNo=%d, ", cpu, frame); }

class AdderPasteChain : public CZQTreeCmdsFixture {
public:
  AdderPasteChain() {
    // The sample jobs have been sent to a panel; here they may be changed.
    Exec("UPDATE JobVersions SET Status = 0");
  }

  CZQNodeBase* Node(Item item) { return tree.GetModel()->GetNode(item); }
  // The adder of the display item that starts at the frame, else the last.
  Item AdderOf(Item display, int firstFrame = -1) {
    CZQTreeModel& m = *tree.GetModel();
    Item found = nullptr;
    for (Item item = m.GetFirstChild(display); item; item = m.GetNextSibling(item)) {
      auto* adder = dynamic_cast<CZQNodeDispAdder*>(m.GetNode(item));
      if (!adder) continue;
      if (firstFrame < 0 || adder->GetFirstFrame() == firstFrame) found = item;
    }
    return found;
  }
  // The frame count of the display's CPU.
  int Frames(int16_t job, int cpu) {
    return static_cast<int>(
        Count(ZQFormat("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = %d AND VersionNo = 1 AND CPUNo = %d", job,
                       cpu)));
  }
  CZQVersionSnapshot Snapshot(int16_t job, bool outside = false) const {
    return CZQVersionSnapshot(copy.JobDbPath(), job, 1, outside);
  }
  // What a move of `count` frames from frame `from` of CPU `cpu` to frame
  // `to` of CPU `newCpu` changes, when the source's frames are its CPU's
  // last ones: each row on them leaves, and comes back on the new frame.
  static Lines Moved(const CZQVersionSnapshot& before, int cpu, int from, int count, int newCpu, int to) {
    Lines lines;
    for (const char* table : kFrameTables) {
      for (const std::string& row : before.Rows(table)) {
        for (int i = 0; i < count; ++i) {
          const std::string at = OnFrame(cpu, from + i);
          if (row.rfind(at, 0) != 0) continue;
          lines.push_back("[" + std::string(table) + "] - " + row);
          lines.push_back("[" + std::string(table) + "] + " + OnFrame(newCpu, to + i) + row.substr(at.size()));
        }
      }
    }
    return lines;
  }
  // Drags the item's node onto the target item without keys: the effect the
  // tree shows, then the drop.
  int DragOnto(Item dragged, Item target) {
    CZQMemDataObject data;
    EXPECT_TRUE(CZQOleDataSource::CopyToClipboard(data, ZQ_CF_TREE_NODE, {Node(dragged)->GetId()}, Node(dragged)));
    const int effect = cmds.GetDragOverEffect(target, data, false, false);
    if (effect != ZQ_DROP_NONE) cmds.Drop(target, data, effect);
    return effect;
  }
};

struct AdderPasteChainTest : ::testing::Test, AdderPasteChain {};

// Sample job 1: "24 Switch Frame" of the DL-5000 (CPU 2, frame 1) holds the
// kitchen's bypass LEDs (LED groups 25 and 26; bypass group 2 "Kitchen
// Bypass" shows on group 25, which carries the tag and the bypass group's
// correlations). Dragged without keys onto the DLM-6400 (CPU 1, frames 0
// and 1) it becomes that CPU's frame 2 with the same LEDs in the same groups:
// only the frame's rows change their CPU and frame, and nothing is said.
TEST_F(AdderPasteChainTest, AMovedAdderTakesItsItemsWithEveryRow) {
  Open(1, 1);
  const Item dl5000 = Find("DL-5000");
  const Item dlm6400 = Find("DLM-6400");
  ASSERT_TRUE(dl5000 && dlm6400);
  const Item frame = Find("24 Switch Frame", dl5000);
  ASSERT_NE(frame, nullptr);
  const CZQVersionSnapshot before = Snapshot(1), others = Snapshot(1, true);
  ASSERT_THAT(before.Rows("BypGrps"), ::testing::Contains("BypGrpNo=2, Tag=Kitchen Bypass, LEDGrp=25"));
  ASSERT_EQ(Frames(1, 1), 2);

  EXPECT_EQ(DragOnto(frame, dlm6400), ZQ_PASTE_MOVE);
  EXPECT_EQ(Shown(), "");
  const Lines expected = Moved(before, 2, 1, 1, 1, 2);
  ASSERT_GE(expected.size(), 6u);  // the frame and its two LEDs
  EXPECT_THAT(before.Diff(Snapshot(1)), UnorderedElementsAreArray(expected));
  EXPECT_EQ(others.Diff(Snapshot(1, true)), Lines{});

  // The tree shows the frame under the DLM-6400, no longer under the DL-5000.
  doc.RefreshAll();
  EXPECT_EQ(Find("24 Switch Frame", Find("DL-5000")), nullptr);
  EXPECT_NE(Find("24 Switch Frame", Find("DLM-6400")), nullptr);
}

// Sample job 1's DLM-6400 (CPU 1) given two more adders behind its "96 LED
// Frame" (frame 1): a 48-LED frame (2) and a switch frame (3). The switch
// frame is copied in the tree; then the "96 LED Frame" goes (`go`: deleted,
// or dragged onto the DL-5000), and the later adders move down one frame. The
// copied adder is still there: Paste on the DL-5000 adds a frame of its type
// behind the DL-5000's own, and nothing else.
void PasteAfterAnEarlierAdderWent(AdderPasteChainTest& t, const std::function<void(Item frame)>& go) {
  t.Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 1, 2, 14), "
         "(1, 1, 1, 3, 15)");
  t.Open(1, 1);
  const Item dlm6400 = t.Find("DLM-6400");
  ASSERT_NE(dlm6400, nullptr);
  const Item copied = t.AdderOf(dlm6400, 3);
  ASSERT_NE(copied, nullptr);
  CZQNodeBase* node = t.Node(copied);
  t.tree.Select(copied);
  ASSERT_TRUE(t.tree.CanCopySelection());
  t.tree.OnCopy();

  go(t.AdderOf(dlm6400, 1));
  EXPECT_EQ(t.Frames(1, 1), 3);
  // The copied adder's item holds the same node, at its new first frame.
  EXPECT_EQ(t.Node(t.AdderOf(dlm6400, 2)), node);

  const int frames = t.Frames(1, 2);
  const CZQVersionSnapshot before = t.Snapshot(1), others = t.Snapshot(1, true);
  t.prompt.Clear();
  t.tree.Select(t.Find("DL-5000"));
  ASSERT_TRUE(t.cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  t.cmds.Run(ZQ_ID_TREE_PASTE);
  EXPECT_EQ(t.Shown(), "");
  EXPECT_EQ(before.Diff(t.Snapshot(1)), Lines{"[DisplayFrames] + " + OnFrame(2, frames) + "FrameType=15"});
  EXPECT_EQ(others.Diff(t.Snapshot(1, true)), Lines{});
}

TEST_F(AdderPasteChainTest, AnAdderCopiedBeforeAnEarlierOneWasDeletedIsStillPasted) {
  PasteAfterAnEarlierAdderWent(*this, [this](Item frame) {
    tree.Select(frame);
    prompt.Answer(ZQ_IDYES);
    tree.OnDelete();
  });
}

TEST_F(AdderPasteChainTest, AnAdderCopiedBeforeAnEarlierOneWasDraggedAwayIsStillPasted) {
  PasteAfterAnEarlierAdderWent(*this,
                               [this](Item frame) { EXPECT_EQ(DragOnto(frame, Find("DL-5000")), ZQ_PASTE_MOVE); });
}

// One case: an adder type added on a sample job's annunciator, pasted onto
// the paste target's display and then dragged from there onto the drag
// target's display.
struct SAdderCase {
  int16_t job;
  uint8_t adderType;
  const char* source;
  const char* pasteTarget;
  const char* dragTarget;
};

std::vector<SAdderCase> AdderCases() {
  // Every adder type of the two sample products that an annunciator takes:
  // frames of 12, 8 and 4 switches, of 48 LEDs, of 48 remote LEDs and of 12
  // remote switches (two frames each for types 4, 8 and 9), 96 LEDs, 24 and
  // 48 switches (Add Display Adder offers these last three).
  const uint8_t types[] = {4, 5, 6, 7, 8, 9, 23, 25, 26};
  std::vector<SAdderCase> cases;
  for (uint8_t type : types) {
    // Job 1 (product 5): from the DLM-6400 onto the DL-5000 and back.
    cases.push_back({1, type, "DLM-6400", "DL-5000", "DLM-6400"});
    // Job 2 (product 6): its one annunciator, onto itself.
    cases.push_back({2, type, "DLM-6400", "DLM-6400", "DLM-6400"});
  }
  return cases;
}

// The cases hold every adder type of the sample products that a display
// CPU of an annunciator takes (no base adder, frames of an annunciator).
TEST_F(AdderPasteChainTest, TheCasesHoldEveryAdderTypeAnAnnunciatorOfTheSampleProductsTakes) {
  std::set<int> types, cases;
  for (const auto& row : copy.Rows(
           "SELECT DISTINCT p.AdderType FROM SYSProdAdderTypes p JOIN SYSAdderTypes a ON a.AdderType = p.AdderType "
           "JOIN SYSFrameTypes f ON f.FrameType = a.FrameType WHERE p.ProductType IN (5, 6) AND a.BaseAdder = 0 AND "
           "f.RAFrame = 1"))
    types.insert(std::stoi(row[0]));
  for (const SAdderCase& c : AdderCases()) cases.insert(c.adderType);
  EXPECT_EQ(cases, types);
}

class AdderPasteChainOf : public ::testing::TestWithParam<SAdderCase>, public AdderPasteChain {};

TEST_P(AdderPasteChainOf, APastedAdderHasItsFramesAndADraggedOneMovesWhole) {
  const SAdderCase& c = GetParam();
  std::vector<uint8_t> frameTypes;
  ASSERT_TRUE(CSetSYSAdderTypes::GetAdderFrames(c.adderType, frameTypes));
  const int count = static_cast<int>(frameTypes.size());

  // Add Display Adder on the source annunciator, where it offers the type;
  // else the frames as a version got from a panel or an archive holds them.
  Open(c.job, 1);
  Item source = Find(c.source);
  ASSERT_NE(source, nullptr);
  {
    CZQAddDispFramePresenter add(Node(source), Node(source)->GetCPUType());
    int index = -1;
    for (size_t i = 0; i < add.Types().size(); ++i)
      if (add.Types()[i].data == c.adderType) index = static_cast<int>(i);
    if (index >= 0) {
      add.SelectType(index);
      ASSERT_TRUE(add.OnAdd()) << Shown();
    } else {
      const int first = Frames(c.job, Node(source)->GetCPUNo());
      for (int i = 0; i < count; ++i)
        Exec(ZQFormat("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES "
                      "(%d, 1, %d, %d, %d)",
                      c.job, Node(source)->GetCPUNo(), first + i, frameTypes[static_cast<size_t>(i)]));
    }
  }
  doc.RefreshAll();
  source = Find(c.source);
  const Item added = AdderOf(source);
  ASSERT_NE(added, nullptr);
  ASSERT_EQ(static_cast<CZQNodeDispAdder*>(Node(added))->GetAdderType(), c.adderType);

  // An item on the adder's first LED, of the first kind the three displays
  // take there (the frames of older panels take none of these CPUs' kinds).
  const Item pasteTarget = Find(c.pasteTarget);
  ASSERT_NE(pasteTarget, nullptr);
  {
    auto* adder = static_cast<CZQNodeDispAdder*>(Node(added));
    const uint8_t led = CSetSYSFrameTypes::GetNextLed(frameTypes[0], 255, c.adderType);
    ASSERT_NE(led, 255);
    const uint8_t cpuTypes[] = {Node(source)->GetCPUType(), Node(pasteTarget)->GetCPUType(),
                                Node(Find(c.dragTarget))->GetCPUType()};
    for (uint8_t kind : {ZQ_DK_IPT_ZONE_6400, ZQ_DK_BYP_ZONE_6400, ZQ_DK_OPT_ZONE_6400, ZQ_DK_SYSTEM_LED,
                         ZQ_DK_COMMON_CTRL, ZQ_DK_ZONE_SW, ZQ_DK_IPT_ZONE, ZQ_DK_ZONE_TRB}) {
      bool allowed = true;
      for (uint8_t cpuType : cpuTypes)
        allowed = allowed && CZQNodeDispAdder::IsAssignmentAllowed(cpuType, kind, frameTypes[0], led);
      if (!allowed) continue;
      adder->AssignItem(adder->GetFirstFrame(), led, kind, 255);
      break;
    }
  }

  // Copy, then Paste onto the paste target's display.
  const uint8_t pasteCpu = Node(pasteTarget)->GetCPUNo();
  const int pasteFirst = Frames(c.job, pasteCpu);
  tree.Select(added);
  ASSERT_TRUE(tree.CanCopySelection());
  tree.OnCopy();
  tree.Select(pasteTarget);
  CZQVersionSnapshot before = Snapshot(c.job);
  const CZQVersionSnapshot others = Snapshot(c.job, true);
  ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  cmds.Run(ZQ_ID_TREE_PASTE);
  EXPECT_EQ(Shown(), "");
  // Rows are only added: the frames of the adder type, the items' rows on
  // them, and the items' new groups.
  Lines frames, onOtherFrames;
  for (const std::string& line : before.Diff(Snapshot(c.job))) {
    EXPECT_EQ(line.find("] - "), std::string::npos) << line;
    if (line.rfind("[DisplayFrames] ", 0) == 0) {
      frames.push_back(line);
      continue;
    }
    bool onFrameTable = false, onFrames = false;
    for (const char* table : kFrameTables) {
      const std::string name = "[" + std::string(table) + "] ";
      onFrameTable = onFrameTable || line.rfind(name, 0) == 0;
      for (int i = 0; i < count; ++i)
        onFrames = onFrames || line.rfind(name + "+ " + OnFrame(pasteCpu, pasteFirst + i), 0) == 0;
    }
    if (onFrameTable && !onFrames) onOtherFrames.push_back(line);
  }
  Lines pasted;
  for (int i = 0; i < count; ++i)
    pasted.push_back("[DisplayFrames] + " + OnFrame(pasteCpu, pasteFirst + i) +
                     ZQFormat("FrameType=%d", frameTypes[static_cast<size_t>(i)]));
  EXPECT_THAT(frames, UnorderedElementsAreArray(pasted));
  EXPECT_EQ(onOtherFrames, Lines{});

  // Drag the pasted adder without keys onto the drag target's display.
  doc.RefreshAll();
  const Item copyItem = AdderOf(Find(c.pasteTarget), pasteFirst);
  const Item dragTarget = Find(c.dragTarget);
  ASSERT_TRUE(copyItem && dragTarget);
  const uint8_t dragCpu = Node(dragTarget)->GetCPUNo();
  const int dragFirst = Frames(c.job, dragCpu);
  before = Snapshot(c.job);
  EXPECT_EQ(DragOnto(copyItem, dragTarget), ZQ_PASTE_MOVE);
  EXPECT_EQ(Shown(), "");
  // Onto its own CPU the last adder goes to the end and the frames it left
  // close up: it stands where it stood.
  const Lines moved =
      dragCpu == pasteCpu ? Lines{} : Moved(before, pasteCpu, pasteFirst, count, dragCpu, dragFirst);
  EXPECT_THAT(before.Diff(Snapshot(c.job)), UnorderedElementsAreArray(moved));
  EXPECT_EQ(others.Diff(Snapshot(c.job, true)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(AdderTypes, AdderPasteChainOf, ::testing::ValuesIn(AdderCases()), [](const auto& info) {
  return ZQFormat("Job%d_AdderType%d", info.param.job, info.param.adderType);
});

}  // namespace

// The panel keeps the LED groups and the bypass LEDs of the annunciators of
// one kind for the first of them with frames of its own. A second
// annunciator of the kind is added and has a display of its own (the LCD
// annunciator gets one with the add, the DL-5000 its frame after it), and a
// frame of the first one's display that holds such LEDs is dragged onto the
// new display: the panel would have shown those LEDs on the first one's
// frames and lost them on the way back. Build refuses it, naming both
// annunciators, and builds again once the frame is dragged back.
//  - Sample job 2, LCD annunciators: the DLM-6400's "96 LED Frame" (CPU 1,
//    frame 1) with its zone LED groups.
//  - Sample job 1, DL-5000 annunciators: the "24 Switch Frame" (CPU 2,
//    frame 1) with the kitchen's bypass LEDs alone.
namespace {

std::string BuildRefusal(int16_t job, int16_t version, CZQInstalledPrompt& prompt) {
  prompt.Clear();
  CZQJobData data;
  try {
    if (data.ValidateLatest(job, version, false, false)) return "";
  } catch (const CZQError& e) {
    return e.GetErrorMessage();
  }
  return prompt.ShownTexts().empty() ? "refused" : prompt.ShownTexts();
}

}  // namespace

TEST_F(AdderPasteChainTest, LedsOnASecondAnnunciatorsOwnFramesAreRefusedByBuild) {
  const struct {
    int16_t job;
    int cpuType;
    const char* display;
    int firstCpu;
    const char* frame;
    int frameNo;
    int ownFrameType;  // the display frame the new annunciator gets, when the add gives it none
  } cases[] = {
      {2, 19, "DLM-6400", 1, "96 LED Frame", 1, 12},
      {1, 16, "DL-5000", 2, "24 Switch Frame", 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    const std::string version = "JobID = " + std::to_string(c.job) + " AND VersionNo = 1";
    Open(c.job, 1);
    ASSERT_EQ(BuildRefusal(c.job, 1, prompt), "");
    CZQAddAnnunciatorPresenter add(nullptr, c.cpuType);
    for (size_t i = 0; i < add.Types().size(); ++i)
      if (add.Types()[i].data == c.cpuType) add.SelectType(static_cast<int>(i));
    ASSERT_EQ(add.SelectedCPUType(), c.cpuType);
    add.number = "1";
    ASSERT_TRUE(add.OnAdd()) << Shown();
    doc.RefreshAll();
    const long long second =
        Count("SELECT MAX(CPUNo) FROM CPUConfig WHERE " + version + " AND CPUType = " + std::to_string(c.cpuType));
    ASSERT_NE(second, c.firstCpu);
    if (Count("SELECT COUNT(*) FROM DisplayFrames WHERE " + version + " AND CPUNo = " + std::to_string(second)) == 0) {
      Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (" + std::to_string(c.job) +
           ", 1, " + std::to_string(second) + ", 0, " + std::to_string(c.ownFrameType) + ")");
      doc.RefreshAll();
    }
    ASSERT_EQ(BuildRefusal(c.job, 1, prompt), "") << "a second annunciator with the standard display builds";

    // The two annunciators' display items: the first one's and the new one's.
    const auto display = [&](long long cpu) {
      CZQTreeModel& m = *tree.GetModel();
      Item found = nullptr;
      std::function<void(Item)> walk = [&](Item parent) {
        for (Item i = m.GetFirstChild(parent); i && !found; i = m.GetNextSibling(i)) {
          if (m.GetText(i) == c.display && Node(i)->GetCPUNo() == cpu) found = i;
          walk(i);
        }
      };
      walk(nullptr);
      return found;
    };
    ASSERT_TRUE(display(c.firstCpu) && display(second));
    const std::string groupsOnFrame = "SELECT LedGrp FROM LedLookup WHERE " + version + " AND CPUNo = " +
                                      std::to_string(c.firstCpu) + " AND FrameNo = " + std::to_string(c.frameNo);
    const long long leds = Count("SELECT COUNT(*) FROM (" + groupsOnFrame + ")");
    ASSERT_GT(leds, 0);
    const std::string onSecond =
        "SELECT COUNT(*) FROM LedLookup WHERE " + version + " AND CPUNo = " + std::to_string(second);
    const long long ownLeds = Count(onSecond);
    const Item frame = Find(c.frame, display(c.firstCpu));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(DragOnto(frame, display(second)), ZQ_PASTE_MOVE);
    ASSERT_EQ(Count(onSecond) - ownLeds, leds);
    const std::string refusal = BuildRefusal(c.job, 1, prompt);
    EXPECT_NE(refusal.find("The annunciator of CPU " + std::to_string(second) + " has LED groups"), std::string::npos)
        << refusal;
    EXPECT_NE(refusal.find("(CPU " + std::to_string(c.firstCpu) + ")"), std::string::npos) << refusal;

    // Dragged back onto the first one's display, the version builds again.
    doc.RefreshAll();
    const Item moved = Find(c.frame, display(second));
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(DragOnto(moved, display(c.firstCpu)), ZQ_PASTE_MOVE);
    EXPECT_EQ(BuildRefusal(c.job, 1, prompt), "");
  }
}
