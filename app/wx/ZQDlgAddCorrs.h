// Dialog 206 "Select items to add" in a window: modeless and resizable, a
// notebook of the correlation pages of CZQAddCorrsPresenter with a candidate
// list each, "&Add" and "&Close". The correlations pane owns it through
// IZQAddCorrsDlg; InstallMaker makes the pane create it.
#pragma once

#include <wx/dialog.h>

#include <memory>

#include "app/addcorrs/ZQAddCorrsPresenter.h"

class wxNotebook;
class wxButton;
class CZQCtlCorrList;
class CZQVwCorrs;

class CZQDlgAddCorrs : public wxDialog {
public:
  // Creates and shows the window over the pane's window.
  CZQDlgAddCorrs(CZQVwCorrs& pane, wxWindow* parent);
  ~CZQDlgAddCorrs() override;

  CZQAddCorrsPresenter& Sheet() { return m_sheet; }
  wxNotebook* GetNotebook() const { return m_pNotebook; }
  wxButton* GetAddButton() const { return m_pAdd; }
  // The candidate list of a page; nullptr when none.
  CZQCtlCorrList* GetList(int index) const;
  // The Add and Close buttons (also for tests).
  void DoAdd();
  void DoClose();
  // Writes the window's place to the profile (when the pane lets it go).
  void SavePlace();

  // Makes the correlations pane create this dialog for its Add command.
  static void InstallMaker();

private:
  void BuildNotebook();
  void ShowRows(CZQPgBase& page);
  void UpdatePageRect();
  // Moves the window inside the screen's work area when it reaches past it.
  void KeepOnScreen();

  CZQAddCorrsPresenter m_sheet;
  wxNotebook* m_pNotebook = nullptr;
  wxButton* m_pAdd = nullptr;
  bool m_bCreated = false;
};
