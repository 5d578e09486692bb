// A main window over a copy of the sample job database, opened on one job,
// for the GUI tests of the job tree and what it opens.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/wx/ZQDlgJobDialogs.h"
#include "app/wx/ZQGuiApp.h"
#include "app/jobdoc/ZQJobDoc.h"
#include "app/wx/ZQMainFrame.h"
#include "database/recordsets/ZQDatabase.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQCtlBaseList.h"
#include "platform/ui/wx/ZQModalHook.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQAppDatabaseScope.h"
#include "tests/support/ZQJobFixture.h"

class CZQGuiJobWindowTest : public ::testing::Test {
protected:
  // Opens the window on the job, with a profile of its own for the test
  // (`profilePrefix` + the test's name); `prepare` may change the database
  // before it is opened.
  void OpenWindow(const std::string& profilePrefix, int jobID, const std::string& title,
                  const std::function<void(CZQJobFixture&)>& prepare = nullptr) {
    theApp.GetProfile().SetProfileName(profilePrefix +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    theApp.GetProfile().WriteInt("Jobs", "LastSelected", jobID);
    if (prepare) prepare(m_fixture);
    ZQOpenAppDatabase(m_fixture, m_db);
    m_doc = ZQTestGuiApp().CreateJobDocument();
    m_frame = ZQTestGuiApp().CreateMainFrame(title);
  }
  // Closes the window, the document and the database, as the end of the
  // test does; the window may be opened again after it.
  void CloseWindow() {
    if (m_frame) m_frame->Destroy();
    m_frame = nullptr;
    ZQPump(3);
    ZQTestGuiApp().DestroyJobDocument();
    theApp.SetDatabase(nullptr);
    m_db.Close();
  }
  void TearDown() override { CloseWindow(); }
  // Job > Compare Job Versions (the tool-bar's button), the chooser
  // answered with the job and version to compare with. Returns the jobs the
  // chooser offered.
  std::vector<uint32_t> Compare(int job, int version) {
    std::vector<uint32_t> offered;
    CZQModalScript script;
    script.Expect([&](wxDialog* d) -> int {
      auto* chooser = dynamic_cast<CZQDlgJobVersion*>(d);
      EXPECT_TRUE(chooser);
      if (!chooser) return wxID_CANCEL;
      for (int row = 0; row < chooser->GetJobList()->Model().GetRowCount(); ++row) {
        offered.push_back(chooser->GetJobList()->Model().GetRow(row).data);
        if (offered.back() == static_cast<uint32_t>(job)) chooser->SelectJob(row);
      }
      const auto& versions = chooser->Presenter().Versions();
      for (size_t i = 0; i < versions.size(); ++i)
        if (versions[i].versionNo == version) chooser->GetVersionList()->SetSelection(static_cast<int>(i));
      chooser->DoOK();
      return chooser->GetReturnCode();
    });
    wxCommandEvent tool(wxEVT_TOOL, ZQWxId(ZQCmd::CompareJobs));
    m_frame->GetZQToolBar()->GetEventHandler()->ProcessEvent(tool);
    ZQPump(10);
    EXPECT_EQ(script.Pending(), 0u) << "the chooser did not open";
    return offered;
  }

  CZQJobFixture m_fixture;
  CZQDatabase m_db;
  CZQJobDoc* m_doc = nullptr;
  CZQMainFrame* m_frame = nullptr;
};

// The tree control's first item below `parent`, at any depth, whose text
// passes `match`.
inline wxTreeItemId ZQFindTreeItem(wxTreeCtrl* tree, const wxTreeItemId& parent,
                                   const std::function<bool(const std::string&)>& match) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId id = tree->GetFirstChild(parent, cookie); id.IsOk(); id = tree->GetNextChild(parent, cookie)) {
    if (match(std::string(tree->GetItemText(id).utf8_str()))) return id;
    if (wxTreeItemId found = ZQFindTreeItem(tree, id, match); found.IsOk()) return found;
  }
  return wxTreeItemId();
}

// Clicks the tree control's first item whose text starts with `prefix`, as
// the user does (the item scrolled into view first).
inline void ZQClickTreeItem(wxUIActionSimulator& input, wxTreeCtrl* tree, const std::string& prefix) {
  const wxTreeItemId item =
      ZQFindTreeItem(tree, tree->GetRootItem(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
  ASSERT_TRUE(item.IsOk()) << prefix;
  tree->EnsureVisible(item);
  ZQPump(3);
  wxRect rect;
  ASSERT_TRUE(tree->GetBoundingRect(item, rect, true));
  ZQClickAt(input, tree->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)),
            wxMOUSE_BTN_LEFT, 10);
}
