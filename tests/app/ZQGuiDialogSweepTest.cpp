// Every dialog of the program as the user meets it, each in a program of its
// own (the first window after the start is the one that went wrong): opened
// through its command over the main window on sample job 2, under a
// desktop's focus rules. Once it is on the screen it stands centred on the
// window it belongs to, it has the keyboard (a control of its own has the
// focus, and the desktop's keyboard goes to it), every text of its controls
// is shown whole, and no toolkit warning came (the environment fails the
// test on one). Escape, pressed on the desktop's keyboard, then closes it
// and nothing else. A shot of each is kept in build/screenshots/dialog-*.png.
#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/panel/wx/ZQDlgPanelInfo.h"
#include "app/wx/ZQJobPrintout.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/app/ZQPanelDocWindow.h"
#include "tests/app/ZQXInput.h"
#include "tests/app/ZQXWindowManager.h"
#include "tests/support/ZQScriptedPrompt.h"

namespace {

template <class F> F Toolkit(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name)); }

// The X window of a top-level window of the program.
unsigned long XWindowOf(wxWindow* window) {
  static const auto gdkWindow = Toolkit<void* (*)(void*)>("gtk_widget_get_window");
  static const auto xid = Toolkit<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
  void* gdk = gdkWindow && window ? gdkWindow(window->GetHandle()) : nullptr;
  return gdk && xid ? xid(gdk) : 0;
}

// What the user meets in a window that opened.
struct SMet {
  bool seen = false;
  std::string title;
  wxRect rect, owner;     // on the screen: the window, the window it belongs to
  bool focusInside = false;  // a control of the window has the program's focus
  bool desktopKeyboard = false;  // the desktop's keyboard goes to the window
  std::vector<std::string> cut;  // texts not shown whole
  bool closedByEscape = false;
  std::vector<std::string> after;  // windows that came up after the Escape
};

// The texts of the window's controls that their place does not show whole.
void FindCutTexts(wxWindow* window, std::vector<std::string>& cut) {
  for (wxWindow* child : window->GetChildren()) {
    if (!child->IsShown() || child->IsTopLevel()) continue;
    const bool labelled = dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxCheckBox*>(child) ||
                          dynamic_cast<wxRadioButton*>(child) || dynamic_cast<wxButton*>(child) ||
                          dynamic_cast<wxStaticBox*>(child);
    if (labelled && !child->GetLabel().empty()) {
      const wxSize best = child->GetBestSize(), size = child->GetSize();
      // A static box's label needs its width only.
      const bool box = dynamic_cast<wxStaticBox*>(child) != nullptr;
      if (best.x > size.x + 1 || (!box && best.y > size.y + 1))
        cut.push_back(std::string(child->GetLabel().utf8_str()) + " (" + std::to_string(size.x) + "x" +
                      std::to_string(size.y) + " of " + std::to_string(best.x) + "x" + std::to_string(best.y) + ")");
    }
    FindCutTexts(child, cut);
  }
}

// Which window of those that open a case watches; any: the first.
using ZQWindowPick = std::function<bool(wxWindow*)>;

// Watches for the first top-level window that was not there when it was
// made (the first that `pick` takes). Once that window has been on the
// screen for a moment, notes what the user meets and shoots it, then presses
// Escape on the desktop's keyboard. A window that Escape leaves open is
// closed after a while, so that the test goes on and says so.
class CFirstWindowWatch {
public:
  CFirstWindowWatch(std::string shot, wxWindow* fallbackOwner, ZQWindowPick pick)
      : m_shot(std::move(shot)), m_owner(fallbackOwner), m_pick(std::move(pick)) {
    for (wxWindow* w : wxTopLevelWindows) m_before.insert(w);
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    m_timer.Start(50);
  }
  ~CFirstWindowWatch() { m_timer.Stop(); }
  CFirstWindowWatch(const CFirstWindowWatch&) = delete;
  CFirstWindowWatch& operator=(const CFirstWindowWatch&) = delete;

  SMet met;
  bool Done() const { return m_escaped && m_gone && m_quiet; }

private:
  static bool Gone(wxWindow* w) { return !w || w->IsBeingDeleted() || !w->IsShownOnScreen(); }
  void Look() {
    const auto now = std::chrono::steady_clock::now();
    if (m_escaped) {
      if (m_gone) {
        LookAfter(now);
        return;
      }
      if (Gone(m_window)) {
        met.closedByEscape = true;
        m_gone = true;
        m_since = now;
        return;
      }
      if (now - m_since < std::chrono::seconds(3)) return;
      // Escape did not close it: closed here, the case fails.
      auto* dialog = dynamic_cast<wxDialog*>(m_window.get());
      if (dialog && dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
      else
        m_window->Close(true);
      m_gone = true;
      m_since = now;
      m_window = nullptr;
      return;
    }
    if (!m_window) {
      for (wxWindow* w : wxTopLevelWindows)
        if (!m_before.count(w) && !w->IsBeingDeleted() && w->IsShownOnScreen() && (!m_pick || m_pick(w))) {
          m_window = w;
          m_since = now;
          break;
        }
      return;
    }
    if (now - m_since < std::chrono::milliseconds(600)) return;
    met.seen = true;
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(m_window.get())) met.title = std::string(top->GetTitle().utf8_str());
    met.rect = m_window->GetScreenRect();
    wxWindow* owner = m_window->GetParent() ? wxGetTopLevelParent(m_window->GetParent()) : m_owner;
    met.owner = owner ? owner->GetScreenRect() : wxRect();
    wxWindow* focus = wxWindow::FindFocus();
    met.focusInside = focus && wxGetTopLevelParent(focus) == m_window;
    met.desktopKeyboard = ZQXFocusTopWindow() == XWindowOf(m_window);
    FindCutTexts(m_window, met.cut);
    ZQScreenshot(m_window, "dialog-" + m_shot);
    m_escaped = true;
    m_since = now;
    ZQXPressKey(kZQXEscape);
  }

  // Escape ends what the window opened for: no window comes up after it (a
  // question that Escape answered Yes goes on to its command). One that
  // does is noted and closed, so that the test goes on and says so.
  void LookAfter(std::chrono::steady_clock::time_point now) {
    for (wxWindow* w : wxTopLevelWindows) {
      if (m_before.count(w) || w == m_window.get() || w->IsBeingDeleted() || !w->IsShownOnScreen()) continue;
      m_before.insert(w);
      auto* top = dynamic_cast<wxTopLevelWindow*>(w);
      met.after.push_back(top ? std::string(top->GetTitle().utf8_str()) : std::string("a window"));
      if (auto* dialog = dynamic_cast<wxDialog*>(w); dialog && dialog->IsModal())
        dialog->EndModal(wxID_CANCEL);
      else
        w->Close(true);
      m_since = now;
      return;
    }
    if (now - m_since >= std::chrono::milliseconds(1500)) m_quiet = true;
  }

  std::string m_shot;
  wxWindow* m_owner;
  ZQWindowPick m_pick;
  std::set<wxWindow*> m_before;
  wxWeakRef<wxWindow> m_window;
  std::chrono::steady_clock::time_point m_since;
  bool m_escaped = false;
  bool m_gone = false;
  bool m_quiet = false;
  wxTimer m_timer;
};

struct SDialogCase {
  const char* name;
  std::function<void(CZQMainFrame* frame)> open;
  ZQWindowPick pick = nullptr;
};

void PrintTo(const SDialogCase& c, std::ostream* out) { *out << c.name; }

class DialogSweepTest : public CZQGuiJobWindowTest, public ::testing::WithParamInterface<SDialogCase> {
protected:
  void SetUp() override {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    theApp.ReadProductMask(std::string("96"));
    OpenWindow("gui-sweep-", 2, "Job2-01");
    // The sample version may be changed without asking.
    if (m_doc) m_doc->SetWriteProtected(false);
    m_frame->Raise();
    ZQPump(10);
  }
  void TearDown() override {
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* frame = dynamic_cast<CZQPreviewFrame*>(window)) frame->Close(true);
    ZQPump(5);
    CZQGuiJobWindowTest::TearDown();
  }
  // A desktop's focus rules: a window that opens takes the keyboard, and it
  // goes back to the window a closed one belongs to.
  CZQXWindowManager m_wm;
  // The program's own boxes.
  CZQWxPrompt m_boxes;
  CZQPromptGuard m_guard{&m_boxes};
};

// The menu's command, as its click sends it.
void Command(CZQMainFrame* frame, int command) {
  wxCommandEvent menu(wxEVT_MENU, ZQWxId(command));
  menu.SetEventObject(frame);
  frame->ProcessWindowEvent(menu);
}

// Opens the case's window over the main window and checks what the user
// meets in it.
void CheckOpening(const SDialogCase& c, CZQMainFrame* frame) {
  CFirstWindowWatch watch(c.name, frame, c.pick);
  c.open(frame);
  ZQPumpUntil([&] { return watch.Done(); }, 20000);
  const SMet& met = watch.met;
  ASSERT_TRUE(met.seen) << "no window opened";
  std::cout << "  " << met.title << " at " << met.rect.x << "," << met.rect.y << " " << met.rect.width << "x"
            << met.rect.height << " over " << met.owner.x << "," << met.owner.y << " " << met.owner.width << "x"
            << met.owner.height << "\n";
  const wxPoint centre(met.rect.x + met.rect.width / 2, met.rect.y + met.rect.height / 2);
  const wxPoint ownerCentre(met.owner.x + met.owner.width / 2, met.owner.y + met.owner.height / 2);
  const wxRect screen = wxDisplay(0u).GetGeometry();
  // Centred, unless the screen's edge keeps it from it.
  const bool clamped = met.rect.x <= screen.x || met.rect.y <= screen.y || met.rect.GetRight() >= screen.GetRight() ||
                       met.rect.GetBottom() >= screen.GetBottom();
  if (!clamped) {
    EXPECT_NEAR(centre.x, ownerCentre.x, 16) << met.title << " at " << met.rect.x << "," << met.rect.y << " "
                                             << met.rect.width << "x" << met.rect.height;
    EXPECT_NEAR(centre.y, ownerCentre.y, 16) << met.title << " at " << met.rect.x << "," << met.rect.y << " "
                                             << met.rect.width << "x" << met.rect.height;
  } else {
    ADD_FAILURE() << met.title << " stands at the screen's edge: " << met.rect.x << "," << met.rect.y << " "
                  << met.rect.width << "x" << met.rect.height;
  }
  EXPECT_TRUE(met.focusInside) << met.title << ": no control of its own has the focus";
  EXPECT_TRUE(met.desktopKeyboard) << met.title << ": the desktop's keyboard goes elsewhere";
  EXPECT_EQ(met.cut, std::vector<std::string>{}) << met.title;
  EXPECT_TRUE(met.closedByEscape) << met.title;
  EXPECT_EQ(met.after, std::vector<std::string>{}) << met.title << ": windows came up after the Escape";
  EXPECT_TRUE(frame->IsShown());
  EXPECT_TRUE(frame->IsEnabled());
}

TEST_P(DialogSweepTest, OpensCentredWithTheKeyboardAndItsTextsWhole) {
  ASSERT_TRUE(m_wm.Running());
  CheckOpening(GetParam(), m_frame);
}

// The tree item whose text starts with `prefix` clicked, then the command.
std::function<void(CZQMainFrame*)> OnItem(const char* prefix, int command) {
  return [prefix, command](CZQMainFrame* f) {
    wxUIActionSimulator sim;
    ZQClickTreeItem(sim, static_cast<CZQVwJobTree*>(f->GetPane(0))->GetTreeCtrl(), prefix);
    Command(f, command);
  };
}

// The tree item clicked, then the first row of the list it shows, then the
// commands: the list's own commands (Add Items, Copy, Paste Special).
std::function<void(CZQMainFrame*)> OnRow(const char* prefix, std::vector<int> commands) {
  return [prefix, commands](CZQMainFrame* f) {
    wxUIActionSimulator sim;
    ZQClickTreeItem(sim, static_cast<CZQVwJobTree*>(f->GetPane(0))->GetTreeCtrl(), prefix);
    ZQPump(10);
    auto* list = dynamic_cast<wxWindow*>(f->GetPane(1));
    ASSERT_NE(list, nullptr);
    ZQClickAt(sim, list->GetScreenRect().GetPosition() + wxPoint(40, 35), wxMOUSE_BTN_LEFT, 10);
    for (int command : commands) {
      Command(f, command);
      ZQPump(5);
    }
  };
}

std::function<void(CZQMainFrame*)> Menu(int command) {
  return [command](CZQMainFrame* f) { Command(f, command); };
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogSweepTest,
    ::testing::Values(
        SDialogCase{"print", Menu(ZQCmd::Print)},
        SDialogCase{"print_preview",
                    [](CZQMainFrame* f) {
                      // The print dialog answered with Return, the preview opens.
                      wxTimer answer;
                      answer.Bind(wxEVT_TIMER, [&answer](wxTimerEvent&) {
                        auto* print = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(1538));
                        if (!print || !print->IsActive()) return;
                        answer.Stop();
                        ZQXPressKey(kZQXReturn);
                      });
                      answer.Start(100);
                      Command(f, ZQCmd::PrintPreview);
                    },
                    [](wxWindow* w) { return dynamic_cast<CZQPreviewFrame*>(w) != nullptr; }},
        SDialogCase{"add_loop_controller_refused", OnItem("Job Details", ZQCmd::AddLoopControllers)},
        SDialogCase{"add_annunciator", OnItem("Job Details", ZQCmd::AddAnnunciators)},
        SDialogCase{"add_display_adder", OnItem("DLM-6400", ZQCmd::AddDisplayAdder)},
        SDialogCase{"add_devices", OnRow("Loop 1", {ZQCmd::AddItem})},
        SDialogCase{"add_output_zone", OnRow("Output Zone", {ZQCmd::AddItem})},
        SDialogCase{"add_correlations", OnRow("96 LED Frame", {ZQCmd::AddCorrelations})},
        SDialogCase{"paste_special_loop", OnRow("Loop 1", {ZQCmd::Copy, ZQCmd::PasteSpecial})},
        SDialogCase{"paste_special_display", OnRow("96 LED Frame", {ZQCmd::Copy, ZQCmd::PasteSpecial})},
        SDialogCase{"validate_job", Menu(ZQCmd::ValidateJob)},
        SDialogCase{"build_job", Menu(ZQCmd::BuildJob)},
        SDialogCase{"new_job", Menu(ZQCmd::NewJob)},
        SDialogCase{"new_version", Menu(ZQCmd::NewVersion)},
        SDialogCase{"open_job", Menu(ZQCmd::OpenJob)},
        SDialogCase{"version_history", Menu(ZQCmd::VersionHistory)},
        SDialogCase{"delete_job_version", Menu(ZQCmd::DeleteJobVersion)},
        SDialogCase{"compare_jobs", Menu(ZQCmd::CompareJobs)},
        SDialogCase{"build_old_versions", Menu(ZQCmd::BuildOldVersions)},
        SDialogCase{"convert_job", Menu(ZQCmd::ConvertJob)},
        SDialogCase{"preferences", Menu(ZQCmd::Preferences)},
        SDialogCase{"about", Menu(ZQCmd::About)},
        SDialogCase{"connect", Menu(ZQCmd::Connect)},
        SDialogCase{"first_password_prompt",
                    [](CZQMainFrame*) {
                      std::string entry;
                      CZQWxPasscodePrompt().AskPasscode("Please enter default configuration password", entry);
                    }}),
    [](const ::testing::TestParamInfo<SDialogCase>& info) { return std::string(info.param.name); });

// The panel's dialogs, over the main window on sample job 1 with the
// simulated panel holding that job on a pseudo-terminal: connected first
// (the clock question answered No), but for the clock's own dialog, which
// Connect opens when the question is answered Yes.
struct SPanelCase {
  const char* name;
  bool connect;
  std::function<void(CZQMainFrame* frame)> open;
};

void PrintTo(const SPanelCase& c, std::ostream* out) { *out << c.name; }

class PanelDialogSweepTest : public CZQPanelDocWindowTest, public ::testing::WithParamInterface<SPanelCase> {
protected:
  void SetUp() override {
    CZQPanelDocWindowTest::SetUp();
    frame->Raise();
    ZQPump(10);
  }
  CZQXWindowManager m_wm;
};

TEST_P(PanelDialogSweepTest, OpensCentredWithTheKeyboardAndItsTextsWhole) {
  const SPanelCase& c = GetParam();
  ASSERT_TRUE(m_wm.Running());
  if (c.connect) {
    ConnectByKey();
    ASSERT_TRUE(ZQTestGuiApp().GetPanelShell().GetLink().IsRunning());
    ZQTestPrompt().Clear();
    frame->Raise();
    ZQPump(10);
  }
  CheckOpening(SDialogCase{c.name, c.open}, frame);
}

INSTANTIATE_TEST_SUITE_P(
    PanelDialogs, PanelDialogSweepTest,
    ::testing::Values(SPanelCase{"event_log", true, Menu(ZQCmd::EventLog)},
                      SPanelCase{"panel_information", true, Menu(ZQCmd::PanelInfo)},
                      SPanelCase{"display_structure", true, Menu(ZQCmd::DisplayStructure)},
                      SPanelCase{"update_panel_time", false,
                                 [](CZQMainFrame* f) {
                                   ZQTestPrompt().Answer(ZQ_IDYES);
                                   Command(f, ZQCmd::Connect);
                                 }}),
    [](const ::testing::TestParamInfo<SPanelCase>& info) { return std::string(info.param.name); });

}  // namespace
