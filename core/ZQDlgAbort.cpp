/*
 * Drives an optional progress window and turns its Cancel button into a flag or an exception.
 * Without a window the calls return early, so callers need no test of their own. Start resets the
 * range and the flag; after it, Step and SetText go through CheckCancel, which pumps events first,
 * so a Cancel surfaces at the next such call.
 */
#include "core/ZQDlgAbort.h"

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "resources/ZQStringIds.h"

CZQDlgAbort::CZQDlgAbort(bool showCancel, bool throwOnCancel, wxWindow* parent)
    : m_bShowCancel(showCancel), m_bThrowOnCancel(throwOnCancel) {
  IZQWindowFactory* factory = theApp.GetWindowFactory();
  if (factory && (parent || factory->ShowsProgressWithoutParent())) m_pWindow = factory->CreateProgress(parent);
}

CZQDlgAbort::~CZQDlgAbort() = default;

void CZQDlgAbort::Pump() {
  if (!m_pWindow) return;
  // The flag is tested second, so events are handled on every call while the cancelled text is set
  // only once.
  if (m_pWindow->PumpAndCheckCancel() && !m_bCancelled) {
    m_bCancelled = true;
    m_strText = ZQLoadString(ZQ_IDS_OPERATION_CANCELLED);
    m_pWindow->SetText(m_strText);
  }
}

void CZQDlgAbort::Start(const std::string& text, int lower, int upper, int step) {
  if (!m_pWindow) return;
  m_nLower = lower;
  m_nUpper = upper;
  m_nStep = step;
  m_nPos = lower;
  m_bCancelled = false;
  m_strText = text;
  m_pWindow->Start(text, lower, upper, step, m_bShowCancel);
  Pump();
}

void CZQDlgAbort::Start(int textId, int lower, int upper, int step) {
  Start(ZQLoadString(textId), lower, upper, step);
}

int CZQDlgAbort::CheckCancel() {
  Pump();
  if (m_bCancelled && m_bThrowOnCancel) throw CZQError(ZQERR_ABORTED, "", "");
  return 0;
}

int CZQDlgAbort::Step(int count) {
  if (!m_pWindow) return 0;
  CheckCancel();
  int previous = 0;
  for (int i = 0; i < count; ++i) {
    previous = m_nPos;
    m_nPos += m_nStep;
    // With range 0..10 and step 4, position 8 advances to 12, past the end, and restarts at 0;
    // Step then returns 8.
    if (m_nPos > m_nUpper) m_nPos = m_nLower;
  }
  if (count > 0) m_pWindow->StepIt(count);
  return previous;
}

void CZQDlgAbort::SetPos(int pos) {
  if (!m_pWindow) return;
  m_nPos = pos;
  m_pWindow->SetPos(pos);
}

void CZQDlgAbort::SetText(int textId) {
  if (!m_pWindow) return;
  SetText(ZQLoadString(textId));
}

void CZQDlgAbort::SetText(const std::string& text) {
  if (!m_pWindow) return;
  CheckCancel();
  m_strText = text;
  m_pWindow->SetText(text);
}
