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
    // "Lobby Smoke" lights LED groups 21 and 22 on CPU 1, frame 1.
    {"frame type -1 under a circuit's LED", 1, nullptr,
     "UPDATE DisplayFrames SET FrameType = -1 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1",
     "Loop 1", "Lobby Smoke", "FrameType"},
    {"CPU type 99 of a circuit's LED", 1, nullptr,
     "UPDATE CPUConfig SET CPUType = 99 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1", "Loop 1", "Lobby Smoke",
     "CPUType"},
    {"the CPU row of a circuit's LED deleted", 1, nullptr,
     "DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1", "Loop 1", "Lobby Smoke", "CPUType"},
    {"LED type 200 of a circuit's LED", 1, nullptr,
     "UPDATE LedDefinitions SET LedType = 200 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 21", "Loop 1",
     "Lobby Smoke", "LedType"},
    {"device type 9999 of a circuit", 1, nullptr,
     "UPDATE InputCircuits SET DevType = 9999 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 1", "Loop 1",
     "Lobby Smoke", "DevType"},
    // The DLM-6400's "96 LED Frame" adder is CPU 1's frame 1.
    {"frame type -1 of a display adder's frame", 1, nullptr,
     "UPDATE DisplayFrames SET FrameType = -1 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1",
     "96 LED Frame", nullptr, "FrameType"},
    {"a display adder's frame deleted", 1, nullptr,
     "DELETE FROM DisplayFrames WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 1", "96 LED Frame",
     nullptr, "FrameNo"},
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
  // What showing the list itself writes (the status list its flag rows)
  // is not what is looked at here.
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

}  // namespace
