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

#include "app/jobdoc/ZQJobChooserPresenter.h"
#include "app/panel/wx/ZQDlgPanelInfo.h"
#include "app/wx/ZQJobPrintout.h"
#include "app/wx/ZQVwJobTree.h"
#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "platform/ui/ZQCmdIds.h"
#include "platform/ui/wx/ZQWxMenus.h"
#include "platform/ui/wx/ZQWxProgress.h"
#include "platform/ui/wx/ZQWxPrompt.h"
#include "tests/app/ZQGuiJobWindow.h"
#include "tests/app/ZQGuiUserInput.h"
#include "tests/app/ZQPanelDocWindow.h"
#include "tests/app/ZQXInput.h"
#include "tests/app/ZQXWindowManager.h"
#include "tests/support/ZQScriptedPrompt.h"
#include "views/ZQVwJobDetailsBase.h"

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
  // The program's progress window shows the command's own work (reading the
  // panel before its dialog opens): on a busy machine it stays up long
  // enough to be taken for the window the command opens for the user.
  static bool IsProgress(wxWindow* w) { return w->GetId() == CZQWxProgress::kDialogId; }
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
        if (!m_before.count(w) && !w->IsBeingDeleted() && w->IsShownOnScreen() && !IsProgress(w) &&
            (!m_pick || m_pick(w))) {
          m_window = w;
          m_since = now;
          break;
        }
      // The windows on the screen that it opened over (a chooser that opened
      // it) are not ones that come up after its Escape.
      if (m_window)
        for (wxWindow* w : wxTopLevelWindows)
          if (w != m_window.get() && w->IsShownOnScreen()) m_before.insert(w);
      return;
    }
    if (Gone(m_window)) {
      // It went by itself: a window of the command's own progress (a slow
      // machine shows it long enough), not the one the command opened for
      // the user. The next new window is watched.
      if (m_window) m_before.insert(m_window.get());
      m_window = nullptr;
      return;
    }
    if (now - m_since < std::chrono::milliseconds(600)) return;
    // The keyboard comes with the window; on a busy machine it may come
    // late: looked for again until a bound far beyond any wait of a user.
    {
      wxWindow* focus = wxWindow::FindFocus();
      const bool keys = focus && wxGetTopLevelParent(focus) == m_window && ZQXFocusTopWindow() == XWindowOf(m_window);
      if (!keys && now - m_since < std::chrono::seconds(5)) return;
    }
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
    if (Gone(m_window)) {
      // It went by itself while it was shot, as above.
      met = SMet();
      if (m_window) m_before.insert(m_window.get());
      m_window = nullptr;
      return;
    }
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

// The main window moved off the screen's middle: a window centred on the
// screen is not taken for one centred on the main window.
void ZQOffTheMiddle(wxFrame* frame) {
  const wxRect screen = wxDisplay(0u).GetClientArea();
  frame->SetSize(screen.x + 20, screen.y, screen.width * 3 / 4, screen.height);
  ZQPump(5);
}

struct SDialogCase {
  const char* name;
  std::function<void(CZQMainFrame* frame)> open;
  ZQWindowPick pick = nullptr;
  // The sample job the window opens on, changed first by `prepare`.
  int jobID = 2;
  const char* title = "Job2-01";
  std::function<void(CZQJobFixture&)> prepare = nullptr;
};

void PrintTo(const SDialogCase& c, std::ostream* out) { *out << c.name; }

class DialogSweepTest : public CZQGuiJobWindowTest, public ::testing::WithParamInterface<SDialogCase> {
protected:
  void SetUp() override {
    theApp.GetProfile().WriteInt("Jobs", "Brand", 1);
    theApp.ReadBrand();
    const SDialogCase& c = GetParam();
    theApp.ReadProductMask(std::string("96"));
    OpenWindow("gui-sweep-", c.jobID, c.title, c.prepare);
    // The sample version may be changed without asking.
    if (m_doc) m_doc->SetWriteProtected(false);
    // Off the screen's middle: a window centred on the screen is not taken
    // for one centred on the main window.
    ZQOffTheMiddle(m_frame);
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

// The tree item clicked (its branch `under` opened first), then the rows of
// the list it shows gone down with the keyboard to the first one the
// command is offered for, then the command.
std::function<void(CZQMainFrame*)> OnRowOffering(const char* under, const char* prefix, int command) {
  return [under, prefix, command](CZQMainFrame* f) {
    wxUIActionSimulator sim;
    wxTreeCtrl* tree = static_cast<CZQVwJobTree*>(f->GetPane(0))->GetTreeCtrl();
    if (under) {
      const wxTreeItemId branch = ZQFindTreeItem(
          tree, tree->GetRootItem(), [&](const std::string& t) { return t.rfind(under, 0) == 0; });
      ASSERT_TRUE(branch.IsOk()) << under;
      tree->Expand(branch);
      ZQPump(5);
    }
    ZQClickTreeItem(sim, tree, prefix);
    ZQPump(10);
    auto* list = dynamic_cast<wxWindow*>(f->GetPane(1));
    ASSERT_NE(list, nullptr);
    ZQClickAt(sim, list->GetScreenRect().GetPosition() + wxPoint(40, 35), wxMOUSE_BTN_LEFT, 10);
    for (int row = 0; row < 200 && !f->QueryCommand(command).enabled; ++row) {
      ZQXPressKey(kZQXDown);
      ZQPump(3);
    }
    ASSERT_TRUE(f->QueryCommand(command).enabled) << "no row of " << prefix << " offers the command";
    Command(f, command);
  };
}

std::function<void(CZQMainFrame*)> Menu(int command) {
  return [command](CZQMainFrame* f) { Command(f, command); };
}

// The tree item clicked, then the button of the form it shows.
std::function<void(CZQMainFrame*)> OnButton(const char* prefix, int button) {
  return [prefix, button](CZQMainFrame* f) {
    wxUIActionSimulator sim;
    // The form shown afresh, as the version now stands.
    ZQClickTreeItem(sim, static_cast<CZQVwJobTree*>(f->GetPane(0))->GetTreeCtrl(), "Output Summary");
    ZQPump(10);
    ZQClickTreeItem(sim, static_cast<CZQVwJobTree*>(f->GetPane(0))->GetTreeCtrl(), prefix);
    ZQPump(10);
    auto* form = dynamic_cast<wxWindow*>(f->GetPane(1));
    ASSERT_NE(form, nullptr);
    wxWindow* control = form->FindWindow(button);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(ZQPumpUntil([&] { return control->IsShownOnScreen() && control->IsEnabled(); }, 5000))
        << "shown " << control->IsShownOnScreen() << ", enabled " << control->IsEnabled();
    const wxRect r = control->GetScreenRect();
    ZQXClick(r.x + r.width / 2, r.y + r.height / 2);
  };
}

// The dialog that the command opens, then its button that opens the case's
// window; once that window is closed, Escape puts the first away too.
std::function<void(CZQMainFrame*)> ThroughDialog(int command, int dialogId, int button, int windowId) {
  return [=](CZQMainFrame* f) {
    wxTimer step;
    enum { kClick, kWaitOpen, kWaitClosed } stage = kClick;
    step.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      auto* first = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(dialogId));
      if (!first || !first->IsActive()) {
        if (stage == kWaitOpen && wxWindow::FindWindowById(windowId)) stage = kWaitClosed;
        return;
      }
      if (stage == kClick) {
        wxWindow* b = first->FindWindow(button);
        if (!b || !b->IsShownOnScreen()) return;
        stage = kWaitOpen;
        const wxRect r = b->GetScreenRect();
        ZQXClick(r.x + r.width / 2, r.y + r.height / 2);
      } else if (stage == kWaitClosed && !wxWindow::FindWindowById(windowId)) {
        step.Stop();
        ZQXPressKey(kZQXEscape);
      }
    });
    step.Start(100);
    Command(f, command);
  };
}

// The password prompt as the panel's link asks it.
std::function<void(CZQMainFrame*)> Prompt(std::string text) {
  return [text](CZQMainFrame*) {
    std::string entry;
    CZQWxPasscodePrompt().AskPasscode(text, entry);
  };
}

std::string LevelPrompt(int level) {
  std::string text = ZQLoadString(379);
  text.replace(text.find("%1!d!"), 5, std::to_string(level));
  return text;
}

// A job whose loop 0 is a hardwired loop of circuit adders.
void HardwiredLoop(CZQJobFixture& fx) {
  fx.Db().Exec("UPDATE Options SET SystemType = 0 WHERE JobID = 2");
  fx.Db().Exec("UPDATE LoopConfig SET LoopType = 0 WHERE JobID = 2 AND VersionNo = 1 AND LoopNo = 0");
}

// A job with an LCD display of its own messages at CPU 35.
void LcdDisplay(CZQJobFixture& fx) {
  fx.Db().Exec("INSERT INTO CPUConfig (JobID, VersionNo, CPUNo, CPUType, Tag) VALUES (2, 1, 35, 1, 'Annun 35')");
  fx.Db().Exec("INSERT INTO DisplayConfig (JobID, VersionNo, CPUNo, SysNormalMsg) VALUES (2, 1, 35, 'Lobby')");
  fx.Db().Exec("INSERT INTO Messages (JobID, VersionNo, MsgNo, Message, MsgType, CPUNo) VALUES "
               "(2, 1, 900, 'Lobby Fire', 0, 35)");
}

SDialogCase OnJob(SDialogCase c, int jobID, const char* title, std::function<void(CZQJobFixture&)> prepare) {
  c.jobID = jobID;
  c.title = title;
  c.prepare = std::move(prepare);
  return c;
}

ZQWindowPick WithId(int id) {
  return [id](wxWindow* w) { return w->GetId() == id; };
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
        SDialogCase{"first_password_prompt", Prompt("Please enter default configuration password")},
        SDialogCase{"password_temporary_master", Prompt("Please enter the temporary/master password")},
        SDialogCase{"password_configuration", Prompt(ZQLoadString(486))},
        SDialogCase{"password_new", Prompt(ZQLoadString(487))},
        SDialogCase{"password_confirm", Prompt(ZQLoadString(488))},
        SDialogCase{"passcode_level", Prompt(LevelPrompt(3))},
        OnJob(SDialogCase{"add_circuit_adders", OnRowOffering(nullptr, "Loop 0  (Hardwired)", ZQCmd::AddItem)}, 2, "Job2-01",
              HardwiredLoop),
        SDialogCase{"view_linked_items", OnRowOffering(nullptr, "Base Control/Annun.", ZQCmd::ViewLinkedItems)},
        OnJob(SDialogCase{"holidays", OnButton("Job Details", CZQVwJobDetailsBase::IDC_MODIFY)}, 1, "Job1-01",
              [](CZQJobFixture& fx) {
                // A version open to changes, with after-hours on.
                fx.Db().Exec("UPDATE JobVersions SET Status = 0 WHERE JobID = 1");
              }),
        OnJob(SDialogCase{"add_messages", OnRowOffering(nullptr, "Custom Messages", ZQCmd::AddItem)}, 2,
              "Job2-01", LcdDisplay),
        SDialogCase{"compare_options",
                    ThroughDialog(ZQCmd::CompareJobs, ZQChooserId::CompareDialog, ZQChooserId::Advanced,
                                  ZQChooserId::AdvancedDialog),
                    WithId(ZQChooserId::AdvancedDialog)}),
    [](const ::testing::TestParamInfo<SDialogCase>& info) { return std::string(info.param.name); });

// The panel's dialogs, over the main window on sample job 1 with the
// simulated panel holding that job on a pseudo-terminal: connected first
// (the clock question answered No), but for the clock's own dialog, which
// Connect opens when the question is answered Yes.
struct SPanelCase {
  const char* name;
  bool connect;
  std::function<void(CZQMainFrame* frame)> open;
  // The job keeps its dialer: Connect asks how to reach the panel.
  bool modem = false;
};

void PrintTo(const SPanelCase& c, std::ostream* out) { *out << c.name; }

class PanelDialogSweepTest : public CZQPanelDocWindowTest, public ::testing::WithParamInterface<SPanelCase> {
protected:
  void SetUp() override {
    CZQPanelDocWindowTest::SetUp();
    ZQOffTheMiddle(frame);
    frame->Raise();
    ZQPump(10);
  }
  bool WithModem() const override { return GetParam().modem; }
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
                                 }},
                      SPanelCase{"modem_connection", false, Menu(ZQCmd::Connect), true}),
    [](const ::testing::TestParamInfo<SPanelCase>& info) { return std::string(info.param.name); });

}  // namespace
