#include "platform/ui/wx/ZQWxProgress.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include <algorithm>
#include <optional>

namespace {
enum { IdText = 1024, IdGauge = 1023 };
}

CZQWxProgress::CZQWxProgress(wxWindow* parent) {
  // Every top-level window is disabled, so that no second command starts
  // while the operation pumps events; each gets its former state back.
  for (wxWindow* w : wxTopLevelWindows) {
    m_disabled.emplace_back(w, w->IsEnabled());
    w->Disable();
  }
  m_pDialog = new wxDialog(parent, kDialogId, "Config", wxDefaultPosition, wxDefaultSize, wxCAPTION);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  m_pText = new wxStaticText(m_pDialog, IdText, wxString(), wxDefaultPosition, wxSize(300, -1),
                             wxST_NO_AUTORESIZE);
  m_pText->SetMinSize(wxSize(300, 2 * m_pText->GetCharHeight() + 4));
  m_pGauge = new wxGauge(m_pDialog, IdGauge, 100, wxDefaultPosition, wxSize(300, -1));
  m_pCancel = new wxButton(m_pDialog, wxID_CANCEL, "Cancel");
  sizer->Add(m_pText, 0, wxEXPAND | wxALL, 10);
  sizer->Add(m_pGauge, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  sizer->Add(m_pCancel, 0, wxALIGN_CENTER | wxALL, 10);
  m_pDialog->SetSizerAndFit(sizer);
  m_pDialog->SetEscapeId(wxID_CANCEL);
  m_pDialog->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Cancel(); }, wxID_CANCEL);
  m_pDialog->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Cancel(); });
  ZQCentreOnOwner(m_pDialog);
}

CZQWxProgress::~CZQWxProgress() {
  m_pDialog->Destroy();
  // Windows closed meanwhile are no longer in the list of top-level windows.
  for (auto& [w, enabled] : m_disabled)
    if (wxTopLevelWindows.Find(w)) w->Enable(enabled);
}

void CZQWxProgress::Cancel() {
  if (m_bCancelled) return;
  m_bCancelled = true;
  m_pCancel->Disable();
}

void CZQWxProgress::Start(const std::string& text, int lower, int upper, int step, bool showCancel) {
  m_bCancelled = false;
  m_nLower = lower;
  m_nUpper = upper;
  m_nStep = step;
  m_nPos = lower;
  m_pGauge->SetRange(std::max(1, upper - lower));
  m_pGauge->SetValue(0);
  m_pCancel->Show(showCancel);
  m_pCancel->Enable();
  m_pText->SetLabel(wxString::FromUTF8(text));
  m_pDialog->Layout();
  m_pDialog->Show();
  m_pDialog->Enable();
  m_pDialog->Update();
}

void CZQWxProgress::SetText(const std::string& text) {
  m_pText->SetLabel(wxString::FromUTF8(text));
  m_pDialog->Update();
}

void CZQWxProgress::SetPos(int pos) {
  m_nPos = pos;
  m_pGauge->SetValue(std::clamp(pos - m_nLower, 0, m_pGauge->GetRange()));
}

void CZQWxProgress::StepIt(int n) {
  for (int i = 0; i < n; ++i) {
    m_nPos += m_nStep;
    if (m_nPos > m_nUpper) m_nPos = m_nLower;
  }
  SetPos(m_nPos);
}

bool CZQWxProgress::PumpAndCheckCancel() {
  // Only the events already waiting, no idle processing: an idle pass
  // updates every menu and tool bar, and their Paste asks the clipboard's
  // owner once per format; per block of a transfer that took most of its
  // time. The window itself stays enabled.
  if (!wxTheApp) return m_bCancelled;
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  // Before the main loop runs, a loop of its own.
  std::optional<wxGUIEventLoop> own;
  std::optional<wxEventLoopActivator> activate;
  if (!loop) {
    own.emplace();
    activate.emplace(&*own);
    loop = &*own;
  }
  while (loop->Pending()) loop->Dispatch();
  wxTheApp->ProcessPendingEvents();
  return m_bCancelled;
}

std::unique_ptr<IZQProgressWindow> CZQWxWindowFactory::CreateProgress(wxWindow* parent) {
  return std::make_unique<CZQWxProgress>(parent);
}
