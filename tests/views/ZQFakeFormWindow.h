// The window of a form in tests: every control is the form's, and shows the
// text the form gives it until the user types another (`texts`).
#pragma once

#include <map>
#include <string>

#include "views/ZQViewWindow.h"

class CZQFakeFormWindow : public IZQViewWindow {
public:
  void EnableWindow(bool enable) override { enabled = enable; }
  bool IsWindowEnabled() const override { return enabled; }
  bool IsChildControl(int) const override { return true; }
  std::string GetControlText(int controlId) const override {
    const auto it = texts.find(controlId);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetControlText(int controlId, const std::string& text) override { texts[controlId] = text; }

  bool enabled = true;
  std::map<int, std::string> texts;
};
