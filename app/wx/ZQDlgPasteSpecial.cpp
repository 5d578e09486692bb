#include "app/wx/ZQDlgPasteSpecial.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace {

enum : int {
  IDC_DESCRIPTION = 1020,
  IDC_COPY_IO = 1297,
  IDC_COPY_DISPLAY = 1298,
  IDC_COPIES = 1299,
  IDC_RETAIN = 1301,
  IDC_NEW_COPY = 1326,
  IDC_REFERENCE = 1327,
};

// The number of copies: digits only; the arrows stay within 1..99.
wxSpinCtrl* MakeCopies(wxWindow* parent) {
  auto* copies = new wxSpinCtrl(parent, IDC_COPIES, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 99, 1);
  return copies;
}

wxSizer* CopiesRow(wxWindow* parent, wxSpinCtrl* copies) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(parent, wxID_ANY, "Number of copies:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  row->Add(copies, 0);
  return row;
}

}  // namespace

CZQDlgPasteSpecial::CZQDlgPasteSpecial(wxWindow* parent, uint32_t formats, const std::vector<uint32_t>& keys,
                                       int target, bool devices, bool enableDisplayCorrs, bool enableIOCorrs)
    : wxDialog(parent, 1540, "Paste Special"), m_model(enableDisplayCorrs, enableIOCorrs) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_pDescription = new wxStaticText(
      this, IDC_DESCRIPTION,
      wxString::FromUTF8(ZQPasteSpecialDescription(formats, keys.size(), target, devices, false)));
  top->Add(m_pDescription, 0, wxALL, 10);
  m_pCopies = MakeCopies(this);
  top->Add(CopiesRow(this, m_pCopies), 0, wxLEFT | wxRIGHT, 10);
  m_pDisplayCorrs = new wxCheckBox(this, IDC_COPY_DISPLAY, "Copy &display correlations");
  m_pIOCorrs = new wxCheckBox(this, IDC_COPY_IO, "Copy &I/O correlations");
  m_pRetain = new wxCheckBox(this, IDC_RETAIN, "&Retain address");
  m_pDisplayCorrs->SetValue(m_model.copyDisplayCorrs);
  m_pIOCorrs->SetValue(m_model.copyIOCorrs);
  m_pRetain->SetValue(m_model.retainAddress);
  m_pDisplayCorrs->Enable(m_model.IsDisplayCorrsEnabled());
  m_pIOCorrs->Enable(m_model.IsIOCorrsEnabled());
  for (wxCheckBox* box : {m_pDisplayCorrs, m_pIOCorrs, m_pRetain}) top->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
  SetSizerAndFit(top);
  m_pCopies->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { ReadBack(); });
  m_pCopies->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { ReadBack(); });
  ReadBack();
  CentreOnParent();
}

void CZQDlgPasteSpecial::ReadBack() {
  m_model.copies = m_pCopies->GetValue();
  m_model.copyDisplayCorrs = m_pDisplayCorrs->GetValue();
  m_model.copyIOCorrs = m_pIOCorrs->GetValue();
  m_model.retainAddress = m_pRetain->GetValue();
  m_pRetain->Enable(m_model.IsRetainEnabled());
}

LoopPasteOptions CZQDlgPasteSpecial::GetOptions() const {
  LoopPasteOptions options;
  options.copies = m_pCopies->GetValue();
  options.copyDisplayCorrelations = m_pDisplayCorrs->GetValue() ? 1 : 0;
  options.copyIOCorrelations = m_pIOCorrs->GetValue() ? 1 : 0;
  options.retainAddress = m_pRetain->GetValue() ? 1 : 0;
  return options;
}

CZQDlgPasteSpecialDisp::CZQDlgPasteSpecialDisp(wxWindow* parent, uint32_t formats,
                                               const std::vector<uint32_t>& keys, int target, bool copyCorrelations)
    : wxDialog(parent, 213, "Paste Special"), m_model(copyCorrelations) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  m_pDescription = new wxStaticText(
      this, IDC_DESCRIPTION, wxString::FromUTF8(ZQPasteSpecialDescription(formats, keys.size(), target, false, true)));
  top->Add(m_pDescription, 0, wxALL, 10);
  m_pCopies = MakeCopies(this);
  top->Add(CopiesRow(this, m_pCopies), 0, wxLEFT | wxRIGHT, 10);
  m_pCopyCorrs = new wxCheckBox(this, IDC_COPY_IO, "&Copy correlations");
  m_pCopyCorrs->SetValue(m_model.copyCorrs);
  m_pNewCopy = new wxRadioButton(this, IDC_NEW_COPY, "Make &new copy", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_pReference = new wxRadioButton(this, IDC_REFERENCE, "Make &reference copy");
  m_pNewCopy->SetValue(true);
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_pCopyCorrs, m_pNewCopy, m_pReference})
    top->Add(w, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
  SetSizerAndFit(top);
  m_pNewCopy->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseReference(false); });
  m_pReference->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseReference(true); });
  CentreOnParent();
}

void CZQDlgPasteSpecialDisp::ChooseReference(bool reference) {
  m_pNewCopy->SetValue(!reference);
  m_pReference->SetValue(reference);
  m_model.ChooseReference(reference);
  m_pCopyCorrs->Enable(m_model.IsCopyCorrsEnabled());
}

DisplayPasteOptions CZQDlgPasteSpecialDisp::GetOptions() const {
  DisplayPasteOptions options;
  options.copies = m_pCopies->GetValue();
  options.copyCorrelations = m_pCopyCorrs->GetValue() ? 1 : 0;
  options.referenceCopy = m_pReference->GetValue() ? 1 : 0;
  return options;
}
