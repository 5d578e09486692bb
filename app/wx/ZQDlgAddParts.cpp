/*
 * Builds the dialogs that add annunciators, loop controllers, display adders and messages, each
 * over a presenter that holds the choices and does the adding. DoAdd follows one path: the
 * controls' contents go into the presenter, then OnAdd runs, and where it refuses it may name the
 * control that gets the keyboard. The first two dialogs share a base class whose Build must be
 * called from the derived constructor. The helpers at the top give all of them the same lists,
 * button column and layout.
 */
#include "app/wx/ZQDlgAddParts.h"

#include <wx/spinbutt.h>

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include "platform/ui/wx/ZQDialogFocus.h"
#include "platform/ui/wx/ZQSpinEdit.h"

namespace {

// Rows keep the order of the entries, so a row number can be handed to the presenter as it is. A
// negative selection leaves no row chosen.
wxChoice* MakeChoice(wxWindow* parent, int id, const std::vector<ZQAddTypeEntry>& entries, int selection) {
  auto* choice = new wxChoice(parent, id);
  for (const ZQAddTypeEntry& e : entries) choice->Append(wxString::FromUTF8(e.text));
  if (selection >= 0) choice->SetSelection(selection);
  return choice;
}

// Hands the new button back through `add`, so the caller's m_pAdd is set only once this has run;
// handlers and Enable calls on it come after.
wxSizer* ButtonColumn(wxWindow* parent, int addId, const char* addText, wxButton** add) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  *add = new wxButton(parent, addId, addText);
  column->Add(*add, 0, wxEXPAND | wxBOTTOM, 6);
  column->Add(new wxButton(parent, wxID_CANCEL, "&Close"), 0, wxEXPAND);
  return column;
}

// Fits the window to its contents before centring it, since the centre depends on the final size.
// The dialog owns the sizers from here on.
void Finish(wxDialog* dlg, wxSizer* fields, wxSizer* buttons) {
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(fields, 1, wxEXPAND | wxALL, 12);
  top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 12);
  dlg->SetSizerAndFit(top);
  dlg->SetEscapeId(wxID_CANCEL);
  ZQCentreOnOwner(dlg);
}

}  // namespace

// ------------------------------------------------------------- CPUs

CZQDlgAddCpus::CZQDlgAddCpus(wxWindow* parent, int id, const char* title, int typeId, CZQAddCpusFields& fields)
    : wxDialog(parent, id, title), m_fields(fields), m_nTypeId(typeId) {}

// Kept out of the constructor because m_fields refers to the derived class's presenter, which is
// not yet constructed while the base constructor runs. There only the reference is stored; the
// derived constructor calls Build once the presenter is ready.
void CZQDlgAddCpus::Build(int maxNumber) {
  m_pType = MakeChoice(this, m_nTypeId, m_fields.Types(), m_fields.GetTypeSelection());
  m_pNumber = new wxTextCtrl(this, ZQAddDlgId::Number, wxString::FromUTF8(m_fields.number), wxDefaultPosition,
                             wxSize(50, -1));
  m_pSpin = new wxSpinButton(this, ZQAddDlgId::NumberSpin, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
  // The range binds the arrows only; a number typed into the text field is not limited by it.
  m_pSpin->SetRange(1, maxNumber);
  m_pSpin->SetValue(1);
  m_pTag = new wxTextCtrl(this, ZQAddDlgId::Tag, wxString::FromUTF8(m_fields.tag));
  // The limit counts characters, while ReadFields stores UTF-8, where an accented letter takes two
  // bytes or more.
  m_pTag->SetMaxLength(CZQAddCpusFields::kTagLimit);

  auto* grid = new wxFlexGridSizer(2, 6, 10);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, "T&ype:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_pType, 1, wxEXPAND);
  auto* number = new wxBoxSizer(wxHORIZONTAL);
  number->Add(m_pNumber, 0, wxRIGHT, 4);
  number->Add(m_pSpin, 0);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Number:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(number);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Tag:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_pTag, 1, wxEXPAND);
  Finish(this, grid, ButtonColumn(this, ZQAddDlgId::Add, "&Add", &m_pAdd));

  ZQBindSpinToEdit(*m_pSpin, *m_pNumber);
  m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); });
}

// Must run before OnAdd, which otherwise works with the old values. The number goes over as the
// typed text and is not parsed here.
void CZQDlgAddCpus::ReadFields() {
  m_fields.number = m_pNumber->GetValue().utf8_string();
  m_fields.tag = m_pTag->GetValue().utf8_string();
}

// An id that no control of the dialog has leaves the keyboard where it is.
void CZQDlgAddCpus::Focus(int id) {
  if (wxWindow* w = FindWindow(id)) w->SetFocus();
}

// Call this after Add has been enabled or greyed, because a greyed button cannot take the
// keyboard.
void CZQDlgAddCpus::FocusStart() {
  if (m_pAdd->IsEnabled())
    m_pAdd->SetFocus();
  else
    m_pType->SetFocus();
}

CZQDlgAddAnnunciator::CZQDlgAddAnnunciator(CZQNodeBase* owner, wxWindow* parent, uint8_t cpuType)
    : CZQDlgAddCpus(parent, ZQAddDlgId::AnnunciatorDialog, "Add Annunciator", ZQAddDlgId::AnnunType, m_presenter),
      m_presenter(owner, cpuType, parent) {
  Build(CZQAddAnnunciatorPresenter::kMaxNumber);
  m_pTag->Enable(m_presenter.IsTagEnabled());
  m_pType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTypeChanged(); });
  FocusStart();
}

void CZQDlgAddAnnunciator::OnTypeChanged() {
  // The selection goes first, since whether a tag is allowed is asked for the type just chosen.
  m_presenter.SelectType(m_pType->GetSelection());
  m_pTag->Enable(m_presenter.IsTagEnabled());
}

bool CZQDlgAddAnnunciator::DoAdd() {
  ReadFields();
  m_presenter.SelectType(m_pType->GetSelection());
  int focus = 0;
  {
    // The add's progress window closes this dialog to input meanwhile.
    CZQFocusReturn keys(m_pAdd);
    if (m_presenter.OnAdd(&focus)) return true;
  }
  // Runs after the inner block, when `keys` is already gone, so the control named by OnAdd is the
  // last to be given the keyboard.
  Focus(focus);
  return false;
}

CZQDlgAddLoopCtrl::CZQDlgAddLoopCtrl(CZQNodeBase* owner, wxWindow* parent)
    : CZQDlgAddCpus(parent, ZQAddDlgId::LoopCtrlDialog, "Add Loop Controller", ZQAddDlgId::LoopCtrlType, m_presenter),
      m_presenter(owner, parent) {
  Build(CZQAddLoopCtrlPresenter::kMaxNumber);
  m_pAdd->Enable(m_presenter.IsAddEnabled());
  FocusStart();
}

bool CZQDlgAddLoopCtrl::DoAdd() {
  ReadFields();
  // This dialog has no choice handler, so the presenter learns the chosen type only here.
  m_presenter.SelectType(m_pType->GetSelection());
  int focus = 0;
  {
    // The add's progress window closes this dialog to input meanwhile.
    CZQFocusReturn keys(m_pAdd);
    if (m_presenter.OnAdd(&focus)) return true;
  }
  // Stays 0 when OnAdd refuses without naming a control; no focus is then moved here.
  if (focus) Focus(focus);
  return false;
}

// ------------------------------------------------------------- display adders

CZQDlgAddDispFrame::CZQDlgAddDispFrame(CZQNodeBase* display, uint8_t cpuType, wxWindow* parent)
    : wxDialog(parent, ZQAddDlgId::DispFrameDialog, "Add Display Adder"), m_presenter(display, cpuType) {
  m_pType = new wxChoice(this, ZQAddDlgId::AdderType, wxDefaultPosition, wxSize(220, -1));
  FillTypes();
  auto* fields = new wxBoxSizer(wxVERTICAL);
  fields->Add(new wxStaticText(this, wxID_ANY, "&Select Adder Type:"), 0, wxBOTTOM, 4);
  fields->Add(m_pType, 0, wxEXPAND);
  Finish(this, fields, ButtonColumn(this, ZQAddDlgId::Add, "&Add", &m_pAdd));
  m_pType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_presenter.SelectType(m_pType->GetSelection()); });
  m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); });
}

// Takes both the rows and the selection from the presenter, so a choice made in the control is
// lost unless SelectType has passed it on first.
void CZQDlgAddDispFrame::FillTypes() {
  m_pType->Clear();
  for (const ZQAddTypeEntry& e : m_presenter.Types()) m_pType->Append(wxString::FromUTF8(e.text));
  if (m_presenter.GetTypeSelection() >= 0) m_pType->SetSelection(m_presenter.GetTypeSelection());
}

bool CZQDlgAddDispFrame::DoAdd() {
  m_presenter.SelectType(m_pType->GetSelection());
  const bool done = m_presenter.OnAdd();
  // Refilled after a refused add as well, so the list shows the types the presenter holds after
  // the attempt.
  FillTypes();
  return done;
}

// ------------------------------------------------------------- messages

CZQDlgAddMessage::CZQDlgAddMessage(uint8_t cpuNo, int msgType, wxWindow* owner)
    : wxDialog(owner, ZQAddDlgId::MessageDialog, "Add Messages"), m_presenter(cpuNo, msgType) {
  m_pType = MakeChoice(this, ZQAddDlgId::MessageType, m_presenter.Types(), m_presenter.GetTypeSelection());
  // Makes one message line. Each text change runs UpdateAdd, which uses both lines and the Add
  // button, so no text may be set until all three exist.
  auto line = [this](int id) {
    auto* t = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(200, -1));
    t->SetMaxLength(CZQAddMessagePresenter::kLineLimit);
    t->SetFont(wxFont(wxFontInfo().Family(wxFONTFAMILY_TELETYPE)));
    t->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateAdd(); });
    return t;
  };
  m_pLine1 = line(ZQAddDlgId::Line1);
  m_pLine2 = line(ZQAddDlgId::Line2);
  auto* grid = new wxFlexGridSizer(2, 6, 10);
  grid->AddGrowableCol(1);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Type:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(m_pType, 1, wxEXPAND);
  grid->Add(new wxStaticText(this, wxID_ANY, "&Message"), 0, wxALIGN_TOP);
  auto* lines = new wxBoxSizer(wxVERTICAL);
  lines->Add(m_pLine1, 0, wxEXPAND | wxBOTTOM, 2);
  lines->Add(m_pLine2, 0, wxEXPAND);
  grid->Add(lines, 1, wxEXPAND);
  Finish(this, grid, ButtonColumn(this, ZQAddDlgId::AddMessage, "&Add", &m_pAdd));
  m_pType->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_presenter.SelectType(m_pType->GetSelection()); });
  m_pAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoAdd(); });
  // Sets the first state of Add from the two empty lines; it has to follow Finish, whose arguments
  // create the button.
  UpdateAdd();
  // Add is greyed until a line is typed: the keyboard starts in the message.
  ZQFocusFirstEmptyWhenShown(this, {ZQAddDlgId::Line1, ZQAddDlgId::Line2});
}

// Copies both lines before asking, because IsAddEnabled answers for the texts the presenter holds,
// not for those on the screen.
void CZQDlgAddMessage::UpdateAdd() {
  m_presenter.line1 = m_pLine1->GetValue().utf8_string();
  m_presenter.line2 = m_pLine2->GetValue().utf8_string();
  m_pAdd->Enable(m_presenter.IsAddEnabled());
}

// Returns the new message's number, or nothing when the add is refused. The tests look at whether
// a number is present and not at its value, so a message number 0 would still count as added and
// be reported.
std::optional<int32_t> CZQDlgAddMessage::DoAdd() {
  UpdateAdd();
  m_presenter.SelectType(m_pType->GetSelection());
  int focus = 0;
  const std::optional<int32_t> msgNo = m_presenter.OnAdd(&focus);
  if (!msgNo && focus)
    if (wxWindow* w = FindWindow(focus)) w->SetFocus();
  // The callback is optional: calling an empty std::function would throw.
  if (msgNo && m_added) m_added(*msgNo);
  return msgNo;
}
