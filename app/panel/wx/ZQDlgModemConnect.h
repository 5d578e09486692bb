// Dialog 228 "Connection" over CZQModemConnectPresenter, and the modem
// handler's connection dialog that shows it.
#pragma once

#include <wx/dialog.h>

#include "app/panel/ZQModemConnectPresenter.h"
#include "platform/modem/ZQModemHandler.h"

class wxRadioButton;
class wxCheckBox;
class wxChoice;
class wxTextCtrl;
class wxStaticText;

namespace ZQModemConnectId {
enum : int {
  Dialog = 228, DirectModification = 1393, DirectSerial = 1395, Modem = 1396, ModemChoice = 1397, Phone = 1399,
  PhoneLabel = 1401,
};
}

class CZQDlgModemConnect : public wxDialog {
public:
  CZQDlgModemConnect(wxWindow* parent, const std::vector<CTAPILineInfo>& lines);
  CZQModemConnectPresenter& GetPresenter() { return m_presenter; }
  // "C&onnect"; true when the dialog ended with OK.
  bool DoConnect();
  void SetType(int type);

private:
  void UpdateControls();

  CZQModemConnectPresenter m_presenter;
  wxRadioButton* m_pDirect;
  wxRadioButton* m_pModem;
  wxCheckBox* m_pDirectMod;
  wxChoice* m_pChoice;
  wxTextCtrl* m_pPhone;
  wxStaticText* m_pPhoneLabel;
};

// The connection dialog as the modem handler asks for it.
class CZQWxModemConnectDialog : public IZQModemConnectDialog {
public:
  explicit CZQWxModemConnectDialog(wxWindow* parent) : m_pParent(parent) {}
  bool Run(const std::vector<CTAPILineInfo>& lines, ZQModemConnectChoice& choice) override;

private:
  wxWindow* m_pParent;
};
