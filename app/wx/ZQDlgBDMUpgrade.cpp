/*
 * Lets the user pick one firmware image of an archive by system type and load it onto a panel
 * through the presenter. The constructor only builds the controls and their handlers; DoModal
 * opens the archive and fills header, choice and list before the window appears. A new system type
 * goes to the presenter first and the list is refilled from it afterwards. The item data of a list
 * row leads back to the presenter's row when a load starts.
 */
#include "app/wx/ZQDlgBDMUpgrade.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include "app/wx/ZQDlgFWArchive.h"
#include "core/ZQDlgAbort.h"
#include "platform/ui/wx/ZQDialogFocus.h"

namespace {
// The table has no end mark: its five entries must match the 5 that GetColumnTableSize returns.
const ListColumnInfo kBDMColumns[] = {
    {-1, 1, 0, 0}, {410, 0, 100, 12}, {411, 0, 80, 8}, {412, 0, 90, 8}, {413, 0, 80, 8},
};
}  // namespace

CZQCtlBDMUpgrade::CZQCtlBDMUpgrade(wxWindow* parent, wxWindowID id)
    : CZQCtlBaseList(parent, id, wxLC_REPORT | wxLC_SINGLE_SEL) {}

const ListColumnInfo* CZQCtlBDMUpgrade::GetColumns() const { return kBDMColumns; }

CZQDlgBDMUpgrade::CZQDlgBDMUpgrade(const std::string& archivePath, wxWindow* parent)
    : wxDialog(parent, 1549, "BDM Load of Panel Firmware", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_presenter(archivePath, ZQCPUTypeTag) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  top->Add(ZQMakeArchiveHeader(this, 1354, 1355, 1356, m_pTexts), 0, wxALL, 10);
  auto* system = new wxBoxSizer(wxHORIZONTAL);
  system->Add(new wxStaticText(this, wxID_ANY, "System type:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  m_pSystemTypes = new wxChoice(this, 1364);
  system->Add(m_pSystemTypes);
  top->Add(system, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
  m_pList = new CZQCtlBDMUpgrade(this, 1363);
  m_pList->SetMinSize(wxSize(420, 200));
  m_pList->InitColumns();
  top->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* view = new wxButton(this, 1358, "&View Archive...");
  auto* upgrade = new wxButton(this, 1365, "&Upgrade");
  buttons->Add(view);
  buttons->AddStretchSpacer();
  buttons->Add(upgrade, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "&Close"));
  top->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetSizerAndFit(top);
  upgrade->SetDefault();
  ZQCentreOnOwner(this);

  m_pSystemTypes->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { DoSystemType(e.GetSelection()); });
  view->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoViewArchive(); });
  upgrade->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoUpgrade(); });
  m_pList->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { DoUpgrade(); });
}

int CZQDlgBDMUpgrade::DoModal() {
  // An archive that does not open ends here, before any window is shown, with the same result as
  // the Close button.
  if (!m_presenter.Open()) return wxID_CANCEL;
  ZQShowArchiveHeader(m_pTexts, m_presenter.GetHeader());
  int n = 0;
  // The choice is unsorted and filled in the presenter's order, so a selected position is the
  // index that SetSystemType takes.
  for (const std::string& type : m_presenter.GetSystemTypes())
    m_pSystemTypes->Append(wxString::FromUTF8(type), reinterpret_cast<void*>(static_cast<intptr_t>(n++)));
  // SetSelection raises no choice event, so the list has to be filled by the call below.
  m_pSystemTypes->SetSelection(0);
  FillList();
  Layout();
  return ShowModal();
}

void CZQDlgBDMUpgrade::DoSystemType(int index) {
  if (index < 0) return;
  m_pSystemTypes->SetSelection(index);
  wxBusyCursor wait;
  m_presenter.SetSystemType(index);
  FillList();
}

void CZQDlgBDMUpgrade::FillList() {
  m_pList->DeleteAllRows();
  for (const ZQFirmwareListRow& row : m_presenter.GetRows()) m_pList->AddRow(row.itemData, row.columns);
  if (m_pList->GetItemCount() > 0) m_pList->SelectItem(0, true);
  m_pList->SetFocus();
}

bool CZQDlgBDMUpgrade::DoUpgrade() {
  std::vector<uint32_t> data;
  // Without a selection data stays empty, and data.front() below must not be reached.
  if (m_pList->GetSelectedItemData(data) <= 0) return false;
  // Rows stay in the presenter's order: find the row of the selected entry.
  int row = -1;
  // With item data 7, 9 and 12 in the presenter and 9 selected, row becomes 1; it stays -1 when
  // nothing matches.
  for (size_t i = 0; i < m_presenter.GetRows().size(); ++i)
    if (m_presenter.GetRows()[i].itemData == data.front()) row = static_cast<int>(i);
  // The window stays open after the load: the keys come back to the
  // control the user left (the Upgrade button or the list) once the load's
  // progress window is gone.
  CZQFocusReturn keys(FindWindow(1365));
  // Declared after keys and so destroyed before it, which is what lets the focus return last.
  CZQDlgAbort progress(true, true, this);
  return m_presenter.Upgrade(row, &progress);
}

int CZQDlgBDMUpgrade::DoViewArchive() {
  CZQDlgFWArchive dialog(m_presenter.GetArchivePath(), this);
  return dialog.DoModal();
}
