// What a view model asks of the window that shows it. The wx adapters
// implement it; a view made off screen (for printing or a comparison) has no
// window, and then these requests do nothing.
#pragma once

#include <string>

class IZQViewWindow {
public:
  virtual ~IZQViewWindow() = default;
  virtual void EnableWindow(bool enable) = 0;
  virtual bool IsWindowEnabled() const = 0;
  // The warning sound of a command that does nothing here.
  virtual void Beep() {}
  // (Re)starts a one-shot timer with the id; KillTimer stops it.
  virtual void StartTimer(int id, int milliseconds) {}
  virtual void KillTimer(int id) {}
  // Forms: whether the id is a child control of the form, its window text,
  // and the focus put on it.
  virtual bool IsChildControl(int controlId) const { return false; }
  virtual std::string GetControlText(int controlId) const { return std::string(); }
  // Shows a text in a control (a drop-down selects the entry of that text,
  // a check box takes "1" as checked).
  virtual void SetControlText(int controlId, const std::string& text) {}
  virtual void FocusControl(int controlId) {}
  // The child control that has the keyboard focus; 0 for none.
  virtual int GetFocusedControl() const { return 0; }
  // Lists: opens the cell editor on the row (-1: the selection mark) and
  // returns whether one opened; stops and starts redrawing.
  virtual bool EditItem(int item) { return false; }
  virtual void LockRedraw(bool lock) {}
};
