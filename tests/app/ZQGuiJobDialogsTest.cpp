// The job document in the main window: each dialog of the job commands is
// opened through the Job menu's commands, answered by a script and shot.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/listctrl.h>

#include <fstream>
#include <functional>
#include <memory>

#include "app/wx/ZQDlgBuildConvert.h"
#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQDlgSmallJob.h"
#include "app/wx/ZQDlgWarningsList.h"
#include "app/wx/ZQGuiApp.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/wx/ZQJobDocWxShell.h"
#include "app/wx/ZQMainFrame.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "jobmodel/ZQNodeKeys.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQTestEnv.h"

namespace {

class JobDialogsGuiTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    OpenWindow("gui-job-", 3, "Job3-02 - Riverside Warehouse", [this](CZQJobFixture&) {
      theApp.GetProfile().WriteString("User", "UserName", "Ann");
      theApp.GetProfile().WriteString("Folders", "BuildFilePath", m_out.Path());
      theApp.GetProfile().WriteString("Folders", "JobFilePath", m_out.Path());
      theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
      theApp.ReadBrand();
      theApp.ReadProductMask(std::string("96"));
    });
    ZQPump(5);
  }
  // Shows the dialog, shoots it and answers with `code` after `body`.
  template <class D, class F> CZQModalScript::Handler Shoot(const char* name, F body) {
    return [name, body](wxDialog* d) -> int {
      auto* dlg = dynamic_cast<D*>(d);
      EXPECT_TRUE(dlg) << name;
      if (!dlg) return wxID_CANCEL;
      dlg->Show();
      ZQPump(3);
      ZQScreenshot(dlg, name);
      const int code = body(*dlg);
      dlg->Hide();
      return code;
    };
  }
  CZQTempDir m_out;
};

TEST_F(JobDialogsGuiTest, JobCommandsOpenTheirDialogs) {
  ASSERT_TRUE(m_doc);
  EXPECT_EQ(m_doc->GetOpenJobID(), 3);
  EXPECT_NE(std::string(m_frame->GetTitle().utf8_str()).find("Job3-02: Riverside Warehouse"), std::string::npos);
  ZQScreenshot(m_frame, "job-document-main");

  CZQModalScript script;
  // Open Job: the chooser on the last selected job; version 1 chosen.
  script.Expect(Shoot<CZQDlgJobVersion>("job-open-chooser", [](CZQDlgJobVersion& d) {
    EXPECT_EQ(d.GetJobList()->GetItemCount(), 4);
    EXPECT_EQ(d.GetVersionList()->GetCount(), 2u);
    d.GetVersionList()->SetSelection(1);
    d.DoOK();
    return d.GetReturnCode();
  }));
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::OpenJob));
  EXPECT_EQ(m_doc->GetOpenVersionNo(), 1);

  // New Version: refused while incomplete (143, focus on the comments), then made.
  script.Expect(Shoot<CZQDlgNewVersion>("job-new-version", [](CZQDlgNewVersion& d) {
    EXPECT_FALSE(d.DoOK());
    EXPECT_TRUE(ZQTestPrompt().WasShown(143));
    d.GetField(ZQJobDlgId::Comments)->ChangeValue("More loops");
    EXPECT_TRUE(d.DoOK());
    return d.GetReturnCode();
  }));
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::NewVersion));
  EXPECT_EQ(m_doc->GetOpenVersionNo(), 3);
  EXPECT_FALSE(m_doc->IsWriteProtected());

  // New Job: the model list starts empty, so OK is off; cancelled.
  script.Expect(Shoot<CZQDlgNewJob>("job-create-job", [](CZQDlgNewJob& d) {
    d.SelectModel(2);
    ZQPump(2);
    EXPECT_EQ(d.GetTemplateList()->GetItemCount(), 2);
    return wxID_CANCEL;
  }));
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::NewJob));

  // Version History.
  script.Expect(Shoot<CZQDlgVersionHistory>("job-version-history", [](CZQDlgVersionHistory& d) {
    EXPECT_EQ(d.GetList()->GetItemCount(), 3);
    // Every column shows whole: the list is as wide as its columns.
    int columns = 0;
    for (int c = 0; c < d.GetList()->GetColumnCount(); ++c) columns += d.GetList()->GetColumnWidth(c);
    EXPECT_GE(d.GetList()->GetClientSize().GetWidth(), columns);
    return wxID_OK;
  }));
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::VersionHistory));

  // Compare, with the advanced options.
  script.Expect(Shoot<CZQDlgJobVersion>("job-compare", [&script, this](CZQDlgJobVersion& d) {
    script.Expect(Shoot<CZQDlgCompareJobAdv>("job-compare-advanced", [](CZQDlgCompareJobAdv&) { return wxID_OK; }));
    d.DoAdvanced();
    d.DoOK();
    return d.GetReturnCode();
  }));
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::CompareJobs));
  EXPECT_TRUE(m_doc->IsDifferencesMode());
  EXPECT_TRUE(m_frame->QueryCommand(ZQCmd::CompareJobs).checked.value_or(false));
  EXPECT_FALSE(m_frame->QueryCommand(ZQCmd::EditJob).enabled);
  ZQScreenshot(m_frame, "job-differences-mode");
  ZQTestPrompt().Answer(ZQ_IDYES);
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::CompareJobs));
  EXPECT_FALSE(m_doc->IsDifferencesMode());

  // Import Tags with a line that matches nothing: the warnings dialog.
  const std::string tags = m_out.File("tags.csv");
  std::ofstream(tags) << "h\n1, 99, 1, A, B\n";
  CZQChooserScript chooser([&](const ZQChooserRequest& r) -> std::optional<std::string> {
    EXPECT_EQ(r.kind, ZQChooserRequest::OpenFile);
    return tags;
  });
  m_doc->SetWriteProtected(false);
  script.Expect(Shoot<CZQDlgWarningsList>("job-import-tags-warnings", [](CZQDlgWarningsList&) { return wxID_CANCEL; }));
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::ImportTags));

  // Build Job (old versions): the preset of product type 5.
  script.Expect(Shoot<CZQDlgBuild>("job-build-type", [](CZQDlgBuild& d) {
    EXPECT_EQ(std::string(d.GetField(ZQBuildDlgId::Major)->GetValue().utf8_str()), "01");
    EXPECT_EQ(std::string(d.GetField(ZQBuildDlgId::Minor)->GetValue().utf8_str()), "08");
    return wxID_CANCEL;
  }));
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::BuildOldVersions));
  // Convert Job.
  script.Expect(Shoot<CZQDlgConvertJob>("job-convert", [](CZQDlgConvertJob& d) {
    EXPECT_FALSE(d.DoOK());
    EXPECT_TRUE(ZQTestPrompt().WasShown(143));
    return wxID_CANCEL;
  }));
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::ConvertJob));
  // About.
  script.Expect(Shoot<CZQDlgAbout>("job-about", [](CZQDlgAbout&) { return wxID_OK; }));
  EXPECT_TRUE(m_frame->RouteCommand(ZQCmd::About));
  EXPECT_EQ(script.Pending(), 0u);
}

// The About box: the program's and the firmware's versions, and the job
// database's version and date only while that version can be read.
TEST_F(JobDialogsGuiTest, TheAboutBoxShowsTheDatabaseVersionOnlyWhenItCanBeRead) {
  const auto text = [](CZQDlgAbout& d, int id) {
    auto* label = dynamic_cast<wxStaticText*>(d.FindWindow(id));
    return label ? std::string(label->GetLabel().utf8_str()) : std::string("no control");
  };
  {
    CZQDlgAbout about(m_frame, nullptr);
    EXPECT_EQ(text(about, 1022), "V2.1.5");
    EXPECT_EQ(text(about, 1025), "V2.1.12");
    EXPECT_EQ(text(about, 1026), "V2.1.7");
    EXPECT_EQ(text(about, 1023), "154.1");
    EXPECT_EQ(text(about, 1020), "Feb 19 2025");
  }
  m_db.Execute("DELETE FROM SYSDBVersion");
  CZQDlgAbout about(m_frame, nullptr);
  EXPECT_EQ(text(about, 1023), "");
  EXPECT_EQ(text(about, 1020), "");
  EXPECT_EQ(text(about, 1022), "V2.1.5");
}

// The job list and the template list keep their column widths in the
// profile: OK stores them and the next opening shows them; Cancel stores
// nothing.
TEST_F(JobDialogsGuiTest, ChooserListsKeepTheirColumnWidths) {
  CZQProfile& profile = theApp.GetProfile();
  // Creates the dialog, returns its list.
  struct ListCase {
    const char* key;
    std::function<std::unique_ptr<wxDialog>()> make;
    std::function<CZQCtlBaseList*(wxDialog&)> list;
    std::function<bool(wxDialog&)> ok;  // OK pressed; whether the dialog ended
  } cases[] = {
      {"CZQCtlJobList", [this] { return std::make_unique<CZQDlgJobVersion>(m_frame, nullptr); },
       [](wxDialog& d) -> CZQCtlBaseList* { return static_cast<CZQDlgJobVersion&>(d).GetJobList(); },
       [](wxDialog& d) {
         static_cast<CZQDlgJobVersion&>(d).DoOK();
         return true;
       }},
      {"CZQCtlTemplateList", [this] { return std::make_unique<CZQDlgNewJob>(m_frame, true, true, 21); },
       [](wxDialog& d) -> CZQCtlBaseList* { return static_cast<CZQDlgNewJob&>(d).GetTemplateList(); },
       [](wxDialog& d) {
         auto& dlg = static_cast<CZQDlgNewJob&>(d);
         dlg.SelectModel(2);
         dlg.GetField(ZQJobDlgId::Description)->ChangeValue("Widths kept");
         dlg.GetField(ZQJobDlgId::Comments)->ChangeValue("c");
         return dlg.DoOK();
       }},
  };
  const int defaults[2][3] = {{20, 250, 50}, {80, 220, 70}};
  for (size_t i = 0; i < 2; ++i) {
    const ListCase& c = cases[i];
    SCOPED_TRACE(c.key);
    for (int col = 0; col < 3; ++col)
      EXPECT_FALSE(profile.Has("Columns", ZQFormat("%s_Col_%02i_Width", c.key, col)));
    {
      auto dlg = c.make();
      CZQCtlBaseList* list = c.list(*dlg);
      EXPECT_EQ(list->GetSettingsKey(), c.key);
      // At least the table's widths: wider where a header or text needs it.
      for (int col = 0; col < 3; ++col) EXPECT_GE(list->GetColumnWidth(col), defaults[i][col]);
      // Cancel: the widths changed here are not kept.
      list->SetColumnWidth(1, 123);
    }
    EXPECT_FALSE(profile.Has("Columns", ZQFormat("%s_Col_01_Width", c.key)));
    {
      auto dlg = c.make();
      CZQCtlBaseList* list = c.list(*dlg);
      EXPECT_GE(list->GetColumnWidth(1), defaults[i][1]);
      list->SetColumnWidth(0, 44);
      list->SetColumnWidth(2, 97);
      ASSERT_TRUE(c.ok(*dlg));
      EXPECT_EQ(dlg->GetReturnCode(), wxID_OK);
    }
    EXPECT_EQ(profile.GetInt("Columns", ZQFormat("%s_Col_00_Width", c.key)), 44);
    // A width the list fitted to its texts is not the user's: the table's is stored.
    EXPECT_EQ(profile.GetInt("Columns", ZQFormat("%s_Col_01_Width", c.key)), defaults[i][1]);
    EXPECT_EQ(profile.GetString("Columns", ZQFormat("%s_Col_Order", c.key)), "0,1,2");
    // Reopened: the stored widths, also after the profile is read again.
    profile.Reload();
    auto dlg = c.make();
    CZQCtlBaseList* list = c.list(*dlg);
    EXPECT_EQ(list->GetColumnWidth(0), 44);
    EXPECT_GE(list->GetColumnWidth(1), defaults[i][1]);
    EXPECT_EQ(list->GetColumnWidth(2), 97);
    dlg->Show();
    ZQPump(3);
    ZQScreenshot(dlg.get(), std::string("job-widths-") + c.key);
    dlg->Hide();
  }
}

// After the job list is sorted (a header click), a row still names its own
// job: selecting it lists that job's versions and OK chooses it; the sort
// column is kept as Jobs/LastSort.
TEST_F(JobDialogsGuiTest, ChooserRowsKeepTheirJobThroughASort) {
  CZQDlgJobVersion d(m_frame, nullptr);
  CZQCtlJobList* list = d.GetJobList();
  ASSERT_EQ(list->GetItemCount(), 4);
  EXPECT_EQ(list->GetItemText(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)), "3");
  list->SortByColumn(1, true);  // by description, descending
  const std::vector<uint32_t> order{3, 4, 2, 1};  // Riverside, Northgate, Maple, Harbour
  for (size_t row = 0; row < order.size(); ++row) EXPECT_EQ(list->Model().GetRow(static_cast<int>(row)).data, order[row]);
  d.SelectJob(1);
  ASSERT_GT(d.GetVersionList()->GetCount(), 0u);
  d.DoOK();
  EXPECT_EQ(d.GetChoice().jobID, 4);
  EXPECT_EQ(theApp.GetProfile().GetInt("Jobs", "LastSort", -1), 1);
  // Reopened: sorted by that column again, ascending, on the last selected job.
  CZQDlgJobVersion again(m_frame, nullptr);
  EXPECT_EQ(again.GetJobList()->Model().GetSortKey(0), 1);
  EXPECT_EQ(again.GetJobList()->Model().GetRow(0).data, 1u);  // Harbour View Tower
}

TEST_F(JobDialogsGuiTest, HolidaysAndPrintOptions) {
  m_doc->SetWriteProtected(false);
  CZQDlgEditHolidays holidays(nullptr, m_frame, 3, 2, [this] { return m_doc->CheckEditable(); });
  holidays.GetField(ZQHolidayId::Year)->ChangeValue("2030");
  holidays.GetField(ZQHolidayId::Month)->ChangeValue("12");
  holidays.GetField(ZQHolidayId::Day)->ChangeValue("31");
  holidays.GetField(ZQHolidayId::Duration)->ChangeValue("3");
  holidays.DoAdd();
  ASSERT_GE(holidays.GetList()->GetItemCount(), 1);
  EXPECT_EQ(std::string(holidays.GetList()->GetItemText(0, 1).utf8_str()), "2031-01-02");
  holidays.Show();
  ZQPump(3);
  ZQScreenshot(&holidays, "job-holidays");
  holidays.Hide();

  ZQPrintOptions options;
  options.completeJob = true;
  CZQDlgPrint print(m_frame, options, true);
  print.Show();
  ZQPump(3);
  ZQScreenshot(&print, "job-print-options");
  EXPECT_TRUE(print.GetOptions().subnodes);  // part of the complete job
  print.Hide();

  // LED 4 of frame 1 on CPU 1 (the LCD annunciator's 96-LED frame), the
  // trouble status LED; its group lights three more LEDs on both annunciators.
  CZQDlgLinkedItems linked({*ZQEncodeDisplayItem({4, 1, 1, 2, 4})}, false, m_frame, 1, 1);
  EXPECT_EQ(linked.GetList()->GetItemCount(), 4);
  linked.Show();
  ZQPump(3);
  ZQScreenshot(&linked, "job-linked-items");
  linked.Hide();
}

}  // namespace

namespace {

// The desktop's file chooser matches patterns with case: each pattern is
// offered in both cases; the chosen name gives back its filter.
TEST(JobFileFilters, BothCasesAndTheFilterOfAName) {
  EXPECT_EQ(ZQFilterBothCases("Job Archive Files (*.zq7Job)|*.zq7Job|Database files (*.mdb)|*.mdb||"),
            "Job Archive Files (*.zq7Job)|*.zq7Job;*.zq7job;*.ZQ7JOB|Database files (*.mdb)|*.mdb;*.MDB");
  const std::string filter = ZQJobDocExportFilter();
  EXPECT_EQ(ZQFilterIndexOf(filter, "/x/Job3-02.ZQ7JOB"), 1);
  EXPECT_EQ(ZQFilterIndexOf(filter, "/x/a.mdb"), 2);
  EXPECT_EQ(ZQFilterIndexOf(filter, "/x/a.xml"), 3);
  EXPECT_EQ(ZQFilterIndexOf(filter, "/x/a.json"), 5);
  EXPECT_EQ(ZQFilterIndexOf(filter, "/x/a.txt"), 1);
}

}  // namespace
