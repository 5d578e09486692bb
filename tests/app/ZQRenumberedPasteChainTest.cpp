// Pastes of what was copied before a change that renumbered, moved or added
// other items: a delete in the loop list numbers the later circuits down, a
// drop moves a device onto another loop, another program adds a device. The
// copied items still stand where the user saw them (loop and address), so
// the paste takes them, and no others: from the tree, the lists and the
// correlations pane of the job document, on a copy of the sample job
// database. When a delete took a copied item, or moved it down in place of
// a deleted adder, the paste is refused with "Cannot copy data. Source has
// been deleted or moved." and writes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "app/model/ZQCompactCommand.h"
#include "core/ZQStrings.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/ZQCmdIds.h"
#include "resources/ZQErrorCodes.h"
#include "tests/app/ZQPasteChainFixture.h"
#include "tests/support/ZQGroupsJob.h"
#include "views/ZQAddOptZn.h"
#include "views/ZQAdderRows.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwOptZn.h"

namespace {

using Lines = std::vector<std::string>;
constexpr int kSourceGone = 1000 + ZQERR_SOURCE_DELETED;

struct SPlace {
  const char* list;  // the tree item whose list shows the item
  const char* item;  // a text of the item's row
};

class RenumberedPaste : public PasteDeleteChain {
public:
  RenumberedPaste() { Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2"); }

  void PasteInList() {
    if (!List().OnCommand(ZQCmd::Paste)) List().GetNode()->OnEditPaste();
  }
  void ByAnotherProgram(const std::string& sql) { CZQDbTestCopy::ExecOn(copy.JobDbPath(), sql); }
  // Deletes the rows of the shown list with the texts, answering Yes.
  void DeleteRows(const Lines& texts, int column) {
    SelectRows(texts, column);
    prompt.Answer(ZQ_IDYES);
    ASSERT_TRUE(List().OnCommand(ZQCmd::DeleteItem));
    prompt.Clear();
  }
  // Selects the rows of the shown list that show one of the texts in any column.
  void SelectRowsShowing(const Lines& texts) {
    CZQListModel& rows = List().List();
    size_t selected = 0;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
      bool shows = false;
      for (int c = 0; c < rows.GetColumnCount(); ++c)
        for (const std::string& text : texts) shows = shows || rows.GetText(r, c) == text;
      rows.GetRow(r).selected = shows;
      selected += shows ? 1 : 0;
    }
    ASSERT_EQ(selected, texts.size()) << "the sample job changed";
    List().SelectChanged();
  }
  // Shows the place's list with its item's row selected.
  void ShowPlace(const SPlace& place) {
    SelectItem(place.list);
    SelectRowsShowing({place.item});
  }
  // Selects the rows of the page with the caption that show one of the
  // texts in any column, and copies them.
  void CopyPageRows(unsigned caption, const Lines& texts) {
    const int page = PageOf(caption);
    ASSERT_GE(page, 0) << caption;
    pane->ActivatePageAt(page);
    CZQListModel& rows = pane->GetPage(page)->List().Model();
    size_t selected = 0;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
      bool shows = false;
      for (int c = 0; c < pane->GetPage(page)->GetColumnCount(); ++c)
        for (const std::string& text : texts) shows = shows || rows.GetText(r, c) == text;
      rows.GetRow(r).selected = shows;
      selected += shows ? 1 : 0;
    }
    ASSERT_EQ(selected, texts.size()) << "the sample job changed";
    ASSERT_TRUE(pane->CopyItems());
  }
};

// ---------------------------------------------------------------- devices

struct SStep {
  const char* name;
  std::function<void(RenumberedPaste&)> run;
};

// What happens on job 1 between the copy of "Fan Shutdown A" (2307 at loop 1,
// address 21, CktNo 5, with its second relay "Fan Shutdown B" at 262) and the
// paste on loop 2.
const SStep kBetween[] = {
    {"Elevator Recall (CktNo 4) deleted in the list",
     [](RenumberedPaste& t) {
       t.DeleteRows({"Elevator Recall"}, ZQLoopCol::Tag1);
       ASSERT_EQ(t.Count("SELECT CktNo FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag = "
                         "'Fan Shutdown A'"),
                 4);
     }},
    {"Lobby Smoke and Elevator Recall deleted in the list together",
     [](RenumberedPaste& t) {
       t.DeleteRows({"Lobby Smoke", "Elevator Recall"}, ZQLoopCol::Tag1);
     }},
    {"Damper 1 moved by a drop onto loop 2",
     [](RenumberedPaste& t) {
       CZQMemDataObject dragged;
       t.SelectRows({"Damper 1"}, ZQLoopCol::Tag1);
       ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(dragged, ZQ_CF_LOOP_CIRCUITS,
                                                     t.List().List().GetSelectedItemData(), t.List().GetNode()));
       t.cmds.Drop(t.Find("Loop 2"), dragged, ZQ_PASTE_MOVE);
       ASSERT_EQ(t.Count("SELECT LoopNo FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Damper 1'"),
                 2);
     }},
    {"a relay added at address 30 by another program",
     [](RenumberedPaste& t) {
       t.ByAnotherProgram("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                          "Silenceable, Tag, PrimDevAddr) VALUES (1, 1, 99, 1, 30, 2308, 15, 0, 'Added Relay', -1)");
     }},
};

const SStep kPastes[] = {
    {"Paste in the tree",
     [](RenumberedPaste& t) {
       t.tree.Select(t.Find("Loop 2"));
       t.cmds.Run(ZQ_ID_TREE_PASTE);
     }},
    {"Paste in the list",
     [](RenumberedPaste& t) {
       t.SelectItem("Loop 2");
       t.PasteInList();
     }},
};

struct SDeviceCase {
  const SStep* between;
  const SStep* paste;
};
void PrintTo(const SDeviceCase& c, std::ostream* os) { *os << c.between->name << ", " << c.paste->name; }

std::vector<SDeviceCase> DeviceCases() {
  std::vector<SDeviceCase> cases;
  for (const SStep& between : kBetween)
    for (const SStep& paste : kPastes) cases.push_back({&between, &paste});
  return cases;
}

class RenumberedDevicePasteTest : public ::testing::TestWithParam<SDeviceCase>, public RenumberedPaste {};

// The copy names the device the user copied: the paste adds "Fan Shutdown A"
// with its second relay to loop 2 and nothing else; no row there was changes.
TEST_P(RenumberedDevicePasteTest, PastesTheDeviceTheUserCopied) {
  Select(1, "Loop 1");
  SelectRows({"Fan Shutdown A"}, ZQLoopCol::Tag1);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  GetParam().between->run(*this);
  SelectItem("Loop 1");
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  const std::string loop2 = "SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 2";
  const long long onLoop2 = Count(loop2);
  prompt.Clear();
  GetParam().paste->run(*this);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Count(loop2), onLoop2 + 2);
  EXPECT_EQ(Count(loop2 + " AND ((Tag = 'Fan Shutdown A' AND DevType = 2307) OR (Tag = 'Fan Shutdown B' AND "
                          "DevType = 2322))"),
            2);
  // Every row before the paste is still there: the paste only added.
  for (const std::string& line : before.Diff(Snapshot(1))) EXPECT_EQ(line.find(" - "), std::string::npos) << line;
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(AfterARenumberingAMoveOrAnInsert, RenumberedDevicePasteTest,
                         ::testing::ValuesIn(DeviceCases()));

// Job 1: "Fan Shutdown A" copied, then it goes from its address (deleted
// after an earlier delete renumbered it, or moved by a drop onto loop 2), and
// another program adds a relay at its address 21 before the paste: the
// address names another device now, and the paste is refused.
const SStep kTaken[] = {
    {"deleted after Elevator Recall",
     [](RenumberedPaste& t) {
       t.DeleteRows({"Elevator Recall"}, ZQLoopCol::Tag1);
       t.DeleteRows({"Fan Shutdown A"}, ZQLoopCol::Tag1);
     }},
    {"moved by a drop onto loop 2",
     [](RenumberedPaste& t) {
       CZQMemDataObject dragged;
       t.SelectRows({"Fan Shutdown A"}, ZQLoopCol::Tag1);
       ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(dragged, ZQ_CF_LOOP_CIRCUITS,
                                                     t.List().List().GetSelectedItemData(), t.List().GetNode()));
       t.cmds.Drop(t.Find("Loop 2"), dragged, ZQ_PASTE_MOVE);
       ASSERT_EQ(t.Count("SELECT LoopNo FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag = "
                         "'Fan Shutdown A'"),
                 2);
     }},
};

// Another program deletes it, or gives it another device type: this program
// is not told, and the copy's place names another device once the relay is
// added there.
const SStep kTakenByAnotherProgram[] = {
    {"deleted by another program",
     [](RenumberedPaste& t) {
       t.ByAnotherProgram("DELETE FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Fan Shutdown A'");
     }},
    {"moved to address 40 by another program",
     [](RenumberedPaste& t) {
       t.ByAnotherProgram("UPDATE OutputCircuits SET DevAddr = 40 WHERE JobID = 1 AND VersionNo = 1 AND Tag = "
                          "'Fan Shutdown A'");
     }},
};

class TakenDevicePasteTest : public ::testing::TestWithParam<SStep>, public RenumberedPaste {};
void PrintTo(const SStep& c, std::ostream* os) { *os << c.name; }

TEST_P(TakenDevicePasteTest, IsRefusedWhenItsAddressNamesAnotherDevice) {
  Select(1, "Loop 1");
  SelectRows({"Fan Shutdown A"}, ZQLoopCol::Tag1);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  GetParam().run(*this);
  ByAnotherProgram("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                   "Silenceable, Tag, PrimDevAddr) VALUES (1, 1, 99, 1, 21, 2308, 15, 0, 'New Relay', -1)");
  const CZQVersionSnapshot before = Snapshot(1);
  prompt.Clear();
  tree.Select(Find("Loop 2"));
  cmds.Run(ZQ_ID_TREE_PASTE);
  ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_EQ(prompt.GetShown()[0].stringId, kSourceGone);
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(DeletedOrMoved, TakenDevicePasteTest, ::testing::ValuesIn(kTaken));
INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, TakenDevicePasteTest, ::testing::ValuesIn(kTakenByAnotherProgram));

// Job 2's loop 0 made a loop of circuit adders with three relay adders after
// its base circuits ("Relay A1"-"A4", "B1"-"B4", "C1"-"C4"). "Relay B1" is
// copied; the Delete of "Relay A1" takes adder 1, and adders 2 and 3 move
// down into its addresses: "Relay C1" now stands where "Relay B1" stood. The
// paste is refused, and writes nothing.
TEST_F(RenumberedDevicePasteTest, ACopiedCircuitMovedDownByAnAdderDeleteIsRefused) {
  Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
  const char* adders[] = {"A", "B", "C"};
  for (int a = 0; a < 3; ++a) {
    Exec(ZQFormat("INSERT INTO CktAdders (JobID, VersionNo, LoopNo, AdderNo, AdderType) VALUES (2, 1, 0, %d, 3)",
                  a + 1));
    for (int i = 0; i < 4; ++i)
      Exec(ZQFormat("INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, "
                    "Silenceable, Tag, PrimDevAddr) VALUES (2, 1, %d, 0, %d, 515, 15, 0, 'Relay %s%d', -1)",
                    7 + a * 4 + i, 5 + a * 4 + i, adders[a], i + 1));
  }
  Select(2, "Loop 0  (Hardwired)");
  SelectRows({"Relay B1"}, ZQLoopCol::Tag1);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  DeleteRows({"Relay A1"}, ZQLoopCol::Tag1);
  ASSERT_EQ(Count("SELECT DevAddr FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Relay C1'"), 9);
  const CZQVersionSnapshot before = Snapshot(2);
  prompt.Clear();
  tree.Select(Find("Loop 0  (Hardwired)"));
  cmds.Run(ZQ_ID_TREE_PASTE);
  ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_EQ(prompt.GetShown()[0].stringId, kSourceGone);
  EXPECT_EQ(before.Diff(Snapshot(2)), Lines{});
}

// ---------------------------------------------------------------- correlation rows

// Rows of a page copied on job 2, then a delete in a list numbers the later
// items of the copied row's table down (outputs: "Door Release", CktNo 4,
// before "Air Handler A" 5 and "Air Handler B" 6; inputs: "Reception Smoke",
// CktNo 0, before all others; output zones: "Zone B" before "Zone C"), then
// the rows are pasted on the same page of another item: the link goes to the
// copied item, and nothing else changes.
struct SRowCase {
  const char* name;
  const char* setup;   // SQL that makes the sample fit, or nullptr
  SPlace source;       // the item whose page rows are copied
  unsigned caption;    // the page
  Lines rows;          // the copied rows (a text they show)
  SPlace deleted;      // the item deleted between copy and paste
  SPlace target;       // the item the rows are pasted on
  const char* table;   // the table of the copied items, for their CktNo
  const char* linked;  // SQL of the items (as Ckt) linked to the target (%d: its number)
  const char* targetTable;  // the table of the target's number, or nullptr: targetNumber
  int targetNumber;
};

constexpr SPlace kDoorRelease{"Loop 1", "Door Release"};
constexpr SPlace kReceptionSmoke{"Loop 1", "Reception Smoke"};
constexpr const char* kZones =
    "INSERT INTO OutputZones (JobID, VersionNo, CktNo, DevAddr, ProcessType, Silenceable, Tag, AuxReset) VALUES "
    "(2, 1, 1, 2, 13, 1, 'Zone B', 0), (2, 1, 2, 3, 13, 1, 'Zone C', 0); "
    "INSERT INTO IptOptZnCorrs (JobID, VersionNo, IptCkt, OptZnCkt) VALUES (2, 1, 0, 2)";

const SRowCase kRowCases[] = {
    {"a relay of an input", nullptr, {"Loop 1", "Lab Photo/Heat/CO"}, 645, {"Air Handler A"}, kDoorRelease,
     kReceptionSmoke, "OutputCircuits",
     "SELECT OptCkt AS Ckt FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = %d", "InputCircuits", 0},
    {"an input of an output", nullptr, kDoorRelease, 640, {"Pull Station Exit"}, kReceptionSmoke,
     {"Loop 1", "Air Handler A"}, "InputCircuits",
     "SELECT IptCkt AS Ckt FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt = %d", "OutputCircuits", 0},
    {"a relay of a status", "INSERT INTO StatusCorrs (JobID, VersionNo, Status, OptCkt) VALUES (2, 1, 2, 5)",
     {"Common System Status", "2"}, 645, {"Air Handler A"}, kDoorRelease, {"Common System Status", "3"},
     "OutputCircuits", "SELECT OptCkt AS Ckt FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1 AND Status = %d",
     nullptr, 3},
    // A bypass group's rows are pasted where circuits take them: on a circuit.
    {"an output of a bypass group", nullptr, {"Bypass Groups", "Lab Bypass"}, 645, {"Air Handler A"}, kDoorRelease,
     kReceptionSmoke, "OutputCircuits",
     "SELECT OptCkt AS Ckt FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = %d", "InputCircuits", 0},
    {"an output zone of an input", kZones, kReceptionSmoke, 664, {"Zone C"}, {"Output Zone", "Zone B"},
     {"Loop 1", "Waiting Room Smoke"}, "OutputZones",
     "SELECT OptZnCkt AS Ckt FROM IptOptZnCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = %d", "InputCircuits",
     0},
};

void PrintTo(const SRowCase& c, std::ostream* os) { *os << c.name; }

class RenumberedRowPasteTest : public ::testing::TestWithParam<SRowCase>, public RenumberedPaste {
public:
  long long Number(const char* table, const std::string& tag) {
    return Count(ZQFormat("SELECT CktNo FROM %s WHERE JobID = 2 AND VersionNo = 1 AND Tag = '%s'", table,
                          tag.c_str()));
  }
};

TEST_P(RenumberedRowPasteTest, LinksTheItemTheUserCopied) {
  const SRowCase& c = GetParam();
  if (c.setup) Exec(c.setup);
  Open(2, 1);
  ShowPlace(c.source);
  CopyPageRows(c.caption, c.rows);
  const std::string copied = c.rows.front();
  const long long before = Number(c.table, copied);

  ShowPlace(c.deleted);
  prompt.Answer(ZQ_IDYES);
  ASSERT_TRUE(List().OnCommand(ZQCmd::DeleteItem));
  const long long now = Number(c.table, copied);
  ASSERT_EQ(now, before - 1) << "the delete renumbers the copied item";

  ShowPlace(c.target);
  const int target = c.targetTable ? static_cast<int>(Number(c.targetTable, c.target.item)) : c.targetNumber;
  const std::string linked = ZQFormat(c.linked, target);
  const std::string all = "SELECT COUNT(*) FROM (" + linked + ")";
  const long long links = Count(all);
  const CZQVersionSnapshot snapshot = Snapshot(2), others = Outside(2);
  ASSERT_GE(PageOf(c.caption), 0);
  pane->ActivatePageAt(PageOf(c.caption));
  prompt.Clear();
  PasteInList();
  EXPECT_EQ(Shown(), "");
  // One link more, to the copied item and no other.
  EXPECT_EQ(Count(all), links + 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM (" + linked + ") WHERE Ckt = " + std::to_string(now)), 1);
  const Lines diff = snapshot.Diff(Snapshot(2));
  ASSERT_EQ(diff.size(), 1u) << ::testing::PrintToString(diff);
  EXPECT_EQ(diff[0].find(" - "), std::string::npos) << diff[0];
  EXPECT_EQ(others.Diff(Outside(2)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(AfterARenumberingDelete, RenumberedRowPasteTest, ::testing::ValuesIn(kRowCases));

// Rows of copied circuits that a delete took are refused, also when the
// other copied rows still stand: nothing of the paste is written.
TEST_F(RenumberedRowPasteTest, RowsOfADeletedCircuitAreRefused) {
  Select(2, "Loop 1");
  SelectRows({"Door Release"}, ZQLoopCol::Tag1);
  CopyPageRows(640, {"Reception Smoke", "Pull Station Exit"});
  DeleteRows({"Reception Smoke"}, ZQLoopCol::Tag1);
  SelectRows({"Air Handler A"}, ZQLoopCol::Tag1);
  pane->ActivatePageAt(PageOf(640));
  const CZQVersionSnapshot before = Snapshot(2);
  prompt.Clear();
  PasteInList();
  ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_EQ(prompt.GetShown()[0].stringId, kSourceGone);
  EXPECT_EQ(before.Diff(Snapshot(2)), Lines{});
}

// A zone row copied in the pane names its zone by a number a new zone takes
// again: an output zone by its address (Add Output Zone takes the lowest
// free one), a hazard zone by its ZoneNo (Add takes the highest one + 1).
// The copied zone is deleted in its list and Add puts a new zone at its
// number: the copied row names a zone the user never copied, and the paste
// is refused with a message and writes nothing. The circuit page of hazard
// zones takes no row at all: it sends the user to the hazard zones' list.
struct SReplacedZone {
  const char* name;
  std::function<void(RenumberedPaste&)> setup;
  int job;
  SPlace source;        // the circuit whose page row is copied
  unsigned caption;     // the page
  SPlace zone;          // the copied zone, in its list
  std::function<void(RenumberedPaste&)> add;  // adds a zone in the shown list
  const char* newZone;  // SQL: 1 when a zone other than the copied one has its number
  SPlace target;        // the circuit the row is pasted on
  int message;          // the string of the refusal
};
void PrintTo(const SReplacedZone& c, std::ostream* os) { *os << c.name; }

const SReplacedZone kReplacedZones[] = {
    {"output zone", [](RenumberedPaste& t) { t.Exec(kZones); }, 2, kReceptionSmoke, 664, {"Output Zone", "Zone C"},
     [](RenumberedPaste& t) {
       auto* zones = dynamic_cast<CZQVwOptZn*>(&t.List());
       ASSERT_NE(zones, nullptr);
       zones->SetAddDialog([](CZQVwOptZn& view) {
         CZQAddOptZnPresenter dialog(view.GetNode());
         dialog.SelectType(0);
         EXPECT_TRUE(dialog.OnAdd(1));
       });
       ASSERT_TRUE(t.List().OnCommand(ZQCmd::AddItem));
     },
     "SELECT COUNT(*) FROM OutputZones WHERE JobID = 2 AND VersionNo = 1 AND DevAddr = 3 AND Tag <> 'Zone C'",
     {"Loop 1", "Waiting Room Smoke"}, kSourceGone},
    // Zone 0 "Lab Suppression" is the only one; its page shows on inputs of
    // process type 1: "Pull Station Exit" in it, "Waiting Room Smoke" made one.
    {"hazard zone",
     [](RenumberedPaste& t) {
       ZQAddGroupsJob(t.copy.JobDbPath(), 2);
       t.Exec("INSERT INTO HazardIptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES (12, 1, 0, 2, 1); "
              "UPDATE InputCircuits SET ProcessType = 1 WHERE JobID = 12 AND VersionNo = 1 AND CktNo = 1");
     },
     ZQGroupsJobOf(2), {"Loop 1", "Pull Station Exit"}, 658, {"Hazard Zones", "Lab Suppression"},
     [](RenumberedPaste& t) { ASSERT_TRUE(t.List().OnCommand(ZQCmd::AddItem)); },
     "SELECT COUNT(*) FROM HazardZones WHERE JobID = 12 AND VersionNo = 1 AND ZoneNo = 0 AND Tag <> 'Lab "
     "Suppression'",
     {"Loop 1", "Waiting Room Smoke"}, 2103},
};

class ReplacedZoneRowPasteTest : public ::testing::TestWithParam<SReplacedZone>, public RenumberedPaste {};

TEST_P(ReplacedZoneRowPasteTest, IsRefusedOnceANewZoneTookItsNumber) {
  const SReplacedZone& c = GetParam();
  c.setup(*this);
  if (HasFatalFailure()) return;
  const auto job = static_cast<int16_t>(c.job);
  Open(job, 1);
  ShowPlace(c.source);
  CopyPageRows(c.caption, {c.zone.item});

  ShowPlace(c.zone);
  prompt.Answer(ZQ_IDYES);
  ASSERT_TRUE(List().OnCommand(ZQCmd::DeleteItem));
  prompt.Clear();
  c.add(*this);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Count(c.newZone), 1) << "the new zone has the copied zone's number";

  ShowPlace(c.target);
  const CZQVersionSnapshot before = Snapshot(job), others = Outside(job);
  ASSERT_GE(PageOf(c.caption), 0);
  pane->ActivatePageAt(PageOf(c.caption));
  prompt.Clear();
  PasteInList();
  ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_EQ(prompt.GetShown()[0].stringId, c.message);
  EXPECT_EQ(before.Diff(Snapshot(job)), Lines{});
  EXPECT_EQ(others.Diff(Outside(job)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(DeletedAndAddedInTheList, ReplacedZoneRowPasteTest, ::testing::ValuesIn(kReplacedZones));

// Output-zone rows copied keep a mark of each zone behind the keys; a copy
// in the layout without marks (as a program before them wrote it) is still
// read, and its zones are taken at their addresses.
TEST_F(RenumberedRowPasteTest, OutputZoneRowsCopiedWithoutMarksAreTakenByAddress) {
  Exec(kZones);
  Open(2, 1);
  ShowPlace(kReceptionSmoke);
  CopyPageRows(664, {"Zone C"});
  std::vector<uint8_t> block;
  ASSERT_TRUE(clipboard.GetData(ZQ_CF_CORRELATIONS, block));
  EXPECT_EQ(ZQDecodeClipMarks(block.data(), block.size()).size(), 1u);
  CZQOleClipBoardHdr header;
  std::vector<uint32_t> keys;
  ASSERT_TRUE(ZQDecodeClipData(block.data(), block.size(), header, keys));
  ASSERT_TRUE(clipboard.SetData(ZQ_CF_CORRELATIONS, ZQEncodeClipData(header, keys)));

  ShowPlace({"Loop 1", "Waiting Room Smoke"});
  const CZQVersionSnapshot before = Snapshot(2);
  pane->ActivatePageAt(PageOf(664));
  prompt.Clear();
  PasteInList();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Count("SELECT COUNT(*) FROM IptOptZnCorrs AS c JOIN OutputZones AS z ON z.JobID = c.JobID AND "
                  "z.VersionNo = c.VersionNo AND z.CktNo = c.OptZnCkt JOIN InputCircuits AS i ON i.JobID = c.JobID "
                  "AND i.VersionNo = c.VersionNo AND i.CktNo = c.IptCkt WHERE c.JobID = 2 AND c.VersionNo = 1 AND "
                  "z.Tag = 'Zone C' AND i.Tag = 'Waiting Room Smoke'"),
            1);
  EXPECT_EQ(before.Diff(Snapshot(2)).size(), 1u);
}

// A zone's "Outputs" rows are output circuits and a circuit's "Output Zones"
// rows are zones; the two pages share kind and type. The zone's rows pasted
// onto a circuit are refused with message 422 ("not compatible with this
// target item"), not as a source deleted or moved, and write nothing; a
// circuit's zone rows still paste onto another circuit.
TEST_F(RenumberedRowPasteTest, ZoneOutputsAreNotPastedOntoACircuitsZones) {
  Exec(kZones);
  Exec("INSERT INTO OptZnCorrs (JobID, VersionNo, OptCkt, OptZnCkt) VALUES (2, 1, 5, 2)");
  Open(2, 1);
  struct Case {
    const char* name;
    SPlace source;
    unsigned caption;
    const char* row;
    SPlace target;
    int message;        // 0: pasted
    const char* added;  // the row a paste adds
  } cases[] = {
      {"Outputs of zone C onto a relay", {"Output Zone", "Zone C"}, 806, "Air Handler A", kDoorRelease, 422, ""},
      {"Outputs of zone C onto an input", {"Output Zone", "Zone C"}, 806, "Air Handler A", kReceptionSmoke, 422, ""},
      {"Output Zones of an input onto an input", kReceptionSmoke, 664, "Zone C", {"Loop 1", "Waiting Room Smoke"}, 0,
       "[IptOptZnCorrs] + IptCkt=1, OptZnCkt=2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowPlace(c.source);
    CopyPageRows(c.caption, {c.row});
    ShowPlace(c.target);
    const CZQVersionSnapshot before = Snapshot(2), others = Outside(2);
    prompt.Clear();
    PasteInList();
    if (c.message) {
      ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
      EXPECT_EQ(prompt.GetShown()[0].stringId, c.message);
      EXPECT_EQ(before.Diff(Snapshot(2)), Lines{});
    } else {
      EXPECT_EQ(Shown(), "");
      EXPECT_EQ(before.Diff(Snapshot(2)), Lines{c.added});
    }
    EXPECT_EQ(others.Diff(Outside(2)), Lines{});
  }
}

// ---------------------------------------------------------------- display items

// Sample job 1's DLM-6400 (CPU 1) given two more "96 LED Frame" adders
// (frames 2 and 3), with a zone LED pair of the same LED type at their LED 0:
// "Zone X" on frame 2, "Zone Y" on frame 3. "Zone X" is copied in the list
// of frame 2; the first "96 LED Frame" (frame 1) goes, deleted or dragged
// onto the DL-5000, and the later adders move down a frame: "Zone Y" now
// stands where "Zone X" stood. The paste is refused and writes nothing.
// Moves the DLM-6400's frames from `from` on by `by` in every table that
// names a frame, as another program's adder delete or insert does.
std::vector<std::string> ShiftFrames(int from, int by) {
  std::vector<std::string> sql;
  for (const char* table : {"DisplayFrames", "LedLookup", "SwInputs", "SwManCtrl", "SwComCtrl"}) {
    const std::string cpu = ZQFormat("JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo >= %d", from);
    sql.push_back(ZQFormat("UPDATE %s SET FrameNo = FrameNo + 100 WHERE %s", table, cpu.c_str()));
    sql.push_back(ZQFormat("UPDATE %s SET FrameNo = FrameNo - 100 + %d WHERE JobID = 1 AND VersionNo = 1 AND "
                           "CPUNo = 1 AND FrameNo >= 100",
                           table, by));
  }
  return sql;
}

// What another program's Delete of the DLM-6400's adder at the frame
// writes: the frame's rows go, and the later frames move down.
std::vector<std::string> DropFrame(int frame) {
  std::vector<std::string> sql;
  for (const char* table : {"DisplayFrames", "LedLookup", "SwInputs", "SwManCtrl", "SwComCtrl"})
    sql.push_back(ZQFormat("DELETE FROM %s WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = %d", table,
                           frame));
  for (const std::string& line : ShiftFrames(frame + 1, -1)) sql.push_back(line);
  return sql;
}

struct SAdderGoes {
  const char* name;
  std::function<void(RenumberedPaste&, IZQTreeSink::Item)> run;
};
void PrintTo(const SAdderGoes& c, std::ostream* os) { *os << c.name; }

const SAdderGoes kAdderGoes[] = {
    {"deleted",
     [](RenumberedPaste& t, IZQTreeSink::Item adder) {
       t.tree.Select(adder);
       t.prompt.Answer(ZQ_IDYES);
       t.tree.OnDelete();
     }},
    {"dragged onto the DL-5000",
     [](RenumberedPaste& t, IZQTreeSink::Item adder) {
       CZQNodeBase* node = t.tree.GetModel()->GetNode(adder);
       CZQMemDataObject data;
       ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(data, ZQ_CF_TREE_NODE, {node->GetId()}, node));
       const IZQTreeSink::Item target = t.Find("DL-5000");
       ASSERT_EQ(t.cmds.GetDragOverEffect(target, data, false, false), ZQ_PASTE_MOVE);
       t.cmds.Drop(target, data, ZQ_PASTE_MOVE);
     }},
    {"deleted by another program",
     [](RenumberedPaste& t, IZQTreeSink::Item adder) {
       const auto* node = dynamic_cast<CZQNodeDispAdder*>(t.tree.GetModel()->GetNode(adder));
       ASSERT_NE(node, nullptr);
       for (const std::string& sql : DropFrame(node->GetFirstFrame())) t.ByAnotherProgram(sql);
     }},
};

class ZoneFrames : public RenumberedPaste {
public:
  // Adds the two adders with "Zone X" and "Zone Y", opens job 1 and keeps
  // the DLM-6400's three "96 LED Frame" adders of the tree in `frames`.
  void AddZoneFrames() {
    Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 1, 2, 13), "
         "(1, 1, 1, 3, 13)");
    const char* columns = "AllActive, Alert, SomeActive, PreAlarm, Unbypass, ManCtrl0, ManCtrl1, ManCtrl2, Trouble";
    for (const auto& [grp, from, tag] : {std::tuple{40, 27, "Zone X"}, std::tuple{41, 28, ""},
                                         std::tuple{42, 27, "Zone Y"}, std::tuple{43, 28, ""}})
      Exec(ZQFormat("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, %s, Tag, LedType) SELECT 1, 1, %d, %s, "
                    "'%s', LedType FROM LedDefinitions WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = %d",
                    columns, grp, columns, tag, from));
    Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (1, 1, 1, 2, 0, 40), "
         "(1, 1, 1, 2, 1, 41), (1, 1, 1, 3, 0, 42), (1, 1, 1, 3, 1, 43)");
    Open(1, 1);
    const IZQTreeSink::Item dlm = Find("DLM-6400");
    ASSERT_NE(dlm, nullptr);
    for (IZQTreeSink::Item at = tree.GetModel()->GetFirstChild(dlm); at; at = tree.GetModel()->GetNextSibling(at))
      if (tree.GetModel()->GetText(at) == "96 LED Frame") frames.push_back(at);
    ASSERT_EQ(frames.size(), 3u);
  }
  long long ZoneYFrame() { return FrameOf("Zone Y"); }
  long long FrameOf(const std::string& tag) {
    return Count("SELECT l.FrameNo FROM LedLookup AS l JOIN LedDefinitions AS d ON d.JobID = l.JobID AND "
                 "d.VersionNo = l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = 1 AND l.VersionNo = 1 AND "
                 "l.CPUNo = 1 AND d.Tag = '" + tag + "'");
  }
  std::vector<IZQTreeSink::Item> frames;
};

// A display adder dragged onto itself without keys is moved onto its own
// display: it goes after the display's last frame, and the later adders move
// down into its frames. The first "96 LED Frame" goes to the end ("Zone X"
// and "Zone Y" move down a frame); the last lands where it stood, and no row
// changes. Neither says anything.
class AdderDroppedOntoItselfTest : public ::testing::TestWithParam<size_t>, public ZoneFrames {};

TEST_P(AdderDroppedOntoItselfTest, GoesAfterTheLastFrameOfItsDisplay) {
  AddZoneFrames();
  const bool last = GetParam() == frames.size() - 1;
  CZQNodeBase* node = tree.GetModel()->GetNode(frames[GetParam()]);
  CZQMemDataObject data;
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(data, ZQ_CF_TREE_NODE, {node->GetId()}, node));
  const IZQTreeSink::Item onto = frames[GetParam()];
  ASSERT_EQ(cmds.GetDragOverEffect(onto, data, false, false), ZQ_PASTE_MOVE);
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  const long long frameRows = Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1");
  prompt.Clear();
  cmds.Drop(onto, data, ZQ_PASTE_MOVE);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(FrameOf("Zone X"), last ? 2 : 1);
  EXPECT_EQ(FrameOf("Zone Y"), last ? 3 : 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1"), frameRows);
  if (last) {
    EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  } else {
    EXPECT_NE(before.Diff(Snapshot(1)), Lines{});
  }
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(FirstOrLast, AdderDroppedOntoItselfTest, ::testing::Values(size_t{0}, size_t{2}));

class MovedDisplayItemPasteTest : public ::testing::TestWithParam<SAdderGoes>, public ZoneFrames {};

TEST_P(MovedDisplayItemPasteTest, IsRefusedWhenAnEarlierAdderWent) {
  AddZoneFrames();
  tree.Select(frames[1]);
  SelectRows({"Zone X"}, ZQAdderCol::Tag);
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  GetParam().run(*this, frames[0]);
  ASSERT_EQ(ZoneYFrame(), 2);

  const CZQVersionSnapshot before = Snapshot(1);
  prompt.Clear();
  SelectItem("96 LED Frame");
  PasteInList();
  ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_EQ(prompt.GetShown()[0].stringId, kSourceGone);
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(DeletedOrDraggedAway, MovedDisplayItemPasteTest, ::testing::ValuesIn(kAdderGoes));

// The same, with "Zone X" linked to "Corridor Smoke" and its row copied on
// that circuit's "Display" page of the correlations pane, to be pasted on
// "Kitchen Photo/Heat". When the first adder went, "Zone Y" stands where the
// copied row named "Zone X": the paste is refused and writes nothing. When
// the last adder (with "Zone Y") went, "Zone X" stands where it stood: the
// paste links it, and only it, to the kitchen circuit.
struct SPaneCase {
  const SAdderGoes* goes;
  size_t adder;  // of the three "96 LED Frame" adders
};
void PrintTo(const SPaneCase& c, std::ostream* os) {
  *os << (c.adder == 0 ? "first" : "last") << " adder " << c.goes->name;
}
std::vector<SPaneCase> PaneCases() {
  std::vector<SPaneCase> cases;
  for (const SAdderGoes& goes : kAdderGoes)
    for (size_t adder : {size_t{0}, size_t{2}}) cases.push_back({&goes, adder});
  return cases;
}

class PaneDisplayRowPasteTest : public ::testing::TestWithParam<SPaneCase>, public ZoneFrames {};

TEST_P(PaneDisplayRowPasteTest, LinksTheCopiedLedOrIsRefusedWhenItMoved) {
  Exec("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (1, 1, 40, 1, 0), (1, 1, 41, 1, 0)");
  AddZoneFrames();
  const bool moved = GetParam().adder == 0;
  SelectItem("Loop 1");
  SelectRows({"Corridor Smoke"}, ZQLoopCol::Tag1);
  CopyPageRows(650, {"Zone X"});
  GetParam().goes->run(*this, frames[GetParam().adder]);
  if (moved) {
    ASSERT_EQ(ZoneYFrame(), 2);
  }
  SelectItem("Loop 1");
  SelectRows({"Kitchen Photo/Heat"}, ZQLoopCol::Tag1);
  ASSERT_GE(PageOf(650), 0);
  pane->ActivatePageAt(PageOf(650));
  const std::string kitchen = "SELECT LedGrp FROM LedIpts WHERE JobID = 1 AND VersionNo = 1 AND IptCkt = 2";
  const long long linked = Count("SELECT COUNT(*) FROM (" + kitchen + ")");
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  prompt.Clear();
  PasteInList();
  if (moved) {
    ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
    EXPECT_EQ(prompt.GetShown()[0].stringId, kSourceGone);
    EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  } else {
    EXPECT_EQ(Shown(), "");
    EXPECT_GT(Count("SELECT COUNT(*) FROM (" + kitchen + ")"), linked);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM (" + kitchen + ") WHERE LedGrp NOT IN (40, 41)"), linked);
    for (const std::string& line : before.Diff(Snapshot(1))) EXPECT_EQ(line.find(" - "), std::string::npos) << line;
  }
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(AdderDeletedOrDraggedAway, PaneDisplayRowPasteTest, ::testing::ValuesIn(PaneCases()));

// The same copy of "Zone X"'s row, then another program, which this one is
// not told of, changes the DLM-6400's frames before the paste on "Kitchen
// Photo/Heat": it deletes the first "96 LED Frame" (the later frames move
// down, and "Zone Y" stands where "Zone X" stood), adds an adder in front of
// "Zone X"'s frame (with "Zone W", of the same LED type, where "Zone X"
// stood), or swaps the places of "Zone X" and "Zone Y". The copied row's
// place names another LED now: the paste is refused and writes nothing.
struct SOtherProgramChange {
  const char* name;
  std::vector<std::string> sql;
};
void PrintTo(const SOtherProgramChange& c, std::ostream* os) { *os << c.name; }

std::vector<SOtherProgramChange> OtherProgramChanges() {
  const std::vector<std::string> drop = DropFrame(1);
  std::vector<std::string> insert = ShiftFrames(2, 1);
  insert.push_back("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 1, 2, 13)");
  insert.push_back("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, Tag, LedType) SELECT 1, 1, 44, 'Zone W', "
                   "LedType FROM LedDefinitions WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 40");
  insert.push_back(
      "INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (1, 1, 1, 2, 0, 44)");
  const std::vector<std::string> swap = {
      "UPDATE LedLookup SET LedGrp = CASE LedGrp WHEN 40 THEN 42 WHEN 42 THEN 40 WHEN 41 THEN 43 ELSE 41 END "
      "WHERE JobID = 1 AND VersionNo = 1 AND LedGrp IN (40, 41, 42, 43)"};
  return {{"deletes the first adder", drop}, {"adds an adder in front", insert}, {"swaps the two zones", swap}};
}

class OtherProgramDisplayRowPasteTest : public ::testing::TestWithParam<SOtherProgramChange>, public ZoneFrames {};

TEST_P(OtherProgramDisplayRowPasteTest, IsRefusedWhenTheCopiedPlaceShowsAnotherLed) {
  Exec("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (1, 1, 40, 1, 0), (1, 1, 41, 1, 0)");
  AddZoneFrames();
  SelectItem("Loop 1");
  SelectRows({"Corridor Smoke"}, ZQLoopCol::Tag1);
  CopyPageRows(650, {"Zone X"});
  for (const std::string& sql : GetParam().sql) ByAnotherProgram(sql);
  ASSERT_EQ(Count("SELECT COUNT(*) FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 2 "
                  "AND LedNo = 0 AND LedGrp <> 40"),
            1);

  SelectRows({"Kitchen Photo/Heat"}, ZQLoopCol::Tag1);
  ASSERT_GE(PageOf(650), 0);
  pane->ActivatePageAt(PageOf(650));
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  prompt.Clear();
  PasteInList();
  ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_EQ(prompt.GetShown()[0].stringId, kSourceGone);
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(ChangedFrames, OtherProgramDisplayRowPasteTest, ::testing::ValuesIn(OtherProgramChanges()));


// ---------------------------------------------------------------- every copy kind against every change

// Each kind of copy the user makes (rows of a loop list, rows of a page of
// the correlations pane for circuits, output zones and display items, display items of
// an adder list, an adder of the tree), then a change between the copy and the paste: none, Compact,
// another job opened and this one again, or another program that deletes the
// copied item, gives it another type, or puts another item in its place. The
// paste either names the item the user copied (its rows are added at the
// target, and no row is taken or changed) or is refused with a message and
// writes nothing; no other job or version changes. Without a change the
// paste names the item; when the item is gone from its place it is refused.
namespace sweep {

struct SKind {
  const char* name;
  int job;
  std::function<void(ZoneFrames&)> copy;   // opens the job, copies
  std::function<void(ZoneFrames&)> paste;  // selects the target, pastes
  std::string named;        // SQL: how many rows of the target name the copied item
  std::string deleted;      // SQL of another program that deletes the copied item
  std::string retyped;      // SQL of another program that changes its type
  std::string replaced;     // SQL of another program that puts another item in its place
};

const std::string kZoneXGroups =
    "SELECT LedGrp FROM LedDefinitions WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Zone X'";
const std::string kDeleteZoneX = "DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 40";
const std::string kRetypeZoneX =
    "UPDATE LedDefinitions SET LedType = 89 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 40";

void CopyZoneXRow(ZoneFrames& t) {
  t.Exec("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (1, 1, 40, 1, 0), (1, 1, 41, 1, 0)");
  t.AddZoneFrames();
  t.SelectItem("Loop 1");
  t.SelectRows({"Corridor Smoke"}, ZQLoopCol::Tag1);
  t.CopyPageRows(650, {"Zone X"});
}

const SKind kKinds[] = {
    {"rows of a loop list", 1,
     [](ZoneFrames& t) {
       t.Select(1, "Loop 1");
       t.SelectRows({"Fan Shutdown A"}, ZQLoopCol::Tag1);
       ASSERT_TRUE(t.List().OnCommand(ZQCmd::Copy));
     },
     [](ZoneFrames& t) {
       t.tree.Select(t.Find("Loop 2"));
       t.cmds.Run(ZQ_ID_TREE_PASTE);
     },
     "SELECT COUNT(*) FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 2 AND Tag = 'Fan Shutdown A' "
     "AND DevType = 2307",
     "DELETE FROM OutputCircuits WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Fan Shutdown A'",
     "UPDATE OutputCircuits SET DevType = 2308 WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Fan Shutdown A'",
     "UPDATE OutputCircuits SET DevAddr = 40 WHERE JobID = 1 AND VersionNo = 1 AND Tag = 'Fan Shutdown A'; "
     "INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, Tag, "
     "PrimDevAddr) VALUES (1, 1, 99, 1, 21, 2308, 15, 0, 'New Relay', -1)"},
    {"rows of circuits in the correlations pane", 2,
     [](ZoneFrames& t) {
       t.Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2");
       t.Select(2, "Loop 1");
       t.SelectRows({"Lab Photo/Heat/CO"}, ZQLoopCol::Tag1);
       t.CopyPageRows(645, {"Air Handler A"});
     },
     [](ZoneFrames& t) {
       t.SelectItem("Loop 1");
       t.SelectRows({"Reception Smoke"}, ZQLoopCol::Tag1);
       t.pane->ActivatePageAt(t.PageOf(645));
       t.PasteInList();
     },
     "SELECT COUNT(*) FROM IOCorrs AS c JOIN OutputCircuits AS o ON o.JobID = c.JobID AND o.VersionNo = c.VersionNo "
     "AND o.CktNo = c.OptCkt WHERE c.JobID = 2 AND c.VersionNo = 1 AND c.IptCkt = 0 AND o.Tag = 'Air Handler A'",
     "DELETE FROM OutputCircuits WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Air Handler A'",
     "UPDATE OutputCircuits SET DevType = 2308 WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Air Handler A'",
     "UPDATE OutputCircuits SET DevAddr = 40 WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Air Handler A'; "
     "INSERT INTO OutputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, Tag, "
     "PrimDevAddr) VALUES (2, 1, 99, 1, 21, 2307, 15, 0, 'New Relay', -1)"},
    {"rows of display items in the correlations pane", 1, CopyZoneXRow,
     [](ZoneFrames& t) {
       t.SelectItem("Loop 1");
       t.SelectRows({"Kitchen Photo/Heat"}, ZQLoopCol::Tag1);
       t.pane->ActivatePageAt(t.PageOf(650));
       t.PasteInList();
     },
     "SELECT COUNT(*) FROM LedIpts WHERE JobID = 1 AND VersionNo = 1 AND IptCkt = 2 AND LedGrp IN (" + kZoneXGroups +
         ")",
     kDeleteZoneX, kRetypeZoneX,
     "UPDATE LedLookup SET LedGrp = 42 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 2 AND "
     "LedGrp = 40"},
    {"rows of output zones in the correlations pane", 2,
     [](ZoneFrames& t) {
       t.Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 2");
       t.Exec(kZones);
       t.Select(2, "Loop 1");
       t.SelectRows({"Reception Smoke"}, ZQLoopCol::Tag1);
       t.CopyPageRows(664, {"Zone C"});
     },
     [](ZoneFrames& t) {
       t.SelectItem("Loop 1");
       t.SelectRows({"Waiting Room Smoke"}, ZQLoopCol::Tag1);
       t.pane->ActivatePageAt(t.PageOf(664));
       t.PasteInList();
     },
     "SELECT COUNT(*) FROM IptOptZnCorrs AS c JOIN OutputZones AS z ON z.JobID = c.JobID AND z.VersionNo = "
     "c.VersionNo AND z.CktNo = c.OptZnCkt WHERE c.JobID = 2 AND c.VersionNo = 1 AND z.Tag = 'Zone C' AND c.IptCkt = "
     "(SELECT CktNo FROM InputCircuits WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Waiting Room Smoke')",
     "DELETE FROM OutputZones WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Zone C'",
     "UPDATE OutputZones SET ProcessType = 15 WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Zone C'",
     // Another zone of the same type at the copied zone's address.
     "DELETE FROM OutputZones WHERE JobID = 2 AND VersionNo = 1 AND Tag = 'Zone C'; INSERT INTO OutputZones (JobID, "
     "VersionNo, CktNo, DevAddr, ProcessType, Silenceable, Tag, AuxReset) VALUES (2, 1, 9, 3, 13, 1, 'Zone D', 0)"},
    {"display items of an adder list", 1,
     [](ZoneFrames& t) {
       t.AddZoneFrames();
       t.tree.Select(t.frames[1]);
       t.SelectRows({"Zone X"}, ZQAdderCol::Tag);
       ASSERT_TRUE(t.List().OnCommand(ZQCmd::Copy));
     },
     [](ZoneFrames& t) {
       // Onto the first adder's last item, which is free (the tree's items
       // found again: a Compact builds the tree anew).
       t.tree.Select(t.Find("96 LED Frame", t.Find("DLM-6400")));
       CZQListModel& rows = t.List().List();
       for (int r = 0; r < rows.GetRowCount(); ++r) rows.GetRow(r).selected = r == rows.GetRowCount() - 2;
       t.List().SelectChanged();
       t.PasteInList();
     },
     "SELECT COUNT(*) FROM LedLookup AS l JOIN LedDefinitions AS d ON d.JobID = l.JobID AND d.VersionNo = "
     "l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = 1 AND l.VersionNo = 1 AND l.CPUNo = 1 AND l.FrameNo = 1 AND "
     "d.Tag = 'Zone X'",
     kDeleteZoneX, kRetypeZoneX,
     "UPDATE LedLookup SET LedGrp = 42 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 2 AND "
     "LedGrp = 40"},
    {"an adder of the tree", 1,
     [](ZoneFrames& t) {
       t.AddZoneFrames();
       t.tree.Select(t.frames[1]);
       t.tree.OnCopy();
     },
     [](ZoneFrames& t) {
       t.tree.Select(t.Find("DL-5000"));
       t.cmds.Run(ZQ_ID_TREE_PASTE);
     },
     "SELECT COUNT(*) FROM LedLookup AS l JOIN LedDefinitions AS d ON d.JobID = l.JobID AND d.VersionNo = "
     "l.VersionNo AND d.LedGrp = l.LedGrp WHERE l.JobID = 1 AND l.VersionNo = 1 AND l.CPUNo <> 1 AND d.Tag = 'Zone X'",
     "DELETE FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 2",
     "UPDATE DisplayFrames SET FrameType = 14 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 2",
     "DELETE FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 2; UPDATE DisplayFrames "
     "SET FrameType = 14 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 2"},
};

enum class EOutcome { Pastes, Either, Refused };

struct SChange {
  const char* name;
  std::function<void(ZoneFrames&, const SKind&)> run;
  EOutcome outcome;
};

const SChange kChanges[] = {
    {"nothing", [](ZoneFrames&, const SKind&) {}, EOutcome::Pastes},
    {"Compact", [](ZoneFrames& t, const SKind&) { ASSERT_TRUE(ZQCompactDatabase(t.copy.Db(), [] {}, [] {})); },
     EOutcome::Either},
    {"another job opened and this one again",
     [](ZoneFrames& t, const SKind& k) {
       t.Open(static_cast<int16_t>(3 - k.job), 1);
       t.Open(static_cast<int16_t>(k.job), 1);
     },
     EOutcome::Either},
    {"deleted by another program", [](ZoneFrames& t, const SKind& k) { t.ByAnotherProgram(k.deleted); },
     EOutcome::Refused},
    {"type changed by another program", [](ZoneFrames& t, const SKind& k) { t.ByAnotherProgram(k.retyped); },
     EOutcome::Either},
    {"replaced by another program", [](ZoneFrames& t, const SKind& k) { t.ByAnotherProgram(k.replaced); },
     EOutcome::Refused},
};

struct SCase {
  const SKind* kind;
  const SChange* change;
};
void PrintTo(const SCase& c, std::ostream* os) { *os << c.kind->name << ", then " << c.change->name; }

std::vector<SCase> Cases() {
  std::vector<SCase> cases;
  for (const SKind& kind : kKinds)
    for (const SChange& change : kChanges) cases.push_back({&kind, &change});
  return cases;
}

class CopyChangePasteTest : public ::testing::TestWithParam<SCase>, public ZoneFrames {};

TEST_P(CopyChangePasteTest, NamesTheCopiedItemOrIsRefused) {
  const SKind& kind = *GetParam().kind;
  kind.copy(*this);
  const long long named = Count(kind.named);
  GetParam().change->run(*this, kind);
  const CZQVersionSnapshot before = Snapshot(kind.job), others = Outside(kind.job);
  prompt.Clear();
  kind.paste(*this);
  const EOutcome outcome = GetParam().change->outcome;
  if (outcome == EOutcome::Refused) {
    EXPECT_EQ(prompt.GetShown().size(), 1u) << Shown();
  } else if (outcome == EOutcome::Pastes) {
    EXPECT_EQ(Shown(), "");
  } else {
    EXPECT_LE(prompt.GetShown().size(), 1u) << Shown();
  }
  if (!prompt.GetShown().empty()) {
    EXPECT_EQ(before.Diff(Snapshot(kind.job)), Lines{});
  } else {
    EXPECT_GT(Count(kind.named), named);
    for (const std::string& line : before.Diff(Snapshot(kind.job)))
      EXPECT_EQ(line.find(" - "), std::string::npos) << line;
  }
  EXPECT_EQ(others.Diff(Outside(kind.job)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(EveryKindAgainstEveryChange, CopyChangePasteTest, ::testing::ValuesIn(Cases()));

}  // namespace sweep

}  // namespace
