// Values another program stored that the cells of a list cannot offer: a
// number past its field's range, a code this program never writes, a text
// longer than its editor takes. The list is shown in the main window over a
// copy of the sample job database and its row shows (or names) what is
// stored; every editable cell of the row is then opened with a double click
// and left with Enter, untouched, as a user who only looks does. Nothing
// traps, and no column of the version changes.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/ZQConfigApp.h"
#include "platform/ui/wx/ZQCtlEditableList.h"
#include "tests/app/ZQGuiListWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQGroupsJob.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQListRowOf.h"
#include "views/ZQAdderRows.h"
#include "views/ZQVwDevLoop.h"

namespace {

struct SStoredCell {
  const char* name;
  int job;
  const char* item;  // the tree item whose list is shown
  const char* sql;   // what the other program stored
  int findColumn;    // the row: the one whose cell in this column reads `findText`
  const char* findText;
  int column;        // the cell that shows the stored value
  const char* shown; // its text
  bool editable = true;  // whether a cell of the row has an editor
};
void PrintTo(const SStoredCell& c, std::ostream* os) { *os << c.name; }

// A tag of 45 characters (the tag editors take 14 or 20).
#define ZQ_LONG_TAG "North wing upper floor annunciator by the lift"

const SStoredCell kCells[] = {
    // The output zones of job 1: "Evacuation Signals" (a signal) and
    // "Smoke Control" (a relay).
    {"output zone address 9999", 1, "Output Zone",
     "UPDATE OutputZones SET DevAddr = 9999 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0", 4,
     "Evacuation Signals", 0, "9999"},
    {"output zone tag past the editor's length", 1, "Output Zone",
     "UPDATE OutputZones SET Tag = '" ZQ_LONG_TAG "' WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0", 0, "1", 4,
     ZQ_LONG_TAG},
    {"output zone silenceable flag 7", 1, "Output Zone",
     "UPDATE OutputZones SET Silenceable = 7 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0", 4,
     "Evacuation Signals", 2, ""},
    {"output zone aux reset flag 9", 1, "Output Zone",
     "UPDATE OutputZones SET AuxReset = 9 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 1", 4, "Smoke Control", 3,
     "AR"},
    {"output zone of process type 99", 1, "Output Zone",
     "UPDATE OutputZones SET ProcessType = 99 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 1", 4, "Smoke Control",
     1, nullptr},
    // The annunciators of job 1: CPU 1 "Lobby Annunciator" (LCD), CPU 2
    // "Security Desk" (DL5000).
    {"annunciator tag past the editor's length", 1, "DL-5000",
     "UPDATE CPUConfig SET Tag = '" ZQ_LONG_TAG "' WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2", 0, "2", 1,
     ZQ_LONG_TAG},
    {"LCD annunciator of a type its product does not offer", 1, "DLM-6400",
     "UPDATE CPUConfig SET CPUType = 20 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1; DELETE FROM "
     "SYSProdCPUTypes WHERE ProductType = 5 AND CPUType = 20",
     1, "Lobby Annunciator", 2, "Remote LCD Annunciator"},
    {"LCD annunciator tag past the editor's length", 1, "DLM-6400",
     "UPDATE CPUConfig SET Tag = '" ZQ_LONG_TAG "' WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1", 0, "1", 1,
     ZQ_LONG_TAG},
    // Bypass groups and status flags.
    {"bypass group tag past the editor's length", 1, "Bypass Groups",
     "UPDATE BypGrps SET Tag = '" ZQ_LONG_TAG "' WHERE JobID = 1 AND VersionNo = 1 AND BypGrpNo = 2", 0, "2", 1,
     ZQ_LONG_TAG},
    {"status flags 7 and 9", 1, "Common System Status",
     "UPDATE StatusFlags SET Silenceable = 7, [2ndStage] = 9 WHERE JobID = 1 AND VersionNo = 1 AND Status = 2", 0,
     "2", 2, nullptr},
    // Sensitivities of loop 1 (job 1 has night sensitivities).
    {"smoke level 35 by day and 5 by night", 1, "Loop 1",
     "UPDATE InputCircuits SET DaySens = 35, NightSens = 5 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 2",
     ZQLoopCol::Tag1, "Kitchen Photo/Heat", ZQLoopCol::Sens, nullptr},
    {"heat bands 29 and 12, shown as the entries of 18 and 10", 1, "Loop 2",
     "UPDATE InputCircuits SET DaySens = 29, NightSens = 12 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 12",
     ZQLoopCol::Tag1, "Server Room Ion", ZQLoopCol::SensB, "2.25% HOT"},
    {"beam currents 0.3 and 25.0 mA", 1, "Loop 1",
     "UPDATE InputCircuits SET DaySens = 3, NightSens = 250 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 9",
     ZQLoopCol::Tag1, "Atrium Beam", ZQLoopCol::Sens, "0.3 mA"},
    {"heat detector levels that share one value with level 10", 1, "Loop 1",
     "UPDATE InputCircuits SET DevType = 2051, DaySens = 15, NightSens = 29 WHERE JobID = 1 AND VersionNo = 1 AND "
     "CktNo = 1",
     ZQLoopCol::Tag1, "Corridor Smoke", ZQLoopCol::Sens, "Heat"},
    {"a level past the last", 1, "Loop 1",
     "UPDATE InputCircuits SET DaySens = 200, NightSens = 40 WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0",
     ZQLoopCol::Tag1, "Lobby Smoke", ZQLoopCol::Sens, nullptr},
    // The display adders of job 1's LCD annunciator (CPU 1): the "96 LED
    // Frame" (frame 1) shows LED groups 21 and 22 of "Lobby Smoke" first;
    // the base adder's switches are common controls, shown, not edited.
    {"display item tag past the editor's length", 1, "96 LED Frame",
     "UPDATE LedDefinitions SET Tag = '" ZQ_LONG_TAG "' WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 21",
     ZQAdderCol::Idx, "0", ZQAdderCol::Tag, nullptr},
    {"display item of LED type 200", 1, "96 LED Frame",
     "UPDATE LedDefinitions SET LedType = 200 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp = 21", ZQAdderCol::Idx,
     "0", ZQAdderCol::Type, nullptr},
    {"common control of switch code 250", 1, "Base Control/Annun.",
     "UPDATE SwComCtrl SET Switch = 250 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 0 AND "
     "SwitchNo = 8",
     ZQAdderCol::Idx, "0", ZQAdderCol::Assignment, nullptr, false},
    {"common control of switch type 99", 1, "Base Control/Annun.",
     "UPDATE SwComCtrl SET SwType = 99 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 1 AND FrameNo = 0 AND "
     "SwitchNo = 9",
     ZQAdderCol::Idx, "1", ZQAdderCol::Assignment, nullptr, false},
    // The hazard zone of the groups job (a copy of job 1 as a ZQ-6400-AP).
    {"hazard zone delays past their ranges", kZQGroupsJob, "Hazard Zones",
     "UPDATE HazardZones SET Delay = 500, SoakDelay = 32767, ManReleaseDelay = -1 WHERE JobID = 11", 1,
     "Server Room Release", 5, "500"},
    {"hazard zone codes past their lists", kZQGroupsJob, "Hazard Zones",
     "UPDATE HazardZones SET Type = 2, CrossZoneType = 77, AbortType = 88, ManOverAbort = 5 WHERE JobID = 11", 1,
     "Server Room Release", 3, nullptr},
    {"hazard zone type 9", kZQGroupsJob, "Hazard Zones", "UPDATE HazardZones SET Type = 9 WHERE JobID = 11", 1,
     "Server Room Release", 2, nullptr},
    {"hazard zone label past the editor's length", kZQGroupsJob, "Hazard Zones",
     "UPDATE HazardZones SET Tag = '" ZQ_LONG_TAG " and its second half' WHERE JobID = 11", 0, "1", 1,
     ZQ_LONG_TAG " and its second half"},
};

class StoredCellsGuiTest : public CZQGuiListWindowTest, public ::testing::WithParamInterface<SStoredCell> {
protected:
  StoredCellsGuiTest() { m_profilePrefix = "gui-storedcells-"; }
};

TEST_P(StoredCellsGuiTest, AnUntouchedCellKeepsWhatAnotherProgramStored) {
  const SStoredCell& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ShowList(c.job, "Job" + std::to_string(c.job) + "-01", c.item, [&c](CZQJobFixture& fx) {
    ZQEditableJob1(fx);
    if (c.job == kZQGroupsJob) ZQAddGroupsJob(fx.Db(), 1);
    fx.Db().ExecScript(c.sql);
  }));
  for (int i = 0; i < 4; ++i) m_prompt.Answer(ZQ_IDYES);
  const int row = ZQRowOf(m_list->Model(), c.findColumn, c.findText);
  ASSERT_GE(row, 0) << "the sample job changed";
  const uint32_t key = m_list->Model().GetRow(row).data;
  if (c.shown) {
    EXPECT_EQ(m_list->Model().GetText(row, c.column), c.shown);
  }
  const std::vector<std::string> texts = [&] {
    std::vector<std::string> t;
    for (int col = 0; col < m_list->Model().GetColumnCount(); ++col) t.push_back(m_list->Model().GetText(row, col));
    return t;
  }();
  const CZQVersionSnapshot before(m_fixture.Path(), c.job, 1);

  int opened = 0;
  for (int col = 0; col < m_list->Model().GetColumnCount(); ++col) {
    const int now = m_list->FindItemData(key);
    ASSERT_GE(now, 0);
    if (!m_list->IsItemEditable(now, col)) continue;
    SCOPED_TRACE("column " + std::to_string(col));
    DoubleClick(CellOnScreen(now, col));
    if (!m_list->GetEditor()) continue;
    ++opened;
    EXPECT_EQ(m_list->GetEditColumn(), col);
    Key(WXK_RETURN);
    // Enter may open the next cell of the row: it is left as it is.
    for (int n = 0; n < 3 && m_list->GetEditor(); ++n) Key(WXK_ESCAPE);
    EXPECT_EQ(m_list->GetEditor(), nullptr);
  }
  EXPECT_EQ(opened > 0, c.editable) << opened << " cells of the row opened an editor";
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), c.job, 1)), std::vector<std::string>{});
  const int now = m_list->FindItemData(key);
  ASSERT_GE(now, 0);
  for (int col = 0; col < m_list->Model().GetColumnCount(); ++col)
    EXPECT_EQ(m_list->Model().GetText(now, col), texts[static_cast<size_t>(col)]) << "column " << col;
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, StoredCellsGuiTest, ::testing::ValuesIn(kCells));

}  // namespace
