// The correlations pane and the Add Correlations dialog with a list sorted by
// a column the user clicked, used as a user uses them: a row clicked, then
// Delete, the Delete command, Copy and Paste, or Add. The command acts on the
// correlation the user chose: checked in the rows of a copy of the sample
// database, where exactly that item's rows changed. In differences mode a
// click on a header leaves the pairs of rows as they are.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>

#include <string>
#include <utility>
#include <vector>

#include "app/wx/ZQDlgAddCorrs.h"
#include "corrpages/ZQCorrKeys.h"
#include "corrpages/ZQPgBase.h"
#include "corrpages/ZQPgDeviceCorrs.h"
#include "corrpages/wx/ZQCtlCorrList.h"
#include "corrpages/wx/ZQVwCorrsWx.h"
#include "core/ZQGUID.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/ZQCmdIds.h"
#include "tests/app/ZQGuiListWindow.h"
#include "tests/support/ZQVersionSnapshot.h"

namespace {

constexpr int kLoop = CZQPgDeviceCorrs::ColLoop;
constexpr int kAddr = CZQPgDeviceCorrs::ColAddr;
constexpr int kTag = CZQPgDeviceCorrs::ColTag;

class SortedPaneGuiTest : public CZQGuiListWindowTest {
protected:
  void SetUp() override { m_profilePrefix = "gui-pane-"; }
  void TearDown() override {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* dlg = dynamic_cast<CZQDlgAddCorrs*>(w); dlg && !wxTheApp->IsScheduledForDestruction(dlg)) dlg->DoClose();
    ZQPump(3);
    CZQGuiListWindowTest::TearDown();
  }
  // Job 1's hardwired loop 0, changeable; the edits' questions answered Yes.
  void ShowLoop0(const std::function<void(CZQJobFixture&)>& prepare = nullptr) {
    ShowList(1, "Job1-01", "Loop 0  (Hardwired)", [&prepare](CZQJobFixture& fx) {
      ZQEditableJob1(fx);
      if (prepare) prepare(fx);
    });
    for (int i = 0; i < 4; ++i) m_prompt.Answer(ZQ_IDYES);
  }
  // Clicks the output circuit's row in the loop list; the pane follows.
  void ClickOutput(uint32_t cktNo) {
    uint32_t key = 0;
    for (int r = 0; r < m_list->Model().GetRowCount(); ++r) {
      const SZQLoopItem item = ZQDecodeLoopItem(m_list->Model().GetRow(r).data);
      if (item.output && item.cktNo == cktNo) key = m_list->Model().GetRow(r).data;
    }
    ASSERT_NE(key, 0u) << "no output " << cktNo;
    SelectRowsOf({key});
    for (int i = 0; i < 50 && !(Lower() && Lower()->Pane().GetPageCount() > 0); ++i) ZQPump(2);
    ZQPump(10);
    ASSERT_TRUE(Lower());
  }
  CZQVwCorrsWnd* Lower() const { return dynamic_cast<CZQVwCorrsWnd*>(m_frame->GetPane(2)); }
  // Clicks the tab of the notebook at the index where it stands.
  void ClickTab(wxNotebook* tabs, int index) {
    for (int y = 2; y < 40; y += 4)
      for (int x = 2; x < tabs->GetSize().GetWidth(); x += 4)
        if (tabs->HitTest(wxPoint(x, y)) == index) {
          ZQClickAt(m_sim, tabs->ClientToScreen(wxPoint(x + 6, y + 4)));
          ZQPump(5);
          ASSERT_EQ(tabs->GetSelection(), index) << "the click did not choose the tab";
          return;
        }
    FAIL() << "tab " << index << " is not on the screen";
  }
  // Clicks the pane's tabs until the active page is the device page of the
  // output's inputs (its rows name input circuits); its list.
  CZQCtlCorrList* ShowInputsPage() {
    wxNotebook* tabs = Lower()->GetNotebook();
    for (int i = 0; i < static_cast<int>(tabs->GetPageCount()); ++i) {
      if (tabs->GetSelection() != i) ClickTab(tabs, i);
      CZQPgBase* page = Lower()->Pane().GetActiveCorrPage();
      if (dynamic_cast<CZQPgDeviceCorrs*>(page) && !ZQIsOutputKind(page->GetKind())) return Lower()->GetList(i);
    }
    return nullptr;
  }
  // The circuit numbers of the rows from the top.
  static std::vector<uint32_t> Circuits(const CZQListModel& rows) {
    std::vector<uint32_t> out;
    for (int r = 0; r < rows.GetRowCount(); ++r) out.push_back(ZQRowNumber(rows.GetRow(r).data));
    return out;
  }
  void ClickRow(CZQCtlBaseList& list, int row) {
    wxRect rect;
    list.GetItemRect(row, rect);
    ZQClickAt(m_sim, list.ClientToScreen(wxPoint(rect.x + 12, rect.y + rect.height / 2)));
    ZQPump(5);
  }
  void ClickListHeader(CZQCtlBaseList& list, int column) {
    const wxPoint at = ZQListHeaderPoint(list, column);
    ASSERT_NE(at, wxDefaultPosition) << "the list shows no header";
    ZQClickAt(m_sim, at);
    ZQPump(5);
  }
  // Output 2 ("Signals Floor 3") with its inputs' page shown, sorted by
  // address: input 2 on top, while the page's own order (by type) starts
  // with input 6. The top row is clicked.
  CZQCtlCorrList* SortInputsOfOutput2AndClickTheTopRow() {
    ClickOutput(2);
    CZQCtlCorrList* list = ShowInputsPage();
    EXPECT_TRUE(list) << "no page of inputs";
    if (!list) return nullptr;
    const std::vector<uint32_t> byType = Circuits(list->Model());
    EXPECT_EQ(byType, (std::vector<uint32_t>{6, 14, 2, 4}));
    ClickListHeader(*list, kAddr);
    EXPECT_EQ(Circuits(list->Model()), (std::vector<uint32_t>{2, 4, 14, 6}));
    ClickRow(*list, 0);
    std::vector<uint32_t> selected;
    list->GetSelectedItemData(selected);
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected.empty() ? 0u : ZQRowNumber(selected[0]), 2u);
    return list;
  }
};

// Sorted by address, the top row (input 2) deleted with the Delete key and
// with Delete Correlations (the Edit menu's Delete, which the pane takes):
// exactly the correlation of input 2 with output 2 goes, and the list stays
// sorted as the user sorted it.
class SortedPaneDeleteTest : public SortedPaneGuiTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SortedPaneDeleteTest, DeleteAfterAHeaderClickDeletesTheSelectedCorrelation) {
  const bool key = GetParam();
  ShowLoop0();
  CZQCtlCorrList* list = SortInputsOfOutput2AndClickTheTopRow();
  ASSERT_TRUE(list);
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  if (key)
    Key(WXK_DELETE);
  else
    ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::DeleteItem));
  ZQPump(10);
  EXPECT_TRUE(m_prompt.WasShown(735));
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)),
            (std::vector<std::string>{"[IOCorrs] - IptCkt=2, OptCkt=2"}));
  EXPECT_TRUE(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)).empty());
  CZQCtlCorrList* now = Lower()->GetList(Lower()->Pane().GetActiveIndex());
  ASSERT_TRUE(now);
  EXPECT_EQ(Circuits(now->Model()), (std::vector<uint32_t>{4, 14, 6}));
  ZQScreenshot(m_frame, std::string("pane-sorted-delete-") + (key ? "key" : "command"));
}

INSTANTIATE_TEST_SUITE_P(KeyAndCommand, SortedPaneDeleteTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "DeleteKey" : "DeleteCommand");
                         });

// Sorted by loop, descending (two clicks on the header), the top row (input
// 14, the only one on loop 2) copied with Ctrl+C and pasted with Ctrl+V on
// output 3 in the loop list, which has inputs 2, 4 and 6: output 3 takes
// input 14, and nothing else changes.
TEST_F(SortedPaneGuiTest, CopyAfterAHeaderClickCopiesTheSelectedCorrelation) {
  ShowLoop0();
  ClickOutput(2);
  CZQCtlCorrList* list = ShowInputsPage();
  ASSERT_TRUE(list);
  ASSERT_EQ(Circuits(list->Model()).front(), 6u);
  ClickListHeader(*list, kLoop);
  ClickListHeader(*list, kLoop);
  ASSERT_EQ(Circuits(list->Model()).front(), 14u);
  ClickRow(*list, 0);
  Key('C', wxMOD_CONTROL);
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  // Correlations are pasted onto the items of the list above the pane.
  ClickOutput(3);
  Key('V', wxMOD_CONTROL);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)),
            (std::vector<std::string>{"[IOCorrs] + IptCkt=14, OptCkt=3"}));
  EXPECT_TRUE(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)).empty());
  ZQScreenshot(m_frame, "pane-sorted-copy-pasted");
}

// Add Correlations for output 2: the candidates sorted by tag, the top one
// clicked and added. Exactly that input is correlated with output 2.
TEST_F(SortedPaneGuiTest, AddAfterAHeaderClickAddsTheSelectedCandidate) {
  ShowLoop0();
  ClickOutput(2);
  ASSERT_TRUE(ShowInputsPage());
  ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::AddCorrelations));
  CZQDlgAddCorrs* dlg = nullptr;
  for (int i = 0; i < 100 && !dlg; ++i) {
    ZQPump(2);
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<CZQDlgAddCorrs*>(w); d && d->IsShown()) dlg = d;
  }
  ASSERT_TRUE(dlg) << "Add Correlations did not open its dialog";
  ZQPump(10);
  CZQCtlCorrList* candidates = dlg->GetList(dlg->GetNotebook()->GetSelection());
  ASSERT_TRUE(candidates);
  ASSERT_GT(candidates->GetItemCount(), 2);
  const std::vector<uint32_t> byType = Circuits(candidates->Model());
  ClickListHeader(*candidates, kTag);
  const std::vector<uint32_t> byTag = Circuits(candidates->Model());
  ASSERT_NE(byTag.front(), byType.front()) << "the sort did not bring another candidate to the top";
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  ClickRow(*candidates, 0);
  ZQClickAt(m_sim, dlg->GetAddButton()->GetScreenRect().GetPosition() + dlg->GetAddButton()->GetSize() / 2);
  ZQPump(10);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)),
            (std::vector<std::string>{"[IOCorrs] + IptCkt=" + std::to_string(byTag.front()) + ", OptCkt=2"}));
  EXPECT_TRUE(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)).empty());
  ZQScreenshot(dlg, "addcorrs-sorted-added");
}

// Differences mode: output 2 of a second version that lost input 6 and took
// input 3. A click on a header of the pane's page leaves its rows, the open
// version's row of each pair above the compared one's, as they are.
TEST_F(SortedPaneGuiTest, AHeaderClickInDifferencesModeLeavesThePairs) {
  // Compare offers the jobs of the brand and products of the user's settings.
  theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
  theApp.ReadBrand();
  theApp.ReadProductMask(std::string("96"));
  ShowLoop0();
  ASSERT_EQ(m_db.CreateJobVersion(1, 0, CZQGUID::Null(), "Other inputs", "Tester", 1), 2);
  m_db.Execute("DELETE FROM IOCorrs WHERE JobID = 1 AND VersionNo = 2 AND IptCkt = 6 AND OptCkt = 2");
  m_db.Execute("INSERT INTO IOCorrs (JobID, VersionNo, IptCkt, OptCkt) VALUES (1, 2, 3, 2)");
  m_db.Execute("UPDATE InputCircuits SET Tag = 'Lift Lobby Flow' WHERE JobID = 1 AND VersionNo = 2 AND CktNo = 4");
  m_doc->SetActiveJob(1, 2);
  Compare(1, 1);
  ASSERT_TRUE(m_doc->IsDifferencesMode());
  wxTreeCtrl* tree = m_pane->GetTreeCtrl();
  tree->ExpandAll();
  ZQClickAt(m_sim, TreeItemOnScreen(TreeItem("Loop 0  (Hardwired)")));
  ZQPump(10);
  m_view = dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(m_view);
  m_list = m_view->GetList();
  ClickOutput(2);
  CZQCtlCorrList* list = ShowInputsPage();
  ASSERT_TRUE(list);
  const auto rows = [&] {
    std::vector<std::pair<uint32_t, int>> out;
    for (int r = 0; r < list->Model().GetRowCount(); ++r)
      out.emplace_back(ZQRowNumber(list->Model().GetRow(r).data), list->Model().GetRow(r).image);
    return out;
  };
  const auto shown = rows();
  // Input 4 changed its tag: its pair shows both versions' rows.
  bool pair = false;
  for (size_t i = 0; i + 1 < shown.size(); ++i)
    pair = pair || (shown[i] == std::make_pair(4u, int(ZQImgChanged)) &&
                    shown[i + 1] == std::make_pair(4u, int(ZQImgChangedTo)));
  ASSERT_TRUE(pair) << "no pair of rows for input 4";
  for (const int column : {kTag, kAddr}) {
    ClickListHeader(*list, column);
    EXPECT_EQ(rows(), shown) << "column " << column;
  }
  ZQScreenshot(m_frame, "pane-differences-header-click");
}

}  // namespace
