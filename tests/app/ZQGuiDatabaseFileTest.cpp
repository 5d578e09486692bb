// The main window over a job database whose file is replaced under it or
// changed by another program, with the X server's keyboard: after Compact
// Database and after a Backup that keeps only the latest versions, the job
// commands work on the version the window shows; a version the window shows
// that a purge or another program removed is said, and the window moves to
// one that exists. Screenshots go to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQDlgWarningsList.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQGUID.h"
#include "core/ZQProfile.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/dao/DaoTransaction.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/ZQMenuModel.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "platform/ui/wx/ZQWxProgress.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiModalSteps.h"
#include "tests/app/ZQGuiSaveChooser.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQXInput.h"
#include "tests/support/ZQJobFixture.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "tests/support/ZQTestEnv.h"
#include "views/ZQVwJobDetailsBase.h"

namespace {

namespace fs = std::filesystem;

// Waits for a condition, at most `ms` of the clock.
bool PumpUntil(const std::function<bool()>& done, int ms = 30000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    ZQPump(1);
    wxMilliSleep(10);
  }
  return done();
}

// The progress windows the program shows while it lives: their first text
// and the window they stand over.
class CProgressWatch : public wxEventFilter {
public:
  CProgressWatch() { wxEvtHandler::AddFilter(this); }
  ~CProgressWatch() override { wxEvtHandler::RemoveFilter(this); }
  std::vector<std::pair<std::string, wxWindow*>> shown;

  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown()) return Event_Skip;
    auto* dialog = dynamic_cast<wxDialog*>(event.GetEventObject());
    if (!dialog || dialog->GetId() != kProgressDialog) return Event_Skip;
    auto* text = dynamic_cast<wxStaticText*>(dialog->FindWindow(kProgressText));
    shown.emplace_back(text ? std::string(text->GetLabel().utf8_str()) : std::string(), dialog->GetParent());
    return Event_Skip;
  }

private:
  static constexpr int kProgressDialog = CZQWxProgress::kDialogId, kProgressText = 1024;
};

class DatabaseFileGuiTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("96"));
    OpenWindow("gui-dbfile-", 3, "Job3-02");
    for (const char* folder : {"BackupPath", "JobFilePath", "BuildFilePath"})
      theApp.GetProfile().WriteString("Folders", folder, m_out.Path());
    theApp.GetProfile().WriteInt("Misc", "KeepLatestVer", 0);
    ASSERT_TRUE(m_frame->InsertMenu(ZQMenuRes::Tools, 5));  // as the preferences do
    m_frame->Raise();
    ZQPump(10);
  }

  // The window on a version, as Open Job leaves it.
  void Show(int16_t job, int16_t version) {
    m_doc->SetActiveJob(job, version);
    m_doc->RefreshAll();
    ZQPump(5);
    ASSERT_EQ(m_doc->GetOpenJobID(), job);
    ASSERT_EQ(m_doc->GetOpenVersionNo(), version);
  }
  std::string Title() const { return std::string(m_frame->GetTitle().utf8_str()); }
  std::string StatusText() const { return std::string(m_frame->GetStatusBar()->GetStatusText(0).utf8_str()); }
  long long Int(const std::string& sql) { return m_db.GetValue(sql).AsInt(); }
  // What the program said, a line each, without the warnings of labels a
  // build cuts (given once a run).
  static std::string Said() {
    std::string texts;
    for (const auto& s : ZQTestPrompt().GetShownButLabelCuts()) texts += s.text + "\n";
    return texts;
  }

  // Job > Validate Job from the keyboard: the status line's result, once it
  // names the version validated.
  std::string ValidateFromTheMenu(const std::string& version) {
    CZQWarningsCloser warnings;
    m_frame->GetStatusBar()->SetStatusText("");
    EXPECT_TRUE(ZQMenuByKeys(m_frame, 'j', {'v'})) << "the Job menu did not open";
    PumpUntil([&] { return StatusText().rfind(version, 0) == 0; });
    return StatusText();
  }
  // Tools > Build Job from the keyboard: the version's C file, and the
  // version marked as loaded.
  void BuildFromTheMenu(const std::string& version) {
    EXPECT_TRUE(ZQMenuByKeys(m_frame, 't', {'b'})) << "the Tools menu did not open";
    EXPECT_TRUE(PumpUntil([&] { return fs::exists(m_out.File(version + ".c")) || !Said().empty(); })) << Said();
    ZQPump(5);
  }

  CZQTempDir m_out;
};

// File > Compact Database rebuilds the job database's file under the
// window: afterwards the window still shows the version it showed, and the
// job commands read it (Build Job marks it through the document's own
// record sets: no "record set is not open").
TEST_F(DatabaseFileGuiTest, AfterCompactDatabaseTheJobCommandsWorkOnTheShownVersion) {
  Show(3, 1);
  m_db.DeleteJobVersion(4, 1);  // free room for the compaction to drop
  m_doc->RefreshAll();
  ZQTestPrompt().Clear();
  CProgressWatch progress;
  ASSERT_TRUE(ZQMenuByKeys(m_frame, 'f', {'c'})) << "the File menu did not open";
  ASSERT_TRUE(PumpUntil([&] { return !progress.shown.empty(); })) << "Compact Database did not run";
  ZQPump(10);
  EXPECT_EQ(ZQTestPrompt().ShownTexts(), "");
  // The compaction showed its progress over the main window.
  ASSERT_EQ(progress.shown.size(), 1u);
  EXPECT_EQ(progress.shown[0].first, "Compacting database...");
  EXPECT_EQ(progress.shown[0].second, m_frame);
  EXPECT_EQ(m_doc->GetOpenJobID(), 3);
  EXPECT_EQ(m_doc->GetOpenVersionNo(), 1);
  EXPECT_NE(Title().find("Job3-01"), std::string::npos) << Title();

  EXPECT_EQ(ValidateFromTheMenu("Job3-01").rfind("Job3-01 validated: ", 0), 0u) << StatusText();
  BuildFromTheMenu("Job3-01");
  EXPECT_EQ(Said(), "") << "after Validate Job and Build Job";
  EXPECT_TRUE(fs::exists(m_out.File("Job3-01.c")));
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 3 AND VersionNo = 1"), 1);
  ZQScreenshot(m_frame, "after-compact-database");
}

// A value typed into the job details form and not yet left, then File >
// Compact Database: the value is stored before the file is rebuilt, and
// the form shows it afterwards (the compaction drops no edit of the user).
TEST_F(DatabaseFileGuiTest, AValueTypedIntoAFormIsKeptByCompactDatabase) {
  Show(3, 1);
  EXPECT_TRUE(ZQMenuByKeys(m_frame, 'j', {'i', 'i', kZQXReturn}));  // Import Job, then Edit Job
  ASSERT_TRUE(PumpUntil([&] { return !m_doc->IsWriteProtected(); })) << "Edit Job did not start";
  wxTreeCtrl* tree = static_cast<CZQVwJobTree*>(m_frame->GetPane(0))->GetTreeCtrl();
  const wxTreeItemId details = ZQFindTreeItem(tree, tree->GetRootItem(),
                                              [](const std::string& t) { return t.rfind("Job Details", 0) == 0; });
  ASSERT_TRUE(details.IsOk());
  wxRect rect;
  ASSERT_TRUE(tree->GetBoundingRect(details, rect, true));
  ASSERT_TRUE(ZQXClickAt(tree, tree->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2)));
  wxTextCtrl* comments = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    comments = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CZQVwJobDetailsBase::IDC_COMMENTS, m_frame));
    return comments != nullptr;
  })) << "no job details form";
  wxUIActionSimulator sim;
  ZQTypeInto(sim, comments, "Typed before the compaction");
  ZQPump(5);
  const std::string stored = "SELECT Description FROM JobVersions WHERE JobID = 3 AND VersionNo = 1";
  ASSERT_NE(CZQSqliteDb(m_fixture.Path(), true).Rows(stored)[0][0], "Typed before the compaction") << "stored early";
  ZQTestPrompt().Clear();
  CProgressWatch progress;
  ASSERT_TRUE(ZQMenuByKeys(m_frame, 'f', {'c'})) << "the File menu did not open";
  ASSERT_TRUE(PumpUntil([&] { return !progress.shown.empty(); })) << "Compact Database did not run";
  ZQPump(10);
  EXPECT_EQ(Said(), "");
  EXPECT_EQ(CZQSqliteDb(m_fixture.Path(), true).Rows(stored)[0][0], "Typed before the compaction");
  comments = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(CZQVwJobDetailsBase::IDC_COMMENTS, m_frame));
  ASSERT_TRUE(comments);
  EXPECT_EQ(std::string(comments->GetValue().utf8_str()), "Typed before the compaction");
  ZQScreenshot(m_frame, "typed-value-after-compact");
}

// File > Backup Database with only the latest versions kept purges the
// older version the window shows: the window moves to the job's latest
// version before the purge, the result says so (no "not found" message),
// and the job commands work on it. The backup holds
// both versions.
TEST_F(DatabaseFileGuiTest, ABackupThatPurgesTheShownVersionMovesTheWindowToTheLatestOne) {
  Show(3, 1);
  theApp.GetProfile().WriteInt("Misc", "KeepLatestVer", 1);
  ZQTestPrompt().Clear();
  CProgressWatch progress;
  {
    CZQSaveChooserUser user(CZQSaveChooserUser::Answer::Replace, "backup.mdb", "");
    ASSERT_TRUE(ZQMenuByKeys(m_frame, 'f', {'b'})) << "the File menu did not open";
    ASSERT_TRUE(PumpUntil([&] { return user.chooserClosed; }, 60000)) << "the chooser did not close";
    ASSERT_TRUE(PumpUntil([] { return ZQTestPrompt().WasShown(378); })) << ZQTestPrompt().ShownTexts();
  }
  // The backup and the purge showed their progress over the main window.
  ASSERT_EQ(progress.shown.size(), 2u);
  EXPECT_EQ(progress.shown[0].first, "Backing up database...");
  for (const auto& [text, parent] : progress.shown) EXPECT_EQ(parent, m_frame) << text;
  ZQPump(10);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u) << ZQTestPrompt().ShownTexts();
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 378);
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
            ZQLoadString(378) + ZQLoadString(148) +
                "\n\nJob 3, Version 1, which the window showed, is no longer in the current database: the window "
                "shows Job 3, Version 2.");
  EXPECT_EQ(m_doc->GetOpenJobID(), 3);
  EXPECT_EQ(m_doc->GetOpenVersionNo(), 2);
  EXPECT_NE(Title().find("Job3-02"), std::string::npos) << Title();
  EXPECT_EQ(Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 3"), 1);
  {
    CZQSqliteDb backup(m_out.File("backup.mdb"), true);
    EXPECT_EQ(backup.Int("SELECT COUNT(*) FROM JobVersions WHERE JobID = 3"), 2);
  }

  ZQTestPrompt().Clear();
  EXPECT_EQ(ValidateFromTheMenu("Job3-02").rfind("Job3-02 validated: ", 0), 0u) << StatusText();
  BuildFromTheMenu("Job3-02");
  EXPECT_EQ(Said(), "") << "after Validate Job and Build Job";
  EXPECT_TRUE(fs::exists(m_out.File("Job3-02.c")));
  EXPECT_EQ(Int("SELECT Status FROM JobVersions WHERE JobID = 3 AND VersionNo = 2"), 1);
  ZQScreenshot(m_frame, "after-backup-keeping-latest");
}

// Tools > Extract All Db into a folder that does not exist: after the
// question, one message names the folder; nothing is extracted.
TEST_F(DatabaseFileGuiTest, ExtractAllDbIntoAMissingFolderSaysSoOnce) {
  const std::string folder = m_out.File("not made yet");
  theApp.GetProfile().WriteString("Folders", "JobFilePath", folder);
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);
  ASSERT_TRUE(ZQMenuByKeys(m_frame, 't', {'e'})) << "the Tools menu did not open";
  ASSERT_TRUE(PumpUntil([] { return ZQTestPrompt().GetShown().size() >= 2; })) << ZQTestPrompt().ShownTexts();
  ZQPump(10);
  ASSERT_EQ(ZQTestPrompt().GetShown().size(), 2u) << ZQTestPrompt().ShownTexts();
  EXPECT_EQ(ZQTestPrompt().GetShown()[0].stringId, 3149);
  EXPECT_EQ(ZQTestPrompt().GetShown()[1].text, "Error accessing file " + folder + "\nNo such file or directory");
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(fs::is_empty(m_out.Path()));
}

// A second program on the same job database deletes the version the window
// shows (Delete Job Version there: its own connection, one transaction).
class SecondProgramTest : public DatabaseFileGuiTest {
protected:
  void SetUp() override {
    DatabaseFileGuiTest::SetUp();
    // Job 5 with two versions, made from sample job 3.
    const int16_t job = m_db.CreateJob("Second program's job", 0, "First", "tester", CZQGUID(), CZQGUID(), 5, 1, 3, 2);
    ASSERT_EQ(job, 5);
    ASSERT_EQ(m_db.CreateJobVersion(5, 0, CZQGUID(), "Second", "tester", 1), 2);
    m_other.Open(m_fixture.Path());
  }
  void TearDown() override {
    m_other.Close();
    DatabaseFileGuiTest::TearDown();
  }
  void DeleteInTheOtherProgram(int16_t job, int16_t version) {
    CDaoTransaction trans(m_other);
    m_other.DeleteJobVersion(job, version);
    trans.Commit();
  }
  // Job > Compare Job Versions from the tool bar, as a click on its button.
  void CompareFromTheToolBar() {
    wxCommandEvent tool(wxEVT_TOOL, ZQWxId(ZQCmd::CompareJobs));
    m_frame->GetZQToolBar()->GetEventHandler()->ProcessEvent(tool);
    ZQPump(10);
  }
  // The chooser of the version to compare with: the job and version chosen,
  // after `meanwhile` (what the other program does while it is up).
  static std::function<int(wxDialog*)> Choose(int job, int version, std::function<void()> meanwhile = nullptr) {
    return [=](wxDialog* d) -> int {
      auto* chooser = dynamic_cast<CZQDlgJobVersion*>(d);
      EXPECT_TRUE(chooser);
      if (!chooser) return wxID_CANCEL;
      if (meanwhile) meanwhile();
      for (int row = 0; row < chooser->GetJobList()->Model().GetRowCount(); ++row)
        if (chooser->GetJobList()->Model().GetRow(row).data == static_cast<uint32_t>(job)) chooser->SelectJob(row);
      const auto& versions = chooser->Presenter().Versions();
      for (size_t i = 0; i < versions.size(); ++i)
        if (versions[i].versionNo == version) chooser->GetVersionList()->SetSelection(static_cast<int>(i));
      chooser->DoOK();
      return chooser->GetReturnCode();
    };
  }

  CZQDatabase m_other;
};

// Compare Job Versions on a version the other program deleted: said, and
// the window moves to the job's remaining version; the next compare works.
TEST_F(SecondProgramTest, CompareOnAVersionAnotherProgramDeletedSaysSoAndMovesOn) {
  Show(5, 1);
  DeleteInTheOtherProgram(5, 1);
  ZQTestPrompt().Clear();
  {
    CZQModalScript script;
    script.Expect(Choose(3, 1));
    CompareFromTheToolBar();
    EXPECT_EQ(script.Pending(), 1u) << "the chooser came up for a version that is gone";
  }
  EXPECT_EQ(ZQTestPrompt().ShownTexts(), "Job ID 5, Version 1 not found in database.\n");
  EXPECT_EQ(m_doc->GetOpenJobID(), 5);
  EXPECT_EQ(m_doc->GetOpenVersionNo(), 2);
  EXPECT_NE(Title().find("Job5-02"), std::string::npos) << Title();
  EXPECT_FALSE(m_doc->IsDifferencesMode());

  ZQTestPrompt().Clear();
  {
    CZQModalScript script;
    script.Expect(Choose(3, 1));
    CompareFromTheToolBar();
    EXPECT_EQ(script.Pending(), 0u) << "the chooser did not come up";
  }
  EXPECT_EQ(ZQTestPrompt().ShownTexts(), "");
  EXPECT_TRUE(m_doc->IsDifferencesMode());
  ZQScreenshot(m_frame, "compare-after-another-program-deleted");
}

// The other program deletes the shown version while the chooser is up (the
// job's last version: the job goes with it): said, and the window moves to
// the nearest job below; no differences mode on a version that is gone.
TEST_F(SecondProgramTest, AVersionDeletedWhileTheCompareChooserIsUpIsSaidAfterIt) {
  DeleteInTheOtherProgram(5, 1);
  Show(5, 2);
  ZQTestPrompt().Clear();
  {
    CZQModalScript script;
    script.Expect(Choose(3, 1, [&] { DeleteInTheOtherProgram(5, 2); }));
    CompareFromTheToolBar();
    EXPECT_EQ(script.Pending(), 0u) << "the chooser did not come up";
  }
  EXPECT_EQ(ZQTestPrompt().ShownTexts(), "Job ID 5, Version 2 not found in database.\n");
  EXPECT_EQ(m_doc->GetOpenJobID(), 4);
  EXPECT_EQ(m_doc->GetOpenVersionNo(), 1);
  EXPECT_FALSE(m_doc->IsDifferencesMode());
  EXPECT_NE(Title().find("Job4-01"), std::string::npos) << Title();
}

// The compared version deleted by the other program: the next command of the
// window says so and leaves differences mode on the version it shows.
TEST_F(SecondProgramTest, AComparedVersionAnotherProgramDeletedEndsDifferencesMode) {
  Show(3, 2);
  {
    CZQModalScript script;
    script.Expect(Choose(5, 1));
    CompareFromTheToolBar();
  }
  ASSERT_TRUE(m_doc->IsDifferencesMode());
  DeleteInTheOtherProgram(5, 1);
  ZQTestPrompt().Clear();
  CZQWarningsCloser warnings;
  EXPECT_TRUE(ZQMenuByKeys(m_frame, 'j', {'v'}));
  PumpUntil([] { return !ZQTestPrompt().GetShown().empty(); });
  ZQPump(5);
  EXPECT_EQ(ZQTestPrompt().ShownTexts(), "Job ID 5, Version 1 not found in database.\n");
  EXPECT_FALSE(m_doc->IsDifferencesMode());
  EXPECT_EQ(m_doc->GetOpenJobID(), 3);
  EXPECT_EQ(m_doc->GetOpenVersionNo(), 2);
  EXPECT_EQ(warnings.shown, 0) << "Validate Job ran after all";
}

}  // namespace
