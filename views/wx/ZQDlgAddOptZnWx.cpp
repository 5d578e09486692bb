/*
 * Lets the user add output zones of a chosen type, several at a time, without closing the dialog.
 * The presenter holds the types, the number still possible and the adding itself; the dialog only
 * carries the choice and the typed number to it. Every attempt with a readable number ends by
 * fitting the number field and the spin range to what remains, as the constructor does at the
 * start.
 */
#include "views/wx/ZQDlgAddOptZnWx.h"

#include <wx/spinbutt.h>

#include <algorithm>
#include <optional>

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include "core/ZQConfigApp.h"
#include "core/ZQNumberText.h"
#include "platform/ui/wx/ZQSpinEdit.h"

CZQDlgAddOptZnWx::CZQDlgAddOptZnWx(wxWindow* parent, CZQNodeBase* owner)
    : wxDialog(parent, ZQAddOptZnId::Dialog, "Add Output Zone"), m_presenter(owner) {
  m_pType = new wxChoice(this, ZQAddOptZnId::Type);
  for (const auto& [name, code] : m_presenter.Types()) m_pType->Append(wxString::FromUTF8(name));
  if (!m_presenter.Types().empty()) m_pType->SetSelection(0);
  m_pNumber = new wxTextCtrl(this, ZQAddOptZnId::Number, "1", wxDefaultPosition, wxSize(50, -1), 0,
                             wxTextValidator(wxFILTER_DIGITS));
  m_pSpin = new wxSpinButton(this, ZQAddOptZnId::NumberSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  ZQBindSpinToEdit(*m_pSpin, *m_pNumber);

  auto* grid = new wxFlexGridSizer(2, 6, 10);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Type:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_pType, 1, wxEXPAND);
  auto* number = new wxBoxSizer(wxHORIZONTAL);
  number->Add(m_pNumber, 0, wxRIGHT, 4);
  number->Add(m_pSpin, 0);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Number:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(number);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  m_pAdd = new wxButton(this, ZQAddOptZnId::Add, "&Add");
  buttons->Add(m_pAdd, 0, wxEXPAND | wxBOTTOM, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "&Close"), 0, wxEXPAND);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(grid, 1, wxEXPAND | wxALL, 12);
  top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(top);
  SetEscapeId(wxID_CANCEL);
  ZQCentreOnOwner(this);
  m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); });
  UpdateRemaining();
  // The keyboard starts on Add, where an add leaves it (the toolkit would
  // give it to no control).
  m_pAdd->SetFocus();
}

void CZQDlgAddOptZnWx::UpdateRemaining() {
  const int remaining = m_presenter.Remaining();
  // With 5 zones left the range is 1 to 5; with none left it becomes 0 to 0, so that the lower
  // bound does not exceed the upper.
  m_pSpin->SetRange(remaining > 0 ? 1 : 0, remaining);
  // A text that is no number is shown as the number the spin holds.
  const int typed = ZQWholeNumber(m_pNumber->GetValue().utf8_string()).value_or(m_pSpin->GetValue());
  // Only the upper side is cut: with 5 left, a typed 8 becomes 5 and a typed 2 stays.
  const int number = std::min(typed, remaining);
  m_pSpin->SetValue(number);
  // ChangeValue, unlike SetValue, sends no text event, so this update does not look like typing.
  m_pNumber->ChangeValue(wxString::Format("%d", number));
}

bool CZQDlgAddOptZnWx::DoAdd() {
  // The position in the choice serves as the type's index, since the constructor appended the
  // types in the presenter's order. It must be set before OnAdd.
  m_presenter.SelectType(m_pType->GetSelection());
  // The typed number counts as it stands; the up-down range bounds the arrows.
  const std::optional<int> count = ZQWholeNumber(m_pNumber->GetValue().utf8_string());
  if (!count) {
    theApp.MessageBox(ZQIntegerRefusal(), ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
    m_pNumber->SetFocus();
    return false;
  }
  // A count of 0 never reaches the presenter and returns false. The refresh runs whether or not
  // zones were added.
  const bool added = *count > 0 && m_presenter.OnAdd(*count);
  UpdateRemaining();
  return added;
}
