// Progress windows without a screen for the view tests: Cancel is pressed
// in each while the factory's flag is set; the factory counts the windows
// it made.
#pragma once

#include <memory>
#include <string>

#include "core/ZQAppServices.h"

class CZQCancelFlagProgress : public IZQProgressWindow {
public:
  explicit CZQCancelFlagProgress(const bool& cancel) : m_cancel(cancel) {}
  void Start(const std::string&, int, int, int, bool) override {}
  void SetText(const std::string&) override {}
  void SetPos(int) override {}
  void StepIt(int) override {}
  bool PumpAndCheckCancel() override { return m_cancel; }

private:
  const bool& m_cancel;
};

class CZQCancelFlagWindows : public IZQWindowFactory {
public:
  std::unique_ptr<IZQProgressWindow> CreateProgress(wxWindow*) override {
    ++made;
    return std::make_unique<CZQCancelFlagProgress>(cancel);
  }
  bool ShowsProgressWithoutParent() const override { return true; }

  bool cancel = false;
  int made = 0;
};
