/*
 * Loads three link settings from the profile, lets a dialog edit them and writes back only those
 * that differ from what was shown. Load takes the values and a second copy of them; OnConnect
 * checks the number, compares both sets and writes the differences. Load has to run before
 * OnConnect, since the comparison rests on that copy.
 */
#include "app/panel/ZQModemConnectPresenter.h"

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "platform/modem/ZQPhoneNumber.h"

CZQModemConnectPresenter::CZQModemConnectPresenter(std::vector<CTAPILineInfo> lines) : m_lines(std::move(lines)) {}

void CZQModemConnectPresenter::Load() {
  auto& profile = theApp.GetProfile();
  profile.Reload();
  m_nType = profile.GetInt("Link", "Type", 0);
  m_nModem = profile.GetInt("Link", "ModemSel", 0);
  m_strPhone = profile.GetString("Link", "PhoneNum");
  if (m_nModem < 0 || m_nModem >= static_cast<int>(m_lines.size())) m_nModem = 0;
  Update();
  // The copy is taken after the corrections above: a stored ModemSel of 5 with two lines is shown
  // as 0 and, if left alone, stays 5 in the profile.
  m_nShownType = m_nType;
  m_nShownModem = m_nModem;
  m_strShownPhone = m_strPhone;
}

void CZQModemConnectPresenter::SetType(int type) {
  m_nType = type;
  Update();
}

void CZQModemConnectPresenter::Update() {
  // Without a modem only the direct connection is possible.
  if (m_lines.empty()) m_nType = 0;
}

bool CZQModemConnectPresenter::OnConnect() {
  if (AreModemFieldsEnabled()) {
    const int check = ZQCheckPhoneNumber(m_strPhone);
    if (check == 1) {
      theApp.MessageBox("Please enter a phone number");
      return false;
    }
    if (check == 2) {
      theApp.MessageBox(ZQFormat("There are invalid characters in the phone number.\nMust be one of \"%s\" ",
                                 ZQ_PHONE_CHARS));
      return false;
    }
  }
  // Only what the user changed is written: the other values keep what the
  // profile holds, whatever another program wrote since the dialog opened.
  auto& profile = theApp.GetProfile();
  if (m_nType != m_nShownType) profile.WriteInt("Link", "Type", m_nType);
  if (m_nModem != m_nShownModem) profile.WriteInt("Link", "ModemSel", m_nModem);
  if (m_strPhone != m_strShownPhone) profile.WriteString("Link", "PhoneNum", m_strPhone);
  // The current values become the new baseline, so a second OnConnect without edits writes
  // nothing.
  m_nShownType = m_nType;
  m_nShownModem = m_nModem;
  m_strShownPhone = m_strPhone;
  return true;
}
