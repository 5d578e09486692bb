/*
 * Shows entries of one structure of the connected panel as text, read once or at an interval. Open
 * must follow the constructor: it reads the CPU types and fills the CPU list, whose choice fills
 * the structure list, whose choice in turn sets the entry ranges. Refresh, Start and the timer all
 * lead to ReadStruct, which takes the control values through StoreValues, lets the presenter read
 * over the link and then shows the presenter's text. m_bRunning tells these paths whether periodic
 * reading is on, and a failed reading or a refused value turns it off.
 */
#include "app/panel/wx/ZQDlgDispStruct.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <wx/spinctrl.h>

#include "core/ZQConfigApp.h"
#include "core/ZQError.h"
#include "core/ZQStrings.h"
#include "database/recordsets/SetSYSCPUTypes.h"
#include "jobmodel/ZQJobData.h"
#include "link/ZQJobDataTransfer.h"
#include "link/ZQLink.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "structs/ZQSCUCPUTypes.h"
#include "structs/ZQSDUActualCPUType.h"

namespace {

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// The output edit shows line feeds only.
std::string ForDisplay(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Drops carriage returns alone, so "A\r\nB" becomes "A\nB"; the presenter's own text keeps them.
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// Adds a label and a spin control whose lowest value is fixed at 0. The controls land in the row
// in the order of the calls.
wxSpinCtrl* AddSpin(wxWindow* parent, wxSizer* row, int id, const char* label, int max, int value) {
  row->Add(new wxStaticText(parent, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  auto* spin = new wxSpinCtrl(parent, id, wxEmptyString, wxDefaultPosition, wxSize(130, -1), wxSP_ARROW_KEYS, 0, max,
                              value);
  row->Add(spin, 0, wxRIGHT, 10);
  return spin;
}

}  // namespace

CZQDlgDispStruct::CZQDlgDispStruct(wxWindow* parent, CZQLink& link)
    : wxDialog(parent, ZQDispStructId::Dialog, "Display Firmware Data Structure", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_link(link),
      m_pData(std::make_unique<CZQJobData>()),
      m_timer(this, ZQDispStructId::Timer) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* lists = new wxBoxSizer(wxHORIZONTAL);
  lists->Add(new wxStaticText(this, wxID_ANY, "CPU:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  m_pCpus = new wxChoice(this, ZQDispStructId::CpuList, wxDefaultPosition, wxSize(200, -1));
  lists->Add(m_pCpus, 0, wxRIGHT, 10);
  lists->Add(new wxStaticText(this, wxID_ANY, "Structure:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  m_pStructs = new wxChoice(this, ZQDispStructId::StructList, wxDefaultPosition, wxSize(260, -1));
  lists->Add(m_pStructs, 1);
  top->Add(lists, 0, wxEXPAND | wxALL, 10);

  auto* entries = new wxBoxSizer(wxHORIZONTAL);
  // Both ranges are placeholders until a structure is chosen; UpdateRanges then sets the real
  // limits.
  m_pStart = AddSpin(this, entries, ZQDispStructId::Start, "Start entry:", 0, 0);
  m_pCount = AddSpin(this, entries, ZQDispStructId::Count, "Number of entries:", 1, 1);
  top->Add(entries, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

  auto* period = new wxBoxSizer(wxHORIZONTAL);
  // The starting period of 0 hours, 1 minute and 0 seconds agrees with the 60000 ms that
  // m_nPeriodMs starts with.
  m_pHours = AddSpin(this, period, ZQDispStructId::Hours, "Refresh every  hours:", 23, 0);
  m_pMinutes = AddSpin(this, period, ZQDispStructId::Minutes, "minutes:", 59, 1);
  m_pSeconds = AddSpin(this, period, ZQDispStructId::Seconds, "seconds:", 59, 0);
  top->Add(period, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);

  m_pOutput = new wxTextCtrl(this, ZQDispStructId::Output, wxEmptyString, wxDefaultPosition, wxSize(640, 300),
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
  const int size = GetFont().GetPointSize();
  m_pOutput->SetFont(wxFont(wxFontInfo(size).Family(wxFONTFAMILY_TELETYPE).FaceName("Courier New")));
  top->Add(m_pOutput, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  m_pLog = new wxCheckBox(this, ZQDispStructId::LogToFile, "Log to &File");
  buttons->Add(m_pLog, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
  buttons->AddStretchSpacer();
  m_pStartStop = new wxButton(this, ZQDispStructId::StartStop, "&Start");
  m_pRefresh = new wxButton(this, ZQDispStructId::Refresh, "&Refresh");
  auto* clear = new wxButton(this, ZQDispStructId::Clear, "C&lear");
  buttons->Add(m_pStartStop, 0, wxRIGHT, 6);
  buttons->Add(m_pRefresh, 0, wxRIGHT, 6);
  buttons->Add(clear, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);

  // Setting a selection from code sends no choice event, so SelectCpu and SelectStruct can set it
  // themselves without being called again.
  m_pCpus->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { SelectCpu(e.GetSelection()); });
  m_pStructs->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { SelectStruct(e.GetSelection()); });
  // A new start entry changes how many entries can follow it, so the count's limit is worked out
  // again.
  m_pStart->Bind(wxEVT_SPINCTRL, [this](wxSpinEvent&) { UpdateRanges(); });
  m_pStartStop->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoStartStop(); });
  m_pRefresh->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoRefresh(); });
  clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoClear(); });
  m_pLog->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { DoLogToFile(e.IsChecked()); });
  // The dialog owns m_timer, so its ticks arrive here under the Timer id.
  Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTick(); }, ZQDispStructId::Timer);
}

CZQDlgDispStruct::~CZQDlgDispStruct() {
  m_timer.Stop();
  m_presenter.CloseLog();
}

bool CZQDlgDispStruct::Open() {
  // The wait cursor while the panel is read, not while the user works in
  // the dialog (nor under a failure's message).
  try {
    wxBusyCursor wait;
    CZQJobDataTransfer source(*m_pData);
    CZQJobTransfer::ReadyDisplayData(1, 1, m_link, source);

    const uint16_t product = static_cast<uint16_t>(m_link.GetProductType());
    const int32_t firmware = m_link.GetVersNo();
    const uint8_t system = static_cast<uint8_t>(m_link.GetSystemType());
    CZQSDUActualCPUType actualSet;
    CZQSCUCPUTypes configuredSet;
    // The casts give the braced list one element type; with two different pointer types the loop
    // would not compile.
    for (CZQStruct* s : {static_cast<CZQStruct*>(&actualSet), static_cast<CZQStruct*>(&configuredSet)}) {
      s->SetByteSwap(true);
      s->SetProduct(product, firmware, system);
      s->ReceiveData(m_link);
    }
    uint8_t configured[64], actual[64];
    // The array index is the CPU number, 0 to 63, as DisplayCpus and the tag lookup below use it.
    for (int n = 0; n < 64; ++n) {
      configured[n] = configuredSet.GetEntry(n);
      actual[n] = actualSet.GetCPUType(n);
    }
    CSetSYSCPUTypes types(theApp.GetDatabase());
    m_pCpus->Clear();
    for (int cpu : CZQDispStructPresenter::DisplayCpus(configured, actual)) {
      std::string tag;
      // The actual type wins, and 0xFF falls back to the configured one: actual 7 with configured
      // 5 looks up 7, actual 0xFF with configured 5 looks up 5.
      types.GetTag(actual[cpu] != 0xFF ? actual[cpu] : configured[cpu], tag);
      // The CPU number travels as the item's client data, because the row index need not equal it.
      // The pointer is only a number in disguise and must not be dereferenced; FillStructs casts
      // it back.
      m_pCpus->Append(W(CZQDispStructPresenter::CpuText(cpu, tag)), reinterpret_cast<void*>(static_cast<intptr_t>(cpu)));
    }
  } catch (const CZQError& e) {
    e.ReportError();
    return false;
  }
  // Fills the structure list for the first CPU. With an empty CPU list it returns without doing
  // anything.
  SelectCpu(0);
  // Until the first successful Open sets this, StoreValues takes values over without the
  // presenter's checks.
  m_bReady = true;
  m_bRunning = false;
  ShowState();
  // The keyboard starts in the CPU list, the first field, once the panel is
  // read (the reading takes it from the dialog, which would then open with
  // no control that takes keys).
  m_pCpus->SetFocus();
  return true;
}

// Null when no child has this id or when the child is not a spin control.
wxSpinCtrl* CZQDlgDispStruct::GetSpin(int id) const { return dynamic_cast<wxSpinCtrl*>(FindWindow(id)); }

// An index outside the list, such as the -1 of no selection, leaves both lists as they are.
void CZQDlgDispStruct::SelectCpu(int index) {
  if (index < 0 || index >= static_cast<int>(m_pCpus->GetCount())) return;
  m_pCpus->SetSelection(index);
  FillStructs();
}

void CZQDlgDispStruct::FillStructs() {
  const int sel = m_pCpus->GetSelection();
  // Without a selection the CPU is -1, which is passed on to StructsOfCpu.
  const int cpu = sel >= 0 ? static_cast<int>(reinterpret_cast<intptr_t>(m_pCpus->GetClientData(static_cast<unsigned>(sel)))) : -1;
  // The pointers come from the list of m_pData, which must therefore outlive their use. The loop
  // below appends one row per pointer, so row i is m_structs[i]; Selected depends on that order.
  m_structs = CZQDispStructPresenter::StructsOfCpu(m_pData->GetStructList(), cpu);
  m_pStructs->Clear();
  for (CZQStruct* s : m_structs) {
    theApp.Trace("CPU %d, Struct %s ID %d\n", cpu, s->GetName().c_str(), static_cast<int>(s->GetCfgID()));
    m_pStructs->Append(W(CZQDispStructPresenter::StructText(*s)));
  }
  SelectStruct(0);
}

// Resets the start entry and the ranges even when the index is out of range, so an empty list ends
// with the limits for no structure.
void CZQDlgDispStruct::SelectStruct(int index) {
  if (index >= 0 && index < static_cast<int>(m_pStructs->GetCount())) m_pStructs->SetSelection(index);
  // Zero goes in before UpdateRanges, which computes the limits from the start entry; a start left
  // from the former structure would otherwise shape them.
  m_pStart->SetValue(0);
  UpdateRanges();
}

// Null when nothing is selected; callers must check it.
CZQStruct* CZQDlgDispStruct::Selected() const {
  const int sel = m_pStructs->GetSelection();
  return sel >= 0 && sel < static_cast<int>(m_structs.size()) ? m_structs[static_cast<size_t>(sel)] : nullptr;
}

// Takes the limits from the structure's entry count and the current start, with 0 entries when
// none is selected. The count returns to 1 each time, so a count typed before the start was
// changed is lost.
void CZQDlgDispStruct::UpdateRanges() {
  CZQStruct* s = Selected();
  const int max = s ? s->GetMaxEntries() : 0;
  const auto ranges = CZQDispStructPresenter::GetRanges(max, m_pStart->GetValue());
  m_pStart->SetRange(0, ranges.startMax);
  m_pCount->SetRange(0, ranges.countMax);
  m_pCount->SetValue(1);
}

// Copies the control values into m_nStart, m_nCount and m_nPeriodMs. They change together and only
// after the check passes, so a refusal leaves the former values. No selected structure gives false
// without a message.
bool CZQDlgDispStruct::StoreValues() {
  CZQStruct* s = Selected();
  if (!s) return false;
  const int start = m_pStart->GetValue(), count = m_pCount->GetValue();
  const int h = m_pHours->GetValue(), m = m_pMinutes->GetValue(), sec = m_pSeconds->GetValue();
  if (m_bReady) {
    if (const auto refused = CZQDispStructPresenter::Refusal(s->GetMaxEntries(), start, count, h, m, sec)) {
      // A refused value ends the periodic reading, and says which value.
      if (m_bRunning) Stop();
      // Periodic reading is stopped before this box opens, since timer ticks are still handled
      // while a modal box waits.
      theApp.MessageBox(refused->text, ZQ_MB_OK | ZQ_MB_ICONEXCLAMATION);
      using F = CZQDispStructPresenter::Field;
      // Finds the control of the refused field so that the focus lands on it; a field not named
      // here ends at the seconds.
      wxSpinCtrl* spin = refused->field == F::Start   ? m_pStart
                         : refused->field == F::Count ? m_pCount
                         : refused->field == F::Hours ? m_pHours
                         : refused->field == F::Minutes ? m_pMinutes
                                                        : m_pSeconds;
      spin->SetFocus();
      return false;
    }
  }
  m_nStart = start;
  m_nCount = count;
  m_nPeriodMs = CZQDispStructPresenter::PeriodMs(h, m, sec);
  return true;
}

// Checks the values again on each call, so Refresh, Start and the timer all read with what the
// controls hold now.
void CZQDlgDispStruct::ReadStruct() {
  if (!StoreValues()) return;
  CZQStruct* s = Selected();
  wxBusyCursor wait;
  try {
    s->SetByteSwap(true);
    m_presenter.ReadStruct(*s, m_link, m_nStart, m_nCount, std::time(nullptr));
  } catch (const CZQError& e) {
    // The text is shown before the error is reported, so the user sees what the presenter holds at
    // that point.
    ShowOutput();
    // With m_bRunning true this takes the stopping branch, so it starts no second reading. It
    // comes before the report, so no tick arrives while the message is open.
    if (m_bRunning) DoStartStop();
    e.ReportError();
    return;
  }
  ShowOutput();
}

void CZQDlgDispStruct::ShowOutput() {
  // ChangeValue replaces the whole text without sending a text event.
  m_pOutput->ChangeValue(W(ForDisplay(m_presenter.GetOutput())));
  m_pOutput->ShowPosition(m_pOutput->GetLastPosition());
}

void CZQDlgDispStruct::DoRefresh() {
  DoClear();
  ReadStruct();
}

// Empties both the presenter's text and the control. Clearing the control alone would bring the
// old text back at the next ShowOutput.
void CZQDlgDispStruct::DoClear() {
  m_presenter.Clear();
  m_pOutput->SetEditable(true);
  m_pOutput->Clear();
  m_pOutput->SetEditable(false);
}

void CZQDlgDispStruct::DoStartStop() {
  if (m_bRunning) {
    Stop();
    return;
  }
  if (!StoreValues()) return;
  // Set before the first reading, so that a failure in ReadStruct finds it true and stops the
  // timer.
  m_bRunning = true;
  ShowState();
  // Armed before the reading, so the period counts from its start. One shot only: OnTick arms the
  // next with the values then entered. A period of 0 or less becomes 1000 ms.
  m_timer.Start(m_nPeriodMs > 0 ? m_nPeriodMs : 1000, wxTIMER_ONE_SHOT);
  ReadStruct();
}

void CZQDlgDispStruct::Stop() {
  m_bRunning = false;
  m_timer.Stop();
  ShowState();
}

void CZQDlgDispStruct::OnTick() {
  // Ignores a tick that was already on its way when Stop ran.
  if (!m_bRunning) return;
  if (!StoreValues()) return;
  // Armed again before the reading, so that a failed reading can still cancel the next tick.
  m_timer.Start(m_nPeriodMs > 0 ? m_nPeriodMs : 1000, wxTIMER_ONE_SHOT);
  DoClear();
  ReadStruct();
}

// The lists are locked while running, so the structure cannot change between ticks. The spin
// controls stay free, and a change there counts from the next tick.
void CZQDlgDispStruct::ShowState() {
  m_pStartStop->SetLabel(m_bRunning ? "Stop" : "&Start");
  m_pRefresh->Enable(!m_bRunning);
  m_pCpus->Enable(!m_bRunning);
  m_pStructs->Enable(!m_bRunning);
}

void CZQDlgDispStruct::DoLogToFile(bool on) {
  if (!on) {
    m_presenter.CloseLog();
    m_pLog->SetValue(false);
    return;
  }
  const auto path = ZQChooseFile(this, {ZQChooserRequest::SaveFile, ZQLoadString(629),
                                        theApp.GetProfile().GetString("Folders", "BuildFilePath"),
                                        CZQDispStructPresenter::DefaultLogName(),
                                        "Log Files (*.log)|*.log", "log"});
  // OpenLog runs only when a path was chosen. A cancelled chooser and a failed opening both clear
  // the box, so a tick in it means an open log.
  if (!path || !m_presenter.OpenLog(*path, std::time(nullptr))) {
    m_pLog->SetValue(false);
    return;
  }
  m_pLog->SetValue(true);
}
