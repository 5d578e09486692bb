/*
 * Leads the user through four wizard pages: choosing the file, preparing the board, sending the
 * firmware and returning to normal operation. The presenter holds the state and decides which
 * steps are allowed; this class shows its texts, picture and progress. Page changes pass through
 * CanLeave, and ActivatePage then refreshes the new page. Progress comes from the writer's thread
 * and is moved to the window's thread before the presenter or a control is touched.
 */
#include "app/wx/ZQDlg640UpgFirmware.h"

#include "platform/ui/wx/ZQWxPch.h"

#include <wx/gauge.h>
#include <wx/statbmp.h>

#include "core/ZQConfigApp.h"
#include "core/ZQStrings.h"
#include "platform/ui/wx/ZQChoosers.h"
#include "platform/ui/wx/ZQDialogPlace.h"

namespace {

// The texts of the pages as they stand before a page adapts them.
const char kIntro[] =
    "This wizard upgrades the firmware of a ZQ-640 panel through the boot loader of its main board.\n\n"
    "1. Select the firmware file for the upgrade";
const char k1489[] = "2. Turn off power to the panel and disconnect it from the batteries.";
const char k1490[] = "3. Short the jumper JW5.";
const char k1491[] = "4. Turn on power to the panel. The firmware file is sent to the panel as soon as its boot menu appears.";
const char k1492[] = "5. Turn off power to the panel.";
const char k1493[] = "6. Open the jumper JW5.";
const char k1494[] = "7. Turn on power to the panel then wait until the message \" System restart active \" appears on the "
                     "panel display";

// The board picture of a page: the plug-in core board (482) or the main
// board (238) with the boot jumper marked.
wxBitmap BoardPicture(int bitmapId) {
  const bool core = bitmapId == 482;
  wxBitmap bmp(150, 190);
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetBrush(wxBrush(wxColour(0, 110, 60)));
  dc.SetPen(wxPen(wxColour(0, 60, 30), 2));
  dc.DrawRoundedRectangle(10, 10, 130, core ? 120 : 170, 6);
  dc.SetBrush(*wxBLACK_BRUSH);
  dc.DrawRectangle(40, 40, 50, 40);  // the processor
  dc.SetTextForeground(*wxWHITE);
  dc.DrawText(core ? "PN617" : "ZQ-640", 45, 52);
  // The second jumper, JW5, is the red one. On the core board the two lie side by side, at x 30
  // and 90 with y 100; on the main board they are stacked at x 90, with y 140 and 110.
  const int jy = core ? 100 : 140;
  for (int j = 0; j < 2; ++j) {
    dc.SetBrush(j == 1 ? *wxRED_BRUSH : *wxYELLOW_BRUSH);
    dc.DrawRectangle(core ? 30 + 60 * j : 90, core ? jy : jy - 30 * j, 18, 10);
    dc.DrawText(j == 1 ? "JW5" : "JW4", core ? 28 + 60 * j : 60, core ? jy - 16 : jy - 30 * j - 2);
  }
  dc.SetTextForeground(*wxBLACK);
  dc.DrawText(core ? "plug-in core board" : "main board", 20, core ? 150 : 182 - 14);
  // The bitmap must be released from the memory context before it can be used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bmp;
}

constexpr int kWrap = 360;

wxStaticText* Text(wxWindow* parent, int id, const char* text) {
  auto* t = new wxStaticText(parent, id, wxString::FromUTF8(text));
  t->Wrap(kWrap);
  return t;
}

// A new text for an instruction, wrapped as the page's width allows.
void SetText(wxStaticText* t, const std::string& text, const char* templateText) {
  // An empty text from the presenter means the page's standard wording. Setting the label discards
  // the earlier line breaks, hence the new Wrap.
  t->SetLabel(wxString::FromUTF8(text.empty() ? templateText : text));
  t->Wrap(kWrap);
}

}  // namespace

CZQDlg640UpgFirmware::CZQDlg640UpgFirmware(wxWindow* parent, std::function<void()> stopLink,
                                           const ZQWriterTimings& timings)
    : m_presenter(std::move(stopLink), timings) {
  // The wizard builds its buttons in Create, so the extra style has to be set before that call.
  SetExtraStyle(GetExtraStyle() & ~wxWIZARD_EX_HELPBUTTON);
  Create(parent, wxID_ANY, "Upgrade Firmware Wizard");
  const int dialogIds[] = {1560, 107, 1558, 1559};
  for (int p = 0; p < 4; ++p) {
    m_pPages[p] = new wxWizardPageSimple(this);
    m_pPages[p]->SetId(dialogIds[p]);
    m_pBitmaps[p] = new wxStaticBitmap(m_pPages[p], 1442, BoardPicture(482));
  }
  // Three links join the four pages: 0 to 1, 1 to 2 and 2 to 3.
  for (int p = 0; p < 3; ++p) wxWizardPageSimple::Chain(m_pPages[p], m_pPages[p + 1]);

  auto layout = [this](int p, wxSizer* content) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_pBitmaps[p], 0, wxRIGHT, 12);
    row->Add(content, 1, wxEXPAND);
    m_pPages[p]->SetSizer(row);
  };

  // Page 0: the file.
  auto* p0 = new wxBoxSizer(wxVERTICAL);
  p0->Add(Text(m_pPages[0], wxID_ANY, kIntro), 0, wxBOTTOM, 12);
  auto* file = new wxBoxSizer(wxHORIZONTAL);
  m_pPath = new wxTextCtrl(m_pPages[0], 1441, "", wxDefaultPosition, wxSize(280, -1));
  auto* browse = new wxButton(m_pPages[0], 1440, "Browse...");
  file->Add(m_pPath, 1, wxRIGHT, 6);
  file->Add(browse);
  p0->Add(file, 0, wxEXPAND);
  layout(0, p0);
  browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoBrowse(); });
  // Typing raises this event but ChangeValue does not, so code that sets the path with ChangeValue
  // must keep the presenter in step itself.
  m_pPath->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    m_presenter.SetPath(std::string(m_pPath->GetValue().utf8_str()));
    ShowBitmaps();
  });

  // Page 1: power off and the jumper.
  auto* p1 = new wxBoxSizer(wxVERTICAL);
  m_p1489 = Text(m_pPages[1], 1489, k1489);
  m_p1490 = Text(m_pPages[1], 1490, k1490);
  auto* warning = Text(m_pPages[1], 1487,
                       "WARNING! The configuration data might be wiped after firmware upgrade. Please backup before "
                       "you continue");
  warning->SetForegroundColour(*wxRED);
  p1->Add(m_p1489, 0, wxBOTTOM, 10);
  p1->Add(m_p1490, 0, wxBOTTOM, 16);
  p1->Add(warning, 0, wxBOTTOM, 10);
  p1->AddStretchSpacer();
  auto* secret = new wxWindow(m_pPages[1], 1432, wxDefaultPosition, wxSize(8, 8));
  p1->Add(secret, 0, wxALIGN_LEFT);
  secret->Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent&) { theApp.MessageBox("The secret button is clicked"); });
  layout(1, p1);

  // Page 2: the upgrade.
  auto* p2 = new wxBoxSizer(wxVERTICAL);
  m_p1491 = Text(m_pPages[2], 1491, k1491);
  // The fixed width keeps the layout steady while the status text changes during the upgrade.
  m_pStatus = new wxStaticText(m_pPages[2], 1400, "", wxDefaultPosition, wxSize(kWrap, -1), wxST_NO_AUTORESIZE);
  m_pProgress = new wxGauge(m_pPages[2], 1426, 100, wxDefaultPosition, wxSize(kWrap, -1));
  m_pResult = new wxStaticText(m_pPages[2], 1443, "", wxDefaultPosition, wxSize(kWrap, -1), wxST_NO_AUTORESIZE);
  p2->Add(m_p1491, 0, wxBOTTOM, 16);
  p2->Add(m_pStatus, 0, wxBOTTOM, 6);
  p2->Add(m_pProgress, 0, wxEXPAND | wxBOTTOM, 12);
  p2->Add(m_pResult, 0);
  layout(2, p2);

  // Page 3: back to normal operation.
  auto* p3 = new wxBoxSizer(wxVERTICAL);
  m_p1492 = Text(m_pPages[3], 1492, k1492);
  m_p1493 = Text(m_pPages[3], 1493, k1493);
  p3->Add(m_p1492, 0, wxBOTTOM, 10);
  p3->Add(m_p1493, 0, wxBOTTOM, 10);
  p3->Add(Text(m_pPages[3], wxID_ANY, k1494));
  layout(3, p3);

  // Adding the first page is enough for the wizard to take the size of the pages chained after it
  // into account.
  GetPageAreaSizer()->Add(m_pPages[0]);
  Bind(wxEVT_WIZARD_PAGE_CHANGING, &CZQDlg640UpgFirmware::OnPageChanging, this);
  Bind(wxEVT_WIZARD_PAGE_CHANGED, &CZQDlg640UpgFirmware::OnPageChanged, this);
  Bind(wxEVT_WIZARD_CANCEL, &CZQDlg640UpgFirmware::OnCancel, this);
  // The wizard takes its size from its pages when it starts, and places
  // itself on the screen's middle then; it stands over its owner instead.
  Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
    // Centred on the first showing only, so a later show event does not move a wizard the user has
    // placed.
    if (event.IsShown() && !m_bPlaced) {
      m_bPlaced = true;
      ZQCentreOnOwner(this);
    }
    event.Skip();
  });
}

CZQDlg640UpgFirmware::~CZQDlg640UpgFirmware() = default;

int CZQDlg640UpgFirmware::DoModal() { return RunWizard(m_pPages[0]) ? wxID_OK : wxID_CANCEL; }

int CZQDlg640UpgFirmware::GetPageIndex() const {
  for (int p = 0; p < 4; ++p)
    if (GetCurrentPage() == m_pPages[p]) return p;
  // No page is current before the wizard starts or after it ends; callers must not use -1 as an
  // index.
  return -1;
}

void CZQDlg640UpgFirmware::EnableButton(int id, bool on) {
  if (wxWindow* button = FindWindow(id)) button->Enable(on);
}

void CZQDlg640UpgFirmware::ShowBitmaps() {
  const wxBitmap bmp = BoardPicture(m_presenter.GetBitmapId());
  for (wxStaticBitmap* b : m_pBitmaps) b->SetBitmap(bmp);
}

// Pages 0 and 1 ask the presenter only on the way forward, while page 2 asks in both directions.
// The forward calls hand the presenter its input, so they should run once per step.
bool CZQDlg640UpgFirmware::CanLeave(int page, bool forward) {
  switch (page) {
    case 0:
      return !forward || m_presenter.NextFromPage0(std::string(m_pPath->GetValue().utf8_str()));
    case 1:
      return !forward || m_presenter.NextFromPage1();
    case 2:
      return m_presenter.LeavePage2();
    default:
      return true;
  }
}

void CZQDlg640UpgFirmware::OnPageChanging(wxWizardEvent& event) {
  // GoNext and GoBack have already asked CanLeave; asking again here would run the presenter's
  // step twice.
  if (m_bLeaving) return;
  const int page = GetPageIndex();
  if (!CanLeave(page, event.GetDirection())) event.Veto();
  if (page == 0) ShowBitmaps();
}

void CZQDlg640UpgFirmware::OnPageChanged(wxWizardEvent&) { ActivatePage(GetPageIndex()); }

void CZQDlg640UpgFirmware::OnCancel(wxWizardEvent& event) {
  // Page 2 is the one page where the presenter can refuse a cancel.
  if (GetPageIndex() == 2 && !m_presenter.LeavePage2()) event.Veto();
}

// On pages 0 and 1 Back and Next stay as the wizard sets them. Page 2 follows the presenter, and
// page 3 leaves only the forward button, which finishes the wizard.
void CZQDlg640UpgFirmware::ApplyButtons() {
  const int page = GetPageIndex();
  EnableButton(wxID_CANCEL, page != 3);
  if (page == 2) {
    EnableButton(wxID_BACKWARD, m_presenter.GetPage2().back);
    EnableButton(wxID_FORWARD, m_presenter.GetPage2().next);
  } else if (page == 3) {
    EnableButton(wxID_BACKWARD, false);
    EnableButton(wxID_FORWARD, true);
  }
}

void CZQDlg640UpgFirmware::ActivatePage(int page) {
  ShowBitmaps();
  switch (page) {
    case 0:
      m_pPath->ChangeValue(wxString::FromUTF8(m_presenter.ActivatePage0()));
      ShowBitmaps();
      break;
    case 1: {
      const auto [t1489, t1490] = m_presenter.GetPage1Texts();
      SetText(m_p1489, t1489, k1489);
      SetText(m_p1490, t1490, k1490);
      break;
    }
    case 2:
      // The presenter gets this window as the receiver of progress records, which arrive through
      // PostProgress.
      m_presenter.ActivatePage2(this);
      ShowPage2();
      break;
    case 3: {
      const auto [t1492, t1493] = m_presenter.GetPage3Texts();
      SetText(m_p1492, t1492, k1492);
      SetText(m_p1493, t1493, k1493);
      break;
    }
    default:
      break;
  }
  // Texts set above may take more or fewer lines, so the page is laid out again.
  if (page >= 0) m_pPages[page]->Layout();
  // The wizard sets its buttons after this event: ours win afterwards.
  ApplyButtons();
  CallAfter([this] { ApplyButtons(); });
}

void CZQDlg640UpgFirmware::ShowPage2() {
  const CZQ640WizardPresenter::Page2& page = m_presenter.GetPage2();
  SetText(m_p1491, page.instruction, k1491);
  m_pStatus->SetLabel(wxString::FromUTF8(page.status));
  m_pProgress->SetValue(page.percent);
  m_pResult->SetLabel(wxString::FromUTF8(page.result));
  ApplyButtons();
}

void CZQDlg640UpgFirmware::PostProgress(std::unique_ptr<ZQWriterProgress> record) {
  // From the writer's thread: the record goes to the window's thread.
  std::shared_ptr<ZQWriterProgress> shared(std::move(record));
  // The stored callback must be copyable, which a lambda holding a unique_ptr is not; the
  // shared_ptr also keeps the record alive until the callback runs.
  CallAfter([this, shared] {
    // A record can still be queued when the user has left page 2 or the writer is gone; it is
    // dropped.
    if (GetPageIndex() != 2 || !m_presenter.HasWriter()) return;
    m_presenter.OnProgress(*shared);
    ShowPage2();
  });
}

bool CZQDlg640UpgFirmware::GoNext() {
  const int page = GetPageIndex();
  if (page < 0 || page >= 3 || !CanLeave(page, true)) return false;
  // ShowPage raises the page-changing event before it returns, so the flag needs to be set just
  // around this call.
  m_bLeaving = true;
  ShowPage(m_pPages[page + 1], true);
  m_bLeaving = false;
  return true;
}

bool CZQDlg640UpgFirmware::GoBack() {
  const int page = GetPageIndex();
  if (page <= 0 || !CanLeave(page, false)) return false;
  m_bLeaving = true;
  ShowPage(m_pPages[page - 1], false);
  m_bLeaving = false;
  return true;
}

bool CZQDlg640UpgFirmware::DoCancel() {
  if (GetPageIndex() == 2 && !m_presenter.LeavePage2()) return false;
  // EndModal is valid only for a window shown modally; otherwise just the return code is set.
  if (IsModal()) EndModal(wxID_CANCEL);
  else SetReturnCode(wxID_CANCEL);
  return true;
}

void CZQDlg640UpgFirmware::DoBrowse() {
  const std::string current(m_pPath->GetValue().utf8_str());
  // The chooser opens in the folder of the present path: "/fw/a.bin" gives "/fw", and a name
  // without a slash gives an empty folder.
  const size_t slash = current.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : current.substr(0, slash);
  const auto path = ZQChooseFile(this, {ZQChooserRequest::OpenFile, ZQLoadString(292), folder, std::string(),
                                        ZQLoadString(291), std::string()});
  if (!path) return;
  m_pPath->ChangeValue(wxString::FromUTF8(*path));
  // ChangeValue raised no text event, so the presenter is told of the path here.
  m_presenter.SetPath(*path);
  ShowBitmaps();
}
