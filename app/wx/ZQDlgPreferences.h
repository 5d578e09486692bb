// Dialog 142 "User Preferences" over CZQPrefsPresenter.
#pragma once

#include <wx/dialog.h>

#include "app/model/ZQPrefsPresenter.h"

class wxTextCtrl;
class wxCheckBox;
class wxChoice;

class CZQDlgPreferences : public wxDialog {
public:
  // `host`: the main window's menus (none at start-up). `dataFolder`: when
  // given, empty folder fields get the first-start defaults under it.
  CZQDlgPreferences(wxWindow* parent, CZQProfile& profile, IZQMenuHost* host,
                    const std::string& dataFolder = std::string());

  CZQPrefsPresenter& Presenter() { return m_presenter; }
  // The OK button: tests in order, store, end with OK; false keeps it open
  // with the first failing field focused.
  bool DoOK();
  // A Browse button: the folder chooser, then the field.
  void DoBrowse(int buttonId);
  // Reads the fields from the controls / shows them.
  void ReadControls();
  void ShowFields();
  wxTextCtrl* GetField(int id) const;

private:
  CZQPrefsPresenter m_presenter;
  IZQMenuHost* m_pHost;
  wxCheckBox* m_pShowTools = nullptr;
  wxCheckBox* m_pKeepLatest = nullptr;
  wxChoice* m_pPort = nullptr;
  wxChoice* m_pBdm = nullptr;
};
