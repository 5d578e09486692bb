// The Connection dialog without its window: direct serial or a modem call,
// the modem choice and the telephone number, kept in the profile (Link/Type,
// Link/ModemSel, Link/PhoneNum).
#pragma once

#include <string>
#include <vector>

#include "platform/modem/ZQTapiLine.h"

class CZQModemConnectPresenter {
public:
  explicit CZQModemConnectPresenter(std::vector<CTAPILineInfo> lines);

  // The values the profile holds now (another program may have written
  // them since this one started), then the control rules.
  void Load();
  void SetType(int type);  // 0 direct serial, 1 modem
  int GetType() const { return m_nType; }
  bool IsModemEnabled() const { return !m_lines.empty(); }
  // The modem combo, the number and its label.
  bool AreModemFieldsEnabled() const { return m_nType == 1; }
  const std::vector<CTAPILineInfo>& GetLines() const { return m_lines; }

  int m_nModem = 0;
  std::string m_strPhone;
  bool m_bDirectModification = false;

  // "C&onnect": checks the number while it is in use (messages "Please enter
  // a phone number" and the invalid-characters text); stores the values the
  // user changed, so that what another program wrote meanwhile stays. True when the dialog ends with OK; false leaves it open, the focus on
  // the number.
  bool OnConnect();

private:
  void Update();

  std::vector<CTAPILineInfo> m_lines;
  int m_nType = 0;
  // What the dialog showed when it opened.
  int m_nShownType = 0;
  int m_nShownModem = 0;
  std::string m_strShownPhone;
};
