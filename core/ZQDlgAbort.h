// The progress window of long operations. Made with a parent window (and
// with the shell's window factory installed on theApp) it shows a text, a
// progress bar and, when asked, a Cancel button; each step lets the window
// handle its pending events, and the step after Cancel throws CZQError ZQERR_ABORTED
// ("Operation aborted.") when the window throws on Cancel. Made without a
// parent, or without a window factory, it is silent: no window, no Cancel,
// never an error, and Step returns 0; a factory that shows progress without
// a parent (the console of the command-line build) makes its form even then.
// The window itself (IZQProgressWindow) disables its parent while it exists,
// gives it back its former state when destroyed, and disables its Cancel
// button once pressed.
#pragma once

#include <memory>
#include <string>

#include "core/ZQAppServices.h"

class CZQDlgAbort {
public:
  CZQDlgAbort(bool showCancel, bool throwOnCancel, wxWindow* parent);
  virtual ~CZQDlgAbort();
  CZQDlgAbort(const CZQDlgAbort&) = delete;
  CZQDlgAbort& operator=(const CZQDlgAbort&) = delete;

  // Shows the window with the text (line feeds kept) and the range
  // lower..upper, position lower, the given step; clears the cancelled flag.
  void Start(const std::string& text, int lower, int upper, int step);
  void Start(int textId, int lower, int upper, int step);
  // Lets the window handle its pending events; throws CZQError ZQERR_ABORTED when Cancel
  // was pressed and the window throws on Cancel; else 0.
  int CheckCancel();
  // CheckCancel, then advances the bar `count` times by its step (past the
  // upper end the bar starts again at the lower end). Returns the position
  // before the last advance (0 when nothing was done).
  virtual int Step(int count = 1);
  // Sets the bar's position directly.
  void SetPos(int pos);
  // CheckCancel, then shows the text.
  void SetText(int textId);
  void SetText(const std::string& text);

  // The text shown (empty for the silent form).
  const std::string& GetText() const { return m_strText; }
  int GetPos() const { return m_nPos; }
  // For callers that do not throw on Cancel.
  bool IsCancelled() const { return m_bCancelled; }
  bool IsSilent() const { return !m_pWindow; }

private:
  // Lets the window handle its events and takes up a Cancel.
  void Pump();

  bool m_bShowCancel;
  bool m_bThrowOnCancel;
  bool m_bCancelled = false;
  std::unique_ptr<IZQProgressWindow> m_pWindow;
  std::string m_strText;
  int m_nLower = 0;
  int m_nUpper = 100;
  int m_nStep = 1;
  int m_nPos = 0;
};
