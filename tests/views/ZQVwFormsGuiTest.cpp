/*
 * Drives the dialer and display forms as real windows in the main frame and checks what the
 * controls show, which of them are enabled, and what the database holds after an input. The
 * fixture fills the tables, opens the frame and then hands the nodes the test document; a test
 * changes rows or flags first, shows a node and finds its controls by id. Input is either an event
 * passed to a control's handler or, where focus matters, simulated mouse and keys. Messages go to
 * env.prompt, which is cleared before a step so that it holds only that step's messages.
 */
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/timectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

#include "jobmodel/ZQNodeCpu.h"
#include "jobmodel/ZQNodeParts.h"
#include "tests/app/ZQPaneGuiTest.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQVwDialer.h"
#include "views/ZQVwDisplay.h"
#include "views/wx/ZQNodeViewsWx.h"
#include "views/wx/ZQVwBaseWx.h"

namespace {

// Null stands for both a missing id and a control of another class.
template <class T>
T* Control(wxWindow* form, int id) {
  return dynamic_cast<T*>(form->FindWindow(id));
}

std::string Value(wxWindow* form, int id) {
  auto* edit = Control<wxTextCtrl>(form, id);
  return edit ? std::string(edit->GetValue().utf8_str()) : std::string("<none>");
}

}  // namespace

class VwFormsGuiTest : public CZQMainFrameGuiTest {
protected:
  void SetUp() override {
    UseTestProfile("forms-");
    // CPU 8 is the main display of these tests. ManEnableMenu 0 is what makes the manual enable
    // level disabled in the main display test.
    env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Printer, Tag, ManEnableMenu) "
             "VALUES (1, 1, 8, 1, 1, 'Main Display', 0)");
    env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 35, 19, 'Annun 35')");
    // One stored message fills two edits. "Lobby annunciator" is 17 characters and three spaces
    // bring it to 20; the annunciator test expects "second line" in the second edit, so the
    // padding matters.
    env.Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, TimeFmt, SysNormalMsg, AfterHrsMsg) "
             "VALUES (1, 1, 35, 1, 'Lobby annunciator   second line', 'Closed')");
    OpenMainFrame("Job1-01 - Sample job", 1100, 900);
    // The frame's job tree serves the nodes; here the test document does.
    CZQNodeBase::SetDocument(&env.doc);
  }
  // The node's view in the upper right pane, as the main frame places it.
  CZQVwBaseWx* Show(CZQNodeBase& node) { return ShowView(node); }

  CZQFormTestEnv env;
};

TEST_F(VwFormsGuiTest, TheDialerFormShowsItsRowAndLineTwoFollowsTheCellularTest) {
  CZQNodeDialer node(false);
  CZQVwBaseWx* form = Show(node);
  ASSERT_NE(dynamic_cast<CZQVwDialer*>(&form->Model()), nullptr);
  EXPECT_EQ(Value(form, CZQVwDialer::IDC_ACCOUNT1), "4711");
  EXPECT_EQ(Value(form, CZQVwDialer::IDC_PHONE2), "5550199");
  auto* format = Control<wxChoice>(form, CZQVwDialer::IDC_FORMAT1);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->GetCount(), 3u);
  EXPECT_EQ(std::string(format->GetStringSelection().utf8_str()), "Contact ID");
  auto* picker = Control<wxTimePickerCtrl>(form, CZQVwDialer::IDC_AUTOTEST);
  ASSERT_NE(picker, nullptr);
  int hour = 0, minute = 0, second = 0;
  picker->GetTime(&hour, &minute, &second);
  EXPECT_EQ(hour, 2);
  EXPECT_EQ(minute, 30);
  EXPECT_FALSE(Control<wxTextCtrl>(form, CZQVwDialer::IDC_TESTDAY)->IsEnabled());
  EXPECT_TRUE(Control<wxRadioButton>(form, CZQVwDialer::IDC_PULSE2)->IsEnabled());
  ZQScreenshot(m_frame, "forms_dialer");

  // A click on the cellular test stores it and takes line 2.
  auto* cell = Control<wxCheckBox>(form, CZQVwDialer::IDC_CELLTEST);
  // SetValue changes the box without sending an event, so the click is built by hand. The value
  // comes first, so that box and event agree when the handler runs.
  cell->SetValue(true);
  wxCommandEvent click(wxEVT_CHECKBOX, CZQVwDialer::IDC_CELLTEST);
  click.SetEventObject(cell);
  click.SetInt(1);
  cell->GetEventHandler()->ProcessEvent(click);
  ZQPump(3);
  EXPECT_TRUE(Control<wxTextCtrl>(form, CZQVwDialer::IDC_TESTDAY)->IsEnabled());
  EXPECT_FALSE(Control<wxRadioButton>(form, CZQVwDialer::IDC_PULSE2)->IsEnabled());
  EXPECT_TRUE(Control<wxRadioButton>(form, CZQVwDialer::IDC_TONE2)->GetValue());
  EXPECT_FALSE(Control<wxCheckBox>(form, CZQVwDialer::IDC_WAIT2)->GetValue());
  // The click alone writes the row; no separate save is made.
  EXPECT_EQ(env.Value("SELECT CellTest FROM DialerConfig WHERE JobID = 1"), 1);
  ZQScreenshot(m_frame, "forms_dialer_cellular_test");
}

TEST_F(VwFormsGuiTest, TheMainDisplayShowsPasscodesAndAnAnnunciatorItsNode) {
  CZQNodeMainDisplay main(false);
  CZQVwBaseWx* form = Show(main);
  // IsShown gives the control's own flag. Passcodes and node number exclude each other: the main
  // display shows the first, the annunciator below the second.
  EXPECT_TRUE(Control<wxTextCtrl>(form, CZQVwDisplay::IDC_PASSCODE1)->IsShown());
  EXPECT_FALSE(Control<wxChoice>(form, CZQVwDisplay::IDC_NODENO)->IsShown());
  EXPECT_EQ(Value(form, CZQVwDisplay::IDC_NORMAL1), "Harbour View Tower");
  EXPECT_TRUE(Control<wxTextCtrl>(form, CZQVwDisplay::IDC_NORMAL1)->GetFont().IsFixedWidth());
  // Manual enable is off on the menu: its level is disabled.
  EXPECT_FALSE(Control<wxTextCtrl>(form, CZQVwDisplay::IDC_MANENABLE)->IsEnabled());
  EXPECT_FALSE(Control<wxSpinButton>(form, CZQVwDisplay::IDC_MANENABLE_SPIN)->IsEnabled());
  EXPECT_EQ(Control<wxChoice>(form, CZQVwDisplay::IDC_TIMEFMT)->GetCount(), 4u);
  ZQScreenshot(m_frame, "forms_main_display");

  CZQNodeSDAnnun annun(35, false);
  // The controls must now be looked up in the annunciator's view, so form is set anew.
  form = Show(annun);
  EXPECT_FALSE(Control<wxTextCtrl>(form, CZQVwDisplay::IDC_PASSCODE1)->IsShown());
  EXPECT_TRUE(Control<wxChoice>(form, CZQVwDisplay::IDC_NODENO)->IsShown());
  EXPECT_EQ(Value(form, CZQVwDisplay::IDC_TAG), "Annun 35");
  EXPECT_EQ(Value(form, CZQVwDisplay::IDC_NORMAL2), "second line");
  EXPECT_EQ(std::string(Control<wxChoice>(form, CZQVwDisplay::IDC_NODENO)->GetStringSelection().utf8_str()), "35");
  ZQScreenshot(m_frame, "forms_sd_annunciator");
}

TEST_F(VwFormsGuiTest, The640MainDisplayOnALockedVersionIsDisabled) {
  // The lock is set before the form is shown. The form is then disabled as a whole but still
  // filled with the stored values.
  env.doc.locked = true;
  CZQNode640MainDisplay node(false);
  CZQVwBaseWx* form = Show(node);
  EXPECT_FALSE(form->IsThisEnabled());
  EXPECT_EQ(Value(form, 1217), "3333");
  EXPECT_EQ(Value(form, 1420), "3");
  ZQScreenshot(m_frame, "forms_640_main_display");
}

// A text that the form refuses when it is left keeps the focus; a click on a
// check box then stores the check box's row, and the refused text must stay
// out of it: the row keeps what it held, as when the text alone was left.
TEST_F(VwFormsGuiTest, ATextRefusedWhenLeftIsNotStoredByAClickOnACheckBox) {
  struct Case {
    const char* what;
    // A factory and not a node, so that each case starts with a fresh node and form.
    std::function<std::unique_ptr<CZQNodeBase>()> node;
    int edit;
    const char* typed;
    int refusal;  // string id of the message
    const char* column;
    int box;
    const char* boxColumn;
  };
  const auto display = [] { return std::make_unique<CZQNodeMainDisplay>(false); };
  const auto dialer = [] { return std::make_unique<CZQNodeDialer>(false); };
  const char* const passcodes = "FROM DisplayConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8";
  const char* const cpu = "FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8";
  const char* const dialerRow = "FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1";
  // Both arrays run parallel to cases by index, so a new case needs an entry in each. For the
  // display the text and the box lie in different tables; for the dialer they share one row, where
  // storing the box could most easily carry the refused text along.
  const std::string where[] = {passcodes, passcodes, dialerRow, dialerRow};
  const std::string boxWhere[] = {cpu, cpu, dialerRow, dialerRow};
  const Case cases[] = {
      {"passcode with a 4", display, CZQVwDisplay::IDC_PASSCODE1, "45", 1326, "PassCode1", CZQVwDisplay::IDC_PRINTER,
       "Printer"},
      {"empty passcode", display, CZQVwDisplay::IDC_PASSCODE3, "", 1326, "PassCode3", CZQVwDisplay::IDC_LAMPTEST,
       "IncrLampTest"},
      {"account of letters", dialer, CZQVwDialer::IDC_ACCOUNT1, "ZZ", 1352, "AccountID1", CZQVwDialer::IDC_AUXDISC,
       "AuxDisc"},
      {"telephone with a dash", dialer, CZQVwDialer::IDC_PHONE2, "555-12", 1351, "Telephone2", CZQVwDialer::IDC_ENABLE,
       "Enable"},
  };
  wxUIActionSimulator sim;
  const auto click = [&](wxWindow* w) { ZQClickAt(sim, w->GetScreenRect().GetPosition() + w->GetSize() / 2); };
  for (size_t n = 0; n < std::size(cases); ++n) {
    const Case& c = cases[n];
    SCOPED_TRACE(c.what);
    const std::string column = std::string("SELECT ") + c.column + " " + where[n];
    const std::string boxColumn = std::string("SELECT ") + c.boxColumn + " " + boxWhere[n];
    // Text and box are read before any input; both later checks compare with these values.
    const std::string stored = env.Text(column);
    const long long boxStored = env.Value(boxColumn);
    std::unique_ptr<CZQNodeBase> node = c.node();
    CZQVwBaseWx* form = Show(*node);
    // Simulated keys and clicks go to whatever window is in front, so the frame is raised first.
    m_frame->Raise();
    ZQPump(10);
    auto* edit = Control<wxTextCtrl>(form, c.edit);
    auto* box = Control<wxCheckBox>(form, c.box);
    ASSERT_TRUE(edit && box);

    // The text typed and left with Tab is refused; the focus stays.
    click(edit);
    // The click lands in the middle of the edit; End moves the caret behind the last character so
    // that the backspaces reach all of them.
    sim.Char(WXK_END);
    ZQPump(3);
    // One backspace for each character present at the start: a text of four characters takes four.
    for (size_t k = edit->GetValue().size(); k > 0; --k) {
      sim.Char(WXK_BACK);
      ZQPump(2);
    }
    // The empty passcode case types nothing and leaves the cleared edit as it is.
    if (*c.typed) sim.Text(c.typed);
    ZQPump(5);
    // Makes sure the keys arrived and the edit holds exactly the typed text; otherwise the refusal
    // below would prove nothing.
    ASSERT_EQ(std::string(edit->GetValue().utf8_str()), c.typed);
    env.prompt.Clear();
    sim.Char(WXK_TAB);
    ZQPump(10);
    // Comparing the whole list also catches a refusal that comes twice.
    EXPECT_EQ(env.Shown(), std::vector<int>{c.refusal});
    EXPECT_EQ(wxWindow::FindFocus(), edit);
    EXPECT_EQ(env.Text(column), stored);

    // The click on the check box stores it, and only it.
    env.prompt.Clear();
    click(box);
    ZQPump(10);
    // A click flips the box: a stored 1 becomes 0, and 0 becomes 1.
    EXPECT_EQ(env.Value(boxColumn), boxStored ? 0 : 1);
    EXPECT_EQ(env.Text(column), stored);
    ZQScreenshot(m_frame, std::string("forms_refused_then_click_") + std::to_string(n));
  }
}

// Another program stored a language the list does not offer (code 5); the
// form shows the first entry for it and keeps the code. The user chooses
// French and declines the change of language: the list shows what it showed
// before, nothing is written and nothing traps; a later store of another
// control keeps the stored language.
TEST_F(VwFormsGuiTest, DecliningALanguageChangeOverAnUnofferedLanguageGoesBackToIt) {
  // Written before the form is shown, so that the form loads code 5.
  env.Exec("UPDATE CPUConfig SET Language = 5 WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8");
  CZQNodeMainDisplay node(false);
  CZQVwBaseWx* form = Show(node);
  m_frame->Raise();
  ZQPump(10);
  auto* languages = Control<wxChoice>(form, CZQVwDisplay::IDC_LANGUAGE);
  ASSERT_NE(languages, nullptr);
  ASSERT_EQ(languages->GetCount(), 2u);
  const int shown = languages->GetSelection();
  // Entry 0 must be on display, so that choosing entry 1 below is a real change.
  ASSERT_EQ(shown, 0);
  // Taken once the form is up, so a difference found later can only come from the declined choice.
  const CZQVersionSnapshot before(env.fx.Path(), 1, 1), others(env.fx.Path(), 1, 1, true);

  env.prompt.Clear();
  // The answer is queued beforehand because the question comes up while ProcessEvent is still
  // running.
  env.prompt.Answer(ZQ_IDNO);
  languages->SetSelection(1);
  wxCommandEvent choose(wxEVT_CHOICE, CZQVwDisplay::IDC_LANGUAGE);
  choose.SetEventObject(languages);
  choose.SetInt(1);
  languages->GetEventHandler()->ProcessEvent(choose);
  ZQPump(5);
  EXPECT_EQ(env.Shown(), std::vector<int>{826});
  // The form itself has to put the list back: SetSelection above left it on entry 1.
  EXPECT_EQ(languages->GetSelection(), shown);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1)), std::vector<std::string>{});
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(env.fx.Path(), 1, 1, true)), std::vector<std::string>{});

  // The printer box stores the CPU row: the stored language stays.
  env.prompt.Clear();
  auto* printer = Control<wxCheckBox>(form, CZQVwDisplay::IDC_PRINTER);
  ASSERT_NE(printer, nullptr);
  printer->SetValue(!printer->GetValue());
  wxCommandEvent click(wxEVT_CHECKBOX, CZQVwDisplay::IDC_PRINTER);
  click.SetEventObject(printer);
  click.SetInt(printer->GetValue() ? 1 : 0);
  printer->GetEventHandler()->ProcessEvent(click);
  ZQPump(5);
  // Storing another control must not ask about the language again.
  EXPECT_TRUE(env.prompt.GetShown().empty());
  EXPECT_EQ(env.Value("SELECT Printer FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8"),
            printer->GetValue() ? 1 : 0);
  // The row still holds 5 and not the code of the entry on display, though the click stored the
  // same row.
  EXPECT_EQ(env.Value("SELECT Language FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8"), 5);
}
