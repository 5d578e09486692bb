#include "tests/app/ZQGuiTestEnv.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <glib.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/wx/ZQGuiApp.h"
#include "tests/app/ZQScreenGrab.h"
#include "tests/support/ZQTestEnv.h"

namespace {

int g_exitCode = 0;
CZQGuiApp* g_app = nullptr;

// A failed wxWidgets assertion fails the running test (the toolkit would
// show a dialog of its own that nobody answers).
void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg) {
  ADD_FAILURE_AT(file.utf8_string().c_str(), line)
      << "wxWidgets assertion \"" << cond.utf8_string() << "\" failed in " << func.utf8_string() << "(): "
      << msg.utf8_string();
}

// A GLib warning or critical message (Gtk-CRITICAL, GLib-GObject-WARNING, ...)
// fails the running test; every message is then written as GLib would.
GLogWriterOutput FailOnGLibWarning(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
  if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) {
    std::string domain = "(no domain)";
    std::string message;
    for (gsize i = 0; i < count; ++i) {
      const GLogField& f = fields[i];
      const auto* text = static_cast<const char*>(f.value);
      const std::string key = f.key;
      if (key != "MESSAGE" && key != "GLIB_DOMAIN") continue;
      (key == "MESSAGE" ? message : domain) =
          f.length < 0 ? std::string(text) : std::string(text, static_cast<size_t>(f.length));
    }
    ADD_FAILURE() << domain << ((level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL: " : "-WARNING: ") << message;
  }
  return g_log_writer_default(level, fields, count, data);
}

class CZQGuiEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    if (ZQInDeathTestChild()) return;
    // The toolkit's own settings (the file chooser's last folder, ...) stay in
    // memory: a test machine has no settings service to write them to.
    g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
    wxSetAssertHandler(&FailOnWxAssert);
    g_log_set_writer_func(&FailOnGLibWarning, nullptr, nullptr);
    // The application's link takes the path of its comms log when it is
    // made, before the test environment points the XDG folders at the
    // test's own: its state folder is this run's own, so that GUI tests run
    // side by side never share one record file.
    m_state = std::make_unique<CZQTempDir>();
    setenv("XDG_STATE_HOME", m_state->Path().c_str(), 1);
    g_app = new CZQGuiApp(ZQGuiMode::Test, ZQTestDataDir(), &g_exitCode);
    wxApp::SetInstance(g_app);
    static char name[] = "test_gui";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run the GUI tests under xvfb-run";
    ASSERT_TRUE(g_app->CallOnInit());
  }
  void TearDown() override {
    if (!g_app) return;
    for (wxWindow* w : wxTopLevelWindows) w->Destroy();
    ZQPump(2);
    g_app->OnExit();
    wxEntryCleanup();
    g_app = nullptr;
    m_state.reset();
  }

private:
  std::unique_ptr<CZQTempDir> m_state;
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new CZQGuiEnvironment);

}  // namespace

bool ZQInDeathTestChild() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

CZQGuiApp& ZQTestGuiApp() { return *g_app; }

std::string ZQTestDataDir() { return ZQ_TEST_DATA_DIR; }

void ZQPump(int rounds) {
  for (int i = 0; i < rounds; ++i) {
    // The tests run outside a main loop: Yield makes a loop of its own.
    wxTheApp->Yield(true);
    wxTheApp->ProcessIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void ZQClickAt(wxUIActionSimulator& sim, const wxPoint& screen, int button, int settle) {
  sim.MouseMove(screen);
  ZQPump(3);
  sim.MouseClick(button);
  ZQPump(settle);
}

void ZQTypeInto(wxUIActionSimulator& sim, wxTextCtrl* edit, const std::string& text) {
  ZQClickAt(sim, edit->GetScreenRect().GetPosition() + wxPoint(6, edit->GetSize().y / 2));
  if (wxWindow::FindFocus() != edit) {
    edit->SetFocus();
    ZQPump(3);
  }
  sim.Char(WXK_END);
  for (size_t i = edit->GetValue().length(); i > 0; --i) sim.Char(WXK_BACK);
  sim.Text(text.c_str());
  ZQPump(5);
}

wxPoint ZQSpinArrowPoint(const wxSpinButton& spin, bool up) {
  const wxRect r = spin.GetScreenRect();
  if (r.width > r.height)
    return wxPoint(r.x + r.width * (up ? 3 : 1) / 4, r.y + r.height / 2);
  return wxPoint(r.x + r.width / 2, r.y + r.height * (up ? 1 : 3) / 4);
}

std::string ZQScreenshot(wxWindow* window, const std::string& name) {
  // The window may go while the events run (the program closes it): then
  // nothing is shot.
  const wxWeakRef<wxWindow> shown(window);
  window->Raise();
  window->Refresh();
  window->Update();
  ZQPump(15);
  if (!shown) return std::string();
  return ZQScreenshotRect(shown->GetScreenRect(), name);
}

std::string ZQScreenshotRect(const wxRect& screen, const std::string& name) {
  // The toolkit cannot read the screen on GTK 3: the X server is asked.
  const wxRect rect = screen.Intersect(wxRect(wxGetDisplaySize()));
  std::vector<unsigned char> rgb;
  if (rect.IsEmpty() || !ZQGrabScreen(rect.x, rect.y, rect.width, rect.height, rgb)) return std::string();
  wxImage image(rect.width, rect.height, false);
  std::copy(rgb.begin(), rgb.end(), image.GetData());
  std::filesystem::create_directories("screenshots");
  const std::string path = "screenshots/" + name + ".png";
  image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
  return path;
}
