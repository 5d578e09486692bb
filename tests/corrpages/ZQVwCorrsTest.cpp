// The correlations pane: the pages a selection gets, the tab memory and
// highlights, add, delete and paste, the Add dialog's mirroring, the compare
// of two versions and the counts of the correlation reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "corrpages/ZQCopiedItems.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQCorrPageTable.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "jobmodel/ZQNodeBase.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/corrpages/ZQCorrTestEnv.h"
#include "tests/corrpages/ZQTestCorrPage.h"
#include "tests/support/ZQTestEnv.h"

namespace {

// The key a copy of the circuit row gives: its circuit named by loop and
// address (the row key itself when the circuit is not there).
uint32_t Copied(uint32_t rowKey) {
  // The kind inside the row key decides whether the circuit is looked up among the outputs or the
  // inputs.
  return ZQCircuitCopyKey(CZQNodeBase::OpenVersion(), rowKey, ZQIsOutputKind(ZQRowKind(rowKey))).value_or(rowKey);
}
// Outputs use 100 plus their number as the last key part and inputs the plain number, so input 1
// and output 1 differ there too.
uint32_t Out(uint32_t ckt) { return ZQSelCircuitKey(true, ckt, 1, 100 + ckt); }
uint32_t In(uint32_t ckt) { return ZQSelCircuitKey(false, ckt, 1, ckt); }
// A custom message of CPU 1 (type 0: of inputs, 1: of outputs).
uint32_t Msg(uint32_t msgNo, uint32_t type) { return *ZQEncodeMessageItem({1, type, msgNo}); }
// A display item of CPU 0, frame 0: its LED, LED type and category.
uint32_t Disp(uint32_t led, uint32_t ledType, uint32_t category) {
  // The result is dereferenced unchecked, so tests may pass only parts that the encoder accepts.
  return *ZQEncodeDisplayItem({led, 0, 0, ZQDisplayKindOfCategory(category), ledType});
}

// Captions in tab order, so a comparison checks the order of the pages as well as their presence.
std::vector<unsigned> Captions(const CZQVwCorrs& pane) {
  std::vector<unsigned> c;
  for (int i = 0; i < pane.GetPageCount(); ++i) c.push_back(pane.GetPage(i)->GetCaptionId());
  return c;
}

// The page classes that the selection test registers. The first one is also the class of the
// fixture's own registration, which is why the cleanup there leaves it alone.
const char* const kPageClasses[] = {
    "CZQPgDevDevCorrs", "CZQPgProvDevCorrs", "CZQPgDevStatusCorrs", "CZQPgDevMsgCorrs", "CZQPgDevDispOptCorrs",
    "CZQPgDevManCtlOptCorrs", "CZQPgDevOptZnCorrs", "CZQPgDevPhoneConnectCorrs", "CZQPgDevHazCorrs",
    "CZQPgDevDispIptCorrs", "CZQPgDevManCtlIptCorrs", "CZQPgDispIptDevCorrs", "CZQPgDispOptDevCorrs",
    "CZQPgManCtlIptDevCorrs", "CZQPgManCtlOptDevCorrs", "CZQPgZoneDevCorrs", "CZQPgPhoneSelDevCorrs",
    "CZQPgStatusDevCorrs", "CZQPgStatusSysLedCorrs", "CZQPgStatusComCtlIptCorrs", "CZQPgMsgDevCorrs",
    "CZQPgBypIptCorrs", "CZQPgBypOptCorrs", "CZQPgBypLedCorrs", "CZQPgHazIptCorrs", "CZQPgHazOptCorrs",
    "CZQPgOptZnDevCorrs", "CZQPgOptZnStatusCorrs"};

// The Add dialog as the pane sees it.
class CFakeAddDlg : public IZQAddCorrsDlg {
public:
  // Writes into the caller's log by reference, because a test must still read "closed" after the
  // dialog is gone. The log therefore has to outlive the dialog.
  explicit CFakeAddDlg(std::vector<std::string>& log) : log(log) {}
  ~CFakeAddDlg() override { log.push_back("closed"); }
  void RebuildPages() override { log.push_back("rebuild"); }
  void RefreshCandidates() override { log.push_back("refresh"); }
  void ActivatePage(uint8_t kind, unsigned caption) override {
    // Kind and caption in one text, as in "activate 0/641".
    log.push_back("activate " + std::to_string(kind) + "/" + std::to_string(caption));
  }
  std::vector<std::string>& log;
};

// The environment's prompt answers while it lives; the binary's prompt is
// back after it, so tests run after it in the same process still see what
// they are asked.
TEST(CorrTestEnv, GivesBackThePromptItReplaced) {
  // The starting point has to hold first; otherwise the last check could pass or fail because of
  // an earlier test.
  ASSERT_EQ(theApp.GetPrompt(), &ZQTestPrompt());
  {
    // The inner block ends the environment's life before the final check.
    CZQCorrTestEnv env;
    EXPECT_EQ(theApp.GetPrompt(), &env.prompt);
  }
  EXPECT_EQ(theApp.GetPrompt(), &ZQTestPrompt());
}

class CorrPaneTest : public ::testing::Test {
public:
  CorrPaneTest() {
    // The maker is static and captures this fixture, so the destructor must clear it before the
    // fixture is gone.
    CZQVwCorrs::SetAddDialogMaker([this](CZQVwCorrs&) { return std::make_unique<CFakeAddDlg>(dialogLog); });
  }
  ~CorrPaneTest() override {
    CZQVwCorrs::SetAddDialogMaker(nullptr);
    // The refused key is static too and would otherwise reach the next test.
    CZQTestCorrPage::s_refuseKey = 0;
  }
  // Without a version in the condition both versions change. The device type is always written, so
  // a call with the default also undoes a special one.
  void SetInput(int ckt, int processType, int devType = 2304) {
    env.Exec("UPDATE InputCircuits SET ProcessType = " + std::to_string(processType) + ", DevType = " +
             std::to_string(devType) + " WHERE JobID = 30 AND CktNo = " + std::to_string(ckt));
  }
  // The device type matters on its own: process type 15 with 268 is a phone control output, with
  // the default 2308 a plain one.
  void SetOutput(int ckt, int processType, int devType = 2308) {
    env.Exec("UPDATE OutputCircuits SET ProcessType = " + std::to_string(processType) + ", DevType = " +
             std::to_string(devType) + " WHERE JobID = 30 AND CktNo = " + std::to_string(ckt));
  }
  void SetProduct(int product) { env.Exec("UPDATE Jobs SET ProductType = " + std::to_string(product) + " WHERE JobID = 30"); }
  // Counts in version 1 only, the open one, so edits can be followed without the compared version.
  long long IOCorrs(int optCkt) {
    return env.Value("SELECT COUNT(*) FROM IOCorrs WHERE JobID = 30 AND VersionNo = 1 AND OptCkt = " +
                     std::to_string(optCkt));
  }

  // Declared first and so destroyed last: the registration and the pane go while the environment
  // still stands.
  CZQCorrTestEnv env;
  CZQTestCorrPage::Registration testPage;
  // Must stand before the pane. Members are destroyed in reverse order, and a dialog still open in
  // the pane writes "closed" here when it goes.
  std::vector<std::string> dialogLog;
  CZQVwCorrs pane;
};

TEST_F(CorrPaneTest, ASelectionGetsThePagesOfItsKind) {
  // A null setup means that the defaults restored before each case are enough.
  struct Case {
    const char* name;
    std::function<void(CorrPaneTest&)> setup;
    int format;
    std::vector<uint32_t> selection;
    bool valid;
    std::vector<unsigned> captions;
  };
  // An invalid selection gets the single page 652. That is not the same as a valid one without
  // pages, like the release output on product 6, which is valid with an empty list.
  const std::vector<Case> cases = {
      {"input, waterflow, no switch frames or message CPUs", nullptr, 1, {In(1)}, true, {644, 645, 650, 664}},
      {"input alarm on product 2 gets the hazard zones", [](CorrPaneTest& t) { t.SetInput(1, 1); }, 1, {In(1)}, true,
       {644, 645, 650, 658, 664}},
      {"input remote silence: only hazard zones", [](CorrPaneTest& t) { t.SetInput(1, 9); }, 1, {In(1)}, true, {658}},
      {"output (product 2 has status correlations)", nullptr, 1, {Out(1)}, true, {640, 641, 642, 643, 648, 650, 664}},
      {"output without status correlations", [](CorrPaneTest& t) { t.env.Exec("UPDATE SYSProducts SET SupportsStatusCorrs = 0 WHERE ProductType = 2"); }, 1, {Out(1)}, true,
       {640, 641, 642, 643, 650, 664}},
      {"output with a message CPU", [](CorrPaneTest& t) { t.env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType) VALUES (30, 1, 1, 1)"); },
       1, {Out(1)}, true, {640, 641, 642, 643, 648, 649, 650, 664}},
      {"release output on product 2", [](CorrPaneTest& t) { t.SetOutput(1, 12); }, 1, {Out(1)}, true, {658}},
      {"release output on product 6: no page", [](CorrPaneTest& t) { t.SetOutput(1, 12); t.SetProduct(6); }, 1,
       {Out(1)}, true, {}},
      {"phone control output", [](CorrPaneTest& t) { t.SetOutput(1, 15, 268); }, 1, {Out(1)}, true, {651}},
      {"two phone control outputs", [](CorrPaneTest& t) { t.SetOutput(1, 15, 268); }, 1, {Out(1), Out(2)}, false,
       {652}},
      {"input and output mixed", nullptr, 1, {In(1), Out(1)}, false, {652}},
      {"remote switch input", [](CorrPaneTest& t) { t.SetInput(1, 8); }, 1, {In(1)}, false, {652}},
      {"two custom messages", nullptr, 32, {Msg(0, 1), Msg(1, 1)}, false, {652}},
      {"one output message", nullptr, 32, {Msg(0, 1)}, true, {644, 645}},
      {"one input message", nullptr, 32, {Msg(0, 0)}, true, {640, 641, 642, 643}},
      {"a \"Man Ctrl\" message of an older job", nullptr, 32, {Msg(2, 2)}, false, {652}},
      {"display LED type 10", nullptr, 2, {Disp(1, 10, 3)}, true, {640, 641, 642, 643, 644, 645}},
      {"display items of two LED types", nullptr, 2, {Disp(1, 10, 3), Disp(2, 2, 3)}, false, {652}},
      {"display item category 12", nullptr, 2, {Disp(1, 10, 12)}, false, {652}},
      {"bypass groups", nullptr, 64, {1}, true, {640, 641, 642, 643, 644, 645, 650}},
      {"hazard zone of type 0", [](CorrPaneTest& t) { t.env.Exec("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type) VALUES (30, 1, 0, 'Z', 0)"); },
       128, {0}, true, {640, 655, 656, 657, 654}},
      {"hazard zone of type 2", [](CorrPaneTest& t) { t.env.Exec("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type) VALUES (30, 1, 0, 'Z', 2)"); },
       128, {0}, true, {640, 655, 656, 657, 654, 653}},
      {"output zones", nullptr, 512, {1}, true, {640, 641, 642, 643, 648, 806}},
      {"output zones without status correlations", [](CorrPaneTest& t) { t.env.Exec("UPDATE SYSProducts SET SupportsStatusCorrs = 0 WHERE ProductType = 2"); }, 512, {1}, true,
       {640, 641, 642, 643, 806}},
      {"status on product 2", nullptr, 4, {1}, true, {644, 645}},
  };
  // Every page class of the tables stands as a test page with its caption.
  std::vector<uint8_t> hazardKinds;
  // The maker captures hazardKinds by reference, so it must not be called once this test has
  // returned.
  for (const char* name : kPageClasses)
    ZQRegisterCorrPage(name, [&hazardKinds](CZQPgParent* host, const SZQPageDef& def) {
      // The kind is taken from the page definition, because the test page made from it always
      // reports input circuits.
      if (std::string(def.className) == "CZQPgDevHazCorrs") hazardKinds.push_back(def.kind);
      return std::make_unique<CZQTestCorrPage>(host, def.caption, def.type);
    });
  for (const Case& c : cases) {
    // The cases share one database, so whatever a setup may change is put back first. CPU 0 is
    // kept, and only CPUs added by a case go.
    env.Exec("DELETE FROM HazardZones WHERE JobID = 30");
    env.Exec("DELETE FROM CPUConfig WHERE JobID = 30 AND CPUNo <> 0");
    SetInput(1, 2);
    SetOutput(1, 15);
    SetProduct(2);
    env.Exec("UPDATE SYSProducts SET SupportsStatusCorrs = 1 WHERE ProductType = 2");
    // Runs after the reset and before the pane reads the data, or its changes would be lost or
    // come too late.
    if (c.setup) c.setup(*this);
    // A pane of its own, so the pages can't come from the case before.
    CZQVwCorrs view;
    view.DisplayCorrs(c.format, c.selection, false, ZQ_CORRMODE_OPEN);
    EXPECT_EQ(view.IsSelectionValid(), c.valid) << c.name;
    EXPECT_EQ(Captions(view), c.captions) << c.name;
  }
  // The fixture's registration removes its own class later, when it is destroyed.
  for (const char* name : kPageClasses)
    if (std::string(name) != CZQTestCorrPage::kClassName) ZQRegisterCorrPage(name, nullptr);
  // The circuits' hazard page never shares the output-zone page's kind.
  ASSERT_FALSE(hazardKinds.empty());
  // The assertion before this keeps the loop from passing just because no hazard page was made.
  for (uint8_t kind : hazardKinds) EXPECT_EQ(kind, ZQ_KIND_DEVHAZ);
}

TEST_F(CorrPaneTest, AnInputsPagesCompareEqualWithoutCorrelations) {
  pane.DisplayCorrs(1, {In(1)}, false, ZQ_CORRMODE_OPEN);
  EXPECT_TRUE(pane.IsSelectionValid());
  // 650: the display page, 664: the output-zone page.
  EXPECT_EQ(Captions(pane), (std::vector<unsigned>{644, 645, 650, 664}));
  // The pages without rows have nothing to compare.
  env.CompareWithVersion2();
  // The same input is looked up in both versions; two empty sets must count as equal, not as a
  // difference.
  EXPECT_TRUE(pane.CompareCorrs(1, In(1), In(1)));
}

TEST_F(CorrPaneTest, HighlightsTabsWithRowsAndReopensTheLastTab) {
  pane.DisplayCorrs(1, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  ASSERT_EQ(Captions(pane), (std::vector<unsigned>{640, 641, 642, 643, 648, 650, 664}));
  // Only the page of type 4 reads rows, so the first tab is the highlighted one and the next is
  // not.
  EXPECT_TRUE(pane.IsHighlighted(0));
  EXPECT_FALSE(pane.IsHighlighted(1));
  EXPECT_EQ(pane.GetActiveIndex(), 0);
  EXPECT_EQ(pane.GetActiveCorrPage()->List().Model().GetRowCount(), 3);

  pane.ActivatePageAt(2);  // "Trbl."
  pane.DisplayCorrs(1, {Out(2)}, false, ZQ_CORRMODE_OPEN);
  // The new output has the same set of pages, and the tab chosen for output 1 is opened again.
  EXPECT_EQ(pane.GetActiveCorrPage()->GetCaptionId(), 642u);

  pane.DisplayCorrs(1, {In(1)}, false, ZQ_CORRMODE_OPEN);
  // An input has no page 642, so the remembered tab can't be found and the first one opens.
  EXPECT_EQ(pane.GetActiveIndex(), 0);

  // An empty selection leaves the pages as they are.
  pane.DisplayCorrs(1, {}, false, ZQ_CORRMODE_OPEN);
  EXPECT_EQ(Captions(pane), (std::vector<unsigned>{644, 645, 650, 664}));  // 664: the output-zone page
}

TEST_F(CorrPaneTest, DeletesTheSelectedRowsAfterConfirmation) {
  pane.DisplayCorrs(1, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  CZQPgBase* page = pane.GetActiveCorrPage();
  // The selection is made once and survives both refused attempts below, so the Delete key finds
  // the row still selected.
  page->List().Model().SelectItem(0, true);

  // Answering No must leave the table alone.
  env.prompt.Answer(ZQ_IDNO);
  pane.DeleteItems();
  EXPECT_EQ(IOCorrs(1), 3);

  // In a version that may not be changed the command does nothing.
  env.doc.editable = false;
  pane.DeleteItems();
  EXPECT_EQ(IOCorrs(1), 3);
  env.doc.editable = true;

  env.prompt.Answer(ZQ_IDYES);
  // The Delete key (46) must take the same way as the command, with question 735 before it.
  page->OnKeyDown(46);
  EXPECT_TRUE(env.prompt.WasShown(735));
  EXPECT_EQ(IOCorrs(1), 2);
  EXPECT_EQ(page->List().Model().GetRowCount(), 2);

  for (int i = 0; i < 2; ++i) {
    // The list is refilled after each delete, so a row has to be selected again. Two rounds take
    // the last two rows.
    page->List().Model().SelectItem(0, true);
    env.prompt.Answer(ZQ_IDYES);
    pane.DeleteItems();
  }
  EXPECT_EQ(IOCorrs(1), 0);
  // The highlight has to go with the last row, not only when a new selection is shown.
  EXPECT_FALSE(pane.IsHighlighted(0));
}

TEST_F(CorrPaneTest, PastesOntoThePageOfTheKeysKindAndType) {
  // Output 4 starts without correlations, so any row counted below comes from a paste.
  pane.DisplayCorrs(1, {Out(4)}, false, ZQ_CORRMODE_OPEN);
  EXPECT_FALSE(pane.IsHighlighted(0));

  // Rows of a "Signal" page (outputs, type 8) have no page on an output circuit.
  pane.PasteCorrs({Copied(ZQCircuitRowKey(5, 8, ZQ_KIND_OUTPUT_CKTS))});
  EXPECT_TRUE(env.prompt.WasShown(422));
  // A type without its page on the sheet is refused the same way.
  env.prompt.Clear();
  // The kind fits this sheet but the type does not: inputs of type 9 have no page on an output
  // circuit.
  pane.PasteCorrs({Copied(ZQCircuitRowKey(5, 9, ZQ_KIND_INPUT_CKTS))});
  EXPECT_TRUE(env.prompt.WasShown(422));
  EXPECT_EQ(IOCorrs(4), 0);

  // Not while the version may not be changed.
  env.doc.editable = false;
  pane.PasteCorrs({Copied(ZQCircuitRowKey(5, 4, ZQ_KIND_INPUT_CKTS))});
  EXPECT_EQ(IOCorrs(4), 0);
  env.doc.editable = true;

  // Two keys for one page give two pairs with output 4, and the tab lights up without a new
  // selection.
  pane.PasteCorrs({Copied(ZQCircuitRowKey(5, 4, ZQ_KIND_INPUT_CKTS)), Copied(ZQCircuitRowKey(6, 4, ZQ_KIND_INPUT_CKTS))});
  EXPECT_EQ(IOCorrs(4), 2);
  EXPECT_TRUE(pane.IsHighlighted(0));
}

TEST_F(CorrPaneTest, AddsTheSelectedCandidatesUntilAPageRefuses) {
  pane.DisplayCorrs(1, {Out(4)}, false, ZQ_CORRMODE_OPEN);
  pane.ShowCorrDlg();
  ASSERT_NE(pane.GetAddDialog(), nullptr);
  // A page without a host has no exclusion list and so offers every input circuit.
  CZQTestCorrPage candidates(nullptr, 640, 4);
  candidates.RefreshList();
  CZQListModel& list = candidates.List().Model();
  // Rows count from 0 in circuit order, so 1, 2 and 5 are the circuits 2, 3 and 6.
  for (int row : {1, 2, 5}) list.GetRow(row).selected = true;
  // Type 4 and kind 0 must match what the candidate page puts into its keys, or nothing would be
  // refused.
  CZQTestCorrPage::s_refuseKey = ZQCircuitRowKey(3, 4, 0);

  dialogLog.clear();
  // One refused candidate makes the whole call false, although the add before it stays in the
  // table.
  EXPECT_FALSE(pane.AddCorrs(list, 640));
  EXPECT_EQ(IOCorrs(4), 1);  // circuit 2 went in, 3 refused, 6 never tried
  // Only the candidate that was added has left the list.
  EXPECT_EQ(list.GetRowCount(), 8);
  EXPECT_TRUE(pane.IsHighlighted(0));

  CZQTestCorrPage::s_refuseKey = 0;
  // Circuits 3 and 6 are still selected, so the same call now finishes the work: 1 + 2 pairs in
  // the table and 8 - 2 candidates left.
  EXPECT_TRUE(pane.AddCorrs(list, 640));
  EXPECT_EQ(IOCorrs(4), 3);
  EXPECT_EQ(list.GetRowCount(), 6);
  // The dialog is told to reload its candidates after the adds.
  EXPECT_EQ(dialogLog.back(), "refresh");

  // The dialog is modeless: by the next Add the version may be locked.
  list.GetRow(0).selected = true;
  env.doc.editable = false;
  // The lock is checked on each add, not only when the dialog opens.
  EXPECT_FALSE(pane.AddCorrs(list, 640));
  EXPECT_EQ(IOCorrs(4), 3);
}

TEST_F(CorrPaneTest, MirrorsPageActivationsWithTheAddDialog) {
  // In a locked version the dialog does not open at all.
  env.doc.editable = false;
  pane.ShowCorrDlg();
  EXPECT_EQ(pane.GetAddDialog(), nullptr);
  env.doc.editable = true;

  pane.DisplayCorrs(1, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  pane.ShowCorrDlg();
  // Opening causes one rebuild and no activation message.
  EXPECT_EQ(dialogLog, (std::vector<std::string>{"rebuild"}));
  pane.ActivatePageAt(1);
  // A tab change in the pane is passed on with kind and caption, from which the dialog can find
  // its matching page.
  EXPECT_EQ(dialogLog.back(), "activate 0/641");
  dialogLog.clear();
  pane.ActivatePage(0, 642);  // asked by the dialog: not echoed back
  EXPECT_EQ(pane.GetActiveCorrPage()->GetCaptionId(), 642u);
  // An echo here would send the two windows activating each other in turn.
  EXPECT_TRUE(dialogLog.empty());

  pane.DisplayCorrs(1, {Out(2)}, false, ZQ_CORRMODE_OPEN);
  // A new selection may bring other pages, so the dialog has to build its own anew.
  EXPECT_EQ(dialogLog.back(), "rebuild");

  // In differences mode the pane holds a compared pair: the dialog goes.
  env.CompareWithVersion2();
  pane.DisplayCorrs(1, {Out(2), Out(2)}, false, ZQ_CORRMODE_BOTH);
  EXPECT_EQ(pane.GetAddDialog(), nullptr);
  EXPECT_EQ(dialogLog.back(), "closed");
}

TEST_F(CorrPaneTest, ExcludeListsJoinThePagesOfAKind) {
  pane.DisplayCorrs(1, {Out(1), Out(3)}, false, ZQ_CORRMODE_OPEN);
  // Two outputs are selected, so the list holds only the inputs that both have.
  EXPECT_EQ(pane.GetExcludeList(0), "4,7");
  // A kind without rows on this sheet gives an empty text.
  EXPECT_EQ(pane.GetExcludeList(128), "");
}

TEST_F(CorrPaneTest, TheCommonProcessTypeOfTheSelectedCircuits) {
  pane.DisplayCorrs(1, {In(1), In(2)}, false, ZQ_CORRMODE_OPEN);
  // Both inputs come under the same group, so the group's type 4 is returned rather than their own
  // process type.
  EXPECT_EQ(pane.GetSelProcessType(), 4);  // waterflow is an alarm circuit
  SetInput(2, 3);
  // Once one input leaves the group there is no common type, and 0 says so.
  EXPECT_EQ(pane.GetSelProcessType(), 0);
}

TEST_F(CorrPaneTest, ComparesAnItemsCorrelationsPageByPage) {
  env.CompareWithVersion2();
  // Covers three states: output 3 is the same in both versions, output 2 has one more input in the
  // open version, and output 1 has a changed one.
  EXPECT_TRUE(pane.CompareCorrs(1, Out(3), Out(3)));
  EXPECT_FALSE(pane.CompareCorrs(1, Out(2), Out(2)));
  EXPECT_FALSE(pane.CompareCorrs(1, Out(1), Out(1)));

  // An error of the database is shown and the item counts as unchanged.
  env.Exec("ALTER TABLE IOCorrs RENAME TO IOCorrsGone");
  // Output 2 compared as different just above, so true can come only from the handling of the
  // error.
  EXPECT_TRUE(pane.CompareCorrs(1, Out(2), Out(2)));
  EXPECT_FALSE(env.prompt.GetShown().empty());
}

TEST_F(CorrPaneTest, DifferencesModeFillsEveryPageAndCountsItsRows) {
  env.CompareWithVersion2();
  // Hides rows that both versions have. Output 2 has 4 and 7 in both and 9 only in the open one,
  // so one row remains.
  env.doc.showIdentical = false;
  pane.DisplayCorrs(1, {Out(2), Out(2)}, false, ZQ_CORRMODE_BOTH);
  EXPECT_TRUE(pane.IsHighlighted(0));
  // Each page counts as a tab, also those without rows, while the total adds up rows and so equals
  // the first page's count.
  EXPECT_EQ(pane.GetTabCount(), 7);
  EXPECT_EQ(pane.GetPageCorrCount(0), 1);
  EXPECT_EQ(pane.GetTotalCorrCount(), 1);
}

TEST_F(CorrPaneTest, TheReportCountsNothingOfAnInvalidSelection) {
  pane.DisplayCorrs(1, {In(1), Out(1)}, false, ZQ_CORRMODE_OPEN);
  // The page shown for a mixed selection exists in the pane but is not counted as a tab, so a
  // report has nothing to go through.
  EXPECT_EQ(pane.GetPageCount(), 1);
  EXPECT_EQ(pane.GetTabCount(), 0);
}

TEST_F(CorrPaneTest, CommandsOfThePane) {
  pane.DisplayCorrs(1, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  // Also checks that the pane handles the command at all; a command it passed on would leave the
  // enabled state without meaning.
  const auto enabled = [&](int id) {
    CZQCmdUI ui;
    ui.id = id;
    EXPECT_TRUE(pane.OnUpdateCmdUI(ui)) << id;
    return ui.enabled;
  };
  EXPECT_FALSE(enabled(ZQCmd::Paste));
  EXPECT_FALSE(enabled(ZQCmd::PasteSpecial));
  EXPECT_FALSE(enabled(ZQCmd::Copy));  // no row selected
  EXPECT_FALSE(enabled(ZQCmd::DeleteItem));
  // Copy and delete depend on a selected row, so selecting one is enough to enable both.
  pane.GetActiveCorrPage()->List().Model().SelectItem(0, true);
  EXPECT_TRUE(enabled(ZQCmd::Copy));
  EXPECT_TRUE(enabled(ZQCmd::DeleteItem));
  // The answer has to be waiting before the command runs, since the question comes up inside it.
  env.prompt.Answer(ZQ_IDYES);
  EXPECT_TRUE(pane.OnCommand(ZQCmd::DeleteItem));
  EXPECT_EQ(IOCorrs(1), 2);
  EXPECT_EQ(pane.GetContextMenuID(), 183u);
  // An assertion, because front() on an empty menu is undefined.
  ASSERT_FALSE(pane.GetContextMenu().empty());
  EXPECT_EQ(pane.GetContextMenu().front().id, ZQCmd::AddCorrelations);
}

TEST_F(CorrPaneTest, CopiesTheActivePagesSelectedRows) {
  pane.DisplayCorrs(1, {Out(1)}, false, ZQ_CORRMODE_OPEN);
  pane.GetActiveCorrPage()->List().Model().SelectItem(2, true);
  ASSERT_TRUE(pane.CopyItems());
  std::vector<uint32_t> keys;
  // One selected row must give exactly one key, not the whole page.
  ASSERT_EQ(CZQOleDataSource::ReadClipboard(*env.doc.clipboard, 8, keys), 1u);
  // The copied key keeps type 4 and kind 0 beside circuit 7; a paste needs both to choose its
  // page.
  EXPECT_EQ(keys[0], ZQCircuitRowKey(7, 4, 0));
}

}  // namespace
