/*
 * Builds a dialog for entering a date and time and hands the entry to its presenter. The
 * constructor creates the controls, lays them out and fills them from the PC clock, not from the
 * panel time shown above them. OK gathers the controls through GetEntry and closes the dialog only
 * if the presenter accepts; SetEntry is the way back. Day, year, hour and minute travel as text
 * and are not checked here.
 */
#include "app/panel/wx/ZQDlgChangeTime.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <ctime>

CZQDlgChangeTime::CZQDlgChangeTime(wxWindow* parent, CZQLink& link)
    : wxDialog(parent, ZQChangeTimeId::Dialog, "Update Panel Time"), m_presenter(link) {
  // Read once when the dialog is made; the label does not run on with the clock.
  auto* current = new wxStaticText(this, ZQChangeTimeId::PanelTime, wxString::FromUTF8(m_presenter.GetPanelTimeText()));
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  m_pMonth = new wxChoice(this, ZQChangeTimeId::Month);
  for (const char* m : months) m_pMonth->Append(m);
  // Limits the length only, two characters or four for the year; letters can still be typed.
  auto field = [this](int id, int max, int width) {
    auto* t = new wxTextCtrl(this, id, "", wxDefaultPosition, wxSize(width, -1));
    t->SetMaxLength(max);
    return t;
  };
  m_pDay = field(ZQChangeTimeId::Day, 2, 40);
  m_pYear = field(ZQChangeTimeId::Year, 4, 60);
  m_pHour = field(ZQChangeTimeId::Hour, 2, 40);
  m_pMinute = field(ZQChangeTimeId::Minute, 2, 40);
  m_pPM = new wxCheckBox(this, ZQChangeTimeId::PM, "PM");

  auto* grid = new wxFlexGridSizer(2, 6, 10);
  grid->Add(new wxStaticText(this, wxID_ANY, "Current panel time:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(current, 0, wxALIGN_CENTER_VERTICAL);
  auto* date = new wxBoxSizer(wxHORIZONTAL);
  date->Add(m_pMonth, 0, wxRIGHT, 4);
  date->Add(m_pDay, 0, wxRIGHT, 4);
  date->Add(m_pYear, 0);
  grid->Add(new wxStaticText(this, wxID_ANY, "Date:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(date);
  auto* time = new wxBoxSizer(wxHORIZONTAL);
  time->Add(m_pHour, 0, wxRIGHT, 4);
  time->Add(new wxStaticText(this, wxID_ANY, ":"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  time->Add(m_pMinute, 0, wxRIGHT, 8);
  time->Add(m_pPM, 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(new wxStaticText(this, wxID_ANY, "Time:"), 0, wxALIGN_CENTER_VERTICAL);
  grid->Add(time);

  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(grid, 0, wxALL, 12);
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
  // This gives the dialog its final size, so it is placed over its owner only afterwards.
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);

  SetEntry(CZQChangeTimePresenter::EntryFrom(std::time(nullptr)));
  // The handler does not call Skip, so wxDialog's own OK handling does not close the dialog and a
  // refused entry stays open for correction. Cancel keeps the standard behaviour.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoOK(); }, wxID_OK);
}

ZQClockEntry CZQDlgChangeTime::GetEntry() const {
  ZQClockEntry e;
  // The index in the choice, counted from zero: Jan is 0, Dec is 11, and nothing selected gives
  // wxNOT_FOUND (-1).
  e.nMonth = m_pMonth->GetSelection();
  e.strDay = m_pDay->GetValue().utf8_string();
  e.strYear = m_pYear->GetValue().utf8_string();
  e.strHour = m_pHour->GetValue().utf8_string();
  e.strMinute = m_pMinute->GetValue().utf8_string();
  e.bPM = m_pPM->GetValue();
  return e;
}

void CZQDlgChangeTime::SetEntry(const ZQClockEntry& e) {
  m_pMonth->SetSelection(e.nMonth);
  // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not look like
  // typing.
  m_pDay->ChangeValue(wxString::FromUTF8(e.strDay));
  m_pYear->ChangeValue(wxString::FromUTF8(e.strYear));
  m_pHour->ChangeValue(wxString::FromUTF8(e.strHour));
  m_pMinute->ChangeValue(wxString::FromUTF8(e.strMinute));
  m_pPM->SetValue(e.bPM);
}

bool CZQDlgChangeTime::DoOK() {
  if (!m_presenter.OnOK(GetEntry())) return false;
  // EndModal may be called only while ShowModal runs. Shown any other way, the window stays open
  // and the caller goes by the result true.
  if (IsModal()) EndModal(wxID_OK);
  return true;
}
