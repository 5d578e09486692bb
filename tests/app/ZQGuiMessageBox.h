// Answers a real message box of the program with a click of the pointer on
// one of its buttons, and notes what the box showed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "tests/app/ZQGuiTestEnv.h"
#include "tests/app/ZQXInput.h"

struct ZQShownMessageBox {
  bool seen = false;
  long icon = 0;           // the box's icon flag (wxICON_...)
  bool hasBitmap = false;  // an icon is drawn in the box
  std::string title, text;
};

// Runs `show`, which opens a message box; once the box is on the screen the
// pointer clicks its button `buttonId` (a shot of the box is written first
// when `shot` is given). Returns what `show` returns.
inline int ZQAnswerMessageBox(ZQShownMessageBox& shown, int buttonId, const std::function<int()>& show,
                              const std::string& shot = std::string()) {
  wxTimer timer;
  bool clicked = false;
  int ticks = 0;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    wxMessageDialogBase* box = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<wxMessageDialogBase*>(w); d && d->IsShown()) box = d;
    if (!box) {
      if (++ticks > 100) timer.Stop();  // 10 s: nothing came up
      return;
    }
    if (clicked) return;
    timer.Stop();
    shown.seen = true;
    shown.icon = box->GetMessageDialogStyle() & wxICON_MASK;
    shown.title = std::string(box->GetTitle().utf8_str());
    shown.text = std::string(box->GetMessage().utf8_str());
    for (wxWindow* child : box->GetChildren())
      if (dynamic_cast<wxStaticBitmap*>(child)) shown.hasBitmap = true;
    if (!shot.empty()) ZQScreenshot(box, shot);
    auto* button = dynamic_cast<wxButton*>(box->FindWindow(buttonId));
    if (!button) {
      ADD_FAILURE() << "the box has no button " << buttonId;
      box->EndModal(wxID_CANCEL);
      return;
    }
    clicked = true;
    wxUIActionSimulator sim;
    sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    ZQPump(3);
    sim.MouseClick();
  });
  timer.Start(100);
  const int result = show();
  timer.Stop();
  return result;
}

// How a watch answers a box: a click of the pointer on its button, or the
// Return key, which presses the box's default button, once the box has the
// keyboard.
enum class ZQBoxAnswer { Click, Return };

// Answers every message box of the program that comes up while it lives
// with its button `buttonId`, and notes what each box said, in order. It
// answers `most` boxes at most: a box past them fails the test and is closed
// before it is shown, as if answered with `buttonId`, and the program's
// windows take no more input until the watch goes. A box that comes back
// each time it is answered would otherwise hold the test in the event loop
// for good.
class CZQMessageBoxWatch : public wxModalDialogHook {
public:
  // `otherwise`: the button of a box without `buttonId` (a question answered
  // Yes among boxes answered OK); none: such a box fails the test.
  explicit CZQMessageBoxWatch(int buttonId = wxID_OK, ZQBoxAnswer answer = ZQBoxAnswer::Click, size_t most = 5,
                              int otherwise = wxID_NONE)
      : m_nButton(buttonId), m_answer(answer), m_nMost(most), m_nOtherwise(otherwise) {
    Register();
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    m_timer.Start(100);
  }
  ~CZQMessageBoxWatch() override {
    m_timer.Stop();
    Unregister();
    for (const wxWeakRef<wxWindow>& w : m_disabled)
      if (w) w->Enable();
  }
  CZQMessageBoxWatch(const CZQMessageBoxWatch&) = delete;
  CZQMessageBoxWatch& operator=(const CZQMessageBoxWatch&) = delete;

  // The boxes shown and answered.
  const std::vector<ZQShownMessageBox>& Shown() const { return m_shown; }
  // The boxes the program opened, those past the bound too.
  size_t Opened() const { return m_nOpened; }
  // Handles events until `count` boxes have come and gone (at most 20 s).
  bool WaitFor(size_t count) {
    for (int i = 0; i < 800 && (m_shown.size() < count || Open()); ++i) ZQPump(1);
    return m_shown.size() >= count && !Open();
  }

protected:
  // The toolkit's message box asks the hooks twice as it opens (its own
  // class and the dialog's): a box is counted once.
  int Enter(wxDialog* dialog) override {
    auto* message = dynamic_cast<wxMessageDialogBase*>(dialog);
    if (!message || dialog == m_pOpening) return wxID_NONE;
    if (++m_nOpened <= m_nMost) {
      m_pOpening = dialog;
      return wxID_NONE;
    }
    if (m_nOpened == m_nMost + 1) {
      ADD_FAILURE() << "a message box came after " << m_nMost << " answered ones; it and the ones after it are "
                    << "closed unseen, and the program's windows take no more input: \""
                    << message->GetMessage().utf8_string() << "\"";
      // A loop that brings the box back runs on the focus moving between
      // the windows' controls: without input it ends.
      for (wxWindow* w : wxTopLevelWindows)
        if (w != dialog && w->IsShown() && w->IsEnabled()) {
          w->Disable();
          m_disabled.emplace_back(w);
        }
    }
    return m_nButton;
  }
  // A box that closes lets the next one, maybe at the same place, be answered.
  void Exit(wxDialog* dialog) override {
    if (!dynamic_cast<wxMessageDialogBase*>(dialog)) return;
    m_pOpening = nullptr;
    m_pAnswered = nullptr;
  }

private:
  static wxDialog* Open() {
    for (wxWindow* w : wxTopLevelWindows)
      if (auto* d = dynamic_cast<wxMessageDialogBase*>(w); d && d->IsShown()) return dynamic_cast<wxDialog*>(w);
    return nullptr;
  }
  void Look() {
    wxDialog* box = Open();
    if (!box) {
      m_pAnswered = nullptr;
      return;
    }
    if (box == m_pAnswered) return;  // the answer is on its way
    auto* button = dynamic_cast<wxButton*>(box->FindWindow(m_nButton));
    if (!button && m_nOtherwise != wxID_NONE) button = dynamic_cast<wxButton*>(box->FindWindow(m_nOtherwise));
    if (m_answer == ZQBoxAnswer::Return) {
      // The key goes where the keyboard is: the box is given time to get it.
      const wxWindow* focus = wxWindow::FindFocus();
      if ((!focus || wxGetTopLevelParent(const_cast<wxWindow*>(focus)) != box) && ++m_nWaited < 50) return;
      if (button && box->GetDefaultItem() != button) ADD_FAILURE() << "Return does not press button " << button->GetId();
    }
    m_nWaited = 0;
    m_pAnswered = box;
    auto* message = dynamic_cast<wxMessageDialogBase*>(box);
    ZQShownMessageBox shown;
    shown.seen = true;
    shown.icon = message->GetMessageDialogStyle() & wxICON_MASK;
    shown.title = std::string(box->GetTitle().utf8_str());
    shown.text = std::string(message->GetMessage().utf8_str());
    m_shown.push_back(shown);
    if (!button) {
      ADD_FAILURE() << "the box has no button " << m_nButton;
      box->EndModal(wxID_CANCEL);
      return;
    }
    if (m_answer == ZQBoxAnswer::Return) {
      if (!ZQXPressKey(kZQXReturn)) ADD_FAILURE() << "no keyboard to answer the box with";
      return;
    }
    wxUIActionSimulator sim;
    sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    ZQPump(2);
    sim.MouseClick();
  }

  int m_nButton;
  ZQBoxAnswer m_answer;
  size_t m_nMost;
  int m_nOtherwise;
  size_t m_nOpened = 0;
  int m_nWaited = 0;  // ticks the box has been waited for to take the keyboard
  wxTimer m_timer;
  wxDialog* m_pOpening = nullptr;   // the box being opened or shown
  wxDialog* m_pAnswered = nullptr;
  std::vector<ZQShownMessageBox> m_shown;
  std::vector<wxWeakRef<wxWindow>> m_disabled;  // the windows stopped past the bound
};
