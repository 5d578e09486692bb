// The focus rules of a desktop's window manager for the GUI tests. The X
// server under the tests runs no window manager, so nothing hands the
// keyboard on when a window comes or goes: the keys stay wherever the
// toolkit last put them. While a CZQXWindowManager lives, a thread of its own
// on a connection of its own (ZQXWindowManager.cpp) does what window managers
// do with the input focus:
// - a top-level window that is mapped gets the focus;
// - when the window that has it is unmapped, the focus goes to the window it
//   was transient for (the window a dialog or a message box belongs to),
//   else to the window focused last that is still mapped.
// Windows that bypass the manager (menus, tooltips) are left alone.
#pragma once

#include <memory>

class CZQXWindowManager {
public:
  CZQXWindowManager();
  ~CZQXWindowManager();
  CZQXWindowManager(const CZQXWindowManager&) = delete;
  CZQXWindowManager& operator=(const CZQXWindowManager&) = delete;

  // Whether it reached the X server and watches its windows.
  bool Running() const;

private:
  class CImpl;
  std::unique_ptr<CImpl> m_pImpl;
};
