// Narrow interfaces through which lower code reaches the application shell:
// message boxes and questions, progress windows and the open job. The shell
// supplies the window implementations; without them everything is headless.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/ZQJobKeys.h"

class wxWindow;  // the parent of progress windows; opaque below the shell

// Message-box styles and answers, with the values of the classic message box.
enum : unsigned {
  ZQ_MB_OK = 0x0,
  ZQ_MB_OKCANCEL = 0x1,
  ZQ_MB_YESNOCANCEL = 0x3,
  ZQ_MB_YESNO = 0x4,
  ZQ_MB_RETRYCANCEL = 0x5,
  ZQ_MB_TYPEMASK = 0xF,
  ZQ_MB_ICONERROR = 0x10,
  ZQ_MB_ICONQUESTION = 0x20,
  ZQ_MB_ICONEXCLAMATION = 0x30,
  ZQ_MB_ICONINFORMATION = 0x40,
  ZQ_MB_ICONMASK = 0xF0,
  ZQ_MB_DEFBUTTON2 = 0x100,
};
enum : int { ZQ_IDOK = 1, ZQ_IDCANCEL = 2, ZQ_IDRETRY = 4, ZQ_IDYES = 6, ZQ_IDNO = 7 };

// Shows message boxes. `stringId` is the string-table id the text came from,
// or -1 for a text built otherwise; it lets tests tell messages apart.
class IZQPrompt {
public:
  virtual ~IZQPrompt() = default;
  virtual int MessageBox(const std::string& text, unsigned style, int stringId) = 0;
};

// The default prompt without a window: writes the text to stderr and answers
// with the default button (the first one, or the second for ZQ_MB_DEFBUTTON2).
class CZQHeadlessPrompt : public IZQPrompt {
public:
  int MessageBox(const std::string& text, unsigned style, int stringId) override;
  static int DefaultAnswer(unsigned style);
};

// A progress window as the shell draws it (see CZQDlgAbort). It disables its
// parent while it exists and gives the parent back its former state when it
// is destroyed.
class IZQProgressWindow {
public:
  virtual ~IZQProgressWindow() = default;
  virtual void Start(const std::string& text, int lower, int upper, int step, bool showCancel) = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void SetPos(int pos) = 0;
  virtual void StepIt(int n) = 0;
  // Handles pending window events; true when the user has pressed Cancel
  // since the last Start (the window then disables its Cancel button).
  virtual bool PumpAndCheckCancel() = 0;
};

// Makes the windows the shell owns. Absent: no window is ever made.
class IZQWindowFactory {
public:
  virtual ~IZQWindowFactory() = default;
  virtual std::unique_ptr<IZQProgressWindow> CreateProgress(wxWindow* parent) = 0;
  // True when progress is shown without a parent window too (the console
  // of the command-line build); a window shell needs a parent.
  virtual bool ShowsProgressWithoutParent() const { return false; }
};

// The console form of the progress window: each started operation's text as
// a line, then its progress in steps of 10 percent ("  40% (8/20)"). The
// console has no Cancel.
class CZQConsoleProgress : public IZQProgressWindow {
public:
  explicit CZQConsoleProgress(std::FILE* out) : m_pOut(out) {}
  void Start(const std::string& text, int lower, int upper, int step, bool showCancel) override;
  void SetText(const std::string& text) override;
  void SetPos(int pos) override;
  void StepIt(int n) override;
  bool PumpAndCheckCancel() override { return false; }

private:
  // Writes the percentage when it reached the next tenth.
  void Report();

  std::FILE* m_pOut;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 1;
  int m_nPos = 0;
  int m_nReported = -1;  // the last tenth written
};

// Makes console progress windows, with or without a parent.
class CZQConsoleWindowFactory : public IZQWindowFactory {
public:
  explicit CZQConsoleWindowFactory(std::FILE* out) : m_pOut(out) {}
  std::unique_ptr<IZQProgressWindow> CreateProgress(wxWindow*) override {
    return std::make_unique<CZQConsoleProgress>(m_pOut);
  }
  bool ShowsProgressWithoutParent() const override { return true; }

private:
  std::FILE* m_pOut;
};

// The job open in the application, as lower code needs it. With no job open
// the defaults below apply.
class IZQJobContext {
public:
  virtual ~IZQJobContext() = default;
  virtual bool IsJobSelected() const = 0;
  virtual int GetProductType() const = 0;    // 0xFF: none
  virtual int GetSystemType() const = 0;     // 0xFF: none
  virtual int16_t GetJobID() const = 0;      // ZQ_NO_JOB: none
  virtual int16_t GetVersionNo() const = 0;  // ZQ_NO_VERSION: none
  virtual int GetDevParamType() const = 0;   // 0
  virtual bool GetDriftComp() const = 0;     // off
  virtual int32_t GetFirmwareVersion() const = 0;  // -1
};

// The context used while no job is open.
class CZQNoJobContext : public IZQJobContext {
public:
  bool IsJobSelected() const override { return false; }
  int GetProductType() const override { return 0xFF; }
  int GetSystemType() const override { return 0xFF; }
  int16_t GetJobID() const override { return ZQ_NO_JOB; }
  int16_t GetVersionNo() const override { return ZQ_NO_VERSION; }
  int GetDevParamType() const override { return 0; }
  bool GetDriftComp() const override { return false; }
  int32_t GetFirmwareVersion() const override { return -1; }
};
