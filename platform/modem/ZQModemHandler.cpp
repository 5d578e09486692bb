/*
 * Takes a connection from the user's choice to an open call. Dial lists the lines, runs the
 * dialog, opens the chosen line and places the call; WaitConnect then waits for a line event in
 * short slices beside a progress window. Outcome keeps the id and text of how the wait ended, for
 * the window, the trace and later queries. Once a modem is chosen, each failure goes through
 * HangUp, so the line is closed before Dial returns 0.
 */
#include "platform/modem/ZQModemHandler.h"

#include <chrono>
#include <thread>

#include "core/ZQConfigApp.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQStrings.h"
#include "core/ZQTrace.h"

namespace {

// Outcome texts of the call states.
struct StateText {
  int state;
  int id;
};
constexpr StateText kStateTexts[] = {
    {CZQTapiLine::STATE_IDLE, 3141},
    {CZQTapiLine::STATE_DIALTONE, 3138},
    {CZQTapiLine::STATE_BUSY, 3136},
    {CZQTapiLine::STATE_CONNECTED, 3135},
};
// Texts of the disconnect modes (a string id, or the text itself where the
// id is 0); other modes show 3139 "(0x%08X)".
struct ModeText {
  uint32_t mode;
  // A row with id 0 must have a text, because a std::string is built from it and must not get a
  // null pointer.
  int id;
  const char* text;
};
constexpr ModeText kModeTexts[] = {
    {CZQTapiLine::DISC_BUSY, 3136, nullptr},
    {CZQTapiLine::DISC_NOANSWER, 3137, nullptr},
    {CZQTapiLine::DISC_NODIALTONE, 3138, nullptr},
    // The modem lost the carrier ("NO CARRIER"): the call was lost.
    {CZQTapiLine::DISC_NORMAL, 0, "The call was lost (no carrier)"},
};

}  // namespace

CZQModemHandler::CZQModemHandler() : m_pLine(std::make_unique<CZQTapiLine>()) {}

CZQModemHandler::~CZQModemHandler() { HangUp(); }

int CZQModemHandler::GetCommHandle() const {
  int fd = -1;
  return m_pLine->GetCommHandle(fd) == 0 ? fd : -1;
}

int CZQModemHandler::Dial() {
  // A call that is up is kept: no dialog runs, and the earlier choice stands.
  if (m_bConnected) return 1;
  m_lines.clear();
  if (m_pLine->Initialize(theApp.GetProfile().GetString("Link", "ModemPorts"))) m_lines = m_pLine->EnumLines();

  ZQModemConnectChoice choice;
  // A dialog that was not set counts as a cancel, and the flags of the last choice stay.
  if (!m_pDialog || !m_pDialog->Run(m_lines, choice)) return 0;
  m_bDirectModification = choice.bDirectModification;
  m_bModemChosen = choice.nType == 1;
  // Direct serial succeeds here without a call, so IsConnected stays false.
  if (!m_bModemChosen) return 1;

  // When Initialize fails the list is empty, so every index is refused here.
  if (choice.nModem < 0 || choice.nModem >= static_cast<int>(m_lines.size())) {
    HangUp();
    theApp.MessageBoxId(3130);
    return 0;
  }
  m_nLine = choice.nModem;
  if (!m_pLine->OpenLine(m_lines[m_nLine])) {
    HangUp();
    theApp.MessageBoxId(3130);
    return 0;
  }
  long result = m_pLine->MakeCall(choice.strPhone);
  if (result < 0) {
    HangUp();
    theApp.MessageBox(ZQFormat(ZQLoadString(3131).c_str(), CZQTapiLine::ErrorText(result).c_str()), ZQ_MB_OK,
                      3131);
    return 0;
  }
  return WaitConnect(choice.strPhone);
}

void CZQModemHandler::Outcome(int id, const std::string& text) {
  m_nOutcomeId = id;
  m_strOutcome = text;
}

int CZQModemHandler::WaitConnect(const std::string& number) {
  // Set beforehand for a wait that runs out of slices, by default 900 of 100 ms, or 90 seconds.
  Outcome(3132, ZQLoadString(3132));
  CZQDlgAbort progress(true, false, m_pParent);
  progress.Start(ZQFormat(ZQLoadString(3133).c_str(), number.c_str()), 0, m_timings.slices * m_timings.sliceMs,
                 m_timings.sliceMs);
  bool cancelled = false;
  for (int i = 0; i < m_timings.slices; ++i) {
    progress.CheckCancel();
    if (progress.IsCancelled()) {
      cancelled = true;
      break;
    }
    // The first event that WaitEvent reports ends the wait, whatever state it brings.
    if (m_pLine->WaitEvent(m_timings.sliceMs)) {
      const int state = m_pLine->GetCallState();
      if (state == CZQTapiLine::STATE_DISCONNECTED) {
        const uint32_t mode = m_pLine->GetDisconnectMode();
        // The numeric text stands only for a mode without a row; the outcome id is 3140 either
        // way.
        std::string text = ZQFormat(ZQLoadString(3139).c_str(), mode);
        for (const auto& row : kModeTexts)
          if (row.mode == mode) text = row.id != 0 ? ZQLoadString(row.id) : std::string(row.text);
        Outcome(3140, ZQLoadString(3140) + text);
      } else {
        // Stays only if no row matches the state, as a match overwrites it.
        Outcome(3142, ZQLoadString(3142));
        for (const auto& row : kStateTexts)
          if (row.state == state) Outcome(row.id, ZQLoadString(row.id));
      }
      // The connected state is not enough: without a descriptor the outcome becomes 3129 and the
      // line is hung up below.
      if (state == CZQTapiLine::STATE_CONNECTED) {
        int fd = -1;
        long r = m_pLine->GetCommHandle(fd);
        if (r == 0)
          m_bConnected = true;
        else
          Outcome(3129, CZQTapiLine::ErrorText(r));
      }
      break;
    }
    progress.Step();
  }
  if (!m_bConnected) {
    if (cancelled) Outcome(3143, ZQLoadString(3143));
    ZQTrace("CZQModemHandler::WaitConnect: %s\n", m_strOutcome.c_str());
    progress.SetText(m_strOutcome);
    // The line is closed before the pause, so it is not held while the text shows.
    HangUp();
    // The failure stays in view for a while.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timings.failureShowMs);
    while (std::chrono::steady_clock::now() < end) {
      progress.CheckCancel();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  return m_bConnected ? 1 : 0;
}

void CZQModemHandler::HangUp() {
  m_pLine->Close();
  m_bConnected = false;
}
