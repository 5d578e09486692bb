// The node number of a loop controller or a display annunciator is chosen
// from the drop-down list of the numbers free when its form was filled. Another
// program on the same job database then adds a controller at one of those
// numbers, and the user chooses it: the store moved nothing but showed the
// raw "Database error in CSetCPUConfig ... CPU number 3 is in use in this job
// version.". The store is refused as a change of another program, nothing is
// written, and the form offers the numbers free now; a commit of another
// program that leaves the numbers free lets the store go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQTreeModel.h"
#include "tests/app/ZQShownChangeFixture.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/random/ZQRandomFormWindow.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseForm.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwDisplay.h"
#include "views/ZQVwLoopCont.h"
#include "views/ZQVwSettingsForm.h"

namespace {

using Item = IZQTreeSink::Item;
using Lines = std::vector<std::string>;

// A form with a node number list: the CPU it shows, a free number the user
// chooses, the CPU's tag.
struct SNumberForm {
  const char* name;
  int cpuNo;
  int chosen;
  const char* tag;
};
// What another program does after the form was filled: it adds a CPU of the
// form's kind at the number chosen, or changes another CPU's tag.
struct SNumberChange {
  const char* name;
  bool takesTheNumber;
};
using SNumberCase = std::tuple<SNumberForm, SNumberChange>;
void PrintTo(const SNumberForm& f, std::ostream* os) { *os << f.name; }
void PrintTo(const SNumberChange& c, std::ostream* os) { *os << c.name; }

const SNumberForm kForms[] = {{"LoopController", 5, 3, "West Riser"}, {"Annunciator", 35, 40, "Annun 35"}};
const SNumberChange kChanges[] = {{"CpuAddedAtTheNumberChosen", true}, {"AnotherCpusTagChanged", false}};

// Sample job 1 with a CP loop controller at CPU 5 ("West Riser"), whose
// form offers the free numbers 3, 4, 6 and 7 of the internal bus, and a
// display annunciator at CPU 35 ("Annun 35"), whose form offers the free
// numbers of the external bus from 33 on.
class ShownNodeNumbersTest : public ::testing::TestWithParam<SNumberCase>, public CZQShownChangeFixture {
public:
  ShownNodeNumbersTest() {
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 5, 4, 'West Riser')");
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 35, 19, 'Annun 35')");
    Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, TimeFmt, SysNormalMsg, AfterHrsMsg) VALUES (1, 1, 35, 1, "
         "'Lobby', 'Closed')");
    Open(1, 1);
  }
  // The tree's item of the CPU whose view is a form with a node number list.
  Item ItemOfCpu(int cpuNo, Item parent = nullptr) {
    CZQTreeModel& m = *tree.GetModel();
    for (Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
      CZQNodeBase* node = m.GetNode(item);
      const SZQNodeViewRow* row = node ? ZQFindNodeView(*node) : nullptr;
      if (row && row->shape == EZQViewShape::Form && node->GetCPUNo() == cpuNo) return item;
      if (Item found = ItemOfCpu(cpuNo, item)) return found;
    }
    return nullptr;
  }
  // The form of the CPU's item (the annunciator's: of its node, which this
  // product's tree does not show), shown in a window whose drop-down lists
  // the user chooses in.
  CZQVwSettingsForm& ShowForm(int cpuNo) {
    CZQNodeBase* node = nullptr;
    if (cpuNo == 35) {
      annunciator = std::make_unique<CZQNodeSDAnnun>(static_cast<uint8_t>(cpuNo), false);
      node = annunciator.get();
    } else {
      const Item item = ItemOfCpu(cpuNo);
      EXPECT_NE(item, nullptr) << "CPU " << cpuNo;
      tree.Select(item);
      node = tree.GetModel()->GetNode(item);
    }
    form = ZQFindNodeView(*node)->make(*node);
    auto& settings = dynamic_cast<CZQVwSettingsForm&>(*form);
    window.Show(settings);
    form->AttachWindow(&window, node);
    form->OnInitialUpdate();
    return settings;
  }
  // The index of the number's entry in the node number list; -1: not offered.
  static int Offered(const CZQVwSettingsForm& shown, int number) {
    const std::vector<SZQListEntry>& entries = shown.GetListEntries(kNodeNumbers);
    for (size_t n = 0; n < entries.size(); ++n)
      if (entries[n].code == number) return static_cast<int>(n);
    return -1;
  }
  long long CpuAt(int cpuNo, const std::string& tag) {
    return Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = " +
                 std::to_string(cpuNo) + " AND Tag = '" + tag + "'");
  }

  // Both forms' node number list.
  static constexpr int kNodeNumbers = CZQVwLoopCont::IDC_NODENO;
  static_assert(kNodeNumbers == CZQVwDisplay::IDC_NODENO);
  std::unique_ptr<CZQNodeSDAnnun> annunciator;
  std::unique_ptr<CZQVwBase> form;
  CZQRandomFormWindow window;
};

struct ShownNodeNumbersListTest : ::testing::Test, CZQShownChangeFixture {
  ShownNodeNumbersListTest() { Open(1, 1); }
};

TEST_P(ShownNodeNumbersTest, ANodeNumberIsStoredOnlyWhileItIsFree) {
  const auto& [f, change] = GetParam();
  CZQVwSettingsForm& shown = ShowForm(f.cpuNo);
  const int at = Offered(shown, f.chosen);
  ASSERT_GE(at, 0) << f.chosen << " is offered";
  window.Choose(kNodeNumbers, at);
  const std::string cpu = std::to_string(f.cpuNo), chosen = std::to_string(f.chosen);
  OtherProgram([&](CZQDatabase& db) {
    if (change.takesTheNumber)
      db.Execute("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) SELECT 1, 1, " + chosen +
                 ", CPUType, 'Other' FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = " + cpu);
    else
      db.Execute("UPDATE CPUConfig SET Tag = 'Other' WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 0");
  });
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  CZQExpectAsserts traps;
  User([&] { shown.LeaveControl(kNodeNumbers); });
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
  EXPECT_EQ(Shown().find("Database error"), std::string::npos) << Shown();
  if (change.takesTheNumber) {
    EXPECT_TRUE(Refused()) << Shown();
    EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
    EXPECT_EQ(CpuAt(f.cpuNo, f.tag), 1);
    // A form filled now no longer offers the number.
    EXPECT_LT(Offered(ShowForm(f.cpuNo), f.chosen), 0);
    return;
  }
  EXPECT_FALSE(Refused()) << Shown();
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(CpuAt(f.cpuNo, f.tag), 0);
  EXPECT_EQ(CpuAt(f.chosen, f.tag), 1);
}

// The annunciator list of the DLM-6400 item: the number cell of "Lobby
// Annunciator" (CPU 1) opens its drop-down of the free numbers; another
// program adds a CPU at one of them before the user chooses it.
TEST_F(ShownNodeNumbersListTest, AnAnnunciatorsNumberIsStoredOnlyWhileItIsFree) {
  tree.Select(Find("DLM-6400"));
  const int row = SelectRow("Lobby Annunciator", 1);
  ASSERT_GE(row, 0);
  std::vector<std::pair<std::string, uint32_t>> entries;
  ASSERT_GT(List().FillCombo(row, 0, entries), 0);
  // The first number offered besides the annunciator's own.
  const auto other = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.second != 1u; });
  ASSERT_NE(other, entries.end());
  const auto [text, number] = *other;
  OtherProgram([n = number](CZQDatabase& db) {
    db.Execute("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, " + std::to_string(n) +
               ", 19, 'Other')");
  });
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  CZQExpectAsserts traps;
  User([&] { List().StoreCell(row, 0, static_cast<int>(number), text); });
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  EXPECT_EQ(Shown().find("Database error"), std::string::npos) << Shown();
  EXPECT_TRUE(Refused()) << Shown();
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
}

INSTANTIATE_TEST_SUITE_P(OtherProgram, ShownNodeNumbersTest,
                         ::testing::Combine(::testing::ValuesIn(kForms), ::testing::ValuesIn(kChanges)),
                         [](const ::testing::TestParamInfo<SNumberCase>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
