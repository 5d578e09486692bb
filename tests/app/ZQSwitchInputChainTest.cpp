// Switch inputs: the input circuit a zone switch of a display adder drives
// holds loop 0 but is no loop's circuit. A job made from the ZQ-7000
// template has no loop at all; a zone switch assigned there keeps a version
// that passes the reference check, and a Large Build that drops an empty
// loop 0 keeps the zone switches' inputs with their correlations.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/jobdoc/ZQAddPartsPresenters.h"
#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/SetInputCircuits.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "tests/app/ZQShownViewFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQAdderRows.h"
#include "views/ZQVwDisplayAdder.h"

namespace {

constexpr int kDlwLcd = 1;  // the CPU type "DLW LCD Display"

struct SwitchInputTest : ::testing::Test, CZQShownViewFixture {
  std::vector<std::string> Dangling(int16_t job, int16_t version) {
    return CZQReferenceMap::Get().FindDanglingReferences(copy.Db(), job, version);
  }
  // Chooses the entry `text` of the Type drop-down of a row of the shown
  // display adder that is not assigned yet; the (CPU, frame, switch) of that
  // row's switch as the list shows it, or CPU -1 when no row offers it.
  std::vector<int> AssignUnassignedRow(CZQVwDisplayAdder& view, const std::string& text) {
    CZQListModel& list = view.List();
    for (int row = 0; row < list.GetRowCount(); ++row) {
      if (!list.GetText(row, ZQAdderCol::Sw).size() || !list.GetText(row, ZQAdderCol::Assignment).empty()) continue;
      if (!view.IsItemEditable(row, ZQAdderCol::Type)) continue;
      std::vector<std::pair<std::string, uint32_t>> entries;
      view.FillCombo(row, ZQAdderCol::Type, entries);
      for (const auto& [entry, value] : entries) {
        if (entry != text) continue;
        const std::vector<int> at = {std::stoi(list.GetText(row, ZQAdderCol::CPU)),
                                     std::stoi(list.GetText(row, ZQAdderCol::Frame)),
                                     std::stoi(list.GetText(row, ZQAdderCol::Sw))};
        for (int r = 0; r < list.GetRowCount(); ++r) list.GetRow(r).selected = r == row;
        EXPECT_TRUE(view.UpdateItemData(row, ZQAdderCol::Type, static_cast<int>(value), entry)) << Shown();
        return at;
      }
    }
    return {-1, -1, -1};
  }
};

// New Job from the ZQ-7000 template, Add Annunciators "DLW LCD Display",
// and in its "Base Control/Annun." list a row typed "Zone Sw": the switch
// gets its input (DevType 1024 on loop 0, a loop the job does not have) and
// the version still passes the reference check; no other version changes.
TEST_F(SwitchInputTest, AZoneSwitchOfAJobWithoutLoopsKeepsTheVersionConsistent) {
  ZQNewJobResult r;
  r.description = "No loops";
  r.author = "Ann";
  r.comments = "First";
  r.templateJobID = -1;  // the ZQ-7000 template: no loop
  shell.newJob = r;
  doc.OnNewJob();
  const int16_t job = doc.GetOpenJobID();
  ASSERT_GT(job, 0);
  ASSERT_EQ(Count("SELECT COUNT(*) FROM LoopConfig WHERE JobID = " + std::to_string(job)), 0);
  doc.SetWriteProtected(false);
  const CZQVersionSnapshot others(copy.JobDbPath(), job, 1, true);

  CZQAddAnnunciatorPresenter add(nullptr, kDlwLcd);
  // The dialog opens on the type asked for, when the product offers it.
  ASSERT_EQ(add.SelectedCPUType(), kDlwLcd) << "no DLW LCD Display offered";
  add.number = "4";
  ASSERT_TRUE(add.OnAdd()) << Shown();
  const long long cpu =
      Count("SELECT CPUNo FROM CPUConfig WHERE JobID = " + std::to_string(job) + " AND CPUType = " + std::to_string(kDlwLcd));
  ASSERT_GT(cpu, 0);

  doc.RefreshAll();
  const IZQTreeSink::Item item = Find("Base Control/Annun.");
  ASSERT_NE(item, nullptr);
  tree.Select(item);
  auto* view = dynamic_cast<CZQVwDisplayAdder*>(shown.get());
  ASSERT_NE(view, nullptr);
  // The list with the correlations pane below it, as the window shows them.
  CZQVwCorrs pane;
  pane.CreateOffScreen(view->GetNode());
  tree.SetShownList(view);
  view->InitView(&pane, nullptr);
  prompt.Clear();
  const std::vector<int> at = AssignUnassignedRow(*view, "Zone Sw");
  ASSERT_EQ(at[0], cpu) << "no unassigned row of the annunciator offers a zone switch";
  EXPECT_EQ(Shown(), "");

  const std::string version = " WHERE JobID = " + std::to_string(job) + " AND VersionNo = 1";
  const long long ckt = Count("SELECT IptCkt FROM SwInputs" + version + " AND CPUNo = " + std::to_string(at[0]) +
                              " AND FrameNo = " + std::to_string(at[1]) + " AND SwitchNo = " + std::to_string(at[2]));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwInputs" + version), 1);
  EXPECT_EQ(Count("SELECT DevType FROM InputCircuits" + version + " AND CktNo = " + std::to_string(ckt)),
            CSetInputCircuits::kSwitchInputType);
  EXPECT_EQ(Count("SELECT LoopNo FROM InputCircuits" + version + " AND CktNo = " + std::to_string(ckt)), 0);
  EXPECT_EQ(Dangling(job, 1), std::vector<std::string>{});
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), job, 1, true)), std::vector<std::string>{});
  tree.SetShownList(nullptr);
}

// A product-0 version whose only loop, 0, is addressable and carries no
// device: Large Build drops that loop. The zone switch of its display, with
// its input circuit and the LED the input lights, stays as it was in the new
// version; the source version does not change.
TEST_F(SwitchInputTest, LargeBuildDroppingAnEmptyLoop0KeepsTheZoneSwitchesInputs) {
  const char* const rows[] = {
      "INSERT INTO Jobs (JobID, Description, Brand, ProductType) VALUES (20, 'P0', 1, 0)",
      "INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (20, 1, 'v')",
      "INSERT INTO Options (JobID, VersionNo, SystemType, Model) VALUES (20, 1, 0, 3)",
      "INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (20, 1, 0, 0)",
      "INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo) VALUES (20, 1, 0, 1, 0)",
      "INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (20, 1, 0, 0, 1)",
      "INSERT INTO InputCircuits (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, ProcessType, Silenceable, "
      "DaySens, NightSens, AdvDayParamIdx, AdvNightParamIdx, PrimDevAddr) VALUES (20, 1, 0, 0, 0, 1024, 1, 1, 255, "
      "255, -1, -1, -1)",
      "INSERT INTO SwInputs (JobID, VersionNo, CPUNo, FrameNo, SwitchNo, IptCkt) VALUES (20, 1, 0, 0, 0, 0)",
      "INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, LedType) VALUES (20, 1, 0, 60)",
      "INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (20, 1, 0, 0, 0, 0)",
      "INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (20, 1, 0, 0, 1)",
  };
  for (const char* sql : rows) Exec(sql);
  ASSERT_EQ(Dangling(20, 1), std::vector<std::string>{});
  const CZQVersionSnapshot source(copy.JobDbPath(), 20, 1);
  Open(20, 1);
  doc.ConvertToLargeBuild("to large", "Ann");
  ASSERT_EQ(doc.GetOpenVersionNo(), 2) << Shown();
  const std::string v2 = " WHERE JobID = 20 AND VersionNo = 2";
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LoopConfig" + v2), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM InputCircuits" + v2 + " AND DevType = 1024 AND LoopNo = 0 AND CktNo = 0"), 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SwInputs" + v2 + " AND CPUNo = 0 AND FrameNo = 0 AND SwitchNo = 0 AND "
                  "IptCkt = 0"),
            1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedIpts" + v2 + " AND LedGrp = 0 AND IptCkt = 0"), 1);
  EXPECT_EQ(Dangling(20, 2), std::vector<std::string>{});
  EXPECT_EQ(source.Diff(CZQVersionSnapshot(copy.JobDbPath(), 20, 1)), std::vector<std::string>{});
}

}  // namespace
