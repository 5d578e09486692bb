// Dialog 1561 "Validation Errors and Warnings List" over IZQWarningsPresenter.
// Ends with OK after Yes, with Cancel after OK, No or Esc.
#pragma once

#include <wx/dialog.h>

#include "app/ZQWarningsPresenter.h"

class wxListCtrl;

class CZQDlgWarningsList : public wxDialog {
public:
  CZQDlgWarningsList(wxWindow* parent, IZQWarningsPresenter& presenter);
  // Save List: the file chooser, then the presenter's writer.
  void DoSaveList();
  wxListCtrl* GetList() const { return m_pList; }

private:
  IZQWarningsPresenter& m_presenter;
  wxListCtrl* m_pList;
};
