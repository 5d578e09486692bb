// The add dialogs of the job tree in windows on sample job 2: Add
// Annunciators and Add Display Adder opened through the tree's commands,
// Add Loop Controller and Add Messages opened directly; each is shot to
// build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/spinbutt.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "app/wx/ZQDlgAddParts.h"
#include "app/wx/ZQGuiApp.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/jobdoc/ZQJobNodeTree.h"
#include "app/jobdoc/ZQJobTreeCmds.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQTreeModel.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiModalSteps.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/support/ZQJobFixture.h"

namespace {

class AddPartsGuiTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    OpenWindow("gui-addparts-", 2, "Job2-01");
    // The sample version may be changed without asking.
    if (m_doc) m_doc->SetWriteProtected(false);
    ZQPump(5);
    m_pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  }
  CZQJobNodeTree::Item Find(const std::string& text, CZQJobNodeTree::Item parent = nullptr) {
    CZQTreeModel& m = *m_pane->JobTree().GetModel();
    for (auto item = m.GetFirstChild(parent); item; item = m.GetNextSibling(item)) {
      if (m.GetText(item) == text) return item;
      if (auto found = Find(text, item)) return found;
    }
    return nullptr;
  }
  long long Count(const std::string& sql) { return m_db.GetValue(sql).AsInt(); }

  CZQVwJobTree* m_pane = nullptr;
};

TEST_F(AddPartsGuiTest, AddAnnunciatorsOpensTheDialogWhichAddsAndStaysOpen) {
  ASSERT_TRUE(m_pane);
  const long long before = Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 2 AND VersionNo = 1 AND CPUType = 20");
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgAddAnnunciator*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    EXPECT_EQ(dlg->GetId(), ZQAddDlgId::AnnunciatorDialog);
    EXPECT_EQ(dlg->GetTitle(), "Add Annunciator");
    dlg->Show();
    ZQScreenshot(dlg, "add-annunciator");
    wxChoice* types = dlg->GetTypeCtrl();
    EXPECT_GT(types->GetCount(), 0u);
    // The LCD annunciator: no tag.
    for (unsigned i = 0; i < types->GetCount(); ++i)
      if (dlg->GetPresenter().Types()[i].data == 20) types->SetSelection(static_cast<int>(i));
    wxCommandEvent changed(wxEVT_CHOICE, types->GetId());
    changed.SetEventObject(types);
    types->GetEventHandler()->ProcessEvent(changed);
    EXPECT_FALSE(dlg->GetTagCtrl()->IsEnabled());
    // A number out of range is refused with the focus on the number.
    dlg->GetNumberCtrl()->ChangeValue("40");
    EXPECT_FALSE(dlg->DoAdd());
    EXPECT_EQ(wxWindow::FindFocus(), dlg->GetNumberCtrl());
    dlg->GetNumberCtrl()->ChangeValue("1");
    EXPECT_TRUE(dlg->DoAdd());
    EXPECT_TRUE(dlg->IsShown());
    dlg->Hide();
    return wxID_CANCEL;
  });
  m_pane->Commands().Run(ZQ_ID_ADD_ANNUNCIATORS);
  ZQPump(3);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 2 AND VersionNo = 1 AND CPUType = 20"), before + 1);
}

TEST_F(AddPartsGuiTest, AddDisplayAdderOpensOnTheSelectedDisplay) {
  ASSERT_TRUE(m_pane);
  auto display = Find("DLM-6400");
  ASSERT_TRUE(display);
  m_pane->JobTree().Select(display);
  ZQPump(3);
  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgAddDispFrame*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    EXPECT_EQ(dlg->GetTitle(), "Add Display Adder");
    EXPECT_EQ(static_cast<int>(dlg->GetTypeCtrl()->GetCount()), static_cast<int>(dlg->GetPresenter().Types().size()));
    dlg->Show();
    ZQScreenshot(dlg, "add-display-adder");
    dlg->Hide();
    return wxID_CANCEL;
  });
  m_pane->Commands().Run(ZQ_ID_ADD_DISPLAY_ADDER);
  ZQPump(3);
  EXPECT_EQ(script.Pending(), 0u);
}

// The main display of a panel whose model may carry more display frames
// (job 2's model 22): CPU 8 of type 19 with its LCD frame is the "Main
// Display" node, and Add Display Adder on it adds the chosen adder's frame
// to CPU 8 after its last frame; the other CPUs' frames stay as they are.
class MainDisplayGuiTest : public AddPartsGuiTest {
protected:
  void SetUp() override {
    OpenWindow("gui-maindisplay-", 2, "Job2-01", [](CZQJobFixture& fx) {
      fx.Db().Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 8, 19, '')");
      fx.Db().Exec("INSERT INTO DisplayFrames (JobID, VersionNo, CPUNo, FrameNo, FrameType) VALUES (2, 1, 8, 0, 12)");
    });
    if (m_doc) m_doc->SetWriteProtected(false);
    ZQPump(5);
    m_pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
  }
  // "FrameNo:FrameType" of the CPU's frames in order.
  std::string Frames(int cpu) {
    return m_db
        .GetValue("SELECT GROUP_CONCAT(f, ' ') FROM (SELECT FrameNo || ':' || FrameType AS f FROM DisplayFrames "
                  "WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = " +
                  std::to_string(cpu) + " ORDER BY FrameNo)")
        .AsText();
  }
};

TEST_F(MainDisplayGuiTest, AddDisplayAdderOnTheMainDisplayAddsToCpu8) {
  ASSERT_TRUE(m_pane);
  CZQTreeModel& model = *m_pane->JobTree().GetModel();
  auto display = Find("Main Display");
  ASSERT_TRUE(display);
  EXPECT_TRUE(model.GetNode(display)->IsKindOf<CZQNode640MainDisplay>());
  m_pane->JobTree().Select(display);
  ZQPump(3);
  ASSERT_TRUE(m_pane->Commands().IsEnabled(ZQ_ID_ADD_DISPLAY_ADDER));
  const std::string cpu0 = Frames(0);
  const std::string cpu1 = Frames(1);
  EXPECT_EQ(Frames(8), "0:12");

  CZQModalScript script;
  script.Expect([&](wxDialog* d) -> int {
    auto* dlg = dynamic_cast<CZQDlgAddDispFrame*>(d);
    EXPECT_TRUE(dlg);
    if (!dlg) return wxID_CANCEL;
    // A display CPU of product 6 offers the 96-LED, 24-switch and 48-switch frames.
    std::vector<int> offered;
    for (const auto& type : dlg->GetPresenter().Types()) offered.push_back(static_cast<int>(type.data));
    EXPECT_EQ(offered, (std::vector<int>{23, 25, 26}));
    wxChoice* types = dlg->GetTypeCtrl();
    types->SetSelection(0);
    wxCommandEvent changed(wxEVT_CHOICE, types->GetId());
    changed.SetEventObject(types);
    types->GetEventHandler()->ProcessEvent(changed);
    dlg->Show();
    ZQScreenshot(dlg, "main-display-add-adder");
    EXPECT_TRUE(dlg->DoAdd());
    dlg->Hide();
    return wxID_CANCEL;
  });
  m_pane->Commands().Run(ZQ_ID_ADD_DISPLAY_ADDER);
  ZQPump(5);
  EXPECT_EQ(script.Pending(), 0u);

  EXPECT_EQ(Frames(8), "0:12 1:13");
  EXPECT_EQ(Frames(0), cpu0);
  EXPECT_EQ(Frames(1), cpu1);
  // The tree shows the new adder below the main display.
  display = Find("Main Display");
  ASSERT_TRUE(display);
  std::vector<std::string> adders;
  for (auto item = model.GetFirstChild(display); item; item = model.GetNextSibling(item))
    adders.push_back(model.GetText(item));
  EXPECT_EQ(adders, (std::vector<std::string>{"Base Control/Annun.", "96 LED Frame"}));
  m_pane->JobTree().Select(display);
  ZQPump(5);
  ZQScreenshot(m_frame, "main-display");
}

// The up-down control steps the number the user typed, within 1 to 31, and
// Add adds as many annunciators as the number then shown.
TEST_F(AddPartsGuiTest, TheUpDownStepsTheTypedNumber) {
  CZQDlgAddAnnunciator dlg(nullptr, m_frame, 20);
  dlg.Show();
  dlg.Raise();
  ZQPump(5);
  auto* spin = dynamic_cast<wxSpinButton*>(dlg.FindWindow(ZQAddDlgId::NumberSpin));
  ASSERT_TRUE(spin);
  wxTextCtrl* number = dlg.GetNumberCtrl();
  const wxPoint up = ZQSpinArrowPoint(*spin, true);
  const wxPoint down = ZQSpinArrowPoint(*spin, false);
  wxUIActionSimulator sim;
  struct Case {
    const char* typed;
    bool up;
    const char* shown;
  };
  const Case cases[] = {{"5", true, "6"}, {"12", false, "11"}, {"31", true, "31"}};
  for (const Case& c : cases) {
    number->SetFocus();
    number->SelectAll();
    ZQPump(2);
    sim.Text(c.typed);
    ZQPump(3);
    ASSERT_EQ(number->GetValue().ToStdString(), c.typed);
    ZQClickAt(sim, c.up ? up : down);
    EXPECT_EQ(number->GetValue().ToStdString(), c.shown) << c.typed << (c.up ? " up" : " down");
  }
  // Add takes the stepped number: 2 typed, one step up, three annunciators.
  const std::string lcds = "SELECT COUNT(*) FROM CPUConfig WHERE JobID = 2 AND VersionNo = 1 AND CPUType = 20";
  const long long before = Count(lcds);
  number->SetFocus();
  number->SelectAll();
  ZQPump(2);
  sim.Text("2");
  ZQPump(3);
  ZQClickAt(sim, up);
  ZQClickAt(sim, dlg.GetAddButton()->GetScreenRect().GetPosition() + wxPoint(5, 5));
  EXPECT_EQ(Count(lcds), before + 3);
  dlg.Hide();
}

// Add Annunciators and Add Loop Controllers chosen from the Insert menu with
// the keys, and Add pressed with Alt+A: the add runs under a progress window
// that closes every window to input. Afterwards the dialog has the keyboard
// again, on Add, and Escape closes it.
TEST_F(AddPartsGuiTest, AfterAnAddTheDialogTakesItsKeysAgain) {
  ASSERT_TRUE(m_pane);
  struct Case {
    const char* command;
    unsigned long item;  // its letter in the Insert menu
    int dialogId;
    int productType;  // of the job: the loop controllers' dialog is the ZQ-7000's
    const char* shot;
  };
  const Case cases[] = {
      {"Add Annunciators", 'n', ZQAddDlgId::AnnunciatorDialog, 6, "add-annunciator-after-add"},
      {"Add Loop Controllers", 'l', ZQAddDlgId::LoopCtrlDialog, 0, "add-loop-controller-after-add"},
  };
  const std::string cpus = "SELECT COUNT(*) FROM CPUConfig WHERE JobID = 2 AND VersionNo = 1";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CloseWindow();
    OpenWindow("gui-addparts-", 2, "Job2-01", [&](CZQJobFixture& fx) {
      if (c.productType != 0) return;
      fx.Db().Exec("UPDATE Jobs SET ProductType = 0 WHERE JobID = 2");
      fx.Db().Exec("UPDATE Options SET SystemType = 1 WHERE JobID = 2");
    });
    if (m_doc) m_doc->SetWriteProtected(false);
    ZQPump(5);
    m_pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
    ASSERT_TRUE(m_pane);
    const long long before = Count(cpus);
    bool added = false, focusOnAdd = false, closedByEscape = false;
    CZQModalSteps steps(c.dialogId, [&](wxDialog& dlg) {
      wxWindow* add = dlg.FindWindow(ZQAddDlgId::Add);
      ASSERT_TRUE(add && add->IsEnabled());
      ZQUserKey(&dlg, 'a', true);
      added = ZQPumpUntil([&] { return Count(cpus) == before + 1 && dlg.IsEnabled(); });
      ZQPump(10);
      focusOnAdd = wxWindow::FindFocus() == add;
      closedByEscape = ZQEscapeClosesDialog(dlg, c.shot);
    });
    m_pane->SetFocus();
    ZQUserMenuByKeys(m_frame, 'i', {c.item});
    ASSERT_TRUE(ZQPumpUntil([&] { return steps.done; }, 60000)) << "the dialog did not come and go";
    EXPECT_TRUE(added) << "Alt+A added nothing";
    EXPECT_TRUE(focusOnAdd) << "the keyboard is not on Add after the add";
    EXPECT_TRUE(closedByEscape) << "Escape left the dialog open after an add";
    EXPECT_EQ(Count(cpus), before + 1);
  }
}

TEST_F(AddPartsGuiTest, LoopControllerAndMessageDialogs) {
  {
    CZQDlgAddLoopCtrl dlg(nullptr, m_frame);
    EXPECT_EQ(dlg.GetId(), ZQAddDlgId::LoopCtrlDialog);
    EXPECT_EQ(dlg.GetAddButton()->IsEnabled(), dlg.GetPresenter().IsAddEnabled());
    dlg.Show();
    ZQScreenshot(&dlg, "add-loop-controller");
    dlg.Hide();
  }
  CZQDlgAddMessage dlg(0, 0, m_frame);
  EXPECT_EQ(dlg.GetTypeCtrl()->GetCount(), 2u);
  EXPECT_FALSE(dlg.GetAddButton()->IsEnabled());
  dlg.GetLine2()->SetValue("abc");
  EXPECT_TRUE(dlg.GetAddButton()->IsEnabled());
  dlg.Show();
  ZQScreenshot(&dlg, "add-messages");
  const std::optional<int32_t> msgNo = dlg.DoAdd();
  ASSERT_TRUE(msgNo);
  EXPECT_EQ(m_db.GetValue("SELECT Message FROM Messages WHERE JobID = 2 AND VersionNo = 1 AND MsgNo = " +
                          std::to_string(*msgNo))
                .AsText(),
            "                    abc");
  dlg.Hide();
}

}  // namespace
