/*
 * Drives three node forms inside a real main frame and checks what their controls display against
 * a sample job database. One test walks through the forms in sequence, and its SQL changes
 * accumulate in the same environment, so the order of the steps matters. Controls are looked up by
 * the ids that each form's model class declares. A choice event sent to the loop controller form
 * is followed through to the stored row and the node object.
 */
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "jobmodel/ZQNodeCpu.h"
#include "tests/app/ZQPaneGuiTest.h"
#include "tests/views/ZQFormTestEnv.h"
#include "views/ZQVw640RemoteAnnun.h"
#include "views/ZQVwBaseIO.h"
#include "views/ZQVwLoopCont.h"
#include "views/wx/ZQNodeViewsWx.h"
#include "views/wx/ZQVwBaseWx.h"

namespace {

using B = CZQVwBaseIO;
using L = CZQVwLoopCont;
using R = CZQVw640RemoteAnnun;

std::string Text(wxWindow* form, int id) {
  wxWindow* control = form->FindWindow(id);
  if (!control) return "<none>";
  if (auto* edit = dynamic_cast<wxTextCtrl*>(control)) return std::string(edit->GetValue().utf8_str());
  return std::string(control->GetLabel().utf8_str());
}

// A control that does not exist counts as not shown, so an EXPECT_FALSE on this also passes when
// the id is absent.
bool Shown(wxWindow* form, int id) {
  wxWindow* control = form->FindWindow(id);
  return control && control->IsShown();
}

}  // namespace

class VwCountFormsGuiTest : public CZQMainFrameGuiTest {
protected:
  void SetUp() override {
    UseTestProfile("counts-");
    OpenMainFrame("Job1-01 - Sample job", 1100, 800);
    // The document is set on the node base class, not per node, so it has to be in place before a
    // test shows its first node.
    CZQNodeBase::SetDocument(&env.doc);
  }
  CZQVwBaseWx* Show(CZQNodeBase& node) { return ShowView(node); }

  CZQFormTestEnv env;
};

TEST_F(VwCountFormsGuiTest, TheCountFormsShowTheirRowsAndANewNodeNumberIsStored) {
  // Base I/O of sample job 1: loops 1 and 2, no loop 3.
  CZQNodeBaseIO baseIO(false);
  CZQVwBaseWx* form = Show(baseIO);
  ASSERT_NE(dynamic_cast<B*>(&form->Model()), nullptr);
  EXPECT_TRUE(form->IsThisEnabled());
  // Row indexes start at 0, so 0 and 1 are loops 1 and 2, and kRows[2] is the absent loop 3.
  for (int loop : {0, 1}) {
    const B::SLoopRow& row = B::kRows[loop];
    EXPECT_EQ(Text(form, row.davoSensors), "None");
    EXPECT_EQ(Text(form, row.apStart), "1");
    EXPECT_EQ(Text(form, row.apSensors), "1 - 159");
    EXPECT_EQ(Text(form, row.apModules), "201 - 359");
    EXPECT_TRUE(Shown(form, row.apStart));
    EXPECT_FALSE(Shown(form, row.spin));
  }
  EXPECT_FALSE(Shown(form, B::kRows[2].label));
  EXPECT_FALSE(Shown(form, B::kRows[2].apStart));
  EXPECT_FALSE(Shown(form, B::kRows[2].apModules));
  ZQScreenshot(m_frame, "forms_base_io");

  // A loop controller at CPU 2 beside CPUs 1 and 5.
  env.Exec("UPDATE CPUConfig SET CPUType = 3, Tag = 'East Riser' WHERE JobID = 1 AND CPUNo = 2");
  env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 5, 4, 'West Riser')");
  CZQNodeLoopCont loopCont(2, false);
  form = Show(loopCont);
  ASSERT_NE(dynamic_cast<L*>(&form->Model()), nullptr);
  EXPECT_EQ(Text(form, L::IDC_TYPE), "AP Loop Controller");
  EXPECT_EQ(Text(form, L::IDC_TAG), "East Riser");
  auto* numbers = dynamic_cast<wxChoice*>(form->FindWindow(L::IDC_NODENO));
  ASSERT_NE(numbers, nullptr);
  std::vector<std::string> offered;
  for (unsigned n = 0; n < numbers->GetCount(); ++n) offered.push_back(std::string(numbers->GetString(n).utf8_str()));
  // CPUs 1 and 5 are taken and left out, while the node's own number 2 stays in the list.
  EXPECT_EQ(offered, (std::vector<std::string>{"02", "03", "04", "06", "07"}));
  EXPECT_EQ(std::string(numbers->GetStringSelection().utf8_str()), "02");
  ZQScreenshot(m_frame, "forms_loop_controller");

  // Choosing 04 stores it at once.
  numbers->SetSelection(2);
  // SetSelection sends no event in wxWidgets, so the choice event is built by hand. Index 2 is
  // "04" in the list checked above.
  wxCommandEvent choose(wxEVT_CHOICE, L::IDC_NODENO);
  choose.SetEventObject(numbers);
  choose.SetInt(2);
  numbers->GetEventHandler()->ProcessEvent(choose);
  ZQPump(3);
  // Matching the tag as well shows that the East Riser row itself now carries number 4.
  EXPECT_EQ(env.Value("SELECT COUNT(*) FROM CPUConfig WHERE JobID = 1 AND CPUNo = 4 AND Tag = 'East Riser'"), 1);
  EXPECT_EQ(loopCont.GetCPUNo(), 4);
  EXPECT_TRUE(env.prompt.GetShown().empty());

  // The remote annunciators of the version, on a locked version.
  env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 33, 18, 'Remote 1')");
  env.Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (1, 1, 34, 18, 'Remote 2')");
  env.doc.locked = true;
  CZQNode640LCDAnnun remote(33, false);
  form = Show(remote);
  ASSERT_NE(dynamic_cast<R*>(&form->Model()), nullptr);
  // The node is built for CPU 33, yet the count covers both type 18 rows, 33 and 34.
  EXPECT_EQ(Text(form, R::IDC_COUNT), "2");
  EXPECT_FALSE(form->FindWindow(R::IDC_COUNT)->IsEnabled());
  EXPECT_FALSE(form->IsThisEnabled());
  ZQScreenshot(m_frame, "forms_remote_annunciators");
}
