// Answers a real message box of the program with a click of the pointer on
// one of its buttons, and notes what the box showed.
#pragma once

#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/dialog.h>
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
