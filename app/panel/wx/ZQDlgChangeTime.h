// Dialog 202 "Update Panel Time" over CZQChangeTimePresenter.
#pragma once

#include <wx/dialog.h>

#include "app/panel/ZQChangeTimePresenter.h"

class wxChoice;
class wxTextCtrl;
class wxCheckBox;

namespace ZQChangeTimeId {
enum : int { Dialog = 202, PanelTime = 1278, Month = 1280, Day = 1281, Year = 1282, Hour = 1283, Minute = 1284, PM = 1285 };
}

class CZQDlgChangeTime : public wxDialog {
public:
  CZQDlgChangeTime(wxWindow* parent, CZQLink& link);
  // The entry as the controls hold it.
  ZQClockEntry GetEntry() const;
  void SetEntry(const ZQClockEntry& entry);
  // OK: the presenter's checks and the new panel time; true when closed.
  bool DoOK();

private:
  CZQChangeTimePresenter m_presenter;
  wxChoice* m_pMonth;
  wxTextCtrl* m_pDay;
  wxTextCtrl* m_pYear;
  wxTextCtrl* m_pHour;
  wxTextCtrl* m_pMinute;
  wxCheckBox* m_pPM;
};
