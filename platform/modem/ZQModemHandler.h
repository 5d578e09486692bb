// The modem side of a connection: the connection dialog (direct serial or a
// modem call), dialling the chosen modem and waiting for the call with a
// progress window, the outcome texts, and the hang-up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/modem/ZQTapiLine.h"

class wxWindow;

// What the connection dialog returns.
struct ZQModemConnectChoice {
  int nType = 0;  // 0 direct serial, 1 modem
  int nModem = 0;  // index into the line list
  std::string strPhone;
  bool bDirectModification = false;
};

// The connection dialog as the handler needs it (the shell's dialog, or a
// script in tests). False on Cancel.
class IZQModemConnectDialog {
public:
  virtual ~IZQModemConnectDialog() = default;
  virtual bool Run(const std::vector<CTAPILineInfo>& lines, ZQModemConnectChoice& choice) = 0;
};

class CZQModemHandler {
public:
  // Time limits of a call; tests shorten them.
  struct Timings {
    int slices = 900;          // waits of sliceMs for the call
    int sliceMs = 100;
    int failureShowMs = 4000;  // how long a failure text stays
  };

  CZQModemHandler();
  virtual ~CZQModemHandler();
  CZQModemHandler(const CZQModemHandler&) = delete;
  CZQModemHandler& operator=(const CZQModemHandler&) = delete;

  void SetDialog(IZQModemConnectDialog* dialog) { m_pDialog = dialog; }
  void SetParent(wxWindow* parent) { m_pParent = parent; }
  void SetTimings(const Timings& t) { m_timings = t; }
  CZQTapiLine& GetLine() { return *m_pLine; }

  // 1 when a call is up or direct serial was chosen; 0 when cancelled or
  // failed (the user has been told).
  int Dial();
  void HangUp();
  bool IsConnected() const { return m_bConnected; }
  // Whether the dialog chose a modem call (else direct serial).
  bool IsModemChosen() const { return m_bModemChosen; }
  bool IsDirectModification() const { return m_bDirectModification; }
  // The descriptor of the call; -1 without one.
  int GetCommHandle() const;
  const std::vector<CTAPILineInfo>& GetLines() const { return m_lines; }
  // The last outcome text of a dial (what the progress window showed).
  const std::string& GetOutcome() const { return m_strOutcome; }
  // The string id of the outcome text (3132, 3135, 3136 ...; 3140 for "Disconnected: ...").
  int GetOutcomeId() const { return m_nOutcomeId; }

private:
  int WaitConnect(const std::string& number);
  void Outcome(int id, const std::string& text);

  std::unique_ptr<CZQTapiLine> m_pLine;
  std::vector<CTAPILineInfo> m_lines;
  IZQModemConnectDialog* m_pDialog = nullptr;
  wxWindow* m_pParent = nullptr;
  Timings m_timings;
  int m_nLine = -1;
  bool m_bConnected = false;
  bool m_bModemChosen = false;
  bool m_bDirectModification = false;
  std::string m_strOutcome;
  int m_nOutcomeId = 0;
};
