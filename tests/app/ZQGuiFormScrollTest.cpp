// The Job Details form of sample job 1, which is write-protected (sent to a
// panel), in a main window narrower than the form: the form scrolls with
// the wheel and its scroll bar to the part out of view, and its controls
// stay locked. Shot to build/screenshots/.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>
#include <wx/log.h>
#include <wx/uiaction.h>

#include <functional>
#include <string>
#include <vector>

#include "app/wx/ZQMainFrame.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiTestEnv.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "views/wx/ZQVwBaseFormWx.h"

bool ZQFakeWheel(int button, int clicks);

namespace {

class FormScrollGuiTest : public CZQGuiJobWindowTest {
protected:
  void SetUp() override {
    OpenWindow("gui-formscroll-", 1, "Job1-01");
    m_frame->Raise();
    ZQPump(5);
    auto* pane = dynamic_cast<CZQVwJobTree*>(m_frame->GetPane(0));
    ASSERT_TRUE(pane);
    wxTreeCtrl* tree = pane->GetTreeCtrl();
    const wxTreeItemId details = ZQFindTreeItem(
        tree, tree->GetRootItem(), [](const std::string& t) { return t.rfind("Job Details", 0) == 0; });
    ASSERT_TRUE(details.IsOk());
    tree->SelectItem(details);
    ZQPump(10);
    m_form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
    ASSERT_TRUE(m_form);
    std::function<wxScrolledWindow*(wxWindow*)> find = [&](wxWindow* w) -> wxScrolledWindow* {
      for (wxWindow* child : w->GetChildren()) {
        if (auto* area = dynamic_cast<wxScrolledWindow*>(child)) return area;
        if (wxScrolledWindow* area = find(child)) return area;
      }
      return nullptr;
    };
    m_area = find(m_form);
    ASSERT_TRUE(m_area);
  }
  wxPoint ViewStart() const {
    wxPoint at;
    m_area->GetViewStart(&at.x, &at.y);
    return at;
  }
  // Turns of the wheel where the user points (X buttons 4 up, 5 down, 6
  // left, 7 right).
  void Wheel(const wxPoint& screen, int button, int clicks = 1) {
    m_sim.MouseMove(screen);
    ZQPump(3);
    ASSERT_TRUE(ZQFakeWheel(button, clicks));
    ZQPump(8);
  }

  wxUIActionSimulator m_sim;
  CZQInstalledPrompt m_prompt;

  CZQVwBaseFormWx* m_form = nullptr;
  wxScrolledWindow* m_area = nullptr;
};

TEST_F(FormScrollGuiTest, AWriteProtectedFormScrollsAndItsControlsStayLocked) {
  EXPECT_FALSE(m_form->IsThisEnabled());
  // The form fits the window at its first size; the user narrows the window
  // until it does not.
  m_frame->SetSize(760, m_frame->GetSize().y);
  for (int i = 0; i < 200 && m_area->GetVirtualSize().x <= m_area->GetClientSize().x; ++i) ZQPump(1);
  const wxSize virt = m_area->GetVirtualSize();
  const wxSize client = m_area->GetClientSize();
  ASSERT_GT(virt.x, client.x) << "the form fits: nothing to scroll to";
  ASSERT_EQ(ViewStart(), wxPoint(0, 0));
  const wxRect shown = m_area->GetScreenRect();
  const wxPoint middle = shown.GetPosition() + wxPoint(client.x / 2, client.y / 2);

  // The wheel over the form.
  Wheel(middle, 6);
  EXPECT_EQ(ViewStart().x, 0);
  Wheel(middle, 7);
  EXPECT_GT(ViewStart().x, 0);
  Wheel(middle, 6, 10);
  EXPECT_EQ(ViewStart().x, 0);
  if (virt.y > client.y) {
    Wheel(middle, 5);
    EXPECT_GT(ViewStart().y, 0);
  }

  // The scroll bar along the bottom (beside the area or over its edge): its
  // slider dragged to the right.
  wxUIActionSimulator& sim = m_sim;
  const wxPoint bar(shown.x + client.x / 2, shown.GetBottom() - 3);
  sim.MouseMove(bar);
  ZQPump(5);
  sim.MouseDown();
  ZQPump(3);
  for (int dx = 20; dx <= 200; dx += 20) {
    sim.MouseMove(bar + wxPoint(dx, 0));
    ZQPump(2);
  }
  sim.MouseUp();
  ZQPump(10);
  EXPECT_GT(ViewStart().x, 0);
  ZQScreenshot(m_frame, "job_details_write_protected_scrolled");

  // A click on a field asks for edit permission; the job was sent, so it is
  // refused (message 178): the field stays locked and gets no keys.
  wxTextCtrl* field = nullptr;
  std::function<void(wxWindow*)> first = [&](wxWindow* w) {
    for (wxWindow* child : w->GetChildren()) {
      if (!field && dynamic_cast<wxTextCtrl*>(child) && child->IsShownOnScreen() &&
          shown.Contains(child->GetScreenRect().GetPosition()))
        field = static_cast<wxTextCtrl*>(child);
      first(child);
    }
  };
  first(m_area);
  ASSERT_TRUE(field);
  const wxString before = field->GetValue();
  ZQClickAt(sim, field->GetScreenRect().GetPosition() + wxPoint(5, 5));
  sim.Text("99");
  ZQPump(5);
  EXPECT_FALSE(field->IsEnabled());
  EXPECT_NE(wxWindow::FindFocus(), field);
  EXPECT_EQ(field->GetValue(), before);
  EXPECT_FALSE(m_form->IsThisEnabled());
  EXPECT_TRUE(m_prompt.WasShown(178));
}

// The main window made on a write-protected job shows its form disabled
// before the window is first on the screen: the shield over the form is
// placed without asking the screen, which knows no place for it yet (the
// toolkit says so in its log).
class FormShieldGuiTest : public CZQGuiJobWindowTest {};

class CLogRecorder : public wxLog {
public:
  std::vector<std::string> texts;

protected:
  void DoLogTextAtLevel(wxLogLevel, const wxString& text) override { texts.emplace_back(text.utf8_str()); }
};

TEST_F(FormShieldGuiTest, AWriteProtectedFormIsShieldedBeforeTheWindowIsShown) {
  CLogRecorder recorder;
  wxLog* before = wxLog::SetActiveTarget(&recorder);
  const wxLogLevel level = wxLog::GetLogLevel();
  wxLog::SetLogLevel(wxLOG_Max);
  OpenWindow("gui-formshield-", 1, "Job1-01");
  ZQPump(5);
  wxLog::FlushActive();
  wxLog::SetLogLevel(level);
  wxLog::SetActiveTarget(before);
  ASSERT_TRUE(m_doc && m_doc->IsWriteProtected());
  auto* form = dynamic_cast<CZQVwBaseFormWx*>(m_frame->GetPane(1));
  ASSERT_TRUE(form);
  EXPECT_FALSE(form->IsThisEnabled());
  for (const std::string& text : recorder.texts)
    EXPECT_EQ(text.find("cannot work when toplevel window is not shown"), std::string::npos) << text;
}

}  // namespace
