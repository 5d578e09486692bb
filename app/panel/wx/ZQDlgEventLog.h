// Dialog 233 "Event Log" over CZQEventLogPresenter: the alarm and general
// logs on two tabs, the status line, Stop, Refresh, Export and Close.
#pragma once

#include <wx/dialog.h>
#include <wx/timer.h>

#include "app/panel/ZQEventLogPresenter.h"
#include "app/panel/wx/ZQCtlEventList.h"

class wxNotebook;
class wxStaticText;
class wxButton;

namespace ZQEventLogId {
enum : int {
  Dialog = 233, Status = 1400, Tabs = 1419, Export = 1420, Refresh = 1421, Stop = 1422,
  AlarmList = 1423, GeneralList = 1424, Close = 1425,
};
}

class CZQDlgEventLog : public wxDialog {
public:
  CZQDlgEventLog(wxWindow* parent, CZQLink& link, int idleMs = 100);
  ~CZQDlgEventLog() override;

  CZQEventLogPresenter& GetPresenter() { return m_presenter; }
  CZQCtlEventList* GetList(int log) const { return m_pLists[log & 1]; }
  wxNotebook* GetTabs() const { return m_pTabs; }
  // Takes up the records the readers posted (the timer does it too).
  void Deliver();
  void DoExport();
  void DoClose();

private:
  void ShowRows(int log);

  CZQEventLogPresenter m_presenter;
  wxNotebook* m_pTabs;
  CZQCtlEventList* m_pLists[2];
  wxStaticText* m_pStatus;
  wxButton* m_pStop;
  wxButton* m_pRefresh;
  wxTimer m_timer;
  // The version of each log's list shown last.
  unsigned m_nShownVersion[2] = {0, 0};
};
