// From a list view through the correlations pane to the job database, on a
// copy of the sample job database with job 2 open in the job document: the
// row the user selects in a list view gets that item's own correlations on
// the pane's page, and Add Correlations started from the view writes a row
// for exactly that item. One row of the table per list view that feeds the
// pane; the display adder case is an annunciator at CPU 33, whose CPU shares
// its low four bits with the LCD annunciator at CPU 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/addcorrs/ZQAddCorrsPresenter.h"
#include "app/jobdoc/ZQLinkedItems.h"
#include "core/ZQConfigApp.h"
#include "core/ZQGUID.h"
#include "core/ZQStrings.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQVwCorrs.h"
#include "database/recordsets/ZQReferenceMap.h"
#include "jobmodel/ZQNodeDispAdder.h"
#include "jobmodel/ZQNodeLoop.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/dao/DaoRecordset.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQAddCorrsSheetDlg.h"
#include "tests/app/ZQJobDocFixture.h"
#include "tests/support/ZQGroupsJob.h"
#include "tests/support/ZQTestNames.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQListRowOf.h"
#include "views/ZQNodeViewTable.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwBaseList.h"
#include "views/ZQVwBypGrp.h"
#include "views/ZQVwCustomMessages.h"
#include "views/ZQVwDevLoop.h"
#include "views/ZQVwDisplayAdder.h"
#include "views/ZQVwHazardZone.h"
#include "views/ZQVwOptZn.h"
#include "views/ZQVwSysStatus.h"

namespace {

using Numbers = std::vector<int>;

// A list view of the table: the node it shows, the row the user selects (by
// the text of a cell), the page that lists the item's correlations, and the
// table rows of the item and of the whole version.
struct SChainCase {
  const char* name;
  std::function<std::unique_ptr<CZQNodeBase>()> node;
  std::unique_ptr<CZQVwBase> (*make)(CZQNodeBase&);
  int column;
  const char* text;
  unsigned caption;
  const char* listed;    // the numbers of the correlated items the page lists, ascending
  Numbers expected;      // what `listed` gives on the sample job
  const char* itemRows;  // the correlation rows of the selected item
  const char* allRows;   // the correlation rows of the version
  int added = 1;         // the rows one add writes for the item (one per LED of a display item)
  int job = 2;           // the open job: sample job 2, or its copy of a product that shows the item
};

const SChainCase kCases[] = {
    {"loop input without correlations", [] { return std::make_unique<CZQNodeLoop>(0, 1, 8, false); },
     &ZQMakeVwDevLoop, ZQLoopCol::Tag1, "Waiting Room Smoke", 645,
     "SELECT OptCkt FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = 1 ORDER BY OptCkt", {},
     "SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = 1",
     "SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1"},
    {"loop input with a relay", [] { return std::make_unique<CZQNodeLoop>(0, 1, 8, false); }, &ZQMakeVwDevLoop,
     ZQLoopCol::Tag1, "Lab Photo/Heat/CO", 645,
     "SELECT OptCkt FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = 5 ORDER BY OptCkt", {5},
     "SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND IptCkt = 5",
     "SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1"},
    {"loop output", [] { return std::make_unique<CZQNodeLoop>(0, 1, 8, false); }, &ZQMakeVwDevLoop, ZQLoopCol::Tag1,
     "Door Release", 640,
     "SELECT IptCkt FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt = 4 ORDER BY IptCkt", {0, 2},
     "SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptCkt = 4",
     "SELECT COUNT(*) FROM IOCorrs WHERE JobID = 2 AND VersionNo = 1"},
    {"display adder of CPU 33", [] { return std::make_unique<CZQNodeDispAdder>(33, 23, 1, false); },
     &ZQMakeVwDisplayAdder, 13, "Far Smoke", 640,
     "SELECT IptCkt FROM LedIpts WHERE JobID = 2 AND VersionNo = 1 AND LedGrp = 29 ORDER BY IptCkt", {5},
     "SELECT COUNT(*) FROM LedIpts WHERE JobID = 2 AND VersionNo = 1 AND LedGrp IN (29, 30)",
     "SELECT COUNT(*) FROM LedIpts WHERE JobID = 2 AND VersionNo = 1", 2},
    {"system status", [] { return std::make_unique<CZQNodeSysStatus>(false); }, &ZQMakeVwSysStatus, 0, "2", 645,
     "SELECT OptCkt FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1 AND Status = 2 ORDER BY OptCkt", {4},
     "SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1 AND Status = 2",
     "SELECT COUNT(*) FROM StatusCorrs WHERE JobID = 2 AND VersionNo = 1"},
    {"bypass group", [] { return std::make_unique<CZQNodeBypGrp>(false); }, &ZQMakeVwBypGrp, 1, "Lab Bypass", 640,
     "SELECT CktNo FROM BypIptCkts WHERE JobID = 2 AND VersionNo = 1 AND BypGrpNo = 1 ORDER BY CktNo", {5, 6},
     "SELECT COUNT(*) FROM BypIptCkts WHERE JobID = 2 AND VersionNo = 1 AND BypGrpNo = 1",
     "SELECT COUNT(*) FROM BypIptCkts WHERE JobID = 2 AND VersionNo = 1"},
    {"hazard zone", [] { return std::make_unique<CZQNodeHazardZone>(false); }, &ZQMakeVwHazardZone, 1,
     "Lab Suppression", 640,
     "SELECT CktNo FROM HazardIptCkts WHERE JobID = 12 AND VersionNo = 1 AND ZoneNo = 0 AND CorrType = 1 "
     "ORDER BY CktNo",
     {5}, "SELECT COUNT(*) FROM HazardIptCkts WHERE JobID = 12 AND VersionNo = 1 AND ZoneNo = 0",
     "SELECT COUNT(*) FROM HazardIptCkts WHERE JobID = 12 AND VersionNo = 1", 1, ZQGroupsJobOf(2)},
    {"output zone", [] { return std::make_unique<CZQNodeOptZn>(false); }, &ZQMakeVwOptZn, 4, "All Signals", 640,
     "SELECT c.IptCkt FROM IptOptZnCorrs c JOIN InputCircuits i ON i.JobID = c.JobID AND i.VersionNo = c.VersionNo "
     "AND i.CktNo = c.IptCkt WHERE c.JobID = 2 AND c.VersionNo = 1 AND c.OptZnCkt = 0 AND i.DevType <> 1024 "
     "ORDER BY c.IptCkt",
     {0, 1, 2, 3, 5}, "SELECT COUNT(*) FROM IptOptZnCorrs WHERE JobID = 2 AND VersionNo = 1 AND OptZnCkt = 0",
     "SELECT COUNT(*) FROM IptOptZnCorrs WHERE JobID = 2 AND VersionNo = 1"},
    {"custom message of outputs", [] { return std::make_unique<CZQNodeCustomMessages>(1, false); },
     &ZQMakeVwCustomMessages, 3, "Doors released", 645,
     "SELECT CktNo FROM DisplayOptCkts WHERE JobID = 12 AND VersionNo = 1 AND MsgNo = 1 ORDER BY CktNo", {4},
     "SELECT COUNT(*) FROM DisplayOptCkts WHERE JobID = 12 AND VersionNo = 1 AND MsgNo = 1",
     "SELECT COUNT(*) FROM DisplayOptCkts WHERE JobID = 12 AND VersionNo = 1", 1, ZQGroupsJobOf(2)},
};

void PrintTo(const SChainCase& c, std::ostream* os) { *os << c.name; }

class CorrChainTest : public ::testing::TestWithParam<SChainCase>, public CZQJobDocFixture {
public:
  CorrChainTest() {
    // An LCD annunciator at CPU 33 with a 96-LED frame whose first item is a
    // zone of its own (LEDs 0 and 1, groups 29 and 30 as those of CPU 1's
    // first item), correlated with input 5 (CPU 1 shows input 1 there).
    Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 33, 19, 'Far')");
    Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (2, 1, 33, 1, 13)");
    Exec("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, AllActive, Alert, SomeActive, PreAlarm, Unbypass, "
         "ManCtrl0, ManCtrl1, ManCtrl2, Trouble, Tag, LedType) SELECT JobID, VersionNo, 29, AllActive, Alert, "
         "SomeActive, PreAlarm, Unbypass, ManCtrl0, ManCtrl1, ManCtrl2, Trouble, 'Far Smoke', LedType "
         "FROM LedDefinitions WHERE JobID = 2 AND VersionNo = 1 AND LedGrp = 23");
    Exec("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, AllActive, Alert, SomeActive, PreAlarm, Unbypass, "
         "ManCtrl0, ManCtrl1, ManCtrl2, Trouble, Tag, LedType) SELECT JobID, VersionNo, 30, AllActive, Alert, "
         "SomeActive, PreAlarm, Unbypass, ManCtrl0, ManCtrl1, ManCtrl2, Trouble, Tag, LedType "
         "FROM LedDefinitions WHERE JobID = 2 AND VersionNo = 1 AND LedGrp = 24");
    Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (2, 1, 33, 1, 0, 29), "
         "(2, 1, 33, 1, 1, 30)");
    Exec("INSERT INTO LedIpts (JobID, VersionNo, LedGrp, IptCkt, ChkActive) VALUES (2, 1, 29, 5, 0)");
    Open(2, 1);
  }
  Numbers Query(const std::string& sql) {
    Numbers numbers;
    CDaoRecordset set(&copy.Db());
    set.Open(AFX_DAO_USE_DEFAULT_TYPE, sql);
    for (; !set.IsEOF(); set.MoveNext()) numbers.push_back(static_cast<int>(set.GetFieldValue(0).AsInt()));
    return numbers;
  }
  // Opens the copy of sample job 2 as a ZQ-6400-AP with its hazard zone, messages
  // and groups.
  void OpenGroupsJob() {
    ZQAddGroupsJob(copy.JobDbPath(), 2);
    Open(ZQGroupsJobOf(2), 1);
  }
  static int RowOf(const CZQVwBaseList& view, int column, const std::string& text) {
    return ZQRowOf(view.List(), column, text);
  }
  // Selects the row alone, as a click on it does, and hands the selection on.
  static void SelectAlone(CZQVwBaseList& view, int row) {
    for (int r = 0; r < view.List().GetRowCount(); ++r) view.List().GetRow(r).selected = r == row;
    view.SelectChanged();
  }
  // Shows the node in the list view over `pane`, as the tree does, and
  // selects the row whose cell in `column` reads `text` alone; false (with
  // a failure) where the list has no such row.
  static bool ShowAndSelect(CZQVwBaseList& view, CZQNodeBase& node, CZQVwCorrs& pane, int column,
                            const std::string& text) {
    view.SetNode(&node);
    view.InitView(&pane, nullptr);
    const int row = RowOf(view, column, text);
    EXPECT_GE(row, 0) << "no row " << text;
    if (row < 0) return false;
    SelectAlone(view, row);
    return true;
  }
  // The same for the view a maker made: the view, or null (with a failure)
  // where it is no list view or has no such row.
  static CZQVwBaseList* ShowAndSelect(const std::unique_ptr<CZQVwBase>& made, CZQNodeBase& node, CZQVwCorrs& pane,
                                      int column, const std::string& text) {
    auto* view = dynamic_cast<CZQVwBaseList*>(made.get());
    EXPECT_NE(view, nullptr) << "no list view";
    return view && ShowAndSelect(*view, node, pane, column, text) ? view : nullptr;
  }
  static int PageOf(const CZQVwCorrs& pane, unsigned caption) {
    for (int i = 0; i < pane.GetPageCount(); ++i)
      if (pane.GetPage(i)->GetCaptionId() == caption) return i;
    return -1;
  }
  // Add Correlations of the view's selected item: the list of the dialog's
  // page of `caption`, made the active page; null when the command, the
  // dialog or the page is missing.
  static CZQListModel* AddDialogPage(IZQCmdTarget& view, CZQVwCorrs& pane, unsigned caption) {
    if (!view.OnCommand(ZQCmd::AddCorrelations)) return nullptr;
    CZQAddCorrsPresenter* dialog = CZQAddCorrsSheetDlg::SheetOf(pane);
    if (!dialog) return nullptr;
    CZQAddCorrsPresenter& sheet = *dialog;
    for (int i = 0; i < sheet.GetPageCount(); ++i)
      if (sheet.GetPage(i)->GetCaptionId() == caption) {
        sheet.ActivatePageAt(i);
        return &sheet.GetActivePage()->List().Model();
      }
    return nullptr;
  }
  // The Add button of the open Add Correlations dialog.
  static void PressAdd(CZQVwCorrs& pane) { CZQAddCorrsSheetDlg::SheetOf(pane)->OnAdd(); }
  // The system status list with its pane, as the tree shows it.
  struct SStatusList {
    CZQNodeSysStatus node{false};
    CZQVwCorrs pane;
    CZQVwSysStatus view;
  };
  // Shows the list and selects status 2 alone, as a click on its row does.
  static void ShowStatus2(SStatusList& status) { ShowAndSelect(status.view, status.node, status.pane, 0, "2"); }
  // Job 2 as a main panel job, with the adders of its own product.
  void MakeJob2AMainPanelJob() {
    Exec("UPDATE Jobs SET ProductType = 0 WHERE JobID = 2");
    Exec("INSERT OR IGNORE INTO SYSProdAdderTypes (ProductType, AdderType) SELECT 0, AdderType FROM "
         "SYSProdAdderTypes WHERE ProductType = 6");
  }
  // Copies the first LED of the "Display" page of "Waiting Room Smoke", as
  // the user does in the loop list's pane.
  void CopyTheFirstLedOfACircuit() {
    CZQNodeLoop loop(0, 1, 8, false);
    CZQVwCorrs circuitPane;
    const std::unique_ptr<CZQVwBase> circuits = ZQMakeVwDevLoop(loop);
    ASSERT_TRUE(ShowAndSelect(circuits, loop, circuitPane, ZQLoopCol::Tag1, "Waiting Room Smoke"));
    const int display = PageOf(circuitPane, 650);
    ASSERT_GE(display, 0);
    circuitPane.ActivatePageAt(display);
    CZQListModel& leds = circuitPane.GetPage(display)->List().Model();
    ASSERT_GT(leds.GetRowCount(), 0) << "the sample job changed";
    leds.GetRow(0).selected = true;
    ASSERT_TRUE(circuitPane.CopyItems());
  }
  // The numbers of the items a page lists (bits 16-31 of its row keys).
  static Numbers Listed(CZQPgBase& page) {
    Numbers numbers;
    for (uint32_t key : page.Items()) numbers.push_back(static_cast<int>(ZQRowNumber(key)));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
  }

  CZQAddCorrsSheetMaker sheetMaker;
};

TEST_P(CorrChainTest, TheSelectedRowsItemIsShownAndGetsTheAddedRow) {
  const SChainCase& c = GetParam();
  if (c.job != 2) OpenGroupsJob();
  const Numbers expected = Query(c.listed);
  ASSERT_EQ(expected, c.expected) << "the sample job changed";

  std::unique_ptr<CZQNodeBase> node = c.node();
  CZQVwCorrs pane;
  const std::unique_ptr<CZQVwBase> made = c.make(*node);
  CZQVwBaseList* view = ShowAndSelect(made, *node, pane, c.column, c.text);
  ASSERT_NE(view, nullptr);

  // The pane lists the selected item's correlations.
  const int index = PageOf(pane, c.caption);
  ASSERT_GE(index, 0) << "no page " << c.caption;
  EXPECT_EQ(Listed(*pane.GetPage(index)), expected);

  // Add Correlations from the view: the first candidate of the same page
  // that the item does not hold yet.
  const long long before = Count(c.itemRows), all = Count(c.allRows);
  CZQListModel* candidates = AddDialogPage(*view, pane, c.caption);
  ASSERT_NE(candidates, nullptr) << "no Add Correlations page " << c.caption;
  CZQListModel& rows = *candidates;
  int pick = 0;
  while (pick < rows.GetRowCount() &&
         std::count(expected.begin(), expected.end(), static_cast<int>(ZQRowNumber(rows.GetRow(pick).data))))
    ++pick;
  ASSERT_LT(pick, rows.GetRowCount()) << "no candidate to add";
  rows.GetRow(pick).selected = true;
  PressAdd(pane);
  EXPECT_EQ(Count(c.itemRows), before + c.added);
  EXPECT_EQ(Count(c.allRows), all + c.added);
  pane.CloseCorrDlg();
}

// Deleting the bypass group "Lab Bypass" from its list removes what its
// correlations wrote (its input and output members, its bypass LED), and
// nothing of the other job's groups; the group added next under the same
// number starts empty, and the Add Correlations dialog offers the LED again.
TEST_F(CorrChainTest, ADeletedBypassGroupLeavesNothingOfItsCorrelationsBehind) {
  const std::string job2 = " WHERE JobID = 2 AND VersionNo = 1";
  const long long otherJobs = Count("SELECT COUNT(*) FROM BypIptCkts WHERE JobID <> 2") +
                              Count("SELECT COUNT(*) FROM BypOptCkts WHERE JobID <> 2");
  ASSERT_EQ(Query("SELECT LEDGrp FROM BypGrps" + job2 + " AND BypGrpNo = 1"), Numbers{27}) << "the sample job changed";
  CZQNodeBypGrp node(false);
  CZQVwCorrs pane;
  CZQVwBypGrp view;
  ASSERT_TRUE(ShowAndSelect(view, node, pane, 1, "Lab Bypass"));
  prompt.Answer(ZQ_IDYES);
  ASSERT_TRUE(view.OnCommand(ZQCmd::DeleteItem));
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM BypGrps" + job2), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM BypIptCkts" + job2) + Count("SELECT COUNT(*) FROM BypOptCkts" + job2), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM BypIptCkts WHERE JobID <> 2") +
                Count("SELECT COUNT(*) FROM BypOptCkts WHERE JobID <> 2"),
            otherJobs);

  // The next group takes number 1 again and holds nothing.
  ASSERT_TRUE(view.OnCommand(ZQCmd::AddItem));
  ASSERT_EQ(view.List().GetSelectedRows(), (std::vector<int>{0}));
  EXPECT_EQ(view.List().GetText(0, 0), "1");
  view.SelectChanged();
  const int alarms = PageOf(pane, 640);
  ASSERT_GE(alarms, 0);
  EXPECT_TRUE(pane.GetPage(alarms)->Items().empty());
  EXPECT_EQ(Query("SELECT LEDGrp FROM BypGrps" + job2 + " AND BypGrpNo = 1"), Numbers{-1});

  // The freed bypass LED is offered on the "Display" page and goes to the new group.
  CZQListModel* display = AddDialogPage(view, pane, 650);
  ASSERT_NE(display, nullptr);
  CZQListModel& leds = *display;
  ASSERT_EQ(leds.GetRowCount(), 1);
  leds.GetRow(0).selected = true;
  PressAdd(pane);
  EXPECT_EQ(Query("SELECT LEDGrp FROM BypGrps" + job2 + " AND BypGrpNo = 1"), Numbers{27});
  pane.CloseCorrDlg();
}

// Older jobs hold "Man Ctrl" custom messages (type 2), here with a display
// row in each circuit list that names it. Selecting one shows no correlation
// pages (only the placeholder, and no Add Correlations), and deleting it from
// the messages list takes it and the rows that name it.
TEST_F(CorrChainTest, AManCtrlMessageOfAnOlderJobHasNoPagesAndDeletesWithItsRows) {
  OpenGroupsJob();
  Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES (12, 1, 2, 'Plant room', 2, 1)");
  Exec("INSERT INTO DisplayIptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES (12, 1, 1, 1, 2)");
  Exec("INSERT INTO DisplayOptCkts (JobID, VersionNo, CPUNo, CktNo, MsgNo) VALUES (12, 1, 1, 5, 2)");
  CZQNodeCustomMessages node(1, false);
  CZQVwCorrs pane;
  CZQVwCustomMessages view;
  ASSERT_TRUE(ShowAndSelect(view, node, pane, 0, "Man Ctrl"));
  EXPECT_FALSE(pane.IsSelectionValid());
  ASSERT_EQ(pane.GetPageCount(), 1);
  EXPECT_EQ(pane.GetPage(0)->GetKind(), ZQ_KIND_NONE);

  view.OnCommand(ZQCmd::AddCorrelations);
  EXPECT_EQ(pane.GetAddDialog(), nullptr);

  prompt.Answer(ZQ_IDYES);
  ASSERT_TRUE(view.OnCommand(ZQCmd::DeleteItem));
  EXPECT_EQ(RowOf(view, 0, "Man Ctrl"), -1);
  EXPECT_EQ(Query("SELECT MsgNo FROM Messages WHERE JobID = 12 AND VersionNo = 1 ORDER BY MsgNo"), (Numbers{0, 1}));
  // The rows of the other messages stay.
  EXPECT_EQ(Query("SELECT MsgNo FROM DisplayIptCkts WHERE JobID = 12 AND VersionNo = 1 ORDER BY CktNo"), Numbers{0});
  EXPECT_EQ(Query("SELECT MsgNo FROM DisplayOptCkts WHERE JobID = 12 AND VersionNo = 1 ORDER BY CktNo"), Numbers{1});
  EXPECT_TRUE(CZQReferenceMap::Get().FindDanglingReferences(copy.Db(), 12, 1).empty());
}

// The status pages of a main panel job share their kinds with the LED and
// switch pages of circuits but assign free positions only: an LED copied
// from an input circuit's "Display" page and pasted onto a status in the
// system status list is refused (message 422), and the LED keeps its one
// assignment.
TEST_F(CorrChainTest, AnLedCopiedFromACircuitIsNotPastedOntoAStatus) {
  MakeJob2AMainPanelJob();
  ASSERT_NO_FATAL_FAILURE(CopyTheFirstLedOfACircuit());

  const std::string version = " WHERE JobID = 2 AND VersionNo = 1";
  const long long lookups = Count("SELECT COUNT(*) FROM LedLookup" + version);
  const long long shown = Count("SELECT COUNT(*) FROM LedComCtlStat" + version);
  SStatusList status;
  ShowStatus2(status);
  ASSERT_GE(PageOf(status.pane, 650), 0) << "no page of system LEDs";
  status.view.OnCommand(ZQCmd::Paste);
  EXPECT_TRUE(prompt.WasShown(422));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedLookup" + version), lookups);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM LedComCtlStat" + version), shown);
}

// Correlations copied in one version cannot be pasted onto a status of
// another: the status list offers Paste only for what the paste reads (the
// open version's own copy), where it offered it and then pasted nothing
// without a word.
TEST_F(CorrChainTest, CorrelationsCopiedInAnotherVersionAreNotOfferedToAStatus) {
  MakeJob2AMainPanelJob();
  const auto statusPaste = [&](bool expectEnabled) {
    SStatusList status;
    ShowStatus2(status);
    CZQCmdUI ui;
    ui.id = ZQCmd::Paste;
    ASSERT_TRUE(status.view.OnUpdateCmdUI(ui));
    EXPECT_EQ(ui.enabled, expectEnabled);
  };
  ASSERT_NO_FATAL_FAILURE(CopyTheFirstLedOfACircuit());
  {
    SCOPED_TRACE("the version the correlations were copied in");
    statusPaste(true);
  }

  const int16_t other = copy.Db().CreateJobVersion(2, 0, CZQGUID::Null(), "other", "Ann", 1);
  Open(2, other);
  SCOPED_TRACE("another version");
  statusPaste(false);
}

// View Linked Items on the annunciator at CPU 33 lists the LEDs of its own
// group, not those of the same LED at CPU 1.
TEST_F(CorrChainTest, LinkedItemsOfAnAnnunciatorAtCpu33ListItsOwnLeds) {
  Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (2, 1, 33, 1, 2, 29)");
  std::vector<uint32_t> asked;
  CZQVwDisplayAdder::SetLinkedItemsDialog([&](const std::vector<uint32_t>& keys) { asked = keys; });
  CZQNodeDispAdder node(33, 23, 1, false);
  CZQVwCorrs pane;
  CZQVwDisplayAdder view;
  ASSERT_TRUE(ShowAndSelect(view, node, pane, 13, "Far Smoke"));
  EXPECT_TRUE(view.OnCommand(kZQCmdViewLinkedItems));
  CZQVwDisplayAdder::SetLinkedItemsDialog(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  std::vector<std::string> places;
  for (const ZQLinkedItem& item : ZQFindLinkedItems(2, 1, asked))
    places.push_back(ZQFormat("%d/%d/%d", item.cpu, item.frame, item.led));
  EXPECT_EQ(places, (std::vector<std::string>{"33/1/0", "33/1/2"}));
}

// Every row of a table outside one job version, as text, in key order.
std::string RowsOutside(CZQDatabase& db, const std::string& table, const std::string& order) {
  std::string text;
  CDaoRecordset set(&db);
  set.Open(AFX_DAO_USE_DEFAULT_TYPE,
           "SELECT * FROM " + table + " WHERE NOT (JobID = 2 AND VersionNo = 1) ORDER BY " + order);
  for (; !set.IsEOF(); set.MoveNext()) {
    for (int i = 0; i < set.GetFieldCount(); ++i) text += set.GetFieldValue(i).AsText() + "|";
    text += "\n";
  }
  return text;
}

// The columns of job 2, version 1's row of a table.
std::map<std::string, std::string> RowOfJob2(CZQDatabase& db, const std::string& table) {
  std::map<std::string, std::string> row;
  CDaoRecordset set(&db);
  set.Open(AFX_DAO_USE_DEFAULT_TYPE, "SELECT * FROM " + table + " WHERE JobID = 2 AND VersionNo = 1");
  if (!set.IsEOF())
    for (int i = 0; i < set.GetFieldCount(); ++i) row[set.GetFieldName(i)] = set.GetFieldValue(i).AsText();
  return row;
}

// The job details form that the job tree shows for job 2 (product type 6,
// the form of product types 1 to 6) on the job document: a box the user
// ticks and a day start the user types reach job 2, version 1's rows and no
// other job's or version's; the product's locks come from the document.
TEST_F(CorrChainTest, TheJobDetailsFormWritesTheOpenVersionsRowsOnly) {
  using P = CZQVw640JobDetails;
  const std::string options = RowsOutside(copy.Db(), "Options", "JobID, VersionNo");
  const std::string intervals = RowsOutside(copy.Db(), "Intervals", "JobID, VersionNo, IntervalNo");
  const std::string cpus = RowsOutside(copy.Db(), "CPUConfig", "JobID, VersionNo, CPUNo");
  std::map<std::string, std::string> expected = RowOfJob2(copy.Db(), "Options");
  ASSERT_FALSE(expected.empty()) << "the sample job changed";
  const std::map<std::string, std::string> cpu = RowOfJob2(copy.Db(), "CPUConfig");

  CZQNode640JobDetails node(false);
  const SZQNodeViewRow* entry = ZQFindNodeView(node);
  ASSERT_NE(entry, nullptr);
  std::unique_ptr<CZQVwBase> made = entry->make(node);
  made->CreateOffScreen(&node);
  auto* form = dynamic_cast<P*>(made.get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetLoadedVersion().jobID, 2);
  EXPECT_FALSE(form->IsControlEnabled(P::IDC_WATERFLOW));
  EXPECT_FALSE(form->IsControlEnabled(P::IDC_TWOSTAGE));

  const bool fireDrill = expected.at("FireDrill") != "0";
  form->SetCheck(P::IDC_FIREDRILL, !fireDrill);
  ASSERT_TRUE(form->EditDone(P::IDC_FIREDRILL));
  form->SetControlText(P::IDC_DAY_STARTHH, "07");
  form->SetControlText(P::IDC_DAY_STARTMM, "15");
  ASSERT_TRUE(form->EditDone(P::IDC_DAY_STARTMM));

  expected["FireDrill"] = fireDrill ? "0" : "1";
  // Without two-stage operation the form shows "Second Stage Alarm Relay Op."
  // cleared and disabled, and the first store writes what it shows.
  ASSERT_EQ(expected.at("TwoStage"), "0") << "the sample job changed";
  expected["GARelay"] = "0";
  EXPECT_EQ(RowOfJob2(copy.Db(), "Options"), expected);
  EXPECT_EQ(RowOfJob2(copy.Db(), "CPUConfig"), cpu);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Intervals WHERE JobID = 2 AND VersionNo = 1 AND Type = 1 AND EndHr = 7 "
                  "AND EndMin = 15 AND StartHr = -1"),
            1);
  EXPECT_EQ(RowsOutside(copy.Db(), "Options", "JobID, VersionNo"), options);
  EXPECT_EQ(RowsOutside(copy.Db(), "Intervals", "JobID, VersionNo, IntervalNo"), intervals);
  EXPECT_EQ(RowsOutside(copy.Db(), "CPUConfig", "JobID, VersionNo, CPUNo"), cpus);
}

// A bypass LED that belongs to a second LED group as well (one of lower
// number, of another LED type): the Add dialog offers it for its bypass LED
// group, and the bypass group the user adds it to gets that LED group, not
// the LED's first one. Nothing else of the version changes.
TEST_F(CorrChainTest, AnAddedBypassLedGivesTheGroupTheLedGroupOffered) {
  Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (2, 1, 1, 1, 4, 12)");
  Exec("UPDATE BypGrps SET LEDGrp = -1 WHERE JobID = 2 AND VersionNo = 1 AND BypGrpNo = 1");
  const CZQVersionSnapshot before(copy.JobDbPath(), 2, 1), others(copy.JobDbPath(), 2, 1, true);
  CZQNodeBypGrp node(false);
  CZQVwCorrs pane;
  CZQVwBypGrp view;
  ASSERT_TRUE(ShowAndSelect(view, node, pane, 1, "Lab Bypass"));
  CZQListModel* display = AddDialogPage(view, pane, 650);
  ASSERT_NE(display, nullptr);
  CZQListModel& leds = *display;
  ASSERT_EQ(leds.GetRowCount(), 1);
  EXPECT_EQ(leds.GetText(0, 7), "27");
  leds.GetRow(0).selected = true;
  PressAdd(pane);
  pane.CloseCorrDlg();
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1)),
            (std::vector<std::string>{"[BypGrps] - BypGrpNo=1, Tag=Lab Bypass, LEDGrp=-1",
                                      "[BypGrps] + BypGrpNo=1, Tag=Lab Bypass, LEDGrp=27"}));
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1, true)), std::vector<std::string>{});
  const int page = PageOf(pane, 650);
  ASSERT_GE(page, 0);
  ASSERT_EQ(pane.GetPage(page)->List().Model().GetRowCount(), 1);
  EXPECT_EQ(pane.GetPage(page)->List().Model().GetText(0, 7), "27");
}

// A free bypass-zone LED on the annunciator at CPU 33 whose CPU row another
// program deleted: the Add dialog offers the group's other LED, names the
// stored value once and writes nothing.
TEST_F(CorrChainTest, TheAddDialogLeavesOutABypassLedWhoseCpuIsGone) {
  Exec("UPDATE BypGrps SET LEDGrp = -1 WHERE JobID = 2 AND VersionNo = 1 AND BypGrpNo = 1");
  Exec("INSERT INTO LedDefinitions (JobID, VersionNo, LedGrp, AllActive, Alert, SomeActive, PreAlarm, Unbypass, "
       "ManCtrl0, ManCtrl1, ManCtrl2, Trouble, Tag, LedType) SELECT JobID, VersionNo, 40, AllActive, Alert, "
       "SomeActive, PreAlarm, Unbypass, ManCtrl0, ManCtrl1, ManCtrl2, Trouble, 'Far Bypass', LedType "
       "FROM LedDefinitions WHERE JobID = 2 AND VersionNo = 1 AND LedGrp = 27");
  Exec("INSERT INTO LedLookup (JobID, VersionNo, CPUNo, FrameNo, LedNo, LedGrp) VALUES (2, 1, 33, 1, 2, 40)");
  CZQDbTestCopy::ExecOn(copy.JobDbPath(), "DELETE FROM CPUConfig WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 33");
  const CZQVersionSnapshot before(copy.JobDbPath(), 2, 1);
  CZQNodeBypGrp node(false);
  CZQVwCorrs pane;
  CZQVwBypGrp view;
  ASSERT_TRUE(ShowAndSelect(view, node, pane, 1, "Lab Bypass"));
  prompt.Clear();
  CZQListModel* display = AddDialogPage(view, pane, 650);
  ASSERT_NE(display, nullptr);
  ASSERT_EQ(display->GetRowCount(), 1);
  EXPECT_EQ(display->GetText(0, 0), "1");
  EXPECT_EQ(display->GetText(0, 7), "27");
  ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
  EXPECT_NE(prompt.GetShown()[0].text.find("CPUType"), std::string::npos) << Shown();
  pane.CloseCorrDlg();
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1)), std::vector<std::string>{});
}

// The LEDs of the annunciator at CPU 33 whose CPU row (or frame row)
// another program deleted: the Add dialog of a circuit's display page
// offers the LEDs of the other annunciators, names the stored value once
// and writes nothing.
TEST_F(CorrChainTest, TheAddDialogOfACircuitLeavesOutTheLedsOfAGoneCpu) {
  for (const char* gone : {"DELETE FROM CPUConfig WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 33",
                           "DELETE FROM DisplayFrames WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 33"}) {
    SCOPED_TRACE(gone);
    CZQDbTestCopy::ExecOn(copy.JobDbPath(), gone);
    const CZQVersionSnapshot before(copy.JobDbPath(), 2, 1);
    CZQNodeLoop loop(0, 1, 8, false);
    CZQVwCorrs pane;
    const std::unique_ptr<CZQVwBase> made = ZQMakeVwDevLoop(loop);
    CZQVwBaseList* circuits = ShowAndSelect(made, loop, pane, ZQLoopCol::Tag1, "Waiting Room Smoke");
    ASSERT_NE(circuits, nullptr);
    prompt.Clear();
    CZQListModel* display = AddDialogPage(*circuits, pane, 650);
    ASSERT_NE(display, nullptr);
    EXPECT_GT(display->GetRowCount(), 0);
    for (int r = 0; r < display->GetRowCount(); ++r) EXPECT_NE(display->GetText(r, 0), "33") << r;
    ASSERT_EQ(prompt.GetShown().size(), 1u) << Shown();
    pane.CloseCorrDlg();
    EXPECT_EQ(before.Diff(CZQVersionSnapshot(copy.JobDbPath(), 2, 1)), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(ListViews, CorrChainTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SChainCase>& info) { return ZQTestName(info.param.name); });

}  // namespace
