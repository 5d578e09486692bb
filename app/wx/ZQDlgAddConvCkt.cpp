/*
 * Mirrors a presenter's list of adder types in a small dialog and passes each press of Add back to
 * it. The presenter holds the chosen index and decides whether an add is possible; the constructor
 * copies its texts, selection and Add state into the controls, and the handlers copy the list's
 * selection back.
 */
#include "app/wx/ZQDlgAddConvCkt.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

CZQDlgAddConvCkt::CZQDlgAddConvCkt(CZQVwDevLoop& owner, wxWindow* parent) : m_presenter(owner) {
  // The window is made once the presenter has read its lists, as in Add
  // Devices: a list that cannot be read ends the dialog before it has one.
  Create(parent, ZQAddConvCktId::Dialog, "Add circuit adders");
  m_pType = new wxChoice(this, ZQAddConvCktId::AdderType);
  for (const ZQAddTypeEntry& e : m_presenter.Types()) m_pType->Append(wxString::FromUTF8(e.text));
  // A negative index stands for no selection and leaves the list without a chosen row.
  if (m_presenter.GetSelection() >= 0) m_pType->SetSelection(m_presenter.GetSelection());
  m_pAdd = new wxButton(this, ZQAddConvCktId::Add, "&Add");
  m_pAdd->Enable(m_presenter.CanAdd());

  auto* fields = new wxBoxSizer(wxHORIZONTAL);
  fields->Add(new wxStaticText(this, wxID_ANY, "Adder &Type:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  fields->Add(m_pType, 1, wxEXPAND);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  buttons->Add(m_pAdd, 0, wxEXPAND | wxBOTTOM, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "&Close"), 0, wxEXPAND);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(fields, 1, wxEXPAND | wxALL, 12);
  top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 12);
  SetSizerAndFit(top);
  SetEscapeId(wxID_CANCEL);
  ZQCentreOnOwner(this);

  m_pType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_presenter.SetSelection(m_pType->GetSelection()); });
  m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); });
}

bool CZQDlgAddConvCkt::DoAdd() {
  // Read again here because a selection set from code sends no choice event, so the handler may
  // not have passed it on.
  m_presenter.SetSelection(m_pType->GetSelection());
  return m_presenter.Add();
}
