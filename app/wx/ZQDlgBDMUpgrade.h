// Dialog 1549 "BDM Load of Panel Firmware": the archive's firmware images of
// one system type, and the load of the chosen one through the BDM pod.
#pragma once

#include <wx/dialog.h>

#include "firmware/ZQBDMUpgradePresenter.h"
#include "platform/ui/wx/ZQCtlBaseList.h"

class wxChoice;
class wxStaticText;

class CZQCtlBDMUpgrade : public CZQCtlBaseList {
public:
  CZQCtlBDMUpgrade(wxWindow* parent, wxWindowID id);
  const ListColumnInfo* GetColumns() const override;
  int GetColumnTableSize() const override { return 5; }
};

class CZQDlgBDMUpgrade : public wxDialog {
public:
  CZQDlgBDMUpgrade(const std::string& archivePath, wxWindow* parent);
  // Opens the archive; a bad one is shown and ends with Cancel.
  int DoModal();

  // The controls' actions (tests use them).
  void DoSystemType(int index);
  bool DoUpgrade();
  int DoViewArchive();
  CZQCtlBDMUpgrade* GetList() const { return m_pList; }
  wxChoice* GetSystemTypes() const { return m_pSystemTypes; }
  CZQBDMUpgradePresenter& Presenter() { return m_presenter; }

private:
  void FillList();

  CZQBDMUpgradePresenter m_presenter;
  wxChoice* m_pSystemTypes = nullptr;
  CZQCtlBDMUpgrade* m_pList = nullptr;
  wxStaticText* m_pTexts[3] = {nullptr, nullptr, nullptr};
};
