// The dialogs of job management without windows: the tests of OK in order
// (message and focus), the model and template lists of Create Job, and the
// rows of Version History.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/jobdoc/ZQJobChooserPresenter.h"
#include "app/jobdoc/ZQBuildDlgPresenters.h"
#include "app/jobdoc/ZQJobDlgPresenters.h"
#include "app/model/ZQPrefsPresenter.h"
#include "core/ZQConfigApp.h"
#include "core/ZQProfile.h"
#include "core/ZQProfileValues.h"
#include "core/ZQStrings.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/support/ZQTestEnv.h"

namespace {

struct JobDlgTest : ::testing::Test {
  JobDlgTest() {
    profile.SetProfileName("jobdlg-test");
    profile.WriteString("User", "UserName", "Ann");
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("96"));  // product types 5 and 6
  }
  ~JobDlgTest() override {
    profile.Remove("Jobs", "LastModel");
    profile.Remove("Jobs", "Template");
  }
  CZQDbTestCopy copy;
  CZQProfile profile;
};

const std::string kLong(1024, 'x');

TEST_F(JobDlgTest, NewVersionTestsInOrder) {
  struct Row {
    std::string changedBy, comments;
    int message, focus;
  } rows[] = {
      {"", "", 143, ZQJobDlgId::Comments},
      {"", "c", 143, ZQJobDlgId::ChangedBy},
      {kLong, kLong, 1223, ZQJobDlgId::ChangedBy},
      {"Bo", kLong, 1223, ZQJobDlgId::Comments},
      {"Bo", "c", 0, 0},
  };
  for (const Row& r : rows) {
    CZQNewVersionPresenter p("Riverside", profile);
    EXPECT_EQ(p.changedBy, "Ann");
    p.changedBy = r.changedBy;
    p.comments = r.comments;
    ZQTestPrompt().Clear();
    int focus = 0;
    EXPECT_EQ(p.OnOK(&focus), r.message == 0);
    if (r.message == 0) {
      EXPECT_TRUE(ZQTestPrompt().GetShown().empty());
      continue;
    }
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, r.message);
    EXPECT_EQ(focus, r.focus);
  }
  CZQNewVersionPresenter p("x", profile);
  p.changedBy = kLong;
  p.comments = "c";
  // The refusal names the field and the limit in characters: the user
  // name's 15, as User Preferences and a job archive keep it.
  EXPECT_EQ(p.Check()->text, ZQFormatMessage(ZQLoadString(1223), ZQLoadString(3084),
                                             "Please enter no more than 15 characters."));
}

TEST_F(JobDlgTest, NewJobFieldTestsInOrder) {
  struct Row {
    std::string description, author, comments;
    int message, focus;
  } rows[] = {
      {"riverside WAREHOUSE", "", "", 186, ZQJobDlgId::Description},  // before any other test
      {"", "", "", 143, ZQJobDlgId::Comments},
      {"", "", "c", 143, ZQJobDlgId::Author},
      {"", "A", "c", 143, ZQJobDlgId::Description},
      {kLong, kLong, kLong, 1223, ZQJobDlgId::Description},
      {"D", kLong, kLong, 1223, ZQJobDlgId::Author},
      {"D", "A", kLong, 1223, ZQJobDlgId::Comments},
      {"Quote \" and ' in a name", "A", "c", 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.description.substr(0, 20));
    CZQNewJobPresenter p(true, true, 255, profile);
    p.description = r.description;
    p.author = r.author;
    p.comments = r.comments;
    const auto failure = p.Check();
    if (r.message == 0) {
      EXPECT_FALSE(failure);
      continue;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->messageId, r.message);
    EXPECT_EQ(failure->focusId, r.focus);
  }
  CZQNewJobPresenter p(true, true, 255, profile);
  p.description = "RIVERSIDE warehouse";
  EXPECT_EQ(p.Check()->text, ZQFormatMessage(ZQLoadString(186), "RIVERSIDE warehouse", "ZQ-6400-KR"));
  // Accented letters differ in letter case as the panel's character set
  // pairs them: the name is taken all the same.
  copy.Db().Execute("UPDATE [Jobs] SET [Description] = 'Clinique M\xC3\xA9" "dicale' WHERE [JobID] = 2");
  p.description = "CLINIQUE M\xC3\x89" "DICALE";
  ASSERT_TRUE(p.Check());
  EXPECT_EQ(p.Check()->text, ZQFormatMessage(ZQLoadString(186), p.description, "ZQ-5190-KR"));
  p.description = "Clinique Medicale";  // another name
  ASSERT_TRUE(p.Check());
  EXPECT_NE(p.Check()->messageId, 186);
}

TEST_F(JobDlgTest, ModelAndTemplateLists) {
  CZQNewJobPresenter p(true, true, 255, profile);
  EXPECT_EQ(p.author, "Ann");
  // Without Jobs/LastModel: the empty entry first and selected, no templates, OK off.
  ASSERT_EQ(p.Models().size(), 3u);
  EXPECT_EQ(p.Models()[0].model, -1);
  EXPECT_EQ(p.Models()[1].text, "ZQ-5190-KR");
  EXPECT_EQ(p.Models()[1].model, 22);
  EXPECT_EQ(p.Models()[2].model, 21);
  EXPECT_EQ(p.GetModelSelection(), 0);
  EXPECT_TRUE(p.Templates().empty());
  EXPECT_FALSE(p.IsOKEnabled());

  profile.WriteInt("Jobs", "Template", 3);
  p.SelectModel(2);
  ASSERT_EQ(p.Templates().size(), 2u);
  EXPECT_EQ(p.Templates()[0].agency, "ULI");
  EXPECT_EQ(p.Templates()[1].agency, "ULC");
  EXPECT_EQ(p.Templates()[0].language, "English");
  EXPECT_EQ(p.GetTemplateSelection(), 1);  // the job of Jobs/Template
  EXPECT_TRUE(p.IsOKEnabled());

  p.description = "Depot";
  p.comments = "c";
  ASSERT_TRUE(p.OnOK());
  EXPECT_EQ(p.Result().templateJobID, 3);
  EXPECT_FALSE(p.Result().copyCurrent);
  EXPECT_EQ(profile.GetInt("Jobs", "LastModel", -1), 21);
  EXPECT_EQ(profile.GetInt("Jobs", "Template", -1), 3);

  // With Jobs/LastModel the list has no empty entry and that model is chosen.
  CZQNewJobPresenter again(true, true, 255, profile);
  ASSERT_EQ(again.Models().size(), 2u);
  EXPECT_EQ(again.GetModelSelection(), 1);
  EXPECT_EQ(again.Templates().size(), 2u);

  // A cleared template selection creates nothing.
  again.description = "Depot 2";
  again.comments = "c";
  again.SelectTemplate(-1);
  EXPECT_FALSE(again.IsOKEnabled());
  EXPECT_FALSE(again.OnOK());
}

// A fresh profile: the first start's product types offer the shipped
// brand's models in Create Job.
TEST_F(JobDlgTest, FirstStartOffersTheShippedModels) {
  CZQProfile& app = theApp.GetProfile();
  const std::string name = app.GetProfileName();
  app.SetProfileName("jobdlg-fresh");
  std::filesystem::remove(app.GetPath());
  app.Reload();
  theApp.ReadProductMask();
  EXPECT_EQ(CZQNewJobPresenter(false, true, 255, app).Models().size(), 1u);  // the empty entry alone
  ASSERT_TRUE(ZQWriteFirstStartProductMask(app));
  theApp.ReadBrand();
  theApp.ReadProductMask();
  CZQNewJobPresenter p(false, true, 255, app);
  std::vector<std::pair<std::string, int>> models;
  for (const auto& m : p.Models()) models.emplace_back(m.text, m.model);
  EXPECT_EQ(models, (std::vector<std::pair<std::string, int>>{{"", -1}, {"ZQ-5190-KR", 22}, {"ZQ-6400-KR", 21}}));
  p.SelectModel(2);
  EXPECT_FALSE(p.Templates().empty());
  EXPECT_TRUE(p.IsOKEnabled());
  std::filesystem::remove(app.GetPath());
  app.SetProfileName(name);
}

TEST_F(JobDlgTest, CopyTakesTheModelOfTheEntry) {
  profile.WriteInt("Jobs", "LastModel", 21);
  CZQNewJobPresenter p(true, true, 21, profile);
  p.copyCurrent = true;
  EXPECT_FALSE(p.IsTemplateListEnabled());
  p.SelectModel(0);  // "ZQ-5190-KR"
  p.description = "Copy";
  p.comments = "c";
  ASSERT_TRUE(p.OnOK());
  EXPECT_TRUE(p.Result().copyCurrent);
  EXPECT_EQ(p.Result().targetModel, 22);
  EXPECT_EQ(p.Result().sourceModel, 21);
  EXPECT_EQ(p.Result().templateJobID, static_cast<int16_t>(0x8000));
}

TEST_F(JobDlgTest, GetJobFormHasNoListsAndOKOn) {
  CZQNewJobPresenter p(false, false, 255, profile);
  EXPECT_TRUE(p.Models().empty());
  EXPECT_TRUE(p.Templates().empty());
  EXPECT_TRUE(p.IsOKEnabled());
  EXPECT_FALSE(p.IsTemplateListEnabled());
  p.description = "From panel";
  p.comments = "c";
  EXPECT_TRUE(p.OnOK());
}

TEST_F(JobDlgTest, VersionHistoryRowsNewestFirst) {
  copy.Db().Execute("UPDATE [JobVersions] SET [CreationDate] = NULL WHERE [JobID] = 3 AND [VersionNo] = 1");
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 1 WHERE [JobID] = 3 AND [VersionNo] = 2");
  const auto rows = ZQVersionHistoryRows(3);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"2", "2024-11-18    16:40 (HH:MM)", "Designer", "Detection loops added",
                                               ZQLoadString(193), ZQLoadString(191)}));
  EXPECT_EQ(rows[1][0], "1");
  EXPECT_EQ(rows[1][1], "-001--1--1    -1:-1 (HH:MM)");
  EXPECT_EQ(rows[1][4], ZQLoadString(192));
  EXPECT_EQ(rows[1][5], ZQLoadString(190));
  EXPECT_EQ(ZQVersionHistoryRows(4).size(), 1u);
}

}  // namespace

namespace {

TEST_F(JobDlgTest, JobChooserListsEnabledJobsAndTheirVersions) {
  profile.WriteInt("Jobs", "LastSelected", 3);
  CZQJobChooserPresenter p(profile);
  p.FillJobList();
  // Product types 5 and 6 of brand 1: the sample jobs 1 to 4, never job 0.
  ASSERT_EQ(p.Jobs().size(), 4u);
  EXPECT_EQ(p.Jobs()[0].jobID, 1);
  EXPECT_EQ(p.Jobs()[2].description, "Riverside Warehouse");
  EXPECT_EQ(p.Jobs()[2].product, "ZQ-6400-KR");
  EXPECT_EQ(p.GetJobSelection(), 2);
  ASSERT_EQ(p.Versions().size(), 2u);
  EXPECT_EQ(p.Versions()[0].text, "  2 - 2024-11-18 - Designer - Detection loops added");
  EXPECT_EQ(p.GetVersionSelection(), 0);
  p.SelectVersion(1);
  const ZQJobChoice choice = p.OnOK(2);
  EXPECT_EQ(choice.jobID, 3);
  EXPECT_EQ(choice.versionNo, 1);
  EXPECT_EQ(profile.GetInt("Jobs", "LastSort", -1), 2);

  p.SelectJob(3);
  EXPECT_EQ(p.Versions().size(), 1u);
  p.SelectJob(-1);
  EXPECT_TRUE(p.Versions().empty());
  EXPECT_EQ(p.OnOK(0).jobID, static_cast<int16_t>(0x8000));

  profile.WriteInt("Jobs", "LastSelected", 99);  // not listed: the first job
  profile.Remove("Jobs", "LastSort");
  p.FillJobList();
  EXPECT_EQ(p.GetJobSelection(), 0);
  profile.Remove("Jobs", "LastSelected");
  profile.Remove("Jobs", "LastSort");
}

TEST_F(JobDlgTest, JobChooserWithNoEnabledJobsChoosesNothing) {
  theApp.ReadProductMask(std::string("2"));  // product type 1 only
  CZQJobChooserPresenter p(profile);
  p.FillJobList();
  EXPECT_TRUE(p.Jobs().empty());
  EXPECT_TRUE(p.Versions().empty());
  EXPECT_EQ(p.OnOK(0).jobID, static_cast<int16_t>(0x8000));
}

TEST_F(JobDlgTest, CompareChooserOffersOnlyOtherVersionsOfTheProduct) {
  profile.WriteInt("Jobs", "LastSelected", 3);
  CZQJobChooserPresenter p = CZQJobChooserPresenter::ForCompare(profile, 3, 2, 5, ZQCompareOptions{});
  EXPECT_EQ(p.GetPrimaryLine(), "Primary Job: 3-02");
  p.FillJobList();
  ASSERT_EQ(p.Jobs().size(), 2u);  // jobs 1 and 3 are of product type 5
  EXPECT_EQ(p.Jobs()[1].jobID, 3);
  ASSERT_EQ(p.Versions().size(), 1u);  // version 2 is the open one
  EXPECT_EQ(p.Versions()[0].versionNo, 1);
  p.SelectJob(0);
  EXPECT_EQ(p.Versions().size(), 1u);
  p.options.same = true;
  EXPECT_TRUE(p.GetCompareOptions().same);
  profile.Remove("Jobs", "LastSelected");
}

}  // namespace

namespace {

TEST_F(JobDlgTest, JobChooserSortsByTheLastSortColumnKeepingTheSelection) {
  profile.WriteInt("Jobs", "LastSelected", 3);
  profile.WriteInt("Jobs", "LastSort", 1);  // by description
  CZQJobChooserPresenter p(profile);
  p.FillJobList();
  ASSERT_EQ(p.Jobs().size(), 4u);
  // Harbour View Tower, Maple Street Clinic, Northgate School, Riverside Warehouse.
  EXPECT_EQ(p.Jobs()[0].jobID, 1);
  EXPECT_EQ(p.Jobs()[1].jobID, 2);
  EXPECT_EQ(p.Jobs()[3].jobID, 3);
  EXPECT_EQ(p.GetJobSelection(), 3);
  p.SortByColumn(0);
  EXPECT_EQ(p.Jobs()[2].jobID, 3);
  EXPECT_EQ(p.GetJobSelection(), 2);
  EXPECT_EQ(p.OnOK(p.GetSortColumn()).jobID, 3);
  EXPECT_EQ(profile.GetInt("Jobs", "LastSort", -1), 0);

  // A last job that is not listed: the first job by number is chosen before
  // the list is sorted by product, so it keeps its place wherever it sorts.
  profile.WriteInt("Jobs", "LastSelected", 99);
  profile.WriteInt("Jobs", "LastSort", 2);
  p.FillJobList();
  ASSERT_EQ(p.Jobs().size(), 4u);
  EXPECT_NE(p.Jobs()[0].jobID, 1);  // product types 6 sort before 5
  ASSERT_GE(p.GetJobSelection(), 0);
  EXPECT_EQ(p.Jobs()[static_cast<size_t>(p.GetJobSelection())].jobID, 1);
  ASSERT_FALSE(p.Versions().empty());
  EXPECT_EQ(p.OnOK(p.GetSortColumn()).jobID, 1);
  profile.Remove("Jobs", "LastSelected");
  profile.Remove("Jobs", "LastSort");
}

// One rule for the user's name: a name User Preferences stores is the
// preset name that New Version, New Job and Convert Job take without a word
// (it was refused there every time for "Łukasz" and names in other
// scripts); a name User Preferences refuses, typed into a job dialog, is
// refused there with the same message.
TEST_F(JobDlgTest, TheUserNameOfUserPreferencesIsTheOneTheJobDialogsTake) {
  CZQTempDir dir;
  for (const char* sub : {"backup", "jobs", "build"}) std::filesystem::create_directories(dir.File(sub));
  const std::string names[] = {"Ann",        "Zo\xC3\xAB M\xC3\xBCller", "\xC3\x89" + std::string(14, 'x'),
                               std::string(16, 'x'), "\xC5\x81ukasz", "\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD",
                               "\xE6\x9D\x8E\xE6\x98\x8E"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    profile.WriteString("User", "UserName", "Ann");
    CZQPrefsPresenter prefs(profile);
    prefs.Fields().dbPath = copy.Dir().Path();
    prefs.Fields().backupPath = dir.File("backup");
    prefs.Fields().jobPath = dir.File("jobs");
    prefs.Fields().buildPath = dir.File("build");
    prefs.Fields().userName = name;
    ZQTestPrompt().Clear();
    const bool stored = prefs.OnOK(nullptr);
    const std::string prefsText = stored ? "" : ZQTestPrompt().GetShown().at(0).text;
    EXPECT_EQ(profile.GetString("User", "UserName"), stored ? name : "Ann");

    // The job dialogs with the preset name, and with this name typed.
    CZQNewVersionPresenter version("Job1-01", profile);
    CZQNewJobPresenter job(false, false, 255, profile);
    CZQConvertPresenter convert("Job", 0, profile);
    EXPECT_EQ(version.changedBy, profile.GetString("User", "UserName"));
    version.comments = job.comments = convert.comments = "c";
    job.description = "Depot";
    EXPECT_FALSE(version.Check());
    EXPECT_FALSE(job.Check());
    EXPECT_FALSE(convert.Check());
    version.changedBy = job.author = convert.convertedBy = name;
    const std::optional<ZQFieldFailure> failures[] = {version.Check(), job.Check(), convert.Check()};
    for (const auto& failure : failures) {
      EXPECT_EQ(failure.has_value(), !stored);
      if (failure) {
        EXPECT_EQ(failure->messageId, 1223);
        EXPECT_EQ(failure->text, prefsText);
      }
    }
  }
}

}  // namespace
