#include "tests/app/ZQGuiSaveChooser.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <glib-object.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQXInput.h"

namespace {

// The toolkit's calls, found in the running program (the window framework
// loads the toolkit; its headers are not needed here).
template <class F> F Toolkit(const char* name) { return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name)); }

// The X server's window of a toolkit window; 0 while it has none.
unsigned long XWindowOf(void* gtkWindow) {
  static const auto window = Toolkit<void* (*)(void*)>("gtk_widget_get_window");
  static const auto xid = Toolkit<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
  if (!gtkWindow || !window || !xid) return 0;
  void* gdkWindow = window(gtkWindow);
  return gdkWindow ? xid(gdkWindow) : 0;
}

// Whether the window has the keyboard, for the X server and for the
// toolkit; when it has not, it is given the keyboard as the desktop gives it
// to a window that comes up (the test's screen has no window manager to do
// so).
bool TakesKeyboard(void* gtkWindow) {
  static const auto focus = Toolkit<int (*)(void*)>("gtk_window_has_toplevel_focus");
  static const auto present = Toolkit<void (*)(void*)>("gtk_window_present");
  if (!gtkWindow || !focus || !present) return false;
  const unsigned long own = XWindowOf(gtkWindow);
  if (own != 0 && focus(gtkWindow) && ZQXFocusTopWindow() == own) return true;
  present(gtkWindow);
  return false;
}

}  // namespace

ZQReplaceQuestion ZQFindReplaceQuestion() {
  static const auto toplevels = Toolkit<GList* (*)()>("gtk_window_list_toplevels");
  static const auto mapped = Toolkit<int (*)(void*)>("gtk_widget_get_mapped");
  static const auto position = Toolkit<void (*)(void*, int*, int*)>("gtk_window_get_position");
  static const auto size = Toolkit<void (*)(void*, int*, int*)>("gtk_window_get_size");
  ZQReplaceQuestion found;
  if (!toplevels || !mapped || !position || !size) return found;
  GList* windows = toplevels();
  for (GList* w = windows; w; w = w->next) {
    if (std::string(G_OBJECT_TYPE_NAME(w->data)) != "GtkMessageDialog" || !mapped(w->data)) continue;
    gchar* text = nullptr;
    g_object_get(w->data, "text", &text, nullptr);
    found.shown = true;
    found.text = text ? text : "";
    g_free(text);
    found.window = w->data;
    position(w->data, &found.x, &found.y);
    size(w->data, &found.width, &found.height);
  }
  g_list_free(windows);
  return found;
}

bool ZQTakesInputAt(wxWindow* window, const wxPoint& at) {
  static const auto mapped = Toolkit<int (*)(void*)>("gtk_widget_get_mapped");
  wxWindow* top = window ? wxGetTopLevelParent(window) : nullptr;
  if (!top || !top->IsShown() || !mapped || !mapped(top->GetHandle())) return false;
  const unsigned long own = XWindowOf(top->GetHandle());
  if (own == 0) return false;
  if (ZQXTopWindowAt(at.x, at.y) != own) {
    top->Raise();
    return false;
  }
  return TakesKeyboard(top->GetHandle());
}

namespace {

// Handles the window events until `done` holds, at most 30 s of the clock.
bool WaitFor(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    ZQPump(1);
    wxMilliSleep(10);
  }
  return done();
}

}  // namespace

bool ZQXClickAt(wxWindow* w, const wxPoint& at) {
  if (!WaitFor([&] { return ZQTakesInputAt(w, at); })) return false;
  return ZQXClick(at.x, at.y);
}

bool ZQXClickOn(wxWindow* control) {
  if (!WaitFor([&] { return control->IsShownOnScreen() && control->IsEnabled(); })) return false;
  return ZQXClickAt(control, control->GetScreenRect().GetPosition() + control->GetSize() / 2);
}

bool ZQMenuByKeys(wxWindow* frame, char menu, std::initializer_list<unsigned long> item) {
  const wxPoint inside = frame->GetScreenRect().GetPosition() + frame->GetSize() / 2;
  if (!WaitFor([&] { return ZQTakesInputAt(frame, inside); })) return false;
  bool opened = false;
  auto onOpen = [&](wxMenuEvent& e) {
    opened = true;
    e.Skip();
  };
  frame->Bind(wxEVT_MENU_OPEN, onOpen);
  ZQXPressKey(static_cast<unsigned char>(menu), true);
  WaitFor([&] { return opened; });
  frame->Unbind(wxEVT_MENU_OPEN, onOpen);
  if (!opened) return false;
  for (const unsigned long key : item) ZQXPressKey(key);
  return true;
}

CZQSaveChooserUser::CZQSaveChooserUser(Answer answer, std::string name, std::string shot)
    : m_answer(answer), m_name(std::move(name)), m_shot(std::move(shot)) {
  Register();
  wxTheApp->Bind(wxEVT_IDLE, &CZQSaveChooserUser::OnIdle, this);
  m_timer.Bind(wxEVT_TIMER, &CZQSaveChooserUser::OnTick, this);
  m_timer.Start(100);
}

CZQSaveChooserUser::~CZQSaveChooserUser() {
  m_timer.Stop();
  wxTheApp->Unbind(wxEVT_IDLE, &CZQSaveChooserUser::OnIdle, this);
  Unregister();
}

int CZQSaveChooserUser::Enter(wxDialog* dialog) {
  // The chooser's hook is called twice for one showing.
  if (auto* chooser = dynamic_cast<wxFileDialog*>(dialog); chooser && chooser != m_chooser) {
    m_chooser = chooser;
    ++choosersShown;
    m_step = Step::WaitChooser;
    m_ticks = 0;
  }
  return wxID_NONE;
}

void CZQSaveChooserUser::Exit(wxDialog* dialog) {
  if (dialog != m_chooser) return;
  m_chooser = nullptr;
  chooserClosed = true;
  m_step = Step::Done;
}

void CZQSaveChooserUser::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // From Return until the answer the windows are kept up to date without a
  // pause, as while the pointer moves over them: whatever the desktop's
  // chooser does meanwhile meets an update of the program's windows under way.
  if (m_step == Step::WaitQuestion || m_step == Step::WaitQuestionGone) event.RequestMore();
}

void CZQSaveChooserUser::OnTick(wxTimerEvent&) {
  switch (m_step) {
    case Step::WaitChooser: {
      if (!m_chooser || !m_chooser->IsShown()) return;
      const wxRect rect = m_chooser->GetScreenRect();
      ZQXMovePointer(rect.x + rect.width / 2, rect.y + rect.height / 3);
      if (!TakesKeyboard(m_chooser->GetHandle())) return;
      offeredName = std::string(m_chooser->GetFilename().utf8_str());
      if (!m_name.empty()) {
        // The name field holds the focus: its text is replaced by the name typed.
        ZQXPressKey('a', false, true);
        ZQXTypeText(m_name);
      }
      ZQXPressKey(kZQXReturn);
      m_step = Step::WaitQuestion;
      return;
    }
    case Step::WaitQuestion: {
      const ZQReplaceQuestion q = ZQFindReplaceQuestion();
      if (!q.shown) return;
      ZQXMovePointer(q.x + q.width / 2, q.y + q.height / 3);
      if (!TakesKeyboard(q.window)) return;
      question = q.text;
      if (!m_shot.empty()) ZQScreenshotRect(wxRect(q.x, q.y, q.width, q.height), m_shot);
      if (m_answer == Answer::Replace)
        ZQXPressKey('r', true);
      else
        ZQXPressKey(kZQXEscape);
      m_step = Step::WaitQuestionGone;
      return;
    }
    case Step::WaitQuestionGone: {
      if (ZQFindReplaceQuestion().shown) return;
      m_step = Step::WaitChooserGone;
      // Back in the chooser: the user leaves it without saving.
      if (m_answer == Answer::Keep) ZQXPressKey(kZQXEscape);
      return;
    }
    case Step::WaitChooserGone:
    case Step::Done: return;
  }
}

CZQFreezeWatch::CZQFreezeWatch(std::string what, std::chrono::seconds limit) {
  m_thread = std::thread([this, what = std::move(what), limit] {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_done.wait_for(lock, limit, [this] { return m_bDone; })) return;
    std::fprintf(stderr, "FAILED: %s: the program did not come back within %lld s; it is frozen\n", what.c_str(),
                 static_cast<long long>(limit.count()));
    std::fflush(stderr);
    std::_Exit(1);
  });
}

CZQFreezeWatch::~CZQFreezeWatch() {
  Done();
  m_thread.join();
}

void CZQFreezeWatch::Done() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bDone = true;
  }
  m_done.notify_all();
}
