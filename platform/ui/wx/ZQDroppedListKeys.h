// Tab in a dropped-down list. While the list of a drop-down is shown the
// toolkit's list takes every key, and Tab and Shift+Tab do nothing there.
// Watched by this object, they choose the highlighted entry as Enter does,
// close the list and are handed to the owner, which then moves on as from a
// closed list.
#pragma once

#include <functional>

class wxComboBox;

class CZQDroppedListKeys {
public:
  // `onTab` gets whether Shift was held; it runs once the list has closed,
  // while the key is still being handled (a list opened then drops down:
  // the toolkit drops a list down only for an input event).
  CZQDroppedListKeys(wxComboBox& combo, std::function<void(bool backwards)> onTab);
  ~CZQDroppedListKeys();
  CZQDroppedListKeys(const CZQDroppedListKeys&) = delete;
  CZQDroppedListKeys& operator=(const CZQDroppedListKeys&) = delete;

  // Watches the list the drop-down shows now (called when it drops down).
  void Watch();

private:
  static int OnEvent(void* widget, void* event, void* self);

  wxComboBox& m_combo;
  std::function<void(bool)> m_onTab;
  void* m_pList = nullptr;  // the toolkit's list, referenced while watched
  unsigned long m_nHandler = 0;
};
