/*
 * Tests the base I/O form, which splits the addresses of a loop between DAVO and AP devices at its
 * AP start. Sensors run up to 159 and modules lie 200 higher, so one start fixes both ranges. A
 * loaded loop shows start 1 whatever is stored; leaving a start field checks the typed numbers,
 * looks for devices between the stored start and 1, then stores 1 and reports an update. The tests
 * prepare the rows first and call Make afterwards, since Make returns a form that is already
 * loaded.
 */
#include <gtest/gtest.h>

#include "jobmodel/ZQNodeCpu.h"
#include "tests/views/ZQFakeViewWindow.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVwBaseIO.h"
#include "views/ZQVwFormAsList.h"

namespace {

using B = CZQVwBaseIO;

// The texts of a loop's row: DAVO sensors, DAVO modules, AP Start, AP
// sensors, AP modules.
std::vector<std::string> RowTexts(const B& form, int loop) {
  // Loops count from 1 and kRows from 0, so loop 2 uses kRows[1]; 0 is not a valid loop here.
  const B::SLoopRow& row = B::kRows[loop - 1];
  return {form.GetControlText(row.davoSensors), form.GetControlText(row.davoModules),
          form.GetControlText(row.apStart), form.GetControlText(row.apSensors), form.GetControlText(row.apModules)};
}

bool RowShown(const B& form, int loop) {
  const B::SLoopRow& row = B::kRows[loop - 1];
  const int ids[] = {row.label, row.davoSensors, row.davoModules, row.apStart, row.apSensors, row.apModules};
  // A row is shown or hidden as a whole, so the count must be 0 or 6. The spin control is left out
  // because it stays hidden even when its row is shown.
  int shown = 0;
  for (int id : ids) shown += form.IsControlShown(id);
  EXPECT_TRUE(shown == 0 || shown == 6) << "loop " << loop << " is partly shown";
  return shown == 6;
}

// The texts for start 1: nothing lies below it, so both DAVO ranges read None.
const std::vector<std::string> kAllAP = {"None", "None", "1", "1 - 159", "201 - 359"};

}  // namespace

// Sample job 1: base I/O loop 0 and the AP loops 1 and 2, both with devices.
class VwBaseIOTest : public ::testing::Test {
protected:
  std::unique_ptr<B> Make() {
    std::unique_ptr<CZQVwBase> view = ZQFindNodeView(node)->make(node);
    auto* form = dynamic_cast<B*>(view.get());
    EXPECT_NE(form, nullptr);
    // The cast only borrowed the pointer. The view gives up ownership here and owned takes the
    // same object over; with two owners it would be deleted twice.
    view.release();
    std::unique_ptr<B> owned(form);
    owned->CreateOffScreen(&node);
    return owned;
  }
  long long APStart(int loop) {
    return env.Value("SELECT APStartAddr FROM LoopConfig WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = " +
                     std::to_string(loop));
  }
  // A third AP loop without devices whose stored AP start is `apStart`.
  void AddLoop3(int apStart) {
    env.Exec("INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) VALUES (1, 1, 3, 8, 0, " +
             std::to_string(apStart) + ")");
  }
  void AddCircuit(const char* table, int address) {
    // The circuit number is always 900, so a test can delete the probe again without touching the
    // sample's circuits.
    env.Exec(std::string("INSERT INTO ") + table + " (JobID, VersionNo, CktNo, LoopNo, DevAddr, DevType, Tag) " +
             "VALUES (1, 1, 900, 3, " + std::to_string(address) + ", 2304, 'Probe')");
  }

  // Declared before the node, so the environment exists when the node is built and outlives it.
  CZQFormTestEnv env;
  CZQNodeBaseIO node{false};
};

TEST_F(VwBaseIOTest, TheLoopsOfTheJobShowEveryAddressAsAnAPAddress) {
  // Loop 1's stored start is not 1: the form shows 1 all the same.
  env.Exec("UPDATE LoopConfig SET APStartAddr = 7 WHERE JobID = 1 AND LoopNo = 1");
  auto form = Make();
  EXPECT_EQ(ZQFindNodeView(node)->shape, EZQViewShape::Form);
  EXPECT_EQ(form->GetCPUNo(), 0);
  EXPECT_EQ(RowTexts(*form, 1), kAllAP);
  EXPECT_EQ(RowTexts(*form, 2), kAllAP);
  EXPECT_TRUE(RowShown(*form, 1));
  EXPECT_TRUE(RowShown(*form, 2));
  EXPECT_FALSE(RowShown(*form, 3));
  for (const B::SLoopRow& row : B::kRows) EXPECT_FALSE(form->IsControlShown(row.spin));
  // The hidden spin control still carries the limits 0 to 100, the same as those for a typed
  // start.
  EXPECT_EQ(form->GetSpinRange(B::kRows[0].spin), (std::pair<int, int>{0, 100}));

  // Three lines are printed although this job has no loop 3; the line of the absent loop reads 1
  // as well.
  ASSERT_EQ(form->GetPrintLineCount(), 3);
  const FormPrintLine expected[] = {{3160, 3161, "1"}, {-1, 3162, "1"}, {-1, 3163, "1"}};
  for (int n = 0; n < 3; ++n) EXPECT_EQ(form->GetPrintLine(n), expected[n]) << n;
  // Loading stores nothing.
  EXPECT_EQ(APStart(1), 7);
  EXPECT_TRUE(env.prompt.GetShown().empty());
}

TEST_F(VwBaseIOTest, TheRangesFollowTheAPStartOfTheEdit) {
  struct Case {
    std::string start;
    std::vector<std::string> texts;
  };
  // For start 40 the DAVO sensors end at 39 and the AP sensors begin at 40; adding 200 gives
  // modules up to 239 and from 240. Start 0 leaves nothing to DAVO. A text that is no number gives
  // the ranges of 0 but stays in the field as typed.
  const Case cases[] = {
      {"1", kAllAP},
      {"2", {"1 - 1", "201 - 201", "2", "2 - 159", "202 - 359"}},
      {"40", {"1 - 39", "201 - 239", "40", "40 - 159", "240 - 359"}},
      {"0", {"None", "None", "0", "0 - 159", "200 - 359"}},
      {"x", {"None", "None", "x", "0 - 159", "200 - 359"}},
  };
  auto form = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    form->SetControlText(B::kRows[1].apStart, c.start);
    // The ranges are taken from the text in the control, not from the database, so they can be
    // checked without storing anything.
    form->ShowLoopRanges(B::kRows[1], true);
    EXPECT_EQ(RowTexts(*form, 2), c.texts);
    EXPECT_TRUE(RowShown(*form, 2));
  }
  form->ShowLoopRanges(B::kRows[1], false);
  EXPECT_FALSE(RowShown(*form, 2));
}

TEST_F(VwBaseIOTest, LeavingAnAPStartStoresOne) {
  // A stored 0 makes the later 1 visible as a change, and the two deletes below remove devices
  // that could stand in the way of it.
  env.Exec("UPDATE LoopConfig SET APStartAddr = 0 WHERE JobID = 1 AND LoopNo = 2");
  env.Exec("DELETE FROM InputCircuits WHERE JobID = 1 AND LoopNo = 2 AND DevAddr < 201");
  env.Exec("DELETE FROM OutputCircuits WHERE JobID = 1 AND LoopNo = 2 AND DevAddr < 201");
  auto form = Make();
  form->SetControlText(B::kRows[1].apStart, "50");
  EXPECT_TRUE(form->EditDone(B::kRows[1].apStart));
  // The typed 50 passes the check but is not what is stored: the start always becomes 1 here, and
  // the field is set to match.
  EXPECT_EQ(APStart(2), 1);
  EXPECT_EQ(form->GetControlText(B::kRows[1].apStart), "1");
  ASSERT_EQ(env.doc.updates.size(), 1u);
  EXPECT_EQ(env.doc.updates[0], (std::pair<long, CZQNodeBase*>{1, nullptr}));
  // The refresh the update brings shows 1 too.
  form->OnUpdate(1);
  EXPECT_EQ(RowTexts(*form, 2), kAllAP);
  EXPECT_TRUE(env.prompt.GetShown().empty());
}

TEST_F(VwBaseIOTest, AStartIsRefusedWhileDevicesLieBetweenTheOldStartAndTheNew) {
  // The stored start is 40; the new one is 1. The band is 1 to 39 and 201 to 239.
  struct Case {
    const char* table;
    int address;
    bool refused;
  };
  const Case cases[] = {
      {nullptr, 0, false},          {"InputCircuits", 20, true},   {"InputCircuits", 1, true},
      {"InputCircuits", 40, false}, {"InputCircuits", 200, false}, {"OutputCircuits", 239, true},
      {"OutputCircuits", 201, true}, {"OutputCircuits", 240, false},
  };
  const std::string message =
      "Unable to set AP Start for there are devices already configured in between addresses 1 - 40 or 201 - 240.";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table ? c.table : "none") + " " + std::to_string(c.address));
    // The loop and the probe are removed first, because the cases share one database and a
    // leftover probe would decide the next case.
    env.Exec("DELETE FROM LoopConfig WHERE JobID = 1 AND LoopNo = 3");
    env.Exec("DELETE FROM InputCircuits WHERE JobID = 1 AND CktNo = 900");
    env.Exec("DELETE FROM OutputCircuits WHERE JobID = 1 AND CktNo = 900");
    env.prompt.Clear();
    env.doc.updates.clear();
    AddLoop3(40);
    if (c.table) AddCircuit(c.table, c.address);
    auto form = Make();
    EXPECT_TRUE(RowShown(*form, 3));
    // The stored start the user did not touch holds nobody: nothing on the
    // form could correct it.
    EXPECT_TRUE(form->CanClose());
    EXPECT_TRUE(env.prompt.GetShown().empty());
    form->SetControlText(B::kRows[2].apStart, "50");
    // The band runs from the new start 1 up to, but not including, the stored 40; the typed 50
    // does not widen it. A sensor at 40 lies below 50 and still does not refuse the change.
    EXPECT_EQ(form->EditDone(B::kRows[2].apStart), !c.refused);
    EXPECT_EQ(APStart(3), c.refused ? 40 : 1);
    EXPECT_EQ(env.doc.updates.empty(), c.refused);
    if (c.refused) {
      ASSERT_EQ(env.prompt.GetShown().size(), 1u);
      EXPECT_EQ(env.prompt.GetShown()[0].stringId, 625);
      EXPECT_EQ(env.prompt.GetShown()[0].text, message);
      // Nor may the job close with the start typed there: the refusal
      // names the loop's field.
      form->SetControlText(B::kRows[2].apStart, "50");
      // Emptied so that the messages read next come from CanClose alone.
      env.prompt.Clear();
      EXPECT_FALSE(form->CanClose());
      // Closing shows a single message, 1328, which names the loop, the typed text and the reason,
      // so the user can find the field.
      EXPECT_EQ(env.Shown(), std::vector<int>{1328});
      EXPECT_EQ(env.prompt.GetShown()[0].text,
                "Field validation error.\nYou must correct the error before closing the job.\n\nAdvanced "
                "Protocol: Loop 3 APStart \"50\"\n" +
                    message);
    } else {
      EXPECT_TRUE(env.prompt.GetShown().empty());
      EXPECT_TRUE(form->CanClose());
    }
  }
}

TEST_F(VwBaseIOTest, AStartOutsideZeroToOneHundredIsNoNumberToStore) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"101", "Please enter an integer between 0 and 100."},
      {"-1", "Please enter an integer between 0 and 100."},
      {"abc", "Please enter an integer."},
      {"", "Please enter an integer."},
  };
  // Loop 1 starts from 0, so an unwanted store of 1 would show in the check of its start.
  env.Exec("UPDATE LoopConfig SET APStartAddr = 0 WHERE JobID = 1 AND LoopNo = 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    env.prompt.Clear();
    auto form = Make();
    // Any of the three edits is read before a store.
    form->SetControlText(B::kRows[0].apStart, c.text);
    // The bad text is in loop 1's field while loop 2's is being left. It must still refuse,
    // because one store covers the fields of the whole form.
    EXPECT_FALSE(form->EditDone(B::kRows[1].apStart));
    ASSERT_EQ(env.prompt.GetShown().size(), 1u);
    EXPECT_EQ(env.prompt.GetShown()[0].text, c.message);
    EXPECT_FALSE(form->CanClose());
    EXPECT_EQ(APStart(1), 0);
    EXPECT_TRUE(env.doc.updates.empty());
  }
}

TEST_F(VwBaseIOTest, ALoopThatIsMissingOrSuspendedEditsStoreNothing) {
  env.Exec("UPDATE LoopConfig SET APStartAddr = 0 WHERE JobID = 1 AND LoopNo = 2");
  auto form = Make();
  // Loop 3 does not exist: nothing to store.
  EXPECT_TRUE(form->EditDone(B::kRows[2].apStart));
  // A store for a loop that is not there must not create its row either.
  EXPECT_EQ(env.Value("SELECT COUNT(*) FROM LoopConfig WHERE JobID = 1 AND LoopNo = 3"), 0);
  // While edits are suspended (a restore, say) nothing reaches the database.
  form->SetEditsSuspended(true);
  // Suspended edits report success, so focus can move on, but the stored 0 must not become 1.
  EXPECT_TRUE(form->EditDone(B::kRows[1].apStart));
  EXPECT_EQ(APStart(2), 0);
  EXPECT_TRUE(env.doc.updates.empty());
  EXPECT_TRUE(env.prompt.GetShown().empty());
}

TEST_F(VwBaseIOTest, ALockedOrWriteProtectedVersionDisablesTheFormAndLetsItClose) {
  // Loop 1 keeps devices below its stored start 40: nothing the user could
  // correct on the form, so every version closes.
  env.Exec("UPDATE LoopConfig SET APStartAddr = 40 WHERE JobID = 1 AND LoopNo = 1");
  struct Case {
    bool locked, writeProtected, enabled;
  };
  for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.locked) + std::to_string(c.writeProtected));
    env.prompt.Clear();
    env.doc.locked = c.locked;
    env.doc.writeProtected = c.writeProtected;
    // Built directly instead of through Make, so that a fake window can record the enable calls.
    // It is attached before the initial update, which is where the form sets its state.
    B form;
    CZQFakeViewWindow window;
    form.AttachWindow(&window, &node);
    form.OnInitialUpdate();
    EXPECT_EQ(window.enabled, c.enabled);
    // The window might be enabled from the start, so the state alone proves little; there must
    // also have been a call.
    ASSERT_FALSE(window.enableCalls.empty());
    EXPECT_TRUE(form.CanClose());
    EXPECT_FALSE(env.prompt.WasShown(1328));
    // The window is declared after the form and so destroyed before it. Detaching keeps the form
    // from holding a pointer to a window that is gone.
    form.DetachWindow();
  }
}

TEST_F(VwBaseIOTest, TwoVersionsCompareThroughTheLines) {
  // Job 3 version 1 has no AP loops: its lines read 1 all the same.
  env.doc.compared = {3, 1};
  env.doc.diffMode = true;
  CZQNodeBaseIO open(false);
  // The partner is the node of the compared version; the print view is made for the open node,
  // which owns it.
  open.SetPartner(std::make_unique<CZQNodeBaseIO>(true));
  std::unique_ptr<CZQVwBase> view = ZQMakePrintView(open);
  auto* list = dynamic_cast<CZQVwFormAsList*>(view.get());
  ASSERT_NE(list, nullptr);
  // The list wraps a real base I/O form, whose print lines become the rows checked below.
  ASSERT_NE(dynamic_cast<B*>(list->GetForm()), nullptr);
  ASSERT_EQ(list->List().GetRowCount(), 3);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(list->List().GetText(r, 2), "1") << r;
  // The comparison works on the printed values. Both sides read 1 on all three lines, so the
  // missing loops of job 3 do not count as differences.
  EXPECT_EQ(open.GetDiffCount(), 0);
}
