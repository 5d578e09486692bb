// The job document on a copy of the job database: opening a version (title,
// profile, Panel menu, fallback), the edit checks, the refresh of the views
// and the update rules of its commands.
#include <gtest/gtest.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "resources/ZQErrorCodes.h"
#include "resources/ZQStringIds.h"
#include "core/ZQStrings.h"
#include "database/recordsets/ZQJobInfo.h"
#include "tests/app/ZQJobDocTestUtil.h"
#include "tests/database/ZQDbTestUtil.h"

namespace {

// Passed as the version number to open a job without naming a version: job 3 then opens at version
// 2.
const int16_t kLatest = static_cast<int16_t>(0x8000);

// Returns the index of the first top-level menu that lists the command directly among its items,
// or -1 if there is none. Finding a command this way tells apart two menus that carry the same
// title.
int MenuPosition(const CZQTestDocShell& shell, int commandId) {
  const auto& menus = shell.menus.model.GetMenus();
  for (size_t i = 0; i < menus.size(); ++i)
    for (const ZQMenuItem& item : menus[i].items)
      if (item.id == commandId) return static_cast<int>(i);
  return -1;
}

// The profile belongs to theApp and outlives each test, so the constructor removes the last job
// and version that an earlier test may have left. `copy` and `shell` are members, so a document
// declared inside a test body is destroyed before them and can still use both in its destructor.
struct JobDocTest : ::testing::Test {
  JobDocTest() {
    theApp.GetProfile().Remove("Jobs", "LastSelected");
    theApp.GetProfile().Remove("Jobs", "LastVersion");
  }
  CZQDbTestCopy copy;
  CZQTestDocShell shell;
};

// Only LastSelected is stored here. The version is found by the document, which opens version 2
// and writes that number back to LastVersion.
TEST_F(JobDocTest, OpensTheLastSelectedJobWriteProtected) {
  theApp.GetProfile().WriteInt("Jobs", "LastSelected", 3);
  CZQJobDoc doc(&shell);
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.GetOpenJobID(), 3);
  EXPECT_EQ(doc.GetOpenVersionNo(), 2);
  EXPECT_EQ(doc.GetTitle(), "Job3-02: Riverside Warehouse");
  EXPECT_EQ(shell.frameTitle, theApp.GetTitle() + " - Job3-02: Riverside Warehouse");
  EXPECT_TRUE(doc.IsWriteProtected());
  EXPECT_FALSE(doc.IsDifferencesMode());
  EXPECT_EQ(theApp.GetProfile().GetInt("Jobs", "LastVersion", -1), 2);
  EXPECT_GE(shell.focusCalls, 1);
  EXPECT_GE(shell.flushes, 1);
  // Product type 5: the Panel menu of product types 1 to 6 stands at position 4.
  EXPECT_EQ(shell.menus.model.FindMenu(ZQLoadString(3121)), 4);
  // The title alone would not prove which Panel menu is in place, as the one for product type 0 is
  // found under the same string at the same position. The command decides it.
  EXPECT_EQ(MenuPosition(shell, ZQCmd::UpgradeFirmware640), 4);
  EXPECT_FALSE(doc.IsProduct0Menu());
}

TEST_F(JobDocTest, MissingJobFallsBackToJob4AndJob0KeepsProfileAndMenu) {
  CZQJobDoc doc(&shell);
  // Job 77 is not in the database. The profile must then name job 4, the job really opened, and
  // not the one asked for.
  doc.SetActiveJob(77, 1);
  EXPECT_EQ(doc.GetOpenJobID(), 4);
  EXPECT_EQ(theApp.GetProfile().GetInt("Jobs", "LastSelected", -1), 4);

  const auto before = shell.menus.model.GetLabels();
  // The fallback left 4 in the profile. Writing 3 by hand makes a later write visible: opening job
  // 0 must leave the 3 as it is.
  theApp.GetProfile().WriteInt("Jobs", "LastSelected", 3);
  doc.SetActiveJob(0, 0);
  EXPECT_EQ(doc.GetOpenJobID(), 0);
  EXPECT_EQ(doc.GetTitle(), "Job0-00: Modify Mode");
  EXPECT_EQ(theApp.GetProfile().GetInt("Jobs", "LastSelected", -1), 3);
  EXPECT_EQ(shell.menus.model.GetLabels(), before);
}

TEST_F(JobDocTest, PanelMenuFollowsTheProductFamily) {
  copy.Db().Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (30, 'P0', 1, 0)");
  copy.Db().Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description]) VALUES (30, 1, 'v')");
  // Job 31 gets no version row because it is never opened; its product type is only looked up
  // through UpdatePanelMenu.
  copy.Db().Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (31, 'P9', 1, 9)");
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, kLatest);
  const int normalCmd = ZQCmd::UpgradeFirmware640;  // only in the menu of product types 1 to 6
  doc.SetActiveJob(30, 1);
  // Stops the test if the document fell back to another job, since the menu checks below would
  // then describe the wrong product type.
  ASSERT_EQ(doc.GetOpenJobID(), 30);
  EXPECT_TRUE(doc.IsProduct0Menu());
  EXPECT_EQ(shell.menus.model.FindMenu(ZQLoadString(3121)), 4);
  const int modifyCmd = ZQCmd::UpgradeFirmware;  // only in the menu of product type 0
  EXPECT_EQ(MenuPosition(shell, modifyCmd), 4);
  // A product type 7 or above changes nothing.
  doc.UpdatePanelMenu(31);
  EXPECT_TRUE(doc.IsProduct0Menu());
  EXPECT_EQ(MenuPosition(shell, modifyCmd), 4);
  doc.SetActiveJob(3, kLatest);
  EXPECT_FALSE(doc.IsProduct0Menu());
  EXPECT_EQ(MenuPosition(shell, normalCmd), 4);
  // After the swaps the bar has as many menus as a freshly loaded one, so each swap replaced the
  // Panel menu and neither added nor lost one.
  EXPECT_EQ(shell.menus.model.GetMenuCount(), static_cast<int>(ZQLoadMenu(ZQMenuRes::MainFrame).size()));
}

TEST_F(JobDocTest, CheckEditableRefusesInOrder) {
  CZQJobDoc doc(&shell);
  // Job 1 has been loaded on a panel: 178, whatever the protection.
  doc.SetActiveJob(1, kLatest);
  ASSERT_TRUE(doc.IsLocked());
  EXPECT_FALSE(doc.CheckEditable());
  EXPECT_EQ(ZQTestPrompt().GetShown().back().stringId, 178);

  doc.SetActiveJob(3, kLatest);
  EXPECT_FALSE(doc.IsLocked());
  ZQTestPrompt().Answer(ZQ_IDNO);
  EXPECT_FALSE(doc.CheckEditable());
  EXPECT_EQ(ZQTestPrompt().GetShown().back().stringId, 339);
  EXPECT_EQ(ZQTestPrompt().GetShown().back().style, ZQ_MB_YESNO | ZQ_MB_ICONEXCLAMATION | ZQ_MB_DEFBUTTON2);
  EXPECT_TRUE(doc.IsWriteProtected());
  ZQTestPrompt().Answer(ZQ_IDYES);
  // Unlike the No above, a Yes lifts the protection and lets the same call succeed, so the caller
  // need not ask again.
  EXPECT_TRUE(doc.CheckEditable());
  EXPECT_FALSE(doc.IsWriteProtected());
  const size_t shown = ZQTestPrompt().GetShown().size();
  EXPECT_TRUE(doc.CheckEditable());  // no second question
  EXPECT_EQ(ZQTestPrompt().GetShown().size(), shown);

  doc.SetSecondaryJob(3, 1);
  ASSERT_TRUE(doc.IsDifferencesMode());
  EXPECT_EQ(doc.GetTitle(), "Job3-02: Riverside Warehouse / Job3-01: Riverside Warehouse");
  // The protection was lifted above and job 3 is not locked, so this refusal comes from
  // differences mode alone, with its own message 345.
  EXPECT_FALSE(doc.CheckEditable());
  EXPECT_EQ(ZQTestPrompt().GetShown().back().stringId, 345);
  // Opening a job again, even the same one, drops the secondary job and so ends differences mode.
  doc.SetActiveJob(3, kLatest);
  EXPECT_FALSE(doc.IsDifferencesMode());
}

TEST_F(JobDocTest, ScratchJobPassesWhateverItsStatus) {
  // Status 1 is what locks job 3 in the refresh test below. Job 0 must still get the write
  // protection question 339 and pass on Yes, not be refused with 178.
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 1 WHERE [JobID] = 0");
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(0, 0);
  ASSERT_EQ(doc.GetOpenJobID(), 0);
  ZQTestPrompt().Answer(ZQ_IDYES);
  EXPECT_TRUE(doc.CheckEditable());
  EXPECT_EQ(ZQTestPrompt().GetShown().back().stringId, 339);
}

// Keeps only the hints, in order of arrival, so a test can check both that an update came and how
// many there were.
struct RecordingView : IZQJobDocView {
  std::vector<long> hints;
  void OnUpdate(const void*, long hint, const void*) override { hints.push_back(hint); }
};
struct RecordingNode : IZQJobDocNode {
  std::vector<long> hints;
  void UpdateAllViews(const void*, long hint, const void*) override { hints.push_back(hint); }
};
// `selected` starts as null, which stands for a tree without a selection: a refresh then reaches
// the tree but has no node to pass the hint on to.
struct RecordingTree : IZQJobTree {
  std::vector<long> hints;
  IZQJobDocNode* selected = nullptr;
  void OnUpdate(const void*, long hint, const void*) override { hints.push_back(hint); }
  IZQJobDocNode* GetSelectedNode() override { return selected; }
};

TEST_F(JobDocTest, RefreshAllUpdatesViewsThenTheSelectedNode) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, kLatest);
  RecordingView view, sender;
  RecordingTree tree;
  RecordingNode node;
  doc.AddView(&view);
  doc.AddView(&sender);
  doc.SetJobTree(&tree);
  // The view named as sender is left out of the update, while the other view and the tree get the
  // hint.
  doc.RefreshAll(&sender, ZQ_HINT_EDIT_JOB, nullptr);
  EXPECT_EQ(view.hints, std::vector<long>{ZQ_HINT_EDIT_JOB});
  EXPECT_TRUE(sender.hints.empty());
  EXPECT_EQ(tree.hints, std::vector<long>{ZQ_HINT_EDIT_JOB});
  EXPECT_TRUE(shell.deletedNodes.empty());

  tree.selected = &node;
  // Only the address of `removed` matters. It stands for the removed node, and the fakes store or
  // ignore the pointer without reading through it.
  int removed = 0;
  doc.RefreshAll(nullptr, ZQ_HINT_NODE_REMOVED, &removed);
  EXPECT_EQ(node.hints, std::vector<long>{ZQ_HINT_NODE_REMOVED});
  ASSERT_EQ(shell.deletedNodes.size(), 1u);
  EXPECT_EQ(shell.deletedNodes[0], &removed);

  // The refresh reads the version again: a change made elsewhere shows.
  copy.Db().Execute("UPDATE [JobVersions] SET [Status] = 1 WHERE [JobID] = 3 AND [VersionNo] = 2");
  EXPECT_FALSE(doc.IsLocked());
  doc.RefreshAll();
  EXPECT_TRUE(doc.IsLocked());
  // Both views are declared after `doc` and so are destroyed before it; taking them out keeps the
  // document from holding pointers to dead views.
  doc.RemoveView(&view);
  doc.RemoveView(&sender);
}

// The update rules: (command, enabled, checked) per state.
struct RuleRow {
  int id;
  bool enabled;
  // Empty means that the rule sets no check state at all, which differs from false, an explicit
  // unchecked mark.
  std::optional<bool> checked;
};

// Each row gets a fresh CZQCmdUI, so no state carries over from the row before. A command the
// document does not handle ends this helper at that row, but the calling test goes on; the state
// text and the id in the message show where it stopped.
void ExpectRules(CZQJobDoc& doc, const std::vector<RuleRow>& rows, const char* state) {
  for (const RuleRow& r : rows) {
    CZQCmdUI ui;
    ui.id = r.id;
    ASSERT_TRUE(doc.OnUpdateCmdUI(ui)) << state << " " << r.id;
    EXPECT_EQ(ui.enabled, r.enabled) << state << " " << r.id;
    EXPECT_EQ(ui.checked, r.checked) << state << " " << r.id;
  }
}

TEST_F(JobDocTest, UpdateRulesFollowTheOpenJob) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, kLatest);
  // The link is down, so GetJob, QuickUpdate and SendJob are disabled. ConvertJob is off for this
  // job of product type 5 and on for job 5 below, which has product type 0.
  ExpectRules(doc,
              {{ZQCmd::Print, true, {}},
               {ZQCmd::PrintPreview, true, {}},
               {ZQCmd::VersionHistory, true, {}},
               {ZQCmd::BuildJob, true, {}},
               {ZQCmd::BuildRev4CFile, true, {}},
               {ZQCmd::BuildOldVersions, true, {}},
               {ZQCmd::ExtractAllDb, true, {}},
               {ZQCmd::ExportJob, true, {}},
               {ZQCmd::NewVersion, true, {}},
               {ZQCmd::ValidateJob, true, {}},
               {ZQCmd::ValidateAll, true, {}},
               {ZQCmd::ConvertJob, false, {}},
               {ZQCmd::DeleteJobVersion, false, {}},  // a sample job
               {ZQCmd::EditJob, true, false},          // write-protected
               {ZQCmd::GetJob, false, false},
               {ZQCmd::QuickUpdate, false, false},
               {ZQCmd::SendJob, false, false},
               {ZQCmd::CompareJobs, true, false},
               {ZQCmd::CorrelateAll, false, {}}},
              "job 3");
  doc.SetWriteProtected(false);
  shell.linkUp = true;
  // The operation chooses which panel command is checked: with OpSendJob that is SendJob, while
  // GetJob and QuickUpdate stay enabled but unchecked.
  doc.SetPanelOperation(CZQJobDoc::OpSendJob);
  ExpectRules(doc,
              {{ZQCmd::EditJob, true, true},
               {ZQCmd::GetJob, true, false},
               {ZQCmd::SendJob, true, true},
               {ZQCmd::QuickUpdate, true, false}},
              "job 3 writeable, sending");
  EXPECT_TRUE(doc.IsSending());
  doc.SetPanelOperation(CZQJobDoc::OpGetJob);
  doc.SetSecondaryJob(3, 1);
  // Differences mode disables EditJob and leaves it without a check state, although the job was
  // made writeable above. GetJob still follows the panel operation.
  ExpectRules(doc, {{ZQCmd::EditJob, false, {}}, {ZQCmd::CompareJobs, true, true}, {ZQCmd::GetJob, true, true}},
              "differences");

  // The link is still up, yet SendJob is disabled for job 0, and QuickUpdate is checked although
  // the test never set it as the operation.
  doc.SetActiveJob(0, 0);
  ExpectRules(doc,
              {{ZQCmd::BuildJob, false, {}},
               {ZQCmd::NewVersion, false, {}},
               {ZQCmd::VersionHistory, true, {}},
               {ZQCmd::QuickUpdate, true, true},
               {ZQCmd::SendJob, false, false},
               {ZQCmd::DeleteJobVersion, false, {}}},
              "job 0");

  // Job 5 is added by the test and is no sample job, so its version can be deleted even with
  // status 1. EditJob also stays enabled, only unchecked.
  copy.Db().Execute("INSERT INTO [Jobs] ([JobID], [Description], [Brand], [ProductType]) VALUES (5, 'Five', 1, 0)");
  copy.Db().Execute("INSERT INTO [JobVersions] ([JobID], [VersionNo], [Description], [Status]) VALUES (5, 1, 'v', 1)");
  doc.SetActiveJob(5, 1);
  ExpectRules(doc,
              {{ZQCmd::DeleteJobVersion, true, {}}, {ZQCmd::ConvertJob, true, {}}, {ZQCmd::EditJob, true, false}},
              "job 5, product 0, locked");
  // Commands without an update rule of their own stay enabled.
  for (int id : {ZQCmd::NewJob, ZQCmd::OpenJob, ZQCmd::ImportJob, ZQCmd::ImportTags, ZQCmd::ExportTags,
                 ZQCmd::OpenBackups, ZQCmd::OpenMdbFiles, ZQCmd::OpenCFiles}) {
    CZQCmdUI ui;
    ui.id = id;
    EXPECT_TRUE(doc.OnUpdateCmdUI(ui)) << id;
    EXPECT_TRUE(ui.enabled) << id;
    EXPECT_FALSE(ui.checked.has_value()) << id;
  }
}

// The hint is recorded before the throw, so a failed update counts too. `fail` is cleared first,
// so just one update fails and a later refresh of the tree goes through.
struct ThrowingTree : RecordingTree {
  bool fail = false;
  void OnUpdate(const void* s, long hint, const void* o) override {
    RecordingTree::OnUpdate(s, hint, o);
    if (fail) {
      fail = false;
      throw CZQError(ZQERR_DATABASE, "tree", "rebuild");
    }
  }
};

TEST_F(JobDocTest, CompareEntersAndLeavesDifferencesMode) {
  CZQJobDoc doc(&shell);
  doc.SetActiveJob(3, 2);
  ThrowingTree tree;
  doc.SetJobTree(&tree);
  // `shell.compare` is still empty, which acts as a cancelled dialog. The shell has recorded the
  // starting options all the same: changed on, same off.
  doc.OnVersCompare();  // cancelled
  EXPECT_FALSE(doc.IsDifferencesMode());
  EXPECT_TRUE(shell.compareStart.changed && !shell.compareStart.same);

  // The flags are mixed on purpose: m_bShowIdentical has to come out true while m_bModified and
  // m_bOnlyPrimary come out false, so a swapped flag would show.
  shell.compare = ZQCompareChoice{{3, 1}, {true, false, true, false}};
  doc.OnVersCompare();
  ASSERT_TRUE(doc.IsDifferencesMode());
  EXPECT_EQ(doc.GetTitle(), "Job3-02: Riverside Warehouse / Job3-01: Riverside Warehouse");
  EXPECT_TRUE(doc.GetSecondaryJob().m_bShowIdentical);
  EXPECT_FALSE(doc.GetSecondaryJob().m_bModified);
  EXPECT_FALSE(doc.GetSecondaryJob().m_bOnlyPrimary);
  // One hint in all: the cancelled comparison did not touch the tree, and entering the mode
  // updated it once.
  EXPECT_EQ(tree.hints.size(), 1u);

  ZQTestPrompt().Answer(ZQ_IDNO);
  // In differences mode the same command offers to leave it, with question 347. No keeps the mode
  // and its secondary version 1.
  doc.OnVersCompare();
  EXPECT_EQ(ZQTestPrompt().GetShown().back().stringId, 347);
  EXPECT_TRUE(doc.IsDifferencesMode());
  EXPECT_EQ(doc.GetSecondaryJob().GetVersionNo(), 1);
  ZQTestPrompt().Answer(ZQ_IDYES);
  doc.OnVersCompare();
  EXPECT_FALSE(doc.IsDifferencesMode());
  EXPECT_EQ(doc.GetTitle(), "Job3-02: Riverside Warehouse");
  // The options stay with the secondary job for the next comparison.
  shell.compare.reset();
  doc.OnVersCompare();
  EXPECT_TRUE(shell.compareStart.same);

  // A version that cannot be selected leaves the mode off.
  shell.compare = ZQCompareChoice{{3, 9}, {}};
  doc.OnVersCompare();
  EXPECT_FALSE(doc.IsDifferencesMode());
  EXPECT_EQ(doc.GetTitle(), "Job3-02: Riverside Warehouse / Job**.**: ");

  // A failed rebuild is reported and ends the mode.
  shell.compare = ZQCompareChoice{{3, 1}, {}};
  tree.fail = true;
  // Empties the record, so the error found below can only come from this comparison.
  ZQTestPrompt().Clear();
  doc.OnVersCompare();
  EXPECT_FALSE(doc.IsDifferencesMode());
  // The message shown for an error is the base string id plus the error code.
  EXPECT_TRUE(ZQTestPrompt().WasShown(static_cast<int>(ZQ_IDS_ERROR_BASE) + static_cast<int>(ZQERR_DATABASE)));
  doc.RemoveView(&tree);
}

TEST_F(JobDocTest, DestructionDeletesTheScratchJob) {
  {
    // The inner block runs the document's destructor before the counts are taken, while the
    // database copy is still open.
    CZQJobDoc doc(&shell);
    doc.SetActiveJob(0, 0);
  }
  EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM [JobVersions] WHERE [JobID] = 0"), 0);
  EXPECT_EQ(copy.Count("SELECT COUNT(*) FROM [Jobs] WHERE [JobID] = 0"), 0);
}

}  // namespace
