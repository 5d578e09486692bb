// The progress window of long operations (dialog 144): a text of two lines,
// a progress bar and Cancel. While it exists every other top-level window is
// disabled, and each step handles the pending window events.
#pragma once

#include <memory>
#include <vector>

#include "core/ZQAppServices.h"

class wxDialog;
class wxStaticText;
class wxGauge;
class wxButton;
class wxWindow;

class CZQWxProgress : public IZQProgressWindow {
public:
  explicit CZQWxProgress(wxWindow* parent);
  ~CZQWxProgress() override;

  void Start(const std::string& text, int lower, int upper, int step, bool showCancel) override;
  void SetText(const std::string& text) override;
  void SetPos(int pos) override;
  void StepIt(int n) override;
  bool PumpAndCheckCancel() override;

  // The window's id (dialog 144), by which its window is known.
  static constexpr int kDialogId = 144;

  wxDialog* GetDialog() const { return m_pDialog; }
  // Presses Cancel (the button's handler; also for tests).
  void Cancel();

private:
  wxDialog* m_pDialog = nullptr;
  wxStaticText* m_pText = nullptr;
  wxGauge* m_pGauge = nullptr;
  wxButton* m_pCancel = nullptr;
  bool m_bCancelled = false;
  int m_nLower = 0, m_nUpper = 100, m_nStep = 1, m_nPos = 0;
  std::vector<std::pair<wxWindow*, bool>> m_disabled;  // windows and their former state
};

// The shell's window factory: progress windows in wx.
class CZQWxWindowFactory : public IZQWindowFactory {
public:
  std::unique_ptr<IZQProgressWindow> CreateProgress(wxWindow* parent) override;
};
