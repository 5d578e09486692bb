// Codes another program stored that this program never writes: a display
// frame's type, a CPU's type, an LED's type out of their range. The list the
// user selects in the job tree and every page of its correlations pane list
// what they can and say once which stored value they cannot show; nothing
// traps and nothing is written. On a copy of the sample job database, the
// value written by a second connection while the job is open.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "resources/ZQErrorCodes.h"
#include "tests/app/ZQPasteChainFixture.h"
#include "tests/support/ZQGroupsJob.h"
#include "views/ZQVwDevLoop.h"

namespace {

constexpr int kInvalidValue = 1000 + ZQERR_INVALID_VALUE;

// Job 2 made a main panel job with the adders of its own product: the
// status list then has its "Display" and "Switches" pages.
constexpr const char* kMainPanelJob2 =
    "UPDATE Jobs SET ProductType = 0 WHERE JobID = 2; INSERT OR IGNORE INTO SYSProdAdderTypes (ProductType, "
    "AdderType) SELECT 0, AdderType FROM SYSProdAdderTypes WHERE ProductType = 6";

struct SStoredCase {
  const char* name;
  int job;
  const char* setup;      // SQL that makes the sample fit, or nullptr
  const char* sql;        // what the other program writes into the job
  const char* list;       // the tree item the user selects
  const char* row;        // a text of the row the user selects in its list, or nullptr
  const char* names;      // a text a message shows: the value's column
};
void PrintTo(const SStoredCase& c, std::ostream* os) { *os << c.name; }

const SStoredCase kStored[] = {
    // Job 2's status 2 lights LED group 15 on CPU 1, frame 0.
    {"frame type -1 under a system LED", 2, kMainPanelJob2,
     "UPDATE DisplayFrames SET FrameType = -1 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 0",
     "Common System Status", "2", "FrameType"},
    {"frame type 250 under a system LED", 2, kMainPanelJob2,
     "UPDATE DisplayFrames SET FrameType = 250 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 0",
     "Common System Status", "2", "FrameType"},
    {"CPU type 99 of a system LED's CPU", 2, kMainPanelJob2,
     "UPDATE CPUConfig SET CPUType = 99 WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1", "Common System Status",
     "2", "CPUType"},
    {"the CPU row of a system LED's frames deleted", 2, kMainPanelJob2,
     "DELETE FROM CPUConfig WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1", "Common System Status", "2",
     "CPUType"},
    {"the frame row of a system LED deleted", 2, kMainPanelJob2,
     "DELETE FROM DisplayFrames WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 0",
     "Common System Status", "2", "FrameType"},
    // "Lobby Smoke" lights LED groups 21 and 22 on CPU 1, frame 1.
    {"frame type -1 under a circuit's LED", 1, nullptr,
     "UPDATE DisplayFrames SET FrameType = -1 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1",
     "Loop 1", "Lobby Smoke", "FrameType"},
    {"CPU type 99 of a circuit's LED", 1, nullptr,
     "UPDATE CPUConfig SET CPUType = 99 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1", "Loop 1", "Lobby Smoke",
     "CPUType"},
    {"CPU type -1 of a circuit's LED", 1, nullptr,
     "UPDATE CPUConfig SET CPUType = -1 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1", "Loop 1", "Lobby Smoke",
     "CPUType"},
    {"the CPU row of a circuit's LED deleted", 1, nullptr,
     "DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1", "Loop 1", "Lobby Smoke", "CPUType"},
    {"LED type 200 of a circuit's LED", 1, nullptr,
     "UPDATE LedDefinitions SET LedType = 200 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 21", "Loop 1",
     "Lobby Smoke", "LedType"},
    {"device type 9999 of a circuit", 1, nullptr,
     "UPDATE InputCircuits SET DevType = 9999 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 1", "Loop 1",
     "Lobby Smoke", "DevType"},
    // CPU 2's frame 1 has manual-control switches: the circuits of job 1 get
    // the manual-control pages.
    {"the CPU row of the frames with switches deleted", 1, nullptr,
     "DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2", "Loop 1", "Lobby Smoke", "CPUType"},
    {"frame type 250 of a frame with switches", 1, nullptr,
     "UPDATE DisplayFrames SET FrameType = 250 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2 AND FrameNo = 1",
     "Loop 1", "Lobby Smoke", "FrameType"},
    // The DLM-6400's "96 LED Frame" adder is CPU 1's frame 1.
    {"frame type -1 of a display adder's frame", 1, nullptr,
     "UPDATE DisplayFrames SET FrameType = -1 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1",
     "96 LED Frame", nullptr, "FrameType"},
    {"a display adder's frame deleted", 1, nullptr,
     "DELETE FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1", "96 LED Frame",
     nullptr, "FrameNo"},
    // "Kitchen Bypass" shows its state on LED 0 of CPU 2's frame 1 (LED group 25).
    {"the CPU row of a bypass group's LED deleted", 1, nullptr,
     "DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2", "Bypass Groups", "Kitchen Bypass",
     "CPUType"},
    {"the frame row of a bypass group's LED deleted", 1, nullptr,
     "DELETE FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2 AND FrameNo = 1", "Bypass Groups",
     "Kitchen Bypass", "FrameType"},
    {"CPU type 99 of a bypass group's LED", 1, nullptr,
     "UPDATE CPUConfig SET CPUType = 99 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2", "Bypass Groups",
     "Kitchen Bypass", "CPUType"},
    {"frame type 250 under a bypass group's LED", 1, nullptr,
     "UPDATE DisplayFrames SET FrameType = 250 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2 AND FrameNo = 1",
     "Bypass Groups", "Kitchen Bypass", "FrameType"},
    {"the frame before a bypass group's LED deleted", 1, nullptr,
     "DELETE FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2 AND FrameNo = 0", "Bypass Groups",
     "Kitchen Bypass", "FrameNo"},
    {"LED number 200 of a bypass group's LED", 1, nullptr,
     "UPDATE LedLookup SET LedNo = 200 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 25", "Bypass Groups",
     "Kitchen Bypass", "LedNo"},
    {"the frame before a circuit's LED deleted", 1, nullptr,
     "DELETE FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 0", "Loop 1",
     "Lobby Smoke", "FrameNo"},
    {"frame type 255 of the frame before a circuit's LED", 1, nullptr,
     "UPDATE DisplayFrames SET FrameType = 255 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 0",
     "Loop 1", "Lobby Smoke", "FrameType"},
    {"LED number 200 of a circuit's LED", 1, nullptr,
     "UPDATE LedLookup SET LedNo = 200 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 21", "Loop 1", "Lobby Smoke",
     "LedNo"},
    {"the definition of a bypass group's LED group deleted", 1, nullptr,
     "DELETE FROM LedDefinitions WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 25", "Bypass Groups",
     "Kitchen Bypass", "LedGrp"},
};

class StoredCodesChainTest : public ::testing::TestWithParam<SStoredCase>, public PasteDeleteChain {
public:
  // Selects the rows of the shown list that show the text in any column.
  void SelectRowShowing(const std::string& text) {
    CZQListModel& rows = List().List();
    int selected = 0;
    for (int r = 0; r < rows.GetRowCount(); ++r) {
      bool shows = false;
      for (int c = 0; c < rows.GetColumnCount(); ++c) shows = shows || rows.GetText(r, c) == text;
      rows.GetRow(r).selected = shows;
      selected += shows ? 1 : 0;
    }
    ASSERT_EQ(selected, 1) << "the sample job changed";
    List().SelectChanged();
  }
};

TEST_P(StoredCodesChainTest, PagesListWithoutATrapAndNameTheValue) {
  const SStoredCase& c = GetParam();
  if (c.setup) Exec(c.setup);
  Open(static_cast<int16_t>(c.job), 1);
  CZQDbTestCopy::ExecOn(copy.JobDbPath(), c.sql);
  prompt.Clear();
  SelectItem(c.list);
  const CZQVersionSnapshot before = Snapshot(c.job);
  if (c.row) {
    SelectRowShowing(c.row);
    ASSERT_NE(pane, nullptr);
    ASSERT_GT(pane->GetPageCount(), 0);
    // Every page the user can turn to, twice.
    for (int round = 0; round < 2; ++round)
      for (int i = 0; i < pane->GetPageCount(); ++i) pane->ActivatePageAt(i);
  } else {
    EXPECT_NE(prompt.GetShown().size(), 0u) << "the stored value is named";
  }
  for (const auto& shown : prompt.GetShown()) {
    EXPECT_EQ(shown.stringId, kInvalidValue) << shown.text;
    EXPECT_NE(shown.text.find(c.names), std::string::npos) << shown.text;
  }
  EXPECT_EQ(before.Diff(Snapshot(c.job)), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, StoredCodesChainTest, ::testing::ValuesIn(kStored));

// The LED page of a bypass group shows what is there of a LED whose place
// or whose group's definition another program took away: its CPU, frame,
// LED and group, without adder and index or without type.
class MissingRowsChainTest : public ::testing::Test, public PasteDeleteChain {};

TEST_F(MissingRowsChainTest, ShowsWhatIsThereOfAnIncompleteLed) {
  struct Case {
    const char* name;
    const char* sql;
    const char* undo;                // puts the row back for the next case
    std::vector<std::string> cells;  // the LED row's ten columns
  } cases[] = {
      {"as stored", "SELECT 1", "SELECT 1",
       {"2", "DL5000 LED Annunciator", "1", "24 Switch Frame", "0", "1", "0", "25", "Bypass Zone", "Bypass Zone"}},
      {"LED number 200", "UPDATE LedLookup SET LedNo = 200 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 25",
       "UPDATE LedLookup SET LedNo = 0 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 25",
       {"2", "DL5000 LED Annunciator", "", "", "", "1", "200", "25", "Bypass Zone", "Bypass Zone"}},
      {"the frame before deleted",
       "DELETE FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2 AND FrameNo = 0",
       "INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 2, 0, 4)",
       {"2", "DL5000 LED Annunciator", "", "", "", "1", "0", "25", "Bypass Zone", "Bypass Zone"}},
      {"the group's definition deleted", "DELETE FROM LedDefinitions WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 25",
       "SELECT 1", {"2", "DL5000 LED Annunciator", "1", "24 Switch Frame", "0", "1", "0", "25", "", ""}},
  };
  Open(1, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CZQDbTestCopy::ExecOn(copy.JobDbPath(), c.sql);
    prompt.Clear();
    SelectItem("Bypass Groups");
    SelectRows({"Kitchen Bypass"}, 1);
    const int page = PageOf(650);
    ASSERT_GE(page, 0);
    pane->ActivatePageAt(page);
    const CZQListModel& rows = pane->GetPage(page)->List().Model();
    ASSERT_EQ(rows.GetRowCount(), 1);
    std::vector<std::string> cells;
    for (int col = 0; col < rows.GetColumnCount(); ++col) cells.push_back(rows.GetText(0, col));
    EXPECT_EQ(cells, c.cells);
    EXPECT_EQ(prompt.GetShown().size(), 0u) << Shown();
    CZQDbTestCopy::ExecOn(copy.JobDbPath(), c.undo);
  }
}

// A switch of a manual-control group whose LED another program deleted
// (the groups job's group 1 turns "Elevator Recall" on; switch 3 of CPU 2's
// frame 1 has no LED row): the switch pages of the circuit list the
// switches that have an LED, nothing traps and nothing is written.
TEST_F(MissingRowsChainTest, ASwitchWithoutItsLedIsLeftOffTheSwitchPages) {
  ZQAddGroupsJob(copy.JobDbPath(), 1);
  Exec("INSERT INTO SwManCtrl (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, CtrlGrp) VALUES (11, 1, 2, 1, 3, 1)");
  Open(kZQGroupsJob, 1);
  prompt.Clear();
  SelectItem("Loop 1");
  const CZQVersionSnapshot before = Snapshot(kZQGroupsJob);
  SelectRows({"Elevator Recall"}, ZQLoopCol::Tag1);
  const int page = PageOf(651);
  ASSERT_GE(page, 0) << "no switch page";
  for (int i = 0; i < pane->GetPageCount(); ++i) pane->ActivatePageAt(i);
  EXPECT_EQ(pane->GetPage(page)->List().Model().GetRowCount(), 0);
  EXPECT_EQ(before.Diff(Snapshot(kZQGroupsJob)), std::vector<std::string>{});
}

}  // namespace
