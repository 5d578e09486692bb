#include "platform/ui/wx/ZQDialogFocus.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <dlfcn.h>

#include <wx/dialog.h>
#include <wx/textctrl.h>

namespace {

// The toolkit keeps, for a window that is not active, the control it gives
// the keyboard back to when the window is active again. The two calls that
// read and set it, found in the running program (the window framework has
// loaded the toolkit); without them only the active window is followed.
struct SWindowFocus {
  using Get = void* (*)(void* window);
  using Set = void (*)(void* window, void* widget);
  Get get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "gtk_window_get_focus"));
  Set set = reinterpret_cast<Set>(dlsym(RTLD_DEFAULT, "gtk_window_set_focus"));
};

const SWindowFocus& WindowFocus() {
  static const SWindowFocus calls;
  return calls;
}

}  // namespace

void ZQFocusFirstEmptyWhenShown(wxDialog* dlg, std::vector<int> fieldIds) {
  // Focused before the dialog is mapped, a field may lose the keyboard to the
  // default button; after the show has been handled it keeps it.
  dlg->Bind(wxEVT_SHOW, [dlg, fieldIds](wxShowEvent& event) {
    event.Skip();
    if (!event.IsShown()) return;
    dlg->CallAfter([dlg, fieldIds] {
      for (int id : fieldIds) {
        auto* field = dynamic_cast<wxTextCtrl*>(dlg->FindWindow(id));
        if (field && (field->IsEmpty() || id == fieldIds.back())) {
          field->SetFocus();
          return;
        }
      }
    });
  });
}

CZQFocusReturn::CZQFocusReturn(wxWindow* fallback) : m_pFallback(fallback) {
  wxWindow* focused = wxWindow::FindFocus();
  const bool inDialog = focused && fallback && wxGetTopLevelParent(focused) == wxGetTopLevelParent(fallback);
  m_pControl = inDialog ? focused : fallback;
}

CZQFocusReturn::~CZQFocusReturn() {
  // Gone with a dialog the command closed, or no longer offered: the
  // command's button, else the toolkit's choice stands.
  const auto offered = [](wxWindow* w) { return w && w->IsShownOnScreen() && w->IsEnabled(); };
  wxWindow* control = m_pControl;
  if (!offered(control)) control = m_pFallback;
  if (offered(control)) control->SetFocus();
}

void ZQEnableButtons(std::initializer_list<ZQButtonState> group) {
  const std::vector<ZQButtonState> buttons(group);
  for (const ZQButtonState& b : buttons)
    if (b.button && b.enabled) b.button->Enable();
  const auto offered = [&](size_t i) {
    return buttons[i].button && buttons[i].enabled && buttons[i].button->IsShownOnScreen();
  };
  // The button that has the keyboard: in the active window, the focus; in a
  // window the user left, the control the toolkit gives it back to.
  wxWindow* top = nullptr;
  for (const ZQButtonState& b : buttons)
    if (b.button && !top) top = wxGetTopLevelParent(b.button);
  wxWindow* focus = wxWindow::FindFocus();
  const bool inactive = top && (!focus || wxGetTopLevelParent(focus) != top);
  if (inactive) {
    focus = nullptr;
    const SWindowFocus& calls = WindowFocus();
    void* kept = calls.get && top->GetHandle() ? calls.get(top->GetHandle()) : nullptr;
    for (const ZQButtonState& b : buttons)
      if (kept && b.button && b.button->GetHandle() == kept) focus = b.button;
  }
  for (size_t i = 0; focus && i < buttons.size(); ++i) {
    if (buttons[i].button != focus || buttons[i].enabled) continue;
    for (size_t d = 1; d < buttons.size(); ++d) {
      const size_t to = i >= d && offered(i - d) ? i - d : i + d < buttons.size() && offered(i + d) ? i + d : i;
      if (to == i) continue;
      if (!inactive)
        buttons[to].button->SetFocus();
      else if (WindowFocus().set)
        WindowFocus().set(top->GetHandle(), buttons[to].button->GetHandle());
      break;
    }
    break;
  }
  for (const ZQButtonState& b : buttons)
    if (b.button && !b.enabled) b.button->Disable();
}
