// "Select Build Type" (185) and "Convert Job" (1550) as windows over their
// presenters.
#pragma once

#include <wx/dialog.h>

#include "app/jobdoc/ZQBuildDlgPresenters.h"

class wxChoice;
class wxRadioButton;
class wxTextCtrl;

class CZQDlgBuild : public wxDialog {
public:
  CZQDlgBuild(wxWindow* parent, int productType);
  // True once the presenter has accepted the fields and the OK result is set; false leaves the
  // window open.
  bool DoOK();
  CZQBuildPresenter& Presenter() { return m_presenter; }
  // Null when the id belongs to no text control of this dialog.
  wxTextCtrl* GetField(int id) const;

private:
  CZQBuildPresenter m_presenter;
  wxRadioButton* m_pFrench = nullptr;
};

class CZQDlgConvertJob : public wxDialog {
public:
  CZQDlgConvertJob(wxWindow* parent, const std::string& jobName, uint8_t currentSystemType);
  bool DoOK();
  CZQConvertPresenter& Presenter() { return m_presenter; }
  wxTextCtrl* GetField(int id) const;

private:
  CZQConvertPresenter m_presenter;
  // Its selected position is an index into the presenter's Targets().
  wxChoice* m_pTargets = nullptr;
};
