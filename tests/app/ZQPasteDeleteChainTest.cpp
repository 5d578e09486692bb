// Paste and delete from the job tree and the lists it shows, on a copy of the
// sample job database: the tree selects a node and shows its list (with a
// correlations pane of its own, as the main frame does), the user copies,
// pastes or deletes there or in the tree, and every job table of the version
// is compared before and after. Only the rows of the items the user chose
// change; the other jobs and versions keep every row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/SetCPUConfig.h"
#include "database/recordsets/SetLoopConfig.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeLoop.h"
#include "platform/ui/ZQCmdIds.h"
#include "products/ZQProductLimits.h"
#include "tests/app/ZQPasteChainFixture.h"
#include "tests/support/ZQBuildCompare.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDisplayAdder.h"

namespace {

using Lines = std::vector<std::string>;
using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAre;

struct PasteDeleteChainTest : ::testing::Test, PasteDeleteChain {};

// The "+" line of a circuit that a paste added.
::testing::Matcher<std::string> Added(const char* table, int ckt, int loop, int addr, int type, const char* tag,
                                      int prim) {
  return AllOf(StartsWith(ZQFormat("[%s] + CktNo=%d, LoopNo=%d, DevAddr=%d, DevType=%d,", table, ckt, loop, addr,
                                   type)),
               HasSubstr(ZQFormat("Tag=%s,", tag)), HasSubstr(ZQFormat("PrimDevAddr=%d,", prim)));
}

// ---------------------------------------------------------------- paste

// A KR photo detector at address 7 of job 2's loop 1 drives its sounder base
// (a second relay at 248 that names it as its primary), the door release and
// LED group 0. Copy and paste of the detector on the same loop adds a
// detector at 8 with a base at 263: the new detector drives the new base and
// the door release and lights the LED; the original keeps its own rows and
// nothing drives the old base from the copy.
TEST_F(PasteDeleteChainTest, APastedDetectorDrivesItsOwnBaseOnly) {
  Exec("INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag, PrimDevAddr) "
       "VALUES (2, 1, 7, 1, 7, 2304, 0, 'Ward Photo', 248)");
  Exec("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag, PrimDevAddr) "
       "VALUES (2, 1, 7, 1, 248, 2322, 13, 'Ward Base', 7)");
  Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (2, 1, 7, 7), (2, 1, 7, 4)");
  Exec("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (2, 1, 0, 7, 0)");
  Select(2, "Loop 1");
  SelectRows({"Ward Photo"}, ZQLoopCol::Tag1);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  const CZQVersionSnapshot before = Snapshot(2), others = Outside(2);

  tree.Select(Find("Loop 1"));
  ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  cmds.Run(ZQ_ID_TREE_PASTE);

  EXPECT_TRUE(prompt.GetShown().empty());
  EXPECT_THAT(before.Diff(Snapshot(2)),
              UnorderedElementsAre("[IOCorrs] + IptCkt=8, OptCkt=4", "[IOCorrs] + IptCkt=8, OptCkt=8",
                                   "[LedIpts] + LedGrp=0, IptCkt=8, ChkActive=0",
                                   Added("InputCircuits", 8, 1, 8, 2304, "Ward Photo", 263),
                                   Added("OutputCircuits", 8, 1, 263, 2322, "Ward Base", 8)));
  EXPECT_EQ(others.Diff(Outside(2)), Lines{});
  EXPECT_EQ(CZQReferenceMap::Get().FindDanglingReferences(copy.Db(), 2, 1), Lines{});
}

// Job 1: "Lobby Smoke" (input 0) drives "Elevator Recall" (output 4), and
// both are copied from loop 1 to loop 2 together: the correlation is
// repeated once, between the copies (inputs 15, output 16); neither copy
// is tied to the other's original.
TEST_F(PasteDeleteChainTest, CorrelationsBetweenCopiedCircuitsJoinTheCopies) {
  // "Lobby Smoke" (CktNo 0) drives "Elevator Recall" (output 4): both copied.
  Select(1, "Loop 1");
  SelectRows({"Lobby Smoke", "Elevator Recall"}, ZQLoopCol::Tag1);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  tree.Select(Find("Loop 2"));
  cmds.Run(ZQ_ID_TREE_PASTE);
  EXPECT_TRUE(prompt.GetShown().empty());
  const Lines diff = before.Diff(Snapshot(1));
  EXPECT_THAT(diff, ::testing::Contains("[IOCorrs] + IptCkt=15, OptCkt=16"));
  EXPECT_THAT(diff, ::testing::Not(::testing::Contains("[IOCorrs] + IptCkt=15, OptCkt=4")));
  EXPECT_THAT(diff, ::testing::Not(::testing::Contains("[IOCorrs] + IptCkt=0, OptCkt=16")));
  for (const std::string& line : diff)
    EXPECT_THAT(line, ::testing::Not(HasSubstr("] - "))) << "a paste removes nothing";
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

// Job 1 without its hardwired loop 0, its KR loops (now 0 and 1) on a loop
// controller (CPU 3), where "Lobby Smoke" (input 0, loop 0) also drives
// "Sounder Floor 2" (output 11, loop 1). A copy of the controller pasted
// under the job details copies both loops (inputs 15 to 24 and outputs 12 to
// 22 on loop 2, inputs 25 to 29 and output 23 on loop 3): every correlation
// is repeated once, between the copies, and no copy is tied to the other's
// original.
TEST_F(PasteDeleteChainTest, APastedLoopControllerJoinsCorrelationsAcrossItsLoops) {
  CSetLoopConfig::DeleteLoop(1, 1, 0, &copy.Db());  // the product takes four loops
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 3, 4, 'LC')");
  Exec("UPDATE LoopConfig SET CPUNo = 3 WHERE JobID = 1 AND VersionNo = 1");
  ASSERT_EQ(Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 11 AND "
                  "Tag = 'Sounder Floor 2'"),
            1);
  Exec("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (1, 1, 0, 11)");
  Open(1, 1);
  const IZQTreeSink::Item controller = FindKind<CZQNodeLoopCont>();
  ASSERT_NE(controller, nullptr);
  CZQNodeBase* source = tree.GetModel()->GetNode(controller);
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(clipboard, ZQ_CF_TREE_NODE, {source->GetId()}, source));
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  tree.Select(tree.GetModel()->GetFirstChild(nullptr));
  ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  cmds.Run(ZQ_ID_TREE_PASTE);
  for (const auto& shown : prompt.GetShown()) ADD_FAILURE() << shown.text;

  Lines io;
  for (const std::string& line : before.Diff(Snapshot(1)))
    if (line.rfind("[IOCorrs]", 0) == 0) io.push_back(line);
  EXPECT_THAT(io, UnorderedElementsAre("[IOCorrs] + IptCkt=15, OptCkt=12", "[IOCorrs] + IptCkt=15, OptCkt=23",
                                       "[IOCorrs] + IptCkt=19, OptCkt=12", "[IOCorrs] + IptCkt=25, OptCkt=23",
                                       "[IOCorrs] + IptCkt=27, OptCkt=23", "[IOCorrs] + IptCkt=29, OptCkt=23"));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 1 AND VersionNo = 1"), 4);
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

// Job 1: "Lobby Smoke" and "Corridor Smoke" (1.1 and 2.1, no sub-circuit,
// PrimDevAddr -1) and "Kitchen Photo/Heat" with its heat element (3.1 at 3,
// 3.2 at 244) copied from loop 1 to loop 2: the detectors without a
// sub-circuit stay at -1; the photo/heat detector names its own heat
// element's copy, which names it.
TEST_F(PasteDeleteChainTest, PastedDetectorsWithoutSubCircuitsNameNoPrimary) {
  Select(1, "Loop 1");
  SelectRows({"Lobby Smoke", "Corridor Smoke", "Kitchen Photo/Heat", "Kitchen Heat"}, ZQLoopCol::Tag1);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  tree.Select(Find("Loop 2"));
  cmds.Run(ZQ_ID_TREE_PASTE);
  EXPECT_TRUE(prompt.GetShown().empty());
  const Lines diff = before.Diff(Snapshot(1));
  EXPECT_THAT(diff, ::testing::Contains(Added("InputCircuits", 15, 2, 2, 2304, "Lobby Smoke", -1)));
  EXPECT_THAT(diff, ::testing::Contains(Added("InputCircuits", 16, 2, 6, 2304, "Corridor Smoke", -1)));
  EXPECT_THAT(diff, ::testing::Contains(Added("InputCircuits", 17, 2, 7, 2305, "Kitchen Photo/Heat", 243)));
  EXPECT_THAT(diff, ::testing::Contains(Added("InputCircuits", 18, 2, 243, 2323, "Kitchen Heat", 7)));
  int circuits = 0;
  for (const std::string& line : diff) {
    EXPECT_THAT(line, ::testing::Not(HasSubstr("] - "))) << "a paste removes nothing";
    if (line.rfind("[InputCircuits]", 0) == 0 || line.rfind("[OutputCircuits]", 0) == 0) ++circuits;
  }
  EXPECT_EQ(circuits, 4);
  // No two primaries of loop 2 name the same sub-circuit.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM (SELECT PrimDevAddr FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 "
                  "AND LoopNo = 2 AND DevAddr <= 241 AND PrimDevAddr > 241 GROUP BY PrimDevAddr HAVING COUNT(*) > 1)"),
            0);
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

// The relays of status 2 ("Relay" page: "Door Release", output 4) copied and
// pasted onto status 3 while its "Signal" page is shown: the row goes to the
// "Relay" page, the "Signal" page stays empty, and [StatusCorrs] gains the
// one row of status 3.
TEST_F(PasteDeleteChainTest, RelayRowsPastedOntoAStatusShowOnItsRelayPage) {
  Select(2, "Common System Status");
  ASSERT_NE(pane, nullptr);
  SelectRows({"2"}, 0);
  const int relay = PageOf(645), signal = PageOf(644);
  ASSERT_GE(relay, 0);
  ASSERT_GE(signal, 0);
  pane->ActivatePageAt(relay);
  CZQListModel& rows = pane->GetPage(relay)->List().Model();
  ASSERT_EQ(rows.GetRowCount(), 1) << "the sample job changed";
  rows.GetRow(0).selected = true;
  ASSERT_TRUE(pane->CopyItems());

  SelectRows({"3"}, 0);
  pane->ActivatePageAt(PageOf(644));
  const CZQVersionSnapshot before = Snapshot(2), others = Outside(2);
  List().OnCommand(ZQCmd::Paste);
  EXPECT_FALSE(prompt.WasShown(422));
  EXPECT_EQ(before.Diff(Snapshot(2)), Lines{"[StatusCorrs] + Status=3, OptCkt=4"});
  EXPECT_EQ(others.Diff(Outside(2)), Lines{});
  EXPECT_TRUE(pane->GetPage(PageOf(644))->Items().empty());
  ASSERT_EQ(pane->GetPage(PageOf(645))->Items().size(), 1u);
  EXPECT_EQ(ZQRowNumber(pane->GetPage(PageOf(645))->Items()[0]), 4u);
  pane->ActivatePageAt(PageOf(645));
  EXPECT_EQ(pane->GetPage(PageOf(645))->List().Model().GetRowCount(), 1);
}

// ---------------------------------------------------------------- delete

// Job 1 with LCD annunciators at CPUs 1, 3 and 5: every row of the list
// selected, Delete asks 285 and deletes the three CPUs with what hangs on
// them, as the record-set delete of each does; the node goes from the tree.
TEST_F(PasteDeleteChainTest, DeletingEveryAnnunciatorOfTheListDeletesThemAll) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 3, 19, 'Stair'), "
       "(1, 1, 5, 20, 'Roof')");
  const std::string expectedDb = CopyOfDb("expected.mdb");
  {
    CZQDatabase expected;
    expected.Open(expectedDb);
    for (uint8_t cpu : {1, 3, 5}) {
      CSetCPUConfig set(&expected);
      ASSERT_TRUE(set.OpenCPU(1, 1, cpu));
      set.DeleteCPU();
    }
  }
  Select(1, "DLM-6400");
  ASSERT_EQ(List().GetItemCount(), 3);
  SelectAllRows();
  const CZQVersionSnapshot others = Outside(1);
  prompt.Answer(ZQ_IDYES);
  List().OnCommand(ZQCmd::DeleteItem);
  EXPECT_TRUE(prompt.WasShown(285));
  EXPECT_EQ(Snapshot(1).Diff(CZQVersionSnapshot(expectedDb, 1, 1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
  EXPECT_EQ(Find("DLM-6400"), nullptr);

  // No: nothing changes.
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 4, 19, 'Lift')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 4, 0, 12)");
  doc.RefreshAll();
  SelectItem("DLM-6400");
  SelectAllRows();
  const CZQVersionSnapshot kept = Snapshot(1);
  prompt.Clear();
  prompt.Answer(ZQ_IDNO);
  List().OnCommand(ZQCmd::DeleteItem);
  EXPECT_TRUE(prompt.WasShown(282));
  EXPECT_EQ(kept.Diff(Snapshot(1)), Lines{});
}

// Job 2's "Reception Annunciator" (CPU 1) shows its LCD display (frame 0)
// and a 96 LED frame (frame 1); a second LCD annunciator at CPU 2 has its own
// display at frame 0. Deleting CPU 1 alone from the list hands its 96 LED
// frame, with its LEDs and switches, to CPU 2 as frame 1, after CPU 2's own
// display; CPU 1's display goes with its CPU, as CPU 2 keeps the one it has.
TEST_F(PasteDeleteChainTest, DeletingOneAnnunciatorAppendsItsFramesToTheNextOne) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 2, 19, 'Stair Annunciator')");
  Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (2, 1, 2, 0, 12)");
  ASSERT_GT(Count("SELECT count(*) FROM LedLookup WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1"),
            0);
  // The rows of CPU 1's 96 LED frame, as CPU 2's frame 1 holds them after.
  const char* kFrameTables[] = {"DisplayFrames", "LedLookup", "SwInputs", "SwManCtrl", "SwComCtrl"};
  const std::string expectedDb = CopyOfDb("expected.mdb");
  {
    CZQDatabase expected;
    expected.Open(expectedDb);
    for (const char* table : kFrameTables)
      expected.Execute(ZQFormat("UPDATE [%s] SET CPUNo = 2 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND "
                                "FrameNo = 1",
                                table));
    CSetCPUConfig set(&expected);
    ASSERT_TRUE(set.OpenCPU(2, 1, 1));
    set.DeleteCPU();
  }
  Select(2, "DLM-6400");
  ASSERT_EQ(List().GetItemCount(), 2);
  SelectRows({"Reception Annunciator"}, 1);
  const CZQVersionSnapshot before = Snapshot(2), others = Outside(2);
  prompt.Answer(ZQ_IDYES);
  List().OnCommand(ZQCmd::DeleteItem);

  // The question, and no error after it.
  ASSERT_EQ(prompt.GetShown().size(), 1u) << prompt.GetShown().back().text;
  EXPECT_TRUE(prompt.WasShown(285));
  const CZQVersionSnapshot after = Snapshot(2);
  EXPECT_EQ(after.Diff(CZQVersionSnapshot(expectedDb, 2, 1)), Lines{});
  const Lines changes = before.Diff(after);
  EXPECT_THAT(changes, ::testing::Contains("[DisplayFrames] + CPUNo=2, FrameNo=1, FrameType=13"));
  EXPECT_THAT(changes, ::testing::Not(::testing::Contains(HasSubstr("CPUNo=2, FrameNo=0"))));
  for (const char* table : kFrameTables)
    EXPECT_EQ(Count(ZQFormat("SELECT count(*) FROM [%s] WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1", table)), 0)
        << table;
  EXPECT_EQ(others.Diff(Outside(2)), Lines{});
  EXPECT_EQ(CZQReferenceMap::Get().FindDanglingReferences(copy.Db(), 2, 1), Lines{});

  // The node is left on CPU 2, whose adders the tree shows; the version builds clean.
  IZQTreeSink::Item annun = Find("DLM-6400");
  ASSERT_NE(annun, nullptr);
  EXPECT_EQ(tree.GetModel()->GetNode(annun)->GetCPUNo(), 2);
  Lines adders;
  for (IZQTreeSink::Item item = tree.GetModel()->GetFirstChild(annun); item;
       item = tree.GetModel()->GetNextSibling(item))
    adders.push_back(tree.GetModel()->GetText(item));
  EXPECT_EQ(adders, (Lines{ZQLoadString(301), "96 LED Frame"}));
  CZQJobData data;
  ZQBuildForCompare(data, 2, 1, static_cast<uint32_t>(CZQProductLimits::GetDefaultFirmware(
                                     CZQJobData::GetProductType(2))));
  EXPECT_EQ(theApp.GetWarnErrList().GetCount(), 0u);
}

// Job 1 has loops 0, 1 and 2: deleting Loop 2 from the tree deletes it with
// its circuits and nothing else, and no loop 3 is looked for.
TEST_F(PasteDeleteChainTest, DeletingTheSecondControllersLoopDeletesOnlyTheLoopsThereAre) {
  const std::string expectedDb = CopyOfDb("expected.mdb");
  {
    CZQDatabase expected;
    expected.Open(expectedDb);
    CSetLoopConfig::DeleteLoop(1, 1, 2, &expected);
  }
  Select(1, "Loop 2");
  const CZQVersionSnapshot others = Outside(1);
  ASSERT_TRUE(tree.CanDeleteSelection());
  prompt.Answer(ZQ_IDYES);
  tree.OnDelete();
  EXPECT_TRUE(prompt.WasShown(281));
  EXPECT_EQ(Snapshot(1).Diff(CZQVersionSnapshot(expectedDb, 1, 1)), Lines{});
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 1 AND VersionNo = 1"), 2);
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

// ---------------------------------------------------------------- assign

// The switch LEDs of the DL5000 annunciator of job 1 (CPU 2) and of the LCD
// display of its DLM-6400 annunciator (CPU 1) are items of one LED, common
// controls as shipped. A zone LED of the 640 family lights the two LEDs of
// its item (the second one its trouble LED), and so does a bypass zone LED
// pair: once such an item is cleared, its Type list offers no zone LED
// (assigning one there ended the program on an assertion), while the
// two-LED zone item at LED 12 of the DL5000 keeps them.
TEST_F(PasteDeleteChainTest, TheTypeListOfAClearedItemOfOneLedOffersNoZoneLed) {
  const struct {
    const char* cpu;
    int led;
    bool pairs;  // the zone LED kinds are offered
  } cases[] = {{"DL-5000", 2, false}, {"DL-5000", 12, true}, {"DLM-6400", 8, false}};
  Open(1, 1);
  prompt.Answer(ZQ_IDYES);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.cpu) + ", LED " + std::to_string(c.led));
    const IZQTreeSink::Item adder = Find("Base Control/Annun.", Find(c.cpu));
    ASSERT_NE(adder, nullptr);
    tree.Select(adder);
    CZQVwBaseList& list = List();
    const auto rowOfLed = [&] {
      for (int r = 0; r < list.List().GetRowCount(); ++r) {
        const SZQDisplayItem item = ZQDecodeDisplayItem(list.List().GetRow(r).data);
        if (item.frame == 0 && static_cast<int>(item.led) == c.led) return r;
      }
      return -1;
    };
    int row = rowOfLed();
    ASSERT_GE(row, 0);
    if (!list.IsItemEditable(row, ZQAdderCol::Type)) {
      for (int r = 0; r < list.List().GetRowCount(); ++r) list.List().GetRow(r).selected = r == row;
      list.SelectChanged();
      list.OnCommand(ZQCmd::DeleteItem);
      row = rowOfLed();
      ASSERT_GE(row, 0);
      ASSERT_EQ(list.List().GetText(row, ZQAdderCol::Type), "<unassigned>");
    }
    ASSERT_TRUE(list.IsItemEditable(row, ZQAdderCol::Type));
    std::vector<std::pair<std::string, uint32_t>> entries;
    list.FillCombo(row, ZQAdderCol::Type, entries);
    std::set<uint32_t> kinds;
    for (const auto& e : entries) kinds.insert(e.second);
    EXPECT_TRUE(kinds.count(ZQ_DK_SYSTEM_LED));
    for (const uint32_t pair : {ZQ_DK_IPT_ZONE_6400, ZQ_DK_OPT_ZONE_6400, ZQ_DK_BYP_ZONE_6400})
      EXPECT_EQ(kinds.count(pair) == 1, c.pairs) << "kind " << pair;
  }
}

// A sub-circuit of job 1's loop 1 whose PrimDevAddr is -1 (a primary's
// further point left without it) deleted from the loop's list: it goes
// alone; "Elevator Recall" and the other outputs without a primary stay.
struct SOrphan {
  const char* name;
  bool output;
  int type;
};
void PrintTo(const SOrphan& c, std::ostream* os) { *os << c.name; }

class OrphanDeleteTest : public ::testing::TestWithParam<SOrphan>, public PasteDeleteChain {};

TEST_P(OrphanDeleteTest, ASubCircuitWithoutPrimaryGoesAlone) {
  const SOrphan& c = GetParam();
  Exec(ZQFormat("INSERT INTO %s (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Tag, PrimDevAddr) "
                "SELECT 1, 1, MAX(CktNo) + 1, 1, 270, %d, %d, 'Orphan', -1 FROM %s WHERE JobID = 1 AND VersionNo = 1",
                c.output ? "OutputCircuits" : "InputCircuits", c.type, c.output ? 15 : 6,
                c.output ? "OutputCircuits" : "InputCircuits"));
  const std::string table = c.output ? "OutputCircuits" : "InputCircuits";
  const long long ckt = Count("SELECT CktNo FROM " + table + " WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Orphan'");
  Select(1, "Loop 1");
  SelectRows({"Orphan"}, ZQLoopCol::Tag1);
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  prompt.Answer(ZQ_IDYES);
  List().OnCommand(ZQCmd::DeleteItem);
  EXPECT_THAT(before.Diff(Snapshot(1)),
              UnorderedElementsAre(AllOf(StartsWith(ZQFormat("[%s] - CktNo=%lld, LoopNo=1, DevAddr=270, DevType=%d,",
                                                             table.c_str(), ckt, c.type)),
                                         EndsWith("PrimDevAddr=-1, DevOptions=0"))));
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Families, OrphanDeleteTest,
                         ::testing::Values(SOrphan{"second relay", true, 2322}, SOrphan{"heat element", false, 2323},
                                           SOrphan{"input point", false, 2311}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

}  // namespace
