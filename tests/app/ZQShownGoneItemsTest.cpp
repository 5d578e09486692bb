// Display items the lists showed, after another program on the same job
// database took them away or changed them: sample job 1's DL-5000 (CPU 2)
// with its "24 Switch Frame" (frame 1) holding the "Kitchen Bypass" item.
// A paste of an item that went or changed while Paste Special asked the
// user is refused with its message: no row of any job changes, no assertion
// trap, and the program goes on.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/jobdoc/ZQJobTreeCmds.h"
#include "database/recordsets/SetDisplayFrames.h"
#include "database/recordsets/SetLedLookup.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/ZQCmdIds.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "tests/app/ZQShownChangeFixture.h"
#include "tests/support/ZQExpectAsserts.h"
#include "tests/support/ZQJobFixture.h"
#include "views/ZQAdderRows.h"
#include "views/ZQVwAnnunList.h"
#include "views/ZQVwDisplayAdder.h"

namespace {

using Item = IZQTreeSink::Item;
using Lines = std::vector<std::string>;
using OtherWork = std::function<void(CZQDatabase&)>;

struct SOtherChange {
  const char* name;
  OtherWork work;
};
void PrintTo(const SOtherChange& c, std::ostream* os) { *os << c.name; }

// The item copied is taken away or assigned anew while Paste Special asks
// the user; the paste then went on with what stood there.
const SOtherChange kSourceChanged[] = {
    {"deletes the item copied",
     [](CZQDatabase& db) {
       CSetLedLookup leds(&db);
       leds.OpenCPU(1, 1, 2);
       leds.DeleteItem(1, 0);
     }},
    {"deletes the frame of the item copied", [](CZQDatabase& db) { CSetDisplayFrames::DeleteFrame(1, 1, 2, 1, &db); }},
    {"deletes the frame before it, which moves the item copied down",
     [](CZQDatabase& db) { CSetDisplayFrames::DeleteFrame(1, 1, 2, 0, &db); }},
    {"gives the item copied another LED type",
     [](CZQDatabase& db) {
       db.Execute("UPDATE LedDefinitions SET LedType = 88 WHERE JobID = 1 AND VersionNo = 1 AND LedGrp IN (SELECT "
                  "LedGrp FROM LedLookup WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 2 AND FrameNo = 1 AND LedNo = "
                  "0)");
     }},
};

class CDialogWhile : public CZQNoTreeDialogs {
public:
  std::optional<DisplayPasteOptions> RunPasteSpecialDispItems(uint32_t, const std::vector<uint32_t>&, int) override {
    if (during) during();
    return DisplayPasteOptions{};
  }
  std::function<void()> during;
};

// Sample job 1 with a copy of the DL-5000's 24 Switch Frame behind the
// DLM-6400's frames (CPU 1, frame 2), whose free item takes a paste or a
// drop; the DL-5000's frame shown, its "Kitchen Bypass" row selected.
void CopySwitchFrameOntoDlm6400(CZQShownChangeFixture& f) {
  f.Open(1, 1);
  f.tree.Select(f.Find("24 Switch Frame", f.Find("DL-5000")));
  f.tree.OnCopy();
  f.tree.Select(f.Find("DLM-6400"));
  ASSERT_TRUE(f.User([&] { f.cmds.Run(ZQ_ID_TREE_PASTE); })) << f.Shown();
  f.tree.Select(f.Find("24 Switch Frame", f.Find("DL-5000")));
  f.SelectRows({"Kitchen Bypass"}, ZQAdderCol::Tag);
}

struct PasteSourceChangedTest : ::testing::TestWithParam<SOtherChange>, CZQShownChangeFixture {};

TEST_P(PasteSourceChangedTest, PasteSpecialWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(CopySwitchFrameOntoDlm6400(*this));
  ASSERT_TRUE(List().OnCommand(ZQCmd::Copy));
  tree.Select(Find("24 Switch Frame", Find("DLM-6400")));
  ASSERT_EQ(List().GetNode()->GetCPUNo(), 1);
  ASSERT_EQ(List().List().GetText(1, ZQAdderCol::Type), "<unassigned>");
  for (int r = 0; r < List().List().GetRowCount(); ++r) List().List().GetRow(r).selected = r == 1;
  List().SelectChanged();
  CDialogWhile dialog;
  std::optional<CZQVersionSnapshot> before, others;
  dialog.during = [&] {
    OtherProgram(GetParam().work);
    before.emplace(Snapshot(1));
    others.emplace(Outside(1));
  };
  tree.SetDialogs(&dialog);
  CZQExpectAsserts traps;
  User([&] { cmds.Run(ZQ_ID_TREE_PASTE_SPECIAL); });
  tree.SetDialogs(&dialogs);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  ASSERT_TRUE(before.has_value()) << "the dialog was not shown: " << Shown();
  ExpectSourceGone(*before, *others);
  // The program goes on: the list of the adder shows what stands.
  EXPECT_NE(Find("DL-5000"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AnotherProgram, PasteSourceChangedTest, ::testing::ValuesIn(kSourceChanged));

// Items of a display adder's list dropped with Paste Special onto a free
// item of another adder, while another program commits a change that leaves
// both lists as they were shown: the check after the dialog fills an
// off-screen twin of the list (on the same adder), which must not take the
// item sets the paste is working with from under it. The paste lands on the
// row the user dropped onto, and nothing else changes.
struct DropWhileOtherProgramTest : ::testing::Test, CZQShownChangeFixture {};

TEST_F(DropWhileOtherProgramTest, ADropGoesOnWhenAnotherProgramChangedNothingShown) {
  ASSERT_NO_FATAL_FAILURE(CopySwitchFrameOntoDlm6400(*this));
  CZQMemDataObject data;
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(data, ZQ_CF_DISPLAY_ITEMS, List().List().GetSelectedItemData(),
                                                List().GetNode()));
  tree.Select(Find("24 Switch Frame", Find("DLM-6400")));
  auto* shown = dynamic_cast<CZQVwDisplayAdder*>(&List());
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(List().List().GetText(1, ZQAdderCol::Type), "<unassigned>");
  std::vector<Lines> rows;
  for (int r = 0; r < List().List().GetRowCount(); ++r) rows.push_back(List().List().GetRow(r).texts);
  CDialogWhile dialog;
  std::optional<CZQVersionSnapshot> others;
  dialog.during = [&] {
    OtherProgram([](CZQDatabase& db) { db.Execute("UPDATE CPUConfig SET Tag = 'Other' WHERE JobID = 2"); });
    others.emplace(Outside(1));
  };
  tree.SetDialogs(&dialog);
  CZQExpectAsserts traps;
  EXPECT_TRUE(User([&] { shown->Drop(data, 1, ZQ_PASTE_SPECIAL); })) << Shown();
  tree.SetDialogs(&dialogs);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  ASSERT_TRUE(others.has_value()) << "the dialog was not shown: " << Shown();
  EXPECT_FALSE(Refused()) << Shown();
  EXPECT_EQ(others->Diff(Outside(1)), Lines{});
  // The item landed on the row dropped onto; every other row is as it was.
  CZQVwBaseList& now = List();
  ASSERT_EQ(now.List().GetRowCount(), static_cast<int>(rows.size()));
  EXPECT_EQ(now.List().GetText(1, ZQAdderCol::Tag), "Kitchen Bypass");
  for (int r = 0; r < now.List().GetRowCount(); ++r) {
    if (r == 1) continue;
    EXPECT_EQ(now.List().GetRow(r).texts, rows[static_cast<size_t>(r)]) << r;
  }
}

}  // namespace

namespace {

// Another program or an import stored a display annunciator under CPU 70,
// a number no display item key holds (keys hold CPUs 0 to 63). Showing its
// adder trapped once a row; a paste of the adder copied in the tree trapped
// on its items. Each is refused naming the stored number, and writes nothing.
struct StoredFarCpuTest : ::testing::Test, CZQShownChangeFixture {
  StoredFarCpuTest() {
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 70, 16, 'Far')");
    Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (1, 1, 70, 0, 4), "
         "(1, 1, 70, 1, 14)");
    Open(1, 1);
  }
  // The adder of CPU 70 at frame 1 (its 24 Switch Frame).
  Item FarAdder(Item parent = nullptr) {
    CZQTreeModel& m = *tree.GetModel();
    for (Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
      const auto* adder = dynamic_cast<const CZQNodeDispAdder*>(m.GetNode(item));
      if (adder && adder->GetCPUNo() == 70 && adder->GetFirstFrame() == 1) return item;
      if (Item found = FarAdder(item)) return found;
    }
    return nullptr;
  }
};

TEST_F(StoredFarCpuTest, ShowingAndPastingItsAdderSayWhatIsStored) {
  const Item far = FarAdder();
  ASSERT_NE(far, nullptr);
  const CZQVersionSnapshot before = Snapshot(1), others = Outside(1);
  CZQExpectAsserts traps;
  prompt.Clear();
  tree.Select(far);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  EXPECT_TRUE(prompt.WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_INVALID_VALUE))) << Shown();
  EXPECT_NE(Shown().find("CPU 70"), std::string::npos) << Shown();
  EXPECT_EQ(List().List().GetRowCount(), 0);

  tree.OnCopy();
  tree.Select(Find("DLM-6400"));
  prompt.Clear();
  User([&] { cmds.Run(ZQ_ID_TREE_PASTE); });
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  EXPECT_TRUE(prompt.WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_INVALID_VALUE))) << Shown();
  EXPECT_NE(Shown().find("CPU 70"), std::string::npos) << Shown();
  EXPECT_EQ(before.Diff(Snapshot(1)), Lines{});
  EXPECT_EQ(others.Diff(Outside(1)), Lines{});
  // The program goes on: the adders it can name show their items.
  tree.Select(Find("24 Switch Frame", Find("DL-5000")));
  EXPECT_GT(List().List().GetRowCount(), 0);
}

}  // namespace

namespace {

// Another program holds the job database's write lock with a transaction
// of its own when the user opens the CPU number list of a row of an
// annunciator list: the read of the free numbers fails ("database is
// locked"). It trapped; the failure is shown and the program goes on.
struct LockedAnnunComboTest : ::testing::Test, CZQShownChangeFixture {
  CZQVwAnnunList* ShowAnnunList(Item parent = nullptr) {
    CZQTreeModel& m = *tree.GetModel();
    for (Item item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
      tree.Select(item);
      if (auto* list = dynamic_cast<CZQVwAnnunList*>(view.get()); list && list->List().GetRowCount() > 0)
        return list;
      if (CZQVwAnnunList* found = ShowAnnunList(item)) return found;
    }
    return nullptr;
  }
};

TEST_F(LockedAnnunComboTest, TheFailedReadIsShownNotTrapped) {
  Open(1, 1);
  CZQVwAnnunList* list = ShowAnnunList();
  ASSERT_NE(list, nullptr) << "no annunciator list with a row";
  std::vector<std::pair<std::string, uint32_t>> entries;
  ASSERT_GT(list->FillCombo(0, 0, entries), 0);
  Exec("PRAGMA busy_timeout = 20");
  CZQSqliteDb locker(copy.JobDbPath());
  locker.Exec("BEGIN EXCLUSIVE");
  CZQExpectAsserts traps;
  prompt.Clear();
  entries.clear();
  EXPECT_EQ(list->FillCombo(0, 0, entries), 0);
  EXPECT_EQ(traps.Count(), 0) << traps.First();
  EXPECT_NE(Shown().find("locked"), std::string::npos) << Shown();
  locker.Exec("ROLLBACK");
  // The program goes on: the list of numbers comes once the lock is gone.
  entries.clear();
  EXPECT_GT(list->FillCombo(0, 0, entries), 0);
}

}  // namespace
