// The main display of sample job 1 (a ZQ-6400-KR whose fire CPU drives it)
// in the main window, with real clicks and keys: the user clicks its item in
// the job tree, the form shows, and a passcode and an access level typed
// into it and left are stored in CPU 8's display row and nowhere else.
// Shot to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "app/wx/ZQVwJobTree.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQTestEnv.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVw640Display.h"
#include "views/wx/ZQVwBaseFormWx.h"

namespace {

class MainDisplayFormGuiTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    // Sample job 1 has been sent to a panel; here it may be changed.
    OpenWindow("gui-maindisplay-", 1, "Job1-01",
               [](CZQJobFixture& fx) { fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1"); });
    if (m_doc) m_doc->SetWriteProtected(false);
    m_frame->Raise();
    ZQPump(10);
  }
  void ClickAt(const wxPoint& screen) { ZQClickAt(m_sim, screen); }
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

  wxUIActionSimulator m_sim;
};

TEST_F(MainDisplayFormGuiTest, AClickOnTheMainDisplayAndTypedKeysStoreInCPU8sRowAlone) {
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

}  // namespace
