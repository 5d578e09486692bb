// Dialog 1561 "Validation Errors and Warnings List" over IZQWarningsPresenter.
// Ends with OK after Yes, with Cancel after OK, No or Esc.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "app/model/ZQWarningsPresenter.h"
#include "jobmodel/ZQWarningsList.h"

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

// The job data's warnings prompt in a window: dialog 1561 over the
// operation's list, for the job open in the application, modal on the main
// window. ZQ_IDOK after Yes; ZQ_IDCANCEL after OK, No or Esc.
class CZQWxWarningsPrompt : public IZQWarningsPrompt {
public:
  explicit CZQWxWarningsPrompt(std::function<wxWindow*()> parent = {}) : m_parent(std::move(parent)) {}
  int ShowWarnings(const CZQWarningsListModel& model) override;

  // What Yes does first for the device-tag import.
  std::function<void()> m_onYes;

private:
  std::function<wxWindow*()> m_parent;
};
