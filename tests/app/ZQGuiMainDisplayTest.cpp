// The main display of sample job 1 (a ZQ-6400-KR whose fire CPU drives it)
// in the main window, with real clicks and keys: the user clicks its item in
// the job tree, the form shows, and a passcode and an access level typed
// into it and left are stored in CPU 8's display row and nowhere else.
// Shot to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <string>
#include <utility>
#include <vector>

#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQVwJobTree.h"
#include "database/recordsets/ZQJobInfo.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVw640Display.h"
#include "views/wx/ZQVwBaseFormWx.h"
#include "views/wx/ZQVwBaseListWx.h"

namespace {

// The main window with the user's pointer and keys.
class MainDisplayWindowTest : public CZQGuiJobWindowTest {
protected:
  void ClickAt(const wxPoint& screen) { ZQClickAt(m_sim, screen); }
  // Clicks the job tree's "Main Display" item, as a user does.
  void ClickMainDisplay() {
    auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
    ASSERT_TRUE(pane);
    wxTreeCtrl* tree = pane->GetTreeCtrl();
    const wxTreeItemId item =
        ZQFindTreeItem(tree, tree->GetRootItem(), [](const std::string& t) { return t == "Main Display"; });
    ASSERT_TRUE(item.IsOk());
    tree->EnsureVisible(item);
    ZQPump(5);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    ClickAt(tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    ASSERT_EQ(tree->GetSelection(), item);
  }

  wxUIActionSimulator m_sim;
};

class MainDisplayFormGuiTest : public MainDisplayWindowTest {
protected:
  void SetUp() override {
    // Sample job 1 has been sent to a panel; here it may be changed.
    OpenWindow("gui-maindisplay-", 1, "Job1-01",
               [](CZQJobFixture& fx) { fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1"); });
    if (m_doc) m_doc->SetWriteProtected(false);
    m_frame->Raise();
    ZQPump(10);
  }
  void Key(int key) {
    m_sim.Char(key);
    ZQPump(3);
  }
  // Clicks into the edit, removes its text with the keyboard, types the
  // text and leaves the edit with Tab, as a user does.
  void TypeInto(wxTextCtrl* edit, const std::string& text) {
    ClickAt(edit->GetScreenRect().GetPosition() + wxPoint(edit->GetSize().x / 2, edit->GetSize().y / 2));
    Key(WXK_END);
    for (size_t n = edit->GetValue().size(); n > 0; --n) Key(WXK_BACK);
    m_sim.Text(text.c_str());
    ZQPump(5);
    ASSERT_EQ(std::string(edit->GetValue().utf8_str()), text);
    Key(WXK_TAB);
    ZQPump(10);
  }
  std::string Column(const char* column) {
    return m_db.GetValue(std::string("SELECT ") + column +
                         " FROM DisplayConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8")
        .AsText();
  }
};

TEST_F(MainDisplayFormGuiTest, AClickOnTheMainDisplayAndTypedKeysStoreInCPU8sRowAlone) {
  ASSERT_NO_FATAL_FAILURE(ClickMainDisplay());

  auto* form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(form);
  ASSERT_NE(dynamic_cast<CZQVw640Display*>(&form->Form()), nullptr);
  EXPECT_TRUE(form->IsThisEnabled());
  auto* passcode = dynamic_cast<wxTextCtrl*>(form->FindWindow(CZQVw640Display::IDC_PASSCODE2));
  auto* walkTest = dynamic_cast<wxTextCtrl*>(form->FindWindow(CZQVw640Display::kLevelEdits[5]));
  ASSERT_TRUE(passcode && walkTest);
  EXPECT_EQ(std::string(passcode->GetValue().utf8_str()), Column("PassCode2"));

  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1), others(m_fixture.Path(), 1, 1, true);
  ZQTestPrompt().Clear();
  TypeInto(passcode, "4567890");
  TypeInto(walkTest, "4");
  for (const auto& shown : ZQTestPrompt().GetShown()) ADD_FAILURE() << "shown " << shown.stringId << " " << shown.text;
  ZQScreenshot(m_frame, "main-display-passcode-typed");

  EXPECT_EQ(Column("PassCode2"), "4567890");
  EXPECT_EQ(Column("ALWalkTest"), "4");
  const std::vector<std::string> diff = before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1));
  ASSERT_EQ(diff.size(), 2u) << ::testing::PrintToString(diff);
  for (const std::string& line : diff) {
    EXPECT_EQ(line.rfind("[DisplayConfig] ", 0), 0u) << line;
    EXPECT_NE(line.find("CPUNo=8"), std::string::npos) << line;
  }
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)), std::vector<std::string>());
}

// Differences mode of a ZQ-640 job (one system-normal line on its panel).
// The compare chooser offers the jobs of the open job's product only, so
// the compared version is cut into message lines as the open job's product
// shows them. A click on the main display shows each changed line as the
// open version's row above the compared version's.
class MainDisplayCompareGuiTest : public MainDisplayWindowTest {
protected:
  void SetUp() override {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("98"));  // ZQ-640, ZQ-6400-KR, ZQ-5190-KR
    OpenWindow("gui-maindisplay-", 3, "Job3-02", [](CZQJobFixture& fx) {
      fx.Db().Exec("UPDATE Jobs SET ProductType = 1 WHERE JobID = 3");
      fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 3");
      fx.Db().Exec(
          "UPDATE DisplayConfig SET SysNormalMsg = 'Riverside Depot     Second line here    Third', "
          "AfterHrsMsg = 'Closed for the nightCall 555 0199', PassCode2 = '2001' WHERE JobID = 3 AND VersionNo = 2");
    });
    m_frame->Raise();
    ZQPump(10);
  }
};

TEST_F(MainDisplayCompareGuiTest, TheComparedVersionShowsBelowTheOpenOneLineByLine) {
  ASSERT_EQ(m_doc->GetOpenVersionNo(), 2);
  // The tool-bar's Compare Job Versions button.
  const std::vector<uint32_t> offered = Compare(3, 1);
  EXPECT_EQ(offered, std::vector<uint32_t>{3}) << "jobs of other products are offered";
  ASSERT_TRUE(m_doc->IsDifferencesMode());
  ASSERT_EQ(m_doc->GetSecondaryJob().GetVersionNo(), 1);

  ASSERT_NO_FATAL_FAILURE(ClickMainDisplay());
  auto* view = dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(view);
  wxListCtrl* list = view->GetList();
  std::vector<std::pair<std::string, int>> rows;
  for (long row = 0; row < list->GetItemCount(); ++row) {
    wxListItem item;
    item.SetId(row);
    item.SetMask(wxLIST_MASK_IMAGE);
    list->GetItem(item);
    rows.emplace_back(std::string(list->GetItemText(row, 2).utf8_str()), item.GetImage());
  }
  // Images 5 and 6: the open and the compared version's rows of a changed
  // line; the identical lines are left out.
  const std::vector<std::pair<std::string, int>> expected = {
      {"Riverside Depot", 5}, {"Riverside Warehouse", 6}, {"Closed for the night", 5}, {"Warehouse Closed", 6},
      {"Call 555 0199", 5},   {"", 6},                    {"2001", 5},                 {"2000", 6}};
  EXPECT_EQ(rows, expected);
  ZQScreenshot(m_frame, "main-display-640-differences");
}

}  // namespace
