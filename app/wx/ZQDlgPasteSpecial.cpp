/*
 * Builds the two dialogs that ask how many copies to paste and what goes along with them, and
 * turns the state of their controls into option structs. Both share the helpers for the copies
 * field: one creates the edit and its spin button, one lays them out, and one guards the OK
 * button. The first dialog mirrors its controls into its model whenever the number changes, the
 * second tells its model which radio button is chosen, and each model answers which check box may
 * be used. GetOptions reads the controls rather than the model, so the dialog object must still
 * exist when it is called.
 */
#include "app/wx/ZQDlgPasteSpecial.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "core/ZQConfigApp.h"
#include "core/ZQNumberText.h"
#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQSpinEdit.h"

namespace {

// Both dialogs draw on these ids. 1297 is used twice: for the I/O correlations box in the first
// dialog and for the single correlations box in the second.
enum : int {
  IDC_DESCRIPTION = 1020,
  IDC_COPY_IO = 1297,
  IDC_COPY_DISPLAY = 1298,
  IDC_COPIES = 1299,
  IDC_RETAIN = 1301,
  IDC_NEW_COPY = 1326,
  IDC_REFERENCE = 1327,
};

enum : int { IDC_COPIES_SPIN = 1300 };

// The number of copies: an edit of digits with an up-down whose arrows stay
// within 1..99; OK takes a number typed in that range only.
struct SCopies {
  wxTextCtrl* edit;
  wxSpinButton* spin;
};

// Both controls are children of `parent`, which destroys them, so the returned struct only borrows
// the pointers. The digits filter restricts typing but still permits an empty field or a number
// such as 100, which is why the OK button needs its own test.
SCopies MakeCopies(wxWindow* parent) {
  auto* edit = new wxTextCtrl(parent, IDC_COPIES, "1", wxDefaultPosition, wxSize(60, -1), 0,
                              wxTextValidator(wxFILTER_DIGITS));
  auto* spin = new wxSpinButton(parent, IDC_COPIES_SPIN, wxDefaultPosition, wxDefaultSize,
                                wxSP_VERTICAL | wxSP_ARROW_KEYS);
  spin->SetRange(1, kZQMaxPasteCopies);
  // Matches the "1" the edit starts with, so the first arrow press counts from the number shown.
  spin->SetValue(1);
  ZQBindSpinToEdit(*spin, *edit);
  return {edit, spin};
}

wxSizer* CopiesRow(wxWindow* parent, const SCopies& copies) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(parent, wxID_ANY, "Number of copies:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  row->Add(copies.edit, 0, wxALIGN_CENTER_VERTICAL);
  row->Add(copies.spin, 0, wxALIGN_CENTER_VERTICAL);
  return row;
}

// The typed number of copies; 0 when the text is no number.
int CopiesOf(const wxTextCtrl* edit) { return ZQWholeNumber(edit->GetValue().utf8_string()).value_or(0); }

// OK: a number of copies outside 1..99 is refused and keeps the dialog open
// with the edit's text selected.
void RefuseCopiesOutOfRange(wxDialog* dialog, wxTextCtrl* edit) {
  // A handler added with Bind runs before the dialog's own OK handling. Returning without Skip
  // ends the event here, so 100 brings the message and the dialog stays; with 99 there is no
  // refusal, and Skip lets the dialog close normally. The captured edit must be a child of the
  // dialog, so that both live equally long.
  dialog->Bind(wxEVT_BUTTON, [edit](wxCommandEvent& event) {
    if (const auto refusal = ZQPasteCopiesRefusal(edit->GetValue().utf8_string())) {
      theApp.MessageBox(*refusal, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION, -1);
      edit->SetFocus();
      edit->SelectAll();
      return;
    }
    event.Skip();
  }, wxID_OK);
}

}  // namespace

CZQDlgPasteSpecial::CZQDlgPasteSpecial(wxWindow* parent, uint32_t formats, const std::vector<uint32_t>& keys,
                                       int target, bool devices, bool enableDisplayCorrs, bool enableIOCorrs)
    : wxDialog(parent, 1540, "Paste Special"), m_model(enableDisplayCorrs, enableIOCorrs) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  // Only the number of keys enters the description, not the keys themselves. The last argument is
  // false here and true in the display dialog.
  m_pDescription = new wxStaticText(
      this, IDC_DESCRIPTION,
      wxString::FromUTF8(ZQPasteSpecialDescription(formats, keys.size(), target, devices, false)));
  top->Add(m_pDescription, 0, wxALL, 10);
  const SCopies copies = MakeCopies(this);
  m_pCopies = copies.edit;
  m_pCopiesSpin = copies.spin;
  top->Add(CopiesRow(this, copies), 0, wxLEFT | wxRIGHT, 10);
  m_pDisplayCorrs = new wxCheckBox(this, IDC_COPY_DISPLAY, "Copy &display correlations");
  m_pIOCorrs = new wxCheckBox(this, IDC_COPY_IO, "Copy &I/O correlations");
  m_pRetain = new wxCheckBox(this, IDC_RETAIN, "&Retain address");
  // The model has already worked out the starting ticks and enabled states from the two
  // constructor flags, so the boxes just copy them.
  m_pDisplayCorrs->SetValue(m_model.copyDisplayCorrs);
  m_pIOCorrs->SetValue(m_model.copyIOCorrs);
  m_pRetain->SetValue(m_model.retainAddress);
  m_pDisplayCorrs->Enable(m_model.IsDisplayCorrsEnabled());
  m_pIOCorrs->Enable(m_model.IsIOCorrsEnabled());
  for (wxCheckBox* box : {m_pDisplayCorrs, m_pIOCorrs, m_pRetain}) top->Add(box, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
  SetSizerAndFit(top);
  // Skip lets the other handlers of the spin event run, and CallAfter puts the read off until the
  // event has been dealt with, so ReadBack sees the edit's text after they have finished.
  m_pCopiesSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) {
    e.Skip();
    CallAfter([this] { ReadBack(); });
  });
  m_pCopies->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
    e.Skip();
    ReadBack();
  });
  RefuseCopiesOutOfRange(this, m_pCopies);
  // Sets the first enabled state of the retain box. It has to follow the creation of all the
  // controls, because ReadBack reads each of them.
  ReadBack();
  ZQCentreOnOwner(this);
}

// Runs on each change of the text, so it must cope with half-typed input: an emptied field puts 0
// copies into the model until a digit is typed. The model then decides from the fresh values
// whether the retain box is enabled.
void CZQDlgPasteSpecial::ReadBack() {
  m_model.copies = CopiesOf(m_pCopies);
  m_model.copyDisplayCorrs = m_pDisplayCorrs->GetValue();
  m_model.copyIOCorrs = m_pIOCorrs->GetValue();
  m_model.retainAddress = m_pRetain->GetValue();
  m_pRetain->Enable(m_model.IsRetainEnabled());
}

// Ticks become 1 or 0. The number is parsed again from the edit, and the OK test is what keeps it
// within range, so the result is meant for use after OK.
LoopPasteOptions CZQDlgPasteSpecial::GetOptions() const {
  LoopPasteOptions options;
  options.copies = CopiesOf(m_pCopies);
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
  const SCopies copies = MakeCopies(this);
  m_pCopies = copies.edit;
  top->Add(CopiesRow(this, copies), 0, wxLEFT | wxRIGHT, 10);
  m_pCopyCorrs = new wxCheckBox(this, IDC_COPY_IO, "&Copy correlations");
  m_pCopyCorrs->SetValue(m_model.copyCorrs);
  // wxRB_GROUP starts the group and the next radio button joins it, so choosing one clears the
  // other.
  m_pNewCopy = new wxRadioButton(this, IDC_NEW_COPY, "Make &new copy", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  m_pReference = new wxRadioButton(this, IDC_REFERENCE, "Make &reference copy");
  m_pNewCopy->SetValue(true);
  for (wxWindow* w : std::initializer_list<wxWindow*>{m_pCopyCorrs, m_pNewCopy, m_pReference})
    top->Add(w, 0, wxLEFT | wxRIGHT | wxTOP, 10);
  top->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
  SetSizerAndFit(top);
  m_pNewCopy->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseReference(false); });
  m_pReference->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { ChooseReference(true); });
  RefuseCopiesOutOfRange(this, m_pCopies);
  ZQCentreOnOwner(this);
}

// Serves the radio buttons and outside callers alike, which is why it sets both buttons itself.
// SetValue sends no event in wxWidgets, so the handlers that call this are not entered again.
void CZQDlgPasteSpecialDisp::ChooseReference(bool reference) {
  m_pNewCopy->SetValue(!reference);
  m_pReference->SetValue(reference);
  m_model.ChooseReference(reference);
  m_pCopyCorrs->Enable(m_model.IsCopyCorrsEnabled());
}

DisplayPasteOptions CZQDlgPasteSpecialDisp::GetOptions() const {
  DisplayPasteOptions options;
  options.copies = CopiesOf(m_pCopies);
  options.copyCorrelations = m_pCopyCorrs->GetValue() ? 1 : 0;
  options.referenceCopy = m_pReference->GetValue() ? 1 : 0;
  return options;
}
