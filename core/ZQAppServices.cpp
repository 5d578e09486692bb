/*
 * Answers message boxes with their default button and writes progress as text. Moves of the
 * position end in one report routine, which prints only when the tenth reached differs from the
 * last one printed.
 */
#include "core/ZQAppServices.h"

#include <algorithm>
#include <cstdio>

int CZQHeadlessPrompt::DefaultAnswer(unsigned style) {
  const bool second = (style & ZQ_MB_DEFBUTTON2) != 0;
  switch (style & ZQ_MB_TYPEMASK) {
    case ZQ_MB_OKCANCEL: return second ? ZQ_IDCANCEL : ZQ_IDOK;
    case ZQ_MB_YESNOCANCEL:
    case ZQ_MB_YESNO: return second ? ZQ_IDNO : ZQ_IDYES;
    case ZQ_MB_RETRYCANCEL: return second ? ZQ_IDCANCEL : ZQ_IDRETRY;
    default: return ZQ_IDOK;
  }
}

int CZQHeadlessPrompt::MessageBox(const std::string& text, unsigned style, int stringId) {
  std::fprintf(stderr, "%s\n", text.c_str());
  return DefaultAnswer(style);
}

void CZQConsoleProgress::Start(const std::string& text, int lower, int upper, int step, bool) {
  m_nLower = lower;
  m_nUpper = upper;
  m_nStep = step;
  m_nPos = lower;
  // No tenth equals -1, so the report below prints even at 0%.
  m_nReported = -1;
  SetText(text);
  Report();
}

void CZQConsoleProgress::SetText(const std::string& text) {
  std::fprintf(m_pOut, "%s\n", text.c_str());
  std::fflush(m_pOut);
}

void CZQConsoleProgress::SetPos(int pos) {
  m_nPos = pos;
  Report();
}

void CZQConsoleProgress::StepIt(int n) {
  // As the window's bar: past the upper end it starts again at the lower end.
  for (int i = 0; i < n; ++i) {
    m_nPos += m_nStep;
    // The overshoot is dropped: from 0 to 10 by 3, the fourth step reaches 12 and goes to 0.
    if (m_nPos > m_nUpper) m_nPos = m_nLower;
  }
  Report();
}

void CZQConsoleProgress::Report() {
  const long long range = static_cast<long long>(m_nUpper) - m_nLower;
  // An empty or reversed range prints nothing and never reaches the division.
  if (range <= 0) return;
  const long long done = std::clamp(static_cast<long long>(m_nPos) - m_nLower, 0LL, range);
  // Rounds down: 7 of 20 gives 70 / 20 = 3, printed as 30%.
  const int tenth = static_cast<int>(done * 10 / range);
  if (tenth == m_nReported) return;
  m_nReported = tenth;
  std::fprintf(m_pOut, "  %3d%% (%lld/%lld)\n", tenth * 10, done, range);
  std::fflush(m_pOut);
}
