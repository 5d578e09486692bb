// Pastes of what was copied before the copied items changed: devices deleted
// with their primary, moved by a drop onto another loop or deleted by another
// program; correlations whose item was deleted or changed its type; display
// items and messages gone or assigned anew; tree nodes whose rows changed
// under them. From the tree, the lists and the correlations pane of the job
// document, on a copy of the sample job database: the paste is refused with
// "Cannot copy data. Source has been deleted or moved." and no row of any job
// changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQPgBase.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeLoop.h"
#include "platform/ui/ZQCmdIds.h"
#include "resources/ZQErrorCodes.h"
#include "tests/app/ZQPasteChainFixture.h"
#include "tests/support/ZQExpectAsserts.h"
#include "views/ZQAdderRows.h"
#include "views/ZQVwDevLoop.h"

namespace {

using Lines = std::vector<std::string>;
constexpr int kSourceGone = 1000 + ZQERR_SOURCE_DELETED;

class StalePaste : public PasteDeleteChain {
public:
  StalePaste() { Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2"); }

  // Paste (Ctrl+V) in the shown list: the window offers it to the list, then
  // to the list's node, as here.
  void PasteInList() {
    if (!List().OnCommand(ZQCmd::Paste)) List().GetNode()->OnEditPaste();
  }
  // SQL run by another program on the same job database.
  void ByAnotherProgram(const std::string& sql) { CZQDbTestCopy::ExecOn(copy.JobDbPath(), sql); }
  // Opens job 1 and copies its loop controller in the tree.
  void CopyLoopController() {
    Open(1, 1);
    const IZQTreeSink::Item controller = FindKind<CZQNodeLoopCont>();
    ASSERT_NE(controller, nullptr);
    tree.Select(controller);
    ASSERT_TRUE(tree.CanCopySelection());
    tree.OnCopy();
  }

  // The rows of the loop list whose first tag line is one of the texts.
  std::vector<uint32_t> KeysOf(const Lines& tags) {
    SelectRows(tags, ZQLoopCol::Tag1);
    return List().List().GetSelectedItemData();
  }
  // Selects the page with the caption in the pane, every row of it, and copies them.
  void CopyPage(unsigned caption) {
    const int page = PageOf(caption);
    ASSERT_GE(page, 0) << caption;
    pane->ActivatePageAt(page);
    CZQListModel& rows = pane->GetPage(page)->List().Model();
    ASSERT_GT(rows.GetRowCount(), 0) << "the sample job changed";
    for (int r = 0; r < rows.GetRowCount(); ++r) rows.GetRow(r).selected = true;
    ASSERT_TRUE(pane->CopyItems());
  }
  // Checks the refusal of a paste and that no row of any job changed.
  void ExpectRefused(int job, const std::function<void()>& paste) {
    const CZQVersionSnapshot before = Snapshot(job), others = Outside(job);
    prompt.Clear();
    paste();
    ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
    EXPECT_EQ(prompt.GetShown()[0].stringId, kSourceGone);
    EXPECT_EQ(prompt.GetShown()[0].text, ZQLoadString(kSourceGone));
    EXPECT_EQ(before.Diff(Snapshot(job)), Lines{});
    EXPECT_EQ(others.Diff(Outside(job)), Lines{});
  }
};

// ---------------------------------------------------------------- devices

// A step of the user's, or of another program's, named.
struct SStep {
  const char* name;
  std::function<void(StalePaste&)> run;
};

// How the copied devices of job 1's loop 1 go before the paste.

// "Fan Shutdown B" is the second relay of "Fan Shutdown A" (2307 at 21, its
// point 2322 at 262); "Elevator Recall" stands alone at 20.
const SStep kGone[] = {
    {"the second relay deleted with its primary from the list",
     [](StalePaste& t) {
       t.SelectItem("Loop 1");
       t.SelectRows({"Fan Shutdown A"}, ZQLoopCol::Tag1);
       t.prompt.Answer(ZQ_IDYES);
       t.List().OnCommand(ZQCmd::DeleteItem);
       ASSERT_EQ(t.Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag LIKE "
                         "'Fan Shutdown%'"),
                 0);
     }},
    {"the devices moved by a drop onto loop 2",
     [](StalePaste& t) {
       t.SelectItem("Loop 1");
       CZQMemDataObject dragged;
       ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(
           dragged, ZQ_CF_LOOP_CIRCUITS, t.KeysOf({"Fan Shutdown A", "Fan Shutdown B", "Elevator Recall"}),
           t.List().GetNode()));
       t.cmds.Drop(t.Find("Loop 2"), dragged, ZQ_PASTE_MOVE);
       ASSERT_EQ(t.Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 2 AND "
                         "(Tag LIKE 'Fan Shutdown%' OR Tag = 'Elevator Recall')"),
                 3);
     }},
    {"the second relay deleted by another program",
     [](StalePaste& t) {
       t.ByAnotherProgram("DELETE FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Fan Shutdown B'");
     }},
};

// The copied devices are pasted on loop 2 from the tree, or in its list with
// Paste (Ctrl+V), or with Paste Special.
const SStep kPastes[] = {
    {"Paste in the tree",
     [](StalePaste& t) {
       t.tree.Select(t.Find("Loop 2"));
       t.cmds.Run(ZQ_ID_TREE_PASTE);
     }},
    {"Paste in the list",
     [](StalePaste& t) {
       t.SelectItem("Loop 2");
       t.PasteInList();
     }},
    {"Paste Special in the tree",
     [](StalePaste& t) {
       t.tree.Select(t.Find("Loop 2"));
       t.cmds.Run(ZQ_ID_TREE_PASTE_SPECIAL);
     }},
};

// One case: how the devices went, how they are pasted, which were copied.
struct SDeviceCase {
  const SStep* gone;
  const SStep* paste;
  Lines copied;
};
void PrintTo(const SDeviceCase& c, std::ostream* os) {
  *os << c.gone->name << ", " << c.paste->name << ", " << c.copied.size() << " copied";
}

std::vector<SDeviceCase> DeviceCases() {
  std::vector<SDeviceCase> cases;
  // The second relay alone, and with its primary and another device.
  for (const SStep& gone : kGone)
    for (const SStep& paste : kPastes)
      for (const Lines& copied :
           {Lines{"Fan Shutdown B"}, Lines{"Fan Shutdown A", "Fan Shutdown B", "Elevator Recall"}})
        cases.push_back({&gone, &paste, copied});
  return cases;
}

class StaleDevicePasteTest : public ::testing::TestWithParam<SDeviceCase>, public StalePaste {};

TEST_P(StaleDevicePasteTest, IsRefusedAndWritesNothing) {
  const SDeviceCase& c = GetParam();
  Select(1, "Loop 1");
  SelectRows(c.copied, ZQLoopCol::Tag1);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  c.gone->run(*this);
  ExpectRefused(1, [&] { c.paste->run(*this); });
}

INSTANTIATE_TEST_SUITE_P(GoneMovedOrDeletedElsewhere, StaleDevicePasteTest, ::testing::ValuesIn(DeviceCases()));

// ---------------------------------------------------------------- correlations

// Job 2: "Door Release" (output 4) is on the "Relay" page of "Reception
// Smoke". Copied there, then made a signal in the loop list, it is no relay
// any more: the paste on the "Relay" page of "Waiting Room Smoke" writes no
// correlation (the pair is not stored) and shows why.
struct StalePasteTest : ::testing::Test, StalePaste {};

TEST_F(StalePasteTest, ARelayMadeASignalSinceTheCopyIsNotPastedAsARelay) {
  Select(2, "Loop 1");
  SelectRows({"Reception Smoke"}, ZQLoopCol::Tag1);
  CopyPage(645);
  // The loop list: "Door Release" becomes a signal.
  SelectRows({"Door Release"}, ZQLoopCol::Tag1);
  ASSERT_EQ(List().List().GetSelectedRows().size(), 1u);
  const int row = List().List().GetSelectedRows().front();
  std::vector<std::pair<std::string, uint32_t>> types;
  List().FillCombo(row, ZQLoopCol::Type, types);
  const auto signal =
      std::find_if(types.begin(), types.end(), [](const auto& t) { return t.first == "Signal"; });
  ASSERT_NE(signal, types.end());
  ASSERT_TRUE(List().UpdateItemData(row, ZQLoopCol::Type, signal->second, signal->first));
  ASSERT_EQ(Count("SELECT ProcessType FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 4"), 13);

  SelectRows({"Waiting Room Smoke"}, ZQLoopCol::Tag1);
  pane->ActivatePageAt(PageOf(645));
  ExpectRefused(2, [&] { PasteInList(); });
  EXPECT_EQ(Count("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = 1 AND OptCkt = 4"), 0);
  // Copied again, as a signal now, it pastes on the "Signal" page.
  SelectRows({"Reception Smoke"}, ZQLoopCol::Tag1);
  CopyPage(644);
  SelectRows({"Waiting Room Smoke"}, ZQLoopCol::Tag1);
  prompt.Clear();
  PasteInList();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = 1 AND OptCkt = 4"), 1);
}

// Every kind of copied correlation row whose item another program changed or
// deleted before the paste: the pane's page checks the item is still one of
// its own, and nothing of the paste is written.
struct SStaleRow {
  const char* name;
  int16_t job;
  const char* list;    // the tree item whose list shows the rows
  int column;          // the column that names the rows
  const char* source;  // the row whose page rows are copied
  unsigned caption;    // the page
  const char* change;  // what the other program does (SQL)
  const char* target;  // the row the copy is pasted on
};

const SStaleRow kStaleRows[] = {
    {"relay of an input deleted", 2, "Loop 1", ZQLoopCol::Tag1, "Reception Smoke", 645,
     "DELETE FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 4", "Waiting Room Smoke"},
    {"LED of an input deleted", 2, "Loop 1", ZQLoopCol::Tag1, "Reception Smoke", 650,
     "DELETE FROM LedLookup WHERE JobID = 2 AND VersionNo = 1 AND LedGrp IN (SELECT LedGrp FROM LedIpts WHERE "
     "JobID = 2 AND VersionNo = 1 AND IptCkt = 0)",
     "Waiting Room Smoke"},
    {"LED of an input given another type", 2, "Loop 1", ZQLoopCol::Tag1, "Reception Smoke", 650,
     "UPDATE LedDefinitions SET LedType = 70 WHERE JobID = 2 AND VersionNo = 1 AND LedGrp IN (SELECT LedGrp FROM "
     "LedIpts WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = 0)",
     "Waiting Room Smoke"},
    {"output zone of an input deleted", 2, "Loop 1", ZQLoopCol::Tag1, "Reception Smoke", 664,
     "DELETE FROM OutputZones WHERE JobID = 2 AND VersionNo = 1 AND CktNo IN (SELECT OptZnCkt FROM IptOptZnCorrs "
     "WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = 0)",
     "Waiting Room Smoke"},
    {"alarm input of an output made supervisory", 2, "Loop 1", ZQLoopCol::Tag1, "Door Release", 640,
     "UPDATE InputCircuits SET ProcessType = 3 WHERE JobID = 2 AND VersionNo = 1 AND CktNo IN (SELECT IptCkt FROM "
     "IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt = 4)",
     "Air Handler A"},
    {"alarm input of a display item deleted", 2, "96 LED Frame", ZQAdderCol::Tag, "Waiting Room Smoke", 640,
     "DELETE FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo IN (SELECT IptCkt FROM LedIpts WHERE "
     "JobID = 2 AND VersionNo = 1 AND LedGrp = 23)",
     "Waiting Room Smoke"},
    {"relay of a status deleted", 2, "Common System Status", 0, "2", 645,
     "DELETE FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 4", "3"},
    {"relay of a status made a signal", 2, "Common System Status", 0, "2", 645,
     "UPDATE OutputCircuits SET ProcessType = 13 WHERE JobID = 2 AND VersionNo = 1 AND CktNo = 4", "3"},
};

void PrintTo(const SStaleRow& c, std::ostream* os) { *os << c.name; }

class StaleRowPasteTest : public ::testing::TestWithParam<SStaleRow>, public StalePaste {};

TEST_P(StaleRowPasteTest, IsRefusedAndWritesNothing) {
  const SStaleRow& c = GetParam();
  Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = " + std::to_string(c.job));
  Select(c.job, c.list);
  SelectRows({c.source}, c.column);
  CopyPage(c.caption);
  ByAnotherProgram(c.change);
  SelectRows({c.target}, c.column);
  ASSERT_GE(PageOf(c.caption), 0);
  pane->ActivatePageAt(PageOf(c.caption));
  ExpectRefused(c.job, [&] { PasteInList(); });
}

INSTANTIATE_TEST_SUITE_P(ChangedByAnotherProgram, StaleRowPasteTest, ::testing::ValuesIn(kStaleRows));

// ---------------------------------------------------------------- list items and nodes

// What another program does to the copied items between the copy and the
// paste.
struct SChange {
  const char* name;
  const char* sql;
};
void PrintTo(const SChange& c, std::ostream* os) { *os << c.name; }

// Job 2's "96 LED Frame" (CPU 1, frame 1) shows "Waiting Room Smoke" (LED
// group 23, an alarm zone LED). Copied in the adder's list, the item is then
// cleared or given another type: Ctrl+V in the list pastes nothing of it.
class StaleDisplayItemPasteTest : public ::testing::TestWithParam<SChange>, public StalePaste {};

TEST_P(StaleDisplayItemPasteTest, IsRefusedAndWritesNothing) {
  Select(2, "96 LED Frame");
  SelectRows({"Waiting Room Smoke"}, ZQAdderCol::Tag);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  ByAnotherProgram(GetParam().sql);
  ExpectRefused(2, [&] { PasteInList(); });
}

INSTANTIATE_TEST_SUITE_P(
    ChangedByAnotherProgram, StaleDisplayItemPasteTest,
    ::testing::Values(SChange{"cleared", "DELETE FROM LedLookup WHERE JobID = 2 AND VersionNo = 1 AND LedGrp = 23"},
                      SChange{"a supervisory zone LED now",
                              "UPDATE LedDefinitions SET LedType = 89 WHERE JobID = 2 AND VersionNo = 1 AND "
                              "LedGrp = 23"}));

// A display annunciator (CPU 35, type 1) of job 2 with two custom messages,
// both copied in the list of its custom messages; one is then deleted, or
// moved to another CPU: the paste writes nothing.
class StaleMessagePasteTest : public ::testing::TestWithParam<SChange>, public StalePaste {};

TEST_P(StaleMessagePasteTest, IsRefusedAndWritesNothing) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 35, 1, 'Annun 35')");
  Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, SysNormalMsg) VALUES (2, 1, 35, 'Lobby')");
  Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES "
       "(2, 1, 900, 'Lobby Fire', 0, 35), (2, 1, 901, 'Stair Fire', 0, 35)");
  Select(2, "Custom Messages");
  SelectAllRows();
  ASSERT_EQ(List().List().GetSelectedItemData().size(), 2u);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  ByAnotherProgram(GetParam().sql);
  ExpectRefused(2, [&] { PasteInList(); });
}

INSTANTIATE_TEST_SUITE_P(
    ChangedByAnotherProgram, StaleMessagePasteTest,
    ::testing::Values(SChange{"deleted", "DELETE FROM Messages WHERE JobID = 2 AND VersionNo = 1 AND MsgNo = 901"},
                      SChange{"moved to CPU 0",
                              "UPDATE Messages SET CPUNo = 0 WHERE JobID = 2 AND VersionNo = 1 AND MsgNo = 901"}));

// A loop controller (CPU 3 of job 1) copied in the tree; another program
// deletes its CPU, or makes it another CPU type. The node lives on in this
// program's tree, but the rows are not those it stands for: the paste under
// the job details writes nothing.
class StaleNodePasteTest : public ::testing::TestWithParam<SChange>, public StalePaste {};

TEST_P(StaleNodePasteTest, IsRefusedAndWritesNothing) {
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 3, 4, 'LC')");
  CopyLoopController();
  ByAnotherProgram(GetParam().sql);
  tree.Select(tree.GetModel()->GetFirstChild(nullptr));
  ExpectRefused(1, [&] { cmds.Run(ZQ_ID_TREE_PASTE); });
}

INSTANTIATE_TEST_SUITE_P(
    ChangedByAnotherProgram, StaleNodePasteTest,
    ::testing::Values(SChange{"deleted", "DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3"},
                      SChange{"another CPU type",
                              "UPDATE CPUConfig SET CPUType = 2 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 3"}));

// ---------------------------------------------------------------- loop kinds

// A version whose base loop is typed addressable while it holds hardwired
// signal circuits (a damaged file Import Job took): a signal circuit copied
// there and pasted onto that loop has no address to take.
// The paste is refused naming the device, where it trapped, and no row of any
// job changes.
TEST_F(StalePasteTest, ADeviceOfAHardwiredLoopPastedOnALoopTypedAddressableIsRefusedNamingIt) {
  Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 4");
  Exec("UPDATE LoopConfig SET LoopType = 1 WHERE JobID = 4 AND VersionNo = 1 AND LoopNo = 0");
  Select(4, "Loop 0");
  ASSERT_GT(List().List().GetRowCount(), 0) << "the sample job changed";
  const std::string device = List().List().GetText(0, ZQLoopCol::Device);
  List().List().GetRow(0).selected = true;
  List().SelectChanged();
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  const CZQVersionSnapshot before = Snapshot(4), others = Outside(4);
  {
    CZQExpectAsserts traps;
    prompt.Clear();
    tree.Select(Find("Loop 0"));
    cmds.Run(ZQ_ID_TREE_PASTE);
    EXPECT_EQ(traps.Count(), 0) << traps.First();
    ASSERT_FALSE(prompt.GetShown().empty());
    EXPECT_EQ(prompt.GetShown()[0].stringId, 1000 + ZQERR_CLASS_DATA) << Shown();
    EXPECT_NE(prompt.GetShown()[0].text.find(device + " is a device of a hardwired loop"), std::string::npos)
        << Shown();
    EXPECT_EQ(before.Diff(Snapshot(4)), Lines{});
    EXPECT_EQ(others.Diff(Outside(4)), Lines{});
  }
}

// ---------------------------------------------------------------- adder types

// Another program gave the adder of a hardwired loop's circuits a type the
// reference tables lack, before or after the circuits were copied: they
// stand on no adder the program knows, so there is nothing to copy them by.
// The paste, from the tree or the list, with Paste or Paste Special, is
// refused with "Cannot copy data. Source has been deleted or moved." before
// anything is asked (it wrote nothing and said nothing); no row of any job
// changes.
constexpr const char* kHardwired = "Loop 0  (Hardwired)";
const SStep kHardwiredPastes[] = {
    {"Paste in the tree",
     [](StalePaste& t) {
       t.tree.Select(t.Find(kHardwired));
       t.cmds.Run(ZQ_ID_TREE_PASTE);
     }},
    {"Paste in the list",
     [](StalePaste& t) {
       t.SelectItem(kHardwired);
       t.PasteInList();
     }},
    {"Paste Special in the tree",
     [](StalePaste& t) {
       t.tree.Select(t.Find(kHardwired));
       t.cmds.Run(ZQ_ID_TREE_PASTE_SPECIAL);
     }},
};

struct SAdderTypeCase {
  bool beforeTheCopy;
  const SStep* paste;
};
void PrintTo(const SAdderTypeCase& c, std::ostream* os) {
  *os << (c.beforeTheCopy ? "before" : "after") << " the copy, " << c.paste->name;
}

class UnknownAdderTypePasteTest : public ::testing::TestWithParam<SAdderTypeCase>, public StalePaste {};

TEST_P(UnknownAdderTypePasteTest, IsRefusedAndWritesNothing) {
  const SAdderTypeCase& c = GetParam();
  Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 4");
  const std::string unknownType =
      "UPDATE CktAdders SET AdderType = 9999 WHERE JobID = 4 AND VersionNo = 1 AND LoopNo = 0 AND AdderNo = 0";
  if (c.beforeTheCopy) ByAnotherProgram(unknownType);
  Select(4, kHardwired);
  ASSERT_GT(List().List().GetRowCount(), 0) << "the sample job changed";
  List().List().GetRow(0).selected = true;
  List().SelectChanged();
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  if (!c.beforeTheCopy) ByAnotherProgram(unknownType);
  ExpectRefused(4, [&] { c.paste->run(*this); });
}

std::vector<SAdderTypeCase> AdderTypeCases() {
  std::vector<SAdderTypeCase> cases;
  for (bool before : {true, false})
    for (const SStep& paste : kHardwiredPastes) cases.push_back({before, &paste});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, UnknownAdderTypePasteTest, ::testing::ValuesIn(AdderTypeCases()));

// Job 1's hardwired loop 0 (signal circuits at addresses 1 to 4 on adder 0)
// on a loop controller, CPU 3, whose adder another program gave such a type,
// before or after the loop controller was copied in the tree. The paste of
// the loop controller under the job details copies its loops with their
// circuits: it is refused naming the first circuit without an adder, where
// it made the copy without them and said nothing; no row of any job changes
// and the tree gains no node.
class UnknownAdderTypeLoopControllerPasteTest : public ::testing::TestWithParam<bool>, public StalePaste {};

TEST_P(UnknownAdderTypeLoopControllerPasteTest, IsRefusedNamingACircuitAndWritesNothing) {
  const bool beforeTheCopy = GetParam();
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 3, 4, 'LC')");
  Exec("UPDATE LoopConfig SET CPUNo = 3 WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 0");
  ASSERT_EQ(Count("SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 0 AND "
                  "DevAddr = 1"),
            1)
      << "the sample job changed";
  const std::string unknownType =
      "UPDATE CktAdders SET AdderType = 9999 WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 0 AND AdderNo = 0";
  if (beforeTheCopy) ByAnotherProgram(unknownType);
  CopyLoopController();
  if (!beforeTheCopy) ByAnotherProgram(unknownType);

  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  const auto nodes = [this] {
    int count = 0;
    const std::function<void(IZQTreeSink::Item)> walk = [&](IZQTreeSink::Item parent) {
      for (IZQTreeSink::Item item = tree.GetModel()->GetFirstChild(parent); item;
           item = tree.GetModel()->GetNextSibling(item)) {
        ++count;
        walk(item);
      }
    };
    walk(nullptr);
    return count;
  };
  const int nodesBefore = nodes();
  prompt.Clear();
  tree.Select(tree.GetModel()->GetFirstChild(nullptr));
  ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  cmds.Run(ZQ_ID_TREE_PASTE);
  ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_EQ(prompt.GetShown()[0].stringId, 1000 + ZQERR_CLASS_DATA) << Shown();
  EXPECT_NE(prompt.GetShown()[0].text.find(
                "The circuit at address 1 of loop 0 stands on no adder of a known type: nothing is copied."),
            std::string::npos)
      << Shown();
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
  EXPECT_EQ(nodes(), nodesBefore);
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, UnknownAdderTypeLoopControllerPasteTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "BeforeTheCopy" : "AfterTheCopy");
                         });

// Job 1's addressable loop 2 on a loop controller, CPU 3, where another
// program gave "Pull Station 2" (input at address 5) a device type the
// reference tables lack, before or after the loop controller was copied in
// the tree. The paste of the loop controller under the job details copies
// its loops with their devices, and that device has no address range to be
// placed by: the paste is refused naming the device and its type, where it
// trapped; no row of any job changes and the tree gains no node.
class UnknownDeviceTypeLoopControllerPasteTest : public ::testing::TestWithParam<bool>, public StalePaste {};

TEST_P(UnknownDeviceTypeLoopControllerPasteTest, IsRefusedNamingTheDeviceAndWritesNothing) {
  const bool beforeTheCopy = GetParam();
  Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 3, 4, 'LC')");
  Exec("UPDATE LoopConfig SET CPUNo = 3 WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 2");
  ASSERT_EQ(Count("SELECT COUNT(*) FROM InputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 2 AND "
                  "DevAddr = 5 AND Tag = 'Pull Station 2'"),
            1)
      << "the sample job changed";
  const std::string unknownType =
      "UPDATE InputCircuits SET DevType = 255 WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 2 AND DevAddr = 5";
  if (beforeTheCopy) ByAnotherProgram(unknownType);
  CopyLoopController();
  if (!beforeTheCopy) ByAnotherProgram(unknownType);

  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  const auto nodes = [this] {
    int count = 0;
    const std::function<void(IZQTreeSink::Item)> walk = [&](IZQTreeSink::Item parent) {
      for (IZQTreeSink::Item item = tree.GetModel()->GetFirstChild(parent); item;
           item = tree.GetModel()->GetNextSibling(item)) {
        ++count;
        walk(item);
      }
    };
    walk(nullptr);
    return count;
  };
  const int nodesBefore = nodes();
  CZQExpectAsserts traps;
  prompt.Clear();
  tree.Select(tree.GetModel()->GetFirstChild(nullptr));
  ASSERT_TRUE(cmds.IsEnabled(ZQ_ID_TREE_PASTE));
  cmds.Run(ZQ_ID_TREE_PASTE);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_EQ(prompt.GetShown()[0].stringId, 1000 + ZQERR_CLASS_DATA) << Shown();
  EXPECT_NE(prompt.GetShown()[0].text.find("The input at address 5 of loop 2 (\"Pull Station 2\") is of device type "
                                           "255, which the reference tables do not hold: nothing is pasted."),
            std::string::npos)
      << Shown();
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
  EXPECT_EQ(nodes(), nodesBefore);
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, UnknownDeviceTypeLoopControllerPasteTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "BeforeTheCopy" : "AfterTheCopy");
                         });

// The same circuit deleted from the list of a hardwired loop that takes
// deletes (loop kind 0): there is no adder to delete by, and the delete is
// refused naming the circuit, where it deleted nothing and said nothing; no
// row of any job changes.
TEST_F(StalePasteTest, ACircuitOnAnAdderOfAnUnknownTypeIsNotDeletedAndTheUserIsTold) {
  Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 4");
  Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 4 AND VersionNo = 1 AND LoopNo = 0");
  ByAnotherProgram("UPDATE CktAdders SET AdderType = 9999 WHERE JobID = 4 AND VersionNo = 1 AND LoopNo = 0 AND AdderNo = 0");
  Select(4, kHardwired);
  ASSERT_GT(List().List().GetRowCount(), 0) << "the sample job changed";
  const int rows = List().List().GetRowCount();
  List().List().GetRow(0).selected = true;
  List().SelectChanged();
  const CZQVersionSnapshot before = Snapshot(4), others = Outside(4);
  prompt.Clear();
  prompt.Answer(ZQ_IDYES);
  List().OnCommand(ZQCmd::DeleteItem);
  const auto& shown = prompt.GetShown();
  const auto refusal = std::find_if(shown.begin(), shown.end(),
                                    [](const auto& m) { return m.stringId == 1000 + ZQERR_CLASS_DATA; });
  ASSERT_NE(refusal, shown.end()) << Shown();
  EXPECT_NE(refusal->text.find("The circuit at address 1 of loop 0 stands on no adder of a known type"),
            std::string::npos)
      << refusal->text;
  EXPECT_EQ(before.Diff(Snapshot(4)), Lines{});
  EXPECT_EQ(others.Diff(Outside(4)), Lines{});
  EXPECT_EQ(List().List().GetRowCount(), rows);
}

}  // namespace
