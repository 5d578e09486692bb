// Modify Mode through the main window against the simulated panel: sample job
// 1 sent (Ctrl+S), Modify Mode (Ctrl+U), its job details form shows what the
// panel holds (the strobes type, evacuation code and port baud rate as the
// sent version's form shows them), and Update Correlations and Update Tags
// without any edit leave every table of the panel as it was.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include <wx/choice.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "app/wx/ZQVwJobTree.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQPanelDocWindow.h"
#include "views/ZQVw640JobDetails.h"
#include "views/wx/ZQVwBaseFormWx.h"

namespace {

using J = CZQVw640JobDetails;

class ModifyModeGuiTest : public CZQPanelDocWindowTest {
protected:
  wxTreeCtrl* Tree() const { return static_cast<CZQVwJobTree*>(frame->GetPane(0))->GetTreeCtrl(); }
  // What the job details form in the upper pane shows in the three lists.
  std::string ShownOptions() {
    wxUIActionSimulator input;
    ZQClickTreeItem(input, Tree(), "Job Details");
    auto* form = dynamic_cast<CZQVwBaseFormWx*>(frame->GetPane(1));
    if (!form) return "no job details form";
    std::string shown;
    for (const auto& [id, name] : {std::pair{J::IDC_STROBES, "strobes type"},
                                   std::pair{J::IDC_EVACCODE, "evacuation code"},
                                   std::pair{J::IDC_PORTBAUD, "port baud rate"}}) {
      auto* list = dynamic_cast<wxChoice*>(form->FindWindow(id));
      shown += std::string(name) + ": " + (list ? list->GetStringSelection().utf8_string() : "no list") + "\n";
    }
    return shown;
  }
};

TEST_F(ModifyModeGuiTest, TheScratchJobShowsThePanelsOptionsAndAnUpdateKeepsItsTables) {
  // An evacuation code of the form's list ("March Time"): the sample's
  // rate 2 has no entry in it.
  db.Execute("UPDATE [Options] SET [GARate] = 5 WHERE [JobID] = 1 AND [VersionNo] = 1");
  doc->SetActiveJob(1, 1);
  doc->RefreshAll();
  ZQPump(5);
  const std::string sent = ShownOptions();
  ASSERT_EQ(sent.find(": \n"), std::string::npos) << sent;  // every list shows a value
  ConnectByKey();
  ZQTestPrompt().Clear();
  ZQTestPrompt().Answer(ZQ_IDYES);  // 3150
  CtrlKey('S');
  ASSERT_TRUE(PumpUntil([] { return ZQTestPrompt().WasShown(207); }));
  const auto held = sim.GetTables();

  CtrlKey('U');
  ASSERT_TRUE(PumpUntil([&] { return doc->GetOpenJobID() == 0; }));
  EXPECT_EQ(ShownOptions(), sent);
  ZQScreenshot(frame, "modify-mode-job-details");

  // Update Correlations and Update Tags, each after the panel's wait of 20
  // seconds, without any edit.
  CZQLink& appLink = ZQTestGuiApp().GetPanelShell().GetLink();
  // Each chosen from the Panel menu by its letter U (shared by the four
  // updates: the letter moves to the next, Return chooses it).
  for (const int update : {ZQCmd::UpdateCorrelations, ZQCmd::UpdateTags}) {
    SCOPED_TRACE(update == ZQCmd::UpdateTags ? "Update Tags" : "Update Correlations");
    appLink.SetLastQuickUpdate(0);
    ZQTestPrompt().Clear();
    int highlighted = 0;
    auto onHighlight = [&](wxMenuEvent& e) {
      highlighted = e.GetMenuId();
      e.Skip();
    };
    frame->Bind(wxEVT_MENU_HIGHLIGHT, onHighlight);
    wxUIActionSimulator input;
    PointIntoTheWindow(input);
    input.Char('p', wxMOD_ALT);
    ZQPump(8);
    for (int i = 0; i < 5 && highlighted != ZQWxId(update); ++i) {
      input.Char('u');
      ZQPump(4);
    }
    frame->Unbind(wxEVT_MENU_HIGHLIGHT, onHighlight);
    EXPECT_EQ(highlighted, ZQWxId(update));
    input.Char(WXK_RETURN);
    PumpUntil([] { return !ZQTestPrompt().GetShown().empty(); });
    ASSERT_EQ(ZQTestPrompt().GetShown().size(), 1u);
    EXPECT_EQ(ZQTestPrompt().GetShown()[0].text,
              std::string("The ") + (update == ZQCmd::UpdateTags ? "tags" : "correlations") +
                  " in the panel have been updated successfully. Please retrieve the latest job for backup.");
    const auto now = sim.GetTables();
    for (const auto& [key, table] : held) {
      if ((key & 0xFF) == 33) continue;  // the configuration information: the next version number
      const auto it = now.find(key);
      ASSERT_NE(it, now.end());
      EXPECT_TRUE(it->second.bytes == table.bytes && it->second.active == table.active)
          << "node " << (key >> 8) << ", table " << (key & 0xFF);
    }
  }
}

}  // namespace
