/*
 * Lets the user choose a direct serial or a modem connection and hands the choice to the modem
 * handler. The presenter holds the state: SetType changes it and UpdateControls copies it back to
 * the controls. DoConnect moves the entered values into the presenter and closes the dialog only
 * if OnConnect accepts them, after which Run copies them into the caller's choice.
 */
#include "app/panel/wx/ZQDlgModemConnect.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

CZQDlgModemConnect::CZQDlgModemConnect(wxWindow* parent, const std::vector<CTAPILineInfo>& lines)
    : wxDialog(parent, ZQModemConnectId::Dialog, "Connection"), m_presenter(lines) {
  // Loaded first, because the controls below start with the presenter's values.
  m_presenter.Load();
  m_pDirect = new wxRadioButton(this, ZQModemConnectId::DirectSerial, "&Direct Serial", wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
  m_pModem = new wxRadioButton(this, ZQModemConnectId::Modem, "&Modem");
  m_pChoice = new wxChoice(this, ZQModemConnectId::ModemChoice, wxDefaultPosition, wxSize(260, -1));
  // Items are added in the order of lines, so the selected index is also the index of the line,
  // kept as m_nModem.
  for (const auto& line : lines) m_pChoice->Append(wxString::FromUTF8(line.strName));
  if (!lines.empty()) m_pChoice->SetSelection(m_presenter.m_nModem);
  m_pPhoneLabel = new wxStaticText(this, ZQModemConnectId::PhoneLabel, "Phone number:");
  m_pPhone = new wxTextCtrl(this, ZQModemConnectId::Phone, wxString::FromUTF8(m_presenter.m_strPhone),
                            wxDefaultPosition, wxSize(260, -1));
  m_pPhone->SetMaxLength(50);
  m_pDirectMod = new wxCheckBox(this, ZQModemConnectId::DirectModification, "&Direct Modification");

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_pDirect, 0, wxALL, 8);
  top->Add(m_pModem, 0, wxLEFT | wxRIGHT, 8);
  top->Add(m_pChoice, 0, wxLEFT | wxTOP, 28);
  top->Add(m_pPhoneLabel, 0, wxLEFT | wxTOP, 28);
  top->Add(m_pPhone, 0, wxLEFT | wxRIGHT, 28);
  top->Add(m_pDirectMod, 0, wxALL, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* connect = new wxButton(this, wxID_OK, "C&onnect");
  buttons->AddStretchSpacer();
  buttons->Add(connect, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
  connect->SetDefault();

  // Comes after all controls exist, since UpdateControls touches each of them.
  SetType(m_presenter.GetType());
  m_pDirect->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetType(0); });
  m_pModem->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { SetType(1); });
  // The handler does not skip the event, so the standard OK handling never closes the dialog and a
  // refused entry keeps it open.
  connect->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoConnect(); });
}

// Type 0 is direct serial and 1 is modem. The radio buttons then follow what the presenter holds,
// not the argument.
void CZQDlgModemConnect::SetType(int type) {
  m_presenter.SetType(type);
  UpdateControls();
}

void CZQDlgModemConnect::UpdateControls() {
  m_pModem->Enable(m_presenter.IsModemEnabled());
  m_pDirect->SetValue(m_presenter.GetType() == 0);
  m_pModem->SetValue(m_presenter.GetType() == 1);
  const bool on = m_presenter.AreModemFieldsEnabled();
  m_pChoice->Enable(on);
  m_pPhone->Enable(on);
  m_pPhoneLabel->Enable(on);
}

bool CZQDlgModemConnect::DoConnect() {
  m_presenter.m_strPhone = m_pPhone->GetValue().utf8_string();
  // No selection is -1 and becomes 0, so the index is never negative, even when there are no
  // lines.
  m_presenter.m_nModem = std::max(0, m_pChoice->GetSelection());
  m_presenter.m_bDirectModification = m_pDirectMod->GetValue();
  // On refusal the dialog stays open with the focus in the phone number.
  if (!m_presenter.OnConnect()) {
    m_pPhone->SetFocus();
    return false;
  }
  if (IsModal()) EndModal(wxID_OK);
  return true;
}

// Writes to choice only after OK; a cancelled dialog leaves the caller's values untouched.
bool CZQWxModemConnectDialog::Run(const std::vector<CTAPILineInfo>& lines, ZQModemConnectChoice& choice) {
  CZQDlgModemConnect dlg(m_pParent, lines);
  if (dlg.ShowModal() != wxID_OK) return false;
  const auto& p = dlg.GetPresenter();
  choice.nType = p.GetType();
  choice.nModem = p.m_nModem;
  choice.strPhone = p.m_strPhone;
  choice.bDirectModification = p.m_bDirectModification;
  return true;
}
