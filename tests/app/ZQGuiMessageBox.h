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

#include "tests/app/ZQGuiTestEnv.h"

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

// Answers every message box of the program that comes up while it lives
// with a click of the pointer on its button `buttonId`, and notes what each
// box said, in order.
class CZQMessageBoxWatch : public wxModalDialogHook {
public:
  explicit CZQMessageBoxWatch(int buttonId = wxID_OK) : m_nButton(buttonId) {
    Register();
    m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
    m_timer.Start(100);
  }
  ~CZQMessageBoxWatch() override {
    m_timer.Stop();
    Unregister();
  }
  CZQMessageBoxWatch(const CZQMessageBoxWatch&) = delete;
  CZQMessageBoxWatch& operator=(const CZQMessageBoxWatch&) = delete;

  const std::vector<ZQShownMessageBox>& Shown() const { return m_shown; }
  // Handles events until `count` boxes have come and gone (at most 20 s).
  bool WaitFor(size_t count) {
    for (int i = 0; i < 800 && (m_shown.size() < count || Open()); ++i) ZQPump(1);
    return m_shown.size() >= count && !Open();
  }

protected:
  int Enter(wxDialog*) override { return wxID_NONE; }
  // A box that closes lets the next one, maybe at the same place, be answered.
  void Exit(wxDialog* dialog) override {
    if (dynamic_cast<wxMessageDialogBase*>(dialog)) m_pClicked = nullptr;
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
      m_pClicked = nullptr;
      return;
    }
    if (box == m_pClicked) return;  // the click is on its way
    m_pClicked = box;
    auto* message = dynamic_cast<wxMessageDialogBase*>(box);
    ZQShownMessageBox shown;
    shown.seen = true;
    shown.icon = message->GetMessageDialogStyle() & wxICON_MASK;
    shown.title = std::string(box->GetTitle().utf8_str());
    shown.text = std::string(message->GetMessage().utf8_str());
    m_shown.push_back(shown);
    auto* button = dynamic_cast<wxButton*>(box->FindWindow(m_nButton));
    if (!button) {
      ADD_FAILURE() << "the box has no button " << m_nButton;
      box->EndModal(wxID_CANCEL);
      return;
    }
    wxUIActionSimulator sim;
    sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    ZQPump(2);
    sim.MouseClick();
  }

  int m_nButton;
  wxTimer m_timer;
  wxDialog* m_pClicked = nullptr;
  std::vector<ZQShownMessageBox> m_shown;
};
