#include "app/wx/ZQDlgAddDev.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include "platform/ui/wx/ZQSpinEdit.h"

#include <wx/spinbutt.h>
#include <wx/weakref.h>


#include "app/wx/ZQCtlTypeLists.h"
#include "core/ZQConfigApp.h"
#include "core/ZQNumberText.h"

CZQDlgAddDev::CZQDlgAddDev(CZQVwDevLoop& owner, wxWindow* parent) : m_presenter(owner, wxTheApp->GetTopWindow()) {
  // The window is made once the presenter has read its lists: a list that
  // cannot be read (another program deleted the job) ends the dialog before
  // it has a window, which the toolkit would otherwise be left to tear down
  // half made.
  Create(parent, ZQAddDevId::Dialog, "Add Devices");
  m_pType = new CZQCtlDeviceTypes(this, ZQAddDevId::DevType);
  ZQFillTypeCombo(*m_pType, m_presenter.DevTypes());
  m_pOptions = new wxChoice(this, ZQAddDevId::Options);
  m_pProcess = new CZQCtlProcessTypes(this, ZQAddDevId::ProcessType);
  m_pAddress = new wxChoice(this, ZQAddDevId::Address);
  m_pNumber = new wxTextCtrl(this, ZQAddDevId::Number, "1", wxDefaultPosition, wxSize(60, -1));
  m_pSpin = new wxSpinButton(this, ZQAddDevId::NumberSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  m_pCorrBase = new wxCheckBox(this, ZQAddDevId::CorrBase, "Correlate with Base");
  m_pAdd = new wxButton(this, ZQAddDevId::Add, "&Add");

  auto* grid = new wxFlexGridSizer(2, 6, 8);
  grid->AddGrowableCol(1);
  auto label = [&](const char* text) {
    grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL);
  };
  label("&Type:");
  grid->Add(m_pType, 1, wxEXPAND);
  label("Options:");
  grid->Add(m_pOptions, 1, wxEXPAND);
  label("&Process as:");
  grid->Add(m_pProcess, 1, wxEXPAND);
  label("A&ddress:");
  grid->Add(m_pAddress, 1, wxEXPAND);
  label("&Number:");
  auto* number = new wxBoxSizer(wxHORIZONTAL);
  number->Add(m_pNumber, 0, wxALIGN_CENTER_VERTICAL);
  number->Add(m_pSpin, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(number);
  grid->AddSpacer(0);
  grid->Add(m_pCorrBase);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  buttons->Add(m_pAdd, 0, wxEXPAND | wxBOTTOM, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "&Close"), 0, wxEXPAND);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(grid, 1, wxEXPAND | wxALL, 12);
  top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 12);
  ShowLists();
  SetSizerAndFit(top);
  SetMinSize(wxSize(420, -1));
  Fit();
  SetEscapeId(wxID_CANCEL);
  ZQCentreOnOwner(this);

  m_pType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseDevType(m_pType->GetSelection()); });
  m_pOptions->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ChooseOption(m_pOptions->GetSelection()); });
  ZQBindSpinToEdit(*m_pSpin, *m_pNumber);
  m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); });
  // The keyboard starts where an add leaves it: on Add, or on the type
  // while Add is greyed (the toolkit would give it to no control).
  if (m_pAdd->IsEnabled())
    m_pAdd->SetFocus();
  else
    m_pType->SetFocus();
}

void CZQDlgAddDev::ChooseDevType(int index) {
  m_pType->SetSelection(index);
  if (const std::optional<int> n = ZQWholeNumber(std::string(m_pNumber->GetValue().utf8_str())))
    m_presenter.SetNumber(*n);
  m_presenter.SelectDevType(index);
  ShowLists();
}

void CZQDlgAddDev::ChooseOption(int index) {
  m_pOptions->SetSelection(index);
  m_presenter.SelectOption(index);
  m_pCorrBase->Enable(m_presenter.IsCorrBaseEnabled());
  if (!m_presenter.IsCorrBaseEnabled()) m_pCorrBase->SetValue(false);
}

void CZQDlgAddDev::ShowLists() {
  m_pOptions->Clear();
  for (const ZQAddTypeEntry& e : m_presenter.Options()) m_pOptions->Append(wxString::FromUTF8(e.text));
  if (m_presenter.GetOption() >= 0) m_pOptions->SetSelection(m_presenter.GetOption());
  m_pOptions->Enable(m_presenter.IsOptionsEnabled());
  m_pCorrBase->SetValue(false);
  m_pCorrBase->Enable(m_presenter.IsCorrBaseEnabled());
  m_pProcess->Clear();
  ZQFillTypeCombo(*m_pProcess, m_presenter.ProcessTypes());
  m_pProcess->Enable(m_presenter.IsProcessEnabled());
  ShowAddresses();
}

void CZQDlgAddDev::ShowAddresses() {
  m_pAddress->Clear();
  for (const std::string& text : m_presenter.AddressTexts()) m_pAddress->Append(wxString::FromUTF8(text));
  if (m_presenter.GetAddressSelection() >= 0) m_pAddress->SetSelection(m_presenter.GetAddressSelection());
  m_pAdd->Enable(m_presenter.CanAdd());
  m_pNumber->ChangeValue(wxString::Format("%d", m_presenter.GetNumber()));
  m_pSpin->SetRange(m_presenter.NumberMin(), m_presenter.NumberMax());
  m_pSpin->SetValue(m_presenter.GetNumber());
}

bool CZQDlgAddDev::DoAdd() {
  // The number typed is taken as it is; the arrows alone keep to the range.
  const std::optional<int> n = ZQWholeNumber(std::string(m_pNumber->GetValue().utf8_str()));
  if (!n) {
    theApp.MessageBox(ZQIntegerRefusal(), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
    m_pNumber->SetFocus();
    return false;
  }
  m_presenter.SetNumber(*n);
  m_presenter.SelectProcess(m_pProcess->GetSelection());
  m_presenter.SelectAddress(m_pAddress->GetSelection());
  m_presenter.correlateWithBase = m_pCorrBase->IsEnabled() && m_pCorrBase->GetValue();
  // The progress window of the add disables this dialog, which forgets its
  // focus and gives it to the first list when enabled again: the keyboard
  // goes back where the user left it (Add, for the next devices), or to
  // Close when no address is left; never to a list, where a key would
  // change a choice.
  const wxWeakRef<wxWindow> focus(FindFocus());
  const bool added = m_presenter.Add(*n);
  ShowAddresses();
  wxWindow* back = focus && focus->IsEnabled() ? focus.get() : FindWindow(wxID_CANCEL);
  if (back) back->SetFocus();
  return added;
}
