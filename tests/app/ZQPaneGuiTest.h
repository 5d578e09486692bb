// The fixtures of the GUI tests of the job views: the main window whose upper
// right pane shows the view of a node as the frame does; for the list views
// also a copy of the sample job database with one job version open, the
// selection reaching a fake correlations pane.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/wx/ZQGuiApp.h"
#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobName.h"
#include "core/ZQConfigApp.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/database/ZQDbTestUtil.h"
#include "tests/jobmodel/ZQTestNodeDoc.h"
#include "tests/views/ZQFakeCorrsPane.h"
#include "views/ZQNodeViewTable.h"
#include "views/wx/ZQNodeViewsWx.h"
#include "views/wx/ZQVwBaseListWx.h"
#include "views/wx/ZQVwBaseWx.h"

class CZQMainFrameGuiTest : public ::testing::Test {
protected:
  // Names the settings profile of the test: `prefix` and the test's name.
  static void UseTestProfile(const std::string& prefix) {
    theApp.GetProfile().SetProfileName(prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Shows the main window with the job's name in its upper left pane.
  void OpenMainFrame(const char* jobName, int width, int height) {
    m_frame = new CZQMainFrame(ZQTestGuiApp().Router(), ZQJobNameViewFactory(jobName), nullptr);
    m_frame->SetSize(width, height);
    m_frame->Show();
    ZQPump(5);
  }
  void TearDown() override {
    if (m_frame) m_frame->Destroy();
    ZQPump(3);
  }

  // The node's view in the upper right pane, as the main frame places it;
  // nullptr (and a failure) when the node has no view.
  CZQVwBaseWx* ShowView(CZQNodeBase& node) {
    CZQVwBaseWx* view = PlaceView(node);
    ZQPump(5);
    return view;
  }
  // The same for a list view, started with `corrs` as its correlations pane.
  CZQVwBaseListWx* ShowList(CZQNodeBase& node, IZQCorrsPane* corrs) {
    auto* window = dynamic_cast<CZQVwBaseListWx*>(PlaceView(node));
    if (window) window->ListView().InitView(corrs, nullptr);
    ZQPump(5);
    return window;
  }

  CZQMainFrame* m_frame = nullptr;

private:
  CZQVwBaseWx* PlaceView(CZQNodeBase& node) {
    const SZQNodeViewRow* row = ZQFindNodeView(node);
    EXPECT_NE(row, nullptr);
    if (!row) return nullptr;
    return dynamic_cast<CZQVwBaseWx*>(m_frame->ReplaceView(
        1, [&](wxWindow* parent, IZQCmdTarget*) { return ZQMakeViewWindow(parent, nullptr, row->make(node), &node); },
        nullptr));
  }
};

class CZQPaneGuiTest : public CZQMainFrameGuiTest {
protected:
  // Opens the job version on the node document and shows the main window,
  // `width` wide.
  void OpenJob(const std::string& profilePrefix, int16_t jobID, int16_t versionNo, const char* jobName, int width) {
    UseTestProfile(profilePrefix);
    doc.Open(jobID, versionNo);
    OpenMainFrame(jobName, width, 700);
  }
  using CZQMainFrameGuiTest::ShowList;
  // The node's list view started with the fake correlations pane.
  CZQVwBaseListWx* ShowList(CZQNodeBase& node) { return ShowList(node, &pane); }

  CZQDbTestCopy db;
  CZQTestNodeDoc doc;
  CZQFakeCorrsPane pane;
};
