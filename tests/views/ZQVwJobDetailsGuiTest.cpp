#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/datectrl.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "jobmodel/ZQNodeParts.h"
#include "platform/ui/ZQPlacement.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiMessageBox.h"
#include "tests/app/ZQPaneGuiTest.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQVw640JobDetails.h"
#include "views/ZQVwJobDetails.h"
#include "views/wx/ZQNodeViewsWx.h"
#include "views/wx/ZQVwBaseWx.h"
#include "views/wx/ZQVwSettingsFormWx.h"

namespace {

template <class T>
T* Control(wxWindow* form, int id) {
  return dynamic_cast<T*>(form->FindWindow(id));
}

std::string Selection(wxWindow* form, int id) {
  auto* choice = Control<wxChoice>(form, id);
  return choice ? std::string(choice->GetStringSelection().utf8_str()) : std::string("<none>");
}

void Click(wxWindow* form, int id) {
  wxWindow* control = form->FindWindow(id);
  ASSERT_NE(control, nullptr);
  const bool check = dynamic_cast<wxCheckBox*>(control) != nullptr;
  wxCommandEvent click(check ? wxEVT_CHECKBOX : wxEVT_BUTTON, id);
  click.SetEventObject(control);
  if (check) click.SetInt(static_cast<wxCheckBox*>(control)->GetValue() ? 1 : 0);
  control->GetEventHandler()->ProcessEvent(click);
  ZQPump(3);
}

// The user leaves an edit: its focus loss, as the toolkit sends it.
void Leave(wxWindow* form, int id) {
  wxWindow* control = form->FindWindow(id);
  ASSERT_NE(control, nullptr);
  wxFocusEvent leave(wxEVT_KILL_FOCUS, id);
  leave.SetEventObject(control);
  control->GetEventHandler()->ProcessEvent(leave);
  ZQPump(3);
}

// The scrolled area that holds a form's controls.
wxScrolledWindow* ScrolledArea(wxWindow* form) {
  for (wxWindow* child : form->GetChildren())
    if (auto* area = dynamic_cast<wxScrolledWindow*>(child)) return area;
  return nullptr;
}

}  // namespace

class VwJobDetailsGuiTest : public CZQMainFrameGuiTest {
protected:
  void SetUp() override {
    UseTestProfile("jobdetails-");
    OpenMainFrame("Job1-01 - Sample job", 1100, 1000);
    CZQNodeBase::SetDocument(&env.doc);
  }
  void TearDown() override {
    CZQVwJobDetailsBase::SetHolidaysDialog(nullptr);
    CZQMainFrameGuiTest::TearDown();
  }
  CZQVwBaseWx* Show(CZQNodeBase& node) { return ShowView(node); }

  CZQFormTestEnv env;
};

TEST_F(VwJobDetailsGuiTest, TheFormOfProductTypesOneToSixStoresAClickAndRefillsItsHolidays) {
  using P = CZQVw640JobDetails;
  CZQNode640JobDetails node(false);
  CZQVwBaseWx* form = Show(node);
  ASSERT_NE(dynamic_cast<P*>(&form->Model()), nullptr);
  EXPECT_EQ(std::string(Control<wxTextCtrl>(form, P::IDC_COMMENTS)->GetValue().utf8_str()),
            "Commissioned configuration");
  EXPECT_EQ(Selection(form, P::IDC_LANGUAGE), "English");
  EXPECT_EQ(Selection(form, P::IDC_AUTOSIGSIL), "10 min");
  EXPECT_EQ(Selection(form, P::IDC_WEEKEND_STARTDAY), "Monday");
  EXPECT_FALSE(Control<wxChoice>(form, P::IDC_GENERALALARM)->IsEnabled());
  EXPECT_FALSE(Control<wxDatePickerCtrl>(form, P::IDC_TROUBLE_DATE)->IsShown());
  ZQScreenshot(m_frame, "forms_640_job_details");

  // Two Stage Operation: stored, and General Alarm opens after the reload.
  auto* twoStage = Control<wxCheckBox>(form, P::IDC_TWOSTAGE);
  twoStage->SetValue(true);
  Click(form, P::IDC_TWOSTAGE);
  EXPECT_EQ(env.Value("SELECT TwoStage FROM Options WHERE JobID = 1"), 1);
  form->Model().OnUpdate(1);
  ZQPump(3);
  EXPECT_TRUE(Control<wxChoice>(form, P::IDC_GENERALALARM)->IsEnabled());
  EXPECT_FALSE(Control<wxCheckBox>(form, P::IDC_PAS)->IsEnabled());

  // "Modify...": the editor's holidays appear in the form's list.
  CZQVwJobDetailsBase::SetHolidaysDialog([this](CZQVwJobDetailsBase&, int16_t, int16_t) {
    env.Exec("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartDay, StartMon, StartYr, EndDay, EndMon, "
             "EndYr) VALUES (1, 1, 3, 3, 25, 12, -1, 26, 12, -1)");
  });
  Click(form, P::IDC_MODIFY);
  auto* holidays = Control<wxListCtrl>(form, P::IDC_HOLIDAYS);
  ASSERT_NE(holidays, nullptr);
  // The sample's own holiday and the one the editor added, newest first.
  ASSERT_EQ(holidays->GetItemCount(), 2);
  EXPECT_EQ(std::string(holidays->GetItemText(0, 0).utf8_str()), "xxxx-12-25");
  EXPECT_EQ(std::string(holidays->GetItemText(0, 1).utf8_str()), "xxxx-12-26");
  ZQScreenshot(m_frame, "forms_640_job_details_two_stage");
}

TEST_F(VwJobDetailsGuiTest, TheZQ7000FormShowsItsScheduleAndTroubleDate) {
  using J = CZQVwJobDetails;
  // A holiday-trouble date as the form stores it.
  env.Exec("INSERT INTO Intervals (JobID, VersionNo, IntervalNo, Type, StartMin, StartHr, StartDay, StartMon, StartYr, "
           "StartDow, EndMin, EndHr, EndDay, EndMon, EndYr, EndDow) VALUES (1, 1, 3, 0, -1, -1, 9, 3, 2027, -1, -1, "
           "-1, -1, -1, -1, -1)");
  CZQNodeJobDetails node(false);
  CZQVwBaseWx* form = Show(node);
  ASSERT_NE(dynamic_cast<J*>(&form->Model()), nullptr);
  EXPECT_EQ(Selection(form, J::IDC_EVAC), "Temporal Code 3");
  EXPECT_FALSE(Control<wxChoice>(form, J::IDC_AUTOGA)->IsEnabled());
  EXPECT_EQ(Selection(form, J::IDC_WEEKEND_ENDDAY), "Friday");
  auto* picker = Control<wxDatePickerCtrl>(form, J::IDC_TROUBLE_DATE);
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->IsEnabled());
  EXPECT_EQ(picker->GetValue().GetYear(), 2027);
  EXPECT_EQ(static_cast<J&>(form->Model()).GetControlText(J::IDC_TROUBLE_DATE), "2027-03-09");
  ZQScreenshot(m_frame, "forms_job_details");

  // Clearing Enable Auto After Hours disables the schedule and drops the date.
  auto* afterHours = Control<wxCheckBox>(form, J::IDC_AUTOAFTHRS);
  afterHours->SetValue(false);
  Click(form, J::IDC_AUTOAFTHRS);
  EXPECT_FALSE(picker->IsEnabled());
  EXPECT_FALSE(Control<wxTextCtrl>(form, J::IDC_DAY_STARTHH)->IsEnabled());
  EXPECT_EQ(env.Value("SELECT StartYr FROM Intervals WHERE JobID = 1 AND Type = 0"), 2030);
}

TEST_F(VwJobDetailsGuiTest, AStoredAutoResoundOutOfRangeIsMarkedAndAClickIsStoredWithoutAMessage) {
  using P = CZQVw640JobDetails;
  env.Exec("UPDATE Options SET AutoSuiteResoundTm = 0 WHERE JobID = 1");
  CZQNode640JobDetails node(false);
  CZQVwBaseWx* form = Show(node);
  auto* resound = Control<wxTextCtrl>(form, P::IDC_RESOUND);
  ASSERT_NE(resound, nullptr);
  EXPECT_EQ(resound->GetBackgroundColour(), CZQVwSettingsFormWx::FlagColour());
  EXPECT_NE(resound->GetToolTipText().Find("Auto Resound (Mins)"), wxNOT_FOUND);
  EXPECT_EQ(Control<wxTextCtrl>(form, P::IDC_CLOCK)->GetToolTipText(), wxString());
  ZQScreenshot(m_frame, "forms_640_job_details_resound_marked");

  // The box the user ticks is stored; the marked field keeps its value.
  auto* monitor = Control<wxCheckBox>(form, P::IDC_MONALERT);
  monitor->SetValue(true);
  Click(form, P::IDC_MONALERT);
  EXPECT_EQ(env.Value("SELECT MonAlert FROM Options WHERE JobID = 1"), 1);
  EXPECT_EQ(env.Value("SELECT AutoSuiteResoundTm FROM Options WHERE JobID = 1"), 0);
  EXPECT_TRUE(env.Shown().empty());
  form->Model().OnUpdate(1);
  ZQPump(3);
  EXPECT_TRUE(Control<wxCheckBox>(form, P::IDC_MONALERT)->GetValue());

  // A time typed into the field is stored and clears the mark.
  resound = Control<wxTextCtrl>(form, P::IDC_RESOUND);
  resound->SetValue("7");
  Leave(form, P::IDC_RESOUND);
  EXPECT_EQ(env.Value("SELECT AutoSuiteResoundTm FROM Options WHERE JobID = 1"), 420);
  form->Model().OnUpdate(1);
  ZQPump(3);
  EXPECT_NE(resound->GetBackgroundColour(), CZQVwSettingsFormWx::FlagColour());
  EXPECT_EQ(resound->GetToolTipText(), wxString());
  EXPECT_TRUE(env.Shown().empty());
}

// "2x" typed as the Daytime Start hour, then Tab: the refusal comes once;
// the hour keeps the focus and takes the correction, and the fields the
// user clicks meanwhile ask nothing. Real keys, real clicks, the real box.
TEST_F(VwJobDetailsGuiTest, ARefusedHourAsksOnceKeepsTheFocusAndTakesTheCorrection) {
  using P = CZQVw640JobDetails;
  CZQNode640JobDetails node(false);
  CZQVwBaseWx* form = Show(node);
  ASSERT_NE(form, nullptr);
  CZQWxPrompt windows;
  CZQPromptGuard realBoxes(&windows);
  wxUIActionSimulator sim;
  m_frame->Raise();
  ZQPump(5);
  auto* hour = Control<wxTextCtrl>(form, P::IDC_DAY_STARTHH);
  auto* minute = Control<wxTextCtrl>(form, P::IDC_DAY_STARTMM);
  ASSERT_TRUE(hour && minute);
  // The first click lets the form ask for edit permission.
  ZQClickAt(sim, hour->GetScreenRect().GetPosition() + wxPoint(6, hour->GetSize().y / 2));
  if (!hour->IsEnabled()) {
    auto* afterHours = Control<wxCheckBox>(form, P::IDC_AUTOAFTHRS);
    ZQClickAt(sim, afterHours->GetScreenRect().GetPosition() + wxPoint(8, afterHours->GetSize().y / 2));
  }
  ASSERT_TRUE(hour->IsEnabled());
  // The day's times as stored: the hours of the day interval.
  const std::string dayHours = "SELECT GROUP_CONCAT(StartHr || ':' || EndHr) FROM Intervals WHERE JobID = 1 AND "
                               "VersionNo = 1 AND Type = 1";
  const std::string before = env.Text(dayHours);

  // A refusal that comes back each time it is answered would hold the test
  // for good: the watch answers a few and closes the ones after them unseen.
  CZQMessageBoxWatch boxes;
  ZQTypeInto(sim, hour, "2x");
  sim.Char(WXK_TAB);
  ASSERT_TRUE(boxes.WaitFor(1)) << "no message came";
  for (int i = 0; i < 200 && boxes.Opened() == 1 && wxWindow::FindFocus() != hour; ++i) ZQPump(2);
  ZQPump(30);
  ASSERT_EQ(boxes.Opened(), 1u) << "the refusal came back " << boxes.Opened() - 1 << " times";
  EXPECT_EQ(boxes.Shown()[0].text, "An interval definition contains an invalid hour, minute or date value.");
  EXPECT_EQ(wxWindow::FindFocus(), hour) << "the refused hour lost the focus";
  EXPECT_EQ(env.Text(dayHours), before) << "the refused hour was stored";

  // The clicks that mend it: into the hour, the correction, Tab.
  ZQTypeInto(sim, hour, "20");
  sim.Char(WXK_TAB);
  for (int i = 0; i < 200 && boxes.Opened() == 1 && wxWindow::FindFocus() != minute; ++i) ZQPump(2);
  ZQPump(30);
  EXPECT_EQ(boxes.Opened(), 1u) << "the correction was refused: " << boxes.Shown().back().text;
  EXPECT_NE(env.Text(dayHours), before) << "the correction was not stored";
  EXPECT_NE(env.Text(dayHours).find("20"), std::string::npos) << env.Text(dayHours);
  EXPECT_EQ(wxWindow::FindFocus(), minute);
}

// The main window at the size of its first start shows the whole job
// details form of every product, without scrolling sideways: the user
// clicks the fields of the right-hand column where they stand and types.
TEST_F(VwJobDetailsGuiTest, EveryProductsFormFitsTheFirstWindow) {
  const ZQPlacement first = ZQCorrectPlacement(-1, -1, -1, -1, 1280, 1100);
  m_frame->SetSize(first.width, first.height);
  ZQPump(10);
  wxUIActionSimulator sim;
  for (int product = 0; product <= 6; ++product) {
    SCOPED_TRACE("product " + std::to_string(product));
    env.Exec("UPDATE Jobs SET ProductType = " + std::to_string(product) + " WHERE JobID = 1");
    CZQNodeJobDetails node7000(false);
    CZQNode640JobDetails node640(false);
    CZQVwBaseWx* form = Show(product == 0 ? static_cast<CZQNodeBase&>(node7000) : node640);
    ASSERT_NE(form, nullptr);
    wxScrolledWindow* area = ScrolledArea(form);
    ASSERT_NE(area, nullptr);
    ZQScreenshot(m_frame, "job_details_first_window_product_" + std::to_string(product));
    const wxRect shown = area->GetScreenRect();
    EXPECT_LE(area->GetVirtualSize().x, area->GetClientSize().x) << "the form scrolls sideways";
    // Every control lies inside the pane's width.
    std::function<void(wxWindow*)> inside = [&](wxWindow* w) {
      for (wxWindow* child : w->GetChildren()) {
        if (!child->IsShown()) continue;
        const wxRect r = child->GetScreenRect();
        EXPECT_LE(r.GetRight(), shown.GetRight()) << "control " << child->GetId() << " ("
                                                  << child->GetLabel().utf8_string() << ") is cut";
        inside(child);
      }
    };
    inside(area);
    // The right-hand column's last fields take what the user types there.
    auto* minutes = Control<wxTextCtrl>(form, CZQVwJobDetailsBase::IDC_WEEKEND_ENDMM);
    ASSERT_NE(minutes, nullptr);
    // The sample job's data are stored under its own product family.
    if (!minutes->IsEnabled() || product < 5) continue;
    const wxPoint at = minutes->GetScreenRect().GetPosition() + wxPoint(6, minutes->GetSize().y / 2);
    ASSERT_TRUE(shown.Contains(at));
    ZQClickAt(sim, at);  // the first click asks for edit permission
    ZQTypeInto(sim, minutes, "45");
    sim.Char(WXK_TAB);
    ZQPump(5);
    EXPECT_EQ(env.Value("SELECT EndMin FROM Intervals WHERE JobID = 1 AND VersionNo = 1 AND Type = 2"), 45);
    env.Exec("UPDATE Intervals SET EndMin = 0 WHERE JobID = 1 AND VersionNo = 1 AND Type = 2");
  }
}
