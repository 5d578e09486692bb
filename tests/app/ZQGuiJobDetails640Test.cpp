// The job details form of product types 1 to 6 in the main window over a
// copy of the sample job database, with real clicks and keys: what a click
// stores and in which version, a version without its CPU row, and the form
// read as a list in differences mode.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQAppServices.h"
#include "core/ZQConfigApp.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQCtlBaseList.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "views/ZQVw640JobDetails.h"
#include "views/wx/ZQVwBaseFormWx.h"
#include "views/wx/ZQVwBaseListWx.h"

namespace {

using P = CZQVw640JobDetails;
using Rows = std::vector<std::vector<std::string>>;

class JobDetails640GuiTest : public CZQGuiJobWindowTest {
protected:
  // The main window on the job's latest version; the job's versions may be
  // changed (not released).
  void Open(int jobID, const std::string& title, const std::function<void(CZQJobFixture&)>& prepare = nullptr) {
    // The sample jobs' brand, and products 1 to 6 enabled.
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("126"));
    OpenWindow("gui-jobdetails640-", jobID, title, [&](CZQJobFixture& fx) {
      fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = ?1", {static_cast<long long>(jobID)});
      if (prepare) prepare(fx);
    });
    m_frame->Raise();
    ZQPump(10);
  }
  wxTreeCtrl* Tree() const { return static_cast<CZQVwJobTree*>(m_frame->GetPane(0))->GetTreeCtrl(); }
  // Clicks the tree item whose text starts with `prefix`.
  void ClickNode(const std::string& prefix) { ZQClickTreeItem(m_sim, Tree(), prefix); }
  // The job details form in the upper pane.
  CZQVwBaseFormWx* Form() const { return dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1)); }
  wxWindow* Control(int id) const { return Form() ? Form()->FindWindow(id) : nullptr; }
  // The user clicks the control (a check box: its box at the left).
  void ClickControl(int id) {
    wxWindow* control = Control(id);
    ASSERT_NE(control, nullptr) << id;
    ZQClickAt(m_sim, control->GetScreenRect().GetPosition() + wxPoint(8, control->GetSize().y / 2));
  }
  Rows Table(const std::string& sql) { return CZQSqliteDb(m_fixture.Path(), true).Rows(sql); }
  // Every [Options] and [CPUConfig] row of every version.
  Rows Snapshot() {
    Rows rows = Table("SELECT * FROM Options ORDER BY JobID, VersionNo");
    for (auto& row : Table("SELECT * FROM CPUConfig ORDER BY JobID, VersionNo, CPUNo")) rows.push_back(row);
    return rows;
  }

  wxUIActionSimulator m_sim;
  CZQInstalledPrompt m_prompt;
};

// A version without its CPU row loads a blank form. Its values are not the
// version's: a click on an option stores nothing and says that the CPU row
// is missing (not that an interval is invalid).
TEST_F(JobDetails640GuiTest, AVersionWithoutItsCPURowStoresNothingFromItsBlankForm) {
  Open(3, "Job3-02", [](CZQJobFixture& fx) {
    fx.Db().Exec("DELETE FROM CPUConfig WHERE JobID = 3 AND VersionNo = 2");
  });
  ClickNode("Job Details");
  ASSERT_TRUE(Form());
  auto* language = dynamic_cast<wxChoice*>(Control(P::IDC_LANGUAGE));
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->GetCount(), 0u);
  const Rows before = Snapshot();

  // A click on the form asks to make the job writeable: yes.
  m_prompt.Answer(ZQ_IDYES);
  ClickControl(P::IDC_VERSION);
  ASSERT_TRUE(Form()->IsThisEnabled());
  m_prompt.Clear();

  // A click on an option.
  ClickControl(P::IDC_FIREDRILL);
  ASSERT_EQ(m_prompt.GetShown().size(), 1u);
  EXPECT_EQ(m_prompt.GetShown()[0].stringId, 1201) << m_prompt.GetShown()[0].text;
  EXPECT_NE(m_prompt.GetShown()[0].text.find("CPUConfig"), std::string::npos) << m_prompt.GetShown()[0].text;
  EXPECT_EQ(Snapshot(), before);
  // The blank fields are not marked as values out of range.
  EXPECT_TRUE(dynamic_cast<CZQVwSettingsForm&>(Form()->Model()).GetControlFlags().empty());
  ZQScreenshot(m_frame, "job_details_640_without_cpu_row");
}

// In differences mode the form is read as a list, the open version's lines
// and then the compared version's: each version's lines are those it shows
// alone, whatever the other version holds. Here the open version works in
// two stages and the compared one with Positive Alarm Sequence, which locks
// Two Stage Operation.
TEST_F(JobDetails640GuiTest, DifferencesShowEachVersionsOptionsAsTheVersionAloneShowsThem) {
  Open(3, "Job3-02", [](CZQJobFixture& fx) {
    fx.Db().Exec("UPDATE Options SET TwoStage = 1, PosAlmSeqGlobalFlag = 0 WHERE JobID = 3 AND VersionNo = 1");
    fx.Db().Exec("UPDATE Options SET TwoStage = 0, PosAlmSeqGlobalFlag = 1 WHERE JobID = 3 AND VersionNo = 2");
  });
  m_doc->SetActiveJob(3, 1);
  Compare(3, 2);
  ASSERT_TRUE(m_doc->IsDifferencesMode());
  ClickNode("Job Details");
  auto* view = dynamic_cast<CZQVwBaseListWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(view);
  const CZQListModel& rows = view->ListView().List();
  // {name, the open version's value, the compared version's}
  const std::vector<std::vector<std::string>> expected = {
      {"Two Stage Operation", "Yes", "N/A"},
      {"Positive Alarm Sequence", "N/A", "Yes"},
  };
  for (const auto& line : expected) {
    SCOPED_TRACE(line[0]);
    int row = 0;
    while (row < rows.GetRowCount() && rows.GetText(row, 1) != line[0]) ++row;
    ASSERT_LT(row + 1, rows.GetRowCount());
    EXPECT_EQ(rows.GetText(row, 2), line[1]);
    EXPECT_EQ(rows.GetText(row + 1, 2), line[2]);
  }
  ZQScreenshot(m_frame, "job_details_640_differences");
}

// For each product of the form: clicks on option boxes store each its own
// column of the open version and nothing else; a box the product locks
// takes no click; the version opened again shows what was stored.
TEST_F(JobDetails640GuiTest, AClickStoresItsOptionInTheOpenVersionOnlyForEveryProduct) {
  struct Case {
    int product;
    bool waterflow, twoStage;  // whether the product offers them
  };
  for (const Case& c : {Case{1, true, true}, Case{2, true, true}, Case{3, true, true}, Case{4, false, true},
                        Case{5, true, true}, Case{6, false, false}}) {
    SCOPED_TRACE(c.product);
    if (m_frame) {
      TearDown();
      m_frame = nullptr;
    }
    Open(3, "Job3-02", [&](CZQJobFixture& fx) {
      fx.Db().Exec("UPDATE Jobs SET ProductType = ?1 WHERE JobID = 3", {static_cast<long long>(c.product)});
      fx.Db().Exec("UPDATE Options SET FireDrill = 0, WaterflowRetOp = 0, TwoStage = 0 WHERE JobID = 3");
    });
    ASSERT_EQ(m_doc->GetOpenJobID(), 3);
    ClickNode("Job Details");
    ASSERT_TRUE(Form());
    // A click on the form asks to make the job writeable: yes.
    m_prompt.Clear();
    m_prompt.Answer(ZQ_IDYES);
    ClickControl(P::IDC_VERSION);
    ASSERT_TRUE(Form()->IsThisEnabled());
    m_prompt.Clear();
    const Rows before = Snapshot();
    const auto option = [&](const char* column) {
      return Table(std::string("SELECT ") + column + " FROM Options WHERE JobID = 3 AND VersionNo = 2")[0][0];
    };
    ASSERT_EQ(option("FireDrill"), "0");
    ClickControl(P::IDC_FIREDRILL);
    EXPECT_EQ(option("FireDrill"), "1");
    ClickControl(P::IDC_WATERFLOW);
    ClickControl(P::IDC_TWOSTAGE);
    EXPECT_EQ(option("WaterflowRetOp"), c.waterflow ? "1" : "0");
    EXPECT_EQ(option("TwoStage"), c.twoStage ? "1" : "0");
    EXPECT_TRUE(m_prompt.GetShown().empty());

    // Only those columns of that row changed.
    Rows after = Snapshot();
    Rows expected = before;
    const Rows names = Table("SELECT name FROM pragma_table_info('Options')");
    for (size_t r = 0; r < expected.size() && r < after.size(); ++r) {
      if (expected[r][0] != "3" || expected[r][1] != "2" || expected[r].size() != names.size()) continue;
      for (size_t col = 0; col < names.size(); ++col)
        if (names[col][0] == "FireDrill" || names[col][0] == "WaterflowRetOp" || names[col][0] == "TwoStage")
          expected[r][col] = after[r][col];
    }
    EXPECT_EQ(after, expected);

    // The version opened again shows what was stored.
    m_doc->SetActiveJob(3, 2);
    ZQPump(5);
    ClickNode("Job Details");
    ASSERT_TRUE(Form());
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(Control(P::IDC_FIREDRILL))->GetValue());
    EXPECT_EQ(dynamic_cast<wxCheckBox*>(Control(P::IDC_WATERFLOW))->IsEnabled(), c.waterflow);
    EXPECT_EQ(dynamic_cast<wxCheckBox*>(Control(P::IDC_TWOSTAGE))->GetValue(), c.twoStage);
    EXPECT_EQ(dynamic_cast<wxCheckBox*>(Control(P::IDC_PAS))->IsEnabled(), !c.twoStage);
  }
}

// The comments are the version's description, whose column holds 255
// characters: 255 accented letters (510 bytes) are stored; one more is
// refused by the form with its limit, not by the database, and nothing
// changes.
TEST_F(JobDetails640GuiTest, TheCommentsTakeAsManyCharactersAsTheirColumnHolds) {
  Open(3, "Job3-02");
  ClickNode("Job Details");
  ASSERT_TRUE(Form());
  m_prompt.Answer(ZQ_IDYES);
  ClickControl(P::IDC_VERSION);
  ASSERT_TRUE(Form()->IsThisEnabled());
  auto* comments = dynamic_cast<wxTextCtrl*>(Control(P::IDC_COMMENTS));
  ASSERT_NE(comments, nullptr);
  const auto stored = [&] {
    return Table("SELECT Description FROM JobVersions WHERE JobID = 3 AND VersionNo = 2")[0][0];
  };
  const Rows others = Table("SELECT * FROM JobVersions WHERE NOT (JobID = 3 AND VersionNo = 2)");
  std::string text;
  for (int n = 0; n < 255; ++n) text += "\xc3\xa9";
  for (const bool tooLong : {true, false}) {
    SCOPED_TRACE(tooLong);
    m_prompt.Clear();
    // Pasted into the field, which is then left for an option box.
    ClickControl(P::IDC_COMMENTS);
    comments->SetValue(wxString::FromUTF8(tooLong ? text + "\xc3\xa9" : text));
    ClickControl(P::IDC_MANSIGSIL);
    ZQPump(5);
    if (tooLong) {
      EXPECT_EQ(stored(), "Detection loops added");
      ASSERT_FALSE(m_prompt.GetShown().empty());
      EXPECT_EQ(m_prompt.GetShown()[0].text, "Please enter no more than 255 characters.");
    } else {
      EXPECT_EQ(stored(), text);
      EXPECT_TRUE(m_prompt.GetShown().empty()) << m_prompt.GetShown()[0].text;
    }
  }
  EXPECT_EQ(Table("SELECT * FROM JobVersions WHERE NOT (JobID = 3 AND VersionNo = 2)"), others);
}

}  // namespace
