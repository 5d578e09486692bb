// Closing the main window while a view of the selected node holds a value
// it refuses: the user types into the view, then closes the window through
// its close box (as the window manager reports it) or File > Exit. The
// window stays open with the refused field, message 328 comes once naming
// the field, the focus is on it and the job's rows are as they were; once
// corrected, the window closes. A stored value the user did not type, or
// holds in a field the form keeps disabled, holds nobody: the job details,
// the dialer, both display forms and the base I/O form.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiCellInput.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQXInput.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVw640Display.h"
#include "views/ZQVwBaseIO.h"
#include "views/ZQVwDialer.h"
#include "views/ZQVwDisplay.h"
#include "views/ZQVwJobDetailsBase.h"
#include "views/ZQVwLoopCont.h"
#include "views/ZQVwSettingsForm.h"
#include "views/wx/ZQVwBaseFormWx.h"
#include "views/wx/ZQVwBaseListWx.h"

namespace {

const char* const kFieldError = "Field validation error.\nYou must correct the error before closing the job.";

// Job 1 as a ZQ-7000 job (product type 0) with an SD annunciator at CPU 35
// ("DLW LCD Display: Annun 35"), whose display settings form shows reports
// at level 7 and the disabled "Manual Enable" (its menu box is off) at 9:
// levels the panel's table does not take. Its messages are stored as the
// form stores them, three lines of 20 characters.
const char* const kSDAnnun =
    "DELETE FROM DisplayFrames WHERE JobID = 1;"
    "UPDATE Jobs SET ProductType = 0 WHERE JobID = 1;"
    "INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Printer, ReportFF, Tag, ManEnableMenu, IncrLampTest, "
    "Language) VALUES (1, 1, 35, 1, 0, 0, 'Annun 35', 0, 0, 0);"
    "INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, TimeFmt, SysNormalMsg, AfterHrsMsg, ALReports, ALWalkTest, "
    "ALManualEnable, ALAutoProgram) VALUES (1, 1, 35, 1, printf('%-60s', 'Lobby'), printf('%-60s', 'Closed'), 7, 1, 9, "
    "2)";
const char* const kSDAnnunNode = "DLW LCD Display: Annun 35";

// The first value of the first row of a query on the database file.
std::string FirstText(const std::string& path, const std::string& sql) {
  const auto rows = CZQSqliteDb(path, true).Rows(sql);
  return rows.empty() || rows[0].empty() ? std::string("(none)") : rows[0][0];
}

struct SCloseCase {
  const char* node;
  int control;
  const char* refused;
  const char* corrected;
  bool exitCommand;  // File > Exit rather than the close box
  const char* named;  // what the refusal says after kFieldError
  const char* setup = nullptr;  // SQL run on job 1 before the window opens
};

// The main window on a version of a copy of the sample database, which may
// be changed (Edit Job answered Yes), closed by the user.
class CloseWindowTest : public CZQGuiJobWindowTest {
protected:
  void Open(int jobID, const std::string& title, const std::function<void(CZQJobFixture&)>& prepare = nullptr) {
    OpenWindow("gui-close-", jobID, title, prepare);
    m_frame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& e) {
      if (e.GetEventObject() == m_frame) m_bClosed = true;
      e.Skip();
    });
    // Edit Job: the version may be changed without the question of the
    // write protection.
    {
      CZQInstalledPrompt yes;
      yes.Answer(ZQ_IDYES);
      ASSERT_TRUE(m_frame->RouteCommand(ZQCmd::EditJob));
    }
    ASSERT_FALSE(m_doc->IsWriteProtected());
    m_frame->Raise();
    ZQPump(10);
  }
  void TearDown() override {
    if (m_bClosed) m_frame = nullptr;  // gone with its close
    CZQGuiJobWindowTest::TearDown();
  }

  wxTreeCtrl* Tree() const { return static_cast<CZQVwJobTree*>(m_frame->GetPane(0))->GetTreeCtrl(); }
  // A click on the tree item whose text begins with `label`.
  void ClickNode(const std::string& label) {
    const wxTreeItemId item =
        ZQFindTreeItem(Tree(), Tree()->GetRootItem(), [&](const std::string& t) { return t.rfind(label, 0) == 0; });
    ASSERT_TRUE(item.IsOk()) << label;
    Tree()->EnsureVisible(item);
    ZQPump(3);
    wxRect rect;
    ASSERT_TRUE(Tree()->GetBoundingRect(item, rect, true));
    ZQClickAt(m_sim, Tree()->ClientToScreen(rect.GetPosition() + wxPoint(6, rect.height / 2)));
    ZQPump(10);
  }
  // The user clicks into an edit of the upper view and types `text` over it.
  wxTextCtrl* TypeInto(int controlId, const std::string& text) {
    auto* edit = dynamic_cast<wxTextCtrl*>(m_frame->GetPane(1)->FindWindow(controlId));
    if (!edit) {
      ADD_FAILURE() << "no edit " << controlId;
      return nullptr;
    }
    ZQTypeInto(m_sim, edit, text);
    return edit;
  }
  // The window's close box, as the window manager reports a click on it.
  void ClickCloseBox() {
    ASSERT_TRUE(ZQXCloseWindow(std::string(m_frame->GetTitle().utf8_str())));
  }
  // File > Exit with the keyboard: F10 opens the File menu, Up reaches its
  // last item.
  void ChooseExit() {
    m_sim.Char(WXK_F10);
    ZQPump(8);
    m_sim.Char(WXK_UP);
    ZQPump(3);
    m_sim.Char(WXK_RETURN);
  }
  // Handles events until the window is gone (at most 10 s).
  bool WaitClosed() {
    for (int i = 0; i < 400 && !m_bClosed; ++i) ZQPump(1);
    return m_bClosed;
  }
  // Every row of job 1 and of the other jobs.
  std::vector<CZQVersionSnapshot> Rows() const {
    return {CZQVersionSnapshot(m_fixture.Path(), 1, 1), CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)};
  }
  static std::vector<std::string> Diff(const std::vector<CZQVersionSnapshot>& a,
                                       const std::vector<CZQVersionSnapshot>& b) {
    std::vector<std::string> diff = a[0].Diff(b[0]);
    for (const std::string& d : a[1].Diff(b[1])) diff.push_back(d);
    return diff;
  }

  bool m_bClosed = false;
  wxUIActionSimulator m_sim;
  CZQWxPrompt m_boxes;
  CZQPromptGuard m_guard{&m_boxes};
};

// A telephone number the dialer refuses, typed and left with a click on
// another item of the tree: the refusal comes once, over the dialer's form,
// which stays with the typed text in its field and the keyboard on it, so
// that the user corrects it; the tree keeps the dialer selected and nothing
// is stored. Corrected, the number is stored and the next click on the
// other item shows it.
TEST_F(CloseWindowTest, ATelephoneRefusedAsTheUserClicksAnotherItemKeepsTheFormForTheCorrection) {
  Open(1, "Job1-01");
  ClickNode("Dialer");
  auto* form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(form && dynamic_cast<CZQVwDialer*>(&form->Model()));
  const std::vector<CZQVersionSnapshot> before = Rows();
  wxTextCtrl* edit = TypeInto(CZQVwDialer::IDC_PHONE1, "55A1");
  ASSERT_NE(edit, nullptr);
  CZQMessageBoxWatch watch(wxID_OK);
  ClickNode("Bypass Groups");
  ASSERT_TRUE(watch.WaitFor(1));
  ZQPump(20);
  ZQScreenshot(m_frame, "dialer-telephone-refused-at-tree-click");
  ASSERT_EQ(watch.Shown().size(), 1u);
  EXPECT_NE(watch.Shown()[0].text.find("Invalid phone number."), std::string::npos) << watch.Shown()[0].text;
  ASSERT_EQ(m_frame->GetPane(1), form) << "the dialer's form was replaced";
  EXPECT_EQ(std::string(Tree()->GetItemText(Tree()->GetSelection()).utf8_str()), "Dialer");
  EXPECT_EQ(wxWindow::FindFocus(), edit);
  EXPECT_EQ(std::string(edit->GetValue().utf8_str()), "55A1");
  EXPECT_EQ(Diff(before, Rows()), std::vector<std::string>{});

  TypeInto(CZQVwDialer::IDC_PHONE1, "5551");
  ClickNode("Bypass Groups");
  ZQPump(10);
  EXPECT_EQ(watch.Shown().size(), 1u);
  EXPECT_EQ(std::string(Tree()->GetItemText(Tree()->GetSelection()).utf8_str()), "Bypass Groups");
  EXPECT_EQ(FirstText(m_fixture.Path(), "SELECT Telephone1 FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1"),
            "5551");
}

// A telephone number the dialer takes, typed and left with a click on
// another item of the tree: it is stored (that row alone changes), no box
// comes, and the other item's view shows.
TEST_F(CloseWindowTest, ATelephoneLeftWithAClickOnAnotherItemIsStoredAndTheItemShows) {
  Open(1, "Job1-01");
  ClickNode("Dialer");
  const std::vector<CZQVersionSnapshot> before = Rows();
  ASSERT_NE(TypeInto(CZQVwDialer::IDC_PHONE1, "5552"), nullptr);
  CZQMessageBoxWatch watch(wxID_OK);
  ClickNode("Bypass Groups");
  ZQPump(20);
  EXPECT_EQ(watch.Shown().size(), 0u) << (watch.Shown().empty() ? "" : watch.Shown()[0].text);
  EXPECT_EQ(std::string(Tree()->GetItemText(Tree()->GetSelection()).utf8_str()), "Bypass Groups");
  EXPECT_NE(dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1)), nullptr);
  EXPECT_EQ(FirstText(m_fixture.Path(), "SELECT Telephone1 FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1"),
            "5552");
  EXPECT_EQ(Diff(before, Rows()).size(), 2u);  // the dialer's row, before and after
}

class CloseCheckTest : public CloseWindowTest, public ::testing::WithParamInterface<SCloseCase> {
protected:
  void SetUp() override {
    const char* setup = GetParam().setup;
    Open(1, "Job1-01", [setup](CZQJobFixture& fx) {
      if (setup) fx.Db().ExecScript(setup);
    });
  }
};

// A form with a value it refuses, through the close box and File > Exit.
TEST_P(CloseCheckTest, AFormWithARefusedValueKeepsTheWindowOpenUntilCorrected) {
  const SCloseCase& c = GetParam();
  ClickNode(c.node);
  const std::vector<CZQVersionSnapshot> before = Rows();
  wxTextCtrl* edit = TypeInto(c.control, c.refused);
  ASSERT_NE(edit, nullptr);
  // Every box that comes up is answered and noted, up to the window's end.
  CZQMessageBoxWatch watch(wxID_OK);
  if (c.exitCommand) ChooseExit(); else ClickCloseBox();
  ASSERT_TRUE(watch.WaitFor(1));
  ZQPump(20);
  ASSERT_FALSE(m_bClosed) << "the window closed over the refused value";
  ASSERT_EQ(watch.Shown().size(), 1u);
  const std::string said = watch.Shown()[0].text;
  EXPECT_EQ(said.substr(0, std::string(kFieldError).size()), kFieldError) << said;
  EXPECT_NE(said.find(c.named), std::string::npos) << said;
  EXPECT_TRUE(m_frame->IsShown());
  EXPECT_EQ(wxWindow::FindFocus(), edit);
  EXPECT_EQ(std::string(edit->GetValue().utf8_str()), c.refused);
  EXPECT_EQ(Diff(before, Rows()), std::vector<std::string>{});

  TypeInto(c.control, c.corrected);
  if (c.exitCommand) ChooseExit(); else ClickCloseBox();
  EXPECT_TRUE(WaitClosed());
  EXPECT_EQ(watch.Shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CloseCheckTest,
    ::testing::Values(
        SCloseCase{"Job Details", CZQVwJobDetailsBase::IDC_WEEKEND_ENDHH, "25", "22", false,
                   "\n\nWeekend End: hour \"25\"\n"},
        SCloseCase{"Job Details", CZQVwJobDetailsBase::IDC_DAY_STARTMM, "75", "30", true,
                   "\n\nDay Start Time: minute \"75\"\n"},
        SCloseCase{"Dialer", CZQVwDialer::IDC_PHONE1, "555-0142", "5550143", false,
                   "\n\nAccount 1: Telephone \"555-0142\"\nInvalid phone number."},
        SCloseCase{"Dialer", CZQVwDialer::IDC_ACCOUNT2, "12", "12AB", true,
                   "\n\nAccount 2: Account ID \"12\"\nAccount ID must be min 4 and max 6 hexadecimal digits."},
        SCloseCase{"Main Display", CZQVw640Display::IDC_PASSCODE1, "12", "1234", false,
                   "\n\nPass Codes: Level 1\nPasscode must be 4 to 10 digits long"},
        SCloseCase{"Main Display", CZQVw640Display::kLevelEdits[3], "9", "2", true,
                   "\n\nAccess Levels: Group Bypass \"9\"\nPlease enter an integer between 0 and 4."},
        SCloseCase{"Base I/O", CZQVwBaseIO::kRows[1].apStart, "500", "50", false,
                   "\n\nAdvanced Protocol: Loop 2 APStart \"500\"\nPlease enter an integer between 0 and 100."},
        SCloseCase{kSDAnnunNode, CZQVwDisplay::kLevelEdits[0], "x", "3", true,
                   "\n\nAccess Levels: Reports \"x\"\nPlease enter an integer.", kSDAnnun},
        SCloseCase{kSDAnnunNode, CZQVwDisplay::kLevelEdits[6], "5", "4", false,
                   "\n\nAccess Levels: Set Time/Date \"5\"\nPlease enter an integer between 0 and 4.", kSDAnnun}));

// A form of a version whose stored values the user cannot correct on it
// closes without a word, through the close box and File > Exit: the user
// clicks into one of its fields, types nothing, and closes the window.
// Nothing of the version changes.
struct SStoredCase {
  const char* name;
  int jobID;
  const char* title;
  const char* sql;
  bool exitCommand;
  const char* node = "Job Details";
  int click = CZQVwJobDetailsBase::IDC_COMMENTS;  // the field the user clicks into
};

class CloseStoredTest : public CloseWindowTest, public ::testing::WithParamInterface<SStoredCase> {};

TEST_P(CloseStoredTest, AStoredValueTheUserCannotCorrectLetsTheWindowClose) {
  const SStoredCase& c = GetParam();
  Open(c.jobID, c.title, [&](CZQJobFixture& fx) { fx.Db().ExecScript(c.sql); });
  ClickNode(c.node);
  auto* form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(form) << "the upper pane shows no form";
  // The user clicks into the field, typing nothing: the form is the view
  // the close asks.
  wxWindow* field = form->FindWindow(c.click);
  ASSERT_NE(field, nullptr);
  ASSERT_TRUE(field->IsShownOnScreen() && field->IsEnabled());
  ZQClickAt(m_sim, field->GetScreenRect().GetPosition() + wxPoint(field->GetSize().x / 2, field->GetSize().y / 2));
  ZQPump(10);
  ASSERT_EQ(dynamic_cast<wxWindow*>(m_frame->GetActiveView()), static_cast<wxWindow*>(form));
  ZQScreenshot(m_frame, std::string("close-stored-") + c.name);
  const CZQVersionSnapshot before(m_fixture.Path(), c.jobID, 1);
  CZQMessageBoxWatch watch(wxID_OK);
  if (c.exitCommand) ChooseExit(); else ClickCloseBox();
  EXPECT_TRUE(WaitClosed()) << "the window stayed open";
  EXPECT_EQ(watch.Shown().size(), 0u) << (watch.Shown().empty() ? "" : watch.Shown()[0].text);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), c.jobID, 1)), std::vector<std::string>{});
}

// Job 1's loop 1 holds devices at addresses 1 to 5, below a stored AP start of 40.
const char* const kAPStart40 = "UPDATE LoopConfig SET APStartAddr = 40 WHERE JobID = 1 AND VersionNo = 1 AND LoopNo = 1";

INSTANTIATE_TEST_SUITE_P(
    Stored, CloseStoredTest,
    ::testing::Values(
        // job 2 works without Auto After Hours; its day interval's hour 25
        SStoredCase{"hour25_closebox", 2, "Job2-01",
                    "UPDATE Intervals SET StartHr = 25 WHERE JobID = 2 AND VersionNo = 1 AND Type = 1", false},
        SStoredCase{"hour25_exit", 2, "Job2-01",
                    "UPDATE Intervals SET StartHr = 25 WHERE JobID = 2 AND VersionNo = 1 AND Type = 1", true},
        SStoredCase{"no_cpu_row", 1, "Job1-01", "DELETE FROM CPUConfig WHERE JobID = 1 AND VersionNo = 1", false},
        // an account ID and a retry count the dialer does not take
        SStoredCase{"dialer_closebox", 1, "Job1-01",
                    "UPDATE DialerConfig SET AccountID1 = 'XYZ!', Retries = 3 WHERE JobID = 1 AND VersionNo = 1",
                    false, "Dialer", CZQVwDialer::IDC_PHONE1},
        SStoredCase{"dialer_exit", 1, "Job1-01",
                    "UPDATE DialerConfig SET AccountID1 = 'XYZ!', Retries = 3 WHERE JobID = 1 AND VersionNo = 1", true,
                    "Dialer", CZQVwDialer::IDC_PHONE1},
        // an empty passcode and a level 6 on the main display
        SStoredCase{"main_display", 1, "Job1-01",
                    "UPDATE DisplayConfig SET PassCode2 = '', ALWalkTest = 6 WHERE JobID = 1 AND VersionNo = 1 AND "
                    "CPUNo = 8",
                    false, "Main Display", CZQVw640Display::IDC_PASSCODE1},
        SStoredCase{"base_io_closebox", 1, "Job1-01", kAPStart40, false, "Base I/O", CZQVwBaseIO::kRows[1].apStart},
        SStoredCase{"base_io_exit", 1, "Job1-01", kAPStart40, true, "Base I/O", CZQVwBaseIO::kRows[0].apStart},
        // levels 7 and, in the disabled "Manual Enable", 9
        SStoredCase{"sd_annunciator", 1, "Job1-01", kSDAnnun, true, kSDAnnunNode, CZQVwDisplay::IDC_TAG}),
    [](const ::testing::TestParamInfo<SStoredCase>& info) { return std::string(info.param.name); });

// Job 2 with a KR loop controller at CPU 3 and its loop 3, whose stored tag
// is one its field does not take, as a file of another release may hold:
// longer than the field, or with a character the panel cannot show. The
// user clicks into the tag, leaves it with Tab for the node number list and
// chooses the next number with the Down key. The number is stored with the
// controller's rows; the tag the user did not touch keeps its column, and
// the window closes without a word.
struct SLoopContTag {
  const char* name;
  const char* tag;
};

class LoopContStoredTagTest : public CloseWindowTest, public ::testing::WithParamInterface<SLoopContTag> {};

TEST_P(LoopContStoredTagTest, ANewNodeNumberIsStoredAndTheUntouchedTagKeepsItsColumn) {
  const std::string tag = GetParam().tag;
  Open(2, "Job2-01", [&](CZQJobFixture& fx) {
    fx.Db().ExecScript("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 3, 4, '" + tag +
                       "');"
                       "INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) "
                       "VALUES (2, 1, 3, 8, 3, 1)");
  });
  ClickNode("KR Loop Controller");
  auto* form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(form) << "the upper pane shows no form";
  ASSERT_NE(dynamic_cast<CZQVwLoopCont*>(&form->Model()), nullptr);
  auto* edit = dynamic_cast<wxTextCtrl*>(form->FindWindow(CZQVwLoopCont::IDC_TAG));
  auto* numbers = dynamic_cast<wxChoice*>(form->FindWindow(CZQVwLoopCont::IDC_NODENO));
  ASSERT_TRUE(edit && numbers);
  ASSERT_EQ(std::string(numbers->GetStringSelection().utf8_str()), "03");
  const CZQVersionSnapshot version(m_fixture.Path(), 2, 1), others(m_fixture.Path(), 2, 1, true);

  CZQMessageBoxWatch watch(wxID_OK);
  ZQClickAt(m_sim, edit->GetScreenRect().GetPosition() + edit->GetSize() / 2);
  ZQPump(10);
  ASSERT_EQ(wxWindow::FindFocus(), edit);
  // Tab takes the keyboard to the list (its toolkit button holds the focus).
  m_sim.Char(WXK_TAB);
  ZQPump(10);
  ASSERT_NE(wxWindow::FindFocus(), edit);
  m_sim.Char(WXK_DOWN);
  ZQPump(10);
  ZQScreenshot(m_frame, std::string("loop-controller-stored-tag-") + GetParam().name);
  EXPECT_EQ(watch.Shown().size(), 0u) << (watch.Shown().empty() ? "" : watch.Shown()[0].text);
  EXPECT_EQ(std::string(numbers->GetStringSelection().utf8_str()), "04");

  // The controller's row and its loop's moved to number 4 as they stand,
  // the stored tag with them.
  const std::vector<std::string> moved = ZQRenumberedRows(version, "CPUNo", 3, 4);
  EXPECT_EQ(version.Diff(CZQVersionSnapshot(m_fixture.Path(), 2, 1)), moved);
  EXPECT_EQ(moved.size(), 4u);
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 2, 1, true)), std::vector<std::string>{});

  ClickCloseBox();
  EXPECT_TRUE(WaitClosed()) << "the window stayed open";
  EXPECT_EQ(watch.Shown().size(), 0u) << (watch.Shown().empty() ? "" : watch.Shown()[0].text);
}

INSTANTIATE_TEST_SUITE_P(Tags, LoopContStoredTagTest,
                         ::testing::Values(SLoopContTag{"long", "Twenty-one characters"},
                                           SLoopContTag{"not_shown", "East Wing \u2192 North"}),
                         [](const ::testing::TestParamInfo<SLoopContTag>& info) { return std::string(info.param.name); });

// A form over stored values its fields cannot show or its lists do not
// offer, as a file of another release or a panel may hold them: a tag or
// passcode longer than its field, a message longer than its lines, a
// language, time format, report format or mode without an entry, a time the
// picker cannot show. The user types a number into another field and leaves it with Tab:
// that number is stored and the form is loaded again (the field shows the
// number as stored, and holds no typed value any more); every untouched
// value keeps its column, no question or refusal comes, and the window then
// closes without a word.
struct SUnshownCase {
  const char* name;
  int jobID;
  const char* title;
  const char* setup;
  const char* node;
  int control;
  const char* typed;
  const char* shown;          // the field after the store
  const char* storedColumn;   // SELECT of the typed field's column
  const char* storedValue;
  const char* keptColumns;    // SELECT of the untouched values, as one text
};

class UnshownStoredTest : public CloseWindowTest, public ::testing::WithParamInterface<SUnshownCase> {};

TEST_P(UnshownStoredTest, ATypedFieldIsStoredAndShownAsStoredAndUntouchedValuesKeepTheirColumns) {
  const SUnshownCase& c = GetParam();
  Open(c.jobID, c.title, [&](CZQJobFixture& fx) { fx.Db().ExecScript(c.setup); });
  ClickNode(c.node);
  auto* form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(form) << "the upper pane shows no form";
  auto* settings = dynamic_cast<CZQVwSettingsForm*>(&form->Model());
  ASSERT_NE(settings, nullptr);
  const auto text = [this](const char* sql) { return FirstText(m_fixture.Path(), sql); };
  const std::string kept = text(c.keptColumns);
  const std::vector<CZQVersionSnapshot> before = Rows();

  CZQMessageBoxWatch watch(wxID_OK);
  wxTextCtrl* edit = TypeInto(c.control, c.typed);
  ASSERT_NE(edit, nullptr);
  m_sim.Char(WXK_TAB);
  ZQPump(15);
  ZQScreenshot(m_frame, std::string("unshown-stored-") + c.name);
  EXPECT_EQ(watch.Shown().size(), 0u) << (watch.Shown().empty() ? "" : watch.Shown()[0].text);
  EXPECT_EQ(text(c.storedColumn), c.storedValue);
  EXPECT_EQ(text(c.keptColumns), kept);
  const std::vector<std::string> diff = Diff(before, Rows());
  EXPECT_EQ(diff.size(), 2u) << ::testing::PrintToString(diff);  // the one row, before and after
  // The store loaded the form again.
  EXPECT_EQ(std::string(edit->GetValue().utf8_str()), c.shown);
  EXPECT_FALSE(settings->IsAnyTyped());

  ClickCloseBox();
  EXPECT_TRUE(WaitClosed()) << "the window stayed open";
  EXPECT_EQ(watch.Shown().size(), 0u) << (watch.Shown().empty() ? "" : watch.Shown()[0].text);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, UnshownStoredTest,
    ::testing::Values(
        SUnshownCase{"sd_annunciator", 1, "Job1-01",
                     "DELETE FROM DisplayFrames WHERE JobID = 1;"
                     "UPDATE Jobs SET ProductType = 0 WHERE JobID = 1;"
                     "INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Printer, ReportFF, Tag, ManEnableMenu, "
                     "IncrLampTest, Language) VALUES (1, 1, 35, 1, 0, 0, 'Twenty-five characters ok', 0, 0, 5);"
                     "INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, TimeFmt, SysNormalMsg, AfterHrsMsg, "
                     "ALReports, ALWalkTest) VALUES (1, 1, 35, 9, printf('%-60s%s', 'Lobby', 'Tail'), printf('%-70s', "
                     "'Closed'), 2, 1)",
                     "DLW LCD Display: Twenty", CZQVwDisplay::kLevelEdits[4], "03", "3",
                     "SELECT ALWalkTest FROM DisplayConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 35", "3",
                     "SELECT c.Tag || '|' || c.Language || '|' || d.TimeFmt || '|' || d.SysNormalMsg || '|' || "
                     "d.AfterHrsMsg FROM CPUConfig c JOIN DisplayConfig d ON d.JobID = c.JobID AND d.VersionNo = "
                     "c.VersionNo AND d.CPUNo = c.CPUNo WHERE c.JobID = 1 AND c.VersionNo = 1 AND c.CPUNo = 35"},
        SUnshownCase{"main_display_640", 1, "Job1-01",
                     "UPDATE DisplayConfig SET PassCode1 = '123456789012', SysNormalMsg = printf('%-60s%s', "
                     "'Harbour View Tower', 'Tail') "
                     "WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8",
                     "Main Display", CZQVw640Display::kLevelEdits[5], "02", "2",
                     "SELECT ALWalkTest FROM DisplayConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8", "2",
                     "SELECT PassCode1 || '|' || SysNormalMsg FROM DisplayConfig WHERE JobID = 1 AND VersionNo = 1 "
                     "AND CPUNo = 8"},
        // Messages shorter than their lines, with blanks at their ends.
        SUnshownCase{"short_messages_640", 1, "Job1-01",
                     "UPDATE DisplayConfig SET SysNormalMsg = 'x', AfterHrsMsg = ' Closed  ' "
                     "WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8",
                     "Main Display", CZQVw640Display::kLevelEdits[5], "02", "2",
                     "SELECT ALWalkTest FROM DisplayConfig WHERE JobID = 1 AND VersionNo = 1 AND CPUNo = 8", "2",
                     "SELECT SysNormalMsg || '|' || AfterHrsMsg FROM DisplayConfig WHERE JobID = 1 AND VersionNo = 1 "
                     "AND CPUNo = 8"},
        SUnshownCase{"dialer", 1, "Job1-01",
                     "UPDATE DialerConfig SET AccountID2 = '12', ReportFormat2 = 3, Mode = 7, AutoTestHour = -1, "
                     "AutoTestMin = -1 WHERE JobID = 1 AND VersionNo = 1",
                     "Dialer", CZQVwDialer::IDC_RETRIES, "07", "7",
                     "SELECT Retries FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1", "7",
                     "SELECT AccountID2 || '|' || ReportFormat2 || '|' || Mode || '|' || AutoTestHour || '|' || "
                     "AutoTestMin FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1"}),
    [](const ::testing::TestParamInfo<SUnshownCase>& info) { return std::string(info.param.name); });

// The dialer's close check asks what its store asks: a typed telephone
// number left in its field when the window is closed is stored, while the
// stored account 2 ("12") the user did not touch holds nobody.
TEST_F(CloseWindowTest, TheDialerClosesOverAnUntouchedAccountAndStoresTheTypedNumber) {
  Open(1, "Job1-01", [](CZQJobFixture& fx) {
    fx.Db().Exec("UPDATE DialerConfig SET AccountID2 = '12' WHERE JobID = 1 AND VersionNo = 1");
  });
  ClickNode("Dialer");
  ASSERT_NE(TypeInto(CZQVwDialer::IDC_PHONE1, "5550143"), nullptr);
  CZQMessageBoxWatch watch(wxID_OK);
  ClickCloseBox();
  EXPECT_TRUE(WaitClosed()) << "the window stayed open";
  EXPECT_EQ(watch.Shown().size(), 0u) << (watch.Shown().empty() ? "" : watch.Shown()[0].text);
  EXPECT_EQ(FirstText(m_fixture.Path(),
                      "SELECT Telephone1 || '|' || AccountID2 FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1"),
            "5550143|12");
}

// A field the close check lets go is left while the window is still there:
// the zero-ring question comes up over the open window, once, and nothing is
// asked again as the window goes. A typed tag of the loop controller that
// the store refuses is the close check's: message 328 comes once, naming the
// field, and keeps the window open with the tag in its field.
struct SLeftAtClose {
  const char* name;
  int jobID;
  const char* title;
  const char* setup;
  const char* node;
  int control;
  const char* typed;
  int answer;            // the button of the box
  bool closes;           // the window closes after the answer
  const char* column;    // SELECT of the field's column afterwards
  const char* stored;
  const char* corrected = nullptr;  // typed over a refused text
  const char* named = nullptr;      // what a refusal of the close says after kFieldError
};

class LeftAtCloseTest : public CloseWindowTest, public ::testing::WithParamInterface<SLeftAtClose> {};

TEST_P(LeftAtCloseTest, TheFieldIsCheckedOnceWhileTheWindowIsOpen) {
  const SLeftAtClose& c = GetParam();
  Open(c.jobID, c.title, [&](CZQJobFixture& fx) { fx.Db().ExecScript(c.setup); });
  ClickNode(c.node);
  // A text the keyboard cannot type is pasted into the emptied field.
  const bool ascii = std::all_of(c.typed, c.typed + std::strlen(c.typed), [](char ch) { return ch > 0; });
  wxTextCtrl* edit = TypeInto(c.control, ascii ? c.typed : "");
  ASSERT_NE(edit, nullptr);
  if (!ascii) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(c.typed)));
    wxTheClipboard->Close();
    // The entry's own paste (the window's Ctrl+V is the job's Paste command).
    edit->Paste();
    ZQPump(5);
  }
  ASSERT_EQ(std::string(edit->GetValue().utf8_str()), c.typed);
  // Notes, whenever a box is on the screen, whether the main window still is.
  std::vector<bool> windowShown;
  wxTimer look;
  look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* box = dynamic_cast<wxMessageDialogBase*>(w); box && box->IsShown()) {
        windowShown.push_back(!m_bClosed && m_frame->IsShown());
        return;
      }
  });
  look.Start(20);
  CZQMessageBoxWatch watch(c.answer);
  ClickCloseBox();
  ASSERT_TRUE(watch.WaitFor(1));
  for (int i = 0; i < 100 && !m_bClosed; ++i) ZQPump(1);
  look.Stop();
  EXPECT_EQ(m_bClosed, c.closes);
  ASSERT_EQ(watch.Shown().size(), 1u);
  EXPECT_FALSE(windowShown.empty());
  for (bool shown : windowShown) EXPECT_TRUE(shown) << "a box came after the window had gone";
  EXPECT_EQ(FirstText(m_fixture.Path(), c.column), c.stored);
  if (c.named) {
    const std::string said = watch.Shown()[0].text;
    EXPECT_EQ(said.substr(0, std::string(kFieldError).size()), kFieldError) << said;
    EXPECT_NE(said.find(c.named), std::string::npos) << said;
  }
  if (!c.closes) {
    EXPECT_EQ(std::string(edit->GetValue().utf8_str()), c.typed);
    EXPECT_EQ(wxWindow::FindFocus(), edit);
    // Corrected, the field is stored as the window closes.
    TypeInto(c.control, c.corrected);
    ClickCloseBox();
    EXPECT_TRUE(WaitClosed()) << "the window stayed open";
    EXPECT_EQ(watch.Shown().size(), 1u);
    EXPECT_EQ(FirstText(m_fixture.Path(), c.column), c.corrected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LeftAtCloseTest,
    ::testing::Values(
        SLeftAtClose{"zero_rings_kept", 1, "Job1-01", "UPDATE DialerConfig SET RingDetCount = 2 WHERE JobID = 1",
                     "Dialer", CZQVwDialer::IDC_RINGS, "0", wxID_NO, true,
                     "SELECT RingDetCount FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1", "0"},
        SLeftAtClose{"zero_rings_reverted", 1, "Job1-01", "UPDATE DialerConfig SET RingDetCount = 2 WHERE JobID = 1",
                     "Dialer", CZQVwDialer::IDC_RINGS, "0", wxID_YES, true,
                     "SELECT RingDetCount FROM DialerConfig WHERE JobID = 1 AND VersionNo = 1", "5"},
        SLeftAtClose{"loop_controller_tag", 2, "Job2-01",
                     "INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 3, 4, 'East');"
                     "INSERT INTO LoopConfig (JobID, VersionNo, LoopNo, LoopType, CPUNo, APStartAddr) "
                     "VALUES (2, 1, 3, 8, 3, 1)",
                     "KR Loop Controller", CZQVwLoopCont::IDC_TAG, "East \xE2\x86\x92 North", wxID_OK, false,
                     "SELECT Tag FROM CPUConfig WHERE JobID = 2 AND VersionNo = 1 AND CPUNo = 3", "East",
                     "East Wing", "\n\nLoop controller info: Tag (optional) \"East \xE2\x86\x92 North\"\n"}),
    [](const ::testing::TestParamInfo<SLeftAtClose>& info) { return std::string(info.param.name); });

}  // namespace
