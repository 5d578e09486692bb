/*
 * Shows the connected panel's identity, configuration and clock, and starts three commands from
 * there: setting the time, listing details per CPU and changing the password. The main dialog
 * loads its texts once through its presenter; afterwards only the panel time and the password
 * button are refreshed. The advanced dialog must be filled by FillList before it is shown, as
 * DoAdvanced does. A separate password dialog, run by AskPasscode, returns a typed entry to its
 * caller.
 */
#include "app/panel/wx/ZQDlgPanelInfo.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <wx/utils.h>

#include "app/panel/wx/ZQDlgChangeTime.h"
#include "core/ZQConvert.h"
#include "core/ZQDlgAbort.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "link/ZQLink.h"
#include "platform/ui/wx/ZQDialogFocus.h"

CZQDlgPanelInfo::CZQDlgPanelInfo(wxWindow* parent, CZQLink& link)
    : wxDialog(parent, ZQPanelInfoId::Dialog, "Panel Information"), m_link(link), m_presenter(link) {
  // Must precede GetTexts, whose strings fill the rows below.
  m_presenter.Load();
  const auto& t = m_presenter.GetTexts();
  auto* title = new wxStaticText(this, ZQPanelInfoId::Title, wxString::FromUTF8(t.title));
  title->SetFont(title->GetFont().Bold().Larger());
  auto* grid = new wxFlexGridSizer(2, 4, 12);
  // Adds a label and value pair to the two-column grid and returns the value control. Only the
  // panel time keeps it, being the one row rewritten later.
  auto row = [&](const char* label, int id, const std::string& text) {
    grid->Add(new wxStaticText(this, wxID_ANY, label));
    auto* value = new wxStaticText(this, id, wxString::FromUTF8(text));
    grid->Add(value);
    return value;
  };
  row("Job Name:", ZQPanelInfoId::JobName, t.jobName);
  row("Version:", ZQPanelInfoId::Version, t.version);
  row("Model:", ZQPanelInfoId::Model, t.model);
  row("Configured by:", ZQPanelInfoId::ConfiguredBy, t.configuredBy);
  row("Date:", ZQPanelInfoId::Date, t.date);
  row("Config:", ZQPanelInfoId::Config, t.config);
  row("Number of times auto-configured:", ZQPanelInfoId::AutoConfigured, t.autoConfigured);
  row("Last changed:", ZQPanelInfoId::LastChanged, t.lastChanged);
  m_pPanelTime = row("Panel Time:", ZQPanelInfoId::PanelTime, t.panelTime);

  // With the id wxID_CANCEL the standard dialog handling closes on this button and on Escape, so
  // no handler is bound.
  auto* close = new wxButton(this, wxID_CANCEL, "&Close");
  auto* advanced = new wxButton(this, ZQPanelInfoId::Advanced, "&Advanced...");
  auto* updateTime = new wxButton(this, ZQPanelInfoId::UpdateTime, "&Update Panel Time");
  m_pPassword = new wxButton(this, ZQPanelInfoId::ChangePassword, "&Change Password");
  // Sets the button's real text before the sizer measures it, so the fitted width suits that text.
  ShowPasswordButton();

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(advanced, 0, wxRIGHT, 6);
  buttons->Add(updateTime, 0, wxRIGHT, 6);
  buttons->Add(m_pPassword, 0, wxRIGHT, 6);
  buttons->AddStretchSpacer();
  buttons->Add(close);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(title, 0, wxALL, 12);
  top->Add(grid, 0, wxLEFT | wxRIGHT, 12);
  top->Add(buttons, 0, wxEXPAND | wxALL, 12);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);

  // Each command may run a progress window: the keys come back to the
  // control the user left.
  updateTime->Bind(wxEVT_BUTTON, [this, updateTime](wxCommandEvent&) {
    CZQFocusReturn keys(updateTime);
    DoUpdateTime();
  });
  advanced->Bind(wxEVT_BUTTON, [this, advanced](wxCommandEvent&) {
    CZQFocusReturn keys(advanced);
    DoAdvanced();
  });
  m_pPassword->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    CZQFocusReturn keys(m_pPassword);
    DoChangePassword();
  });
}

// A disabled button keeps the label it had; only an enabled state brings its own text. The new
// text may be wider, hence the Layout.
void CZQDlgPanelInfo::ShowPasswordButton() {
  const ZQPasswordButton button = m_presenter.GetPasswordButton();
  m_pPassword->Enable(button != ZQPasswordButton::Disabled);
  if (button != ZQPasswordButton::Disabled) m_pPassword->SetLabel(wxString::FromUTF8(ZQPasswordButtonText(button)));
  Layout();
}

void CZQDlgPanelInfo::DoChangePassword() {
  m_presenter.OnChangePassword();
  // The panel's password record as it stands now (read again when the
  // change left configuration mode).
  ShowPasswordButton();
}

void CZQDlgPanelInfo::DoUpdateTime() {
  try {
    // An error thrown here skips the time dialog and goes straight to the report.
    m_link.CheckPanelAccess();
    CZQDlgChangeTime dlg(this, m_link);
    dlg.ShowModal();
    // Runs whatever way the time dialog ended, so the row is refreshed after Cancel too.
    m_presenter.RefreshPanelTime();
    m_pPanelTime->SetLabel(wxString::FromUTF8(m_presenter.GetTexts().panelTime));
  } catch (const CZQError& e) {
    e.ReportError();
  }
}

void CZQDlgPanelInfo::DoAdvanced() {
  CZQDlgPanelInfoAdv dlg(this, m_link);
  // Filled before it is shown, so an aborted reading never brings up the list.
  if (dlg.FillList()) dlg.ShowModal();
}

namespace {
// The string number of a column's header and its starting width in pixels.
struct AdvColumn {
  int header;
  int width;
};
// The position is the column number and must match the field order in the presenter's rows. The
// string numbers are out of sequence on purpose of that order: 377 comes fifth and 374 last. The
// loops over the columns count to 8, so the table needs 8 entries.
constexpr AdvColumn kAdvColumns[] = {{370, 40}, {371, 100}, {372, 60}, {373, 60},
                                     {377, 80}, {375, 60}, {376, 60}, {374, 200}};
}  // namespace

CZQDlgPanelInfoAdv::CZQDlgPanelInfoAdv(wxWindow* parent, CZQLink& link)
    : wxDialog(parent, 199, "Advanced Panel Information", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_presenter(link) {
  m_pList = new wxListCtrl(this, 1264, wxDefaultPosition, wxSize(680, 260), wxLC_REPORT | wxLC_SINGLE_SEL);
  for (int c = 0; c < 8; ++c)
    m_pList->InsertColumn(c, wxString::FromUTF8(ZQLoadString(kAdvColumns[c].header)),
                          c == 0 ? wxLIST_FORMAT_RIGHT : wxLIST_FORMAT_LEFT, kAdvColumns[c].width);
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_pList, 1, wxEXPAND | wxALL, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
}

// False only when the user aborted. Another error is reported, and the list is still filled with
// the rows the presenter holds.
bool CZQDlgPanelInfoAdv::FillList() {
  wxBusyCursor wait;
  try {
    // Lives inside the try block, so the progress window is gone before the handler reports an
    // error.
    CZQDlgAbort progress(true, true, this);
    m_presenter.FillList(&progress);
  } catch (const CZQError& e) {
    e.ReportError();
    if (e.GetCode() == ZQERR_ABORTED) return false;
  }
  m_pList->DeleteAllItems();
  const auto& rows = m_presenter.GetRows();
  for (size_t i = 0; i < rows.size(); ++i) {
    // InsertItem sets column 0 and creates the row; columns 1 to 7 need that row to exist.
    const long item = m_pList->InsertItem(static_cast<long>(i), wxString::FromUTF8(rows[i][0]));
    // Rows and CPUs run in parallel, so entry i of GetCpus belongs to row i.
    m_pList->SetItemData(item, m_presenter.GetCpus()[i]);
    for (int c = 1; c < 8; ++c) m_pList->SetItem(item, c, wxString::FromUTF8(rows[i][c]));
  }
  // Done after the rows are in, and replaces the starting width of 200 from the table.
  m_pList->SetColumnWidth(7, wxLIST_AUTOSIZE_USEHEADER);
  // Selects the first row; an empty list has none to select.
  if (!rows.empty()) m_pList->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  return true;
}

CZQDlgPasscode::CZQDlgPasscode(wxWindow* parent) : wxDialog(parent, ZQPasscodeId::Dialog, "Password") {
  m_pPrompt = new wxStaticText(this, ZQPasscodeId::Prompt, "");
  // GTK cannot switch the echo of an entry: two entries, one shown at a time.
  m_pHidden = new wxTextCtrl(this, ZQPasscodeId::Entry, "", wxDefaultPosition, wxSize(240, -1), wxTE_PASSWORD);
  m_pClear = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxSize(240, -1));
  // Hidden before the fit, so the second entry takes no room in the layout.
  m_pClear->Hide();
  m_pShow = new wxCheckBox(this, ZQPasscodeId::ShowPassword, "Show password");
  m_pCaps = new wxStaticText(this, ZQPasscodeId::CapsLock, wxString::FromUTF8(ZQLoadString(838)));
  m_pCaps->SetForegroundColour(*wxRED);
  m_pCaps->Hide();
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(m_pPrompt, 0, wxALL, 10);
  top->Add(m_pHidden, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  top->Add(m_pClear, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  top->Add(m_pShow, 0, wxALL, 10);
  top->Add(m_pCaps, 0, wxLEFT | wxRIGHT, 10);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);
  m_pShow->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { SetShowPassword(e.IsChecked()); });
  // Sees each key before the focused control does. Without Skip the key would stop here and
  // nothing could be typed.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
    UpdateCapsLock();
    e.Skip();
  });
  m_pHidden->SetFocus();
}

// Cuts the prompt to its first 100 characters, which limits how wide the dialog can grow.
void CZQDlgPasscode::SetPrompt(const std::string& text) {
  m_pPrompt->SetLabel(wxString::FromUTF8(ZQFirstChars(text, 100)));
  // Wider for a long prompt: centred again at its new width.
  Fit();
  ZQCentreOnOwner(this);
}

// Reads the entry now in use; SetShowPassword empties the other one.
std::string CZQDlgPasscode::GetEntry() const {
  return (m_pShow->GetValue() ? m_pClear : m_pHidden)->GetValue().utf8_string();
}

void CZQDlgPasscode::SetShowPassword(bool show) {
  wxTextCtrl* from = show ? m_pHidden : m_pClear;
  wxTextCtrl* to = show ? m_pClear : m_pHidden;
  // The text moves rather than being copied: the entry left behind is emptied, so one control
  // holds it at a time. ChangeValue sends no text event for either step.
  to->ChangeValue(from->GetValue());
  from->ChangeValue("");
  from->Hide();
  to->Show();
  // Keeps the box in step when the call does not come from the box itself.
  m_pShow->SetValue(show);
  Layout();
  // The entry takes the focus with the caret after the text and nothing
  // selected: the next key adds to what was typed, never replaces it.
  to->SetFocus();
  to->SetInsertionPointEnd();
  // The toolkit selects an entry's whole text as it takes the focus, which
  // may come a moment later.
  CallAfter([to] {
    long from = 0, end = 0;
    to->GetSelection(&from, &end);
    // By now the user may have switched back, so a hidden entry is left alone. Equal ends mean
    // nothing is selected, and the caret stays where it is.
    if (to->IsShown() && from != end) to->SetInsertionPointEnd();
  });
}

// Runs on each key, so the layout is redone only when the warning appears or disappears.
void CZQDlgPasscode::UpdateCapsLock() {
  const bool on = wxGetKeyState(WXK_CAPITAL);
  if (m_pCaps->IsShown() != on) {
    m_pCaps->Show(on);
    Layout();
  }
}

// The entry is written only after OK; on Cancel the caller's string stays as it was. Without an
// application object the dialog has no parent.
bool CZQWxPasscodePrompt::AskPasscode(const std::string& prompt, std::string& entry) {
  CZQDlgPasscode dlg(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  dlg.SetPrompt(prompt);
  if (dlg.ShowModal() != wxID_OK) return false;
  entry = dlg.GetEntry();
  return true;
}
