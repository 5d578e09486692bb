// The lists of the job-wide parts on a copy of the sample job database:
// their rows, adding up to each limit, the cell stores, deletes with the
// member circuits and correlations that go with them, and the pairing of
// two job versions in differences mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/ZQAppServices.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "database/recordsets/ZQVersionLimits.h"
#include "jobmodel/ZQClipboard.h"
#include "jobmodel/ZQJobData.h"
#include "jobmodel/ZQWarningsList.h"
#include "jobmodel/ZQNodeKeys.h"
#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQCmdIds.h"
#include "products/ZQProductLimits.h"
#include "resources/ZQErrorCodes.h"
#include "structs/ZQSCUStatProcessInfo.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/views/ZQCancelFlagWindows.h"
#include "tests/views/ZQListViewSteps.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQAddOptZn.h"
#include "views/ZQNodeViewTable.h"
#include "tests/support/ZQGroupsJob.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVwBypGrp.h"
#include "views/ZQVwCustomMessages.h"
#include "views/ZQVwHazardZone.h"
#include "views/ZQVwOptZn.h"
#include "views/ZQVwSysStatus.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Lets a test choose what the document answers when asked whether it may change without a
// question. It starts as false; the tests of the status list set it to true to show that filling
// the list writes nothing even then.
class CZQListsDoc : public CZQTestNodeDoc {
 public:
  bool MayChangeSilently() const override { return silent; }
  bool silent = false;
};

// Adds a count of page clears and a log of compared key pairs to the fake pane. Each pair gets the
// answer `equalCorrs`, and `onCompare` runs before that answer is returned, so a test can look at
// things that exist only while a comparison is under way, such as the text of the progress window.
class CZQCountingPane : public CZQFakeCorrsPane {
 public:
  void RemoveAllPages() override { ++removed; }
  bool CompareCorrs(int format, uint32_t a, uint32_t b) override {
    compared.push_back({a, b});
    // The hook is empty in most tests, and calling an empty std::function throws.
    if (onCompare) onCompare();
    return equalCorrs;
  }
  int removed = 0;
  bool equalCorrs = true;
  std::vector<std::pair<uint32_t, uint32_t>> compared;
  std::function<void()> onCompare;
};

// The build's warnings answered Continue.
struct SContinue : IZQWarningsPrompt {
  int ShowWarnings(const CZQWarningsListModel&) override { return ZQ_IDOK; }
};

// Each test gets its own copy of the sample database with job 1, version 1 open, a scripted prompt
// and a counting pane. The tests work from both ends: they write rows with SQL and read the list,
// or act on the list and read the rows. `db` is declared before `doc`, so the copy exists before
// the constructor opens the job.
class PartListsTest : public ::testing::Test {
 protected:
  PartListsTest() {
    doc.Open(1, 1);
  }
  // The factory is set on the application object, while the tests pass the address of a local one.
  // Clearing it here also covers a test that a failed ASSERT ends early; otherwise the next test
  // would find a pointer to a destroyed object.
  ~PartListsTest() override {
    theApp.SetWindowFactory(nullptr);
  }

  void Exec(const std::string& sql) { db.Db().Execute(sql); }
  long long Count(const std::string& sql) { return db.Count(sql); }
  Rows Query(const std::string& sql) { return db.Rows(sql); }
  // Opens version 1 of the copy of sample job 1 whose product shows hazard
  // zones, custom messages and manual-control groups.
  void OpenGroupsJob() {
    // `m_job` follows the new job, so that CopyVersion copies the rows of the job that is open.
    // The SQL of the tests writes its number out as 11.
    m_job = ZQAddGroupsJob(db.JobDbPath());
    doc.Open(static_cast<int16_t>(m_job), 1);
  }
  // Version `to` of the open job as a copy of version 1's rows of the tables.
  void CopyVersion(int to, const std::vector<std::string>& tables) { ZQCopyVersionRows(db, m_job, to, tables); }
  template <class View>
  void Start(View& view, CZQNodeBase& node) {
    // The node must be set first, as InitView starts the view on it. The tests read the list
    // straight after Start, so they rely on InitView to fill it and to select its first row.
    view.SetNode(&node);
    view.InitView(&pane, nullptr);
  }

  CZQDbTestCopy db;
  int m_job = 1;
  CZQListsDoc doc;
  CZQInstalledPrompt prompt;
  CZQCountingPane pane;
};

// ---------------------------------------------------------------- table of views

TEST_F(PartListsTest, EveryPartNodeShowsItsListWithThePane) {
  CZQNodeSysStatus status(false);
  CZQNodeBypGrp bypass(false);
  CZQNodeHazardZone hazard(false);
  CZQNodeOptZn output(false);
  CZQNodeCustomMessages messages(1, false);
  struct Case {
    CZQNodeBase* node;
    const char* view;
  } cases[] = {{&status, "CZQVwSysStatus"},
               {&bypass, "CZQVwBypGrp"},
               {&hazard, "CZQVwHazardZone"},
               {&output, "CZQVwOptZn"},
               {&messages, "CZQVwCustomMessages"}};
  for (const Case& c : cases) {
    // The view is made through the table row, so the class name checked below is that of the view
    // the table really gives for the node. A missing row ends the test here, because the next
    // lines dereference it.
    const SZQNodeViewRow* row = ZQFindNodeView(*c.node);
    ASSERT_NE(row, nullptr) << c.view;
    EXPECT_EQ(row->shape, EZQViewShape::List) << c.view;
    const std::unique_ptr<CZQVwBase> view = row->make(*c.node);
    EXPECT_STREQ(view->GetClassName(), c.view);
  }
}

// ---------------------------------------------------------------- bypass groups

TEST_F(PartListsTest, BypassGroupsListTheVersionsGroups) {
  CZQNodeBypGrp node(false);
  CZQVwBypGrp view;
  Start(view, node);
  EXPECT_EQ(ZQListTexts(view), (Rows{{"1", "Floor 1 Bypass"}, {"2", "Kitchen Bypass"}}));
  // The test has selected nothing itself. That the pane is given key 1 shows that the fill
  // selected the first row, and that a group's key is its number.
  view.SelectChanged();
  ASSERT_FALSE(pane.shown.empty());
  EXPECT_EQ(pane.shown.back().format, 64);
  EXPECT_EQ(pane.shown.back().items, (std::vector<uint32_t>{1}));
  EXPECT_EQ(pane.shown.back().mode, ZQCorrsMode::Open);
  EXPECT_EQ(view.GetEditInfo()[1].argument, 14);
  EXPECT_TRUE(view.IsPrintedWithCorrs(1, 1));
  EXPECT_FALSE(view.IsPrintedWithCorrs(2, 1));
}

TEST_F(PartListsTest, BypassGroupsAddUpToSixtyFour) {
  // The sample version has groups 1 and 2. Numbers 3 to 63 add 61 rows and bring it to 63, one
  // below the limit, so a single Add reaches 64 and the next one must do nothing.
  for (int n = 3; n <= 63; ++n)
    Exec("INSERT INTO BypGrps (JobID, VersionNo, BypGrpNo, Tag, LEDGrp) VALUES (1, 1, " + std::to_string(n) +
         ", 'G', -1)");
  CZQNodeBypGrp node(false);
  CZQVwBypGrp view;
  Start(view, node);
  ASSERT_EQ(view.GetItemCount(), 63);
  EXPECT_TRUE(view.CanAdd());
  ASSERT_TRUE(view.OnCommand(ZQCmd::AddItem));
  EXPECT_EQ(view.GetItemCount(), 64);
  EXPECT_EQ(ZQListTexts(view).back(), (std::vector<std::string>{"64", "New Grp"}));
  // Row 63 counts from 0: it is the 64th row, the one just added.
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{63}));
  EXPECT_FALSE(view.CanAdd());
  view.OnCommand(ZQCmd::AddItem);  // disabled: nothing, no message
  EXPECT_EQ(Count("SELECT COUNT(*) FROM BypGrps WHERE JobID = 1 AND VersionNo = 1"), 64);
  EXPECT_TRUE(prompt.GetShown().empty());
}

TEST_F(PartListsTest, BypassGroupDeletesTakeTheirMembersAndKeepNumbers) {
  Exec("DELETE FROM BypGrps WHERE JobID = 1 AND VersionNo = 1");
  for (int n = 1; n <= 5; ++n)
    Exec("INSERT INTO BypGrps (JobID, VersionNo, BypGrpNo, Tag, LEDGrp) VALUES (1, 1, " + std::to_string(n) + ", 'G" +
         std::to_string(n) + "', -1)");
  // Groups 3 and 5 get a member each, and both groups are deleted below, one alone and one
  // together with group 4.
  Exec("INSERT INTO BypIptCkts (JobID, VersionNo, BypGrpNo, CktNo) VALUES (1, 1, 3, 0), (1, 1, 5, 1)");
  CZQNodeBypGrp node(false);
  CZQVwBypGrp view;
  Start(view, node);

  // The cases run one after the other on the same list. After the second case the rows are groups
  // 1, 2, 4 and 5, so rows 2 and 3 in the third case are groups 4 and 5. `selected` is the row
  // expected afterwards: the same index while a row is left there, otherwise the last row.
  struct Case {
    std::vector<int> select;
    int answer;
    std::vector<std::string> numbers;
    int selected;
  } cases[] = {
      {{2}, ZQ_IDNO, {"1", "2", "3", "4", "5"}, 2},  // No keeps everything
      {{2}, ZQ_IDYES, {"1", "2", "4", "5"}, 2},      // group 3 goes, numbers stay
      {{2, 3}, ZQ_IDYES, {"1", "2"}, 1},             // 4 and 5 go: the new last row is selected
  };
  for (const Case& c : cases) {
    ZQSelectListRows(view, c.select);
    prompt.Answer(c.answer);
    view.OnCommand(ZQCmd::DeleteItem);
    std::vector<std::string> numbers;
    for (const auto& row : ZQListTexts(view)) numbers.push_back(row[0]);
    EXPECT_EQ(numbers, c.numbers);
    EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{c.selected}));
  }
  // The members went with their groups: a new group 3 or 5 starts empty.
  EXPECT_EQ(Count("SELECT COUNT(*) FROM BypIptCkts WHERE JobID = 1 AND VersionNo = 1 AND BypGrpNo >= 3"), 0);
  view.OnCommand(ZQCmd::AddItem);
  // The new number is the highest one left plus one. Groups 1 and 2 are left, so 3 comes back, and
  // a member row still stored under 3 would turn up in the new group.
  EXPECT_EQ(ZQListTexts(view).back()[0], "3");

  ZQSelectListRows(view, {0, 1, 2});
  prompt.Answer(ZQ_IDYES);
  view.OnCommand(ZQCmd::DeleteItem);
  EXPECT_EQ(view.GetItemCount(), 0);
  // The pane's pages are removed when the last group goes; the two earlier deletes left rows in
  // the list and did not clear the pane.
  EXPECT_EQ(pane.removed, 1);
}

TEST_F(PartListsTest, ADeletedGroupsNumberIsNotReusedAndItsOutputMembersGoToo) {
  Exec("DELETE FROM BypGrps WHERE JobID = 1 AND VersionNo = 1");
  Exec("DELETE FROM BypIptCkts WHERE JobID = 1 AND VersionNo = 1");
  Exec("DELETE FROM BypOptCkts WHERE JobID = 1 AND VersionNo = 1");
  for (int n = 1; n <= 5; ++n)
    Exec("INSERT INTO BypGrps (JobID, VersionNo, BypGrpNo, Tag, LEDGrp) VALUES (1, 1, " + std::to_string(n) + ", 'G" +
         std::to_string(n) + "', -1)");
  // Group 4 gets the same circuits as group 3. If the delete matched by circuit, or moved the
  // later groups down by one, the rows of group 4 would be lost or would change their number.
  Exec("INSERT INTO BypIptCkts (JobID, VersionNo, BypGrpNo, CktNo) VALUES (1, 1, 3, 0), (1, 1, 4, 0)");
  Exec("INSERT INTO BypOptCkts (JobID, VersionNo, BypGrpNo, CktNo) VALUES (1, 1, 3, 1), (1, 1, 4, 1)");
  CZQNodeBypGrp node(false);
  CZQVwBypGrp view;
  Start(view, node);
  ZQSelectListRows(view, {2});  // group 3
  prompt.Answer(ZQ_IDYES);
  view.OnCommand(ZQCmd::DeleteItem);
  EXPECT_EQ(ZQListTexts(view), (Rows{{"1", "G1"}, {"2", "G2"}, {"4", "G4"}, {"5", "G5"}}));
  // Group 3's input and output members went with it; group 4 keeps its own.
  EXPECT_EQ(Query("SELECT BypGrpNo, CktNo FROM BypIptCkts WHERE JobID = 1 AND VersionNo = 1"), (Rows{{"4", "0"}}));
  EXPECT_EQ(Query("SELECT BypGrpNo, CktNo FROM BypOptCkts WHERE JobID = 1 AND VersionNo = 1"), (Rows{{"4", "1"}}));
  // The next group follows the highest number, without an LED group.
  view.OnCommand(ZQCmd::AddItem);
  // Groups 1, 2, 4 and 5 are left, so the highest number plus one is 6. The gap at 3 stays open.
  EXPECT_EQ(ZQListTexts(view).back(), (std::vector<std::string>{"6", "New Grp"}));
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{4}));
  EXPECT_EQ(Query("SELECT Tag, LEDGrp FROM BypGrps WHERE JobID = 1 AND VersionNo = 1 AND BypGrpNo = 6"),
            (Rows{{"New Grp", "-1"}}));
}

TEST_F(PartListsTest, BypassGroupTagsAreStoredUnlessTheJobIsLocked) {
  CZQNodeBypGrp node(false);
  CZQVwBypGrp view;
  Start(view, node);
  // Row 1 is group 2 and column 1 its tag. For this column the text is what gets stored; the 5
  // passed as the value leaves no trace in the tag.
  EXPECT_TRUE(view.UpdateItemData(1, 1, 5, "Pantry"));
  EXPECT_EQ(Query("SELECT Tag FROM BypGrps WHERE JobID = 1 AND VersionNo = 1 AND BypGrpNo = 2"), (Rows{{"Pantry"}}));
  // A document that cannot be edited closes the cell and also stops the Add command, so the list
  // stays at two groups.
  doc.editable = false;
  EXPECT_FALSE(view.IsItemEditable(1, 1));
  view.OnCommand(ZQCmd::AddItem);
  EXPECT_EQ(view.GetItemCount(), 2);
}

// ---------------------------------------------------------------- differences mode

TEST_F(PartListsTest, TwoVersionsPairByKeyAndMarkTheirDifferences) {
  // Version 7 starts as an exact copy. Only the two statements below make the groups differ, and
  // the output zones stay identical, which the later part of the test needs.
  CopyVersion(7, {"BypGrps", "OutputZones"});
  Exec("UPDATE BypGrps SET Tag = 'Kitchen' WHERE JobID = 1 AND VersionNo = 7 AND BypGrpNo = 2");
  Exec("INSERT INTO BypGrps (JobID, VersionNo, BypGrpNo, Tag, LEDGrp) VALUES (1, 7, 3, 'New', -1)");
  doc.diffMode = true;
  doc.compared = {1, 7};

  auto node = std::make_unique<CZQNodeBypGrp>(false);
  // The partner is the same part in the compared version. The node takes ownership of it, and the
  // view then lists both versions as pairs.
  node->SetPartner(std::make_unique<CZQNodeBypGrp>(false));
  CZQVwBypGrp view;
  Start(view, *node);
  // Group 2 differs, so it takes two rows: the open version's text, then a row with "---" for the
  // number and the compared version's tag. Group 3 exists in version 7 alone and appears once,
  // under its own number, as added.
  EXPECT_EQ(ZQListTexts(view), (Rows{{"1", "Floor 1 Bypass"}, {"2", "Kitchen Bypass"}, {"---", "Kitchen"}, {"3", "New"}}));
  EXPECT_EQ(ZQListImages(view), (std::vector<int>{ZQImgNone, ZQImgChanged, ZQImgChangedTo, ZQImgAdded}));
  EXPECT_EQ(node->GetDiffCount(), 1);

  // A changed row shows both versions' correlations; the compared job's row
  // shows its own.
  struct Case {
    int row, mode;
    // The keys handed to the pane: in a changed pair the same key stands once for each version, so
    // both rows of group 2 give {2, 2}. A row found in one version gives a single key, and the
    // mode tells whose it is.
    std::vector<uint32_t> keys;
  } cases[] = {{0, ZQCorrsMode::Open, {1}},
               {1, ZQCorrsMode::Both, {2, 2}},
               {2, ZQCorrsMode::Both, {2, 2}},
               {3, ZQCorrsMode::Compared, {3}}};
  for (const Case& c : cases) {
    ZQSelectListRows(view, {c.row});
    view.SelectChanged();
    EXPECT_EQ(pane.shown.back().mode, c.mode) << c.row;
    EXPECT_EQ(pane.shown.back().items, c.keys) << c.row;
  }

  // Equal texts with different correlations: image 3, both versions shown.
  pane.equalCorrs = false;
  // The flag was changed after the groups were listed, so their images rest on equal correlations.
  // The zones' texts are copies of each other, which leaves the pane's answer as the one thing
  // that can mark these rows.
  auto optNode = std::make_unique<CZQNodeOptZn>(false);
  optNode->SetPartner(std::make_unique<CZQNodeOptZn>(false));
  CZQVwOptZn zones;
  Start(zones, *optNode);
  EXPECT_EQ(ZQListImages(zones), (std::vector<int>{ZQImgDetails, ZQImgDetails}));
  ZQSelectListRows(zones, {1});
  zones.SelectChanged();
  // Row 1 has key 1, not 2: the key of an output zone is its circuit number, which starts at 0.
  EXPECT_EQ(pane.shown.back().items, (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(pane.shown.back().mode, ZQCorrsMode::Both);

  // A part of the compared job alone lists its rows as added.
  CZQNodeBypGrp secondary(true);
  // This node has no partner, so nothing is paired and the three groups of version 7 are listed as
  // they stand.
  CZQVwBypGrp only;
  Start(only, secondary);
  EXPECT_EQ(ZQListImages(only), (std::vector<int>{ZQImgAdded, ZQImgAdded, ZQImgAdded}));
}

TEST_F(PartListsTest, ComparingAPairsCorrelationsNamesTheItemInTheProgressWindow) {
  CZQNodeBypGrp bypass(false);
  CZQNodeHazardZone hazard(false);
  CZQNodeOptZn output(false);
  CZQNodeCustomMessages messages(1, false);
  CZQVwBypGrp groups;
  CZQVwHazardZone zones;
  CZQVwOptZn outputs;
  CZQVwCustomMessages texts;
  // `line` is the whole text of the progress window while the pane compares. `differ` sets the
  // pane's answer, and CompareDetails must return 1 for different correlations and 0 for equal
  // ones.
  struct Case {
    CZQVwPartList* view;
    CZQNodeBase* node;
    std::string line;
    bool differ;
  } cases[] = {
      {&groups, &bypass, "Printing\nComparing correlations: Bypass Group 2", true},
      {&zones, &hazard, "Printing\nComparing correlations: Hazard Zone 2", false},
      {&outputs, &output, "Printing\nComparing correlations: Output Zone 2", true},
      {&texts, &messages, "Printing", false},  // messages show no line of their own
  };
  CZQCancelFlagWindows windows;
  // Set before the first progress object is made, so that a window asked of the application is one
  // without a screen.
  theApp.SetWindowFactory(&windows);
  for (const Case& c : cases) {
    CZQDlgAbort progress(false, false, nullptr);
    progress.Start("Printing", 0, 10, 1);
    c.view->SetNode(c.node);
    c.view->InitView(&pane, &progress);
    std::string during;
    // The item's line is there only during the comparison; once CompareDetails returns, the text
    // is "Printing" again. The hook is the one place from which it can be read.
    pane.onCompare = [&] { during = progress.GetText(); };
    pane.equalCorrs = !c.differ;
    EXPECT_EQ(c.view->CompareDetails(2, 2), c.differ ? 1 : 0);
    EXPECT_EQ(during, c.line);
    EXPECT_EQ(progress.GetText(), "Printing");
    // The hook holds references to `during` and `progress`, which end with this round, while the
    // pane lives on. It has to be emptied before they go.
    pane.onCompare = nullptr;
  }
  // Without a pane nothing is compared.
  CZQVwBypGrp alone;
  alone.SetNode(&bypass);
  alone.InitView(nullptr, nullptr);
  // Drops the pairs logged by the four rounds above, so that an empty log afterwards speaks for
  // this view alone.
  pane.compared.clear();
  EXPECT_EQ(alone.CompareDetails(1, 1), 0);
  EXPECT_TRUE(pane.compared.empty());
}

TEST_F(PartListsTest, StatusAndHazardListsOfTwoVersionsShowOnlyTheirDifferences) {
  OpenGroupsJob();
  CopyVersion(7, {"StatusFlags", "HazardZones"});
  Exec("UPDATE StatusFlags SET Silenceable = 0 WHERE JobID = 11 AND VersionNo = 7 AND Status = 2");
  // The compared version lacks the flags of status 3: it shows the defaults
  // and gets no row of its own.
  const bool status3Silenceable =
      Count("SELECT COUNT(*) FROM StatusFlags WHERE JobID = 11 AND VersionNo = 1 AND Status = 3 AND Silenceable = 0") == 0;
  Exec("DELETE FROM StatusFlags WHERE JobID = 11 AND VersionNo = 7 AND Status = 3");
  Exec("UPDATE HazardZones SET Delay = 45 WHERE JobID = 11 AND VersionNo = 7");
  doc.diffMode = true;
  // Pairs without a difference are left out, so the expected lists below hold changed pairs and
  // nothing else.
  doc.showIdentical = false;
  doc.compared = {11, 7};

  auto status = std::make_unique<CZQNodeSysStatus>(false);
  status->SetPartner(std::make_unique<CZQNodeSysStatus>(false));
  CZQVwSysStatus flags;
  Start(flags, *status);
  Rows expected{{"2", "General Alarm"}, {"---", "---"}};
  std::vector<int> images{ZQImgChanged, ZQImgChangedTo};
  // A missing flags row reads as silenceable. If version 1 also holds status 3 as silenceable, the
  // pair is equal and stays hidden; if it holds 0, status 3 adds a changed pair of its own. The
  // expectation is built from the sample's data, so it fits either case.
  if (!status3Silenceable) {
    expected.push_back({"3", "General Supervisory"});
    expected.push_back({"---", "---"});
    images.push_back(ZQImgChanged);
    images.push_back(ZQImgChangedTo);
  }
  EXPECT_EQ(ZQListTexts(flags, {0, 1}), expected);
  EXPECT_EQ(ZQListImages(flags), images);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM StatusFlags WHERE JobID = 11 AND VersionNo = 7 AND Status = 3"), 0);

  auto hazard = std::make_unique<CZQNodeHazardZone>(false);
  hazard->SetPartner(std::make_unique<CZQNodeHazardZone>(false));
  CZQVwHazardZone zones;
  Start(zones, *hazard);
  // The copied zone kept a delay of 30 in version 1 and got 45 in version 7. The number column
  // shows "---" in the second row of the pair, as it does for the bypass groups.
  EXPECT_EQ(ZQListTexts(zones, {0, 5}), (Rows{{"1", "30"}, {"---", "45"}}));
  EXPECT_EQ(ZQListImages(zones), (std::vector<int>{ZQImgChanged, ZQImgChangedTo}));
}

// ---------------------------------------------------------------- hazard zones

TEST_F(PartListsTest, HazardZonesAddUpToSixAsPreactionZones) {
  // Version 9 has no zones, so each row of the list comes from an Add. Its [JobVersions] row is
  // written after Open but before the view starts.
  doc.Open(1, 9);
  Exec("INSERT INTO JobVersions (JobID, VersionNo, Description) VALUES (1, 9, 'empty')");
  CZQNodeHazardZone node(false);
  CZQVwHazardZone view;
  Start(view, node);
  // Eight commands for six places: the last two must change nothing.
  for (int n = 0; n < 8; ++n) view.OnCommand(ZQCmd::AddItem);
  EXPECT_EQ(view.GetItemCount(), 6);
  EXPECT_FALSE(view.CanAdd());
  // Zones are stored from 0 and shown from 1. The default label carries the stored number, so the
  // first row reads "1" and "Hazard Zone 0".
  EXPECT_EQ(ZQListTexts(view, {0, 1}), (Rows{{"1", "Hazard Zone 0"},
                                       {"2", "Hazard Zone 1"},
                                       {"3", "Hazard Zone 2"},
                                       {"4", "Hazard Zone 3"},
                                       {"5", "Hazard Zone 4"},
                                       {"6", "Hazard Zone 5"}}));
  // Preaction, 60 s release; the 600 s soak delay shows for deluge zones only.
  EXPECT_EQ(ZQListTexts(view)[0], (std::vector<std::string>{"1", "Hazard Zone 0", "Preaction/Agent release", "Single", "ULI",
                                                      "60", "", "0", "No"}));
  // The list shows an empty soak delay for this zone type, yet the row holds 600. The value is
  // there when the zone is later turned into a deluge zone.
  EXPECT_EQ(Query("SELECT SoakDelay FROM HazardZones WHERE JobID = 1 AND VersionNo = 9 AND ZoneNo = 0"),
            (Rows{{"600"}}));
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{5}));
}

// The delays are numbers: a click on their header puts 9 before 10 and 60.
TEST_F(PartListsTest, HazardZoneDelaysSortAsNumbers) {
  Exec("DELETE FROM HazardZones WHERE JobID = 1 AND VersionNo = 1");
  // The numbers are chosen so that sorting as text would give another order in each column. The
  // delays 10, 60 and 9 sort as A, B, C by text but as C, A, B by value; the soak delays 100, 9
  // and 1000 sort as A, C, B by text but as B, A, C by value. The zones are of type 1, deluge,
  // because other types show no soak delay.
  Exec("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type, Delay, SoakDelay, ManReleaseDelay) VALUES "
       "(1, 1, 0, 'A', 1, 10, 100, 60), (1, 1, 1, 'B', 1, 60, 9, 9), (1, 1, 2, 'C', 1, 9, 1000, 10)");
  CZQNodeHazardZone node(false);
  CZQVwHazardZone view;
  Start(view, node);
  struct Case {
    int column;
    Rows order;  // the labels from the top
  };
  const Case cases[] = {{5, {{"C"}, {"A"}, {"B"}}}, {6, {{"B"}, {"A"}, {"C"}}}, {7, {{"B"}, {"C"}, {"A"}}}};
  for (const Case& c : cases) {
    view.List().OnColumnClick(c.column);
    // A click may leave the column sorted downwards. A second click then turns it, so the
    // comparison is made on the ascending order.
    if (view.List().IsDescending()) view.List().OnColumnClick(c.column);
    EXPECT_EQ(ZQListTexts(view, {1}), c.order) << "column " << c.column;
  }
}

TEST_F(PartListsTest, HazardZoneCellsFollowTheZoneType) {
  OpenGroupsJob();
  CZQNodeHazardZone node(false);
  CZQVwHazardZone view;
  Start(view, node);  // zone 0: deluge
  // The row is written behind the view's back after it has started, so the list has to be filled
  // again to show it as row 1.
  Exec(
      "INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type, Delay, SoakDelay) "
      "VALUES (11, 1, 1, 'Pre', 2, 60, 600)");
  view.FillList();
  // The two zones are opposites. The deluge zone in row 0 has a soak delay (column 6) but no abort
  // type or abort override (columns 4 and 8); the zone of type 2 in row 1 has these two but no
  // soak delay. The number in column 0 is not editable.
  struct Case {
    int row, column;
    bool editable;
  } cases[] = {{0, 4, false}, {0, 6, true},  {0, 8, false}, {1, 4, true}, {1, 6, false},
               {1, 8, true},  {1, 0, false}, {1, 1, true},  {1, 5, true}};
  for (const Case& c : cases) EXPECT_EQ(view.IsItemEditable(c.row, c.column), c.editable) << c.row << "/" << c.column;

  std::vector<std::pair<std::string, uint32_t>> entries;
  EXPECT_EQ(view.FillCombo(1, 3, entries), 4);
  EXPECT_EQ(entries.back(), (std::pair<std::string, uint32_t>{"2 input types", 4}));
}

TEST_F(PartListsTest, HazardZoneStores) {
  OpenGroupsJob();
  Exec(
      "INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type, Delay, SoakDelay) "
      "VALUES (11, 1, 1, 'Pre', 2, 60, 600)");
  // Two input members that differ in CorrType: circuit 0 has 5, the abort switch, and circuit 1
  // has 0. The change to deluge further down must remove the first and leave the second.
  Exec("INSERT INTO HazardIptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES (11, 1, 1, 0, 5), (11, 1, 1, 1, 0)");
  CZQNodeHazardZone node(false);
  CZQVwHazardZone view;
  Start(view, node);
  const std::string zone1 = " FROM HazardZones WHERE JobID = 11 AND VersionNo = 1 AND ZoneNo = 1";
  // Choice columns are stored from `value`, typed columns from `text`. `stored` is what the row
  // holds after the case, also when the text was refused: the 16-character tag leaves the
  // 15-character one in place. The release delay of 75 is accepted but stored as 60, its upper
  // bound.
  struct Case {
    int column, value;
    std::string text;
    bool accepted;
    std::string query, stored;
  } cases[] = {
      {1, 0, "Fifteen chars!!", true, "SELECT Tag", "Fifteen chars!!"},
      {1, 0, "Sixteen chars!!!", false, "SELECT Tag", "Fifteen chars!!"},
      {3, 2, "Triple", true, "SELECT CrossZoneType", "2"},
      {4, 3, "AHJ", true, "SELECT AbortType", "3"},
      {5, 0, "75", true, "SELECT Delay", "60"},
      {7, 0, "12", true, "SELECT ManReleaseDelay", "12"},
      {8, 1, "Yes", true, "SELECT ManOverAbort", "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.UpdateItemData(1, c.column, c.value, c.text), c.accepted) << c.column;
    EXPECT_EQ(Query(c.query + zone1), (Rows{{c.stored}})) << c.column;
  }
  // One message for seven edits: the tag that was too long. Bringing 75 down to 60 is done without
  // a word.
  EXPECT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_EQ(prompt.GetShown().front().text, "Max Length is 15 chars!");

  // Deluge: the abort switch goes with a message, the other member stays.
  prompt.Clear();
  // The pane logs each display, so a longer log after the edit shows that the correlations were
  // displayed again once the member had gone.
  const size_t shownBefore = pane.shown.size();
  ZQSelectListRows(view, {1});
  EXPECT_TRUE(view.UpdateItemData(1, 2, 1, "Deluge"));
  EXPECT_EQ(Query("SELECT CktNo, CorrType FROM HazardIptCkts WHERE JobID = 11 AND VersionNo = 1 AND ZoneNo = 1"),
            (Rows{{"1", "0"}}));
  ASSERT_EQ(prompt.GetShown().size(), 1u);
  EXPECT_EQ(prompt.GetShown().front().text,
            "Abort switch correlation is removed for it is not compatible with the zone type");
  EXPECT_GT(pane.shown.size(), shownBefore);
  // As a deluge zone the row now shows the soak delay of 600 it was inserted with, and its abort
  // and override cells are empty.
  EXPECT_EQ(ZQListTexts(view, {4, 6, 8})[1], (std::vector<std::string>{"", "600", ""}));
}

// The delays take their ranges: release and manual release 0 to 60 seconds,
// the soak delay (of a deluge zone) 0 to 9999; a number past the range is
// stored as its bound. Only the edited zone's row changes.
TEST_F(PartListsTest, HazardZoneDelaysTakeTheirRanges) {
  OpenGroupsJob();  // zone 0: deluge
  Exec("INSERT INTO HazardZones (JobID, VersionNo, ZoneNo, Tag, Type, Delay, SoakDelay, ManReleaseDelay) "
       "VALUES (11, 1, 1, 'Other', 1, 30, 300, 10)");
  CZQNodeHazardZone node(false);
  CZQVwHazardZone view;
  Start(view, node);
  ASSERT_TRUE(view.IsItemEditable(0, 6));
  const std::string other = "SELECT * FROM HazardZones WHERE JobID = 11 AND VersionNo = 1 AND ZoneNo = 1";
  // Zone 1 is of the same type as the edited zone 0, so a store that missed the zone number in its
  // condition would change this row too.
  const Rows otherBefore = Query(other);
  struct Case {
    int column;
    std::string typed, stored;
  } cases[] = {
      {5, "0", "0"},     {5, "60", "60"},     {5, "61", "60"},       {5, "00", "0"},
      {6, "0", "0"},     {6, "9999", "9999"}, {6, "10000", "9999"},  {6, "600", "600"},
      {7, "0", "0"},     {7, "60", "60"},     {7, "99", "60"},
  };
  // Indexed by the column number. The first five places are fillers, as the cases use columns 5 to
  // 7.
  const char* fields[] = {"", "", "", "", "", "Delay", "SoakDelay", "ManReleaseDelay"};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + c.typed);
    EXPECT_TRUE(view.UpdateItemData(0, c.column, 0, c.typed));
    EXPECT_EQ(Query(std::string("SELECT ") + fields[c.column] +
                    " FROM HazardZones WHERE JobID = 11 AND VersionNo = 1 AND ZoneNo = 0"),
              (Rows{{c.stored}}));
  }
  EXPECT_EQ(Query(other), otherBefore);
  // A number past its range is brought to the bound silently; unlike a tag that is too long, it
  // raises no message.
  EXPECT_TRUE(prompt.GetShown().empty());
}

// The tags that go only into the panel's 15-character labels (hazard zones,
// bypass groups) count the characters the panel shows: a tag at the limit is
// stored whatever its bytes; one character more, or a character the panel
// cannot show, is refused with its message and changes no row.
TEST_F(PartListsTest, HazardZoneAndBypassGroupLabelsCountCharacters) {
  OpenGroupsJob();
  const std::string u = "\xC3\xBC", e = "\xC3\x89";
  std::string fifteen;
  // Each letter takes two bytes, so the text has 15 characters in 30 bytes. A limit that counted
  // bytes would refuse it.
  for (int i = 0; i < 15; ++i) fifteen += e;  // 30 bytes
  // The text ending in "12" has 16 characters, one too many. The last text has only 6 characters,
  // so its length is fine and it is refused for the character alone.
  struct Case {
    std::string text;
    std::string message;  // empty: stored
  } cases[] = {
      {"K" + u + "hlraum Zone", ""},      // 14 characters
      {"K" + u + "hlraum Zone 1", ""},    // 15 characters, 16 bytes
      {fifteen, ""},
      {"K" + u + "hlraum Zone 12", "Max Length is 15 chars!"},
      {"Laboratory Bypass Zone", "Max Length is 15 chars!"},
      {"Zone \xE6\xBC\xA2", "The panel cannot show the character \"\xE6\xBC\xA2\" (U+6F22)."},
  };
  CZQNodeHazardZone zoneNode(false);
  CZQVwHazardZone zones;
  Start(zones, zoneNode);
  CZQNodeBypGrp groupNode(false);
  CZQVwBypGrp groups;
  Start(groups, groupNode);
  const std::string zoneTags = "SELECT ZoneNo, Tag FROM HazardZones WHERE JobID = 11 ORDER BY VersionNo, ZoneNo";
  const std::string groupTags = "SELECT BypGrpNo, Tag FROM BypGrps WHERE JobID = 11 ORDER BY VersionNo, BypGrpNo";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each text goes through both lists, and the table of the list not being edited is compared as
    // well.
    for (const bool zone : {true, false}) {
      prompt.Clear();
      const Rows before = Query(zone ? zoneTags : groupTags);
      const Rows otherBefore = Query(zone ? groupTags : zoneTags);
      // The two views have different classes, so one branch is cast to the common base to give the
      // conditional expression a single type.
      CZQVwBaseList& view = zone ? static_cast<CZQVwBaseList&>(zones) : groups;
      // The rows match the numbers used below: row 0 of the zones is ZoneNo 0, while row 1 of the
      // groups is BypGrpNo 2, because groups count from 1.
      const int row = zone ? 0 : 1;  // zone 0, group 2
      EXPECT_EQ(view.UpdateItemData(row, 1, 0, c.text), c.message.empty());
      Rows expected = before;
      if (c.message.empty()) {
        EXPECT_TRUE(prompt.GetShown().empty());
        // The expectation is the old content with one tag replaced, so a store that touches
        // another row of the job is caught as well.
        for (auto& r : expected)
          if (r[0] == (zone ? "0" : "2")) r[1] = c.text;
      } else {
        ASSERT_EQ(prompt.GetShown().size(), 1u);
        EXPECT_EQ(prompt.GetShown()[0].text, c.message);
      }
      EXPECT_EQ(Query(zone ? zoneTags : groupTags), expected);
      EXPECT_EQ(Query(zone ? groupTags : zoneTags), otherBefore);
    }
  }
}

TEST_F(PartListsTest, HazardZoneDeleteTakesItsMembers) {
  OpenGroupsJob();
  Exec("INSERT INTO HazardIptCkts (JobID, VersionNo, ZoneNo, CktNo, CorrType) VALUES (11, 1, 0, 0, 0)");
  Exec("INSERT INTO HazardOptCkts (JobID, VersionNo, ZoneNo, CktNo) VALUES (11, 1, 0, 0)");
  CZQNodeHazardZone node(false);
  CZQVwHazardZone view;
  Start(view, node);
  // No row is selected by the test. The start has selected the first one, and the job has a single
  // hazard zone, so the list is empty afterwards.
  prompt.Answer(ZQ_IDYES);
  view.OnCommand(ZQCmd::DeleteItem);
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM HazardIptCkts WHERE JobID = 11 AND VersionNo = 1") +
                Count("SELECT COUNT(*) FROM HazardOptCkts WHERE JobID = 11 AND VersionNo = 1"),
            0);
}

// ---------------------------------------------------------------- output zones

TEST_F(PartListsTest, OutputZoneDeletesRenumberTheLaterZonesAndTheirCorrelations) {
  Exec("DELETE FROM OutputZones WHERE JobID = 1 AND VersionNo = 1");
  Exec("DELETE FROM OptZnCorrs WHERE JobID = 1 AND VersionNo = 1");
  // Circuits 0 to 5 carry the tags Z1 to Z6, and each has a correlation from output circuit 100
  // plus its number. That number tells where a correlation came from even after its zone has been
  // renumbered: 103 belongs to Z4.
  for (int n = 0; n < 6; ++n) {
    const std::string ckt = std::to_string(n);
    Exec(
        "INSERT INTO OutputZones (JobID, VersionNo, CktNo, DevAddr, ProcessType, Silenceable, Tag, AuxReset) "
        "VALUES (1, 1, " +
        ckt + ", " + std::to_string(n + 1) + ", 13, 1, 'Z" + std::to_string(n + 1) + "', 0)");
    Exec("INSERT INTO OptZnCorrs (JobID, VersionNo, OptCkt, OptZnCkt) VALUES (1, 1, " + std::to_string(100 + n) + ", " +
         ckt + ")");
  }
  CZQNodeOptZn node(false);
  CZQVwOptZn view;
  Start(view, node);
  // Selected in reverse on purpose: rows 4 and 2 are Z5 and Z3. Z4 then moves from circuit 3 to 2,
  // and Z6 from 5 to 3. Deleting one circuit shifts the later ones, so the order of the selection
  // must not decide which zones go.
  ZQSelectListRows(view, {4, 2});
  prompt.Answer(ZQ_IDYES);
  view.OnCommand(ZQCmd::DeleteItem);
  EXPECT_EQ(ZQListTexts(view, {5, 4}), (Rows{{"0", "Z1"}, {"1", "Z2"}, {"2", "Z4"}, {"3", "Z6"}}));
  // Each zone keeps its own correlation; the deleted zones' went with them.
  EXPECT_EQ(Query("SELECT OptZnCkt, OptCkt FROM OptZnCorrs WHERE JobID = 1 AND VersionNo = 1 ORDER BY OptZnCkt"),
            (Rows{{"0", "100"}, {"1", "101"}, {"2", "103"}, {"3", "105"}}));
  // The lowest deleted circuit was 2, and the row now in that place, Z4, is selected.
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{2}));
}

// Zones whose addresses run against their circuit numbers: the delete works
// in circuit-number order and selects again by that order.
TEST_F(PartListsTest, OutputZoneDeleteReselectsInCircuitNumberOrder) {
  // Clears the zones and the three correlation tables, so that the rows inserted below are the
  // only ones in play.
  for (const char* table : {"OutputZones", "OptZnCorrs", "IptOptZnCorrs", "StatusOptZnCorrs"})
    Exec(std::string("DELETE FROM ") + table + " WHERE JobID = 1 AND VersionNo = 1");
  for (int n = 0; n < 4; ++n) {
    const std::string ckt = std::to_string(n);
    // The address is 4 minus the circuit number: circuit 0 gets address 4 and circuit 3 address 1.
    // The list is in address order, so it shows Z4 first and runs against the circuit numbers.
    Exec(
        "INSERT INTO OutputZones (JobID, VersionNo, CktNo, DevAddr, ProcessType, Silenceable, Tag, AuxReset) "
        "VALUES (1, 1, " +
        ckt + ", " + std::to_string(4 - n) + ", 13, 1, 'Z" + std::to_string(n + 1) + "', 0)");
    Exec("INSERT INTO IptOptZnCorrs (JobID, VersionNo, IptCkt, OptZnCkt) VALUES (1, 1, " + std::to_string(50 + n) +
         ", " + ckt + ")");
    Exec("INSERT INTO StatusOptZnCorrs (JobID, VersionNo, Status, OptZnCkt) VALUES (1, 1, " + std::to_string(10 + n) +
         ", " + ckt + ")");
  }
  CZQNodeOptZn node(false);
  CZQVwOptZn view;
  Start(view, node);
  ASSERT_EQ(ZQListTexts(view, {0, 4}), (Rows{{"1", "Z4"}, {"2", "Z3"}, {"3", "Z2"}, {"4", "Z1"}}));
  ZQSelectListRows(view, {0, 2});  // Z4 and Z2: circuits 3 and 1
  prompt.Answer(ZQ_IDYES);
  view.OnCommand(ZQCmd::DeleteItem);
  // Z3 moved down to circuit 1 with its correlations.
  EXPECT_EQ(ZQListTexts(view, {0, 4, 5}), (Rows{{"2", "Z3", "1"}, {"4", "Z1", "0"}}));
  // Input circuit 52 was tied to zone circuit 2, which is now 1. Circuit 0 comes before the
  // deleted ones and keeps 50. The status correlations below move in the same way, 12 going with
  // Z3.
  EXPECT_EQ(Query("SELECT OptZnCkt, IptCkt FROM IptOptZnCorrs WHERE JobID = 1 AND VersionNo = 1 ORDER BY OptZnCkt"),
            (Rows{{"0", "50"}, {"1", "52"}}));
  EXPECT_EQ(Query("SELECT OptZnCkt, Status FROM StatusOptZnCorrs WHERE JobID = 1 AND VersionNo = 1 ORDER BY OptZnCkt"),
            (Rows{{"0", "10"}, {"1", "12"}}));
  // The first selected zone by circuit number was the second one: the second
  // row is selected again.
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{1}));
}

TEST_F(PartListsTest, OutputZonesAddUpTo255AndNeverInJobZero) {
  CZQNodeOptZn node(false);
  CZQVwOptZn view;
  Start(view, node);
  // CanAdd depends on the number of rows in the list and on the open job, so the cases set both
  // directly. The last case goes back to job 1 with two rows to show that the refusal in job 0
  // does not stick.
  struct Case {
    int rows;
    SZQJobVersionKey open;
    bool canAdd;
  } cases[] = {{254, {1, 1}, true}, {255, {1, 1}, false}, {2, {0, 0}, false}, {2, {1, 1}, true}};
  for (const Case& c : cases) {
    doc.open = c.open;
    view.List().DeleteAllRows();
    // Blank rows in the list model are enough here; no zones are written to the database.
    for (int r = 0; r < c.rows; ++r) view.List().InsertRow(-1, static_cast<uint32_t>(r), std::vector<std::string>(6));
    EXPECT_EQ(view.CanAdd(), c.canAdd) << c.rows << " rows in job " << c.open.jobID;
  }
  // The add runs the dialog the window provides, then shows the new last row.
  doc.open = {1, 1};
  view.FillList();
  // The callback plays the dialog: it stores a zone and does nothing to the view. The new row can
  // only appear if the view fills its list again after the dialog returns.
  view.SetAddDialog([this](CZQVwOptZn&) {
    Exec(
        "INSERT INTO OutputZones (JobID, VersionNo, CktNo, DevAddr, ProcessType, Silenceable, Tag, AuxReset) "
        "VALUES (1, 1, 2, 3, 14, 1, 'Added', 0)");
  });
  view.OnCommand(ZQCmd::AddItem);
  EXPECT_EQ(ZQListTexts(view).back(), (std::vector<std::string>{"3", "Strobe", "", "", "Added", "2"}));
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{2}));
}

TEST_F(PartListsTest, OutputZoneFlagsByProcessType) {
  CZQNodeOptZn node(false);
  CZQVwOptZn view;
  Start(view, node);  // row 0: signal, row 1: relay
  EXPECT_EQ(ZQListTexts(view), (Rows{{"1", "Signal", "", "", "Evacuation Signals", "0"},
                               {"2", "Relay", "NS", "AR", "Smoke Control", "1"}}));
  // Column 2 can be edited for the signal and column 3 for the relay, not the other way round. The
  // address, the type and the circuit number are not editable in the rows tried here.
  struct Edit {
    int row, column;
    bool editable;
  } edits[] = {{0, 0, false}, {0, 1, false}, {0, 2, true}, {0, 3, false},
               {0, 4, true},  {1, 2, false}, {1, 3, true}, {1, 5, false}};
  for (const Edit& e : edits) EXPECT_EQ(view.IsItemEditable(e.row, e.column), e.editable) << e.row << "/" << e.column;

  // Column 2 is stored inverted: the choice 1, shown as "NS", writes Silenceable 0. The store in
  // column 3 goes through although that cell is not editable for a signal: IsItemEditable is a
  // separate question, which UpdateItemData does not repeat.
  struct Store {
    int column, value;
    std::string query, stored;
  } stores[] = {
      {2, 1, "Silenceable", "0"}, {2, 0, "Silenceable", "1"}, {3, 1, "AuxReset", "1"}, {4, 0, "Tag", "Horns"}};
  for (const Store& s : stores) {
    EXPECT_TRUE(view.UpdateItemData(0, s.column, s.value, s.column == 4 ? "Horns" : ""));
    EXPECT_EQ(Query("SELECT " + s.query + " FROM OutputZones WHERE JobID = 1 AND VersionNo = 1 AND CktNo = 0"),
              (Rows{{s.stored}}))
        << s.query;
  }
  // The tag's 14 places count characters: 14 accented letters are stored,
  // a 15th is refused and the tag stays.
  std::string e14;
  // Each letter is two bytes, so the 14 characters take 28 bytes. The "!" added below makes 15
  // characters, and the tag stored here must survive the refusal.
  for (int i = 0; i < 14; ++i) e14 += "\xC3\xA9";
  EXPECT_TRUE(view.UpdateItemData(0, 4, 0, e14));
  EXPECT_FALSE(view.UpdateItemData(0, 4, 0, e14 + "!"));
  ASSERT_FALSE(prompt.GetShown().empty());
  EXPECT_EQ(prompt.GetShown().back().text, "Max Length is 14 chars!");
  EXPECT_EQ(Query("SELECT CktNo, Tag FROM OutputZones WHERE JobID = 1 AND VersionNo = 1 ORDER BY CktNo"),
            (Rows{{"0", e14}, {"1", "Smoke Control"}}));
}

TEST_F(PartListsTest, AddOutputZonesTakeTheLowestFreeAddressesInOneTransaction) {
  CZQNodeOptZn node(false);
  CZQAddOptZnPresenter add(&node);
  ASSERT_EQ(add.Types().size(), 3u);
  EXPECT_EQ(add.Types()[0], (std::pair<std::string, uint8_t>{"Signal", 13}));
  const int limit = ZQGetVersionLimit(theApp.GetDatabase(), 1, 1, ZQLimit::FCU_MAX_OPT_ZN);
  if (!CZQProductLimits::IsNoLimit(limit)) {
    // What remains is the limit, less the highest circuit number, less one. The sample's zones are
    // circuits 0 and 1, so a limit of 255 would leave 253.
    EXPECT_EQ(add.Remaining(), std::max(0, limit - 1 - 1));
    // Without any zone the highest counts as 0.
    Exec("SAVEPOINT none");
    // The delete is made under a savepoint, so the two zones can be brought back for the steps
    // below. Remaining sees it before any commit, which needs both to work on the same connection.
    Exec("DELETE FROM OutputZones WHERE JobID = 1 AND VersionNo = 1");
    EXPECT_EQ(add.Remaining(), limit - 1);
    Exec("ROLLBACK TO none");
    // ROLLBACK TO undoes the work but leaves the savepoint open, so it has to be released as well.
    Exec("RELEASE none");
  }

  // Addresses 1 and 2 are taken: the new zones go to 3 and 4.
  add.SelectType(2);
  // The type chosen is the third in the list, stored as process type 14. The new circuits go on
  // from the highest number, as 2 and 3.
  ASSERT_TRUE(add.OnAdd(2));
  EXPECT_EQ(Query("SELECT CktNo, DevAddr, ProcessType, Silenceable FROM OutputZones WHERE JobID = 1 AND "
                  "VersionNo = 1 AND CktNo >= 2 ORDER BY CktNo"),
            (Rows{{"2", "3", "14", "1"}, {"3", "4", "14", "1"}}));
  ASSERT_FALSE(doc.updates.empty());
  // The document is told which node changed, so that views showing it can follow.
  EXPECT_EQ(doc.updates.back(), (std::pair<long, CZQNodeBase*>{ZQ_HINT_NODE_CHANGED, &node}));

  // More zones than free addresses: error 313 and nothing of that Add remains.
  for (int ckt = 4; ckt <= 252; ++ckt)
    Exec("INSERT INTO OutputZones (JobID, VersionNo, CktNo, DevAddr, ProcessType) VALUES (1, 1, " +
         std::to_string(ckt) + ", " + std::to_string(ckt + 1) + ", 13)");
  // Circuits 0 to 252 now hold the addresses 1 to 253, which leaves 254 as the only free one. An
  // Add of three zones can place one at most, so an unchanged count shows that nothing was kept of
  // a half-finished Add.
  const long long before = Count("SELECT COUNT(*) FROM OutputZones WHERE JobID = 1 AND VersionNo = 1");
  EXPECT_FALSE(add.OnAdd(3));
  EXPECT_EQ(Count("SELECT COUNT(*) FROM OutputZones WHERE JobID = 1 AND VersionNo = 1"), before);
  EXPECT_FALSE(prompt.GetShown().empty());
}

// A version without output zones (sample job 4) is offered 254 zones, the
// addresses a zone may take; Add of that number adds them all at 1 to 254 and
// changes no other version.
TEST_F(PartListsTest, AddOutputZoneOffersTheAddressesOfAVersionWithoutZones) {
  doc.Open(4, 1);
  ASSERT_EQ(Count("SELECT COUNT(*) FROM OutputZones WHERE JobID = 4 AND VersionNo = 1"), 0);
  ASSERT_EQ(ZQGetVersionLimit(theApp.GetDatabase(), 4, 1, ZQLimit::FCU_MAX_OPT_ZN), 255);
  CZQNodeOptZn node(false);
  CZQAddOptZnPresenter add(&node);
  EXPECT_EQ(add.Remaining(), 254);
  // The last argument makes the snapshot cover the other versions instead of this one; it is
  // compared with a second one taken after the Add.
  const CZQVersionSnapshot others(db.JobDbPath(), 4, 1, true);
  ASSERT_TRUE(add.OnAdd(add.Remaining()));
  EXPECT_TRUE(prompt.GetShown().empty());
  // Read together, the figures leave no room for a gap: 254 rows with 254 different addresses
  // between 1 and 254 use each address once, and the circuits run from 0 to 253.
  EXPECT_EQ(Query("SELECT COUNT(*), MIN(DevAddr), MAX(DevAddr), COUNT(DISTINCT DevAddr), MIN(CktNo), MAX(CktNo) "
                  "FROM OutputZones WHERE JobID = 4 AND VersionNo = 1"),
            (Rows{{"254", "1", "254", "254", "0", "253"}}));
  EXPECT_TRUE(others.Diff(CZQVersionSnapshot(db.JobDbPath(), 4, 1, true)).empty());
}

// ---------------------------------------------------------------- custom messages

TEST_F(PartListsTest, MessageLinesAreStoredAsTwentyCharacterLines) {
  OpenGroupsJob();
  EXPECT_EQ(CZQVwCustomMessages::JoinLines("Fire", "Exit"), "Fire                Exit");
  EXPECT_EQ(CZQVwCustomMessages::JoinLines("", "Exit"), "                    Exit");
  EXPECT_EQ(CZQVwCustomMessages::JoinLines("Fire", ""), "Fire");
  EXPECT_EQ(CZQVwCustomMessages::SplitLines("Call security at extension 100"),
            (std::pair<std::string, std::string>{"Call security at ext", "ension 100"}));

  CZQNodeCustomMessages node(1, false);
  CZQVwCustomMessages view;
  Start(view, node);
  EXPECT_EQ(ZQListTexts(view, {0, 3, 4}),
            (Rows{{"Input", "Call security at ext", "ension 100"}, {"Output", "Elevators recalled t", "o lobby"}}));
  const std::string msg0 = "SELECT Message FROM Messages WHERE JobID = 11 AND VersionNo = 1 AND MsgNo = 0";
  struct Case {
    int column;
    std::string text;
    bool accepted;
    std::string stored;
  } cases[] = {
      {3, "Fire", true, "Fire                ension 100"},
      {4, "Exit", true, "Fire                Exit"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(view.UpdateItemData(0, c.column, 0, c.text), c.accepted);
    view.List().SetText(0, c.column, c.text);  // the window puts an accepted text in the cell
    EXPECT_EQ(Query(msg0), (Rows{{c.stored}}));
  }
  EXPECT_TRUE(view.UpdateItemData(0, 3, 0, ""));
  view.List().SetText(0, 3, "");
  EXPECT_EQ(Query(msg0), (Rows{{"                    Exit"}}));
  // Clearing the only line left is refused with 342.
  EXPECT_FALSE(view.UpdateItemData(0, 4, 0, ""));
  // Either the string id or the wording of the message is accepted as proof that it was shown.
  EXPECT_TRUE(prompt.WasShown(1000 + kZQErrMessageTextRequired) ||
              prompt.GetShown().back().text.find("Message text is a required field") != std::string::npos);
  EXPECT_EQ(Query(msg0), (Rows{{"                    Exit"}}));

  const uint32_t input = *ZQEncodeMessageItem({1, 0, 0});
  const uint32_t output = *ZQEncodeMessageItem({1, 1, 1});
  const uint32_t manual = *ZQEncodeMessageItem({1, 2, 2});
  // With 1 as the first argument the output message is printed and the input message is not; with
  // 2 the input message is printed. The third kind of message is printed with neither.
  EXPECT_TRUE(view.IsPrintedWithCorrs(1, output));
  EXPECT_TRUE(view.IsPrintedWithCorrs(2, input));
  EXPECT_FALSE(view.IsPrintedWithCorrs(1, input));
  EXPECT_FALSE(view.IsPrintedWithCorrs(1, manual) || view.IsPrintedWithCorrs(2, manual));
}

// A message line counts characters: an accented line 1 is padded to its 20
// places, so line 2 starts at the 21st character and both read back as they
// were typed; a line of 21 characters, or one the panel cannot show, is
// refused and leaves the row as it was.
TEST_F(PartListsTest, MessageLinesCountCharacters) {
  OpenGroupsJob();
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string evac = "\xC3\x89vacuation g\xC3\xA9n\xC3\xA9rale";  // 19 characters
  // `stored` is the whole message after each case, and each case starts from the one before. The
  // three refused texts therefore repeat the previous content. "Café" has 4 characters, so 16
  // blanks follow it, although it takes 5 bytes.
  struct Case {
    int column;
    std::string text;
    bool accepted;
    std::string stored;  // of message 0 afterwards
  } cases[] = {
      {3, "Caf\xC3\xA9", true, "Caf\xC3\xA9" + std::string(16, ' ') + "ension 100"},
      {3, evac + "!", true, evac + "!" + "ension 100"},  // 20 characters, 23 bytes
      {4, "Sortie", true, evac + "!Sortie"},
      {4, repeat("\xC3\xA9", 20), true, evac + "!" + repeat("\xC3\xA9", 20)},
      {4, repeat("\xC3\xA9", 21), false, evac + "!" + repeat("\xC3\xA9", 20)},
      {3, std::string(21, 'x'), false, evac + "!" + repeat("\xC3\xA9", 20)},
      {3, "\xE6\xBC\xA2", false, evac + "!" + repeat("\xC3\xA9", 20)},
      {3, repeat("\xC3\xA9", 19), true, repeat("\xC3\xA9", 19) + " " + repeat("\xC3\xA9", 20)},
  };
  CZQNodeCustomMessages node(1, false);
  CZQVwCustomMessages view;
  Start(view, node);
  const std::string msg0 = "SELECT Message FROM Messages WHERE JobID = 11 AND VersionNo = 1 AND MsgNo = 0";
  const std::string others = "SELECT MsgNo, Message FROM Messages WHERE NOT (JobID = 11 AND VersionNo = 1 AND MsgNo = 0)";
  const Rows othersBefore = Query(others);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const uint32_t key = *ZQEncodeMessageItem({1, 0, 0});
    // The row is looked up by its key each time, since the fill at the end of a round builds the
    // rows anew.
    EXPECT_EQ(view.UpdateItemData(view.List().FindItemData(key), c.column, 0, c.text), c.accepted);
    EXPECT_EQ(Query(msg0), (Rows{{c.stored}}));
    // The refill shows the stored lines.
    view.FillList();
    const int row = view.List().FindItemData(key);
    ASSERT_GE(row, 0);
    const auto lines = CZQVwCustomMessages::SplitLines(c.stored);
    EXPECT_EQ(view.List().GetText(row, 3), lines.first);
    EXPECT_EQ(view.List().GetText(row, 4), lines.second);
    // Splitting a stored message and joining the lines again must give the same text. Otherwise
    // storing one line would shift or change the other.
    EXPECT_EQ(CZQVwCustomMessages::JoinLines(lines.first, lines.second), c.stored);
  }
  EXPECT_EQ(Query(others), othersBefore);
  EXPECT_EQ(CZQVwCustomMessages::SplitLines(evac + "!Sortie"),
            (std::pair<std::string, std::string>{evac + "!", "Sortie"}));
}

TEST_F(PartListsTest, AnAddedMessageIsSortedIntoPlaceAndSelected) {
  OpenGroupsJob();
  CZQNodeCustomMessages node(1, false);
  CZQVwCustomMessages view;
  Start(view, node);
  // The application's Add Messages dialog tells the view of each message it adds.
  uint8_t dialogCpu = 0;
  // The callback is set on the class, not on the view, and it holds references to locals of this
  // test.
  CZQVwCustomMessages::SetAddDialog([&](CZQVwCustomMessages& owner, uint8_t cpuNo) {
    dialogCpu = cpuNo;
    Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES (11, 1, 5, 'Alpha', 0, 1)");
    owner.AddMessageItem(5);
  });
  view.OnCommand(ZQCmd::AddItem);
  // Removed as soon as the command is done, because the callback would otherwise outlive the
  // variables it refers to and be there for the next view of this class.
  CZQVwCustomMessages::SetAddDialog(nullptr);
  EXPECT_EQ(dialogCpu, 1);
  // Input messages come before output ones, and within a kind the text decides: "Alpha" goes above
  // "Call security at ext" although its number 5 is higher than 0.
  EXPECT_EQ(
      ZQListTexts(view, {0, 1, 3}),
      (Rows{{"Input", "5", "Alpha"}, {"Input", "0", "Call security at ext"}, {"Output", "1", "Elevators recalled t"}}));
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{0}));
}

TEST_F(PartListsTest, DeletingCopiedMessagesMarksTheClipboard) {
  OpenGroupsJob();
  CZQNodeCustomMessages node(1, false);
  CZQVwCustomMessages view;
  Start(view, node);
  // The key is taken before the delete, as the row will be gone afterwards.
  const uint32_t first = view.List().GetRow(0).data;
  ASSERT_TRUE(CZQOleDataSource::CopyToClipboard(doc.memClipboard, ZQ_CF_CUSTOM_MESSAGES, {first}, &node));
  ZQSelectListRows(view, {0});
  prompt.Answer(ZQ_IDYES);
  view.OnCommand(ZQCmd::DeleteItem);
  EXPECT_EQ(ZQListTexts(view, {1}), (Rows{{"1"}}));
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{0}));
  std::vector<uint32_t> keys;
  // The copied key names a message that no longer exists. Reading the clipboard must fail with an
  // error instead of handing out that key for a paste.
  EXPECT_THROW(CZQOleDataSource::ReadClipboard(doc.memClipboard, ZQ_CF_CUSTOM_MESSAGES, keys), CZQError);
}

TEST_F(PartListsTest, MessagesOfTwoVersionsPairByTheirText) {
  OpenGroupsJob();
  CopyVersion(7, {"Messages"});
  // Same texts under other numbers; one text changed.
  Exec("UPDATE Messages SET MsgNo = MsgNo + 10 WHERE JobID = 11 AND VersionNo = 7");
  // Adding 10 turned the numbers 0 and 1 into 10 and 11, so the message changed here is the second
  // one.
  Exec("UPDATE Messages SET Message = 'Elevators home' WHERE JobID = 11 AND VersionNo = 7 AND MsgNo = 11");
  doc.diffMode = true;
  doc.compared = {11, 7};
  auto node = std::make_unique<CZQNodeCustomMessages>(1, false);
  node->SetPartner(std::make_unique<CZQNodeCustomMessages>(1, false));
  CZQVwCustomMessages view;
  Start(view, *node);
  // Message 0 pairs with number 10 because their texts are equal, and it is shown once, unmarked,
  // under the open version's number. The changed text finds no partner, so it gives an added and a
  // deleted row and not a changed pair.
  EXPECT_EQ(ZQListTexts(view, {1, 3}),
            (Rows{{"0", "Call security at ext"}, {"11", "Elevators home"}, {"1", "Elevators recalled t"}}));
  EXPECT_EQ(ZQListImages(view), (std::vector<int>{ZQImgNone, ZQImgAdded, ZQImgDeleted}));
}

TEST_F(PartListsTest, DeletingSeveralMessagesIsOneChange) {
  OpenGroupsJob();
  CZQCancelFlagWindows windows;
  theApp.SetWindowFactory(&windows);
  CZQNodeCustomMessages node(1, false);
  CZQVwCustomMessages view;
  Start(view, node);
  // Cancel in the progress window takes the whole delete back.
  windows.cancel = true;
  ZQSelectListRows(view, {0, 1});
  prompt.Answer(ZQ_IDYES);
  view.OnCommand(ZQCmd::DeleteItem);
  // One progress window for the whole delete, not one for each message.
  EXPECT_EQ(windows.made, 1);
  EXPECT_EQ(view.GetItemCount(), 2);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 11 AND VersionNo = 1 AND CPUNo = 1"), 2);

  windows.cancel = false;
  // The rows are not selected again here. Both messages can go in this second delete only if the
  // cancelled one left them selected.
  prompt.Answer(ZQ_IDYES);
  view.OnCommand(ZQCmd::DeleteItem);
  EXPECT_EQ(view.GetItemCount(), 0);
  EXPECT_EQ(pane.removed, 1);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM Messages WHERE JobID = 11 AND VersionNo = 1 AND CPUNo = 1"), 0);
}

// ---------------------------------------------------------------- shared commands

TEST_F(PartListsTest, AddCorrelationsAndTheCloseCheck) {
  OpenGroupsJob();
  CZQNodeBypGrp bypass(false);
  CZQNodeCustomMessages messages(1, false);
  CZQVwBypGrp groups;
  CZQVwCustomMessages texts;
  Start(groups, bypass);
  Start(texts, messages);
  // `valid` is the pane's answer about its own selection and `enabled` the expected state of the
  // command. Bypass groups take one or more rows and need a valid pane; messages take exactly one
  // row, so two rows disable the command even when the pane is valid.
  struct Case {
    CZQVwPartList* view;
    std::vector<int> rows;
    bool valid, enabled;
  } cases[] = {
      {&groups, {0, 1}, true, true},  {&groups, {}, true, false},   {&groups, {0}, false, false},
      {&texts, {0}, true, true},      {&texts, {0, 1}, true, false},  // messages: exactly one row
  };
  for (const Case& c : cases) {
    ZQSelectListRows(*c.view, c.rows);
    pane.valid = c.valid;
    CZQCmdUI ui;
    ui.id = ZQCmd::AddCorrelations;
    ASSERT_TRUE(c.view->OnUpdateCmdUI(ui));
    EXPECT_EQ(ui.enabled, c.enabled) << c.view->GetClassName() << " " << c.rows.size();
  }
  // An open cell editor whose text is refused keeps the view open.
  EXPECT_TRUE(groups.CanClose());
  // Plays an open cell editor whose text is not accepted. CanClose asks for the edit to be
  // committed first, and a false answer keeps the view open and shows the validation error.
  groups.SetCommitEdit([] { return false; });
  EXPECT_FALSE(groups.CanClose());
  EXPECT_TRUE(prompt.WasShown(1000 + kZQErrFieldValidation) ||
              prompt.GetShown().back().text.find("Field validation error.") != std::string::npos);
}

// ---------------------------------------------------------------- system status

TEST_F(PartListsTest, StatusesOfferedByProductType) {
  // The same status can be hidden for one product and offered for another: 0 and 30 are hidden for
  // product type 5, but 0 is offered for 1 and 30 for 2. Status 45 lies just past the hidden range
  // of 30 to 44 and is offered for type 5.
  struct Case {
    int status, product;
    bool offered;
  } cases[] = {{0, 5, false}, {24, 5, false}, {30, 5, false}, {44, 6, false}, {46, 3, false},
               {45, 5, true}, {1, 5, true},   {0, 1, true},   {30, 2, true},  {46, 255, true}};
  for (const Case& c : cases)
    EXPECT_EQ(CZQVwSysStatus::IsStatusOffered(c.status, c.product), c.offered) << c.status << "/" << c.product;

  CZQNodeSysStatus node(false);
  CZQVwSysStatus view;
  Start(view, node);  // job 1: product type 5
  const long long all = Count("SELECT COUNT(*) FROM SYSStatusTypes");
  // The number hidden is counted from the table of status types itself, so the expected number of
  // rows follows the data and is not fixed in the test.
  const long long hidden =
      Count("SELECT COUNT(*) FROM SYSStatusTypes WHERE Status IN (0, 24, 46) OR Status BETWEEN 30 AND 44");
  EXPECT_EQ(view.GetItemCount(), all - hidden);
  // A lookup by key gives -1 when no row has that key: status 0 is not offered for this product.
  EXPECT_EQ(view.List().FindItemData(0), -1);
  EXPECT_EQ(view.List().GetSelectedRows(), (std::vector<int>{0}));
}

// Filling the list reads only: a version without flags rows keeps none, also
// when nobody would have to be asked, and another program's lock on the file
// does not stop the list from showing every status.
TEST_F(PartListsTest, FillingTheStatusListWritesNoFlagRows) {
  Exec("DELETE FROM StatusFlags WHERE JobID = 1 AND VersionNo = 1");
  CZQNodeSysStatus node(false);
  CZQVwSysStatus view;
  doc.silent = true;
  Start(view, node);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM StatusFlags WHERE JobID = 1 AND VersionNo = 1"), 0);
  // Missing rows show the defaults: silenceable, no second stage.
  EXPECT_EQ(ZQListTexts(view, {2, 3})[0], (std::vector<std::string>{"", ""}));
  const int shown = view.GetItemCount();
  ASSERT_GT(shown, 0);
  {
    CZQSqliteDb other(db.JobDbPath());
    // Takes SQLite's write lock at once, without waiting for a first write. Reading goes on beside
    // it, but a fill that tried to store a missing flags row would run into this lock.
    other.Exec("BEGIN IMMEDIATE");
    view.FillList();
    other.Exec("ROLLBACK");
  }
  EXPECT_EQ(view.GetItemCount(), shown);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM StatusFlags WHERE JobID = 1 AND VersionNo = 1"), 0);
}

TEST_F(PartListsTest, StatusFlagEditsEnsureTheRow) {
  Exec("DELETE FROM StatusFlags WHERE JobID = 1 AND VersionNo = 1");
  CZQNodeSysStatus node(false);
  CZQVwSysStatus view;
  Start(view, node);
  // The row is found by the status as its key: the list leaves out some statuses, so a row index
  // is not a status number.
  const int row = view.List().FindItemData(2);
  ASSERT_GE(row, 0);
  const std::string flags =
      "SELECT Silenceable, [2ndStage] FROM StatusFlags WHERE JobID = 1 AND VersionNo = 1 AND "
      "Status = 2";
  // `stored0` and `stored1` are the two columns of the flags row, `f1` and `f2` the cells shown
  // for them. The cases build on each other: the first creates the missing row, and it must write
  // the default 1 for Silenceable along with the flag that was set. Column 2 is inverted, so its
  // value 1 stores 0 and shows "NS".
  struct Case {
    int column, value;
    std::string stored0, stored1, f1, f2;
  } cases[] = {
      {3, 1, "1", "1", "", "GA"},    // second stage on a missing row: silenceable stays
      {2, 1, "0", "1", "NS", "GA"},  // not silenceable
      {2, 0, "1", "1", "", "GA"},
      {3, 0, "1", "0", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(view.UpdateItemData(view.List().FindItemData(2), c.column, c.value, ""));
    EXPECT_EQ(Query(flags), (Rows{{c.stored0, c.stored1}})) << c.column << "=" << c.value;
    const int r = view.List().FindItemData(2);
    EXPECT_EQ(view.List().GetText(r, 2), c.f1);
    EXPECT_EQ(view.List().GetText(r, 3), c.f2);
  }
}

// What the System Status list shows is what a Send sends: a status without
// a flags row shows silenceable and is built silenceable; opening the list
// changes no byte of the build; "NS" set in the
// list clears the silenceable bit of that status only, and the statuses the
// product keeps to itself stay 0.
TEST_F(PartListsTest, WhatTheStatusListShowsIsWhatTheBuildSends) {
  Exec("DELETE FROM StatusFlags WHERE JobID = 1 AND VersionNo = 1");
  const auto build = [] {
    // Builds job 1, version 1 from the database, with any warnings answered by Continue so that
    // the build runs to its end. The bytes are copied out because the structs belong to `data`,
    // which ends with the lambda.
    CZQJobData data;
    SContinue answer;
    data.SetWarningsPrompt(&answer);
    data.BuildStructs(1, 1, 0x0201000C, CZQJobData::GetSystemType(1, 1), ZQ_WARN_VALIDATE, true);
    const CZQStruct* s = data.FindStruct(CZQSCUStatProcessInfo::SCU_STAT_PROC_INF);
    EXPECT_NE(s, nullptr);
    // ASSERT cannot be used in a function that returns a value, so a missing struct gives an empty
    // vector here instead of a null dereference.
    return s ? std::vector<uint8_t>(s->GetImage(), s->GetImage() + s->GetEntryCount()) : std::vector<uint8_t>{};
  };
  // Every row of the list against the byte of its status.
  const auto agree = [](const CZQVwSysStatus& view, const std::vector<uint8_t>& bytes) {
    for (int r = 0; r < view.List().GetRowCount(); ++r) {
      // The byte's place in the struct is the status number shown in column 0, not the index of
      // the list row. The two cells are checked against one bit each, "NS" for a cleared bit and
      // "GA" for a set one.
      const int status = std::stoi(view.List().GetText(r, 0));
      ASSERT_LT(static_cast<size_t>(status), bytes.size());
      const uint8_t b = bytes[static_cast<size_t>(status)];
      EXPECT_EQ(view.List().GetText(r, 2) == "NS", (b & CZQSCUStatProcessInfo::SILENCEABLE) == 0) << status;
      EXPECT_EQ(view.List().GetText(r, 3) == "GA", (b & CZQSCUStatProcessInfo::SECOND_STAGE) != 0) << status;
    }
  };
  const std::vector<uint8_t> before = build();
  for (int status : {0, 24, 30, 44, 46}) EXPECT_EQ(before.at(status), 0) << status;

  CZQNodeSysStatus node(false);
  CZQVwSysStatus view;
  doc.silent = true;
  Start(view, node);
  const std::vector<uint8_t> opened = build();
  EXPECT_EQ(opened, before);
  agree(view, opened);

  ASSERT_TRUE(view.UpdateItemData(view.List().FindItemData(2), 2, 1, ""));  // "NS"
  std::vector<uint8_t> expected = opened;
  // Without a flags row the status had the silenceable bit and no second stage. Setting "NS"
  // clears the one bit it had, so the whole byte becomes 0, while the other bytes must stay as
  // they were.
  expected[2] = 0;
  const std::vector<uint8_t> edited = build();
  EXPECT_EQ(edited, expected);
  agree(view, edited);
}

TEST_F(PartListsTest, CopiedCorrelationsPasteOntoTheSelectedStatuses) {
  CZQNodeSysStatus node(false);
  CZQVwSysStatus view;
  Start(view, node);
  CZQCmdUI ui;
  ui.id = ZQCmd::Paste;
  // Another kind of copy: Paste is disabled.
  CZQOleDataSource::CopyToClipboard(doc.memClipboard, ZQ_CF_CUSTOM_MESSAGES, {1}, &node);
  ASSERT_TRUE(view.OnUpdateCmdUI(ui));
  EXPECT_FALSE(ui.enabled);

  CZQOleDataSource::CopyToClipboard(doc.memClipboard, ZQ_CF_CORRELATIONS, {7, 9}, &node);
  ASSERT_TRUE(view.OnUpdateCmdUI(ui));
  EXPECT_TRUE(ui.enabled);
  // The keys reach the pane in the order in which they were copied.
  view.OnCommand(ZQCmd::Paste);
  EXPECT_EQ(pane.pasted, (std::vector<uint32_t>{7, 9}));

  pane.valid = false;
  ASSERT_TRUE(view.OnUpdateCmdUI(ui));
  EXPECT_FALSE(ui.enabled);
  // Called directly, past the disabled command: the paste checks the pane's selection for itself,
  // shows message 367 and hands over nothing, so the log stays at the two keys from before.
  view.PasteCorrs();
  EXPECT_TRUE(prompt.WasShown(367));
  EXPECT_EQ(pane.pasted.size(), 2u);
}

}  // namespace
