// The job details form of a ZQ-7000 job version (product type 0) in the main
// window, over a copy of the sample job database in which job 1 is made a
// ZQ-7000 job and its version 1 changeable: the form is opened from the job
// tree with a click, the user types into its fields, chooses in its lists
// with the pointer and leaves them with Tab, and the rows of the version
// are read back, on a database another program also writes or locks.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobTree.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQVersionSnapshot.h"
#include "views/ZQVwJobDetails.h"
#include "views/wx/ZQVwBaseFormWx.h"

namespace {

using J = CZQVwJobDetails;

class JobDetails7000GuiTest : public CZQGuiJobWindowTest {
protected:
  // Opens the window on job 1 as a ZQ-7000 job, with `setup` run on its
  // version's rows first, and clicks the job details item of the tree; with
  // `unprotect` the user then makes the version changeable.
  void Open(const std::string& setup = std::string(), bool unprotect = true) {
    OpenWindow("gui-details7000-", 1, "Job1-01", [&](CZQJobFixture& fx) {
      fx.Db().Exec("UPDATE Jobs SET ProductType = 0 WHERE JobID = 1");
      fx.Db().Exec("UPDATE Options SET SystemType = 1 WHERE JobID = 1");
      fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1");
      if (!setup.empty()) fx.Db().ExecScript(setup);
    });
    m_frame->Raise();
    ZQPump(10);
    ShowDetails();
    if (unprotect) Unprotect();
  }
  // The first click on the form asks whether the version, opened protected
  // against unintentional edits, is to be changed; the user answers Yes.
  void Unprotect() {
    CZQWxPrompt windows;
    CZQPromptGuard realBoxes(&windows);
    CZQMessageBoxWatch boxes(wxID_YES);
    ClickOn(Control<wxTextCtrl>(J::IDC_COMMENTS));
    ASSERT_TRUE(boxes.WaitFor(1)) << "no question came";
    EXPECT_EQ(boxes.Shown()[0].text,
              "The job is protected against unintentional edits.\nDo you wish to make it writeable?");
    ZQPump(5);
    ASSERT_TRUE(m_form->IsThisEnabled());
  }
  // A click on the job details item of the tree.
  void ShowDetails() {
    auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
    ASSERT_TRUE(pane);
    wxTreeCtrl* tree = pane->GetTreeCtrl();
    const wxTreeItemId item = ZQFindTreeItem(tree, tree->GetRootItem(),
                                             [](const std::string& t) { return t.rfind("Job Details", 0) == 0; });
    ASSERT_TRUE(item.IsOk());
    ClickItem(tree, item);
    m_form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
    ASSERT_TRUE(m_form);
    ASSERT_NE(dynamic_cast<J*>(&m_form->Model()), nullptr) << "not the ZQ-7000 form";
  }
  // A click on another item of the tree (the form goes).
  void ShowOther() {
    auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
    wxTreeCtrl* tree = pane->GetTreeCtrl();
    wxTreeItemIdValue cookie;
    const wxTreeItemId root = tree->GetRootItem();
    wxTreeItemId item = tree->GetFirstChild(root, cookie);
    for (; item.IsOk(); item = tree->GetNextChild(root, cookie))
      if (std::string(tree->GetItemText(item).utf8_str()).rfind("Job Details", 0) != 0) break;
    ASSERT_TRUE(item.IsOk());
    ClickItem(tree, item);
  }
  void ClickItem(wxTreeCtrl* tree, const wxTreeItemId& item) {
    tree->EnsureVisible(item);
    ZQPump(3);
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
    ZQClickAt(m_sim, tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    ZQPump(10);
  }
  J& Form() const { return static_cast<J&>(m_form->Model()); }
  template <class T>
  T* Control(int id) const {
    return dynamic_cast<T*>(m_form->FindWindow(id));
  }
  // A click in the middle of the left part of a control.
  void ClickOn(wxWindow* control) {
    ASSERT_TRUE(control);
    ZQClickAt(m_sim, control->GetScreenRect().GetPosition() + wxPoint(8, control->GetSize().y / 2));
  }
  // The user clicks into the edit, types `text` over what it holds and
  // presses Tab.
  void TypeAndTab(int id, const std::string& text) {
    auto* edit = Control<wxTextCtrl>(id);
    ASSERT_TRUE(edit) << id;
    ZQTypeInto(m_sim, edit, text);
    m_sim.Char(WXK_TAB);
    ZQPump(10);
  }
  long long Option(const char* column) {
    return CZQSqliteDb(m_fixture.Path(), true)
        .Int(std::string("SELECT ") + column + " FROM Options WHERE JobID = 1 AND VersionNo = 1");
  }

  wxUIActionSimulator m_sim;
  CZQVwBaseFormWx* m_form = nullptr;
};

// The inhibit time is typed while the automatic signal silence is one
// minute: the form takes no time from the minute on, whose stored value
// the form would show as 59 while the build refuses it; the value below it
// is stored.
TEST_F(JobDetails7000GuiTest, AnInhibitTimeFromTheAutomaticSignalSilenceOnIsRefused) {
  Open("UPDATE Options SET TwoStage = 0, AutoSigSilTm = 60, SigSilInhibTm = 30 WHERE JobID = 1;");
  EXPECT_EQ(Form().GetSpinRange(J::IDC_INHIBIT_SPIN), std::make_pair(0, 59));
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  {
    CZQMessageBoxWatch boxes;
    TypeAndTab(J::IDC_INHIBIT, "100");
    ASSERT_TRUE(boxes.WaitFor(1)) << "no message came";
    EXPECT_EQ(boxes.Shown()[0].text, "Please enter an integer between 0 and 59.");
  }
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)), std::vector<std::string>());
  EXPECT_EQ(wxWindow::FindFocus(), Control<wxTextCtrl>(J::IDC_INHIBIT));

  TypeAndTab(J::IDC_INHIBIT, "59");
  EXPECT_EQ(Option("SigSilInhibTm"), 59);
  EXPECT_EQ(Option("AutoSigSilTm"), 60);
}

// A click on a check box stores the box: a powerfail delay that is no whole
// number of hours (as a panel may hold it), which the form shows in whole
// hours, is kept; no other column or row changes; the hours the user types
// are stored. Columns another program changed while the form was open make
// the first click a refusal that stores nothing and shows the row as it
// stands; the click then stores the box and keeps the other program's columns.
TEST_F(JobDetails7000GuiTest, AClickChangesOnlyTheBoxAndKeepsAPowerfailDelayOfPartHours) {
  Open("UPDATE Options SET PowerfailDelayTm = 5400, FireDrill = 1 WHERE JobID = 1;");
  EXPECT_EQ(Control<wxTextCtrl>(J::IDC_POWERFAIL)->GetValue(), "1");
  CZQSqliteDb(m_fixture.Path()).Exec("UPDATE Options SET TwoStage = 1, MonAlert = 1 WHERE JobID = 1 AND VersionNo = 1");
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  {
    CZQWxPrompt windows;
    CZQPromptGuard realBoxes(&windows);
    CZQMessageBoxWatch boxes;
    ClickOn(Control<wxCheckBox>(J::IDC_FIREDRILL));
    ASSERT_TRUE(boxes.WaitFor(1)) << "no message came";
    EXPECT_NE(boxes.Shown()[0].text.find("Another program has changed this job"), std::string::npos)
        << boxes.Shown()[0].text;
  }
  ZQPump(5);
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)), std::vector<std::string>());
  // The views were filled again: the form may be a new window.
  m_form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(m_form);
  auto* drill = Control<wxCheckBox>(J::IDC_FIREDRILL);
  EXPECT_TRUE(drill->GetValue()) << "the form shows the row as it stands";
  ClickOn(drill);
  ZQPump(5);
  EXPECT_FALSE(drill->GetValue());
  const std::vector<std::string> changed = before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1));
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_NE(changed[0].find("FireDrill=1"), std::string::npos) << changed[0];
  EXPECT_NE(changed[1].find("FireDrill=0"), std::string::npos) << changed[1];
  EXPECT_EQ(Option("PowerfailDelayTm"), 5400);
  EXPECT_EQ(Option("TwoStage"), 1);
  EXPECT_EQ(Option("MonAlert"), 1);
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)), std::vector<std::string>());

  TypeAndTab(J::IDC_POWERFAIL, "2");
  EXPECT_EQ(Option("PowerfailDelayTm"), 7200);
}

// A value typed and left with Tab after another program changed the form's
// row (the fire drill box): refused with one message, nothing stored, and
// the views filled again, so that the form shows the row as it stands; the
// value typed again is then stored and the other program's column kept.
TEST_F(JobDetails7000GuiTest, ATypedValueAfterAnotherProgramChangedTheRowIsRefusedAndTheFormShowsTheRowAsItStands) {
  Open("UPDATE Options SET PowerfailDelayTm = 3600, FireDrill = 0 WHERE JobID = 1;");
  ASSERT_FALSE(Control<wxCheckBox>(J::IDC_FIREDRILL)->GetValue());
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  CZQSqliteDb(m_fixture.Path()).Exec("UPDATE Options SET FireDrill = 1 WHERE JobID = 1 AND VersionNo = 1");
  const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
  {
    CZQWxPrompt windows;
    CZQPromptGuard realBoxes(&windows);
    CZQMessageBoxWatch boxes;
    TypeAndTab(J::IDC_POWERFAIL, "2");
    ASSERT_TRUE(boxes.WaitFor(1)) << "no message came";
    EXPECT_NE(boxes.Shown()[0].text.find("Another program has changed this job"), std::string::npos)
        << boxes.Shown()[0].text;
    ZQPump(10);
    EXPECT_EQ(boxes.Shown().size(), 1u) << "said more than once";
  }
  EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)), std::vector<std::string>());
  // The views were filled again: the form may be a new window.
  m_form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(m_form);
  EXPECT_TRUE(Control<wxCheckBox>(J::IDC_FIREDRILL)->GetValue()) << "the form shows the row as it stands";
  EXPECT_EQ(Control<wxTextCtrl>(J::IDC_POWERFAIL)->GetValue(), "1");

  TypeAndTab(J::IDC_POWERFAIL, "2");
  EXPECT_EQ(Option("PowerfailDelayTm"), 7200);
  EXPECT_EQ(Option("FireDrill"), 1);
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)), std::vector<std::string>());
}

// A change left while the database cannot be written (another program
// holds its write lock; the connection is read only) is refused with the
// database's message, leaves every row as it was and keeps the focus; the
// program goes on, and the change is stored when the user leaves the field
// again once the database can be written. A check box clicked meanwhile is
// refused the same way.
TEST_F(JobDetails7000GuiTest, AChangeOnADatabaseThatCannotBeWrittenIsRolledBackShownAndTheFormGoesOn) {
  Open();
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  CZQMessageBoxWatch boxes;
  std::unique_ptr<CZQSqliteDb> locker;
  const auto fail = [&](bool locked) {
    if (locked) {
      locker = std::make_unique<CZQSqliteDb>(m_fixture.Path());
      locker->Exec("BEGIN IMMEDIATE");
    } else {
      m_db.Execute("PRAGMA query_only = ON");
    }
  };
  const auto mend = [&] {
    if (locker) locker->Exec("ROLLBACK");
    locker.reset();
    m_db.Execute("PRAGMA query_only = OFF");
  };
  const auto weekendEnd = [this] {
    return CZQSqliteDb(m_fixture.Path(), true)
        .Int("SELECT EndHr FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 2 AND EndDow <> -1");
  };
  auto* hour = Control<wxTextCtrl>(J::IDC_WEEKEND_ENDHH);
  auto* drill = Control<wxCheckBox>(J::IDC_FIREDRILL);
  int hourTyped = 3;
  for (const bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked by another program" : "read only");
    const CZQVersionSnapshot before(m_fixture.Path(), 1, 1);
    const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
    size_t seen = boxes.Shown().size();

    fail(locked);
    const std::string typed = "0" + std::to_string(++hourTyped);
    TypeAndTab(J::IDC_WEEKEND_ENDHH, typed);
    ASSERT_TRUE(boxes.WaitFor(seen + 1)) << "no message came";
    ZQPump(10);
    EXPECT_EQ(wxWindow::FindFocus(), hour);
    mend();
    EXPECT_EQ(before.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)), std::vector<std::string>());
    // Left again, the change is stored.
    m_sim.Char(WXK_TAB);
    ZQPump(10);
    EXPECT_EQ(weekendEnd(), hourTyped);

    fail(locked);
    const bool drillWas = drill->GetValue();
    const CZQVersionSnapshot beforeClick(m_fixture.Path(), 1, 1);
    ClickOn(drill);
    ASSERT_TRUE(boxes.WaitFor(seen + 2)) << "no message came";
    ZQPump(10);
    mend();
    EXPECT_EQ(beforeClick.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1)), std::vector<std::string>());
    EXPECT_EQ(Option("FireDrill"), drillWas ? 1 : 0);
    // Clicked again: the box and its column agree.
    ClickOn(drill);
    ZQPump(10);
    EXPECT_EQ(Option("FireDrill"), drill->GetValue() ? 1 : 0);

    ASSERT_EQ(boxes.Shown().size(), seen + 2);
    for (; seen < boxes.Shown().size(); ++seen)
      EXPECT_EQ(boxes.Shown()[seen].text.rfind("Database error in ", 0), 0u) << boxes.Shown()[seen].text;
    EXPECT_EQ(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)), std::vector<std::string>());
  }
}

// The comments: empty, longer than the 255 characters of the version's
// description, or with a character that has no Windows-1252 form, are
// refused with their messages and leave the row as it was; 255 accented
// characters (510 bytes) are stored; the form shows what was stored when it
// is opened again, and only the open version's row changed.
TEST_F(JobDetails7000GuiTest, CommentsAreRefusedOrStoredAndShownAgainWhenTheFormIsReopened) {
  Open();
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  const CZQVersionSnapshot others(m_fixture.Path(), 1, 1, true);
  auto* comments = Control<wxTextCtrl>(J::IDC_COMMENTS);
  ASSERT_TRUE(comments);
  const auto stored = [this] {
    return CZQSqliteDb(m_fixture.Path(), true)
        .Rows("SELECT Description FROM JobVersions WHERE JobID = 1 AND VersionNo = 1")[0][0];
  };
  // The user's text replaces the comments, and Tab leaves them.
  const auto enter = [&](const std::string& text) {
    ClickOn(comments);
    comments->SetValue(wxString::FromUTF8(text));
    m_sim.Char(WXK_TAB);
    ZQPump(10);
  };
  std::string e255;
  for (int i = 0; i < 255; ++i) e255 += "\xc3\xa9";
  const struct {
    std::string text;
    const char* message;
  } refused[] = {
      {"", "Job Comments cannot be empty"},
      {e255 + "x", "Please enter no more than 255 characters."},
      {"Tower \xe2\x9c\x93 ready", "Invalid text detected in Job Comments\n\n"},
  };
  CZQMessageBoxWatch boxes;
  for (size_t n = 0; n < std::size(refused); ++n) {
    SCOPED_TRACE(refused[n].message);
    enter(refused[n].text);
    ASSERT_TRUE(boxes.WaitFor(n + 1)) << "no message came";
    EXPECT_EQ(boxes.Shown()[n].text, refused[n].message);
    EXPECT_EQ(wxWindow::FindFocus(), comments);
    EXPECT_EQ(stored(), "Commissioned configuration");
  }
  enter(e255);
  EXPECT_EQ(stored(), e255);
  enter("Wing B\nsmoke detectors renewed");
  EXPECT_EQ(stored(), "Wing B\nsmoke detectors renewed");
  EXPECT_EQ(boxes.Shown().size(), std::size(refused));

  ShowOther();
  ShowDetails();
  EXPECT_EQ(std::string(Control<wxTextCtrl>(J::IDC_COMMENTS)->GetValue().utf8_str()),
            "Wing B\nsmoke detectors renewed");
  EXPECT_EQ(others.Diff(CZQVersionSnapshot(m_fixture.Path(), 1, 1, true)), std::vector<std::string>());
}

// A day hour the rows hold out of range (25, as a panel or an archive may
// bring it) while After Hours is off: the schedule is disabled, so the user
// cannot correct it there; a check box is still stored, After Hours is
// enabled with a click, and the hour corrected then is stored.
TEST_F(JobDetails7000GuiTest, AStoredHourOutOfRangeInTheDisabledScheduleRefusesNoOtherField) {
  Open("UPDATE Options SET AutoAftHrs = 0, FireDrill = 1 WHERE JobID = 1;"
       "UPDATE Intervals SET EndHr = 25 WHERE JobID = 1 AND VersionNo = 1 AND Type = 1;");
  auto* hour = Control<wxTextCtrl>(J::IDC_DAY_STARTHH);
  EXPECT_EQ(hour->GetValue(), "25");
  EXPECT_FALSE(hour->IsEnabled());
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  CZQMessageBoxWatch boxes;
  ClickOn(Control<wxCheckBox>(J::IDC_FIREDRILL));
  ZQPump(10);
  EXPECT_EQ(Option("FireDrill"), 0);
  ClickOn(Control<wxCheckBox>(J::IDC_AUTOAFTHRS));
  ZQPump(10);
  EXPECT_EQ(Option("AutoAftHrs"), 1);
  ASSERT_TRUE(hour->IsEnabled());
  TypeAndTab(J::IDC_DAY_STARTHH, "07");
  EXPECT_EQ(CZQSqliteDb(m_fixture.Path(), true)
                .Int("SELECT EndHr FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 1 AND EndHr <> -1"),
            7);
  for (const ZQShownMessageBox& shown : boxes.Shown()) ADD_FAILURE() << "shown: " << shown.text;
}

}  // namespace
