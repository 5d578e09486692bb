/*
 * Plans and runs a firmware upgrade of the connected panel's CPUs. DoModal has the presenter read
 * panel and archive under a progress window, then Fill shows the plan and the dialog opens. Edits
 * in the list go through the presenter, which returns the row to show. DoUpgrade turns the
 * selected list rows into plan rows and closes the dialog only after a successful upgrade. Item
 * data links list and plan throughout, because sorting moves the list rows.
 */
#include "app/wx/ZQDlgFWUpgrade.h"

#include "platform/ui/wx/ZQDialogPlace.h"
#include "platform/ui/wx/ZQWxPch.h"

#include "app/wx/ZQDlgFWArchive.h"
#include "app/panel/wx/ZQDlgPanelInfo.h"
#include "core/ZQDlgAbort.h"
#include "platform/ui/wx/ZQDialogFocus.h"

namespace {
const ListColumnInfo kUpgradeColumns[] = {
    {400, 1, 45, 4}, {401, 0, 100, 12}, {402, 0, 70, 8}, {403, 0, 80, 8},
    {404, 0, 90, 8}, {405, 0, 80, 8},   {406, 0, 220, 30},
};
// Runs parallel to kUpgradeColumns, one entry per column; only the fourth column (index 3) opens a
// combo box.
const CellEditInfo kUpgradeEdits[] = {
    {ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellCombo, 0},
    {ZQCellNone, 0}, {ZQCellNone, 0}, {ZQCellNone, 0},
};
}  // namespace

CZQCtlFWUpgrade::CZQCtlFWUpgrade(wxWindow* parent, wxWindowID id) : CZQCtlEditableList(parent, id) {}

const ListColumnInfo* CZQCtlFWUpgrade::GetColumns() const { return kUpgradeColumns; }
const CellEditInfo* CZQCtlFWUpgrade::GetEditInfo() const { return kUpgradeEdits; }

// A shown row names its plan row by the CPU number of its item data: the
// user may have sorted the list by any column.
int CZQCtlFWUpgrade::PlanRow(int item) const {
  // Until SetDialog has been called there is no plan, so every item gives -1 and nothing can be
  // edited.
  if (!m_pPresenter || item < 0 || item >= m_pModel->GetRowCount()) return -1;
  return m_pPresenter->FindRow(m_pModel->GetRow(item).data);
}

bool CZQCtlFWUpgrade::IsItemEditable(int item, int column) const {
  const int row = PlanRow(item);
  // The test for -1 must come before the cast, which would turn it into a huge index.
  return row >= 0 && m_pPresenter->IsItemEditable(static_cast<size_t>(row), column);
}

int CZQCtlFWUpgrade::FillCombo(int item, int column, CZQCtlLstCombo& combo) {
  const int row = PlanRow(item);
  if (row < 0) return 0;
  const auto choices = m_pPresenter->FillCombo(static_cast<size_t>(row), column);
  for (const auto& [text, entry] : choices) combo.AddEntry(text, entry);
  return static_cast<int>(choices.size());
}

bool CZQCtlFWUpgrade::UpdateItemData(int item, int column, int value, const std::string&) {
  const int row = PlanRow(item);
  if (row < 0 || !m_pPresenter->UpdateItemData(static_cast<size_t>(row), column, value)) return false;
  // Read after the update, since the presenter may now give the row other item data and other
  // texts.
  const ZQFirmwareListRow shown = m_pPresenter->GetRows()[static_cast<size_t>(row)];
  // PlanRow looks up the model's data, so a stale value here would cut the row off from its plan
  // row. The control's own copy is renewed with it.
  Model().GetRow(item).data = shown.itemData;
  SetItemData(item, shown.itemData);
  // All columns are rewritten, as a choice in one cell can change what the others show.
  for (int c = 0; c < GetColumnTableSize(); ++c) SetCellText(item, c, shown.columns[static_cast<size_t>(c)]);
  return true;
}

std::vector<size_t> CZQCtlFWUpgrade::GetSelectedPlanRows() {
  std::vector<uint32_t> data;
  GetSelectedItemData(data);
  std::vector<size_t> rows;
  // Item data that the plan does not know is dropped: three selected rows with one unknown give
  // two plan rows. Without a presenter the result is empty.
  for (uint32_t d : data)
    if (const int row = m_pPresenter ? m_pPresenter->FindRow(d) : -1; row >= 0) rows.push_back(static_cast<size_t>(row));
  return rows;
}

// The link is kept by reference for the panel information dialog, so it must outlive this window.
CZQDlgFWUpgrade::CZQDlgFWUpgrade(const std::string& archivePath, CZQLink& link, wxWindow* parent)
    : wxDialog(parent, 1547, "Upgrade Firmware on Panel ...", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_presenter(archivePath, link, ZQCPUTypeTag),
      m_link(link) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* header = new wxBoxSizer(wxHORIZONTAL);
  header->Add(ZQMakeArchiveHeader(this, 1354, 1355, 1356, m_pTexts), 1);
  auto* system = new wxBoxSizer(wxHORIZONTAL);
  system->Add(new wxStaticText(this, wxID_ANY, "System type:"), 0, wxRIGHT, 12);
  m_pSystemType = new wxStaticText(this, 1362, "");
  system->Add(m_pSystemType);
  header->Add(system, 0, wxLEFT, 20);
  top->Add(header, 0, wxEXPAND | wxALL, 10);
  m_pMessage = new wxStaticText(this, 1360, "");
  top->Add(m_pMessage, 0, wxLEFT | wxRIGHT | wxBOTTOM, 10);
  m_pList = new CZQCtlFWUpgrade(this, 1357);
  m_pList->SetMinSize(wxSize(700, 200));
  m_pList->InitColumns();
  top->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
  m_pSelectedOnly = new wxCheckBox(this, 1359, "&Selected CPUs Only");
  top->Add(m_pSelectedOnly, 0, wxALL, 10);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* view = new wxButton(this, 1358, "&View Archive...");
  auto* info = new wxButton(this, 1361, "View &Panel Info...");
  // Carries wxID_OK, but its handler does not call Skip, so DoUpgrade alone decides whether the
  // window closes.
  auto* upgrade = new wxButton(this, wxID_OK, "&Upgrade");
  buttons->Add(view, 0, wxRIGHT, 6);
  buttons->Add(info, 0);
  buttons->AddStretchSpacer();
  buttons->Add(upgrade, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"));
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(top);
  ZQCentreOnOwner(this);

  // The list of the panel's CPUs reads them under a progress window: the
  // keys come back to the control the user left.
  info->Bind(wxEVT_BUTTON, [this, info](wxCommandEvent&) {
    CZQFocusReturn keys(info);
    DoViewPanelInfo();
  });
  view->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoViewArchive(); });
  upgrade->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DoUpgrade(); });
}

void CZQDlgFWUpgrade::DoViewPanelInfo() {
  CZQDlgPanelInfoAdv dlg(this, m_link);
  // When the list cannot be filled, the information dialog is not shown at all.
  if (dlg.FillList()) dlg.ShowModal();
}

int CZQDlgFWUpgrade::DoModal() {
  {
    // The dialog is not on the screen yet: the progress window stands alone.
    CZQDlgAbort progress(true, true, this);
    if (!m_presenter.Open(&progress)) return wxID_CANCEL;
  }
  // The block above has ended, so the progress window is gone before this dialog appears.
  Fill();
  return ShowModal();
}

void CZQDlgFWUpgrade::Fill() {
  ZQShowArchiveHeader(m_pTexts, m_presenter.GetHeader());
  m_pSystemType->SetLabel(wxString::FromUTF8(m_presenter.GetSystemTypeText()));
  m_pMessage->SetLabel(wxString::FromUTF8(m_presenter.GetMessage()));
  m_pList->DeleteAllRows();
  for (const ZQFirmwareListRow& row : m_presenter.GetRows()) m_pList->AddRow(row.itemData, row.columns);
  m_pList->SetDialog(&m_presenter);
  // With nothing to upgrade the user can still look at the plan, but the button stays grey.
  FindWindow(wxID_OK)->Enable(m_presenter.IsUpgradePossible());
  Layout();
}

bool CZQDlgFWUpgrade::DoUpgrade() {
  // An open combo box may still hold a choice. It must reach the plan before the selected rows are
  // looked up, because committing can change a row's item data.
  m_pList->CommitEdit();
  const std::vector<size_t> selected = m_pList->GetSelectedPlanRows();
  bool done = false;
  {
    // Failed or cancelled, the upgrade leaves the window open: the keys come
    // back to the control the user left once its progress window is gone.
    CZQFocusReturn keys(FindWindow(wxID_OK));
    // Destroyed before keys, being declared after it.
    CZQDlgAbort progress(true, true, this);
    done = m_presenter.Upgrade(m_pSelectedOnly->GetValue(), selected, &progress);
  }
  // The dialog is ended outside the block, when the progress window and the focus helper are
  // already gone.
  if (done) {
    if (IsModal()) EndModal(wxID_OK);
    else SetReturnCode(wxID_OK);
  }
  return done;
}

int CZQDlgFWUpgrade::DoViewArchive() {
  CZQDlgFWArchive dialog(m_presenter.GetArchivePath(), this);
  return dialog.DoModal();
}
