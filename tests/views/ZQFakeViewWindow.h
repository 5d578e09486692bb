// The window of a view model in tests: records what the model asks of it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "views/ZQViewWindow.h"

// Keeps each request of the view model in a list, in call order, and carries none of them out: no
// timer started here fires by itself. The questions about child controls and their texts are
// answered from `children` and `texts`, which the test fills beforehand.
class CZQFakeViewWindow : public IZQViewWindow {
public:
  void EnableWindow(bool enable) override {
    enabled = enable;
    // The log keeps repeated calls with the same value, which `enabled` alone would hide.
    enableCalls.push_back(enable);
  }
  bool IsWindowEnabled() const override { return enabled; }
  void Beep() override { ++beeps; }
  void StartTimer(int id, int milliseconds) override { timers.push_back({id, milliseconds}); }
  void KillTimer(int id) override { killed.push_back(id); }
  bool IsChildControl(int controlId) const override { return children.count(controlId) != 0; }
  std::string GetControlText(int controlId) const override {
    auto it = texts.find(controlId);
    return it == texts.end() ? std::string() : it->second;
  }
  void FocusControl(int controlId) override { focused.push_back(controlId); }
  // Logs the item and reports success whatever the item is.
  bool EditItem(int item) override {
    edits.push_back(item);
    return true;
  }
  void LockRedraw(bool lock) override { locks.push_back(lock); }

  struct Timer {
    int id, ms;
  };
  bool enabled = true;
  std::vector<bool> enableCalls;
  int beeps = 0;
  std::vector<Timer> timers;
  std::vector<int> killed;
  std::set<int> children;
  std::map<int, std::string> texts;
  std::vector<int> focused;
  std::vector<int> edits;
  std::vector<bool> locks;
};
