// Dialog 1547 "Upgrade Firmware on Panel ...": the plan of the connected
// panel's CPUs for an archive, the language choice per CPU, and the upgrade.
#pragma once

#include <wx/dialog.h>

#include "firmware/ZQFWUpgradePresenter.h"
#include "platform/ui/wx/ZQCtlEditableList.h"

class wxCheckBox;
class wxStaticText;
class CZQDlgFWUpgrade;

class CZQCtlFWUpgrade : public CZQCtlEditableList {
public:
  CZQCtlFWUpgrade(wxWindow* parent, wxWindowID id);
  void SetDialog(CZQFWUpgradePresenter* presenter) { m_pPresenter = presenter; }

  const ListColumnInfo* GetColumns() const override;
  int GetColumnTableSize() const override { return 7; }
  const CellEditInfo* GetEditInfo() const override;
  bool IsItemEditable(int item, int column) const override;
  int FillCombo(int item, int column, CZQCtlLstCombo& combo) override;
  bool UpdateItemData(int item, int column, int value, const std::string& text) override;
  // The plan rows of the selected list rows, whatever the list is sorted by.
  std::vector<size_t> GetSelectedPlanRows();

private:
  int PlanRow(int item) const;
  CZQFWUpgradePresenter* m_pPresenter = nullptr;
};

class CZQDlgFWUpgrade : public wxDialog {
public:
  CZQDlgFWUpgrade(const std::string& archivePath, CZQLink& link, wxWindow* parent);
  // Reads the panel and the archive; on failure the message was shown and
  // the result is Cancel without the dialog.
  int DoModal();

  // The buttons (tests press them).
  bool DoUpgrade();
  // The Advanced Panel Information dialog of the connected panel.
  void DoViewPanelInfo();
  int DoViewArchive();
  CZQCtlFWUpgrade* GetList() const { return m_pList; }
  wxCheckBox* GetSelectedOnly() const { return m_pSelectedOnly; }
  CZQFWUpgradePresenter& Presenter() { return m_presenter; }

private:
  void Fill();

  CZQFWUpgradePresenter m_presenter;
  CZQLink& m_link;
  CZQCtlFWUpgrade* m_pList = nullptr;
  wxStaticText* m_pTexts[3] = {nullptr, nullptr, nullptr};
  wxStaticText* m_pMessage = nullptr;
  wxStaticText* m_pSystemType = nullptr;
  wxCheckBox* m_pSelectedOnly = nullptr;
};
